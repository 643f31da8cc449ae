// Upcrane: converts the installation it lies in into the multi-company
// edition and starts the front end again. It takes no arguments.
#include <QApplication>
#include <cstdlib>
#include <stdexcept>

#include "platform/winsys/paths.h"
#include "tools/upgrade/hot_collect.h"
#include "tools/upgrade/upcrane_splash.h"
#include "tools/upgrade/upgrade_log.h"
#include "tools/upgrade/upgrade_run.h"

int main(int argc, char** argv) {
    // Without a display the run goes on, with its progress in the log only.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string folder = winsys::ExeDir();
    try {
        upcrane::TLogger log(folder, "Upcrane");
        upcrane::SplashWindow splash;
        upcrane::RunParts parts;
        parts.makeReporter = [&](const std::string& root) {
            // No environment updater ships with the installation: the record
            // is logged and its sending reported as failed.
            return std::make_unique<upcrane::THotCollect>(root, log, &splash, nullptr);
        };
        parts.makeDevice = [](const std::string& root) { return upcrane::LoadInstallationDevice(root); };
        parts.pump = [] { QApplication::processEvents(); };
        upcrane::RunUpcrane(folder, log, parts);
    } catch (const std::exception&) {
        // The log folder cannot be made: nothing can be reported.
    }
    return 0;
}
