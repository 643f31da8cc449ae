// The main window's banner access, channel "more" menu, menu visibility and
// message-centre link (see menus_frame.h).
#include "portal/shell/menus/menus_frame.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <cctype>
#include <cstdio>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/paths.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menus_nav_adapters.h"

namespace harrowport {

using menubar::TQoxMenuItem;

namespace {
// Joins the main window to its banner, the channel bar, the left menu and the message centre.
// GetAppBanner creates or replaces the banner, and the bar methods work on the bars it hands out,
// returning early while there is none. ArrangeMoreMenu divides the channel items between bar and
// "more" menu, and SetMenuVisible writes rule results into the menu tree and from there to the
// left menu. Calls from the message centre are moved to the main thread, where alive_ tells
// whether this object still exists.
constexpr char kMoreItemId[] = "ORVIX-NAVMORE";
constexpr char kMessageItemId[] = "ORVIX-MESSAGE";
constexpr char kReminderFilter[] = "readState=0;needRemind=1;";

bool FrameSameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative values, which the bytes of non-ASCII
    // text can be where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string FrameTrim(const std::string& s) {
    // Text made only of blanks has no such position and gives an empty string. For "  7 " the
    // first and last positions are both 2, so one character is kept.
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Integer value of a text, or nothing.
bool FrameToInt(const std::string& s, long& out) {
    std::string t = FrameTrim(s);
    if (t.empty()) return false;
    try {
        size_t used = 0;
        out = std::stol(t, &used);
        // The whole text must be used up: "12px" stops after two characters and is refused. By
        // then out already holds 12, so callers must not use it when the result is false.
        return used == t.size();
    } catch (...) {
        // stol throws for text without a number and for a number too large for long; both count as
        // no number.
        return false;
    }
}

// Searches depth first, an item's sub-menus before its next sibling, so with duplicate names the
// first in that order wins. Hidden items are found too, which callers need in order to show them
// again.
TQoxMenuItem* FrameFindByName(menubar::TQoxMenus& menus, const std::string& name) {
    for (int i = 0; i < menus.Count(); ++i) {
        TQoxMenuItem* it = menus.Items(i);
        if (FrameSameText(it->Name(), name)) return it;
        if (TQoxMenuItem* hit = FrameFindByName(it->SubMenus(), name)) return hit;
    }
    return nullptr;
}

// Keeps the banner filling its area.
class BannerAreaFollower : public QObject {
public:
    // Made a child of the banner, so it is deleted along with it and needs no other owner. The
    // geometry is set at once because the area may already have its final size and send no resize
    // event.
    BannerAreaFollower(QWidget* area, QWidget* banner) : QObject(banner), area_(area), banner_(banner) {
        area->installEventFilter(this);
        banner->setGeometry(area->rect());
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == area_ && event->type() == QEvent::Resize) banner_->setGeometry(area_->rect());
        // Returning false lets the area go on handling its own events.
        return false;
    }

private:
    QWidget* area_;
    QWidget* banner_;
};
}  // namespace


// Decides one item's visibility from entries made of an id, one separator character and a mode
// digit; the separator is not checked. With "M01=2" the id is "M01" and mode 2 hides the item. The
// first matching entry wins and later ones for the same id are ignored.
TMenuRuleResult ApplyMenuRule(const std::vector<std::string>& entries, const std::string& id, bool current,
                              bool def) {
    for (const std::string& e : entries) {
        // Also guards the subtraction below: for a one-character entry, size() - 2 would wrap
        // round to a huge length and the whole text would pass as the id.
        if (e.size() < 2) continue;
        std::string entryId = e.substr(0, e.size() - 2);
        if (entryId.empty() || !FrameSameText(entryId, id)) continue;
        char m = e.back();
        // A last character outside 0 to 3 counts as mode 0 and so gives the default.
        int mode = (m >= '0' && m <= '3') ? m - '0' : 0;
        switch (mode) {
        case 1: {
            const orvix::TFuncNode* node = orvix::GetFuncConfigHash(orvix::ConvertToFuncCode(entryId));
            // An unknown function still counts as matched, but the visibility stays as it was.
            if (!node) return {true, current};
            return {true, node->GetENABLE() ? true : def};
        }
        case 2: return {true, false};
        case 3: return {true, true};
        default: return {true, def};
        }
    }
    // No entry names this id, so the first member reports no match and the current visibility is
    // handed back.
    return {false, current};
}

std::string BuildMessageUserData(const TMessageUserInfo& info) {
    std::string taxpayerNo;
    // Type "50" keeps qysbh even when it is empty, while "100" falls back to mainCompany in that
    // case. Other types use mainCompany directly.
    if (info.versionTypeCode == "50") taxpayerNo = info.qysbh;
    else if (info.versionTypeCode == "100") taxpayerNo = info.qysbh.empty() ? info.mainCompany : info.qysbh;
    else taxpayerNo = info.mainCompany;
    std::string p;
    p = portal::SetFuncParamsValue(p, "taxpayerNo", taxpayerNo);
    p = portal::SetFuncParamsValue(p, "user", info.czyDm);
    p = portal::SetFuncParamsValue(p, "Password", info.pwd);
    p = portal::SetFuncParamsValue(p, "areaCode", info.areaCode);
    return p;
}

