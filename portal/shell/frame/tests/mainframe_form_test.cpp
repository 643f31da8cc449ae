// The real main window offscreen: its home tab and company labels, hosted
// views in tabs (one tab per code, close only marks the view closed and
// leaves the form to its module, a form that refuses keeps its tab), the window messages' guards (another user's
// copy-data, killProcess of the sender only, routines by id, texts by
// value), the company change through the re-login, the clock check's
// clean-up and the deferred events.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCloseEvent>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMessageBox>
#include <QTabBar>
#include <QToolButton>
#include <QWindow>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_services.h"
#include "portal/shell/guide/fun_navigation.h"
#include <nlohmann/json.hpp>
#include "platform/lumaskin/controls.h"
#include "platform/vcl/controls.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/plova_image_button.h"
#include "portal/kit/progress_windows.h"
#include "platform/winsys/module.h"
#include "platform/winsys/process.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/shell/agent/agent_helper.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_views.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/frame/tests/frame_fixture.h"
#include "portal/shell/upgrade/upgrade_download_form.h"
#include "platform/winsys/window.h"
#include "platform/testkit/qt_click.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"

namespace {

using harrowport::Tfrm_MainFrame;

// A hosted form that can refuse to close.
class RefusingForm : public QWidget {
public:
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        if (refuse) e->ignore();
        else e->accept();
    }
};

class MainFrameFormTest : public frametest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        IsolateMainWindow();
    }
    void TearDown() override {
        frame_.reset();
        harrowport::SetViewHostCallbacks({});
        harrowport::SetMainFrameRequests({});
        ::unsetenv("CORVANE_RUNTIME_DIR");
        FrameFixture::TearDown();
    }
    Tfrm_MainFrame& Frame() {
        if (!frame_) frame_ = std::make_unique<Tfrm_MainFrame>(harrowport::TMainFrameHooks{});
        return *frame_;
    }
    std::string Label(const char* name) {
        auto* l = Frame().findChild<QLabel*>(name);
        return l ? l->text().toStdString() : std::string("<none>");
    }
    std::unique_ptr<Tfrm_MainFrame> frame_;
};

TEST_F(MainFrameFormTest, OpensWithTheHomeTabAndPublishesItselfAsTheViewHost) {
    Tfrm_MainFrame& f = Frame();
    EXPECT_EQ(f.width(), 1010);
    EXPECT_EQ(f.height(), 688);
    EXPECT_GE(f.x(), 0);
    EXPECT_GE(f.y(), 0);
    ASSERT_EQ(f.pcWindows->PageCount(), 1);
    EXPECT_EQ(f.pcWindows->tabText(0).toStdString(), "首页");
    EXPECT_FALSE(f.pcWindows->PageCloseButtonVisible(0));
    EXPECT_EQ(harrowport::GetViewHost(), &f);
    EXPECT_EQ(Label("lblNavHome"), "首页");
    frame_.reset();
    EXPECT_EQ(harrowport::GetViewHost(), nullptr);
}

// While the window lives it is the application window: a progress bar (the
// declaration-password change's) disables it and stands enabled above it,
// and the progress pie centres on it; when it goes, none is left.
TEST_F(MainFrameFormTest, TheWindowIsTheApplicationWindowProgressWindowsDisableAndCentreOn) {
    Tfrm_MainFrame& f = Frame();
    f.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(kit::ApplicationWindow(), &f);
    {
        kit::custompbar::TProcBar bar("正在修改密码信息……", "");
        bar.Start(100, 0);
        EXPECT_FALSE(f.isEnabled());
        EXPECT_TRUE(bar.Form()->isEnabled());
        EXPECT_TRUE(bar.Form()->isWindow());
        ASSERT_NE(bar.Form()->windowHandle(), nullptr);
        EXPECT_EQ(bar.Form()->windowHandle()->transientParent(), f.windowHandle());
        EXPECT_LE((vcl::ShownFrame(bar.Form()).center() - vcl::ShownFrame(&f).center()).manhattanLength(), 2);
    }
    EXPECT_TRUE(f.isEnabled());
    kit::ShowProgressCake(nullptr);
    kit::TfrmProgressCake* cake = kit::GetProgressCake();
    EXPECT_LE((cake->geometry().center() - f.geometry().center()).manhattanLength(), 2);
    kit::HideProgressCake(true);
    frame_.reset();
    EXPECT_EQ(kit::ApplicationWindow(), nullptr);
}

// Message 3025, sent by the module library before it ends the program
// because the update service refused the installation: the window offers
// the manual upgrade first, and returns once it is closed.
TEST_F(MainFrameFormTest, TheForcedEndMessageOffersTheManualUpgradeBeforeItReturns) {
    Tfrm_MainFrame& f = Frame();
    bool offered = false;
    testkit::OnModal<harrowport::TfrmUpgradeDownload>([&](harrowport::TfrmUpgradeDownload* d) {
        offered = true;
        d->reject();
    });
    winsys::SendMessage(f.Handle(), 3025, 0, 0);
    EXPECT_TRUE(offered);
}

// The modules find the panel in which the main window shows its pages as
// the main window's parent form, as long as the window lives.
TEST_F(MainFrameFormTest, ItsClientPanelIsTheModulesMainFrameParentForm) {
    Tfrm_MainFrame& f = Frame();
    const winsys::HWND parent = basalt::GetgsMainFrameParentForm();
    ASSERT_NE(parent, 0u);
    EXPECT_EQ(harrowport::FindWidgetOfHandle(parent), f.pnl_Client);
    EXPECT_NE(parent, f.Handle());
    frame_.reset();
    EXPECT_EQ(basalt::GetgsMainFrameParentForm(), 0u);
}

TEST_F(MainFrameFormTest, FrameCodesA02AndA03MakeTheWindowTaller) {
    orvix::SetFrameAppCode("A03");
    EXPECT_EQ(Frame().height(), 720);
    EXPECT_EQ(Frame().width(), 1010);
}

TEST_F(MainFrameFormTest, BottomCompanyLabelCarriesTheOperatingCompanyOnlyForA01) {
    for (const char* code : {"A01", "A02"}) {
        orvix::SetFrameAppCode(code);
        frame_.reset();
        harrowport::TAppFrameWork work;
        work.SetMainFrame(&Frame());
        work.ShowCompanyName("O'Neil 商贸[91110108MA01TEST9X]");
        const std::string expected = std::string(code) == "A01" ? "当前操作企业：O'Neil 商贸[91110108MA01TEST9X]"
                                                               : "O'Neil 商贸[91110108MA01TEST9X]";
        EXPECT_EQ(Label("lbl_qymc_bottom"), expected) << code;
    }
}

TEST_F(MainFrameFormTest, SnapshotShowsBannerTabsAndStatusLineInsideTheWindow) {
    Tfrm_MainFrame& f = Frame();
    f.SetBottomCompanyText("当前操作企业：样例[123]");
    f.show();
    QApplication::processEvents();
    const QImage img = f.grab().toImage();
    ASSERT_EQ(img.size(), QSize(1010, 688));
    // The banner's blue band across the top.
    EXPECT_EQ(img.pixelColor(500, 40), QColor(0x1C, 0x66, 0xB0));
    // The status line's band at the bottom, the company label inside it.
    EXPECT_EQ(img.pixelColor(1005, 676), QColor(0xE8, 0xEF, 0xF4));
    const QRect label = f.lbl_qymc_bottom->geometry().translated(f.lbl_qymc_bottom->parentWidget()->mapTo(&f, QPoint()));
    EXPECT_TRUE(f.rect().contains(label)) << label.x() << "," << label.y();
    EXPECT_GT(label.top(), 600);
}

// The skin's strip at the right of the left column widens the column by
// its width and remembers the width before; without a strip the column
// takes that width back when it lies between 181 and 249, else 195.
TEST_F(MainFrameFormTest, TheSkinsStripBesideTheLeftColumnWidensItAndItsTagGivesTheWidthBack) {
    int tag = 0;
    harrowport::TMainFramePartMakers makers;
    makers.makeLeftMenu = [&tag](QWidget* parent) {
        auto* area = new QWidget(parent);
        auto* strip = new QWidget(area);
        strip->setObjectName("pnlMenuRightMergin");
        strip->setProperty("Tag", tag);
        strip->hide();
        return area;
    };
    harrowport::SetMainFramePartMakers(makers);
    const struct {
        const char* config;
        int tag, width, savedTag;
        bool strip;
    } cases[] = {
        {"", 250, 195, 250, false},
        {"MenuRightMergin=0\n", 200, 200, 200, false},
        {"MenuRightMergin=-3\n", 181, 181, 181, false},
        {"MenuRightMergin=x\n", 180, 195, 180, false},
        {"MenuRightMergin=12\nMenuRightMerginColor=$000000FF\n", 0, 207, 195, true},
    };
    for (const auto& c : cases) {
        dir_.write("AppComs/Main/SysConfig.ini", std::string("[mainview]\n") + c.config);
        tag = c.tag;
        frame_.reset();
        Tfrm_MainFrame& f = Frame();
        QWidget* strip = f.pnl_ListBox->findChild<QWidget*>("pnlMenuRightMergin");
        ASSERT_TRUE(strip);
        EXPECT_EQ(f.pnl_ListBox->width(), c.width) << c.config << c.tag;
        EXPECT_EQ(strip->isVisibleTo(f.pnl_ListBox), c.strip) << c.config;
        EXPECT_EQ(strip->property("Tag").toInt(), c.savedTag) << c.config;
        if (c.strip) {
            EXPECT_EQ(strip->width(), 12);
            f.show();
            QApplication::processEvents();
            EXPECT_EQ(strip->grab().toImage().pixelColor(1, 1), QColor(255, 0, 0));
        }
    }
    frame_.reset();
    harrowport::SetMainFramePartMakers({});
}

// The skin's picture behind the status line shows there, stretched; a
// picture that is not there leaves the line's own colour.
TEST_F(MainFrameFormTest, TheSkinsPictureBehindTheStatusLineShowsWhenItIsThere) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    std::filesystem::create_directories(dir_.file("Image"));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir_.file("Image/status_bg.png")), "PNG"));
    for (const char* name : {"Image/status_bg.png", "Image/none.png"}) {
        dir_.write("AppComs/Main/SysConfig.ini", std::string("[StatusBar]\nBackImage=") + name + "\n");
        frame_.reset();
        Tfrm_MainFrame& f = Frame();
        f.show();
        QApplication::processEvents();
        const QColor at = f.pnlAppStatusBar->grab().toImage().pixelColor(f.pnlAppStatusBar->width() / 2, 2);
        EXPECT_EQ(at, std::string(name) == "Image/status_bg.png" ? QColor(200, 0, 0) : QColor(0xE8, 0xEF, 0xF4)) << name;
    }
}

// The skin's border round the body and the path row's border: their widths
// and colours as the skin gives them; the page area beside the left column
// takes the path row's border only while the column shows.
TEST_F(MainFrameFormTest, TheSkinsBordersRoundTheBodyAndThePathRowShowInTheirColours) {
    dir_.write("AppComs/Main/SysConfig.ini",
               "[mainview]\nboarderwidth=2\nboarderColor=$00FF0000\nShowNavBarBoarder=1\nNavBarBoarderColor=$0000FF00\n");
    Tfrm_MainFrame& f = Frame();
    f.show();
    QApplication::processEvents();
    const QImage whole = f.grab().toImage();
    const QPoint body = f.pnlBoarder->mapTo(&f, QPoint(0, 0));
    EXPECT_EQ(whole.pixelColor(body + QPoint(1, 10)), QColor(0, 0, 255)) << "the body's border";
    EXPECT_EQ(f.pnlAppEdge->mapTo(f.pnlBoarder, QPoint(0, 0)), QPoint(2, 2));
    ASSERT_TRUE(f.pnlNavBar->isVisible());
    EXPECT_EQ(f.pnlNavBar->grab().toImage().pixelColor(0, 5), QColor(0, 255, 0)) << "the path row's border";
    EXPECT_EQ(f.pnl_Client->grab().toImage().pixelColor(0, 5), QColor(0, 255, 0)) << "the page area's border";
    f.SetLeftListVisible(false);
    f.SyncClientBorder();
    QApplication::processEvents();
    EXPECT_EQ(f.pnl_Client->grab().toImage().pixelColor(0, 5), QColor(255, 255, 255)) << "no border without the column";

    // A colour that is no number gives white; no width gives no border.
    frame_.reset();
    dir_.write("AppComs/Main/SysConfig.ini", "[mainview]\nboarderwidth=3\nboarderColor=red\n");
    Tfrm_MainFrame& g = Frame();
    g.show();
    QApplication::processEvents();
    EXPECT_EQ(g.grab().toImage().pixelColor(g.pnlBoarder->mapTo(&g, QPoint(1, 10))), QColor(255, 255, 255));
    EXPECT_EQ(g.pnlAppEdge->mapTo(g.pnlBoarder, QPoint(0, 0)), QPoint(3, 3));
    frame_.reset();
    dir_.write("AppComs/Main/SysConfig.ini", "[mainview]\nboarderColor=$000000FF\n");
    EXPECT_EQ(Frame().pnlAppEdge->mapTo(Frame().pnlBoarder, QPoint(0, 0)), QPoint(0, 0));
}

