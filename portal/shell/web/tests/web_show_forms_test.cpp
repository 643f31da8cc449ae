// The web show page and dialog as the shell's base forms: the page a web
// show call opens answers the main window's messages (close, skin), asks for
// help on F1 and reports its end; the modal dialog follows the skin and asks
// for help but is neither closed by the main window nor reported; both show
// what the parameter text asks for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QWebEngineView>
#include <functional>

#include "platform/basalt/frame.h"
#include "platform/basalt/skin.h"
#include "platform/testkit/qt_modal.h"
#include "portal/shell/pages/tests/fixed_code_view_host.h"
#include "portal/shell/pages/tests/recording_main_window.h"
#include "portal/shell/pages/view_host.h"
#include "portal/shell/web/tests/web_test_env.h"
#include "portal/shell/web/web_browser.h"
#include "portal/shell/web/web_recycle_pool.h"
#include "portal/shell/web/web_show.h"
#include "portal/shell/web/web_show_forms.h"

using namespace harrowport::web;

namespace {

bool WebShowFormsWaitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class WebShowFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(webtest::kEngineFlagsSet);
        savedSkin_ = basalt::CurrentSkin();
        harrowport::SetViewHost(&host_);
    }
    void TearDown() override {
        // The closed pages' views wait parked; none outlives the test.
        Settle();
        FreeBrowserRecyclePool();
        basalt::SetCurrentSkin(savedSkin_);
        harrowport::SetViewHost(nullptr);
    }
    static void Settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void PressF1(QWidget* w) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(w, &f1);
    }

    basalt::SkinScheme savedSkin_;
    pagestest::FixedCodeViewHost host_{"W-01"};
    pagestest::RecordingMainWindow window_{harrowport::kShellPageHelpMsg};
    std::vector<std::string>& copyData_ = window_.copyData;
    std::vector<std::string>& helps_ = window_.messages;
};

TEST_F(WebShowFormsTest, PageOpenedByTheExportAnswersTheMainWindowAndReportsItsEnd) {
    QWidget parent;
    parent.resize(500, 320);
    EXPECT_EQ(ModuleWebShowProc(&parent, "about:blank", "", 0, ""), nullptr);
    QPointer<TfrmWebShow> page = parent.findChild<TfrmWebShow*>();
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page->FuncCode(), "W-01") << "the function whose tab was active";
    EXPECT_EQ(page->size(), parent.size()) << "the page fills its parent";
    EXPECT_TRUE(page->pnlToolBar->isHidden());
    EXPECT_TRUE(page->pnlToolResize->isHidden());
    EXPECT_TRUE(page->isAncestorOf(page->Browser));
    const uintptr_t number = reinterpret_cast<uintptr_t>(static_cast<QWidget*>(page.data()));

    PressF1(page);
    EXPECT_EQ(helps_, std::vector<std::string>{"1296/0"});

    basalt::SkinScheme skin = savedSkin_;
    skin.gclFormBottomBarColor = 0x00123456;
    basalt::SetCurrentSkin(skin);
    winsys::SendMessage(page->PageHandle(), harrowport::kShellPageSkinMsg, 0, 0);
    EXPECT_EQ(page->pnlToolBar->Color(), 0x00123456u) << "the skin is applied again";
    EXPECT_TRUE(copyData_.empty());

    winsys::SendMessage(page->PageHandle(), harrowport::kShellPageCloseMsg, 0, 0);
    Settle();
    EXPECT_TRUE(page.isNull()) << "a closed page is freed";
    EXPECT_EQ(copyData_, std::vector<std::string>{"1302:W-01|" + std::to_string(number)});
    ModuleWebReLoadProc(0);  // the closed page is no longer reloaded
}

TEST_F(WebShowFormsTest, PageKeepsFillingItsParentWithItsBrowser) {
    QWidget parent;
    parent.resize(500, 320);
    parent.show();
    ModuleWebShowProc(&parent, "about:blank", "", 0, "");
    auto* page = parent.findChild<TfrmWebShow*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WebShowFormsWaitFor([&] { return page->Browser->GetLoaded(); }));
    for (const QSize size : {QSize(700, 450), QSize(360, 240)}) {
        parent.resize(size);
        Settle();
        EXPECT_EQ(page->geometry(), parent.rect()) << "the page stays maximised in its parent";
        EXPECT_EQ(page->pnlClient->geometry(), page->rect()) << "no tool bar above the client";
        EXPECT_EQ(page->Browser->size(), page->pnlClient->size());
    }
}

