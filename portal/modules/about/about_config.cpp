// The about box's configuration (see about_config.h).
#include "portal/modules/about/about_config.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "portal/common/html_text.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/text.h"

namespace keelhub {

namespace {

// Empty when there is no main frame record; AboutRecord turns an empty code into null, so callers
// need no check of their own.
std::string AboutMainCode() {
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    return main ? main->appCode : std::string();
}

// The record of an application code (the main frame's own too).
const basalt::SubAppInfo* AboutRecord(const std::string& code) {
    if (code.empty()) return nullptr;
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    if (main && winsys::SameText(main->appCode, code)) return main;
    return basalt::GetpSubAppInfo(code);
}

// A file named relative to an application's folder.
std::string AboutAppFile(const std::string& code, const std::string& name) {
    // An empty name must not become the path of the application's folder, which callers would take
    // for a file.
    if (name.empty()) return {};
    return winsys::ToNativePath(winsys::JoinPath(basalt::GetSubAppPath(code), name));
}

std::string AboutCfgFileOf(const std::string& code) {
    const basalt::SubAppInfo* r = AboutRecord(code);
    return r ? AboutAppFile(code, r->configFile) : std::string();
}

// No file name, a missing file and a missing key all give an empty string, which the callers read
// as "not set here, look further".
std::string AboutIni(const std::string& file, const std::string& section, const std::string& key) {
    if (file.empty() || !winsys::FileExists(file)) return {};
    return winsys::IniFile(file).ReadString(section, key, "");
}

// The micro portals whose files override the main frame's: the current one,
// then the default one.
std::vector<std::string> AboutMicroPortals() {
    // The order is the precedence in which Text and Image search. When the current portal is also
    // the default one, its code is listed once.
    std::vector<std::string> codes;
    for (const basalt::MicroPortalInfo* m : {basalt::GetMicroPortalInfo(), basalt::GetDefaultMicroPortalInfo()}) {
        if (!m || m->appCode.empty()) continue;
        bool seen = false;
        for (const auto& c : codes) seen = seen || winsys::SameText(c, m->appCode);
        if (!seen) codes.push_back(m->appCode);
    }
    return codes;
}

// Whether the filter list ("A01,B02") names the code as one of its items; a
// code that only occurs inside another ("02" in "B02") is not named.
bool AboutFilterNames(const std::string& filter, const std::string& code) {
    // Items are trimmed, so "A01, B02" names B02 as well.
    for (const std::string& item : winsys::Split(filter, ',', false))
        if (winsys::SameText(winsys::Trim(item), code)) return true;
    return false;
}

}  // namespace

TAboutLookup::TAboutLookup() {
    const std::string main = AboutMainCode();
    MainCfgFile = AboutCfgFileOf(main);
    // Reached when the main frame has no record or its record names no configuration file; Text
    // and Image then read the system configuration instead.
    if (MainCfgFile.empty()) MainCfgFile = basalt::GetSysConfigFile();
    for (const std::string& code : basalt::GetALLSubAppCodeList()) {
        const basalt::SubAppInfo* r = basalt::GetpSubAppInfo(code);
        // The first leading application in the list's order wins; later ones are not looked at.
        if (r && r->leading) {
            LeadAppCode = code;
            LeadCfgFile = AboutCfgFileOf(code);
            break;
        }
    }
}

// The first portal with a non-empty value decides, so a portal cannot blank out a text of the main
// file. The default comes into play only when no portal has a value and the main file or its key
// is missing.
std::string TAboutLookup::Text(const std::string& section, const std::string& key, const std::string& def) const {
    for (const std::string& code : AboutMicroPortals()) {
        const std::string v = AboutIni(AboutCfgFileOf(code), section, key);
        if (!v.empty()) return v;
    }
    if (!winsys::FileExists(MainCfgFile)) return def;
    return winsys::IniFile(MainCfgFile).ReadString(section, key, def);
}

std::string TAboutLookup::Image(const std::string& key) const {
    for (const std::string& code : AboutMicroPortals()) {
        const std::string v = AboutIni(AboutCfgFileOf(code), "About", key);
        if (v.empty()) continue;
        const std::string file = AboutAppFile(code, v);
        // A portal that names a file it does not have is passed over, and the search goes on with
        // the next portal.
        if (winsys::FileExists(file)) return file;
    }
    const std::string v = AboutIni(MainCfgFile, "About", key);
    // Unlike a portal's image, this path is returned without a look at the disk, so a caller has
    // to expect a file that does not exist.
    return v.empty() ? std::string() : winsys::ToNativePath(basalt::GetAppPath() + v);
}

// For edition "50" and the key "Logo", "LogoMul" is searched through the portals and the main file
// before "Logo" is tried at all. A variant in the main file therefore beats a plain image in a
// portal. Editions other than "50" and "100" use the suffix "Normal".
std::string TAboutLookup::EditionImage(const std::string& key) const {
    const std::string edition = basalt::GetAppVerTypeCode();
    const char* suffix = edition == "50" ? "Mul" : edition == "100" ? "Agency" : "Normal";
    const std::string variant = Image(key + suffix);
    return !variant.empty() && winsys::FileExists(variant) ? variant : Image(key);
}

std::vector<TAboutAppRow> AboutAppRows(const TAboutLookup& lookup) {
    std::vector<std::string> codes = basalt::GetALLSubAppCodeList();
    codes.push_back(AboutMainCode());
    const std::string filter = lookup.Text("AppAbout", "AppFilter");
    // The main frame was added last, so reversing puts it first: A, B and main become main, B, A.
    // With a filter the order stays A, B, main; the order inside the filter text has no effect.
    if (filter.empty()) std::reverse(codes.begin(), codes.end());
    std::vector<TAboutAppRow> rows;
    for (const std::string& code : codes) {
        const basalt::SubAppInfo* r = AboutRecord(code);
        if (code.empty() || !r) continue;
        const std::string show = basalt::GetSubAppIndividuationParam(code, "ShowInAbout", "1");
        if (show == "0") continue;
        // "0" has already hidden the application whatever the filter says; "2" shows it whatever
        // the filter says. With the filter "A01", B02 is dropped at "1" and kept at "2".
        if (!filter.empty() && !AboutFilterNames(filter, code) && show != "2") continue;
        TAboutAppRow row;
        row.version = r->version;
        // A version in the application's own configuration file goes before the one in its record;
        // blanks alone do not count as a version.
        const std::string own = winsys::Trim(AboutIni(AboutCfgFileOf(code), "About", "版本"));
        if (!own.empty()) row.version = own;
        // A name configured under the application's code is taken as it is. Only the record's name
        // gets the product type added: the name "Ledger" with the type name "Pro" gives
        // "Ledger(Pro)".
        row.name = lookup.Text("AppAbout", code);
        if (row.name.empty()) {
            row.name = r->appName;
            const std::string type = r->dataVO->getStringParameter("ProductType", "");
            const std::string typeName =
                type.empty() ? std::string()
                             : portal::GetFuncParamsValue(r->dataVO->getStringParameter("FuncTypeNameList", ""), type);
            if (!typeName.empty()) row.name += "(" + typeName + ")";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string AboutSystemName() {
    std::string name = basalt::GetSysConfigParam("individuation", "title", "");
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    // The configured title goes first; the result is empty when there is neither a title nor a
    // main frame record.
    if (name.empty() && main) name = main->appName;
    return name;
}

std::string AboutCompanyName() { return basalt::GetSysConfigParam("SysCofig", "CompanyName", "Corvane"); }

std::string FillLicensePage(const std::string& page, const std::string& systemName, const std::string& companyName) {
    // The names go into HTML, so they are escaped first; a name with an ampersand or an angle
    // bracket would otherwise be read as markup.
    std::string out = portal::ReplaceStrCase(page, "%systemName%", portal::HtmlEscaped(systemName), false);
    return portal::ReplaceStrCase(out, "%CompanyName%", portal::HtmlEscaped(companyName), false);
}

// The installed page is only read; the filled one goes to the runtime folder. Returns the path of
// the copy, or an empty string with the reason in error, which may be null and is left as it was
// on success.
std::string WriteLicenseCopy(std::string* error) {
    const std::string source = winsys::ToNativePath(basalt::GetAppPath() + "license.html");
    std::string page;
    if (!winsys::FileExists(source) || !winsys::ReadFileBytes(source, page)) {
        if (error) *error = "软件使用协议文件不存在！";
        return {};
    }
    std::string why;
    const std::string folder = winsys::RuntimeFolder(&why);
    if (folder.empty()) {
        if (error) *error = "无法准备软件使用协议：" + why;
        return {};
    }
    const std::string copy = winsys::JoinPath(folder, "license.html");
    std::error_code ec;
    if (!winsys::WriteFileAtomic(copy, FillLicensePage(page, AboutSystemName(), AboutCompanyName()))) {
        if (error) *error = "无法准备软件使用协议";
        return {};
    }
    // Sets exactly read and write for the owner, replacing the mode the file was written with. The
    // overload with ec does not throw, and the path is returned whatever it reports.
    std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    return copy;
}

TUpdateCheckResult ReadUpdateCheck(int code, const std::string& answer, const std::string& message) {
    TUpdateCheckResult r;
    // A non-zero code means the check itself failed: checkDone is not set, and the text is the
    // caller's message or, if that is empty, a general one.
    if (code != 0) {
        r.text = message.empty() ? "获取升级信息失败。" : message;
        return r;
    }
    r.checkDone = true;
    // With exceptions off, text that is not JSON gives a discarded value, for which is_object is
    // false. The tests must keep their order, because indexing a const object by a missing key is
    // not allowed. One entry in "urls" means a new version, an empty array none.
    const nlohmann::json doc = nlohmann::json::parse(answer, nullptr, false);
    r.newVersion = doc.is_object() && doc.contains("urls") && doc["urls"].is_array() && !doc["urls"].empty();
    r.text = r.newVersion ? "发现新版本. " : "当前已是最新版本.";
    return r;
}

// Fills the address or the file, not both; both are left unset when the main frame names no help
// file or nothing is found.
THelpTarget ResolveHelpTarget() {
    const std::string main = AboutMainCode();
    const basalt::SubAppInfo* record = AboutRecord(main);
    THelpTarget t;
    if (!record || record->helpFile.empty()) return t;
    std::string file = AboutAppFile(main, record->helpFile);
    const std::string edition = basalt::GetAppVerTypeCode();
    const char* prefix = edition == "50" ? "mul_" : edition == "100" ? "agency_" : nullptr;
    if (prefix) {
        // For edition "50", guide.html is replaced by mul_guide.html from the same folder, but
        // only if that exists.
        const std::string variant =
            winsys::JoinPath(winsys::ExtractFileDir(file), prefix + winsys::ExtractFileName(file));
        if (winsys::FileExists(variant)) file = variant;
    }
    // Looked for beside the help file; an address in it goes before the file, even if the file
    // exists.
    const std::string list = winsys::JoinPath(winsys::ExtractFileDir(file), "Help.ini");
    if (winsys::FileExists(list)) {
        winsys::IniFile ini(list);
        std::string url = ini.ReadString("Help", "url", "");
        // The general address is passed as the default, so an edition without a key of its own
        // still gets it.
        if (edition == "100") url = ini.ReadString("Help", "agency_url", url);
        else if (edition == "50") url = ini.ReadString("Help", "mul_url", url);
        if (!url.empty()) {
            t.url = url;
            return t;
        }
    }
    if (winsys::FileExists(file)) t.file = file;
    return t;
}

std::string ResolveMovieFile() {
    std::string cur;
    basalt::GetCurSubAppCode(cur);
    const std::string main = AboutMainCode();
    // The current application counts only if there is one and it is not the main frame. If it has
    // no record or movie, the result is empty; the main frame's movie does not step in.
    const std::string code = !cur.empty() && !winsys::SameText(cur, main) ? cur : main;
    const basalt::SubAppInfo* r = AboutRecord(code);
    return r ? AboutAppFile(code, r->movieFile) : std::string();
}

}  // namespace keelhub
