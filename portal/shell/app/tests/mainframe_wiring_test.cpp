// The program's side of the main window: the company request 1319 without a
// company changes nothing, the part after a company change frees the hosted
// views, refreshes the status line and keeps the new company's context,
// which 2311 puts back and 2304 switches to, the shared record follows the
// company, the function runner reports a missing
// container instead of success, and the exports answer without a banner or
// guide overlay.
#include <gtest/gtest.h>

#include "contracts/portal/function_nav.h"
#include "portal/shell/guide/fun_navigation.h"
#include "portal/shell/guide/main_guides.h"

#include "contracts/services/service_factory.h"
#include "contracts/services/service_protocol.h"
#include "contracts/services/ui_service.h"
#include "contracts/values/func_params.h"
#include "platform/tollbury/host_script.h"
#include "platform/winsys/module.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "portal/common/param_list.h"
#include "portal/shell/webgate/web_gate.h"
#include "platform/basalt/config.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"
#include "portal/shell/agent/agent_helper.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/qt_click.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "portal/shell/app/app_init_frame.h"
#include "portal/shell/app/mainframe_exports.h"
#include "portal/shell/dllwrap/base_dll.h"
#include "portal/shell/app/mainframe_wiring.h"
#include "portal/shell/app/portal_companies.h"
#include "platform/basalt/portal_side.h"
#include "portal/shell/splash/splash_status.h"
#include "portal/shell/bridge/login_flow.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/instance/orvix_share_memory.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/mainframe_env_update.h"
#include "portal/shell/frame/main_frame.h"
#include "portal/shell/frame/mainframe_form.h"
#include "platform/orvixlib/orvix_services.h"
#include "portal/shell/menus/banner_intf.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menubar_items.h"

namespace {

class MainFrameWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str() + "/");
        winsys::SetLogFolder(dir_.str() + "/Log");
        ::setenv("CORVANE_RUNTIME_DIR", dir_.file("rt").c_str(), 1);
        orvix::SetFrameAppCode("A01");
        harrowport::SetViewHostCallbacks({});
        harrowport::ClearCompanyContextCache();
        auto* company = basalt::GetCompanyInfoVO();
        company->setStringParameter("QYID", "7");
        company->setStringParameter("QYSBH", "91110108MA01C4HN0X");
        company->setStringParameter("QYMC", "样例公司");
    }
    void TearDown() override {
        frame_.reset();
        harrowport::GetAppFrameWork().SetMainFrame(nullptr);
        harrowport::SetViewHostCallbacks({});
        harrowport::SetMainFrameRequests({});
        basalt::SetFunctionRunner({});
        harrowport::SetMainFramePartMakers({});
        harrowport::SetMainFrameFactory({});
        for (const char* k : {"QYID", "QYSBH", "QYMC"}) basalt::GetCompanyInfoVO()->delParameter(k);
        ::unsetenv("CORVANE_RUNTIME_DIR");
    }
    harrowport::Tfrm_MainFrame& Frame() {
        if (!frame_) {
            frame_ = std::make_unique<harrowport::Tfrm_MainFrame>(harrowport::TMainFrameHooks{});
            harrowport::GetAppFrameWork().SetMainFrame(frame_.get());
        }
        return *frame_;
    }
    testkit::ScratchDir dir_;
    std::unique_ptr<harrowport::Tfrm_MainFrame> frame_;
};

