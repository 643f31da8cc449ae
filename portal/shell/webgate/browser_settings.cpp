// The browser settings of the start (see browser_settings.h).
#include "portal/shell/webgate/browser_settings.h"

#include "platform/winsys/keystore.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace harrowport::web {

int EmulationValueForVersion(const std::string& versionText) {
    std::string major = versionText.substr(0, versionText.find('.'));
    int64_t v = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(major), v)) return 8000;
    if (v == 8) return 8000;
    if (v == 9) return 9000;
    if (v == 10) return 10000;
    return v < 10 ? 8000 : 9000;
}

bool SetupBrowserEmulation(const std::string& programFileName) {
    using winsys::Hive;
    namespace ks = winsys::keystore;
    std::string version = ks::ReadString(Hive::LocalMachine, "Software\\Microsoft\\Internet Explorer", "Version")
                              .value_or("");
    int value = EmulationValueForVersion(version);
    bool written = false;
    auto writeIfDiffers = [&](const std::string& key) {
        int64_t cur = ks::ReadInteger(Hive::LocalMachine, key, programFileName).value_or(0);
        if (cur != value && ks::WriteInteger(Hive::LocalMachine, key, programFileName, value)) written = true;
    };
    const std::string base = "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\";
    writeIfDiffers(base + "FEATURE_BROWSER_EMULATION");
    const std::string wow = "Software\\Wow6432Node\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl";
    if (ks::CreateKey(Hive::LocalMachine, wow)) writeIfDiffers(wow + "\\FEATURE_BROWSER_EMULATION");
    for (const char* feature : {"FEATURE_ZONE_ELEVATION", "FEATURE_DISABLE_NAVIGATION_SOUNDS"}) {
        if (!ks::ValueExists(Hive::LocalMachine, base + feature, programFileName) &&
            ks::WriteInteger(Hive::LocalMachine, base + feature, programFileName, 1))
            written = true;
    }
    return written;
}

int GetIEMajorVersion() {
    using winsys::Hive;
    namespace ks = winsys::keystore;
    const char* key = "Software\\Microsoft\\Internet Explorer\\Version Vector";
    if (!ks::CreateKey(Hive::LocalMachine, key)) return 0;
    std::string ie = ks::ReadString(Hive::LocalMachine, key, "IE").value_or("");
    int64_t v = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(ie.substr(0, ie.find('.'))), v)) return 8;
    return static_cast<int>(v);
}

std::string GetSharedBrowserFolder() {
    return winsys::ToNativePath(winsys::WindowsFolder().substr(0, 2) + "\\Corvane\\CommonFiles\\Ceflib\\Browser\\");
}

bool CreateShellTempFolder() { return winsys::ForceDirectories(winsys::JoinPath(winsys::ExeDir(), "Temp")); }

}  // namespace harrowport::web
