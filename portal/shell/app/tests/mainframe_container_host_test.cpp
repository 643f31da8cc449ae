// The container's banner and left-menu routines over the program's real main
// window: channel buttons and menu items reach the container with their ids
// and parameters, menu paths and channel views run through the real banner
// and left menu, the channel refresh refills the banner, held items outlive
// a menus rebuild, execution requests with a menu path walk it, a refused
// left-menu entry gives the selection back, an entry takes in its
// sub-application's menu, and nothing breaks without a main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <functional>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/lumaskin/controls.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/keystore.h"
#include "platform/winsys/module.h"
#include "portal/shell/app/tests/main_window_under_test.h"
#include "portal/shell/app/mainframe_navbar.h"
#include "portal/shell/app/mainframe_wiring.h"
#include "platform/orvixlib/orvix_services.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/nav/nav_menu_model.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_exec.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/container_menu_select.h"
#include "portal/shell/frame/container_navbar.h"
#include "portal/shell/frame/container_views.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/frame/tests/frame_fixture.h"
#include "portal/shell/menus/banner_intf.h"
#include "portal/shell/menus/leftmenu_area.h"
#include "portal/shell/menus/leftmenu_view.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menubar_items.h"
#include "portal/shell/menus/menus_nav_adapters.h"
#include "portal/shell/menus/tests/menus_test_util.h"
#include "portal/shell/nav/nav_dispatch.h"
#include "portal/shell/nav/nav_visibility.h"
#include "portal/shell/pages/view_host.h"

namespace {

using harrowport::ContainerHost;
using harrowport::GetAppContainer;
using harrowport::TAppMenuNode;

// The engine reads these when it starts (test runs only: root, offscreen).
const bool kHostNavEngineFlags = [] {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    return true;
}();

TAppMenuNode* HostNavChannel(menustest::NodeList& list, const std::string& id, const std::string& app,
                             const std::string& params) {
    TAppMenuNode* node = list.Add(id);
    node->SetWidth(80);
    node->SetHeight(30);
    // Selectable channels run through their selection event.
    node->ExecPropModel()->SetEventType(1);
    node->ExecPropModel()->SetAppCode(app);
    node->ExecPropModel()->SetParams(params);
    return node;
}

TAppMenuNode* HostNavMenuNode(TAppMenuNode* parent, const std::string& comment, const std::string& id, int level) {
    TAppMenuNode* n = parent->AddChild();
    n->SetID(id);
    n->SetComment(comment);
    n->SetDisplayName("名" + id);
    n->SetVisible(true);
    n->SetLevel(level);
    n->ExecPropModel()->SetEventType(1);
    n->ExecPropModel()->SetParams("own=" + id + ";");
    return n;
}

std::string HostMenuViewNode(const std::string& id, const std::string& name, const std::string& params);

class MainFrameContainerHostTest : public frametest::FrameFixture, protected apptest::MainWindowUnderTest {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        edition_ = basalt::GetAppVerTypeCode();
        navHooks_ = harrowport::GetNavContainerHooks();
        WireWindow(dir_.file("rt"));
        harrowport::SetTreeFuncWaitMs(0);
    }
    void TearDown() override {
        UnwireWindow();
        harrowport::SetTreeFuncWaitMs(2000);
        basalt::SetAppVerTypeCode(edition_);
        harrowport::SetNavContainerHooks(navHooks_);
        basalt::SetMicroPortalInfo(std::nullopt);
        if (keelhub_) basalt::TakeBackMessagePresenter(this);
        FrameFixture::TearDown();
    }
    menubar::TMenuBar* ChannelBar() { return Banner()->GetNavigatorChannelBar(); }
    menubar::TMenuBar* LeftBar() { return dynamic_cast<harrowport::TLeftMenuArea*>(Frame().LeftMenu)->mnbrLeftMenu; }
    // Two channels of two applications and the "more" button, in the banner.
    void LoadChannels() {
        nav_.channel = std::make_unique<menustest::NodeList>();
        HostNavChannel(*nav_.channel, "CH-DECL", "VZ", "childViewID=c1;funccode=VZ-RUN;");
        HostNavChannel(*nav_.channel, "CH-PAY", "02", "MenuBarTitle=缴款;");
        nav_.channel->more->SetID("ORVIX-NAVMORE");
        nav_.toolbar = std::make_unique<menustest::NodeList>();
        Frame();
        ASSERT_TRUE(harrowport::MainFrameNavBarSink(&nav_, dir_.str() + "/"));
    }
    // Records the parameters each channel button carries when it is selected.
    void RecordChannelSelections() {
        menubar::TQoxMenus& menus = ChannelBar()->Menus();
        for (int i = 0; i < menus.Count(); ++i)
            menus.Items(i)->OnSelected = [this](menubar::TQoxMenuItem* item, bool&) {
                harrowport::TQoxNavMenuItem* nav = harrowport::TQoxNavMenuItem::Of(item);
                runs_.push_back(item->Name() + "[" + (nav && nav->Fill().data ? nav->Fill().data->GetParams() : "") +
                                "]");
            };
    }
    // The left menu: "a|M1" with the child "b|M2", and the leaf "c|M3"; the
    // selection records the item's parameters at that moment.
    void LoadLeftMenu(TAppMenuNode& root) {
        Frame();
        TAppMenuNode* m1 = HostNavMenuNode(&root, "a", "M1", 1);
        HostNavMenuNode(m1, "b", "M2", 2);
        HostNavMenuNode(&root, "c", "M3", 1);
        harrowport::TMenuViewPresenter* p = harrowport::GetMenuViewPresenter();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->MenuBar(), LeftBar());
        p->vCurAppMenuRoot = &root;
        p->OnMenuSelect = [this](menubar::TQoxMenuItem* item, bool&) {
            auto* data = dynamic_cast<harrowport::TLeftMenuItemData*>(item->Data());
            runs_.push_back(item->Name() + "[" + (data ? data->Params : "") + "]");
        };
        ASSERT_TRUE(p->LoadMenuView(nullptr));
    }
    // The portal's record with Keelhub as the module of its main view (with
    // the main view's extra settings).
    // The portal's installation with the module library and one channel,
    // "home", whose menu holds a welcome page and the channel's own entry.
    void WriteHomeChannelInstallation() {
        std::filesystem::create_directories(dir_.file("Modules"));
        std::filesystem::create_symlink(testkit::DistDir() + "/Modules/Keelhub.so", dir_.file("Modules/Keelhub.so"));
        WritePortalInstallation("<CHILDVIEWCONFIG>Views\\channels.xml</CHILDVIEWCONFIG>");
        Enciphered("AppComs/Main/Views/channels.xml",
                   "<channels><channel><id>home</id><view_module>01099</view_module><display_type>WIN</display_type>"
                   "<exportname_init>InitSubApp</exportname_init><menucfg>Views/menus_home.xml</menucfg></channel>"
                   "</channels>");
        Enciphered("AppComs/Main/Views/menus_home.xml",
                   "<m><default><visible>true</visible></default><menus>" +
                       HostMenuViewNode("w1", "欢迎页", "<param><name>isshowview</name><value>1</value></param>") +
                       HostMenuViewNode("w2", "首页频道", "<param><name>childViewID</name><value>home</value></param>") +
                       "</menus></m>");
    }
    void WritePortalInstallation(const std::string& mainViewExtra = {}) {
        keelhub_ = winsys::LoadModule(testkit::DistDir() + "/Modules/Keelhub.so");
        ASSERT_NE(keelhub_, nullptr);
        basalt::SetMessagePresenter(
            {[](int, const std::string&, const std::string&, int) { return 6; }, nullptr, this});
        Enciphered("AppComs/Main/application.app",
                   "<?xml version=\"1.0\"?><APPLICATION><MAINAPP><APPNAME>Harrowport</APPNAME>"
                   "<APPFRAMECODE>A01</APPFRAMECODE><BASEAPPCONFIG>Mirova.app</BASEAPPCONFIG><VERSION>V3.10.0"
                   "</VERSION></MAINAPP></APPLICATION>");
        Enciphered("AppComs/Main/Mirova.app",
                   frametest::AppFile(
                       "02", "<SUBAPPNAME>门户</SUBAPPNAME><PRODUCTCODE>P02</PRODUCTCODE><VERSION>3.1.0.5</VERSION>"
                             "<ROOTPATH>AppComs\\Main</ROOTPATH><MICROPORTAL>1</MICROPORTAL><ENABLE>1</ENABLE>"
                             "<VISIBLE>1</VISIBLE><FUNCONFIG>Funcs\\MirovaFunc.fnc</FUNCONFIG>"
                             "<MAINVIEW><MODULECODE>01099</MODULECODE><DISPLAYTYPE>WIN</DISPLAYTYPE>" +
                                 mainViewExtra +
                                 "</MAINVIEW>"
                                 "<MODULES><MODULE><MODULECODE>01099</MODULECODE><DLL_NAME>" +
                                 testkit::DistDir() + "/Modules/Keelhub.so</DLL_NAME></MODULE></MODULES>"));
        Enciphered("AppComs/Main/Funcs/MirovaFunc.fnc",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FUNCTIONS><FUNCTION><CODE>02-WELCOME</CODE>"
                   "<FUNC_NAME></FUNC_NAME><DISPLAY>欢迎</DISPLAY><MODULECODE>01099</MODULECODE></FUNCTION>"
                   "</FUNCTIONS>");
        std::string error;
        ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
        ASSERT_TRUE(GetAppContainer().LoadAppContainerInfo("", error)) << error;
        ASSERT_TRUE(GetAppContainer().LoadSubAppInfo(error)) << error;
    }

    menustest::Navigator nav_;
    std::vector<std::string> runs_;
    std::string edition_;
    harrowport::NavContainerHooks navHooks_;
    winsys::ModuleHandle keelhub_ = nullptr;
};

