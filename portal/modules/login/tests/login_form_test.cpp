// The login form offscreen: its picture (size and frame from the skin), the
// installation's background under a readable network link, the user-name
// key filter, the boxes per mode, the picture code and the verification
// countdown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/basalt/skin.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/window.h"
#include "portal/kit/skin_windows.h"
#include "platform/testkit/scratch.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/keyboard.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/login/login_form.h"

using namespace keelhub;

namespace {

class LoginFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str());
        basalt::ClearSubAppInfos();
        basalt::SubAppInfo app;
        app.appCode = "02";
        basalt::RegisterSubAppInfo(std::move(app));
        basalt::SetSubAppPath("02", dir_.str() + "/main/");
        basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"p", "Mirova", "02"});
    }
    void TearDown() override {
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::ClearSubAppInfos();
        winsys::SetInstallRoot("");
    }
    void Skin(const std::string& text) { dir_.write("main/AppComs/Skins/SysSkin.ini", text); }
    static void Type(QWidget* w, const QString& text) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }

    testkit::ScratchDir dir_;
};

TEST_F(LoginFormTest, PictureHasTheSkinSizeAFrameAndTheFieldsInside) {
    for (int width : {592, 700}) {
        Skin("[loginview]\nFormWidth=" + std::to_string(width) + "\nFormHeight=400\n");
        Tfrm_Login form;
        EXPECT_EQ(form.size(), QSize(width, 400));
        QImage picture = form.Render();
        ASSERT_EQ(picture.size(), QSize(width, 400));
        for (QPoint p : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, 399), QPoint(width - 1, 399), QPoint(width / 2, 0)})
            EXPECT_EQ(picture.pixel(p), Tfrm_Login::FrameColor()) << p.x() << "," << p.y();
        EXPECT_NE(picture.pixel(1, 200), Tfrm_Login::FrameColor());
        // The user-name edit sits inside its background (left + margin).
        EXPECT_EQ(form.edtOperatorID->geometry(), QRect(295 + 35, 149 + 2, 224 - 35 - 1, 32 - 4));
        EXPECT_TRUE(QRect(QPoint(0, 0), form.size()).contains(form.imgbtn_login->geometry()));
    }
}

TEST_F(LoginFormTest, TheFormClosesTheStartUpSplashWhenItIsMade) {
    int closed = 0;
    basalt::SetSplashHooks({[](const std::string&) {}, [&] { ++closed; }});
    {
        Tfrm_Login form;
        EXPECT_EQ(closed, 1) << "the splash stays beside the login form";
    }
    basalt::SetSplashHooks({});
}

TEST_F(LoginFormTest, TheFormStoresTheTickOfItsCreationOnTheStartUpClock) {
    // The start-up timings take the login stage as this value minus the
    // program's start tick, both of the same monotonic millisecond counter.
    auto tick = [] {
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    };
    const uint32_t before = tick();
    Tfrm_Login form;
    const uint32_t after = tick();
    const auto stored = static_cast<uint32_t>(basalt::GetMainFrameDataVO()->getIntParameter("LoginTime", 0));
    EXPECT_LE(stored - before, after - before) << "stored " << stored << ", made between " << before << " and " << after;
}

TEST_F(LoginFormTest, UserNameTakesOnlyLettersDigitsAndAFewSigns) {
    Tfrm_Login form;
    form.edtOperatorID->clear();
    form.edtOperatorID->setFocus();
    for (const char* s : {"a", "Z", "7", ".", "#", "$", " "}) Type(form.edtOperatorID, QString::fromUtf8(s));
    for (const char* s : {"中", "_", "-", "@", "\x16"}) Type(form.edtOperatorID, QString::fromUtf8(s));
    EXPECT_EQ(form.edtOperatorID->text(), QString("aZ7.#$ "));
    // The password takes anything.
    Type(form.edtOperatorPwd, QString::fromUtf8("中_"));
    EXPECT_EQ(form.edtOperatorPwd->text(), QString::fromUtf8("中_"));
}

TEST_F(LoginFormTest, LocalModeLimitsTheUserNameToTwentyCharacters) {
    Tfrm_Login form;
    form.edtOperatorID->clear();
    for (int i = 0; i < 21; ++i) Type(form.edtOperatorID, "a");
    EXPECT_EQ(form.edtOperatorID->text().size(), 20);
}

