// The minimal container loads of the start-up: application.app picks the
// running frame's base .app file, every .app of AppComs/Main becomes a Basalt
// record with its folder, and each record's connection file its connections.
#include "portal/shell/frame/app_container.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <pugixml.hpp>

#include "platform/basalt/config.h"
#include "platform/basalt/db_mysql.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/frame_version.h"
#include "platform/basalt/message_table.h"
#include "platform/basalt/partner_apps.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/passtext/stored_password.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/products.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_exec.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/container_navbar.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/pubroutines/shell_files.h"
#include "portal/shell/upkeep/orvix_io_dll.h"

namespace harrowport {

namespace {

// Turns the installation's enciphered XML application files into the records the shell runs on.
// LoadBaseAppContainerInfo clears the old state and reads the container list, then the .app files;
// LoadAppDbConfig later reads each connection file, and OpenAppConnections opens the databases
// named there. The order matters: cur_, from the container list, tells which .app file is the
// base, and baseAppCode_, from that file, tells where the user's own folder lies. dbs_ links the
// stages, with one entry per accepted application. Failures come back as false with a text in
// error, while duplicates and files for other frames are passed over as success.
constexpr char kContainerAppFile[] = "application.app";

void ContainerLog(const std::string& text) { winsys::LogLine(winsys::LogLevel::Info, text); }
void ContainerErrorLog(const std::string& text) { winsys::LogLine(winsys::LogLevel::Error, text); }

// A numbered message of the installation's table with its parameters.
std::string ContainerMsg(int msgNo, const std::vector<std::string>& params) {
    std::string joined;
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) joined += basalt::kMessageParamSeparator;
        joined += params[i];
    }
    if (auto text = basalt::InstalledMessageText(msgNo, joined)) return *text;
    // With no text to be had for the number, the bare number and parameters are shown, so 101007
    // with 70017023 reads "[101007] 70017023".
    std::string text = "[" + std::to_string(msgNo) + "]";
    for (const auto& p : params) text += " " + p;
    return text;
}

// The default applies only when the element is absent. An element that is present but blank gives
// an empty string, so a caller that wants a default for that case too must test for it, as
// orDefault does further down.
std::string AppCfgNodeText(const pugi::xml_node& parent, const char* name, const std::string& def = {}) {
    pugi::xml_node n = parent.child(name);
    if (!n) return def;
    return winsys::Trim(n.text().get());
}

// true/false in any letter case or a number (0 false); the default otherwise.
bool AppCfgNodeBool(const pugi::xml_node& parent, const char* name, bool def) {
    pugi::xml_node n = parent.child(name);
    if (!n) return def;
    const std::string v = winsys::Trim(n.text().get());
    if (winsys::SameText(v, "true")) return true;
    if (winsys::SameText(v, "false")) return false;
    // Numbers come last: 1 and -1 both mean true, 0 means false, and text that is no number falls
    // back to the default.
    double d = 0;
    if (winsys::TryStrToFloat(v, d)) return d != 0;
    return def;
}

std::string AppCfgWithTrailingBackslash(const std::string& path) {
    // An empty path stays empty. A missing ROOTPATH then adds nothing when it is joined to the
    // installation folder, instead of a lone separator.
    return path.empty() ? path : winsys::IncludeTrailingBackslash(path);
}

// A code counts as listed when code + "," occurs in the list + ",".
bool AppCfgFrameListed(const std::string& list, const std::string& code) {
    // The comma added to both sides lets the last entry match like the others: "A02," is found in
    // "A01,A02,".
    return winsys::FindText(list + ",", code + ",") != std::string::npos;
}

// An enciphered configuration file, read a second time when the first read
// fails (the original's guard against a file still being written).
int AppCfgReadEncipheredTwice(const std::string& path, std::string& text, std::string& reason) {
    int r = LoadEncryptConfig(path, text, reason);
    // 1 is the success code. After any other result, only the outcome of the second read counts.
    if (r != 1) r = LoadEncryptConfig(path, text, reason);
    return r;
}

bool AppCfgParseRoot(const std::string& text, const std::string& path, pugi::xml_document& doc, pugi::xml_node& root,
               std::string& error) {
    pugi::xml_parse_result r = doc.load_string(text.c_str());
    // A parse error leaves root a null node, so the single test below covers both a broken text
    // and a missing root element. Nodes are handles into doc, so the caller's doc must live as
    // long as root is used.
    root = r ? doc.document_element() : pugi::xml_node();
    if (root) return true;
    error = ContainerMsg(101024, {"70017017", path});
    if (!r) error += std::string("\r\n原因：") + r.description();
    ContainerErrorLog(error);
    return false;
}

// Reads an enciphered configuration file and parses its root element; on
// failure error holds the coded message, already logged.
bool AppCfgLoadRoot(const std::string& path, pugi::xml_document& doc, pugi::xml_node& root, std::string& error) {
    std::string text, reason;
    // The existence test comes first, so a missing file is not read at all, reason stays empty and
    // the fixed text below takes its place.
    if (!winsys::FileExists(path) || AppCfgReadEncipheredTwice(path, text, reason) != 1) {
        if (reason.empty()) reason = "该文件不存在！";
        error = ContainerMsg(101040, {"70017021", path, reason});
        ContainerErrorLog(error);
        return false;
    }
    return AppCfgParseRoot(text, path, doc, root, error);
}

std::string AppCfgAppFolder(const std::string& appCode) { return basalt::GetSubAppPath(appCode); }