TEST_F(MainFrameWiringTest, CompanyRequestWithoutQyidAnswersFalseAndChangesNothing) {
    harrowport::Tfrm_MainFrame& f = Frame();
    std::string error;
    ASSERT_TRUE(f.AddFormTab("F-1", new QWidget, "业务", false, error));
    harrowport::TMainFrameRequests r;
    r.companyContext = harrowport::MainFrameCompanyContext;
    harrowport::SetMainFrameRequests(r);
    for (const char* text : {"", "QYID=;ZXTDM=01;", "ZXTDM=01;NeedReload=1;"}) {
        EXPECT_EQ(f.HandleCopyData(1319, text, ::getpid(), ::getuid()), 0) << text;
        EXPECT_EQ(basalt::GetCompanyInfoVO()->getStringParameter("QYID", ""), "7");
        EXPECT_EQ(basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", ""), "91110108MA01C4HN0X");
        EXPECT_TRUE(f.IsTabOpen("F-1")) << text;
    }
}

TEST_F(MainFrameWiringTest, CompanyContextMarksAndQueriesWithoutATaxNumber) {
    struct Case {
        uintptr_t code;
        const char* text;
        intptr_t answer;
    } cases[] = {
        {2310, "Nsrsbh=111;SubAppCode=01;", -1}, {2309, "SubAppCode=01;", -1}, {2309, "Nsrsbh=111;SubAppCode=01;", 0},
        {2312, "", 0},                           {2305, "SubAppCode=01;", -1}, {2304, "Nsrsbh=;", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(harrowport::MainFrameCompanyContext(c.code, c.text), c.answer) << c.code;
    harrowport::SetSubAppCompanyInit("01", "111", true);
    EXPECT_EQ(harrowport::MainFrameCompanyContext(2310, "Nsrsbh=111;SubAppCode=01;"), 0);
    EXPECT_EQ(harrowport::MainFrameCompanyContext(2306, "nsrsbh=111;"), 0);
    EXPECT_EQ(harrowport::MainFrameCompanyContext(2310, "Nsrsbh=111;SubAppCode=01;"), -1);
}

TEST_F(MainFrameWiringTest, AfterACompanyChangeTheTabBrowserHostIsHidden) {
    Frame();
    QWidget host;
    host.show();
    harrowport::webgate::SetBrowseHost(&host);
    harrowport::AfterMainFrameCompanyChange();
    EXPECT_FALSE(host.isVisible());
    harrowport::webgate::SetBrowseHost(nullptr);
}

// The window the program makes hands its browser panel to the browse
// control (the tab browser's host), and a tab that comes forward hides it.
TEST_F(MainFrameWiringTest, TheBrowserPanelHostsTheTabBrowserAndATabChangeHidesIt) {
    harrowport::WireMainFrame();
    std::unique_ptr<harrowport::IMainFrameWindow> frame = harrowport::CreateMainFrame({});
    auto* f = dynamic_cast<harrowport::Tfrm_MainFrame*>(frame.get());
    ASSERT_NE(f, nullptr);
    f->pnlBroswer->show();
    harrowport::webgate::HideBrowser();
    EXPECT_TRUE(f->pnlBroswer->isHidden()) << "the panel is the tab browser's host";
    std::string error;
    f->pnlBroswer->show();  // as the tab browser shows its host
    ASSERT_TRUE(f->AddFormTab("F-1", new QWidget, "业务", false, error)) << error;
    EXPECT_TRUE(f->pnlBroswer->isHidden());
    f->pnlBroswer->show();
    ASSERT_TRUE(f->AddFormTab("F-2", new QWidget, "业务二", false, error)) << error;
    EXPECT_TRUE(f->pnlBroswer->isHidden());
    frame.reset();
    harrowport::webgate::HideBrowser();  // the host went with the window
}

TEST_F(MainFrameWiringTest, AfterACompanyChangeTheViewsAreFreedAndTheStatusLineRefreshed) {
    harrowport::Tfrm_MainFrame& f = Frame();
    std::string error;
    ASSERT_TRUE(f.AddFormTab("01|WELCOME", new QWidget, "欢迎", true, error));
    // Without the container's hook the views are skipped, the tabs still go.
    harrowport::AfterMainFrameCompanyChange();
    EXPECT_FALSE(f.IsTabOpen("01|WELCOME"));
    EXPECT_EQ(f.BottomCompanyText(), "当前操作企业：样例公司[91110108MA01C4HN0X]");

    int freed = 0;
    harrowport::TViewHostCallbacks cb;
    cb.freeSubAppViews = [&] { ++freed; };
    harrowport::SetViewHostCallbacks(cb);
    ASSERT_TRUE(f.AddFormTab("01|WELCOME", new QWidget, "欢迎", true, error));
    basalt::GetCompanyInfoVO()->setStringParameter("QYMC", "另一公司");
    harrowport::AfterMainFrameCompanyChange();
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(f.IsTabOpen("01|WELCOME"));
    EXPECT_EQ(f.BottomCompanyText(), "当前操作企业：另一公司[91110108MA01C4HN0X]");
}

// A company change by request (1319) reloads the page of the open web show
// form: its browser starts loading again and shows the new company's data.
TEST_F(MainFrameWiringTest, ACompanyChangeReloadsTheOpenWebShowPage) {
    dir_.write("page.html", "<html><head><title>页面</title></head><body>page</body></html>");
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    ASSERT_EQ(harrowport::webgate::ModuleWebShow(&parent, "file://" + dir_.file("page.html"), "", 0, ""), nullptr)
        << "a web show form, not an embedded browser";
    QObject* view = nullptr;
    for (QObject* o : parent.findChildren<QObject*>())
        if (o->inherits("QWebEngineView")) view = o;
    ASSERT_NE(view, nullptr) << "the web show form holds a browser";
    // The view's load signals, seen without the web engine's headers: each
    // starts a timer that runs far longer than the test.
    QTimer started, finished;
    started.setInterval(3600000);
    finished.setInterval(3600000);
    ASSERT_TRUE(QObject::connect(view, SIGNAL(loadStarted()), &started, SLOT(start())));
    ASSERT_TRUE(QObject::connect(view, SIGNAL(loadFinished(bool)), &finished, SLOT(start())));
    auto waitFor = [](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return finished.isActive(); })) << "the page loaded";
    started.stop();
    finished.stop();
    harrowport::SetCompanyInitRoutine([](const std::string& qyid, std::string&) {
        basalt::GetCompanyInfoVO()->setStringParameter("QYID", qyid);
        basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91440300MA5OTHER02");
        return true;
    });
    EXPECT_EQ(harrowport::MainFrameCompanyContext(1319, "QYID=8;"), 1);
    harrowport::SetCompanyInitRoutine({});
    EXPECT_TRUE(waitFor([&] { return started.isActive() && finished.isActive(); })) << "the page was loaded again";
}

// A sub-application that logged into its own company names it in the status
// line through the platform manager's company caption (kind 1).
TEST_F(MainFrameWiringTest, ASubApplicationsCompanyCaptionShowsInTheStatusLine) {
    harrowport::Tfrm_MainFrame& f = Frame();
    harrowport::WirePortalSide();
    basalt::SetFrameCompanyCaption("向导测试商贸[91110108MA01WIZD7K]", 1);
    EXPECT_EQ(f.BottomCompanyText(), "当前操作企业：向导测试商贸[91110108MA01WIZD7K]");
    basalt::SetFrameCompanyCaption("别的标题", 2);  // no other kind is shown
    EXPECT_EQ(f.BottomCompanyText(), "当前操作企业：向导测试商贸[91110108MA01WIZD7K]");
    basalt::SetFrameCompanyCaptionRoutine({});
    basalt::SetPortalCompaniesReader({});
    basalt::SetPortalTaxClerks({});
}

TEST_F(MainFrameWiringTest, FunctionRunnerFailsWhileTheContainerHasNoExecutionAndUsesItOnceInstalled) {
    harrowport::WireMainFrame();
    char buffer[5120] = "EnterType=dtEWM;";
    EXPECT_EQ(basalt::ExecuteFuncEx("", "01004-02-13", buffer, sizeof buffer), -1);
    EXPECT_FALSE(basalt::ExecuteFunc(nullptr, "01004-02-13", buffer, sizeof buffer));
    std::string seen;
    harrowport::TViewHostCallbacks cb;
    cb.executeFuncCode = [&](const std::string& code, const std::string& params) {
        seen = code + "|" + params;
        return 0;
    };
    harrowport::SetViewHostCallbacks(cb);
    EXPECT_EQ(basalt::ExecuteFuncEx("", "01004-02-13", buffer, sizeof buffer), 0);
    EXPECT_EQ(seen, "01004-02-13|EnterType=dtEWM;");
    harrowport::SetMainFrameFactory({});
}

// A click on the left column's QR-code picture runs the micro portal's
// FuncEWMFuncCode with "EnterType=dtEWM;"; without one the click does
// nothing and the cursor stays the arrow.
TEST_F(MainFrameWiringTest, TheQrCodePictureRunsTheMicroPortalsFunctionWithItsEntryType) {
    harrowport::WireMainFrame();
    harrowport::TMainFramePartMakers makers;
    makers.makeLeftMenu = [](QWidget* parent) {
        auto* menu = new QWidget(parent);
        menu->setObjectName("mnbrLeftMenu");
        auto* image = new QWidget(menu);
        image->setObjectName("imgERWM");
        image->setGeometry(0, 0, 120, 120);
        return menu;
    };
    harrowport::SetMainFramePartMakers(makers);
    std::vector<std::string> seen;
    harrowport::TViewHostCallbacks cb;
    cb.executeFuncCode = [&](const std::string& code, const std::string& params) {
        seen.push_back(code + "|" + params);
        return 0;
    };
    harrowport::SetViewHostCallbacks(cb);
    auto click = [](QWidget* image) { testkit::ClickAt(image, QPointF(10, 10)); };
    {
        harrowport::Tfrm_MainFrame& f = Frame();
        QWidget* image = f.findChild<QWidget*>("imgERWM");
        ASSERT_NE(image, nullptr);
        click(image);
        EXPECT_TRUE(seen.empty());
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(image, &enter);
        EXPECT_FALSE(image->testAttribute(Qt::WA_SetCursor));
    }
    frame_.reset();
    harrowport::GetAppFrameWork().SetMainFrame(nullptr);
    dir_.write("AppComs/WM/SysConfig.ini", "[individuation]\nFuncEWMFuncCode=01004-02-20\n");
    basalt::SetSubAppPath("WM", dir_.str() + "/AppComs/WM/");
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P1", "微门户", "WM"});
    harrowport::Tfrm_MainFrame& f = Frame();
    QWidget* image = f.findChild<QWidget*>("imgERWM");
    ASSERT_NE(image, nullptr);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(image, &enter);
    EXPECT_EQ(image->cursor().shape(), Qt::PointingHandCursor);
    click(image);
    EXPECT_EQ(seen, std::vector<std::string>{"01004-02-20|EnterType=dtEWM;"});
    basalt::SetMicroPortalInfo(std::nullopt);
}

// A caller that names the application (a page's orvixportal call) runs the
// code as that application's function; without the name, by code alone.
TEST_F(MainFrameWiringTest, FunctionRunnerByApplicationHandsTheApplicationToTheContainer) {
    harrowport::WireMainFrame();
    char buffer[5120] = "k=1;";
    harrowport::TViewHostCallbacks cb;
    harrowport::SetViewHostCallbacks(cb);
    EXPECT_EQ(basalt::ExecuteFuncS("02", "02001-01", buffer, sizeof buffer), -1);  // no container yet
    std::vector<std::string> seen;
    cb.executeFuncCode = [&](const std::string& code, std::string& params) {
        seen.push_back("code|" + code + "|" + params);
        return 0;
    };
    cb.executeAppFuncCode = [&](const std::string& app, const std::string& code, std::string& params) {
        seen.push_back(app + "|" + code + "|" + params);
        params += "answer=2;";
        return 0;
    };
    harrowport::SetViewHostCallbacks(cb);
    EXPECT_EQ(basalt::ExecuteFuncS("02", "02001-01", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "k=1;answer=2;");
    EXPECT_EQ(basalt::ExecuteFuncS("", "02001-01", buffer, sizeof buffer), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"02|02001-01|k=1;", "code|02001-01|k=1;answer=2;"}));
    harrowport::SetViewHostCallbacks({});
    harrowport::SetMainFrameFactory({});
}