// A real-name user name (a mobile number, an e-mail address) is longer than
// an operator code; without the multi-login mode the online mode was cut at
// twenty characters all the same.
TEST_F(LoginFormTest, OnlineModeTakesUserNamesLongerThanTwentyCharacters) {
    struct Case {
        const char* mode;
        int kept;
    } cases[] = {{"0", 20}, {"1", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        dir_.write("AppComs/Main/SysConfig.ini", std::string("[individuation]\nLoginMode=") + c.mode + "\n");
        Tfrm_Login form;
        ASSERT_FALSE(form.ViewInfo.mulLoginMode);
        for (QLineEdit* edit : {form.edtOperatorID, form.edtOperatorPwd}) {
            edit->clear();
            edit->setFocus();
            for (int i = 0; i < 30; ++i) Type(edit, "a");
            EXPECT_EQ(edit->text().size(), c.kept) << edit->objectName().toStdString();
        }
    }
}

// The tip of the last check ("wrong password", "enter the user name") goes
// once the clerk types again, in both modes.
TEST_F(LoginFormTest, TypingAgainTakesTheLastChecksTipAway) {
    for (const char* mode : {"0", "1"}) {
        SCOPED_TRACE(mode);
        dir_.write("AppComs/Main/SysConfig.ini", std::string("[individuation]\nLoginMode=") + mode + "\n");
        Tfrm_Login form;
        form.show();
        for (int kind : {0, 3, 4}) {
            form.ShowLoginTip(kind);
            ASSERT_TRUE(form.lblCaps->isVisibleTo(&form)) << kind;
            form.edtOperatorPwd->setFocus();
            Type(form.edtOperatorPwd, "x");
            EXPECT_FALSE(form.lblCaps->isVisibleTo(&form)) << "password typed after tip " << kind;
            form.ShowLoginTip(kind);
            form.edtOperatorID->setFocus();
            Type(form.edtOperatorID, "b");
            EXPECT_FALSE(form.lblCaps->isVisibleTo(&form)) << "user name typed after tip " << kind;
        }
    }
}

TEST_F(LoginFormTest, RememberBoxesFollowTheSkinOnlyWithoutTheMultiLoginMode) {
    struct Case {
        const char* skin;
        bool remember, automatic;
    } cases[] = {
        {"[loginview]\nShowRememberLogin=1\n", true, false},
        {"[loginview]\nShowAutoLogin=1\n", true, true},
        {"[loginview]\nShowRememberLogin=1\nShowAutoLogin=1\n[MulLoginMode]\nEnableMulLoginMode=1\n", false, false},
    };
    for (const Case& c : cases) {
        Skin(c.skin);
        Tfrm_Login form;
        EXPECT_EQ(form.chkRemember->isVisibleTo(&form), c.remember) << c.skin;
        EXPECT_EQ(form.chkAutoLogin->isVisibleTo(&form), c.automatic) << c.skin;
    }
}

TEST_F(LoginFormTest, AutomaticLoginTicksRememberAndUntickingRememberClearsIt) {
    Skin("[loginview]\nShowAutoLogin=1\n");
    Tfrm_Login form;
    form.chkAutoLogin->click();
    EXPECT_TRUE(form.chkRemember->isChecked());
    form.chkRemember->click();
    EXPECT_FALSE(form.chkAutoLogin->isChecked());
}

TEST_F(LoginFormTest, PictureCodeHasFourDigitsWithoutNine) {
    Tfrm_Login form;
    for (int i = 0; i < 300; ++i) {
        form.GenerateJTYZM();
        ASSERT_EQ(form.PictureCode.size(), 4u);
        for (char c : form.PictureCode) ASSERT_TRUE(c >= '0' && c <= '8') << form.PictureCode;
    }
}

TEST_F(LoginFormTest, ClickingADigitOfThePictureCodeDrawsANewCode) {
    Tfrm_Login form;
    form.GenerateJTYZM();
    for (int digit = 0; digit < 4; ++digit) {
        // A new draw may repeat the old code by chance (1 in 6561); a few
        // clicks must change it.
        const std::string before = form.PictureCode;
        bool changed = false;
        for (int click = 0; click < 5 && !changed; ++click) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(form.imgNum[digit], &press);
            QApplication::sendEvent(form.imgNum[digit], &release);
            changed = form.PictureCode != before;
        }
        EXPECT_TRUE(changed) << "digit " << digit + 1;
        EXPECT_EQ(form.PictureCode.size(), 4u);
    }
}

