// Banners: the class registry, the standard banner's controls, applying the
// navigator model through the dispatch (its chain, its failure report and
// the right panel's width on a second apply) and the main window's banner
// access.
#include <gtest/gtest.h>

#include "menus_test_util.h"
#include "portal/shell/menus/banner_standard.h"
#include "portal/shell/menus/menus_frame.h"

using namespace harrowport;
using menustest::MenusEnvTest;

namespace {
// Only BannerClassName is overridden, so each control getter called on a TestBanner runs the base
// version. The name it reports is the one the tests register it under, so a banner made through
// the registry answers with its own class name.
class TestBanner : public TbaseAppBanner {
public:
    using TbaseAppBanner::TbaseAppBanner;
    std::string BannerClassName() const override { return "TTestBanner"; }
};

// The Ref points at the caller's local object. Each test therefore declares its deal before the
// banner: locals are destroyed in reverse order, so the banner that holds the Ref goes first.
svc::Ref<IBaseBannerDeal> DealRef(menustest::ScriptedDeal& d) { return svc::Ref<IBaseBannerDeal>(&d); }
}  // namespace

// Registration is process-wide, and this test expects to be the first to register "TTestBanner".
// The main window test further down registers the same name and ignores the result, so it runs
// with or without this one before it.
TEST(BannerRegistry, ANameRegistersOnceIgnoringCase) {
    auto make = [](QWidget* o) -> std::unique_ptr<IAppBannerIntf> { return std::make_unique<TestBanner>(o); };
    EXPECT_TRUE(RegisterBannerClass("TTestBanner", make));
    EXPECT_FALSE(RegisterBannerClass("ttestbanner", make));
    // The standard banner's name is taken although nothing here registered it, and the comparison
    // ignores case for it as well.
    EXPECT_FALSE(RegisterBannerClass("tappstandardbanner", make));
    EXPECT_TRUE(GetBannerClassByName("TTESTBANNER"));
    // The plain lookup reports an unknown name as not found; falling back on the standard class is
    // left to ResolveBannerClassName.
    EXPECT_FALSE(GetBannerClassByName("TNoSuchBanner"));
}

TEST(BannerRegistry, AnEmptyOrUnknownNameGivesTheStandardBanner) {
    // The empty and the unknown name must take the same way: first the resolved name is checked,
    // then a banner is really made and asked for its class. MakeMenusBanner differs here, as it
    // returns null for an unknown name.
    for (const char* name : {"", "TNoSuchBanner"}) {
        EXPECT_EQ(ResolveBannerClassName(name), kAppStandardBannerClass);
        auto banner = CreateAppBanner(name, nullptr);
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->BannerClassName(), kAppStandardBannerClass);
    }
}

// A getter that the class does not override returns null and writes a log line containing the
// getter's own name, so a caller has to check the pointer and the log tells which control was
// asked for.
TEST_F(MenusEnvTest, TheBaseBannerLogsEveryGetterItDoesNotProvide) {
    TestBanner banner(nullptr);
    EXPECT_EQ(banner.GetBtnTavrinMenu(), nullptr);
    EXPECT_EQ(banner.GetPlovapnlMini(), nullptr);
    std::string log = DebugLog();
    EXPECT_NE(log.find("错误：GetBtnTavrinMenu未实现！"), std::string::npos);
    EXPECT_NE(log.find("错误：GetPlovapnlMini未实现！"), std::string::npos);
}

TEST_F(MenusEnvTest, TheStandardBannerHasItsControlsAndNoSecondCompanyLabel) {
    TAppStandardBanner banner(nullptr);
    EXPECT_EQ(banner.GetNavigatorChannelBar()->objectName(), "NavigatorChannelBar");
    EXPECT_EQ(banner.GetSysbar()->objectName(), "Sysbar");
    EXPECT_EQ(banner.GetNavigatorToolBar()->objectName(), "NavigatorToolBar");
    EXPECT_EQ(banner.Getlbl_qymc_top()->text().toStdString(), "企业名称");
    // Null is a valid answer from the standard banner for these two controls, so code working with
    // a banner through its interface must check them before use.
    EXPECT_EQ(banner.Getlbl_qymc_bottom(), nullptr);
    EXPECT_EQ(banner.GetOtherToolbar(), nullptr);
    EXPECT_EQ(banner.pnlAppBanner->height(), 89);
    // 326 is the starting width that the narrowing tests below subtract 132 from; a change here
    // changes their expected numbers too.
    EXPECT_EQ(banner.pnlNavbar_right->width(), 326);
    // No companion picture was written for this test. The button exists all the same, hidden, so
    // pointers to it stay usable.
    EXPECT_TRUE(banner.btnTavrin->isHidden());
    EXPECT_NE(DebugLog().find("end TAppStandardBanner.Create"), std::string::npos);
}

