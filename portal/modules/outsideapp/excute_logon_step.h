// The window script of an outside desktop program's login: its steps find
// the program's windows (top-level by caption and class, child by class,
// depth and place, or by text) and type the outside user's code, name and
// password into them, enter the further login fields and click, on the
// desktop's real windows (deskwin). TLogonScript is the script on one
// desktop; TExcuteLogonStep its own thread, which the desktop login starts
// and which is freed once it has ended. The password is typed, never logged.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/deskwin/desktop.h"
#include "portal/modules/outsideapp/trd_config.h"
#include "portal/modules/proc/orvix_thread.h"

namespace keelhub {

using DesktopOpener = std::function<std::unique_ptr<deskwin::Desktop>(std::string& error)>;

// A window class against a step's class pattern: a leading "%" asks for the
// end, a trailing one for the start, both for any place; without one the
// class equals or contains the pattern. Letter case and outer blanks do not
// count; an empty pattern matches nothing.
bool ClassMatches(std::string_view className, std::string_view pattern);

// The program of a configured path among the running processes: one of the
// same file name, and of them the one of the same full path when there is
// one; its main window on the desktop (none without a desktop).
struct TRunningProgram {
    bool running = false;
    int pid = 0;
    deskwin::WindowId mainWindow = 0;
};
TRunningProgram FindRunningProgram(deskwin::Desktop* desktop, const std::string& entrypath);

// What a step finds: the top-level window and the window it types into.
struct TStepTarget {
    deskwin::WindowId top = 0, target = 0;
};

class TLogonScript {
public:
    // Copies of the steps, the further login fields and the user; the
    // program already ran when the login found it running.
    TLogonScript(const T3rdPartConfig& config, const TUserLoginparms& user, bool alreadyRan);
    ~TLogonScript();
    TLogonScript(const TLogonScript&) = delete;
    TLogonScript& operator=(const TLogonScript&) = delete;

    // Asked between pauses: true ends the run early.
    std::function<bool()> stopped;

    void Attach(deskwin::Desktop& desktop) { d_ = &desktop; }
    // The whole run: the tries of waiting for a step's window and running
    // the steps, each run of the steps holding the named mutex of the
    // application's first window. `runnerId` goes into the log tag.
    void Run(const std::string& runnerId);

    // Finds the step's windows; `pauseMs` is slept before a child search.
    TStepTarget FindTarget(const TSysLoginStep& step, int pauseMs);
    // Enters the text into the window as `inputType` says; false when it
    // did not arrive as typed.
    bool EnterText(deskwin::WindowId window, const std::string& text, int inputType);
    // One step with its three attempts; true when its command was done.
    bool RunStep(const TSysLoginStep& step);

    const std::string& Tag() const { return tag_; }

private:
    bool Pause(int ms);
    bool WaitForAnyStepWindow();
    TStepTarget WaitForTarget(const TSysLoginStep& step);
    bool Command(const TSysLoginStep& step, const TStepTarget& target);
    bool Check(deskwin::WindowId window, const std::string& wanted);
    deskwin::WindowId ClassSearch(const std::string& pattern, bool withProcess);
    deskwin::WindowId NthWindow(deskwin::WindowId top, int depth, int index,
                                const std::function<bool(deskwin::WindowId)>& matches);

    deskwin::Desktop* d_ = nullptr;
    std::vector<TSysLoginStep> steps_;
    TOtherLoginparm fields_[3];
    TUserLoginparms user_;
    std::string appName_, entrypath_, tag_;
    bool alreadyRan_ = false, bringToFront_ = false;
    int waitMs_ = 0;
    int sameWindowCount_ = 0;
    std::string lastClass_;
};

class TExcuteLogonStep : public portal::TOrvixThread {
public:
    TExcuteLogonStep(const T3rdPartConfig& config, const TUserLoginparms& user, bool alreadyRan,
                     DesktopOpener openDesktop);
    ~TExcuteLogonStep() override;

    // Starts the runner on its own thread; it is freed once it has ended
    // (at the next start, or when the library unloads).
    static void Start(std::unique_ptr<TExcuteLogonStep> runner);
    // Ends every runner and waits for them, as the library's unload does;
    // tests call it between cases.
    static void StopAll();

protected:
    void Execute() override;

private:
    TLogonScript script_;
    DesktopOpener openDesktop_;
    std::atomic<bool> ended_{false};
};

}  // namespace keelhub
