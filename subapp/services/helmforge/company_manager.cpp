// The company manager's life cycle, company lists, view setters and the
// login flows (system login by start source, login to a company, the
// business start after it).
#include "subapp/services/helmforge/company_manager.h"
#include "subapp/services/helmforge/company_list_items.h"

#include <chrono>
#include <thread>

#include "contracts/services/tax_nsr_manager.h"
#include "contracts/services/tax_service.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/company_access.h"
#include "subapp/services/helmforge/company_downloader.h"
#include "subapp/services/helmforge/company_manage_helper.h"
#include "subapp/services/helmforge/company_progress.h"
#include "subapp/services/helmforge/hdxx_downloader.h"
#include "subapp/services/helmforge/orvixportal_react.h"
#include "subapp/services/helmforge/pre_login.h"
#include "subapp/services/helmforge/registe_info.h"
#include "subapp/services/helmforge/system_login_helper.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {
namespace {

// Runs the company manager service: it caches the company list, holds the views that other units
// plug in, and takes a company through login. SystemLogin picks a pre-login by start source, asks
// for the password, lets the pre-login deliver a company and passes it to Login. Login accepts a
// valid record from the cached list, then DoLogin switches the context, copies the company into
// the global record and has InitDKDJBusinessInfo load the business data. The steps share
// FCompanyList, FPreLogin, FPasswordAnswered and FErrorInfo, where failures leave their message.
svcbase::ServiceUnit<svc::IDKDJCompanyManager, TDKDJCompanyManager> g_companyManagerUnit;
svc::IDKDJCompanyManager* g_manager = nullptr;
svc::ITaxService* g_taxService = nullptr;


// Writes the setter's log line: the first text for a first view, the
// second when one is replaced.
template <class V>
void SetView(svc::Ref<V>& field, V* view, const std::string& first, const std::string& again) {
    // The text is chosen before the assignment, while field still tells whether a view was there.
    // A null view is accepted and clears the field.
    svcbase::LogMessage(field ? again : first);
    field = view;
}

// The registered tax service, without making one: the income-item
// managers belong to a module that may not be installed.
svc::Ref<svc::ITaxService> FindTaxService() {
    auto f = svcbase::GetServiceFactory();
    if (!f) return {};
    // A running instance is preferred. Failing that, the service is requested only if its class is
    // registered; with neither, the caller gets an empty reference and skips the income-item work
    // instead of failing the login.
    if (auto found = svc::FindServiceAs<svc::ITaxService>(f.get())) return found;
    if (svcbase::GetServiceClassList() &&
        svcbase::GetServiceClassList()->IndexOf(svc::GuidKey(svc::ITaxService::kIID)) >= 0)
        return svcbase::GetService(g_taxService, "创建税务服务接口失败！", svcbase::AccessorFailure::Log, "[TaxService]");
    return {};
}

svc::ITaxNsrManager* g_taxNsrManager = nullptr;

// The registered taxpayer manager, without making one: the taxpayers
// belong to a module that may not be installed either.
svc::Ref<svc::ITaxNsrManager> FindTaxNsrManager() {
    auto f = svcbase::GetServiceFactory();
    if (!f) return {};
    // Same two steps as FindTaxService. An empty result makes InitDKDJBusinessInfo leave out the
    // taxpayer loading.
    if (auto found = svc::FindServiceAs<svc::ITaxNsrManager>(f.get())) return found;
    if (svcbase::GetServiceClassList() &&
        svcbase::GetServiceClassList()->IndexOf(svc::GuidKey(svc::ITaxNsrManager::kIID)) >= 0)
        return svcbase::GetService(g_taxNsrManager, "创建纳税人管理接口失败！", svcbase::AccessorFailure::Log,
                                   "[TaxNsrManager]");
    return {};
}

}  // namespace

svc::Ref<svc::IDKDJCompanyManager> DKDJCompanyManager() {
    // A failure is logged and not raised here, so callers test the reference, as
    // TDKDJManageHelper::SaveCompany does before asking for the stored companies.
    return svcbase::GetService(g_manager, "创建企业管理接口失败！", svcbase::AccessorFailure::Log, "[DKDJCompanyManager]");
}

const svcbase::PropList& TDKDJCompanyManager::StaticProps() { return Inherited::StaticProps(); }

