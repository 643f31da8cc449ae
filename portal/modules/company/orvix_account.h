// The account service: the module library's one door to the account
// component (Quorlin.so). Requests and replies travel as parameter strings;
// every operation answers 0 on success, the component's code on failure and
// -3 when the component or its export is missing or a request is refused.
#pragma once
#include <memory>
#include <string>

namespace keelhub {

// Result of an operation that could not reach the component (missing file or
// export, an exception inside it, a request too long for its buffer).
inline constexpr int kAccountCallFailed = -3;

// Sizes of the buffers handed to the component.
inline constexpr size_t kAccountParamBufferSize = 1024;
inline constexpr size_t kAccountListBufferSize = 5242880;

class IOrvixAccountInterFace {
public:
    virtual ~IOrvixAccountInterFace() = default;

    // Form A: parameters in and out. Form B: a JSON list out as well.
    // Form C: a key argument in front of form B.
    virtual int SetServerInfo(std::string& params) = 0;
    // Form E: the user name and password digest are arguments.
    virtual int CheckUser(const std::string& userName, const std::string& password, std::string& params) = 0;
    virtual int SetZTPassword(std::string& params) = 0;
    virtual int AddUser(std::string& params) = 0;
    virtual int GetUserInfoEx(std::string& params) = 0;
    virtual int GetAccountList(std::string& list, std::string& params) = 0;
    virtual int GetUserList(const std::string& key, std::string& list, std::string& params) = 0;
    virtual int AddAccount(std::string& params) = 0;
    virtual int LogOutAccount(std::string& params) = 0;
    virtual int DelUser(std::string& params) = 0;
    virtual int ClearUser(std::string& params) = 0;
    virtual int GetUser(std::string& params) = 0;
    virtual int ChangSysUserPassword(std::string& params) = 0;
    virtual int ChangeAccountPassword(std::string& params) = 0;
    virtual int ChangeAccountInfo(std::string& params) = 0;
    virtual int ChangeUserInfo(std::string& params) = 0;
    // Reserved slots: 0 and -3, calling nothing.
    virtual int Reserved19() = 0;
    virtual int Reserved20() = 0;
    virtual int GetCompanyQYID(const std::string& key, std::string& list, std::string& params) = 0;
    virtual int GetCompanyNum(std::string& params) = 0;
    virtual int AddCompany(std::string& params) = 0;
    virtual int AddAccountCompany(std::string& params) = 0;
    virtual int AddAgentCompany(std::string& params) = 0;
    virtual int GetCompanyList(std::string& list, std::string& params) = 0;
    virtual int GetAccountCompanyList(const std::string& key, std::string& list, std::string& params) = 0;
    virtual int GetAgentCompanyList(const std::string& key, std::string& list, std::string& params) = 0;
    virtual int GetCompany(std::string& params) = 0;
    virtual int ChangeCompany(std::string& params) = 0;
    virtual int DelCompany(std::string& params) = 0;
    virtual int ClearCompany(std::string& params) = 0;
    virtual int SyncCompany(std::string& params) = 0;
    virtual int AddAccounting(std::string& params) = 0;
    virtual int GetAccountingList(std::string& list, std::string& params) = 0;
    virtual int GetAccounting(std::string& params) = 0;
    virtual int ChangeAccounting(std::string& params) = 0;
    virtual int AddAgent(std::string& params) = 0;
    virtual int GetAgentList(std::string& list, std::string& params) = 0;
    virtual int GetAgent(std::string& params) = 0;
    virtual int ChangeAgent(std::string& params) = 0;
    virtual int AddOrganization(std::string& params) = 0;
    virtual int GetOrganizationlist(const std::string& key, std::string& list, std::string& params) = 0;
    virtual int GetOrganization(std::string& params) = 0;
    virtual int ChangeOrganization(std::string& params) = 0;
    virtual int DelOrganization(std::string& params) = 0;
    virtual int AddPost(std::string& params) = 0;
    virtual int GetPostList(const std::string& key, std::string& list, std::string& params) = 0;
    virtual int GetPost(std::string& params) = 0;
    virtual int ChangePost(std::string& params) = 0;
    virtual int DelPost(std::string& params) = 0;
    virtual int GetUserGXList(std::string& list, std::string& params) = 0;
    virtual int AddUserGX(std::string& params) = 0;
    virtual int DelUserGX(std::string& params) = 0;
    virtual int GetAccount(std::string& params) = 0;
    virtual int GetMobileYZM(std::string& params) = 0;
    virtual int CheckMobileYZM(std::string& params) = 0;
    virtual int BatchAccountAppUpdate(std::string& params) = 0;
    virtual int GetAccountAppList(std::string& list, std::string& params) = 0;
    // Form D.
    virtual int InitDB(std::string& params, const std::string& firstText, const std::string& secondText) = 0;
    virtual int CloseDB(std::string& params) = 0;
    // Form F: no SyncDirection or token is added.
    virtual int GenerateToken(std::string& params) = 0;
    virtual void GetToken(const std::string& nsrsbh, const std::string& nickName, const std::string& password,
                          const std::string& position, const std::string& serverTime, std::string& token) = 0;
    virtual void GetCurToken(std::string& token) = 0;
    virtual void GetCurUserKey(std::string& key) = 0;
    // Lower-case hexadecimal MD5 of the text's UTF-8 bytes.
    virtual void GetMD5Str(const std::string& text, std::string& digest) = 0;
    virtual int ClearErrMobileInfo(std::string& params) = 0;
    virtual void SYNCData() = 0;
};

// The process's one account service, created on first use (which also runs
// InitDB once); never null, also when the component is missing.
std::shared_ptr<IOrvixAccountInterFace> GetOrvixAccountImp();
// Starts making the process's account service on a thread of its own, so
// that opening the account store (a key derivation of tens of milliseconds)
// runs beside the start's other work instead of before the login form;
// GetOrvixAccountImp waits for it. Only for the store in the portal's folder:
// with the portal database on a server, or before its connection is
// configured, nothing is started.
void OpenOrvixAccountImpBeside();
// Installs the process's account service in place of the component's
// (another implementation, a test's recorder); null drops it.
void SetOrvixAccountImp(std::shared_ptr<IOrvixAccountInterFace> service);
// Drops the cached service (the component is unloaded with it), so that the
// next GetOrvixAccountImp binds afresh. A seam only tests need: the program
// keeps its binding for the whole run.
void ReleaseOrvixAccountImp();

// Lower-case hexadecimal MD5 of the UTF-8 bytes, the one password digest of
// the account store.
std::string AccountPasswordDigest(const std::string& text);

}  // namespace keelhub
