// The container's banner and left-menu routines over the real main window
// (see mainframe_container_host.h). Items are handed out as wrappers that
// find their menu item again on every call, so a menu rebuilt or a window
// remade behind a held wrapper makes it answer "gone", never crash.
#include "portal/shell/app/mainframe_container_host.h"

#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/lumaskin/controls.h"
#include "platform/winsys/text.h"
#include "portal/shell/app/mainframe_menus.h"
#include "portal/shell/deploy/deploy_deployment.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/container_menu_select.h"
#include "portal/shell/frame/main_frame.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/menus/banner_intf.h"
#include "portal/shell/menus/leftmenu_area.h"
#include "portal/shell/menus/leftmenu_view.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menubar_items.h"
#include "portal/shell/menus/menus_frame.h"
#include "portal/shell/menus/menus_nav_adapters.h"
#include "portal/shell/frame/container_views.h"
#include "portal/shell/nav/nav_dispatch.h"
#include "portal/shell/nav/nav_menu_model.h"
#include "portal/shell/nav/nav_visibility.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/web/web_browse_control.h"
#include "portal/shell/webgate/browser_settings.h"
#include "portal/shell/webgate/web_gate.h"

namespace harrowport {

namespace {

constexpr uintptr_t kHostNavAgentFunctionMsg = 3035;
// The main window's switch of the left menu and the channel bar.
constexpr uintptr_t kHostNavLeftMenuEnableMsg = 3074;


IAppBannerIntf* HostNavBanner() {
    Tfrm_MainFrame* f = CurrentMainFrameForm();
    return f && f->Banner ? dynamic_cast<IAppBannerIntf*>(f->Banner) : nullptr;
}

menubar::TMenuBar* HostNavChannelBar() {
    IAppBannerIntf* banner = HostNavBanner();
    return banner ? banner->GetNavigatorChannelBar() : nullptr;
}

TLeftMenuArea* HostNavLeftArea() {
    Tfrm_MainFrame* f = CurrentMainFrameForm();
    return f && f->LeftMenu ? dynamic_cast<TLeftMenuArea*>(f->LeftMenu) : nullptr;
}

menubar::TMenuBar* HostNavLeftBar() {
    TLeftMenuArea* area = HostNavLeftArea();
    return area ? area->mnbrLeftMenu : nullptr;
}

// The process-wide column presenter, only while it dresses this window's
// column (a presenter of a window that went must not be touched).
TAppMenuBarPresenter* HostNavTitlePresenter() {
    TLeftMenuArea* area = HostNavLeftArea();
    TAppMenuBarPresenter* p = GetAppMenuBarPresenter();
    return area && p && p->Area() == area ? p : nullptr;
}

// The execution properties a channel button carries (filled by the
// navigation dispatch); null for anything else.
portal::TExecPropModel* HostNavChannelProps(menubar::TQoxMenuItem* item) {
    TQoxNavMenuItem* nav = TQoxNavMenuItem::Of(item);
    return nav ? nav->Fill().data : nullptr;
}

TLeftMenuItemData* HostNavLeftProps(menubar::TQoxMenuItem* item) {
    return item ? dynamic_cast<TLeftMenuItemData*>(item->Data()) : nullptr;
}

// The first channel button whose properties name the application and the
// child view, or whose "funccode" or execution code is the identifier;
// selected buttons only when asked.
menubar::TQoxMenuItem* HostNavFindChannel(menubar::TMenuBar* bar, const std::string& appCode,
                                          const std::string& id, bool withSelected) {
    if (!bar) return nullptr;
    menubar::TQoxMenus& menus = bar->Menus();
    for (int i = 0; i < menus.Count(); ++i) {
        menubar::TQoxMenuItem* item = menus.Items(i);
        if (!withSelected && item->Selected()) continue;
        portal::TExecPropModel* props = HostNavChannelProps(item);
        if (!props) continue;
        const std::string params = props->GetParams();
        const std::string func = portal::GetFuncParamsValue(params, "funccode");
        const std::string exec = props->GetExecCode();
        if ((winsys::SameText(props->GetAppCode(), appCode) &&
             winsys::SameText(portal::GetFuncParamsValue(params, "childViewID"), id)) ||
            (!exec.empty() && winsys::SameText(exec, id)) || (!func.empty() && winsys::SameText(func, id)))
            return item;
    }
    return nullptr;
}

// The main window's view tabs use "appCode|viewId" where the container's
// keys use "appCode-viewId" (as the container's own tab routines do).
std::string HostNavTabCode(const std::string& key) {
    const size_t dash = key.find('-');
    return dash == std::string::npos ? key : key.substr(0, dash) + "|" + key.substr(dash + 1);
}

// One entry of the channel bar or the left menu: the bar is held guarded and
// the item is found again by its position and name along the path.
class THostNavItem : public TContainerNavItem {
public:
    enum class Kind { Channel, LeftMenu };
    using TPath = std::vector<std::pair<int, std::string>>;

