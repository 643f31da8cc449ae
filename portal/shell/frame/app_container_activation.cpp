// Bringing a sub-application into the main window: its child view entities,
// entering its business system (its main view replaces the business tabs)
// and switching to one of its child views; a failed switch leaves the
// previous application current.
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_common.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/container_menu_select.h"
#include "portal/shell/frame/mainframe_env_update.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/nav/nav_menu_model.h"
#include "portal/shell/notice/bulletin_form.h"
#include "portal/shell/viewmodel/orvix_polymer.h"

namespace harrowport {

namespace {

constexpr int kMbYesNo = 4;
constexpr int kIdYes = 6;

int ActivationTabCount() { return ContainerHost().tabCount ? ContainerHost().tabCount() : 1; }

void ActivationCloseAllTabs() {
    if (ContainerHost().closeAllFormTabs) ContainerHost().closeAllFormTabs();
}

// The close question (message 101028); Yes lets the switch go on.
bool ActivationUserAgrees(const std::string& baseCode) {
    return basalt::InforMsgA(101028, baseCode, "", kMbYesNo) == kIdYes;
}

void ActivationMissing(const char* routine) { cntr::Log(std::string(routine) + ": 主窗口未提供，跳过"); }

void ActivationProcessMessages() {
    if (ContainerHost().processMessages) ContainerHost().processMessages();
}

void ActivationHideWebPageArea() {
    if (ContainerHost().hideWebPageArea) ContainerHost().hideWebPageArea();
    else ActivationMissing("HideWebPageArea");
}

void ActivationClearDelayMenuMsgs() {
    if (ContainerHost().clearDelayMenuMsgs) ContainerHost().clearDelayMenuMsgs();
    else ActivationMissing("ClearDelayMenuMsgs");
}

// The left menu gets the view's application folder, its menu tree and the
// container's handlers, is rebuilt, and replays the queued visibility rules.
void ActivationLoadLeftMenu(TSubAppView& view) {
    const TContainerHost& host = ContainerHost();
    if (!host.loadLeftMenu) {
        ActivationMissing("LoadMenuView");
    } else if (!host.loadLeftMenu(basalt::GetSubAppPath(view.AppCode), view.MenuRoot(), &SubAppMenuSelect,
                                  &SubAppMenuClick)) {
        cntr::ErrorLog("LoadMenuView " + view.GetViewKey() + ": 左侧菜单未能建立");
    }
    if (host.setDelayMenuVisible) host.setDelayMenuVisible("");
    else ActivationMissing("SetDelayMenuVisible");
}

// The main window may not close while an application is being entered; the
// flag comes back on every way out.
class TActivationCloseGuard {
public:
    TActivationCloseGuard() { SetMainCloseEnabled(false); }
    ~TActivationCloseGuard() { SetMainCloseEnabled(true); }
    TActivationCloseGuard(const TActivationCloseGuard&) = delete;
    TActivationCloseGuard& operator=(const TActivationCloseGuard&) = delete;
};

}  // namespace

void SetToolBarsVisible(bool menuBarVisible, bool toolBarsVisible) {
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    const std::string code = mp ? mp->appCode : GetAppContainer().BaseAppCode();
    const bool tools = toolBarsVisible || basalt::GetSubAppIndividuationParam(code, "AlwaysShowToolBar", "0") == "1";
    if (ContainerHost().setToolBarsVisible) ContainerHost().setToolBarsVisible(menuBarVisible, tools);
    else ActivationMissing("SetToolBarsVisible");
}

void ApplyViewToolBars(const TSubAppView& view) {
    const TAppViewEntity& e = view.Entity();
    SetToolBarsVisible(e.MenubarVisible, (e.MenubarVisible && e.NavToolBarVisible) || e.ToolbarVisible);
}

bool TAppContainer::ShowCloseQueryWhenSwitch() const {
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    const std::string code = mp ? mp->appCode : baseAppCode_;
    return basalt::GetSubAppIndividuationParam(code, "ShowCloseQueryWhenSwitch", "1") == "1";
}

bool TAppContainer::LoadChildViewConfig(const std::string& appCode) {
    TAppViewEntity* main = GetAppViewEntity(appCode);
    if (!main || main->ChildViewConfig.empty()) return false;
    try {
        // The file is named as the .app stores it (with "\\" between folders).
        auto list = GetPolymer().GetVelquartChildViews(
            winsys::ToNativePath(basalt::GetSubAppPath(appCode) + main->ChildViewConfig));
        if (!list) return false;
        if (auto mv = list->GetMainView(); mv && !winsys::SameText(mv->GetID(), main->ID)) {
            main->ViewModuleCode = mv->GetViewModuleCode();
            main->DisplayType = mv->GetDisplayType() ? 1 : 0;
            main->MenubarVisible = mv->GetMenubarVisible();
            main->ToolbarVisible = mv->GetToolbarVisible();
            main->DefaultMenuID = mv->GetDefaultMenuID();
            main->InitExportName = mv->GetInitExportName();
            main->ShowExportName = mv->GetShowExportName();
            main->FreeExportName = mv->GetFreeExportName();
        }
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            auto v = list->GetItem(i);
            TAppViewEntity e;
            e.AppCode = appCode;
            e.ID = v->GetID();
            e.ViewModuleCode = v->GetViewModuleCode();
            e.InitExportName = v->GetInitExportName();
            e.ShowExportName = v->GetShowExportName();
            e.FreeExportName = v->GetFreeExportName();
            e.InitCompanyExportName = v->GetInitCompanyExportName();
            e.FreeCompanyExportName = v->GetFreeCompanyExportName();
            e.ToolbarVisible = v->GetToolbarVisible();
            e.DisplayType = v->GetDisplayType() ? 1 : 0;
            e.MenubarVisible = v->GetMenubarVisible();
            e.DefaultMenuID = v->GetDefaultMenuID();
            // The key is taken before the entity moves into the table.
            const std::string key = appCode + "-" + e.ID;
            AddAppViewEntity(key, std::move(e));
        }
        return true;
    } catch (const std::exception& e) {
        cntr::ErrorLog(std::string("LoadChildViewConfig ") + appCode + ": " + e.what());
        return false;
    }
}

