// The start-up controller's single-instance check: the named mutex of the
// installation, frame code and inner version, the running instance's record
// in the shared block, leftovers of a crashed portal, and bringing the
// running instance forward. Only processes of this user are ever ended.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/winsys/named_mutex.h"
#include "platform/winsys/process.h"
#include "platform/winsys/window.h"
#include "portal/shell/instance/orvix_share_memory.h"

namespace harrowport {

inline constexpr char kDefaultAppNo[] = "{3A415AA9-54F5-4333-91DB-82284E9B3194}";
// Copy-data code a second start sends to the running instance's published
// window when that window lives in another process: "come to the front".
inline constexpr uintptr_t kCopyDataActivateInstance = 1365;

// What the check needs of the start-up controller and the run-time package.
struct TAppIsRunEnv {
    std::string ProgramFolder;  // with trailing separator
    std::string ProgramPath;    // full path of the program file
    std::string CommandLine;    // the whole command line (first argument after the program is used for 3030)
    std::string MutexByPath;    // [individuation] MutexByPath, else the static parameter
    std::string AppNo;          // static parameter "AppNo"
    std::string DlcsAppHandle;  // "DLCS_apphandle" of the main-frame value bag
    bool SyncRequest = false;   // "DLCS_SyncSvr" or "DLCS_SyncTavrin" is "1"
    bool CheckSwitchedOff = false;  // command-line parameter CHKAPPRUN is "1"
    winsys::HWND AppWindow = 0;     // this process's application window
    std::string MainFrameClass = "Tfrm_MainFrame";  // class of a running portal's main window
    bool (*IsSilenceMode)() = nullptr;
    // The run-time package's confirmation box; 1 confirms.
    std::function<int(const std::string& text)> Confirm;
    std::function<void()> CloseHostHandleForm;
    std::function<void()> CloseSplash;
    std::function<void(const std::string& name, const std::string& value)> SetFrameValue;
    // The run-time package's information box.
    std::function<void(const std::string& text)> ShowMessage;
};

// The mutex name: MutexByPath "1": frame code + the folder without "\", ":"
// and "."; otherwise frame code + AppNo (mode "2"; else the default) + the
// inner version.
std::string AppMutexName(const TAppIsRunEnv& env, int innerVersion, const std::string& frameCode);

// The message of a start that cannot protect itself (detail: why the mutex
// could not be made).
std::string NoInstanceProtectionMessage(const std::string& detail);

// A window handle names a live window: of this process, or a published
// window of a running process of this user.
bool IsLiveWindow(winsys::HWND h);
// Brings a window forward: a window of this process directly, another
// process's published window by asking it (kCopyDataActivateInstance).
bool BringInstanceForward(winsys::HWND h);
// Ends a process only when it runs as this user and is not this process.
bool TerminateOwnUserProcess(winsys::ProcessId pid);

class TAppInstanceCheck {
public:
    TAppInstanceCheck(TOrvixShareMemory& shm, TAppIsRunEnv env) : shm_(shm), env_(std::move(env)) {}

    // True when this process must end: another instance serves this start,
    // or no private runtime folder lets the mutex exist (the message is
    // shown then; the portal never runs unprotected). Records of ended
    // processes are pruned from the shared block first.
    bool CheckAppIsRun(int innerVersion, const std::string& frameCode);
    bool CloseOtherHarrowport(bool& needContinue);
    bool ConfirmCloseOther(bool& alreadyClosed, winsys::ProcessId pid, winsys::HWND otherWindow, bool otherSilent,
                           bool thisSilent);

    // The single-instance mutex, kept until FinallyApp releases it.
    std::unique_ptr<winsys::NamedMutex>& Mutex() { return mutex_; }
    void ReleaseMutex();

private:
    bool Silent() const { return env_.IsSilenceMode && env_.IsSilenceMode(); }
    std::string ExeName() const;

    TOrvixShareMemory& shm_;
    TAppIsRunEnv env_;
    std::unique_ptr<winsys::NamedMutex> mutex_;
};

}  // namespace harrowport