    THostNavItem(Kind kind, menubar::TMenuBar* bar, TPath path, std::string caption)
        : kind_(kind), bar_(bar), path_(std::move(path)), caption_(std::move(caption)) {}

    std::string ID() const override { return path_.back().second; }
    std::string Caption() const override {
        menubar::TQoxMenuItem* item = Live();
        return item ? item->Title() : caption_;
    }
    bool HasExecProps() const override {
        menubar::TQoxMenuItem* item = Live();
        return kind_ == Kind::Channel ? HostNavChannelProps(item) != nullptr : HostNavLeftProps(item) != nullptr;
    }
    std::string Params() const override {
        menubar::TQoxMenuItem* item = Live();
        if (kind_ == Kind::Channel) {
            portal::TExecPropModel* props = HostNavChannelProps(item);
            return props ? props->GetParams() : std::string();
        }
        TLeftMenuItemData* data = HostNavLeftProps(item);
        return data ? data->Params : std::string();
    }
    bool ExecTarget(int& appType, std::string& appCode, int& execMode) const override {
        if (kind_ != Kind::Channel) return false;
        portal::TExecPropModel* props = HostNavChannelProps(Live());
        if (!props) return false;
        appType = props->GetAppType();
        appCode = props->GetAppCode();
        execMode = props->GetExecMode();
        return true;
    }
    void SetParams(const std::string& params) override {
        menubar::TQoxMenuItem* item = Live();
        if (kind_ == Kind::Channel) {
            if (portal::TExecPropModel* props = HostNavChannelProps(item)) props->SetParams(params);
        } else if (TLeftMenuItemData* data = HostNavLeftProps(item)) {
            data->Params = params;
        }
    }
    bool Visible() const override {
        menubar::TQoxMenuItem* item = Live();
        return item && item->Visible();
    }
    void SetVisible(bool visible) override {
        if (menubar::TQoxMenuItem* item = Live()) item->SetVisible(visible);
    }
    // The menu bar's own click: the click event, then the selection (whose
    // event runs the entry) unless the item is already selected.
    void Click() override {
        menubar::TQoxMenuItem* item = Live();
        if (!item) {
            LogDebugText("菜单项[" + ID() + "]已不存在，点击忽略");
            return;
        }
        item->Click();
    }
    int ChildCount() const override {
        menubar::TQoxMenuItem* item = Live();
        return item ? item->SubMenus().Count() : 0;
    }
    std::shared_ptr<TContainerNavItem> Child(int index) const override {
        menubar::TQoxMenuItem* item = Live();
        if (!item || index < 0 || index >= item->SubMenus().Count()) return nullptr;
        menubar::TQoxMenuItem* child = item->SubMenus().Items(index);
        TPath path = path_;
        path.emplace_back(index, child->Name());
        return std::make_shared<THostNavItem>(kind_, bar_, std::move(path), child->Title());
    }
    // A click selects an item of no sub-items; one with sub-items opens them.
    bool CanSelected() const override {
        menubar::TQoxMenuItem* item = Live();
        return item && item->CanSelected() && !item->SubMenus().HasSubItems();
    }
    bool SameItem(const TContainerNavItem& other) const override {
        auto* o = dynamic_cast<const THostNavItem*>(&other);
        menubar::TQoxMenuItem* item = Live();
        return o && item && item == o->Live();
    }
    // The click under way clears the whole menu's selection once its
    // handler is back: the item is selected after that, without its
    // selection handler (which would run it).
    void SelectAgain() override {
        if (!bar_) return;
        QMetaObject::invokeMethod(
            bar_.data(),
            [again = THostNavItem(*this)] {
                menubar::TQoxMenuItem* item = again.Live();
                if (!item || item->Selected()) return;
                menubar::TOnSelectedEvent saved = std::move(item->OnSelected);
                item->OnSelected = nullptr;
                item->SetSelected(true);
                item->OnSelected = std::move(saved);
            },
            Qt::QueuedConnection);
    }
    bool Icon(QImage& picture) const override {
        menubar::TQoxMenuItem* item = Live();
        if (!item) return false;
        const QImage& icon = item->Styles().NormalStyle().Icon().IconImage().Picture().Image();
        if (icon.isNull()) return false;
        picture = icon;
        return true;
    }
    // The wrapper of a live item of the bar (its path from the top).
    static std::shared_ptr<THostNavItem> Of(Kind kind, menubar::TMenuBar* bar, menubar::TQoxMenuItem* item) {
        if (!bar || !item) return nullptr;
        TPath path;
        for (menubar::TQoxMenuItem* at = item; at; at = at->OwnerItem()) {
            if (!at->Collection()) return nullptr;
            path.emplace(path.begin(), at->Collection()->IndexOf(at), at->Name());
        }
        auto wrapper = std::make_shared<THostNavItem>(kind, bar, std::move(path), item->Title());
        return wrapper->Live() == item ? wrapper : nullptr;
    }

private:
    menubar::TQoxMenuItem* Live() const {
        if (!bar_) return nullptr;
        menubar::TQoxMenus* menus = &bar_->Menus();
        menubar::TQoxMenuItem* item = nullptr;
        for (const auto& [index, name] : path_) {
            if (index < 0 || index >= menus->Count()) return nullptr;
            item = menus->Items(index);
            if (item->Name() != name) return nullptr;
            menus = &item->SubMenus();
        }
        return item;
    }