// Stores the two widgets only; no banner exists until GetAppBanner or UseBanner is called.
TMainFrameMenus::TMainFrameMenus(QWidget* mainWindow, QWidget* bannerArea)
    : mainWindow_(mainWindow), bannerArea_(bannerArea) {}

namespace {
// The menus object whose callbacks the message centre holds.
TMainFrameMenus* g_frameMessageLinkOwner = nullptr;

// Runs fn on the main thread: at once when called there, else posted (and
// dropped when the object is gone by then).
void FrameOnMainThread(const std::weak_ptr<int>& alive, std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no main thread to deliver to, so the call is dropped.
    if (!app) return;
    if (QThread::currentThread() == app->thread()) {
        if (alive.lock()) fn();
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [alive, fn = std::move(fn)] {
            // Checked on delivery, not on posting, since the object may go away in between. This
            // holds as long as the object is also destroyed on the main thread.
            if (alive.lock()) fn();
        },
        Qt::QueuedConnection);
}
}  // namespace

TMainFrameMenus::~TMainFrameMenus() {
    // Only the object that linked last clears the callbacks. If a newer one has taken over,
    // destroying the older must not cut its link.
    if (g_frameMessageLinkOwner != this) return;
    g_frameMessageLinkOwner = nullptr;
    if (auto center = GetMessageCenter()) {
        center->SetNewMsgCallback({});
        center->SetMsgReadCallback({});
    }
}

IAppBannerIntf* TMainFrameMenus::GetAppBanner(const std::string& className) {
    // Asking for another class drops the present banner so that a new one is built below. An empty
    // name accepts whatever banner is there. The comparison uses the resolved name, because a
    // requested name may stand for a different class.
    if (!className.empty() && banner_ &&
        !FrameSameText(banner_->BannerClassName(), ResolveBannerClassName(className)))
        UseBanner(nullptr);
    if (!banner_) {
        ownedBanner_ = CreateAppBanner(className, bannerArea_ ? bannerArea_ : mainWindow_);
        banner_ = ownedBanner_.get();
        if (!banner_) return nullptr;
        QWidget* w = banner_->BannerWidget();
        if (bannerArea_) {
            w->setParent(bannerArea_);
            vcl::SetAlign(w, vcl::alClient);
            new BannerAreaFollower(bannerArea_, w);
            w->show();
        }
        // The handlers are looked up at each event, so OnBannerMouseDown and OnBannerDblClick may
        // be assigned or replaced after the banner has been created.
        banner_->SetBannerEvents(
            [this](QWidget* s, int b, int sh, int x, int y) {
                if (OnBannerMouseDown) OnBannerMouseDown(s, b, sh, x, y);
            },
            [this](QWidget* s) {
                if (OnBannerDblClick) OnBannerDblClick(s);
            });
        banner_->SetContainer(bannerArea_);
        banner_->SetAppPath(orvix::GetAppPath());
        banner_->SetMorePopupMenu(navMoreMenu_);
    }
    return banner_;
}

// Takes a banner set up elsewhere: it is neither owned nor given the parenting, events and paths
// that GetAppBanner applies to banners it creates. It must therefore outlive its use here.
void TMainFrameMenus::UseBanner(IAppBannerIntf* banner) {
    // Handing in the banner that is already owned must not delete it; any other pointer, null
    // included, frees the owned one.
    if (ownedBanner_.get() != banner) ownedBanner_.reset();
    banner_ = banner;
}

// The "more" item counts only when it is the last on the channel bar. ArrangeMoreMenu depends on
// that when it treats indexes 0 to count - 2 as the channels.
TQoxMenuItem* TMainFrameMenus::MoreItem() const {
    menubar::TMenuBar* bar = banner_ ? banner_->GetNavigatorChannelBar() : nullptr;
    if (!bar || bar->Menus().Count() == 0) return nullptr;
    TQoxMenuItem* last = bar->Menus().Items(bar->Menus().Count() - 1);
    return FrameSameText(last->Name(), kMoreItemId) ? last : nullptr;
}

