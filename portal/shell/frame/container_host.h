// What the sub-application container needs of the main window: the tabs that
// host view forms, and the left-menu switch. The main window installs the
// routines; until it does, showing a view fails with a message.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/view_model_intf.h"
#include "platform/winsys/window.h"
#include "portal/shell/frame/container_menu_select.h"

class QImage;
class QWidget;

namespace harrowport {

class TAppMenuNode;

// The container's handlers of a left-menu entry: the selection answers
// whether the entry stays selected; the click drops that answer.
using TContainerMenuSelect = std::function<bool(TContainerExecProps& props, TMenuSender sender)>;
using TContainerMenuClick = std::function<void(TContainerExecProps& props, TMenuSender sender)>;

// A clickable entry of the banner's channel bar or of the left menu as the
// container walks them (menu paths, the channel refresh). The main window's
// menus hand out these wrappers; the items themselves stay theirs.
class TContainerNavItem {
public:
    virtual ~TContainerNavItem() = default;
    virtual std::string ID() const = 0;
    virtual std::string Caption() const = 0;
    // The parameter string of the item's execution properties; HasExecProps
    // false when the item carries none.
    virtual bool HasExecProps() const = 0;
    virtual std::string Params() const = 0;
    virtual void SetParams(const std::string& params) = 0;
    // What the item's execution properties run: application type, application
    // code and execution mode; false when it carries none.
    virtual bool ExecTarget(int& appType, std::string& appCode, int& execMode) const {
        (void)appType, (void)appCode, (void)execMode;
        return false;
    }
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // Selects the item and fires its click (menu selection runs from there).
    virtual void Click() = 0;
    virtual int ChildCount() const = 0;
    virtual std::shared_ptr<TContainerNavItem> Child(int index) const = 0;
    // Whether the item may become the selected one.
    virtual bool CanSelected() const { return false; }
    // The same item of the same menu (two wrappers may hold one item).
    virtual bool SameItem(const TContainerNavItem& other) const { return this == &other; }
    // Selects the item without running it. The menu first ends the click
    // under way, which clears the selection of the whole menu.
    virtual void SelectAgain() {}
    // The picture of the item's icon in its normal style; false when it
    // has none.
    virtual bool Icon(QImage& picture) const {
        (void)picture;
        return false;
    }
};
using TContainerNavItems = std::vector<std::shared_ptr<TContainerNavItem>>;

struct TContainerHost {
    // Puts the form into a new tab under the key with the caption; true when
    // the tab is there. The main window then reports the tab with
    // SetSubAppViewForm(true, handle) and, when it closes, (false, 0).
    std::function<bool(const std::string& key, const std::string& caption, QWidget* form, winsys::HWND formHandle)>
        addViewTab;
    // The same for a function's form: its tab carries the function code as it is.
    std::function<bool(const std::string& funcCode, const std::string& caption, QWidget* form, winsys::HWND formHandle)>
        addFuncFormTab;
    // Brings the tab of the key forward; false when there is none.
    std::function<bool(const std::string& key, winsys::HWND formHandle)> activateFormTab;
    // Closes every business tab (the home tab stays).
    std::function<void()> closeAllFormTabs;
    // Number of tabs, the home tab included.
    std::function<int()> tabCount;
    // Key of the active tab; empty for the home tab or none.
    std::function<std::string()> activeTabKey;
    // Enables or disables the left menu bar and the channel bar (3074).
    std::function<void(bool enable)> setNavigationEnabled;
    // The main window, or the banner's channel bar alone, taking input or
    // not while a menu selection runs (other windows stay as they are).
    std::function<void(bool enable)> setMainWindowEnabled;
    std::function<void(bool enable)> setChannelBarEnabled;
    // Draws the client panel's border again as the skin gives it.
    std::function<void()> applyClientBorder;
    // Enables or disables the page-close button of the main window.
    std::function<void(bool enable)> setPageCloseEnabled;
    // Opens a web function's page (the URL, the page's function-name list,
    // the parameter string; in the main window's browser panel when asked).
    std::function<bool(const std::string& url, const std::string& funcNames, std::string& params, bool inBrowserPanel)>
        openWebPage;
    // Opens an address in the user's default web browser (a menu entry's
    // "UseDefaultBrowser=1"); false when it could not be opened.
    std::function<bool(const std::string& url)> openInDefaultBrowser;
    // Opens an address in a browser window of its own, outside the main
    // window (a web system that asks to be shown modal); false when it could
    // not be opened.
    std::function<bool(const std::string& url, bool useIE, const std::string& options)> openWebProcess;
    // The installed Internet Explorer's major version, which a page entry
    // opened in "IE" mode must reach ("IEVer"); 0 when unknown.
    std::function<int()> ieMajorVersion;