TEST_F(MenusEnvTest, TheCompanionButtonTakesItsPicturesFromTheInstallationWhenPresent) {
    // The picture has to be on disk before the banner is constructed, because nothing after the
    // constructor asks for it to be loaded.
    WritePng("Image/TavrinPngImg.png", 48, 20, Qt::green);
    TAppStandardBanner banner(nullptr);
    EXPECT_FALSE(banner.btnTavrin->PngImg().Empty());
    // The normal picture is not borrowed for the missing hover state; the hover picture simply
    // stays empty.
    EXPECT_TRUE(banner.btnTavrin->PngOver().Empty());   // no hover picture on disk
}

TEST_F(MenusEnvTest, ApplyingTheModelFillsTheBarsAndEndsTheChannelBarWithTheMoreButton) {
    menustest::Navigator nav;   // outlives the banner, which holds it
    menustest::ScriptedDeal deal;   // outlives what holds it
    TAppStandardBanner banner(nullptr);
    nav.channel = std::make_unique<menustest::NodeList>();
    nav.channel->Add("home");
    nav.channel->Add("query");
    // The more button is a node of its own beside the added actions. It is not counted among them,
    // and its ID becomes the name of the last item on the bar.
    nav.channel->more->SetID("ORVIX-NAVMORE");
    nav.sysbar = std::make_unique<menustest::NodeList>();
    nav.sysbar->Add("close");
    banner.SetNavigatorViewModel(&nav);
    banner.SetBannerDeal(DealRef(deal));
    EXPECT_TRUE(banner.SetViewModelToControls());
    auto& ch = banner.GetNavigatorChannelBar()->Menus();
    // Two actions plus the more button make three items, so the more button is at index 2.
    ASSERT_EQ(ch.Count(), 3);
    EXPECT_EQ(ch.Items(0)->Name(), "home");
    EXPECT_EQ(ch.Items(2)->Name(), "ORVIX-NAVMORE");
    // The system bar gets exactly its one action; the more button is added to the channel bar
    // only.
    EXPECT_EQ(banner.GetSysbar()->Menus().Count(), 1);
    // The deal records the kind of each bar it is asked to fill, in call order: 5 for the channel
    // bar, then 0 for the system bar. A null tool bar panel causes no call, and the result is
    // still success.
    EXPECT_EQ(deal.bars, (std::vector<int>{5, 0}));   // no tool bar panel: skipped
    EXPECT_NE(DebugLog().find("SetViewModelToControls成功！"), std::string::npos);
}

TEST_F(MenusEnvTest, AChannelPanelWithoutActionsStillGetsTheMoreButton) {
    menustest::Navigator nav;   // outlives the banner, which holds it
    menustest::ScriptedDeal deal;   // outlives what holds it
    TAppStandardBanner banner(nullptr);
    // The list exists but is empty, which is not the same as having no channel panel: the bar is
    // still filled, and the more button ends up at index 0.
    nav.channel = std::make_unique<menustest::NodeList>();
    nav.channel->more->SetID("ORVIX-NAVMORE");
    banner.SetNavigatorViewModel(&nav);
    banner.SetBannerDeal(DealRef(deal));
    EXPECT_TRUE(banner.SetViewModelToNavigatebar());
    ASSERT_EQ(banner.GetNavigatorChannelBar()->Menus().Count(), 1);
    EXPECT_EQ(banner.GetNavigatorChannelBar()->Menus().Items(0)->Name(), "ORVIX-NAVMORE");
}

