// The login form's real-name page driven offscreen against a scripted online
// login: the sub-pages and the login type each asks for, the SMS-channel
// question, the personal and unit-user logins with their checks, the CA
// device events and the bookkeeping of a server login.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <atomic>

#include "login_test_env.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/ini_file.h"
#include "portal/modules/login/login_form.h"
#include "portal/modules/login/login_state.h"

namespace {

using keelhub::Tfrm_Login;

// An online login whose answers the test sets and whose calls it counts.
class ScriptedOnlineLogin : public keelhub::IOnlineLogin, public keelhub::ICAOnlineLogin {
public:
    // Both interfaces live in one object, so each cast hands out the base sub-object that belongs
    // to the asked id. The root interface id is answered through IOnlineLogin. An unknown id
    // yields a null pointer and no added reference.
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (svc::SameGuid(iid, keelhub::IOnlineLogin::kIID) || svc::SameGuid(iid, svc::IInterface::kIID))
            *out = static_cast<keelhub::IOnlineLogin*>(this);
        else if (svc::SameGuid(iid, keelhub::ICAOnlineLogin::kIID))
            *out = static_cast<keelhub::ICAOnlineLogin*>(this);
        else {
            *out = nullptr;
            return svc::E_NOINTERFACE_;
        }
        // The caller owns this reference and must release it. The refusal above returns before
        // reaching it, so a failed query leaves the count unchanged.
        AddRef();
        return svc::S_OK_;
    }
    int32_t AddRef() override { return ++refs; }
    // The new count is copied to a local because the object may be gone after the delete, when
    // reading refs would touch freed memory. The object must therefore be made with new.
    int32_t Release() override {
        const int32_t n = --refs;
        if (n == 0) delete this;
        return n;
    }
    // The attempt is recorded before the scripted result is returned, so refused logins appear in
    // the list too. An entry reads user/password, for example "clerk/pw".
    int Login(const std::string& user, const std::string& password) override {
        logins.push_back(user + "/" + password);
        return loginResult;
    }
    std::string GetErrMsg() override { return "服务端拒绝"; }
    std::string GetNsrInfoList() override { return {}; }
    std::string GetCompanyListJson() override { return companyJson; }
    // Returns companyCount default-made entries. The JSON text is scripted separately and does not
    // follow the count, so a test that needs the two to agree must set both.
    keelhub::TSharedCompanyList GetCompanyList() override {
        auto list = std::make_shared<portal::TCompanyAllInfoList>();
        list->resize(companyCount);
        return list;
    }
    int GetCompanyCount() override { return companyCount; }
    bool GetYZM(const std::string& user, const std::string& password) override {
        codeRequests.push_back(user + "/" + password);
        return codeSent;
    }
    void SetYZM(const std::string& code) override { yzm = code; }
    bool IsYZMSent() override { return false; }
    // The return value says that the query succeeded, while the answer itself goes out through
    // flag. Only the user name is recorded, which is enough to count queries per user.
    bool QueryYZMChannel(const std::string& user, int, const std::string&, bool& flag) override {
        channelQueries.push_back(user);
        flag = smsChannel;
        return true;
    }
    uint8_t GetLoginType() override { return 2; }
    // The comma expression counts the call and then returns true. All page openers and
    // doBeforeLogin share this one counter, so a test sees how many were called, not which.
    bool OpenUnlockPage() override { return ++pages, true; }
    bool OpenResetPwdPage() override { return ++pages, true; }
    bool initLogin() override { return deviceReady; }
    bool OpenChangeCAPwdPage() override { return ++pages, true; }
    bool OpenRegisterPage() override { return ++pages, true; }
    bool OpenCAHelpPage() override { return ++pages, true; }
    std::string GetLoginUserName() override { return serverUser; }
    bool doBeforeLogin() override { return ++pages, true; }
    void NoOperation() override {}
    bool OpenFindUserPage() override { return ++pages, true; }
    bool OpenFindPwdPage() override { return ++pages, true; }
    // Keeps the form's handlers so that a test can play the device by calling onIn and onOut
    // itself.
    void SetCAEvents(std::function<void()> in, std::function<void()> out) override {
        onIn = std::move(in);
        onOut = std::move(out);
    }
    void GetCANsrmc(std::string& name) override { name = deviceTaxpayer; }

