// The program's main window as the container, the module library and the
// help pane reach it: a loaded navigator fills the banner of its class with
// its channels, a successful tax-number change in the module library closes
// the window, and the help pane shows its page in the embedded browser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "portal/kit/kit_skin.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/shell/app/tests/banner_editions.h"
#include "portal/shell/app/tests/main_window_under_test.h"
#include "portal/shell/app/tests/widget_state.h"
#include "portal/shell/app/mainframe_navbar.h"
#include "portal/shell/app/mainframe_wiring.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_navbar.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/menus/banner_intf.h"
#include "portal/shell/menus/banner_standard.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menubar_items.h"
#include "portal/shell/menus/tests/menus_test_util.h"
#include "portal/kit/web_gate.h"

namespace {

// The engine reads these when it starts (test runs only: root, offscreen).
const bool kNavbarEngineFlags = [] {
    // The trailing 0 tells setenv not to overwrite, so a value already in the environment wins
    // over these defaults. The lambda runs as the initialiser of a namespace-scope constant, which
    // gets the variables in place before a test body can start the engine.
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    return true;
}();

// Each test gets its own scratch installation and its own navigator. The window helpers Frame(),
// Banner() and ChannelNames() come from the protected base. Members of this class are destroyed
// before that base, so TearDown unwires the window while nav and dir_ still exist.
class MainFrameNavbarTest : public ::testing::Test, protected apptest::MainWindowUnderTest {
protected:
    void SetUp() override {
        // The install root ends in a slash and the log folder does not. Both point into the
        // scratch folder before WireWindow runs, which keeps a test's files and logs out of the
        // real installation.
        winsys::SetInstallRoot(dir_.str() + "/");
        winsys::SetLogFolder(dir_.str() + "/Log");
        orvix::SetFrameAppCode("A01");
        WireWindow(dir_.file("rt"));
    }
    void TearDown() override { UnwireWindow(); }
    void SeedMicroPortalNavigator() {
        // The qualified name is needed: this method hides the base's method of the same name, so
        // an unqualified call with two arguments would not compile. The navigator asks for a
        // banner class that nothing here registers, which lets the tests also see the fallback to
        // the standard banner.
        apptest::MainWindowUnderTest::SeedMicroPortalNavigator(
            dir_, R"(<navigator AppBannerClass="TNoSuchBanner"><channel_panel><default><visible>true</visible></default>)"
                  R"(<buttons><node><id>CH-DECL</id><displayname>申报</displayname><visible>true</visible></node>)"
                  R"(<node><id>CH-PAY</id><displayname>缴款</displayname><visible>true</visible></node></buttons>)"
                  R"(</channel_panel></navigator>)");
    }
    testkit::ScratchDir dir_;
    menustest::Navigator nav;
};

TEST_F(MainFrameNavbarTest, ALoadedNavigatorShowsItsChannelsInTheBanner) {
    // Called for its effect: the main window has to exist before the sink runs, or the sink
    // answers false, as WithoutAMainWindowTheLoadsFail shows.
    Frame();
    nav.channel = std::make_unique<menustest::NodeList>();
    for (const char* id : {"NAV-HOME", "NAV-DECL"}) {
        harrowport::TAppMenuNode* node = nav.channel->Add(id);
        node->SetWidth(80);
        node->SetHeight(30);
    }
    // The list's "more" entry is not one of the added nodes, yet it takes its place in the bar:
    // two channels give three names, with this one last.
    nav.channel->more->SetID("ORVIX-NAVMORE");
    nav.toolbar = std::make_unique<menustest::NodeList>();
    ASSERT_TRUE(harrowport::MainFrameNavBarSink(&nav, dir_.str() + "/"));
    EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"NAV-HOME", "NAV-DECL", "ORVIX-NAVMORE"}));
    EXPECT_EQ(Frame().BannerClassName(), "TAppStandardBanner");
    // The channel buttons are laid out inside the banner when it is drawn.
    QApplication::processEvents();
    // The picture itself is dropped. Grabbing makes the window render even though it was never
    // shown, and the item rectangles read below are only meaningful after that.
    Frame().grab();
    menubar::TMenuBar* bar = Banner()->GetNavigatorChannelBar();
    const auto& r = bar->Menus().Items(1)->ItemRect();
    EXPECT_GT(r.Right - r.Left, 0);
    // ItemRect is in the channel bar's own coordinates, so the right edge is mapped into the
    // banner's before it is compared with the banner's width.
    EXPECT_LE(bar->mapTo(Frame().Banner, QPoint(r.Right, 0)).x(), Frame().Banner->width());
}

