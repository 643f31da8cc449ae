// The shell's main window as the framework and the start-up see it, and the
// one factory that makes it: a bare top-level window until the full main
// window takes its place through SetMainFrameFactory.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/winsys/window.h"

namespace harrowport {

// Copy-data code that asks the running portal's window to come forward (a
// second start sends it).
inline constexpr uintptr_t kCopyDataBringToFront = 1365;
// Class name under which the main window's message handle is registered.
inline constexpr const char kMainFrameClassName[] = "Tfrm_MainFrame";

// What the program hands the window: the close sequence belongs to the
// program, the window only triggers it.
struct TMainFrameHooks {
    // Asked before the window closes, unless the close is quiet
    // (CloseMainFrameQuietly); false keeps the window open. Empty: close.
    std::function<bool()> closeQuery;
    // The program's close jobs, each called once at its place in the
    // window's close, from inside its close handling. Once the close is
    // granted: the single-instance lock is given up. Before anything is torn
    // down: the backup at close. After the windows: the start-up programs of
    // the close (a restore the clerk asked for among them).
    std::function<void()> releaseInstance;
    std::function<void()> backupOnClose;
    std::function<void()> closeStartPrograms;
    // Last, after the safe-exit signal: the databases close and the
    // temporary folders go; it may quit the loop but must leave freeing the
    // window to whoever made it, after the loop.
    std::function<void()> onClose;
};

class IMainFrameWindow {
public:
    virtual ~IMainFrameWindow() = default;
    // The window's message handle (published, so another process of this
    // user can send it copy-data).
    virtual winsys::HWND Handle() const = 0;
    virtual std::string Caption() const = 0;
    virtual int Width() const = 0;
    virtual void ShowMainFrame() = 0;
    virtual bool IsMainFrameVisible() const = 0;
    // Restores, raises and activates the window.
    virtual void BringToFront() = 0;
    // Closes the window (closeQuery first unless quiet); true when it closed.
    virtual bool CloseMainFrame(bool quiet) = 0;
    virtual bool IsClosed() const = 0;
    // The status bar text and the bottom company label.
    virtual void SetAppStatusBarText(const std::string& text) = 0;
    virtual std::string AppStatusBarText() const = 0;
    virtual void SetBottomCompanyText(const std::string& text) = 0;
    virtual std::string BottomCompanyText() const = 0;
    // The banner's company label and industry text; a window without a
    // banner keeps them for its caller only.
    virtual void SetBannerCompanyText(const std::string& text) = 0;
    virtual std::string BannerCompanyText() const = 0;
    virtual void SetIndustryText(const std::string& text) = 0;
    virtual std::string IndustryText() const = 0;
    // The current company's name and industry for the banners that show
    // them (the Brisavel banner's title and industry).
    virtual void SetBannerCompany(const std::string& name, const std::string& industry) = 0;
    virtual void SetFootLogoVisible(bool visible) = 0;
    // The QWidget behind the window, for Qt callers (null without one).
    virtual void* NativeWidget() const = 0;
};

using TMainFrameFactory = std::function<std::unique_ptr<IMainFrameWindow>(const TMainFrameHooks& hooks)>;

// Replaces the factory; an empty one restores the bare window.
void SetMainFrameFactory(TMainFrameFactory factory);
// Makes the main window through the current factory (on the GUI thread; a
// QApplication must exist). The window is hidden until ShowMainFrame.
std::unique_ptr<IMainFrameWindow> CreateMainFrame(const TMainFrameHooks& hooks);
// The bare window: caption GetAppTitle ("Mirova" by default), kBareWidth x
// kBareHeight, a status bar; answers copy-data kCopyDataBringToFront.
std::unique_ptr<IMainFrameWindow> CreateBareMainFrame(const TMainFrameHooks& hooks);
inline constexpr int kBareWidth = 1024;
inline constexpr int kBareHeight = 700;

// The main window made last and not yet destroyed; null when none.
IMainFrameWindow* GetMainFrame();
// A window made without the factory announces itself, and every window
// withdraws itself when destroyed (only when it is still the current one).
void RegisterMainFrame(IMainFrameWindow* window);
void ForgetMainFrame(IMainFrameWindow* window);

// Lets the Qt event loop of the calling (GUI) thread deliver the window
// messages and copy-data queued for it. Idempotent.
void InstallQtMessagePump();

}  // namespace harrowport
