// The main window's menu operations: menu-visibility rules, the "more"
// arrangement of the channel bar, channel badges, the delayed rules and the
// message-centre link.
#include <gtest/gtest.h>

#include "menus_test_util.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/orvixlib/orvix_state.h"
#include "portal/shell/menus/banner_standard.h"
#include "portal/shell/menus/menus_frame.h"

using namespace harrowport;
using menubar::TQoxMenuItem;
using menustest::MenusEnvTest;

TEST(MenuRules, TheFirstMatchingEntryDecidesByItsMode) {
    orvix::ClearFuncNodes();
    orvix::RegisterFuncNode("F-ON", true);
    orvix::RegisterFuncNode("F-OFF", false);
    struct Case {
        std::vector<std::string> entries;
        std::string id;
        bool current, def;
        bool matched, visible;
    } cases[] = {
        {{"abc|3"}, "ABC", false, false, true, true},
        {{"abc|2"}, "abc", true, true, true, false},
        {{"abc|0"}, "abc", false, true, true, true},
        {{"abc|9"}, "abc", true, false, true, false},   // unknown mode counts as 0
        {{"f-on|1"}, "F-ON", false, false, true, true},
        {{"f-off|1"}, "F-OFF", true, false, true, false},
        {{"nofunc|1"}, "nofunc", true, false, true, true},   // no configuration entry keeps it
        {{"|3", "x|2"}, "x", true, true, true, false},        // an empty id is skipped
        {{"other|3"}, "abc", true, false, false, true},
        {{"abc|3", "abc|2"}, "abc", false, false, true, true},
    };
    for (const auto& c : cases) {
        TMenuRuleResult r = ApplyMenuRule(c.entries, c.id, c.current, c.def);
        EXPECT_EQ(r.matched, c.matched) << c.entries[0];
        EXPECT_EQ(r.visible, c.visible) << c.entries[0];
    }
    orvix::ClearFuncNodes();
}

namespace {
TAppMenuNode* FrameAdd(TAppMenuNode* parent, const std::string& id, int level) {
    TAppMenuNode* n = parent->AddChild();
    n->SetID(id);
    n->SetComment(id);
    n->SetDisplayName(id);
    n->SetVisible(true);
    n->SetLevel(level);
    n->ExecPropModel()->SetEventType(1);
    return n;
}

}  // namespace

class FrameMenusTest : public MenusEnvTest {
protected:
    void SetUp() override {
        MenusEnvTest::SetUp();
        leftBar_.resize(200, 400);
        TLeftMenuControls c;
        c.menuBar = &leftBar_;
        presenter_ = InitMenuViewPresenter(c);
        parent_ = FrameAdd(&root_, "P", 1);
        FrameAdd(parent_, "K1", 2);
        FrameAdd(parent_, "K2", 2);
        leaf_ = FrameAdd(&root_, "L", 1);
        presenter_->vCurAppMenuRoot = &root_;
        presenter_->LoadMenuView(nullptr);
    }
    void TearDown() override {
        FreeMenuViewPresenter();
        MenusEnvTest::TearDown();
    }
    menubar::TMenuBar leftBar_;
    TMenuViewPresenter* presenter_ = nullptr;
    TAppMenuNode root_;
    TAppMenuNode *parent_ = nullptr, *leaf_ = nullptr;
};

TEST_F(FrameMenusTest, AParentShownByRuleWhoseChildrenAreHiddenEndsHidden) {
    QWidget w;
    TMainFrameMenus menus(&w, nullptr);
    menus.SetMenuVisible("P|3;K1|2;K2|2");
    EXPECT_FALSE(parent_->GetVisible());
    TQoxMenuItem* item = presenter_->Layout().FindItem("P|P");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->Visible());
    EXPECT_FALSE(presenter_->Layout().FindItem("K1|K1")->Visible());
    menus.SetMenuVisible("P|3;K1|3");
    EXPECT_TRUE(parent_->GetVisible());
    EXPECT_TRUE(item->Visible());
}

