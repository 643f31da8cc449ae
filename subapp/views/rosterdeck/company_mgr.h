// TCompanyMgr: the company part's own controller of the withholding company
// login, used when the company service of the sub-application manager is not
// there and by the company list dialog: which company the clerk enters (a
// shortcut start, or a start by another program that names a taxpayer
// number), the checks before entering (CA certificate, identity), adding and
// registering companies, and the requests to the tax authority behind them
// (company_mgr_requests.cpp). One instance per process, of the class of the
// portal's region. The dialogs it opens are the forms' (view_hooks.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/error_info.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/kjywr_info_manager.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rosterdeck {

class TCompanyMgr {
public:
    explicit TCompanyMgr(std::string areaCode);
    virtual ~TCompanyMgr();
    TCompanyMgr(const TCompanyMgr&) = delete;
    TCompanyMgr& operator=(const TCompanyMgr&) = delete;

    // The class name its log lines carry ("TCompanyMgr_SH" ...).
    virtual const char* ClassName() const { return "TCompanyMgr"; }
    const std::string& AreaCode() const { return areaCode_; }
    // The manager's error list; may be empty when Globevault offers none.
    svc::Ref<svc::IErrorInfo> GetLastError() const { return error_; }

    // ---- the region's operations ----
    // The taxpayer number of a start by another program: the start
    // parameter "nsrsbh" (Beijing: else by the ticket switch).
    virtual void FetchNSRSBHByParam(std::string& nsrsbh);
    // The portal started the sub-application for the clerk.
    virtual bool DoLogInByShortCut();
    // The steps the registration wizard shows.
    virtual TRegisteStepPlan InitRegisteStepUI();
    virtual bool DoIdentityVerify(svc::IKjywrInfo* company);
    virtual bool DoCACheck(bool allowRetry);
    // The HTTP client of the withholding services set to the acceptance
    // server and proxy of the platform; TestConnection answers 0 when the
    // server was reached.
    virtual void SetNetParam();
    virtual int TestConnection();
    // The ticket switch of the region: its action code (empty: none), its
    // request file and its answer.
    virtual std::string GetSwitchActionCode();
    virtual bool DoGenerateSwitchRpt(svc::ISwitchInfo* info, std::string& fileName);
    virtual void DoParseSwitchResponseFile(const std::vector<std::string>& files, std::string& nsrsbh);
    // The region's add-company dialog; true when it closed with OK.
    virtual bool AddCompany();
    virtual bool ShowLogInView();

    // ---- the login ----
    bool LogIn();
    bool DoBeforeLogIn(std::string& nsrsbh);
    bool DoLogIn(const std::string& nsrsbh);
    bool DoAfterLogIn();
    bool DoLogInByThirdPart(const std::string& nsrsbh);
    bool DoAddCompany_ThirdPart(const std::string& nsrsbh);
    // Asks the tax authority (6002) for the company of a number that matches
    // no local company and carries a changed number into both company
    // tables, both or neither.
    bool UpdateNSRSBHWhenThirdPartCall(const std::string& nsrsbh);
    // Mode 0, 1 or 2; Strict makes a failed identity verification stop.
    bool CheckEnterCompany(svc::IKjywrInfo* company, int mode, bool strict);
    // The taxpayer number a ticket switch answers; empty after a failure
    // (which was shown).
    void SwitchInfoToNSRSBH(svc::ISwitchInfo* info, bool decrypt, std::string& nsrsbh);
    bool ShowRegisteView();
    bool ShowMutilSelector();
    void SelectMutilCompany(const Companies& companies, svc::Ref<svc::IKjywrInfo>& company);
    // Several departments of one taxpayer: the clerk picks the one to enter.
    bool ShowSelectBMDialog(const Companies& departments);
    bool ShowCollectDialog();
    void DepartmentInfoSetting();
    // The checks before entering, then the entering; a refusal is shown.
    bool EnterOneCompany(svc::IKjywrInfo* company);
    // The login dialog while the filer's login password is on; true when it
    // is off or was answered right.
    bool AskLoginPassword();