bool AppCfgIsRootedPath(const std::string& path) {
    // Both kinds of slash and a drive letter count as rooted, since the configuration may hold
    // Windows paths: "D:\a\b.dll" is rooted, "bin\b.dll" is not.
    return !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
}

// The main view entity of a .app file: its MAINVIEW, or the VIEW module
// with a visible menu bar when there is none.
TAppViewEntity AppCfgMainView(const pugi::xml_node& root, const std::string& code) {
    TAppViewEntity e;
    e.AppCode = e.ID = code;
    const std::string view = AppCfgNodeText(root, "VIEW");
    pugi::xml_node mv = root.child("MAINVIEW");
    if (!mv) {
        e.ViewModuleCode = view;
        return e;
    }
    e.ViewModuleCode = AppCfgNodeText(mv, "MODULECODE");
    // A MAINVIEW without a MODULECODE still gets a module, the one named by VIEW.
    if (e.ViewModuleCode.empty()) e.ViewModuleCode = view;
    // Only WEB gives 0. A missing, blank or unknown DISPLAYTYPE gives 1.
    e.DisplayType = winsys::SameText(AppCfgNodeText(mv, "DISPLAYTYPE", "WIN"), "WEB") ? 0 : 1;
    // These element names must match the .app files letter for letter. A name that differs is
    // simply not found, and the default is taken without any message.
    e.MenubarVisible = AppCfgNodeBool(mv, "MENUBARVISBLE", false);
    e.NavToolBarVisible = AppCfgNodeBool(mv, "NAVTOOLBARVISBLE", true);
    e.ToolbarVisible = AppCfgNodeBool(mv, "TOOLBARVISBLE", false);
    e.InitExportName = AppCfgNodeText(mv, "EXPORTNAMEINIT");
    e.ShowExportName = AppCfgNodeText(mv, "EXPORTNAMESHOW");
    e.FreeExportName = AppCfgNodeText(mv, "EXPORTNAMEFREE");
    e.FreeCompanyExportName = AppCfgNodeText(mv, "EXPORTNAMEFREECOMPANY");
    e.InitCompanyExportName = AppCfgNodeText(mv, "EXPORTNAMEINITCOMPANY");
    e.DefaultChildViewID = AppCfgNodeText(mv, "DEFAULTCHILDVIEW");
    e.ChildViewConfig = AppCfgNodeText(mv, "CHILDVIEWCONFIG");
    e.NavbarConfig = AppCfgNodeText(mv, "NAVBARCONFIG");
    e.MenuBarConfig = AppCfgNodeText(mv, "MENUBARCONFIG");
    return e;
}

std::string AppCfgToday() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The ten characters of yyyy-mm-dd and the terminator fit into the 16 bytes.
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// The root of the installation a configuration file belongs to: the part in
// front of its "AppComs\Main\" folder, else the installation folder.
std::string AppCfgFileRootPath(const std::string& path) {
    const std::string root = winsys::InstallRoot();
    const std::string native = winsys::ToNativePath(path);
    // rfind with position 0 tests the beginning only, so this asks whether the file lies under the
    // installation folder.
    if (native.rfind(root, 0) == 0) return root;
    // For a file elsewhere, such as "/data/u1/AppComs/Main/x.app", the result is "/data/u1/". The
    // modules of an application in a user's folder are thereby looked for beside it and not in the
    // installation.
    const size_t at = native.find("AppComs/Main/");
    return at == std::string::npos ? root : native.substr(0, at);
}

