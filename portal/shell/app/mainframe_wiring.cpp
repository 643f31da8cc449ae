// Wiring of the real main window into the program: its factory, parts,
// requests, the re-login host and the function runner.
#include "portal/shell/app/mainframe_wiring.h"

#include <QApplication>
#include <QProgressDialog>
#include <QThread>
#include <algorithm>
#include <memory>
#include <cstring>
#include <mutex>
#include <vector>
#include <unistd.h>

#include "contracts/portal/tavrin_device.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/reportkit/pdf_printer.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/agent/agent_helper.h"
#include "portal/shell/asyncjobs/async_exec_process.h"
#include "portal/shell/app/app_init_frame.h"
#include "portal/shell/app/mainframe_container_host.h"
#include "portal/shell/app/mainframe_exports.h"
#include "portal/shell/app/mainframe_menus.h"
#include "portal/shell/app/mainframe_navbar.h"
#include "portal/shell/app/shell_diff_frame.h"
#include "portal/shell/bridge/app_compent_mgr.h"
#include "portal/shell/bridge/login_flow.h"
#include "portal/shell/deploy/deploy_tavrin_store.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_exec.h"
#include "portal/shell/frame/container_navbar.h"
#include "portal/shell/frame/main_frame.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/guide/fun_navigation.h"
#include "portal/shell/instance/orvix_share_memory.h"
#include "portal/shell/menus/leftmenu_area.h"
#include "portal/shell/menus/leftmenu_view.h"
#include "portal/shell/menus/menubar_path.h"
#include "portal/shell/menus/menus_frame_parts.h"
#include "portal/shell/pubroutines/shell_env.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/splash/splash_status.h"
#include "portal/shell/startprogs/startup_apps.h"
#include "portal/shell/startup/process_routines.h"
#include "portal/shell/upkeep/device_data_backup.h"
#include "portal/shell/upkeep/install_checks.h"
#include "portal/shell/webgate/web_gate.h"

namespace harrowport {

namespace {

class TMainFrameReLoginHost : public IReLoginHost {
public:
    int InforMsg(int msgNo, const std::string& params) override { return basalt::InforMsgA(msgNo, "", params, 4); }
    void ShowError(const std::string& text) override { basalt::InforMsgA(0, "", text, 0); }
    // The common part of a re-login clears the main-frame values it does not
    // keep, the splash window's handle with them: modules that drive the
    // splash by copy-data find it again only when it is written anew.
    void PublishSplash() override {
        if (basalt::GetMainFrameInfo()) GetAppUniqInitStatus().PublishHandle();
    }
    void SplashText(const std::string& text) override { SplashStatus(text); }
    void CloseSplash() override { harrowport::CloseSplash(); }
    void ClearInitDone() override {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->SetInitDone(false);
    }
    void FreeCompanyObjects() override {
        basalt::GetCompanyInfoVO()->delParameter("DLJGXX");
        basalt::GetCompanyInfoVO()->delParameter("GRDLXX");
    }
    void SendModulesMessage(int msg, const std::string& text) override {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->HandleCopyData(static_cast<uintptr_t>(msg), text, 0, ::getuid());
    }
    // The installation's company hooks hear of every company that becomes
    // current, after a re-login or a company change as at start-up.
    void ExecOherProc(const std::string& qyid, const std::string& qysbh) override {
        harrowport::ExecOherProc(qyid, qysbh);
    }
    void CloseMainFrameQuietly() override { GetAppFrameWork().CloseMainFrameQuietly(); }
    void TerminateApplication() override { QCoreApplication::quit(); }
    int LoginMode() override { return 0; }
    int TPSessionKind() override { return -1; }
    // An agency is logged in once the company module has named it.
    bool AgencyVerExist() override {
        return basalt::GetgbAgencyVerExist();
    }
    std::string CurCompanyId() override { return basalt::GetCompanyInfoVO()->getStringParameter("QYID", ""); }
    void AfterCompanyChange() override { AfterMainFrameCompanyChange(); }
    bool ResetMainFrameContext(std::string& error) override { return GetAppFrameWork().ResetMainFrameContext(error); }
    void WriteLoginRecord() override { GetAppInitFrame().WriteLoginRecord(); }
    void StampLastLogin() override { GetAppInitFrame().StampLastLogin(); }
    bool InitMainFrame(bool firstStart, std::string& error) override {
        return GetAppFrameWork().InitMainFrame(GetMainFrame(), firstStart, error);
    }
    void SetPendingLocateParams(const std::string& params) override {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->PendingLocateParams = params;
    }
    void StartDefaultLoadTimer(int ms) override {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->StartDefaultLoad(ms);
    }
    void ReleaseInstanceMutex() override {}
};

TMainFrameReLoginHost g_wiringReLoginHost;

// Called by the module library after a successful tax-number change: the
// window closes through its close sequence once the module's call is over.
void WiringCloseHostForm() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [] {
            if (IMainFrameWindow* frame = GetMainFrame(); frame && !frame->IsClosed()) frame->CloseMainFrame(true);
        },
        Qt::QueuedConnection);
}

}  // namespace

