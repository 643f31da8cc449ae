// What the main window does with its banner and menus: it creates and hands
// out the banner, fits the channel buttons and moves the rest into the
// "more" menu, applies menu-visibility rules sent by sub-applications, sets
// channel badges and links the message centre to the message button.
#pragma once
#include <QRect>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/basalt/message_center.h"
#include "portal/shell/menus/banner_intf.h"
#include "portal/shell/menus/leftmenu_view.h"

namespace harrowport {

// A node of the current application's menu tree as the visibility rules see
// it: its id for the rules is the action's comment.
struct TMenuRuleResult {
    bool matched = false;
    bool visible = false;
};

// Applies a menu-visibility rule text to one id: the first entry (";"
// separated; last character the mode 0-3, the one before a separator, the
// rest the id) whose id equals the given id ignoring case decides; entries
// with an empty id are skipped. Mode 0: def; 1: def, or visible when the
// function configuration marks the id's function enabled (no entry: keep
// current); 2 hidden; 3 visible.
TMenuRuleResult ApplyMenuRule(const std::vector<std::string>& entries, const std::string& id, bool current,
                              bool def);

// The message centre as the main window uses it: the runtime's one centre
// (unset: no badge, and the message button says so).
using TMessageCenterItem = basalt::TMessageCenterItem;
using TMessageCenterNewMsgProc = basalt::TMessageCenterNewMsgProc;
using TMessageCenterMsgReadProc = basalt::TMessageCenterMsgReadProc;
using IMessageCenter = basalt::IMessageCenter;
using basalt::GetMessageCenter;
using basalt::SetMessageCenter;

// What the message centre is told about the user (TrackMessageData).
struct TMessageUserInfo {
    std::string versionTypeCode;   // gsAppVerTypeCode: "50", "100", ...
    std::string qysbh;             // current company's tax number
    std::string mainCompany;       // GetCurMainCompany
    std::string czyDm, pwd;        // the operator
    std::string areaCode;          // TAppFrameWork.GetAreaCode
};
// The user data text handed to the message centre.
std::string BuildMessageUserData(const TMessageUserInfo& info);

class TMainFrameMenus {
public:
    // bannerArea: pnlBannerArea of the main window; mainWindow its window.
    TMainFrameMenus(QWidget* mainWindow, QWidget* bannerArea);
    ~TMainFrameMenus();

    // Banner: frees a banner of another class when a class name is
    // given, creates one when none exists; null when none could be made.
    IAppBannerIntf* GetAppBanner(const std::string& className);
    IAppBannerIntf* Banner() const { return banner_; }
    // A banner the main window made and owns (MakeMenusBanner); the
    // operations below then work on it.
    void UseBanner(IAppBannerIntf* banner);
    TBannerMouseDown OnBannerMouseDown;   // Img_headMouseDown
    TBannerDblClick OnBannerDblClick;     // Img_headDblClick

    // The "more" menu: arranged through IMorePopupMenu, filled by the
    // dispatch through INavPopupMenu (handed to the banner).
    void SetMorePopupMenu(IMorePopupMenu* menu, INavPopupMenu* navMenu) {
        popMenuMore_ = menu;
        navMoreMenu_ = navMenu;
    }
    IMorePopupMenu* PopMenuMore() const { return popMenuMore_; }
    // Always false; see the arrangement rules of the channel bar.
    bool ArrangeMoreMenu();
    void ShowMoreMenu();
    std::vector<std::string>& ChannelNames() { return channelNames_; }
    // The channel item named "ORVIX-NAVMORE" (the bar's last item) or null.
    menubar::TQoxMenuItem* MoreItem() const;
    // Execution parameters of a channel item ("ShowInPopMenu" is read from
    // them); installed by the navigation dispatch.
    std::function<std::string(menubar::TQoxMenuItem*)> ChannelItemParams;

    // Menu visibility (code 1314) and the queue replayed after view switches.
    void SetMenuVisible(const std::string& ruleText);
    void SetDelayMenuVisible(const std::string& params);
    void ClearDelayMenuMsgs() { queue_.clear(); }
    size_t QueuedRuleCount() const { return queue_.size(); }
    // The current application's menu root is the left menu presenter's
    // vCurAppMenuRoot; its nodes' visibility and the left menu follow.
    std::function<void(const std::string& funcCode)> RunFunction;   // RefreshMenuFunccode
    std::string CurrentAppCode;   // the current sub-application (logged)
    // Badge of a channel or tool-bar item (code 1363).
    void SetChannelBadge(const std::string& menuId, const std::string& message, const std::string& visible);
    // SyncSysBarItems: the system bar's "ORVIX-MAX" shows while the window is
    // in its own size (state byte 0), "ORVIX-RESTORE" while it fills the work
    // area (2); nothing changes unless the bar has both.
    void SyncSysBarItems(int windowStateByte);
    // First visible left-menu item (depth first) of kind 1 whose "funccode"
    // equals the code ignoring case; selected and answered (null: none).
    menubar::TQoxMenuItem* SelectMenuItemByFuncCode(const std::string& funcCode);
    // Item bounds in main-window client coordinates (the exports ask).
    QRect MenuItemBounds(menubar::TQoxMenuItem* item) const;