TEST_F(WebShowFormsTest, PageReloadsWhenShownAgainOnlyWhenAsked) {
    struct Case {
        const char* params;
        bool reloads;
    } cases[] = {{"activeRef=1;", true}, {"", false}, {"activeRef=0;", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        // One renderer at a time: the last case's view is parked, not gone.
        FreeBrowserRecyclePool();
        QWidget parent;
        parent.resize(300, 200);
        parent.show();
        ModuleWebShowProc(&parent, "about:blank", "", 0, c.params);
        auto* page = parent.findChild<TfrmWebShow*>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->RefreshOnActivate(), c.reloads);
        ASSERT_TRUE(WebShowFormsWaitFor([&] { return page->Browser->GetLoaded(); }));
        QWebEngineView* view = page->Browser->View();
        ASSERT_NE(view, nullptr);
        int starts = 0;
        QObject::connect(view, &QWebEngineView::loadStarted, [&] { ++starts; });
        page->hide();
        page->show();
        WebShowFormsWaitFor([&] { return starts > 0 && page->Browser->GetLoaded(); }, 3000);
        EXPECT_EQ(starts > 0, c.reloads);
    }
}

TEST_F(WebShowFormsTest, ModalDialogFollowsTheSkinAndAsksForHelpButIsNotReported) {
    struct Case {
        const char* params;
        QSize size;
        const char* title;
        bool maxButton, icon, titleBar;
        QRgb ring;  // the body's colour around the client area
    } cases[] = {
        {"showmodal=1;", QSize(800, 600), " WEB浏览器", false, true, true, qRgb(0x8E, 0x8E, 0x8E)},
        {"showmodal=1;modalSize=640,400;modalCaption=申报;bordercolor=clRed;showIcon=0;ShowMaxBtn=1;", QSize(640, 400), "申报",
         true, false, true, qRgb(0xFF, 0, 0)},
        {"showmodal=1;bordercolor=$00FF00;showcaption=0;", QSize(800, 600), " WEB浏览器", false, true, false, qRgb(0, 0xFF, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        // One renderer at a time: the last case's view is parked, not gone.
        FreeBrowserRecyclePool();
        copyData_.clear();
        helps_.clear();
        bool checked = false;
        testkit::OnModal<TfrmWebShowDlg>([&](TfrmWebShowDlg* dlg) {
            checked = true;
            EXPECT_EQ(dlg->size(), c.size);
            EXPECT_EQ(dlg->lblSysTitle->text(), QString::fromUtf8(c.title));
            EXPECT_EQ(!dlg->sbtn_Max->isHidden(), c.maxButton);
            EXPECT_EQ(!dlg->btn_SysTitile->isHidden(), c.icon);
            EXPECT_EQ(dlg->lblSysTitle->x(), c.icon ? 38 : dlg->btn_SysTitile->x())
                << "without the icon the title starts where the icon was";
            EXPECT_EQ(dlg->pnl_Titile->isVisible(), c.titleBar);
            EXPECT_TRUE(dlg->pnl_bottom->isHidden());
            EXPECT_TRUE(dlg->Browser->modal);
            EXPECT_EQ(dlg->FuncCode(), "W-01");
            const QImage shot = dlg->grab().toImage();
            EXPECT_EQ(shot.pixel(0, shot.height() / 2), c.ring);
            EXPECT_EQ(shot.pixel(shot.width() - 1, shot.height() - 1), c.ring);
            EXPECT_EQ(dlg->Browser->geometry(), dlg->pnl_client->rect()) << "the browser fills the client panel";
            EXPECT_GT(dlg->Browser->width(), c.size.width() - 10);

            PressF1(dlg);
            EXPECT_EQ(helps_, std::vector<std::string>{"1296/0"}) << "once";
            basalt::SkinScheme skin = savedSkin_;
            skin.gclModuleBackColor = 0x00654321;
            basalt::SetCurrentSkin(skin);
            winsys::SendMessage(dlg->PageHandle(), harrowport::kShellPageSkinMsg, 0, 0);
            EXPECT_EQ(dlg->pnl_client->Color(), 0x00654321u) << "the skin is applied again";
            winsys::SendMessage(dlg->PageHandle(), harrowport::kShellPageCloseMsg, 0, 0);
            Settle();
            EXPECT_TRUE(dlg->isVisible()) << "the page close message is not the dialog's";
            dlg->reject();
        });
        EXPECT_EQ(ModuleWebShowProc(nullptr, "about:blank", "", 0, c.params), nullptr);
        EXPECT_TRUE(checked);
        Settle();
        EXPECT_TRUE(copyData_.empty()) << "a dialog's end is not reported";
        basalt::SetCurrentSkin(savedSkin_);
    }
}

}  // namespace