bool InstallCloseHostFormHook(winsys::ModuleHandle keelhub, std::string& error) {
    using TSetCloseHostFormProc = void (*)(void (*)());
    auto set = keelhub ? winsys::GetExportAs<TSetCloseHostFormProc>(keelhub, "SetCloseHostFormProc") : nullptr;
    if (!set) {
        error = "模块库未提供 SetCloseHostFormProc";
        return false;
    }
    set(&WiringCloseHostForm);
    return true;
}

bool InstallCloseHostFormHook(std::string& error) {
    static winsys::ModuleHandle keelhub = nullptr;
    if (!keelhub) {
        const std::string path = GetAppCompentMgr()->KeelhubModulePath(&error);
        if (path.empty()) return false;
        // Held for the life of the program, as the module library itself is.
        keelhub = winsys::LoadModule(winsys::ToNativePath(path), &error);
        if (!keelhub) return false;
    }
    return InstallCloseHostFormHook(keelhub, error);
}

namespace {

std::mutex g_wiringRemovedLock;
std::function<void(const std::string&)> g_wiringOnRemoved;

void WiringTavrinRemoved(const char* text) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard<std::mutex> lock(g_wiringRemovedLock);
        handler = g_wiringOnRemoved;
    }
    if (handler) handler(text ? std::string(text) : std::string());
}

}  // namespace

int DeviceDataBackup(std::string& params) {
    // Only the window thread keeps the windows going while the tool runs.
    const bool windowThread = qApp && QThread::currentThread() == qApp->thread();
    if (!windowThread) return OrvixDataBackup(1, params);
    std::unique_ptr<QProgressDialog> busy;
    if (winsys::SameText(portal::GetFuncParamsValue(params, "ShowBackUpProgress"), "True")) {
        busy = std::make_unique<QProgressDialog>(QStringLiteral("正在备份数据，请稍候..."), QString(), 0, 0);
        busy->setObjectName("DeviceDataBackupProgress");
        busy->setWindowTitle(QStringLiteral("数据备份"));
        busy->setMinimumDuration(0);
        busy->setWindowModality(Qt::ApplicationModal);
        busy->show();
    }
    return OrvixDataBackup(1, params, [] { QApplication::processEvents(); });
}