TEST_F(MenusEnvTest, AFailingChannelBarStopsTheChainAndIsNotLoggedAsSuccess) {
    menustest::Navigator nav;   // outlives the banner, which holds it
    menustest::ScriptedDeal deal;   // outlives what holds it
    TAppStandardBanner banner(nullptr);
    nav.channel = std::make_unique<menustest::NodeList>();
    nav.channel->Add("home");
    nav.sysbar = std::make_unique<menustest::NodeList>();
    nav.sysbar->Add("close");
    // Kind 5 is the channel bar, the first one in the chain, so the scripted failure comes before
    // anything is done for the system bar.
    deal.failKind = 5;
    banner.SetNavigatorViewModel(&nav);
    banner.SetBannerDeal(DealRef(deal));
    EXPECT_FALSE(banner.SetViewModelToControls());
    EXPECT_EQ(banner.GetSysbar()->Menus().Count(), 0);   // untouched
    // Kind 0 is missing from the record, which shows that the system bar was never tried, rather
    // than tried and left empty.
    EXPECT_EQ(deal.bars, (std::vector<int>{5}));
    // The deal receives a fixed introduction followed by the failure's own text, "bar broke".
    EXPECT_EQ(deal.err, "接口数据给导航栏赋值发生异常. bar broke");
    // The failure is logged twice: by the step that broke, with the reason, and by
    // SetViewModelToControls, with the overall result. The success line must be absent, since
    // either line alone would let a mixed log pass.
    std::string log = DebugLog();
    EXPECT_NE(log.find("SetViewModelToNavigatebar异常！bar broke"), std::string::npos);
    EXPECT_EQ(log.find("SetViewModelToControls成功！"), std::string::npos);
    EXPECT_NE(log.find("SetViewModelToControls失败！"), std::string::npos);
}

TEST_F(MenusEnvTest, AModelWithoutAChannelPanelGoesOnToTheSystemBar) {
    menustest::Navigator nav;   // outlives the banner, which holds it
    menustest::ScriptedDeal deal;   // outlives what holds it
    TAppStandardBanner banner(nullptr);
    // Only the system bar is set, so the channel panel is null. That counts as success with
    // nothing to do; if it returned false, the chain would stop and the system bar would stay
    // empty.
    nav.sysbar = std::make_unique<menustest::NodeList>();
    nav.sysbar->Add("close");
    banner.SetNavigatorViewModel(&nav);
    banner.SetBannerDeal(DealRef(deal));
    EXPECT_TRUE(banner.SetViewModelToNavigatebar());
    EXPECT_TRUE(banner.SetViewModelToControls());
    EXPECT_EQ(banner.GetSysbar()->Menus().Count(), 1);
}

// Narrowing has to start from a remembered width, not from the current one. The first apply gives
// 326 - 132 = 194; subtracting again from the current width would give 62 on the second apply.
TEST_F(MenusEnvTest, ApplyingTheModelAgainDoesNotNarrowTheRightPanelAgain) {
    menustest::Navigator nav;   // outlives the banner, which holds it
    menustest::ScriptedDeal deal;   // outlives what holds it
    TAppStandardBanner banner(nullptr);
    banner.SetNavigatorViewModel(&nav);
    banner.SetBannerDeal(DealRef(deal));
    banner.SetViewModelToControls();
    EXPECT_EQ(banner.pnlNavbar_right->width(), 326 - 132);
    EXPECT_EQ(banner.plovapnlMini->width(), 10);
    banner.SetViewModelToControls();
    banner.SetViewModelToControls();
    EXPECT_EQ(banner.pnlNavbar_right->width(), 326 - 132);
}

TEST_F(MenusEnvTest, ARightBackgroundSetsTheWidthTheNarrowingStartsFrom) {
    menustest::Navigator nav;   // outlives the banner, which holds it
    menustest::ScriptedDeal deal;   // outlives what holds it
    TAppStandardBanner banner(nullptr);
    // With a background of 400 the panel ends at 400 - 132 = 268, not at 194, and a second apply
    // must land on 268 again.
    nav.rightBackground = std::make_unique<portal::TBaseImageModel>();
    nav.rightBackground->GetNormal()->SetWidth(400);
    banner.SetNavigatorViewModel(&nav);
    banner.SetBannerDeal(DealRef(deal));
    banner.SetViewModelToControls();
    banner.SetViewModelToControls();
    EXPECT_EQ(banner.pnlNavbar_right->width(), 400 - 132);
    // The background goes through the deal on both applies, so the stable width does not come from
    // skipping the second one.
    EXPECT_EQ(deal.backgrounds, 2);
}

