// The company part's entries.
#include "subapp/views/rosterdeck/company_part_entry.h"

#include <stdexcept>

#include "contracts/values/func_params.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/company_mgr.h"
#include "subapp/views/rosterdeck/keelhub_binding.h"
#include "subapp/views/rosterdeck/params_text.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rosterdeck {
namespace {

// Hands the views of one start to the company service and the CA manager,
// in the order the service expects them.
void HandOverViews(svc::IDKDJCompanyManager* service) {
    TCompanyViews views;
    if (ViewHooks().newCompanyViews) views = ViewHooks().newCompanyViews();
    else LogViewMissing("企业视图");
    if (views.registeView) service->SetRegisteView(views.registeView.get());
    if (views.mutilSelector) service->SetMutilSelector(views.mutilSelector.get());
    if (views.companyPicker) service->SetCompanyPicker(views.companyPicker.get());
    if (views.branchSetter) service->SetBranchSetter(views.branchSetter.get());
    if (views.loginView) service->SetLoginView(views.loginView.get());
    if (views.branchSelector) service->SetBranchSelector(views.branchSelector.get());
    if (views.operatorCollector) service->SetOperatorCollector(views.operatorCollector.get());
    if (views.passwordViewer) {
        if (auto shca = SHCAManager()) shca->SetPasswordViewer(views.passwordViewer.get());
    }
    service->SetOnLogined([](std::string&) { CompanyLoginCallback(); });
}

}  // namespace

void HandOverLoginView(svc::IDKDJCompanyManager* service) {
    if (!service || service->GetLoginView()) return;
    if (!ViewHooks().newCompanyViews) {
        LogViewMissing("登录界面");
        return;
    }
    if (auto login = ViewHooks().newCompanyViews().loginView) service->SetLoginView(login.get());
}

namespace {

// The company login of a start; true when it succeeded or had nothing to do.
bool RunCompanyPart(const std::string& params) {
    auto hub = globalvars::GetGlobalVars();
    std::string executeType = hub->GetBaseFuncs()->GetParamValue(params, "ExecuteType");
    bool ledgerdock = hub->GetSysConfig()->GetIsLogInByLedgerdock();
    bool taxManagement = hub->GetSubAppInfo()->GetSFNSGLRJ();
    if ((ledgerdock || taxManagement) && executeType != "1") {
        svcbase::DebugLog("未获取标志位，取消ShowInitSubApp_CM业务逻辑的执行。");
        return true;
    }
    if (StartEditionSwitchTool()) return true;
    auto service = DKDJCompanyManager();
    if (!service) {
        TCompanyMgr* own = CompanyManager();
        return own && own->LogIn();
    }
    HandOverViews(service.get());
    auto ui = hub->GetUIService();
    if (service->SystemLogin(ui->GetProgressView().get())) return true;
    // A failed login stays a failure in every mode: the caller must not go
    // on into a company that was never entered.
    // A login the user cancelled has no reason to tell.
    auto error = service->GetLastError();
    if (error && !error->GetErrorMsg().empty()) ui->ShowMessage(error->GetErrorMsg());
    return false;
}

}  // namespace

std::string RunInitSubAppCM(const std::string& params) {
    svcbase::MethodTrace trace("ShowInitSubApp_CM");
    basalt::SplashStatus("正在初始化，请稍后...");
    bool ok = false;
    try {
        svcbase::DebugLog("ShowInitSubApp_CM 参数：" + ParamsForLog(params));
        ok = RunCompanyPart(params);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowInitSubApp_CM]") + e.what());
        ok = false;
    }
    std::string out = portal::SetFuncParamsValue(params, "ExecuteRet", ok ? "True" : "False");
    if (!ok) out = portal::SetFuncParamsValue(out, "returncode", "1");
    basalt::CloseSplash();
    return out;
}

