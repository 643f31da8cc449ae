// The script bridge: the page object "external" over a QWebChannel, argument
// and result conversion, and the window functions.
#include "portal/kit/window_drag.h"
#include "portal/shell/web/web_bridge.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>

#include "contracts/values/func_params.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/winsys/log.h"
#include "portal/shell/web/web_plugin_mgr.h"
#include "portal/shell/web/web_scheme.h"
#include "portal/shell/web/web_values.h"

namespace harrowport::web {

namespace {

// Process-wide list of function names, used by each bridge that has no plug-in of its own. Hold
// the mutex for every access to the names; they keep the order in which they were first added.
struct BridgeNameList {
    std::mutex mu;
    std::vector<std::string> names;
};
BridgeNameList& BridgeNames() {
    static BridgeNameList list;
    return list;
}

// Origins from the configuration, read once and then kept. No value means "not read yet", while an
// empty vector means "read, and nothing usable is listed", so an empty configuration is not read
// again on each check.
struct BridgeOriginList {
    std::mutex mu;
    std::optional<std::vector<QString>> origins;  // "scheme://host[:port]"
};
BridgeOriginList& BridgeOrigins() {
    static BridgeOriginList list;
    return list;
}

// An address's origin as a page's script sees it (location.origin): the
// scheme and host in lower case, the port only when it is not the scheme's
// usual one. Empty for an address without a host.
QString BridgeOriginOf(const QUrl& url) {
    // For https, port 443 is left out and 8443 is appended as ":8443". Schemes other than http and
    // https have no usual port here, so any port they state is kept. Both the configured entries
    // and the page addresses pass through this function, which is what makes a plain text
    // comparison between them enough.
    if (!url.isValid() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme().toLower();
    const int usual = scheme == "https" ? 443 : scheme == "http" ? 80 : -1;
    QString origin = scheme + "://" + url.host().toLower();
    if (url.port() != -1 && url.port() != usual) origin += ":" + QString::number(url.port());
    return origin;
}

// Reads the configuration on the first call, with the lock held so that two threads don't both
// fill the list. The result is a copy, so callers can loop over it without the lock and a reload
// can't pull it away from them.
std::vector<QString> ConfiguredBridgeOrigins() {
    auto& list = BridgeOrigins();
    std::lock_guard lock(list.mu);
    if (!list.origins) {
        std::vector<std::string> raw;
        portal::SplitStrToList(orvix::GetSysConfigParam("WebBrowser", "BridgeOrigins", ""), raw, ',');
        std::vector<QString> origins;
        for (const auto& text : raw) {
            // Reduces an entry to its origin, so a path after the host is dropped. An entry
            // without a scheme has no host for QUrl and is skipped.
            const QString origin = BridgeOriginOf(QUrl(QString::fromStdString(text).trimmed()));
            if (!origin.isEmpty()) origins.push_back(origin);
        }
        list.origins = std::move(origins);
    }
    return *list.origins;
}

// Milliseconds of a clock that never runs backwards, so a change of the system time doesn't
// disturb the "windowMax" guard.
uint64_t BridgeSteadyTicks() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}
uint64_t (*g_bridgeTicks)() = &BridgeSteadyTicks;
// Time of the last "windowMax" toggle; none yet.
uint64_t g_bridgeLastMaxToggle = UINT64_MAX;

// Value of one hex digit, or -1 for any other character; ParseWebColorText relies on the negative
// value to detect bad text.
int BridgeHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void BridgeAddName(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// A script argument as a web value; false for kinds that are skipped.
bool BridgeAddArgument(portal::IWebValues* args, const QVariant& v) {
    // Skipped kinds leave no placeholder: for the arguments 1, null, "a" the plug-in receives two
    // values, and "a" is the second.
    switch (v.typeId()) {
        case QMetaType::QString: args->AddValue("")->SetString(v.toString().toStdString()); return true;
        case QMetaType::Bool: args->AddValue("")->SetBool(v.toBool()); return true;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double: {
            double d = v.toDouble();
            // Script numbers don't distinguish integers from fractions, so the value decides: 3.0
            // is passed as the integer 3, while 3.5, 2147483648 (one above the 32-bit range), NaN
            // and infinity are passed as doubles. The range test must come before the cast, which
            // is undefined for values that don't fit.
            if (std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX)
                args->AddValue("")->SetInt(static_cast<int32_t>(d));
            else
                args->AddValue("")->SetDouble(d);
            return true;
        }
        default: return false;  // undefined, null, objects, arrays
    }
}

// An invalid QVariant stands for "no result"; Execute then leaves "value" out of its answer and
// the page's Promise resolves with undefined.
QVariant BridgeResultValue(portal::IWebValue* r) {
    switch (r->GetKind()) {
        case portal::wvkInt: return QVariant(r->GetIntValue());
        case portal::wvkBool: return QVariant(r->GetBoolValue());
        case portal::wvkDouble: return QVariant(r->GetDoubleValue());
        case portal::wvkString: return QVariant(QString::fromStdString(r->GetStringValue()));
        default: return QVariant();  // undefined, null, unsigned, date: no result
    }
}

}  // namespace

// The installation's own scheme is accepted before the configured list is consulted. Any other
// address must match an entry in scheme, host and port; an address without a host, such as
// "about:blank", is refused.
bool IsBridgeOrigin(const QUrl& url) {
    if (url.scheme().compare(kCorvaneScheme, Qt::CaseInsensitive) == 0) return true;
    const QString origin = BridgeOriginOf(url);
    if (origin.isEmpty()) return false;
    for (const QString& allowed : ConfiguredBridgeOrigins())
        if (allowed == origin) return true;
    return false;
}

// Only forgets the list; the next check reads it. An install script that was already built keeps
// the origins it was built with.
void ReloadBridgeOrigins() {
    auto& list = BridgeOrigins();
    std::lock_guard lock(list.mu);
    list.origins.reset();
}

const std::vector<std::string>& WindowFunctionNames() {
    static const std::vector<std::string> names = {"windowMove",  "windowMax",   "windowMin",
                                                    "windowClose", "windowColor", "windowResize"};
    return names;
}

void InitAppExternal(void* moduleHandle, const std::string& config, int mode,
                     const std::vector<std::string>& initialNames) {
    {
        // The initial names go in first and in their own scope: they stay available even when the
        // manager refuses the configuration, and the lock is released before Init runs. The mutex
        // is not recursive, so code reached from Init that asked for the names would otherwise
        // block forever.
        std::lock_guard lock(BridgeNames().mu);
        for (const auto& n : initialNames) BridgeAddName(BridgeNames().names, n);
    }
    std::string error;
    auto& mgr = GetAppCefLoadMgr();
    if (mgr.Init(moduleHandle, config, mode, &error) != 0) return;
    std::lock_guard lock(BridgeNames().mu);
    for (int i = 0; i < mgr.Count(); ++i)
        if (TAppCefLoad* e = mgr.EntryAt(i)) BridgeAddName(BridgeNames().names, e->funcName);
}

// Returns a copy taken under the lock, so the caller's list doesn't change while another thread
// adds names.
std::vector<std::string> AppExternalFunctionNames() {
    std::lock_guard lock(BridgeNames().mu);
    return BridgeNames().names;
}

std::string GetAppExternalFunctionList() {
    std::string out;
    for (const auto& n : AppExternalFunctionNames()) out += (out.empty() ? "" : ",") + n;
    return out;
}

uint32_t ParseWebColorText(const std::string& text) {
    std::string t = text;
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.erase(t.begin());
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.pop_back();
    if (!t.empty() && t.front() == '#') t.erase(t.begin());
    // The three digits are repeated as a group, not doubled one by one as in CSS: "abc" becomes
    // "abcabc", which gives red 0xAB, green 0xCA and blue 0xBC, together 0x00BCCAAB.
    if (t.size() == 3) t += t;
    // Together with the padding below, this guarantees exactly six characters, so the loop can
    // index up to position 5 without further checks. "12" becomes "120000" and gives 18; an empty
    // text becomes "000000" and gives 0.
    if (t.size() > 6) return 0;
    while (t.size() < 6) t += '0';
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        int hi = BridgeHex(t[2 * i]), lo = BridgeHex(t[2 * i + 1]);
        if (hi < 0 || lo < 0) return 0;
        parts[i] = hi * 16 + lo;
    }
    return static_cast<uint32_t>(parts[0] + parts[1] * 256 + parts[2] * 65536);
}

// page_ turns null by itself when the page is destroyed. forPage_ remembers that there was one, so
// Execute can tell a page that is gone (refused) from a bridge made without a page (allowed).
TCorvaneAppExternal::TCorvaneAppExternal(QWebEnginePage* page, QObject* parent)
    : QObject(parent), page_(page), forPage_(page != nullptr) {}

// Takes a counted reference to the plug-in and replaces the earlier names. A null plug-in returns
// the bridge to the process-wide names, whatever names are passed with it.
void TCorvaneAppExternal::SetOwnPlugin(portal::IBrowsePlugin* plugin, const std::vector<std::string>& names) {
    ownPlugin_ = svc::Ref<portal::IBrowsePlugin>(plugin);
    ownNames_ = names;
}

std::vector<std::string> TCorvaneAppExternal::PageNames() const {
    // The window functions are there for every page, even before the first
    // InitAppExternal.
    std::vector<std::string> names = WindowFunctionNames();
    // With its own plug-in a page is offered that plug-in's names in place of the process-wide
    // ones. Since Execute checks against this list, names known only to the manager are then
    // refused as not registered.
    for (const auto& n : ownPlugin_ ? ownNames_ : AppExternalFunctionNames()) BridgeAddName(names, n);
    return names;
}

// Null restores the steady clock. The last toggle is forgotten as well, because times from two
// different sources can't be compared.
void TCorvaneAppExternal::SetTickSourceForTest(uint64_t (*ticks)()) {
    g_bridgeTicks = ticks ? ticks : &BridgeSteadyTicks;
    g_bridgeLastMaxToggle = UINT64_MAX;
}

// Returns true when the name is a window function, even if there is no host window and nothing was
// done; the page then gets ok=true. False tells Execute to go on to the plug-ins. Case is ignored
// here, so a registered plug-in function whose name differs from a window function only in case is
// never reached.
bool TCorvaneAppExternal::RunWindowFunction(const std::string& name, const QVariantList& args) {
    auto same = [&](const char* n) { return QString::fromStdString(name).compare(n, Qt::CaseInsensitive) == 0; };
    QWidget* window = host_ ? host_->window() : nullptr;
    if (same("windowMove")) {
        if (window) kit::StartWindowDrag(window, QCursor::pos());
        return true;
    }
    if (same("windowMax")) {
        uint64_t now = g_bridgeTicks();
        // Ignores a toggle less than a second after the last one that counted, but still reports
        // success. Ignored calls don't move the stored time: after a toggle at 5000, a call at
        // 5400 does nothing and one at 6000 acts. The stored time is shared by all bridges in the
        // process.
        if (g_bridgeLastMaxToggle != UINT64_MAX && now - g_bridgeLastMaxToggle < 1000) return true;
        g_bridgeLastMaxToggle = now;
        if (window) window->isMaximized() ? window->showNormal() : window->showMaximized();
        return true;
    }
    if (same("windowMin")) {
        if (window) window->showMinimized();
        return true;
    }
    if (same("windowClose")) {
        // Queued, so the window closes only after this call has returned its answer. Closing it
        // directly could tear down the page and this bridge while Execute is still running.
        if (window) QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
        return true;
    }
    if (same("windowColor")) {
        // A missing argument reads as empty text and so gives colour 0. The value is only stored
        // as a property on the window; nothing is painted here.
        uint32_t color = ParseWebColorText(args.value(0).toString().toStdString());
        if (window) window->setProperty("corvaneWindowColor", QVariant::fromValue(color));
        return true;
    }
    if (same("windowResize")) {
        int w = args.value(0).toInt(), h = args.value(1).toInt();
        if (!window) return true;
        if (args.size() > 2 && args.value(2).toBool()) {
            QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
            QRect work = screen ? screen->availableGeometry() : QRect(0, 0, w, h);
            window->setGeometry(static_cast<int>(std::lround((work.width() - w) / 2.0)),
                                static_cast<int>(std::lround((work.height() - h) / 2.0)), w, h);
        } else {
            window->resize(w, h);
        }
        return true;
    }
    return false;
}

// The checks run in a fixed order: page address, registered name, window functions, plug-ins.
// Nothing is run before the first two have passed. The answer starts as ok=false, so each early
// return only has to add its error text.
QVariantMap TCorvaneAppExternal::Execute(const QString& funcName, const QVariantList& args) {
    std::string name = funcName.toStdString();
    winsys::DebugOutput("[TCorvaneAppExternal.Execute]" + name);
    QVariantMap answer;
    answer["ok"] = false;
    // The page may have moved on to an address the bridge is not offered to.
    // (A bridge made without a page serves callers inside the program only.)
    if (forPage_ && (!page_ || !IsBridgeOrigin(page_->url()))) {
        winsys::LogLine(winsys::LogLevel::Warn, "[TCorvaneAppExternal.Execute]页面地址不能调用脚本接口，已拒绝：" + name);
        answer["error"] = QString("当前页面不能调用方法[%1]").arg(funcName);
        return answer;
    }
    // The list is built anew for each call, so names added after the page loaded are accepted
    // here, although that page's "external" object doesn't have them. The match is case-sensitive.
    auto names = PageNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        answer["error"] = QString("方法[%1]未注册，请检查！").arg(funcName);
        return answer;
    }
    if (RunWindowFunction(name, args)) {
        answer["ok"] = true;
        return answer;
    }
    auto values = NewWebValues();
    auto result = NewWebValue();
    for (const auto& a : args) BridgeAddArgument(values.get(), a);
    // The plug-in may keep the script callback after this call. It captures a guarded pointer
    // rather than the bridge, so a late call does nothing once the page is gone.
    QPointer<QWebEnginePage> page = page_;
    portal::TScriptExecuteProc runScript = [page](const std::string& script, const std::string&) {
        if (page) page->runJavaScript(QString::fromStdString(script));
    };
    bool ok = false;
    portal::IBrowsePlugin* plugin = nullptr;
    // Names listed for the own plug-in go straight to it, where -1 means failure and any other
    // number success. The rest go through the manager; the plug-in is looked up there first so
    // that its error text can be read if the call fails.
    if (ownPlugin_ && std::find(ownNames_.begin(), ownNames_.end(), name) != ownNames_.end()) {
        plugin = ownPlugin_.get();
        ok = plugin->InvokFunc(name, values.get(), result.get(), runScript) != -1;
    } else {
        auto& mgr = GetAppCefLoadMgr();
        plugin = mgr.GetPlugin(name);
        // A name that no plug-in serves is a failure for the page, not a
        // silent success.
        if (plugin) ok = mgr.Invoke(name, values.get(), result.get(), runScript);
    }
    if (!ok) {
        answer["error"] = plugin ? QString::fromStdString(plugin->GetLastError())
                                 : QString("功能[%1]没有插件提供").arg(funcName);
        return answer;
    }
    answer["ok"] = true;
    QVariant v = BridgeResultValue(result.get());
    if (v.isValid()) answer["value"] = v;
    return answer;
}

