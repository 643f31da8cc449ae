// The main window dressed from the view models and pictures the
// installation ships: the banner's channels, system and tool buttons with
// their captions and icons, the left column with its caption and the
// portal's menu, and the home page with the portal's home view, also after a
// company change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <thread>
#include <set>
#include <unistd.h>
#include <zip.h>

#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/message_center.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/lumaskin/controls.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "portal/common/param_list.h"
#include "portal/kit/plova_image_button.h"
#include "portal/shell/app/tests/main_window_under_test.h"
#include "portal/shell/asyncjobs/async_exec_process.h"
#include "portal/shell/instance/orvix_share_memory.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_navbar.h"
#include "portal/shell/menus/banner_base.h"
#include "portal/shell/menus/menubar_items.h"
#include "portal/shell/menus/menus_frame.h"
#include "portal/shell/app/mainframe_menus.h"
#include "portal/shell/menus/menus_nav_adapters.h"

namespace {

namespace fs = std::filesystem;

// A message centre that counts as many unread reminders as it is told.
class CountingCentre : public basalt::IMessageCenter {
public:
    explicit CountingCentre(int count) : count_(count) {}
    int CountMessages(const std::string&) override { return count_; }
    void SetUserData(const std::string&) override {}
    void SetMainWndParams(const std::string&) override {}
    void SetStateText(const std::string&) override {}

private:
    int count_;
};

struct ShownItem {
    std::string title;
    bool visible = false;
    bool hasIcon = false;
};

class ShippedMainWindowTest : public ::testing::Test, protected apptest::MainWindowUnderTest {
protected:
    void SetUp() override {
        // The installation's portal files and pictures, and its module library.
        const std::string dist = testkit::DistDir();
        // The withholding sub-application's function and database files, which
        // its record names.
        fs::create_directories(dir_.file("DKDJ"));
        for (const char* part : {"ErrorMsg.erm", "AppComs", "Image", "DKDJ/Funcs", "DKDJ/AppComs"})
            fs::copy(dist + "/" + part, dir_.file(part), fs::copy_options::recursive);
        fs::create_directories(dir_.file("Modules"));
        fs::create_symlink(dist + "/Modules/Keelhub.so", dir_.file("Modules/Keelhub.so"));
        // Each case loads the installation as a start does.
        frametest::ForgetLoadedInstallation();
        winsys::SetInstallRoot(dir_.str() + "/");
        winsys::SetLogFolder(dir_.str() + "/Log");
        orvix::SetFrameAppCode("A01");
        // The edition the installation names, as the start-up reads it.
        basalt::SetAppVerTypeCode(orvix::GetOrvixStaticParam("AppType", "10"));
        WireWindow(dir_.file("rt"));
    }
    void TearDown() override {
        UnwireWindow();
        basalt::CloseAllDBConn();
        basalt::SetAppVerTypeCode("");
    }
    // The container's start-up loads and the window bound to them.
    void OpenShippedWindow() {
        std::string error;
        harrowport::TAppContainer& c = harrowport::GetAppContainer();
        ASSERT_TRUE(c.LoadBaseAppContainerInfo(error)) << error;
        ASSERT_TRUE(c.LoadAppContainerInfo("", error)) << error;
        ASSERT_TRUE(c.LoadSubAppInfo(error)) << error;
        ASSERT_TRUE(harrowport::GetAppFrameWork().InitMainFrame(&Frame(), true, error)) << error;
        harrowport::GetAppFrameWork().LoadDefaultSubApp(harrowport::DefaultLoadingAppCode());
        QApplication::processEvents();
        Frame().grab();
    }
    // The item of a bar with that name; null when there is none.
    static menubar::TQoxMenuItem* ItemNamed(menubar::TMenuBar* bar, const std::string& name) {
        for (int i = 0; bar && i < bar->Menus().Count(); ++i)
            if (bar->Menus().Items(i)->Name() == name) return bar->Menus().Items(i);
        return nullptr;
    }
    // The items of a bar by name: caption, visibility and normal icon.
    static std::map<std::string, ShownItem> Items(menubar::TMenuBar* bar) {
        std::map<std::string, ShownItem> items;
        if (!bar) return items;
        for (int i = 0; i < bar->Menus().Count(); ++i) {
            menubar::TQoxMenuItem* item = bar->Menus().Items(i);
            items[item->Name()] = {item->Title(), item->Visible(),
                                   !item->Styles().NormalStyle().Icon().IconImage().Picture().Empty()};
        }
        return items;
    }
    testkit::ScratchDir dir_;
};

TEST_F(ShippedMainWindowTest, TheBannerShowsTheChannelsAndTheWindowsButtonsWithTheirIcons) {
    OpenShippedWindow();
    harrowport::IAppBannerIntf* banner = Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(Frame().BannerClassName(), "TAppStandardBanner");

    const auto channels = Items(banner->GetNavigatorChannelBar());
    const struct {
        const char* id;
        const char* title;
    } expected[] = {{"CH-HOME", "首页"}, {"CH-NSRXX", "人员信息"}, {"CH-KJSB", "扣缴申报"}, {"CH-CXTJ", "查询统计"}};
    for (const auto& e : expected) {
        ASSERT_TRUE(channels.count(e.id)) << e.id;
        EXPECT_EQ(channels.at(e.id).title, e.title);
        EXPECT_TRUE(channels.at(e.id).visible) << e.id;
        EXPECT_TRUE(channels.at(e.id).hasIcon) << e.id;
    }
    EXPECT_TRUE(channels.count("ORVIX-NAVMORE")) << "the channel bar ends with its \"more\" button";

    // The system bar: the settings menu, minimise, maximise (restore only
    // while maximised) and close; the tool bar: company change, messages,
    // the operator.
    const auto sys = Items(banner->GetSysbar());
    for (const char* id : {"ORVIX-MAINMENU", "ORVIX-MIN", "ORVIX-MAX", "ORVIX-CLOSE"}) {
        ASSERT_TRUE(sys.count(id)) << id;
        EXPECT_TRUE(sys.at(id).visible) << id;
        EXPECT_TRUE(sys.at(id).hasIcon) << id;
    }
    ASSERT_TRUE(sys.count("ORVIX-RESTORE"));
    EXPECT_FALSE(sys.at("ORVIX-RESTORE").visible);
    const auto tools = Items(banner->GetNavigatorToolBar());
    const struct {
        const char* id;
        const char* title;
    } toolButtons[] = {{"ORVIX-CHANGECOMPANY", "切换单位"}, {"ORVIX-MESSAGE", "消息"}, {"ORVIX-GDDZFPReLogin", "操作员"}};
    for (const auto& t : toolButtons) {
        ASSERT_TRUE(tools.count(t.id)) << t.id;
        EXPECT_EQ(tools.at(t.id).title, t.title);
        EXPECT_TRUE(tools.at(t.id).visible) << t.id;
        EXPECT_TRUE(tools.at(t.id).hasIcon) << t.id;
    }
    // Every button lies inside the banner once it is laid out.
    for (menubar::TMenuBar* bar :
         {banner->GetNavigatorChannelBar(), banner->GetSysbar(), banner->GetNavigatorToolBar()}) {
        for (int i = 0; i < bar->Menus().Count(); ++i) {
            menubar::TQoxMenuItem* item = bar->Menus().Items(i);
            if (!item->Visible()) continue;
            const vcl::TRect& r = item->ItemRect();
            const QRect inWindow(bar->mapTo(&Frame(), QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
            EXPECT_GT(r.Width(), 0) << item->Name();
            EXPECT_TRUE(Frame().Banner->geometry().contains(inWindow.center())) << item->Name();
        }
    }
}

TEST_F(ShippedMainWindowTest, TheMinimiseButtonOfTheSystemBarMinimisesTheWindow) {
    OpenShippedWindow();
    Frame().show();
    QApplication::processEvents();
    ASSERT_FALSE(Frame().isMinimized());
    menubar::TQoxMenuItem* min = ItemNamed(Banner()->GetSysbar(), "ORVIX-MIN");
    ASSERT_NE(min, nullptr);
    min->Click();
    QApplication::processEvents();
    EXPECT_TRUE(Frame().isMinimized());
}

// Made as small as an outside resize makes it (400 by 300, which no window
// manager stops), the window comes back to a size whose banner shows every
// channel it keeps out of "更多" whole and whose status line shows the
// company line whole, and nothing asks Qt for a font of no size on the way.
TEST_F(ShippedMainWindowTest, ATooSmallWindowComesBackToItsMinimumWithTheChannelsAndTheCompanyWhole) {
    OpenShippedWindow();
    const std::string company = "当前操作企业：O'Neil 商贸[91110108MA01TEST9X]";
    Frame().SetBottomCompanyText(company);
    Frame().showNormal();
    QApplication::processEvents();
    static std::vector<std::string> warnings;
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (m.contains(QStringLiteral("QFont"))) warnings.push_back(m.toStdString());
    });
    struct Restore {
        QtMessageHandler h;
        ~Restore() { qInstallMessageHandler(h); }
    } restore{before};
    // The platform window resized from outside, as the window system does.
    ASSERT_TRUE(Frame().windowHandle());
    Frame().windowHandle()->resize(400, 300);
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    Frame().grab();
    EXPECT_TRUE(warnings.empty()) << warnings.size() << " font warnings, the first: " << warnings.front();
    const QSize least = Frame().minimumSize();
    EXPECT_GE(least.width(), 800);
    EXPECT_GE(least.height(), 600);
    EXPECT_GE(Frame().width(), least.width());
    EXPECT_GE(Frame().height(), least.height());
    // Every channel shown on the banner lies whole inside it.
    menubar::TMenuBar* channels = Banner()->GetNavigatorChannelBar();
    const QRect banner(Frame().Banner->mapTo(&Frame(), QPoint(0, 0)), Frame().Banner->size());
    int shown = 0;
    for (int i = 0; i < channels->Menus().Count(); ++i) {
        menubar::TQoxMenuItem* item = channels->Menus().Items(i);
        if (!item->Visible()) continue;
        const vcl::TRect& r = item->ItemRect();
        if (r.Width() <= 0) continue;
        ++shown;
        const QRect inWindow(channels->mapTo(&Frame(), QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
        EXPECT_TRUE(banner.contains(inWindow)) << item->Name() << " is cut by the banner";
        EXPECT_TRUE(channels->rect().contains(QRect(r.Left, r.Top, r.Width(), r.Height()))) << item->Name();
    }
    EXPECT_GE(shown, 2) << "the banner shows no channel";
    // The company line whole in its label.
    auto* label = Frame().findChild<QLabel*>(QStringLiteral("lbl_qymc_bottom"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text().toStdString(), company);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
        << "the company line is cut at " << label->width() << " pixels";
}

TEST_F(ShippedMainWindowTest, TheDeclarationChannelEntersTheWithholdingSubApplication) {
    OpenShippedWindow();
    menubar::TQoxMenuItem* declaration = ItemNamed(Banner()->GetNavigatorChannelBar(), "CH-KJSB");
    ASSERT_NE(declaration, nullptr);
    std::vector<std::string> told;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        told.push_back(text);
        return 1;
    });
    declaration->Click();
    QApplication::processEvents();
    basalt::SetTextMessagePresenter({});
    // The container enters sub-application 57 and loads its main view's
    // module, the entry module Pierdeck, which this copy of the installation
    // leaves out: the clerk is told so.
    std::string log;
    for (const auto& e : fs::recursive_directory_iterator(dir_.file("Log")))
        if (e.is_regular_file()) log += testkit::ScratchDir::read(e.path().string());
    EXPECT_NE(log.find("funccode=57100-00-00-00-00"), std::string::npos) << log;
    EXPECT_NE(log.find("begin LoadAppMoudle AppCode:57,MODULECODE:57001"), std::string::npos) << log;
    EXPECT_EQ(told, std::vector<std::string>{"「代扣代缴」所在的模块[代扣代缴]尚未安装，该功能暂不能使用。"}) << log;
}

// The channels 人员信息 and 查询统计 run the withholding sub-application's
// taxpayer view and declaration overview: the container enters
// sub-application 57 first, whose entry module this copy of the
// installation leaves out, and the clerk is told so.
TEST_F(ShippedMainWindowTest, ThePersonsAndQueryChannelsEnterTheWithholdingSubApplicationForTheirViews) {
    OpenShippedWindow();
    const struct {
        const char *id, *funcCode, *told;
    } cases[] = {{"CH-NSRXX", "57101-01-00-00-00", "「人员信息采集」所在的模块[代扣代缴]尚未安装，该功能暂不能使用。"},
                 {"CH-CXTJ", "57106-01-00-00-00", "「扣缴报告表查询」所在的模块[代扣代缴]尚未安装，该功能暂不能使用。"}};
    for (const auto& c : cases) {
        menubar::TQoxMenuItem* channel = ItemNamed(Banner()->GetNavigatorChannelBar(), c.id);
        ASSERT_NE(channel, nullptr) << c.id;
        std::vector<std::string> told;
        basalt::SetTextMessagePresenter([&](const std::string& text, int) {
            told.push_back(text);
            return 1;
        });
        channel->Click();
        QApplication::processEvents();
        basalt::SetTextMessagePresenter({});
        std::string log;
        for (const auto& e : fs::recursive_directory_iterator(dir_.file("Log")))
            if (e.is_regular_file()) log += testkit::ScratchDir::read(e.path().string());
        EXPECT_NE(log.find(std::string("funccode=") + c.funcCode), std::string::npos) << c.id << "\n" << log;
        EXPECT_NE(log.find("begin LoadAppMoudle AppCode:57,MODULECODE:57001"), std::string::npos) << c.id;
        EXPECT_EQ(told, std::vector<std::string>{c.told}) << c.id;
    }
}

// Every channel and every entry of the portal's menu names a function the
// installation declares, and a function with a routine names one its
// module exports: no entry leads to "the module provides no routine".
TEST_F(ShippedMainWindowTest, EveryChannelAndMenuEntryNamesARoutineItsModuleExports) {
    OpenShippedWindow();
    harrowport::TAppContainer& c = harrowport::GetAppContainer();
    std::vector<std::pair<std::string, std::string>> entries;  // where, function code
    menubar::TMenuBar* channels = Banner()->GetNavigatorChannelBar();
    for (int i = 0; i < channels->Menus().Count(); ++i) {
        menubar::TQoxMenuItem* item = channels->Menus().Items(i);
        harrowport::TQoxNavMenuItem* nav = harrowport::TQoxNavMenuItem::Of(item);
        portal::TExecPropModel* exec = nav ? nav->Fill().data : nullptr;
        const std::string code = exec ? portal::GetFuncParamsValue(exec->GetParams(), "funccode") : std::string();
        if (!code.empty()) entries.emplace_back(item->Name(), code);
    }
    const harrowport::TSubAppInfo* portalApp = c.GetSubAppInfo(c.BaseAppCode());
    ASSERT_NE(portalApp, nullptr);
    for (const auto& m : portalApp->MenuPosConfigs)
        if (m.Code.find("NOFUNC") == std::string::npos) entries.emplace_back("menu " + m.Code, m.Code);
    ASSERT_GE(entries.size(), 20u);
    const fs::path root = fs::path(dir_.str()).lexically_normal();
    for (const auto& [where, code] : entries) {
        const harrowport::TFuncConfig* f = c.GetFuncConfig(code);
        ASSERT_NE(f, nullptr) << where << " names " << code << ", which no function file declares";
        if (f->FuncName.empty()) continue;
        const harrowport::TSubAppModuleInfo* m = c.GetSubAppMoudle(f->ModuleCode);
        ASSERT_NE(m, nullptr) << where << ": no module " << f->ModuleCode;
        // The module as the build lays it out (this copy leaves most out).
        const std::string inDist =
            testkit::DistDir() + "/" + fs::path(m->DllPath).lexically_normal().lexically_relative(root).string();
        const std::string file = winsys::FindModuleFile(inDist);
        ASSERT_FALSE(file.empty()) << where << ": no module file " << inDist;
        std::string error;
        winsys::ModuleHandle h = winsys::LoadModule(file, &error);
        ASSERT_NE(h, nullptr) << where << ": " << error;
        EXPECT_NE(winsys::GetExport(h, f->FuncName.c_str()), nullptr)
            << where << " (" << code << "): " << file << " does not export " << f->FuncName;
    }
}

TEST_F(ShippedMainWindowTest, TheLeftColumnShowsItsCaptionAndThePortalsMenuAndTheHomePageItsView) {
    OpenShippedWindow();
    auto* caption = Frame().findChild<QLabel*>("lblMenuCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text().toStdString(), "个税扣缴");
    EXPECT_TRUE(Frame().pnl_ListBox->isVisible());
    EXPECT_EQ(Frame().pnl_ListBox->width(), 195);

    auto* menu = Frame().findChild<menubar::TMenuBar*>("mnbrLeftMenu");
    ASSERT_NE(menu, nullptr);
    std::set<std::string> groups, entries;
    for (int i = 0; i < menu->Menus().Count(); ++i) {
        menubar::TQoxMenuItem* group = menu->Menus().Items(i);
        if (!group->Visible()) continue;
        groups.insert(group->Title());
        for (int j = 0; j < group->SubMenus().Count(); ++j) entries.insert(group->SubMenus().Items(j)->Title());
    }
    EXPECT_EQ(groups, (std::set<std::string>{"日常扣缴", "查询统计", "企业管理", "应用服务", "保险扣除", "系统服务",
                                             "系统管理"}));
    for (const char* entry : {"人员信息采集", "收入填报", "扣缴申报", "企业管理", "分部门设置", "办税人员信息", "第三方软件",
                              "商业健康保险附表", "税延养老保险附表", "中保信商业健康保险", "中保信税延养老保险",
                              "应用中心", "历史消息", "关于", "帮助", "我要吐槽", "网络参数设置", "数据库参数设置",
                              "用户管理", "权限分配", "密码修改", "系统日志", "安全设置", "单位信息", "单位管理"})
        EXPECT_TRUE(entries.count(entry)) << entry;

    // The tab strip holds the home page only, and it shows the portal's home
    // view rather than a second tab.
    ASSERT_EQ(Frame().pcWindows->PageCount(), 1);
    EXPECT_EQ(Frame().pcWindows->tabText(0).toStdString(), "首页");
    EXPECT_TRUE(Frame().pcWindows->tabBar()->isVisible());
    ASSERT_FALSE(Frame().FormTabs().empty());
    ASSERT_FALSE(Frame().FormTabs()[0]->Form.isNull());
    EXPECT_TRUE(Frame().FormTabs()[0]->Form->isVisible());
}

TEST_F(ShippedMainWindowTest, AFunctionsTabShowsItsPlaceInTheLeftMenuAsTheNavigationPath) {
    OpenShippedWindow();
    std::string error;
    const struct {
        const char* code;
        const char* caption;
        const char* path;
    } cases[] = {
        // Its group and entry of the portal's menu; the tab's own caption
        // names the entry it opened.
        {"57101-02-01-00-00", "", "首页>>日常扣缴>>收入填报"},
        {"57106-01-00-00-00", "统计", "首页>>查询统计>>统计"},
        // A code outside the menu: the tab's caption alone.
        {"02199-09-09", "其他", "首页>>其他"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Frame().AddFormTab(c.code, new QWidget, c.caption, false, error)) << error;
        EXPECT_EQ(Frame().NavPathText(), c.path) << c.code;
    }
}

// Choosing a channel again would switch views and close the open tabs; a
// click on the channel already chosen brings its view's tab to the front
// instead and leaves the other tabs open.
TEST_F(ShippedMainWindowTest, AClickOnTheChosenChannelBringsItsViewBackAndKeepsTheOtherTabs) {
    OpenShippedWindow();
    menubar::TQoxMenuItem* home = ItemNamed(Banner()->GetNavigatorChannelBar(), "CH-HOME");
    ASSERT_NE(home, nullptr);
    if (!home->Selected()) home->Click();
    ASSERT_TRUE(home->Selected());
    harrowport::TSubAppView* view = harrowport::GetAppContainer().CurSubAppView;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->FormOpen);
    const int viewTab = Frame().IndexOfTabCode(view->GetViewKey());
    ASSERT_GE(viewTab, 0);
    std::string error;
    ASSERT_TRUE(Frame().AddFormTab("57106-01-00-00-00", new QWidget, "统计", false, error)) << error;
    const int pages = Frame().pcWindows->PageCount();
    ASSERT_NE(Frame().pcWindows->ActivePageIndex(), viewTab);

    home->Click();
    QApplication::processEvents();
    EXPECT_EQ(Frame().pcWindows->ActivePageIndex(), viewTab) << "the channel's view is not in front";
    EXPECT_EQ(Frame().pcWindows->PageCount(), pages) << "a tab was closed";
    EXPECT_GE(Frame().IndexOfTabCode("57106-01-00-00-00"), 0);
    EXPECT_TRUE(home->Selected());
    EXPECT_TRUE(view->FormOpen);
}

// Saving other makers' systems tells the main window to build its channel
// bar again; the message button keeps showing the unread count.
TEST_F(ShippedMainWindowTest, TheMessageButtonKeepsItsUnreadCountWhenTheChannelsAreBuiltAgain) {
    OpenShippedWindow();
    basalt::SetMessageCenter(std::make_shared<CountingCentre>(5));
    struct Unset {
        ~Unset() { basalt::SetMessageCenter(nullptr); }
    } unset;
    harrowport::TMainFrameMenus* menus = harrowport::MainFrameMenus();
    ASSERT_NE(menus, nullptr);
    menus->StartMessageLink();
    ASSERT_NE(menus->MessageItem(), nullptr);
    ASSERT_EQ(menus->MessageItem()->FlashNum(), 5);

    EXPECT_EQ(Frame().WndProc(1362, 0, 0), 0);
    QApplication::processEvents();
    ASSERT_NE(menus->MessageItem(), nullptr);
    EXPECT_EQ(menus->MessageItem()->FlashNum(), 5);
}

TEST_F(ShippedMainWindowTest, AfterACompanyChangeTheHomePageShowsThePortalsViewAgain) {
    OpenShippedWindow();
    ASSERT_FALSE(Frame().FormTabs()[0]->Form.isNull());
    // The re-login's common part after another company was chosen, then the
    // default load its timer starts.
    harrowport::AfterMainFrameCompanyChange();
    harrowport::GetAppFrameWork().LoadDefaultSubApp(harrowport::DefaultLoadingAppCode());
    QApplication::processEvents();
    ASSERT_EQ(Frame().pcWindows->PageCount(), 1);
    QWidget* home = Frame().FormTabs()[0]->Form.data();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(Frame().pnl_Client->isAncestorOf(home)) << "the home view is not on the home page";
    EXPECT_TRUE(home->isVisibleTo(&Frame())) << "the home page is empty";
    EXPECT_GT(home->width(), 0);
}

TEST_F(ShippedMainWindowTest, ACompanyChangeByMessageReopensTheCurrentViewAndRewritesTheSharedRecord) {
    OpenShippedWindow();
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    company->setStringParameter("QYID", "7");
    company->setStringParameter("QYSBH", "91110108MA01C4HN0X");
    std::vector<std::string> made;
    harrowport::SetCompanyInitRoutine([&](const std::string& qyid, std::string&) {
        made.push_back(qyid);
        company->setStringParameter("QYID", qyid);
        company->setStringParameter("QYSBH", "91110108MA01SECOND");
        company->setStringParameter("QYMC", "北方贸易");
        return true;
    });
    harrowport::TSubAppView* view = harrowport::GetAppContainer().CurSubAppView;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->FormOpen);
    EXPECT_EQ(Frame().HandleCopyData(1319, "QYID=8;", ::getpid(), ::getuid()), 1);
    harrowport::SetCompanyInitRoutine({});
    EXPECT_EQ(made, std::vector<std::string>{"8"});
    // The view was freed with the others and is initialised and shown again
    // for the new company, on the home page.
    EXPECT_TRUE(view->Initialised);
    EXPECT_TRUE(view->FormOpen);
    QWidget* home = Frame().FormTabs()[0]->Form.data();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(Frame().pnl_Client->isAncestorOf(home));
    EXPECT_TRUE(home->isVisibleTo(&Frame()));
    EXPECT_NE(Frame().BottomCompanyText().find("91110108MA01SECOND"), std::string::npos);
    // The shared record names the new company.
    harrowport::TOrvixShareMemory* shm = harrowport::GetShareMemory(orvix::GetAppPath(), "A01");
    EXPECT_EQ(portal::GetParamListValue(shm->GetCurMapRecord(), "nsrsbh"), "91110108MA01SECOND");
    for (const char* k : {"QYID", "QYSBH", "QYMC"}) company->delParameter(k);
}

// The automatic CA set-up the shell runs after start (function 01017-01-02,
// switched on by the portal's individuation EnableAutoSetCA) is declared by
// the shipped function file and starts the module library's set-up.
TEST_F(ShippedMainWindowTest, TheAutomaticCASetUpIsDeclaredAndStartsFromTheShippedFiles) {
    OpenShippedWindow();
    const harrowport::TFuncConfig* f = harrowport::GetAppContainer().GetFuncConfig("01017-01-02");
    ASSERT_NE(f, nullptr) << "no shipped function file declares 01017-01-02";
    ASSERT_TRUE(winsys::IniFile(dir_.file("AppComs/Main/SysConfig.ini"))
                    .WriteString("individuation", "EnableAutoSetCA", "1"));
    harrowport::AppAutoSetCA();
    // The set-up runs on a worker of its own; its steps are in the debug log.
    auto debugLog = [this] {
        std::string all;
        for (const auto& e : fs::recursive_directory_iterator(dir_.file("Log")))
            if (e.is_regular_file()) all += testkit::ScratchDir::read(e.path().string());
        return all;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (debugLog().find("begin call DoCallAutoCASet..") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string log = debugLog();
    EXPECT_NE(log.find("begin Call StartAutoSetHBLTCACert.."), std::string::npos) << log;
    EXPECT_NE(log.find("begin call DoCallAutoCASet.."), std::string::npos) << log;
    EXPECT_EQ(log.find("执行功能点[01017-01-02]"), std::string::npos) << log;
}

// On the maker's device the banner's data button and the safe eject (in the
// portable frames) hand the installation's data to the data-management tool
// the installation ships beside the program: each leaves an archive of the
// databases in the backup folder, and the button tells the clerk where.
TEST_F(ShippedMainWindowTest, TheDevicesDataButtonAndTheEjectBackTheDataUpWithTheShippedTool) {
    const std::string dist = testkit::DistDir();
    for (const char* f : {"drovemere", "libwinsys.so", "libsqldb.so"}) fs::copy_file(dist + "/" + f, dir_.file(f));
    orvix::SetTavrinGeneration(5);
    struct DeviceGone {
        ~DeviceGone() {
            orvix::SetTavrinGeneration(0);
            orvix::SetFrameAppCode("A01");
        }
    } gone;
    OpenShippedWindow();
    // The portal database the installation names, opened as the start does.
    std::vector<std::string> names, captions, kinds, paths;
    std::string error;
    ASSERT_TRUE(basalt::GetADOConNamePath(harrowport::GetAppContainer().BaseAppCode(), names, captions, kinds, paths,
                                          error))
        << error;
    ASSERT_EQ(names.at(0), "MainAppCon");
    fs::create_directories(fs::path(paths[0]).parent_path());
    ASSERT_TRUE(basalt::InitADOCon("MainAppCon", paths[0], "Mirova-Portal-2026", error, true)) << error;
    std::vector<std::string> told;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        told.push_back(text);
        return 1;
    });
    auto archives = [this] {
        std::vector<std::string> found;
        if (fs::exists(dir_.file("DataBackup")))
            for (const auto& e : fs::directory_iterator(dir_.file("DataBackup"))) found.push_back(e.path().string());
        return found;
    };
    auto holdsThePortalDatabase = [](const std::string& archive) {
        int err = 0;
        zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
        if (!z) return false;
        const bool has = zip_name_locate(z, "MainApp.db", 0) >= 0;
        zip_discard(z);
        return has;
    };

    auto* banner = dynamic_cast<harrowport::TbaseAppBanner*>(Frame().Banner);
    ASSERT_NE(banner, nullptr);
    kit::TPNGImageButtonEx* button = banner->GetBtnTavrinMenu();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << "the banner shows the device's data button on the device";
    const QPoint at = button->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    QApplication::processEvents();
    std::vector<std::string> made = archives();
    ASSERT_EQ(made.size(), 1u) << (told.empty() ? "" : told.back());
    EXPECT_EQ(fs::path(made[0]).filename().string().rfind("Backup_ALL_ALLDBFILE_", 0), 0u) << made[0];
    EXPECT_TRUE(holdsThePortalDatabase(made[0]));
    EXPECT_EQ(told, std::vector<std::string>{"数据已备份到：" + made[0]});

    // The eject in a portable frame backs up first.
    fs::remove(made[0]);
    told.clear();
    orvix::SetFrameAppCode("A02");
    Frame().Confirm = [](const std::string&) { return true; };
    Frame().lblPopTavrinClick();
    made = archives();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(holdsThePortalDatabase(made[0]));
    basalt::SetTextMessagePresenter({});
}

}  // namespace
