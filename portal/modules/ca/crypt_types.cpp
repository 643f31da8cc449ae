// Crypt types per sub-application over the user configuration and its
// mirror INI files.
#include "portal/modules/ca/crypt_types.h"

#include <dirent.h>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/shell_utils.h"
#include "portal/modules/ca/crypt_manage_dll.h"
#include "portal/modules/infra/file_utils.h"

namespace keelhub {
namespace {

bool MultiCompanyEdition() { return basalt::GetAppVerTypeCode() == "50"; }

bool IsBaseCode(const std::string& code) {
    return code.empty() || winsys::AsciiUpper(code) == winsys::AsciiUpper(BaseAppCode());
}

// Stored Booleans: "-1"/"1"/"true" are true.
bool CryptBool(const std::string& v) {
    std::string u = winsys::AsciiUpper(v);
    return u == "-1" || u == "1" || u == "TRUE";
}

std::string CryptFileOf(const std::string& code) {
    std::string path = basalt::GetSubAppPath(code);
    if (!path.empty() && path.back() != '/') path += '/';
    return winsys::ToNativePath(path + "appcoms/crypt/cryptConfig.xml");
}

bool CryptFileExists(const std::string& code) { return winsys::FileExists(CryptFileOf(code)); }

std::string CommonGet(const std::string& section, const std::string& key) {
    return basalt::GetCommonUserConfigParam(section, key, "");
}
void CommonSet(const std::string& section, const std::string& key, const std::string& v) {
    basalt::SetCommonUserConfigParam(section, key, v);
}
std::string AppGet(const std::string& code, const std::string& section, const std::string& key) {
    return basalt::GetSubAppUserConfigParam(code, section, key, "");
}
void AppSet(const std::string& code, const std::string& section, const std::string& key, const std::string& v) {
    basalt::SetSubAppUserConfigParam(code, section, key, v);
}
std::string MirrorGet(const std::string& code, const std::string& section, const std::string& key) {
    return portal::IniReadString(GetUserConfigFileOf(code), section, key, "");
}
void MirrorSet(const std::string& code, const std::string& section, const std::string& key, const std::string& v) {
    std::string f = GetUserConfigFileOf(code);
    winsys::ForceDirectories(winsys::ExtractFileDir(f));
    portal::IniWriteString(f, section, key, v);
}

bool HasCryptTypeName(const std::vector<std::string>& list, const std::string& type) {
    for (const auto& item : list) {
        std::string name = item.substr(0, item.find('='));
        if (winsys::AsciiUpper(name) == winsys::AsciiUpper(type)) return true;
    }
    return false;
}

// A taxpayer number names a folder and an INI section: it may not climb out.
bool PlainFolderName(const std::string& s) {
    return !s.empty() && s != "." && s != ".." && s.find_first_of("/\\:") == std::string::npos &&
           s.find('\0') == std::string::npos;
}

std::string TrimText(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void DeleteUserCAFilesIn(const std::string& root, const std::string& nsrsbh) {
    DIR* d = ::opendir(root.c_str());
    if (!d) return;
    std::vector<std::string> subs;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != ".." && winsys::DirectoryExists(winsys::JoinPath(root, n))) subs.push_back(n);
    }
    ::closedir(d);
    for (const auto& s : subs) {
        std::string dir = winsys::JoinPath(root, s);
        std::string ini = winsys::JoinPath(dir, "UserCa_" + s + ".ini");
        if (winsys::FileExists(ini)) winsys::IniFile(ini).EraseSection(nsrsbh);
        std::string target = winsys::JoinPath(dir, nsrsbh);
        if (winsys::DirectoryExists(target) && winsys::IsPathInside(dir, target)) portal::DeleteFolderTree(target);
    }
}

}  // namespace

std::string BaseAppCode() {
    basalt::SubAppInfo* info = basalt::GetMainFrameInfo();
    return info ? info->appCode : std::string();
}

std::string CurCompanyNsrsbh() {
    portal::TDataVO* vo = basalt::GetCompanyInfoVO();
    return vo ? vo->getStringParameter("QYSBH", "") : std::string();
}

std::string GetUserConfigFileOf(const std::string& code) {
    if (IsBaseCode(code)) return winsys::ToNativePath(basalt::GetAppPath() + "AppComs/Main/UserConfig.ini");
    return basalt::GetSubAppPath(code) + "UserConfig.ini";
}

