// The login session and current user: the privilege manager checks an
// operator's password against the account service, writes the operator into
// the user data and keeps one session per process (user data "TPSession")
// holding the permission tree of the operator's role.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/privilege_intf.h"
#include "portal/modules/login/operator_info.h"

namespace keelhub {

class TRolePermissions;

// Login result kinds (texts from GetLoginErrorMsg): the account service's
// check answers 15 -> 0, 39 -> 1, 38 -> 3, anything else -> 2.
inline constexpr uint8_t kLoginKindWrongPassword = 0;
inline constexpr uint8_t kLoginKindOther = 2;
uint8_t LoginKindOfCheckAnswer(int answer);

// One-time grants for the automatic login ("the last one that logged in",
// no password): whoever has really authenticated the operator (the shell,
// from another portal's token) issues a grant; the automatic login consumes
// it. A grant is good once, for that operator only, within two minutes.
std::string IssueAutoLoginGrant(const std::string& operatorCode);
bool ConsumeAutoLoginGrant(const std::string& grant, const std::string& operatorCode);
// Forgets every grant: a seam only tests need (a grant ends by itself once
// used or two minutes old).
void ClearAutoLoginGrants();

// The password typed at the current login, kept in this process's memory
// only (never in the user data, a file, a row or a log): the forced change
// after login tests it against the password rule, and the remembered login
// of the password window stores it. Empty after a login without a typed
// password.
void KeepTypedLoginPassword(const std::string& password);
std::string TypedLoginPassword();

// The server check of the automatic login in login mode 1 (the online
// login interface's Login with main-frame data "DLCS_User" and
// "DLCS_password"). Whoever provides the online logins installs it; without
// one that login fails with "服务端登录校验未提供".
struct TOnlineLoginResult {
    int code = -1;                // 0 success
    std::string errMsg;           // GetErrMsg
    int companyCount = 0;         // GetCompanyList's count
    std::string companyListJson;  // GetCompanyListJson
};
using OnlineLoginRunner = std::function<TOnlineLoginResult(const std::string& user, const std::string& password)>;
void SetOnlineLoginRunner(OnlineLoginRunner runner);

class TPrivilegeMgr {
public:
    explicit TPrivilegeMgr(std::shared_ptr<IOrvixAccountInterFace> account = nullptr);
    ~TPrivilegeMgr();
    TPrivilegeMgr(const TPrivilegeMgr&) = delete;
    TPrivilegeMgr& operator=(const TPrivilegeMgr&) = delete;

    // record carries account and password digest; kind gets the result kind.
    bool CheckLogin(TOperatorInfo& record, uint8_t& kind);
    // A password login (automatic false): the password is checked as a
    // lower-case hex MD5 of its UTF-8 bytes (passwordIsDigest: it already
    // is one). The typed password is never kept in the user data.
    // The automatic login loads the last operator that logged in (default
    // "admin") and needs a grant from IssueAutoLoginGrant for that operator;
    // without one it fails. In login mode 1 the server check runs first and
    // the operator of the server's user name ("DLCS_User") is loaded; a
    // server user never becomes a system account.
    bool Login(const std::string& code, const std::string& password, bool passwordIsDigest, bool automatic,
               TOperatorInfo& record, std::string& message, const std::string& autoLoginGrant = {});
    // The operator another frame code's portal handed over (the shell
    // checked that portal's one-time token): loaded without a password, only
    // with a grant from IssueAutoLoginGrant for that very operator.
    bool LoginHandedOver(const std::string& code, const std::string& grant, TOperatorInfo& record,
                         std::string& message);
    bool SetGlobalUserInfo(const TOperatorInfo& record, bool withSession);
    bool InitGlobalUserInfo(const std::string& code, const std::string& mainID = {});
    bool ChangePassword(const std::string& code, const std::string& newCode, const std::string& oldDigest,
                        const std::string& newDigest, std::string& messageText);

    TOperatorMgr& Operators() { return *operators_; }

private:
    std::unique_ptr<TOperatorMgr> operators_;
};

class TPSessionImpl : public portal::TPSession {
public:
    TPSessionImpl();
    ~TPSessionImpl() override;

    bool GetFlag() override;
    void SetFlag(bool value) override;
    void GetLastLoginText(std::string& text) override;
    void StampLastLogin() override;
    bool ReadFlag() override;
    portal::TDataVO* GetUserInfoVO() override;
    void GetCompanyID(std::string& text) override;
    portal::TDataVO* GetCompanyInfoVO() override;
    bool GetPermittedProducts(const std::string& text, std::vector<std::string>& list) override;
    bool GetPermittedCompanies(std::vector<std::string>& list) override;
    int GetPermittedCompanyCount() override;
    portal::TAbstractPermit* GetPermissions() override;
    void ReloadPermissions() override;
    bool AddCompany(const std::string& companyID) override;
    bool RemoveCompany(const std::string& companyID) override;

private:
    std::unique_ptr<TRolePermissions> tree_;
    bool flag_ = false;
};

// The session the user data holds; nullptr before the first login.
TPSessionImpl* CurrentSession();

// The current user as the user data holds it (empty before a login).
struct TCurrentUser {
    std::string code;      // CZY_DM
    std::string name;      // CZY_MC
    std::string role;      // CZY_LB
    std::string mainID;    // MAINID
    std::string userID;    // USERID
};
// A seam only tests need: the library's routines read the user bag itself.
TCurrentUser GetCurrentUser();

// The upgrade check run after a failed server login: CallUpgradeApp with
// "NeedDownLoadErrHint=0"; its answer, 0 on an exception.
int DoCallUpgradeControl();

}  // namespace keelhub
