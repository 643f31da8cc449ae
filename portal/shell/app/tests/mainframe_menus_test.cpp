// The program's main window with its menus object: the channel buttons that
// do not fit go into the "more" menu after the navigator load and on a
// resize, the rule and badge messages reach the banner and the left menu,
// and the message centre's count and newest title show on the message
// button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "portal/shell/app/tests/main_window_under_test.h"
#include "portal/shell/app/mainframe_menus.h"
#include "portal/shell/app/mainframe_navbar.h"
#include "portal/shell/app/mainframe_wiring.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/kit/zoom_form.h"
#include "portal/shell/menus/banner_base.h"
#include "portal/shell/menus/banner_intf.h"
#include "portal/shell/menus/leftmenu_view.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menus_frame.h"
#include "portal/shell/menus/tests/menus_test_util.h"
#include "portal/shell/nav/qt/nav_popup_adapter.h"

namespace {

using harrowport::TMainFrameMenus;

// A message centre that counts what the test says and keeps what it is told.
class FakeMessageCentre : public harrowport::IMessageCenter {
public:
    int CountMessages(const std::string& filter) override {
        std::lock_guard lock(mutex);
        filters.push_back(filter);
        return count;
    }
    void SetUserData(const std::string& p) override {
        std::lock_guard lock(mutex);
        userData = p;
    }
    void SetMainWndParams(const std::string& p) override {
        std::lock_guard lock(mutex);
        mainParams = p;
    }
    void SetStateText(const std::string& t) override {
        std::lock_guard lock(mutex);
        stateText = t;
    }
    void SetNewMsgCallback(harrowport::TMessageCenterNewMsgProc proc) override {
        std::lock_guard lock(mutex);
        newMsg = std::move(proc);
    }
    void SetMsgReadCallback(harrowport::TMessageCenterMsgReadProc proc) override {
        std::lock_guard lock(mutex);
        msgRead = std::move(proc);
    }
    std::string MainParams() {
        std::lock_guard lock(mutex);
        return mainParams;
    }
    std::mutex mutex;
    std::atomic<int> count{0};
    std::vector<std::string> filters;
    std::string userData, mainParams, stateText;
    harrowport::TMessageCenterNewMsgProc newMsg;
    harrowport::TMessageCenterMsgReadProc msgRead;
};

harrowport::TAppMenuNode* MenusTestNode(harrowport::TAppMenuNode* parent, const std::string& id) {
    harrowport::TAppMenuNode* n = parent->AddChild();
    n->SetID(id);
    n->SetComment(id);
    n->SetDisplayName(id);
    n->SetVisible(true);
    n->SetLevel(1);
    n->ExecPropModel()->SetEventType(1);
    return n;
}

class MainFrameMenusTest : public ::testing::Test, protected apptest::MainWindowUnderTest {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str() + "/");
        winsys::SetLogFolder(dir_.str() + "/Log");
        orvix::SetFrameAppCode("A01");
        orvix::SetRealFrameCode("A01");
        WireWindow(dir_.file("rt"));
        // No sub-application to load and no re-login dialogs here.
        harrowport::TMainFrameRequests requests;
        requests.reLogin = [this](std::string&, bool, bool, bool) { return reLoginAnswer; };
        harrowport::SetMainFrameRequests(std::move(requests));
    }
    void TearDown() override { UnwireWindow(); }
    menubar::TQoxMenus& Channels() { return Banner()->GetNavigatorChannelBar()->Menus(); }
    // Ten 80-pixel channels CH0..CH9 and the more button.
    void LoadTenChannels() {
        nav.channel = std::make_unique<menustest::NodeList>();
        for (int i = 0; i < 10; ++i) {
            harrowport::TAppMenuNode* node = nav.channel->Add("CH" + std::to_string(i));
            node->SetDisplayName("频道" + std::to_string(i));
            node->SetWidth(80);
            node->SetHeight(30);
        }
        nav.channel->more->SetID("ORVIX-NAVMORE");
        nav.toolbar = std::make_unique<menustest::NodeList>();
        nav.toolbar->Add("ORVIX-MESSAGE")->SetDisplayName("消息");
        Frame();
        ASSERT_TRUE(harrowport::MainFrameNavBarSink(&nav, dir_.str() + "/"));
        Settle();
    }
    // Lets the window lay itself out and draw (item rectangles are set when
    // the bars are drawn).
    void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        Frame().grab();
    }
    // The channels on the bar: their count, after checking that they are the
    // first ones, that each lies inside the channel panel, and that the
    // "more" menu offers exactly the others, in the channels' order.
    int ChannelsOnBar() {
        menubar::TQoxMenus& bar = Channels();
        EXPECT_EQ(bar.Count(), 11);
        int shown = 0;
        while (shown < 10 && bar.Items(shown)->Visible()) ++shown;
        for (int i = shown; i < 10; ++i) EXPECT_FALSE(bar.Items(i)->Visible()) << "channel " << i << " after a gap";
        QWidget* panel = Banner()->GetPnlChannel();
        menubar::TMenuBar* barWidget = Banner()->GetNavigatorChannelBar();
        for (int i = 0; i < shown; ++i) {
            const auto& r = bar.Items(i)->ItemRect();
            EXPECT_LE(barWidget->mapTo(panel, QPoint(r.Right, 0)).x(), panel->width()) << "channel " << i;
        }
        TMainFrameMenus* menus = harrowport::MainFrameMenus();
        auto* filled = dynamic_cast<harrowport::TNavListPopupMenu*>(harrowport::MainFrameNavWindow()->PopMenuMore());
        EXPECT_NE(filled, nullptr);
        if (!menus || !filled) return shown;
        EXPECT_EQ(menus->PopMenuMore()->ItemCount(), 10);
        for (int i = 0; i < 10 && i < filled->Count(); ++i) {
            EXPECT_EQ(menus->PopMenuMore()->ItemVisible(i), i >= shown) << "menu item " << i;
            EXPECT_EQ(filled->Item(i)->Item()->Caption(), "频道" + std::to_string(i));
        }
        return shown;
    }
    menubar::TQoxMenuItem* MessageButton() {
        TMainFrameMenus* menus = harrowport::MainFrameMenus();
        return menus ? menus->MessageItem() : nullptr;
    }
    // Runs the events until the condition holds (at most five seconds).
    template <class F>
    bool WaitFor(F condition) {
        QElapsedTimer t;
        t.start();
        while (!condition() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }
    testkit::ScratchDir dir_;
    menustest::Navigator nav;
    bool reLoginAnswer = true;
    harrowport::TAppMenuNode root_;
};