    // Counting starts at zero, and the raw pointers in the fixture do not count. The object stays
    // alive only while some reference is held.
    std::atomic<int32_t> refs{0};
    int loginResult = 0;
    int companyCount = 1;
    std::string companyJson = "[{\"sQYSBH\":\"91500000\"}]";
    bool smsChannel = false;
    bool deviceReady = true;
    std::string serverUser = "clerk";
    std::string deviceTaxpayer = "重庆某公司";
    std::string yzm;
    int pages = 0;
    bool codeSent = true;
    std::vector<std::string> logins, channelQueries, codeRequests;
    std::function<void()> onIn, onOut;
};

// Each test gets two separate fakes, one for the personal sub-page and one for the certificate
// sub-page, so a call that reaches the wrong login shows up in the wrong record.
class LoginFormRealNameTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        AddOperator("clerk", "s3cret", "BUSINESS", "Clerk");
        basalt::SubAppInfo main;
        main.appCode = "02";
        basalt::RegisterSubAppInfo(std::move(main));
        basalt::SetSubAppPath("02", dir_.str() + "/AppComs/Main/");
        // Message texts are collected instead of shown, so no box waits for a click, and the tests
        // can compare the exact texts and their order.
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            boxes.push_back(text);
            return 1;
        });
        user_login = new ScriptedOnlineLogin;
        ca_login = new ScriptedOnlineLogin;
        // These references keep both fakes alive for the whole test, even after a form has dropped
        // its own. The raw pointers beside them rely on that.
        userRef = svc::Ref<keelhub::IOnlineLogin>(user_login);
        caRef = svc::Ref<keelhub::IOnlineLogin>(ca_login);
        // Records every requested type before answering. Types other than the two known ones get
        // an empty reference.
        keelhub::SetRealNameLoginSource([this](uint8_t type) {
            asked.push_back(type);
            return type == keelhub::kLoginTypeDSGRCQ ? userRef
                   : type == keelhub::kLoginTypeCACQ ? caRef
                                                     : svc::Ref<keelhub::IOnlineLogin>();
        });
    }
    // Both hooks capture this fixture, so they are removed before it is destroyed. Left in place,
    // a later call would reach a dead object.
    void TearDown() override {
        keelhub::SetRealNameLoginSource(nullptr);
        basalt::SetTextMessagePresenter(nullptr);
        LoginEnv::TearDown();
    }
    std::vector<std::string> boxes;
    std::vector<int> asked;
    ScriptedOnlineLogin* user_login = nullptr;
    ScriptedOnlineLogin* ca_login = nullptr;
    svc::Ref<keelhub::IOnlineLogin> userRef, caRef;
};

TEST_F(LoginFormRealNameTest, EachSubPageShowsItsPageAndTakesTheLoginOfItsType) {
    Tfrm_Login form;
    // The order of the rows matters. The mobile row asks for no login and expects the CA login
    // left by the row before it, and the last row shows that returning to the user page asks
    // again.
    struct Case {
        QRadioButton* Tfrm_Login::*radio;
        QWidget* Tfrm_Login::*page;
        int askedType;  // -1: the page login stays as it was
        ScriptedOnlineLogin* login;
    } cases[] = {
        {&Tfrm_Login::rbUser, &Tfrm_Login::tsUser, 2, user_login},
        {&Tfrm_Login::rbCertificate, &Tfrm_Login::tsCertificate, 3, ca_login},
        {&Tfrm_Login::rbMobile, &Tfrm_Login::tsMobile, -1, ca_login},
        {&Tfrm_Login::rbUser, &Tfrm_Login::tsUser, 2, user_login},
    };
    for (const Case& c : cases) {
        asked.clear();
        (form.*c.radio)->click();
        EXPECT_EQ(form.RealNameControlPage->currentWidget(), form.*c.page);
        // Comparing whole vectors also catches a repeated request: type 2 must give exactly {2},
        // and the mobile row must give an empty list.
        EXPECT_EQ(asked, c.askedType < 0 ? std::vector<int>{} : std::vector<int>{c.askedType});
        EXPECT_EQ(form.PageLogin.get(), static_cast<keelhub::IOnlineLogin*>(c.login));
    }
}