    bool LoggedIn() const { return loggedIn_; }
    int64_t GetCACheckTime() const { return caCheckTime_; }
    void SetCACheckTime(int64_t value) { caCheckTime_ = value; }
    int64_t GetClickEnterTime() const { return clickEnterTime_; }
    void SetClickEnterTime(int64_t value) { clickEnterTime_ = value; }
    svc::Ref<svc::IDKDJRegInfo> RegInfo() const { return regInfo_; }
    svc::Ref<svc::ISecurityInfo> SecurityInfo() const { return securityInfo_; }

protected:
    // "[Class.Method]" and the text in the log, and code -1 with the same
    // text in the error list.
    void Fail(const std::string& method, const std::string& text);
    void SetError(int code, const std::string& text);
    void ShowMessage(const std::string& text);
    // The withholding-system manager's last error text.
    std::string ManagerError();
    // The valid companies of a number (current or former; empty: all);
    // false when they could not be loaded.
    bool LoadCompanies(const std::string& code, Companies& out);
    static std::string CompanyListText(const Companies& companies);
    TRegisteStepPlan StepsAfterBaseInfo(const std::string& firstStep);
    bool AskPassword(std::string& password, bool loadSaved, const std::string& title);

private:

    std::string areaCode_;
    svc::Ref<svc::IErrorInfo> error_;
    bool loggedIn_ = false;
    int64_t caCheckTime_ = 0;
    int64_t clickEnterTime_ = 0;
    svc::Ref<svc::IDKDJRegInfo> regInfo_;
    svc::Ref<svc::ISecurityInfo> securityInfo_;
};

class TCompanyMgr_STD : public TCompanyMgr {
public:
    using TCompanyMgr::TCompanyMgr;
    const char* ClassName() const override { return "TCompanyMgr_STD"; }
    bool AddCompany() override;
};

class TCompanyMgr_BJ : public TCompanyMgr {
public:
    using TCompanyMgr::TCompanyMgr;
    const char* ClassName() const override { return "TCompanyMgr_BJ"; }
    void FetchNSRSBHByParam(std::string& nsrsbh) override;
    std::string GetSwitchActionCode() override { return "6058"; }
    bool DoGenerateSwitchRpt(svc::ISwitchInfo* info, std::string& fileName) override;
    void DoParseSwitchResponseFile(const std::vector<std::string>& files, std::string& nsrsbh) override;
    bool AddCompany() override;
};

class TCompanyMgr_SH : public TCompanyMgr {
public:
    using TCompanyMgr::TCompanyMgr;
    const char* ClassName() const override { return "TCompanyMgr_SH"; }
    TRegisteStepPlan InitRegisteStepUI() override;
    bool DoIdentityVerify(svc::IKjywrInfo* company) override;
    bool DoCACheck(bool allowRetry) override;
    bool AddCompany() override;
};

class TCompanyMgr_ZJ : public TCompanyMgr {
public:
    using TCompanyMgr::TCompanyMgr;
    const char* ClassName() const override { return "TCompanyMgr_ZJ"; }
    TRegisteStepPlan InitRegisteStepUI() override;
    std::string GetSwitchActionCode() override { return "6071"; }
    bool DoGenerateSwitchRpt(svc::ISwitchInfo* info, std::string& fileName) override;
    void DoParseSwitchResponseFile(const std::vector<std::string>& files, std::string& nsrsbh) override;
    bool AddCompany() override;
};

// The class of a region code: "11"/"1100" Beijing, "31"/"3100" Shanghai,
// "33"/"3300" Zhejiang, any other the standard class.
std::unique_ptr<TCompanyMgr> NewCompanyMgr(const std::string& areaCode);

// The process-wide instance of the portal's region, made on first use; nil
// (logged) when it cannot be made, and a later call tries again.
TCompanyMgr* CompanyManager();
// Frees the instance (the module's unload; tests between cases).
void FreeCompanyManager();

// True when the first argument of the process's command line holds "Token".
bool IsTokenStart();

// The CA device's answers that the Shanghai check acts on.
namespace caerr {
inline constexpr uint32_t kInitFailed1 = 0x82040053, kInitFailed2 = 0x82040000, kInitFailed3 = 0x82040035;
inline constexpr uint32_t kWrongPassword1 = 0x82040037, kWrongPassword2 = 0x82040003;
inline constexpr uint32_t kLocked = 0x82040054;
inline constexpr uint32_t kNoDriver = 9999999;
}  // namespace caerr

}  // namespace rosterdeck
