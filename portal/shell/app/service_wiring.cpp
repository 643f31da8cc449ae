// The program's wiring of the start-up steps.
#include "portal/shell/app/service_wiring.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/frame_version.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_state.h"
#include "portal/common/param_list.h"
#include "portal/shell/app/app_init_frame.h"
#include "portal/shell/cloud/cloud_runs.h"
#include "portal/shell/cloud/cloud_service.h"
#include "portal/shell/cloud/file_ver_store.h"
#include "portal/shell/app/mainframe_wiring.h"
#include "portal/shell/app/portal_companies.h"
#include "portal/shell/app/program_entry.h"
#include "portal/shell/app/server_mend.h"
#include "portal/shell/app/shell_diff_frame.h"
#include "portal/shell/app/shell_gui.h"
#include "portal/shell/app/startup_steps.h"
#include "portal/shell/asyncjobs/async_exec_process.h"
#include "portal/shell/bridge/app_compent_mgr.h"
#include "portal/shell/bridge/login_flow.h"
#include "portal/shell/difference/area_differences.h"
#include "portal/shell/pubroutines/usage_records.h"
#include "portal/shell/startprogs/startup_apps.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/main_frame.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/upkeep/install_checks.h"
#include "portal/shell/upkeep/orvix_io_dll.h"
#include "portal/shell/webgate/web_gate.h"