bool IsInCommaList(const std::string& value, const std::string& list) {
    if (value.empty() || list.empty()) return false;
    std::string v = "," + winsys::AsciiLower(value) + ",", l = "," + winsys::AsciiLower(list) + ",";
    return l.find(v) != std::string::npos;
}

bool IsCryptCommon() {
    std::string value;
    std::string t = CurCompanyNsrsbh();
    if (MultiCompanyEdition() && !t.empty()) value = CommonGet(t, "cryptComon");
    if (!value.empty()) return CryptBool(value);
    return CryptBool(CommonGet("Crypt", "cryptComon"));
}

std::string GetCryptType(bool common, const std::string& code) {
    if (!common && code.empty()) return {};
    if (common) return CommonGet("Crypt", "cryptType");
    return AppGet(code, "Crypt", "cryptType");
}

std::string GetCryptTypeDef(bool common, const std::string& code, const std::string& def) {
    std::string v = GetCryptType(common, code);
    return v.empty() && !common ? def : v;
}

void SetCryptType(bool common, const std::string& code, const std::string& cryptType) {
    if (!common && code.empty()) return;
    std::string t = CurCompanyNsrsbh();
    if (common) {
        if (!winsys::IniFile(basalt::GetSubAppCommonUserConfigFile("")).ValueExists("Crypt", "OldCryptType"))
            CommonSet("Crypt", "OldCryptType", GetCryptType(true, code));
        CommonSet("Crypt", "cryptType", cryptType);
        if (!t.empty()) CommonSet(t, "cryptType", cryptType);
        MirrorSet("", "Crypt", "cryptType", cryptType);
        if (!t.empty()) MirrorSet("", t, "cryptType", cryptType);
        for (const auto& c : basalt::GetALLSubAppCodeList()) {
            if (!CryptFileExists(c)) continue;
            AppSet(c, "Crypt", "cryptType", cryptType);
            if (!t.empty()) AppSet(c, t, "cryptType", cryptType);
            MirrorSet(c, "Crypt", "cryptType", cryptType);
            if (!t.empty()) MirrorSet(c, t, "cryptType", cryptType);
        }
    } else {
        if (!winsys::IniFile(basalt::GetSubAppCommonUserConfigFile(code)).ValueExists("Crypt", "OldCryptType"))
            AppSet(code, "Crypt", "OldCryptType", GetCryptType(false, code));
        AppSet(code, "Crypt", "cryptType", cryptType);
        if (!t.empty()) AppSet(code, t, "cryptType", cryptType);
        MirrorSet(code, "Crypt", "cryptType", cryptType);
        if (!t.empty()) MirrorSet(code, t, "cryptType", cryptType);
    }
    const std::string flag = common ? "-1" : "0";
    CommonSet("Crypt", "cryptComon", flag);
    if (!t.empty()) CommonSet(t, "cryptComon", flag);
    MirrorSet("", "Crypt", "cryptComon", flag);
    if (!t.empty()) MirrorSet("", t, "cryptComon", flag);
}

void SetSubAppCryptType(const std::string& code, const std::string& cryptType) {
    SetCryptType(IsCryptCommon(), code, cryptType);
}

std::string GetSubAppCryptType(const std::string& code) { return GetCryptType(IsCryptCommon(), code); }

void AutoSetCryptType() {
    if (IsCryptCommon()) return;
    for (const auto& c : basalt::GetALLSubAppCodeList()) {
        if (!GetCryptType(false, c).empty()) continue;
        std::string d = basalt::GetSubAppIndividuationParam(c, "defaultCryptType", "");
        if (!d.empty()) SetCryptType(false, c, d);
    }
}