namespace {
// Width an item occupies on a horizontal bar, shown or not.
int ChannelItemWidth(TQoxMenuItem* item) {
    // With size 48, side margins of 4 each and a divider of size 16 without margins, the result is
    // 48 + 4 + 4 + 16 = 72.
    const auto& st = item->CurrentStyle();
    int w = st.Size() + st.Margins().Left() + st.Margins().Right();
    if (item->ShowDivider() && item->Collection()) {
        const auto& d = item->Collection()->MenuContainer().Divider();
        w += d.Size() + d.Margins().Left() + d.Margins().Right();
    }
    return w;
}

// The hook, when set, answers for every item. A navigator item without data yields empty text and
// does not go on to the item's own data object.
std::string ChannelParamsOf(const std::function<std::string(TQoxMenuItem*)>& hook, TQoxMenuItem* item) {
    if (hook) return hook(item);
    if (auto* nav = TQoxNavMenuItem::Of(item)) return nav->Fill().data ? nav->Fill().data->GetParams() : std::string();
    if (auto* ep = dynamic_cast<TLeftMenuItemData*>(item->Data())) return ep->Params;
    return {};
}
}  // namespace

// First measures which channels fit, then gives each active one a place either on the bar or in
// the "more" menu. Popup entries are matched to channels by index, so both lists must be in the
// same order.
bool TMainFrameMenus::ArrangeMoreMenu() {
    menubar::TMenuBar* bar = banner_ ? banner_->GetNavigatorChannelBar() : nullptr;
    TQoxMenuItem* more = MoreItem();
    if (!bar || bar->Menus().Count() <= 1 || !more) return false;
    auto& menus = bar->Menus();
    int count = menus.Count();
    more->SetVisible(true);
    bool brisavel = FrameSameText(banner_->BannerClassName(), "TBrisavelAppBanner");
    QWidget* panel = banner_->GetPnlChannel();
    // Room for the "more" item is taken off in advance, even if it turns out not to be needed.
    int avail = (brisavel || !panel ? bar->width() : panel->width()) - ChannelItemWidth(more);
    // Channels not listed in channelNames_ take up no width and are shown neither on the bar nor
    // in the popup.
    auto active = [&](int i) {
        const std::string& n = menus.Items(i)->Name();
        for (const auto& c : channelNames_)
            if (FrameSameText(c, n)) return true;
        return false;
    };
    auto showInPop = [&](int i) {
        return portal::GetFuncParamsValue(ChannelParamsOf(ChannelItemParams, menus.Items(i)), "ShowInPopMenu") == "1";
    };
    int activeTotal = 0;
    bool anyPop = false;
    for (int i = 0; i < count - 1; ++i) {
        if (active(i)) activeTotal += ChannelItemWidth(menus.Items(i));
        anyPop = anyPop || showInPop(i);
    }
    // With 300 pixels available and four active channels of 80, the total of 320 makes the bar
    // tight.
    bool tight = avail < 0 || avail < activeTotal;
    bool alwaysMore = orvix::GetIndividuationValue("MoreMenuAlwaysDisplay", "0") == "1";
    // Stays at 99 when the measuring below is skipped; on a bar of ordinary length all channels
    // then count as fitting.
    int lastShown = 99;
    if (orvix::GetRealFrameCode() == "A01" || alwaysMore || anyPop) {
        int sum = 0;
        for (int i = 0; i < count - 1; ++i) {
            // Channels flagged ShowInPopMenu stop counting towards the bar's width once the "more"
            // menu is certain to appear, since they will move there.
            bool counted = (!alwaysMore && !tight) || !showInPop(i);
            if (counted && active(i)) sum += ChannelItemWidth(menus.Items(i));
            // For four unflagged channels of 80 and 300 available, the sum reaches 320 at index 3
            // and the loop stops with lastShown at 2. An inactive channel adds nothing but still
            // moves lastShown on.
            if (sum > avail) break;
            lastShown = i;
        }
        char text[128];
        std::snprintf(text, sizeof text, "MaxBarWidth:%d,MoreItemStartIndex:[%d],MaxCount-2:[%d]", avail, lastShown,
                      count - 2);
        menubar::MenuDebugOutput(text);
    }
    // Continuing that example, count is 5 and 2 is below 3, so the item is shown for the channel
    // that did not fit.
    bool moreVisible = lastShown < count - 2 || alwaysMore || (anyPop && tight);
    more->SetVisible(moreVisible);
    IMorePopupMenu* pop = popMenuMore_;
    bar->hide();
    menus.BeginCollectionUpdate();
    if (pop) pop->BeginUpdate();
    // The destructor closes both updates and shows the bar on every way out, including an
    // exception from the ChannelItemParams hook. Without it the bar could stay hidden with its
    // updates still open.
    struct EndUpdates {
        menubar::TMenuBar* bar;
        IMorePopupMenu* pop;
        ~EndUpdates() {
            bar->Menus().EndCollectionUpdate();
            if (pop) pop->EndUpdate();
            bar->show();
        }
    } end{bar, pop};
    for (int i = 0; i < count - 1; ++i) {
        TQoxMenuItem* it = menus.Items(i);
        // A flagged channel leaves the bar only when the "more" item is visible; otherwise there
        // would be no way to reach it.
        bool popupOnly = showInPop(i) && moreVisible;
        it->SetVisible(active(i) && i <= lastShown && !popupOnly);
        // The popup may hold fewer entries than the bar has channels, so the index is checked
        // before use.
        if (pop && i < pop->ItemCount()) {
            // The exact opposite of the bar's condition for an active channel, so each one with a
            // popup entry appears in one of the two places and never in both.
            bool v = active(i) && (i > lastShown || popupOnly);
            pop->SetItemVisible(i, v);
            pop->SetItemCanSelect(i, v);
            pop->SetItemEnabled(i, it->Enabled());
        }
    }
    if (pop) {
        pop->SetAutoSize(false, false);
        pop->SetHeight(bar->height());
        pop->SetWidth(bar->width());
        // This banner gives every entry the width of the first channel. Width 0 then forces the
        // comparison below to set the exact total, such as 240 for three visible entries of 80.
        // Other banners start from the bar's width and only grow.
        if (brisavel) {
            int size = count > 0 ? ChannelItemWidth(menus.Items(0)) : 0;
            for (int i = 0; i < pop->ItemCount(); ++i) pop->SetItemSize(i, size);
            pop->SetWidth(0);
        }
        int sum = 0;
        for (int i = 0; i < pop->ItemCount(); ++i)
            if (pop->ItemVisible(i)) sum += pop->ItemSize(i);
        if (pop->Width() < sum) pop->SetWidth(sum);
    }
    return false;
}