    // Runs an entry's execution properties through function "01010-01-09"
    // with "curSubApp" set; false when there is nothing to run or the run
    // failed (logged).
    bool RunNavExecProp(portal::IExecPropModel* model);
    bool RunNavExecProp(menubar::TQoxMenuItem* channelItem);
    const std::string& LastSubAppCode() const { return lastSubAppCode_; }
    // Where the sub-application codes come from (the container and the tabs).
    struct TSubAppSources {
        std::function<std::string()> currentFuncSubApp;   // of the current function's entry
        std::function<std::string()> currentSubApp;       // the current sub-application
        std::function<std::string()> activeTabSubApp;     // the active function tab's
        std::string baseAppCode = "BASE";                 // Const_BaseAppCode
    };
    void SetSubAppSources(TSubAppSources sources) { sources_ = std::move(sources); }
    // The message pop-up pointing at a left-menu item: anchor (horizontal
    // centre, bottom - 4) and the item's rectangle, in main-window
    // coordinates; shown through the hook (unset: logged, nothing shown).
    std::function<void(QPoint anchor, QRect target)> ShowMessagePopup;
    void ShowMenuItemPopup(menubar::TQoxMenuItem* item);
    // The system menu at a left-menu item or a picture button; shown through
    // the hook (the main-view menu layout), screen coordinates.
    std::function<void(QPoint at)> ShowSystemMenu;
    void PopupSystemMenu(menubar::TQoxMenuItem* item, QWidget* button);
    // The watch of the open "more" menu (started by ShowMoreMenu): closes it
    // once the pointer is over no window of this program.
    void SpyMoreMenu();
    // Whether the watch runs: a seam only tests need.
    bool SpyRunning() const;

    // Message-centre link: the badge on the tool-bar's message item.
    menubar::TQoxMenuItem* MessageItem() const;   // tool-bar item "ORVIX-MESSAGE"
    // Starts the link: registers both callbacks with the message centre
    // (until this object goes) and loads the first count onto the badge;
    // onWorker counts on a worker thread and sets the badge on the main
    // thread afterwards, so a slow centre does not hold the window.
    void StartMessageLink(bool onWorker = false);
    // Hands the user data and the main window (mainWnd in decimal) to the
    // message centre; without one nothing is handed over.
    void TrackMessageData(const std::string& params, const TMessageUserInfo& user, uintptr_t mainWnd);
    // After a company change: the centre gets the main window again and
    // forgets the unread states ("[{ID:-1,BizCode:0,State:0,StateType:0}]").
    void MessageCompanyChanged(uintptr_t mainWnd);
    int MessageCenterNewMsg(const std::vector<TMessageCenterItem>& items);
    // The badge shows the reminders the centre counts now.
    void RefreshUnreadCount();
    void MessageCenterMsgRead(int64_t id);
    // Badge look of the message button from the parameters of the tool-bar
    // action "ORVIX-MESSAGE" of the banner's model; false when the picture
    // cannot be loaded.
    bool ApplyMessageItemStyle();
    const std::string& MessageItemId() const { return messageItemId_; }
    std::function<void()> WebReload;   // ModuleWebReLoadProc(0)

private:
    void ApplyRulesToNodes(TAppMenuNode* node, const std::vector<std::string>& entries);
    void ApplyNodesToLeftMenu(menubar::TQoxMenus& menus, TAppMenuNode* root);
    int CountReminders();

    QWidget* mainWindow_;
    QWidget* bannerArea_;
    std::unique_ptr<IAppBannerIntf> ownedBanner_;
    IAppBannerIntf* banner_ = nullptr;
    IMorePopupMenu* popMenuMore_ = nullptr;
    INavPopupMenu* navMoreMenu_ = nullptr;
    std::vector<std::string> channelNames_;
    std::deque<std::string> queue_;
    std::string messageItemId_, savedCaption_, lastSubAppCode_;
    TSubAppSources sources_;
    std::unique_ptr<class QTimer> spyTimer_;
    bool captionSaved_ = false;
    // Lives as long as this object: calls carried to the main thread check
    // it there before they touch the object.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace harrowport
