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
#include <vector>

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
    std::vector<std::string> files;
    try {
        // A folder that cannot be read maps nothing: Qt reports it when it looks.
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code kind;
            if (it->path().extension() == ".so" && it->is_regular_file(kind)) files.push_back(it->path().string());
        }
    } catch (const std::exception&) {
        return;
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        // Qt's later load of the same file takes this mapping; one that
        // does not load here fails the same way there, where it is reported.
        ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
}

std::string QtImagePluginFolder() {
    return (QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats")).toStdString();
}

}  // namespace harrowport
