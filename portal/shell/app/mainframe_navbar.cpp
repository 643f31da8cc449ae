// The main window's ends of the banner and menu bar loads: the banner is
// chosen by the navigator's class, filled by the navigation dispatch, and
// its channel selections and entry clicks go to the container's menu
// selection.
#include "portal/shell/app/mainframe_navbar.h"

#include <exception>

#include "contracts/values/func_params.h"
#include "platform/winsys/text.h"
#include "portal/common/view_model_define.h"
#include "portal/shell/app/mainframe_container_host.h"
#include "portal/shell/app/mainframe_menus.h"
#include "portal/shell/frame/container_menu_select.h"
#include "portal/shell/frame/container_navbar.h"
#include "portal/shell/frame/main_frame.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/menus/banner_intf.h"
#include "portal/shell/menus/leftmenu_area.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menus_frame.h"
#include "portal/shell/menus/menus_nav_adapters.h"
#include "portal/shell/nav/nav_dispatch.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {

namespace {


IAppBannerIntf* NavbarCurrentBanner() {
    Tfrm_MainFrame* f = CurrentMainFrameForm();
    return f && f->Banner ? dynamic_cast<IAppBannerIntf*>(f->Banner) : nullptr;
}

// The channel button the dispatch filled that sent an event; the sender is
// compared with the banner's own buttons, never cast blindly.
menubar::TQoxMenuItem* NavbarChannelItem(void* sender) {
    IAppBannerIntf* banner = NavbarCurrentBanner();
    menubar::TMenuBar* bar = banner ? banner->GetNavigatorChannelBar() : nullptr;
    if (!bar || !sender) return nullptr;
    menubar::TQoxMenus& menus = bar->Menus();
    for (int i = 0; i < menus.Count(); ++i) {
        TQoxNavMenuItem* item = TQoxNavMenuItem::Of(menus.Items(i));
        if (item && static_cast<INavMenuItem*>(item) == sender) return menus.Items(i);
    }
    return nullptr;
}

TContainerExecProps NavbarExecProps(portal::TExecPropModel& exec) {
    TContainerExecProps props;
    props.AppType = exec.GetAppType();
    props.AppCode = exec.GetAppCode();
    props.ExecMode = exec.GetExecMode();
    props.Params = exec.GetParams();
    return props;
}

portal::TExecPropModel* NavbarChannelProps(void* sender) {
    menubar::TQoxMenuItem* item = NavbarChannelItem(sender);
    return item ? TQoxNavMenuItem::Of(item)->Fill().data : nullptr;
}

// The banner's button (of any of its bars) that sent a click.
menubar::TQoxMenuItem* NavbarBannerItem(void* sender) { return FindBannerItem(NavbarCurrentBanner(), sender); }

// The click of an ordinary banner entry (and of the home and learning-centre
// entries) runs the entry as the container runs a clicked menu entry.
void NavbarEntryClicked(void* sender) {
    menubar::TQoxMenuItem* item = NavbarBannerItem(sender);
    portal::TExecPropModel* exec = item ? TQoxNavMenuItem::Of(item)->Fill().data : nullptr;
    if (!exec) {
        LogDebugText("NavBar: 未找到点击项的执行属性");
        return;
    }
    TContainerExecProps props = NavbarExecProps(*exec);
    props.EntryName = item->Name();
    props.EntryTitle = item->Title().empty() ? item->Hint() : item->Title();
    props.Item = MainFrameNavItemOf(item);
    SubAppMenuClick(props, TMenuSender::ChannelItem);
}

void NavbarChannelSelected(void* sender, bool& canSelected) {
    portal::TExecPropModel* exec = NavbarChannelProps(sender);
    if (!exec) {
        LogDebugText("NavBar: 未找到选中项的执行属性");
        canSelected = false;
        return;
    }
    TContainerExecProps props = NavbarExecProps(*exec);
    if (menubar::TQoxMenuItem* item = NavbarChannelItem(sender)) {
        props.EntryName = item->Name();
        props.EntryTitle = item->Title().empty() ? item->Hint() : item->Title();
        props.Item = MainFrameNavItemOf(item);
    }
    canSelected = SubAppMenuSelect(props, TMenuSender::ChannelItem);
}

// A click comes before the selection: only a click on the channel already
// chosen is this handler's, the others select it as usual. Its view comes
// back to the front; when the clerk has closed it, the channel opens it
// again, as at its first choice.
void NavbarChannelClicked(void* sender) {
    menubar::TQoxMenuItem* item = NavbarChannelItem(sender);
    portal::TExecPropModel* exec = item && item->Selected() ? TQoxNavMenuItem::Of(item)->Fill().data : nullptr;
    if (!exec) return;
    TContainerExecProps props = NavbarExecProps(*exec);
    props.Item = MainFrameNavItemOf(item);
    if (BringChannelViewBack(props)) return;
    LogDebugText("NavBar: 当前频道没有打开的视图，重新打开");
    if (!SubAppMenuSelect(props, TMenuSender::ChannelItem)) LogDebugText("NavBar: 频道重新打开失败");
}

}  // namespace

