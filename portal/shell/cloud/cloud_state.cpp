// The cloud run object and the per-company cloud settings.
#include "portal/shell/cloud/cloud_state.h"

#include <ctime>
#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/aes_string.h"

namespace cloud {

namespace {

std::string Encipher(const std::string& value, const char* setting, const char* def) {
    if (value.empty()) return {};
    return ciphers::EncryptString(value, winsys::ReadKeySetting(setting, def));
}

// A value that does not decipher reads as empty.
std::string Decipher(const std::string& text, const char* setting, const char* def) {
    if (text.empty()) return {};
    try {
        return ciphers::DecryptString(text, winsys::ReadKeySetting(setting, def));
    } catch (const std::exception&) {
        return {};
    }
}

std::string PendingSection(const std::string& nsrsbh) { return "C_" + nsrsbh; }

// The user configuration, its folder made when missing (a fresh user has
// none until something is kept).
winsys::IniFile ConfigIni() {
    const std::string file = CloudUserConfigFile();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    return winsys::IniFile(file);
}

}  // namespace

TCloudDataAccess& GetCloudDataAccess() {
    static TCloudDataAccess run;
    return run;
}

std::string CloudUserConfigFile() {
    std::string file = basalt::GetSubAppUserConfigFile("");
    size_t slash = file.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + "UserConfig.ini";
}

std::string ReadUserConfigValue(const std::string& section, const std::string& key, const std::string& def) {
    return ConfigIni().ReadString(section, key, def);
}

bool WriteUserConfigValue(const std::string& section, const std::string& key, const std::string& value) {
    return ConfigIni().WriteString(section, key, value);
}

void SavePendingCloudState(const std::string& nsrsbh, const std::string& mobile, const std::string& account,
                           int state, const std::string& password) {
    winsys::IniFile ini = ConfigIni();
    ini.WriteInteger("CorvaneCloudTemp", nsrsbh, state);
    if (state == kCloudSettled) {
        ini.EraseSection(PendingSection(nsrsbh));
        return;
    }
    ini.WriteString(PendingSection(nsrsbh), "Mobile", mobile);
    ini.WriteString(PendingSection(nsrsbh), "Account", account);
    ini.WriteString(PendingSection(nsrsbh), "Pwd", Encipher(password, kPendingPwdKeySetting, kDefaultPendingPwdKey));
}

int LoadPendingCloudState(const std::string& nsrsbh, std::string& mobile, std::string& account,
                          std::string& password) {
    winsys::IniFile ini = ConfigIni();
    int state = ini.ReadInteger("CorvaneCloudTemp", nsrsbh, kCloudNothingPending);
    mobile = ini.ReadString(PendingSection(nsrsbh), "Mobile", "");
    account = ini.ReadString(PendingSection(nsrsbh), "Account", "");
    password = Decipher(ini.ReadString(PendingSection(nsrsbh), "Pwd", ""), kPendingPwdKeySetting,
                        kDefaultPendingPwdKey);
    return state;
}

int ReadCloudSwitch(const std::string& nsrsbh) {
    winsys::IniFile ini = ConfigIni();
    if (!ini.ValueExists("CorvaneCloud", nsrsbh)) return 0;
    return ini.ReadBool("CorvaneCloud", nsrsbh, false) ? 1 : 2;
}

std::string RememberSection(const std::string& nsrsbh) { return ("Act_" + nsrsbh).substr(0, 34); }

bool LoadRememberedAccount(std::string& account, std::string& password) {
    account = "001";
    password.clear();
    winsys::IniFile ini = ConfigIni();
    const std::string section = RememberSection(GetCurNsrsbh());
    if (!ini.ReadBool(section, "Reb", false)) return false;
    account = ini.ReadString(section, "act", "001");
    password = Decipher(ini.ReadString(section, "pwd", ""), kRememberPwdKeySetting, kDefaultRememberPwdKey);
    return true;
}

void SaveRememberedAccount(const std::string& account, const std::string& password, bool remember) {
    winsys::IniFile ini = ConfigIni();
    const std::string section = RememberSection(GetCurNsrsbh());
    ini.WriteBool(section, "Reb", remember);
    if (!remember) {
        ini.WriteString(section, "pwd", "");
        return;
    }
    ini.WriteString(section, "act", account);
    ini.WriteString(section, "pwd", Encipher(password, kRememberPwdKeySetting, kDefaultRememberPwdKey));
}

std::string CurrentMonthText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d%02d", local.tm_year + 1900, local.tm_mon + 1);
    return buf;
}

std::string ReadOpeningQuestionMonth(const std::string& nsrsbh) {
    return ReadUserConfigValue("DT_" + nsrsbh, "date", "");
}

void WriteOpeningQuestionMonth(const std::string& nsrsbh) {
    WriteUserConfigValue("DT_" + nsrsbh, "date", CurrentMonthText());
}

void SetCloudAccount(const std::string& account, const std::string& password) {
    TCloudDataAccess& run = GetCloudDataAccess();
    run.account = account;
    run.password = password;
}

void ClearCloudAccount() {
    TCloudDataAccess& run = GetCloudDataAccess();
    run.firstRecord = nullptr;
    run.account.clear();
    run.password.clear();
}

CloudRecord* GetFirstRecord() {
    TCloudDataAccess& run = GetCloudDataAccess();
    if (!run.firstRecord) {
        std::string ignored;
        run.firstRecord = GetFirstActiveRecord(true, ignored);
    }
    return run.firstRecord;
}

bool DjxhKnown() { return !GetCurDjxh().empty(); }

}  // namespace cloud
