// The container's records of the installation: one TSubAppInfo per .app file
// with its modules, function points and menu positions, the view
// configuration entities, and the function hash the container looks codes up in.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/values/data_vo.h"
#include "platform/winsys/module.h"

namespace harrowport {

// One MODULE entry of a .app file.
struct TSubAppModuleInfo {
    std::string ModuleCode, ModuleName, DllName, ModuleType, Desc;
    bool Visible = false, Enable = false;
    std::string AppCode;  // the owning application's code
    std::string DllPath;  // BaseAppPath + RootPath + DllName (stored form)
    winsys::ModuleHandle ModuleHandle = nullptr;
    bool Loaded = false;
};

// One function point of a function file.
struct TFuncConfig {
    std::string Code, Comment, FuncName, Display, SType;
    bool Enable = false, Visible = false;
    std::string HotKey, ShortCut;
    bool IsForm = false;
    std::string PType, UserType, OpenedZone, ClosedZone, AppVerType, ModuleCode, AppCode;
    bool Repeatable = false;
};

// One POSTTION entry of a menu position file.
struct TMenuPosConfig {
    std::string Code, DisplayName, Parent, Icon, AppTypeCodeDef, DetailTips, MenuFuncParams;
    int Level = 0;
    bool Event = false;
};

// A view's configuration: an application's main view (ID = AppCode) or one
// of its child views.
struct TAppViewEntity {
    std::string AppCode, ID, ViewModuleCode;
    int DisplayType = 1;  // 0 web page, 1 window
    bool MenubarVisible = true, NavToolBarVisible = true, ToolbarVisible = false;
    std::string DefaultMenuID, DefaultChildViewID, MenuBarCaption;
    std::string ChildViewConfig, NavbarConfig, MenuBarConfig;
    std::string InitExportName, ShowExportName, FreeExportName, InitCompanyExportName, FreeCompanyExportName;
};

// Kinds of application (AppKind).
inline constexpr int kAppKindMicroPortal = 1;
inline constexpr int kAppKindOrdinary = 2;
inline constexpr int kAppKindOwnMainView = 4;

// Tags of a record's ExtVO.
inline constexpr const char* kInnerTagAppRefFuncsLoaded = "InnerTag_AppRefFuncsLoaded";
inline constexpr const char* kExtBaseAppPath = "BaseAppPath";
inline constexpr const char* kExtFuncTypeNameList = "FuncTypeNameList";
inline constexpr const char* kExtDisplayIndex = "displayindex";

// One application of the installation (a sub-application or, with AppType
// "900", an external application of a .trd file).
struct TSubAppInfo {
    std::string FileName, Version, LoadDate, FrameLowVersion, SubAppName, SubAppCode, ProductCode, RootPath, ViewCode;
    bool Enable = false, Visible = false;
    std::string AppType;
    bool RegPath = false, MicroPortal = false;
    std::string Icon, Help, Tutorial, MessageConfig, AboutConfig, FunConfig, MenuConfig, FunConfigType;
    std::string DbConfig, ComConfig, ParmsConfig, Desc, Placement;
    std::string BaseAppFrameCode = "A01,A02,A03";
    std::string DifferDir = "AppComs\\Difference", DifferXml = "SysDifference.XML";
    std::string SysConfigFile = "SysConfig.ini", UserConfigFile = "UserConfig.ini", CookieFile = "cookie.ini";
    int AppKind = kAppKindOrdinary;
    bool CanUpgrade = true;
    std::string OutProductCode;
    std::vector<std::unique_ptr<TSubAppModuleInfo>> Modules;
    std::vector<std::unique_ptr<TFuncConfig>> FuncConfigs;
    std::vector<TMenuPosConfig> MenuPosConfigs;
    std::unique_ptr<portal::TDataVO> AppVO = std::make_unique<portal::TDataVO>();
    std::unique_ptr<portal::TDataVO> ExtVO = std::make_unique<portal::TDataVO>();
};

}  // namespace harrowport