TDKDJCompanyManager::TDKDJCompanyManager() {
    FCompanyListLogged = false;
    FFirstLogin = true;
    FErrorInfo = svcbase::CreateErrorInfo();
    FCompanyList = svc::Ref<svc::IItems>(new svcbase::TItems());
    std::string params;
    try {
        // In this run mode the hub is initialised with STARTTYPE set to 1, otherwise with empty
        // parameters. An exception is only logged, and the helpers below are created after the try
        // block, so the manager still gets them when the base initialisation fails.
        if (globalvars::GetPlatformManager()->GetRunMode() == "Tavrin2")
            params = globalvars::GetBaseFuncs()->SetParamValue("", "STARTTYPE", "1");
        InitDKDJBaseInfo(params);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TDKDJCompanyManager.Create]") + e.what());
    }
    FManagHelper = std::make_unique<TDKDJManageHelper>();
    FCompanyDownLoader = std::make_unique<TDKDJCompanyDownLoader>();
    FHDXXDownloader = std::make_unique<TDKDJHdxxDownLoader>();
    FOrvixportalReact = std::make_unique<TOrvixportalReact>();
}

// Defined here, where the helper classes are complete types, as the unique_ptr members need that
// to delete them.
TDKDJCompanyManager::~TDKDJCompanyManager() = default;

void TDKDJCompanyManager::Failed(const char* method, const std::exception& e) {
    svcbase::LogMessage(std::string("[TDKDJCompanyManager.") + method + "]" + e.what());
    FErrorInfo->SetError(svc::err::kUnexpected, e.what());
}

void TDKDJCompanyManager::InitDKDJBaseInfo(const std::string& params) {
    svcbase::MethodTrace t("TDKDJCompanyManager.InitDKDJBaseInfo");
    // Dates and times are always formatted with explicit patterns here
    // ("yyyy-MM-dd", "hh:nn:ss"), so no process-wide format is set.
    auto hub = globalvars::GetGlobalVars();
    // A nonzero result is logged and does not stop the manager from being created.
    if (hub->Init(params) != 0)
        svcbase::LogMessage("TDKDJCompanyManager.InitDKDJBaseInfo " + hub->GetErrorInfo()->GetErrorMsg());
}

// ---- company lists ----

void TDKDJCompanyManager::GetAllCompanies(svc::Ref<svc::IItems>& list) {
    svcbase::MethodTrace t("TDKDJCompanyManager.GetAllCompanies");
    list = nullptr;
    try {
        if (!FManagHelper) {
            FErrorInfo->SetError(svc::err::kMessage, "系统错误，请联系服务提供商。");
            svcbase::LogMessage("TDKDJCompanyManager.GetAllCompanies FManagHelper = ni，提示：" + FErrorInfo->GetErrorMsg());
            return;
        }
        // A list with companies is served from memory; an empty one is not treated as cached, so
        // the database is read again on each call until a company exists. If the query fails, the
        // caller gets the still empty list and the reason is in FErrorInfo.
        if (!FCompanyList || FCompanyList->GetCount() == 0) {
            if (!FManagHelper->LoadCompanies(FCompanyList)) FErrorInfo->Assign(FManagHelper->GetLastError().get());
        }
        // The caller receives the cached list itself, not a copy, so a change to it or to its
        // records is seen by the other users. It is assigned before the logging below, so a
        // failure there does not take the list away.
        list = FCompanyList;
        if (!FCompanyListLogged) {
            const char* sql = "SELECT * FROM KJYWRXXB";
            auto q = globalvars::GetDKDJConnection()->NewQuery();
            if (!q->OpenSQL(sql)) {
                FErrorInfo->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
                svcbase::LogMessage(std::string("SQL ERROR: ") + sql);
                return;
            }
            std::string text;
            for (; !q->Eof(); q->Next()) {
                auto f = q->GetFields();
                text += f->FieldByName("KJYWRBM")->AsString() + "_" + f->FieldByName("KJYWRID")->AsString() + "|";
            }
            svcbase::LogMessage("当前数据库企业信息列表：" + text);
            // The flag is set only once something was listed, so an empty table is looked at again
            // on the next call. A company with code A and id 7 appears in the line as "A_7|".
            if (!text.empty()) FCompanyListLogged = true;
        }
    } catch (const std::exception& e) {
        Failed("GetAllCompanies", e);
    }
}