TEST_F(MainFrameMenusTest, ChannelsThatDoNotFitGoIntoTheMoreMenuAfterTheNavigatorLoad) {
    LoadTenChannels();
    ASSERT_EQ(Frame().width(), 1010);
    const int shown = ChannelsOnBar();
    EXPECT_GE(shown, 1);
    EXPECT_LT(shown, 10);
    TMainFrameMenus* menus = harrowport::MainFrameMenus();
    ASSERT_NE(menus, nullptr);
    ASSERT_NE(menus->MoreItem(), nullptr);
    EXPECT_TRUE(menus->MoreItem()->Visible());
}

TEST_F(MainFrameMenusTest, ShrinkingTheWindowMovesMoreChannelsIntoTheMenu) {
    LoadTenChannels();
    const int wide = ChannelsOnBar();
    Frame().resize(800, Frame().height());
    Settle();
    ASSERT_EQ(Frame().width(), 800);
    const int narrow = ChannelsOnBar();
    EXPECT_LT(narrow, wide);
    EXPECT_TRUE(harrowport::MainFrameMenus()->MoreItem()->Visible());
    Frame().resize(1010, Frame().height());
    Settle();
    EXPECT_EQ(ChannelsOnBar(), wide) << "widening brings them back";
}

TEST_F(MainFrameMenusTest, TheMoreButtonOpensTheMoreMenu) {
    LoadTenChannels();
    TMainFrameMenus* menus = harrowport::MainFrameMenus();
    menubar::TQoxMenuItem* more = menus->MoreItem();
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(more->OnClick) << "the dispatch binds the more button";
    bool openedWhileShown = false;
    // The pop-up runs its own loop until it closes.
    testkit::When(
        "the more menu open", [&] { return menus->PopMenuMore()->IsOpen(); },
        [&] {
            openedWhileShown = true;
            menus->PopMenuMore()->Close();
        },
        [&] { menus->PopMenuMore()->Close(); });
    more->OnClick(more);
    EXPECT_TRUE(openedWhileShown);
    EXPECT_TRUE(menus->SpyRunning()) << "the open menu is watched";
}