// With more business tabs than the strip holds, the strip's arrows stay
// clear of the page buttons at its right end, so the tabs out of sight
// (首页 among them) can be reached.
// With "MultiTabPos" 1 the tabs sit below the pages and the page buttons go
// down with them; without the tab strip mode the setting changes nothing.
TEST_F(MainFrameFormTest, TheInstallationPutsTheTabsBelowThePagesAndTheButtonsFollow) {
    const struct {
        const char* config;
        bool below;
    } cases[] = {{"MultiTab=1\nMultiTabPos=1\n", true}, {"MultiTab=1\n", false}, {"MultiTabPos=1\n", false}};
    for (const auto& c : cases) {
        dir_.write("AppComs/Main/SysConfig.ini", std::string("[SysCofig]\n") + c.config);
        frame_.reset();
        Tfrm_MainFrame& f = Frame();
        f.show();
        QApplication::processEvents();
        EXPECT_EQ(f.pcWindows->tabPosition(), c.below ? QTabWidget::South : QTabWidget::North) << c.config;
        if (!f.MultiTab()) continue;
        const QRect bar(f.pcWindows->tabBar()->mapTo(f.pnl_MultTab, QPoint(0, 0)), f.pcWindows->tabBar()->size());
        const QRect page(f.tsFirstPage->mapTo(f.pnl_MultTab, QPoint(0, 0)), f.tsFirstPage->size());
        EXPECT_EQ(bar.top() > page.top(), c.below) << c.config;
        // The buttons lie on the tabs' row.
        const QPoint buttons = f.PNGImageButtonEx3->mapTo(f.pnl_MultTab, f.PNGImageButtonEx3->rect().center());
        EXPECT_TRUE(buttons.y() >= bar.top() && buttons.y() <= bar.bottom())
            << c.config << " buttons at " << buttons.y() << ", tabs " << bar.top() << "-" << bar.bottom();
        f.resize(f.width() + 40, f.height() + 30);
        QApplication::processEvents();
        const QRect bar2(f.pcWindows->tabBar()->mapTo(f.pnl_MultTab, QPoint(0, 0)), f.pcWindows->tabBar()->size());
        const QPoint buttons2 = f.PNGImageButtonEx3->mapTo(f.pnl_MultTab, f.PNGImageButtonEx3->rect().center());
        EXPECT_TRUE(buttons2.y() >= bar2.top() && buttons2.y() <= bar2.bottom()) << c.config << " after a resize";
    }
}

TEST_F(MainFrameFormTest, TheTabStripsArrowsStayClearOfThePageButtons) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nMultiTab=1\n");
    Tfrm_MainFrame& f = Frame();
    f.show();
    for (const char* c : {"代扣代缴", "人员信息采集", "扣缴所得税报告表填写", "减免事项附表", "申报更正", "申报表报送",
                          "报表查询", "正常工资薪金收入", "系统设置"})
        f.pcWindows->AddPage(c);
    f.pcWindows->SetActivePageIndex(f.pcWindows->PageCount() - 1);
    QApplication::processEvents();
    QTabBar* bar = f.pcWindows->tabBar();
    ASSERT_TRUE(f.pnl_status->isVisible());
    const QRect buttons = f.pnl_status->geometry();
    int arrows = 0;
    for (auto* b : bar->findChildren<QToolButton*>()) {
        if (!b->isVisible()) continue;
        ++arrows;
        const QRect r = b->geometry().translated(bar->mapTo(f.pnl_MultTab, QPoint()));
        EXPECT_FALSE(r.intersects(buttons)) << "an arrow lies under the page buttons";
    }
    EXPECT_EQ(arrows, 2);
}

// A long company line gives way to the sub-application's status text and
// the links at its right instead of running under them; its tip keeps it whole.
TEST_F(MainFrameFormTest, ALongCompanyLineStopsBeforeTheStatusTextAndTheLinks) {
    Tfrm_MainFrame& f = Frame();
    const std::string name = "北京青禾商贸有限责任公司第一分公司朝阳门外大街营业部[91110108MA01MNTH3Q]";
    const std::string line = "当前操作企业：" + name;
    f.SetBottomCompanyText(line);
    f.SetAppStatusBarText(name);
    f.show();
    QApplication::processEvents();
    EXPECT_LE(f.lbl_qymc_bottom->geometry().right(), f.lblAppStatusBar->geometry().left())
        << "the company line runs under the status text";
    EXPECT_EQ(f.BottomCompanyText(), line);
    EXPECT_EQ(f.lbl_qymc_bottom->toolTip().toStdString(), line);
}

// The agency the clerk logged in for shows before the links; at the default
// width it gives way to the company line, which reads whole, and the window
// keeps its width.
TEST_F(MainFrameFormTest, TheAgencyInTheStatusTextGivesWayToTheCompanyLine) {
    Tfrm_MainFrame& f = Frame();
    const std::string company = "北京青禾商贸有限公司[91110108MA01MNTH3Q]";
    f.SetBottomCompanyText("当前操作企业：" + company);
    f.lblReg->show();
    f.lblPopupAffiche->show();
    f.show();
    QApplication::processEvents();
    const int width = f.width();
    for (const char* agency : {"华信", "北京华信永道税务师事务所有限责任公司第一分所（朝阳区建国路营业部）"}) {
        SCOPED_TRACE(agency);
        f.SetAppStatusBarText(std::string("当前登录代理机构：") + agency + " | " + company);
        QApplication::processEvents();
        EXPECT_EQ(f.width(), width) << "the status text widened the window";
        const QLabel* line = f.lbl_qymc_bottom;
        EXPECT_GE(line->contentsRect().width(), QFontMetrics(line->font()).horizontalAdvance(line->text()))
            << "the company line is cut";
        const QString shown = f.lblAppStatusBar->text();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("当前登录代理机构："))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QString::fromStdString(company))) << "the company is named twice";
        EXPECT_LE(line->geometry().right(), f.lblAppStatusBar->geometry().left());
        EXPECT_EQ(f.AppStatusBarText(), std::string("当前登录代理机构：") + agency + " | " + company);
    }
    EXPECT_NE(f.lblAppStatusBar->toolTip().toStdString().find("第一分所"), std::string::npos)
        << "a cut agency reads whole in the tip";
}

// At the window's default width the company line reads whole: the
// sub-application's status text that only repeats the company gives way to
// it, and is still kept as given.
TEST_F(MainFrameFormTest, AtTheDefaultWidthTheCompanyLineReadsWholeBesideTheLinks) {
    Tfrm_MainFrame& f = Frame();
    const std::string company = "北京青禾商贸有限公司[91110108MA01MNTH3Q]";
    const std::string line = "当前操作企业：" + company;
    f.SetBottomCompanyText(line);
    f.SetAppStatusBarText(company);
    // The links as the shipped edition shows them.
    f.lblReg->show();
    f.lblPopupAffiche->show();
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.width(), 1010);
    const QLabel* label = f.lbl_qymc_bottom;
    EXPECT_GE(label->contentsRect().width(), QFontMetrics(label->font()).horizontalAdvance(label->text()))
        << "the company line is cut at " << label->width() << " px";
    EXPECT_LE(label->geometry().right(), f.lblAppStatusBar->geometry().left());
    EXPECT_EQ(f.AppStatusBarText(), company);
    // A status text of its own still shows.
    f.SetAppStatusBarText("正在同步");
    EXPECT_EQ(f.lblAppStatusBar->text().toStdString(), "正在同步");
}

TEST_F(MainFrameFormTest, AViewOpensOnceInATabAndClosingOnlyMarksItClosed) {
    std::vector<std::string> shown, closed;
    int freed = 0;
    harrowport::TViewHostCallbacks cb;
    cb.viewShown = [&](const std::string& app, const std::string& view, QWidget*) { shown.push_back(app + "/" + view); };
    cb.viewClosed = [&](const std::string& app, const std::string& view) { closed.push_back(app + "/" + view); };
    cb.freeSubAppViews = [&] { ++freed; };
    harrowport::SetViewHostCallbacks(cb);
    Tfrm_MainFrame& f = Frame();
    QPointer<QWidget> form = new QWidget;
    std::string error;
    ASSERT_TRUE(harrowport::AddViewTab("01|WELCOME", form, "欢迎", error)) << error;
    EXPECT_EQ(f.pcWindows->PageCount(), 2);
    EXPECT_EQ(f.pcWindows->ActivePageIndex(), 1);
    EXPECT_EQ(f.CurFuncCode(), "01|WELCOME");
    EXPECT_EQ(f.pcWindows->tabText(1).toStdString(), "欢迎");
    // A second open of the same code only activates its tab.
    f.pcWindows->SetActivePageIndex(0);
    ASSERT_TRUE(harrowport::AddViewTab("01|WELCOME", new QWidget, "欢迎", error));
    EXPECT_EQ(f.pcWindows->PageCount(), 2);
    EXPECT_EQ(f.pcWindows->ActivePageIndex(), 1);
    EXPECT_EQ(shown, std::vector<std::string>{"01/WELCOME"});

    bool allow = true;
    f.pcWindowsTabClose(1, allow);
    EXPECT_FALSE(allow);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.pcWindows->PageCount(), 1);
    EXPECT_EQ(closed, std::vector<std::string>{"01/WELCOME"});
    EXPECT_EQ(freed, 0);
    // The form is the module's: closing its tab does not free it.
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_FALSE(harrowport::IsViewTabOpen("01|WELCOME"));
    delete form.data();
}

TEST_F(MainFrameFormTest, ClosingATabOrTheWindowLeavesTheFormToTheModuleThatKeepsItsPointer) {
    winsys::ModuleHandle module = winsys::LoadModule(FAKE_VIEW_MODULE);
    ASSERT_NE(module, nullptr);
    auto show = winsys::GetExportAs<portal::TViewShowProc>(module, "ShowFrmView");
    auto formName = winsys::GetExportAs<const char* (*)()>(module, "FakeFormName");
    ASSERT_TRUE(show && formName);
    Tfrm_MainFrame& f = Frame();
    // The module shows its form into the container's host form; the tab
    // takes it from there.
    auto shown = [&]() -> QWidget* {
        char params[512] = "";
        if (show(0, harrowport::GetFrmViewHandle(), params, sizeof params) != 1) return nullptr;
        const std::string handle = portal::GetFuncParamsValue(params, portal::kHostedFormHandleKey);
        return harrowport::FindWidgetOfHandle(std::strtoull(handle.c_str(), nullptr, 10));
    };
    QPointer<QWidget> form = shown();
    ASSERT_TRUE(form);
    std::string error;
    ASSERT_TRUE(harrowport::AddViewTab("VZ|c1", form, "视图", error)) << error;
    EXPECT_EQ(form->window(), &f);
    bool allow = true;
    f.pcWindowsTabClose(1, allow);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.pcWindows->PageCount(), 1);
    ASSERT_FALSE(form.isNull()) << "the closed tab freed the module's form";
    EXPECT_STREQ(formName(), "FakeViewForm");
    // The module shows the same form again: it gets a tab again.
    ASSERT_EQ(shown(), form.data());
    ASSERT_TRUE(harrowport::AddViewTab("VZ|c1", form, "视图", error)) << error;
    EXPECT_EQ(f.pcWindows->PageCount(), 2);
    EXPECT_TRUE(form->isVisibleTo(&f));
    // Nor does the window's end free it.
    frame_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(form.isNull()) << "the window's end freed the module's form";
    EXPECT_STREQ(formName(), "FakeViewForm");
    EXPECT_EQ(form->parentWidget(), nullptr);
}

TEST_F(MainFrameFormTest, AFormThatRefusesToCloseKeepsItsTabAndTheHomeTabNeverCloses) {
    Tfrm_MainFrame& f = Frame();
    auto* form = new RefusingForm;
    form->refuse = true;
    std::string error;
    ASSERT_TRUE(f.AddFormTab("F-1", form, "业务", false, error));
    bool allow = true;
    f.pcWindowsTabClose(1, allow);
    EXPECT_EQ(f.pcWindows->PageCount(), 2);
    f.pcWindowsTabClose(0, allow);
    EXPECT_EQ(f.pcWindows->PageCount(), 2);
    form->refuse = false;
    f.pcWindowsTabClose(1, allow);
    EXPECT_EQ(f.pcWindows->PageCount(), 1);
}