// Builds the container's own record, apart from the basalt::SubAppInfo that LoadSubAppCfgFile
// fills from the same root. code, micro and frames are handed in already read, so the record holds
// the very values, defaults included, by which the file was accepted.
std::unique_ptr<TSubAppInfo> BuildContainerRecord(const pugi::xml_node& root, const std::string& path,
                                                  const std::string& code, bool micro, const std::string& frames) {
    auto r = std::make_unique<TSubAppInfo>();
    r->FileName = path;
    r->Version = AppCfgNodeText(root, "VERSION");
    r->LoadDate = AppCfgToday();
    r->FrameLowVersion = AppCfgNodeText(root, "FRAMELOWVERSION");
    r->SubAppName = AppCfgNodeText(root, "SUBAPPNAME");
    r->SubAppCode = code;
    r->ProductCode = AppCfgNodeText(root, "PRODUCTCODE");
    r->MicroPortal = micro;
    r->AppKind = micro ? kAppKindMicroPortal : kAppKindOrdinary;
    r->RootPath = AppCfgWithTrailingBackslash(AppCfgNodeText(root, "ROOTPATH"));
    r->ViewCode = AppCfgNodeText(root, "VIEW");
    r->Enable = AppCfgNodeBool(root, "ENABLE", false);
    r->Visible = AppCfgNodeBool(root, "VISIBLE", false);
    r->RegPath = AppCfgNodeBool(root, "REGPATH", false);
    r->Help = AppCfgNodeText(root, "HELP");
    r->Icon = AppCfgNodeText(root, "ICON");
    r->Tutorial = AppCfgNodeText(root, "TUTORIAL");
    r->MessageConfig = AppCfgNodeText(root, "MESSAGECONFIG");
    r->AboutConfig = AppCfgNodeText(root, "ABOUTCONFIG");
    r->FunConfig = AppCfgNodeText(root, "FUNCONFIG");
    r->MenuConfig = AppCfgNodeText(root, "MENUCONFIG");
    r->FunConfigType = AppCfgNodeText(root, "FUNCONFIGTYPE");
    r->DbConfig = AppCfgNodeText(root, "DBCONFIG");
    r->ComConfig = AppCfgNodeText(root, "COMCONFIG");
    r->ParmsConfig = AppCfgNodeText(root, "PARMSCONFIG");
    r->Desc = AppCfgNodeText(root, "DESC");
    r->BaseAppFrameCode = frames;
    // A blank element counts like an absent one here, so the value TSubAppInfo starts with
    // survives an empty tag.
    auto orDefault = [&](const char* name, const std::string& def) {
        const std::string v = AppCfgNodeText(root, name);
        return v.empty() ? def : v;
    };
    r->DifferDir = orDefault("DIFFERDIR", r->DifferDir);
    r->DifferXml = orDefault("DIFFERXML", r->DifferXml);
    r->SysConfigFile = orDefault("SYSCONFIG", r->SysConfigFile);
    r->UserConfigFile = orDefault("USERCONFIG", r->UserConfigFile);
    r->CookieFile = orDefault("COOKIEFILE", r->CookieFile);
    // "10" stands in when there is no version type code; otherwise at most the first five
    // characters are kept, and a shorter code is kept whole.
    r->AppType = basalt::GetAppVerTypeCode().empty() ? "10" : basalt::GetAppVerTypeCode().substr(0, 5);
    r->CanUpgrade = AppCfgNodeBool(root, "CANUPGRADE", true);
    // Falls back to ProductCode, so it must come after that field has been filled.
    r->OutProductCode = orDefault("OUTPRODUCTCODE", r->ProductCode);
    // A relative module file is joined from this root, RootPath and DLL_NAME and then normalized:
    // "/opt/h/" with "AppComs\X\" and "..\b.dll" gives "/opt/h/AppComs/b.dll".
    const std::string rootPath = AppCfgFileRootPath(path);
    // Without a MODULES element the loop runs over a null node and adds nothing, so an application
    // without modules is accepted.
    for (pugi::xml_node m : root.child("MODULES").children("MODULE")) {
        auto mi = std::make_unique<TSubAppModuleInfo>();
        mi->ModuleCode = AppCfgNodeText(m, "MODULECODE");
        mi->ModuleName = AppCfgNodeText(m, "MODULENAME");
        mi->DllName = AppCfgNodeText(m, "DLL_NAME");
        mi->ModuleType = winsys::AsciiUpper(AppCfgNodeText(m, "TYPE"));
        mi->Visible = AppCfgNodeBool(m, "VISIBLE", false);
        mi->Enable = AppCfgNodeBool(m, "ENABLE", false);
        mi->Desc = AppCfgNodeText(m, "DESC");
        mi->AppCode = code;
        // A module file named with its full path is taken as written.
        mi->DllPath = std::filesystem::path(AppCfgIsRootedPath(mi->DllName)
                                                ? winsys::ToNativePath(mi->DllName)
                                                : rootPath + winsys::ToNativePath(r->RootPath + mi->DllName))
                          .lexically_normal()
                          .string();
        r->Modules.push_back(std::move(mi));
    }
    r->ExtVO->setStringParameter(kInnerTagAppRefFuncsLoaded, "none");
    r->ExtVO->setStringParameter(kExtBaseAppPath, rootPath);
    return r;
}

std::unique_ptr<TAppContainer>& AppContainerSlot() {
    // A function-local static is built at its first use, so it does not depend on the order in
    // which other static objects start. It stays null until GetAppContainer fills it.
    static std::unique_ptr<TAppContainer> slot;
    return slot;
}
// Guards the slot, not the container in it: the reference or pointer handed out is used after the
// lock has been given up.
std::mutex g_containerMutex;

}  // namespace

// May be called again, since the lists and the base codes are emptied before anything is read. On
// failure it returns false and keeps what was loaded up to that point, so a caller must not take
// the lists as complete.
bool TAppContainer::LoadBaseAppContainerInfo(std::string& error) {
    error.clear();
    dbs_.clear();
    FreeSubAppViewHash();
    entities_.clear();
    funcs_.clear();
    apps_.clear();
    baseAppCode_.clear();
    baseAppProductCode_.clear();
    ForgetPortalRecords();
    try {
        const std::string root = winsys::InstallRoot();
        // Each start begins with an empty temporary folder.
        ResetFolder(winsys::ToNativePath(root + "Temp/"));
        const std::string msgFile = root + basalt::kMessageTableFile;
        if (!winsys::FileExists(msgFile)) {
            // The text is written out here because the table that would supply it by number is the
            // very file that is missing.
            error = "系统错误：\r\n[70017022]没有找到主系统提示信息文件[" + msgFile + "]！";
            ContainerErrorLog(error);
            return false;
        }
        basalt::TMessageTable table;
        // The local table serves as a check that the file can be loaded. The messages themselves
        // are fetched through InstalledMessageText.
        if (!table.LoadFromFile(msgFile, error)) {
            ContainerErrorLog(error);
            return false;
        }
        // The container list must come before the .app files: LoadSubAppCfgFile recognizes the
        // base application by cur_.BaseAppConfig.
        if (!LoadAppContainerCfg(winsys::ToNativePath(root + "AppComs/Main/") + kContainerAppFile, error))
            return false;
        if (!LoadAppBaseCfgFiles(error)) return false;
        MultiTab = basalt::GetSysConfigParam("SysCofig", "MultiTab", "0") == "1";
        SortSubAppInfos();
        orvix::TraceTimeConsumeEx("    LoadAppContainerCfgInfo");
        // Before any company is known, with the installation's area code;
        // the program times it for the usage statistics.
        if (GetAppFrameWork().DoFirstDiffer) GetAppFrameWork().DoFirstDiffer();
        orvix::TraceTimeConsumeEx("    doFirstDiffer");
        const std::string mainApp = ChooseMainAppCode();
        // A failure here is only logged and the start goes on, unlike the missing base application
        // below, which ends it.
        if (!SetMicroPortal(mainApp)) ContainerLog("设置MircoPortal失败！MainAppCode=" + mainApp);

        // baseAppCode_ is set only when a loaded file bears the name given by BASEAPPCONFIG. If
        // none does, the folder may have loaded well and the start still ends here.
        basalt::SubAppInfo* base = baseAppCode_.empty() ? nullptr : basalt::GetMainFrameInfo();
        if (!base) {
            error = ContainerMsg(101007, {"70017023"});
            ContainerErrorLog(error);
            return false;
        }
        orvix::SetBaseAppProductCode(baseAppProductCode_);
        if (const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo(); !mp) {
            ContainerLog("设置MircoPortal失败！MainAppCode=" + baseAppCode_);
        }
        // Runs only now because it writes its entries under the product codes of the records
        // loaded above.
        RegisterProductFiles();
        if (TSubAppInfo* baseInfo = GetSubAppInfo(baseAppCode_)) baseInfo->ExtVO->setStringParameter("innerver", "V1.2.102");
        GetAppTitle(appTitle_);
        return true;
    } catch (const std::exception& e) {
        // Library and file system calls may throw. The caller sees the same false and error text
        // as for any other failure.
        error = e.what();
        ContainerErrorLog("LoadBaseAppContainerInfo ERr:" + error);
        return false;
    }
}

