// Remembered logins, last operators, the login skin file and login failure
// texts. The remembered password is the one secret here: it is stored only
// enciphered, in a file only the user may read, and never logged.
#include "portal/modules/login/login_state.h"

#include <sys/stat.h>

#include <exception>
#include <vector>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/crypt_settings.h"

namespace keelhub {
namespace {

std::string LoginStateCurSubApp() {
    std::string code;
    basalt::GetCurSubAppCode(code);
    return code;
}


}  // namespace

std::string LoginUserConfigFile() { return winsys::ToNativePath(basalt::GetAppPath() + "AppComs/Main/UserConfig.ini"); }

std::string GetLoginUserConfigParam(const std::string& section, const std::string& key, const std::string& def) {
    return winsys::IniFile(LoginUserConfigFile()).ReadString(section, key, def);
}

bool SetLoginUserConfigParam(const std::string& section, const std::string& key, const std::string& value) {
    const std::string path = LoginUserConfigFile();
    if (!winsys::ForceDirectories(winsys::ExtractFileDir(path))) return false;
    if (!winsys::FileExists(path)) {
        // Created empty and private first: the writer keeps a private file's
        // permissions when it replaces it.
        if (!winsys::WriteFileAtomic(path, "")) return false;
    }
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    return winsys::IniFile(path).WriteString(section, key, value);
}

std::string RememberLoginKey() {
    return winsys::IniFile(ciphers::CryptSettingsFile()).ReadString("Keys", "RememberLoginKey", "%^&7790QEKT");
}

std::string EncipherRememberedPassword(const std::string& password) {
    return ciphers::EncryptString(password, RememberLoginKey(), true, ciphers::kb128, ciphers::cmECB);
}

std::string DecipherRememberedPassword(const std::string& hexText) {
    try {
        return ciphers::DecryptString(hexText, RememberLoginKey(), true, ciphers::kb128, ciphers::cmECB);
    } catch (...) {
        return {};
    }
}

bool HasSkinConfigFile(const std::string& appCode) {
    if (appCode.empty()) return false;
    return winsys::FileExists(basalt::GetSubAppPath(appCode) + "AppComs/Skins/SysSkin.ini");
}

void FindSkinConfigFile(std::string& appCode, std::string& file) {
    // The micro portal's and the main frame's applications are not among
    // the container's sub-applications; they are asked first.
    std::vector<std::string> codes;
    if (const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo()) codes.push_back(micro->appCode);
    if (const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo()) codes.push_back(frame->appCode);
    for (const std::string& code : basalt::GetALLSubAppCodeList()) codes.push_back(code);
    for (const std::string& code : codes) {
        if (HasSkinConfigFile(code)) {
            appCode = code;
            file = basalt::GetSubAppPath(code) + "AppComs/Skins/SysSkin.ini";
            return;
        }
    }
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    appCode = main ? main->appCode : std::string();
    file = basalt::GetSubAppSysConfigFile(LoginStateCurSubApp());
}

void OfferedRememberFlags(bool& remember, bool& automatic) {
    std::string code, file;
    FindSkinConfigFile(code, file);
    winsys::IniFile skin(file);
    remember = winsys::Trim(skin.ReadString("loginview", "ShowRememberLogin", "0")) == "1";
    automatic = winsys::Trim(skin.ReadString("loginview", "ShowAutoLogin", "0")) == "1";
    if (automatic) remember = true;
}

bool ReadRememberedLogin(bool& remember, bool& automatic, std::string& code, std::string& password,
                         bool perOperator) {
    remember = automatic = false;
    password.clear();
    if (!perOperator) code.clear();
    bool offerRemember = false, offerAuto = false;
    OfferedRememberFlags(offerRemember, offerAuto);
    if (!offerRemember && !offerAuto) return true;
    if (!perOperator) {
        remember = GetLoginUserConfigParam("LoginInfo", "Remember", "0") == "1";
        automatic = GetLoginUserConfigParam("LoginInfo", "AutoLogin", "0") == "1";
        code = GetLoginUserConfigParam("LoginInfo", "Code", "");
        password = DecipherRememberedPassword(GetLoginUserConfigParam("LoginInfo", "Pwd", ""));
    } else if (!code.empty()) {
        remember = GetLoginUserConfigParam("LoginInfo", "Remember_" + code, "0") == "1";
        automatic = GetLoginUserConfigParam("LoginInfo", "AutoLogin_" + code, "0") == "1";
        password = DecipherRememberedPassword(GetLoginUserConfigParam("LoginParams", code, ""));
    } else {
        remember = offerRemember;
        automatic = offerAuto;
    }
    return true;
}

int SaveRememberedLogin(bool remember, bool automatic, bool saveCredentials, const std::string& code,
                        const std::string& password, bool perOperator) {
    // The fields show their placeholders themselves and answer an empty text
    // while they do, so the password arrives exactly as typed: one that reads
    // like a placeholder or tip is a password like any other.
    const std::string& pwd = password;
    if (!perOperator) {
        SetLoginUserConfigParam("LoginInfo", "Remember", BoolToFlagText(remember));
        SetLoginUserConfigParam("LoginInfo", "AutoLogin", BoolToFlagText(automatic));
        if (saveCredentials) {
            SetLoginUserConfigParam("LoginInfo", "Code", code);
            try {
                SetLoginUserConfigParam("LoginInfo", "Pwd", pwd.empty() ? std::string() : EncipherRememberedPassword(pwd));
            } catch (...) {
                // Nothing is written for a password that could not be enciphered.
            }
        }
        return 1;
    }
    if (code.empty()) return 1;
    SetLoginUserConfigParam("LoginInfo", "Remember_" + code, BoolToFlagText(remember));
    SetLoginUserConfigParam("LoginInfo", "AutoLogin_" + code, BoolToFlagText(automatic));
    if (saveCredentials && !pwd.empty()) {
        try {
            SetLoginUserConfigParam("LoginParams", code, EncipherRememberedPassword(pwd));
        } catch (...) {
        }
    }
    return 1;
}

std::string GetDefaultLoginPwdTip() {
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    if (!micro) return {};
    return basalt::GetSubAppIndividuationParam(micro->appCode, "defaultLoginPwdTips", "");
}

std::string BoolToFlagText(bool value) { return value ? "1" : "0"; }

std::string GetOnlinePrevOperatorID(const std::string& def) {
    return basalt::GetSubAppUserConfigParam(LoginStateCurSubApp(), "SysCofig", "OnlinePrevOperatorID", def);
}

void SetOnlinePrevOperatorID(const std::string& code) {
    WriteSubAppUserConfigStr("SysCofig", "OnlinePrevOperatorID", code);
}

bool WriteSubAppUserConfigStr(const std::string& section, const std::string& key, const std::string& value) {
    const std::string file = basalt::GetSubAppUserConfigFile(LoginStateCurSubApp());
    if (!winsys::ForceDirectories(winsys::ExtractFileDir(winsys::ToNativePath(file)))) return false;
    return basalt::WriteIniValueStr(file, section, key, value);
}

}  // namespace keelhub
