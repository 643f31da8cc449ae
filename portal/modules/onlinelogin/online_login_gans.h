// TOnlineLogin_GanS, login type 1: the Gansu two-step login. An SMS code
// request checks user name and password and returns a ticket; the login
// sends them again with the typed code and the ticket. User name and
// password travel RSA-enciphered under the server's public key.
#pragma once
#include "portal/modules/onlinelogin/online_login_http.h"

namespace keelhub {

class TOnlineLogin_GanS : public THttpOnlineLogin {
public:
    // 0 logged in; -1 transport or key failure, -99 refused, -2 answer unreadable.
    int Login(const std::string& userName, const std::string& password) override;
    // "LoginUrl" of "SysCofig".
    std::string GetLoginUrl() override;
    bool GetYZM(const std::string& userName, const std::string& password) override;
    bool IsYZMSent() override { return fCodeSent; }
    uint8_t GetLoginType() override { return kLoginTypeGanS; }
    bool OpenRegisterPage() override;
    bool OpenFindUserPage() override;
    bool OpenFindPwdPage() override;
    // Once per object: proxy, a read time-out of 25 s.
    void PrepareHttp(const std::string& address) override;

    bool GetRsaPublicKey(const std::string& baseAddress, std::string& key);
    // Base64 of the PKCS#1 v1.5 ciphertext of the text under the key; empty
    // on failure. Nothing of the text is logged or written anywhere.
    void EncrptyByRSA(const std::string& publicKey, const std::string& text, std::string& cipher);

    const std::string& Ticket() const { return fTicket; }

private:
    bool fPrepared = false;
    std::string fBaseAddress;
    int fRedirectBudget = 5;
    std::string fTicket;
    bool fCodeSent = false;
    std::string fPublicKey;
};

}  // namespace keelhub
