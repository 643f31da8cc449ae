// TDKDJCompanyManager: the withholding companies of the sub-application's
// database and the flows into them: login by start source, registration from
// the tax service, update of registration data and assessed information,
// save, deregistration, and the portal kept in step.
#pragma once
#include <memory>
#include <string>

#include "contracts/services/dkdj_company_manager.h"
#include "contracts/services/ui_service.h"
#include "subapp/services/svcbase/business_object.h"

namespace helmforge {

class TDKDJManageHelper;
class TDKDJCompanyDownLoader;
class TDKDJHdxxDownLoader;
class TOrvixportalReact;
class TDKDJPreLoginBase;

// The process's company manager (created and registered through the
// service factory on first use); empty, after a log line, when it cannot be had.
svc::Ref<svc::IDKDJCompanyManager> DKDJCompanyManager();

class TDKDJCompanyManager : public svcbase::TBusinessObject, public virtual svc::IDKDJCompanyManager {
    SVC_CLASS(TDKDJCompanyManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IDKDJCompanyManager)
public:
    TDKDJCompanyManager();
    ~TDKDJCompanyManager() override;

    svc::Ref<svc::IErrorInfo> GetLastError() override { return FErrorInfo; }
    svc::Ref<svc::IDKDJMutilSelector> GetMutilSelector() override { return FMutilSelector; }
    svc::Ref<svc::IDKDJCompanyPicker> GetCompanyPicker() override { return FCompanyPicker; }
    svc::Ref<svc::IDKDJBranchSetter> GetBranchSetter() override { return FBranchSetter; }
    svc::Ref<svc::IDKDJRegisteView> GetRegisteView() override { return FRegisteView; }
    svc::Ref<svc::IDKDJLoginView> GetLoginView() override { return FLoginView; }
    svc::Ref<svc::IDKDJBranchSelector> GetBranchSelector() override { return FBranchSelector; }
    svc::Ref<svc::IDKDJOperatorCollector> GetOperatorCollector() override { return FOperatorCollector; }
    void GetAllCompanies(svc::Ref<svc::IItems>& list) override;
    void GetValidCompanies(svc::Ref<svc::IItems>& list) override;
    svc::DKDJOnLogined GetOnLogined() override { return FOnLogined; }
    void SetMutilSelector(svc::IDKDJMutilSelector* view) override;
    void SetCompanyPicker(svc::IDKDJCompanyPicker* view) override;
    void SetBranchSetter(svc::IDKDJBranchSetter* view) override;
    void SetRegisteView(svc::IDKDJRegisteView* view) override;
    void SetLoginView(svc::IDKDJLoginView* view) override;
    void SetBranchSelector(svc::IDKDJBranchSelector* view) override;
    void SetOperatorCollector(svc::IDKDJOperatorCollector* view) override;
    void SetOnLogined(svc::DKDJOnLogined proc) override { FOnLogined = std::move(proc); }
    bool SystemLogin(svc::IProgressView* view) override;
    void RegisteCompany(svc::IDKDJRegisteInfo* info, svc::IProgressView* view,
                        svc::Ref<svc::IKjywrInfo>& company) override;
    bool Login(svc::IKjywrInfo* company, svc::IProgressView* view) override;
    bool UnRegisteCompany(svc::IKjywrInfo* company) override;
    int UpdateCompanyInfo(svc::IKjywrInfo* company, const std::string& params, svc::IProgressView* view) override;
    void RefreshCustomedFrameInfo(svc::IKjywrInfo* company) override;
    svc::Ref<svc::IDKDJRegisteInfo> NewRegisteInfo() override;
    int SaveCompany(svc::IKjywrInfo* company, const std::string& params) override;

private:
    bool DoLogin(svc::IKjywrInfo* company, svc::IProgressView* view);
    // The filer's login password, once switched on, before a company is
    // entered; true when it is off, or answered right in this system login.
    bool AskLoginPassword();
    void InitPreLoginInfo();
    int SecurityCheck(svc::IKjywrInfo* company, svc::IProgressView* view);
    void InitDKDJBaseInfo(const std::string& params);
    bool InitDKDJBusinessInfo(svc::IProgressView* view);
    bool IsMutilSubAppExist();
    // Registration, update, save and deregistration steps.
    bool DoDownloadCompany(svc::IDKDJRegisteInfo* info, svc::Ref<svc::IItems>& list, svc::IProgressView* view);
    void MatchList(svc::IItems* downloaded, svc::IItems* all, svc::Ref<svc::IItems>& valid,
                   svc::Ref<svc::IItems>& invalid);
    void DoRegisteCompany(svc::IDKDJRegisteInfo* info, svc::IItems* downloaded, svc::Ref<svc::IKjywrInfo>& company,
                          svc::IProgressView* view);
    bool DeclarePasswordCheck(svc::IDKDJRegisteInfo* info, svc::IKjywrInfo* company, svc::IProgressView* view);
    int MaxValidKJYWRID();
    int DoUpdateCompanyInfo(svc::IKjywrInfo* company, const std::string& params, svc::IProgressView* view);
    bool IsCompanyHasHDXX(svc::IKjywrInfo* company);
    // The company is an entry of FCompanyList or the global current company.
    bool IsKnownInstance(svc::IKjywrInfo* company);
    void Failed(const char* method, const std::exception& e);

    svc::Ref<svc::IErrorInfo> FErrorInfo;
    svc::Ref<svc::IItems> FCompanyList;
    std::shared_ptr<TDKDJPreLoginBase> FPreLogin;
    std::unique_ptr<TDKDJCompanyDownLoader> FCompanyDownLoader;
    svc::Ref<svc::IDKDJCompanyPicker> FCompanyPicker;
    svc::Ref<svc::IDKDJMutilSelector> FMutilSelector;
    svc::Ref<svc::IDKDJRegisteView> FRegisteView;
    svc::Ref<svc::IDKDJBranchSetter> FBranchSetter;
    svc::Ref<svc::IDKDJLoginView> FLoginView;
    svc::Ref<svc::IDKDJBranchSelector> FBranchSelector;
    svc::Ref<svc::IDKDJOperatorCollector> FOperatorCollector;
    std::unique_ptr<TDKDJManageHelper> FManagHelper;
    std::unique_ptr<TOrvixportalReact> FOrvixportalReact;
    std::unique_ptr<TDKDJHdxxDownLoader> FHDXXDownloader;
    bool FCompanyListLogged = false;
    bool FFirstLogin = true;
    // The login password was answered during the system login under way, so
    // the login it ends in does not ask again.
    bool FPasswordAnswered = false;
    svc::DKDJOnLogined FOnLogined;
    svc::Ref<svc::IKjywrInfo> FCurrentKJYWR;
};

}  // namespace helmforge