void ClearUnusedCryptTypes() {
    std::string base = BaseAppCode();
    std::string list = basalt::GetSubAppIndividuationParam(base, "ClearUnUsedCAType", "");
    if (list.empty()) return;
    std::string t = CurCompanyNsrsbh();
    std::vector<std::string> codes = basalt::GetALLSubAppCodeList();
    codes.push_back(base);
    for (const auto& c : codes) {
        const bool isBase = c == base;
        auto get = [&](const std::string& s, const std::string& k) { return isBase ? CommonGet(s, k) : AppGet(c, s, k); };
        auto set = [&](const std::string& s, const std::string& k) {
            if (isBase) CommonSet(s, k, ""); else AppSet(c, s, k, "");
        };
        if (!t.empty() && IsInCommaList(get(t, "cryptType"), list)) set(t, "cryptType");
        if (IsInCommaList(get("Crypt", "cryptType"), list)) set("Crypt", "cryptType");
        if (IsInCommaList(get("Crypt", "OldCryptType"), list)) set("Crypt", "OldCryptType");
        if (basalt::IsRunAtTavrin()) {
            const std::string m = isBase ? std::string() : c;
            if (!t.empty() && IsInCommaList(MirrorGet(m, t, "cryptType"), list)) MirrorSet(m, t, "cryptType", "");
            if (IsInCommaList(MirrorGet(m, "Crypt", "cryptType"), list)) MirrorSet(m, "Crypt", "cryptType", "");
            if (IsInCommaList(MirrorGet(m, "Crypt", "OldCryptType"), list)) MirrorSet(m, "Crypt", "OldCryptType", "");
        }
    }
}

void InitCurCompanyCryptType() {
    std::string t = CurCompanyNsrsbh();
    const bool perCompany = !t.empty() && MultiCompanyEdition();
    ClearUnusedCryptTypes();
    if (IsCryptCommon()) {
        std::string v;
        if (perCompany) {
            v = MirrorGet("", t, "cryptType");
            if (v.empty()) v = CommonGet("Crypt", "OldCryptType");
            CommonSet("Crypt", "cryptType", v);
        } else {
            v = CommonGet("Crypt", "cryptType");
        }
        MirrorSet("", "Crypt", "cryptType", v);
    }
    for (const auto& c : basalt::GetALLSubAppCodeList()) {
        if (!CryptFileExists(c)) continue;
        std::string v;
        if (perCompany) {
            v = MirrorGet(c, t, "cryptType");
            if (v.empty()) v = AppGet(c, t, "cryptType");
            if (v.empty()) v = AppGet(c, "Crypt", "cryptType");
            if (v.empty()) v = AppGet(c, "Crypt", "OldCryptType");
            AppSet(c, "Crypt", "cryptType", v);
        } else {
            v = AppGet(c, "Crypt", "cryptType");
        }
        MirrorSet(c, "Crypt", "cryptType", v);
    }
    AutoSetCryptType();
}

std::string GetSubAppCryptConfigFile(const std::string& code) {
    if (!code.empty()) return CryptFileExists(code) ? CryptFileOf(code) : std::string();
    for (const auto& c : basalt::GetEnabledSubAppCodeList())
        if (CryptFileExists(c)) return CryptFileOf(c);
    return {};
}

void GetCryptConfigFileByCryptType(const std::string& cryptType, std::string& appCode, std::string& cfgFile) {
    for (const auto& c : basalt::GetALLSubAppCodeList()) {
        if (winsys::AsciiUpper(GetCryptType(false, c)) != winsys::AsciiUpper(cryptType) || !CryptFileExists(c))
            continue;
        std::vector<std::string> list;
        std::string params;
        if (GetCryptManageDll().GetCryptList(CryptFileOf(c), list, params) && HasCryptTypeName(list, cryptType)) {
            cfgFile = CryptFileOf(c);
            appCode = c;
        }
    }
}

void GetSubAppListByCryptType(const std::vector<std::string>& cryptTypes, std::vector<std::string>& out) {
    if (cryptTypes.empty()) return;
    for (const auto& c : basalt::GetALLSubAppCodeList()) {
        if (!CryptFileExists(c)) continue;
        std::vector<std::string> list;
        std::string params;
        if (!GetCryptManageDll().GetCryptList(CryptFileOf(c), list, params)) continue;
        bool all = true;
        for (const auto& t : cryptTypes) all = all && HasCryptTypeName(list, t);
        if (all) out.push_back(c);
    }
}

bool DeleteUserCAFile(const std::string& number) {
    std::string nsrsbh = TrimText(number);
    if (!PlainFolderName(nsrsbh)) return false;
    std::string r1 = winsys::ToNativePath(basalt::GetAppPath() + "CA");
    DeleteUserCAFilesIn(r1, nsrsbh);
    std::string r2 = winsys::ToNativePath(basalt::GetSubAppUserPath(BaseAppCode()) + "CA");
    if (winsys::AsciiUpper(r2) != winsys::AsciiUpper(r1)) DeleteUserCAFilesIn(r2, nsrsbh);
    return true;
}

}  // namespace keelhub
