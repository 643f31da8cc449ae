// The container's records: lookups, the referenced files of an application
// (function, menu position and function type files), the order of the
// applications, the micro portal, banner classes and the busy latch.
#include <algorithm>
#include <climits>
#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/sub_app_menus.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_common.h"
#include "portal/shell/frame/container_func_config.h"
#include "portal/shell/frame/container_hotspot.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/splash/splash_status.h"

namespace harrowport {

namespace {

constexpr char kMainViewEntitySuffix[] = "_MainAPPView_Entity";
constexpr int kDisplayIndexFirst = -999999;
constexpr int kDisplayIndexMicroPortal = -99998;
constexpr int kDisplayIndexLast = 2146483649;
constexpr int kDisplayIndexDefault = 2146483648;  // 2^31 - 1,000,000

bool RecordsLoadMenuPos(TSubAppInfo& info, const std::string& folder, std::string& error) {
    if (info.MenuConfig.empty()) return true;
    const std::string path = folder + winsys::ToNativePath(info.MenuConfig);
    std::string text, reason;
    int r = LoadEncryptConfig(path, text, reason);
    if (r != 1) r = LoadEncryptConfig(path, text, reason);
    if (r != 1) {
        error = cntr::Msg(101040, {"70017021", path, reason});
        SaveDecryptAppError(0, path, reason);
        cntr::ErrorLog(error);
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.load_string(text.c_str()) ? doc.document_element() : pugi::xml_node();
    if (!root) {
        error = cntr::Msg(101024, {"70017017", path});
        cntr::ErrorLog(error);
        return false;
    }
    for (pugi::xml_node n : root.children("POSTTION")) {
        TMenuPosConfig m;
        m.Code = cntr::NodeText(n, "CODE");
        m.DisplayName = cntr::NodeText(n, "DISPLAYNAME");
        m.Level = cntr::NodeInt(n, "LEVEL", 0);
        m.Parent = cntr::NodeText(n, "PARENT");
        m.Event = cntr::NodeBool(n, "EVENT", false);
        m.Icon = cntr::NodeText(n, "ICON");
        m.AppTypeCodeDef = n.child("APPTYPE").attribute("CODEDEF").value();
        m.DetailTips = n.child("DETAILTIPS").text().get();
        m.MenuFuncParams = n.child("MENUFUNCPARAMS").text().get();
        if (m.DisplayName.empty()) {
            for (const auto& f : info.FuncConfigs)
                if (f->Code == m.Code) m.DisplayName = f->Display;
        }
        info.MenuPosConfigs.push_back(std::move(m));
    }
    // The sub-application's services ask their platform manager which menus
    // the application has; groups run nothing and are left out.
    std::vector<std::string> codes;
    for (const TMenuPosConfig& m : info.MenuPosConfigs)
        if (winsys::AsciiUpper(m.Code).find("NOFUNC") == std::string::npos) codes.push_back(m.Code);
    basalt::SetSubAppMenuCodes(info.SubAppCode, std::move(codes));
    return true;
}

bool RecordsLoad3rdFile(const std::string& path, std::unique_ptr<TSubAppInfo>& out, std::string& error) {
    std::string text;
    if (!winsys::ReadFileBytes(path, text)) {
        error = "加载第三方系统配置文件[" + path + "]出错。";
        cntr::ErrorLog(error);
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.load_string(text.c_str()) ? doc.document_element() : pugi::xml_node();
    if (!root) {
        error = cntr::Msg(101024, {"70017017", path});
        cntr::ErrorLog(error);
        return false;
    }
    auto r = std::make_unique<TSubAppInfo>();
    r->FileName = path;
    r->Version = cntr::NodeText(root, "VERSION");
    r->SubAppName = cntr::NodeText(root, "SUBAPPNAME");
    r->SubAppCode = cntr::NodeText(root, "SUBAPPCODE");
    r->RootPath = cntr::NodeText(root, "ROOTPATH");
    if (!r->RootPath.empty() && r->RootPath.back() != '\\') r->RootPath += '\\';
    r->BaseAppFrameCode = cntr::NodeText(root, "BASEAPPFRAMECODE", "A01");
    // The icon's full path when it stays within the field's 99 characters.
    const std::string icon = r->RootPath + cntr::NodeText(root, "ICON");
    r->Icon = (winsys::InstallRoot() + icon).size() <= 99 ? winsys::InstallRoot() + icon : icon;
    r->Enable = cntr::NodeBool(root, "ENABLE", false);
    r->Visible = cntr::NodeBool(root, "VISIBLE", false);
    r->AppType = "900";
    r->Desc = cntr::NodeText(root, "DESC");
    r->Placement = "BELONGCHILDVIEW=" + cntr::NodeText(root, "BELONGCHILDVIEW") +
                   ";DISPLAYINDEX=" + cntr::NodeText(root, "DISPLAYINDEX");
    r->ExtVO->setStringParameter(kExtBaseAppPath, winsys::InstallRoot());
    out = std::move(r);
    return true;
}

}  // namespace

bool TAppContainer::Load3rdAppCfgFiles(std::string& error) {
    error.clear();
    const std::string folder = winsys::ToNativePath(winsys::InstallRoot() + "AppComs/Main/");
    std::vector<std::string> files;
    auto list = [&files](const std::string& from) {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(from, ec)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file(ec) && name.size() > 4 && winsys::SameText(name.substr(name.size() - 4), ".trd"))
                found.push_back(from + name);
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    };
    list(folder);
    // Then those the user installed in the base application's user folder.
    if (const std::string user = BaseUserAppFolder(); !winsys::SameText(user, folder)) list(user);
    // A count that is no whole number allows the default 8; one below 1
    // allows none.
    const int64_t max =
        winsys::StrToInt64Def(basalt::GetSysConfigParam("SysCofig", "MaxSupport3rdAppCount", "8"), 8);
    if (static_cast<int64_t>(files.size()) > max) files.resize(static_cast<size_t>(std::max<int64_t>(max, 0)));
    thirdApps_.clear();
    for (const std::string& path : files) {
        std::unique_ptr<TSubAppInfo> r;
        if (!RecordsLoad3rdFile(path, r, error)) return false;
        const TSubAppInfo* found = GetSubAppInfo(r->SubAppCode);
        if (!found) found = Get3rdAppInfo(r->SubAppCode);
        if (found) {
            error = cntr::Msg(101027, {"70017018", "系统编码", found->SubAppName, found->SubAppCode, r->SubAppName,
                                       r->SubAppCode});
            cntr::ErrorLog(error);
            return false;
        }
        thirdApps_.push_back(std::move(r));
    }
    return true;
}

TSubAppInfo* TAppContainer::Get3rdAppInfo(const std::string& appCode) const {
    for (const auto& a : thirdApps_)
        if (winsys::SameText(a->SubAppCode, winsys::Trim(appCode))) return a.get();
    return nullptr;
}

// The view modules stay loaded: the forms they made belong to Qt's widget
// tree and may outlive the container, and their code must outlive them.
TAppContainer::~TAppContainer() { FreeSubAppViewHash(); }

TSubAppInfo* TAppContainer::GetSubAppInfo(const std::string& appCode) const {
    const std::string code = winsys::Trim(appCode);
    for (const auto& a : apps_)
        if (winsys::SameText(a->SubAppCode, code)) return a.get();
    return nullptr;
}

TSubAppModuleInfo* TAppContainer::GetSubAppMoudle(const std::string& moduleCode) const {
    if (moduleCode.empty()) return nullptr;
    for (const auto& a : apps_)
        for (const auto& m : a->Modules)
            if (winsys::SameText(m->ModuleCode, moduleCode)) return m.get();
    return nullptr;
}

TAppViewEntity* TAppContainer::GetAppViewEntity(const std::string& key) const {
    auto it = entities_.find(key);
    return it == entities_.end() ? nullptr : it->second.get();
}

TAppViewEntity* TAppContainer::AddAppViewEntity(const std::string& key, TAppViewEntity entity) {
    auto& slot = entities_[key];
    if (slot) *slot = std::move(entity);
    else slot = std::make_unique<TAppViewEntity>(std::move(entity));
    return slot.get();
}

void TAppContainer::AddContainerRecord(std::unique_ptr<TSubAppInfo> info, const std::string& path) {
    (void)path;
    // The base application first, then by code (ordinal), as records arrive.
    auto pos = apps_.end();
    if (winsys::SameText(info->SubAppCode, baseAppCode_) || apps_.empty()) {
        pos = winsys::SameText(info->SubAppCode, baseAppCode_) ? apps_.begin() : apps_.end();
    } else {
        pos = std::find_if(apps_.begin(), apps_.end(), [&](const auto& a) { return a->SubAppCode > info->SubAppCode; });
    }
    apps_.insert(pos, std::move(info));
}

void TAppContainer::DropContainerRecord(const std::string& appCode) {
    for (auto& [code, list] : funcs_)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const TFuncConfig* f) { return winsys::SameText(f->AppCode, appCode.substr(0, 2)); }),
                   list.end());
    apps_.erase(std::remove_if(apps_.begin(), apps_.end(),
                               [&](const auto& a) { return winsys::SameText(a->SubAppCode, appCode); }),
                apps_.end());
}