bool TAppContainer::LoadAppContainerCfg(const std::string& path, std::string& error) {
    cfgs_.clear();
    cur_ = TAppContainerCfg{};
    // A missing list is no error at this point. cur_ keeps an empty BaseAppConfig, so no file is
    // taken as the base, and LoadBaseAppContainerInfo reports that later.
    if (!winsys::FileExists(path)) return true;
    pugi::xml_document doc;
    pugi::xml_node root;
    if (!AppCfgLoadRoot(path, doc, root, error)) return false;
    const std::string frame = orvix::GetFrameAppCode();
    for (pugi::xml_node n : root.children("MAINAPP")) {
        TAppContainerCfg c;
        c.AppName = AppCfgNodeText(n, "APPNAME");
        c.AppFrameCode = AppCfgNodeText(n, "APPFRAMECODE");
        c.BaseAppConfig = AppCfgNodeText(n, "BASEAPPCONFIG");
        c.Version = AppCfgNodeText(n, "VERSION");
        // The first MAINAPP with the running frame's code wins, and a later one with the same code
        // is stored as not current.
        if (!cur_.IsCurrent && winsys::SameText(c.AppFrameCode, frame)) {
            c.IsCurrent = true;
            // cur_ is a copy. The version LoadSubAppCfgFile may later fill in there does not reach
            // the entry in cfgs_.
            cur_ = c;
        }
        cfgs_.push_back(std::move(c));
    }
    return true;
}

std::string TAppContainer::BaseUserAppFolder() const {
    // Needs baseAppCode_, so it has a meaningful answer only after the installation's own folder
    // has been read.
    return winsys::ToNativePath(basalt::GetSubAppUserPath(baseAppCode_) + "AppComs/Main/");
}

bool TAppContainer::LoadAppBaseCfgFolder(const std::string& folder, std::string& error) {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code overload, a folder that is missing or unreadable gives an empty loop and
    // no exception, so a user without applications of his own is no failure.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        // The length test further down keeps substr in range and leaves out a file called just
        // ".app". The extension matches in any letter case.
        const std::string name = entry.path().filename().string();
        // The micro portal's start-up process definition shares the folder
        // and the extension; it is no application record.
        if (name.size() > 4 && winsys::SameText(name.substr(name.size() - 4), ".app") &&
            !winsys::SameText(name, kContainerAppFile) && !winsys::SameText(name, "SysInitPrcoess.app"))
            files.push_back(name);
    }
    // Directory order is arbitrary here; file-name order keeps starts alike.
    std::sort(files.begin(), files.end());
    // The order also settles duplicates, since the first record of a code is kept and later ones
    // are passed over. One unreadable file ends the whole load.
    for (const std::string& name : files) {
        if (IsOtherFrameBaseCfg(name)) continue;
        if (!LoadSubAppCfgFile(folder + name, error)) return false;
    }
    return true;
}

bool TAppContainer::IsOtherFrameBaseCfg(const std::string& fileName) const {
    // Say the running frame names a.app and another frame names b.app: b.app is left out, while
    // a.app and a c.app that no frame names are loaded. A file named by both frames is loaded too.
    bool otherFrames = false;
    for (const auto& c : cfgs_)
        if (!c.IsCurrent && winsys::SameText(c.BaseAppConfig, fileName)) otherFrames = true;
    return otherFrames && !winsys::SameText(cur_.BaseAppConfig, fileName);
}

