// Program entry and shut-down of the shell.
#include "portal/shell/app/program_entry.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <exception>
#include <mutex>

#include "platform/basalt/db.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/log.h"
#include "platform/winsys/process.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/text.h"
#include "portal/shell/agent/agent_helper.h"
#include "portal/shell/app/app_init_frame.h"
#include "portal/shell/app/startup_steps.h"
#include "portal/shell/asyncjobs/async_exec_process.h"
#include "portal/shell/eventbus/core_shared.h"
#include "portal/shell/eventbus/framework_debug_log.h"
#include "portal/shell/nettime/net_time_service.h"
#include "portal/shell/pubroutines/shell_env.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/splash/splash_status.h"
#include "portal/shell/startprogs/startup_apps.h"
#include "portal/shell/startup/process_routines.h"
#include "portal/shell/upkeep/close_jobs.h"

namespace harrowport {
namespace {

std::mutex g_entryMutex;
std::atomic<bool> g_entryCloseJobsDone{false};
// The main window's close was granted: the process ends as a terminated
// one, with -1.
std::atomic<bool> g_entryClosedByWindow{false};
constexpr int kEntryWindowCloseExitCode = -1;

void EntryDefaultExit() {
    // A refused start ends with its own status; the kill below ends with 0.
    if (const int status = ProgramExitStatus(); status != 0) {
        LogDebugText("Harrowport.ExitStatus:" + std::to_string(status));
        winsys::TerminateOwnProcess(status);
        return;
    }
    if (g_entryClosedByWindow) {
        LogDebugText("Harrowport.ExitStatus:" + std::to_string(kEntryWindowCloseExitCode));
        winsys::TerminateOwnProcess(kEntryWindowCloseExitCode);
        return;
    }
    const ProcessId pid = winsys::CurrentProcessId();
    if (!AdjustProcessPrivilege(pid, "SeDebugPrivilege"))
        LogDebugText("Harrowport.AdjustProcessPrivilege failed.Error:" + std::to_string(errno));
    const int waited = WaitForKillProcess(pid, 5000);
    if (waited != 0) LogDebugText("Harrowport.WaitForKillProcess failed.Error:" + std::to_string(waited));
    KillProcessByCmd(pid);
    LogDebugText("Harrowport.KillProcessByCmd");
}

TProgramExitRoutine& EntryExitRoutine() {
    static TProgramExitRoutine routine = EntryDefaultExit;
    return routine;
}

// Work that runs beside the shell and must not be cut off in the middle of
// a file: the start-up jobs and the background clean-up are waited for.
void EntryFinishBackgroundWork() {
    try {
        GetAsyncExecJobs().Finish();
        GetBackgroundAsyncCalls().Finish();
    } catch (...) {
    }
}

// The modules' end, which the exit routine would skip: the core library's
// finalization, the shared blocks, and the framework debug log's last line.
void EntryFinalizeModules() {
    try {
        FinalizeCoreLibrary();
        FinalizeSharedBlocks();
        CloseFrameworkDebugLog();
    } catch (...) {
    }
}

std::chrono::steady_clock::time_point& EntryStartClock() {
    static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

}  // namespace

void MarkProgramStart() { EntryStartClock() = std::chrono::steady_clock::now(); }

int64_t MsSinceProgramStart() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - EntryStartClock())
        .count();
}

bool EndsAtOnce(const std::string& commandLine) {
    const std::string lower = winsys::AsciiLower(commandLine);
    return lower.find("autorunwhenupdated=0") != std::string::npos && lower.find("pwdcrypted=1") != std::string::npos;
}

TProgramExitRoutine SetProgramExitRoutine(TProgramExitRoutine routine) {
    std::lock_guard<std::mutex> lock(g_entryMutex);
    TProgramExitRoutine previous = EntryExitRoutine();
    EntryExitRoutine() = routine ? std::move(routine) : TProgramExitRoutine(EntryDefaultExit);
    return previous;
}

