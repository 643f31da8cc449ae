// The splash status: the hidden window's copy-data protocol, its published
// handle, and the splash window's picture (size, border, text inside its
// area, the progress band).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "contracts/portal/view_module_exports.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/asyncjobs/monitor_window.h"
#include "portal/shell/splash/qt_form_probe.h"
#include "portal/shell/splash/splash_form.h"
#include "portal/shell/splash/splash_status.h"

namespace {

class SplashStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        harrowport::SplashPresenter p;
        p.show = [this](const std::string& t) { calls_.push_back("show:" + t); };
        p.close = [this] { calls_.push_back("close"); };
        harrowport::SetSplashPresenter(std::move(p));
    }
    void TearDown() override {
        harrowport::SetSplashPresenter({});
        harrowport::FreeAppUniqInitStatus();
    }
    winsys::LRESULT Send(uintptr_t code, const std::string& bytes) {
        return winsys::SendCopyData(harrowport::GetAppUniqInitStatus().Handle(), 0, code, bytes);
    }
    std::vector<std::string> calls_;
};

TEST_F(SplashStatusTest, CopyDataCodesDriveTheSplashAndAnswerZero) {
    struct Case {
        uintptr_t code;
        std::string data;
        const char* call;  // null: nothing happens
    } cases[] = {
        {9730, std::string("正在进行初始化，请稍候...") + '\0', "show:正在进行初始化，请稍候..."},
        {9730, std::string(1, '\0'), "show:"},
        {9730, std::string("ab\0cd", 5), "show:ab"},
        {9730, "no zero", "show:no zero"},
        {9731, "", "close"},
        {9732, std::string("x") + '\0', nullptr},
    };
    for (const auto& c : cases) {
        calls_.clear();
        EXPECT_EQ(Send(c.code, c.data), 0) << c.code;
        if (c.call)
            EXPECT_EQ(calls_, std::vector<std::string>{c.call}) << c.code;
        else
            EXPECT_TRUE(calls_.empty()) << c.code;
    }
}

