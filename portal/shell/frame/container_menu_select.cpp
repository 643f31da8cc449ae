// Menu selection of the container: the busy latch around each selection,
// the switch of views, functions by code, external logins and web pages,
// and the track event of the entry at the end.
#include "portal/shell/frame/container_menu_select.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_common.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/nav/nav_menu_model.h"
#include "portal/shell/frame/container_hotspot.h"

namespace harrowport {

namespace {

// Adds up, every 10 ms, the time a modal window other than the progress
// window is up while a selection runs. It polls on the GUI thread (the
// modal windows' own loops run its timer), so ending it never waits for
// another thread.
class TMenuModalTime {
public:
    TMenuModalTime() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    int Ms() {
        Poll();
        return static_cast<int>(total_);
    }

private:
    void Poll() {
        const QWidget* w = QApplication::activeModalWidget();
        const bool modal = w && std::string(w->metaObject()->className()).find("Tfrm_CustomProgress") == std::string::npos;
        if (modal && !since_.isValid()) since_.start();
        if (!modal && since_.isValid()) {
            total_ += since_.elapsed();
            since_.invalidate();
        }
        if (modal && since_.isValid()) {
            total_ += since_.restart();
        }
    }
    QTimer timer_;
    QElapsedTimer since_;
    qint64 total_ = 0;
};

bool g_menuNavigationEnabled = true;
constexpr size_t kLogin3rdBufferSize = 5120;

std::string MenuParam(const std::string& params, const char* key) { return portal::GetFuncParamsValue(params, key); }

// "CanSelect", when set, decides whether the entry stays selected.
void MenuCanSelectOverride(const std::string& params, bool& canSelect) {
    const std::string v = MenuParam(params, "CanSelect");
    if (!v.empty()) canSelect = v == "1";
}

// A left-menu item stands for a node of the view's menu tree; channel and
// pop-up list items are menu items of their own.
bool OwnerIsMenuNode(TMenuSender sender) { return sender == TMenuSender::LeftMenuItem || sender == TMenuSender::MenuNode; }
bool OwnerIsMenuItem(TMenuSender sender) {
    return sender == TMenuSender::ChannelItem || sender == TMenuSender::PopupListItem;
}
// A bare set of properties (the navigation dispatch) has no item behind it.
bool HasSenderItem(const TContainerExecProps& props, TMenuSender sender) {
    return sender != TMenuSender::None && (props.Item || !props.EntryName.empty() || !props.EntryTitle.empty());
}
// A pop-up list entry that opens a sub-list is not the function's own entry.
bool IsPopupLeaf(const TContainerExecProps& props, TMenuSender sender) {
    return sender == TMenuSender::PopupListItem && (!props.Item || props.Item->ChildCount() == 0);
}

void MenuSetParam(TContainerExecProps& props, std::string& p, const char* key, const std::string& value) {
    p = portal::SetFuncParamsValue(p, key, value);
    props.Params = portal::SetFuncParamsValue(props.Params, key, value);
    if (props.Item) props.Item->SetParams(portal::SetFuncParamsValue(props.Item->Params(), key, value));
    // The node keeps it too: the menu builds its items again from the node.
    if (props.Node && props.Node->ExecPropModel())
        props.Node->ExecPropModel()->SetParams(
            portal::SetFuncParamsValue(props.Node->ExecPropModel()->GetParams(), key, value));
}

// The chosen menu node takes in the sub-application's menu, of its main
// view or of the child view, once; false stops the switch there.
bool MenuIncludeAppMenu(TContainerExecProps& props, std::string& p, const std::string& child, bool& canSelect) {
    TAppContainer& c = GetAppContainer();
    TSubAppView* view = nullptr;
    if (child.empty()) {
        view = c.GetSubAppView(props.AppCode);
    } else {
        // The application is loaded first: its child views' entities come with it.
        std::string loadParams = p;
        c.ExecuteDiffAppsFunc(props.AppCode, "", false, false, loadParams);
        const TAppViewEntity* e = c.GetAppViewEntity(props.AppCode + "-" + child);
        if (!e || !c.GetSubAppMoudle(e->ViewModuleCode)) {
            cntr::ErrorLog("SubAppMenuSelect: 未找到视图[" + props.AppCode + "-" + child + "]或其模块，菜单未能载入");
            canSelect = false;
            return false;
        }
        view = c.CreateSubAppView(props.AppCode, child);
    }
    if (!view) return false;
    view->RefreshMenuModel();
    CopyMenuNodeTree(view->MenuRoot(), props.Node);
    MenuSetParam(props, p, "loadSubApp", "0");
    const TContainerHost& host = ContainerHost();
    if (host.setDelayMenuVisible) host.setDelayMenuVisible(p);
    return true;
}

void MenuSwitchView(TContainerExecProps& props, std::string& p, TMenuSender sender, bool& canSelect) {
    TAppContainer& c = GetAppContainer();
    const TContainerHost& host = ContainerHost();
    const std::string child = MenuParam(p, "childViewID");
    if (host.clearDelayMenuMsgs) host.clearDelayMenuMsgs();
    if (child.empty()) {
        if (MenuParam(p, "switchmode") == "1") {
            const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
            bool entered = false;
            c.EnterBusinessSystem(props.AppCode, entered, !(mp && winsys::SameText(mp->appCode, props.AppCode)));
            canSelect = entered;
        } else if (winsys::SameText(MenuParam(p, "isshowview"), "1")) {
            canSelect = c.ExecuteDiffAppsFunc(props.AppCode, "", false, true, p) == 0;
        } else {
            const std::string func = MenuParam(p, "funccode");
            canSelect = c.ExecuteDiffAppsFunc(props.AppCode, func, false, true, p) == 0;
            if (canSelect && IsPopupLeaf(props, sender) && host.activeTabKey)
                canSelect = host.activeTabKey() == func;
        }
    } else if (MenuParam(p, "NeedShowChannelView") != "0") {
        bool switched = false;
        c.SwitchChildView(props.AppCode, child, p, switched);
        canSelect = switched;
    }
    if (!canSelect) return;

    // The menu bar's title: an item's own (or its application's main view's)
    // with the tab of its view captioned alike; a bare set names its title.
    const int margin = cntr::MenuTitleMargin(MenuParam(p, "MenuBarTitleLeftMargin"));
    if (HasSenderItem(props, sender) && OwnerIsMenuItem(sender)) {
        const TAppViewEntity* main = c.GetMainAppViewEntity(props.AppCode, false);
        std::string title = main && !main->MenuBarCaption.empty() ? main->MenuBarCaption : MenuParam(props.Params, "MenuBarTitle");
        if (title.empty()) title = props.EntryTitle;
        if (host.setMenuBarTitle) host.setMenuBarTitle(title, margin);
        // The item's icon heads the menu; an item without one leaves the
        // picture there.
        QImage icon;
        if (props.Item && props.Item->Icon(icon) && host.setMenuBarImage) host.setMenuBarImage(icon);
        if (host.setFormTabCaption) host.setFormTabCaption(child.empty() ? props.AppCode : props.AppCode + "-" + child, title);
    } else if (!HasSenderItem(props, sender)) {
        std::string title = MenuParam(p, "MenuBarTitle");
        if (title.empty()) title = MenuParam(p, "Title");
        if (host.setMenuBarTitle) host.setMenuBarTitle(title, margin);
    }

    if (MenuParam(p, "loadSubApp") != "0" && MenuParam(p, "include_appmenu") == "1" && props.Node &&
        OwnerIsMenuNode(sender) && !MenuIncludeAppMenu(props, p, child, canSelect))
        return;

    // A view shown again over its menu: only the home tab stays, and the
    // view is initialised and shown anew.
    if (MenuParam(p, "ViewFrmVisible") == "1" && MenuParam(p, "include_appmenu") == "1") {
        if (host.closeAllFormTabs) host.closeAllFormTabs();
        if (TSubAppView* view = c.FindSubAppView(props.AppCode, child); view && view->Module) {
            std::string none;
            c.ExecuteDiffAppsFunc(view->Module->AppCode, "", false, true, none);
            view->CallInitView();
            view->CallDisplayView(p);
        }
    }
    if (MenuParam(p, "NeedActiveHomePage") == "1") {
        if (host.closeAllFormTabs) host.closeAllFormTabs();
        if (host.reshowActiveTabForm) host.reshowActiveTabForm();
    }
    if (host.setHomeCaption) host.setHomeCaption(MenuParam(p, "HomeCaption"));
}

void MenuRunFunction(TContainerExecProps& props, std::string& p, TMenuSender sender, bool& canSelect) {
    TAppContainer& c = GetAppContainer();
    const TContainerHost& host = ContainerHost();
    const std::string func = MenuParam(p, "funccode");
    const std::string code = func.substr(0, func.find('^'));
    if (winsys::FindText(code, kConstNonFunctionMenuCode) != std::string::npos) return;
    if (const TFuncConfig* f = c.GetFuncConfig(code); f && f->FuncName.empty()) return;
    // With one tab only, the form of the active tab may keep the clerk on it.
    if (OwnerIsMenuNode(sender) && !c.MultiTab && winsys::SendMessage(basalt::GetMainFrameHandle(), 1330, 0, 0) == 999) {
        canSelect = false;
        return;
    }
    const std::string activeBefore = host.activeTabKey ? host.activeTabKey() : std::string();
    const int tabsBefore = host.tabCount ? host.tabCount() : 1;
    p = portal::SetFuncParamsValue(p, "CloseOldForm", "1");
    canSelect = c.ExecuteDiffAppsFunc(props.AppCode, code, false, true, p) == 0;
    cntr::Log("TAppContainer.SubAppMenuSelect.ExecuteDiffAppsFunc: bCanLoad:" + std::string(canSelect ? "-1" : "0") +
              " sFuncParams :" + p);
    const std::string can = MenuParam(p, "CanSelect");
    if (!can.empty()) {
        canSelect = can == "1";
    } else if (canSelect && IsPopupLeaf(props, sender) && host.activeTabKey) {
        canSelect = host.activeTabKey() == code;
    } else if (canSelect && sender == TMenuSender::LeftMenuItem && host.activeTabKey && !host.activeTabKey().empty()) {
        // The item stays selected only when its own form is the one in front.
        const int tabs = host.tabCount ? host.tabCount() : 1;
        if ((host.activeTabKey() == activeBefore && tabs == tabsBefore) || tabs == 1)
            canSelect = host.activeTabKey() == code;
    }
    cntr::Log("TAppContainer.SubAppMenuSelect.ExecuteDiffAppsFunc 2: bCanLoad:" + std::string(canSelect ? "-1" : "0") +
              " sFuncParams :" + p);
    // The part after "^" carries the page's own switches.
    if (func.find('^') != std::string::npos) {
        const std::string tail = func.substr(func.find('^') + 1);
        if (portal::GetFuncParamsValue(tail, "disablePageClose") == "1" && host.setPageCloseEnabled)
            host.setPageCloseEnabled(false);
    }
}

void MenuOpenWebPage(std::string& p, bool& canSelect) {
    std::string url = winsys::ReplaceAll(MenuParam(p, "url"), "%OrvixPath%", basalt::GetAppPath(), false);
    const TContainerHost& host = ContainerHost();
    if (MenuParam(p, "UseDefaultBrowser") == "1") {
        if (!host.openInDefaultBrowser || !host.openInDefaultBrowser(url))
            cntr::ErrorLog("打开网页失败：" + url);
        MenuCanSelectOverride(p, canSelect);
        return;
    }
    if (winsys::SameText(MenuParam(p, "openMode"), "IE")) {
        int64_t lowest = 8;
        if (!winsys::TryStrToInt64(winsys::Trim(MenuParam(p, "IEVer")), lowest)) lowest = 8;
        const int installed = host.ieMajorVersion ? host.ieMajorVersion() : 0;
        if (installed < lowest) {
            const std::string tips = MenuParam(p, "IEVerTips");
            if (!tips.empty()) basalt::InfoMsgBox(tips);
            if (MenuParam(p, "IEVerLowCanContinue") != "1") return;
        }
    }
    if (!host.openWebPage || !host.openWebPage(url, "", p, true))
        cntr::ErrorLog("打开网页失败：" + url);
    MenuCanSelectOverride(p, canSelect);
}

}  // namespace

void SetContainerNavigationEnabled(bool enabled) { g_menuNavigationEnabled = enabled; }
bool ContainerNavigationEnabled() { return g_menuNavigationEnabled; }

void DoAppMenuEvent(const std::string& hint) {
    static const struct {
        const char* name;
        uint32_t message;
    } kCommands[] = {{"AppExit", 1305}, {"AppLogout", 1312}, {"AppChangeCompany", 1313}};
    for (const auto& c : kCommands) {
        if (hint != c.name) continue;
        if (!winsys::PostMessage(basalt::GetMainFrameHandle(), c.message, 0, 0))
            cntr::ErrorLog("DoAppMenuEvent " + hint + ": 主窗口未提供");
        return;
    }
    TAppContainer& c = GetAppContainer();
    std::string params;
    c.ExecuteDiffAppsFunc(c.BaseAppCode(), hint, false, true, params);
}

namespace {

enum class TLogin3rdCall { NoExport, Failed, Done };

// The module library's "Login3rdPartSysEx" with the application's code put
// into the parameters; answer is what it wrote back.
TLogin3rdCall CallLogin3rdPartSysEx(const std::string& appCode, const std::string& params, std::string& answer) {
    TAppContainer& c = GetAppContainer();
    TSubAppModuleInfo* m = c.GetSubAppMoudle("01014");
    if (!m) m = c.GetSubAppMoudle("01099");
    using LoginFn = bool (*)(winsys::HWND, void*, char*, int32_t);
    LoginFn login = nullptr;
    if (m) {
        std::string error;
        winsys::ModuleHandle h = winsys::LoadModule(winsys::ToNativePath(m->DllPath), &error);
        if (h) login = winsys::GetExportAs<LoginFn>(h, "Login3rdPartSysEx");
    }
    if (!login) {
        cntr::ErrorLog("[70017037]登录第三方软件失败：模块库未提供 Login3rdPartSysEx。AppCode=" + appCode);
        return TLogin3rdCall::NoExport;
    }
    portal::TParamsBuffer buf(portal::SetFuncParamsValue(params, "AppCode", appCode), kLogin3rdBufferSize);
    if (!buf.Data()) return TLogin3rdCall::Failed;
    bool ok = false;
    try {
        ok = login(basalt::GetMainFrameHandle(), nullptr, buf.Data(), static_cast<int32_t>(buf.Size()));
    } catch (const std::exception& e) {
        cntr::ErrorLog(std::string("[70017037]登录第三方软件发生异常：。Login3rdPartSysEx") + e.what());
        return TLogin3rdCall::Failed;
    }
    answer = buf.Text();
    return ok ? TLogin3rdCall::Done : TLogin3rdCall::Failed;
}

}  // namespace

bool Check3rdPartLogin(const std::string& appCode, bool& canContinue) {
    std::string answer;
    if (CallLogin3rdPartSysEx(appCode, {}, answer) == TLogin3rdCall::NoExport) return false;
    canContinue = MenuParam(answer, "continue") == "1";
    return false;
}

bool Login3rdPartSys(const std::string& appCode, const std::string& params) {
    std::string answer;
    const TLogin3rdCall call = CallLogin3rdPartSysEx(appCode, params, answer);
    if (call == TLogin3rdCall::NoExport) return false;
    const bool ok = call == TLogin3rdCall::Done;
    if (!ok) {
        cntr::Log("登录第三方软件未成功。AppCode=" + appCode + " " + MenuParam(answer, "ResultMsgStr"));
        return false;
    }
    // A web system shown by the portal comes back as its address and web
    // mode; the login only counts once that page is open.
    int64_t webMode = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(MenuParam(answer, "webmode")), webMode)) webMode = 0;
    if (webMode == 0) return true;
    std::string pageParams;
    for (const char* key : {"script", "language"}) {
        const std::string v = MenuParam(answer, key);
        if (!v.empty()) pageParams = portal::SetFuncParamsValue(pageParams, key, v);
    }
    const std::string silent = MenuParam(params, "silent");
    pageParams = portal::SetFuncParamsValue(pageParams, "silent", silent.empty() ? "1" : silent);
    return OpenWebMode(MenuParam(answer, "url"), MenuParam(answer, "appcaption"), static_cast<int>(webMode),
                       pageParams);
}