void WireMainFrame() {
    SetMainFrameFactory([](const TMainFrameHooks& hooks) {
        std::unique_ptr<IMainFrameWindow> frame = CreateTfrmMainFrame(hooks);
        // The browse control's tab browser lives on the window's browser panel.
        if (auto* form = dynamic_cast<Tfrm_MainFrame*>(frame.get())) webgate::SetBrowseHost(form->pnlBroswer);
        // The module library is known once a main window is made (after the
        // login): its tax-number change may close this window from then on.
        std::string error;
        if (!InstallCloseHostFormHook(error)) LogDebugText("CloseHostForm: " + error);
        return frame;
    });
    WireMainFrameNavBars();
    InstallMainFrameContainerHost();
    // The banner of the class the navigator names (the standard banner when
    // that class is unknown) and the left menu column; both widgets belong
    // to the main window's controls from then on.
    TMainFramePartMakers makers;
    // An unregistered class makes no banner: the window then takes the
    // standard one and knows which class it shows.
    makers.makeBanner = [](const std::string& className, QWidget* parent) -> QWidget* {
        return MakeMenusBanner(className, parent);
    };
    // The column comes with its presenters: the menu bar load reaches it.
    makers.makeLeftMenu = [](QWidget* parent) -> QWidget* { return MakeMenusLeftColumn(parent); };
    // The help pane's browser is made when its first page opens.
    makers.makeHelpBrowser = [](QWidget* parent) -> QWidget* { return webgate::NewBrowser(parent); };
    makers.openHelpPage = [](QWidget* browser, const std::string& url) { webgate::BrowserOpenUrl(browser, url); };
    // The banner exports: a button's bounds (channel bar, then tool bar), a
    // channel's badge dressed from its parameters, and a button's icons.
    makers.itemBounds = MenusBannerItemBounds;
    makers.setChannelMsgNum = MenusSetChannelMsgNum;
    makers.setCustomNavMenuStyle = MenusSetCustomNavMenuStyle;
    makers.setBannerCompany = MenusSetBannerCompany;
    makers.applyLeftMenuSkin = [] {
        if (TAppMenuBarPresenter* p = GetAppMenuBarPresenter()) p->ApplySkinColours();
    };
    SetMainFramePartMakers(std::move(makers));
    TMainFrameRequests requests;
    requests.companyContext = MainFrameCompanyContext;
    requests.reLogin = [](std::string& request, bool reLogin, bool force, bool confirm) {
        return ReLogin(request, reLogin, force, confirm);
    };
    requests.terminateProcess = [](int pid, int timeoutMs) { return WaitForKillProcess(pid, timeoutMs) == 0; };
    requests.loadDefaultSubApp = [] { GetAppFrameWork().LoadDefaultSubApp(DefaultLoadingAppCode()); };
    requests.restartAsOperator = [](const std::string& request) { return RestartAsOperator(request); };
    requests.webShow = [](QWidget* parent, const TWebShowRequest& r) {
        return webgate::ModuleWebShow(parent, r.url, r.funcNames, r.moduleHandle, r.params) != nullptr;
    };
    // A browser window of the helper program of its own (IncMultiProcWebBrowser
    // without a parent), answering whether the helper started.
    requests.multiProcBrowser = [](const std::string& url, const std::string& display) {
        return webgate::StartStandaloneHelper(false, url, webgate::IncMultiProcOptionText(display, false));
    };
    requests.writeLoginRecord = [] { return GetAppInitFrame().WriteLoginRecord(); };
    // The desktop agent runs its registered entry of the code.
    requests.agentFunction = [](const std::string& antId) {
        std::string params;
        return agent::GetAgentHelper().ExecAppRegFuncByCode(0, 0, params, antId) == 0;
    };
    // The portable device's guard library: the removal watch and the eject.
    const deploy::TTavrinGuardLookup guard = deploy::MakeTavrinGuardLookup();
    requests.tavrinMonitor = [guard](std::function<void(const std::string&)> onRemoved) {
        auto fn = reinterpret_cast<portal::tavrin::Fn3>(guard("TavrinUDiskMonit"));
        if (!fn) return -1;
        {
            std::lock_guard<std::mutex> lock(g_wiringRemovedLock);
            g_wiringOnRemoved = std::move(onRemoved);
        }
        // The library keeps the buffer for the text it hands the notice.
        static std::vector<char> text(1024, '\0');
        return fn(nullptr, reinterpret_cast<void*>(&WiringTavrinRemoved), text.data());
    };
    requests.tavrinPullOut = [guard](std::string& params) {
        auto fn = reinterpret_cast<portal::tavrin::Fn2>(guard("TavrinPullOut"));
        if (!fn) return -1;
        std::vector<char> buffer(1024, '\0');
        std::memcpy(buffer.data(), params.data(), std::min(params.size(), buffer.size() - 1));
        const int rc = fn(nullptr, buffer.data());
        params = buffer.data();
        return rc;
    };
    // The data backup before an eject: the shipped data-management tool.
    requests.tavrinDataBackup = [](std::string& params) { return DeviceDataBackup(params); };
    requests.contactCheck = [](const std::string& nsrsbh) { GetAppCompentMgr()->PopContactToRevenue(nsrsbh); };
    // A relocation naming a company not set up here adds it through the
    // module library's set-up guide in its short form.
    requests.companyIdOf = [](const std::string& nsrsbh) {
        std::string qyid;
        GetQyidByNsrsbh(nsrsbh, false, qyid);
        return qyid;
    };
    // The window of the program a relocation came from, for the running
    // instances' shared record as at start-up.
    requests.shareAppHandle = [](const std::string& appHandle) {
        TOrvixShareMemory* shm = GetShareMemory(orvix::GetAppPath(), orvix::GetFrameAppCode());
        shm->SetOrvixShareMapParam("DLCS_apphandle", appHandle);
    };
    requests.syncCompanyToCommon = [] { SyncCurCompanyToQoxCommon(); };
    requests.addCompanyForLocate = [](std::string& answer) {
        std::string error;
        if (GetAppCompentMgr()->LoadInitProc(answer, "SimpleInit=1", error)) return true;
        answer = error;
        return false;
    };
    // A module's re-difference request: the current company's area
    // differences again, with the request's text.
    requests.reDiffer = [](const std::string& params) { return doSecondDiffer(GetShellDiffFrame(), params); };
    // The post-show initialisation's start-up programs (run moments 10 and
    // 11), and the module library's upgrade check and unused-function report.
    requests.startupPrograms = [](int moment) { DoExcAppOnStartup(moment); };
    requests.checkUpgradeOnLogin = [] {
        if (TAppCompentMgr* mgr = GetAppCompentMgr()) mgr->CheckUpgradeOnLogin();
    };
    requests.gatherCustomJSNoUsedFuncodes = [] {
        if (TAppCompentMgr* mgr = GetAppCompentMgr()) mgr->GatherCustomJSNoUsedFuncodes();
    };
    // A page that closes (or goes behind another) gives up the highlight of
    // its left-menu entry. The entry is not marked as clicked: its deselect
    // passes no select check, and the mark would refuse its next click.
    requests.deselectMenuItem = [](const std::string& code, bool clearWhenMissing) {
        TMenuViewPresenter* presenter = GetMenuViewPresenter();
        menubar::TMenuBar* bar = presenter ? presenter->MenuBar() : nullptr;
        if (!bar) return false;
        menubar::TQoxMenuItem* item = FindLeftMenuItemByCode(bar->Menus(), code);
        if (item) item->SetSelected(false);
        else if (clearWhenMissing) bar->Menus().ClearSelection();
        return item != nullptr;
    };
    requests.hideTabBrowser = [] { webgate::HideBrowser(); };
    SetMainFrameRequests(std::move(requests));
    // The notice form gets its notices from the bulletin module (01001).
    TAppFrameWork::TBulletinCalls bulletins;
    bulletins.import = [](void* form, std::string& error) {
        TAppCompentMgr* mgr = GetAppCompentMgr();
        return mgr && mgr->ImportBulletin(form, error);
    };
    bulletins.popup = [](void* form, std::string& error, bool onlyNew) {
        TAppCompentMgr* mgr = GetAppCompentMgr();
        return mgr && mgr->PopupBulletin(form, error, onlyNew);
    };
    GetAppFrameWork().SetBulletinCalls(std::move(bulletins));
    SetReLoginHost(&g_wiringReLoginHost);
    InstallMainFrameMenus();
    // Every guide (the main window's, the login form's, the sub-application's)
    // finds a step's menu path in the menus' bars.
    guide::TFunNavigation::SetMenuPathLookup(menubar::LookUpMenuPath);
    guide::TGuideAuthoring::SetMenuPathAt(menubar::MenuPathAt);
    // A guide's web button opens its page in a browser window of the helper
    // program; its finish-and-close button ends the program through the
    // main window's own close, so the close-time steps still run.
    guide::TFunNavigation::SetWebOpener([](const std::string& url, const std::string& params) {
        if (!webgate::StartStandaloneHelper(false, url, webgate::IncMultiProcOptionText(params, false)))
            LogDebugText("向导：网页窗口未能打开 " + url);
    });
    guide::TFunNavigation::SetApplicationCloser([] {
        if (Tfrm_MainFrame* frame = CurrentMainFrameForm()) frame->CloseMainFrame(true);
        else QApplication::quit();
    });
    // Functions run through the container's execution by function code; the
    // container installs it with its view-host callbacks.
    basalt::FunctionRunner runner =
        FunctionRunnerOver([](const char* routine, const std::string& appCode, const std::string& funcCode,
                              std::string& params) {
            const TViewHostCallbacks& cb = GetViewHostCallbacks();
            // A caller that names the application runs the code as its function.
            if (!appCode.empty()) {
                if (cb.executeAppFuncCode) return cb.executeAppFuncCode(appCode, funcCode, params);
            } else if (cb.executeFuncCode) {
                return cb.executeFuncCode(funcCode, params);
            }
            LogDebugText(std::string(routine) + "[" + funcCode + "]: 容器未提供按功能代码执行");
            return -1;
        });
    // Pages and messages ask whether the installation declares a code.
    runner.isConfigured = [](const std::string& funcCode) {
        const TViewHostCallbacks& cb = GetViewHostCallbacks();
        return cb.knowsFuncCode && cb.knowsFuncCode(funcCode);
    };
    basalt::SetFunctionRunner(std::move(runner));
    LogDebugText("main frame exports: " + std::to_string(MainFrameExportCount()));
}

}  // namespace harrowport