    Kind kind_;
    QPointer<menubar::TMenuBar> bar_;
    TPath path_;
    std::string caption_;
};

TContainerNavItems HostNavTopItems(THostNavItem::Kind kind, menubar::TMenuBar* bar) {
    TContainerNavItems items;
    if (!bar) return items;
    menubar::TQoxMenus& menus = bar->Menus();
    for (int i = 0; i < menus.Count(); ++i) {
        menubar::TQoxMenuItem* item = menus.Items(i);
        items.push_back(std::make_shared<THostNavItem>(kind, bar, THostNavItem::TPath{{i, item->Name()}},
                                                       item->Title()));
    }
    return items;
}

// The channel collection's update lock: held on the bar it was taken on, so
// a bar that went meanwhile is not unlocked.
QPointer<menubar::TMenuBar> g_hostNavLockedBar;
int g_hostNavLocks = 0;

void HostNavLockChannels(bool locked) {
    if (locked) {
        menubar::TMenuBar* bar = HostNavChannelBar();
        if (!bar) return;
        if (g_hostNavLockedBar != bar) {
            // Another bar's locks are given back rather than left held.
            for (; g_hostNavLocks > 0 && g_hostNavLockedBar; --g_hostNavLocks)
                g_hostNavLockedBar->Menus().EndCollectionUpdate();
            g_hostNavLocks = 0;
        }
        g_hostNavLockedBar = bar;
        ++g_hostNavLocks;
        bar->Menus().BeginCollectionUpdate();
        return;
    }
    if (g_hostNavLocks <= 0) return;
    --g_hostNavLocks;
    if (g_hostNavLockedBar) g_hostNavLockedBar->Menus().EndCollectionUpdate();
}

// The channel bar filled again from the banner's navigator by the
// navigation dispatch (the channel panel only), then fitted into the banner.
void HostNavRefillChannels() {
    IAppBannerIntf* banner = HostNavBanner();
    if (!banner) {
        LogDebugText("RefillChannels: 主窗口未提供横幅");
        return;
    }
    svc::Ref<portal::INavigatorViewModel> model;
    banner->GetNavigatorViewModel(model);
    if (!model) {
        LogDebugText("RefillChannels: 横幅未加载导航模型");
        return;
    }
    svc::Ref<IBaseBannerDeal> deal;
    banner->GetBannerDeal(deal);
    if (!deal) {
        TNavigateDispatch& dispatch = GetNavigateDispatch();
        if (!dispatch.NavigatorViewModel()) dispatch.SetNavigatorViewModel(model);
        banner->SetBannerDeal(svc::Ref<IBaseBannerDeal>(&dispatch));
    }
    if (!banner->SetViewModelToNavigatebar()) LogDebugText("RefillChannels: 频道栏填充失败");
    ArrangeMainFrameMoreMenu();
}

void HostNavSelectChannel(const std::string& appCode, const std::string& id) {
    IAppBannerIntf* banner = HostNavBanner();
    menubar::TMenuBar* bar = banner ? banner->GetNavigatorChannelBar() : nullptr;
    if (!bar) return;
    // A banner that selects its channels itself has done so; the others
    // (the standard banner) get the same search here.
    banner->SelectChannel(appCode, id);
    menubar::TQoxMenuItem* done = HostNavFindChannel(bar, appCode, id, true);
    if (done && done->Selected()) return;
    menubar::TQoxMenuItem* item = HostNavFindChannel(bar, appCode, id, false);
    if (!item) return;
    // Selecting it shows the channel as current without starting it again.
    menubar::TOnSelectedEvent saved = std::move(item->OnSelected);
    item->OnSelected = nullptr;
    item->SetSelected(true);
    item->OnSelected = std::move(saved);
}

std::string HostNavChannelParams(const std::string& appCode, const std::string& childViewID) {
    IAppBannerIntf* banner = HostNavBanner();
    if (!banner) return {};
    if (portal::TExecPropModel* props = banner->FindChannelExecProp(appCode, childViewID)) return props->GetParams();
    menubar::TQoxMenuItem* item = HostNavFindChannel(banner->GetNavigatorChannelBar(), appCode, childViewID, true);
    portal::TExecPropModel* props = HostNavChannelProps(item);
    if (!props) return {};
    // The button's caption is the channel's menu title.
    return portal::SetFuncParamsValue(props->GetParams(), "MenuTitle", item->Title());
}

// ---- The left menu of the switched-in view.

// The process-wide left-menu presenter, only while it dresses this window's
// left menu bar.
TMenuViewPresenter* HostMenuViewPresenter() {
    TMenuViewPresenter* p = GetMenuViewPresenter();
    menubar::TMenuBar* bar = HostNavLeftBar();
    return p && bar && p->MenuBar() == bar ? p : nullptr;
}

// Handlers of left-menu entries running now, and how often the menu was
// handed a tree: an entry's item must outlive its own handler, so a rebuild
// asked for meanwhile waits for the event loop.
int g_menuViewRunning = 0;
uint64_t g_menuViewGeneration = 0;
bool g_menuViewRebuildQueued = false;

bool HostMenuViewRebuild() {
    TMenuViewPresenter* p = HostMenuViewPresenter();
    if (!p) return false;
    if (p->vCurAppMenuRoot) return p->LoadMenuView(nullptr);
    // No tree: an empty one clears the bar and the items it remembers.
    static TAppMenuNode emptyRoot;
    p->vCurAppMenuRoot = &emptyRoot;
    const bool ok = p->LoadMenuView(nullptr);
    p->vCurAppMenuRoot = nullptr;
    return ok;
}

bool HostMenuViewRebuildWhenSafe() {
    ++g_menuViewGeneration;
    if (g_menuViewRunning == 0) return HostMenuViewRebuild();
    if (!g_menuViewRebuildQueued && QCoreApplication::instance()) {
        g_menuViewRebuildQueued = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                g_menuViewRebuildQueued = false;
                HostMenuViewRebuild();
            },
            Qt::QueuedConnection);
    }
    return true;
}