TEST_F(MainFrameWiringTest, FunctionRunnerAnswersTheContainersReasonInTheCallersBuffer) {
    harrowport::WireMainFrame();
    harrowport::InstallContainerViewHostCallbacks();
    // A view asks for a code no function file names: the container's reason
    // comes back with the caller's own keys, for the view to show.
    char buffer[5120] = "Caller=1;";
    EXPECT_FALSE(basalt::ExecuteFunc(nullptr, "99100-00-00-00-00", buffer, sizeof buffer));
    EXPECT_EQ(portal::GetFuncParamsValue(buffer, "Caller"), "1");
    EXPECT_NE(portal::GetFuncParamsValue(buffer, "ExecuteMsg").find("未配置"), std::string::npos) << buffer;
    // By application the same container answers.
    char byApp[5120] = "Caller=1;";
    EXPECT_EQ(basalt::ExecuteFuncS("VZ", "99100-00-00-00-00", byApp, sizeof byApp), -1);
    EXPECT_NE(portal::GetFuncParamsValue(byApp, "ExecuteMsg").find("未配置"), std::string::npos) << byApp;
    // An answer that would not fit leaves the buffer as it was.
    char small[12] = "Caller=1;";
    EXPECT_EQ(basalt::ExecuteFuncEx("", "99100-00-00-00-00", small, sizeof small), -1);
    EXPECT_STREQ(small, "Caller=1;");
    harrowport::FreeAppContainer();
    harrowport::SetMainFrameFactory({});
}

