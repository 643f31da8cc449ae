#include "subapp/views/pierdeck/settings/app_mode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "contracts/services/user_config.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"

namespace pierdeck::settings {

namespace fs = std::filesystem;

namespace {

std::string LauncherPath(const std::string& folder) {
    return folder.empty() ? std::string() : (fs::path(folder) / kLauncherName).string();
}

}  // namespace

DesktopFolders ConfiguredDesktopFolders() {
    auto cfg = globalvars::GetUserConfig();
    const char* home = std::getenv("HOME");
    const std::string userDefault = home && *home ? (fs::path(home) / "Desktop").string() : std::string();
    return {cfg->ReadUserValue("SysConfig", "CommonDesktopFolder", ""),
            cfg->ReadUserValue("SysConfig", "DesktopFolder", userDefault)};
}

bool LauncherExists(const DesktopFolders& folders) {
    std::error_code ec;
    for (const std::string& f : {folders.common, folders.user})
        if (!f.empty() && fs::is_regular_file(LauncherPath(f), ec)) return true;
    return false;
}

bool StartsMultiCompany(const std::string& storedMode, bool launcherExists) {
    if (storedMode.empty()) return launcherExists;
    return storedMode != kAppModeSingle;
}

std::string LauncherText(const std::string& programFolder) {
    const std::string target = winsys::IncludeTrailingSlash(programFolder) + "Ledgerdock_SH";
    return "[Desktop Entry]\nType=Application\nName=Quellmark\nComment=Quellmark\nExec=\"" + target +
           "\"\nPath=" + programFolder + "\nIcon=" + target + "\nTerminal=false\n";
}

bool CreateLauncher(const DesktopFolders& folders, const std::string& programFolder, std::string& message) {
    const std::string folder = folders.common.empty() ? folders.user : folders.common;
    if (folder.empty()) {
        message = "未设置桌面文件夹，无法生成快捷方式。";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = LauncherPath(folder), temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << LauncherText(programFolder);
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            message = "桌面快捷方式生成失败：" + path;
            return false;
        }
    }
    fs::permissions(temp, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        message = "桌面快捷方式生成失败：" + path;
        return false;
    }
    return true;
}

bool DeleteLaunchers(const DesktopFolders& folders, std::string& message) {
    for (const std::string& f : {folders.common, folders.user}) {
        if (f.empty()) continue;
        std::error_code ec;
        const std::string path = LauncherPath(f);
        if (fs::exists(path, ec) && !fs::remove(path, ec)) {
            message = "桌面快捷方式删除失败：" + path;
            return false;
        }
    }
    return true;
}

bool SaveAppMode(bool multi, const std::string& programFolder, std::string& message) {
    svcbase::MethodTrace trace("TfrmAppModeSet.btnSaveClick");
    message.clear();
    const DesktopFolders folders = ConfiguredDesktopFolders();
    if (multi ? !CreateLauncher(folders, programFolder, message) : !DeleteLaunchers(folders, message)) {
        svcbase::LogMessage("[TfrmAppModeSet.btnSaveClick]" + message);
        return false;
    }
    if (!globalvars::GetUserConfig()->WriteUserValue("SysConfig", "AppMode", multi ? kAppModeMulti : kAppModeSingle)) {
        message = "应用模式保存失败。";
        return false;
    }
    return true;
}

}  // namespace pierdeck::settings