void TMainFrameMenus::ShowMoreMenu() {
    menubar::TMenuBar* bar = banner_ ? banner_->GetNavigatorChannelBar() : nullptr;
    if (!bar || !popMenuMore_) return;
    QWidget* parent = bar->parentWidget() ? bar->parentWidget() : bar;
    QPoint p;
    if (FrameSameText(banner_->BannerClassName(), "TBrisavelAppBanner")) {
        int visibleTotal = 0;
        for (int i = 0; i + 1 < bar->Menus().Count(); ++i)
            if (bar->Menus().Items(i)->Visible()) visibleTotal += ChannelItemWidth(bar->Menus().Items(i));
        // Places the popup just after the visible channels but not past the bar's right edge. For
        // a bar at 100 of width 600, a popup of 200 and 320 pixels of channels, it takes the
        // smaller of 500 and 412.
        int x = std::min(bar->x() + bar->width() - popMenuMore_->Width(), bar->x() + visibleTotal - 8);
        p = parent->mapToGlobal(QPoint(x, bar->height()));
    } else {
        p = parent->mapToGlobal(QPoint(bar->x(), bar->height() + 20));
    }
    // Created on first use and kept; later calls only start it again.
    if (!spyTimer_) {
        spyTimer_ = std::make_unique<QTimer>();
        spyTimer_->setInterval(1500);
        QObject::connect(spyTimer_.get(), &QTimer::timeout, [this] { SpyMoreMenu(); });
    }
    // Started before Popup, so the watch is already running should Popup not return until the menu
    // closes.
    spyTimer_->start();
    popMenuMore_->Popup(p.x(), p.y());
}

bool TMainFrameMenus::SpyRunning() const { return spyTimer_ && spyTimer_->isActive(); }

// Called by the timer. It closes the popup once the pointer has left the program's windows, which
// is noticed only at the next tick, up to 1.5 seconds later, and stops the timer when nothing is
// left to watch.
void TMainFrameMenus::SpyMoreMenu() {
    if (!popMenuMore_ || !popMenuMore_->IsOpen()) {
        if (spyTimer_) spyTimer_->stop();
        return;
    }
    // A pointer over no window of this program is over another process.
    if (!QApplication::widgetAt(QCursor::pos())) {
        popMenuMore_->Close();
        if (spyTimer_) spyTimer_->stop();
    }
}

// Prefers the model of a navigator item. For an item carrying TLeftMenuItemData it copies the
// fields into a temporary model that lives only for this call.
bool TMainFrameMenus::RunNavExecProp(TQoxMenuItem* channelItem) {
    auto* nav = TQoxNavMenuItem::Of(channelItem);
    if (nav && nav->Fill().data) return RunNavExecProp(nav->Fill().data);
    if (auto* ep = channelItem ? dynamic_cast<TLeftMenuItemData*>(channelItem->Data()) : nullptr) {
        portal::TExecPropModel model;
        model.SetEventType(ep->EventType);
        model.SetAppType(ep->AppType);
        model.SetAppCode(ep->AppCode);
        model.SetExecCode(ep->ExecCode);
        model.SetExecMode(ep->ExecMode);
        model.SetParams(ep->Params);
        return RunNavExecProp(&model);
    }
    return false;
}