TEST_F(SplashStatusTest, OtherMessagesDoNothingAndMessagesFromAnotherThreadRunOnTheOwner) {
    auto& status = harrowport::GetAppUniqInitStatus();
    constexpr uint32_t kWmTimer = 0x0113;
    EXPECT_EQ(winsys::SendMessage(status.Handle(), kWmTimer, 1, 0), 0);
    EXPECT_TRUE(calls_.empty());
    std::atomic<bool> done{false};
    std::thread::id ran;
    harrowport::SplashPresenter p;
    p.show = [&](const std::string&) {
        ran = std::this_thread::get_id();
        done = true;
    };
    harrowport::SetSplashPresenter(p);
    std::thread sender([&] { winsys::SendCopyData(status.Handle(), 0, 9730, std::string("x") + '\0'); });
    while (!done) winsys::WaitAndPumpMessages(10);
    sender.join();
    EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST_F(SplashStatusTest, HandleIsPublishedAsDecimalTextInTheMainFrameBag) {
    auto& status = harrowport::GetAppUniqInitStatus();
    ASSERT_NE(status.Handle(), 0u);
    status.PublishHandle();
    EXPECT_EQ(basalt::GetMainFrameDataVO()->getStringParameter("InnerTag_AppInitStatusHandle", ""),
              std::to_string(status.Handle()));
    // The same object until it is freed; its window goes with it.
    EXPECT_EQ(&harrowport::GetAppUniqInitStatus(), &status);
    winsys::HWND h = status.Handle();
    harrowport::FreeAppUniqInitStatus();
    EXPECT_FALSE(winsys::IsWindow(h));
}

TEST(SplashFormTest, PictureShowsBorderTextInsideItsAreaAndTheBand) {
    harrowport::Tfrm_PngSplashStatus form;
    EXPECT_EQ(form.size(), QSize(460, 160));
    form.SetStatusText(QStringLiteral("正在加载页面，请稍候 ..."));
    form.SetBandPosition(0);
    QImage img = form.Render();
    ASSERT_EQ(img.size(), form.size());
    EXPECT_EQ(img.pixel(0, 0), harrowport::Tfrm_PngSplashStatus::kBorderColor);
    EXPECT_EQ(img.pixel(459, 159), harrowport::Tfrm_PngSplashStatus::kBorderColor);
    QRect bar = harrowport::Tfrm_PngSplashStatus::BarRect();
    int y = bar.center().y();
    EXPECT_EQ(img.pixel(bar.left() + 10, y), harrowport::Tfrm_PngSplashStatus::kBandColor);
    EXPECT_EQ(img.pixel(bar.left() + 200, y), harrowport::Tfrm_PngSplashStatus::kTrackColor);
    // The text's ink lies inside the text area, and there is some.
    QRect tr = harrowport::Tfrm_PngSplashStatus::TextRect();
    int inkInside = 0, inkOutside = 0;
    for (int yy = tr.top() - 10; yy < tr.bottom() + 10; ++yy)
        for (int xx = 1; xx < img.width() - 1; ++xx) {
            bool ink = qGray(img.pixel(xx, yy)) < 160;
            if (!ink) continue;
            (tr.contains(xx, yy) ? inkInside : inkOutside)++;
        }
    EXPECT_GT(inkInside, 50);
    EXPECT_EQ(inkOutside, 0);
    // The band wraps round the bar's end.
    form.SetBandPosition(bar.width() - 20);
    img = form.Render();
    EXPECT_EQ(img.pixel(bar.right() - 5, y), harrowport::Tfrm_PngSplashStatus::kBandColor);
    EXPECT_EQ(img.pixel(bar.left() + 50, y), harrowport::Tfrm_PngSplashStatus::kBandColor);
    EXPECT_EQ(img.pixel(bar.left() + 150, y), harrowport::Tfrm_PngSplashStatus::kTrackColor);
    testkit::ScratchDir dir;
    kit::SaveSnapshot(&form, dir.str(), "splash_status");
}

TEST(SplashFormTest, LongTextIsElidedToTheTextArea) {
    harrowport::Tfrm_PngSplashStatus form;
    form.SetStatusText(QString(200, QChar(0x6B63)));
    QString laid = form.LaidOutText();
    EXPECT_LT(laid.size(), 200);
    EXPECT_LE(QFontMetrics(kit::MakeFont("微软雅黑", 14, true)).horizontalAdvance(laid),
              harrowport::Tfrm_PngSplashStatus::TextRect().width());
}

TEST(SplashFormTest, InstalledFormOpensOnStatusAndClosesOnClose) {
    harrowport::InstallSplashForm();
    EXPECT_EQ(harrowport::CurrentSplashForm(), nullptr);
    harrowport::SplashStatus("启动Mirova");
    ASSERT_NE(harrowport::CurrentSplashForm(), nullptr);
    EXPECT_TRUE(harrowport::CurrentSplashForm()->isVisible());
    // It stands over the middle of the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect shown = harrowport::CurrentSplashForm()->frameGeometry();
    EXPECT_LE(std::abs(shown.center().x() - screen.center().x()), 1) << shown.x() << " in " << screen.width();
    EXPECT_LE(std::abs(shown.center().y() - screen.center().y()), 1) << shown.y() << " in " << screen.height();
    harrowport::SplashStatus("正在进入系统，请稍候 ...");
    EXPECT_EQ(harrowport::CurrentSplashForm()->StatusText(), QStringLiteral("正在进入系统，请稍候 ..."));
    harrowport::CloseSplash();
    EXPECT_EQ(harrowport::CurrentSplashForm(), nullptr);
    // From a worker thread the form is still made on the GUI thread.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        harrowport::SplashStatus("正在加载页面，请稍候 ...");
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    ASSERT_NE(harrowport::CurrentSplashForm(), nullptr);
    EXPECT_EQ(harrowport::CurrentSplashForm()->thread(), QApplication::instance()->thread());
    harrowport::CloseSplash();
    EXPECT_EQ(harrowport::CurrentSplashForm(), nullptr);
    harrowport::SetSplashPresenter({});
}

TEST(SplashFormTest, TheModulesSplashCallsReachTheSameFormAsTheShells) {
    harrowport::InstallSplashForm();
    harrowport::SplashStatus("启动Mirova");
    ASSERT_NE(harrowport::CurrentSplashForm(), nullptr);
    // A module's dialog (the login form, the add-company guide) closes the
    // splash through the runtime library when it opens.
    basalt::CloseSplash();
    EXPECT_EQ(harrowport::CurrentSplashForm(), nullptr) << "the splash stays behind the module's dialog";
    basalt::SplashStatus("正在检测网络环境...");
    ASSERT_NE(harrowport::CurrentSplashForm(), nullptr);
    EXPECT_EQ(harrowport::CurrentSplashForm()->StatusText(), QStringLiteral("正在检测网络环境..."));
    basalt::CloseSplash();
    EXPECT_EQ(harrowport::CurrentSplashForm(), nullptr);
    harrowport::SetSplashPresenter({});
    basalt::SetSplashHooks({});
}

// A question the start-up asks (a message box, any modal dialog) closes the
// splash as it opens, so the splash, on top of every window, never covers
// its buttons; a window that asks nothing leaves it; the next status shows
// it again.
TEST(SplashFormTest, AModalQuestionClosesTheSplashAsItOpens) {
    harrowport::InstallSplashForm();
    harrowport::SplashStatus("正在连接数据库服务器...");
    ASSERT_NE(harrowport::CurrentSplashForm(), nullptr);
    QWidget plain;
    plain.show();
    QApplication::processEvents();
    EXPECT_NE(harrowport::CurrentSplashForm(), nullptr);
    QDialog modeless;
    modeless.show();
    QApplication::processEvents();
    EXPECT_NE(harrowport::CurrentSplashForm(), nullptr);
    QPointer<QWidget> splash = harrowport::CurrentSplashForm();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("数据库服务器连接失败"), QStringLiteral("重试？"));
    testkit::OnModal<QMessageBox>([&](QMessageBox* shown) {
        EXPECT_EQ(harrowport::CurrentSplashForm(), nullptr);
        EXPECT_TRUE(!splash || !splash->isVisible());
        shown->accept();
    });
    box.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    harrowport::SplashStatus("正在进入系统，请稍候 ...");
    ASSERT_NE(harrowport::CurrentSplashForm(), nullptr);
    EXPECT_TRUE(harrowport::CurrentSplashForm()->isVisible());
    harrowport::CloseSplash();
    harrowport::SetSplashPresenter({});
    basalt::SetSplashHooks({});
}