TEST_F(MainFrameWiringTest, ExportsAnswerWithoutBannerOrGuideOverlay) {
    TMainFrameExportRect rect{1, 2, 3, 4};
    ASSERT_EQ(harrowport::GetMainFrame(), nullptr);
    EXPECT_EQ(GetMenuItemBoundsRectFunc("ORVIX-MAX", &rect), 1);  // no main window yet
    Frame();
    EXPECT_EQ(GetMenuItemBoundsRectFunc("ORVIX-MAX", &rect), 2);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(SetChannelMenuMsgNum("ORVIX-MESSAGE", 3), 0);
    EXPECT_FALSE(SetCustomNavMenuStyle("ORVIX-MESSAGE", "AppCode=01;"));
    // A new guide is the caller's; without a main window the window's own
    // guide still answers, the same one each time.
    void* guide = nullptr;
    GetFunNavigation(&guide, nullptr, nullptr, true);
    ASSERT_NE(guide, nullptr);
    auto* fresh = static_cast<portal::IFunctionNavInterface*>(guide);
    EXPECT_FALSE(fresh->IsRunning());
    EXPECT_FALSE(fresh->parseConfig("/no/such/folder", "x.xml"));
    EXPECT_EQ(fresh->GetLastError(), "传入的路径不正确：/no/such/folder");
    fresh->Release();
    void* own = nullptr;
    void* again = nullptr;
    GetFunNavigation(&own, nullptr, nullptr, false);
    GetFunNavigation(&again, nullptr, nullptr, false);
    EXPECT_NE(own, nullptr);
    EXPECT_EQ(own, again);
    harrowport::guide::FreeMainGuides();
    EXPECT_FALSE(CloseOnlineHelps(nullptr));
    EXPECT_EQ(ShowOnlineHelps("01", "", nullptr), 0);
    EXPECT_EQ(SwitchCompayEvent(true, nullptr), 0);
    // A page's entry that is not there is neither shown nor run.
    EXPECT_FALSE(NavActionShown(nullptr));
    EXPECT_FALSE(NavRunAction(nullptr, "Title=x;"));
    EXPECT_EQ(harrowport::MainFrameExportCount(), 13);
}