// Runs the container's handler for the entry's execution properties; false
// when the item carries none.
template <class Run>
bool HostMenuViewRunEntry(menubar::TQoxMenuItem* item, Run run) {
    TLeftMenuItemData* data = HostNavLeftProps(item);
    if (!data) return false;
    TContainerExecProps props;
    props.AppType = data->AppType;
    props.AppCode = data->AppCode;
    props.ExecMode = data->ExecMode;
    props.Params = data->Params;
    props.EntryName = item->Name();
    props.EntryTitle = item->Title().empty() ? item->Hint() : item->Title();
    props.Item = THostNavItem::Of(THostNavItem::Kind::LeftMenu, HostNavLeftBar(), item);
    props.Node = data->Node();
    const uint64_t generation = g_menuViewGeneration;
    ++g_menuViewRunning;
    try {
        run(props);
    } catch (...) {
        --g_menuViewRunning;
        throw;
    }
    --g_menuViewRunning;
    // The menu got another tree meanwhile: the node behind the item may be
    // gone, so the item forgets it until the pending rebuild replaces it.
    if (generation != g_menuViewGeneration) item->SetData(nullptr);
    return true;
}

bool HostMenuViewLoad(const std::string& folder, TAppMenuNode* root, TContainerMenuSelect onSelect,
                      TContainerMenuClick onClick) {
    TMenuViewPresenter* p = HostMenuViewPresenter();
    if (!p) {
        LogDebugText("LoadMenuView: 主窗口未提供左侧菜单");
        return false;
    }
    p->SetSubAppPath(folder);
    p->vCurAppMenuRoot = root;
    p->OnMenuSelect = [onSelect](menubar::TQoxMenuItem* item, bool& canSelect) {
        if (!onSelect) return;
        HostMenuViewRunEntry(item, [&](TContainerExecProps& props) {
            canSelect = onSelect(props, TMenuSender::LeftMenuItem);
        });
    };
    p->OnMenuClick = [onClick](menubar::TQoxMenuItem* item) {
        if (!onClick) return;
        HostMenuViewRunEntry(item, [&](TContainerExecProps& props) { onClick(props, TMenuSender::LeftMenuItem); });
    };
    return HostMenuViewRebuildWhenSafe();
}

