// The login form's surroundings offscreen: the companion device label, its
// control window and removal watch, the skin's web panel, the network
// settings button, the round corners, the edits' tips and picture states,
// the corner click and the mobile real-name sub-page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QPainter>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/partner_apps.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/modules/login/login_form.h"
#include "portal/modules/login/login_state.h"

using namespace keelhub;

namespace {

class LoginFormDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str());
        basalt::ClearSubAppInfos();
        basalt::SubAppInfo app;
        app.appCode = "02";
        basalt::RegisterSubAppInfo(std::move(app));
        basalt::SetSubAppPath("02", dir_.str() + "/main/");
        basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"p", "Mirova", "02"});
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            boxes.push_back(text);
            return 1;
        });
        basalt::SetFrameAppCode("A01");
    }
    void TearDown() override {
        SetLoginTavrinDevice({});
        basalt::SetFunctionRunner({});
        basalt::SetTavrinGeneration(0);
        basalt::SetTextMessagePresenter(nullptr);
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::ClearSubAppInfos();
        winsys::SetInstallRoot("");
    }
    void Skin(const std::string& text) { dir_.write("main/AppComs/Skins/SysSkin.ini", text); }
    // INI files are GBK on disk.
    void SysConfig(const std::string& text) { dir_.write("AppComs/Main/SysConfig.ini", winsys::Utf8ToGbk(text)); }
    static void Focus(QWidget* w, QEvent::Type type, Qt::FocusReason reason = Qt::OtherFocusReason) {
        QFocusEvent e(type, reason);
        QApplication::sendEvent(w, &e);
    }

    // A one-colour picture under the skin folder.
    void Picture(const std::string& name, QRgb colour, int w = 40, int h = 20) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        winsys::ForceDirectories(dir_.file("main"));
        ASSERT_TRUE(image.save(QString::fromStdString(dir_.file("main/" + name))));
    }
    // The colour a button or picture shows near its top-left corner, where
    // no caption is drawn.
    static QRgb Corner(QWidget* w) { return w->grab().toImage().pixel(3, 3) & 0xFFFFFF; }

    testkit::ScratchDir dir_;
    std::vector<std::string> boxes;
};

TEST_F(LoginFormDeviceTest, CompanionLabelShowsOnlyOnTheDeviceInTheStandardFrameAndWhenNotSwitchedOff) {
    struct Case {
        const char* name;
        std::string sysConfig;
        const char* frame;
        bool shown;
        const char* caption;
    } cases[] = {
        {"device", "[StaticParam]\nEXECDEVICETYPE=tavrinusbkey\n", "A01", true, "安全U盾"},
        {"own caption", "[StaticParam]\nEXECDEVICETYPE=TAVRINUSBKEY\n[SysCofig]\nTavrinDisplayName=我的U盾\n", "A01",
         true, "我的U盾"},
        {"switched off", "[StaticParam]\nEXECDEVICETYPE=TAVRINUSBKEY\n[SysCofig]\nShowTavrinPanel=0\n", "A01", false, ""},
        {"other frame", "[StaticParam]\nEXECDEVICETYPE=TAVRINUSBKEY\n", "A02", false, ""},
        {"disk install", "[StaticParam]\nEXECDEVICETYPE=DISK\n", "A01", false, ""},
        {"no kind", "", "A01", false, ""},
    };
    for (const Case& c : cases) {
        SysConfig(c.sysConfig);
        basalt::SetFrameAppCode(c.frame);
        Tfrm_Login form;
        EXPECT_EQ(form.CompanionLabelFlag, c.shown) << c.name;
        EXPECT_EQ(form.lblTavrin->isVisibleTo(&form), c.shown) << c.name;
        if (c.shown) {
            EXPECT_EQ(form.lblTavrin->text().toStdString(), c.caption) << c.name;
            // Left of the network link, on its line.
            EXPECT_LT(form.lblTavrin->geometry().right(), form.lbl_config->x()) << c.name;
            EXPECT_EQ(form.lblTavrin->y(), form.lbl_config->y()) << c.name;
        }
    }
}