bool TAppContainer::LoadSubAppSystem(const std::string& appCode, std::string& error, bool ask) {
    error.clear();
    try {
        std::string cur;
        basalt::GetCurSubAppCode(cur);
        if (ShowCloseQueryWhenSwitch() && ask && !basalt::GetgbAgencyVerExist() && !cur.empty() &&
            !winsys::SameText(cur, baseAppCode_) && ActivationTabCount() > 1 && !ActivationUserAgrees(baseAppCode_))
            return false;
        cntr::Log("TAppContainer.LoadSubAppSystem Application.ProcessMessages..");
        ActivationCloseAllTabs();
        if (ActivationTabCount() > 1) return false;
        TSubAppInfo* info = GetSubAppInfo(appCode);
        TSubAppView* view = GetSubAppView(appCode);
        if (!info || !view) {
            error = cntr::Msg(101007, {"70017023"});
            return false;
        }
        // No function of the old system is the one being opened: the view's
        // forms and pages must not take its code.
        basalt::SetCurFuncCode("");
        basalt::SetCurSubAppCode(info->SubAppCode);
        CurSubAppView = view;
        view->NeedInit = view->NeedShow = true;
        std::string params = portal::SetFuncParamsValue("", "ForceCallShow", "1");
        if (!view->ActivateView(params)) {
            error = view->ModuleFailureText(view->Caption());
            return false;
        }
        // The environment updater learns which product is in use.
        TrackFuncUsage(info->SubAppCode, false, true);
        view->RefreshMenuModel();
        ApplyViewToolBars(*view);
        ActivationProcessMessages();
        if (!appTitle_.empty()) {
            if (ContainerHost().setMainCaption) ContainerHost().setMainCaption(appTitle_);
            else ActivationMissing("SetMainCaption");
        }
        // The left menu follows here rather than in the callers, so the default
        // application opened at start-up gets its menu too.
        ActivationHideWebPageArea();
        ActivationLoadLeftMenu(*view);
        return true;
    } catch (const std::exception& e) {
        // The application being entered is current by now; its name goes
        // into the message.
        std::string cur;
        basalt::GetCurSubAppCode(cur);
        const TSubAppInfo* info = GetSubAppInfo(cur);
        error = cntr::Msg(101029, {"70017028", info ? info->SubAppName : cur}) + "\r\n原因：" + e.what();
        cntr::ErrorLog(error);
        return false;
    }
}

