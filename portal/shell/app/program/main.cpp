// Harrowport, the portal shell program: decides whether it may start, wires
// the start-up areas to the program's GUI, runs the start-up and the loop,
// and ends through the shell's one exit routine.
#include <QApplication>
#include <string>
#include <vector>

#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "portal/kit/web_engine_context.h"
#include "portal/shell/app/program_entry.h"
#include "portal/shell/app/service_wiring.h"
#include "portal/shell/app/shell_gui.h"
#include "portal/shell/app/start_warmup.h"
#include "portal/shell/eventbus/core_shared.h"
#include "portal/shell/eventbus/framework_debug_log.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/webgate/browser_settings.h"

int main(int argc, char** argv) {
    harrowport::MarkProgramStart();
    std::vector<std::string> args(argv + 1, argv + argc);
    // Tested before anything is created or logged: an updater's restart with
    // an enciphered password ends here.
    if (harrowport::EndsAtOnce(winsys::JoinCommandLine(args))) return 0;

    // The fonts' configuration and the image plug-ins are made ready beside
    // the application object's construction: the splash's first text and
    // the main window's first picture wait on them otherwise.
    harrowport::TStartWarmup warmup(harrowport::QtImagePluginFolder());
    // The web engine's shared OpenGL context waits for the first page: the
    // login form needs none.
    kit::DeferWebEngineContext();
    harrowport::TShellApplication app(argc, argv);
    warmup.WaitFonts();
    // Every start, before the first form: the embedded browser's emulation
    // values for this program and the program folder's "Temp".
    harrowport::web::SetupBrowserEmulation(winsys::ExtractFileName(argv[0]));
    harrowport::web::CreateShellTempFolder();
    harrowport::SetShellArguments(args);
    std::vector<std::string> all(argv, argv + argc);
    harrowport::InitFrameworkDebugLog(all);
    harrowport::InitializeSharedBlocks();
    harrowport::InstallShellGui();
    harrowport::WireStartupServices();
    // Done by now; no thread of the start outlives it.
    warmup.Wait();

    harrowport::TProgramHooks hooks;
    hooks.runLoop = [] { harrowport::RunShellLoop(); };
    hooks.closeHostHandleForm = harrowport::CloseHostWindow;
    return harrowport::RunHarrowport(hooks);
}