TEST_F(LoginFormDeviceTest, SubApplicationSettingOfThePanelWinsOverTheSystemOne) {
    SysConfig("[StaticParam]\nEXECDEVICETYPE=TAVRINUSBKEY\n[SysCofig]\nShowTavrinPanel=1\n");
    dir_.write("main/SysConfig.ini", "[SysConfig]\nShowTavrinPanel=0\n");
    basalt::SubAppInfo frame;
    frame.appCode = "02";
    basalt::SetMainFrameInfo(std::move(frame));
    Tfrm_Login form;
    basalt::SetMainFrameInfo(std::nullopt);
    EXPECT_FALSE(form.lblTavrin->isVisibleTo(&form));
}

TEST_F(LoginFormDeviceTest, CompanionLabelOpensTheDeviceControlWindowWithTheToolPath) {
    Tfrm_Login form;
    EXPECT_FALSE(form.ShowTavrinControl());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("GetTavrinControlShow"), std::string::npos);

    std::string passed;
    size_t size = 0;
    TLoginTavrinDevice device;
    device.controlShow = [&](void*, char* buffer, size_t n) {
        passed = buffer;
        size = n;
        return 0;
    };
    SetLoginTavrinDevice(device);
    EXPECT_TRUE(form.ShowTavrinControl());
    EXPECT_EQ(size, 10240u);
    EXPECT_EQ(portal::GetParamListValue(passed, "DefendToolPath"), basalt::GetAppPath() + "Drovemere.exe");
    EXPECT_EQ(portal::GetParamListValue(passed, "ShowOrvixDBMgr"), "true");
}

TEST_F(LoginFormDeviceTest, RemovalWatchIsRegisteredOnceOnTheDeviceAndARemovalEndsTheProgram) {
    int registrations = 0;
    std::function<void(const std::string&)> removed;
    TLoginTavrinDevice device;
    device.udiskMonit = [&](void*, std::function<void(const std::string&)> cb) {
        ++registrations;
        removed = std::move(cb);
        return 0;
    };
    SetLoginTavrinDevice(device);
    {
        Tfrm_Login notOnDevice;
        EXPECT_EQ(registrations, 0);
    }
    basalt::SetTavrinGeneration(5);
    Tfrm_Login form;
    form.WatchTavrinRemoval();
    EXPECT_EQ(registrations, 1);
    ASSERT_TRUE(removed);

    std::vector<int> exits;
    winsys::ExitHook old = winsys::SetExitHook([&](int code) { exits.push_back(code); });
    removed("");
    removed("设备已移除");
    winsys::SetExitHook(old);
    EXPECT_EQ(exits, (std::vector<int>{-1, -1}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"您的Tavrin已被拔出，程序即将关闭！", "设备已移除"}));
}

TEST_F(LoginFormDeviceTest, WebPanelShowsTheSkinPageInItsBoundsOrStaysHidden) {
    struct Case {
        const char* linkurl;
        bool shown;
        std::string url;
    } cases[] = {
        {"", false, ""},
        {"web/news.html", true, "file://" + dir_.str() + "/main/web/news.html"},
        {"https://example.org/news", true, "https://example.org/news"},
    };
    dir_.write("main/web/news.html", "<html></html>");
    for (const Case& c : cases) {
        Skin(std::string("[loginview]\nlinkurl=") + c.linkurl +
             "\nlinkClientLeft=20\nlinkClientTop=30\nlinkClientwidth=200\nlinkClientHeight=100\n");
        Tfrm_Login form;
        EXPECT_EQ(form.pnl_web->isVisibleTo(&form), c.shown) << c.linkurl;
        EXPECT_EQ(form.WebPanelUrl, c.url) << c.linkurl;
        if (c.shown) {
            EXPECT_EQ(form.pnl_web->geometry(), QRect(20, 30, 200, 100));
            EXPECT_EQ(form.WebPanelKind, "none");  // no display for a browser offscreen
        }
    }
}

