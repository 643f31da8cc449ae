// TOrvixAccountInterfaceImp: the account service bound by export name to the
// account component. Each call carries a fresh check string and checks the
// one that comes back; requests too long for the component's buffer are
// refused; successful changes start the account synchronisation plug-in.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/quorlin/quorlin_api.h"
#include "platform/winsys/module.h"
#include "portal/modules/company/orvix_account.h"

namespace keelhub {

class TOrvixAccountInterfaceImp : public IOrvixAccountInterFace {
public:
    // componentFile: the component to load (default: the installed-product
    // lookup of "07390100010000", else "Quorlin.dll" of the program folder).
    explicit TOrvixAccountInterfaceImp(const std::string& componentFile = {});
    ~TOrvixAccountInterfaceImp() override;

    // Account type code of the edition: "200" -> "3", "100" -> "2",
    // "50" -> "1", anything else "0".
    static std::string AccountTypeCode(const std::string& appVerTypeCode);
    bool Loaded() const { return module_ != nullptr; }
    const std::string& ComponentPath() const { return componentPath_; }
    const std::string& SyncDirection() const { return syncDirection_; }

    int SetServerInfo(std::string& params) override;
    int CheckUser(const std::string& userName, const std::string& password, std::string& params) override;
    int SetZTPassword(std::string& params) override;
    int AddUser(std::string& params) override;
    int GetUserInfoEx(std::string& params) override;
    int GetAccountList(std::string& list, std::string& params) override;
    int GetUserList(const std::string& key, std::string& list, std::string& params) override;
    int AddAccount(std::string& params) override;
    int LogOutAccount(std::string& params) override;
    int DelUser(std::string& params) override;
    int ClearUser(std::string& params) override;
    int GetUser(std::string& params) override;
    int ChangSysUserPassword(std::string& params) override;
    int ChangeAccountPassword(std::string& params) override;
    int ChangeAccountInfo(std::string& params) override;
    int ChangeUserInfo(std::string& params) override;
    int Reserved19() override { return 0; }
    int Reserved20() override { return kAccountCallFailed; }
    int GetCompanyQYID(const std::string& key, std::string& list, std::string& params) override;
    int GetCompanyNum(std::string& params) override;
    int AddCompany(std::string& params) override;
    int AddAccountCompany(std::string& params) override;
    int AddAgentCompany(std::string& params) override;
    int GetCompanyList(std::string& list, std::string& params) override;
    int GetAccountCompanyList(const std::string& key, std::string& list, std::string& params) override;
    int GetAgentCompanyList(const std::string& key, std::string& list, std::string& params) override;
    int GetCompany(std::string& params) override;
    int ChangeCompany(std::string& params) override;
    int DelCompany(std::string& params) override;
    int ClearCompany(std::string& params) override;
    int SyncCompany(std::string& params) override;
    int AddAccounting(std::string& params) override;
    int GetAccountingList(std::string& list, std::string& params) override;
    int GetAccounting(std::string& params) override;
    int ChangeAccounting(std::string& params) override;
    int AddAgent(std::string& params) override;
    int GetAgentList(std::string& list, std::string& params) override;
    int GetAgent(std::string& params) override;
    int ChangeAgent(std::string& params) override;
    int AddOrganization(std::string& params) override;
    int GetOrganizationlist(const std::string& key, std::string& list, std::string& params) override;
    int GetOrganization(std::string& params) override;
    int ChangeOrganization(std::string& params) override;
    int DelOrganization(std::string& params) override;
    int AddPost(std::string& params) override;
    int GetPostList(const std::string& key, std::string& list, std::string& params) override;
    int GetPost(std::string& params) override;
    int ChangePost(std::string& params) override;
    int DelPost(std::string& params) override;
    int GetUserGXList(std::string& list, std::string& params) override;
    int AddUserGX(std::string& params) override;
    int DelUserGX(std::string& params) override;
    int GetAccount(std::string& params) override;
    int GetMobileYZM(std::string& params) override;
    int CheckMobileYZM(std::string& params) override;
    int BatchAccountAppUpdate(std::string& params) override;
    int GetAccountAppList(std::string& list, std::string& params) override;
    int InitDB(std::string& params, const std::string& firstText, const std::string& secondText) override;
    int CloseDB(std::string& params) override;
    int GenerateToken(std::string& params) override;
    void GetToken(const std::string& nsrsbh, const std::string& nickName, const std::string& password,
                  const std::string& position, const std::string& serverTime, std::string& token) override;
    void GetCurToken(std::string& token) override;
    void GetCurUserKey(std::string& key) override;
    void GetMD5Str(const std::string& text, std::string& digest) override;
    int ClearErrMobileInfo(std::string& params) override;
    void SYNCData() override;

    // Called after a successful change marked for synchronisation; starts
    // "Marlowet.dll" through the environment plug-in client when present.
    // Tests replace it to count the starts.
    void SetSyncStarter(std::function<void()> starter) { syncStarter_ = std::move(starter); }

private:
    enum class Form { A, B, C, D, E, F };
    int Call(const char* exportName, Form form, std::string& params, std::string* list = nullptr,
             const std::string& key = {}, const std::string& first = {}, const std::string& second = {},
             bool sync = false);
    void StartSync();

    std::string syncDirection_;
    std::string componentPath_;
    winsys::ModuleHandle module_ = nullptr;
    std::function<void()> syncStarter_;
};

}  // namespace keelhub
