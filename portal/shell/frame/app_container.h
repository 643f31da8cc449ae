// The shell's one container of sub-applications: the installation's
// application records (.app files with their function, menu position and
// function type files), the views it hosts in the main window's tabs, the
// banner classes, the busy latch, and the start-up loads.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/view_model_intf.h"
#include "platform/basalt/db.h"
#include "portal/shell/frame/container_records.h"
#include "portal/shell/frame/container_views.h"

namespace harrowport {

class TContainerNavItem;

// One MAINAPP entry of application.app.
struct TAppContainerCfg {
    std::string AppName;
    std::string AppFrameCode;
    std::string BaseAppConfig;
    std::string Version;
    bool IsCurrent = false;
};

class TAppContainer {
public:
    // Message table, application.app and every .app of AppComs/Main (those
    // of the running frame); registers the records and the main frame's
    // record, sets the micro portal and the application title. False with
    // the message when one of them fails or there is no base application.
    bool LoadBaseAppContainerInfo(std::string& error);
    // The base application's container information: its record and its
    // connection configuration must be there. False with the message.
    bool LoadAppContainerInfo(const std::string& initValue, std::string& error);
    // Every sub-application's connection configuration, in list order;
    // false with the message at the first that fails.
    bool LoadSubAppInfo(std::string& error);
    // Writes the portal's run values into the shared installation path file
    // (section KVPX31, the frame's area code, the micro portal's frame flag)
    // and "RunEnvironment.ini" of the program folder; the path file is left
    // alone when running from the portable device.
    void RegisterProductFiles();

    // Reads application.app into the entry list; a missing file gives no
    // entries and true.
    bool LoadAppContainerCfg(const std::string& path, std::string& error);
    const std::vector<TAppContainerCfg>& ContainerCfgs() const { return cfgs_; }
    const TAppContainerCfg& CurContainerCfg() const { return cur_; }

    // The portal's own application code (Const_BaseAppCode); empty until
    // its .app record is loaded.
    const std::string& BaseAppCode() const { return baseAppCode_; }
    // The base application's user folder of application files ("<user folder>AppComs/Main/").
    std::string BaseUserAppFolder() const;
    const std::string& BaseAppProductCode() const { return baseAppProductCode_; }
    const std::string& AppTitle() const { return appTitle_; }
    // The installation's inner version (gsFrameInnerVer); the start-up sets
    // it from the module library.
    int FrameInnerVer = 0;

    // Opens the connections the application's connection configuration
    // lists (creating a missing SQLite file). False with the reason.
    bool OpenAppConnections(const std::string& appCode, std::string& error);
    // Reads the application's connection configuration again (after the
    // clerk changed it at start). False with the reason.
    bool ReloadAppDbConfig(const std::string& appCode, std::string& error);
    // The connections configured for an application (keys included; they
    // stay inside the shell).
    std::vector<basalt::ADOConInfo> AppConnections(const std::string& appCode) const;
    // The message file the application's record names (MESSAGECONFIG,
    // relative to its folder); empty when none.
    std::string AppMessageConfig(const std::string& appCode) const;

    // ---- Records (the base application's included, in display order).
    TSubAppInfo* GetSubAppInfo(const std::string& appCode) const;
    const std::vector<std::unique_ptr<TSubAppInfo>>& SubAppInfos() const { return apps_; }
    // The module record of a module code among every application's modules.
    TSubAppModuleInfo* GetSubAppMoudle(const std::string& moduleCode) const;
    // View entities: the app code for a main view, code + "-" + ID for a
    // child view, code + "_MainAPPView_Entity" for the main-view settings.
    TAppViewEntity* GetAppViewEntity(const std::string& key) const;
    TAppViewEntity* AddAppViewEntity(const std::string& key, TAppViewEntity entity);
    // Main-view settings of an application (see the micro portal's
    // "MircoPortal" section); created on request when the application has
    // settings of its own or is the micro portal.
    TAppViewEntity* GetMainAppViewEntity(const std::string& appCode, bool create);

    // ---- Function points (filled by LoadAppRefConfigs).
    // The function of a code (normalised as menus do); null when unknown.
    const TFuncConfig* GetFuncConfig(const std::string& funcCode) const;
    // The function codes of an application, in its function file's order.
    std::vector<std::string> FuncCodesOf(const std::string& appCode) const;
    // Loads the application's function, menu position and function type
    // files once: 0 loaded now, 1 already loaded, 2 failed (the record is
    // then dropped). An application that names no function file has none.
    int LoadAppRefConfigs(const std::string& appCode, std::string& error);