TEST_F(FrameMenusTest, RulesWithoutAMenuRootAreOnlyQueued) {
    QWidget w;
    TMainFrameMenus menus(&w, nullptr);
    presenter_->vCurAppMenuRoot = nullptr;
    menus.SetMenuVisible("L|2");
    EXPECT_TRUE(leaf_->GetVisible());
    EXPECT_EQ(menus.QueuedRuleCount(), 1u);
    EXPECT_NE(DebugLog().find("vCurAppMenuRoot: is Null"), std::string::npos);
}

TEST_F(FrameMenusTest, DelayedRulesAreReplayedOnceAndTheRefreshRunsEvenWithAnEmptyQueue) {
    QWidget w;
    TMainFrameMenus menus(&w, nullptr);
    std::vector<std::string> ran;
    menus.RunFunction = [&](const std::string& code) { ran.push_back(code); };
    menus.SetDelayMenuVisible("RefreshMenuFunccode=F9;");
    EXPECT_EQ(ran, std::vector<std::string>{"F9"});
    presenter_->vCurAppMenuRoot = nullptr;
    menus.SetMenuVisible("L|2");
    presenter_->vCurAppMenuRoot = &root_;
    menus.SetDelayMenuVisible("");
    EXPECT_FALSE(leaf_->GetVisible());
    EXPECT_EQ(menus.QueuedRuleCount(), 0u);
    EXPECT_FALSE(leftBar_.isHidden());
}

TEST_F(FrameMenusTest, SelectingByFunctionCodeFindsTheFirstVisibleItem) {
    auto* k2 = parent_->GetChild(1);
    k2->ExecPropModel()->SetParams("funccode=ab-01;");
    presenter_->LoadMenuView(nullptr);
    QWidget w;
    TMainFrameMenus menus(&w, nullptr);
    TQoxMenuItem* item = menus.SelectMenuItemByFuncCode("AB-01");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), "K2|K2");
    EXPECT_TRUE(item->Selected());
    EXPECT_EQ(menus.SelectMenuItemByFuncCode("none"), nullptr);
}

namespace {
// A "more" menu that records what the arrangement asked of it.
class RecordingMore : public IMorePopupMenu {
public:
    explicit RecordingMore(int n) : visible(size_t(n), false), enabled(size_t(n), true), canSelect(size_t(n), false) {}
    int ItemCount() const override { return int(visible.size()); }
    bool ItemVisible(int i) const override { return visible[size_t(i)]; }
    void SetItemVisible(int i, bool v) override { visible[size_t(i)] = v; }
    bool ItemEnabled(int i) const override { return enabled[size_t(i)]; }
    void SetItemEnabled(int i, bool v) override { enabled[size_t(i)] = v; }
    bool ItemCanSelect(int i) const override { return canSelect[size_t(i)]; }
    void SetItemCanSelect(int i, bool v) override { canSelect[size_t(i)] = v; }
    int ItemSize(int) const override { return 80; }
    void SetItemSize(int, int) override {}
    void SetAutoSize(bool, bool) override {}
    int Width() const override { return width; }
    int Height() const override { return height; }
    void SetWidth(int w) override { width = w; }
    void SetHeight(int h) override { height = h; }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void Popup(int, int) override {}
    bool IsOpen() const override { return false; }
    void Close() override {}
    std::vector<bool> visible, enabled, canSelect;
    int width = 0, height = 0;
};

struct ChannelSetup {
    menustest::Navigator nav;   // outlives the window's banner, which holds it
    menustest::ScriptedDeal deal;   // outlives what holds it
    QWidget window;
    QWidget area{&window};
    std::unique_ptr<TMainFrameMenus> menus;
    RecordingMore more{10};
    ChannelSetup(int buttons, int panelWidth) {
        area.resize(1010, 89);
        nav.channel = std::make_unique<menustest::NodeList>();
        for (int i = 0; i < buttons; ++i) nav.channel->Add("c" + std::to_string(i));
        nav.channel->more->SetID("ORVIX-NAVMORE");
        menus = std::make_unique<TMainFrameMenus>(&window, &area);
        menus->SetMorePopupMenu(&more, nullptr);
        IAppBannerIntf* banner = menus->GetAppBanner("");
        banner->SetNavigatorViewModel(&nav);
        banner->SetBannerDeal(svc::Ref<IBaseBannerDeal>(&deal));
        banner->SetViewModelToControls();
        banner->GetPnlChannel()->resize(panelWidth, 70);
        for (int i = 0; i < buttons; ++i) menus->ChannelNames().push_back("c" + std::to_string(i));
    }
    menubar::TQoxMenus& Bar() { return menus->Banner()->GetNavigatorChannelBar()->Menus(); }
};
}  // namespace