TEST_F(MainFrameContainerHostTest, ChannelButtonsReachTheContainerWithIdsCaptionsAndParameters) {
    LoadChannels();
    const harrowport::TContainerNavItems items = ContainerHost().channelItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->ID(), "CH-DECL");
    EXPECT_EQ(items[0]->Caption(), "CH-DECL");
    ASSERT_TRUE(items[0]->HasExecProps());
    EXPECT_EQ(portal::GetFuncParamsValue(items[0]->Params(), "childViewID"), "c1");
    EXPECT_EQ(items[1]->ID(), "CH-PAY");
    EXPECT_EQ(items[2]->ID(), "ORVIX-NAVMORE");
    // The parameters written through the item are the button's own.
    items[1]->SetParams("MenuBarTitle=新;");
    auto* nav = harrowport::TQoxNavMenuItem::Of(ChannelBar()->Menus().Items(1));
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->Fill().data->GetParams(), "MenuBarTitle=新;");
    items[0]->SetVisible(false);
    EXPECT_FALSE(ChannelBar()->Menus().Items(0)->Visible());
    EXPECT_FALSE(items[0]->Visible());
}

TEST_F(MainFrameContainerHostTest, AChannelIsFoundAndSelectedByApplicationAndViewWithoutRunningIt) {
    LoadChannels();
    RecordChannelSelections();
    const struct {
        const char* app;
        const char* id;
        int selected;  // index of the channel that ends selected, -1 none
    } cases[] = {
        {"VZ", "c1", 0},       // application and child view
        {"vz", "C1", 0},       // case ignored
        {"QQ", "VZ-RUN", 0},   // its funccode
        {"02", "", 1},         // the application's channel without a child view
        {"VZ", "c2", -1},      // nothing matches
    };
    for (const auto& c : cases) {
        ContainerHost().clearChannelSelection();
        ContainerHost().selectChannel(c.app, c.id);
        menubar::TQoxMenus& menus = ChannelBar()->Menus();
        for (int i = 0; i < menus.Count(); ++i)
            EXPECT_EQ(menus.Items(i)->Selected(), i == c.selected) << c.app << "/" << c.id << " item " << i;
    }
    EXPECT_TRUE(runs_.empty()) << "selecting a channel for a shown view does not start it";

    // The channel's parameters carry its caption as menu title.
    const std::string params = ContainerHost().channelParams("02", "");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "MenuBarTitle"), "缴款");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "MenuTitle"), "CH-PAY");
    EXPECT_EQ(ContainerHost().channelParams("VZ", "nope"), "");
}