bool OpenWebMode(const std::string& url, const std::string& caption, int webMode, const std::string& params) {
    if (winsys::Trim(url).empty()) {
        cntr::ErrorLog("[70017037]登录第三方软件失败：网页地址为空。" + caption);
        return false;
    }
    std::string multiTab = "0", ctrType = "1", openMode = "ie", showModal;
    if (webMode == 10) multiTab = "1";
    if (webMode == 20) {
        showModal = "1";
        ctrType = "0";
    }
    if (webMode == 30) openMode = "webkit";
    std::string p = params;
    p = portal::SetFuncParamsValue(p, "modalCaption", caption);
    p = portal::SetFuncParamsValue(p, "ctrType", ctrType);
    p = portal::SetFuncParamsValue(p, "MuliTab", multiTab);
    p = portal::SetFuncParamsValue(p, "showmodal", showModal);
    p = portal::SetFuncParamsValue(p, "openMode", openMode);
    const TContainerHost& host = ContainerHost();
    bool opened = false;
    if (showModal != "1") opened = host.openWebPage && host.openWebPage(url, "", p, true);
    else opened = host.openWebProcess && host.openWebProcess(url, openMode == "ie", "OpenMode=2;HideToolBar=1");
    if (!opened) cntr::ErrorLog("[70017037]登录第三方软件失败：网页未能打开。" + caption);
    return opened;
}