TEST_F(MenusEnvTest, ChannelButtonsThatDoNotFitMoveToTheMoreMenuInOrder) {
    orvix::SetRealFrameCode("A01");
    ChannelSetup s(10, 500);   // ten 80-pixel buttons; 500 - 80 for the more button
    s.menus->ArrangeMoreMenu();
    auto& bar = s.Bar();
    ASSERT_EQ(bar.Count(), 11);
    for (int i = 0; i < 10; ++i) {
        bool onBar = i < 5;   // 5 x 80 = 400 <= 420
        EXPECT_EQ(bar.Items(i)->Visible(), onBar) << i;
        EXPECT_EQ(s.more.visible[size_t(i)], !onBar) << i;
        EXPECT_EQ(s.more.canSelect[size_t(i)], !onBar) << i;
    }
    EXPECT_TRUE(s.menus->MoreItem()->Visible());
    // As wide as the channel bar, at least the width of its visible items.
    EXPECT_EQ(s.more.width, std::max(s.menus->Banner()->GetNavigatorChannelBar()->width(), 5 * 80));
}

TEST_F(MenusEnvTest, ButtonsThatFitKeepTheMoreButtonHidden) {
    orvix::SetRealFrameCode("A01");
    ChannelSetup s(3, 500);
    s.menus->ArrangeMoreMenu();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.Bar().Items(i)->Visible());
    EXPECT_FALSE(s.menus->MoreItem()->Visible());
}

TEST_F(MenusEnvTest, AChannelNotOfferedIsNeitherOnTheBarNorInTheMenu) {
    orvix::SetRealFrameCode("A01");
    ChannelSetup s(3, 500);
    s.menus->ChannelNames().erase(s.menus->ChannelNames().begin() + 1);
    s.menus->ArrangeMoreMenu();
    EXPECT_FALSE(s.Bar().Items(1)->Visible());
    EXPECT_FALSE(s.more.visible[1]);
}

TEST_F(MenusEnvTest, TheMaximiseAndRestoreButtonsFollowTheWindowState) {
    ChannelSetup s(1, 500);
    menubar::TQoxMenus& sys = s.menus->Banner()->GetSysbar()->Menus();
    sys.ClearItems();
    TQoxMenuItem* max = sys.Add();
    max->SetName("ORVIX-MAX");
    TQoxMenuItem* restore = sys.Add();
    restore->SetName("orvix-restore");
    s.menus->SyncSysBarItems(2);
    EXPECT_FALSE(max->Visible());
    EXPECT_TRUE(restore->Visible());
    s.menus->SyncSysBarItems(0);
    EXPECT_TRUE(max->Visible());
    EXPECT_FALSE(restore->Visible());
    // A bar with only one of them is left as it is.
    sys.Delete(1);
    s.menus->SyncSysBarItems(2);
    EXPECT_TRUE(max->Visible());
}

