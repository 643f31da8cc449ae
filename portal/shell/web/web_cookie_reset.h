// The cookie reset of the page browsers: before a page navigates and when it
// is freed, the nameless cookie of its address (the one a cookie text without
// "name=" gives) is set to empty data, that is, removed from the engine's
// cookie store. Named cookies of the address stay.
#pragma once
#include <string>

class QWebEngineProfile;

namespace harrowport::web {

// Starts following the profile's cookies (idempotent); the reset can only
// remove cookies seen since then.
void WatchProfileCookies(QWebEngineProfile* profile);
// Removes the nameless cookies whose domain covers the address's host.
// Answers how many were removed; addresses without a host remove none.
int ResetAddressCookie(QWebEngineProfile* profile, const std::string& address);
// Nameless cookies the profile holds for the address's host (as followed):
// a seam only tests need.
int NamelessCookieCount(QWebEngineProfile* profile, const std::string& address);

}  // namespace harrowport::web