void TAppContainer::EnterBusinessSystem(const std::string& appCode, bool& entered, bool ask) {
    entered = CanEnterSubApp(appCode);
    if (!entered) return;
    std::string savedCode;
    const bool hadCur = basalt::GetCurSubAppCode(savedCode);
    TSubAppView* savedView = CurSubAppView;
    // The notice form docked over the window's edge gives the application
    // its place; a floating one stays where the clerk put it.
    CloseDockedBulletin();
    const TActivationCloseGuard closeGuard;
    ActivationClearDelayMenuMsgs();
    std::string error;
    if (LoadSubAppSystem(appCode, error, ask)) return;
    entered = false;
    if (!winsys::Trim(error).empty()) basalt::InfoMsgBox(error);
    else error = "没有返回信息，有可能是用户主动退出或等待用户关闭业务窗口。";
    const TSubAppInfo* info = GetSubAppInfo(appCode);
    cntr::ErrorLog("进入业务系统[" + (info ? info->SubAppName : appCode) + "]失败：" + error);
    basalt::SetCurSubAppCode(hadCur ? savedCode : std::string());
    CurSubAppView = savedView;
}

void TAppContainer::RefreshChildViewMenu() {
    if (!CurChildView) return;
    CurChildView->RefreshMenuModel();
    ActivationLoadLeftMenu(*CurChildView);
}

bool TAppContainer::PrepareViewSwitch(const std::string& appCode, const std::string& childViewID, bool ask) {
    (void)appCode;
    const std::string curId = CurChildView ? CurChildView->GetChildViewID() : std::string();
    // The agency edition closes the business tabs without asking.
    if (ShowCloseQueryWhenSwitch() && ask && !basalt::GetgbAgencyVerExist() && !curId.empty() && curId != childViewID &&
        curId.find("_WEB_") == std::string::npos && ActivationTabCount() > 1 && !ActivationUserAgrees(baseAppCode_))
        return false;
    ActivationCloseAllTabs();
    return ActivationTabCount() <= 1;
}

bool TAppContainer::SwitchChildView(const std::string& appCode, const std::string& childViewID, std::string& params,
                                    bool& switched) {
    switched = false;
    try {
        if (!CanEnterSubApp(appCode)) return false;
        TAppViewEntity* e = GetAppViewEntity(appCode + "-" + childViewID);
        if (!e) return false;
        TSubAppModuleInfo* m = GetSubAppMoudle(e->ViewModuleCode);
        if (!m) {
            // The module may belong to an application not loaded yet: its
            // code is the view module code's first two characters.
            if (e->ViewModuleCode.size() < 2 || !CanEnterSubApp(e->ViewModuleCode.substr(0, 2))) return false;
            m = GetSubAppMoudle(e->ViewModuleCode);
            if (!m) return false;
        }
        if (!winsys::SameText(m->AppCode, appCode)) {
            if (!CanEnterSubApp(m->AppCode)) return false;
            if (TSubAppView* owner = GetSubAppView(m->AppCode); owner && !owner->CallInitView()) return false;
        }
        if (!PrepareViewSwitch(appCode, childViewID, true)) return false;
        TSubAppView* child = CreateSubAppView(appCode, childViewID);
        if (!child) return false;
        ActivationCloseAllTabs();
        basalt::SetCurFuncCode("");
        CurChildView = child;
        child->NeedInit = child->NeedShow = true;
        ActivationClearDelayMenuMsgs();
        std::string shown;
        if (!child->ActivateView(shown)) return false;
        ApplyViewToolBars(*child);
        const std::string defNav = portal::GetFuncParamsValue(shown, "DefNavSelFun");
        const TContainerHost& host = ContainerHost();
        if (host.clearChannelSelection) host.clearChannelSelection();
        else ActivationMissing("ClearChannelSelection");
        if (host.selectChannel) host.selectChannel(appCode, defNav.empty() ? childViewID : defNav);
        else ActivationMissing("SelectChannel");
        ActivationProcessMessages();
        ActivationHideWebPageArea();
        child->RefreshMenuModel();
        ActivationLoadLeftMenu(*child);
        params = portal::SetFuncParamsValue(params, "DefNavSelFun", defNav);
        switched = true;
        return true;
    } catch (const std::exception& ex) {
        // The message names the application current at the break by its name.
        std::string cur;
        basalt::GetCurSubAppCode(cur);
        const TSubAppInfo* info = GetSubAppInfo(cur);
        cntr::ErrorLog("SwitchChildView Err:" + cntr::Msg(101029, {"70017028", info ? info->SubAppName : cur}) +
                       "\r\n原因：" + ex.what());
        return false;
    }
}

}  // namespace harrowport