TEST_F(MenusEnvTest, AChannelBadgeIsSetOnlyForVisibleOneTrimmed) {
    ChannelSetup s(2, 500);
    struct Case {
        const char* id;
        const char* msg;
        const char* visible;
        int expect;
    } cases[] = {{"C1", "7", " 1 ", 7}, {"c1", "9", "0", 7}, {"c1", "abc", "1", 0}, {"", "5", "1", 0}};
    for (const auto& c : cases) {
        s.menus->SetChannelBadge(c.id, c.msg, c.visible);
        EXPECT_EQ(s.Bar().Items(1)->FlashNum(), c.expect) << c.id << c.msg << c.visible;
    }
}

namespace {
class CountingCentre : public IMessageCenter {
public:
    int CountMessages(const std::string& filter) override {
        lastFilter = filter;
        return count;
    }
    void SetUserData(const std::string& p) override { userData = p; }
    void SetMainWndParams(const std::string& p) override { mainParams = p; }
    void SetStateText(const std::string&) override {}
    int count = 0;
    std::string lastFilter, userData, mainParams;
};

struct MessageSetup {
    menustest::Navigator nav;   // outlives the window's banner, which holds it
    menustest::ScriptedDeal deal;   // outlives what holds it
    QWidget window;
    QWidget area{&window};
    std::unique_ptr<TMainFrameMenus> menus;
    MessageSetup() {
        nav.toolbar = std::make_unique<menustest::NodeList>();
        nav.toolbar->Add("ORVIX-MESSAGE")->SetDisplayName("消息");
        menus = std::make_unique<TMainFrameMenus>(&window, &area);
        IAppBannerIntf* banner = menus->GetAppBanner("");
        banner->SetNavigatorViewModel(&nav);
        banner->SetBannerDeal(svc::Ref<IBaseBannerDeal>(&deal));
        banner->SetViewModelToControls();
        menus->MessageItem()->SetTitle("消息");
    }
};
}  // namespace

TEST_F(MenusEnvTest, NoMessageCentreMeansNoBadge) {
    SetMessageCenter(nullptr);
    MessageSetup s;
    s.menus->StartMessageLink();
    EXPECT_EQ(s.menus->MessageItem()->FlashNum(), 0);
}

TEST_F(MenusEnvTest, NewMessagesSetTheBadgeAndTitleAndReadingRestoresTheCaption) {
    auto centre = std::make_shared<CountingCentre>();
    SetMessageCenter(centre);
    MessageSetup s;
    centre->count = 3;
    s.menus->StartMessageLink();
    EXPECT_EQ(s.menus->MessageItem()->FlashNum(), 3);
    EXPECT_EQ(centre->lastFilter, "readState=0;needRemind=1;");
    centre->count = 4;
    s.menus->MessageCenterNewMsg({{"12", "税务通知"}});
    EXPECT_EQ(s.menus->MessageItem()->FlashNum(), 4);
    EXPECT_EQ(s.menus->MessageItem()->Title(), "税务通知");
    EXPECT_EQ(s.menus->MessageItemId(), "12");
    centre->count = 3;
    s.menus->MessageCenterMsgRead(12);
    EXPECT_EQ(s.menus->MessageItem()->FlashNum(), 3);
    EXPECT_EQ(s.menus->MessageItem()->Title(), "消息");
    s.menus->MessageCenterNewMsg({{"13", "新通知"}});
    s.menus->MessageCenterNewMsg({{"-1", "ignored"}});
    EXPECT_EQ(s.menus->MessageItem()->Title(), "消息");
    EXPECT_EQ(s.menus->MessageItemId(), "");
    SetMessageCenter(nullptr);
}