bool TAppContainer::LoadAppBaseCfgFiles(std::string& error) {
    ContainerLog("TAppContainer.LoadAppBaseCfgFiles begin");
    error.clear();
    const std::string folder = winsys::ToNativePath(winsys::InstallRoot() + "AppComs/Main/");
    // The installation's folder must go first, because it yields the base application on which the
    // user folder depends.
    if (!LoadAppBaseCfgFolder(folder, error)) return false;
    // Applications the user installed for himself lie in the base application's user folder.
    const std::string user = BaseUserAppFolder();
    // When both paths are the same folder, a second pass would only report every application as
    // its own duplicate.
    if (!winsys::SameText(user, folder) && !LoadAppBaseCfgFolder(user, error)) return false;
    ContainerLog("TAppContainer.LoadAppBaseCfgFiles GetMainFrameDataVO.setStringParameter(const_DataVO_UpdateProducts)");
    // Waits for both folders, so that the published lists include the user's applications.
    PublishAppLists();
    portal::TDataVO* vo = basalt::GetMainFrameDataVO();
    ContainerLog("TAppContainer.LoadAppBaseCfgFiles sProductList.const_DataVO_UpdateProducts:" +
                 (vo ? vo->getStringParameter("DLCS_UpdateProduct", "") : std::string()));
    return true;
}

void TAppContainer::PublishAppLists() {
    std::vector<std::string> products, codes, paths;
    for (const auto& db : dbs_) {
        codes.push_back(db.appCode);
        // The base application is registered through SetMainFrameInfo and not among the
        // sub-applications, so its record has to be fetched from there.
        if (auto* info = winsys::SameText(db.appCode, baseAppCode_) ? basalt::GetMainFrameInfo()
                                                                      : basalt::GetpSubAppInfo(db.appCode)) {
            // Applications may share a folder, and each path is listed once, at its first
            // appearance.
            if (std::find(paths.begin(), paths.end(), info->rootPath) == paths.end()) paths.push_back(info->rootPath);
            if (!db.productLine.empty()) products.push_back(db.productLine);
        }
    }
    auto joined = [](const std::vector<std::string>& items) {
        std::string out;
        for (const auto& i : items) {
            if (!out.empty()) out += ",";
            // An item with a blank, comma or quote is put in quotes and its own quotes are
            // doubled, so a value A,B is written "A,B" and cannot be taken for two items.
            out += i.find_first_of(" ,\"") == std::string::npos ? i : "\"" + winsys::ReplaceAll(i, "\"", "\"\"") + "\"";
        }
        return out;
    };
    if (portal::TDataVO* vo = basalt::GetMainFrameDataVO()) {
        vo->setStringParameter("DLCS_UpdateProduct", joined(products));
        vo->setStringParameter("DLCS_ALLAppCodeLst", joined(codes));
        vo->setStringParameter("DLCS_ALLSubAppPathLst", joined(paths));
    }
}