// Adds the current sub-application to the model's parameters and runs the navigation function with
// them. A non-empty code from the active tab overrides everything found before it.
bool TMainFrameMenus::RunNavExecProp(portal::IExecPropModel* model) {
    if (!model) return false;
    std::string cur = sources_.currentFuncSubApp ? sources_.currentFuncSubApp() : std::string();
    if (cur.empty() && sources_.currentSubApp) cur = sources_.currentSubApp();
    // While the base application is in front, the sub-application of the last successful call
    // stands in for it; if there is none yet, the next line returns to the base code.
    if (!cur.empty() && FrameSameText(cur, sources_.baseAppCode)) cur = lastSubAppCode_;
    if (cur.empty()) cur = sources_.baseAppCode;
    std::string tab = sources_.activeTabSubApp ? sources_.activeTabSubApp() : std::string();
    if (!tab.empty()) cur = tab;
    std::string params = portal::SetFuncParamsValue(model->GetParams(), "curSubApp", cur);
    std::vector<char> buffer(portal::kExportBufferSize, 0);
    // Text exactly as long as the buffer is refused as well, so at least one zero byte always
    // follows the parameters.
    if (params.size() >= buffer.size()) {
        orvix::WriteDebugLog("执行功能点失败：[01010-01-09] 参数超长");
        return false;
    }
    std::copy(params.begin(), params.end(), buffer.begin());
    if (!basalt::ExecuteFunc(nullptr, "01010-01-09", buffer.data(), buffer.size())) {
        orvix::WriteDebugLog("执行功能点失败：[01010-01-09]");
        return false;
    }
    if (!FrameSameText(cur, sources_.baseAppCode)) lastSubAppCode_ = cur;
    return true;
}

void TMainFrameMenus::ShowMenuItemPopup(TQoxMenuItem* item) {
    if (!item) return;
    QRect r = MenuItemBounds(item);
    // QRect::bottom() is the last row inside, hence the + 1; the anchor then overlaps the item by
    // 4 pixels. For top 10 and height 30 it lies at y = 36.
    QPoint anchor(r.left() + r.width() / 2, r.bottom() + 1 - 4);
    if (ShowMessagePopup) ShowMessagePopup(anchor, r);
    else orvix::WriteDebugLog("消息弹窗未提供：ShowMenuItemPopup");
}

// The menu item takes precedence and the button is the fallback. The item's rectangle is relative
// to the control its collection draws on, so that control does the mapping to the screen.
void TMainFrameMenus::PopupSystemMenu(TQoxMenuItem* item, QWidget* button) {
    QPoint at;
    if (item && item->Collection() && item->Collection()->HostControl()) {
        const auto& r = item->ItemRect();
        at = item->Collection()->HostControl()->mapToGlobal(QPoint((r.Left + r.Right) / 2 - 20, r.Bottom - 10 + 10));
    } else if (button) {
        at = button->mapToGlobal(QPoint(0, button->height()));
    } else {
        return;
    }
    if (ShowSystemMenu) ShowSystemMenu(at);
    else orvix::WriteDebugLog("系统菜单未提供：PopupSystemMenu");
}

// Works from the bottom up, because a group's visibility depends on what its children have just
// become. A child without an action is passed over together with its whole subtree.
void TMainFrameMenus::ApplyRulesToNodes(TAppMenuNode* node, const std::vector<std::string>& entries) {
    int n = node->GetChildCount();
    for (int i = 0; i < n; ++i) {
        TAppMenuNode* child = node->GetChild(i);
        auto action = child ? NodeAction(child) : svc::Ref<portal::IAction>();
        if (!action) continue;
        if (child->GetChildCount() > 0) {
            ApplyRulesToNodes(child, entries);
            // Groups use false as their default, so mode 0 hides them, whereas a leaf falls back
            // to its own GetAlwaysDisplay().
            bool v = ApplyMenuRule(entries, action->GetComment(), action->GetVisible(), false).visible;
            if (v) {
                bool anyChild = false;
                for (int j = 0; j < child->GetChildCount(); ++j) {
                    auto ca = child->GetChild(j) ? NodeAction(child->GetChild(j)) : svc::Ref<portal::IAction>();
                    if (ca && ca->GetVisible()) anyChild = true;
                }
                // A group whose direct children are all hidden is hidden too, even if its rule has
                // mode 3.
                v = anyChild;
            }
            action->SetVisible(v);
        } else {
            action->SetVisible(
                ApplyMenuRule(entries, action->GetComment(), action->GetVisible(), action->GetAlwaysDisplay()).visible);
        }
    }
}

namespace {
TAppMenuNode* FrameFindNode(TAppMenuNode* node, const std::string& name) {
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TAppMenuNode* c = node->GetChild(i);
        auto a = c ? NodeAction(c) : svc::Ref<portal::IAction>();
        // The key is the comment, a bar and the id, such as "M01|7", compared with regard to case.
        // Left menu items must carry exactly this text as their name to be matched.
        if (a && a->GetComment() + "|" + a->GetID() == name) return c;
        if (c)
            if (TAppMenuNode* hit = FrameFindNode(c, name)) return hit;
    }
    return nullptr;
}
}  // namespace