TEST(MessageUserData, TheTaxpayerNumberFollowsTheEdition) {
    struct Case {
        const char* edition;
        const char* qysbh;
        const char* expect;
    } cases[] = {{"50", "", ""}, {"50", "9133", "9133"}, {"100", "", "MAIN"}, {"100", "9133", "9133"},
                 {"10", "9133", "MAIN"}};
    for (const auto& c : cases) {
        TMessageUserInfo info{c.edition, c.qysbh, "MAIN", "op", "secret", "3100"};
        std::string p = BuildMessageUserData(info);
        EXPECT_EQ(portal::GetFuncParamsValue(p, "taxpayerNo"), c.expect) << c.edition << c.qysbh;
        EXPECT_EQ(portal::GetFuncParamsValue(p, "user"), "op");
        EXPECT_EQ(portal::GetFuncParamsValue(p, "areaCode"), "3100");
    }
}

TEST_F(MenusEnvTest, TrackingHandsTheMainWindowEvenWithoutUserData) {
    auto centre = std::make_shared<CountingCentre>();
    SetMessageCenter(centre);
    MessageSetup s;
    s.menus->TrackMessageData("ShowMsgCenterPopMsg=1;", TMessageUserInfo{"50", "9133", "", "", "", ""}, 4242);
    EXPECT_EQ(portal::GetFuncParamsValue(centre->mainParams, "mainWnd"), "4242");
    EXPECT_EQ(portal::GetFuncParamsValue(centre->mainParams, "ShowMsgCenterPopMsg"), "1");
    EXPECT_EQ(portal::GetFuncParamsValue(centre->userData, "taxpayerNo"), "9133");
    SetMessageCenter(nullptr);
}

TEST_F(MenusEnvTest, TheBadgeColourStaysWhenTheConfiguredValueIsNoNumber) {
    MessageSetup s;
    s.nav.toolbar->GetItem(0)->GetExecProp()->SetParams(
        "MsgHintBackColor=red;MsgHintFontColor=255;FlashNumtopMargin=x;FlashNumAlwaysdisplay=1;");
    TQoxMenuItem* item = s.menus->MessageItem();
    menubar::TColor before = item->FlashBackColor();
    s.menus->ApplyMessageItemStyle();
    EXPECT_EQ(item->FlashBackColor(), before);
    EXPECT_EQ(item->FlashNumFont().Color, 255u);
    EXPECT_EQ(item->FlashNumtopMargin(), 0);
    EXPECT_TRUE(item->FlashNumAlwaysdisplay());
}

namespace {
struct RunRecord {
    std::vector<std::pair<std::string, std::string>> runs;   // code, params
    bool answer = true;
    void Install() {
        basalt::FunctionRunner r;
        r.execute = [this](void*, const std::string& code, char* buf, size_t) {
            runs.emplace_back(code, std::string(buf));
            return answer;
        };
        basalt::SetFunctionRunner(r);
    }
    ~RunRecord() { basalt::SetFunctionRunner({}); }
};
}  // namespace

TEST_F(MenusEnvTest, AnEntryRunsThroughTheNavigationFunctionWithItsSubApplication) {
    RunRecord rec;
    rec.Install();
    QWidget w;
    TMainFrameMenus menus(&w, nullptr);
    std::string funcApp, curApp, tabApp;
    TMainFrameMenus::TSubAppSources src;
    src.currentFuncSubApp = [&] { return funcApp; };
    src.currentSubApp = [&] { return curApp; };
    src.activeTabSubApp = [&] { return tabApp; };
    src.baseAppCode = "BASE";
    menus.SetSubAppSources(src);
    portal::TExecPropModel model;
    model.SetParams("funccode=F1;");
    struct Case {
        std::string func, cur, tab, expect, last;
    } cases[] = {
        {"", "", "", "BASE", ""},            // nothing known: the base application
        {"GS", "", "", "GS", "GS"},          // the current function's entry
        {"", "base", "", "GS", "GS"},        // the base application means the last one
        {"", "QT", "", "QT", "QT"},          // the current sub-application
        {"GS", "", "TAB", "TAB", "TAB"},     // the active tab wins
    };
    for (const auto& c : cases) {
        funcApp = c.func;
        curApp = c.cur;
        tabApp = c.tab;
        ASSERT_TRUE(menus.RunNavExecProp(&model));
        ASSERT_FALSE(rec.runs.empty());
        EXPECT_EQ(rec.runs.back().first, "01010-01-09");
        EXPECT_EQ(portal::GetFuncParamsValue(rec.runs.back().second, "curSubApp"), c.expect) << c.func << c.cur;
        EXPECT_EQ(portal::GetFuncParamsValue(rec.runs.back().second, "funccode"), "F1");
        EXPECT_EQ(menus.LastSubAppCode(), c.last);
    }
}