TEST(SplashFormTest, TheSplashStandsCentredOverTheMainWindowElseOverTheScreen) {
    harrowport::InstallSplashForm();
    auto centreOff = [](const QRect& anchor) {
        const QPoint d = harrowport::CurrentSplashForm()->geometry().center() - anchor.center();
        return d.manhattanLength();
    };
    // The start, before there is a main window: the screen's work area.
    harrowport::SplashStatus("启动Mirova");
    ASSERT_NE(harrowport::CurrentSplashForm(), nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(centreOff(screen), 2) << "the splash stands away from the screen's middle";
    harrowport::CloseSplash();

    // A module's work in the main window (a sub-application's start): over
    // that window, wherever it stands, and following it.
    QWidget main;
    main.setGeometry(300, 120, 900, 600);
    auto* pages = new QWidget(&main);
    pages->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(4711));
    basalt::SetgsMainFrameParentForm(4711);
    main.show();
    basalt::SplashStatus("正在初始化，请稍后...");
    ASSERT_NE(harrowport::CurrentSplashForm(), nullptr);
    EXPECT_LE(centreOff(main.frameGeometry()), 2) << "the splash stands away from the main window";
    main.move(120, 40);
    basalt::SplashStatus("正在进行数据库升级，请耐心等待");
    EXPECT_LE(centreOff(main.frameGeometry()), 2) << "the splash stays where the main window was";
    // A main window that does not show is no anchor.
    main.hide();
    basalt::SplashStatus("正在关闭数据库，请勿强制终止软件 ...");
    EXPECT_LE(centreOff(screen), 2);
    basalt::CloseSplash();
    basalt::SetgsMainFrameParentForm(0);
    harrowport::SetSplashPresenter({});
    basalt::SetSplashHooks({});
}

}  // namespace

namespace probe_forms {
// A progress dialog's class as the probe sees it: the name after the
// namespace counts.
class Tfrm_CustomProgress : public QWidget {
    Q_OBJECT
};
}  // namespace probe_forms

namespace {

TEST(QtFormProbeTest, ModalProgressDialogIsSeenByItsClassAndOtherModalFormsCount) {
    harrowport::InstallQtFormListProbe();
    probe_forms::Tfrm_CustomProgress progress;
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    EXPECT_FALSE(harrowport::IsShowModal());
    QWidget other;
    other.setWindowModality(Qt::ApplicationModal);
    other.show();
    EXPECT_TRUE(harrowport::IsShowModal());
    other.hide();
    progress.hide();
    EXPECT_FALSE(harrowport::IsShowModal());
    harrowport::SetFormListProbe(nullptr);
}

}  // namespace

#include "splash_status_test.moc"
