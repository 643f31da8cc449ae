// TBaseOnlineLogin: the state every online login shares (company list,
// server list text, verification code, error text), the default answers of
// every operation, and opening a page in the desktop's browser.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "portal/modules/onlinelogin/online_login.h"

namespace keelhub {

class TBaseOnlineLogin : public IOnlineLogin {
public:
    TBaseOnlineLogin();
    virtual ~TBaseOnlineLogin();
    TBaseOnlineLogin(const TBaseOnlineLogin&) = delete;
    TBaseOnlineLogin& operator=(const TBaseOnlineLogin&) = delete;

    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override;
    int32_t Release() override;

    int Login(const std::string& userName, const std::string& password) override;
    std::string GetErrMsg() override;
    std::string GetNsrInfoList() override;
    std::string GetCompanyListJson() override;
    TSharedCompanyList GetCompanyList() override;
    int GetCompanyCount() override;
    bool GetYZM(const std::string& userName, const std::string& password) override;
    void SetYZM(const std::string& code) override;
    bool IsYZMSent() override;
    bool QueryYZMChannel(const std::string& userName, int kind, const std::string& unused, bool& flag) override;
    uint8_t GetLoginType() override;
    bool OpenUnlockPage() override;
    bool OpenResetPwdPage() override;
    bool initLogin() override;
    bool OpenChangeCAPwdPage() override;
    bool OpenRegisterPage() override;
    bool OpenCAHelpPage() override;
    std::string GetLoginUserName() override;
    bool doBeforeLogin() override;
    void NoOperation() override;
    bool OpenFindUserPage() override;
    bool OpenFindPwdPage() override;

    // Base address or URL pattern of the variant's server.
    virtual std::string GetLoginUrl();

    // Opens the URL with the desktop's default browser; False when it
    // could not be started (logged).
    static bool OpenURLByBrowser(const std::string& url);
    // Standard Base64 of the text's bytes, "=" fill, no line breaks.
    static std::string EncodeBase64Text(std::string_view text);

protected:
    // Replaces the company list (holders of the old list keep theirs).
    void SetCompanyList(portal::TCompanyAllInfoList list);
    void ClearCompanyList();

    std::string fNsrInfoList;
    std::string fYZM;
    std::string fErrMsg;

private:
    std::shared_ptr<const portal::TCompanyAllInfoList> fCompanyList;
    std::atomic<int32_t> fRefCount{0};
};

// Replaces the routine that opens a URL in the browser (tests record the
// URL instead); an empty routine restores xdg-open.
void SetOnlineLoginUrlOpener(std::function<bool(const std::string& url)> opener);

// "yyyymmddhhnnss" / "yyyy-mm-dd hh:nn:ss" / "yyyymmddhhnnsszzz" of the
// current local time.
std::string OnlineLoginTimeStamp(const char* form);

}  // namespace keelhub