// A guide's finish-and-close button ends the program through the main
// window's own close, so the close-time steps run.
TEST_F(MainFrameWiringTest, AGuidesFinishAndCloseButtonClosesTheMainWindow) {
    harrowport::WireMainFrame();
    harrowport::Tfrm_MainFrame& f = Frame();
    f.show();
    harrowport::SetMainCloseEnabled(true);
    auto* nav = new harrowport::guide::TFunNavigation();
    nav->AddRef();
    nav->RunAction("ACFinishedAndCloseAPP");
    nav->Release();
    EXPECT_TRUE(f.IsClosed());
}

// With the assistant shown, an application's enciphered help list reaches
// the assistant; a missing or unreadable list gives nothing.
TEST_F(MainFrameWiringTest, ShowOnlineHelpsHandsTheApplicationsHelpListToTheShownAssistant) {
    harrowport::agent::FreeAgentHelper();
    dir_.write("AppComs/Main/SysConfig.ini", "[CustomSkin]\nShowHelpFloat=1\n");
    basalt::SetSubAppPath("VZ", dir_.str() + "/VZ/");
    EXPECT_EQ(ShowOnlineHelps("VZ", "G1", nullptr), 0) << "no help list";
    dir_.write("VZ/Help/VelquartOLHelps.app", "not enciphered");
    EXPECT_EQ(ShowOnlineHelps("VZ", "G1", nullptr), 0) << "unreadable help list";
    const std::string plain = dir_.write(
        "plain.xml",
        "<OnlineHelps><ShowByID><Group id=\"G1\"><List><Item id=\"1\" Title=\"申报\" caption=\"如何申报\" "
        "funccode=\"F1\"/></List></Group></ShowByID></OnlineHelps>");
    ASSERT_EQ(ciphers::EncryptCfgFile(plain, dir_.file("VZ/Help/VelquartOLHelps.app"), ciphers::ConfigFileKey()), 0);
    EXPECT_EQ(ShowOnlineHelps("VZ", "G1", nullptr), 1);
    const auto& groups = harrowport::agent::GetAgentHelper().Groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->ID, "G1");
    harrowport::agent::FreeAgentHelper();
    basalt::SetSubAppPath("VZ", "");
}

TEST_F(MainFrameWiringTest, RegisterHostServicesPutsTheQtDialogsInTheServiceLibrary) {
    EXPECT_FALSE(RegisterHostServices(nullptr));
    std::string err;
    winsys::ModuleHandle lib = winsys::LoadModule(testkit::DistDir() + "/DKDJ/Tollbury.so", &err);
    ASSERT_NE(lib, nullptr) << err;
    auto make = winsys::GetExportAs<svc::protocol::ServiceFactoryFn>(lib, "ServiceFactory");
    auto freeFactory = winsys::GetExportAs<svc::protocol::FreeServiceFactoryFn>(lib, "FreeServiceFactory");
    ASSERT_TRUE(make && freeFactory);
    {
        svc::Ref<svc::IServiceFactory> factory;
        make(factory.put());
        ASSERT_TRUE(factory);
        auto ui = [&] {
            svc::Ref<svc::IInterface> obj;
            factory->CreateService(svc::GuidKey(svc::IUIService::kIID), svc::IUIService::kIID, obj);
            return obj;
        };
        // The library's stand-in is scriptable; the program's Qt service is not.
        EXPECT_TRUE(svc::QueryIntf<tollbury::IUIScript>(ui()));
        EXPECT_TRUE(RegisterHostServices(factory.get()));
        auto qt = ui();
        EXPECT_TRUE(svc::QueryIntf<svc::IUIService>(qt));
        EXPECT_FALSE(svc::QueryIntf<tollbury::IUIScript>(qt));
    }
    freeFactory();
    winsys::FreeModule(lib);
}