void HostMenuViewDropRoot(TAppMenuNode* root) {
    TMenuViewPresenter* p = GetMenuViewPresenter();
    if (!p || !root || p->vCurAppMenuRoot != root) return;
    p->vCurAppMenuRoot = nullptr;
    HostMenuViewRebuildWhenSafe();
}

bool g_hostNavPumping = false;

void HostNavProcessMessages() {
    if (g_hostNavPumping || !QCoreApplication::instance()) return;
    g_hostNavPumping = true;
    try {
        QCoreApplication::processEvents();
    } catch (...) {
        g_hostNavPumping = false;
        throw;
    }
    g_hostNavPumping = false;
}

}  // namespace

std::shared_ptr<TContainerNavItem> MainFrameNavItemOf(menubar::TQoxMenuItem* item) {
    if (!item) return nullptr;
    const menubar::TQoxMenuItem* top = item;
    while (top->OwnerItem()) top = top->OwnerItem();
    auto* bar = top->Collection() ? qobject_cast<menubar::TMenuBar*>(top->Collection()->HostWidget()) : nullptr;
    if (!bar) return nullptr;
    const auto kind = bar == HostNavLeftBar() ? THostNavItem::Kind::LeftMenu : THostNavItem::Kind::Channel;
    return THostNavItem::Of(kind, bar, item);
}