TEST_F(LoginFormRealNameTest, PasswordEntryAsksTheSmsChannelOncePerUserAndSwapsTheCodeControls) {
    Tfrm_Login form;
    form.rbUser->click();
    user_login->smsChannel = true;
    form.edtName_GRYH->setText(" 13800000000 ");
    form.edtPwd_GRYHEnter();
    // The second entry with an unchanged name must not query again, so the list still holds one
    // item. That item has also lost the spaces around the number.
    form.edtPwd_GRYHEnter();
    EXPECT_EQ(user_login->channelQueries, std::vector<std::string>{"13800000000"});
    EXPECT_TRUE(form.SmsChannel);
    // The form is never shown here, so isVisible would be false for every control. isVisibleTo
    // tells whether the control would appear if its page were shown.
    EXPECT_FALSE(form.pnlLocalYZM->isVisibleTo(form.tsUser));
    EXPECT_TRUE(form.btnPersonYZM->isVisibleTo(form.tsUser));

    user_login->smsChannel = false;
    // A different name makes the remembered answer stale, so entering the password queries again
    // and the controls swap back.
    form.edtName_GRYH->setText("other");
    form.edtPwd_GRYHEnter();
    EXPECT_EQ(user_login->channelQueries.size(), 2u);
    EXPECT_TRUE(form.pnlLocalYZM->isVisibleTo(form.tsUser));
    EXPECT_FALSE(form.btnPersonYZM->isVisibleTo(form.tsUser));
}

TEST_F(LoginFormRealNameTest, SmsButtonAsksThePageLoginAndCountsThirtySeconds) {
    Tfrm_Login form;
    form.rbUser->click();
    form.btnPersonYZMClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"请输入用户名和密码。"});
    EXPECT_TRUE(user_login->codeRequests.empty());

    boxes.clear();
    form.edtName_GRYH->setText(" 13800000000 ");
    form.edtPwd_GRYH->setText(" pw ");
    // Starts from a value other than 30, so the check below proves that the click itself set the
    // wait.
    form.WaitSeconds = 60;
    form.btnPersonYZMClick();
    EXPECT_EQ(user_login->codeRequests, std::vector<std::string>{"13800000000/pw"});
    EXPECT_EQ(boxes, std::vector<std::string>{"手机验证码获取成功！"});
    EXPECT_EQ(form.WaitSeconds, 30);
    EXPECT_FALSE(form.btnPersonYZM->isEnabled());
    EXPECT_TRUE(form.tmrGetYZM->isActive());
    // Stopped by hand so that the last check of this test can tell whether the refused request
    // started the timer again.
    form.tmrGetYZM->stop();

    boxes.clear();
    user_login->codeSent = false;
    // The successful request left the button disabled. Enabling it first lets the check after the
    // refusal show that a failure does not lock it.
    form.btnPersonYZM->setEnabled(true);
    form.btnPersonYZMClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"服务端拒绝"});
    EXPECT_TRUE(form.btnPersonYZM->isEnabled());
    EXPECT_FALSE(form.tmrGetYZM->isActive());
}