    // ---- External applications (.trd files of AppComs/Main, AppType "900").
    // Loads at most [SysCofig] MaxSupport3rdAppCount (default 8) of them in
    // file-name order; false with the message at the first that fails.
    bool Load3rdAppCfgFiles(std::string& error);
    TSubAppInfo* Get3rdAppInfo(const std::string& appCode) const;
    const std::vector<std::unique_ptr<TSubAppInfo>>& ThirdAppInfos() const { return thirdApps_; }

    // ---- Views.
    TSubAppView* GetSubAppView(const std::string& key) const;
    TSubAppView* FindSubAppView(const std::string& appCode, const std::string& childViewID) const;
    // The view of (app code, child view ID), created and registered when its
    // entity exists; null when the application cannot be loaded.
    TSubAppView* CreateSubAppView(const std::string& appCode, const std::string& childViewID);
    void SetSubAppViewForm(const std::string& appCode, const std::string& childViewID, bool open, winsys::HWND form);
    bool FreeSubAppViews();
    void FreeSubAppViewHash();
    bool HasModuleTabs() const;
    // The caption path (" >> caption=code" per menu node, outermost first) of
    // a menu entry in the entered application's menu, else in the base
    // application's; empty when neither has it.
    std::string GetMenuPathText(const std::string& menuId) const;
    // Whether the code runs a routine: a function with a routine name that is
    // no group of a menu.
    bool IsRunnableFunc(const std::string& funcCode) const;

    // ---- Activation and execution.
    // First use of an application: its referenced files, view, connection
    // and child views. False with the reason.
    bool LoadSubApp(const std::string& appCode, std::string& error);
    // Installed, loaded, its external login passed and the frame new
    // enough; a refusal re-enables the left menu.
    bool CanEnterSubApp(const std::string& appCode);
    int ExecuteDiffAppsFunc(const std::string& appCode, const std::string& funcCode, bool forceInit, bool show,
                            std::string& params);
    bool ExecuteFuncInPlace(const std::string& appCode, const std::string& funcCode, std::string& params);
    // The frame's version against the application's FRAMELOWVERSION,
    // compared number by number. False for an unknown application.
    bool CheckFrameVersion(const std::string& appCode, std::string& appVersion, std::string& frameVersion,
                           std::string& requiredVersion) const;
    std::string GetDefaultSubAppCode() const;

    // ---- Switching (business systems and child views).
    // Child view entities of the application's CHILDVIEWCONFIG (read through
    // the module library's view models); false without such a file.
    bool LoadChildViewConfig(const std::string& appCode);
    // Closes the business tabs (asking when configured) and makes the
    // application current with its main view shown; its menu tree then goes
    // to the left menu.
    bool LoadSubAppSystem(const std::string& appCode, std::string& error, bool ask);
    void EnterBusinessSystem(const std::string& appCode, bool& entered, bool ask);
    bool PrepareViewSwitch(const std::string& appCode, const std::string& childViewID, bool ask);
    bool SwitchChildView(const std::string& appCode, const std::string& childViewID, std::string& params,
                         bool& switched);
    // Rebuilds the current child view's menu tree and the left menu from it.
    void RefreshChildViewMenu();
    // The micro portal's "ShowCloseQueryWhenSwitch" (default "1") is "1".
    bool ShowCloseQueryWhenSwitch() const;

    // ---- Channel views and menu paths (banner and left menu of the main
    // window through the container host).
    // Walks "channel ID|menu ID|menu ID..." clicking each entry (with
    // "ExternalParam" and "NoCTRLBusy" = "1" while clicked), then runs the
    // parameters' "treefunccode" and hands an "AntId" to the desktop agent
    // (message 3035). 0 when the path was walked to its end or a tree
    // function ran, -1 otherwise.
    int RunDiffAppFuncByMenuPath(const std::string& appCode, const std::string& funcCode, std::string& params,
                                 const std::string& menuPath);
    // Switches to the application's channel view (child view, function or
    // business system by the parameters) and sets the menu bar's title and
    // the tab caption. 0 when switched; -1 otherwise ("SwitchChannelView
    // Err: ..." in params after an exception).
    int SwitchChannelView(const std::string& appCode, std::string& params);

    // ---- Navigation bar refresh and the channel list.
    // Reloads the navigator and sets each channel button's visibility from
    // its item (after an application was installed). False when no
    // application names a navigation bar file or the main window offers no
    // channel bar.
    bool FastRefreshAppNavBar();
    // The channel list for the main window's simple menu maker: a JSON array
    // of {channelId, displayName, childViewID, AppCode, execmode, FuncCode}
    // per visible navigator item. False when no navigator can be read.
    bool GetChannelJson(std::string& json);
    static bool BuildChannelJson(portal::INavigatorViewModel* navigator, std::string& json);

