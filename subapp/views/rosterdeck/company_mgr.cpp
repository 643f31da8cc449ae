// The company manager's login flows, checks before entering, dialogs and
// region classes.
#include "subapp/views/rosterdeck/company_mgr.h"

#include <chrono>
#include <mutex>
#include <stdexcept>

#include "platform/basalt/runtime.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {
namespace {

// Guards both the creation and the freeing of g_instance. It is not recursive, so nothing that
// runs while the manager is being built or destroyed may call CompanyManager or FreeCompanyManager
// on the same thread.
std::mutex g_instanceLock;
// Not freed by the module's statics: its service objects may be gone by
// then; FreeCompanyManager frees it while the services run.
TCompanyMgr* g_instance = nullptr;

// Puts the current withholding agent back when it goes.
struct CurrentAgentRestorer {
    // current is the shared agent object itself and saved holds its earlier values. The two are
    // filled in step by step, so the destructor acts only once both are set, and it runs on an
    // early return or an exception as well.
    svc::Ref<svc::IKjywrInfo> current, saved;
    ~CurrentAgentRestorer() {
        if (current && saved) current->AssignFrom(saved.get());
    }
};

// A null list gives an empty vector, and an item that does not offer the company interface is
// skipped, so the result can be shorter than GetCount but holds no null entry. Callers use the
// elements without checking them.
Companies ToVector(svc::IKjywrInfos* list) {
    Companies out;
    if (!list) return out;
    for (int i = 0; i < list->GetCount(); ++i)
        if (auto c = svc::QueryIntf<svc::IKjywrInfo>(list->GetItem(i))) out.push_back(c);
    return out;
}

// The services the manager's steps need; their absence is an error of the
// step (raised and reported by its handler), never a call through nothing.
svc::Ref<svc::IDKDJManager> Dkdj() {
    auto m = DKDJManager();
    if (!m) throw std::runtime_error("创建代扣代缴管理接口失败！");
    return m;
}

svc::Ref<svc::IKjywrInfoManager> Agents() {
    auto m = KjywrInfoManager();
    if (!m) throw std::runtime_error("创建扣缴义务人管理接口失败！");
    return m;
}

// Held only for the call it is passed to: a reference kept in a static would
// be released at exit, after the service library that made it was unloaded.
svc::Ref<svc::IProgressView> ProgressView() { return globalvars::GetUIService()->GetProgressView(); }

}  // namespace

// The callbacks set below capture this object's address, so the object must stay where it is until
// the destructor has cleared them. A missing manager throws before any callback is set, and
// CompanyManager turns that into a logged null result.
TCompanyMgr::TCompanyMgr(std::string areaCode) : areaCode_(std::move(areaCode)), error_(svcbase::CreateErrorInfo()) {
    auto manager = DKDJManager();
    if (!manager) throw std::runtime_error("创建代扣代缴管理接口失败！");
    securityInfo_ = manager->NewSecurityInfo();
    if (securityInfo_) {
        // Bound to the virtual operations, so the region's version answers.
        securityInfo_->SetOnCACheck([this](bool allowRetry) { return DoCACheck(allowRetry); });
        securityInfo_->SetOnIdentityCheck([this](svc::IKjywrInfo* company) { return DoIdentityVerify(company); });
    }
    regInfo_ = manager->NewDKDJRegInfo();
    if (regInfo_)
        regInfo_->SetOnChooseCompany(
            [this](const Companies& companies, svc::Ref<svc::IKjywrInfo>& chosen) { SelectMutilCompany(companies, chosen); });
}

TCompanyMgr::~TCompanyMgr() {
    // The events hold this object; the service's objects may outlive it.
    if (securityInfo_) {
        securityInfo_->SetOnCACheck({});
        securityInfo_->SetOnIdentityCheck({});
    }
    if (regInfo_) regInfo_->SetOnChooseCompany({});
}