TEST_F(MainFrameMenusTest, RuleMessagesHideLeftMenuItemsAndBadgeMessagesSetBadges) {
    LoadTenChannels();
    harrowport::TMenuViewPresenter* presenter = harrowport::GetMenuViewPresenter();
    ASSERT_NE(presenter, nullptr);
    MenusTestNode(&root_, "L1");
    MenusTestNode(&root_, "L2");
    presenter->vCurAppMenuRoot = &root_;
    presenter->LoadMenuView(nullptr);
    menubar::TQoxMenuItem* l1 = presenter->Layout().FindItem("L1|L1");
    menubar::TQoxMenuItem* l2 = presenter->Layout().FindItem("L2|L2");
    ASSERT_NE(l1, nullptr);
    ASSERT_NE(l2, nullptr);
    ASSERT_TRUE(l1->Visible());
    Frame().HandleCopyData(1314, "L1|2", 0, ::getuid());
    EXPECT_FALSE(l1->Visible());
    EXPECT_TRUE(l2->Visible());

    struct Case {
        const char* text;
        int badge;
    } cases[] = {
        {"MENUID=ch3;MESSAGE=5;VISIBLE= 1 ;", 5},
        {"MENUID=CH3;MESSAGE=9;VISIBLE=0;", 5},   // not visible: unchanged
        {"MENUID=CH3;MESSAGE=x;VISIBLE=1;", 0},   // no number
    };
    for (const Case& c : cases) {
        Frame().HandleCopyData(1363, c.text, 0, ::getuid());
        EXPECT_EQ(Channels().Items(3)->FlashNum(), c.badge) << c.text;
    }
}

TEST_F(MainFrameMenusTest, TheMessageButtonShowsTheCentresCountAndNewestTitle) {
    auto centre = std::make_shared<FakeMessageCentre>();
    centre->count = 3;
    harrowport::SetMessageCenter(centre);
    LoadTenChannels();
    ASSERT_NE(MessageButton(), nullptr);
    Frame().tm_LoadDefaultTimer();
    EXPECT_TRUE(WaitFor([&] { return MessageButton()->FlashNum() == 3; })) << MessageButton()->FlashNum();
    EXPECT_EQ(portal::GetFuncParamsValue(centre->MainParams(), "mainWnd"), std::to_string(Frame().Handle()));
    // A notice from the centre's own thread is carried to the main thread.
    ASSERT_TRUE(centre->newMsg);
    centre->count = 4;
    std::thread([&] { centre->newMsg({{"12", "税务通知"}}); }).join();
    EXPECT_TRUE(WaitFor([&] { return MessageButton()->Title() == "税务通知"; })) << MessageButton()->Title();
    EXPECT_EQ(MessageButton()->FlashNum(), 4);
    // Reading it restores the button's own caption.
    centre->count = 3;
    centre->msgRead(12);
    EXPECT_EQ(MessageButton()->Title(), "消息");
    EXPECT_EQ(MessageButton()->FlashNum(), 3);
    // The centre's pop-up request and a company change reach the centre.
    Frame().HandleCopyData(3075, "", 0, ::getuid());
    EXPECT_EQ(portal::GetFuncParamsValue(centre->MainParams(), "ShowMsgCenterPopMsg"), "1");
    ASSERT_TRUE(Frame().AppChangeCompany("pamQysbh=91330000TEST00001X;NeedForceReInit=1;"));
    EXPECT_EQ(centre->stateText, "[{ID:-1,BizCode:0,State:0,StateType:0}]");
    // The window's end takes its callbacks back.
    frame_.reset();
    EXPECT_FALSE(centre->newMsg);
    EXPECT_FALSE(centre->msgRead);
}