void ClaimMainFormCloseJobs() {
    g_entryCloseJobsDone = true;
    g_entryClosedByWindow = true;
}

void RunCloseBackupJob() {
    LogDebugText("Harrowport.MainFormClose.DoAutoBackupOnClose");
    const int backup = DoAutoBackupOnClose();
    LogDebugText("Harrowport.MainFormClose.DoAutoBackupOnClose Result:" + std::to_string(backup));
}

void RunCloseStartPrograms() { DoExcAppOnStartup(kMomentMainFormClose); }

void RunCloseDatabaseJobs() {
    LogDebugText("Harrowport.MainFormClose.CloseAllDBConn");
    SplashStatus("正在关闭数据库，请勿强制终止软件 ...");
    try {
        basalt::CloseAllDBConn();
    } catch (...) {
        CloseSplash();
        throw;
    }
    CloseSplash();
    LogDebugText("FormCloseQuery 17");
    LogDebugText("Harrowport.MainFormClose.ClearOrvixportalTempDir");
    ClearOrvixportalTempDir();
}

void RunMainFormCloseJobs() {
    if (g_entryCloseJobsDone.exchange(true)) return;
    try {
        RunCloseBackupJob();
        // The portable device's records of merged companies and versions.
        WriteHZXXIni();
        WriteSubAppVerInfo();
        RunCloseStartPrograms();
        RunCloseDatabaseJobs();
    } catch (const std::exception& e) {
        LogDebugText(std::string("Harrowport.MainFormClose err :") + e.what());
    }
}

void RunFailedStartCleanup(const TProgramHooks& hooks) {
    CloseSplash();
    if (basalt::GetMainFrameDataVO()->getStringParameter("SendCopyDataMsgStr", "") != "1" &&
        hooks.closeHostHandleForm)
        hooks.closeHostHandleForm();
    LogDebugText("Harrowport.ClearOrvixportalTempDir");
    ClearOrvixportalTempDir();
    // The portable device's close call, as at a normal close but without the
    // signal of an ordered end: on the maker's device its mirror is backed up.
    LogDebugText("Harrowport.InvokeTavrinAPIOnClose");
    SignalSafeExit(false);
    LogDebugText("Harrowport.CloseAllDBConn");
    basalt::CloseAllDBConn();
    // Log lines are written through at once; there is nothing to release.
    LogDebugText("Harrowport.FreeOrvixLog");
    LogDebugText("Harrowport.AppInitFrame.InitSystem:not end");
}

void RunFinalBlock() {
    try {
        LogDebugText("Harrowport.AppInitFrame.FinallyApp");
        GetAppInitFrame().FinallyApp();
        EntryFinishBackgroundWork();
        EntryFinalizeModules();
        LogDebugText("Harrowport.TerminateProcess");
        TProgramExitRoutine routine;
        {
            std::lock_guard<std::mutex> lock(g_entryMutex);
            routine = EntryExitRoutine();
        }
        routine();
    } catch (...) {
    }
}

int RunHarrowport(const TProgramHooks& hooks) {
    // The tick the usage record measures the start-up from.
    StartupTimings timings = GetStartupTimings();
    timings.programStartTick = NetTimeTickCount();
    SetStartupTimings(timings);
    winsys::DebugOutput("+ [" + std::to_string(static_cast<long>(::gettid())) + "]主线程被 创建");
    try {
        if (GetAppInitFrame().InitSystem()) {
            agent::GetAgentHelper().StartAfterStartup();
            if (hooks.runLoop) hooks.runLoop();
        } else {
            RunFailedStartCleanup(hooks);
        }
    } catch (const std::exception& e) {
        LogDebugText(std::string("Harrowport err :") + e.what());
    } catch (...) {
        LogDebugText("Harrowport err : unknown");
    }
    RunFinalBlock();
    return ProgramExitStatus();
}

}  // namespace harrowport
