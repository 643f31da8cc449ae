// The start-up controller's company requests that the main window hands
// over (copy-data 1319 and 2304-2312): a full company change that reopens
// the current view, the fast switch between companies whose context is kept,
// the resumption of the current company's context, and the per
// sub-application company marks.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <map>
#include <unistd.h>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "portal/shell/app/app_init_frame.h"
#include "portal/shell/app/mainframe_wiring.h"
#include "portal/shell/app/portal_companies.h"
#include "portal/shell/asyncjobs/async_exec_process.h"
#include "portal/shell/bridge/app_compent_mgr.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_company.h"
#include "portal/shell/frame/container_views.h"
#include "portal/shell/frame/mainframe_env_update.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/pubroutines/shell_env.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/splash/splash_status.h"
#include "portal/shell/webgate/web_gate.h"

namespace harrowport {

namespace {

// One kept value of the company bag.
struct TKeptCompanyValue {
    std::string name;
    uint8_t tag = portal::kDataVOString;
    portal::TParamValue value;
};

// Company contexts kept by taxpayer number: a copy of the company bag's
// values per company, and the company whose context is current. Object
// references are not kept: the bag does not own them, and a kept reference
// could outlive its object.
class TCompanyContextCache {
public:
    bool Has(const std::string& nsrsbh) const { return kept_.count(nsrsbh) != 0; }
    const std::string& Current() const { return current_; }
    // Keeps the bag's values as the context of its company, which becomes
    // the current one; nothing without a taxpayer number.
    void KeepCurrent() {
        portal::TDataVO* bag = basalt::GetCompanyInfoVO();
        const std::string nsrsbh = bag->getStringParameter("QYSBH", "");
        if (nsrsbh.empty()) return;
        std::vector<TKeptCompanyValue> values;
        for (int i = 0; i < bag->getCount(); ++i) {
            const portal::TDataVOEntry* e = bag->FindParameter(bag->GetParamName(i));
            if (!e || !e->value || e->tag == portal::kDataVOObject || e->tag == portal::kDataVOObject2) continue;
            values.push_back({e->name, e->tag, *e->value});
        }
        kept_[nsrsbh] = std::move(values);
        current_ = nsrsbh;
    }
    // The bag takes the kept values of the company (and nothing else); the
    // company becomes the current one. False when none are kept.
    bool Restore(const std::string& nsrsbh) {
        auto it = kept_.find(nsrsbh);
        if (it == kept_.end()) return false;
        portal::TDataVO* bag = basalt::GetCompanyInfoVO();
        for (int i = bag->getCount() - 1; i >= 0; --i) bag->delParameter(bag->GetParamName(i));
        for (const TKeptCompanyValue& v : it->second)
            bag->setParameter(v.name, v.tag, std::make_unique<portal::TParamValue>(v.value));
        current_ = nsrsbh;
        return true;
    }
    void Drop(const std::string& nsrsbh) {
        kept_.erase(nsrsbh);
        if (current_ == nsrsbh) current_.clear();
    }
    void Clear() {
        kept_.clear();
        current_.clear();
    }

private:
    std::map<std::string, std::vector<TKeptCompanyValue>> kept_;
    std::string current_;
};

TCompanyContextCache g_companyContexts;

std::function<bool(const std::string& qyid, std::string& error)>& CompanyInitSlot() {
    static std::function<bool(const std::string&, std::string&)> init;
    return init;
}

bool CompanyInit(const std::string& qyid, std::string& error) {
    if (CompanyInitSlot()) return CompanyInitSlot()(qyid, error);
    std::string params = portal::SetFuncParamsValue({}, "QYID", qyid);
    return GetAppCompentMgr()->InitGlobalCompanyInfo(params, error);
}

// The view the user works in: the current child view, else the current
// application's view.
TSubAppView* CompanyCurrentView() {
    TAppContainer& c = GetAppContainer();
    return c.CurChildView ? c.CurChildView : c.CurSubAppView;
}

// Keeps the view's form disabled while the company changes under it.
class TCompanyViewFormLock {
public:
    explicit TCompanyViewFormLock(TSubAppView* view)
        : form_(view && view->FormHandle ? FindWidgetOfHandle(view->FormHandle) : nullptr) {
        if (form_) form_->setEnabled(false);
    }
    ~TCompanyViewFormLock() {
        if (form_) form_->setEnabled(true);
    }
    TCompanyViewFormLock(const TCompanyViewFormLock&) = delete;
    TCompanyViewFormLock& operator=(const TCompanyViewFormLock&) = delete;

private:
    QPointer<QWidget> form_;
};

}  // namespace

void SetCompanyInitRoutine(std::function<bool(const std::string& qyid, std::string& error)> init) {
    CompanyInitSlot() = std::move(init);
}

void AfterMainFrameCompanyChange() {
    // The new company declares with its own area differences and crypt type.
    GetAppInitFrame().DoCompanySecondDiffer();
    GetAppInitFrame().InitCurCompanyCryptType();
    const TViewHostCallbacks& cb = GetViewHostCallbacks();
    if (cb.freeSubAppViews) cb.freeSubAppViews();
    else LogDebugText("FreeSubAppViews: 容器未提供子应用视图的释放，跳过");
    if (IViewHost* host = GetViewHost()) host->CloseAllFormTabs();
    GetAppFrameWork().RefreshStatusBar();
    // Pages of the old company's tab browser go, and its host panel with them.
    webgate::ResetBrowserManager();
    webgate::HideBrowser();
    // The new company's context is the one a module may resume (2311).
    g_companyContexts.KeepCurrent();
}

bool IsSubAppCompanyInit(const std::string& subAppCode, const std::string& nsrsbh) {
    return GetSubAppCompanyMarks().IsSubAppCompanyInit(subAppCode, nsrsbh);
}

void SetSubAppCompanyInit(const std::string& subAppCode, const std::string& nsrsbh, bool init) {
    // One set of marks with the container's company requests.
    GetSubAppCompanyMarks().SetSubAppCompanyInit(subAppCode, nsrsbh, init);
}

void ClearCompanyContextCache() {
    g_companyContexts.Clear();
    GetSubAppCompanyMarks().Clear();
}

bool ChangeCompanyByMessage(const std::string& request) {
    TSubAppView* view = CompanyCurrentView();
    const TCompanyViewFormLock lock(view);
    const std::string qyid = portal::GetFuncParamsValue(request, "QYID");
    const std::string zxtdm = portal::GetFuncParamsValue(request, "ZXTDM");
    const bool needReload = portal::GetFuncParamsValue(request, "NeedReload") == "1";
    if (qyid.empty()) return false;
    Tfrm_MainFrame* frame = CurrentMainFrameForm();
    // The active form may refuse a company change now.
    if (frame && frame->WndProc(1330, 0, 0) == 999) return false;
    if (frame) frame->HandleCopyData(1316, "", 0, ::getuid());
    std::string error;
    if (!CompanyInit(qyid, error)) {
        if (!error.empty()) basalt::InforMsgA(0, "", error, 0);
        QCoreApplication::quit();
        return false;
    }
    GetAppInitFrame().DoCompanySecondDiffer();
    GetAppInitFrame().InitCurCompanyCryptType();
    if (!zxtdm.empty()) {
        const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(zxtdm);
        if (!info || !info->enabled) return false;
    } else {
        // The current view is reopened for the new company when it showed
        // a form: freed, initialised and shown again.
        const bool reopen = view && view->FormOpen;
        const TViewHostCallbacks& cb = GetViewHostCallbacks();
        if (cb.freeSubAppViews) cb.freeSubAppViews();
        else LogDebugText("FreeSubAppViews: 容器未提供子应用视图的释放，跳过");
        if (!needReload) {
            if (frame) frame->pmuiCloseAllModuleFormClick();
            if (reopen) {
                view->NeedInit = true;
                std::string params = portal::SetFuncParamsValue({}, "ForceCallShow", "1");
                if (!view->ActivateView(params)) {
                    LogDebugText("ChangeCompanyByMessage: 当前视图[" + view->GetViewKey() + "]未能重新打开");
                    return false;
                }
            }
        }
    }
    harrowport::CloseSplash();
    GetAppInitFrame().WriteLoginRecord();
    g_companyContexts.KeepCurrent();
    if (!needReload) {
        GetAppFrameWork().RefreshStatusBar();
        // An open web show page shows the new company's data.
        webgate::ModuleWebReLoad();
    }
    // The old company's products end in the usage records; the new company
    // gets its own pass-password check and is shared with the maker's
    // common data.
    EndAllUsage();
    ForceResetTXMM();
    SyncCurCompanyToQoxCommon();
    if (needReload && frame) {
        SplashStatus("正在加载页面，请稍候 ...");
        if (!GetAppFrameWork().InitMainFrame(frame, false, error)) {
            harrowport::CloseSplash();
            if (!error.empty()) basalt::InforMsgA(0, "", error, 0);
            return false;
        }
        harrowport::CloseSplash();
        frame->PendingLocateParams.clear();
        frame->SetInitDone(false);
        frame->StartDefaultLoad(100);
    }
    QApplication::processEvents();
    return true;
}

bool SwitchCompanyContext(const std::string& request) {
    const std::string number = portal::GetFuncParamsValue(request, "Nsrsbh");
    std::string qyid = portal::GetFuncParamsValue(request, "QYID");
    if (qyid.empty() && !number.empty()) GetQyidByNsrsbh(number, false, qyid);
    // Without an account service the portal's own company table knows the
    // number (a sub-application names only its company's number).
    if (qyid.empty() && !number.empty()) {
        std::vector<std::string> companies;
        std::string message;
        if (ReadPortalCompanies(companies, message)) {
            for (const auto& c : companies)
                if (portal::GetFuncParamsValue(c, "QYSBH") == number) qyid = portal::GetFuncParamsValue(c, "QYID");
        } else {
            LogDebugText(message);
        }
    }
    if (number.empty() || qyid.empty()) {
        LogDebugText("Nsrsbh[" + number + "]对应的ID 未找到，切换企业操作将取消。");
        return false;
    }
    std::string error;
    if (portal::GetFuncParamsValue(request, "UseCache") != "0") {
        // The context being left is kept as it is now.
        g_companyContexts.KeepCurrent();
        if (!g_companyContexts.Restore(number)) {
            if (!CompanyInit(qyid, error)) {
                LogDebugText(error);
                g_companyContexts.Drop(number);
                return false;
            }
            g_companyContexts.KeepCurrent();
        }
    } else if (!CompanyInit(qyid, error)) {
        LogDebugText(error);
    } else {
        g_companyContexts.KeepCurrent();
    }
    GetAppInitFrame().WriteLoginRecord();
    GetAppInitFrame().InitCurCompanyCryptType();
    return true;
}

bool ResumeCompanyContext(const std::string& request) {
    // A request may name the company; else the current context is resumed.
    std::string nsrsbh = portal::GetFuncParamsValue(request, "Nsrsbh");
    if (nsrsbh.empty()) nsrsbh = g_companyContexts.Current();
    const bool resumed = !nsrsbh.empty() && g_companyContexts.Restore(nsrsbh);
    LogDebugText("=== ResumeCompanyContext Call CompanyVO Address:" +
                 std::to_string(reinterpret_cast<uintptr_t>(basalt::GetCompanyInfoVO())));
    return resumed;
}

intptr_t MainFrameCompanyContext(uintptr_t code, const std::string& text) {
    const std::string nsrsbh = portal::GetFuncParamsValue(text, "Nsrsbh");
    const std::string subApp = portal::GetFuncParamsValue(text, "SubAppCode");
    switch (code) {
        case 1319: return ChangeCompanyByMessage(text) ? 1 : 0;
        case 2304: return SwitchCompanyContext(text) ? 0 : -1;
        case 2306: {
            const std::string drop = portal::GetFuncParamsValue(text, "nsrsbh");
            if (!drop.empty()) {
                g_companyContexts.Drop(drop);
                GetSubAppCompanyMarks().DropCompany(drop);
            }
            return 0;
        }
        // The sub-application's own exports, through its view in the container.
        case 2305: return ContainerInitSubAppView(text);
        case 2307: return ContainerFreeSubAppView(text);
        case 2308: return ContainerInitSubAppForCompany(text);
        case 2309: return ContainerFreeSubAppForCompany(text);
        case 2310: return IsSubAppCompanyInit(subApp, nsrsbh) ? 0 : -1;
        case 2311: return ResumeCompanyContext(text) ? 0 : -1;
        case 2312: return 0;
        default: return -1;
    }
}

}  // namespace harrowport