TAppViewEntity* TAppContainer::GetMainAppViewEntity(const std::string& appCode, bool create) {
    const std::string key = appCode + kMainViewEntitySuffix;
    TAppViewEntity* found = GetAppViewEntity(key);
    if (!create) return found;
    TSubAppInfo* info = GetSubAppInfo(appCode);
    if (!info) return found;
    auto read = [&](const char* k) { return winsys::Trim(basalt::GetSubAppSysConfigParam(appCode, "MircoPortal", k, "")); };
    TAppViewEntity tmp;
    const std::string ver = basalt::GetAppVerTypeCode();
    if (ver == "50") tmp.DefaultChildViewID = read("DefaultViewIDMul");
    else if (ver == "10") tmp.DefaultChildViewID = read("DefaultViewIDNormal");
    else if (ver == "100") tmp.DefaultChildViewID = read("DefaultViewIDAgency");
    if (tmp.DefaultChildViewID.empty()) tmp.DefaultChildViewID = read("DefaultViewID");
    const std::string nav = read("NavToolBarVisible"), tool = read("ToolBarVisible");
    tmp.NavToolBarVisible = nav.empty() || nav != "0";
    tmp.ToolbarVisible = !tool.empty() && tool != "0";
    tmp.ChildViewConfig = read("CHILDVIEWCONFIG");
    tmp.NavbarConfig = read("NAVBARCONFIG");
    tmp.MenuBarConfig = read("MENUBARCONFIG");
    const bool ownSettings = !tmp.DefaultChildViewID.empty() || !nav.empty() || !tool.empty() ||
                             !tmp.ChildViewConfig.empty() || !tmp.NavbarConfig.empty() || !tmp.MenuBarConfig.empty();
    if (!found && (info->AppKind == kAppKindMicroPortal || ownSettings)) {
        TAppViewEntity e;
        e.AppCode = e.ID = appCode;
        found = AddAppViewEntity(key, e);
        if (info->AppKind != kAppKindMicroPortal) info->AppKind = kAppKindOwnMainView;
    }
    if (!found) return nullptr;
    TAppViewEntity* main = GetAppViewEntity(appCode);
    if (main && info->AppKind == kAppKindMicroPortal) {
        found->ViewModuleCode = main->ViewModuleCode;
        found->DisplayType = main->DisplayType;
        found->MenubarVisible = main->MenubarVisible;
        found->InitExportName = main->InitExportName;
        found->ShowExportName = main->ShowExportName;
        found->FreeExportName = main->FreeExportName;
        found->InitCompanyExportName = main->InitCompanyExportName;
        found->FreeCompanyExportName = main->FreeCompanyExportName;
        found->DefaultChildViewID = main->DefaultChildViewID;
        found->ChildViewConfig = main->ChildViewConfig;
        found->NavbarConfig = main->NavbarConfig;
        found->MenuBarConfig = main->MenuBarConfig;
    }
    if (ownSettings) {
        found->DefaultChildViewID = tmp.DefaultChildViewID;
        found->NavToolBarVisible = tmp.NavToolBarVisible;
        found->ToolbarVisible = tmp.ToolbarVisible;
        found->ChildViewConfig = tmp.ChildViewConfig;
        found->NavbarConfig = tmp.NavbarConfig;
        found->MenuBarConfig = tmp.MenuBarConfig;
        if (main) {
            main->NavToolBarVisible = tmp.NavToolBarVisible;
            main->ToolbarVisible = tmp.ToolbarVisible;
            if (info->AppKind != kAppKindMicroPortal || !tmp.DefaultChildViewID.empty())
                main->DefaultChildViewID = tmp.DefaultChildViewID;
            if (!tmp.ChildViewConfig.empty()) main->ChildViewConfig = tmp.ChildViewConfig;
            if (!tmp.NavbarConfig.empty()) main->NavbarConfig = tmp.NavbarConfig;
            if (!tmp.MenuBarConfig.empty()) main->MenuBarConfig = tmp.MenuBarConfig;
        }
    }
    return found;
}