// Opening the settings closes the business tabs (1316); a form with unsaved
// work is asked first, and when the clerk keeps it ("取消") no tab goes and
// the shell answers 1, so that the caller goes no further.
TEST_F(MainFrameFormTest, ClosingTheBusinessTabsAsksEachFormAndClosesNoneWhenOneSaysNo) {
    Tfrm_MainFrame& f = Frame();
    std::string error;
    int asked = 0;
    bool mayClose = false;
    auto* unsaved = new QWidget;
    const winsys::HWND handle = winsys::CreateWindowHandle(
        "TUnsavedView", "", [&](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM l) {
            if (msg != portal::kViewCloseQueryMsg) return winsys::LRESULT{0};
            ++asked;
            reinterpret_cast<portal::TViewCloseQuery*>(l)->CanClose = mayClose;
            return winsys::LRESULT{1};
        });
    unsaved->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(handle));
    ASSERT_TRUE(f.AddFormTab("A", unsaved, "正常工资薪金", false, error)) << error;
    ASSERT_TRUE(f.AddFormTab("B", new QWidget, "人员信息采集", false, error)) << error;
    EXPECT_EQ(f.HandleCopyData(1316, "", ::getpid(), ::getuid()), 1);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(f.pcWindows->PageCount(), 3) << "the cancel keeps every tab";
    EXPECT_EQ(f.CurFuncCode(), "A") << "the kept tab is the one in front";
    mayClose = true;
    EXPECT_EQ(f.HandleCopyData(1316, "", ::getpid(), ::getuid()), 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(f.pcWindows->PageCount(), 1);
    winsys::DestroyWindowHandle(handle);
    delete unsaved;
}

TEST_F(MainFrameFormTest, ActivatingATabClosesTheOthersOnlyInSingleTabMode) {
    std::string error;
    {
        Tfrm_MainFrame& f = Frame();
        for (const char* code : {"A", "B", "C"}) ASSERT_TRUE(f.AddFormTab(code, new QWidget, code, false, error));
        EXPECT_TRUE(f.ActivateTabByCode("B"));
        EXPECT_EQ(f.pcWindows->PageCount(), 2);
        EXPECT_EQ(f.CurFuncCode(), "B");
    }
    frame_.reset();
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nMultiTab=1\n");
    Tfrm_MainFrame& f = Frame();
    for (const char* code : {"A", "B", "C"}) ASSERT_TRUE(f.AddFormTab(code, new QWidget, code, false, error));
    EXPECT_TRUE(f.ActivateTabByCode("B"));
    EXPECT_EQ(f.pcWindows->PageCount(), 4);
    EXPECT_FALSE(f.ActivateTabByCode("b"));  // exact code only
}

// A press of the mouse on the tab strip, as the window system delivers it.
void PressTab(QTabBar* bar, int index, Qt::MouseButton button) {
    testkit::ClickAt(bar, bar->tabRect(index).center(), button);
    QApplication::processEvents();
}

TEST_F(MainFrameFormTest, AClickOnAnotherTabBringsItsFormToTheFront) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nMultiTab=1\n");
    Tfrm_MainFrame& f = Frame();
    f.show();
    std::string error;
    QWidget* main = new QWidget;
    ASSERT_TRUE(f.AddFormTab("57", main, "代扣代缴", false, error)) << error;
    ASSERT_TRUE(f.AddFormTab("57101|01-00-00-00", new QWidget, "人员信息采集", false, error)) << error;
    ASSERT_TRUE(f.AddFormTab("57103|03-00-00-00", new QWidget, "申报表报送", false, error)) << error;
    QApplication::processEvents();
    ASSERT_EQ(f.CurFuncCode(), "57103|03-00-00-00");
    QTabBar* bar = f.pcWindows->tabBar();

    // The left button selects the tab under it and shows its form.
    PressTab(bar, 1, Qt::LeftButton);
    EXPECT_EQ(f.pcWindows->ActivePageIndex(), 1);
    EXPECT_EQ(f.CurFuncCode(), "57");
    EXPECT_TRUE(main->isVisible());
    // The right button selects the tab it lands on too (before its menu).
    PressTab(bar, 2, Qt::RightButton);
    EXPECT_EQ(f.CurFuncCode(), "57101|01-00-00-00");
    PressTab(bar, 0, Qt::LeftButton);
    EXPECT_EQ(f.pcWindows->ActivePageIndex(), 0);
    EXPECT_EQ(f.pcWindows->PageCount(), 4);
}

// The strip's right-click menu acts on the tab pressed: 关闭所有其他窗口
// leaves it and the home page, 关闭 closes it, 关闭所有窗口 leaves the home
// page in front with the page's close button off.
TEST_F(MainFrameFormTest, TheTabStripsMenuClosesThePressedTabOrAllOthersOrAll) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nMultiTab=1\n");
    Tfrm_MainFrame& f = Frame();
    f.show();
    std::string error;
    for (const char* code : {"A", "B", "C"}) ASSERT_TRUE(f.AddFormTab(code, new QWidget, code, false, error));
    QApplication::processEvents();
    QTabBar* bar = f.pcWindows->tabBar();
    QMenu* menu = f.popModuleWindows;
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) captions.push_back(a->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"关闭", "关闭所有窗口", "关闭所有其他窗口"}));
    auto choose = [&](const char* name) {
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name)) action = a;
        ASSERT_NE(action, nullptr) << name;
        testkit::ClickAt(menu, menu->actionGeometry(action).center());
        QApplication::processEvents();
    };

    // With a page to close, 关闭 and 关闭所有窗口 are offered and the page's
    // close button tells what it does.
    auto enabled = [&](const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name)) return a->isEnabled();
        return false;
    };
    EXPECT_TRUE(enabled("pmuiCloseModuleForm"));
    EXPECT_TRUE(enabled("pmuiCloseAllModuleForm"));
    EXPECT_EQ(f.pngbtnPageClose->toolTip().toStdString(), "关闭当前业务窗体");
    PressTab(bar, 2, Qt::RightButton);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(f.CurFuncCode(), "B");
    choose("pmuiCloseOthers");
    ASSERT_EQ(f.pcWindows->PageCount(), 2);
    EXPECT_EQ(f.CurFuncCode(), "B");
    EXPECT_EQ(f.pcWindows->tabText(1).toStdString(), "B");

    PressTab(bar, 1, Qt::RightButton);
    ASSERT_TRUE(menu->isVisible());
    choose("pmuiCloseModuleForm");
    EXPECT_EQ(f.pcWindows->PageCount(), 1);

    for (const char* code : {"D", "E"}) ASSERT_TRUE(f.AddFormTab(code, new QWidget, code, false, error));
    QApplication::processEvents();
    PressTab(bar, 1, Qt::RightButton);
    choose("pmuiCloseAllModuleForm");
    EXPECT_EQ(f.pcWindows->PageCount(), 1);
    EXPECT_EQ(f.pcWindows->ActivePageIndex(), 0);
    EXPECT_FALSE(f.pngbtnPageClose->isEnabled());
    EXPECT_TRUE(f.pngbtnPageClose->toolTip().isEmpty());
    EXPECT_FALSE(enabled("pmuiCloseModuleForm"));
    EXPECT_FALSE(enabled("pmuiCloseAllModuleForm"));
}

// 关闭 on a page that fills the window gives the window its frame back
// before the page goes.
TEST_F(MainFrameFormTest, ClosingAPageThatFillsTheWindowRestoresTheFrameFirst) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nMultiTab=1\n");
    Tfrm_MainFrame& f = Frame();
    f.show();
    std::string error;
    ASSERT_TRUE(f.AddFormTab("A", new QWidget, "A", false, error)) << error;
    f.pngbtnPageMaxClick();
    ASSERT_EQ(f.PageMode(), 2);
    f.pmuiCloseModuleFormClick();
    EXPECT_EQ(f.PageMode(), 1);
    EXPECT_EQ(f.pcWindows->PageCount(), 1);
}

TEST_F(MainFrameFormTest, ClosingAMiddleTabSelectsTheTabThatMovedIntoItsPlace) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nMultiTab=1\n");
    Tfrm_MainFrame& f = Frame();
    std::string error;
    for (const char* code : {"A", "B", "C"}) ASSERT_TRUE(f.AddFormTab(code, new QWidget, code, false, error));
    f.ActivateTabByCode("B");
    f.CloseTabByCode("B");
    ASSERT_EQ(f.pcWindows->PageCount(), 3);
    EXPECT_EQ(f.CurFuncCode(), "C");
    f.CloseTabByCode("C");
    EXPECT_EQ(f.CurFuncCode(), "A");
    EXPECT_EQ(f.NavPathText(), "首页>>A");
}

// A form that goes away behind the page in front (the income forms that
// open the declaration page and close themselves) leaves that page in front,
// whichever side of it the closed tab stood, with or without ReturnParentForm.
TEST_F(MainFrameFormTest, ATabClosedBehindThePageInFrontLeavesThatPageInFront) {
    const struct {
        const char* config;
        const char* front;
        const char* closed;
    } cases[] = {
        {"MultiTab=1\n", "C", "B"},
        {"MultiTab=1\n", "A", "C"},
        {"MultiTab=1\n", "B", "A"},
        {"MultiTab=1\nReturnParentForm=1\n", "C", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " front " + c.front + ", closed " + c.closed);
        dir_.write("AppComs/Main/SysConfig.ini", std::string("[SysCofig]\n") + c.config);
        frame_.reset();
        Tfrm_MainFrame& f = Frame();
        f.show();
        std::string error;
        std::map<std::string, QWidget*> forms;
        for (const char* code : {"A", "B", "C"}) {
            forms[code] = new QWidget;
            forms[code]->setAttribute(Qt::WA_DeleteOnClose);
            ASSERT_TRUE(f.AddFormTab(code, forms[code], code, false, error)) << error;
        }
        ASSERT_TRUE(f.ActivateTabByCode(c.front));
        QApplication::processEvents();
        // The form closes itself, as a form does after opening another page.
        forms[c.closed]->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_FALSE(f.IsTabOpen(c.closed));
        EXPECT_EQ(f.pcWindows->PageCount(), 3);
        EXPECT_EQ(f.CurFuncCode(), c.front);
        EXPECT_EQ(f.pcWindows->currentWidget(), forms[c.front]->parentWidget());
        EXPECT_TRUE(forms[c.front]->isVisible());
        EXPECT_EQ(f.NavPathText(), std::string("首页>>") + c.front);
    }
}

TEST_F(MainFrameFormTest, WithReturnParentFormTheOpeningTabComesBack) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nMultiTab=1\nReturnParentForm=1\n");
    Tfrm_MainFrame& f = Frame();
    std::string error;
    ASSERT_TRUE(f.AddFormTab("A", new QWidget, "A", false, error));
    ASSERT_TRUE(f.AddFormTab("B", new QWidget, "B", false, error));
    f.ActivateTabByCode("A");
    // C is opened from A, then the user goes to B and back to C.
    ASSERT_TRUE(f.AddFormTab("C", new QWidget, "C", false, error));
    f.CloseTabByCode("C");
    EXPECT_EQ(f.CurFuncCode(), "A");
}

TEST_F(MainFrameFormTest, AFormFreedBehindTheWindowsBackLosesItsTab) {
    Tfrm_MainFrame& f = Frame();
    std::string error;
    auto* form = new QWidget;
    ASSERT_TRUE(f.AddFormTab("GONE", form, "x", false, error));
    const uintptr_t id = reinterpret_cast<uintptr_t>(form);
    delete form;
    EXPECT_FALSE(f.IsTabOpen("GONE"));
    EXPECT_FALSE(f.IsLiveForm(id));
    EXPECT_EQ(f.pcWindows->PageCount(), 1);
}

TEST_F(MainFrameFormTest, PreviousCodeResolvesToTheOpenTabWithASuffix) {
    Tfrm_MainFrame& f = Frame();
    std::string error;
    ASSERT_TRUE(f.AddFormTab("F01^2", new QWidget, "x", false, error));
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"F01:发票", "F01^2:发票"}, {"f01", "F01^2"}, {"F02:x", "F02:x"}, {"", ""}, {"F0", "F0"}};
    for (const auto& c : cases) EXPECT_EQ(f.ResolvePrevFuncCode(c.in), c.out) << c.in;
}

// A form is logged as new the first time it comes in, and as known when a
// tab of another code holds it already.
TEST_F(MainFrameFormTest, AFormAlreadyInATabIsLoggedAsKnown) {
    Tfrm_MainFrame& f = Frame();
    std::string error;
    auto* form = new QWidget;
    const std::string id = std::to_string(reinterpret_cast<uintptr_t>(form));
    ASSERT_TRUE(f.AddFormTab("F01", form, "一", false, error)) << error;
    EXPECT_NE(LogText().find("窗体:" + id + " F01 新建OK!"), std::string::npos);
    ASSERT_TRUE(f.AddFormTab("F02", form, "二", false, error)) << error;
    EXPECT_NE(LogText().find("窗体:" + id + " F02 已有存在实例!"), std::string::npos) << LogText();
    EXPECT_EQ(LogText().find("窗体:" + id + " F02 新建OK!"), std::string::npos);
}