TEST_F(MainFrameMenusTest, TheSettingsButtonRunsItsEntryThroughTheNavigationFunction) {
    std::vector<std::pair<std::string, std::string>> runs;
    nav.toolbar = std::make_unique<menustest::NodeList>();
    nav.toolbar->Add("ORVIX-SETTING")->ExecPropModel()->SetParams("funccode=F-SET;");
    Frame();
    ASSERT_TRUE(harrowport::MainFrameNavBarSink(&nav, dir_.str() + "/"));
    basalt::FunctionRunner runner;
    runner.execute = [&](void*, const std::string& code, char* buffer, size_t) {
        runs.emplace_back(code, std::string(buffer));
        return true;
    };
    basalt::SetFunctionRunner(runner);
    menubar::TQoxMenuItem* setting = nullptr;
    menubar::TQoxMenus& tools = Banner()->GetNavigatorToolBar()->Menus();
    for (int i = 0; i < tools.Count(); ++i)
        if (tools.Items(i)->Name() == "ORVIX-SETTING") setting = tools.Items(i);
    ASSERT_NE(setting, nullptr);
    ASSERT_TRUE(setting->OnClick);
    setting->OnClick(setting);
    basalt::SetFunctionRunner({});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, "01010-01-09");
    EXPECT_EQ(portal::GetFuncParamsValue(runs[0].second, "funccode"), "F-SET");
    EXPECT_FALSE(portal::GetFuncParamsValue(runs[0].second, "curSubApp").empty());
}

TEST_F(MainFrameMenusTest, DoubleClickingTheBannerMaximisesAndRestoresTheWindow) {
    LoadTenChannels();
    auto* banner = dynamic_cast<harrowport::TbaseAppBanner*>(Banner());
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(Frame().WindowStateByte(), 0);
    banner->FireDblClick(banner->GetPnlChannel());
    EXPECT_EQ(Frame().WindowStateByte(), 2);
    banner->FireDblClick(banner->GetPnlChannel());
    EXPECT_EQ(Frame().WindowStateByte(), 0);
    EXPECT_EQ(Frame().width(), 1010);
}

TEST_F(MainFrameMenusTest, DraggingTheBannerMovesTheWindowWhereItsOutlineStoodOnRelease) {
    LoadTenChannels();
    harrowport::Tfrm_MainFrame& f = Frame();
    ASSERT_NE(f.ZoomDrag, nullptr);
    ASSERT_EQ(f.WindowStateByte(), 0);
    QWidget* channel = Banner()->GetPnlChannel();
    const QPoint press(10, 10);
    auto send = [](QWidget* to, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(local), QPointF(to->mapToGlobal(local)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    };
    // A move asked for just after the drag was switched on is ignored; the
    // press is tried again until the drag takes it.
    QElapsedTimer waited;
    waited.start();
    while (!f.ZoomDrag->Moving() && waited.elapsed() < 5000) {
        send(channel, QEvent::MouseButtonPress, press, Qt::LeftButton);
        if (f.ZoomDrag->Moving()) break;
        send(channel, QEvent::MouseButtonRelease, press, Qt::NoButton);
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_TRUE(f.ZoomDrag->Moving()) << "the banner's press started no move";
    const QRect before = f.geometry();
    const QPoint origin = channel->mapTo(f.pnl_all, press);
    send(f.pnl_all, QEvent::MouseMove, origin + QPoint(40, 30), Qt::LeftButton);
    ASSERT_TRUE(f.ZoomDrag->Outline() && f.ZoomDrag->Outline()->isVisible()) << "no outline while dragging";
    EXPECT_EQ(f.ZoomDrag->Outline()->geometry(), before.translated(40, 30));
    EXPECT_EQ(f.geometry(), before) << "the window moves only on release";
    send(f.pnl_all, QEvent::MouseButtonRelease, origin + QPoint(40, 30), Qt::NoButton);
    EXPECT_FALSE(f.ZoomDrag->Outline()->isVisible());
    EXPECT_EQ(f.geometry(), before.translated(40, 30));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the mouse stays captured after the drag";
}

TEST_F(MainFrameMenusTest, FrameCodeA03LinksTheMessageCentreWhenShown) {
    orvix::SetRealFrameCode("A03");
    auto centre = std::make_shared<FakeMessageCentre>();
    harrowport::SetMessageCenter(centre);
    Frame();
    EXPECT_EQ(portal::GetFuncParamsValue(centre->MainParams(), "mainWnd"), std::to_string(Frame().Handle()));
    orvix::SetRealFrameCode("A01");
}

TEST_F(MainFrameMenusTest, WithoutAMainWindowThereIsNoMenusObject) {
    EXPECT_EQ(harrowport::MainFrameMenus(), nullptr);
    harrowport::ArrangeMainFrameMoreMenu();
    EXPECT_TRUE(harrowport::MainFrameNavWindow()->ChannelNames().empty());
    EXPECT_EQ(harrowport::MainFrameNavWindow()->PopMenuMore(), nullptr);
}

}  // namespace
