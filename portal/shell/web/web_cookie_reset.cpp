// The cookie reset over the engine's cookie store, whose cookies are followed
// through its added and removed signals (the store cannot be listed).
#include "portal/shell/web/web_cookie_reset.h"

#include <QNetworkCookie>
#include <QUrl>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <map>
#include <vector>

namespace harrowport::web {

namespace {

struct CookieResetFollowed {
    std::vector<QNetworkCookie> cookies;
};

// Allocated once and never freed, so a profile destroyed late in the program's exit can still
// remove its entry.
std::map<QWebEngineProfile*, CookieResetFollowed>& CookieResetProfiles() {
    static auto* profiles = new std::map<QWebEngineProfile*, CookieResetFollowed>;
    return *profiles;
}

bool CookieResetCovers(const QNetworkCookie& c, const QString& host) {
    QString domain = c.domain();
    if (domain.isEmpty()) return false;
    if (domain.startsWith('.')) domain = domain.mid(1);
    return host.compare(domain, Qt::CaseInsensitive) == 0 ||
           host.endsWith("." + domain, Qt::CaseInsensitive);
}

// Returns copies, so the signals that a deletion sets off can change the followed list without
// disturbing the caller's loop.
std::vector<QNetworkCookie> CookieResetNameless(QWebEngineProfile* profile, const std::string& address) {
    std::vector<QNetworkCookie> out;
    auto it = CookieResetProfiles().find(profile);
    const QString host = QUrl(QString::fromStdString(address)).host();
    if (it == CookieResetProfiles().end() || host.isEmpty()) return out;
    for (const auto& c : it->second.cookies)
        if (c.name().isEmpty() && CookieResetCovers(c, host)) out.push_back(c);
    return out;
}

}  // namespace

void WatchProfileCookies(QWebEngineProfile* profile) {
    if (!profile || CookieResetProfiles().count(profile)) return;
    // Creates the empty entry, which is also the mark that this profile is already followed.
    CookieResetProfiles()[profile];
    QWebEngineCookieStore* store = profile->cookieStore();
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, store, [profile](const QNetworkCookie& c) {
        auto& list = CookieResetProfiles()[profile].cookies;
        for (auto& known : list) {
            // The same name, domain and path is one cookie with a new value, so it is replaced and
            // not listed twice.
            if (known.hasSameIdentifier(c)) {
                known = c;
                return;
            }
        }
        list.push_back(c);
    });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, store, [profile](const QNetworkCookie& c) {
        auto& list = CookieResetProfiles()[profile].cookies;
        std::erase_if(list, [&](const QNetworkCookie& known) { return known.hasSameIdentifier(c); });
    });
    // Otherwise a later profile at the same memory address would pass for one already followed.
    QObject::connect(profile, &QObject::destroyed, [profile] { CookieResetProfiles().erase(profile); });
    // Comes after the connections, because the stored cookies are reported through cookieAdded.
    store->loadAllCookies();
}

int ResetAddressCookie(QWebEngineProfile* profile, const std::string& address) {
    if (!profile) return 0;
    WatchProfileCookies(profile);
    auto nameless = CookieResetNameless(profile, address);
    for (const auto& c : nameless) profile->cookieStore()->deleteCookie(c);
    // Counts the deletions asked for; the entries leave the list when cookieRemoved arrives.
    return static_cast<int>(nameless.size());
}

int NamelessCookieCount(QWebEngineProfile* profile, const std::string& address) {
    return static_cast<int>(CookieResetNameless(profile, address).size());
}

}  // namespace harrowport::web