TEST_F(MainFrameContainerHostTest, AMenuPathClicksTheRealChannelAndLeftMenuItemsWithTheirExternalParameter) {
    LoadChannels();
    RecordChannelSelections();
    TAppMenuNode root;
    LoadLeftMenu(root);
    std::string params = "CH-DECL=c;M1=m1;M2=m2;";
    EXPECT_EQ(GetAppContainer().RunDiffAppFuncByMenuPath("", "", params, "CH-DECL|M1|M2"), 0);
    ASSERT_EQ(runs_.size(), 3u);
    EXPECT_EQ(runs_[0], "CH-DECL[childViewID=c1;funccode=VZ-RUN;ExternalParam=c;NoCTRLBusy=1]");
    EXPECT_EQ(portal::GetFuncParamsValue(runs_[1], "ExternalParam"), "m1") << runs_[1];
    EXPECT_EQ(runs_[1].rfind("a|M1[", 0), 0u) << runs_[1];
    EXPECT_EQ(portal::GetFuncParamsValue(runs_[2], "ExternalParam"), "m2") << runs_[2];
    EXPECT_EQ(runs_[2].rfind("b|M2[", 0), 0u) << runs_[2];
    EXPECT_TRUE(ChannelBar()->Menus().Items(0)->Selected());
    // Each item gets its own parameters back after its click.
    const harrowport::TContainerNavItems menu = ContainerHost().leftMenuItems();
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(portal::GetFuncParamsValue(menu[0]->Params(), "ExternalParam"), "");
    EXPECT_EQ(portal::GetFuncParamsValue(ContainerHost().channelItems()[0]->Params(), "ExternalParam"), "");

    // A menu that is not there stops the walk after the channel.
    runs_.clear();
    ContainerHost().clearChannelSelection();
    params = "CH-PAY=p;";
    EXPECT_EQ(GetAppContainer().RunDiffAppFuncByMenuPath("", "", params, "CH-PAY|NOPE"), -1);
    ASSERT_EQ(runs_.size(), 1u);
    EXPECT_EQ(runs_[0].rfind("CH-PAY[", 0), 0u);
}

TEST_F(MainFrameContainerHostTest, AnExecutionRequestWithAMenuPathWalksTheRealBannerAndLeftMenu) {
    LoadChannels();
    RecordChannelSelections();
    TAppMenuNode root;
    LoadLeftMenu(root);
    GetAppContainer();  // the container's routines for the window
    // Copy-data 1360 of a module: the function its menu path leads to.
    const std::string request = "AppCode=VZ;FunCode=VZ-RUN;lookForPath=1;menuPath=CH-DECL|M1;M1=m1;";
    EXPECT_EQ(Frame().HandleCopyData(1360, request, ::getpid(), ::getuid()), 0);
    ASSERT_EQ(runs_.size(), 2u);
    EXPECT_EQ(runs_[0].rfind("CH-DECL[", 0), 0u) << runs_[0];
    EXPECT_EQ(portal::GetFuncParamsValue(runs_[1], "ExternalParam"), "m1") << runs_[1];
    // A relocation with a path (start parameters of another program) goes
    // the same way.
    runs_.clear();
    ContainerHost().clearChannelSelection();
    Frame().DoLocateOperation("Appcode=VZ;funcode=VZ-RUN;lookForPath=1;menuPath=CH-DECL|M1|M2;");
    EXPECT_EQ(runs_.size(), 3u);
}