// Builds one script from three parts: the origin guard, Qt's channel library and the code that
// creates "external". The names and origins are fixed at this point, so a page needs a newly built
// script to see later changes.
QString ExternalInstallScript(const std::vector<std::string>& names) {
    QFile lib(":/qtwebchannel/qwebchannel.js");
    QString channelJs;
    if (lib.open(QIODevice::ReadOnly)) channelJs = QString::fromUtf8(lib.readAll());
    QJsonArray list;
    for (const auto& n : names) list.append(QString::fromStdString(n));
    QString namesJson = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    QJsonArray origins;
    for (const QString& o : ConfiguredBridgeOrigins()) origins.append(o);
    QString originsJson = QString::fromUtf8(QJsonDocument(origins).toJson(QJsonDocument::Compact));
    // The channel may not be there yet at document creation, so connect retries every 10 ms, and
    // calls made before it is up wait in a queue that runs once the bridge object arrives. Each
    // function answers a Promise that resolves with "value" or rejects with the "error" text from
    // Execute. The frozen object and the fixed window property keep page code from replacing the
    // functions.
    QString install = QStringLiteral(R"JS(
(function () {
  var names = @NAMES@;
  var bridge = null, waiting = [];
  function connect() {
    if (typeof qt === 'undefined' || !qt.webChannelTransport) { setTimeout(connect, 10); return; }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.corvaneExternal;
      var w = waiting; waiting = [];
      w.forEach(function (f) { f(); });
    });
  }
  connect();
  function call(name, args) {
    return new Promise(function (resolve, reject) {
      var go = function () {
        bridge.Execute(name, args, function (r) {
          if (r && r.ok) resolve(r.value); else reject(new Error((r && r.error) || 'failed'));
        });
      };
      if (bridge) go(); else waiting.push(go);
    });
  }
  var ext = {};
  names.forEach(function (n) {
    Object.defineProperty(ext, n, { value: function () { return call(n, Array.prototype.slice.call(arguments)); },
                                    writable: false, enumerable: true });
  });
  Object.freeze(ext);
  Object.defineProperty(window, 'external', { value: ext, writable: false, configurable: false });
})();
)JS");
    // The names are inserted as a JSON array, so quotes or other special characters in a name are
    // already escaped for the script.
    install.replace(QStringLiteral("@NAMES@"), namesJson);
    // Everything, the channel's own library included, stays off pages the
    // bridge is not offered to.
    const QString guard = QStringLiteral("if (location.protocol !== 'corvane:' && ") + originsJson +
                          QStringLiteral(".indexOf(location.origin) < 0) return;\n");
    // The outer function is needed for the guard's "return" to be legal, and it keeps the
    // library's declarations out of the page's global scope while the install code can still see
    // them. The semicolon ends the library's text; without it the parenthesis that follows could
    // be read as a call.
    return QStringLiteral("(function () {\n") + guard + channelJs + QStringLiteral("\n;") + install +
           QStringLiteral("\n})();\n");
}

}  // namespace harrowport::web