namespace {

// The window as the selection found it, on every way out: it takes input
// again, the channel selection follows a bare set of properties, and a
// left-menu item that was refused gives the selection back to the item
// selected before.
void MenuRestoreWindow(const TContainerExecProps& props, const std::string& p, TMenuSender sender, bool canSelect) {
    const TContainerHost& host = ContainerHost();
    if (host.applyClientBorder) host.applyClientBorder();
    if (host.setMainWindowEnabled) host.setMainWindowEnabled(true);
    if (!HasSenderItem(props, sender)) {
        if (host.clearChannelSelection) host.clearChannelSelection();
        const std::string func = MenuParam(p, "funccode"), child = MenuParam(p, "childViewID");
        if (host.selectChannel && !func.empty()) host.selectChannel(props.AppCode, func);
        if (host.selectChannel && !child.empty()) host.selectChannel(props.AppCode, child);
    }
    if (OwnerIsMenuItem(sender) && g_menuNavigationEnabled && host.setChannelBarEnabled)
        host.setChannelBarEnabled(true);
    TAppContainer& c = GetAppContainer();
    if (sender == TMenuSender::LeftMenuItem && props.Item && props.Item->CanSelected()) {
        if (canSelect) c.LastSelectedMenuItem = props.Item;
        else if (c.LastSelectedMenuItem && !c.LastSelectedMenuItem->SameItem(*props.Item))
            c.LastSelectedMenuItem->SelectAgain();
    }
    if (sender == TMenuSender::PopupListItem && canSelect && host.clearChannelSelection) host.clearChannelSelection();
}

}  // namespace