TEST_F(MainFrameContainerHostTest, AChannelViewShowsItsViewAndTitlesTheLeftMenuAndItsTab) {
    WritePortalInstallation();
    nav_.channel = std::make_unique<menustest::NodeList>();
    HostNavChannel(*nav_.channel, "CH-HOME", "02", "MenuBarTitle=办税首页;MenuBarTitleLeftMargin=40;");
    nav_.toolbar = std::make_unique<menustest::NodeList>();
    Frame();
    ASSERT_TRUE(harrowport::MainFrameNavBarSink(&nav_, dir_.str() + "/"));
    QImage logo(24, 24, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    const std::string logoFile = basalt::GetSubAppPath("02") + "toplogo.png";
    ASSERT_TRUE(logo.save(QString::fromStdString(winsys::ToNativePath(logoFile)), "PNG")) << logoFile;

    std::string params = "isshowview=1;TopLogoImg=toplogo.png;";
    ASSERT_EQ(GetAppContainer().SwitchChannelView("02", params), 0) << params;
    // The portal's main view shows in the home page, which keeps its caption.
    const int tab = Frame().IndexOfTabCode("02");
    ASSERT_EQ(tab, 0) << "the view is hosted in the home page";
    EXPECT_EQ(Frame().FormTabs()[tab]->Caption, "办税首页");
    EXPECT_EQ(Frame().pcWindows->tabText(0).toStdString(), "首页");
    auto* area = dynamic_cast<harrowport::TLeftMenuArea*>(Frame().LeftMenu);
    EXPECT_EQ(area->lblMenuCaption->text().toStdString(), "办税首页");
    EXPECT_EQ(area->lblMenuCaption->x(), 40);
    EXPECT_EQ(ContainerHost().menuBarTitle(), "办税首页");
    EXPECT_EQ(area->imgMenuLog->Picture().width(), 24);

    // A caption of the call wins over the channel's title.
    params = "isshowview=1;MenuCaption=我的首页;";
    ASSERT_EQ(GetAppContainer().SwitchChannelView("02", params), 0);
    EXPECT_EQ(area->lblMenuCaption->text().toStdString(), "我的首页");
    EXPECT_EQ(Frame().FormTabs()[Frame().IndexOfTabCode("02")]->Caption, "我的首页");
    EXPECT_TRUE(harrowport::FreeSubAppViews());
}

// A function's form went in as a view under "01010|01-04-01-00", so neither
// the left menu (whose entries carry the function code) nor the current
// function code knew it; it keeps its code now, views keep theirs.
TEST_F(MainFrameContainerHostTest, AFunctionsFormTabCarriesTheFunctionCodeAndAViewsTheApplicationAndView) {
    WritePortalInstallation();
    Frame();
    const harrowport::TContainerHost& host = ContainerHost();
    ASSERT_TRUE(host.addFuncFormTab && host.addViewTab && host.activateFormTab);
    QWidget* func = new QWidget;
    ASSERT_TRUE(host.addFuncFormTab("01010-01-04-01-00", "网络参数设置", func, 0));
    EXPECT_GE(Frame().IndexOfTabCode("01010-01-04-01-00"), 1);
    EXPECT_EQ(Frame().IndexOfTabCode("01010|01-04-01-00"), -1);
    EXPECT_EQ(Frame().CurFuncCode(), "01010-01-04-01-00");
    // Each comes forward by the key the container keeps.
    ASSERT_TRUE(host.activateFormTab("01010-01-04-01-00", 0));
    EXPECT_EQ(Frame().CurFuncCode(), "01010-01-04-01-00");
    ASSERT_TRUE(host.addViewTab("VZ-VIEW1", "视图", new QWidget, 0));
    EXPECT_GE(Frame().IndexOfTabCode("VZ|VIEW1"), 1);
    ASSERT_TRUE(host.activateFormTab("VZ-VIEW1", 0));
    EXPECT_EQ(Frame().CurFuncCode(), "VZ|VIEW1");
}

TEST_F(MainFrameContainerHostTest, RefillingTheChannelsFollowsTheBannersNavigator) {
    LoadChannels();
    HostNavChannel(*nav_.channel, "CH-NEW", "VZ", "");
    ContainerHost().refillChannels();
    EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"CH-DECL", "CH-PAY", "CH-NEW", "ORVIX-NAVMORE"}));
}

TEST_F(MainFrameContainerHostTest, TheChannelRefreshAfterAnInstallationAppliesTheChannelRules) {
    SeedMicroPortalNavigator(
        dir_, R"(<navigator><channel_panel><default><visible>true</visible></default><buttons>)"
              R"(<node><id>CH-DECL</id><displayname>申报</displayname><visible>true</visible></node>)"
              R"(<node><id>CH-AGENT</id><displayname>代理</displayname><visible>true</visible><execprop>)"
              R"(<appcode>VZ</appcode><params><param><name>AppTypeVer</name><value>agency</value></param></params>)"
              R"(</execprop></node></buttons></channel_panel></navigator>)");
    // "VZ" is offered but not installed; the edition is not the agency one.
    bool installed = false;
    harrowport::NavContainerHooks hooks;
    hooks.needAppTobeInstalled = [&installed](const std::string& app) { return app == "VZ" && !installed; };
    harrowport::SetNavContainerHooks(hooks);
    basalt::SetAppVerTypeCode("10");
    Frame();
    ASSERT_TRUE(harrowport::LoadAppNavBarView());
    ASSERT_GE(ChannelBar()->Menus().Count(), 2);
    ASSERT_EQ(ChannelBar()->Menus().Items(1)->Name(), "CH-AGENT");
    EXPECT_TRUE(ChannelBar()->Menus().Items(1)->Visible()) << "an application to install stays reachable";

    // Once installed, its channel follows its own rules: not this edition.
    installed = true;
    ASSERT_TRUE(GetAppContainer().FastRefreshAppNavBar());
    ASSERT_GE(ChannelBar()->Menus().Count(), 2);
    EXPECT_EQ(ChannelBar()->Menus().Items(0)->Name(), "CH-DECL");
    EXPECT_EQ(ChannelBar()->Menus().Items(1)->Name(), "CH-AGENT");
    EXPECT_TRUE(ChannelBar()->Menus().Items(0)->Visible());
    EXPECT_FALSE(ChannelBar()->Menus().Items(1)->Visible());
}

TEST_F(MainFrameContainerHostTest, TheProgramsChannelRulesAskTheDeploymentStateAndTheContainer) {
    const harrowport::NavContainerHooks hooks = harrowport::GetNavContainerHooks();
    ASSERT_TRUE(hooks.needAppTobeInstalled && hooks.executeDiffAppsFunc) << "the program installs both";
    // An application nobody offers needs no installation.
    EXPECT_FALSE(hooks.needAppTobeInstalled("ZZ"));
    // A function that answers the question runs in the container, which
    // tells why a code it does not know ran nothing.
    std::string params;
    EXPECT_EQ(hooks.executeDiffAppsFunc("", "99100-00-00-00-00", params), -1);
    EXPECT_NE(portal::GetFuncParamsValue(params, "ExecuteMsg"), "") << params;
}

