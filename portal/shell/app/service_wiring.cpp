// The program's wiring of the start-up steps.
#include "portal/shell/app/service_wiring.h"

#include <QCoreApplication>
#include <memory>

#include "platform/orvixlib/orvix_state.h"
#include "portal/shell/app/app_init_frame.h"
#include "portal/shell/app/program_entry.h"
#include "portal/shell/app/shell_diff_frame.h"
#include "portal/shell/app/shell_gui.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/main_frame.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/upkeep/install_checks.h"

namespace harrowport {
namespace {

std::unique_ptr<IMainFrameWindow> g_wiringMainFrame;

}  // namespace

void WireStartupServices() {
    TStartupServices& s = GetAppInitFrame().Services();
    s.LoadBaseAppContainerInfo = [](std::string& error) { return GetAppContainer().LoadBaseAppContainerInfo(error); };
    s.LoadAppContainerInfo = [](int initValue, std::string& error) {
        GetAppContainer().FrameInnerVer = GetPortalVerType(orvix::GetAppPath());
        return GetAppContainer().LoadAppContainerInfo(std::to_string(initValue), error);
    };
    s.LoadSubAppInfo = [](std::string& error) { return GetAppContainer().LoadSubAppInfo(error); };
    s.RegisterProductFiles = [] { GetAppContainer().RegisterProductFiles(); };
    s.ModuleWebReLoadProc = [](bool flag) { ModuleWebReLoadProc(flag); };

    s.LoadMainDBConnect = [](std::string& error) { return GetAppFrameWork().LoadMainDBConnect(error); };
    s.LoadMessagesProc = [](std::string& error) { return GetAppFrameWork().LoadMessagesProc(error, nullptr); };
    s.CreateMainForm = []() -> winsys::HWND {
        TMainFrameHooks hooks;
        // The window's close is the program's one close sequence; the loop
        // ends after it.
        hooks.onClose = [] {
            RunMainFormCloseJobs();
            QCoreApplication::quit();
        };
        g_wiringMainFrame = CreateMainFrame(hooks);
        GetAppFrameWork().SetMainFrame(g_wiringMainFrame.get());
        return g_wiringMainFrame ? g_wiringMainFrame->Handle() : 0;
    };
    s.InitMainFrame = [](bool firstStart, std::string& error) {
        return GetAppFrameWork().InitMainFrame(g_wiringMainFrame.get(), firstStart, error);
    };
    s.BringMainFormForward = [] {
        if (g_wiringMainFrame && !g_wiringMainFrame->IsClosed()) g_wiringMainFrame->BringToFront();
    };
    GetShellDiffFrame().frameInnerVer = [] { return GetAppContainer().FrameInnerVer; };
    GetShellDiffFrame().loadMessages = [](const std::vector<std::string>& codes, std::string& error) {
        return GetAppFrameWork().LoadMessagesProc(error, &codes);
    };

    SetMainWindowCloser([] {
        if (g_wiringMainFrame && !g_wiringMainFrame->IsClosed()) {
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
