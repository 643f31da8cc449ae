// The start-up controller: InitSystem runs the numbered start-up steps in
// their fixed order, logs each step's duration and stops at the first step
// that fails; FinallyApp lets the single-instance mutex go at the end.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/winsys/window.h"

namespace harrowport {

// What the steps call of the container, the main-frame framework and the
// module-library bridge. The program wires them; a member left empty makes
// its step fail with a "…未提供" message (or, for a step whose result is not
// used, log that it is not provided).
struct TStartupServices {
    // Container: base information (step 2), application information with
    // the installation check's value (18), sub-application records (19),
    // product registration (37) and the web reload (46).
    std::function<bool(std::string& error)> LoadBaseAppContainerInfo;
    std::function<bool(int initValue, std::string& error)> LoadAppContainerInfo;
    std::function<bool(std::string& error)> LoadSubAppInfo;
    std::function<void()> RegisterProductFiles;
    std::function<void(bool)> ModuleWebReLoadProc;
    // Main-frame framework: the main database (22), the message tables (23),
    // the main window (27; answers its handle), its initialisation (45) and
    // the start of its default-view load (46).
    std::function<bool(std::string& error)> LoadMainDBConnect;
    std::function<bool(std::string& error)> LoadMessagesProc;
    std::function<winsys::HWND()> CreateMainForm;
    std::function<bool(bool firstStart, std::string& error)> InitMainFrame;
    std::function<void()> StartDefaultLoad;
    // Brings the main window forward (a second start asked for it).
    std::function<void()> BringMainFormForward;
    // Module-library bridge and login.
    std::function<bool(std::string& error)> InitSubModelParameter;
    std::function<bool(std::string& error)> UpdateOrvixData;
    std::function<std::string()> BuildLoginParams;
    std::function<bool(std::string& params, std::string& error)> LoadLoginForm;
    std::function<bool(std::string& result, const std::string& params, std::string& error)> LoadInitProc;
    std::function<bool(std::string& params, std::string& error)> InitGlobalUserInfo;
    // Appends the company-selection part to the login text (realNsrsbh: the
    // initialisation guide's "RealNsrsbh", may be empty).
    std::function<void(std::string& params, const std::string& realNsrsbh)> CompleteCompanyParams;
    std::function<bool(std::string& params, std::string& error)> FrameLoadSelectCompany;
    std::function<bool(std::string& params, std::string& error)> InitGlobalCompanyInfo;
    std::function<void()> DoSyncHZPersonAccount;
    // The second area difference with the company's area code (step 41).
    std::function<bool(const std::string& params)> DoSecondDiffer;
    std::function<void()> LoadDefaultAutoBakSetting;
};

class TAppInitFrame {
public:
    TAppInitFrame();
    ~TAppInitFrame();
    TAppInitFrame(const TAppInitFrame&) = delete;
    TAppInitFrame& operator=(const TAppInitFrame&) = delete;

    // Runs the steps; true when all succeeded and the message loop may run.
    // A shut-down requested meanwhile (the server date check) stops it.
    bool InitSystem();
    // Releases ownership of the single-instance mutex (the handle is kept
    // until CloseInstanceMutex).
    void FinallyApp();
    void CloseInstanceMutex();
    // Publishes the current operator, company and application window in
    // this installation's record of the shared block (start-up, re-login,
    // company change, copy-data 1364). False (logged) when it was not written.
    bool WriteLoginRecord();
    // The current company's area differences and crypt types: each company
    // that becomes current brings its own (start-up, re-login, company
    // change; the fast switch sets up the crypt types only).
    void DoCompanySecondDiffer();
    void InitCurCompanyCryptType();
    // Stores the operator's login time for the next login's welcome line
    // (start-up and re-login); the user data keeps the one before it.
    void StampLastLogin();

    void MarkTime();
    uint32_t ElapsedSinceMark() const;

    TStartupServices& Services() { return services_; }
    // The main window created by step 27; 0 before.
    winsys::HWND MainWindow() const { return mainWindow_; }
    // The hidden application window published in the shared block (step 30);
    // a second start asks it to bring the portal forward.
    winsys::HWND AppWindow() const { return appWindow_; }
    // The last step-time line written (for diagnostics).
    const std::string& LastStep() const { return lastStep_; }

private:
    struct Impl;
    bool Step(const std::string& line);
    // The start is refused with the reason (RefuseToRun); answers false.
    bool Refuse(const std::string& reason);
    // A step of the clerk's login, guide or company choice: an empty error is
    // the clerk's cancel, which ends quietly; any other error is a refusal.
    bool StopWith(const std::string& error);
    // A step the clerk has no part in: its failure is always a refusal, with
    // a text of its own when the step gave none.
    bool RefuseStep(const std::string& error, const char* what);
    bool RunSteps();

    TStartupServices services_;
    std::unique_ptr<Impl> d_;
    winsys::HWND mainWindow_ = 0;
    winsys::HWND appWindow_ = 0;
    uint32_t mark_ = 0;
    std::string lastStep_;
};

// The controller of the process, created on first use.
TAppInitFrame& GetAppInitFrame();
// A seam only tests need: the program ends through its exit routine with the
// controller in place; tests free it between cases.
void FreeAppInitFrame();

}  // namespace harrowport
