// The start's warm-up thread: fontconfig's configuration and the image
// plug-ins' mapping, done beside the application object's construction.
#include "portal/shell/app/start_warmup.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <QLibraryInfo>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace harrowport {

TStartWarmup::TStartWarmup(std::string imagePluginFolder) {
    try {
        thread_ = std::thread([this, folder = std::move(imagePluginFolder)] { Run(folder); });
    } catch (const std::system_error&) {
        // No thread: the window's thread does this work when it needs it,
        // as it did before.
        fontsRead_.set_value();
    }
}

TStartWarmup::~TStartWarmup() { Wait(); }

void TStartWarmup::WaitFonts() {
    if (fontsReadFuture_.valid()) fontsReadFuture_.wait();
}

void TStartWarmup::Wait() {
    if (thread_.joinable()) thread_.join();
}

void TStartWarmup::Run(const std::string& folder) {
    // Parses the configuration files and loads the font caches once for
    // the process; Qt's font database finds it done.
    FcInit();
    fontsRead_.set_value();
    if (folder.empty()) return;
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".so" && entry.is_regular_file(ec)) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        // Qt's later load of the same file takes this mapping; one that
        // does not load here fails the same way there, where it is reported.
        if (::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) mapped_.push_back(file);
    }
}

std::string QtImagePluginFolder() {
    return (QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats")).toStdString();
}

}  // namespace harrowport