// Looks up each item from the root of the tree. Items without a matching node keep their
// visibility, and sub-menus are updated even below a hidden item.
void TMainFrameMenus::ApplyNodesToLeftMenu(menubar::TQoxMenus& menus, TAppMenuNode* root) {
    for (int i = 0; i < menus.Count(); ++i) {
        TQoxMenuItem* it = menus.Items(i);
        if (TAppMenuNode* node = FrameFindNode(root, it->Name()))
            if (auto a = NodeAction(node)) it->SetVisible(a->GetVisible());
        ApplyNodesToLeftMenu(it->SubMenus(), root);
    }
}

void TMainFrameMenus::SetMenuVisible(const std::string& ruleText) {
    orvix::WriteDebugLog("===== begin SetVisible info: \r\n[" + ruleText + "]");
    // Queued before anything can fail, so a rule that arrives while there is no menu tree is kept
    // for SetDelayMenuVisible to apply.
    queue_.push_back(ruleText);
    std::vector<std::string> entries;
    size_t start = 0;
    // The <= lets the loop add the piece after a final ";" and then end, as start moves past the
    // size. That empty piece is harmless, since ApplyMenuRule skips entries shorter than two
    // characters.
    while (start <= ruleText.size()) {
        size_t end = ruleText.find(';', start);
        if (end == std::string::npos) end = ruleText.size();
        entries.push_back(ruleText.substr(start, end - start));
        start = end + 1;
    }
    TMenuViewPresenter* presenter = GetMenuViewPresenter();
    TAppMenuNode* root = presenter ? presenter->vCurAppMenuRoot : nullptr;
    if (!root) {
        orvix::WriteDebugLog("vCurAppMenuRoot: is Null: AppPath:[" + (presenter ? presenter->SubAppPath() : "") + "]");
        return;
    }
    orvix::WriteDebugLog("vCurAppMenuRoot: is not Null:");
    // The root itself is not covered by ApplyRulesToNodes, which starts at its children.
    if (auto a = NodeAction(root)) a->SetVisible(true);
    ApplyRulesToNodes(root, entries);
    if (presenter->MenuBar()) ApplyNodesToLeftMenu(presenter->MenuBar()->Menus(), root);
    orvix::WriteDebugLog("===== End SetVisible info ====");
}

// Replays the queued rules with the left menu hidden, then runs the refresh function named in the
// parameters, if there is one.
void TMainFrameMenus::SetDelayMenuVisible(const std::string& params) {
    std::string refresh = portal::GetFuncParamsValue(params, "RefreshMenuFunccode");
    TMenuViewPresenter* presenter = GetMenuViewPresenter();
    menubar::TMenuBar* bar = presenter ? presenter->MenuBar() : nullptr;
    // isHidden() reports only an explicit hide, so a bar inside a window not yet shown still
    // counts as visible and is restored afterwards.
    bool wasVisible = bar && !bar->isHidden();
    if (wasVisible) bar->hide();
    // A copy is needed because SetMenuVisible appends each text to queue_ again; looping over
    // queue_ itself would run on invalid iterators.
    std::vector<std::string> pending(queue_.begin(), queue_.end());
    char text[160];
    std::snprintf(text, sizeof text, "==== Begin SetDelayMenuVisible  MsgCount:[%d],AppCode:[%s]", int(pending.size()),
                  CurrentAppCode.c_str());
    orvix::WriteDebugLog(text);
    try {
        for (const auto& t : pending) SetMenuVisible(t);
    } catch (...) {
        // After a failure the rules are dropped, not retried, and the bar is brought back before
        // the exception goes on.
        queue_.clear();
        if (wasVisible) bar->show();
        throw;
    }
    // Removes the original texts as well as those added again during the replay.
    queue_.clear();
    if (wasVisible) bar->show();
    if (!refresh.empty()) {
        if (RunFunction) RunFunction(refresh);
        else orvix::WriteDebugLog("刷新菜单功能点[" + refresh + "]未执行：容器未提供功能执行。");
    }
    std::snprintf(text, sizeof text, "==== End SetDelayMenuVisible  MsgCount:[%d]", int(pending.size()));
    orvix::WriteDebugLog(text);
}

// State 0 shows the maximize item and any other value the restore item. Both must exist, or
// neither is changed.
void TMainFrameMenus::SyncSysBarItems(int windowStateByte) {
    menubar::TMenuBar* bar = banner_ ? banner_->GetSysbar() : nullptr;
    if (!bar) return;
    TQoxMenuItem* max = FrameFindByName(bar->Menus(), "ORVIX-MAX");
    TQoxMenuItem* restore = FrameFindByName(bar->Menus(), "ORVIX-RESTORE");
    if (!max || !restore) return;
    max->SetVisible(windowStateByte == 0);
    restore->SetVisible(windowStateByte != 0);
}

