// The shell's one entry for showing an address outside the sub-application
// views: the tab browser on a host panel of the main frame, a modal pop-up
// browser window, or the user's default web browser (xdg-open).
#pragma once
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace harrowport::web {

class TBrowserManager;

// Modes of TBrowseControl::ShowURL.
inline constexpr int kShowInTabBrowser = 10;
inline constexpr int kShowInPopup = 20;
inline constexpr int kShowInSystemBrowser = 30;

class TBrowseControl {
public:
    TBrowseControl();
    ~TBrowseControl();
    // Mode 10 tab browser on the host panel, 20 pop-up window, 30 default web
    // browser; other modes do nothing. False when nothing could be shown.
    bool ShowURL(const std::string& url, int mode, const std::string& params, const std::string& caption);
    void HideBrowser();
    // Closes every page of the tab browser (when it exists).
    void ResetBrowserManager();
    void SetHostControl(QWidget* host);
    QWidget* HostControl() const;
    TBrowserManager* BrowserManager() const { return manager_.get(); }
    // Opens the address with the desktop's default browser: xdg-open with
    // the address as its one argument (never a command line). False when the
    // address is no http(s) address or the opener cannot be started.
    bool OpenInSystemBrowser(const std::string& url);

private:
    struct Host;
    std::unique_ptr<Host> host_;
    std::unique_ptr<TBrowserManager> manager_;
};

// The process's one browse control; a given host becomes its host control.
TBrowseControl& GetBrowseControl(QWidget* host = nullptr);
void FreeBrowseControl();

// The argument vector the default-browser opener runs (program first).
std::vector<std::string> SystemBrowserCommand(const std::string& url);

// A modal pop-up browser window ("浏览", "width"/"height" of the parameter
// text, 939 x 581 by default); true when it closed with OK.
bool ShowPopupBrowser(const std::string& url, const std::string& caption, const std::string& params);

}  // namespace harrowport::web