const TFuncConfig* TAppContainer::GetFuncConfig(const std::string& funcCode) const {
    auto it = funcs_.find(orvix::ConvertToFuncCode(funcCode));
    return it == funcs_.end() || it->second.empty() ? nullptr : it->second.front();
}

std::vector<std::string> TAppContainer::FuncCodesOf(const std::string& appCode) const {
    std::vector<std::string> out;
    if (TSubAppInfo* info = GetSubAppInfo(appCode))
        for (const auto& f : info->FuncConfigs) out.push_back(f->Code);
    return out;
}

bool TAppContainer::LoadRefFiles(TSubAppInfo& info, std::string& error) {
    const std::string folder = basalt::GetSubAppPath(info.SubAppCode);
    std::vector<std::unique_ptr<TFuncConfig>> funcs;
    // An application that names no function file simply has no functions;
    // one that names a missing file fails.
    if (!info.FunConfig.empty() &&
        !LoadFuncConfigFile(info.SubAppCode, folder + winsys::ToNativePath(info.FunConfig), error, funcs,
                            info.SubAppName))
        return false;
    info.FuncConfigs = std::move(funcs);
    if (!RecordsLoadMenuPos(info, folder, error)) return false;
    if (!info.FunConfigType.empty() &&
        !LoadFuncTypeFile(folder + winsys::ToNativePath(info.FunConfigType), *info.ExtVO, error, info.FuncConfigs,
                          info.SubAppName))
        return false;
    for (const auto& f : info.FuncConfigs) {
        funcs_[orvix::ConvertToFuncCode(f->Code)].push_back(f.get());
        orvix::RegisterFuncNode(f->Code, f->Enable, f->Visible, f->AppCode, f->Display);
    }
    // The application record lists its functions with the roles that may
    // use them, for the role permissions and the privilege window.
    basalt::SubAppInfo* record = winsys::SameText(info.SubAppCode, baseAppCode_) ? basalt::GetMainFrameInfo()
                                                                                  : basalt::GetpSubAppInfo(info.SubAppCode);
    if (record) {
        // Separators are no functions; an entry of other editions is none here.
        const std::string edition = basalt::GetAppVerTypeCode();
        record->functions.clear();
        for (const auto& f : info.FuncConfigs) {
            if (winsys::Trim(f->Display) == "-") continue;
            if (!f->AppVerType.empty() && !edition.empty() &&
                ("," + f->AppVerType + ",").find("," + edition + ",") == std::string::npos)
                continue;
            record->functions.push_back({f->Code, f->Display, f->PType});
        }
    }
    return true;
}