TEST_F(MainFrameFormTest, CopyDataFromAnotherUserIsIgnored) {
    Tfrm_MainFrame& f = Frame();
    EXPECT_EQ(f.HandleCopyData(1328, "欢迎您", 4242, ::getuid() + 1), 0);
    EXPECT_EQ(f.lblAppUserInfo->text().toStdString(), "");
    f.HandleCopyData(1328, "欢迎您", 4242, ::getuid());
    EXPECT_EQ(f.lblAppUserInfo->text().toStdString(), "欢迎您");
    // An empty text leaves the line as it is.
    f.HandleCopyData(1328, "", 4242, ::getuid());
    EXPECT_EQ(f.lblAppUserInfo->text().toStdString(), "欢迎您");
}

// A module's status text for panel 1 is what the company display shows;
// other panels, and a panel that is no number, change nothing the clerk sees.
TEST_F(MainFrameFormTest, StatusTextOfPanelOneGoesToTheCompanyDisplay) {
    Tfrm_MainFrame& f = Frame();
    harrowport::GetAppFrameWork().SetMainFrame(&f);
    struct Back {
        ~Back() { harrowport::GetAppFrameWork().SetMainFrame(nullptr); }
    } back;
    f.SetAppStatusBarText("网络正常");
    f.SetBottomCompanyText("当前操作企业：旧企业");
    for (const char* text : {"2|第二栏", "5|第五栏", "6|第六栏", "0|零", "x|非数字", "1"}) {
        f.HandleCopyData(1304, text, ::getpid(), ::getuid());
        EXPECT_EQ(f.BottomCompanyText(), "当前操作企业：旧企业") << text;
        EXPECT_EQ(f.AppStatusBarText(), "网络正常") << text;
    }
    f.HandleCopyData(1304, "1|新企业[91110000MA01]", ::getpid(), ::getuid());
    const std::string shown = f.BottomCompanyText();
    EXPECT_NE(shown.find("新企业[91110000MA01]"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("旧企业"), std::string::npos) << shown;
    EXPECT_EQ(f.AppStatusBarText(), "网络正常") << "the status text stays";
}

TEST_F(MainFrameFormTest, OperatorInformationReachesTheRestartAsThatOperator) {
    Tfrm_MainFrame& f = Frame();
    EXPECT_EQ(f.HandleCopyData(3026, "CZY_DM=zhang;CZY_MC=张三;", ::getpid(), ::getuid()), -1)
        << "without the program's restart the request fails";
    std::vector<std::string> requests;
    harrowport::TMainFrameRequests r;
    r.restartAsOperator = [&](const std::string& request) {
        requests.push_back(request);
        return false;  // the user said no
    };
    harrowport::SetMainFrameRequests(r);
    EXPECT_EQ(f.HandleCopyData(3026, "CZY_DM=zhang;CZY_MC=张三;", ::getpid(), ::getuid()), -1);
    EXPECT_EQ(requests, std::vector<std::string>{"CZY_DM=zhang;CZY_MC=张三;"});
}

// A relocation that names a company this installation lacks adds it first
// (the set-up guide's short form) and changes to the number the guide
// answers; a guide that fails says why and changes nothing.
TEST_F(MainFrameFormTest, ALocateRequestForAnUnknownCompanyAddsItThenChangesToIt) {
    std::vector<std::string> relogins, said, known;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        said.push_back(text);
        return 1;
    });
    bool addFails = false;
    harrowport::TMainFrameRequests r;
    r.companyIdOf = [&](const std::string& nsrsbh) {
        return std::find(known.begin(), known.end(), nsrsbh) != known.end() ? std::string("9") : std::string();
    };
    r.addCompanyForLocate = [&](std::string& answer) {
        if (addFails) {
            answer = "[10010001]企业信息获取失败：税务机关未返回该企业。";
            return false;
        }
        known.push_back("91110108MA01REAL9X");
        answer = "RealNsrsbh=91110108MA01REAL9X;";
        return true;
    };
    r.reLogin = [&](std::string& request, bool, bool, bool) {
        relogins.push_back(portal::GetFuncParamsValue(request, "pamQysbh"));
        return true;
    };
    harrowport::SetMainFrameRequests(r);
    Tfrm_MainFrame& f = Frame();
    f.LocateOperatorAction("QYSBH=91110108MA01LOC77;funcode=57101;");
    EXPECT_EQ(relogins, std::vector<std::string>{"91110108MA01REAL9X"});
    EXPECT_TRUE(said.empty());

    addFails = true;
    f.LocateOperatorAction("QYSBH=91110108MA01NONE1;funcode=57101;");
    EXPECT_EQ(relogins.size(), 1u);
    EXPECT_EQ(said, std::vector<std::string>{"[10010001]企业信息获取失败：税务机关未返回该企业。"});
    basalt::SetTextMessagePresenter({});
}

// A relocation that comes while a form waits for the clerk cancels that form
// and runs once it has closed.
TEST_F(MainFrameFormTest, ALocateRequestWhileAFormWaitsCancelsItAndRunsAfterwards) {
    std::vector<std::string> relogins;
    harrowport::TMainFrameRequests r;
    r.reLogin = [&](std::string& request, bool, bool, bool) {
        relogins.push_back(portal::GetFuncParamsValue(request, "pamQysbh"));
        return true;
    };
    harrowport::SetMainFrameRequests(r);
    Tfrm_MainFrame& f = Frame();
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("是否保存？"),
                    QMessageBox::Yes | QMessageBox::No);
    bool ranDuringTheBox = false;
    // The relocation arrives while the box waits; it closes the box itself.
    testkit::OnModal<QMessageBox>([&](QMessageBox*) {
        f.LocateOperatorAction("QYSBH=91110108MA01LOC77;");
        ranDuringTheBox = !relogins.empty();
    });
    const int answer = box.exec();
    EXPECT_FALSE(ranDuringTheBox);
    EXPECT_NE(answer, QMessageBox::Yes);
    EXPECT_TRUE(testkit::WaitFor([&] { return !relogins.empty(); }));
    EXPECT_EQ(relogins, std::vector<std::string>{"91110108MA01LOC77"});
}

// A left-button click in the middle of a control.
void ClickOn(QWidget* w) { testkit::ClickAt(w, QPointF(w->width() / 2.0, w->height() / 2.0)); }

TEST_F(MainFrameFormTest, TheStatusLineOffersItsLinksAndTheConfigurationHidesThem) {
    const struct {
        const char* config;
        std::vector<std::string> shown;
    } cases[] = {
        {"[individuation]\nrealNameReg=实名注册\n",
         {"lblReg", "lblPopupAffiche", "lblHelp", "lblAbout", "lblLongOut", "lblExit"}},
        {"", {"lblPopupAffiche", "lblHelp", "lblAbout", "lblLongOut", "lblExit"}},
        {"[SysCofig]\nhideexit=1\nhidelogout=1\nhidehelp=1\n", {"lblPopupAffiche", "lblAbout"}},
        {"[SysCofig]\nhideaffiche=1\n", {"lblHelp", "lblAbout", "lblLongOut", "lblExit"}},
    };
    for (const auto& c : cases) {
        // The system configuration is GBK text.
        dir_.write("AppComs/Main/SysConfig.ini", winsys::Utf8ToGbk(c.config));
        frame_.reset();
        Tfrm_MainFrame& f = Frame();
        f.show();
        QApplication::processEvents();
        std::vector<std::string> shown;
        for (const char* name : {"lblReg", "lblPopupAffiche", "lblHelp", "lblAbout", "lblLongOut", "lblExit"}) {
            auto* link = f.findChild<QLabel*>(name);
            ASSERT_NE(link, nullptr) << name;
            if (!link->isVisible()) continue;
            shown.push_back(name);
            // In the status line, inside the window.
            EXPECT_EQ(link->parentWidget(), f.pnlAppStatusBar) << name;
            EXPECT_TRUE(f.rect().contains(QRect(link->mapTo(&f, QPoint(0, 0)), link->size()))) << name;
        }
        EXPECT_EQ(shown, c.shown) << c.config;
    }
    EXPECT_EQ(Label("lblExit"), "退出");
    EXPECT_EQ(Label("lblLongOut"), "注销");
    EXPECT_EQ(Label("lblHelp"), "帮助");
}

TEST_F(MainFrameFormTest, TheStatusLinksRunTheirCommandsAndAMissingFunctionIsSaidSo) {
    dir_.write("AppComs/Main/SysConfig.ini",
               winsys::Utf8ToGbk("[NameConfig]\nFuncAppHelpCode=HELP-01\n[individuation]\nrealNameReg=实名注册\n"));
    std::vector<std::string> said, ran, relogins;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        said.push_back(text);
        return 1;
    });
    basalt::FunctionRunner runner;
    runner.execute = [&](void*, const std::string& code, char*, size_t) {
        ran.push_back(code);
        return true;
    };
    basalt::SetFunctionRunner(runner);
    harrowport::TViewHostCallbacks cb;
    cb.knowsFuncCode = [](const std::string& code) { return code == "HELP-01"; };
    harrowport::SetViewHostCallbacks(cb);
    harrowport::TMainFrameRequests r;
    r.reLogin = [&](std::string&, bool reLogin, bool force, bool confirm) {
        relogins.push_back(std::to_string(reLogin) + std::to_string(force) + std::to_string(confirm));
        return false;
    };
    harrowport::SetMainFrameRequests(r);
    Tfrm_MainFrame& f = Frame();
    f.show();
    QApplication::processEvents();

    ClickOn(f.lblHelp);
    EXPECT_EQ(ran, std::vector<std::string>{"HELP-01"});
    EXPECT_TRUE(said.empty());
    // About and the registration name functions this installation lacks.
    ClickOn(f.lblAbout);
    ClickOn(f.lblReg);
    EXPECT_EQ(ran.size(), 1u);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("「关于」"), std::string::npos) << said[0];
    EXPECT_NE(said[1].find("「实名注册」"), std::string::npos) << said[1];
    // Log out asks and logs in again; exit closes the window.
    ClickOn(f.lblLongOut);
    EXPECT_EQ(relogins, std::vector<std::string>{"101"});
    harrowport::SetMainCloseEnabled(true);
    ClickOn(f.lblExit);
    EXPECT_TRUE(f.IsClosed());
    basalt::SetTextMessagePresenter({});
    basalt::SetFunctionRunner({});
}

TEST_F(MainFrameFormTest, ThePageButtonsGiveThePageTheWholeWindowAndBack) {
    for (const bool multiTab : {true, false}) {
        dir_.write("AppComs/Main/SysConfig.ini", multiTab ? "[SysCofig]\nMultiTab=1\n" : "");
        frame_.reset();
        Tfrm_MainFrame& f = Frame();
        f.show();
        QApplication::processEvents();
        // Beside the tabs, or at the end of the path row without tabs.
        QWidget* max = multiTab ? f.PNGImageButtonEx3 : f.pngbtnPageMax;
        QWidget* restore = multiTab ? f.PNGImageButtonEx2 : f.pngbtnPageReset;
        ASSERT_TRUE(max->isVisible()) << multiTab;
        EXPECT_FALSE(restore->isVisible());
        EXPECT_TRUE(f.rect().contains(QRect(max->mapTo(&f, QPoint(0, 0)), max->size()))) << multiTab;
        ClickOn(max);
        EXPECT_EQ(f.PageMode(), 2);
        EXPECT_FALSE(f.pnlBannerArea->isVisible());
        EXPECT_FALSE(f.pnl_ListBox->isVisible());
        EXPECT_FALSE(max->isVisible());
        ASSERT_TRUE(restore->isVisible());
        ClickOn(restore);
        EXPECT_EQ(f.PageMode(), 1);
        EXPECT_TRUE(f.pnlBannerArea->isVisible());
        EXPECT_TRUE(f.pnl_ListBox->isVisible());
        EXPECT_TRUE(max->isVisible());
    }
}

TEST_F(MainFrameFormTest, AfterMaximiseAndRestoreTheBannerSpansTheWindowAgain) {
    Tfrm_MainFrame& f = Frame();
    // A screen wider than the restored window.
    f.WorkArea = [] { return QRect(0, 0, 1366, 768); };
    f.show();
    QApplication::processEvents();
    for (int state : {2, 0, 2, 0}) {
        f.ToggleMaximize();
        QApplication::processEvents();
        EXPECT_EQ(f.WindowStateByte(), state);
        // The banner (and the buttons at its right end) stays inside the window.
        EXPECT_EQ(f.Banner->width(), f.width()) << state;
    }
    EXPECT_EQ(f.width(), 1010);
}

