// The welcome view: its content from the configuration (version, name
// image, background), its layout, and the show export's single welcome line
// and form handle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <array>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "portal/modules/welcome/welcome_view.h"

namespace {

using keelhub::Tfrm_FrameView;

class WelcomeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash matters: the paths below are made by plain concatenation, as in root_
        // + "LOGO.PNG".
        root_ = dir_.str() + "/";
        winsys::SetInstallRoot(root_);
        basalt::SubAppInfo main;
        main.appCode = "02";
        main.version = "3.1.0.5";
        basalt::SetMainFrameInfo(std::move(main));
        basalt::SetSubAppPath("02", root_ + "AppComs/Main/");
        // The handler captures this, so the window must not outlive the fixture; TearDown destroys
        // it.
        mainWindow_ = winsys::CreateWindowHandle(
            "Tfrm_MainFrame", "Mirova", [this](winsys::HWND, uint32_t msg, winsys::WPARAM w, winsys::LPARAM l) {
                if (msg == winsys::WM_COPYDATA) {
                    auto* cd = reinterpret_cast<const winsys::COPYDATASTRUCT*>(l);
                    // The text is copied into a std::string at once, because copy-data memory
                    // belongs to the sender and is only good during the call. It is read up to its
                    // terminating zero.
                    lines_.emplace_back(cd->dwData, std::string(static_cast<const char*>(cd->lpData)));
                } else {
                    messages_.push_back(msg);
                }
                (void)w;
                return winsys::LRESULT{1};
            });
        basalt::SetMainFrameHandle(mainWindow_);
    }
    void TearDown() override {
        // The handle is withdrawn before the window goes, so the platform is not left pointing at
        // a destroyed one.
        basalt::SetMainFrameHandle(0);
        winsys::DestroyWindowHandle(mainWindow_);
        basalt::SetMainFrameInfo(std::nullopt);
    }
    // INI files are GBK on disk: the values go in through the INI writer.
    void WriteSysConfig(const std::vector<std::array<std::string, 3>>& values) {
        // The file's place follows from the sub-application path registered in SetUp, so the
        // folder is created there first.
        winsys::ForceDirectories(root_ + "AppComs/Main");
        winsys::IniFile ini(basalt::GetSysConfigFile());
        for (const auto& [section, key, value] : values) ini.WriteString(section, key, value);
    }

    testkit::ScratchDir dir_;
    std::string root_;
    winsys::HWND mainWindow_ = 0;
    std::vector<std::pair<uintptr_t, std::string>> lines_;
    std::vector<uint32_t> messages_;
};

TEST_F(WelcomeViewTest, ConfiguredColourImageAndVersionAndTheirPlaces) {
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(QString::fromStdString(root_ + "LOGO.PNG"), "PNG"));
    WriteSysConfig({{"MainView", "FrameBgColor", "255"},
                    {"MainView", "hideframebg", "1"},
                    {"individuation", "MainImage", "LOGO.PNG"},
                    {"About", "版本", "V9.9.1"}});
    Tfrm_FrameView view;
    view.resize(600, 400);
    // Called directly because Qt holds back the resize event of a widget that has not been shown.
    view.FormResize();
    EXPECT_EQ(view.lblVersion->text().toStdString(), "V9.9.1");
    ASSERT_FALSE(view.imgAppName->pixmap().isNull()) << "an upper-case .PNG goes through the PNG decoder";
    EXPECT_EQ(view.imgAppName->size(), QSize(40, 20));
    EXPECT_EQ(view.imgAppName->pos(), QPoint((600 - 40) / 2, (400 - 20) / 2));
    // isVisibleTo asks whether the label would show if the view did; isVisible would be false here
    // in any case, since the view is never shown.
    EXPECT_FALSE(view.img_BottomRight->isVisibleTo(&view));
    EXPECT_EQ(view.lblVersion->x() + view.lblVersion->width(), view.pnlBody->width() - 20);
    EXPECT_EQ(view.lblVersion->y() + view.lblVersion->height(), view.pnlBody->height() - 15);
    const QImage shot = view.grab().toImage();
    // The point (5, 5) lies clear of the centred image, which covers x 280 to 319 and y 190 to
    // 209, so it shows the bare body colour.
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 0, 0)) << "colour value 255 is red";
    EXPECT_EQ(shot.pixelColor(300, 200), QColor(Qt::blue)) << "the name image in the middle";
}

