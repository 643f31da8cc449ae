// TOnlineLoginDSGR_CQ, login type 2: the Chongqing personal-user login.
// Every request is a JSON object posted below "/dkdj/service/csslogin/",
// signed with HMAC-SHA256 over method, body digest, content type, date and
// path. Also the SMS-code channel and request and the e-tax pages.
#pragma once
#include "portal/modules/onlinelogin/online_login_cq.h"

namespace keelhub {

class TOnlineLoginDSGR_CQ : public TOnlineLogin_CQ {
public:
    static constexpr const char* kAuthPrefix = "fuzgpwk_km_przpwzb:";

    int Login(const std::string& userName, const std::string& password) override;
    // The base address ("LoginUrl").
    std::string GetLoginUrl() override;
    bool GetYZM(const std::string& userName, const std::string& password) override;
    bool QueryYZMChannel(const std::string& userName, int kind, const std::string& unused, bool& flag) override;
    uint8_t GetLoginType() override { return kLoginTypeDSGRCQ; }
    bool OpenUnlockPage() override;
    bool OpenResetPwdPage() override;
    bool OpenRegisterPage() override;
    std::string GetLoginUserName() override { return fUserName; }
    void PrepareHttp(const std::string& address) override;

    // 0 with the answer's JSON text in answer, else -1 with the error text.
    int DKDJJsonPost(const std::string& url, const std::string& json, std::string& answer);

    // The path that is signed: the URL's path and query behind its
    // authority (the URL itself when it names no scheme).
    static std::string SignedPath(const std::string& url);
    // The five lines signed, and the "Authorization" value for them.
    static std::string StringToSign(const std::string& body, const std::string& date, const std::string& path);
    static std::string Signature(const std::string& key, const std::string& stringToSign);
    // 32 upper-case hexadecimal digits of a new random GUID.
    static std::string NewSequenceId();

protected:
    std::string fUserName;
    std::string PostUrl(const char* operation);
};

}  // namespace keelhub