    // ---- Deployment before entering.
    // Installs an application the URL list offers but that is not installed
    // (the deployment's PerformDeployment); true when it is installed now.
    bool PerformDeployment(const std::string& appCode);
    // Loads the .app files that appeared after start (an installation) with
    // their referenced files; false with the message at the first failure.
    bool LoadNewAppCfgFiles(std::vector<std::string>& codes, std::string& error);
    // The sub-applications the running installation added, loaded as above,
    // with the main-frame values of all applications written again.
    bool DynLoadSubAppInfo(std::vector<std::string>& codes, std::string& error);

    // ---- Start-up order and the micro portal.
    bool SortSubAppInfos();
    std::string ChooseMainAppCode();
    bool SetMicroPortal(const std::string& appCode);

    // ---- Banner classes registered by name, and the busy latch.
    using TBannerClassFactory = std::function<void*()>;
    // 1 when registered, 0 when a class of that name exists already.
    int InnerRegisterBannerClass(const std::string& className, TBannerClassFactory factory);
    // The factory of the class name (ignoring case); empty when none.
    TBannerClassFactory InnerGetBannerByType(const std::string& className) const;
    // False, with "系统正忙，请稍候重试..." in the splash status, while set.
    bool TryEnterBusy();
    void LeaveBusy();
    bool IsBusy() const { return busy_; }

    TSubAppView* CurSubAppView = nullptr;
    TSubAppView* CurChildView = nullptr;
    bool MultiTab = false;
    // The last selectable left-menu item whose selection went through (menu
    // selection keeps it); a refused item gives the selection back to it.
    std::shared_ptr<TContainerNavItem> LastSelectedMenuItem;

    ~TAppContainer();

private:
    bool LoadAppBaseCfgFiles(std::string& error);
    // The .app files of one folder, as LoadAppBaseCfgFiles takes them.
    bool LoadAppBaseCfgFolder(const std::string& folder, std::string& error);
    // Another frame's base application file (application.app names it for
    // a frame that is not this one): never one of this program's records.
    bool IsOtherFrameBaseCfg(const std::string& fileName) const;
    // "DLCS_UpdateProduct", "DLCS_ALLAppCodeLst" and "DLCS_ALLSubAppPathLst"
    // of the main-frame values, from the loaded applications.
    void PublishAppLists();
    bool LoadSubAppCfgFile(const std::string& path, std::string& error);
    void AddContainerRecord(std::unique_ptr<TSubAppInfo> info, const std::string& path);
    void DropContainerRecord(const std::string& appCode);
    bool LoadRefFiles(TSubAppInfo& info, std::string& error);
    bool LoadAppDbConfig(const std::string& appCode, std::string& error);

    std::vector<TAppContainerCfg> cfgs_;
    TAppContainerCfg cur_;
    std::string baseAppCode_;
    std::string baseAppProductCode_;
    std::string appTitle_;
    struct AppDb {
        std::string appCode;
        std::string dbConfig;  // file relative to the application's folder
        std::string messageConfig;
        std::string productLine;  // "product code=version" for upgrades
        bool loaded = false;
        std::vector<basalt::ADOConInfo> connections;
    };
    std::vector<AppDb> dbs_;

    std::vector<std::unique_ptr<TSubAppInfo>> apps_;
    std::vector<std::unique_ptr<TSubAppInfo>> thirdApps_;
    std::map<std::string, std::unique_ptr<TAppViewEntity>> entities_;
    // Function hash: normalised code -> the records of every application
    // that declares it (the first answers a lookup).
    std::map<std::string, std::vector<TFuncConfig*>> funcs_;
    std::map<std::string, std::unique_ptr<TSubAppView>> views_;
    std::vector<std::pair<std::string, TBannerClassFactory>> bannerClasses_;
    bool busy_ = false;
};

// The process-wide container, created on first use. The program ends
// through its exit routine with the container in place; FreeAppContainer is
// a seam only tests need, to start each case afresh.
TAppContainer& GetAppContainer();
// The container when one was made, without making it (null otherwise).
TAppContainer* FindAppContainer();
// Frees the container; a seam for tests between cases (the program keeps it
// until it ends).
void FreeAppContainer();

// Shows the left menu column per menuBarVisible and the tool panel when
// toolBarsVisible or the micro portal's "AlwaysShowToolBar" is "1".
void SetToolBarsVisible(bool menuBarVisible, bool toolBarsVisible);
// The view's own menu bar and tool bar settings applied to the main window.
void ApplyViewToolBars(const TSubAppView& view);

// The wait after a menu path's tree function (2,000 ms); tests shorten it.
void SetTreeFuncWaitMs(int ms);

}  // namespace harrowport