TEST_F(LoginFormRealNameTest, PersonalLoginChecksInputAndPictureCodeBeforeAskingTheServer) {
    Tfrm_Login form;
    form.rbUser->click();
    // The form draws its picture code at random, so the test puts in a known one to compare with.
    form.PictureCode = "1234";
    // Two rows fail on missing input, where a password of blanks counts as empty, and two fail on
    // the code. 1235 differs from 1234 in one digit only, and an empty code is refused as well.
    struct Case {
        const char* user;
        const char* pwd;
        const char* code;
        const char* box;
    } cases[] = {
        {"", "pw", "1234", "请输入用户名和密码。"},
        {"clerk", "  ", "1234", "请输入用户名和密码。"},
        {"clerk", "pw", "1235", "验证码输入错误，请确认。"},
        {"clerk", "pw", "", "验证码输入错误，请确认。"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        form.edtName_GRYH->setText(QString::fromUtf8(c.user));
        form.edtPwd_GRYH->setText(QString::fromUtf8(c.pwd));
        form.edtPersonYZM->setText(QString::fromUtf8(c.code));
        form.btnLogin_GRYHClick();
        EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.user << "/" << c.code;
    }
    EXPECT_TRUE(user_login->logins.empty());
    EXPECT_EQ(form.result(), 0);
}

TEST_F(LoginFormRealNameTest, PersonalLoginWithCompaniesLogsInAsTheLocalOperatorAndKeepsTheBooks) {
    Tfrm_Login form;
    form.rbUser->click();
    form.PictureCode = "1234";
    form.edtName_GRYH->setText("clerk");
    form.edtPwd_GRYH->setText(" pw ");
    form.edtPersonYZM->setText(" 1234 ");
    form.btnLogin_GRYHClick();
    // gtest evaluates the streamed part only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(user_login->logins, std::vector<std::string>{"clerk/pw"});
    // The code passes the check against "1234" despite its blanks, yet it reaches the login object
    // exactly as typed. The password, in contrast, is trimmed to "pw" before it is sent.
    EXPECT_EQ(user_login->yzm, " 1234 ");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.OperatorCode, "clerk");
    EXPECT_FALSE(form.Record.base.systemUser);
    // The key must keep this spelling, because the form stores the list under the same one.
    EXPECT_EQ(frame_.getStringParameter("onLineLoinQyList", ""), user_login->companyJson);
    EXPECT_EQ(frame_.getIntParameter("onLineLoinQyCount", 0), 1);
    EXPECT_EQ(frame_.getStringParameter("AuthLoginCZY", ""), "clerk");
    EXPECT_EQ(keelhub::GetLoginUserConfigParam("LoginInfo", "AuthMode", ""), "GRYH");
}

TEST_F(LoginFormRealNameTest, ServerLoginNeverBecomesTheSystemAccountOrAnUnknownOperator) {
    // The server accepts both names with one company, so the refusal comes from looking up the
    // local operator afterwards. Both names must end in the same message.
    for (const char* serverUser : {"admin", "nobody"}) {
        boxes.clear();
        user_login->serverUser = serverUser;
        // A new form for each name, so that neither the result nor the operator code of the first
        // round can carry over.
        Tfrm_Login form;
        form.rbUser->click();
        form.PictureCode = "1234";
        form.edtName_GRYH->setText(serverUser);
        form.edtPwd_GRYH->setText("pw");
        form.edtPersonYZM->setText("1234");
        form.btnLogin_GRYHClick();
        EXPECT_NE(form.result(), QDialog::Accepted) << serverUser;
        EXPECT_TRUE(form.OperatorCode.empty()) << serverUser;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "获取操作员信息出错，可能该操作员不存在！");
    }
}

TEST_F(LoginFormRealNameTest, PersonalUserWithoutCompaniesOrRefusedStaysOutUnitUserNeedsNone) {
    user_login->companyCount = 0;
    ca_login->companyCount = 0;
    Tfrm_Login form;
    form.rbUser->click();
    form.PictureCode = "1234";
    form.edtName_GRYH->setText("clerk");
    form.edtPwd_GRYH->setText("pw");
    form.edtPersonYZM->setText("1234");
    form.btnLogin_GRYHClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"当前账号未绑定企业信息，请先绑定企业，再重新登录。"});
    EXPECT_NE(form.result(), QDialog::Accepted);

    boxes.clear();
    user_login->companyCount = 1;
    user_login->loginResult = 7;
    // Nothing is typed again for this try, so it also needs the fields and the picture code to
    // survive the first refusal. With a changed code the box would complain about the code instead
    // of showing the server's message.
    form.btnLogin_GRYHClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"服务端拒绝"});
    EXPECT_NE(form.result(), QDialog::Accepted);

    boxes.clear();
    form.rbCertificate->click();
    form.edtPwd_DWYH->setText("pin-1");
    form.btnLogin_DWYHClick();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Entries are user/password, so the leading slash means that the unit login sends an empty
    // user name with the password.
    EXPECT_EQ(ca_login->logins, std::vector<std::string>{"/pin-1"});
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The default "x" tells a stored empty value from a missing one: had the form not written the
    // parameter, "x" would come back.
    EXPECT_EQ(frame_.getStringParameter("AuthLoginCZY", "x"), "");
    EXPECT_EQ(keelhub::GetLoginUserConfigParam("LoginInfo", "AuthMode", ""), "DWYH");
}