void InstallMainFrameContainerHost() {
    TContainerHost h = ContainerHost();
    h.channelItems = [] { return HostNavTopItems(THostNavItem::Kind::Channel, HostNavChannelBar()); };
    h.leftMenuItems = [] { return HostNavTopItems(THostNavItem::Kind::LeftMenu, HostNavLeftBar()); };
    h.lockChannels = &HostNavLockChannels;
    h.checkChannelVisible = [](portal::IAction* item) {
        return item != nullptr && GetNavigateDispatch().CheckActionVisible(item);
    };
    h.refillChannels = &HostNavRefillChannels;
    h.clearChannelSelection = [] {
        if (menubar::TMenuBar* bar = HostNavChannelBar()) bar->Menus().ClearSelection();
    };
    h.selectChannel = &HostNavSelectChannel;
    h.toolAndListPanelsVisible = [] {
        Tfrm_MainFrame* f = CurrentMainFrameForm();
        return f && f->pnl_ListBox && !f->pnl_ListBox->isHidden() && f->ToolPanelShown();
    };
    h.channelParams = &HostNavChannelParams;
    h.setMenuBarTitle = [](const std::string& title, int leftMargin) {
        TAppMenuBarPresenter* p = HostNavTitlePresenter();
        if (!p) {
            LogDebugText("SetMenuBarTitle: 主窗口未提供左侧菜单栏");
            return;
        }
        p->SetMenuBarTitle(title);
        if (leftMargin >= 0) p->SetMenuBarTitleLeftMargin(leftMargin);
    };
    h.menuBarTitle = [] {
        TAppMenuBarPresenter* p = HostNavTitlePresenter();
        return p ? p->Title() : std::string();
    };
    h.setMenuBarPicture = [](const std::string& file) {
        TLeftMenuArea* area = HostNavLeftArea();
        return area && area->imgMenuLog && area->imgMenuLog->LoadFromFile(file);
    };
    h.setMenuBarImage = [](const QImage& picture) {
        if (TLeftMenuArea* area = HostNavLeftArea(); area && area->imgMenuLog) area->imgMenuLog->SetPicture(picture);
    };
    h.setMainWindowEnabled = [](bool enable) {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->setEnabled(enable);
    };
    h.setChannelBarEnabled = [](bool enable) {
        if (menubar::TMenuBar* bar = HostNavChannelBar()) bar->setEnabled(enable);
    };
    h.applyClientBorder = [] {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->SyncClientBorder();
    };
    h.reshowActiveTabForm = [] {
        Tfrm_MainFrame* f = CurrentMainFrameForm();
        if (!f || !f->pcWindows) return;
        const int index = f->pcWindows->ActivePageIndex();
        const auto& tabs = f->FormTabs();
        if (index < 0 || index >= static_cast<int>(tabs.size()) || !tabs[index]->Form) return;
        tabs[index]->Form->hide();
        tabs[index]->Form->show();
    };
    h.setFormTabCaption = [](const std::string& key, const std::string& caption) {
        // An empty title leaves the tab's caption as it is (as it leaves the
        // menu bar's label).
        Tfrm_MainFrame* f = CurrentMainFrameForm();
        if (f && !caption.empty()) f->SetFormTabCaption(HostNavTabCode(key), caption);
    };
    h.setHomeCaption = [](const std::string& caption) {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->SetHomeCaption(caption);
    };
    h.clearDelayMenuMsgs = [] {
        if (TMainFrameMenus* menus = MainFrameMenus()) menus->ClearDelayMenuMsgs();
        else LogDebugText("ClearDelayMenuMsgs: 主窗口未提供菜单对象");
    };
    h.sendAgentFunction = [](const std::string& params) {
        Tfrm_MainFrame* f = CurrentMainFrameForm();
        if (!f) {
            LogDebugText("SendAgentFunction: 主窗口未提供");
            return;
        }
        f->HandleCopyData(kHostNavAgentFunctionMsg, params, static_cast<int>(::getpid()), ::getuid());
    };
    h.processMessages = &HostNavProcessMessages;
    h.loadLeftMenu = &HostMenuViewLoad;
    h.dropLeftMenuRoot = &HostMenuViewDropRoot;
    h.setDelayMenuVisible = [](const std::string& params) {
        if (TMainFrameMenus* menus = MainFrameMenus()) menus->SetDelayMenuVisible(params);
        else LogDebugText("SetDelayMenuVisible: 主窗口未提供菜单对象");
    };
    h.setToolBarsVisible = [](bool menuBarVisible, bool toolBarsVisible) {
        Tfrm_MainFrame* f = CurrentMainFrameForm();
        if (!f) {
            LogDebugText("SetToolBarsVisible: 主窗口未提供");
            return;
        }
        if (f->pnl_ListBox) f->pnl_ListBox->setVisible(menuBarVisible);
        f->SetToolPanelVisible(toolBarsVisible);
    };
    h.setMainCaption = [](const std::string& caption) {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->setWindowTitle(QString::fromStdString(caption));
        else LogDebugText("SetMainCaption: 主窗口未提供");
    };
    // Through the main window's own switch (message 3074), which also holds
    // the container's menu selection.
    h.setNavigationEnabled = [](bool enable) {
        Tfrm_MainFrame* f = CurrentMainFrameForm();
        if (!f) {
            SetContainerNavigationEnabled(enable);
            return;
        }
        f->HandleCopyData(kHostNavLeftMenuEnableMsg, enable ? std::string() : std::string("enable=0;"),
                          static_cast<int>(::getpid()), ::getuid());
    };
    h.hideWebPageArea = [] {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm(); f && f->pnlBroswer) f->pnlBroswer->hide();
    };
    // Page entries of the menus: the user's own browser when the entry asks
    // for it, and the browser version an entry in "IE" mode needs.
    h.openInDefaultBrowser = [](const std::string& url) {
        return webgate::ShowURL(url, web::kShowInSystemBrowser, std::string(), std::string());
    };
    h.ieMajorVersion = [] { return web::GetIEMajorVersion(); };
    h.openWebProcess = [](const std::string& url, bool useIE, const std::string& options) {
        webgate::IncMultiProcWebBrowser(nullptr, url, useIE, nullptr, options);
        return true;
    };
    SetContainerHost(std::move(h));
    // The entries' visibility rules keep an application that still has to be
    // installed reachable and ask a function's answer of the container
    // (neither initialising nor showing its view).
    NavContainerHooks nav;
    nav.needAppTobeInstalled = [](const std::string& appCode) { return deploy::NeedAppTobeInstalled(appCode); };
    nav.executeDiffAppsFunc = [](const std::string& appCode, const std::string& funcCode, std::string& params) {
        return GetAppContainer().ExecuteDiffAppsFunc(appCode, funcCode, false, false, params);
    };
    SetNavContainerHooks(std::move(nav));
    // The simple menu maker answers other modules through the runtime, from
    // the container's views and navigator.
    NavMenuJsonHooks json;
    auto childOf = [](const std::string& appCode, const std::string& viewId) {
        return viewId == appCode ? std::string() : viewId;
    };
    json.createSubAppView = [childOf](const std::string& appCode, const std::string& viewId) {
        return GetAppContainer().CreateSubAppView(appCode, childOf(appCode, viewId)) != nullptr;
    };
    json.isMainView = [childOf](const std::string& appCode, const std::string& viewId) {
        TSubAppView* view = GetAppContainer().FindSubAppView(appCode, childOf(appCode, viewId));
        return view && view->IsMainView();
    };
    json.channelsJson = [](std::string& out) { return GetAppContainer().GetChannelJson(out); };
    SetNavMenuJsonHooks(std::move(json));
    orvix::SetSimpleMenuMaker(&GetSimpleMenuMaker());
}

}  // namespace harrowport
