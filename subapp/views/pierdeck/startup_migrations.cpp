// The start-up migrations.
#include "subapp/views/pierdeck/startup_migrations.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "contracts/services/base_funcs.h"
#include "contracts/services/kjywr_info_manager.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/user_config.h"
#include "contracts/services/user_db_config.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace pierdeck {
namespace {

// Runs one migration with its entry and exit lines; an exception is logged
// under its name and ends only that migration.
template <class F>
void RunMigration(const char* name, F body) {
    svcbase::MethodTrace trace(name);
    try {
        body();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[") + name + "]" + e.what());
    }
}

bool FlagSet(const char* section, const char* key) {
    return globalvars::GetUserConfig()->ReadUserValue(section, key, "0") == "1";
}
void SetFlag(const char* section, const char* key) { globalvars::GetUserConfig()->WriteUserValue(section, key, "1"); }

std::string RegionCode() { return globalvars::GetPlatformManager()->GetCurrentXZQHDM(); }

std::vector<svc::Ref<svc::IKjywrInfo>> AllAgents() {
    svc::Ref<svc::IKjywrInfos> list;
    std::vector<svc::Ref<svc::IKjywrInfo>> out;
    auto manager = svcbase::GetKjywrInfoManager();
    if (!manager || manager->LoadAllKjywrInfosByDKDJ(list, "", true) != 0 || !list)
        throw std::runtime_error("加载扣缴义务人信息失败");
    for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->Get(i));
    return out;
}

std::string Native(const std::string& stored) { return winsys::ToNativePath(stored); }

std::string UserConfigIni() { return Native(globalvars::GetSubAppInfo()->GetUserDataPath() + "UserConfig.ini"); }

}  // namespace

void DeleteSXUpdateTools() {
    RunMigration("DeleteSXUpdateTools", [] {
        // Three levels up from the sub-application folder: the folder itself,
        // then its parent twice.
        std::filesystem::path path = Native(globalvars::GetSubAppInfo()->GetPath());
        if (!path.has_filename()) path = path.parent_path();
        path = path.parent_path().parent_path();
        const std::string file = (path / "Flintmoss.exe").string();
        if (!winsys::FileExists(file)) return;
        std::error_code ec;
        const bool removed = std::filesystem::remove(file, ec);
        svcbase::LogMessage((removed ? "删除升级2.1文件成功：" : "删除升级2.1文件失败：") + file);
    });
}

void ModifyCryptType_JS() {
    RunMigration("ModifyCryptType_JS", [] {
        if (RegionCode().substr(0, 2) != "32" || FlagSet("ModifyCryptType", "Modified")) return;
        const std::string file = UserConfigIni();
        svcbase::LogMessage("sPath    " + file);
        if (!winsys::FileExists(file)) return;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        for (std::string line; std::getline(in, line);) {
            const bool cr = !line.empty() && line.back() == '\r';
            if (cr) line.pop_back();
            if (winsys::Trim(line) == "cryptType=0015") line = "cryptType=0020";
            text << line << (cr ? "\r\n" : "\n");
        }
        in.close();
        if (!winsys::WriteFileAtomic(file, text.str())) throw std::runtime_error("保存" + file + "失败");
        SetFlag("ModifyCryptType", "Modified");
    });
}

void ModifyCryptType_HLJ() {
    RunMigration("ModifyCryptType_HLJ", [] {
        if (RegionCode().substr(0, 2) != "23" || FlagSet("ModifyCryptType", "Modified")) return;
        auto config = globalvars::GetUserConfig();
        for (auto& agent : AllAgents())
            if (config->ReadUserValue(agent->GetKJYWRBM(), "cryptType", "") != "0022")
                config->WriteUserValue(agent->GetKJYWRBM(), "cryptType", "");
        SetFlag("ModifyCryptType", "Modified");
    });
}