TEST_F(LoginFormRealNameTest, UnitLoginWantsAPasswordAndAnInstalledDevice) {
    Tfrm_Login form;
    form.rbCertificate->click();
    form.edtPwd_DWYH->setText(" ");
    form.btnLogin_DWYHClick();
    // The device fails only after the sub-page has opened with it ready, so the second box proves
    // that the driver is checked again at login.
    ca_login->deviceReady = false;
    form.edtPwd_DWYH->setText("pin");
    form.btnLogin_DWYHClick();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // The boxes are not cleared between the two tries, so their order is checked too.
    EXPECT_EQ(boxes, (std::vector<std::string>{"请输入您的密码。", "请先安装CA证书驱动程序。"}));
    EXPECT_TRUE(ca_login->logins.empty());
}

TEST_F(LoginFormRealNameTest, DeviceEventsFillAndClearTheUnitUserName) {
    ca_login->deviceReady = false;
    Tfrm_Login form;
    form.rbCertificate->click();
    // No device driver: the hint shows and no listener is set.
    EXPECT_TRUE(form.lblCA->isVisibleTo(form.tsCertificate));
    EXPECT_FALSE(ca_login->onIn);

    ca_login->deviceReady = true;
    // Leaving the certificate page and coming back makes the form try the device again, which now
    // succeeds and sets the listeners.
    form.rbUser->click();
    form.rbCertificate->click();
    EXPECT_FALSE(form.lblCA->isVisibleTo(form.tsCertificate));
    // Calling an empty std::function throws, so the test stops here if either handler is missing.
    ASSERT_TRUE(ca_login->onIn && ca_login->onOut);
    ca_login->onOut();
    EXPECT_TRUE(form.lblCA->isVisibleTo(form.tsCertificate));
    EXPECT_TRUE(form.imgCATip->isVisibleTo(form.tsCertificate));
    EXPECT_TRUE(form.edtName_DWYH->text().isEmpty());
    // Insertion makes the form fetch the taxpayer's name from the login and hide the hint. The
    // removal after it must clear that name again.
    ca_login->onIn();
    EXPECT_EQ(form.edtName_DWYH->text(), QString::fromUtf8("重庆某公司"));
    EXPECT_FALSE(form.lblCA->isVisibleTo(form.tsCertificate));
    ca_login->onOut();
    EXPECT_TRUE(form.edtName_DWYH->text().isEmpty());
}

TEST_F(LoginFormRealNameTest, DeviceEventAfterTheFormIsGoneDoesNothing) {
    {
        Tfrm_Login form;
        form.rbCertificate->click();
    }
    // The handlers are still set although the form is destroyed, so they must notice that it is
    // gone before touching any control. The fake itself lives on through the fixture's reference.
    ASSERT_TRUE(ca_login->onIn);
    ca_login->onIn();
    ca_login->onOut();
}

TEST_F(LoginFormRealNameTest, PageLinksOpenTheSubPageLoginsPagesAndTheCAPasswordPageNeedsTheDevice) {
    Tfrm_Login form;
    form.rbUser->click();
    form.lblUnlockerClick();
    form.lblGetPWDClick();
    form.btnRegClick();
    EXPECT_EQ(user_login->pages, 3);
    form.rbCertificate->click();
    form.lblCAClick();
    form.lblLoadCAHelpClick();
    form.lblResetCAPswClick();
    // The exact count also shows that switching to the certificate page opens nothing by itself.
    EXPECT_EQ(ca_login->pages, 3);
    // With the device gone, the password link must stop at the message: the count stays at 3 and
    // the link remains usable for another try.
    ca_login->deviceReady = false;
    form.lblResetCAPswClick();
    EXPECT_EQ(ca_login->pages, 3);
    EXPECT_EQ(boxes, std::vector<std::string>{"请先安装CA证书驱动程序。"});
    EXPECT_TRUE(form.lblResetCAPsw->isEnabled());
}

}  // namespace