TEST_F(MenusEnvTest, AFailedEntryRunIsLoggedAndKeepsTheLastSubApplication) {
    RunRecord rec;
    rec.answer = false;
    rec.Install();
    QWidget w;
    TMainFrameMenus menus(&w, nullptr);
    TMainFrameMenus::TSubAppSources src;
    src.currentSubApp = [] { return std::string("GS"); };
    menus.SetSubAppSources(src);
    portal::TExecPropModel model;
    EXPECT_FALSE(menus.RunNavExecProp(&model));
    EXPECT_EQ(menus.LastSubAppCode(), "");
    EXPECT_NE(DebugLog().find("执行功能点失败：[01010-01-09]"), std::string::npos);
    EXPECT_FALSE(menus.RunNavExecProp(static_cast<portal::IExecPropModel*>(nullptr)));
}

TEST_F(MenusEnvTest, TheMessagePopupPointsAtTheItemsBottomCentre) {
    QWidget window;
    window.resize(600, 400);
    menubar::TMenuBar bar(&window);
    bar.setGeometry(10, 100, 200, 200);
    TQoxMenuItem* it = bar.Menus().Add();
    for (int s = 0; s < 5; ++s) it->Styles().ByState(s).SetSize(40);
    bar.Render();
    TMainFrameMenus menus(&window, nullptr);
    QPoint anchor;
    QRect target;
    menus.ShowMessagePopup = [&](QPoint a, QRect t) {
        anchor = a;
        target = t;
    };
    menus.ShowMenuItemPopup(it);
    EXPECT_EQ(target, QRect(10, 100, 200, 40));
    EXPECT_EQ(anchor, QPoint(110, 136));
}

TEST_F(MenusEnvTest, AlwaysShowingTheMoreButtonCountsEveryChannel) {
    orvix::SetRealFrameCode("A02");
    scratch_.write("AppComs/Main/SysConfig.ini", "[individuation]\nMoreMenuAlwaysDisplay=1\n");
    ChannelSetup s(3, 500);
    s.menus->ChannelItemParams = [](TQoxMenuItem* it) {
        return std::string(it->Name() == "c1" ? "ShowInPopMenu=1;" : "");
    };
    s.menus->ArrangeMoreMenu();
    EXPECT_TRUE(s.menus->MoreItem()->Visible());
    // c1 belongs to the menu only, while the more button shows.
    EXPECT_TRUE(s.Bar().Items(0)->Visible());
    EXPECT_FALSE(s.Bar().Items(1)->Visible());
    EXPECT_TRUE(s.Bar().Items(2)->Visible());
    EXPECT_TRUE(s.more.visible[1]);
    EXPECT_FALSE(s.more.visible[0]);
}

TEST_F(MenusEnvTest, APopupOnlyChannelStaysOnTheBarWhileTheMoreButtonIsHidden) {
    orvix::SetRealFrameCode("A02");
    ChannelSetup s(3, 500);
    s.menus->ChannelItemParams = [](TQoxMenuItem* it) {
        return std::string(it->Name() == "c1" ? "ShowInPopMenu=1;" : "");
    };
    s.menus->ArrangeMoreMenu();   // everything fits and nothing asks for the more button
    EXPECT_FALSE(s.menus->MoreItem()->Visible());
    EXPECT_TRUE(s.Bar().Items(1)->Visible());
    EXPECT_FALSE(s.more.visible[1]);
}