// The custom skin's "hideabout" hides the about link whatever the system
// configuration says; without it the system configuration decides. The
// answer is kept for the run, so each case runs in a fresh process.
TEST_F(MainFrameFormTest, TheCustomSkinHidesTheAboutLinkBeforeTheConfigurationIsAsked) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dir_.write("AppComs/Main/SysConfig.ini", "[CustomSkin]\nhideabout=1\n[SysCofig]\nhideabout=0\n");
    EXPECT_EXIT(std::_Exit(Tfrm_MainFrame::IsAboutHidden() ? 7 : 8), ::testing::ExitedWithCode(7), "");
    dir_.write("AppComs/Main/SysConfig.ini", "[CustomSkin]\nhideabout=0\n[SysCofig]\nhideabout=0\n");
    EXPECT_EXIT(std::_Exit(Tfrm_MainFrame::IsAboutHidden() ? 7 : 8), ::testing::ExitedWithCode(8), "");
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nhideabout=1\n");
    EXPECT_EXIT(std::_Exit(Tfrm_MainFrame::IsAboutHidden() ? 7 : 8), ::testing::ExitedWithCode(7), "");
}

// The window left maximised opens maximised at the next start; left in
// its own size, it opens in its own size.
TEST_F(MainFrameFormTest, TheWindowOpensMaximisedWhenItWasLeftMaximised) {
    basalt::SetSubAppUserConfigParam("", "MainView", "MaxWindowState", "1");
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    {
        Tfrm_MainFrame& f = Frame();
        EXPECT_EQ(f.WindowStateByte(), 2);
        EXPECT_EQ(f.geometry(), work);
        f.ToggleMaximize();
        EXPECT_EQ(basalt::GetSubAppUserConfigParam("", "MainView", "MaxWindowState", ""), "0");
    }
    frame_.reset();
    Tfrm_MainFrame& again = Frame();
    EXPECT_EQ(again.WindowStateByte(), 0);
    EXPECT_EQ(again.width(), 1010);
}

// Each time the window comes to the front it stands centred on the work
// area again, its header never above or left of the screen; maximised it
// keeps the work area.
TEST_F(MainFrameFormTest, ComingToTheFrontTheWindowStandsCentredAgainUnlessMaximised) {
    Tfrm_MainFrame& f = Frame();
    f.WorkArea = [] { return QRect(0, 0, 1366, 768); };
    f.setGeometry(40, 30, 1010, 688);
    f.FormActivate();
    EXPECT_EQ(f.geometry(), QRect((1366 - 1010) / 2, (768 - 688) / 2, 1010, 688));
    f.WorkArea = [] { return QRect(0, 0, 900, 600); };
    f.FormActivate();
    EXPECT_EQ(f.geometry().topLeft(), QPoint(0, 0));
    f.WorkArea = [] { return QRect(0, 0, 1366, 768); };
    f.ToggleMaximize();
    ASSERT_EQ(f.WindowStateByte(), 2);
    const QRect maximised = f.geometry();
    f.FormActivate();
    EXPECT_EQ(f.geometry(), maximised);
    f.ToggleMaximize();
}

// The window comes back to the front from another of the program's windows
// centred again; back from another program it stays where the clerk put it.
TEST_F(MainFrameFormTest, BackFromAnotherProgramTheWindowStaysWhereTheClerkPutIt) {
    Tfrm_MainFrame& f = Frame();
    f.WorkArea = [] { return QRect(0, 0, 1366, 768); };
    const QPoint centre((1366 - 1010) / 2, (768 - 688) / 2);
    f.setGeometry(40, 30, 1010, 688);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(testkit::WaitFor([&] { return f.isActiveWindow(); }));
    EXPECT_EQ(f.geometry().topLeft(), centre);

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(testkit::WaitFor([&] { return other.isActiveWindow(); }));
    f.move(60, 50);
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(testkit::WaitFor([&] { return f.isActiveWindow(); }));
    EXPECT_EQ(f.geometry().topLeft(), centre) << "from another of the program's windows";

    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(testkit::WaitFor([&] { return !f.isActiveWindow(); }));
    f.move(60, 50);
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(testkit::WaitFor([&] { return f.isActiveWindow(); }));
    EXPECT_EQ(f.geometry().topLeft(), QPoint(60, 50)) << "from another program";
    f.hide();
}

// Coming to the front arms the guides' switch unless a guide's own re-show
// caused it; minimising arms it with 0 and restoring with 1, and a window
// that maximised itself takes the work area again on restoring.
TEST_F(MainFrameFormTest, ActivatingMinimisingAndRestoringArmTheGuideSwitch) {
    Tfrm_MainFrame& f = Frame();
    harrowport::guide::TTriggerSwitch& sw = harrowport::guide::TriggerSwitch();
    f.WorkArea = [] { return QRect(0, 0, 1366, 768); };
    sw = harrowport::guide::TTriggerSwitch{};
    sw.Armed = false;
    f.FormActivate();
    EXPECT_TRUE(sw.Armed);
    EXPECT_EQ(sw.Value, 1);

    sw.Armed = false;
    sw.Busy = true;
    f.FormActivate();
    EXPECT_FALSE(sw.Armed) << "a re-show's own activation";
    sw.Busy = false;

    f.ToggleMaximize();
    ASSERT_EQ(f.WindowStateByte(), 2);
    sw.Armed = false;
    f.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(sw.Armed);
    EXPECT_EQ(sw.Value, 0);
    f.setGeometry(10, 10, 1010, 688);
    sw.Armed = false;
    f.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(sw.Armed);
    EXPECT_EQ(sw.Value, 1);
    EXPECT_EQ(f.geometry(), QRect(0, 0, 1366, 768));
    f.ToggleMaximize();
    sw = harrowport::guide::TTriggerSwitch{};
}

TEST_F(MainFrameFormTest, KillProcessEndsOnlyTheSendingProcess) {
    Tfrm_MainFrame& f = Frame();
    const winsys::ProcessId child = winsys::StartProcess("sleep", {"30"});
    ASSERT_GT(child, 0);
    const std::string text = "killProcess=" + std::to_string(child) + ";";
    // Named by another sender: refused.
    f.HandleCopyData(3030, text, child + 100000, ::getuid());
    EXPECT_EQ(winsys::WaitProcess(child, 300), winsys::WaitStatus::Timeout);
    // Its own process id is never ended.
    f.HandleCopyData(3030, "killProcess=" + std::to_string(::getpid()) + ";", ::getpid(), ::getuid());
    // Sent by the process itself: ended.
    f.HandleCopyData(3030, text, child, ::getuid());
    EXPECT_EQ(winsys::WaitProcess(child, 5000), winsys::WaitStatus::Exited);
}

TEST_F(MainFrameFormTest, Message1366RunsOnlyRegisteredRoutinesById) {
    Tfrm_MainFrame& f = Frame();
    intptr_t got = 0;
    const int id = harrowport::RegisterMainThreadRoutine([&](intptr_t arg) {
        got = arg;
        return 7;
    });
    EXPECT_EQ(f.WndProc(1366, static_cast<winsys::WPARAM>(id), 41), 7);
    EXPECT_EQ(got, 41);
    got = 0;
    EXPECT_EQ(f.WndProc(1366, 0, 5), -1);
    EXPECT_EQ(f.WndProc(1366, static_cast<winsys::WPARAM>(id + 1000), 5), -1);
    // What an address would look like: never run.
    EXPECT_EQ(f.WndProc(1366, reinterpret_cast<winsys::WPARAM>(&got), 5), -1);
    harrowport::UnregisterMainThreadRoutine(id);
    EXPECT_EQ(f.WndProc(1366, static_cast<winsys::WPARAM>(id), 5), -1);
    EXPECT_EQ(got, 0);
    const int throwing = harrowport::RegisterMainThreadRoutine([](intptr_t) -> int { throw std::runtime_error("x"); });
    EXPECT_EQ(f.WndProc(1366, static_cast<winsys::WPARAM>(throwing), 0), -1);
    harrowport::UnregisterMainThreadRoutine(throwing);
}

TEST_F(MainFrameFormTest, StartParametersArriveAsTextNeverAsAnAddress) {
    std::vector<std::string> ran;
    harrowport::TViewHostCallbacks cb;
    cb.executeFuncCode = [&](const std::string& code, const std::string&) {
        ran.push_back(code);
        return 0;
    };
    harrowport::SetViewHostCallbacks(cb);
    Tfrm_MainFrame& f = Frame();
    static const char kText[] = "OpenInOrvixMode=1;AppCode=01;FuncCode=ADDR;";
    f.WndProc(2313, reinterpret_cast<winsys::WPARAM>(kText), 0);
    EXPECT_TRUE(ran.empty());
    f.HandleCopyData(2313, "OpenInOrvixMode=1;AppCode=01;FuncCode=01004-02-13;", ::getpid(), ::getuid());
    EXPECT_EQ(ran, std::vector<std::string>{"01004-02-13"});
}

TEST_F(MainFrameFormTest, FunctionRequestsWithoutTheContainerAnswerMinusOne) {
    Tfrm_MainFrame& f = Frame();
    EXPECT_EQ(f.HandleCopyData(1360, "AppCode=01;FunCode=X;", ::getpid(), ::getuid()), -1);
    std::string seen;
    harrowport::TViewHostCallbacks cb;
    cb.executeFuncCode = [&](const std::string& code, const std::string&) {
        seen = code;
        return 0;
    };
    harrowport::SetViewHostCallbacks(cb);
    EXPECT_EQ(f.HandleCopyData(1360, "AppCode=01;FunCode=X;", ::getpid(), ::getuid()), 0);
    EXPECT_EQ(seen, "X");
    // A menu path with lookForPath "0" runs nothing.
    seen.clear();
    EXPECT_EQ(f.DoExecuteFuncEx("AppCode=01;FunCode=Y;lookForPath=0;menuPath=a|b;"), -1);
    EXPECT_EQ(seen, "");
}

TEST_F(MainFrameFormTest, AgentFunctionRequestsReachTheAgentOnlyWithAnId) {
    Tfrm_MainFrame& f = Frame();
    // Nobody runs agent functions yet: the request fails.
    EXPECT_EQ(f.HandleCopyData(3035, "AntId=Q7;", ::getpid(), ::getuid()), -1);
    std::vector<std::string> seen;
    harrowport::TMainFrameRequests r;
    r.agentFunction = [&](const std::string& id) {
        seen.push_back(id);
        return id == "Q7";
    };
    harrowport::SetMainFrameRequests(r);
    EXPECT_EQ(f.HandleCopyData(3035, "AntId=Q7;", ::getpid(), ::getuid()), 0);
    EXPECT_EQ(f.HandleCopyData(3035, "AntId=Z9;", ::getpid(), ::getuid()), -1);
    EXPECT_EQ(f.HandleCopyData(3035, "CanContinue=1;", ::getpid(), ::getuid()), -1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Q7", "Z9"}));
}

TEST_F(MainFrameFormTest, WebShowRequestsArriveByNumberOnceAndPickTheirPanel) {
    Tfrm_MainFrame& f = Frame();
    std::vector<std::pair<QWidget*, std::string>> shown;
    harrowport::TMainFrameRequests r;
    r.webShow = [&](QWidget* parent, const harrowport::TWebShowRequest& q) {
        shown.emplace_back(parent, q.url);
        return true;
    };
    harrowport::SetMainFrameRequests(r);
    const uint64_t overBody = harrowport::RegisterWebShowRequest({"corvane://app/a.html", "", 0, "=1;"});
    const uint64_t inHost = harrowport::RegisterWebShowRequest({"corvane://app/b.html", "", 0, "title=x;"});
    EXPECT_EQ(f.HandleCopyData(3031, std::to_string(overBody), ::getpid(), ::getuid()), 0);
    EXPECT_FALSE(f.pnlBroswer->isHidden());
    EXPECT_EQ(f.pnlBroswer->geometry(), f.pnl_Body->rect());
    EXPECT_EQ(f.HandleCopyData(3031, std::to_string(inHost), ::getpid(), ::getuid()), 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(f.pnlBroswer, std::string("corvane://app/a.html")));
    EXPECT_EQ(shown[1], std::make_pair(f.pnl_Client, std::string("corvane://app/b.html")));
    // A request is taken once; a number nobody registered (or an address)
    // finds nothing.
    EXPECT_EQ(f.HandleCopyData(3031, std::to_string(overBody), ::getpid(), ::getuid()), -1);
    EXPECT_EQ(f.HandleCopyData(3031, std::to_string(reinterpret_cast<uintptr_t>(&f)), ::getpid(), ::getuid()), -1);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(MainFrameFormTest, CompanyChangeReLogsInForAnotherCompanyOnly) {
    struct Call {
        bool reLogin, force, confirm;
    };
    std::vector<Call> calls;
    harrowport::TMainFrameRequests r;
    r.reLogin = [&](std::string&, bool reLogin, bool force, bool confirm) {
        calls.push_back({reLogin, force, confirm});
        return true;
    };
    harrowport::SetMainFrameRequests(r);
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "111");
    Tfrm_MainFrame& f = Frame();
    EXPECT_TRUE(f.AppChangeCompany("pamQysbh=111;"));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(f.AppChangeCompany("pamQysbh=222;"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].reLogin);
    EXPECT_FALSE(calls[0].force);
    EXPECT_TRUE(f.AppChangeCompany("pamQysbh=111;NeedForceReInit=1;"));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].force);
    // The command goes through the same change with an empty request, and
    // not while the left menu is disabled.
    f.HandleCopyData(3074, "enable=0;", ::getpid(), ::getuid());
    f.WndProc(1313, 0, 0);
    EXPECT_EQ(calls.size(), 2u);
    f.HandleCopyData(3074, "enable=1;", ::getpid(), ::getuid());
    f.WndProc(1313, 0, 0);
    EXPECT_EQ(calls.size(), 3u);
}