TEST_F(MainFrameWiringTest, BannerButtonsAnswerTheExportsInWindowCoordinates) {
    harrowport::WireMainFrame();
    harrowport::Tfrm_MainFrame& f = Frame();
    f.show();
    auto* banner = dynamic_cast<harrowport::IAppBannerIntf*>(f.Banner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->BannerClassName(), "TAppStandardBanner");
    menubar::TMenuBar* channels = banner->GetNavigatorChannelBar();
    menubar::TMenuBar* tools = banner->GetNavigatorToolBar();
    ASSERT_NE(channels, nullptr);
    ASSERT_NE(tools, nullptr);
    channels->Menus().Add()->SetName("NAV-HOME");
    tools->Menus().Add()->SetName("ORVIX-MESSAGE");
    QApplication::processEvents();
    TMainFrameExportRect rect{};
    EXPECT_EQ(GetMenuItemBoundsRectFunc("nav-home", &rect), 0);
    const QPoint bar = channels->mapTo(&f, QPoint(0, 0));
    EXPECT_GE(rect.left, bar.x());
    EXPECT_GE(rect.top, bar.y());
    EXPECT_EQ(GetMenuItemBoundsRectFunc("ORVIX-MESSAGE", &rect), 0);
    EXPECT_GE(rect.left, tools->mapTo(&f, QPoint(0, 0)).x());
    // The badge count reaches channel buttons only.
    EXPECT_EQ(SetChannelMenuMsgNum("NAV-HOME", 5), 1);
    EXPECT_EQ(channels->Menus().Items(0)->FlashNum(), 5);
    EXPECT_EQ(SetChannelMenuMsgNum("ORVIX-MESSAGE", 5), 0);
    harrowport::SetMainFramePartMakers({});
    harrowport::SetMainFrameFactory({});
}

TEST_F(MainFrameWiringTest, TheStyleExportDressesTheNamedBannerButtonFromItsApplicationsFolder) {
    harrowport::WireMainFrame();
    harrowport::Tfrm_MainFrame& f = Frame();
    auto* banner = dynamic_cast<harrowport::IAppBannerIntf*>(f.Banner);
    ASSERT_NE(banner, nullptr);
    banner->GetNavigatorChannelBar()->Menus().Add()->SetName("NAV-HOME");
    banner->GetNavigatorToolBar()->Menus().Add()->SetName("ORVIX-MESSAGE");
    basalt::SetSubAppPath("GS", dir_.str() + "/GS/");
    std::filesystem::create_directories(dir_.file("GS"));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(dir_.file("GS/n.png"))));
    const struct {
        const char* id;
        menubar::TMenuBar* bar;
    } buttons[] = {{"nav-home", banner->GetNavigatorChannelBar()}, {"ORVIX-MESSAGE", banner->GetNavigatorToolBar()}};
    for (const auto& b : buttons) {
        EXPECT_TRUE(SetCustomNavMenuStyle(b.id, "AppCode=GS;NormalIcoImg=n.png;")) << b.id;
        // A state without its own icon takes the normal one.
        const QImage focused =
            b.bar->Menus().Items(0)->Styles().FocusedStyle().Icon().IconImage().Picture().Image();
        EXPECT_EQ(focused.pixelColor(1, 1), QColor(Qt::red)) << b.id;
    }
    EXPECT_FALSE(SetCustomNavMenuStyle("NONE", "AppCode=GS;NormalIcoImg=n.png;"));
    harrowport::SetMainFramePartMakers({});
    harrowport::SetMainFrameFactory({});
}

TEST_F(MainFrameWiringTest, TheSharedRecordTakesTheNewCompanyAfterAReLoginAndOnRequest) {
    harrowport::WireMainFrame();
    harrowport::Tfrm_MainFrame& f = Frame();
    basalt::GetUserInfoVO()->setStringParameter("CZY_DM", "clerk1");
    harrowport::TOrvixShareMemory* shm = harrowport::GetShareMemory(orvix::GetAppPath(), "A01");
    auto recorded = [&](const char* key) { return portal::GetParamListValue(shm->GetCurMapRecord(), key); };
    // The re-login's common part writes the login record with the company
    // chosen now.
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91110108MA01SECOND");
    ASSERT_NE(harrowport::GetReLoginHost(), nullptr);
    harrowport::GetReLoginHost()->WriteLoginRecord();
    EXPECT_EQ(recorded("nsrsbh"), "91110108MA01SECOND");
    EXPECT_EQ(recorded("User"), "clerk1");
    // Copy-data 1364 writes it too.
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91110108MA01THIRD0");
    EXPECT_EQ(f.HandleCopyData(1364, "", ::getpid(), ::getuid()), 0);
    EXPECT_EQ(recorded("nsrsbh"), "91110108MA01THIRD0");
    basalt::GetUserInfoVO()->delParameter("CZY_DM");
    harrowport::SetReLoginHost(nullptr);
}

// A re-login publishes the splash window again before its login form: the
// previous re-login's context reset took the handle out of the main-frame
// values.
TEST_F(MainFrameWiringTest, AReLoginPublishesTheSplashWindowAgain) {
    harrowport::WireMainFrame();
    ASSERT_NE(harrowport::GetReLoginHost(), nullptr);
    portal::TDataVO* frame = basalt::GetMainFrameDataVO();
    frame->delParameter("InnerTag_AppInitStatusHandle");
    basalt::SetMainFrameInfo(basalt::SubAppInfo{});
    harrowport::GetReLoginHost()->PublishSplash();
    basalt::SetMainFrameInfo(std::nullopt);
    EXPECT_EQ(frame->getStringParameter("InnerTag_AppInitStatusHandle", ""),
              std::to_string(harrowport::GetAppUniqInitStatus().Handle()));
    EXPECT_NE(harrowport::GetAppUniqInitStatus().Handle(), winsys::HWND{0});
    harrowport::SetReLoginHost(nullptr);
}