void TDKDJCompanyManager::GetValidCompanies(svc::Ref<svc::IItems>& list) {
    svcbase::MethodTrace t("TDKDJCompanyManager.GetValidCompanies");
    list = nullptr;
    svc::Ref<svc::IItems> all;
    GetAllCompanies(all);
    if (!all) return;
    // The new list holds the same record objects as the cache, which lets Login recognise a
    // company taken from it. Null means the companies could not be obtained; an empty list means
    // that none is valid.
    list = svc::Ref<svc::IItems>(new svcbase::TItems());
    for (int i = 0; i < all->GetCount(); ++i)
        if (auto c = CompanyAt(all.get(), i); c && c->GetYXBZ()) list->Add(static_cast<svc::IInterface*>(c.get()));
}

bool TDKDJCompanyManager::IsKnownInstance(svc::IKjywrInfo* company) {
    // Both places are checked because the global current company is a record of its own, filled by
    // AssignFrom in DoLogin, and so is not found in the cached list.
    return ListHasCompany(FCompanyList.get(), company) || SameCompany(globalvars::GetKjywrInfo().get(), company);
}

// ---- views ----

void TDKDJCompanyManager::SetBranchSetter(svc::IDKDJBranchSetter* view) {
    SetView(FBranchSetter, view, "DKDJCompanyManager.BranchSetter 分部门设置初始化。",
            "DKDJCompanyManager.BranchSetter 分部门设置被重置。");
}
void TDKDJCompanyManager::SetCompanyPicker(svc::IDKDJCompanyPicker* view) {
    SetView(FCompanyPicker, view, "DKDJCompanyManager.CompanyPicker 报验户选择器初始化。",
            "DKDJCompanyManager.CompanyPicker 报验户选择器被重置。");
}
void TDKDJCompanyManager::SetMutilSelector(svc::IDKDJMutilSelector* view) {
    // The caption is read up front because the view may be null, in which case the log line has an
    // empty name.
    std::string caption = view ? view->GetCaption() : std::string();
    SetView(FMutilSelector, view, "DKDJCompanyManager.MutilSelector " + caption + "初始化。",
            "DKDJCompanyManager.MutilSelector " + caption + "被重置。");
}
void TDKDJCompanyManager::SetRegisteView(svc::IDKDJRegisteView* view) {
    SetView(FRegisteView, view, "DKDJCompanyManager.RegisteView 注册向导界面初始化。",
            "DKDJCompanyManager.RegisteView 注册向导界面被重置。");
}
void TDKDJCompanyManager::SetLoginView(svc::IDKDJLoginView* view) {
    SetView(FLoginView, view, "DKDJCompanyManager.LoginView 登录界面初始化。",
            "DKDJCompanyManager.LoginView 登录界面被重置。");
}
void TDKDJCompanyManager::SetBranchSelector(svc::IDKDJBranchSelector* view) {
    SetView(FBranchSelector, view, "DKDJCompanyManager.BranchSelector 分部门选择界面初始化。",
            "DKDJCompanyManager.BranchSelector 分部门选择界面被重置。");
}
void TDKDJCompanyManager::SetOperatorCollector(svc::IDKDJOperatorCollector* view) {
    SetView(FOperatorCollector, view, "DKDJCompanyManager.OperatorCollector 操作员采集界面初始化。",
            "DKDJCompanyManager.OperatorCollector 操作员采集界面被重置。");
}

svc::Ref<svc::IDKDJRegisteInfo> TDKDJCompanyManager::NewRegisteInfo() {
    return svc::Ref<svc::IDKDJRegisteInfo>(new TDKDJRegisteInfo());
}

void TDKDJCompanyManager::RefreshCustomedFrameInfo(svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TDKDJCompanyManager.RefreshCustomedFrameInfo");
    try {
        if (!FOrvixportalReact) {
            globalvars::GetUIService()->ShowMessage("刷新企业信息失败。");
            svcbase::LogMessage("TDKDJCompanyManager.RefreshCustomedFrameInfo FOrvixportalReact = nil，刷新企业信息失败。");
            return;
        }
        FOrvixportalReact->RefreshFrameCompanyInfo(company);
    } catch (const std::exception& e) {
        Failed("RefreshCustomedFrameInfo", e);
    }
}