int TAppContainer::LoadAppRefConfigs(const std::string& appCode, std::string& error) {
    error.clear();
    TSubAppInfo* info = GetSubAppInfo(appCode);
    if (!info) {
        error = cntr::Msg(101007, {"70017023"});
        return 2;
    }
    if (winsys::AsciiLower(info->ExtVO->getStringParameter(kInnerTagAppRefFuncsLoaded, "none")) == "load") return 1;
    try {
        if (!LoadRefFiles(*info, error)) {
            DropContainerRecord(info->SubAppCode);
            return 2;
        }
    } catch (const std::exception& e) {
        error = cntr::Msg(101007, {"70017023"}) + "\r\n原因：" + e.what();
        DropContainerRecord(appCode);
        return 2;
    }
    info->ExtVO->setStringParameter(kInnerTagAppRefFuncsLoaded, "load");
    return 0;
}

bool TAppContainer::SortSubAppInfos() {
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    const std::string micro = mp ? mp->appCode : std::string();
    const bool sysNameLast = winsys::SameText(basalt::GetSysConfigParam("SysCofig", "SysNameLast", "0"), "1") ||
                             winsys::SameText(basalt::GetSysConfigParam("SysCofig", "SysNameLast", "0"), "true");
    for (auto& a : apps_) {
        const std::string code = winsys::Trim(a->SubAppCode);
        int index = kDisplayIndexDefault;
        if (winsys::SameText(code, baseAppCode_)) {
            index = sysNameLast ? kDisplayIndexLast : kDisplayIndexFirst;
        } else if (!micro.empty() && winsys::SameText(code, micro)) {
            index = sysNameLast ? kDisplayIndexFirst : kDisplayIndexMicroPortal;
        } else {
            // Only a whole number places the application; anything else
            // leaves it with those that have no index.
            int64_t v = 0;
            if (winsys::TryStrToInt64(basalt::GetSubAppIndividuationParam(code, "AppIndex", ""), v) && v >= INT_MIN &&
                v <= INT_MAX)
                index = static_cast<int>(v);
        }
        a->ExtVO->setStringParameter(kExtDisplayIndex, std::to_string(index));
    }
    std::stable_sort(apps_.begin(), apps_.end(), [](const auto& x, const auto& y) {
        return std::stoll(x->ExtVO->getStringParameter(kExtDisplayIndex, "0")) <
               std::stoll(y->ExtVO->getStringParameter(kExtDisplayIndex, "0"));
    });
    return true;
}