namespace {
struct SwitchRecords : orvix::IOrvixEnvUpdate {
    std::vector<std::string> keys, params;
    int DataCollection(const std::string&, const std::string&, const std::string& p, const std::string& key) override {
        keys.push_back(key);
        params.push_back(p);
        return 0;
    }
};
}  // namespace

namespace {
struct SessionRecords : orvix::IOrvixEnvUpdate {
    std::vector<std::string> opened;
    int DataCollection(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return 0;
    }
    int Initialize(const std::string& params) override {
        opened.push_back(params);
        return 0;
    }
};
}  // namespace

// The window opens the environment updater's session with the framework's
// area code: the company's zone code without its first character, else its
// administrative division, else the installation's.
TEST_F(MainFrameFormTest, TheEnvironmentUpdatersSessionOpensWithTheCompanysAreaCode) {
    auto records = std::make_shared<SessionRecords>();
    orvix::SetOrvixEnvUpdateObject(records);
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    company->setStringParameter("ZONECODE", "13302");
    company->setStringParameter("XZQHDM", "330200");
    Frame();
    frame_.reset();
    company->delParameter("ZONECODE");
    Frame();
    frame_.reset();
    company->delParameter("XZQHDM");
    orvix::SetOrvixEnvUpdateObject(nullptr);
    EXPECT_EQ(records->opened, (std::vector<std::string>{"AreaCode=3302", "AreaCode=330200"}));
}

// Once the window stands, the assistant's context names the business page
// in front, and a tool the clerk clicks in the assistant is recorded (a
// click of kind "4" is not).
TEST_F(MainFrameFormTest, TheAssistantSeesThePageInFrontAndItsToolClicksAreRecorded) {
    Tfrm_MainFrame& f = Frame();
    f.tm_LoadDefaultTimer();
    auto records = std::make_shared<SwitchRecords>();
    orvix::SetOrvixEnvUpdateObject(records);
    harrowport::agent::TCorvaneAgentHelper& helper = harrowport::agent::GetAgentHelper();
    ASSERT_TRUE(helper.ContextParams);
    ASSERT_TRUE(f.AddFormTabEx("02101-XYZ|kjsb", false, false, "V", new QWidget, "扣缴申报", "0", ""));
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    company->setStringParameter("QYSBH", "91330200MA2AC0401X");
    company->setStringParameter("GDS_SWGGDM", "13302");
    const std::string context = helper.ContextParams();
    company->delParameter("QYSBH");
    company->delParameter("GDS_SWGGDM");
    EXPECT_EQ(portal::GetFuncParamsValue(context, "CurAppCode"), "02") << context;
    EXPECT_EQ(portal::GetFuncParamsValue(context, "CurFuncCode"), "02101-XYZ|kjsb") << context;
    // The area code as the assistant's helper determines it.
    EXPECT_EQ(portal::GetFuncParamsValue(context, "areaCode"), "3302") << context;
    std::string params = "RDCJ_KZXX=EnterType=dtAnt&lim%;";
    helper.OnAgentData(1, R"({"Code":"01004-01","Caption":"申报","ActionType":"1"})", params);
    helper.OnAgentData(1, R"({"Code":"01004-02","Caption":"工具","ActionType":"4"})", params);
    orvix::SetOrvixEnvUpdateObject(nullptr);
    ASSERT_EQ(records->keys.size(), 1u);
    EXPECT_EQ(records->keys[0], "Rdcj_TyczCj");
    EXPECT_NE(records->params[0].find("01004-01"), std::string::npos) << records->params[0];
    f.CloseAllFormTabs();
}

TEST_F(MainFrameFormTest, ACompanySwitchIsRecordedWithTheTimeTheReLoginLeftOnlyWhenItSucceeded) {
    auto records = std::make_shared<SwitchRecords>();
    orvix::SetOrvixEnvUpdateObject(records);
    bool succeed = true;
    harrowport::TMainFrameRequests r;
    r.reLogin = [&](std::string& request, bool, bool, bool) {
        request = portal::SetFuncParamsValue(request, "LogOutSystemTime", "1234");
        return succeed;
    };
    harrowport::SetMainFrameRequests(r);
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "111");
    Tfrm_MainFrame& f = Frame();
    struct Case {
        const char* request;
        bool reLoginSucceeds;
        bool recorded;
    };
    const Case cases[] = {
        {"pamQysbh=111;", true, false},  // the same company: no re-login, no record
        {"pamQysbh=222;", false, false},  // a failed re-login tells nobody
        {"pamQysbh=222;", true, true},
    };
    for (const auto& c : cases) {
        records->keys.clear();
        records->params.clear();
        succeed = c.reLoginSucceeds;
        f.AppChangeCompany(c.request);
        ASSERT_EQ(records->keys.size(), c.recorded ? 1u : 0u) << c.request;
        if (!c.recorded) continue;
        EXPECT_EQ(records->keys[0], "Rdcj_KVPX_ACTION_XL");
        const auto doc = nlohmann::json::parse(portal::GetParamListValue(records->params[0], "gatherData"));
        EXPECT_EQ(doc["body"]["params"]["param"][0]["value"]["SwitchTime"], 1234);
    }
    orvix::SetOrvixEnvUpdateObject(nullptr);
}

// The messages other modules send the window: 3330 reaches the hosted forms
// of the codes it names (it only logged them before), 1282 puts a hosted form
// in a tab (it only looked for one), 3076 clears the left menu's selection.
TEST_F(MainFrameFormTest, TheFormMessagesReachTheHostedFormsAndShowAFormInATab) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nMultiTab=1\n");
    Tfrm_MainFrame& f = Frame();
    std::vector<std::pair<std::string, uint32_t>> received;
    auto hosted = [&](const std::string& code) {
        auto* w = new QWidget;
        const winsys::HWND h = winsys::CreateWindowHandle(
            "THostedForm", "", [&received, code](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
                received.emplace_back(code, msg);
                return winsys::LRESULT{0};
            });
        w->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(h));
        return std::make_pair(w, h);
    };
    std::string error;
    auto [a, ha] = hosted("A");
    auto [b, hb] = hosted("B");
    ASSERT_TRUE(f.AddFormTab("A", a, "甲", false, error)) << error;
    ASSERT_TRUE(f.AddFormTab("B", b, "乙", false, error)) << error;
    // What their tabs' activation told them is not the notice's.
    received.clear();
    f.HandleCopyData(3330, "MsgId=1024;NoNeedFilter=1;", ::getpid(), ::getuid());
    f.HandleCopyData(3330, "MsgId=2100;FilterList=B;", ::getpid(), ::getuid());
    EXPECT_TRUE(testkit::WaitFor([&] { return !received.empty(); }, 3000));
    QApplication::processEvents();
    EXPECT_EQ(received, (std::vector<std::pair<std::string, uint32_t>>{{"B", 2100u}}));
    // Both requests were received and logged, the one of the system's range too.
    auto count = [](const std::string& all, const std::string& line) {
        size_t n = 0;
        for (size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(LogText(), "Begin Recive CONST_WM_USER_NoticeCurFormMsgIn param:[MsgId=1024;NoNeedFilter=1;]"), 1u);
    EXPECT_EQ(count(LogText(), "End Recive  CONST_WM_USER_NoticeCurFormMsgIn"), 2u);

    // A form of the page area, named by its handle, comes in under its function code.
    auto [c, hc] = hosted("C");
    c->setParent(f.pnl_Client);
    f.HandleCopyData(1282, "!00!|F|57101-01-00-00-00|人员信息采集|" + std::to_string(hc), ::getpid(), ::getuid());
    const int tab = f.IndexOfTabCode("57101-01-00-00-00");
    ASSERT_GE(tab, 1);
    EXPECT_EQ(f.FormTabs()[tab]->Caption, "人员信息采集");
    EXPECT_FALSE(f.FormTabs()[tab]->HasHelp) << "five fields: no help";
    // A handle of no form below the page area adds nothing and runs the function again.
    f.HandleCopyData(1282, "!00!|F|57102-01-00-00-00|其他|987654321", ::getpid(), ::getuid());
    EXPECT_EQ(f.IndexOfTabCode("57102-01-00-00-00"), -1);
    EXPECT_NE(LogText().find("warning not Found Form  ExecuteFunc Again Funccode:57102-01-00-00-00;"), std::string::npos);
    for (winsys::HWND h : {ha, hb, hc}) winsys::DestroyWindowHandle(h);

    // The online consultation's usage record, without the message's own key (ignored before).
    auto records = std::make_shared<SwitchRecords>();
    orvix::SetOrvixEnvUpdateObject(records);
    f.HandleCopyData(3126, "innnerMsgParamUUID=7f3a;question=taxes;", ::getpid(), ::getuid());
    orvix::SetOrvixEnvUpdateObject(nullptr);
    ASSERT_EQ(records->keys.size(), 1u);
    EXPECT_EQ(records->keys[0], "Rdcj_TyczCj");
    EXPECT_NE(records->params[0].find("01004-02-02"), std::string::npos) << records->params[0];
    EXPECT_NE(records->params[0].find("在线咨询"), std::string::npos) << records->params[0];
    EXPECT_EQ(records->params[0].find("7f3a"), std::string::npos) << records->params[0];
}

TEST_F(MainFrameFormTest, ClockCheckAcceptsTheSpanAndBeyondItClosesOnlyTheDatabasesAndEnds) {
    int onClose = 0;
    int exitCode = 0;
    harrowport::TMainFrameHooks hooks;
    hooks.onClose = [&] { ++onClose; };
    frame_ = std::make_unique<Tfrm_MainFrame>(hooks);
    Tfrm_MainFrame& f = *frame_;
    EXPECT_EQ(f.CheckSpanDays(), 15);
    EXPECT_EQ(f.CheckTimeIntervalMs(), 15000);
    f.TerminateProgram = [&](int code) { exitCode = code; };
    std::vector<std::string> shown;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        shown.push_back(text);
        return 1;
    });
    std::vector<std::string> splash;
    basalt::SetSplashHooks({[&](const std::string& text) { splash.push_back(text); }, [&] { splash.push_back("closed"); }});
    f.RealDateDays = [] { return int64_t{20000}; };
    f.LocalDateDays = [] { return int64_t{20015}; };
    EXPECT_TRUE(f.tmrcheckSvrTimeTimer());
    EXPECT_EQ(onClose, 0);
    EXPECT_TRUE(shown.empty());
    std::string error;
    dir_.write("Data/.keep", "");
    ASSERT_TRUE(basalt::InitADOCon("ClockTestCon", dir_.file("Data/clock.db"), "clock-key", error, true)) << error;
    f.LocalDateDays = [] { return int64_t{20016}; };
    EXPECT_FALSE(f.tmrcheckSvrTimeTimer());
    EXPECT_EQ(exitCode, -1);
    // The clerk was told why (the window only vanished before); the
    // databases were closed under the closing splash, and nothing else ran:
    // no close-time jobs, no backup, no saving under the changed clock.
    EXPECT_EQ(shown, std::vector<std::string>{"经检测您的本地时间已被修改，为了不影响您的正常使用，请重新登录软件。"});
    EXPECT_EQ(basalt::GetDBConnection("ClockTestCon", error), nullptr);
    EXPECT_EQ(onClose, 0);
    EXPECT_EQ(LogText().find("FormCloseQuery 2"), std::string::npos);
    EXPECT_EQ(splash, (std::vector<std::string>{"正在关闭数据库，请勿强制终止软件 ...", "closed"}));
    basalt::SetTextMessagePresenter(nullptr);
    basalt::SetSplashHooks({});
}

