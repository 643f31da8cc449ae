// The single-instance check of the start-up controller.
#include "portal/shell/instance/app_is_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/orvixlib/orvix_process.h"
#include "platform/winsys/copydata_ipc.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/shell/startup/process_routines.h"

namespace harrowport {

namespace {

void RunLog(const std::string& text) { winsys::LogLine(winsys::LogLevel::Info, text); }

const char* BoolText(bool b) { return b ? "True" : "False"; }

bool OwnUserProcess(winsys::ProcessId pid) {
    struct stat st{};
    return pid > 1 && ::stat(("/proc/" + std::to_string(pid)).c_str(), &st) == 0 && st.st_uid == ::getuid();
}

// Another instance of this portal: a process of this user in this runtime
// folder. The mutex and the windows this check sees live there; a portal of
// another runtime folder cannot be told from a leftover and is left alone.
bool InstanceProcess(winsys::ProcessId pid) { return OwnUserProcess(pid) && winsys::SharesRuntimeFolder(pid); }

// "<pid>=<command line>" lines of ListProcessesByName, split.
winsys::ProcessId LinePid(const std::string& line, std::string* cmdLine = nullptr) {
    const auto eq = line.find('=');
    if (cmdLine) *cmdLine = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    try {
        return std::stoi(line.substr(0, eq));
    } catch (...) {
        return 0;
    }
}

}  // namespace

std::string NoInstanceProtectionMessage(const std::string& detail) {
    return "单实例保护无法建立（" + detail +
           "）：本用户没有可用的私有运行目录，或其中的文件不能加锁。为避免同时运行两份门户，程序不能启动。"
           "请检查 XDG_RUNTIME_DIR 所指目录或主目录的权限。";
}

std::string AppMutexName(const TAppIsRunEnv& env, int innerVersion, const std::string& frameCode) {
    if (env.MutexByPath == "1") {
        std::string folder;
        for (char c : env.ProgramFolder)
            if (c != '\\' && c != ':' && c != '.' && c != '/') folder += c;
        return frameCode + folder;
    }
    std::string number = env.MutexByPath == "2" ? env.AppNo : std::string();
    if (number.empty()) number = kDefaultAppNo;
    return frameCode + number + std::to_string(innerVersion);
}

bool IsLiveWindow(winsys::HWND h) {
    return h != 0 && (winsys::IsWindow(h) || winsys::PublishedWindowProcessId(h) != 0);
}

bool BringInstanceForward(winsys::HWND h) {
    if (winsys::IsWindow(h)) return winsys::ForceForegroundWindow(h);
    if (winsys::PublishedWindowProcessId(h) == 0) return false;
    return winsys::SendCopyDataToProcess(h, 0, kCopyDataActivateInstance, std::string_view("", 1), 3000) == 0;
}

bool TerminateOwnUserProcess(winsys::ProcessId pid) {
    if (pid == winsys::CurrentProcessId() || !OwnUserProcess(pid)) {
        RunLog("refused to end process " + std::to_string(pid) + ": not one of this user's other processes");
        return false;
    }
    return winsys::KillProcess(pid);
}

std::string TAppInstanceCheck::ExeName() const { return winsys::ExtractFileName(env_.ProgramPath); }

void TAppInstanceCheck::ReleaseMutex() {
    if (mutex_) mutex_->Release();
    mutex_.reset();
}

bool TAppInstanceCheck::CheckAppIsRun(int innerVersion, const std::string& frameCode) {
    RunLog("CheckAppIsRun begin...");
    // A record left by an ended run could name a window handle that a
    // process of today holds, this one included.
    shm_.PruneEndedRecords();
    const winsys::HWND known = shm_.GetMainAppHandle();
    bool running = IsLiveWindow(known);
    if (known != 0 && !running) {
        shm_.ClearCurMapParam();
        RunLog("OrvixShareMemory.ClearCurMapParam");
    }
    if (!env_.DlcsAppHandle.empty()) {
        shm_.SetOrvixShareMapParam("DLCS_apphandle", env_.DlcsAppHandle);
        RunLog("OrvixShareMemory.SetOrvixShareMapParam:" + env_.DlcsAppHandle);
        RunLog("OrvixShareMemory.GetOrvixShareMapParam(CONST_DATAVO_APPHANDLE):" +
               shm_.GetOrvixShareMapParam("DLCS_apphandle"));
    }
    bool existed = false;
    std::string error;
    mutex_ = winsys::NamedMutex::Create(AppMutexName(env_, innerVersion, frameCode), false, &existed, &error);
    if (!mutex_) {
        // Without the mutex a second portal could run on the same data.
        std::string why;
        if (winsys::RuntimeFolder(&why).empty()) error = why;
        RunLog("CheckAppIsRun: mutex err :" + error);
        if (env_.CloseSplash) env_.CloseSplash();
        if (env_.ShowMessage) env_.ShowMessage(NoInstanceProtectionMessage(error));
        return true;
    }
    if (!existed) mutex_->Wait(0);
    if (env_.CheckSwitchedOff) return false;

    bool result = running || existed;
    RunLog(std::string("CheckAppIsRun Result:") + BoolText(result));
    bool needContinue = true;
    if (result) {
        RunLog("CheckAppIsRun: CloseOtherHarrowport...");
        if (CloseOtherHarrowport(needContinue)) {
            RunLog("CheckAppIsRun: CloseOtherHarrowport false");
            return false;
        }
        RunLog(std::string("CheckAppIsRun: NeedContinue:") + BoolText(needContinue));
    }
    if (result && needContinue) {
        RunLog("开始检测门户进程是否在残留.");
        if (winsys::FindWindow(env_.MainFrameClass, "") || winsys::FindPublishedWindow(env_.MainFrameClass, "")) {
            RunLog("未发现当前环境中存在门户残留进程.");
        } else {
            RunLog("发现可疑残留进程,开始查找门户残留进程列表..");
            std::vector<std::string> list;
            ListProcessesByName(ExeName(), list);
            std::vector<winsys::ProcessId> own;
            for (const auto& line : list) {
                const auto pid = LinePid(line);
                if (pid != 0 && InstanceProcess(pid)) own.push_back(pid);
            }
            if (!own.empty()) {
                RunLog("发现门户进程中存在残留进程,正在执行强制结束进程列表操作.");
                for (auto pid : own) {
                    RunLog("开始 结束门户进程中存在残留进程 PID:[" + std::to_string(pid) + "]");
                    TerminateOwnUserProcess(pid);
                    winsys::WaitProcess(pid, 5000);
                    RunLog("完成 结束门户进程中存在残留进程 PID:[" + std::to_string(pid) + "]");
                }
                RunLog("发现门户进程中存在残留进程,且已全部结束");
                // The residual processes held the mutex; take it over now.
                if (mutex_) mutex_->Wait(0);
                return false;
            }
        }
        RunLog("CheckAppIsRun: do Active otherOrvixportal.");
        if (env_.AppWindow) winsys::SetWindowTitle(env_.AppWindow, "");
        // The process manager finds the running copy's window even before
        // that copy has written its record (between its mutex and its login).
        orvix::TProcessInfo other;
        winsys::HWND target = 0;
        if (orvix::BaseProcessMgr().getProcessInfo(ExeName(), other) && InstanceProcess(other.pid))
            target = other.window;
        RunLog("CheckAppIsRun:first hPreWindows :" + std::to_string(target));
        const winsys::HWND h = shm_.GetMainAppHandle();
        const winsys::HWND f = shm_.GetMainFormHandle();
        if (h != 0) {
            RunLog("CheckAppIsRun:iMainFormHandle:" + std::to_string(f));
            if (f != 0 && IsLiveWindow(f)) {
                RunLog("CheckAppIsRun:Find hPreWindows:" + std::to_string(f));
                target = f;
            } else if (target == 0 && IsLiveWindow(h)) {
                target = h;
            }
        }
        if (target != 0) {
            if (h != 0 && !Silent()) BringInstanceForward(f != 0 && IsLiveWindow(f) ? f : h);
            if (env_.SyncRequest) {
                if (env_.CloseSplash) env_.CloseSplash();
                RunLog("CheckAppIsRun: SendCopyDataMsgStr");
                if (env_.SetFrameValue) env_.SetFrameValue("SendCopyDataMsgStr", "1");
                const auto args = winsys::SplitCommandLine(env_.CommandLine);
                std::string first = args.size() > 1 ? args[1] : std::string();
                first = portal::SetParamListValue(first, "killProcess", std::to_string(winsys::CurrentProcessId()));
                first.push_back('\0');
                winsys::SendCopyData(target, env_.AppWindow, 3030, first);
            }
        }
    }
    RunLog(std::string("CheckAppIsRun end. Result:") + BoolText(result));
    return result;
}

bool TAppInstanceCheck::CloseOtherHarrowport(bool& needContinue) {
    bool result = true;
    needContinue = true;
    const bool silent = Silent();
    std::vector<std::string> list;
    if (!ListProcessesByName(ExeName(), list)) return true;
    bool alreadyClosed = false;
    for (const auto& line : list) {
        std::string cmdLine, info;
        const auto pid = LinePid(line, &cmdLine);
        if (!InstanceProcess(pid)) continue;  // another user's or runtime folder's portal is none of ours
        BuildProcessFileParams(cmdLine, info);
        RunLog("------ CloseOtherHarrowport GetOrvixShareMapParam:[" + shm_.GetCurMapRecord() + "]");
        const std::string recordHandle = shm_.GetOrvixShareMapParam("DLCS_apphandle");
        winsys::HWND other = 0;
        try {
            other = recordHandle.empty() ? 0 : std::stoull(recordHandle);
            if (other == 0) {
                const std::string fromInfo = portal::GetParamListValue(info, "apphandle");
                other = fromInfo.empty() ? 0 : std::stoull(fromInfo);
            }
        } catch (...) {
            other = 0;
        }
        RunLog("dwOtherAppHandle:" + recordHandle);
        const bool otherSilent = portal::GetParamListValue(info, "silence") == "1";
        if (!otherSilent && !silent) {
            result = false;
            continue;
        }
        if (otherSilent && silent &&
            winsys::SameText(portal::GetParamListValue(info, "ProcessFilePath"), env_.ProgramPath)) {
            result = false;
            continue;
        }
        if (!ConfirmCloseOther(alreadyClosed, pid, other, otherSilent, silent)) {
            result = false;
            needContinue = false;
            break;
        }
    }
    return result;
}

bool TAppInstanceCheck::ConfirmCloseOther(bool& alreadyClosed, winsys::ProcessId pid, winsys::HWND otherWindow,
                                          bool otherSilent, bool thisSilent) {
    auto ask = [&](const char* text) { return env_.Confirm ? env_.Confirm(text) : 0; };
    if (thisSilent) {
        if (!otherSilent) {
            if (ask("您正在使用本地客户端，使用汇算清缴风险守护工具会关闭本地客户端，请确保数据保存后再进行切换，是否立即切换？") != 1) {
                if (env_.CloseHostHandleForm) env_.CloseHostHandleForm();
                return false;
            }
            alreadyClosed = true;
        }
    } else {
        if (!otherSilent) return true;
        if (IsLiveWindow(otherWindow)) {
            if (!alreadyClosed &&
                ask("您正在使用Vimbo助手的汇算清缴风险守护工具，启动客户端会关闭工具，可能会引起未保存数据的丢失，建议保存后再进行切换，是否立即切换") != 1) {
                if (env_.CloseHostHandleForm) env_.CloseHostHandleForm();
                return false;
            }
            if (winsys::IsWindow(otherWindow)) winsys::PostMessage(otherWindow, winsys::WM_CLOSE, 0, 0);
            alreadyClosed = true;
        }
    }
    if (pid != 0) TerminateOwnUserProcess(pid);
    return true;
}

}  // namespace harrowport