TEST_F(LoginFormTest, CountdownShowsTheSecondsLeftAndEndsWithTheCaptionBack) {
    Tfrm_Login form;
    form.WaitSeconds = 10;
    form.YZMRequestTime = QDateTime::currentDateTime().addSecs(-4);
    form.btnGetYZM->setEnabled(false);
    form.tmrGetYZM->start();
    form.tmrGetYZMTimer();
    EXPECT_EQ(form.btnGetYZM->text(), QString::fromUtf8("剩余6秒"));
    EXPECT_FALSE(form.btnGetYZM->isEnabled());
    form.YZMRequestTime = QDateTime::currentDateTime().addSecs(-10);
    form.tmrGetYZMTimer();
    EXPECT_EQ(form.btnGetYZM->text(), QString::fromUtf8("获取验证码"));
    EXPECT_TRUE(form.btnGetYZM->isEnabled());
    EXPECT_FALSE(form.tmrGetYZM->isActive());
}

TEST_F(LoginFormTest, EscapeClosesWithCancel) {
    Tfrm_Login form;
    form.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &esc);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

// WCAG contrast ratio of two colours (1 to 21).
double Contrast(QColor a, QColor b) {
    auto lum = [](QColor c) {
        auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The portal's folder as the program has it: the login form's pictures are
// the installation's own.
void UseTheInstallationsPictures(testkit::ScratchDir& dir) {
    basalt::SubAppInfo main;
    main.appCode = "02";
    basalt::SetMainFrameInfo(std::move(main));
    std::filesystem::create_directories(dir.file("main/Image"));
    std::error_code none;
    std::filesystem::copy(testkit::DistDir() + "/AppComs/Main/Image/Tradition", dir.file("main/Image/Tradition"),
                          std::filesystem::copy_options::recursive, none);
}

TEST_F(LoginFormTest, TheShippedBackgroundCarriesTheNetworkLinkReadablyForEveryEdition) {
    UseTheInstallationsPictures(dir_);
    for (const char* edition : {"10", "50", "100"}) {
        basalt::SetAppVerTypeCode(edition);
        Tfrm_Login form;
        ASSERT_TRUE(form.lbl_config->isVisibleTo(&form)) << edition;
        const QRect link = form.lbl_config->geometry();
        form.lbl_config->hide();
        const QImage behind = form.Render();
        form.lbl_config->show();
        // The background is a picture, not the plain fill of a form without one.
        int plain = 0;
        for (QPoint p : {QPoint(60, 60), QPoint(150, 200), QPoint(400, 60), QPoint(300, 380)})
            plain += QColor(behind.pixel(p)) == QColor(0xF4, 0xF7, 0xFB);
        EXPECT_LT(plain, 4) << edition << ": no background picture";
        // The link's own colour stands out from every pixel behind it.
        const QColor text = vcl::ToQColor(form.ViewInfo.configFontColor);
        double worst = 21;
        for (int y = link.top(); y <= link.bottom(); ++y)
            for (int x = link.left(); x <= link.right(); ++x) worst = std::min(worst, Contrast(text, behind.pixel(x, y)));
        EXPECT_GE(worst, 4.5) << edition << ": the network link is hard to read on its background";
    }
    basalt::SetAppVerTypeCode("");
    basalt::SetMainFrameInfo(std::nullopt);
}

// A skin naming a picture it does not hold left the form without any (the
// network link white on white); the edition's default picture stands in.
TEST_F(LoginFormTest, ASkinPictureThatIsMissingFallsBackToTheEditionsDefault) {
    UseTheInstallationsPictures(dir_);
    for (const char* edition : {"10", "50", "100"}) {
        basalt::SetAppVerTypeCode(edition);
        Tfrm_Login form;
        form.ViewInfo.normalLoginImg = form.ViewInfo.mulLoginImg = form.ViewInfo.agencyLoginImg =
            "Image\\Tradition\\no-such-picture.jpg";
        form.LoadBackground();
        form.lbl_config->hide();
        const QImage behind = form.Render();
        int plain = 0;
        for (QPoint p : {QPoint(60, 60), QPoint(150, 200), QPoint(400, 60), QPoint(300, 380)})
            plain += QColor(behind.pixel(p)) == QColor(0xF4, 0xF7, 0xFB);
        EXPECT_LT(plain, 4) << edition << ": no background picture";
    }
    basalt::SetAppVerTypeCode("");
    basalt::SetMainFrameInfo(std::nullopt);
}

}  // namespace

TEST_F(LoginFormTest, DefaultPasswordTipIsRedOnlyWhenTheApplicationAsksAndOutcomeTipsKeepTheHintColour) {
    struct Case {
        const char* redSetting;
        const char* colour;
    } cases[] = {{"1", "#ff0000"}, {"0", "#000000"}, {"", "#000000"}};
    basalt::SubAppInfo mainFrame;
    mainFrame.appCode = "02";
    basalt::SetMainFrameInfo(std::move(mainFrame));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redSetting);
        dir_.write("main/SysConfig.ini", std::string("[individuation]\nshowPwdTips=1\ndefaultPwd=135790\nPwdTipRedColor=") +
                                             c.redSetting + "\n");
        Tfrm_Login form;
        form.ShowLoginTip(5);
        EXPECT_EQ(form.lblCaps->text(), QString::fromUtf8("默认登录密码：135790"));
        EXPECT_EQ(form.lblCaps->styleSheet(), QString("color:%1").arg(c.colour));
        form.ShowLoginTip(3);  // an outcome tip after the resting one
        EXPECT_EQ(form.lblCaps->styleSheet(),
                  QString("color:%1").arg(vcl::ToQColor(form.ViewInfo.hintFontColor).name()));
        form.ShowLocalLoginTip(5);
        EXPECT_EQ(form.lblCapsLocal->styleSheet(), QString("color:%1").arg(c.colour));
    }
    basalt::SetMainFrameInfo(std::nullopt);
}