TEST_F(LoginFormDeviceTest, AdvancedSettingsButtonReplacesTheLinkAndRunsTheNetworkSettings) {
    Skin("[loginview]\nShowAdvConfigBtn=1\n");
    std::vector<std::string> runs;
    basalt::FunctionRunner runner;
    runner.execute = [&](void*, const std::string& code, char* buffer, size_t) {
        runs.push_back(code + "|" + portal::GetParamListValue(buffer, "Width") + "|" +
                       portal::GetParamListValue(buffer, "Height") + "|" +
                       portal::GetParamListValue(buffer, "canResize"));
        return true;
    };
    basalt::SetFunctionRunner(runner);
    Tfrm_Login form;
    EXPECT_FALSE(form.lbl_config->isVisibleTo(&form));
    EXPECT_TRUE(form.btn_cfg_sys->isVisibleTo(&form));
    form.btn_cfg_sys->click();
    EXPECT_EQ(runs, std::vector<std::string>{"01010-01-04-04-00|485|308|0"});
}

TEST_F(LoginFormDeviceTest, RoundCornersCutTheFormsCornersOnly) {
    Skin("[loginview]\nFormCirleSize=20\nFormWidth=592\nFormHeight=397\n");
    Tfrm_Login form;
    const QRegion mask = form.mask();
    ASSERT_FALSE(mask.isEmpty());
    for (QPoint corner : {QPoint(0, 0), QPoint(591, 0), QPoint(0, 396), QPoint(591, 396)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    for (QPoint inside : {QPoint(296, 0), QPoint(0, 200), QPoint(296, 200), QPoint(10, 10)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();

    Skin("[loginview]\n");
    Tfrm_Login square;
    EXPECT_TRUE(square.mask().isEmpty());
}

TEST_F(LoginFormDeviceTest, UserNameTipLeavesOnEntryAndComesBackGreyWhenLeftEmpty) {
    Tfrm_Login form;
    QLineEdit* e = form.edtOperatorID;
    EXPECT_EQ(e->placeholderText(), "用户名");
    EXPECT_EQ(e->palette().color(QPalette::PlaceholderText), QColor(0x9A, 0x9A, 0x9A));
    Focus(e, QEvent::FocusIn);
    EXPECT_TRUE(e->placeholderText().isEmpty());
    EXPECT_EQ(LoginFieldState(form.img_user), 2);
    Focus(e, QEvent::FocusOut);
    EXPECT_EQ(e->placeholderText(), "用户名");
    EXPECT_EQ(LoginFieldState(form.img_user), 1);

    // The real-name edits have their own colours.
    EXPECT_EQ(form.edtName_GRYH->palette().color(QPalette::PlaceholderText), QColor(0xC8, 0xC8, 0xC8));
    EXPECT_EQ(form.edtName_GRYH->palette().color(QPalette::Text), QColor(0x33, 0x33, 0x33));
}

TEST_F(LoginFormDeviceTest, FieldPicturesSwitchToTheFocusedPictureAndBack) {
    QImage normal(224, 32, QImage::Format_RGB32), focused(224, 32, QImage::Format_RGB32);
    normal.fill(Qt::white);
    focused.fill(Qt::blue);
    winsys::ForceDirectories(dir_.file("main"));
    ASSERT_TRUE(normal.save(QString::fromStdString(dir_.file("main/user.png"))));
    ASSERT_TRUE(focused.save(QString::fromStdString(dir_.file("main/user_on.png"))));
    Skin("[loginview]\nedtuserBGImg=user.png\nedtuserFocusBGImg=user_on.png\n");
    Tfrm_Login form;
    ASSERT_FALSE(form.img_user->pixmap().isNull());
    EXPECT_EQ(form.img_user->pixmap().toImage().pixel(5, 5), qRgb(255, 255, 255));
    Focus(form.edtOperatorID, QEvent::FocusIn);
    EXPECT_EQ(form.img_user->pixmap().toImage().pixel(5, 5), qRgb(0, 0, 255));
    Focus(form.edtOperatorID, QEvent::FocusOut);
    EXPECT_EQ(form.img_user->pixmap().toImage().pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(LoginFormDeviceTest, LocalPasswordPictureTakesItsFocusedStateThroughThePostedMessage) {
    Tfrm_Login form;
    Focus(form.edtLocalOperatorPwd, QEvent::FocusIn);
    EXPECT_EQ(LoginFieldState(form.imgLocalPwd), 1);  // posted, not yet handled
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(LoginFieldState(form.imgLocalPwd), 2);
    Focus(form.edtLocalOperatorPwd, QEvent::FocusOut);
    EXPECT_EQ(LoginFieldState(form.imgLocalPwd), 1);
}

TEST_F(LoginFormDeviceTest, CornerClickReachesTheFormCornerAndPutsTheCursorBack) {
    Tfrm_Login form;
    form.show();
    const QPoint before = QCursor::pos();
    form.CapsBalloon->show();
    form.ClickFormCorner();
    EXPECT_EQ(form.CornerClicks, 1);
    EXPECT_EQ(QCursor::pos(), before);
    // The press landed on the background panel, which closes the balloon.
    EXPECT_FALSE(form.CapsBalloon->isVisible());
}

TEST_F(LoginFormDeviceTest, UnitUserPasswordClickedIntoRunsTheCornerClickOnce) {
    Tfrm_Login form;
    Focus(form.edtPwd_DWYH, QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendPostedEvents(&form);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.CornerClicks, 1);
    Focus(form.edtPwd_DWYH, QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.CornerClicks, 1);
}

TEST_F(LoginFormDeviceTest, MobilePageHasItsOwnFieldsAndAsksForTheSmsCodeBeforeLoggingIn) {
    Skin("[loginview]\nLoginControlPageVisible=1\n");
    SysConfig("[individuation]\nLoginMode=1\n");
    Tfrm_Login form;
    ASSERT_TRUE(form.LoginControlPage->isVisibleTo(&form));
    form.rbMobile->click();
    ASSERT_EQ(form.RealNameControlPage->currentWidget(), form.tsMobile);
    for (QWidget* w : {static_cast<QWidget*>(form.edtMobileNo), static_cast<QWidget*>(form.edtMobilePwd),
                       static_cast<QWidget*>(form.edtMobileYZM), static_cast<QWidget*>(form.PNGImageButtonEx1),
                       static_cast<QWidget*>(form.btnMobileLogin)})
        EXPECT_EQ(w->parentWidget(), form.tsMobile) << w->objectName().toStdString();
    EXPECT_EQ(form.PNGImageButtonEx1->text(), "获取验证码");

    // An empty mobile number: the user-name tip, no request.
    form.edtOperatorID->setText("someone");
    form.lblCaps->hide();
    form.PNGImageButtonEx1->click();
    EXPECT_TRUE(form.lblCaps->isVisibleTo(&form));
    EXPECT_TRUE(boxes.empty());

    // A number without a code sent yet: the login asks for the code first.
    form.edtMobileNo->setText("13800000000");
    // (The configured province login needs no request, so the code itself
    // is missing; the main page would log in without one.)
    form.btnMobileLogin->click();
    EXPECT_EQ(boxes, std::vector<std::string>{"手机验证码不允许为空！"});
}

}  // namespace

namespace {

constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

TEST_F(LoginFormDeviceTest, LoginButtonsDrawTheSkinsPicturesAndFontSizeOfEachMode) {
    Picture("n.png", kRed);
    Picture("d.png", kGreen);
    Picture("rn.png", kBlue);
    Skin("[loginview]\nbtnLoginImg=n.png\nbtnLoginDownImg=d.png\nbtnLoginFocusImg=none.png\nbtnLoginFontSize=18\n"
         "[MulLoginMode]\nEnableMulLoginMode=1\nbtnRealNameLoginImg=rn.png\nbtnRealNameLoginFontSize=11\n");
    Tfrm_Login form;
    form.btnLocalLoginClick();
    EXPECT_EQ(Corner(form.imgbtn_login), kRed);
    EXPECT_EQ(form.imgbtn_login->font().pointSize(), 18);
    form.imgbtn_login->setDown(true);
    EXPECT_EQ(Corner(form.imgbtn_login), kGreen);
    form.imgbtn_login->setDown(false);
    // The local page's own login button wears the same pictures.
    EXPECT_EQ(Corner(form.btnLogin), kRed);

    form.btnRealNameAuthClick();
    EXPECT_EQ(Corner(form.imgbtn_login), kBlue);
    EXPECT_EQ(form.imgbtn_login->font().pointSize(), 11);
    // The online variant names no pressed picture: the local one stays.
    form.imgbtn_login->setDown(true);
    EXPECT_EQ(Corner(form.imgbtn_login), kGreen);
}

TEST_F(LoginFormDeviceTest, ModeButtonsShowTheChosenModesFocusedPictureAndKeepTheirOwnWhenItIsMissing) {
    Picture("a.png", kWhite);
    Picture("af.png", kBlue);
    Picture("dis.png", kRed);
    Skin("[loginview]\nbtnLocalLoginVisible=1\nbtnRealNameAuthVisible=1\n"
         "[MulLoginMode]\nEnableMulLoginMode=1\nbtnLocalLoginImg=a.png\nbtnLocalLoginFocusImg=af.png\n"
         "btnLocalLoginDisableImg=dis.png\nbtnRealNameAuthImg=a.png\nbtnRealNameAuthFocusImg=gone.png\n"
         "btnLocalLoginFontColor=255\n");
    Tfrm_Login form;
    form.btnLocalLoginClick();
    EXPECT_EQ(Corner(form.btnLocalLogin), kBlue);
    EXPECT_EQ(Corner(form.btnRealNameAuth), kWhite);
    form.btnRealNameAuthClick();
    EXPECT_EQ(Corner(form.btnLocalLogin), kWhite);
    EXPECT_EQ(Corner(form.btnRealNameAuth), kWhite);
    // The disabled state has its own picture; the caption the skin's colour.
    form.btnLocalLogin->setEnabled(false);
    EXPECT_EQ(Corner(form.btnLocalLogin), kRed);
    EXPECT_TRUE(form.btnLocalLogin->styleSheet().contains("color:#ff0000")) << form.btnLocalLogin->styleSheet().toStdString();
}

TEST_F(LoginFormDeviceTest, RealNameModeShowsTheSmsFieldsPictureAndTheFindLinksAsTheSkinStylesThem) {
    Picture("y.png", kGreen, 100, 30);
    // INI files are GBK on disk.
    Skin(winsys::Utf8ToGbk("[MulLoginMode]\nEnableMulLoginMode=1\nedtYZMVisible=1\nedtYZMBGImg=y.png\nedtYZMBGImgLeft=50\n"
         "edtYZMBGImgTop=60\nedtYZMBGImgwidth=100\nedtYZMBGImgheight=30\nedtYZMMargin=10\n"
         "lblFindUserVisible=1\nlblFindUserLeft=20\nlblFindUserTop=300\nlblFindUserFontSize=15\n"
         "lblFindUserFontColor=255\nlblFindUserFontIsUnderline=1\nlblFindUserCaption=忘了用户名\n"
         "lblFindPwdVisible=1\nlblFindPwdFontName=宋体\n"));
    Tfrm_Login form;
    form.btnRealNameAuthClick();
    EXPECT_TRUE(form.imgMobileYZM->isVisibleTo(&form));
    EXPECT_EQ(form.imgMobileYZM->geometry(), QRect(50, 60, 100, 30));
    ASSERT_FALSE(form.imgMobileYZM->pixmap().isNull());
    EXPECT_EQ(form.imgMobileYZM->pixmap().toImage().pixel(5, 5) & 0xFFFFFF, kGreen);
    EXPECT_EQ(form.edtYZM->geometry(), QRect(60, 64, 89, 24));

    EXPECT_TRUE(form.lblFindUser->isVisibleTo(&form));
    EXPECT_EQ(form.lblFindUser->text(), QString("忘了用户名"));
    EXPECT_EQ(form.lblFindUser->pos(), QPoint(20, 300));
    EXPECT_EQ(form.lblFindUser->font().pointSize(), 15);
    EXPECT_TRUE(form.lblFindUser->font().underline());
    EXPECT_EQ(form.lblFindUser->styleSheet(), QString("color:#ff0000"));
    EXPECT_EQ(form.lblFindPwd->text(), QString("找回密码"));
    EXPECT_EQ(form.lblFindPwd->font().family(), QString("宋体"));
    EXPECT_FALSE(form.lblFindPwd->font().underline());
    EXPECT_EQ(form.lblFindPwd->font().pointSize(), 10);

    form.btnLocalLoginClick();
    EXPECT_FALSE(form.imgMobileYZM->isVisibleTo(&form));
    EXPECT_FALSE(form.lblFindUser->isVisibleTo(&form));
}

TEST_F(LoginFormDeviceTest, RealNameModeShowsTheDefaultPasswordTipOnlyWhenTheApplicationAsks) {
    basalt::SubAppInfo mainFrame;
    mainFrame.appCode = "02";
    basalt::SetMainFrameInfo(std::move(mainFrame));
    Skin("[MulLoginMode]\nEnableMulLoginMode=1\n");
    for (const char* flag : {"1", "0"}) {
        dir_.write("main/SysConfig.ini", std::string("[individuation]\ndefaultOnLineLoginPwdTips=online tip 1111\n"
                                                     "showPwdOnLineTips=") + flag + "\n");
        Tfrm_Login form;
        form.btnRealNameAuthClick();
        EXPECT_EQ(form.lblCaps->isVisibleTo(&form), std::string(flag) == "1") << flag;
        if (std::string(flag) == "1") {
            EXPECT_EQ(form.lblCaps->text(), QString("online tip 1111"));
        }
    }
    basalt::SetMainFrameInfo(std::nullopt);
}

// Choosing a mode puts the caret where the clerk goes on: the local mode
// into the password of the operator filled in, the real-name mode into the
// user name it leaves empty (or the password when it fills the last one in).
TEST_F(LoginFormDeviceTest, ChoosingALoginModePutsTheCaretIntoTheFieldToFillNext) {
    Skin("[loginview]\nbtnRealNameAuthVisible=1\nbtnLocalLoginVisible=1\n[MulLoginMode]\nEnableMulLoginMode=1\n");
    for (const char* lastOnline : {"", "admin", "13800000000"}) {
        SCOPED_TRACE(lastOnline);
        SetOnlinePrevOperatorID(lastOnline);
        Tfrm_Login form;
        ASSERT_TRUE(form.ViewInfo.mulLoginMode);
        form.show();
        QCoreApplication::sendPostedEvents(&form);
        form.edtOperatorPwd->setFocus();
        form.btnRealNameAuth->click();
        const bool filled = std::string(lastOnline) == "13800000000";
        EXPECT_EQ(form.edtOperatorID->text().toStdString(), filled ? lastOnline : "");
        EXPECT_EQ(form.focusWidget(), filled ? form.edtOperatorPwd : form.edtOperatorID);
        form.edtOperatorID->setFocus();
        form.btnLocalLogin->click();
        EXPECT_EQ(form.focusWidget(), form.edtOperatorPwd);
        form.edtOperatorPwd->setFocus();
        form.btnRealNameAuth->click();
        EXPECT_EQ(form.focusWidget(), filled ? form.edtOperatorPwd : form.edtOperatorID) << "chosen again";
    }
    SetOnlinePrevOperatorID("");
}

TEST_F(LoginFormDeviceTest, RestoringTheProgramPutsTheFocusBackIntoTheLocalPagesPassword) {
    Skin("[loginview]\nLoginControlPageVisible=1\n");
    Tfrm_Login form;
    form.show();
    QCoreApplication::sendPostedEvents(&form);
    ASSERT_EQ(form.LoginControlPage->currentWidget(), form.tsLocalLogin);
    form.edtLocalOperatorPwd->clear();
    form.edtLocalOperatorID->setFocus();
    ASSERT_EQ(form.focusWidget(), form.edtLocalOperatorID);
    form.setWindowState(Qt::WindowMinimized);
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.focusWidget(), form.edtLocalOperatorID);  // going away changes nothing
    form.setWindowState(Qt::WindowNoState);
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.focusWidget(), form.edtLocalOperatorPwd);
}

}  // namespace