// A tool-bar entry with no reserved identifier runs as a clicked menu entry.
TEST_F(MainFrameNavbarTest, AClickOnAnOrdinaryToolEntryRunsItThroughTheContainer) {
    Frame();
    nav.channel = std::make_unique<menustest::NodeList>();
    nav.channel->more->SetID("ORVIX-NAVMORE");
    nav.toolbar = std::make_unique<menustest::NodeList>();
    harrowport::TAppMenuNode* tool = nav.toolbar->Add("TOOL-RUN");
    tool->SetWidth(24);
    tool->SetHeight(24);
    tool->ExecPropModel()->SetEventType(0);
    tool->ExecPropModel()->SetExecMode(1);
    // This text comes back word for word in the log line checked at the end, so the two strings
    // have to change together.
    tool->ExecPropModel()->SetParams("funccode=ZZ-TOOL-01;");
    ASSERT_TRUE(harrowport::MainFrameNavBarSink(&nav, dir_.str() + "/"));
    menubar::TMenuBar* bar = Banner()->GetNavigatorToolBar();
    ASSERT_NE(bar, nullptr);
    menubar::TQoxMenuItem* item = nullptr;
    // The entry is looked up by name, not by a fixed index, so other entries in the tool bar do
    // not disturb the test.
    for (int i = 0; i < bar->Menus().Count(); ++i)
        if (bar->Menus().Items(i)->Name() == "TOOL-RUN") item = bar->Menus().Items(i);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->OnClick) << "an ordinary entry gets the container's click";
    item->Click();
    // The click's effect is read from the log file in the scratch log folder. The file is read
    // straight after Click() with no event loop in between, so the entry has to run, and its line
    // be written, within the click itself.
    const std::string log = testkit::ScratchDir::read(winsys::LogFilePath("Corvane"));
    EXPECT_NE(log.find("begin  SubAppMenuSelect ExecProp.Params=funccode=ZZ-TOOL-01;"), std::string::npos) << log;
}

TEST_F(MainFrameNavbarTest, TheContainersNavbarLoadShowsTheChannelsInTheBanner) {
    SeedMicroPortalNavigator();
    Frame();
    const bool loaded = harrowport::LoadAppNavBarView();
    // The process-wide micro portal and container are cleared before the result is asserted. A
    // failed ASSERT leaves the test body at once and would otherwise hand this state to the next
    // test.
    basalt::SetMicroPortalInfo(std::nullopt);
    harrowport::FreeAppContainer();
    ASSERT_TRUE(loaded);
    const std::vector<std::string> names = ChannelNames();
    // At least two, not exactly two, since the bar may also hold its "more" entry behind the
    // seeded channels.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "CH-DECL");
    EXPECT_EQ(names[1], "CH-PAY");
    EXPECT_EQ(Frame().BannerClassName(), "TAppStandardBanner") << "an unregistered class gives the standard banner";
}

TEST_F(MainFrameNavbarTest, BindingTheMainWindowLoadsTheNavigatorIntoItsBanner) {
    SeedMicroPortalNavigator();
    std::string error;
    // No load is called here: the channels can reach the banner only if binding the window loads
    // the navigator as part of InitMainFrame.
    ASSERT_TRUE(harrowport::GetAppFrameWork().InitMainFrame(&Frame(), true, error)) << error;
    basalt::SetMicroPortalInfo(std::nullopt);
    harrowport::FreeAppContainer();
    const std::vector<std::string> names = ChannelNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "CH-DECL");
    EXPECT_EQ(names[1], "CH-PAY");
}