TEST_F(MainFrameContainerHostTest, TheRuntimesSimpleMenuMakerAnswersFromTheContainer) {
    orvix::TAbstractSimpleMenuMaker* maker = orvix::SimpleMenuMaker();
    ASSERT_EQ(maker, &harrowport::GetSimpleMenuMaker()) << "the program installs its maker in the runtime";
    // The channels are the container's own answer, not "not provided".
    std::string fromContainer, fromMaker;
    const bool containerAnswered = harrowport::GetAppContainer().GetChannelJson(fromContainer);
    EXPECT_EQ(maker->GetChannelsJson("", fromMaker), containerAnswered);
    EXPECT_EQ(fromMaker, fromContainer);
    // An application the container does not know has no menu.
    std::string menu = "unset";
    maker->MakeMenuJson("ZZ", "ZZ", menu);
    EXPECT_EQ(menu, "[]");
}

TEST_F(MainFrameContainerHostTest, TheProgramsWebPageEntriesAskTheBrowsersVersionAndOpenOnlyWebAddressesOutside) {
    const harrowport::TContainerHost& host = ContainerHost();
    ASSERT_TRUE(host.openInDefaultBrowser && host.ieMajorVersion) << "the program installs both";
    testkit::ScratchDir registry;
    const char* old = std::getenv("CORVANE_REGISTRY_DIR");
    const std::string kept = old ? old : "";
    setenv("CORVANE_REGISTRY_DIR", registry.str().c_str(), 1);
    winsys::keystore::WriteString(winsys::Hive::LocalMachine, "Software\\Microsoft\\Internet Explorer\\Version Vector",
                                  "IE", "9.11.9600");
    const int version = host.ieMajorVersion();
    // Only a web address goes to the desktop's opener; nothing is started here.
    const bool opened = host.openInDefaultBrowser("file:///etc/passwd");
    if (old) setenv("CORVANE_REGISTRY_DIR", kept.c_str(), 1);
    else unsetenv("CORVANE_REGISTRY_DIR");
    EXPECT_EQ(version, 9);
    EXPECT_FALSE(opened);
}

TEST_F(MainFrameContainerHostTest, HeldItemsSurviveAMenusRebuildAndTheWindowGoing) {
    LoadChannels();
    auto root = std::make_unique<TAppMenuNode>();
    LoadLeftMenu(*root);
    const harrowport::TContainerNavItems channels = ContainerHost().channelItems();
    const harrowport::TContainerNavItems menu = ContainerHost().leftMenuItems();
    ASSERT_EQ(menu.size(), 2u);
    ASSERT_GE(menu[0]->ChildCount(), 1);
    std::shared_ptr<harrowport::TContainerNavItem> child;
    for (int i = 0; i < menu[0]->ChildCount(); ++i)
        if (menu[0]->Child(i)->ID() == "b|M2") child = menu[0]->Child(i);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->HasExecProps());

    // Both menus rebuilt with other entries; the old tree is gone.
    const std::unique_ptr<menustest::NodeList> before = std::move(nav_.channel);
    nav_.channel = std::make_unique<menustest::NodeList>();
    HostNavChannel(*nav_.channel, "CH-OTHER", "VZ", "");
    ASSERT_TRUE(harrowport::MainFrameNavBarSink(&nav_, dir_.str() + "/"));
    auto other = std::make_unique<TAppMenuNode>();
    HostNavMenuNode(other.get(), "z", "Z1", 1);
    harrowport::GetMenuViewPresenter()->vCurAppMenuRoot = other.get();
    ASSERT_TRUE(harrowport::GetMenuViewPresenter()->LoadMenuView(nullptr));
    root.reset();
    for (const auto& item : {channels[0], channels[1], menu[0], menu[1], child}) {
        EXPECT_FALSE(item->HasExecProps()) << item->ID();
        EXPECT_FALSE(item->Visible()) << item->ID();
        EXPECT_EQ(item->Params(), "") << item->ID();
        EXPECT_EQ(item->ChildCount(), 0) << item->ID();
        EXPECT_EQ(item->Child(0), nullptr) << item->ID();
        item->SetParams("x=1;");
        item->SetVisible(true);
        item->Click();
    }
    EXPECT_EQ(channels[0]->ID(), "CH-DECL");
    EXPECT_TRUE(runs_.empty());
    EXPECT_EQ(ChannelNames().front(), "CH-OTHER");

    // A held item whose entry was made again under the same name at the same
    // place finds the new entry.
    const harrowport::TContainerNavItems now = ContainerHost().channelItems();
    ASSERT_TRUE(harrowport::MainFrameNavBarSink(&nav_, dir_.str() + "/"));
    EXPECT_TRUE(now[0]->HasExecProps());
    EXPECT_EQ(now[0]->ID(), "CH-OTHER");

    // The window goes: every held item answers "gone".
    frame_.reset();
    EXPECT_FALSE(now[0]->HasExecProps());
    EXPECT_FALSE(now[0]->Visible());
    now[0]->Click();
    EXPECT_TRUE(ContainerHost().channelItems().empty());
}

TEST_F(MainFrameContainerHostTest, TheNavigationSwitchOfTheWindowAlsoHoldsTheContainersSelections) {
    Frame();
    const struct {
        const char* how;
        std::function<void()> act;
        bool enabled;
    } steps[] = {
        {"a module turns navigation off",
         [this] { Frame().HandleCopyData(3074, "enable=0;", static_cast<int>(::getpid()), ::getuid()); }, false},
        // A refused entry into an application turns it on again.
        {"the container turns it on", [] { ContainerHost().setNavigationEnabled(true); }, true},
        {"off once more", [] { ContainerHost().setNavigationEnabled(false); }, false},
        {"a module turns it on",
         [this] { Frame().HandleCopyData(3074, "", static_cast<int>(::getpid()), ::getuid()); }, true},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(Frame().LeftMenuEnabled, step.enabled) << step.how;
        EXPECT_EQ(Frame().pnl_ListBox->isEnabled(), step.enabled) << step.how;
        EXPECT_EQ(harrowport::ContainerNavigationEnabled(), step.enabled) << step.how;
    }
}