TEST_F(LoginFormTest, OnlineModeShowsItsOwnDefaultPasswordTip) {
    basalt::SubAppInfo mainFrame;
    mainFrame.appCode = "02";
    basalt::SetMainFrameInfo(std::move(mainFrame));
    dir_.write("main/SysConfig.ini",
               "[individuation]\ndefaultLoginPwdTips=local tip 0000\ndefaultOnLineLoginPwdTips=online tip 1111\n");
    Tfrm_Login form;
    form.LoginMode = 0;
    form.ShowLoginTip(5);
    EXPECT_EQ(form.lblCaps->text(), QString("local tip 0000"));
    form.LoginMode = 1;
    form.ShowLoginTip(5);
    EXPECT_EQ(form.lblCaps->text(), QString("online tip 1111"));
    basalt::SetMainFrameInfo(std::nullopt);
}

namespace {

// The shell's skin-changed message (1303) reaches the login form through the
// kit's listener and dresses it in the host's system font and module colour;
// once the form is gone the message reaches nothing.
TEST_F(LoginFormTest, TheShellsSkinMessageDressesTheFormInTheHostsFontAndColour) {
    const basalt::SkinScheme before = basalt::CurrentSkin();
    {
        Tfrm_Login form;
        ASSERT_NE(form.Handle(), 0u);
        basalt::SkinScheme skin = before;
        skin.giSysFontSize = 15;
        skin.gclSysFontColor = 0x000000FF;     // red
        skin.gclModuleBackColor = 0x00F0E0D0;  // a pale blue
        basalt::SetCurrentSkin(skin);
        ASSERT_NE(form.font().pointSize(), 15);
        winsys::SendMessage(kit::SkinListenerHandle(), vcl::WM_PORTAL_SKINCHANGED, 0, 0);
        EXPECT_EQ(form.font().pointSize(), 15);
        EXPECT_EQ(form.palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xD0, 0xE0, 0xF0));
    }
    winsys::SendMessage(kit::SkinListenerHandle(), vcl::WM_PORTAL_SKINCHANGED, 0, 0);
    basalt::SetCurrentSkin(before);
}