TEST_F(MainFrameNavbarTest, TheNavigatorsBannerClassPicksTheBanner) {
    // The static makes the registration happen once per process, even when the test is repeated.
    // The factory builds an ordinary standard banner, so the two classes differ only by the
    // registered name, and the window has to tell them apart by it.
    static bool registered = harrowport::RegisterBannerClass("TTestWideBanner", [](QWidget* owner) {
        return std::unique_ptr<harrowport::IAppBannerIntf>(new harrowport::TAppStandardBanner(owner));
    });
    ASSERT_TRUE(registered);
    Frame();
    QWidget* standard = Frame().Banner;
    nav.channel = std::make_unique<menustest::NodeList>();
    nav.channel->Add("C1");
    struct Case {
        const char* requested;
        const char* shown;
        bool sameWidget;
    };
    // The rows depend on their order, because sameWidget compares with the banner the row before
    // left behind. An empty or unknown name keeps the standard banner, the lower-case name brings
    // in a new widget, the same name in its usual case keeps that one, and the last empty name
    // replaces it with a standard banner again.
    const Case cases[] = {
        {"", "TAppStandardBanner", true},
        {"TNoSuchBanner", "TAppStandardBanner", true},
        {"ttestwidebanner", "TTestWideBanner", false},
        {"TTestWideBanner", "TTestWideBanner", true},
        {"", "TAppStandardBanner", false},
    };
    QWidget* previous = standard;
    for (const Case& c : cases) {
        nav.bannerClass = c.requested;
        ASSERT_TRUE(harrowport::MainFrameNavBarSink(&nav, dir_.str() + "/")) << c.requested;
        EXPECT_EQ(QString::fromStdString(Frame().BannerClassName()).compare(c.shown, Qt::CaseInsensitive), 0)
            << c.requested << " gave " << Frame().BannerClassName();
        // The old pointer is only compared, never followed, so the check does not need a replaced
        // banner to stay alive.
        EXPECT_EQ(Frame().Banner == previous, c.sameWidget) << c.requested;
        EXPECT_EQ(ChannelNames().front(), "C1") << c.requested;
        EXPECT_EQ(Frame().Banner->parentWidget(), Frame().pnlBannerArea);
        previous = Frame().Banner;
    }
}

TEST_F(MainFrameNavbarTest, TheShellsOwnBannerVariantsComeIntoTheWindowByTheNavigatorsClassName) {
    Frame();
    nav.channel = std::make_unique<menustest::NodeList>();
    nav.channel->Add("C1");
    nav.channel->Add("C2");
    const struct {
        const char* requested;
        const char* shown;
        bool channelsShown;  // the title-image banners fill their channel bar but never show it
    } cases[] = {
        {"TBrisavelAppBanner", "TBrisavelAppBanner", true},
        {"tshappbanner", "TSHAppBanner", false},
        {"TGDAppBanner", "TGDAppBanner", false},
    };
    for (const auto& c : cases) {
        // Only the class name changes between rounds. The channel list is the same object
        // throughout, so each new banner must be filled from it afresh.
        nav.bannerClass = c.requested;
        ASSERT_TRUE(harrowport::MainFrameNavBarSink(&nav, dir_.str() + "/")) << c.requested;
        EXPECT_EQ(QString::fromStdString(Frame().BannerClassName()).compare(c.shown, Qt::CaseInsensitive), 0)
            << c.requested << " gave " << Frame().BannerClassName();
        EXPECT_EQ(Frame().Banner->parentWidget(), Frame().pnlBannerArea) << c.requested;
        const std::vector<std::string> names = ChannelNames();
        ASSERT_GE(names.size(), 2u) << c.requested;
        EXPECT_EQ(names[0], "C1") << c.requested;
        EXPECT_EQ(names[1], "C2") << c.requested;
        // isVisibleTo asks whether the bar would show if the banner did, so the answer holds
        // although this test never shows the window.
        EXPECT_EQ(Banner()->GetNavigatorChannelBar()->isVisibleTo(Frame().Banner), c.channelsShown) << c.requested;
    }
}

// The company the window is given shows in the Brisavel banner's head line,
// also when the banner came after it, and a later company replaces it.
TEST_F(MainFrameNavbarTest, TheCompanyGivenToTheWindowShowsInTheBrisavelBanner) {
    Frame();
    nav.channel = std::make_unique<menustest::NodeList>();
    nav.channel->Add("C1");
    Frame().SetBannerCompany("O'Neil 商贸", "制造业");
    nav.bannerClass = "TBrisavelAppBanner";
    ASSERT_TRUE(harrowport::MainFrameNavBarSink(&nav, dir_.str() + "/"));
    ASSERT_EQ(Frame().BannerClassName(), "TBrisavelAppBanner");
    auto* title = Frame().Banner->findChild<QLabel*>("lblTitleInfo");
    auto* industry = Frame().Banner->findChild<QLabel*>("lblHyMc");
    ASSERT_TRUE(title && industry);
    EXPECT_EQ(title->text().toStdString(), "O'Neil 商贸");
    // The expected text has the opening bracket and no closing one; the comparison is exact.
    EXPECT_EQ(industry->text().toStdString(), "(制造业");
    // The label pointers found above are used again, so the new company has to be written into the
    // existing labels. An empty industry gives a prompt to set one, not an empty bracket.
    Frame().SetBannerCompany("甲公司", "");
    EXPECT_EQ(title->text().toStdString(), "甲公司");
    EXPECT_EQ(industry->text().toStdString(), "(请设置所属行业");
}