namespace harrowport {
namespace {

std::unique_ptr<IMainFrameWindow> g_wiringMainFrame;
// The automatic-login values of step 28, completed for the company selection.
TAutoLoginValues g_wiringLogin;

}  // namespace

void WireStartupServices() {
    WireMainFrame();
    WirePortalSide();
    GetAppFrameWork().MendServerConnection = MendServerConnectionAtStart;
    GetAppFrameWork().DoFirstDiffer = [] {
        TAppInitFrame& init = GetAppInitFrame();
        init.MarkTime();
        const bool result = doFirstDiffer(GetShellDiffFrame());
        StartupTimings timings = GetStartupTimings();
        timings.doFirstDiffTime = init.ElapsedSinceMark();
        SetStartupTimings(timings);
        return result;
    };
    GetAppFrameWork().InitChangesSunApp = [] { return InitChangesSunApp(GetShellDiffFrame()); };
    // A cloud store of a sub-application whose connections are not open yet
    // has the container open them.
    ::cloud::SetSubAppInitializer([](const std::string& code) {
        std::string error;
        if (!GetAppContainer().OpenAppConnections(code, error)) ::cloud::CloudLog(code + "连接打开失败：" + error);
    });
    // No device library ships: a sub-application's connection text (for the
    // repair of its damaged database) comes from its own connection
    // configuration, the first connection, as the repair reads its type.
    SetConnectionTextStandIn([](const std::string&, const std::string& appCode, std::string& connection) {
        const auto connections = GetAppContainer().AppConnections(appCode);
        if (connections.empty()) return false;
        const basalt::ADOConInfo& c = connections.front();
        connection = portal::SetParamListValue(portal::SetParamListValue("", "Data Source", c.path),
                                               "JET OLEDB:Database Password", c.key);
        return true;
    });
    // Each company's sub-applications back up through their file version
    // stores; the exit backup and the run helpers serve the cloud checks.
    ::cloud::SetCloudVersionStoreFactory(::cloud::MakeFileVerStore);
    ::cloud::InstallCloudRuns();
    TStartupServices& s = GetAppInitFrame().Services();
    s.LoadBaseAppContainerInfo = [](std::string& error) {
        // The edition the company selection branches on: [StaticInfo] AppType
        // of OrvixStatic.cfg, the single-company edition "10" without one.
        std::string edition = orvix::GetOrvixStaticParam("AppType", "10").substr(0, 5);
        basalt::SetAppVerTypeCode(edition.empty() ? "10" : edition);
        return GetAppContainer().LoadBaseAppContainerInfo(error);
    };
    s.LoadAppContainerInfo = [](int initValue, std::string& error) {
        GetAppContainer().FrameInnerVer = GetPortalVerType(orvix::GetAppPath());
        // The module library reads it from the runtime (gsFrameInnerVer).
        basalt::SetFrameInnerVer(GetAppContainer().FrameInnerVer);
        if (!GetAppContainer().LoadAppContainerInfo(std::to_string(initValue), error)) return false;
        // The portal's product code and inner version go into the cookie
        // file, where the pages of the installation read them.
        GetAppFrameWork().WriteProductInfo();
        return true;
    };
    s.LoadSubAppInfo = [](std::string& error) { return GetAppContainer().LoadSubAppInfo(error); };
    s.RegisterProductFiles = [] { GetAppContainer().RegisterProductFiles(); };
    // The pages of an open web show form and dialog load again (nothing
    // while no page was shown: the browsers' library is not loaded then).
    s.ModuleWebReLoadProc = [](bool) { webgate::ModuleWebReLoad(); };

    s.LoadMainDBConnect = [](std::string& error) { return GetAppFrameWork().LoadMainDBConnect(error); };
    s.LoadMessagesProc = [](std::string& error) { return GetAppFrameWork().LoadMessagesProc(error, nullptr); };
    s.CreateMainForm = []() -> winsys::HWND {
        TMainFrameHooks hooks;
        // The clerk is asked before the window closes, unless the program
        // runs silently for another one.
        hooks.closeQuery = [] {
            if (basalt::GetMainFrameDataVO()->getStringParameter("DLCS_silence", "") == "1") return true;
            const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
            constexpr int kYesNoQuestion = 0x24;
            constexpr int kIdYes = 6;
            return basalt::InforMsgA(101001, main ? main->appCode : std::string(), "", kYesNoQuestion) == kIdYes;
        };
        // The window's close is the program's one close sequence, its jobs
        // at their places in it; the loop ends after it.
        hooks.releaseInstance = [] {
            ClaimMainFormCloseJobs();
            GetAppInitFrame().CloseInstanceMutex();
        };
        hooks.backupOnClose = [] { RunCloseBackupJob(); };
        hooks.closeStartPrograms = [] { RunCloseStartPrograms(); };
        hooks.onClose = [] {
            RunCloseDatabaseJobs();
            QCoreApplication::quit();
        };
        g_wiringMainFrame = CreateMainFrame(hooks);
        if (auto* frame = dynamic_cast<Tfrm_MainFrame*>(g_wiringMainFrame.get()))
            frame->OnInitDone = [] {
                PortalHomeShown();
                LogDebugText("Harrowport.MainFrameHomeShown [" + std::to_string(MsSinceProgramStart()) + "ms]");
                // A restore asked for at the last close that was not made.
                if (const std::string notice = TakeUnfinishedRestoreNotice(); !notice.empty()) {
                    LogDebugText("Harrowport.UnfinishedRestore: " + notice);
                    QTimer::singleShot(0, [notice] {
                        constexpr int kMbIconWarning = 0x30;
                        basalt::InfoMsgBox(notice, kMbIconWarning);
                    });
                }
            };
        GetAppFrameWork().SetMainFrame(g_wiringMainFrame.get());
        return g_wiringMainFrame ? g_wiringMainFrame->Handle() : 0;
    };
    s.InitMainFrame = [](bool firstStart, std::string& error) {
        return GetAppFrameWork().InitMainFrame(g_wiringMainFrame.get(), firstStart, error);
    };
    s.StartDefaultLoad = [] {
        if (auto* frame = dynamic_cast<Tfrm_MainFrame*>(g_wiringMainFrame.get())) frame->StartDefaultLoad(15);
    };
    s.BringMainFormForward = [] {
        // The main window comes forward once it was shown; before the login
        // it is not built yet and stays hidden. A form standing over it or
        // in its place (the login form, a dialog) comes in front.
        if (g_wiringMainFrame && !g_wiringMainFrame->IsClosed() && g_wiringMainFrame->IsMainFrameVisible())
            g_wiringMainFrame->BringToFront();
        if (QWidget* form = QApplication::activeModalWidget()) {
            if (form->isMinimized()) form->showNormal();
            form->raise();
            form->activateWindow();
        }
    };
    GetShellDiffFrame().frameInnerVer = [] { return GetAppContainer().FrameInnerVer; };
    GetShellDiffFrame().loadMessages = [](const std::vector<std::string>& codes, std::string& error) {
        return GetAppFrameWork().LoadMessagesProc(error, &codes);
    };

    s.InitSubModelParameter = [](std::string& error) { return GetAppCompentMgr()->InitSubModelParameter(error); };
    s.UpdateOrvixData = [](std::string& error) { return GetAppCompentMgr()->UpdateOrvixData(error); };
    s.BuildLoginParams = [] { return BuildAutoLoginParams(g_wiringLogin); };
    s.LoadLoginForm = [](std::string& params, std::string& error) {
        return GetAppCompentMgr()->LoadLoginForm(params, error);
    };
    s.LoadInitProc = [](std::string& result, const std::string& params, std::string& error) {
        return GetAppCompentMgr()->LoadInitProc(result, params, error);
    };
    s.InitGlobalUserInfo = [](std::string& params, std::string& error) {
        return GetAppCompentMgr()->InitGlobalUserInfo(params, error);
    };
    s.CompleteCompanyParams = [](std::string& params, const std::string& realNsrsbh) {
        CompleteSelectCompanyParams(params, g_wiringLogin, realNsrsbh);
    };
    s.FrameLoadSelectCompany = [](std::string& params, std::string& error) {
        return FrameLoadSelectCompany(params, error);
    };
    s.InitGlobalCompanyInfo = [](std::string& params, std::string& error) {
        return GetAppCompentMgr()->InitGlobalCompanyInfo(params, error);
    };
    s.DoSyncHZPersonAccount = [] { GetAppCompentMgr()->DoSyncHZPersonAccount(); };
    s.LoadDefaultAutoBakSetting = [] { GetAppCompentMgr()->LoadDefaultAutoBakSetting(); };
    // A view's automatic backup settings (Basalt's SetAutoDBSaveRestoreEx)
    // are the module library's to save.
    basalt::SetAutoDBSaveRestoreRoutine([](const std::string& params, std::string& message) {
        return GetAppCompentMgr()->SetAutoDbSaveRestore(params, message);
    });
    basalt::SetAutoDBSaveRestoreReader([](std::string& params, std::string& message) {
        return GetAppCompentMgr()->GetAutoDbSaveRestore(params, message);
    });
    GetShellDiffFrame().reInitAppNetConfig = [] {
        std::string error;
        if (!GetAppCompentMgr()->ReInitAppNetConfig(error)) LogDebugText("ReInitAppNetConfig:" + error);
    };

    // What other areas read of the container's records.
    auto dbRecords = [] {
        std::vector<TStartupSubAppDb> records;
        for (const std::string& code : basalt::GetALLSubAppCodeList())
            records.push_back({code, basalt::GetSubAppPath(code), basalt::GetSubAppUserPath(code), {}});
        return records;
    };
    SetStartupSubAppDbSource(dbRecords);
    // The transfer tool's agency comes from the module library's company service.
    SetStartupAgencySource([](bool personal, TStartupAgency& agency) {
        TAppCompentMgr::TAgencySummary summary;
        if (!GetAppCompentMgr()->GetAgencySummary(personal, summary)) return false;
        agency = {summary.mobile, summary.companyCount};
        return true;
    });
    SetChangeDbcRecords(dbRecords);
    SetProductVersionsReader([] {
        ProductVersions versions;
        if (const basalt::SubAppInfo* main = basalt::GetMainFrameInfo())
            versions.push_back({main->productCode, main->version});
        for (const std::string& code : basalt::GetALLSubAppCodeList())
            if (const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(code))
                versions.push_back({info->productCode, info->version});
        return versions;
    });
    SetSwitchAppCodes(
        [] {
            const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
            return main ? main->appCode : std::string();
        },
        [] {
            const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
            return micro ? micro->appCode : std::string();
        });

    ConnectModuleMessagesToMainFrame();

    SetMainWindowCloser([] {
        if (g_wiringMainFrame && !g_wiringMainFrame->IsClosed()) {
            // A shut-down of the program is not a user's close request: it
            // ends the program even while a sub-application loads.
            SetMainCloseEnabled(true);
            g_wiringMainFrame->CloseMainFrame(true);
        } else {
            RunMainFormCloseJobs();
            QCoreApplication::quit();
        }
    });
}

// The host window of a portal embedded in another program's window; this
// shell always runs as a top-level program, so there is none to close.
void CloseHostWindow() {}

}  // namespace harrowport
