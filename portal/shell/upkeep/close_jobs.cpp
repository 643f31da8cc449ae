// Close-time jobs: the automatic backup goes through the module library's
// export by name, as at every close; temporary folders go with the tree
// removal of the shell's utilities.
#include "portal/shell/upkeep/close_jobs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <vector>

#include "contracts/portal/tavrin_device.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/module.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/named_event.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/common/shell_utils.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/upkeep/install_checks.h"

namespace harrowport {

namespace {

std::mutex g_closeEnvMutex;
TCloseJobsEnv g_closeEnv;

TCloseJobsEnv CloseEnv() {
    std::lock_guard<std::mutex> lock(g_closeEnvMutex);
    return g_closeEnv;
}

bool OnTavrin5() {
    auto env = CloseEnv();
    return env.isRunAtTavrin5 && env.isRunAtTavrin5();
}

// The device panel switch: the micro portal's own system configuration when
// it holds the key, else the portal's.
bool TavrinPanelOn() {
    if (const auto* micro = basalt::GetMicroPortalInfo()) {
        std::string file = basalt::GetSubAppSysConfigFile(micro->appCode);
        if (portal::IniKeyExists(file, "SysConfig", "ShowTavrinPanel"))
            return basalt::ReadIniValueStr(file, "SysConfig", "ShowTavrinPanel", "1") == "1";
    }
    return basalt::GetSysConfigParam("SysCofig", "ShowTavrinPanel", "1") == "1";
}

// Sub-application codes, then the portal's own.
std::vector<std::string> AppCodesWithBase() {
    std::vector<std::string> codes = basalt::GetALLSubAppCodeList();
    if (const auto* main = basalt::GetMainFrameInfo()) codes.push_back(main->appCode);
    return codes;
}

int CallModuleBackup() {
    std::string error;
    winsys::ModuleHandle module =
        winsys::LoadModule(orvix::GetAppPath() + "Modules\\Keelhub.dll", &error, orvix::GetAppPath());
    if (!module) {
        LogDebugText("DoAutoBackupOnClose: " + error);
        return -1;
    }
    int result = -1;
    using TBackupAppDBOnAuto = int (*)(char** buffer);
    if (auto backup = winsys::GetExportAs<TBackupAppDBOnAuto>(module, "BackupAppDBOnAuto")) {
        std::vector<char> buffer(portal::kExportBufferSize, '\0');
        char* p = buffer.data();
        result = backup(&p);
        buffer.back() = '\0';
        if (result != 0)
            LogDebugText("BackupAppDBOnAuto Result:[" + std::to_string(result) + "] " +
                         portal::GetFuncParamsValue(buffer.data(), "ResultMsgStr"));
    } else {
        LogDebugText("DoAutoBackupOnClose: 模块库未提供 BackupAppDBOnAuto");
    }
    winsys::FreeModule(module);
    return result;
}

void RemoveFolderIfExists(const std::string& folder) {
    if (winsys::DirectoryExists(folder)) portal::DeleteFolderTree(folder);
}

}  // namespace

void SetCloseJobsEnv(TCloseJobsEnv env) {
    std::lock_guard<std::mutex> lock(g_closeEnvMutex);
    g_closeEnv = std::move(env);
}

int DoAutoBackupOnClose() {
    try {
        std::string frame = orvix::GetFrameAppCode();
        if (frame == "A02" || frame == "A03" || (frame == "A01" && TavrinPanelOn() && OnTavrin5())) {
            auto env = CloseEnv();
            if (!env.orvixDataBackup) {
                LogDebugText("DoAutoBackupOnClose: 设备数据备份未提供");
                return -1;
            }
            env.orvixDataBackup(1);
            return 0;
        }
        if (!IsFixedDiskProgram() || !IsAutoBackupEnabled()) return -1;
        return CallModuleBackup();
    } catch (const std::exception& e) {
        LogDebugText(std::string("DoAutoBackupOnClose err :") + e.what());
    } catch (...) {
    }
    return -1;
}

bool IsAutoBackupEnabled() {
    auto env = CloseEnv();
    if (env.isSilenceMode && env.isSilenceMode()) return false;
    for (const auto& code : AppCodesWithBase()) {
        std::string use = basalt::GetSubAppIndividuationParam(code, "UseAutoBackupLocalDB", "");
        if (use != "1" && use != "2") continue;
        std::string on = basalt::GetSubAppUserConfigParam(code, "DBBackup", "AutoDBBackup", "0");
        // A key without a value reads as empty; a missing key as the default.
        std::string raw = basalt::GetSubAppUserConfigParam(code, "DBBackup", "AutoDBBackup", "\x01");
        if (use == "1") return on == "1";
        return on == "1" || raw.empty();
    }
    return false;
}

bool IsFixedDiskProgram() { return !IsRemovablePath(orvix::GetAppPath()); }

bool IsAgencyType() {
    std::string target;
    auto env = CloseEnv();
    if (env.microPortalAppCodes) {
        for (const std::string& code : env.microPortalAppCodes()) {
            if (!basalt::GetSubAppUserConfigParam(code, "UserConfig", "AgencyType", "").empty()) {
                target = code;
                break;
            }
        }
    }
    if (target.empty()) {
        const auto* micro = basalt::GetMicroPortalInfo();
        if (!micro) return false;
        target = micro->appCode;
    }
    return basalt::GetSubAppUserConfigParam(target, "UserConfig", "AgencyType", "") == "1";
}

void WriteHZXXIni() {
    if (!basalt::IsRunAtTavrin()) return;
    try {
        auto env = CloseEnv();
        const std::string edition = basalt::GetAppVerTypeCode();
        std::vector<std::string> numbers;
        if (edition == "10") {
            numbers.push_back(basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", ""));
        } else if (edition == "100" || edition == "50" || IsAgencyType()) {
            // An agency lists its companies; an individual agent (edition 50
            // without the agency type) its own.
            const bool personal = edition == "50" && !IsAgencyType();
            if (env.agencyCompanyNumbers) numbers = env.agencyCompanyNumbers(personal);
            else LogDebugText("WriteHZXXIni: 企业服务未提供");
        }
        const std::string file = winsys::ToNativePath(basalt::GetSubAppUserPath("") + "HZXX.ini");
        winsys::ForcePrivateDirectories(winsys::ExtractFileDir(file));
        winsys::IniFile ini(file);
        for (const std::string& nsrsbh : numbers) {
            if (nsrsbh.empty()) continue;
            if (!env.formerNsrsbh) {
                LogDebugText("WriteHZXXIni: 企业服务未提供原税号");
                break;
            }
            const std::string former = env.formerNsrsbh(nsrsbh);
            if (!former.empty()) ini.WriteString("HXQYXX", former, nsrsbh);
        }
    } catch (const std::exception& e) {
        LogDebugText(std::string("WriteHZXXIni err :") + e.what());
    }
}

void WriteSubAppVerInfo() {
    LogDebugText("begin WriteSubAppVerInfo ");
    try {
        if (basalt::IsRunAtTavrin()) {
            std::vector<std::string> codes = basalt::GetALLSubAppCodeList();
            if (const basalt::SubAppInfo* main = basalt::GetMainFrameInfo()) codes.push_back(main->appCode);
            for (const std::string& code : codes) {
                const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(code);
                if (!info || basalt::GetSubAppIndividuationParam(code, "CheckEnv", "0") != "1") continue;
                winsys::ForcePrivateDirectories(winsys::ToNativePath(basalt::GetSubAppUserPath(code)));
                const std::string kept =
                    portal::NormalizeVersionText(basalt::GetSubAppUserConfigParam(code, "upgradeinfo", "Version", ""));
                // The normalised texts are of one width: they compare as text.
                if (!kept.empty() && kept >= portal::NormalizeVersionText(info->version)) continue;
                if (!basalt::SetSubAppUserConfigParam(code, "upgradeinfo", "Version", info->version))
                    LogDebugText("WriteSubAppVerInfo: " + std::to_string(errno));
            }
        }
    } catch (const std::exception& e) {
        LogDebugText(std::string("WriteSubAppVerInfo err :") + e.what());
    }
    LogDebugText("end WriteSubAppVerInfo");
}

void BackUpMirrorToPrivate() {
    if (!OnTavrin5()) return;
    LogDebugText("begin BackUpMirrorToPrivate....");
    try {
        auto env = CloseEnv();
        if (!env.tavrinRunRepairTool) {
            LogDebugText("TavrinRunRepairTool 出现异常 Err: 设备库未提供");
        } else {
            std::vector<char> buffer(1024, '\0');
            int result = env.tavrinRunRepairTool(buffer.data(), buffer.size());
            LogDebugText(" BackUpMirrorToPrivate Result:[" + std::to_string(result) + "]....");
        }
    } catch (const std::exception& e) {
        LogDebugText(std::string("TavrinRunRepairTool 出现异常 Err: ") + e.what());
    }
    LogDebugText("End BackUpMirrorToPrivate....");
}

void TavrinAppCABackOnClose(uint64_t mainWindow) {
    if (!basalt::IsRunAtTavrin()) {
        LogDebugText("未运行TavrinAppCABack");
        return;
    }
    LogDebugText("TavrinAppCABack");
    auto env = CloseEnv();
    if (!env.tavrinAppCABack) {
        LogDebugText("TavrinAppCABack ret=设备库未提供");
        return;
    }
    // The guard library answers within its parameter buffer (larger than
    // the exported-call buffer), so that is what it gets.
    std::vector<char> buffer(portal::tavrin::kParamBufferBytes, '\0');
    const int result = env.tavrinAppCABack(mainWindow, buffer.data(), buffer.size());
    buffer.back() = '\0';
    LogDebugText("TavrinAppCABack ret=" + std::string(buffer.data()) + " [" + std::to_string(result) + "]");
}

bool IsMakerDevice() {
    return winsys::SameText(orvix::GetOrvixStaticParam("EXECDEVICETYPE", ""), portal::tavrin::kDeviceTypeMarker);
}

void SignalSafeExit(bool flag) {
    if (flag) {
        auto env = CloseEnv();
        if (env.syncCompanyToQoxCommon) env.syncCompanyToQoxCommon("RecordLoginNsr=0");
        else LogDebugText("SignalSafeExit: 企业同步未提供");
        std::string error;
        // Set, then let go: programs that hold the event open see it set.
        if (auto event = winsys::NamedEvent::Create(kSafeExitEventName, false, nullptr, &error))
            event->Set();
        else
            LogDebugText(std::string("SignalSafeExit: ") + kSafeExitEventName + " " + error);
    }
    if (IsMakerDevice()) BackUpMirrorToPrivate();
}

void ClearCorvaneTempDir() {
    std::string root = winsys::ToNativePath(winsys::SystemDrive() + "\\Corvane\\");
    RemoveFolderIfExists(root + "OrvixPortalTemp");
    RemoveFolderIfExists(root + "KVPXTemp");
}

void ClearOrvixportalTempDir() {
    std::string app = orvix::GetAppPath();
    for (const char* name : {"OrvixPortalTemp", "KVPXTemp", "task_temp"}) RemoveFolderIfExists(app + name);
}

int DeleteFileForce(const std::string& fileName) {
    std::string file = winsys::ToNativePath(fileName);
    std::error_code ec;
    auto st = std::filesystem::symlink_status(file, ec);
    if (ec || !std::filesystem::exists(st)) return 1;
    if (std::filesystem::is_directory(st)) return 0;
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
    return std::filesystem::remove(file, ec) ? 1 : 0;
}

void WriteFileText(const std::string& fileName, const std::string& text) {
    try {
        std::string file = winsys::ToNativePath(fileName);
        winsys::ForceDirectories(winsys::ExtractFileDir(file));
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (!f) return;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    } catch (...) {
    }
}

}  // namespace harrowport
