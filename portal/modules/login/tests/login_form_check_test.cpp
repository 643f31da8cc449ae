// The login form's password check against the account store: tips and the
// failure count up to the third failure, a typed text that reads like the
// placeholder is a password like any other, "Remember me" stores the
// password only when ticked, the remembered automatic login, and the
// opened form driven through LoadLoginForm.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWindow>

#include "login_test_env.h"
#include "platform/basalt/config.h"
#include "platform/basalt/portal_side.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "platform/winsys/ini_file.h"
#include "portal/common/param_list.h"
#include "portal/kit/kit_skin.h"
#include "portal/modules/login/login_form.h"
#include "portal/modules/login/login_messages.h"
#include "portal/modules/login/login_runner.h"
#include "portal/modules/login/login_state.h"

namespace {

using keelhub::Tfrm_Login;

class LoginFormCheckTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        AddOperator("clerk", "s3cret", "BUSINESS", "Clerk");
        AddOperator("blank", "", "BUSINESS", "Blank");
        basalt::SubAppInfo main;
        main.appCode = "02";
        basalt::RegisterSubAppInfo(std::move(main));
        basalt::SetSubAppPath("02", dir_.str() + "/AppComs/Main/");
        basalt::SetTextMessagePresenter([](const std::string&, int) { return 1; });
        basalt::MessagePresenter boxes;
        boxes.inforMsg = [this](int msgNo, const std::string&, const std::string&, int) {
            shown_.push_back(msgNo);
            return 1;
        };
        boxes.owner = this;
        basalt::SetMessagePresenter(boxes);
    }
    void TearDown() override {
        basalt::TakeBackMessagePresenter(this);
        keelhub::SetLoginFormCreatedHook(nullptr);
        basalt::SetTextMessagePresenter(nullptr);
        LoginEnv::TearDown();
    }
    void Skin(const std::string& text) { dir_.write("AppComs/Main/AppComs/Skins/SysSkin.ini", text); }
    static void Attempt(Tfrm_Login& form, const char* user, const char* password) {
        form.edtOperatorID->setText(QString::fromUtf8(user));
        form.edtOperatorPwd->setText(QString::fromUtf8(password));
        form.sBtnLoginClick();
    }
    std::vector<int> shown_;  // numbered message boxes shown
    std::string StoredPwd() {
        return winsys::IniFile(keelhub::LoginUserConfigFile()).ReadString("LoginInfo", "Pwd", "<none>");
    }
};

TEST_F(LoginFormCheckTest, WrongPasswordsShowTheTipAndTheThirdEndsWithCancel) {
    Tfrm_Login form;
    form.show();
    Attempt(form, "clerk", "wrong");
    EXPECT_EQ(form.lblCaps->text().toStdString(), keelhub::LoginMessageText(104003));
    EXPECT_TRUE(form.edtOperatorPwd->text().isEmpty());
    Attempt(form, "nobody", "x");  // an unknown operator is not counted
    EXPECT_EQ(form.lblCaps->text().toStdString(), keelhub::LoginMessageText(104002));
    Attempt(form, "clerk", "wrong");
    EXPECT_EQ(form.FailureCount, 2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(shown_.empty());
    Attempt(form, "clerk", "wrong");
    EXPECT_EQ(shown_, std::vector<int>{104005});
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(user_.FindParameter("CZY_DM"), nullptr);
}

// The server's date was read from a value nothing wrote, so a wrong local
// date was never caught, and the login time went into the main-frame data as
// text where the clock check reads a date-time (it read 0).
TEST_F(LoginFormCheckTest, ALocalDateOtherThanTheServersStopsTheLoginAndTheLoginTimeIsADateTime) {
    std::vector<std::string> said;
    basalt::SetTextMessagePresenter([&said](const std::string& text, int) {
        said.push_back(text);
        return 1;
    });
    const QDateTime now = QDateTime::currentDateTime();
    const auto days = [](const QDateTime& t) {
        return static_cast<double>(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
    };
    struct Case {
        const char* what;
        double server;
        bool accepted;
    } cases[] = {{"no time server", 0.0, true}, {"yesterday", days(now.addDays(-1)), false}, {"today", days(now), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        basalt::SetServerTimeReader([&c] { return c.server; });
        Tfrm_Login form;
        form.show();
        Attempt(form, "clerk", "s3cret");
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0].rfind("当前服务器时间为", 0), 0u) << said[0];
            EXPECT_NE(said[0].find("请修改本机时间。"), std::string::npos) << said[0];
        }
        const double stored = basalt::GetMainFrameDataVO()->getDateTimeParameter("LoginDateTime", 0);
        EXPECT_NEAR(stored, days(form.LoginTime), 1.0 / 86400) << "stored as a date-time";
        if (c.server > 0 && c.accepted) EXPECT_NEAR(stored, c.server, 1.0 / 86400) << "the server's time";
    }
    basalt::SetServerTimeReader(nullptr);
}

TEST_F(LoginFormCheckTest, OnlyAnEmptyFieldIsTheEmptyPassword) {
    struct Case {
        const char* user;
        const char* password;
        bool ok;
    } cases[] = {{"clerk", "s3cret", true}, {" CLERK ", "s3cret", true}, {"blank", "", true},
                 {"blank", "密码", false},   {"clerk", "", false}};
    for (const Case& c : cases) {
        Tfrm_Login form;
        Attempt(form, c.user, c.password);
        EXPECT_EQ(form.result() == QDialog::Accepted, c.ok) << c.user << "/" << c.password;
        if (c.ok) EXPECT_EQ(form.OperatorCode, winsys::Trim(winsys::AsciiLower(c.user))) << c.user;
    }
}