TEST_F(MainFrameContainerHostTest, ARequestWithMenuSelectSelectsTheFunctionsLeftMenuItemOnceItRan) {
    TAppMenuNode root;
    Frame();
    TAppMenuNode* group = HostNavMenuNode(&root, "g", "G1NOFUNC", 1);
    HostNavMenuNode(group, "x", "VZ-X", 2)->ExecPropModel()->SetParams("funccode=VZ-X;");
    HostNavMenuNode(&root, "y", "VZ-Y", 1)->ExecPropModel()->SetParams("funccode=VZ-Y;");
    harrowport::TMenuViewPresenter* p = harrowport::GetMenuViewPresenter();
    ASSERT_NE(p, nullptr);
    p->vCurAppMenuRoot = &root;
    // Selecting an item here only marks it.
    p->OnMenuSelect = [](menubar::TQoxMenuItem*, bool&) {};
    ASSERT_TRUE(p->LoadMenuView(nullptr));
    const harrowport::TViewHostCallbacks saved = harrowport::GetViewHostCallbacks();
    harrowport::TViewHostCallbacks cb = saved;
    cb.executeFuncCode = [](const std::string& code, std::string&) { return code == "VZ-NONE" ? -1 : 0; };
    harrowport::SetViewHostCallbacks(cb);
    auto selected = [this] {
        std::vector<std::string> names;
        std::function<void(menubar::TQoxMenus&)> walk = [&](menubar::TQoxMenus& menus) {
            for (int i = 0; i < menus.Count(); ++i) {
                if (menus.Items(i)->Selected()) names.push_back(menus.Items(i)->Name());
                walk(menus.Items(i)->SubMenus());
            }
        };
        walk(LeftBar()->Menus());
        return names;
    };
    const struct {
        const char* request;
        std::vector<std::string> selected;
    } cases[] = {
        {"AppCode=VZ;FunCode=VZ-X;MenuSelect=1;", {"x|VZ-X"}},
        {"AppCode=VZ;FunCode=VZ-Y;MenuSelect=1;", {"y|VZ-Y"}},
        // Without the switch, or when the function did not run, the
        // selection stays.
        {"AppCode=VZ;FunCode=VZ-X;", {"y|VZ-Y"}},
        {"AppCode=VZ;FunCode=VZ-NONE;MenuSelect=1;", {"y|VZ-Y"}},
    };
    for (const auto& c : cases) {
        Frame().HandleCopyData(1360, c.request, static_cast<int>(::getpid()), ::getuid());
        EXPECT_EQ(selected(), c.selected) << c.request;
    }
    // A relocation to the function does the same.
    Frame().DoLocateOperation("Appcode=VZ;funcode=VZ-X;MenuSelect=1;");
    EXPECT_EQ(selected(), std::vector<std::string>{"x|VZ-X"});
    harrowport::SetViewHostCallbacks(saved);
    p->vCurAppMenuRoot = nullptr;
}

TEST_F(MainFrameContainerHostTest, WithoutAMainWindowTheRoutinesAnswerNothing) {
    const harrowport::TContainerHost& host = ContainerHost();
    ASSERT_TRUE(host.channelItems && host.leftMenuItems && host.lockChannels && host.checkChannelVisible &&
                host.refillChannels && host.clearChannelSelection && host.selectChannel && host.channelParams &&
                host.setMenuBarTitle && host.menuBarTitle && host.setMenuBarPicture && host.setFormTabCaption &&
                host.clearDelayMenuMsgs && host.sendAgentFunction && host.processMessages && host.setNavigationEnabled)
        << "the program installs every banner and left-menu routine";
    ASSERT_TRUE(host.addViewTab && host.tabCount) << "the hosted-view routines stay";
    EXPECT_TRUE(host.channelItems().empty());
    EXPECT_TRUE(host.leftMenuItems().empty());
    EXPECT_FALSE(host.checkChannelVisible(nullptr));
    EXPECT_EQ(host.channelParams("02", ""), "");
    EXPECT_EQ(host.menuBarTitle(), "");
    EXPECT_FALSE(host.setMenuBarPicture(dir_.file("none.png")));
    host.lockChannels(true);
    host.lockChannels(false);
    host.refillChannels();
    host.clearChannelSelection();
    host.selectChannel("02", "");
    host.setMenuBarTitle("标题", 10);
    host.setFormTabCaption("02", "标题");
    host.clearDelayMenuMsgs();
    host.sendAgentFunction("AntId=7;");
    host.processMessages();
    host.setNavigationEnabled(true);
    std::string params;
    EXPECT_EQ(GetAppContainer().RunDiffAppFuncByMenuPath("", "", params, "CH-DECL|M1"), -1);
}

// The titles of the real left menu's top items and, after "/", of the first
// item's sub-items.
std::vector<std::string> HostMenuViewTitles(menubar::TMenuBar* bar) {
    std::vector<std::string> titles;
    for (int i = 0; i < bar->Menus().Count(); ++i) titles.push_back(bar->Menus().Items(i)->Title());
    return titles;
}

std::string HostMenuViewNode(const std::string& id, const std::string& name, const std::string& params) {
    return "<node><id>" + id + "</id><displayname>" + name +
           "</displayname><execprop><eventtype>1</eventtype><apptype>0</apptype><appcode>02</appcode>"
           "<execmode>0</execmode><params>" + params + "</params></execprop></node>";
}