bool NavEntryShown(portal::IAction* action) {
    try {
        return action && GetNavigateDispatch().CheckActionVisible(action);
    } catch (const std::exception& e) {
        LogDebugText(std::string("NavEntryShown: ") + e.what());
        return false;
    }
}

bool NavRunEntry(portal::IAction* action, const std::string& params) {
    svc::Ref<portal::IExecPropModel> exec = action ? action->GetExecProp() : svc::Ref<portal::IExecPropModel>();
    if (!exec) {
        LogDebugText("NavRunEntry: 未找到执行属性");
        return false;
    }
    TContainerExecProps props;
    props.AppType = exec->GetAppType();
    props.AppCode = exec->GetAppCode();
    props.ExecMode = exec->GetExecMode();
    props.Params = exec->GetParams();
    for (const std::string& item : winsys::Split(params, ';', false)) {
        const size_t eq = item.find('=');
        if (eq != std::string::npos && eq > 0)
            props.Params = portal::SetFuncParamsValue(props.Params, item.substr(0, eq), item.substr(eq + 1));
    }
    return SubAppMenuSelect(props, TMenuSender::ChannelItem);
}

bool MainFrameNavBarSink(const svc::Ref<portal::INavigatorViewModel>& model, const std::string& folder) {
    Tfrm_MainFrame* frame = CurrentMainFrameForm();
    if (!model || !frame) {
        LogDebugText("LoadAppNavBarView: 主窗口未提供横幅");
        return false;
    }
    std::string bannerClass;
    try {
        bannerClass = model->GetAppBannerClass();
    } catch (const std::exception& e) {
        LogDebugText(std::string("LoadAppNavBarView Err:") + e.what());
    }
    auto* banner = dynamic_cast<IAppBannerIntf*>(frame->GetAppBanner(bannerClass));
    if (!banner) {
        LogDebugText("LoadAppNavBarView: 横幅类[" + bannerClass + "]未注册");
        return false;
    }
    // The window's menus object takes the banner and gives it the "more"
    // pop-up before the dispatch fills both.
    TMainFrameMenus* menus = MainFrameMenusOf(*frame);
    TNavigateDispatch& dispatch = GetNavigateDispatch();
    dispatch.SetNavigatorViewModel(model);
    dispatch.SetImageFolder(folder);
    dispatch.SetOnMenuSelect(&NavbarChannelSelected);
    dispatch.SetOnMenuClick(&NavbarEntryClicked);
    dispatch.SetOnSelectableClick(&NavbarChannelClicked);
    dispatch.SetMainWindow(MainFrameNavWindow());
    if (!banner->CanApplyViewModel()) return true;
    banner->SetAppPath(folder);
    banner->SetNavigatorViewModel(model);
    banner->SetBannerDeal(svc::Ref<IBaseBannerDeal>(&dispatch));
    dispatch.SetBanner(banner->NavBanner());
    const bool applied = dispatch.ApplyBannerViewModel();
    banner->RefreshLayout();
    menus->ArrangeMoreMenu();
    if (!menus->ApplyMessageItemStyle()) LogDebugText("ApplyMessageItemStyle: 消息按钮图片装载失败");
    return applied;
}

bool MainFrameMenuBarSink(const svc::Ref<portal::IMenuBarViewModel>& model, const std::string& folder) {
    TAppMenuBarPresenter* presenter = CurrentMainFrameForm() ? GetAppMenuBarPresenter() : nullptr;
    if (!model || !presenter) {
        LogDebugText("LoadAppMenuBarView: 主窗口未提供菜单栏");
        return false;
    }
    presenter->SetSubAppPath(folder);
    presenter->SetViewModel(model);
    presenter->LoadMenuBar();
    return true;
}

void WireMainFrameNavBars() { SetNavBarSinks(&MainFrameNavBarSink, &MainFrameMenuBarSink); }

}  // namespace harrowport
