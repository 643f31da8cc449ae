// The device folder of the device stand-ins (see header).
#include "platform/tavrindev/tavrin_folder.h"

#include <cstdlib>
#include <cstring>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace tavrindev {

std::string DeviceFolder() {
    std::string folder;
    if (const char* env = std::getenv("CORVANE_TAVRIN_DIR"); env && *env) {
        folder = env;
    } else {
        std::string cfg = winsys::InstallRoot() + "AppComs/Main/SysConfig.ini";
        if (winsys::FileExists(cfg)) folder = winsys::IniFile(cfg).ReadString("Tavrin", "DeviceFolder", "");
        if (!folder.empty()) folder = winsys::ToNativePath(folder);
    }
    if (folder.empty()) return {};
    if (folder.back() != '/') folder += '/';
    return winsys::DirectoryExists(folder + "Tavrin") ? folder : std::string();
}

std::string StaticInfo(const std::string& key, const std::string& def) {
    std::string dev = DeviceFolder();
    std::string cfg = dev + "Tavrin/TavrinStatic.cfg";
    if (dev.empty() || !winsys::FileExists(cfg)) return def;
    return winsys::IniFile(cfg).ReadString("TavrinInfo", key, def);
}

std::string TaxpayerFile() {
    std::string dev = DeviceFolder();
    return dev.empty() ? std::string() : dev + "Tavrin/Taxpayers.json";
}

bool PutReply(void* buffer, size_t size, const std::string& text) {
    if (!buffer || size == 0) return false;
    char* out = static_cast<char*>(buffer);
    if (text.size() + 1 > size) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace tavrindev