// ClassName is virtual, so a failure in a shared step is logged under the region's class, for
// example [TCompanyMgr_SH.LogIn].
void TCompanyMgr::Fail(const std::string& method, const std::string& text) {
    svcbase::LogMessage("[" + std::string(ClassName()) + "." + method + "]" + text);
    SetError(-1, text);
}

void TCompanyMgr::SetError(int code, const std::string& text) {
    if (error_) error_->SetError(code, text);
}

void TCompanyMgr::ShowMessage(const std::string& text) { globalvars::GetUIService()->ShowMessage(text); }

// Reads the withholding manager's own error, which is separate from error_ of this class. The
// callers ask for it directly after the call that failed; with no manager or no error the text is
// empty.
std::string TCompanyMgr::ManagerError() {
    auto manager = DKDJManager();
    auto error = manager ? manager->GetLastError() : nullptr;
    return error ? error->GetErrorMsg() : std::string();
}

bool TCompanyMgr::LoadCompanies(const std::string& code, Companies& out) {
    // Cleared first, so a failed load leaves an empty list and not the caller's old one. True with
    // an empty list means that nothing matched, which the login flows answer by registering a
    // company, while false makes them stop.
    out.clear();
    auto manager = KjywrInfoManager();
    if (!manager) return false;
    svc::Ref<svc::IKjywrInfos> list;
    if (manager->LoadAllKjywrInfosByDKDJ(list, code, true) != 0 || !list) return false;
    out = ToVector(list.get());
    return true;
}

std::string TCompanyMgr::CompanyListText(const Companies& companies) {
    std::string text;
    for (auto& c : companies) text += c->GetKJYWRMC() + "(" + c->GetKJYWRBM() + "); ";
    return text;
}

// ---- login ----

bool TCompanyMgr::LogIn() {
    // Runs the three stages in order, and a stage that answers false ends the login. The taxpayer
    // number found by the first stage is handed to the second; it stays empty for a shortcut
    // start. An exception from any stage becomes a logged error and false.
    svcbase::MethodTrace t("TCompanyMgr.LogIn");
    try {
        std::string nsrsbh;
        if (!DoBeforeLogIn(nsrsbh)) return false;
        if (!DoLogIn(nsrsbh)) return false;
        bool ok = DoAfterLogIn();
        if (ok) loggedIn_ = true;
        return ok;
    } catch (const std::exception& e) {
        Fail("LogIn", e.what());
        return false;
    }
}

bool TCompanyMgr::DoBeforeLogIn(std::string& nsrsbh) {
    svcbase::MethodTrace t("TCompanyMgr.DoBeforeLogIn");
    try {
        std::string text;
        if (Dkdj()->InitDKDJBaseInfo(text, ProgressView().get()) != 0) {
            // The error list gets this general text with code 1, while the manager's own reason
            // goes to the log. It is not shown in a message box here.
            SetError(1, "初始化基础信息失败，请联系服务提供商。");
            svcbase::LogMessage("TCompanyMgr.DoBeforeLogIn " + ManagerError());
            return false;
        }
        // Only a start by another program names a taxpayer number. The call is virtual, so a
        // region can obtain the number in its own way.
        if (globalvars::GetGlobalVars()->GetLoginType() == "1") FetchNSRSBHByParam(nsrsbh);
        return true;
    } catch (const std::exception& e) {
        Fail("DoBeforeLogIn", e.what());
        return false;
    }
}

bool TCompanyMgr::DoLogIn(const std::string& nsrsbh) {
    svcbase::MethodTrace t("TCompanyMgr.DoLogIn");
    std::string flag = globalvars::GetGlobalVars()->GetLoginType();
    // Login type "0" takes the shortcut path and "1" the path of the other program. Any other
    // value is logged and refused, without an entry in the error list.
    if (flag == "0") return DoLogInByShortCut();
    if (flag == "1") return DoLogInByThirdPart(nsrsbh);
    svcbase::LogMessage(svcbase::Format("*************TCompanyMgr.DoLogIn 调用方式异常【%s】*************", flag));
    return false;
}