void TMainFrameMenus::SetChannelBadge(const std::string& menuId, const std::string& message,
                                      const std::string& visible) {
    // Any value other than "1" leaves the badge as it is; it does not clear it.
    if (FrameTrim(visible) != "1" || menuId.empty() || !banner_) return;
    TQoxMenuItem* item = nullptr;
    if (auto* bar = banner_->GetNavigatorChannelBar()) item = FrameFindByName(bar->Menus(), menuId);
    if (!item)
        if (auto* bar = banner_->GetNavigatorToolBar()) item = FrameFindByName(bar->Menus(), menuId);
    if (!item) return;
    long n = 0;
    // Text that is not a whole number shows as 0, and the reset is needed because a failed
    // conversion may have left a partial value in n.
    if (!FrameToInt(message, n)) n = 0;
    item->SetFlashNum(int(n));
}

namespace {
TQoxMenuItem* FrameFindFunc(menubar::TQoxMenus& menus, const std::string& code) {
    for (int i = 0; i < menus.Count(); ++i) {
        TQoxMenuItem* it = menus.Items(i);
        // A hidden item hides its subtree from the search, so a function below a hidden group is
        // not found.
        if (!it->Visible()) continue;
        if (auto* ep = dynamic_cast<TLeftMenuItemData*>(it->Data()))
            if (ep->EventType == 1 && FrameSameText(portal::GetFuncParamsValue(ep->Params, "funccode"), code))
                return it;
        if (TQoxMenuItem* hit = FrameFindFunc(it->SubMenus(), code)) return hit;
    }
    return nullptr;
}
}  // namespace

// Selects and returns the first visible left menu item that runs the function; null means that
// nothing was selected.
TQoxMenuItem* TMainFrameMenus::SelectMenuItemByFuncCode(const std::string& funcCode) {
    TMenuViewPresenter* presenter = GetMenuViewPresenter();
    if (!presenter || !presenter->MenuBar() || funcCode.empty()) return nullptr;
    TQoxMenuItem* item = FrameFindFunc(presenter->MenuBar()->Menus(), funcCode);
    if (item) item->SetSelected(true);
    return item;
}