// The clock check counts days in the clerk's own calendar: a login made
// just now is today, whatever the zone and the hour (with CheckSpanDay 0 a
// day's difference ends the program).
TEST_F(MainFrameFormTest, ClockCheckCountsTheDaysOfTheClerksOwnCalendar) {
    dir_.write("SysConfig.ini", "[individuation]\nCheckSpanDay=0\n");
    const char* saved = ::getenv("TZ");
    const std::string before = saved ? saved : "";
    // Fourteen hours ahead and twelve behind: at every hour of the day one
    // of them is on another date than UTC.
    for (const char* zone : {"AHEAD-14", "BEHIND+12"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        frame_.reset();
        Tfrm_MainFrame& f = Frame();
        ASSERT_EQ(f.CheckSpanDays(), 0);
        int exitCode = 0;
        f.TerminateProgram = [&](int code) { exitCode = code; };
        basalt::SetTextMessagePresenter([](const std::string&, int) { return 1; });
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        const QDate today(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        const double login = QDate(1899, 12, 30).daysTo(today) +
                             (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
        basalt::GetMainFrameDataVO()->setDateTimeParameter("LoginDateTime", login);
        EXPECT_TRUE(f.tmrcheckSvrTimeTimer()) << zone;
        EXPECT_EQ(exitCode, 0) << zone;
        basalt::SetTextMessagePresenter(nullptr);
        basalt::GetMainFrameDataVO()->delParameter("LoginDateTime");
    }
    frame_.reset();
    if (saved) ::setenv("TZ", before.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

// A hosted form hears through the window it carries that its tab came to
// the front (1334), the view on the home page too; the main window asks the
// active business form on a module's behalf (1330 → 1331) and answers with
// its answer.
TEST_F(MainFrameFormTest, AFormHearsItsTabComeToTheFrontAndAnswersForTheMainWindow) {
    Tfrm_MainFrame& f = Frame();
    std::vector<std::pair<std::string, uint32_t>> received;
    std::vector<winsys::HWND> handles;
    auto hosted = [&](const std::string& code, winsys::LRESULT answer) {
        auto* w = new QWidget;
        const winsys::HWND h = winsys::CreateWindowHandle(
            "THostedForm", "", [&received, code, answer](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
                received.emplace_back(code, msg);
                return msg == 1331 ? answer : winsys::LRESULT{0};
            });
        w->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(h));
        handles.push_back(h);
        return w;
    };
    auto got = [&](const std::string& code, uint32_t msg) {
        return std::count(received.begin(), received.end(), std::make_pair(code, msg));
    };
    ASSERT_TRUE(f.AddFormTabEx("93", false, false, "V", hosted("home", 0), "", "0", ""));
    std::string error;
    ASSERT_TRUE(f.AddFormTab("57101-01-00-00-00", hosted("A", 999), "人员信息采集", false, error)) << error;
    EXPECT_EQ(got("A", 1334), 1) << "the new tab in front";
    // The form in front keeps the clerk on it with its answer.
    EXPECT_EQ(f.WndProc(1330, 0, 0), 999);
    EXPECT_EQ(got("A", 1331), 1);
    // Closing it brings the home page's view to the front again.
    received.clear();
    f.pmuiCloseModuleFormClick();
    ASSERT_EQ(f.IndexOfTabCode("57101-01-00-00-00"), -1);
    EXPECT_GE(got("home", 1334), 1);
    // The home page is asked nothing.
    EXPECT_EQ(f.WndProc(1330, 0, 0), 0);
    EXPECT_EQ(got("home", 1331), 0);
    f.CloseAllFormTabs();
    for (winsys::HWND h : handles) winsys::DestroyWindowHandle(h);
}

// Activating a tab by message (1301) takes a page shown over the body away,
// so that the tab's form is what the clerk sees.
TEST_F(MainFrameFormTest, ActivatingATabByMessageHidesThePageOverTheBody) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nMultiTab=1\n");
    Tfrm_MainFrame& f = Frame();
    std::string error;
    auto* a = new QWidget;
    ASSERT_TRUE(f.AddFormTab("A", a, "甲", false, error)) << error;
    ASSERT_TRUE(f.AddFormTab("B", new QWidget, "乙", false, error)) << error;
    f.pnlBroswer->show();
    f.HandleCopyData(1301, "A|" + std::to_string(reinterpret_cast<uintptr_t>(a)), ::getpid(), ::getuid());
    EXPECT_EQ(f.pcWindows->ActivePageIndex(), f.IndexOfTabCode("A"));
    EXPECT_TRUE(f.pnlBroswer->isHidden());
    f.CloseAllFormTabs();
}

// A function's form (not a view) belongs to its function's sub-application:
// the banner's channel actions and the assistant name that one.
TEST_F(MainFrameFormTest, AFunctionsTabCarriesItsFunctionsSubApplication) {
    const std::string dist = testkit::DistDir();
    ASSERT_FALSE(dist.empty());
    for (const char* name : {"ErrorMsg.erm", "AppComs/Main/application.app", "AppComs/Main/Mirova.app",
                             "AppComs/Main/DB/MainDB.dbc", "AppComs/Main/Funcs/MirovaFunc.fnc",
                             "AppComs/Main/Funcs/MirovaMenu.mnu"}) {
        std::string bytes;
        ASSERT_TRUE(winsys::ReadFileBytes(dist + "/" + name, bytes)) << name;
        dir_.write(name, bytes);
    }
    std::string error;
    harrowport::TAppContainer& c = harrowport::GetAppContainer();
    ASSERT_TRUE(c.LoadBaseAppContainerInfo(error)) << error;
    ASSERT_TRUE(c.LoadAppContainerInfo("", error)) << error;
    ASSERT_TRUE(c.LoadSubAppInfo(error)) << error;
    const std::vector<std::string> codes = c.FuncCodesOf(c.BaseAppCode());
    ASSERT_FALSE(codes.empty());
    const harrowport::TFuncConfig* func = c.GetFuncConfig(codes.front());
    ASSERT_NE(func, nullptr);
    ASSERT_FALSE(func->AppCode.empty());
    Tfrm_MainFrame& f = Frame();
    ASSERT_TRUE(f.AddFormTab(codes.front(), new QWidget, "功能", false, error)) << error;
    const int tab = f.IndexOfTabCode(codes.front());
    ASSERT_GE(tab, 1);
    EXPECT_EQ(f.FormTabs()[tab]->SubAppCode, func->AppCode.substr(0, 2));
    f.CloseAllFormTabs();
}

TEST_F(MainFrameFormTest, ThePostShowInitialisationRunsTheSwitchedFunctionPointsBeforeItIsDone) {
    // Every switch on: the automatic CA setting (base application), the
    // forced pass-password reset (micro portal) and the phone verification.
    basalt::SubAppInfo base;
    base.appCode = "02";
    basalt::SetMainFrameInfo(std::move(base));
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"p", "Mirova", "02"});
    dir_.write("AppComs/Main/SysConfig.ini", "[individuation]\nEnableAutoSetCA=1\nEnableResetTXMM=1\n");
    dir_.write("SysConfig.ini", "[individuation]\nEnableVerifyPhone=1\n");
    basalt::SetSubAppPath("02", dir_.str() + "/AppComs/Main/");
    std::vector<std::string> ran;
    basalt::FunctionRunner runner;
    runner.execute = [&](void*, const std::string& code, char*, size_t) {
        ran.push_back(code);
        return true;
    };
    basalt::SetFunctionRunner(runner);
    harrowport::TMainFrameRequests r;
    r.loadDefaultSubApp = [&] { ran.push_back("load"); };
    harrowport::SetMainFrameRequests(r);
    Tfrm_MainFrame& f = Frame();
    f.tm_LoadDefaultTimer();
    basalt::SetFunctionRunner({});
    basalt::SetMicroPortalInfo(std::nullopt);
    basalt::SetMainFrameInfo(std::nullopt);
    EXPECT_TRUE(f.InitDone());
    EXPECT_EQ(ran, (std::vector<std::string>{"load", "01017-01-02", "01004-02-07", "01004-01-16-00-02"}));
}

// The post-show initialisation writes its steps' lines in the order of
// its steps: the assistant first, the menu model of the base application
// before the default sub-application (whose line is written twice), the
// installation record after the deferred events, and its end last.
TEST_F(MainFrameFormTest, ThePostShowStepsLogTheirLinesInTheirOrder) {
    Tfrm_MainFrame& f = Frame();
    std::filesystem::remove(winsys::LogFilePath("Debug"));
    f.tm_LoadDefaultTimer();
    ASSERT_TRUE(f.InitDone());
    std::ifstream in(winsys::LogFilePath("Debug"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> order = {
        "tm_LoadDefaultTimer Enter.",
        "begin CorvaneAgentHelper.LoadAgent.",
        "end CorvaneAgentHelper.LoadAgent.",
        "tm_LoadDefaultTimer  InitMonitor  End .",
        "tm_LoadDefaultTimer  TMyThread.Create  End .",
        "tm_LoadDefaultTimer  Const_BaseAppCode  InitMenuModel  End .",
        "tm_LoadDefaultTimer  LoadDefaultSubApp   End .",
        "tm_LoadDefaultTimer  LoadDefaultSubApp   End .",
        "tm_LoadDefaultTimer  EnableAutoSearch3rd   End",
        "tm_LoadDefaultTimer  NavigatorChannelBar   End",
        "tm_LoadDefaultTimer  CheckUpgradeOnLogin   End",
        "tm_LoadDefaultTimer  AppAutoSetCA   End",
        "tm_LoadDefaultTimer  ForceResetTXMM   End",
        "tm_LoadDefaultTimer  PhoneVerify   End",
        "tm_LoadDefaultTimer  RunEvents   End",
        "tm_LoadDefaultTimer  GatherOrvixPortalInstallInfo   End",
        "tm_LoadDefaultTimer  GatherCustomJSNoUsedFuncodes   End",
        "tm_LoadDefaultTimer  TrackDecryptAppCfg   End",
        "tm_LoadDefaultTimer End.",
    };
    size_t at = 0;
    for (const std::string& line : order) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" not after its previous step\n" << log;
        at = found + line.size();
    }
    EXPECT_EQ(log.find("LoadAgent   End"), std::string::npos) << log;
}

// The search for other makers' programs runs once an installation switches
// it on: a failure says why, gives the window back and leaves the rest of
// the initialisation (and the search) for the next start.
TEST_F(MainFrameFormTest, TheSearchForOtherMakersProgramsRunsUntilItSucceededAndAFailureEndsThePostShowEarly) {
    basalt::SubAppInfo base;
    base.appCode = "02";
    basalt::SetMainFrameInfo(std::move(base));
    dir_.write("AppComs/Main/SysConfig.ini", "[individuation]\nEnableAutoSearch3rd=1\n");
    basalt::SetSubAppPath("02", dir_.str() + "/AppComs/Main/");
    int result = 1;
    std::vector<std::string> ran;
    basalt::FunctionRunner runner;
    runner.executeEx = [&](const std::string& module, const std::string& code, char* buffer, size_t size) {
        ran.push_back(module + ":" + code);
        std::snprintf(buffer, size, "ResultMsgStr=未能搜索其他厂商的软件;");
        return result;
    };
    basalt::SetFunctionRunner(runner);
    std::vector<std::string> said;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        said.push_back(text);
        return 1;
    });
    int upgradeChecks = 0;
    harrowport::TMainFrameRequests r;
    r.checkUpgradeOnLogin = [&] { ++upgradeChecks; };
    harrowport::SetMainFrameRequests(r);
    Tfrm_MainFrame& f = Frame();
    f.tm_LoadDefaultTimer();
    EXPECT_EQ(ran, std::vector<std::string>{"02:01014-01-03"});
    EXPECT_EQ(said, std::vector<std::string>{"未能搜索其他厂商的软件"});
    EXPECT_FALSE(f.InitDone());
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(upgradeChecks, 0);
    EXPECT_EQ(basalt::GetSubAppUserConfigParam("02", "AppInfo", "IsRunAutoSearch3rdProgram", "0"), "0");

    // Next time it succeeds: stored, and the initialisation runs to its end;
    // then it is not asked again.
    result = 0;
    f.tm_LoadDefaultTimer();
    EXPECT_TRUE(f.InitDone());
    EXPECT_EQ(upgradeChecks, 1);
    EXPECT_EQ(basalt::GetSubAppUserConfigParam("02", "AppInfo", "IsRunAutoSearch3rdProgram", "0"), "1");
    f.tm_LoadDefaultTimer();
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(upgradeChecks, 2);
    basalt::SetTextMessagePresenter({});
    basalt::SetFunctionRunner({});
    basalt::SetMainFrameInfo(std::nullopt);
    harrowport::SetMainFrameRequests({});
}