// ---- login ----

void TDKDJCompanyManager::InitPreLoginInfo() {
    svcbase::MethodTrace t("TDKDJCompanyManager.InitPreLoginInfo");
    auto info = globalvars::GetSubAppInfo();
    bool taxManagement = info && info->GetSFNSGLRJ();
    // The choice is made anew at each system login: the portal setting or the sub-application's
    // SFNSGLRJ flag comes first, then a start by ticket, and the shortcut remains as the default.
    // A missing sub-application record counts as the flag not being set.
    if (globalvars::GetSysConfig()->GetIsLogInByLedgerdock() || taxManagement) {
        FPreLogin = std::make_shared<TDKDJPreLoginOrvixportal>();
    } else {
        if (IsTicketStart()) FPreLogin = std::make_shared<TDKDJPreLoginThird>();
        else FPreLogin = std::make_shared<TDKDJPreLoginShortCut>();
    }
    svcbase::LogMessage(std::string("TDKDJCompanyManager.InitPreLoginInfo 当前环境的登录方式为：") +
                        PreLoginTypeName(FPreLogin->GetLoginType()));
}

bool TDKDJCompanyManager::AskLoginPassword() {
    svcbase::MethodTrace t("TDKDJCompanyManager.AskLoginPassword");
    // An earlier answer in the same system login is enough. SystemLogin asks before a company is
    // known and Login asks again later, so without this flag the clerk would see the dialog twice.
    if (FPasswordAnswered) return true;
    auto czy = GetCZYManager();
    // Without an operator manager, or with its SFQY off, there is no password to ask for and the
    // login goes on.
    if (!czy || !czy->GetSFQY()) return true;
    if (FirstCommandLineParam().find("CustomSkin=Revenue") != std::string::npos) return true;
    // Held for the call: the dialog takes itself off the manager as it closes.
    auto login = FLoginView;
    if (!login) {
        FErrorInfo->SetError(svc::err::kMessage, "系统错误，请联系服务提供商。");
        svcbase::LogMessage("TDKDJCompanyManager.AskLoginPassword FLoginView = nil，外部提示：" +
                            FErrorInfo->GetErrorMsg());
        return false;
    }
    if (!login->ShowLogin()) {
        // The clerk closed the dialog: there is nothing to tell.
        FErrorInfo->SetError(0, "");
        return false;
    }
    // Set only after the dialog was confirmed, so a cancelled dialog is shown again at the next
    // attempt.
    FPasswordAnswered = true;
    return true;
}

bool TDKDJCompanyManager::SystemLogin(svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJCompanyManager.SystemLogin");
    // An answer holds for this system login only; a company entered later
    // from the company list asks again.
    struct AnswerForThisLogin {
        bool& answered;
        explicit AnswerForThisLogin(bool& a) : answered(a) { answered = false; }
        ~AnswerForThisLogin() { answered = false; }
    } answerScope(FPasswordAnswered);
    try {
        InitPreLoginInfo();
        if (!FPreLogin) {
            FErrorInfo->SetError(svc::err::kMessage, "系统错误，请联系软件提供商。");
            svcbase::LogMessage("TDKDJCompanyManager.SystemLogin FPreLogin = nil，详情：" + FErrorInfo->GetErrorMsg());
            return false;
        }
        // Whatever started the sub-application (a shortcut, the portal,
        // another program), the login password comes before any company is
        // chosen, found or registered; with no valid company yet the
        // registration guide runs without it.
        {
            svc::Ref<svc::IItems> valid;
            GetValidCompanies(valid);
            if (valid && valid->GetCount() > 0 && !AskLoginPassword()) return false;
        }
        svc::Ref<svc::IKjywrInfo> company;
        // The company comes back through the reference. Null is the sign of failure, and the
        // reason then lies in the pre-login's own error object, from which it is copied.
        FPreLogin->PreLoginProcess(view, company);
        if (!company) {
            FErrorInfo->Assign(FPreLogin->GetLastError().get());
            return false;
        }
        if (FPreLogin->GetLoginType() == ptThird) {
            if (FOperatorCollector) {
                // Collecting the operator is optional: a missing view or an exception is logged
                // and the login continues. The inner try keeps such an exception away from the
                // outer handler, which would fail the whole login.
                try {
                    int operatorId = 0;
                    FOperatorCollector->CollectOperator(operatorId);
                } catch (const std::exception& e) {
                    svcbase::LogMessage(std::string("[TDKDJCompanyManager.SystemLogin]") + e.what());
                }
            } else {
                svcbase::LogMessage("TDKDJCompanyManager.SystemLogin OperatorCollect FOperatorCollector= nil。");
            }
        }
        auto shared = SharedValues();
        // The mark works once. When it is present after the pre-login, it is removed and the
        // method reports success without calling Login, so FCurrentKJYWR is not set here.
        if (shared && shared->IndexOfName(kSystemLogined) >= 0) {
            shared->Remove(kSystemLogined);
            return true;
        }
        return Login(company.get(), view);
    } catch (const std::exception& e) {
        Failed("SystemLogin", e);
        return false;
    }
}