// True means only that the load may go on: a file for another frame and a duplicate also return
// true without being registered. False is kept for a file that cannot be read or parsed, or that
// has no SUBAPPCODE.
bool TAppContainer::LoadSubAppCfgFile(const std::string& path, std::string& error) {
    ContainerLog("Load app File:[" + path + "]");
    pugi::xml_document doc;
    pugi::xml_node root;
    if (!AppCfgLoadRoot(path, doc, root, error)) return false;

    const std::string fileName = winsys::ExtractFileName(path);
    const std::string code = AppCfgNodeText(root, "SUBAPPCODE");
    if (code.empty()) {
        error = ContainerMsg(101024, {"70017017", path});
        ContainerErrorLog(error);
        return false;
    }
    // The base is recognized by its file name, not its code, and it skips the frame filter below.
    const bool isBase = winsys::SameText(cur_.BaseAppConfig, fileName);
    const bool micro = AppCfgNodeBool(root, "MICROPORTAL", false);
    const std::string frames = AppCfgNodeText(root, "BASEAPPFRAMECODE", "A01,A02,A03");
    const std::string frame = orvix::GetFrameAppCode();
    if (!isBase) {
        // Frame A03 also takes applications listed for A02, except a micro portal whose list is
        // exactly "A02". A micro portal with "A01,A02" is therefore loaded under A03. Any other
        // frame needs its own code in the list.
        const bool listed = winsys::SameText(frame, "A03")
                                ? (AppCfgFrameListed(frames, "A03") || AppCfgFrameListed(frames, "A02")) &&
                                      !(micro && frames == "A02")
                                : AppCfgFrameListed(frames, frame);
        if (!listed) return true;
    }

    // The record is filled locally and registered only after both duplicate checks, so a file that
    // is passed over leaves no trace but the log entry.
    basalt::SubAppInfo info;
    info.appCode = code;
    info.appName = AppCfgNodeText(root, "SUBAPPNAME");
    info.productCode = AppCfgNodeText(root, "PRODUCTCODE");
    info.version = AppCfgNodeText(root, "VERSION");
    info.rootPath = AppCfgWithTrailingBackslash(AppCfgNodeText(root, "ROOTPATH"));
    info.configFile = AppCfgNodeText(root, "CONFIGFILE");
    info.helpFile = AppCfgNodeText(root, "HELPFILE");
    info.movieFile = AppCfgNodeText(root, "MOVIEFILE");
    info.leading = AppCfgNodeBool(root, "LEADAPP", false);
    info.comConfigFile = AppCfgNodeText(root, "COMCONFIG");
    // The parameter centre finds the application's channel file here.
    info.dataVO->setStringParameter("PARMSCONFIG", AppCfgNodeText(root, "PARMSCONFIG"));
    // The database connection settings find the application's connection file here.
    info.dataVO->setStringParameter("DBCONFIG", AppCfgNodeText(root, "DBCONFIG"));
    info.enabled = AppCfgNodeBool(root, "ENABLE", false);

    // A code or product code loaded already keeps its first record.
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    const basalt::SubAppInfo* existing = basalt::GetpSubAppInfo(code);
    // The main record is compared only once this load has set baseAppCode_, that is, once a base
    // file has been accepted.
    if (!existing && main && !baseAppCode_.empty() && winsys::SameText(main->appCode, code)) existing = main;
    if (existing) {
        ContainerErrorLog(ContainerMsg(101027, {"70017018", "系统编码", existing->appName, existing->appCode,
                                                info.appName, info.appCode}));
        return true;
    }
    // Blank product codes are not compared, so several applications may go without one.
    if (!info.productCode.empty()) {
        // dbs_ holds the applications accepted so far, the base among them, which makes it the
        // list to compare with.
        for (const auto& db : dbs_) {
            const basalt::SubAppInfo* other = winsys::SameText(db.appCode, baseAppCode_)
                                                  ? basalt::GetMainFrameInfo()
                                                  : basalt::GetpSubAppInfo(db.appCode);
            if (other && winsys::SameText(other->productCode, info.productCode)) {
                ContainerErrorLog(ContainerMsg(101027, {"70017018", "子系统产品编码", other->appName,
                                                        other->productCode, info.appName, info.productCode}));
                return true;
            }
        }
    }

    if (pugi::xml_node modules = root.child("MODULES")) {
        for (pugi::xml_node m : modules.children("MODULE")) {
            basalt::SubAppModuleInfo mi;
            mi.moduleCode = AppCfgNodeText(m, "MODULECODE");
            // rootPath is either empty or ends in a backslash, so the two parts can simply be
            // joined.
            mi.fileName = info.rootPath + AppCfgNodeText(m, "DLL_NAME");
            info.modules.push_back(std::move(mi));
        }
    }
    // The folder is stored at registration because LoadAppDbConfig later finds the connection file
    // through it.
    basalt::SetSubAppPath(code, winsys::ToNativePath(winsys::InstallRoot() + info.rootPath));
    AddContainerRecord(BuildContainerRecord(root, path, code, micro, frames), path);
    AddAppViewEntity(code, AppCfgMainView(root, code));

    AppDb db;
    db.appCode = code;
    db.dbConfig = AppCfgNodeText(root, "DBCONFIG");
    db.messageConfig = AppCfgNodeText(root, "MESSAGECONFIG");
    // An application that takes part in upgrades reports its product line.
    if (AppCfgNodeBool(root, "CANUPGRADE", true)) {
        const std::string out = AppCfgNodeText(root, "OUTPRODUCTCODE");
        // Gives for example "0701=3.1", with the outward product code if there is one.
        // info.version is still the file's own here; for the base, the container's VERSION may
        // replace it further down.
        db.productLine = (out.empty() ? info.productCode : out) + "=" + info.version;
    }
    dbs_.push_back(std::move(db));

    // Must stay in front of the moves below, because info may not be read after them.
    if (micro) NoteMicroPortalRecord(basalt::MicroPortalInfo{info.productCode, info.appName, code});
    if (isBase) {
        baseAppCode_ = code;
        baseAppProductCode_ = info.productCode;
        // For the base application the container list's version overrules the file's. If the list
        // gives none, the file's version is copied into cur_, so both agree afterwards.
        if (!cur_.Version.empty()) info.version = cur_.Version;
        else cur_.Version = info.version;
        basalt::SetMainFrameInfo(std::move(info));
    } else {
        basalt::RegisterSubAppInfo(std::move(info));
    }
    return true;
}

// Each application's file is read once, and later calls return at the loaded flag. An application
// without DBCONFIG counts as loaded with no connections. When reading fails the flag stays clear,
// so the next call tries again.
bool TAppContainer::LoadAppDbConfig(const std::string& appCode, std::string& error) {
    auto it = std::find_if(dbs_.begin(), dbs_.end(), [&](const AppDb& d) { return winsys::SameText(d.appCode, appCode); });
    if (it == dbs_.end()) {
        error = ContainerMsg(101007, {"70017023"});
        return false;
    }
    if (it->loaded || it->dbConfig.empty()) {
        it->loaded = true;
        return true;
    }
    const std::string path = winsys::ToNativePath(AppCfgAppFolder(appCode) + it->dbConfig);
    pugi::xml_document doc;
    pugi::xml_node root;
    if (!AppCfgLoadRoot(path, doc, root, error)) return false;
    // The list is collected apart and stored only when the file has been read, so a failed reload
    // leaves the former connections in place.
    std::vector<basalt::ADOConInfo> list;
    for (pugi::xml_node d : root.child("DATABASES").children("DATABASE")) {
        // A DATABASE without ENABLE counts as enabled, whereas an .app file without it counts as
        // disabled.
        if (!AppCfgNodeBool(d, "ENABLE", true)) continue;
        basalt::ADOConInfo c;
        c.name = AppCfgNodeText(d, "NAME");
        c.caption = AppCfgNodeText(d, "DISPLAY");
        const std::string kind = AppCfgNodeText(d, "DBTYPE");
        // DBTYPE decides if present. Without it, CONTYPE SQLITE gives "SQLITE3", and anything else
        // gives a blank kind, which OpenAppConnections does not open.
        c.kind = !kind.empty() ? kind : (winsys::SameText(AppCfgNodeText(d, "CONTYPE"), "SQLITE") ? "SQLITE3" : "");
        const pugi::xml_node details = d.child("DETAILS");
        if (basalt::IsServerDBKind(c.kind)) {
            // A host or service name, kept as written; the server's other
            // settings are read when it is connected to.
            c.path = AppCfgNodeText(details, "DATASOURCE");
        } else {
            std::string local = AppCfgNodeText(d, "LOCALDB");
            c.path = AppCfgIsRootedPath(local) ? winsys::ToNativePath(local)
                                               : winsys::ToNativePath(winsys::InstallRoot() + local);
        }
        // Read straight from the node, because AppCfgNodeText would trim blanks off the stored
        // value.
        c.key = details.child("PASSWORD").text().get();
        if (!c.name.empty()) list.push_back(std::move(c));
    }
    // The copy has to be made before the list is moved into the registry on the way out.
    it->connections = list;
    it->loaded = true;
    basalt::RegisterADOConNamePath(appCode, std::move(list));
    return true;
}