TEST_F(WelcomeViewTest, MissingOrBadSettingsKeepTheDesignedContent) {
    // Each value fails at a different step: "reddish" is no number, and "none.png" names a file
    // that does not exist.
    WriteSysConfig({{"MainView", "FrameBgColor", "reddish"}, {"individuation", "MainImage", "none.png"}});
    Tfrm_FrameView view;
    view.resize(300, 200);
    EXPECT_EQ(view.lblVersion->text().toStdString(), "3.1.0.5") << "the main frame's version";
    EXPECT_TRUE(view.imgAppName->pixmap().isNull());
    EXPECT_TRUE(view.img_BottomRight->isVisibleTo(&view));
    EXPECT_NE(view.BodyColor(), 255u);
}

TEST_F(WelcomeViewTest, FirstShowMakesTheViewAndSendsTheOnlyWelcomeLine) {
    basalt::GetUserInfoVO()->setStringParameter("CZY_MC", "李四");
    WriteSysConfig({{"SysCofig", "FrameDisplay", "测试门户"}});
    QWidget container;
    // The container is found through this property alone, so a made-up number serves as long as
    // the calls below pass the same one.
    container.setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(424242));
    char params[128] = "a=1;";
    ASSERT_EQ(keelhub::WelcomeShowFrmView(7, 424242, params, sizeof params), 1);
    Tfrm_FrameView* view = keelhub::WelcomeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), &container);
    EXPECT_EQ(portal::GetFuncParamsValue(params, portal::kHostedFormHandleKey), std::to_string(view->Handle()));
    // The form handle is added to the caller's parameters; entries already there must survive.
    EXPECT_EQ(portal::GetFuncParamsValue(params, "a"), "1");
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].first, 1328u);
    // The dashes are the text used when no login session supplies a last login time.
    EXPECT_EQ(lines_[0].second, "李四 您好！欢迎登录测试门户，上次登录时间：——");
    EXPECT_EQ(view->lblUseName->text().toStdString(), "李四：");

    char again[128] = "";
    ASSERT_EQ(keelhub::WelcomeShowFrmView(7, 424242, again, sizeof again), 1);
    EXPECT_EQ(keelhub::WelcomeView(), view);
    EXPECT_EQ(lines_.size(), 1u) << "showing again sends no second line";
    EXPECT_EQ(keelhub::WelcomeAppHandle(), 7u);
    // After a new login the line names its operator.
    basalt::GetUserInfoVO()->setStringParameter("CZY_MC", "王五");
    char relogin[128] = "";
    ASSERT_EQ(keelhub::WelcomeShowFrmView(7, 424242, relogin, sizeof relogin), 1);
    ASSERT_EQ(lines_.size(), 2u) << "the new login's line was not sent";
    EXPECT_EQ(lines_[1].second, "王五 您好！欢迎登录测试门户，上次登录时间：——");
    // Going back to the first operator counts as a change too, since a line is compared only with
    // the one sent just before it.
    basalt::GetUserInfoVO()->setStringParameter("CZY_MC", "李四");
    char back[128] = "";
    ASSERT_EQ(keelhub::WelcomeShowFrmView(7, 424242, back, sizeof back), 1);
    ASSERT_EQ(lines_.size(), 3u);

    // An answer that does not fit the caller's buffer is refused, not cut.
    char tiny[8] = "";
    EXPECT_EQ(keelhub::WelcomeShowFrmView(7, 424242, tiny, sizeof tiny), 0);
    EXPECT_EQ(std::string(tiny), "");

    // A view the shell dropped with its tab is made anew, with its line.
    delete view;
    char third[128] = "";
    ASSERT_EQ(keelhub::WelcomeShowFrmView(7, 424242, third, sizeof third), 1);
    ASSERT_NE(keelhub::WelcomeView(), nullptr);
    // The text equals the third line, so this one goes out only because the view is a new object.
    EXPECT_EQ(lines_.size(), 4u);
    // Takes the view out of the container, which is a local and would delete its children when the
    // test ends.
    keelhub::WelcomeView()->setParent(nullptr);
}

}  // namespace
