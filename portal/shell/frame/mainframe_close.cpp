// The main window's guarded close sequence: whether closing is allowed, the
// device's CA backup, the freeing of the hosted views, the close-time
// reminder of the company, the companion browsers' end, the safe-exit signal
// and the program's close jobs.
#include <QCloseEvent>
#include <QCoreApplication>
#include <sys/stat.h>
#include <unistd.h>

#include "portal/common/param_list.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/lumaskin/controls.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "portal/common/products.h"
#include "portal/shell/agent/agent_helper.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/frame/mainframe_env_update.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/startup/process_routines.h"
#include "portal/shell/upkeep/close_jobs.h"

namespace harrowport {

namespace {

// The classroom instance that the close always leaves running, and the one it
// ends unless the configuration keeps online help open.
constexpr char kCloseKeptClassRoom[] = "96E2FA7F-236D-43AE-B3D0-41F836BB95C8_";
constexpr char kCloseHelpClassRoom[] = "E55A2A36-0191-4C1B-BE4F-E03922D22BD4_";
// The display text of the reminder's browser window.
constexpr char kCloseReminderDisplay[] =
    "Title=;HideNativate=1;OpenMode=3;HideHeadBar=0;HideWebBoarder=1;HidePageControl=1;HideToolBar=1;group=JDQTX";
// The user configuration keeps the reminder's address per company (its
// taxpayer number) in this section.
constexpr char kCloseReminderSection[] = "JDQTXWhenCloseURL";

// The companion browser's processes of this user whose arguments carry the
// group text and none of the exclusions.
std::vector<int> CloseOwnBrowserProcesses(const std::string& path, const std::string& include,
                                          const std::vector<std::string>& excludes) {
    std::vector<int> found;
    for (const winsys::ProcessEntry& e : winsys::ListProcesses()) {
        struct stat st {};
        if (::stat(("/proc/" + std::to_string(e.pid)).c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;
        if (winsys::GetProcessFilePath(e.pid) != path) continue;
        const std::string cmd = winsys::GetProcessCmdLine(e.pid);
        if (cmd.find(include) == std::string::npos) continue;
        bool excluded = false;
        for (const std::string& x : excludes) excluded = excluded || cmd.find(x) != std::string::npos;
        if (!excluded) found.push_back(e.pid);
    }
    return found;
}

// How many reminder browsers the close ends at most, and how long it waits
// for each to end before it gives up on the rest.
constexpr int kCloseMaxReminders = 64;
constexpr int kCloseReminderEndMs = 1000;

// Whether the ended process is gone; a child left unreaped has no program
// file any more.
bool CloseAwaitEnd(winsys::ProcessId pid) {
    for (int waited = 0; waited < kCloseReminderEndMs; waited += 10) {
        if (winsys::GetProcessFilePath(pid).empty()) return true;
        ::usleep(10 * 1000);
    }
    return false;
}

std::string CloseCurrentNsrsbh() {
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    return company ? company->getStringParameter("QYSBH", "") : std::string();
}

}  // namespace

bool Tfrm_MainFrame::CloseMainFrame(bool quiet) {
    if (closed_) return true;
    quietClose_ = quiet;
    const bool result = close();
    quietClose_ = false;
    return result;
}

bool Tfrm_MainFrame::CheckCloseAllowed() {
    LogDebugText("FormCloseQuery 0");
    if (!IsMainCloseEnabled()) return false;
    LogDebugText("FormCloseQuery 1");
    if (!quietClose_ && hooks_.closeQuery && !hooks_.closeQuery()) return false;
    return true;
}

void Tfrm_MainFrame::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (!CheckCloseAllowed()) {
        event->ignore();
        return;
    }
    closed_ = true;
    event->accept();
    RunCloseSequence();
}

bool Tfrm_MainFrame::RunJDQTXWhenClose(const std::string& params) {
    LogDebugText("begin Tfrm_MainFrame.RunJDQTXWhenClose ");
    bool result = true;
    try {
        const std::string nsrsbh = CloseCurrentNsrsbh();
        const std::string url = orvix::GetIndividuationValue("ShowJDQTXWhenClose", "0") == "1" && !nsrsbh.empty()
                                    ? basalt::GetCommonUserConfigParam(kCloseReminderSection, nsrsbh, "")
                                    : std::string();
        if (!url.empty()) {
            if (orvix::GetIndividuationValue("ShowClientBtnInDQTX", "1") != "1") {
                std::string path = orvix::GetAppPath();
                path = winsys::ReplaceAll(winsys::ReplaceAll(path, " ", "%20"), "\\", "//");
                std::string text = params;
                text = portal::SetParamListValue(text, "act", "6");
                text = portal::SetParamListValue(text, "Title", "#blank");
                text = portal::SetParamListValue(text, "framecode", orvix::GetFrameAppCode());
                text = portal::SetParamListValue(text, "CorvaneClassRoomMutex", kCloseKeptClassRoom + path);
                text = portal::SetParamListValue(text, "LearnURL", url);
                text = portal::SetParamListValue(text, "ICO", "#blank");
                // The classroom program takes the whole text as its command line.
                const std::string program = portal::FindProgramFile(orvix::GetAppPath() + "Tutorvale.exe");
                if (!program.empty()) {
                    std::string why;
                    if (winsys::StartProcess(program, {text}, orvix::GetAppPath(), &why) < 0) {
                        LogDebugText("ShellExecute Err File:[" + program + "],Cmd:[" + text + "],LastErr:[" + why + "]");
                        result = false;
                    }
                }
            } else {
                const TMainFrameRequests& r = GetMainFrameRequests();
                if (!r.multiProcBrowser) {
                    LogDebugText("Tfrm_MainFrame.RunJDQTXWhenClose err :程序未提供多进程浏览器");
                    result = false;
                } else if (!r.multiProcBrowser(url, kCloseReminderDisplay)) {
                    LogDebugText("Tfrm_MainFrame.RunJDQTXWhenClose err :提醒页面未能打开");
                    result = false;
                }
            }
            // The reminder is shown once.
            if (result) basalt::SetCommonUserConfigParam(kCloseReminderSection, nsrsbh, "");
        }
    } catch (const std::exception& e) {
        LogDebugText(std::string("Tfrm_MainFrame.RunJDQTXWhenClose err :") + e.what());
        result = false;
    }
    LogDebugText("end Tfrm_MainFrame.RunJDQTXWhenClose");
    return result;
}

void Tfrm_MainFrame::CloseOnlineHelpProcesses() {
    // Only this user's companion browsers of this frame code, never the
    // always-kept classroom instance.
    const std::string path = portal::CompanionBrowserProgram();
    if (path.empty()) return;
    std::vector<std::string> excludes{std::string("CorvaneClassRoomMutex=") + kCloseKeptClassRoom};
    if (orvix::GetIndividuationValue("CloseOnlineHelp", "0") != "1")
        excludes.push_back(std::string("CorvaneClassRoomMutex=") + kCloseHelpClassRoom);
    for (int pid : CloseOwnBrowserProcesses(path, "group=CorvaneClassRoom;framecode=" + orvix::GetRealFrameCode(),
                                            excludes))
        winsys::KillProcess(pid);
    // The close-time reminders are this program's own children; those
    // another portal opened stay.
    for (int n = 0; n < kCloseMaxReminders; ++n) {
        winsys::ProcessId pid = 0;
        if (!FindChildProcess(path, pid, "group=JDQTX", winsys::CurrentProcessId(), "")) break;
        if (!TerminateProcessById(pid) || !CloseAwaitEnd(pid)) break;
    }
}

void Tfrm_MainFrame::RunCloseSequence() {
    // Each step is guarded: a failing step is logged and the later ones
    // still run, so the databases are always closed.
    auto step = [](const char* line, const std::function<void()>& fn) {
        LogDebugText(line);
        try {
            fn();
        } catch (const std::exception& e) {
            LogDebugText(std::string(line) + " err :" + e.what());
        } catch (...) {
            LogDebugText(std::string(line) + " err");
        }
    };
    auto hook = [](const std::function<void()>& fn) {
        if (fn) fn();
    };
    LogDebugText("FormCloseQuery 1.1 ");
    step("CloseInstanceMutex", [this, &hook] { hook(hooks_.releaseInstance); });
    LogDebugText("FormCloseQuery 1.1 ");
    step("FormCloseQuery 2", [this] {
        std::vector<std::string> codes;
        for (size_t i = 1; i < tabs_.size(); ++i) codes.push_back(tabs_[i]->FuncCode);
        EndUsageOnClose(codes);
    });
    step("FormCloseQuery 3", [this] { TavrinAppCABackOnClose(handle_); });
    // The cloud steps run only where a cloud store is configured: retry an
    // opening that could not be done at login, then the exit backup.
    const bool cloudConfigured = ::cloud::CloudBackupConfigured();
    step("FormCloseQuery 4", [cloudConfigured] {
        if (cloudConfigured) ::cloud::CheckAndAutoEnableCloud();
    });
    step("FormCloseQuery 5", [cloudConfigured] {
        if (cloudConfigured) ::cloud::RunExitCloudBackup();
    });
    step("FormCloseQuery 6", [] {
        const TViewHostCallbacks& cb = GetViewHostCallbacks();
        if (cb.freeSubAppViews) cb.freeSubAppViews();
        else LogDebugText("FreeSubAppViews: 容器未提供子应用视图的释放");
    });
    // The backup at close, while everything it may ask about still stands.
    step("FormCloseQuery 7", [this, &hook] { hook(hooks_.backupOnClose); });
    step("FormCloseQuery 9", [] { WriteHZXXIni(); });
    step("FormCloseQuery 10", [this] {
        WriteSubAppVerInfo();
        RunJDQTXWhenClose("");
    });
    step("FormCloseQuery 10.1", [this] {
        // DoMyDestory: closing must not activate pages any more.
        pcWindows->ChangeEventAttached = false;
        CloseAllFormTabs();
        CloseOnlineHelpProcesses();
    });
    step("FormCloseQuery 11", [this] {
        QCoreApplication::processEvents();
        closing_ = true;
        tm_LoadDefault->stop();
        tmrcheckSvrTime->stop();
        tmrTime->stop();
    });
    step("FormCloseQuery 12", [] { agent::GetAgentHelper().CloseAgentIfShown(); });
    step("FormCloseQuery 13", [this, &hook] { hook(hooks_.closeStartPrograms); });
    step("FormCloseQuery 14", [] {
        if (auto env = orvix::GetOrvixEnvUpdateObject(); env && EnvUpdateEnabled()) env->Close();
    });
    step("FormCloseQuery 15", [] { SignalSafeExit(true); });
    // The program's last jobs: the database connections and the temporary
    // folders.
    step("FormCloseQuery 16", [this, &hook] { hook(hooks_.onClose); });
    step("FormCloseQuery 18", [] {
        const std::string nsrsbh = CloseCurrentNsrsbh();
        if (!nsrsbh.empty()) basalt::SetCommonUserConfigParam("Login", "Nsrsbh", nsrsbh);
    });
}

}  // namespace harrowport