// The company that a re-login or a company change makes current reaches the
// installation's company hooks.
TEST_F(MainFrameWiringTest, TheReLoginHostRunsTheCompanyHooks) {
    harrowport::WireMainFrame();
    ASSERT_NE(harrowport::GetReLoginHost(), nullptr);
    std::filesystem::create_directories(dir_.file("Hooks"));
    std::filesystem::create_directories(dir_.file("AppComs/Main"));
    std::filesystem::copy_file(APP_FAKE_HOOK, dir_.file("Hooks/FakeHook.so"));
    {
        std::ofstream xml(dir_.file("AppComs/Main/otherProc.xml"));
        xml << "<hooks><h name='Hooks\\FakeHook.so' proc='HookRecord'/></hooks>";
    }
    const std::string log = dir_.file("hook_calls.log");
    ::setenv("FAKE_HOOK_LOG", log.c_str(), 1);
    harrowport::GetReLoginHost()->ExecOherProc("7", "91110108MA01C4HN0X");
    ::unsetenv("FAKE_HOOK_LOG");
    EXPECT_EQ(testkit::ScratchDir::read(log), "7|91110108MA01C4HN0X\n");
    harrowport::SetReLoginHost(nullptr);
}

// The company change asks its confirmation unless an agency is logged in,
// whatever the edition.
TEST_F(MainFrameWiringTest, TheReLoginHostKnowsAnAgencyByTheFlagTheCompanyModuleSets) {
    harrowport::WireMainFrame();
    ASSERT_NE(harrowport::GetReLoginHost(), nullptr);
    basalt::SetgbAgencyVerExist(false);
    EXPECT_FALSE(harrowport::GetReLoginHost()->AgencyVerExist());
    basalt::SetgbAgencyVerExist(true);
    EXPECT_TRUE(harrowport::GetReLoginHost()->AgencyVerExist());
    // The main-frame context a re-login clears does not hold the flag.
    std::string error;
    ASSERT_TRUE(harrowport::GetReLoginHost()->ResetMainFrameContext(error));
    EXPECT_TRUE(harrowport::GetReLoginHost()->AgencyVerExist());
    basalt::SetgbAgencyVerExist(false);
    harrowport::SetReLoginHost(nullptr);
}

TEST_F(MainFrameWiringTest, ResumingTheCompanyContextPutsTheCurrentCompanysValuesBack) {
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    // Nothing is kept yet: nothing to resume.
    EXPECT_EQ(harrowport::MainFrameCompanyContext(2311, ""), -1);
    // A company change went through: its context is the current one.
    company->setIntParameter("HYDM", 5140);
    harrowport::AfterMainFrameCompanyChange();
    // A module changes the company values behind the portal's back.
    company->setStringParameter("QYID", "8");
    company->setStringParameter("QYSBH", "91110108MA01OTHER0");
    company->setStringParameter("QYMC", "别的公司");
    company->setStringParameter("ZONECODE", "13100");
    company->delParameter("HYDM");
    EXPECT_EQ(harrowport::MainFrameCompanyContext(2311, ""), 0);
    EXPECT_EQ(company->getStringParameter("QYID", ""), "7");
    EXPECT_EQ(company->getStringParameter("QYSBH", ""), "91110108MA01C4HN0X");
    EXPECT_EQ(company->getStringParameter("QYMC", ""), "样例公司");
    EXPECT_EQ(company->getIntParameter("HYDM", 0), 5140);
    EXPECT_EQ(company->FindParameter("ZONECODE"), nullptr) << "a value of the other company stayed";
    // A kept company is switched to without the module library (which this
    // test does not have), and the one left is kept in turn.
    company->setStringParameter("QYSBH", "91110108MA01OTHER0");
    company->setStringParameter("QYID", "8");
    harrowport::AfterMainFrameCompanyChange();
    EXPECT_EQ(harrowport::MainFrameCompanyContext(2304, "Nsrsbh=91110108MA01C4HN0X;QYID=7;UseCache=1;"), 0);
    EXPECT_EQ(company->getStringParameter("QYID", ""), "7");
    EXPECT_EQ(harrowport::MainFrameCompanyContext(2311, "Nsrsbh=91110108MA01OTHER0;"), 0);
    EXPECT_EQ(company->getStringParameter("QYID", ""), "8");
    // A dropped company is no longer resumed.
    EXPECT_EQ(harrowport::MainFrameCompanyContext(2306, "nsrsbh=91110108MA01OTHER0;"), 0);
    EXPECT_EQ(harrowport::MainFrameCompanyContext(2311, "Nsrsbh=91110108MA01OTHER0;"), -1);
    company->delParameter("HYDM");
}

