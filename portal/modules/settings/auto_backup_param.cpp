// Reading and writing the automatic backup settings, and the exports' work
// on them.
#include "portal/modules/settings/auto_backup_param.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/modules/settings/drive_choice.h"

namespace keelhub {

std::string AutoBackupConfigFile() {
    return winsys::ToNativePath(basalt::GetAppPath() + "AppComs/Main/AutoBackupConfig.ini");
}

std::string DefaultBackupFolder(const std::string& sub) { return GetMaxFreeDriveRoot() + sub; }

TAutoBakUpParam::TAutoBakUpParam(std::string file, bool load) : FileName(std::move(file)) {
    if (load) Load();
}

bool TAutoBakUpParam::Load() {
    if (FileName.empty() || !winsys::FileExists(FileName)) {
        LastError = "自动备份配置文件不存在，[" + FileName + "]";
        return false;
    }
    winsys::IniFile ini(FileName);
    Enable = ini.ReadString(kAutoBackupSection, "Enable", "0") == "1";
    HintWhenBak = ini.ReadString(kAutoBackupSection, "HintWhenBak", "1") == "1";
    HintWhenBakEnd = ini.ReadString(kAutoBackupSection, "HintWhenBakEnd", "1") == "1";
    BackupPath = ini.ReadString(kAutoBackupSection, "BackupPath", "");
    AutoDelete = ini.ReadString(kAutoBackupSection, "AutoDelete", "0") == "1";
    SaveLastCnt = winsys::StrToIntDef(winsys::Trim(ini.ReadString(kAutoBackupSection, "SaveLastCnt", "10")), 10);
    if (BackupPath.empty()) BackupPath = DefaultBackupFolder("Corvane/dataBackup/");
    return true;
}

bool TAutoBakUpParam::Save() {
    if (FileName.empty()) {
        LastError = "自动备份参数配置文件路径传入值为空，请检查！";
        return false;
    }
    std::string native = winsys::ToNativePath(FileName);
    std::string dir = winsys::ExtractFileDir(native);
    if (!winsys::ForceDirectories(dir)) {
        LastError = "创建目录[" + dir + "]失败，请检查LastErr:" + std::to_string(errno);
        return false;
    }
    // The six keys go into a copy that then replaces the file, so a failed
    // write leaves the settings as they were.
    std::string tmp = native + ".~tm";
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    if (winsys::FileExists(native)) std::filesystem::copy_file(native, tmp, ec);
    bool ok = !ec;
    {
        winsys::IniFile ini(tmp);
        auto flag = [](bool v) { return v ? "1" : "0"; };
        ok = ok && ini.WriteString(kAutoBackupSection, "Enable", flag(Enable)) &&
             ini.WriteString(kAutoBackupSection, "HintWhenBak", flag(HintWhenBak)) &&
             ini.WriteString(kAutoBackupSection, "HintWhenBakEnd", flag(HintWhenBakEnd)) &&
             ini.WriteString(kAutoBackupSection, "BackupPath", BackupPath) &&
             ini.WriteString(kAutoBackupSection, "AutoDelete", flag(AutoDelete)) &&
             ini.WriteInteger(kAutoBackupSection, "SaveLastCnt", SaveLastCnt);
    }
    int err = errno;
    std::filesystem::remove(tmp + ".lock", ec);
    if (ok && std::rename(tmp.c_str(), native.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        LastError = "写自动备份配置文件[" + FileName + "]失败：" + std::strerror(err) + ", LastErr:" + std::to_string(err);
    }
    return ok;
}

bool NeedAutoBackupInMul() {
    std::string value;
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    if (mp && winsys::IniFile(basalt::GetSubAppSysConfigFile(mp->appCode)).ValueExists("SysCofig", "NeedAutoBakupInMul"))
        value = basalt::GetSubAppSysConfigParam(mp->appCode, "SysCofig", "NeedAutoBakupInMul", "0");
    else
        value = basalt::GetSysConfigParam("SysCofig", "NeedAutoBakupInMul", "0");
    return value == "1" && basalt::GetAppVerTypeCode() == "50" && !basalt::IsRunAtTavrin4();
}

namespace {
std::string MicroPortalParam(const std::string& key, const std::string& def) {
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    return mp ? basalt::GetSubAppIndividuationParam(mp->appCode, key, def) : def;
}
}  // namespace

bool DBSavRestoreDefaultSetting(std::string& message) {
    message.clear();
    std::string file = AutoBackupConfigFile();
    if (winsys::FileExists(file) || !NeedAutoBackupInMul()) return true;
    TAutoBakUpParam p(file, false);
    p.SetEnable(MicroPortalParam("DefaultCanAutoBackUp", "1") == "1");
    p.SetBackupPath(DefaultBackupFolder("Corvane/DataBackup"));
    p.SetSaveLastCnt(10);
    p.SetHintWhenBak(MicroPortalParam("DefaultAutoBackUpNeedTips", "1") == "1");
    p.SetAutoDelete(true);
    if (p.Save()) return true;
    message = p.LastError;
    return false;
}

bool SetAutoDbSaveRestore(const std::string& params, std::string& message) {
    message.clear();
    TAutoBakUpParam p(AutoBackupConfigFile(), true);
    p.SetEnable(portal::GetParamListValue(params, "Enable") == "1");
    p.SetHintWhenBak(portal::GetParamListValue(params, "HintWhenBak") == "1");
    p.SetHintWhenBakEnd(portal::GetParamListValue(params, "HintWhenBakEnd") != "0");
    p.SetAutoDelete(portal::GetParamListValue(params, "AutoDelete") == "1");
    p.SetBackupPath(portal::GetParamListValue(params, "BackupPath"));
    p.SetSaveLastCnt(winsys::StrToIntDef(winsys::Trim(portal::GetParamListValue(params, "SaveLastCnt")), 10));
    if (p.Save()) return true;
    message = p.LastError;
    return false;
}

std::string GetAutoDbSaveRestore() {
    winsys::IniFile ini(AutoBackupConfigFile());
    std::string list;
    for (const char* key : {"Enable", "HintWhenBak", "HintWhenBakEnd", "BackupPath", "AutoDelete", "SaveLastCnt"}) {
        bool flag = std::string_view(key) != "BackupPath" && std::string_view(key) != "SaveLastCnt";
        list = portal::SetParamListValue(list, key, ini.ReadString(kAutoBackupSection, key, flag ? "0" : ""));
    }
    return list;
}

}  // namespace keelhub