void SetNsrItemsBaiMingDan() {
    RunMigration("SetNsrItemsBaiMingDan", [] {
        if (FlagSet("RepairBMD", "Repaired")) return;
        const std::string region = RegionCode();
        std::string folder = region.substr(0, 2);
        for (const char* city : {"2102", "3302", "3502", "3702", "4403"})
            if (region.find(city) != std::string::npos) folder = region.substr(0, 4);
        const std::string file =
            Native(globalvars::GetSubAppInfo()->GetPath() + "AppComs\\Difference\\" + folder + "\\BMDList.txt");
        if (!winsys::FileExists(file)) {
            SetFlag("RepairBMD", "Repaired");
            return;
        }
        auto con = globalvars::GetDKDJConnection();
        std::ifstream in(file, std::ios::binary);
        const std::string sql = "UPDATE NSRJCXXZB SET SFBMD = 1 WHERE ZZLX = '10' AND ZZHM = ?";
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            auto cmd = con->NewCommand();
            // The ID number is a bound value, whatever quotes the line holds.
            if (!cmd->ExecSQL(sql, {line})) svcbase::LogMessage("刷新白名单数据异常：" + sql);
        }
        SetFlag("RepairBMD", "Repaired");
    });
}

void TransferSBMMtoDB() {
    RunMigration("TransferSBMMtoDB", [] {
        if (FlagSet("TransferSBMMs", "TransferSBMM")) return;
        auto config = globalvars::GetUserConfig();
        auto pm = globalvars::GetPlatformManager();
        auto dbConfig = globalvars::GetUserDBConfig();
        auto sys = globalvars::GetSysConfig();
        const std::string ini = UserConfigIni();
        for (auto& agent : AllAgents()) {
            if (!sys->GetSaveSBMM()) break;
            const int id = agent->GetKJYWRID();
            const std::string section = "CA" + std::to_string(id);
            const std::string saved = config->ReadUserValue(section, "SAVEPWD", " ");
            const bool remember = !saved.empty() && pm->DecodePasswordText(saved) == "1";
            dbConfig->SetConfigParam(id, "SFJZSBMM", "是否记住申报密码", "0", remember ? "1" : "0");
            const std::string password = config->ReadUserValue(section, "CAPWD", "");
            std::string stored;
            if (!password.empty()) {
                stored = pm->EncodePasswordText(password);
                if (stored.empty()) throw std::runtime_error("申报密码无法加密保存");
            }
            dbConfig->SetConfigParam(id, "SBMMPWD", "申报密码", "2", stored);
            // The password now lives in the database only.
            if (winsys::FileExists(ini)) winsys::IniFile(ini).DeleteKey(section, "CAPWD");
            svcbase::LogMessage("TransferSBMMtoDB:[KJYWRID:" + std::to_string(id) + "] ok!");
        }
        SetFlag("TransferSBMMs", "TransferSBMM");
    });
}

void ModifyDBBackupConfig() {
    RunMigration("ModifyDBBackupConfig", [] {
        const std::string region = RegionCode();
        const std::string file = Native(globalvars::GetSubAppInfo()->GetDKDJPath() + "AppComs\\Main\\AutoBackupConfig.ini");
        if (region.substr(0, 2) == "33" && region.substr(0, 4) != "3302") {
            if (FlagSet("ModifyDBBackupConfig", "Modified")) return;
            auto funcs = globalvars::GetBaseFuncs();
            if (winsys::FileExists(file) && funcs->ReadIniString(file, "autoBakup", "HintWhenBak", "0") != "1")
                funcs->WriteIniString(file, "autoBakup", "HintWhenBak", "1");
            SetFlag("ModifyDBBackupConfig", "Modified");
        } else if (region.substr(0, 2) == "65") {
            if (FlagSet("ModifyDBBackupConfig", "Modified")) return;
            std::error_code ec;
            if (winsys::FileExists(file)) std::filesystem::remove(file, ec);
            SetFlag("ModifyDBBackupConfig", "Modified");
        }
    });
}

void ClearNsrjcxxInUserConfig() {
    RunMigration("ClearNsrjcxxInUserConfig", [] {
        if (FlagSet("ClearNsrjcxxInUserConfig", "Clear")) return;
        winsys::IniFile ini(UserConfigIni());
        for (auto& agent : AllAgents()) {
            const std::string section = "DKDJ" + std::to_string(agent->GetKJYWRID());
            ini.DeleteKey(section, "NSRJCXXB_ZGJ");
            ini.DeleteKey(section, "NSRJCXXB_WJR");
        }
        ini.DeleteKey("DRXXGZ", "NSRJCXXZBEXCEL");
        ini.EraseSection("NSRJCXXZB");
        SetFlag("ClearNsrjcxxInUserConfig", "Clear");
    });
}

}  // namespace pierdeck
