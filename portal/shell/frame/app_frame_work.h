// The main-frame framework TAppFrameWork: binds the main window to the
// run-time package, opens the portal's database, loads the message tables,
// keeps the status bar and company labels current and clears the main-frame
// context before a re-login.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/winsys/process.h"
#include "portal/shell/frame/main_frame.h"

namespace harrowport {

// Main-frame values that survive a re-login (ResetMainFrameContext), in order.
const std::vector<std::string>& MainFrameKeepList();

// "app#view" or "view" into its application code and view ID; an empty view
// ID empties the code too. True when the view ID is not empty.
bool SplitDefaultView(const std::string& text, std::string& appCode, std::string& viewId);

class TAppFrameWork {
public:
    // The own process's id (step 1 of the start-up fills it).
    winsys::ProcessId ProcessId = 0;

    // Binds the window (gsMainFrameHandle), refreshes the status bar and
    // shows it unless in silent mode. Always true.
    bool InitMainFrame(IMainFrameWindow* mainFrame, bool firstStart, std::string& error);
    // Opens the base application's connections; a server that cannot be
    // reached is offered to MendServerConnection first. False with the
    // message.
    bool LoadMainDBConnect(std::string& error);
    // Loads the message file of each listed sub-application (all, then the
    // base application, when codes is null). False at the first failure.
    bool LoadMessagesProc(std::string& error, const std::vector<std::string>* codes = nullptr);
    // Opens the default sub-application (the main frame's when empty) and its
    // default view; a failed start leaves no current sub-application and
    // shows the container's message once.
    void LoadDefaultSubApp(const std::string& appCode);
    // Records the caption the banner's channel gives the application; no
    // banner yet, so the caption stays as given.
    void SetMenuCaptionForApp(const std::string& appCode, std::string& caption);
    void RefreshStatusBar();
    void ShowCompanyName(const std::string& text);
    // Clears the current function and sub-application and every main-frame
    // value not on the keep list. Always true (error holds 101038's text).
    bool ResetMainFrameContext(std::string& error);
    // Closes the main window without the close question; errors swallowed.
    void CloseMainFrameQuietly();
    // "ZONECODE" without its first character, else "XZQHDM", else the
    // static parameter "AreaCode".
    void GetAreaCode(std::string& areaCode);
    // [AppInfo] PortalProductCode and gdsVer into the cookie file.
    void WriteProductInfo();
    void ShowIndustry();
    // The notice form and the bulletin module's two calls, which the program
    // installs (without them the calls answer false with a message).
    struct TBulletinCalls {
        std::function<bool(void* form, std::string& error)> import;
        std::function<bool(void* form, std::string& error, bool onlyNew)> popup;
    };
    void SetBulletinCalls(TBulletinCalls calls) { bulletinCalls_ = std::move(calls); }
    bool ImportBulletinToForm(std::string& error);
    // With [RunParameter] AffichePopupNewRec = "1": the new notices.
    void PopupNewBulletins(IMainFrameWindow* mainFrame, std::string& error);
    // The notice form floating over the main window with the module's
    // notices; false with the module's reason when it put none there.
    bool ShowBulletinForm(IMainFrameWindow* mainFrame, std::string& error, bool onlyNew);
    // A docked notice form follows the main window.
    void AlignBulletinForm();
    // The faster of two servers by a 4,000 ms connection test on port 80;
    // the first unless only the second answers or the second is faster.
    void ChooseFasterServer(const std::string& first, const std::string& second, std::string& chosen);

    // The main window bound by InitMainFrame (null before or after close).
    IMainFrameWindow* MainFrame() const { return mainFrame_; }
    void SetMainFrame(IMainFrameWindow* mainFrame) { mainFrame_ = mainFrame; }
    // The connection test ChooseFasterServer uses (elapsed milliseconds out);
    // replaceable in tests.
    using TConnectTest = std::function<bool(const std::string& server, const std::string& port, int timeoutMs,
                                            int64_t& elapsedMs)>;
    void SetConnectTest(TConnectTest test) { connectTest_ = std::move(test); }
    // The run-time package's silent mode; by default the start parameter
    // "DLCS_silence" of the main-frame values is "1".
    std::function<bool()> IsSilenceMode;
    // Asked when the base application's server cannot be reached at start,
    // with the reason: true for another try (the settings read again),
    // false to end the start.
    std::function<bool(const std::string& reason)> MendServerConnection;
    // The start-up's first area difference, run while the container loads
    // the base application's information; the program installs it (the
    // difference host lives with the start-up).
    std::function<bool()> DoFirstDiffer;
    // Brings the sub-applications an installation added while the shell runs
    // up to date (connections, differences, messages, upgrade check).
    std::function<bool()> InitChangesSunApp;
    // Menu captions recorded per application code (SetMenuCaptionForApp).
    std::string MenuCaption(const std::string& appCode) const;

private:
    IMainFrameWindow* mainFrame_ = nullptr;
    TConnectTest connectTest_;
    std::vector<std::pair<std::string, std::string>> captions_;
    TBulletinCalls bulletinCalls_;
};

// The process-wide framework, created on first request. The program ends
// through its exit routine with it in place; FreeAppFrameWork is a seam only
// tests need, to start each case afresh.
TAppFrameWork& GetAppFrameWork();
// Frees the framework; a seam for tests between cases (the program keeps it
// until it ends).
void FreeAppFrameWork();

}  // namespace harrowport