bool TCompanyMgr::DoAfterLogIn() {
    svcbase::MethodTrace t("TCompanyMgr.DoAfterLogIn");
    // The business data is prepared for the company entered; its answer
    // does not undo the login.
    Dkdj()->InitDKDJBusinessInfo(0, ProgressView().get());
    return true;
}

bool TCompanyMgr::DoLogInByShortCut() {
    svcbase::MethodTrace t("TCompanyMgr.DoLogInByShortCut");
    try {
        auto hub = globalvars::GetGlobalVars();
        auto config = hub->GetSysConfig();
        bool ledgerdock = config->GetIsLogInByLedgerdock();
        auto agent = hub->GetKjywrInfo();
        std::string code;
        // With this flag on, the list is narrowed to the current agent's number, and a start
        // without such a number fails. With it off, code stays empty and every valid company is
        // loaded.
        if (ledgerdock) {
            code = agent ? agent->GetKJYWRBM() : std::string();
            if (code.empty()) return false;
        }
        Companies companies;
        if (!LoadCompanies(code, companies)) return false;
        svcbase::LogMessage("快捷方式进入所有企业信息：" + CompanyListText(companies));

        if (companies.empty()) {
            // No local company matches the agent, so it is registered under its own code and name
            // before the wizard opens. The agent cannot be null here, because an empty code has
            // already returned. Without the flag the wizard opens directly and does the whole
            // registration.
            if (ledgerdock) {
                regInfo_->Clear();
                regInfo_->SetAgentCode(agent->GetKJYWRBM());
                regInfo_->SetAgentName(agent->GetKJYWRMC());
                regInfo_->SetRegMode(0);
                if (!Dkdj()->RegisteCompany(regInfo_.get(), ProgressView().get(), svc::TRunType::rtLogIn)) {
                    ShowMessage(ManagerError());
                    return false;
                }
            }
            return ShowRegisteView();
        }

        basalt::CloseSplash();
        // A login password that is on guards every start, not only a start
        // with a token.
        const bool answered = IsTokenStart() && !ledgerdock ? ShowLogInView() : AskLoginPassword();
        if (!answered) return false;

        auto pm = hub->GetPlatformManager();
        std::string portal = pm->GetCurrentCompanyVO();
        if (!portal.empty()) {
            std::string qysbh = hub->GetBaseFuncs()->GetParamValue(portal, "QYSBH");
            // A portal that does not follow the switch is only logged, and the login goes on.
            if (pm->SwitchPortalCompany(qysbh) != 0)
                svcbase::LogMessage("TCompanyMgr.DoLogInByShortCut 切换企业信息失败，可能原因数据库异常");
        }

        if (companies.size() > 1 && config->GetShowCompMgr()) return ShowMutilSelector();

        // Several companies without the list dialog: the one registered first.
        svc::Ref<svc::IKjywrInfo> company = companies.front();
        // Takes the smallest KJYWRID, whatever the order of the list: with ids 7, 3 and 5 the
        // company with id 3 is entered. A single company is simply itself.
        for (auto& c : companies)
            if (c->GetKJYWRID() < company->GetKJYWRID()) company = c;
        if (!CheckEnterCompany(company.get(), 0, false)) return false;

        basalt::SplashStatus("正在进入企业，请稍后...");
        bool entered = false;
        try {
            // loggedIn_ is set by LogIn after all its stages succeed, so the first login passes 0
            // here and a repeated one in the same process passes 1. The callback lets the service
            // ask for a choice among several companies, which comes back through chosen.
            entered = Dkdj()->EnterCompany(
                company.get(), loggedIn_ ? 1 : 0, ProgressView().get(),
                [this](const Companies& list, svc::Ref<svc::IKjywrInfo>& chosen) { SelectMutilCompany(list, chosen); });
        } catch (...) {
            // The splash must close before the exception travels on, since the outer handler only
            // logs and would leave it standing on the screen.
            basalt::CloseSplash();
            throw;
        }
        basalt::CloseSplash();
        if (!entered) {
            ShowMessage(ManagerError());
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Fail("DoLogInByShortCut", e.what());
        return false;
    }
}

bool TCompanyMgr::EnterOneCompany(svc::IKjywrInfo* company) {
    // A refused check returns without a message from here, so a check that wants the clerk to know
    // the reason has to show it itself. The manager's error is shown only when the entering fails.
    if (!CheckEnterCompany(company, 0, false)) return false;
    // Whether the company was entered is what the start goes on with.
    if (Dkdj()->EnterCompany(company, 0, nullptr, {})) return true;
    ShowMessage(ManagerError());
    return false;
}

bool TCompanyMgr::DoLogInByThirdPart(const std::string& nsrsbh) {
    svcbase::MethodTrace t("TCompanyMgr.DoLogInByThirdPart");
    try {
        if (nsrsbh.empty()) {
            svcbase::LogMessage("TCompanyMgr.DoLogInByThirdPart 传入的纳税人识别号为空。");
            return false;
        }
        // All companies are loaded besides the matches in order to tell an empty database from an
        // unknown number. With no company at all there is no record whose number could have
        // changed, so the request to the tax authority is left out and the number is registered.
        Companies all;
        if (!LoadCompanies("", all)) {
            ShowMessage("获取企业信息失败。");
            return false;
        }
        svcbase::LogMessage("第三方调用加载所有企业信息：" + CompanyListText(all));
        Companies matches;
        if (!LoadCompanies(nsrsbh, matches)) {
            ShowMessage("获取企业信息失败。");
            return false;
        }
        // For example, with two local companies and no match, the update is asked for and the
        // matches are loaded again. If one is found now it is entered; if there is still none, the
        // number is registered as a new company below.
        if (!all.empty() && matches.empty()) {
            // The taxpayer may have changed its number since it was registered.
            if (!UpdateNSRSBHWhenThirdPartCall(nsrsbh)) return false;
            if (!LoadCompanies(nsrsbh, matches)) {
                ShowMessage("获取企业信息失败。");
                return false;
            }
        }
        if (matches.empty()) {
            basalt::CloseSplash();
            return DoAddCompany_ThirdPart(nsrsbh);
        }
        basalt::CloseSplash();
        if (!AskLoginPassword()) return false;
        // One match is entered directly. Several matches are departments under the same number, so
        // the clerk has to pick one.
        if (matches.size() == 1) return EnterOneCompany(matches.front().get());
        return ShowSelectBMDialog(matches);
    } catch (const std::exception& e) {
        Fail("DoLogInByThirdPart", e.what());
        return false;
    }
}

bool TCompanyMgr::DoAddCompany_ThirdPart(const std::string& nsrsbh) {
    svcbase::MethodTrace t("TCompanyMgr.DoAddCompany_ThirdPart");
    try {
        regInfo_->SetRegMode(0);
        regInfo_->SetAgentCode(nsrsbh);
        if (!Dkdj()->RegisteCompany(regInfo_.get(), nullptr, svc::TRunType::rtLogIn)) {
            ShowMessage(ManagerError());
            return false;
        }
        auto czy = CZYManager();
        // A filer without a name has to be collected from the clerk. Otherwise the known filer is
        // marked, verified and saved; the save is skipped when the verification does not answer 0,
        // and a save answer of -1 fails the whole step.
        if (czy->GetXM().empty()) return ShowCollectDialog();
        czy->SetGXBZ(1);
        std::string field;
        return czy->VerifyUserInfo(field) == 0 && czy->SaveUserInfo() != -1;
    } catch (const std::exception& e) {
        Fail("DoAddCompany_ThirdPart", e.what());
        return false;
    }
}

bool TCompanyMgr::CheckEnterCompany(svc::IKjywrInfo* company, int mode, bool strict) {
    svcbase::MethodTrace t("TCompanyMgr.CheckEnterCompany");
    try {
        if (!company) return false;
        // While the filer's login password is on, neither check runs, and the same holds for a
        // company whose SBMS is 0. A null company is refused before either exemption is looked at.
        if (CZYManager()->GetSFQY()) return true;
        if (company->GetSBMS() == 0) return true;
        // The checks work on the current agent: the candidate stands in for
        // it while they run, and it is always put back.
        CurrentAgentRestorer restore;
        restore.current = globalvars::GetKjywrInfo();
        restore.saved = Agents()->NewKjywrInfo();
        // The order matters: the old values must be saved before the candidate overwrites the
        // current agent, or the restorer would put the candidate back.
        restore.saved->AssignFrom(restore.current.get());
        restore.current->AssignFrom(company);
        // Mode 0 runs both checks, mode 1 only the CA check and mode 2 only the identity check. A
        // failed CA check stops in strict and lenient use alike; strict only takes away the retry
        // after a wrong password.
        if (globalvars::GetSysConfig()->GetUseCA() && mode < 2 && !DoCACheck(!strict)) return false;
        // The verification comes before strict in the condition so that it runs in lenient use
        // too, with its messages and its effect on the CA state. Its failure then does not stop
        // the entering. For example, mode 0 without strict goes on after a failed identity check
        // but not after a failed CA check.
        if ((mode == 0 || mode == 2) && !DoIdentityVerify(company) && strict) return false;
        return true;
    } catch (const std::exception& e) {
        Fail("CheckEnterCompany", e.what());
        return false;
    }
}

// ---- the region's defaults ----

void TCompanyMgr::FetchNSRSBHByParam(std::string& nsrsbh) {
    nsrsbh = globalvars::GetPlatformManager()->GetStartParam("nsrsbh");
}

// Regions without checks of their own inherit these two answers, so CheckEnterCompany lets their
// companies through.
bool TCompanyMgr::DoIdentityVerify(svc::IKjywrInfo*) { return true; }
bool TCompanyMgr::DoCACheck(bool) { return true; }
std::string TCompanyMgr::GetSwitchActionCode() { return {}; }
bool TCompanyMgr::DoGenerateSwitchRpt(svc::ISwitchInfo*, std::string& fileName) {
    fileName.clear();
    return false;
}
void TCompanyMgr::DoParseSwitchResponseFile(const std::vector<std::string>&, std::string& nsrsbh) { nsrsbh.clear(); }

bool TCompanyMgr::AddCompany() { return false; }

TRegisteStepPlan TCompanyMgr::StepsAfterBaseInfo(const std::string& firstStep) {
    TRegisteStepPlan plan;
    // The later steps are shared by the regions and only the first differs. For Shanghai with the
    // backup flag on, the plan is TframeBaseInfo_SH, TframeTaxInfo, TframeTaxorCollect,
    // TframePWDSet, TframeDBBackup; with the flag off it ends at TframePWDSet.
    plan.steps = {firstStep, "TframeTaxInfo", "TframeTaxorCollect", "TframePWDSet"};
    if (globalvars::GetSysConfig()->GetSFQYZDBF()) plan.steps.push_back("TframeDBBackup");
    return plan;
}

TRegisteStepPlan TCompanyMgr::InitRegisteStepUI() {
    auto config = globalvars::GetSysConfig();
    // In this case the base information is already known from the agent, and the shortcut start
    // has registered the company before it opens the wizard, so only the tax information is left
    // to fill in.
    if (config->GetIsLogInByLedgerdock()) {
        TRegisteStepPlan plan;
        plan.steps = {"TframeTaxInfo"};
        plan.taxInfoOnly = true;
        return plan;
    }
    return StepsAfterBaseInfo(config->GetisRegCheckSBMM() ? "TframeBaseInfo_SBMM" : "TFrameBaseInfo_STD");
}

bool TCompanyMgr::AskLoginPassword() {
    auto czy = CZYManager();
    // The terms are tested from left to right: no filer manager, or a password that is off, counts
    // as answered, and the dialog opens only after both are ruled out.
    return !czy || !czy->GetSFQY() || ShowLogInView();
}

bool TCompanyMgr::ShowLogInView() {
    svcbase::MethodTrace t("TCompanyMgr.ShowLogInView");
    auto& show = ViewHooks().showLogInView;
    // A missing dialog refuses the login and does not pass it, so a password that is on cannot be
    // skipped by leaving the hook unset.
    if (!show) {
        LogViewMissing("登录界面");
        return false;
    }
    return show();
}

// ---- dialogs ----

bool TCompanyMgr::ShowRegisteView() {
    svcbase::MethodTrace t("TCompanyMgr.ShowRegisteView");
    auto& show = ViewHooks().showRegisteView;
    if (!show) {
        LogViewMissing("注册向导");
        ShowMessage("注册向导界面未提供，无法注册企业。");
        return false;
    }
    return show(InitRegisteStepUI());
}

bool TCompanyMgr::ShowMutilSelector() {
    svcbase::MethodTrace t("TCompanyMgr.ShowMutilSelector");
    // Closed before the hook is looked up, so the splash is gone in front of the message box as
    // well as the dialog.
    basalt::CloseSplash();
    auto& show = ViewHooks().showMutilSelector;
    if (!show) {
        LogViewMissing("企业列表");
        ShowMessage("企业列表界面未提供，无法选择企业。");
        return false;
    }
    return show(0);
}

void TCompanyMgr::SelectMutilCompany(const Companies& companies, svc::Ref<svc::IKjywrInfo>& company) {
    svcbase::MethodTrace t("TCompanyMgr.SelectMutilCompany");
    // Cleared first, so that a missing hook leaves null, which means no choice, and not a company
    // left over from the caller.
    company = nullptr;
    auto& pick = ViewHooks().pickCompany;
    if (!pick) {
        LogViewMissing("企业选择");
        return;
    }
    pick(companies, company);
}

bool TCompanyMgr::ShowSelectBMDialog(const Companies& departments) {
    svcbase::MethodTrace t("TCompanyMgr.ShowSelectBMDialog");
    auto& show = ViewHooks().showSelectBMDialog;
    if (!show) {
        LogViewMissing("分部门选择");
        ShowMessage("分部门选择界面未提供，无法进入企业。");
        return false;
    }
    return show(departments);
}

bool TCompanyMgr::ShowCollectDialog() {
    svcbase::MethodTrace t("TCompanyMgr.ShowCollectDialog");
    auto& show = ViewHooks().showCollectDialog;
    if (!show) {
        LogViewMissing("办税人员信息采集");
        ShowMessage("办税人员信息采集界面未提供。");
        return false;
    }
    return show();
}

void TCompanyMgr::DepartmentInfoSetting() {
    svcbase::MethodTrace t("TCompanyMgr.DepartmentInfoSetting");
    try {
        auto& show = ViewHooks().departmentInfoSetting;
        if (!show) {
            LogViewMissing("分部门设置");
            ShowMessage("分部门设置界面未提供。");
            return;
        }
        show();
    } catch (const std::exception& e) {
        Fail("DepartmentInfoSetting", e.what());
    }
}

bool TCompanyMgr::AskPassword(std::string& password, bool loadSaved, const std::string& title) {
    auto& ask = ViewHooks().askCAPassword;
    if (!ask) {
        LogViewMissing("CA密码");
        return false;
    }
    // During CheckEnterCompany the current agent carries the candidate's values, so the dialog
    // gets the DZBSZH of the company about to be entered. Without an agent it gets an empty text.
    auto agent = globalvars::GetKjywrInfo();
    return ask(password, agent ? agent->GetDZBSZH() : std::string(), true, loadSaved, title);
}

// ---- regions ----

namespace {
bool AddCompanyDialog(const std::string& form) {
    // The region classes differ only in the form name they pass, and one hook opens them all. A
    // form that is missing counts as not closed with OK.
    auto& show = ViewHooks().addCompanyDialog;
    if (!show) {
        LogViewMissing(form);
        globalvars::GetUIService()->ShowMessage("新增企业界面未提供。");
        return false;
    }
    return show(form);
}
}  // namespace

bool TCompanyMgr_STD::AddCompany() {
    return AddCompanyDialog(globalvars::GetSysConfig()->GetisRegCheckSBMM() ? "Tfrm_NewCompany_SBMM"
                                                                            : "Tfrm_NewCompany_STD");
}
bool TCompanyMgr_BJ::AddCompany() { return AddCompanyDialog("Tfrm_NewCompany_STD"); }
bool TCompanyMgr_SH::AddCompany() { return AddCompanyDialog("Tfrm_NewCompany_SH"); }
bool TCompanyMgr_ZJ::AddCompany() { return AddCompanyDialog("Tfrm_NewCompany_ZJ"); }

TRegisteStepPlan TCompanyMgr_SH::InitRegisteStepUI() { return StepsAfterBaseInfo("TframeBaseInfo_SH"); }
TRegisteStepPlan TCompanyMgr_ZJ::InitRegisteStepUI() { return StepsAfterBaseInfo("TframeBaseInfo_ZJ"); }

bool TCompanyMgr_SH::DoIdentityVerify(svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TCompanyMgr_SH.DoIdentityVerify");
    try {
        basalt::SplashStatus("正在进行身份校验，请稍后...");
        int answer = -1;
        try {
            answer = Dkdj()->IdentityVerify(company, 0, ProgressView().get());
        } catch (...) {
            // Closes the splash on the failing path, then leaves the logging and the false answer
            // to the outer handler.
            basalt::CloseSplash();
            throw;
        }
        basalt::CloseSplash();
        auto shca = SHCAManager();
        // Set for both outcomes and before the failure returns, so an earlier success does not
        // stay recorded after a failed verification.
        if (shca) shca->SetIdentityVerified(answer == 0);
        if (answer != 0) {
            auto manager = DKDJManager();
            auto error = manager->GetLastError();
            // The region's error view is preferred because it takes the whole error object;
            // without that hook the plain message text is shown.
            if (auto& show = ViewHooks().showErrorInfo) show("验证失败", error.get(), "关闭");
            else ShowMessage(error ? error->GetErrorMsg() : std::string());
            return false;
        }
        // Under CheckEnterCompany the current agent stands for the candidate, so this tests the
        // candidate's SBMS. The CA number is recorded as verified only after a success and only
        // for SBMS 1.
        if (shca && globalvars::GetKjywrInfo()->GetSBMS() == 1) shca->SetVerifiedCANumber(shca->GetCANumber());
        return true;
    } catch (const std::exception& e) {
        Fail("DoIdentityVerify", e.what());
        return false;
    }
}

bool TCompanyMgr_SH::DoCACheck(bool allowRetry) {
    svcbase::MethodTrace t("TCompanyMgr_SH.DoCACheck");
    try {
        // Reset first, so a check that fails or is cancelled leaves 0 and not the time of an
        // earlier one.
        SetCACheckTime(0);
        auto start = std::chrono::steady_clock::now();
        auto shca = SHCAManager();
        if (!shca) return false;
        auto hooks = ViewHooks();
        // A password already held by the security info is tried without asking. Otherwise the
        // clerk is asked, and the remind flag decides both whether the saved password is loaded
        // and whether the dialog is titled as a confirmation. Cancelling fails the check.
        std::string password = SecurityInfo() ? SecurityInfo()->GetCAPassword() : std::string();
        if (password.empty()) {
            bool remind = shca->GetRemindFlag();
            if (!AskPassword(password, remind, remind ? "确认密码" : "")) return false;
        }
        // Panel 0 stands for a device that could not be initialised, 1 for a wrong password and 2
        // for any code not handled by name.
        auto panel = [&](int n) {
            if (hooks.showCANumberErr) hooks.showCANumberErr(n);
            else LogViewMissing("CA错误提示");
        };
        // Each round tries one password. Only a wrong password with retry allowed leads to another
        // round; every other answer leaves the loop. It keeps no count of its own, so it ends with
        // a success, a cancelled dialog or a different code, such as the one for a locked device.
        for (;;) {
            basalt::SplashStatus("正在进行CA验证，请稍后...");
            int answer = shca->VeryPassWord(password);
            basalt::CloseSplash();
            if (answer == 0) break;
            // The named codes are unsigned and most have the top bit set. Read as a signed 32-bit
            // number, 0x82040037 would be -2113667017; the cast gives both sides of the
            // comparisons the same form.
            uint32_t code = static_cast<uint32_t>(shca->GetLastCode());
            if (code == caerr::kInitFailed1 || code == caerr::kInitFailed2 || code == caerr::kInitFailed3) {
                panel(0);
                return false;
            }
            if (code == caerr::kWrongPassword1 || code == caerr::kWrongPassword2) {
                panel(1);
                password.clear();
                // The rejected password is cleared and the saved one is not loaded again, so the
                // clerk has to type a new one. Without retry the check ends after the panel was
                // shown.
                if (!allowRetry || !AskPassword(password, false, "")) return false;
                continue;
            }
            if (code == caerr::kNoDriver) {
                if (hooks.showNoDriverHint) hooks.showNoDriverHint();
                else LogViewMissing("CA驱动提示");
                return false;
            }
            if (code == caerr::kLocked) {
                ShowMessage("密码输入错误次数超限，当前CA已锁定，请至上海CA中心办理解锁业务。");
                return false;
            }
            panel(2);
            return false;
        }
        // Reached only after the device accepted the password, so a wrong one is not saved.
        shca->SavePassWord();
        // The span starts before the password dialog, so it holds the clerk's typing and all
        // retries, not just the device's work. Two seconds of typing and half a second of checking
        // give about 2500.
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        SetCACheckTime(static_cast<int64_t>(ms));
        globalvars::GetUserConfig()->WriteUserValue("XNCJ", "caCheckTime", std::to_string(ms));
        return true;
    } catch (const std::exception& e) {
        Fail("DoCACheck", e.what());
        return false;
    }
}

// ---- the instance ----

std::unique_ptr<TCompanyMgr> NewCompanyMgr(const std::string& areaCode) {
    // Codes are compared as whole strings, in a two-digit and a four-digit form: "31" and "3100"
    // both give the Shanghai class, while "44" falls through to the standard one.
    if (areaCode == "11" || areaCode == "1100") return std::make_unique<TCompanyMgr_BJ>(areaCode);
    if (areaCode == "31" || areaCode == "3100") return std::make_unique<TCompanyMgr_SH>(areaCode);
    if (areaCode == "33" || areaCode == "3300") return std::make_unique<TCompanyMgr_ZJ>(areaCode);
    return std::make_unique<TCompanyMgr_STD>(areaCode);
}

TCompanyMgr* CompanyManager() {
    std::lock_guard l(g_instanceLock);
    if (g_instance) return g_instance;
    try {
        // The lock is held while the manager is built, so two threads asking at once get the same
        // instance. The caller gets a plain pointer that it must not delete and that is valid
        // until FreeCompanyManager.
        g_instance = NewCompanyMgr(globalvars::GetPlatformManager()->GetCurrentXZQHDM()).release();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[CompanyManager]") + e.what());
    }
    return g_instance;
}

void FreeCompanyManager() {
    std::lock_guard l(g_instanceLock);
    // Pointers handed out earlier are invalid after this. Deleting null does nothing, so a second
    // call is harmless, and the reset lets a later CompanyManager build a new instance.
    delete g_instance;
    g_instance = nullptr;
}

bool IsTokenStart() {
    auto args = winsys::GetProcessArguments(winsys::CurrentProcessId());
    // The first entry is the program itself, so at least two are needed. The text may stand
    // anywhere in the argument but its case counts: "/Token=1" matches and "/token=1" does not.
    return args.size() > 1 && args[1].find("Token") != std::string::npos;
}

}  // namespace rosterdeck