// Each load of a company (the start, and again after a company change) asks
// the module library for the month's contact confirmation of that company;
// without a company nothing is asked.
TEST_F(MainFrameFormTest, EachCompanyLoadAsksForTheMonthsContactConfirmation) {
    std::vector<std::string> asked;
    harrowport::TMainFrameRequests r;
    r.contactCheck = [&](const std::string& nsrsbh) { asked.push_back(nsrsbh); };
    harrowport::SetMainFrameRequests(r);
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    Tfrm_MainFrame& f = Frame();
    company->delParameter("QYSBH");
    f.tm_LoadDefaultTimer();
    EXPECT_TRUE(asked.empty());
    company->setStringParameter("QYSBH", "91330200MA2AC0401X");
    f.tm_LoadDefaultTimer();
    company->setStringParameter("QYSBH", "91330200MA2AC0402X");
    f.tm_LoadDefaultTimer();
    company->delParameter("QYSBH");
    harrowport::SetMainFrameRequests({});
    EXPECT_EQ(asked, (std::vector<std::string>{"91330200MA2AC0401X", "91330200MA2AC0402X"}));
}

TEST_F(MainFrameFormTest, DeferredEventsRunInOrderOnceAndAFailureKeepsTheList) {
    harrowport::TTriggerEventLst list;
    std::string order;
    list.AddEvent([&] { order += "a"; });
    list.AddEvent([&] { order += "b"; });
    list.RunEvents();
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(list.Count(), 0);
    list.AddEvent([&] { order += "c"; });
    list.AddEvent([] { throw std::runtime_error("boom"); });
    list.RunEvents();
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(MainFrameFormTest, CloseRunsEveryStepAndFreesTheViewsEvenWhenAStepFails) {
    int onClose = 0;
    int freed = 0;
    harrowport::TViewHostCallbacks cb;
    cb.freeSubAppViews = [&] {
        ++freed;
        throw std::runtime_error("views");
    };
    harrowport::SetViewHostCallbacks(cb);
    harrowport::TMainFrameHooks hooks;
    hooks.onClose = [&] { ++onClose; };
    frame_ = std::make_unique<Tfrm_MainFrame>(hooks);
    frame_->show();
    // The first sub-application load is over.
    harrowport::SetMainCloseEnabled(true);
    EXPECT_TRUE(frame_->CloseMainFrame(false));
    EXPECT_TRUE(frame_->IsClosed());
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(onClose, 1);
    // Late messages after the close do nothing.
    EXPECT_EQ(frame_->HandleCopyData(1328, "late", ::getpid(), ::getuid()), 0);
    EXPECT_EQ(frame_->lblAppUserInfo->text().toStdString(), "");
}

// Starts the helper program (a copy of the shell) with the group text as an
// argument, in a process group of its own and without a hold on the test's
// output; its id. A detached one is started by a child that ends at once, so
// it is no child of this process (as a reminder another portal opened).
pid_t StartHelperBrowser(const std::string& helper, const char* group, bool detached = false) {
    int ids[2];
    if (detached && ::pipe(ids) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (detached && ::fork() != 0) {
            ::_exit(0);
        }
        ::setpgid(0, 0);
        if (detached) {
            const pid_t self = ::getpid();
            (void)!::write(ids[1], &self, sizeof self);
        }
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(helper.c_str(), "Glimmerby", "-c", "sleep 60; true", group, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (!detached) return pid;
    ::close(ids[1]);
    pid_t browser = -1;
    if (::read(ids[0], &browser, sizeof browser) != static_cast<ssize_t>(sizeof browser)) browser = -1;
    ::close(ids[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return browser;
}

TEST_F(MainFrameFormTest, CloseEndsTheReminderBrowsersOfTheInstallationsHelperProgram) {
    // Two browsers of the installation's helper program (a copy of the
    // shell, so that the process's file is the helper itself): the close-time
    // reminder's, which the close ends, and the always-kept classroom's.
    const std::string helper = winsys::InstallRoot() + "Glimmerby";
    std::filesystem::copy_file("/bin/sh", helper);
    const pid_t reminder = StartHelperBrowser(helper, "group=JDQTX");
    const pid_t classroom = StartHelperBrowser(helper, "group=CorvaneClassRoom;framecode=A01;"
                                                       "CorvaneClassRoomMutex=96E2FA7F-236D-43AE-B3D0-41F836BB95C8_");
    // Both run from the helper's file before the close.
    for (pid_t pid : {reminder, classroom})
        for (int i = 0; i < 200 && winsys::GetProcessFilePath(pid) != helper; ++i) ::usleep(10 * 1000);
    Frame().show();
    harrowport::SetMainCloseEnabled(true);
    ASSERT_TRUE(Frame().CloseMainFrame(false));
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 500 && ended == 0; ++i) {
        ended = ::waitpid(reminder, &status, WNOHANG);
        if (ended == 0) ::usleep(10 * 1000);
    }
    EXPECT_EQ(ended, reminder) << "the reminder's browser still runs";
    EXPECT_EQ(::waitpid(classroom, &status, WNOHANG), 0) << "the classroom's browser stays";
    for (pid_t group : {classroom, reminder}) ::kill(-group, SIGKILL);
    ::waitpid(classroom, &status, 0);
    if (ended == 0) ::waitpid(reminder, &status, 0);
}

// The device's safe eject ends the companion browsers (they run from the
// device) before it asks the device to go; the kept classroom stays.
TEST_F(MainFrameFormTest, TheEjectEndsTheCompanionBrowsersBeforeTheDeviceGoes) {
    const std::string helper = winsys::InstallRoot() + "Glimmerby";
    std::filesystem::copy_file("/bin/sh", helper);
    const pid_t lesson = StartHelperBrowser(helper, "group=CorvaneClassRoom;framecode=A01;");
    const pid_t kept = StartHelperBrowser(helper, "group=CorvaneClassRoom;framecode=A01;"
                                                  "CorvaneClassRoomMutex=96E2FA7F-236D-43AE-B3D0-41F836BB95C8_");
    for (pid_t pid : {lesson, kept})
        for (int i = 0; i < 200 && winsys::GetProcessFilePath(pid) != helper; ++i) ::usleep(10 * 1000);
    const std::string frameCode = orvix::GetRealFrameCode();
    orvix::SetRealFrameCode("A01");
    bool lessonRanAtPullOut = true;
    harrowport::TMainFrameRequests r;
    r.tavrinPullOut = [&](std::string&) {
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 500 && ended == 0; ++i) {
            ended = ::waitpid(lesson, &status, WNOHANG);
            if (ended == 0) ::usleep(10 * 1000);
        }
        lessonRanAtPullOut = ended != lesson;
        return 0;
    };
    harrowport::SetMainFrameRequests(r);
    Tfrm_MainFrame& f = Frame();
    f.Confirm = [](const std::string&) { return true; };
    f.lblPopTavrinClick();
    EXPECT_FALSE(lessonRanAtPullOut) << "the classroom's browser still ran when the device was ejected";
    int status = 0;
    EXPECT_EQ(::waitpid(kept, &status, WNOHANG), 0) << "the kept classroom's browser stays";
    for (pid_t group : {kept, lesson}) ::kill(-group, SIGKILL);
    ::waitpid(kept, &status, 0);
    if (lessonRanAtPullOut) ::waitpid(lesson, &status, 0);
    harrowport::SetMainFrameRequests({});
    orvix::SetRealFrameCode(frameCode);
}

TEST_F(MainFrameFormTest, CloseLeavesTheReminderBrowsersItDidNotStart) {
    // A reminder browser of the helper program that another program started:
    // the close ends only the reminders this program started.
    const std::string helper = winsys::InstallRoot() + "Glimmerby";
    std::filesystem::copy_file("/bin/sh", helper);
    const pid_t other = StartHelperBrowser(helper, "group=JDQTX", true);
    ASSERT_GT(other, 0);
    for (int i = 0; i < 200 && winsys::GetProcessFilePath(other) != helper; ++i) ::usleep(10 * 1000);
    ASSERT_EQ(winsys::GetProcessFilePath(other), helper);
    Frame().show();
    harrowport::SetMainCloseEnabled(true);
    ASSERT_TRUE(Frame().CloseMainFrame(false));
    ::usleep(200 * 1000);
    // An ended process has no program file any more (also while unreaped).
    EXPECT_EQ(winsys::GetProcessFilePath(other), helper) << "the close ended another program's reminder";
    ::kill(-other, SIGKILL);
}

TEST_F(MainFrameFormTest, PageMaximiseKeepsTheSavedLeftColumnState) {
    Tfrm_MainFrame& f = Frame();
    f.show();
    f.ApplyPageModeText("max");
    EXPECT_FALSE(f.pnl_ListBox->isVisible());
    EXPECT_FALSE(f.pnlBannerArea->isVisible());
    // A second maximise does not overwrite the saved state.
    f.ApplyPageModeText("MAX");
    // Showing the column while maximised keeps it hidden and stores that.
    f.SetLeftListVisible(true);
    EXPECT_FALSE(f.pnl_ListBox->isVisible());
    f.ApplyPageModeText("reset");
    EXPECT_TRUE(f.pnlBannerArea->isVisible());
    EXPECT_FALSE(f.pnl_ListBox->isVisible());
}

TEST(LumaskinPageControlTest, CloseButtonsDoubleClickAndTabAtPos) {
    lumaskin::TLumaskinPageControlSP pc;
    pc.resize(400, 200);
    pc.SetShowTabCloseButton(true);
    pc.AddPage("首页");
    pc.SetPageCloseButtonVisible(0, false);
    pc.AddPage("业务");
    pc.show();
    QApplication::processEvents();
    EXPECT_FALSE(pc.PageCloseButtonVisible(0));
    EXPECT_TRUE(pc.PageCloseButtonVisible(1));
    int changes = 0;
    pc.OnChange = [&] { ++changes; };
    pc.SetActivePageIndex(1);
    EXPECT_EQ(changes, 1);
    pc.ChangeEventAttached = false;
    pc.SetActivePageIndex(0);
    EXPECT_EQ(changes, 1);
    // The owner refuses the close: the page stays.
    pc.OnTabClose = [](int, bool& allow) { allow = false; };
    emit pc.tabCloseRequested(1);
    EXPECT_EQ(pc.PageCount(), 2);
    const QRect second = pc.tabBar()->tabRect(1).translated(pc.tabBar()->mapTo(&pc, QPoint()));
    EXPECT_EQ(pc.TabAtPos(second.center().x(), second.center().y()), 1);
    EXPECT_EQ(pc.TabAtPos(390, 190), -1);
}

// More business tabs than the strip holds: every tab keeps its whole caption
// and the strip offers its arrows, so 首页 and the first tabs stay reachable.
TEST(LumaskinPageControlTest, MoreTabsThanTheStripHoldsKeepTheirCaptionsAndScroll) {
    lumaskin::TLumaskinPageControlSP pc;
    pc.resize(500, 200);
    pc.SetShowTabCloseButton(true);
    pc.SetStripColors(0xF4EFE8, 0xFAF6F2, 0xFFFFFF);
    const QStringList captions{"首页", "纳税人信息采集", "扣缴所得税报告表填写", "正常工资薪金收入", "申报表报送",
                               "申报表作废", "申报表更正", "报表查询", "缴款", "系统设置"};
    for (const QString& c : captions) pc.AddPage(c);
    pc.show();
    QApplication::processEvents();
    QTabBar* bar = pc.tabBar();
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_GE(bar->tabRect(i).width(), fm.horizontalAdvance(captions[i])) << captions[i].toStdString();
    int arrows = 0;
    for (auto* b : bar->findChildren<QToolButton*>())
        if (b->isVisible()) ++arrows;
    EXPECT_EQ(arrows, 2) << "the strip offers no way to the tabs out of sight";
    pc.SetActivePageIndex(bar->count() - 1);
    pc.SetActivePageIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(0))) << "首页 stays out of sight when chosen";
}

}  // namespace

namespace {

TEST_F(MainFrameFormTest, ModulesCloseEveryOtherBusinessTabThroughBasalt) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nMultiTab=1\n");
    std::string error;
    {
        Tfrm_MainFrame& f = Frame();
        for (const char* code : {"A", "B", "C"}) ASSERT_TRUE(f.AddFormTab(code, new QWidget, code, false, error));
        f.ActivateTabByCode("B");
        EXPECT_TRUE(basalt::CloseALLOtherForm());
        EXPECT_EQ(f.pcWindows->PageCount(), 2) << "the home tab and the active tab stay";
        EXPECT_EQ(f.CurFuncCode(), "B");
    }
    frame_.reset();
    EXPECT_FALSE(basalt::CloseALLOtherForm()) << "no main window: nothing to close";
}

}  // namespace