std::string TAppContainer::ChooseMainAppCode() {
    std::string cmd;
    GetCmdLineParam("MicroAppCode", cmd);
    const std::string joined = cmd + "," +
                               basalt::GetSubAppUserConfigParam(baseAppCode_, "MircoPortal", "SubAppPriority", "") +
                               "," + basalt::GetSysConfigParam("MircoPortal", "SubAppPriority", "") + "," +
                               basalt::GetSysConfigParam("MircoPortal", "DefaultApp", "");
    std::vector<std::string> candidates;
    for (const std::string& c : winsys::Split(joined, ','))
        if (!winsys::Trim(c).empty()) candidates.push_back(winsys::Trim(c));
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    if (mp) GetMainAppViewEntity(mp->appCode, true);
    for (const std::string& c : candidates)
        for (const auto& a : apps_)
            if (a->SubAppCode == c && GetMainAppViewEntity(c, true)) return c;
    return mp ? mp->appCode : std::string();
}

bool TAppContainer::SetMicroPortal(const std::string& appCode) {
    const std::string defaultApp = winsys::Trim(basalt::GetSysConfigParam("MircoPortal", "DefaultApp", ""));
    if (TSubAppInfo* d = defaultApp.empty() ? nullptr : GetSubAppInfo(defaultApp)) {
        basalt::SetDefaultMicroPortalInfo(basalt::MicroPortalInfo{d->ProductCode, d->SubAppName, d->SubAppCode});
        GetMainAppViewEntity(d->SubAppCode, true);
    }
    if (appCode.empty()) return false;
    bool found = false;
    for (auto& a : apps_) {
        a->MicroPortal = winsys::SameText(a->SubAppCode, appCode);
        if (a->MicroPortal) {
            found = true;
            basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{a->ProductCode, a->SubAppName, a->SubAppCode});
        }
    }
    return found;
}

std::string TAppContainer::GetDefaultSubAppCode() const {
    if (apps_.size() == 1) return apps_.front()->SubAppCode;
    for (const auto& a : apps_)
        if (a->MicroPortal) return a->SubAppCode;
    for (const auto& a : apps_)
        if (!winsys::SameText(a->SubAppCode, baseAppCode_) && a->Enable && a->Visible) return a->SubAppCode;
    for (const auto& a : apps_)
        if (!winsys::SameText(a->SubAppCode, baseAppCode_) && a->Visible) return a->SubAppCode;
    return baseAppCode_;
}

int TAppContainer::InnerRegisterBannerClass(const std::string& className, TBannerClassFactory factory) {
    if (InnerGetBannerByType(className)) return 0;
    bannerClasses_.emplace_back(className, std::move(factory));
    return 1;
}

TAppContainer::TBannerClassFactory TAppContainer::InnerGetBannerByType(const std::string& className) const {
    for (const auto& [name, factory] : bannerClasses_)
        if (winsys::SameText(name, className)) return factory;
    return {};
}

bool TAppContainer::TryEnterBusy() {
    if (busy_) {
        SplashStatus("系统正忙，请稍候重试...");
        return false;
    }
    busy_ = true;
    return true;
}

void TAppContainer::LeaveBusy() {
    busy_ = false;
    CloseSplash();
}

}  // namespace harrowport