TEST_F(LoginFormCheckTest, RememberMeStoresThePasswordOnlyWhenTicked) {
    Skin("[loginview]\nShowRememberLogin=1\n");
    {
        Tfrm_Login form;
        form.chkRemember->setChecked(false);
        Attempt(form, "clerk", "s3cret");
        ASSERT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(StoredPwd() == "<none>" || StoredPwd().empty()) << StoredPwd();
    }
    {
        Tfrm_Login form;
        form.chkRemember->setChecked(true);
        Attempt(form, "clerk", "s3cret");
        ASSERT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(StoredPwd(), keelhub::EncipherRememberedPassword("s3cret"));
    }
    {
        // Unticked again: what the earlier login left is cleared.
        Tfrm_Login form;
        form.chkRemember->setChecked(false);
        Attempt(form, "clerk", "s3cret");
        EXPECT_TRUE(StoredPwd().empty()) << StoredPwd();
    }
}

TEST_F(LoginFormCheckTest, RememberedAutomaticLoginLogsInByItselfOnlyWhenTheCallerAllows) {
    Skin("[loginview]\nShowAutoLogin=1\n");
    keelhub::SaveRememberedLogin(true, true, true, "clerk", "s3cret", false);
    for (bool allowed : {false, true}) {
        Tfrm_Login form;
        form.CallerAllowsAutoLogin = allowed;
        form.show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_EQ(form.edtOperatorID->text(), QString("clerk"));
        EXPECT_EQ(form.result() == QDialog::Accepted, allowed);
    }
}

TEST_F(LoginFormCheckTest, RealNameModeWithoutAnOnlineLoginTellsWhyAndStaysOpen) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nLoginType=9\n[individuation]\nLoginMode=1\n");
    std::vector<std::string> boxes;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        boxes.push_back(text);
        return 1;
    });
    Tfrm_Login form;
    form.show();
    ASSERT_EQ(form.LoginMode, 1);
    Attempt(form, "clerk", "s3cret");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("LoginType"), std::string::npos) << boxes[0];
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(user_.FindParameter("CZY_DM"), nullptr);
}

TEST_F(LoginFormCheckTest, LoadLoginFormOpensTheFormAndTheThirdWrongPasswordAnswersFalse) {
    struct Case {
        std::vector<const char*> passwords;
        bool ok;
    } cases[] = {{{"bad", "s3cret"}, true}, {{"bad", "bad", "bad"}, false}};
    for (const Case& c : cases) {
        user_.delParameter("CZY_DM");
        testkit::OnModal<Tfrm_Login>([&c](Tfrm_Login* form) {
            for (const char* p : c.passwords) {
                if (!form->isVisible()) break;
                Attempt(*form, "clerk", p);
            }
        });
        std::string answer;
        EXPECT_EQ(keelhub::LoadLoginFormText("pamCZY_DM=;CanAutoLogin=0;pamPWD=", answer), c.ok);
        EXPECT_EQ(portal::GetParamListValue(answer, "CZY_DM"), c.ok ? "clerk" : "");
        EXPECT_EQ(user_.getStringParameter("CZY_DM", ""), c.ok ? "clerk" : "");
    }
}

// At a re-login the main window stands: the form belongs to it, so that its
// minimise button takes the program's windows to the task bar together (the
// window manager minimises a window with the ones that belong to it). At the
// first start there is no main window and the form stands alone.
TEST_F(LoginFormCheckTest, TheFormOpenedOverTheMainWindowBelongsToIt) {
    for (const bool mainUp : {false, true}) {
        SCOPED_TRACE(mainUp ? "re-login" : "first start");
        QWidget main;
        main.resize(800, 600);
        if (mainUp) {
            main.show();
            kit::SetApplicationWindow(&main);
        }
        QWindow* owner = reinterpret_cast<QWindow*>(1);
        // Answered once the form is the modal window up; any other box
        // fails the test and is closed, and past the deadline so is the form.
        testkit::OnModal<Tfrm_Login>([&owner](Tfrm_Login* form) {
            owner = form->windowHandle() ? form->windowHandle()->transientParent() : nullptr;
            form->reject();
        });
        keelhub::TOperatorInfo record;
        EXPECT_FALSE(keelhub::ShowLoginFormModal(record, false));
        kit::SetApplicationWindow(nullptr);
        EXPECT_EQ(owner, mainUp ? main.windowHandle() : nullptr);
    }
}

// The borderless form casts its drop shadow: attached when the form is
// made, switched on when it shows, detached when it goes.
TEST_F(LoginFormCheckTest, TheFormCastsItsShadowWhileItShows) {
    QPointer<kit::TFormShadow> shadow;
    {
        Tfrm_Login form;
        ASSERT_NE(form.Shadow, nullptr);
        shadow = form.Shadow;
        EXPECT_EQ(shadow->TargetForm(), &form);
        EXPECT_FALSE(shadow->ActiveRequested());
        form.show();
        EXPECT_TRUE(shadow->ActiveRequested());
        form.hide();
    }
    EXPECT_TRUE(shadow.isNull());
}

}  // namespace