QRect TMainFrameMenus::MenuItemBounds(TQoxMenuItem* item) const {
    if (!item || !item->Collection()) return {};
    QWidget* host = item->Collection()->HostControl();
    const auto& r = item->ItemRect();
    QRect q(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    if (!host || !mainWindow_) return q;
    // mapTo requires mainWindow_ to be an ancestor of the host. Without a host or main window, the
    // rectangle above is returned in the host's own coordinates.
    return QRect(host->mapTo(mainWindow_, q.topLeft()), q.size());
}

// ---- message centre ----

TQoxMenuItem* TMainFrameMenus::MessageItem() const {
    menubar::TMenuBar* bar = banner_ ? banner_->GetNavigatorToolBar() : nullptr;
    return bar ? FrameFindByName(bar->Menus(), kMessageItemId) : nullptr;
}

int TMainFrameMenus::CountReminders() {
    auto center = GetMessageCenter();
    return center ? center->CountMessages(kReminderFilter) : 0;
}

void TMainFrameMenus::StartMessageLink(bool onWorker) {
    auto center = GetMessageCenter();
    if (!center) return;
    // The callbacks hold this as a plain pointer, so they may use it only after the weak reference
    // has been checked, which FrameOnMainThread does.
    std::weak_ptr<int> alive = alive_;
    center->SetNewMsgCallback([this, alive](const std::vector<TMessageCenterItem>& items) {
        FrameOnMainThread(alive, [this, items] { MessageCenterNewMsg(items); });
        return 0;
    });
    center->SetMsgReadCallback(
        [this, alive](int64_t id) { FrameOnMainThread(alive, [this, id] { MessageCenterMsgRead(id); }); });
    g_frameMessageLinkOwner = this;
    auto show = [this](int count) {
        // The item is looked up when the count arrives, since the banner may have been exchanged
        // in the meantime.
        if (TQoxMenuItem* item = MessageItem()) item->SetFlashNum(count);
        if (WebReload) WebReload();
    };
    if (!onWorker) {
        show(CountReminders());
        return;
    }
    // The worker asks the message centre directly instead of calling CountReminders, because this
    // object may be destroyed while the count runs. Only the result returns to the main thread,
    // behind the alive check.
    QThreadPool::globalInstance()->start([center, alive, show] {
        const int count = center->CountMessages(kReminderFilter);
        FrameOnMainThread(alive, [show, count] { show(count); });
    });
}

void TMainFrameMenus::TrackMessageData(const std::string& params, const TMessageUserInfo& user, uintptr_t mainWnd) {
    auto center = GetMessageCenter();
    if (center) center->SetUserData(BuildMessageUserData(user));
    std::string p = portal::SetFuncParamsValue(params, "mainWnd", std::to_string(mainWnd));
    if (center) center->SetMainWndParams(p);
}

void TMainFrameMenus::MessageCompanyChanged(uintptr_t mainWnd) {
    auto center = GetMessageCenter();
    if (!center) return;
    // Built from empty text, so only mainWnd is sent, unlike TrackMessageData, which adds it to
    // the caller's parameters.
    center->SetMainWndParams(portal::SetFuncParamsValue({}, "mainWnd", std::to_string(mainWnd)));
    center->SetStateText("[{ID:-1,BizCode:0,State:0,StateType:0}]");
}

// Updates the badge and puts the title of the newest message on the item. An empty list, or a last
// entry with id "-1", brings the original caption back instead.
int TMainFrameMenus::MessageCenterNewMsg(const std::vector<TMessageCenterItem>& items) {
    if (!mainWindow_) return 0;
    int count = CountReminders();
    TQoxMenuItem* item = MessageItem();
    if (item) item->SetFlashNum(count);
    if (!items.empty() && items.back().id != "-1") {
        if (item) {
            // The caption is saved once only; on a second message the item already shows a message
            // title, which must not replace the saved one.
            if (!captionSaved_) {
                savedCaption_ = item->Title();
                captionSaved_ = true;
            }
            item->SetTitle(items.back().title);
        }
        messageItemId_ = items.back().id;
        if (WebReload) WebReload();
        return 0;
    }
    if (captionSaved_) {
        if (item) item->SetTitle(savedCaption_);
        messageItemId_.clear();
    }
    if (WebReload) WebReload();
    return 0;
}

void TMainFrameMenus::RefreshUnreadCount() {
    if (TQoxMenuItem* item = MessageItem()) item->SetFlashNum(CountReminders());
}

void TMainFrameMenus::MessageCenterMsgRead(int64_t id) {
    if (!mainWindow_) return;
    int count = CountReminders();
    TQoxMenuItem* item = MessageItem();
    if (!item) return;
    item->SetFlashNum(count);
    // Only reading the message whose title is on display restores the caption; reading an older
    // one changes just the count.
    if (captionSaved_ && FrameSameText(std::to_string(id), messageItemId_)) item->SetTitle(savedCaption_);
}

bool TMainFrameMenus::ApplyMessageItemStyle() {
    TQoxMenuItem* item = MessageItem();
    // With no message item there is nothing to style, and this counts as success.
    if (!item) return true;
    std::string picture = winsys::ToNativePath(orvix::GetAppPath() + "image\\top_mail_bg.png");
    svc::Ref<portal::INavigatorViewModel> model;
    // banner_ needs no check here, because MessageItem can find an item only through a banner.
    banner_->GetNavigatorViewModel(model);
    auto panel = model ? model->GetToolbarPanel() : svc::Ref<portal::IActionList>();
    int idx = panel ? panel->IndexOf(kMessageItemId) : -1;
    if (idx >= 0) {
        auto action = panel->GetItem(idx);
        auto ep = action ? action->GetExecProp() : svc::Ref<portal::IExecPropModel>();
        std::string params = ep ? ep->GetParams() : std::string();
        std::string img = portal::GetFuncParamsValue(params, "MsgHintBackImg");
        if (!img.empty()) {
            // A configured picture is tried as given and then below the application folder. If
            // neither exists, the default picture stays.
            std::string full = winsys::FileExists(img) ? winsys::ToNativePath(img)
                                                        : winsys::ToNativePath(orvix::GetAppPath() + img);
            if (winsys::FileExists(full)) picture = full;
        }
        long n = 0;
        if (FrameToInt(portal::GetFuncParamsValue(params, "MsgHintBackColor"), n)) item->SetFlashBackColor(vcl::TColor(n));
        if (FrameToInt(portal::GetFuncParamsValue(params, "MsgHintFontColor"), n)) {
            auto f = item->FlashNumFont();
            f.Color = vcl::TColor(n);
            item->SetFlashNumFont(f);
        }
        std::string top = portal::GetFuncParamsValue(params, "FlashNumtopMargin");
        // An empty margin leaves the present one alone, while text that is not a number sets it to
        // 0. The colours above differ: an invalid colour is ignored.
        if (!top.empty()) item->SetFlashNumtopMargin(FrameToInt(top, n) ? int(n) : 0);
        std::string right = portal::GetFuncParamsValue(params, "FlashNumRightMargin");
        if (!right.empty()) item->SetFlashNumRightMargin(FrameToInt(right, n) ? int(n) : 0);
        if (portal::GetFuncParamsValue(params, "FlashNumAlwaysdisplay") == "1") {
            item->SetFlashNumAlwaysdisplay(true);
            if (auto* bar = banner_->GetNavigatorToolBar()) bar->update();
        }
    }
    // The result tells only whether the picture loaded; colours and margins have been applied by
    // then either way.
    return item->FlashPicture().LoadFromFile(picture);
}

}  // namespace harrowport