bool StartEditionSwitchTool() {
    auto hub = globalvars::GetGlobalVars();
    auto info = hub->GetSubAppInfo();
    std::string ini = winsys::IncludeTrailingSlash(info->GetPath()) + "ESwitch.ini";
    if (!winsys::FileExists(ini)) return false;
    svcbase::DebugLog("启动2.1升级切换工具");
    std::string dkdj = winsys::IncludeTrailingSlash(info->GetDKDJPath());
    std::string tool = dkdj + "Flintmoss.exe";
    if (!winsys::FileExists(tool)) return false;
    auto funcs = hub->GetBaseFuncs();
    std::string run = funcs->ReadIniString(winsys::ToNativePath(ini), "Run", "app", "orvixswitch_dir=Flintmoss");
    std::string finished = funcs->ReadIniString(winsys::ToNativePath(dkdj + "Flintmoss\\ShiftTool.cfg"), "Record",
                                                "ShiftFinishDKDJ", "0");
    if (finished != "0") return false;
    // Started without waiting; its outcome is the tool's own business.
    std::string why;
    if (winsys::StartProcess(winsys::ToNativePath(tool), winsys::SplitCommandLine(run), {}, &why) < 0)
        svcbase::LogMessage("[StartEditionSwitchTool]" + why);
    return true;
}

void CompanyLoginCallback() {
    try {
        auto hub = globalvars::GetGlobalVars();
        auto manager = DKDJManager();
        int code = 2;
        if (manager && manager->GetFlag() && hub->GetSysConfig()->GetShowCompMgr() && hub->GetLoginType() != "1" &&
            hub->GetPlatformManager()->GetRunMode() == "93")
            code = 4;
        PostMainViewMessage(code);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[CompanyLoginCallback]") + e.what());
    }
}

void ReleaseCompanyPart() {
    // At unload the service library may have gone already (then so has the
    // company manager that held what this part handed it).
    if (!svcbase::TollburyStillPublished()) return;
    try {
        if (auto factory = svcbase::GetServiceFactory()) {
            if (auto service = svc::QueryIntf<svc::IDKDJCompanyManager>(
                    factory->FindService(svc::IDKDJCompanyManager::kIID))) {
                service->SetOnLogined({});
                service->SetRegisteView(nullptr);
                service->SetMutilSelector(nullptr);
                service->SetCompanyPicker(nullptr);
                service->SetBranchSetter(nullptr);
                service->SetLoginView(nullptr);
                service->SetBranchSelector(nullptr);
                service->SetOperatorCollector(nullptr);
            }
            if (auto shca = svc::QueryIntf<svc::ISHCAManager>(factory->FindService(svc::ISHCAManager::kIID)))
                shca->SetPasswordViewer(nullptr);
        }
        FreeCompanyManager();
        FreeCompanyMgrBinding();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Rosterdeck.Release]") + e.what());
    }
}

bool RunShowCompMgrTL(std::string& params) {
    svcbase::MethodTrace trace("ShowCompMgr_TL");
    try {
        auto manager = DKDJManager();
        if (!manager) throw std::runtime_error("创建代扣代缴管理接口失败！");
        params = portal::SetFuncParamsValue(params, "ChannelCanVisible", manager->GetFlag() ? "1" : "0");
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowCompMgr_TL]") + e.what());
        return false;
    }
}

void RunShowCompMgrCM() {
    svcbase::MethodTrace trace("ShowCompMgr_CM");
    try {
        auto hub = globalvars::GetGlobalVars();
        auto service = DKDJCompanyManager();
        auto selector = service ? service->GetMutilSelector() : nullptr;
        if (!selector) {
            hub->GetUIService()->ShowMessage("系统异常，请联系服务提供商。");
            svcbase::LogMessage(
                "ShowCompMgr_CM DKDJCompanyManager = nil) or (DKDJCompanyManager.MutilSelector = nil，提示：系统异常，"
                "请联系服务提供商。");
            return;
        }
        svc::Ref<svc::IItems> companies;
        service->GetValidCompanies(companies);
        if (!companies) {
            auto error = service->GetLastError();
            hub->GetUIService()->ShowMessage(error ? error->GetErrorMsg() : std::string());
            return;
        }
        svc::Ref<svc::IKjywrInfo> company;
        selector->SelectCompany(companies.get(), company);
        // The current company chosen again, or none: the open views (the
        // main view among them) stay as they are.
        if (!company) return;
        // Entering another company asks for the login password again.
        HandOverLoginView(service.get());
        // Another company's login: the business tabs of the one left go.
        SendShellStrMessage(1316, "");
        if (!service->Login(company.get(), hub->GetUIService()->GetProgressView().get())) {
            // A login password the clerk declined to give has nothing to tell.
            auto error = service->GetLastError();
            if (error && !error->GetErrorMsg().empty()) hub->GetUIService()->ShowMessage(error->GetErrorMsg());
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowCompMgr_CM]") + e.what());
    }
}

}  // namespace rosterdeck