// Clears the flag so that the file is read anew. An unknown code clears nothing, and
// LoadAppDbConfig then reports it.
bool TAppContainer::ReloadAppDbConfig(const std::string& appCode, std::string& error) {
    for (auto& d : dbs_)
        if (winsys::SameText(d.appCode, appCode)) d.loaded = false;
    return LoadAppDbConfig(appCode, error);
}

// The second stage of the start. It needs the base application found by LoadBaseAppContainerInfo
// and stops with a message if there is none.
bool TAppContainer::LoadAppContainerInfo(const std::string& initValue, std::string& error) {
    (void)initValue;
    error.clear();
    try {
        if (baseAppCode_.empty()) {
            error = ContainerMsg(101007, {"70017023"});
            ContainerErrorLog(error);
            return false;
        }
        if (!LoadAppDbConfig(baseAppCode_, error)) return false;
        // Only result 2 is a failure that ends the load; any other result lets it go on.
        if (LoadAppRefConfigs(baseAppCode_, error) == 2) return false;
        if (!Load3rdAppCfgFiles(error)) return false;
        InstallModuleLibraryFuncLister();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool TAppContainer::LoadSubAppInfo(std::string& error) {
    error.clear();
    // Stops at the first application that fails. Those before it keep their loaded flag, so on a
    // repeated call their connection files are not read again.
    for (const std::string& code : basalt::GetALLSubAppCodeList()) {
        if (!LoadAppDbConfig(code, error)) return false;
        if (LoadAppRefConfigs(code, error) == 2) return false;
    }
    return true;
}

// Hands out a copy. An unknown code and an application whose connection file has not been read yet
// both give an empty list.
std::vector<basalt::ADOConInfo> TAppContainer::AppConnections(const std::string& appCode) const {
    for (const auto& d : dbs_)
        if (winsys::SameText(d.appCode, appCode)) return d.connections;
    return {};
}

std::string TAppContainer::AppMessageConfig(const std::string& appCode) const {
    for (const auto& d : dbs_)
        if (winsys::SameText(d.appCode, appCode)) return d.messageConfig;
    return {};
}

namespace {

// A server connection ("MYSQL") of the configuration: the host (the
// connection's path) and the stored password (its key), and from the
// connection file's DETAILS the PORT, INITIAL_CATALOG, USERID, SSL_CA
// (trusted certificates for a server on another host) and TIMEOUT (seconds
// an answer may take). A server that cannot
// be reached fails the open: the local file is never taken instead, since
// the clerks' shared data would silently part ways.
bool OpenServerConnection(const std::string& configFile, const basalt::ADOConInfo& c, std::string& error) {
    basalt::MySQLConParams p;
    p.host = c.path;
    pugi::xml_document doc;
    pugi::xml_node root;
    // The file is read again because the connection record carries only the host and the stored
    // password.
    if (!AppCfgLoadRoot(configFile, doc, root, error)) return false;
    for (pugi::xml_node n : root.child("DATABASES").children("DATABASE")) {
        // The entry is found by its name, and the loop ends at the first match, so a second entry
        // of the same name is ignored.
        if (!winsys::SameText(AppCfgNodeText(n, "NAME"), c.name)) continue;
        const pugi::xml_node details = n.child("DETAILS");
        p.port = static_cast<unsigned>(winsys::StrToIntDef(AppCfgNodeText(details, "PORT"), 0));
        p.database = AppCfgNodeText(details, "INITIAL_CATALOG");
        p.user = AppCfgNodeText(details, "USERID");
        // Seconds an answer of the server may take (a slow line may want
        // more than the default).
        const int timeout = winsys::StrToIntDef(AppCfgNodeText(details, "TIMEOUT"), 0);
        // A missing, unreadable, zero or negative TIMEOUT keeps the value the parameters start
        // with.
        if (timeout > 0) p.readWriteTimeoutSeconds = static_cast<unsigned>(timeout);
        // A start waits for a silent server no longer than for an answer.
        p.connectTimeoutSeconds = p.readWriteTimeoutSeconds;
        const std::string ca = AppCfgNodeText(details, "SSL_CA");
        if (!ca.empty())
            p.caFile = AppCfgIsRootedPath(ca) ? winsys::ToNativePath(ca) : winsys::ToNativePath(winsys::InstallRoot() + ca);
        break;
    }
    // No stored password means that none is set, which is no error. A stored one that decodes to
    // nothing is an error, and it is reported here before any connection is tried.
    if (!c.key.empty()) {
        p.password = passtext::DecodeStoredPassword(c.key);
        if (p.password.empty()) {
            error = c.name + ": 数据库服务器的密码无法解密，请在\"数据库参数设置\"中重新填写并保存";
            return false;
        }
    }
    std::string reason;
    if (!basalt::InitMySQLCon(c.name, p, reason)) {
        error = c.name + ": " + reason;
        return false;
    }
    return true;
}

}  // namespace

bool TAppContainer::OpenAppConnections(const std::string& appCode, std::string& error) {
    // Works on what LoadAppDbConfig has stored. If it has not run for this application the list is
    // empty, and the call succeeds without opening anything.
    for (const auto& c : AppConnections(appCode)) {
        if (winsys::SameText(c.kind, "MYSQL")) {
            std::string config;
            for (const auto& d : dbs_)
                if (winsys::SameText(d.appCode, appCode)) config = winsys::ToNativePath(AppCfgAppFolder(appCode) + d.dbConfig);
            if (!OpenServerConnection(config, c, error)) return false;
            continue;
        }
        // Other kinds, a blank one included, are passed over without an error.
        if (!winsys::SameText(c.kind, "SQLITE3")) continue;
        // SQLite can create a database file but not the folder it lies in, so the folder has to
        // exist first.
        winsys::ForcePrivateDirectories(winsys::ExtractFileDir(c.path));
        std::string reason, repairError;
        // reason is captured by reference, so when the open is tried again after a repair it holds
        // the outcome of the last attempt.
        auto open = [&] { return basalt::InitADOCon(c.name, c.path, c.key, reason, true); };
        // A sub-application's own database that will not open is repaired
        // once and opened again; the portal's database is never touched.
        const bool opened =
            winsys::SameText(appCode, baseAppCode_) ? open() : OpenRepairingAccessDb(appCode, open, repairError);
        if (!opened) {
            // After a repair that did not succeed its reason says the more.
            error = c.name + ": " + (repairError.empty() ? reason : repairError);
            // The first failure ends the loop. Connections opened before it are not closed here.
            return false;
        }
    }
    return true;
}

void TAppContainer::RegisterProductFiles() {
    const std::string root = winsys::InstallRoot();
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    // The maker's other programs find each product's file here: every
    // enabled application under its product code and under the code it
    // upgrades by (not on the portable device, whose applications are its
    // own), the frame itself, and the account component.
    const bool onDevice = basalt::IsRunAtTavrin();
    if (!onDevice) {
        for (const std::string& code : basalt::GetEnabledSubAppCodeList()) {
            const TSubAppInfo* info = GetSubAppInfo(code);
            // A code registered in basalt may have no record in this container, and it is then
            // left out.
            if (!info) continue;
            // The entry for ProductCode points into the application's own folder, and the one for
            // OutProductCode at the same name directly under the installation folder.
            portal::WriteProductFilename(info->ProductCode, basalt::GetSubAppPath(code) + info->SubAppName,
                                         info->Version);
            portal::WriteProductFilename(info->OutProductCode, root + info->SubAppName, info->Version);
        }
    }
    if (main) portal::WriteProductFilename(main->productCode, root + "MirovaV3.1", main->version);
    portal::WriteProductFilename("07390100010000", root + "Quorlin.dll", "");
    const std::string pathFile = portal::InstallPathFile();
    // The folder must be there before the ini file is written into it.
    winsys::ForceDirectories(winsys::ExtractFileDir(pathFile));
    winsys::IniFile ini(pathFile);
    if (main && !main->productCode.empty()) {
        std::string area;
        GetAppFrameWork().GetAreaCode(area);
        ini.WriteString(main->productCode, "AreaCode", area);
    }
    if (const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo(); mp && !mp->productCode.empty())
        ini.WriteString(mp->productCode, "Frame", "1");
    ini.WriteString("KVPX31", "isRunAtTavrin", onDevice ? "-1" : "0");
    ini.WriteString("KVPX31", "UserDataPath", baseAppCode_.empty() ? "" : basalt::GetSubAppUserPath(baseAppCode_));
    ini.WriteString("KVPX31", "RunPath", root);
    ini.WriteString("KVPX31", "RunTime", winsys::LocalTimeText());
    winsys::IniFile env(root + "RunEnvironment.ini");
    env.WriteString("RunEnv", "gdsVer", std::to_string(basalt::GetFrameInnerVer()));
    env.WriteString("RunEnv", "cpxllx", orvix::GetRealFrameCode());
    if (const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo()) {
        // The micro portal may be a sub-application or the base itself. The base's record is kept
        // apart as the main frame, hence the second branch.
        if (const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(mp->appCode))
            env.WriteString("RunEnv", "MainMicroSubAppPath", info->rootPath);
        else if (main && winsys::SameText(main->appCode, mp->appCode))
            env.WriteString("RunEnv", "MainMicroSubAppPath", main->rootPath);
    }
}

TAppContainer& GetAppContainer() {
    std::lock_guard<std::mutex> lk(g_containerMutex);
    auto& slot = AppContainerSlot();
    if (!slot) {
        slot = std::make_unique<TAppContainer>();
        // Runs once for each container created, under the lock. std::mutex cannot be locked twice
        // by one thread, so neither this call nor the constructor may come back to GetAppContainer
        // or FindAppContainer.
        InstallContainerViewHostCallbacks();
    }
    return *slot;
}

// For callers that must not bring a container into being: the result is null before the first
// GetAppContainer and again after FreeAppContainer.
TAppContainer* FindAppContainer() {
    std::lock_guard<std::mutex> lk(g_containerMutex);
    return AppContainerSlot().get();
}

// References and pointers handed out earlier are invalid after this. The destructor runs under the
// lock, so it must not ask for the container either. A later GetAppContainer creates a new, empty
// one.
void FreeAppContainer() {
    std::lock_guard<std::mutex> lk(g_containerMutex);
    AppContainerSlot().reset();
    ClearLoadedNavigator();
}

}  // namespace harrowport
