// Function and function type files through their ".pf" caches: a cache
// whose digest and time stamp match the source is read instead of the
// source; any other is replaced by a fresh parse.
#include "portal/shell/frame/container_func_config.h"

#include <sys/stat.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>

#include "contracts/values/func_params.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/shell_utils.h"
#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/crypt_settings.h"
#include "portal/shell/frame/container_common.h"
#include "portal/shell/frame/container_hotspot.h"
#include "portal/shell/pubroutines/shell_config.h"

namespace harrowport {

namespace {

using nlohmann::json;

constexpr size_t kFuncCacheDigestLen = 32;
constexpr size_t kFuncCacheStampLen = 14;

std::string FuncCfgBoolText(bool v) { return v ? "True" : "False"; }

// The source's digest and stamp in front of the enciphered JSON.
void FuncCfgWriteCache(const std::string& source, const json& body) {
    const std::string cache = FuncCachePath(source);
    const std::string text = portal::GetFileMD5(winsys::ToNativePath(source)) + GetFileTimeStamp(source) +
                             ciphers::EncryptBytes(body.dump(), FuncCacheKey(), true);
    if (!winsys::WriteFileAtomic(winsys::ToNativePath(cache), text))
        cntr::ErrorLog("写入缓存文件失败：" + cache);
}

// The cache's body when its digest and stamp match the source; empty else.
bool FuncCfgCacheBody(const std::string& source, std::string& body) {
    std::string bytes;
    if (!winsys::ReadFileBytes(winsys::ToNativePath(FuncCachePath(source)), bytes)) return false;
    if (bytes.size() <= kFuncCacheDigestLen + kFuncCacheStampLen) return false;
    const std::string digest = portal::GetFileMD5(winsys::ToNativePath(source));
    if (digest.empty() || !winsys::SameText(bytes.substr(0, kFuncCacheDigestLen), digest)) return false;
    if (!winsys::SameText(bytes.substr(kFuncCacheDigestLen, kFuncCacheStampLen), GetFileTimeStamp(source)))
        return false;
    body = bytes.substr(kFuncCacheDigestLen + kFuncCacheStampLen);
    return true;
}

json FuncCfgToJson(const TFuncConfig& f) {
    return json{{"CODE", f.Code},           {"COMMENT", f.Comment},
                {"FUNC_NAME", f.FuncName},  {"DISPLAY", f.Display},
                {"STYPE", f.SType},         {"ENABLE", FuncCfgBoolText(f.Enable)},
                {"VISIBLE", FuncCfgBoolText(f.Visible)}, {"HOTKEY", f.HotKey},
                {"SHORTCUT", f.ShortCut},   {"ISFORM", FuncCfgBoolText(f.IsForm)},
                {"PTYPE", f.PType},         {"OPENEDZONE", f.OpenedZone},
                {"CLOSEDZONE", f.ClosedZone}, {"APPVERTYPE", f.AppVerType},
                {"MODULECODE", f.ModuleCode}, {"REPEATABLE", FuncCfgBoolText(f.Repeatable)}};
}

std::string FuncCfgJsonText(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Appends the record unless its code was seen in this load.
bool FuncCfgAppend(std::unique_ptr<TFuncConfig> rec, std::set<std::string>& seen, const std::string& path,
                   std::vector<std::unique_ptr<TFuncConfig>>& list, std::string& error) {
    if (!seen.insert(rec->Code).second) {
        error = cntr::Msg(101025, {"70017015", path, rec->Code});
        cntr::ErrorLog(error);
        return false;
    }
    list.push_back(std::move(rec));
    return true;
}

bool LoadFuncConfigCache(const std::string& appCode, const std::string& cachePath, const std::string& body,
                         std::string& error, std::vector<std::unique_ptr<TFuncConfig>>& list) {
    std::vector<std::unique_ptr<TFuncConfig>> loaded;
    try {
        const json doc = json::parse(ciphers::DecryptBytes(body, FuncCacheKey(), true));
        if (!doc.is_object() || !doc.contains("FUNCTIONS") || !doc["FUNCTIONS"].is_array()) {
            error = cntr::Msg(101024, {"70017017", cachePath});
            cntr::ErrorLog(error);
            return false;
        }
        std::set<std::string> seen;
        for (const json& e : doc["FUNCTIONS"]) {
            auto f = std::make_unique<TFuncConfig>();
            f->Code = FuncCfgJsonText(e, "CODE");
            f->Comment = FuncCfgJsonText(e, "COMMENT");
            f->FuncName = FuncCfgJsonText(e, "FUNC_NAME");
            f->Display = FuncCfgJsonText(e, "DISPLAY");
            f->SType = winsys::AsciiUpper(FuncCfgJsonText(e, "STYPE"));
            f->Enable = TextToBool(FuncCfgJsonText(e, "ENABLE"), false);
            f->Visible = TextToBool(FuncCfgJsonText(e, "VISIBLE"), false);
            f->HotKey = FuncCfgJsonText(e, "HOTKEY");
            f->ShortCut = FuncCfgJsonText(e, "SHORTCUT");
            f->IsForm = TextToBool(FuncCfgJsonText(e, "ISFORM"), false);
            f->PType = winsys::AsciiUpper(FuncCfgJsonText(e, "PTYPE"));
            f->OpenedZone = winsys::AsciiUpper(FuncCfgJsonText(e, "OPENEDZONE"));
            f->ClosedZone = winsys::AsciiUpper(FuncCfgJsonText(e, "CLOSEDZONE"));
            f->AppVerType = FuncCfgJsonText(e, "APPVERTYPE");
            f->ModuleCode = FuncCfgJsonText(e, "MODULECODE");
            f->Repeatable = TextToBool(FuncCfgJsonText(e, "REPEATABLE"), false);
            f->AppCode = appCode.substr(0, 2);
            if (!FuncCfgAppend(std::move(f), seen, cachePath, loaded, error)) return false;
        }
    } catch (const std::exception& e) {
        error = cntr::Msg(101026, {"70017016", cachePath});
        cntr::ErrorLog(error + "\r\n原因：" + e.what());
        return false;
    }
    for (auto& f : loaded) list.push_back(std::move(f));
    return true;
}

bool LoadFuncConfigXml(const std::string& appCode, const std::string& source, std::string& error,
                       std::vector<std::unique_ptr<TFuncConfig>>& list) {
    std::string text, reason;
    int r = LoadEncryptFuncFile(source, text, reason);
    if (r != 1) r = LoadEncryptFuncFile(source, text, reason);
    if (r != 1) {
        error = cntr::Msg(101040, {"70017021", source, reason});
        SaveDecryptAppError(0, source, reason);
        cntr::ErrorLog(error);
        return false;
    }
    std::vector<std::unique_ptr<TFuncConfig>> loaded;
    try {
        pugi::xml_document doc;
        pugi::xml_node root = doc.load_string(text.c_str()) ? doc.document_element() : pugi::xml_node();
        if (!root) {
            error = cntr::Msg(101024, {"70017017", source});
            cntr::ErrorLog(error);
            return false;
        }
        json entries = json::array();
        std::set<std::string> seen;
        for (pugi::xml_node n : root.children("FUNCTION")) {
            auto f = std::make_unique<TFuncConfig>();
            f->Code = cntr::NodeText(n, "CODE");
            f->Comment = cntr::NodeText(n, "COMMENT");
            f->FuncName = cntr::NodeText(n, "FUNC_NAME");
            f->Display = cntr::NodeText(n, "DISPLAY");
            f->SType = winsys::AsciiUpper(cntr::NodeText(n, "STYPE"));
            f->Enable = cntr::NodeBool(n, "ENABLE", false);
            f->Visible = cntr::NodeBool(n, "VISIBLE", false);
            f->HotKey = cntr::NodeText(n, "HOTKEY");
            f->ShortCut = cntr::NodeText(n, "SHORTCUT");
            f->IsForm = cntr::NodeBool(n, "ISFORM", false);
            f->PType = winsys::AsciiUpper(cntr::NodeText(n, "PTYPE"));
            f->OpenedZone = winsys::AsciiUpper(cntr::NodeText(n, "OPENEDZONE"));
            f->ClosedZone = winsys::AsciiUpper(cntr::NodeText(n, "CLOSEDZONE"));
            f->AppVerType = cntr::NodeText(n, "APPVERTYPE");
            f->ModuleCode = cntr::NodeText(n, "MODULECODE");
            f->Repeatable = cntr::NodeBool(n, "REPEATABLE", false);
            f->AppCode = appCode.substr(0, 2);
            entries.push_back(FuncCfgToJson(*f));
            if (!FuncCfgAppend(std::move(f), seen, source, loaded, error)) return false;
        }
        FuncCfgWriteCache(source, json{{"FUNCTIONS", entries}});
    } catch (const std::exception& e) {
        error = cntr::Msg(101026, {"70017016", source});
        cntr::ErrorLog(error + "\r\n原因：" + e.what());
        return false;
    }
    for (auto& f : loaded) list.push_back(std::move(f));
    return true;
}

// Sets the user type of the first record of the code; unknown codes change
// nothing.
void FuncTypeApply(const std::string& code, const std::string& userType,
                   std::vector<std::unique_ptr<TFuncConfig>>& list) {
    for (auto& f : list) {
        if (f->Code == code) {
            f->UserType = userType;
            return;
        }
    }
}

std::string FuncTypeNameList(const json& mcs) {
    std::string names;
    try {
        for (const json& m : mcs) {
            const std::string code = FuncCfgJsonText(m, "CODE");
            if (!code.empty()) names = portal::SetFuncParamsValue(names, code, FuncCfgJsonText(m, "VALUE"));
        }
    } catch (const std::exception&) {
        // An unreadable entry ends the list; what was built stays.
    }
    return names;
}

bool LoadFuncTypeCache(const std::string& cachePath, const std::string& body, portal::TDataVO& ext,
                       std::vector<std::unique_ptr<TFuncConfig>>& list) {
    try {
        const json doc = json::parse(ciphers::DecryptBytes(body, FuncCacheKey(), true));
        for (const json& e : doc.at("FUNCTIONS"))
            FuncTypeApply(FuncCfgJsonText(e, "CODE"), FuncCfgJsonText(e, "USERTYPE"), list);
        ext.setStringParameter(kExtFuncTypeNameList, FuncTypeNameList(doc.value("MCS", json::array())));
        return true;
    } catch (const std::exception& e) {
        cntr::ErrorLog("文件" + cachePath + " 解析异常。\r\n原因：" + e.what());
        return false;
    }
}

bool LoadFuncTypeXml(const std::string& source, portal::TDataVO& ext, std::string& error,
                     std::vector<std::unique_ptr<TFuncConfig>>& list) {
    std::string text, reason;
    if (LoadEncryptFuncFile(source, text, reason) != 1) {
        error = cntr::Msg(101040, {"70017021", source, reason});
        SaveDecryptAppError(0, source, reason);
        cntr::ErrorLog(error);
        return false;
    }
    try {
        pugi::xml_document doc;
        pugi::xml_node root = doc.load_string(text.c_str()) ? doc.document_element() : pugi::xml_node();
        if (!root) {
            error = cntr::Msg(101024, {"70017017", source});
            cntr::ErrorLog(error);
            return false;
        }
        pugi::xml_node funcs = root.child("FUNCTIONS");
        if (!funcs) {
            error = cntr::Msg(101024, {"70017017", source, "缺少结点FUNCTIONS。"});
            cntr::ErrorLog(error);
            return false;
        }
        json entries = json::array(), mcs = json::array();
        for (pugi::xml_node n : funcs.children("FUNCTION")) {
            const std::string code = cntr::NodeText(n, "CODE"), userType = cntr::NodeText(n, "USERTYPE");
            FuncTypeApply(code, userType, list);
            entries.push_back(json{{"CODE", code}, {"USERTYPE", userType}, {"DESC", cntr::NodeText(n, "DESC")}});
        }
        for (pugi::xml_node m : root.child("MCS").children())
            mcs.push_back(json{{"CODE", cntr::NodeText(m, "CODE")}, {"VALUE", cntr::NodeText(m, "VALUE")}});
        ext.setStringParameter(kExtFuncTypeNameList, FuncTypeNameList(mcs));
        FuncCfgWriteCache(source, json{{"FUNCTIONS", entries}, {"MCS", mcs}});
        return true;
    } catch (const std::exception& e) {
        error = "Xml转化Json文件出错[" + source + "]，err[" + e.what() + "]";
        cntr::ErrorLog(error);
        return false;
    }
}

}  // namespace

std::string FuncCacheKey() {
    winsys::IniFile ini(ciphers::CryptSettingsFile());
    std::string key = ini.ReadString("Keys", "FuncCacheKey", "");
    return key.empty() ? "tobrekiWZQN_4871" : key;
}

std::string GetFileTimeStamp(const std::string& path) {
    struct stat st {};
    if (::stat(winsys::ToNativePath(path).c_str(), &st) != 0) return {};
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

bool TextToBool(const std::string& text, bool def) {
    if (text.empty()) return def;
    return winsys::SameText(text, "true");
}

std::string FuncCachePath(const std::string& source) { return winsys::ChangeFileExt(source, ".pf"); }

bool LoadFuncConfigFile(const std::string& appCode, const std::string& path, std::string& error,
                        std::vector<std::unique_ptr<TFuncConfig>>& list, const std::string& subAppName) {
    (void)subAppName;
    error.clear();
    if (!winsys::FileExists(winsys::ToNativePath(path))) {
        error = "待解密文件不存在，请检查。" + path;
        cntr::ErrorLog(error);
        return false;
    }
    std::string body;
    if (FuncCfgCacheBody(path, body)) {
        std::string cacheError;
        if (LoadFuncConfigCache(appCode, FuncCachePath(path), body, cacheError, list)) return true;
        // A duplicate code in a cache is the source's fault too: say so.
        if (cacheError.find("70017015") != std::string::npos) {
            error = cacheError;
            return false;
        }
    }
    return LoadFuncConfigXml(appCode, path, error, list);
}

bool LoadFuncTypeFile(const std::string& path, portal::TDataVO& ext, std::string& error,
                      std::vector<std::unique_ptr<TFuncConfig>>& list, const std::string& subAppName) {
    (void)subAppName;
    error.clear();
    if (!winsys::FileExists(winsys::ToNativePath(path))) {
        error = "待解密文件不存在，请检查。" + path;
        cntr::ErrorLog(error);
        return false;
    }
    std::string body;
    if (FuncCfgCacheBody(path, body) && LoadFuncTypeCache(FuncCachePath(path), body, ext, list)) return true;
    return LoadFuncTypeXml(path, ext, error, list);
}

}  // namespace harrowport