bool SubAppMenuSelect(TContainerExecProps& props, TMenuSender sender) {
    TAppContainer& c = GetAppContainer();
    bool canSelect = true;
    const bool takeBusy = MenuParam(props.Params, "NoCTRLBusy") != "1";
    if (takeBusy && !c.TryEnterBusy()) return false;
    cntr::Log("begin  SubAppMenuSelect ExecProp.Params=" + props.Params);
    if (!g_menuNavigationEnabled) {
        cntr::Log("当前不允许切换,所有消息不响应! ExecProp.Params=" + props.Params);
        if (takeBusy) c.LeaveBusy();
        return true;
    }
    // A menu or channel entry reports how long its switch took, without the
    // time the clerk spent in modal dialogs meanwhile.
    const bool timed = !props.EntryName.empty() || !props.EntryTitle.empty();
    std::unique_ptr<TMenuModalTime> modal;
    const auto started = std::chrono::steady_clock::now();
    if (timed) modal = std::make_unique<TMenuModalTime>();
    std::string p = props.Params;
    // No other click reaches the window while the entry runs.
    const TContainerHost& host = ContainerHost();
    if (host.setMainWindowEnabled) host.setMainWindowEnabled(false);
    if (OwnerIsMenuItem(sender) && host.setChannelBarEnabled) host.setChannelBarEnabled(false);
    try {
        if (props.AppType == 0 && props.ExecMode == 0) MenuSwitchView(props, p, sender, canSelect);
        else if (props.AppType == 0 && props.ExecMode == 1) MenuRunFunction(props, p, sender, canSelect);
        else if (props.AppType == 1) {
            Login3rdPartSys(props.AppCode, p);
            canSelect = true;
            MenuCanSelectOverride(p, canSelect);
        } else if (props.AppType == 2) {
            MenuOpenWebPage(p, canSelect);
        }
        cntr::Log("SubAppMenuSelect End.bCanLoad:" + std::string(canSelect ? "-1" : "0") + " sFuncParams :" + p);
    } catch (const std::exception& e) {
        cntr::ErrorLog(std::string("SubAppMenuSelect: ") + e.what());
        canSelect = false;
    }
    try {
        MenuRestoreWindow(props, p, sender, canSelect);
    } catch (const std::exception& e) {
        cntr::ErrorLog(std::string("SubAppMenuSelect restore: ") + e.what());
        if (host.setMainWindowEnabled) host.setMainWindowEnabled(true);
    }
    if (MenuParam(p, "istrackevent") == "1") GatherTrackEvent(p);
    if (modal) {
        const int elapsed = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
        ChannelSelectRDCJ(props.EntryName, props.EntryTitle, elapsed, elapsed - modal->Ms());
    }
    if (takeBusy) c.LeaveBusy();
    cntr::Log("End  SubAppMenuSelect ExecProp.Params=" + props.Params);
    return canSelect;
}