TEST_F(MainFrameContainerHostTest, ASwitchedInViewFillsTheRealLeftMenuWhoseItemsRunTheirEntries) {
    // The view-model library is the installation's module library.
    WriteHomeChannelInstallation();
    Frame();
    std::string params;
    bool switched = false;
    ASSERT_TRUE(GetAppContainer().SwitchChildView("02", "home", params, switched));
    ASSERT_TRUE(switched);
    EXPECT_EQ(HostMenuViewTitles(LeftBar()), (std::vector<std::string>{"欢迎页", "首页频道"}));
    EXPECT_GT(Frame().IndexOfTabCode("02|home"), 0);
    ASSERT_FALSE(GetAppContainer().AppTitle().empty());
    EXPECT_EQ(Frame().windowTitle().toStdString(), GetAppContainer().AppTitle());

    // The first item shows the application's main view in the home page.
    ASSERT_LT(Frame().IndexOfTabCode("02"), 0);
    LeftBar()->Menus().Items(0)->Click();
    EXPECT_EQ(Frame().IndexOfTabCode("02"), 0) << "the item's entry ran through the container";
    EXPECT_FALSE(GetAppContainer().IsBusy());

    // The second switches to the same channel again from inside its own
    // handler: the menu is rebuilt once that handler is done.
    LeftBar()->Menus().Items(1)->Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(HostMenuViewTitles(LeftBar()), (std::vector<std::string>{"欢迎页", "首页频道"}));
    EXPECT_EQ(harrowport::GetMenuViewPresenter()->vCurAppMenuRoot,
              GetAppContainer().FindSubAppView("02", "home")->MenuRoot());

    // Views freed (company change, re-login) take their menu with them.
    EXPECT_TRUE(harrowport::FreeSubAppViews());
    GetAppContainer().FreeSubAppViewHash();
    QCoreApplication::processEvents();
    EXPECT_EQ(harrowport::GetMenuViewPresenter()->vCurAppMenuRoot, nullptr);
    EXPECT_EQ(LeftBar()->Menus().Count(), 0);
}