    // ---- Banner and left menu (channel views, menu paths, the channel
    // refresh after an installation). Missing routines make those
    // operations fail with a logged "未提供" line.
    // The banner's channel buttons and the left menu's top items, in order.
    std::function<TContainerNavItems()> channelItems;
    std::function<TContainerNavItems()> leftMenuItems;
    // Locks the channel collection for an update (true) and unlocks it.
    std::function<void(bool locked)> lockChannels;
    // Lets the navigation dispatch tell whether a navigator item may show.
    std::function<bool(portal::IAction* item)> checkChannelVisible;
    // Refills the channel bar from the navigator's items and re-arranges the
    // channel buttons (the "more" menu).
    std::function<void()> refillChannels;
    // Banner selection: clears it, selects the channel of (app code, id).
    std::function<void()> clearChannelSelection;
    std::function<void(const std::string& appCode, const std::string& id)> selectChannel;
    // True while the main window shows both its tool panel and its left list
    // panel (a function then leaves the banner's selection alone).
    std::function<bool()> toolAndListPanelsVisible;
    // The parameter string of the channel of (app code, child view ID);
    // empty when none.
    std::function<std::string(const std::string& appCode, const std::string& childViewID)> channelParams;
    // The left menu bar's title, its left margin (negative: unchanged) and
    // picture file.
    std::function<void(const std::string& title, int leftMargin)> setMenuBarTitle;
    std::function<std::string()> menuBarTitle;
    std::function<bool(const std::string& file)> setMenuBarPicture;
    // The same with a picture (a menu item's icon); an empty one clears it.
    std::function<void(const QImage& picture)> setMenuBarImage;
    // The caption of the tab of the key (app code or app code-child view).
    std::function<void(const std::string& key, const std::string& caption)> setFormTabCaption;
    // The home tab's label ("首页" when empty).
    std::function<void(const std::string& caption)> setHomeCaption;
    // Hides and shows again the form of the active tab, so that it shows
    // its data anew.
    std::function<void()> reshowActiveTabForm;
    // Drops the queued menu-visibility messages of the main window.
    std::function<void()> clearDelayMenuMsgs;
    // Message 3035 with the parameter string (the desktop agent's function).
    std::function<void(const std::string& params)> sendAgentFunction;
    // Processes pending window messages.
    std::function<void()> processMessages;

    // ---- The switched-in view (business system or child view). Missing
    // routines are logged with "未提供" and the switch goes on.
    // Hands the left menu the application folder, the view's menu root (the
    // view keeps it) and the handlers of its entries, and rebuilds it; false
    // when the menu could not be built.
    std::function<bool(const std::string& folder, TAppMenuNode* root, TContainerMenuSelect onSelect,
                       TContainerMenuClick onClick)>
        loadLeftMenu;
    // A view's menu root goes (its view is freed): a left menu built from it
    // lets it go and shows nothing.
    std::function<void(TAppMenuNode* root)> dropLeftMenuRoot;
    // Replays the menu-visibility messages queued while the view switched.
    std::function<void(const std::string& params)> setDelayMenuVisible;
    // Shows or hides the left menu column and the tool panel.
    std::function<void(bool menuBarVisible, bool toolBarsVisible)> setToolBarsVisible;
    // The main window's caption.
    std::function<void(const std::string& caption)> setMainCaption;
    // Hides the page area of the main window's browser.
    std::function<void()> hideWebPageArea;
};

// Installs other routines in place of the main window's hosted-view area
// (view_host.h), which the container uses while none are installed; an
// empty set goes back to it.
void SetContainerHost(TContainerHost host);
const TContainerHost& ContainerHost();
// Installs the container's callbacks of the hosted-view area: a view's tab
// opened or closed, the views freed, a function executed by code.
void InstallContainerViewHostCallbacks();

}  // namespace harrowport