// The focus rule of the main page: with a password tip the caret goes to
// the end of the user name, unless both fields still show their own tips;
// without one only the real-name mode puts it into an empty user name.
TEST_F(LoginFormTest, TheFocusRuleFollowsThePasswordTipAndTheMode) {
    struct Case {
        const char* what;
        const char* pwdTip;
        const char* userTip;
        int mode;
        const char* user;
        const char* pwd;
        const char* focused;   // "user", "pwd" (where it was) or "none"
    } cases[] = {
        {"tip, user name filled", "初始密码见短信", "用户名", 0, "Clerk.01", "", "user"},
        {"tip, user name filled, password typed", "初始密码见短信", "用户名", 0, "Clerk.01", "x1", "user"},
        {"tip, nothing typed, plain user tip", "初始密码见短信", "用户名", 0, "", "", "user"},
        {"tip, both fields show own tips", "初始密码见短信", "操作员代码", 0, "", "", "none"},
        {"tip, user holds its tip text", "初始密码见短信", "操作员代码", 0, "操作员代码", "", "none"},
        {"tip, password typed", "初始密码见短信", "操作员代码", 0, "", "x1", "user"},
        {"no tip, local mode, empty user", "", "用户名", 0, "", "", "pwd"},
        {"no tip, local mode, user filled", "", "用户名", 0, "Clerk.01", "", "pwd"},
        {"no tip, real-name mode, empty user", "", "用户名", 1, "", "", "user"},
        {"no tip, real-name mode, user filled", "", "用户名", 1, "13800000000", "", "pwd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tfrm_Login form;
        form.show();
        QCoreApplication::sendPostedEvents(&form);
        form.PasswordTip = c.pwdTip;
        form.UserTip = c.userTip;
        form.LoginMode = uint8_t(c.mode);
        form.edtOperatorID->setText(QString::fromUtf8(c.user));
        form.edtOperatorPwd->setText(QString::fromUtf8(c.pwd));
        form.edtOperatorID->selectAll();
        form.edtOperatorPwd->setFocus();
        form.FocusFirstEmptyInput();
        const std::string focused = form.focusWidget() == form.edtOperatorID    ? "user"
                                    : form.focusWidget() == form.edtOperatorPwd ? "pwd"
                                                                                : "none";
        EXPECT_EQ(focused, c.focused);
        if (focused == "user") {
            EXPECT_EQ(form.edtOperatorID->cursorPosition(), form.edtOperatorID->text().size());
            EXPECT_FALSE(form.edtOperatorID->hasSelectedText());
        }
        EXPECT_EQ(form.edtOperatorID->text().toStdString(), c.user);
    }
}

// With a password tip and a user name filled in, the form opens with the
// caret at the end of the user name; without a tip, in the password.
TEST_F(LoginFormTest, TheFormOpensWithTheCaretWhereTheFocusRulePutsIt) {
    basalt::SubAppInfo mainFrame;
    mainFrame.appCode = "02";
    basalt::SetMainFrameInfo(std::move(mainFrame));
    for (const char* tip : {"初始密码见短信", ""}) {
        SCOPED_TRACE(tip);
        // INI files are GBK on disk.
        dir_.write("main/SysConfig.ini", winsys::Utf8ToGbk(std::string("[individuation]\ndefaultLoginPwdTips=") + tip + "\n"));
        Tfrm_Login form;
        form.edtOperatorID->setText("Clerk.01");
        form.show();
        QCoreApplication::sendPostedEvents(&form);
        ASSERT_EQ(form.PasswordTip, tip);
        if (*tip) {
            EXPECT_EQ(form.focusWidget(), form.edtOperatorID);
            EXPECT_EQ(form.edtOperatorID->cursorPosition(), 8);
        } else {
            EXPECT_EQ(form.focusWidget(), form.edtOperatorPwd);
        }
    }
    basalt::SetMainFrameInfo(std::nullopt);
}

// Each time the form becomes active it comes in front, restored when it
// was minimised, as a form brought forward by another program.
TEST_F(LoginFormTest, BecomingActiveBringsTheFormInFrontRestored) {
    Tfrm_Login form;
    form.show();
    QCoreApplication::sendPostedEvents(&form);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    form.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.isMinimized());
    QApplication::setActiveWindow(&form);
    for (int i = 0; i < 50 && form.isMinimized(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isVisible());
}

}  // namespace

namespace {

// Caps Lock already on when the form opens: the balloon says so under the
// password before any key is pressed; off or unknown, no balloon.
TEST_F(LoginFormTest, TheFormOpensWithTheCapsLockBalloonWhenTheKeyboardHasItOn) {
    struct Case {
        winsys::CapsLockState state;
        bool balloon;
    } cases[] = {{winsys::CapsLockState::On, true},
                 {winsys::CapsLockState::Off, false},
                 {winsys::CapsLockState::Unknown, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        winsys::SetCapsLockProbe([&c] { return c.state; });
        Tfrm_Login form;
        form.show();
        QCoreApplication::sendPostedEvents(&form);
        EXPECT_EQ(form.CapsBalloon->isVisible(), c.balloon);
        if (c.balloon) {
            EXPECT_EQ(form.CapsBalloon->text(), QString::fromUtf8("大写锁定打开"));
            EXPECT_GE(form.CapsBalloon->geometry().top(), form.edtOperatorPwd->geometry().bottom());
            // The first key of the password tells the same: a small letter
            // with Caps Lock on comes out as a capital.
            QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "A");
            QApplication::sendEvent(form.edtOperatorPwd, &e);
            EXPECT_TRUE(form.CapsBalloon->isVisible());
            // Caps Lock pressed in the user name: the keyboard unlocks it
            // only when the key comes up, and the balloon goes then.
            QKeyEvent down(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
            QApplication::sendEvent(form.edtOperatorID, &down);
            EXPECT_TRUE(form.CapsBalloon->isVisible());
            winsys::SetCapsLockProbe([] { return winsys::CapsLockState::Off; });
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
            QApplication::sendEvent(form.edtOperatorID, &up);
            EXPECT_FALSE(form.CapsBalloon->isVisible());
        }
    }
    winsys::SetCapsLockProbe({});
}

}  // namespace