// A click on an item of the real menu bar, as the mouse gives it.
void HostMenuClick(menubar::TMenuBar* bar, menubar::TQoxMenuItem* item) {
    bar->Render();
    const vcl::TRect& r = item->ItemRect();
    ASSERT_GT(r.Width(), 0) << item->Name();
    const QPointF at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    for (auto type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, bar->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
}

TAppMenuNode* HostMenuEntry(TAppMenuNode* root, const std::string& id, const std::string& params) {
    TAppMenuNode* n = HostNavMenuNode(root, id, id, 1);
    n->ExecPropModel()->SetAppCode("02");
    n->ExecPropModel()->SetExecMode(1);
    n->ExecPropModel()->SetParams(params);
    return n;
}

// A left-menu entry whose function fails leaves the entry chosen before
// selected and its own unselected; while it ran the window took no input,
// and a channel's entry took the channel bar's too; afterwards both take it
// again.
TEST_F(MainFrameContainerHostTest, ALeftMenuEntryThatFailsGivesTheSelectionBackAndTheWindowItsInput) {
    WritePortalInstallation();
    LoadChannels();
    std::vector<std::string> whileRunning;
    harrowport::TContainerHost host = ContainerHost();
    ASSERT_TRUE(host.setMainWindowEnabled && host.setChannelBarEnabled && host.applyClientBorder);
    host.setMainWindowEnabled = [&, set = host.setMainWindowEnabled](bool on) {
        set(on);
        if (!on) whileRunning.push_back(Frame().isEnabled() ? "window takes input" : "window off");
    };
    host.setChannelBarEnabled = [&, set = host.setChannelBarEnabled](bool on) {
        set(on);
        if (!on) whileRunning.push_back(ChannelBar()->isEnabled() ? "channels take input" : "channels off");
    };
    harrowport::SetContainerHost(host);
    TAppMenuNode root;
    HostMenuEntry(&root, "welcome", "funccode=02-WELCOME;");
    HostMenuEntry(&root, "missing", "funccode=02-MISSING;");
    ASSERT_TRUE(ContainerHost().loadLeftMenu(basalt::GetSubAppPath("02"), &root, &harrowport::SubAppMenuSelect,
                                             &harrowport::SubAppMenuClick));
    QCoreApplication::processEvents();
    menubar::TQoxMenus& menus = LeftBar()->Menus();
    ASSERT_EQ(menus.Count(), 2);
    HostMenuClick(LeftBar(), menus.Items(0));
    ASSERT_TRUE(menus.Items(0)->Selected());
    EXPECT_EQ(whileRunning, std::vector<std::string>{"window off"});

    whileRunning.clear();
    HostMenuClick(LeftBar(), menus.Items(1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(menus.Items(0)->Selected()) << "the entry chosen before is selected again";
    EXPECT_FALSE(menus.Items(1)->Selected());
    EXPECT_EQ(whileRunning, std::vector<std::string>{"window off"});
    EXPECT_TRUE(Frame().isEnabled());
    EXPECT_FALSE(GetAppContainer().IsBusy());

    // A channel whose application is not installed: refused, the bar back.
    whileRunning.clear();
    HostMenuClick(ChannelBar(), ChannelBar()->Menus().Items(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(whileRunning, (std::vector<std::string>{"window off", "channels off"}));
    EXPECT_TRUE(ChannelBar()->isEnabled());
    EXPECT_TRUE(Frame().isEnabled());
    EXPECT_TRUE(menus.Items(0)->Selected()) << "a channel leaves the left menu's selection alone";
    harrowport::GetMenuViewPresenter()->vCurAppMenuRoot = nullptr;
    GetAppContainer().LastSelectedMenuItem.reset();
}

// An entry that includes its sub-application's menu shows it below itself
// in the real left menu once clicked; the channel's icon heads the menu.
TEST_F(MainFrameContainerHostTest, AnEntryTakesInItsApplicationsMenuAndAChannelsIconHeadsTheMenu) {
    WriteHomeChannelInstallation();
    LoadChannels();
    TAppMenuNode root;
    TAppMenuNode* entry = HostNavMenuNode(&root, "portal", "PORTAL", 1);
    entry->ExecPropModel()->SetAppCode("02");
    entry->ExecPropModel()->SetParams("include_appmenu=1;childViewID=home;NeedShowChannelView=0;");
    ASSERT_TRUE(ContainerHost().loadLeftMenu(basalt::GetSubAppPath("02"), &root, &harrowport::SubAppMenuSelect,
                                             &harrowport::SubAppMenuClick));
    QCoreApplication::processEvents();
    // The entries below the item that show (a placeholder until the first click).
    auto below = [this] {
        std::vector<std::string> shown;
        menubar::TQoxMenus& sub = LeftBar()->Menus().Items(0)->SubMenus();
        for (int i = 0; i < sub.Count(); ++i)
            if (sub.Items(i)->Visible())
                shown.push_back(sub.Items(i)->Tag() == -1 ? "placeholder" : sub.Items(i)->Title());
        return shown;
    };
    ASSERT_EQ(below(), std::vector<std::string>{"placeholder"});
    HostMenuClick(LeftBar(), LeftBar()->Menus().Items(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(below(), (std::vector<std::string>{"欢迎页", "首页频道"}));
    EXPECT_EQ(entry->GetChildCount(), 2);

    // The channel of the portal with an icon of its own.
    menubar::TQoxMenuItem* channel = ChannelBar()->Menus().Items(1);
    QImage icon(20, 20, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    channel->Styles().NormalStyle().Icon().IconImage().Picture().SetImage(icon);
    HostMenuClick(ChannelBar(), channel);
    QCoreApplication::processEvents();
    auto* area = dynamic_cast<harrowport::TLeftMenuArea*>(Frame().LeftMenu);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->imgMenuLog->Picture(), icon);
    harrowport::GetMenuViewPresenter()->vCurAppMenuRoot = nullptr;
}

// The views' host form lies on the main window's client panel, filling it
// under the forms the panel shows, white and captioned as its modules
// expect; a view with a show export of its own shows it when activated;
// the form outlives the window, with the same handle.
TEST_F(MainFrameContainerHostTest, AViewWithAShowExportShowsTheHostFormOnTheClientPanel) {
    WritePortalInstallation();
    Frame();
    const winsys::HWND handle = harrowport::GetFrmViewHandle();
    QPointer<QWidget> form = harrowport::FindWidgetOfHandle(handle);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->objectName().toStdString(), "OrvixFrmView");
    EXPECT_EQ(form->windowTitle().toStdString(), "视图基类");
    EXPECT_EQ(form->font().family().toStdString(), "微软雅黑");
    EXPECT_EQ(form->font().pixelSize(), 12);
    auto* label = form->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "视图基类窗口");
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(form->parentWidget(), Frame().pnl_Client);
    EXPECT_EQ(form->geometry(), Frame().pnl_Client->contentsRect());

    // The portal's view names no show export: the form stays hidden.
    std::string params;
    ASSERT_EQ(harrowport::ExecuteFunction("02-WELCOME", params), 0);
    ASSERT_EQ(Frame().IndexOfTabCode("02"), 0);
    EXPECT_TRUE(form->isHidden());
    // Named, the activation shows it, under the view's own form.
    harrowport::TAppViewEntity* entity = GetAppContainer().GetAppViewEntity("02");
    ASSERT_NE(entity, nullptr);
    entity->ShowExportName = "ShowFrmView";
    params.clear();
    ASSERT_EQ(harrowport::ExecuteFunction("02-WELCOME", params), 0);
    EXPECT_TRUE(form->isVisible());
    QWidget* home = Frame().FormTabs()[0]->Form;
    ASSERT_NE(home, nullptr);
    QWidget* top = Frame().pnl_Client->childAt(Frame().pnl_Client->rect().center());
    EXPECT_TRUE(top == home || home->isAncestorOf(top)) << "the view's form lies over the host form";
    Frame().resize(Frame().width() + 40, Frame().height() + 30);
    QApplication::processEvents();
    EXPECT_EQ(form->geometry(), Frame().pnl_Client->contentsRect());

    frame_.reset();
    ASSERT_TRUE(form) << "the host form outlives the main window";
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(harrowport::GetFrmViewHandle(), handle);
    EXPECT_EQ(harrowport::FindWidgetOfHandle(handle), form.data());
}

TEST_F(MainFrameContainerHostTest, SwitchingViewsHidesTheBrowserPanelOverTheBody) {
    Frame().pnlBroswer->show();
    ContainerHost().hideWebPageArea();
    EXPECT_TRUE(Frame().pnlBroswer->isHidden());
}

TEST_F(MainFrameContainerHostTest, WithoutAMainWindowTheViewRoutinesDoNothing) {
    const harrowport::TContainerHost& host = ContainerHost();
    ASSERT_TRUE(host.loadLeftMenu && host.dropLeftMenuRoot && host.setDelayMenuVisible && host.setToolBarsVisible &&
                host.setMainCaption);
    TAppMenuNode root;
    EXPECT_FALSE(host.loadLeftMenu("/", &root, &harrowport::SubAppMenuSelect, &harrowport::SubAppMenuClick));
    host.dropLeftMenuRoot(&root);
    host.setDelayMenuVisible("");
    host.setToolBarsVisible(false, false);
    host.setMainCaption("标题");
}

}  // namespace
