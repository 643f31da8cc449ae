// Basalt's configuration access over winsys INI files: sub-application
// folders (registered or under AppComs) and their system configuration.
#include "platform/basalt/config.h"

#include <map>
#include <mutex>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace basalt {
namespace {
// Turns a sub-application code into a folder and derives that sub-application's INI file paths
// from it. The sub-application functions all go through GetSubAppPath, so a folder registered with
// SetSubAppPath redirects system and user configuration together. The registered folders are the
// only state kept here, shared under one mutex, and each INI call builds its own IniFile.
// Registration has to come before the lookups that should see it, since paths already returned do
// not change.
std::mutex g_mutex;
std::map<std::string, std::string> g_subAppPaths;  // upper-case code -> folder
}  // namespace

std::string GetSubAppPath(const std::string& appCode) {
    // Answered before the map is consulted, so a folder registered under an empty code has no
    // effect.
    if (appCode.empty()) return winsys::InstallRoot();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_subAppPaths.find(winsys::AsciiUpper(appCode));
        // The folder is copied into the return value while the lock is still held, so a later
        // SetSubAppPath cannot change it under the caller.
        if (it != g_subAppPaths.end()) return it->second;
    }
    // The code keeps the caller's spelling here, unlike the upper-cased map key, which matters on
    // a case-sensitive file system.
    return winsys::ToNativePath(winsys::InstallRoot() + "AppComs/" + appCode) + "/";
}

void SetSubAppPath(const std::string& appCode, const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::string f = folder;
    // Callers append file names directly, so "/data/crm" is stored as "/data/crm/". An empty
    // folder stays empty and makes the derived paths relative.
    if (!f.empty() && f.back() != '/') f += '/';
    g_subAppPaths[winsys::AsciiUpper(appCode)] = f;
}

std::string ReadIniValueStr(const std::string& file, const std::string& section, const std::string& key,
                            const std::string& def) {
    return winsys::IniFile(file).ReadString(section, key, def);
}

int ReadIniValueInt(const std::string& file, const std::string& section, const std::string& key, int def) {
    return winsys::IniFile(file).ReadInteger(section, key, def);
}

bool WriteIniValueStr(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) {
    return winsys::IniFile(file).WriteString(section, key, value);
}

bool WriteIniValueInt(const std::string& file, const std::string& section, const std::string& key, int value) {
    return winsys::IniFile(file).WriteInteger(section, key, value);
}

std::string GetSubAppSysConfigParam(const std::string& appCode, const std::string& section,
                                    const std::string& key, const std::string& def) {
    return winsys::IniFile(GetSubAppPath(appCode) + "SysConfig.ini").ReadString(section, key, def);
}

std::string GetAppPath() { return winsys::InstallRoot(); }

std::string GetSubAppSysConfigFile(const std::string& appCode) { return GetSubAppPath(appCode) + "SysConfig.ini"; }

std::string GetSubAppUserPath(const std::string& appCode) { return GetSubAppPath(appCode) + "UserData/"; }

std::string GetSubAppUserConfigFile(const std::string& appCode) {
    return GetSubAppUserPath(appCode) + "UserConfig.ini";
}

std::string GetSubAppUserConfigParam(const std::string& appCode, const std::string& section,
                                     const std::string& key, const std::string& def) {
    return winsys::IniFile(GetSubAppUserConfigFile(appCode)).ReadString(section, key, def);
}

bool SetSubAppUserConfigParam(const std::string& appCode, const std::string& section, const std::string& key,
                              const std::string& value) {
    std::string file = GetSubAppUserConfigFile(appCode);
    // UserData may not exist before the first write, so the folder is created ahead of the file.
    winsys::ForceDirectories(winsys::ExtractFileDir(file));
    return winsys::IniFile(file).WriteString(section, key, value);
}

std::string GetSubAppCommonUserConfigFile(const std::string& appCode) { return GetSubAppUserConfigFile(appCode); }

std::string GetCommonUserConfigParam(const std::string& section, const std::string& key, const std::string& def) {
    // The empty code makes GetSubAppPath return the installation folder, which leads to the common
    // file.
    return GetSubAppUserConfigParam("", section, key, def);
}

bool SetCommonUserConfigParam(const std::string& section, const std::string& key, const std::string& value) {
    return SetSubAppUserConfigParam("", section, key, value);
}

std::string GetSubAppIndividuationParam(const std::string& appCode, const std::string& key, const std::string& def) {
    return GetSubAppSysConfigParam(appCode, "individuation", key, def);
}

// Built without GetSubAppPath, so a folder registered for "Main" does not move this file.
std::string GetSysConfigFile() { return winsys::ToNativePath(winsys::InstallRoot() + "AppComs/Main/SysConfig.ini"); }

std::string GetSysConfigParam(const std::string& section, const std::string& key, const std::string& def) {
    return winsys::IniFile(GetSysConfigFile()).ReadString(section, key, def);
}

}  // namespace basalt
