// Outside applications (other makers' programs and web sites the portal
// starts and logs into): the description files "AppComs/Main/<code>AppComs.trd"
// and the configuration file "<code>3rdPartCfg.xml" of each, read into
// T3rdPartConfig (their values entity-coded, "&amp;" decoded last); the two
// settings.
#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace keelhub {

// One description file.
struct T3rdAppInfo {
    std::string code, name, rootPath, version, icon, desc;
    bool enable = false, visible = false;
};

// "SysCofig" MaxSupport3rdAppCount (8 when not an integer).
int MaxSupport3rdAppCount();
// "individuation" TrdAppMgrMode is "server" (any letter case).
bool IsServerUserMode();

// Reads one description file; false with "加载第三方系统配置文件[...]出错。".
bool Load3rdAppInfo(const std::string& file, std::string& message, T3rdAppInfo& info);
// The enabled description files of "AppComs/Main/" (file-name order), at
// most MaxSupport3rdAppCount files opened; false with the first failure.
bool Load3rdAppInfoList(std::vector<T3rdAppInfo>& list, std::string& message);

// One outside user of the current operator (a row of Orvix_CZY3RD).
struct TUserLoginparms {
    std::string CZY_DM, XT_DM, A3RD_DM, A3RD_MC, A3RD_PWD;
    std::string loginMode = "默认";
    bool isDefault = false;
};

// A further login item of the login form (type 0 preset, 1 system, 2 user).
struct TOtherLoginparm {
    std::string name, format, value;
    int32_t type = 0;
};

// A step of the automatic-login script (loaded; see trd_login.h for what
// runs on this system).
struct TSysLoginStep {
    uint16_t xpos = 0, ypos = 0, isclick = 0, cmdidex = 0;
    std::string winname, classname;
    uint16_t delay = 0;
    std::string chwndcap, chwndclass;
    uint16_t chwndclassindex = 0;
    std::string chwndclassText;
    uint8_t chwnddepth = 0;
    int32_t inputType = 0;
};

struct TWebLoginAction {
    std::vector<std::string> captions, actions, scripts, urls;
    // The entry of the caption (ignoring case); an empty caption takes the
    // first entry; '' when none fits.
    std::string GetAction(const std::string& caption) const;
    std::string GetScript(const std::string& caption) const;
    std::string GetUrl(const std::string& caption) const;

private:
    int Find(const std::string& caption) const;
};

class T3rdPartConfig {
public:
    T3rdPartConfig();

    std::string code;
    std::string apppartname;
    bool absolutepath = false;
    std::string otherdll, otherfunc, startpath, catype;
    bool bybrowser = false;
    std::string info, apppath;
    int visittype = 0, webmode = 0;
    std::string entrypath, runparams;
    bool loginsetting = false;
    int startdelay = 500;
    TWebLoginAction webActions;
    std::vector<TUserLoginparms> users;
    TOtherLoginparm otherParams[3];
    std::vector<TSysLoginStep> wndInitSteps, loginSteps;
    std::vector<std::string> tagWnds;  // "winname=classname"
    std::string loginScript;           // a whole <syslogin> element for a new file
    bool bringToFront = false;
    int saved = 0;

    // Finds the configuration of `code` (pre-installed under
    // "AppModules/<code>/AppComs/", else in the application's own folder);
    // on failure the start items are reset and the message tells why.
    bool LoadByCode(std::string& message);
    bool LoadFromFile(const std::string& file, std::string& message);
    // Writes "AppModules/<code>Trd/AppComs/<code>3rdPartCfg.xml" anew.
    bool CreateConfigFile();
    // Writes the edited name and start items into the application's
    // existing description and configuration files.
    bool SaveChanges(std::string& message);
    // The file LoadByCode would read ('' when there is none).
    std::string ConfigFile() const;

    bool HasWebLoginActions() const { return !webActions.captions.empty(); }
    // When the record is the default, every other user loses the mark; then
    // the user of the same code takes its name, password, mode and mark.
    void UpdateUser(const TUserLoginparms& user);
    void DeleteUser(const std::string& userCode);

private:
    void ResetAfterFailedLoad();
};

// File helpers shared by the subsystem (stored paths, GBK on disk).
// Parses an XML file written in GBK (or UTF-8); false with the reason.
bool ParseGbkFile(const std::string& file, pugi::xml_document& doc, std::string* error = nullptr);
// The plain files of a folder whose names end in `ext` (any letter case),
// full paths in file-name order; none when the folder is missing.
std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& ext);
std::string IncludeBackslash(std::string_view path);
bool IsRegistryPath(std::string_view text);
// Writes the file whole: a temporary file renamed over it (folders made).
bool ReplaceTextFile(const std::string& file, const std::string& text);

// Appends "YYYY-MM-DD HH:MM:SS.zzz: text" to "Temp/3rdSoftSearchLog.Log"
// (a private file), one open-append-close per line.
void WriteSearchLog(const std::string& text);

}  // namespace keelhub