bool TDKDJCompanyManager::Login(svc::IKjywrInfo* company, svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJCompanyManager.Login");
    try {
        if (!company || company->GetKJYWRBM().empty()) {
            FErrorInfo->SetError(svc::err::kMessage, "登录时未指定扣缴义务人信息。");
            svcbase::LogMessage("TDKDJCompanyManager.Login AKJYWR is empty，提示：" + FErrorInfo->GetErrorMsg());
            return false;
        }
        svcbase::LogMessageFmt("**********企业ID【%d】名称【%s】税号【%s】登记序号【%s】申报模式【%d】准备登录系统。**********",
                               company->GetKJYWRID(), company->GetKJYWRMC(), company->GetKJYWRBM(),
                               company->GetDJXH(), company->GetSBMS());
        svc::Ref<svc::IItems> valid;
        GetValidCompanies(valid);
        // The comparison is by object, not by code: a newly built record with the KJYWRBM of a
        // stored company is refused, and so is a stored one whose YXBZ is off. A null list counts
        // as not found.
        if (!ListHasCompany(valid.get(), company)) {
            FErrorInfo->SetError(svc::err::kMessage, "指定纳税人信息不存在。");
            svcbase::LogMessage("TDKDJCompanyManager.Login 登录时传入的扣缴义务人实例在内存中不存在。");
            return false;
        }
        if (!AskLoginPassword()) return false;
        if (!DoLogin(company, view)) return false;
        // Set after DoLogin has succeeded, so a failed login keeps the company entered before.
        FCurrentKJYWR = company;
        return true;
    } catch (const std::exception& e) {
        Failed("Login", e);
        return false;
    }
}

int TDKDJCompanyManager::SecurityCheck(svc::IKjywrInfo* company, svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJCompanyManager.SecurityCheck");
    // The check applies to Shanghai, with operator management off and SBMS not 0; in other cases 0
    // lets the login proceed. DoLogin stops on -1 alone, so another nonzero result leaves its text
    // in FErrorInfo and the login goes on.
    if (!IsShanghai(globalvars::GetPlatformManager()->GetCurrentXZQHDM())) return 0;
    if (auto czy = GetCZYManager(); czy && czy->GetSFQY()) return 0;
    if (company->GetSBMS() == 0) return 0;
    auto shca = GetSHCAManager();
    if (!shca) {
        // Without the regional manager the check cannot run, and the login
        // does not pass it unchecked.
        FErrorInfo->SetError(svc::err::kMessage, "创建上海CA管理接口失败！");
        return -1;
    }
    int result = shca->SecurityCheck(company, view);
    if (result != 0) FErrorInfo->Assign(shca->GetLastError().get());
    return result;
}