TEST_F(MenusEnvTest, TheMainWindowReplacesItsBannerOnlyForAnotherClass) {
    QWidget window;
    QWidget area(&window);
    area.resize(1010, 89);
    // Qt holds back resize events for widgets that are not shown. With the window visible, the
    // later area.resize is delivered at once and the banner can follow it.
    window.show();
    TMainFrameMenus menus(&window, &area);
    IAppBannerIntf* first = menus.GetAppBanner("");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->BannerClassName(), kAppStandardBannerClass);
    EXPECT_EQ(first->BannerWidget()->parentWidget(), &area);
    EXPECT_EQ(first->BannerWidget()->size(), area.size());
    // The name is resolved before it is compared with the current banner's class, so another case,
    // or an unknown name that resolves to the standard class, gives back the same object.
    EXPECT_EQ(menus.GetAppBanner("tappstandardbanner"), first);
    EXPECT_EQ(menus.GetAppBanner("TNoSuchBanner"), first);   // resolves to the standard class
    auto make = [](QWidget* o) -> std::unique_ptr<IAppBannerIntf> { return std::make_unique<TestBanner>(o); };
    RegisterBannerClass("TTestBanner", make);
    // A different class replaces the banner, so pointers taken from an earlier GetAppBanner no
    // longer refer to the current one; the test does not use first after this call.
    IAppBannerIntf* other = menus.GetAppBanner("TTestBanner");
    EXPECT_EQ(other->BannerClassName(), "TTestBanner");
    area.resize(900, 89);
    EXPECT_EQ(other->BannerWidget()->width(), 900);
}

TEST_F(MenusEnvTest, BannerMouseEventsReachTheMainWindowHandlers) {
    QWidget window;
    QWidget area(&window);
    TMainFrameMenus menus(&window, &area);
    int downs = 0, dbl = 0;
    menus.OnBannerMouseDown = [&](QWidget*, int, int, int, int) { ++downs; };
    menus.OnBannerDblClick = [&](QWidget*) { ++dbl; };
    // The downcast relies on the empty name giving the standard banner, as the test above checks.
    auto* banner = static_cast<TAppStandardBanner*>(menus.GetAppBanner(""));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The event goes to a child panel, not to the banner itself, so the handlers must be connected
    // on the children as well. sendEvent delivers synchronously, so the counters can be read
    // without running the event loop.
    QApplication::sendEvent(banner->pnlChannel, &press);
    QMouseEvent dblc(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(banner->Img_logo, &dblc);
    // One press and one double click were sent. A count of 1 for each shows that a double click is
    // not also reported as a mouse down.
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(dbl, 1);
}

// A bar's divider picture sets the divider's size to the picture's width;
// without a picture the divider takes the width it is given.
TEST_F(MenusEnvTest, ADividerPictureGivesTheDividerItsWidth) {
    const std::string picture = WritePng("Image/split.png", 7, 20, QColor(200, 200, 200));
    struct Case {
        std::string file;
        // With a picture the given size is ignored: -1 becomes the picture's width, 7. With an
        // empty file name the given 2 stays.
        int size, expected;
    } cases[] = {{picture, -1, 7}, {"", 2, 2}};
    for (const Case& c : cases) {
        menubar::TMenuBar bar;
        TQoxNavMenuBar adapter(&bar);
        adapter.BeginUpdate();
        adapter.Fill().divider.background.file = c.file;
        adapter.Fill().divider.size = c.size;
        // The values put into Fill are checked on the bar only after EndUpdate has closed the
        // update.
        adapter.EndUpdate();
        EXPECT_EQ(bar.Menus().MenuContainer().Divider().Size(), c.expected) << c.file;
    }
}

// A banner item tells the dispatch where it is on the screen, so its hint
// balloon can stand under it.
TEST_F(MenusEnvTest, ABannerItemGivesItsRectangleOnTheScreen) {
    menubar::TMenuBar bar;
    bar.resize(300, 40);
    TQoxNavMenuBar adapter(&bar);
    adapter.BeginUpdate();
    INavMenuItem* item = adapter.AddItem();
    item->Fill().name = "CH-ONE";
    item->Fill().title = "一";
    item->Fill().styles[0].size = 80;
    item->Apply();
    adapter.EndUpdate();
    bar.show();
    QApplication::processEvents();
    // Painting the bar lays out its items; the rectangle read next comes from that pass.
    bar.grab();
    const auto& r = bar.Menus().Items(0)->ItemRect();
    // An item without extent would make the comparisons below pass on meaningless corners, so this
    // stops the test first.
    ASSERT_GT(r.Right - r.Left, 0);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(item->ScreenRect(left, top, right, bottom));
    EXPECT_EQ(QPoint(left, top), bar.mapToGlobal(QPoint(r.Left, r.Top)));
    EXPECT_EQ(QPoint(right, bottom), bar.mapToGlobal(QPoint(r.Right, r.Bottom)));
}