// The installation's own navigator, its pictures and colours, shown by each
// variant in the window: the banner is painted in the navigator's blue all
// over, without a hole nothing paints. The Brisavel banner gets the
// navigator reshaped as its micro portal ships one: a taller banner whose
// channel strip has a colour and centred buttons of one width; the
// title-image banners no logo beside their title picture and a wide right
// end with two window buttons.
TEST_F(MainFrameNavbarTest, TheShippedNavigatorPaintsEachBannerVariantWhole) {
    std::string shipped, reason;
    ASSERT_TRUE(ciphers::FileDecrypt(testkit::DistDir() + "/AppComs/Main/Views/Navigator.xml", shipped, reason))
        << reason;
    std::filesystem::create_directories(dir_.file("AppComs/Main"));
    // The link lets the navigator's relative picture paths resolve under the scratch root without
    // copying the pictures. Its parent folder must exist first, and the link itself must not.
    std::filesystem::create_directory_symlink(testkit::DistDir() + "/AppComs/Main/Image", dir_.file("AppComs/Main/Image"));
    // The title-image banners show the micro portal's title picture.
    dir_.write("AppComs/Main/SysConfig.ini", "[individuation]\r\nCorvaneTitle=Image\\Banner\\logo.png\r\n");
    // The company and user that the banners name.
    portal::TDataVO company, user;
    company.setStringParameter("QYMC", "O'Neil 商贸");
    company.setStringParameter("QYSBH", "91110108MA01C4HN0X");
    company.setStringParameter("HYMC", "制造业");
    user.setStringParameter("GD_YHM", "wang");
    basalt::SetCompanyInfoVO(&company);
    basalt::SetUserInfoVO(&user);
    // The first variant seeds the whole micro portal; later ones only rewrite its encrypted
    // navigator file. LoadAppNavBarView therefore has to read the file anew each round, or the
    // class name check fails.
    bool seeded = false;
    for (const char* variant : {"TBrisavelAppBanner", "TSHAppBanner", "TGDAppBanner"}) {
        const std::string xml = shelltest::EditionNavigator(shipped, variant);
        ASSERT_FALSE(xml.empty()) << variant;
        if (!seeded) {
            apptest::MainWindowUnderTest::SeedMicroPortalNavigator(dir_, xml);
            seeded = true;
        } else {
            ASSERT_TRUE(ciphers::FileEncrypt(dir_.file("AppComs/Main/Nav.xml"), xml, reason)) << reason;
        }
        Frame().resize(1010, 700);
        Frame().show();
        ASSERT_TRUE(harrowport::LoadAppNavBarView()) << variant;
        ASSERT_EQ(Frame().BannerClassName(), variant);
        Banner()->SetCompanyTitle("O'Neil 商贸");
        Banner()->SetIndustryName("制造业");
        QApplication::processEvents();
        const QImage shot = Frame().Banner->grab().toImage();
        const int all = shot.width() * shot.height();
        ASSERT_GT(all, 0) << variant;
        // Whole-number percentages: for a banner of 1010 by 100, or 101000 pixels, 41410 blue ones
        // give 41 and pass, while 41409 give 40 and fail. The size check above keeps the division
        // from a zero total.
        EXPECT_GT(shelltest::CountPixels(shot, shot.rect(), shelltest::IsBannerBlue) * 100 / all, 40) << variant;
        // Near-black counts as unpainted: (7,7,7) is counted, (8,0,0) is not. Of 101000 pixels up
        // to 1009 may be so dark, as the division then still gives 0.
        const int black = shelltest::CountPixels(shot, shot.rect(), [](const QColor& c) {
            return c.red() < 8 && c.green() < 8 && c.blue() < 8;
        });
        EXPECT_LT(black * 100 / all, 1) << variant << ": a part of the banner is left unpainted";
        kit::SaveImageSnapshot(shot, dir_.str(), std::string("banner_in_window_") + variant);
    }
    basalt::SetCompanyInfoVO(nullptr);
    basalt::SetUserInfoVO(nullptr);
    basalt::SetMicroPortalInfo(std::nullopt);
    harrowport::FreeAppContainer();
}