bool TDKDJCompanyManager::DoLogin(svc::IKjywrInfo* company, svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJCompanyManager.DoLogin");
    auto shared = SharedValues();
    // The same one-time mark that SystemLogin reads. Found here, it is used up and takes the place
    // of the security check for this login.
    if (shared && shared->IndexOfName(kSystemLogined) >= 0) {
        shared->Remove(kSystemLogined);
    } else if (SecurityCheck(company, view) == -1) {
        return false;
    }
    auto pm = globalvars::GetPlatformManager();
    if (!pm->IsMultiCompany()) pm->SwitchCompanyContext(company->GetKJYWRBM());
    // Only the result 1 ends the login; other results go on with the company as it is.
    if (UpdateCompanyInfo(company, "", view) == 1) return false;
    // The global record must hold the new company before InitDKDJBusinessInfo runs, because that
    // method works through the global hub and reads this record for its debug output.
    globalvars::GetKjywrInfo()->AssignFrom(company);
    if (!InitDKDJBusinessInfo(view)) {
        globalvars::GetUIService()->ShowMessage("程序发生致命错误即将关闭。");
        // A company whose business data cannot be loaded ends the whole process. The return below
        // is reached only if the process is still running after the call and the pause.
        winsys::TerminateOwnProcess(-1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return false;
    }
    // Recorded before FFirstLogin is cleared below; afterwards the first login would be reported
    // as "False".
    RecordHotSpot("isFirstLogin", FFirstLogin ? "True" : "False");
    if (FPreLogin) RecordHotSpot("loginType", PreLoginTypeName(FPreLogin->GetLoginType()));
    bool suppressed = false;
    if (FFirstLogin) {
        FFirstLogin = false;
        suppressed = pm->GetRunMode() == "93";
    } else if (IsMutilSubAppExist() && pm->GetRunMode() != "13" &&
               !globalvars::GetSysConfig()->GetIsLogInByLedgerdock()) {
        // Reached from the second login on, when more than one sub-application counts. The id is
        // turned into a number and back, so a qyid that is not a number is passed on as "-1".
        std::string qyid = pm->GetQyidByNsrsbh(company->GetKJYWRBM());
        pm->SwitchCompanyById(std::to_string(winsys::StrToInt64Def(qyid, -1)), 0);
    }
    if (!suppressed && FOnLogined) {
        std::string text;
        FOnLogined(text);
    }
    return true;
}

bool TDKDJCompanyManager::InitDKDJBusinessInfo(svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJCompanyManager.InitDKDJBusinessInfo");
    auto v = ProgressOrDefault(view);
    long long start = NowMs();
    bool result = false;
    try {
        auto hub = globalvars::GetGlobalVars();
        SetProgressPosition(v.get(), 0);
        ShowProgress(v.get(), "正在初始化申报信息，请稍候...");
        auto sb = hub->GetSBInfo();
        // The declarations are refreshed first because the income month read from sb drives the
        // steps below: the taxpayers' start month and the search for the SB0603 declaration.
        sb->RefreshDeclareInfos();
        SetProgressPosition(v.get(), Random(30));
        if (hub->GetStartType() == "0" && svcbase::DebugOutputOn()) {
            auto k = hub->GetKjywrInfo();
            svcbase::DebugLogSeparator();
            svcbase::DebugLog("当前企业信息:");
            svcbase::DebugLogFmt("扣缴义务人名称：%s", k->GetKJYWRMC());
            svcbase::DebugLogFmt("扣缴义务人编码：%s", k->GetKJYWRBM());
            svcbase::DebugLogFmt("税务登记证号：%s", k->GetSWDJZH());
            svcbase::DebugLogFmt("企业ID：%d", k->GetKJYWRID());
            svcbase::DebugLogFmt("是否上市：%s", k->GetSFSS() ? "True" : "False");
            svcbase::DebugLogFmt("是否特定行业：%s", k->GetSFTDHY() ? "True" : "False");
            svcbase::DebugLogFmt("所得月份：%s", hub->GetBaseFuncs()->FormatYM(sb->GetSDYF(), "yyyy年MM月"));
            svcbase::DebugLogSeparator();
        }
        // The taxpayers of the company just entered, not those of the one
        // before; without any, the change records start at the income month.
        if (auto nsr = FindTaxNsrManager()) {
            // Clear comes before Init so that nothing of the previous company remains. The lambda
            // may run twice: if the first load finds no taxpayers, the start month is set to the
            // income month and the load is repeated. A second empty result is accepted.
            auto start = [&] {
                nsr->Clear();
                if (nsr->Init(0, v.get()) == 0) return true;
                FErrorInfo->Assign(nsr->GetLastError().get());
                return false;
            };
            if (!start()) {
                CloseProgress(v.get());
                return false;
            }
            auto all = nsr->GetAllNsrItems();
            if (!all || all->GetCount() == 0) {
                nsr->ChangeBLSDYF(sb->GetSDYF());
                if (!start()) {
                    CloseProgress(v.get());
                    return false;
                }
            }
        }
        SetProgressText(v.get(), "正在加载核定信息，请稍候...");
        auto dict = GetCodeDictService();
        if (!dict || dict->UpdateAllDict(0) != 0) {
            if (dict) FErrorInfo->Assign(dict->GetLastError().get());
            else FErrorInfo->SetError(svc::err::kMessage, "代码字典服务未提供，无法加载核定信息。");
            // The early returns close the progress view themselves, since they bypass the common
            // ending below. They also bypass the timing record there.
            CloseProgress(v.get());
            return false;
        }
        AdvanceProgress(v.get(), 40);
        std::string sdyf = sb->GetSDYF();
        svc::Ref<svc::IDeclareInfo> current;
        if (auto infos = sb->GetDeclareInfos()) current = infos->FindDeclareInfo(sdyf, "SB0603");
        if (!current) {
            // A month without an SB0603 declaration gets one. NewDeclareInfo returns a status and
            // not the record, so the search is repeated to obtain it before it is made current.
            if (sb->NewDeclareInfo(sdyf, sb->GetKJYF(), "SB0603") == -1) {
                FErrorInfo->SetError(svc::err::kMessage, "保存申报信息错误");
                CloseProgress(v.get());
                return false;
            }
            if (auto infos = sb->GetDeclareInfos()) current = infos->FindDeclareInfo(sdyf, "SB0603");
        }
        sb->SetCurDeclareInfo(current.get());
        SetProgressText(v.get(), "正在初始化业务信息，请稍候...");
        // The managers are reset after the current declaration has been set. Entries may be null
        // and are skipped, and without a tax service the whole step is left out.
        if (auto tax = FindTaxService()) {
            for (auto& m : tax->GetTaxItemManagers())
                if (m) m->ResetManager();
            for (auto m : {tax->GetTaxTDHYManager(), tax->GetTaxXSGManager()})
                if (m) m->ResetManager();
        }
        result = true;
    } catch (const std::exception& e) {
        Failed("InitDKDJBusinessInfo", e);
        // An exception continues to the common ending, so the progress view is closed and the
        // elapsed time recorded for a failed run as well.
        result = false;
    }
    CloseProgress(v.get());
    RecordHotSpot("initBusinessConsume", std::to_string(NowMs() - start));
    return result;
}

bool TDKDJCompanyManager::IsMutilSubAppExist() {
    svcbase::MethodTrace t("TDKDJCompanyManager.IsMutilSubAppExist");
    try {
        auto codes = globalvars::GetPlatformManager()->GetSubAppCodes();
        int n = static_cast<int>(codes.size());
        auto has = [&](const char* code) {
            for (auto& c : codes)
                if (c == code) return true;
            return false;
        };
        // Each listed code takes one off the count if it is present. With three codes, one of them
        // from this list and one being 01015300010000, the count falls to 2; it stays there if a
        // valid company has JJLX 421, giving true, and otherwise drops to 1, giving false.
        for (const char* code : {"07400100010000", "03350100030000", "01015800010000", "07620100010000",
                                 "22190100010000"})
            if (has(code)) --n;
        if (has("01015300010000")) {
            // Whole registration-type codes of the list, not parts of them.
            static const char* const kList[] = {"421", "422", "423", "522", "172", "412",
                                                "410", "411", "413", "171", "523"};
            bool counts = false;
            svc::Ref<svc::IItems> valid;
            GetValidCompanies(valid);
            for (int i = 0; valid && i < valid->GetCount() && !counts; ++i) {
                // CompanyAt is used without a null test because GetValidCompanies adds only
                // records it could resolve.
                std::string jjlx = CompanyAt(valid.get(), i)->GetJJLX();
                for (const char* code : kList)
                    if (!jjlx.empty() && jjlx == code) counts = true;
            }
            if (!counts) --n;
        }
        return n > 1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TDKDJCompanyManager.IsMutilSubAppExist]") + e.what());
        return false;
    }
}

}  // namespace helmforge