namespace {

TEST_F(LoginFormRealNameTest, SelectedCompanyNumberBecomesTheFixedAccountOnlyWhenConfigured) {
    basalt::SubAppInfo mainFrame;
    mainFrame.appCode = "02";
    basalt::SetMainFrameInfo(std::move(mainFrame));
    frame_.setStringParameter("SelectQYSBH", "91500000MA5U000001");
    struct Case {
        const char* flag;
        bool fixed;
    } cases[] = {{"1", true}, {"0", false}};
    for (const Case& c : cases) {
        // The setting is written before the form is made, so each round's form starts from its own
        // value.
        dir_.write("AppComs/Main/SysConfig.ini", std::string("[individuation]\nLoadNsrAsAccout=") + c.flag + "\n");
        Tfrm_Login form;
        form.show();
        // Comparing the outcome with the expected flag covers both rows: with 1 the text must
        // equal the number, with 0 it must not.
        EXPECT_EQ(form.edtOperatorID->text() == "91500000MA5U000001", c.fixed) << c.flag;
        EXPECT_EQ(form.edtOperatorID->isReadOnly(), c.fixed) << c.flag;
    }
    // No selected company: the account stays editable.
    frame_.setStringParameter("SelectQYSBH", "");
    dir_.write("AppComs/Main/SysConfig.ini", "[individuation]\nLoadNsrAsAccout=1\n");
    Tfrm_Login form;
    form.show();
    EXPECT_FALSE(form.edtOperatorID->isReadOnly());
    // This information is held outside the fixture, and the TearDown above does not reset it
    // itself, so it is cleared here for the tests that follow.
    basalt::SetMainFrameInfo(std::nullopt);
}

}  // namespace

namespace {

TEST_F(LoginFormRealNameTest, CapsLockBalloonShowsBelowThePasswordWhileLettersComeOutInverted) {
    Tfrm_Login form;
    form.show();
    // Sends the key straight to the password edit. The text carries the letter's case and the
    // modifiers carry Shift, and the balloon is judged from these two together.
    auto type = [&](const QString& text, Qt::KeyboardModifiers mods, int key = 0) {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(form.edtOperatorPwd, &e);
    };
    // A capital without Shift or a small letter with Shift means that Caps Lock is on. A digit
    // tells nothing, so "7" keeps the balloon of the row before it, and the order of the rows
    // matters.
    struct Case {
        QString text;
        Qt::KeyboardModifiers mods;
        bool balloon;
    } cases[] = {
        {"A", Qt::NoModifier, true},       {"a", Qt::NoModifier, false}, {"A", Qt::ShiftModifier, false},
        {"a", Qt::ShiftModifier, true},    {"7", Qt::NoModifier, true},  {"b", Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        type(c.text, c.mods);
        EXPECT_EQ(form.CapsBalloon->isVisible(), c.balloon) << c.text.toStdString() << int(c.mods);
    }
    // The last row left the balloon hidden, so this press, which carries no text, must show it,
    // and the second press at the end must hide it.
    type("", Qt::NoModifier, Qt::Key_CapsLock);
    ASSERT_TRUE(form.CapsBalloon->isVisible());
    EXPECT_EQ(form.CapsBalloon->text(), QString::fromUtf8("大写锁定打开"));
    // The balloon sits just under the password edit, inside the form, and
    // is drawn there.
    const QRect pwd = form.edtOperatorPwd->geometry();
    const QRect balloon = form.CapsBalloon->geometry();
    EXPECT_GE(balloon.top(), pwd.bottom());
    EXPECT_LE(balloon.top(), pwd.bottom() + 8);
    EXPECT_TRUE(QRect(QPoint(0, 0), form.size()).contains(balloon));
    const QImage picture = form.Render();
    EXPECT_EQ(QColor(picture.pixel(balloon.center().x(), balloon.top() + 2)), QColor(0xFF, 0xFF, 0xE1));
    type("", Qt::NoModifier, Qt::Key_CapsLock);
    EXPECT_FALSE(form.CapsBalloon->isVisible());
}

}  // namespace
