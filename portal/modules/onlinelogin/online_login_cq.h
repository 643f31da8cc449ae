// TOnlineLogin_CQ, login type 0: the Chongqing single-sign-on login by one
// GET request whose query carries the credentials as a Base64 token, and
// the companies bound to the account from its answer.
#pragma once
#include "portal/modules/onlinelogin/online_login_http.h"

namespace keelhub {

class TOnlineLogin_CQ : public THttpOnlineLogin {
public:
    // 0 logged in; the number of the transport or of the server's
    // "msgCode"; -2 for an answer that cannot be read.
    int Login(const std::string& userName, const std::string& password) override;
    // "<SsoLoginUrl>/ssoserver/simpleLogin?token=%s".
    std::string GetLoginUrl() override;
    uint8_t GetLoginType() override { return kLoginTypeCQ; }

    // The token's JSON text: "username", "password", "nsrsbh" (empty) and
    // "loginTime", in that order, each value JSON-escaped.
    static std::string BuildTokenJson(const std::string& userName, const std::string& password,
                                      const std::string& loginTime);
};

}  // namespace keelhub