// The company change ends the products the old company had in use.
TEST_F(MainFrameWiringTest, ACompanyChangeEndsTheOldCompanysProductsInUse) {
    struct Updater : orvix::IOrvixEnvUpdate {
        int DataCollection(const std::string&, const std::string&, const std::string&, const std::string&) override {
            return 0;
        }
        int ProductEnd(const std::string& q, const std::string&, const std::string&) override {
            ended.push_back(q);
            return 0;
        }
        std::vector<std::string> ended;
    };
    auto env = std::make_shared<Updater>();
    orvix::SetOrvixEnvUpdateObject(env);
    harrowport::SetEnvUpdatePause([](int) {});
    harrowport::SetCompanyInitRoutine([](const std::string& qyid, std::string&) {
        basalt::GetCompanyInfoVO()->setStringParameter("QYID", qyid);
        basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91440300MA5OTHER02");
        return true;
    });
    harrowport::ResetBaseUsageFlag();
    harrowport::TrackFuncUsage("01", false, true);
    ASSERT_EQ(harrowport::OpenUsageRecords().size(), 2u);  // the base application's and the product's
    EXPECT_EQ(harrowport::MainFrameCompanyContext(1319, "QYID=8;"), 1);
    EXPECT_TRUE(harrowport::OpenUsageRecords().empty());
    EXPECT_EQ(env->ended, (std::vector<std::string>{"91110108MA01C4HN0X", "91110108MA01C4HN0X"}));
    harrowport::SetCompanyInitRoutine({});
    harrowport::ResetBaseUsageFlag();
    orvix::SetOrvixEnvUpdateObject(nullptr);
}

// Every way a company becomes current sets up the crypt types (the module
// library's routine, asked while that company is current) and the area
// differences of its area: the fast switch (2304, crypt types only), the
// company change (1319) and the part after a re-login's company choice.
TEST_F(MainFrameWiringTest, EachWayToAnotherCompanyTakesThatCompanysCryptTypeAndAreaDifferences) {
    namespace fs = std::filesystem;
    const std::string root = dir_.str() + "/", record = root + "record.txt";
    fs::create_directories(root + "Modules");
    fs::copy_file(KEELHUB_RECORDER, root + "Modules/Keelhub.so");
    ::setenv("CORVANE_KEELHUB_RECORD", record.c_str(), 1);
    harrowport::FreeManagerDlls();
    const std::string first = "91110108MA01C4HN0X", second = "91440300MA5OTHER02";
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    harrowport::SetCompanyInitRoutine([&](const std::string& qyid, std::string&) {
        company->setStringParameter("QYID", qyid);
        company->setStringParameter("QYSBH", qyid == "8" ? second : first);
        company->setStringParameter("ZONECODE", qyid == "8" ? "24403" : "11101");
        return true;
    });
    std::vector<std::string> areas;
    harrowport::GetAppInitFrame().Services().DoSecondDiffer = [&](const std::string&) {
        areas.push_back(company->getStringParameter("ZONECODE", ""));
        return true;
    };
    // The companies the crypt types were set up for, in order.
    auto cryptSetUps = [&] {
        std::vector<std::string> numbers;
        std::istringstream lines(testkit::ScratchDir::read(record));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("InitCurCompanyCryptType\t", 0) == 0)
                numbers.push_back(portal::GetFuncParamsValue(line.substr(line.find('\t') + 1), "QYSBH"));
        return numbers;
    };

    EXPECT_EQ(harrowport::MainFrameCompanyContext(2304, "Nsrsbh=" + second + ";QYID=8;UseCache=0;"), 0);
    EXPECT_EQ(cryptSetUps(), (std::vector<std::string>{second})) << "the fast switch";
    EXPECT_TRUE(areas.empty());

    EXPECT_EQ(harrowport::MainFrameCompanyContext(1319, "QYID=7;"), 1);
    EXPECT_EQ(cryptSetUps(), (std::vector<std::string>{second, first})) << "the company change";
    EXPECT_EQ(areas, (std::vector<std::string>{"11101"}));

    // A re-login chose the second company and made it current.
    company->setStringParameter("QYID", "8");
    company->setStringParameter("QYSBH", second);
    company->setStringParameter("ZONECODE", "24403");
    harrowport::AfterMainFrameCompanyChange();
    EXPECT_EQ(cryptSetUps(), (std::vector<std::string>{second, first, second})) << "the re-login";
    EXPECT_EQ(areas, (std::vector<std::string>{"11101", "24403"}));

    harrowport::GetAppInitFrame().Services().DoSecondDiffer = nullptr;
    harrowport::SetCompanyInitRoutine({});
    harrowport::FreeManagerDlls();
    ::unsetenv("CORVANE_KEELHUB_RECORD");
    company->delParameter("ZONECODE");
}

}  // namespace