void SubAppMenuClick(TContainerExecProps& props, TMenuSender sender) { (void)SubAppMenuSelect(props, sender); }

bool BringChannelViewBack(const TContainerExecProps& props) {
    if (props.AppType != 0 || !g_menuNavigationEnabled) return false;
    if (props.ExecMode == 1) {
        // Running a function closes no tab.
        TContainerExecProps again = props;
        return SubAppMenuSelect(again, TMenuSender::ChannelItem);
    }
    if (props.ExecMode != 0) return false;
    TAppContainer& c = GetAppContainer();
    std::string app = props.AppCode;
    if (app.empty()) {
        const TFuncConfig* f = c.GetFuncConfig(MenuParam(props.Params, "funccode"));
        if (f) app = f->AppCode;
    }
    if (app.empty()) return false;
    TSubAppView* view = c.FindSubAppView(app, MenuParam(props.Params, "childViewID"));
    const TContainerHost& host = ContainerHost();
    if (!view || !view->FormOpen || !host.activateFormTab) return false;
    if (!c.TryEnterBusy()) return false;
    const bool shown = host.activateFormTab(view->GetViewKey(), view->FormHandle);
    c.LeaveBusy();
    cntr::Log("BringChannelViewBack AppCode:" + app + " TabID:" + view->GetViewKey() + (shown ? " 已切换" : " 未找到页签"));
    return shown;
}

}  // namespace harrowport