TEST_F(MainFrameNavbarTest, WithoutAMainWindowTheLoadsFail) {
    // Frame() is deliberately not called in this test, so there is no window whose banner the sink
    // could fill.
    EXPECT_FALSE(harrowport::MainFrameNavBarSink(&nav, dir_.str() + "/"));
    EXPECT_FALSE(harrowport::MainFrameMenuBarSink(nullptr, dir_.str() + "/"));
}

TEST_F(MainFrameNavbarTest, ASuccessfulTaxNumberChangeClosesTheMainWindow) {
    winsys::ModuleHandle keelhub = winsys::LoadModule(testkit::DistDir() + "/Modules/Keelhub.so");
    ASSERT_NE(keelhub, nullptr);
    std::string error;
    // A missing library must be refused with a reason, before the real one is hooked.
    EXPECT_FALSE(harrowport::InstallCloseHostFormHook(nullptr, error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(harrowport::InstallCloseHostFormHook(keelhub, error)) << error;
    // The change tool: an installed program that reports success.
    const std::string tool = dir_.write("Rellowick/Rellowick", "#!/bin/sh\nexit 0\n");
    // The script lies under the scratch folder that SetUp made the install root; without the
    // execute permission it could not be started.
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    harrowport::Tfrm_MainFrame& f = Frame();
    harrowport::SetMainCloseEnabled(true);
    using TChangeNsrsbh = int (*)(const char*, const char*, char*);
    auto change = winsys::GetExportAs<TChangeNsrsbh>(keelhub, "ChangeNsrsbh");
    ASSERT_NE(change, nullptr);
    // Zero-filled, so the failure message below prints an empty text, not stray bytes, if the call
    // writes nothing.
    std::vector<char> buffer(5120, 0);
    ASSERT_EQ(change("91110108MA01OLD01X", "91384753LO91FJP42N", buffer.data()), 0) << buffer.data();
    // The window may close only after the call has returned, through the event loop. Events are
    // pumped until it is closed, for five seconds at most, so a missing close fails the test
    // instead of hanging it.
    QElapsedTimer t;
    t.start();
    while (!f.IsClosed() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(f.IsClosed());
    using TSetProc = void (*)(void (*)());
    // The library is not unloaded here, so the close routine is reset to null by hand.
    winsys::GetExportAs<TSetProc>(keelhub, "SetCloseHostFormProc")(nullptr);
}

TEST_F(MainFrameNavbarTest, TheHelpPaneShowsTheHelpPageInTheEmbeddedBrowser) {
    dir_.write("help/help_sbzb.html",
               "<html><head><title>申报帮助</title></head><body><h1>申报</h1></body></html>");
    harrowport::Tfrm_MainFrame& f = Frame();
    QWidget* browser = f.wbHelp;
    ASSERT_NE(browser, nullptr);
    // The name is given without its folder and prefix: "sbzb.html" has to lead to the file written
    // above as help/help_sbzb.html, which the page title confirms at the end. It is set before the
    // tab is added, since the pane is expected open right after that.
    harrowport::SetHelpHtml("sbzb.html");
    ASSERT_TRUE(f.AddFormTabEx("F-HELP", false, false, "", new QWidget, "申报", "1", ""));
    EXPECT_TRUE(f.HelpOpen());
    // The pane's browser, made at its first page, in the browsers' library.
    const kit::TWebGateTable* web = kit::WebGate();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->browserUrl(browser), f.HelpUrl());
    // The title belongs to the loaded page, so the load is waited for before it is read.
    ASSERT_TRUE(web->browserWaitLoaded(browser, 20000));
    EXPECT_EQ(web->browserTitle(browser), "申报帮助");
    // The pane sits below the page area inside the window.
    const QRect pane(f.pnlHelpInfo->mapTo(&f, QPoint(0, 0)), f.pnlHelpInfo->size());
    EXPECT_EQ(pane.height(), 172);
    // The pane's rectangle was mapped into the window's coordinates, so this holds only if the
    // whole pane, not just a part, lies inside the window.
    EXPECT_TRUE(f.rect().contains(pane));
}

}  // namespace
