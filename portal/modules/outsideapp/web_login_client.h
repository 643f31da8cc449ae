// The web login's request to an outside site: an empty form POST to the
// site's entry address, whose answer headers give the login key
// ("secretKey") and the session cookie ("JSESSIONID"), over the portal's
// proxy settings. A site that sends no key gets the login text under the
// installation's default key.
#pragma once
#include <string>

namespace keelhub {

inline constexpr int kWebLoginFailed = 1000010;
// The key setting (Crypt.ini [Keys]) of the login key for sites that send
// none, and its value when the installation sets none.
inline constexpr char kWebLoginKeySetting[] = "WebLoginDefaultKey";
inline constexpr char kDefaultWebLoginKey[] = "e4b17a09c3d58f26b1e0a7c94d3f6b85";

class TWebLoginClient {
public:
    TWebLoginClient();
    std::string url;
    int errorCode = 0;
    long timeoutMs = 60000;
    // Certificate authorities to trust instead of the system's (tests).
    std::string caFile;

    // 0 with secretKey and SID set in the parameter string, or -1 with
    // fkxx = why.
    int Login(std::string& params);
};

// The value of `name` in a list of items separated by itemSep, each a name,
// valueSep and a value (names compared exactly); "&eq%" and "&lim%" in a
// value found before the last item become "=" and ";".
std::string HeaderValue(const std::string& text, const std::string& name, const std::string& itemSep,
                        const std::string& valueSep);

}  // namespace keelhub
