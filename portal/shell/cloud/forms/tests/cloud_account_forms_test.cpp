// The account dialogs: the opening dialog's checks and answers, the
// password dialog's pages, the masked mobile, and the account operations
// against the fake cloud store.
#include <QTest>
#include <filesystem>

#include "platform/cloudstore/cloud_account.h"
#include "platform/cloudstore/testing/fake_cloud_store.h"
#include "portal/shell/cloud/forms/cloud_account_dlgs.h"
#include "portal/shell/cloud/forms/cloud_account_ops.h"
#include "portal/shell/cloud/forms/tests/cloud_forms_fixture.h"

namespace {

using namespace harrowport::cloud;
using cloudformstest::CloudFormsTest;

// The mask keeps 138 and 45678 and puts four stars in place of the three digits 123, so the result
// has 3 + 4 + 5 = 12 characters, one more than the number itself.
TEST(CloudMobileMask, ShowsTheFirstThreeAndTheLastFiveDigits) {
    EXPECT_EQ(MaskMobile("13812345678"), "138****45678");
    EXPECT_EQ(MaskMobile("13812345678").size(), 12u);
    EXPECT_EQ(MaskMobile(""), "无");
    // With two characters there is nothing left for the tail, so the stars end the text.
    EXPECT_EQ(MaskMobile("12"), "12****");
}

TEST_F(CloudFormsTest, TheMobileCheckTakesElevenCharactersBeginningWithOne) {
    // A null message marks an input that must pass. The second case also shows that surrounding
    // spaces are cut and the trimmed number is written back to the field. The text 用于找回密码 gets the
    // same answer as blanks, so the field's own prompt does not count as a number.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {{"13812345678", nullptr},
                 {" 13812345678 ", nullptr},
                 {"23812345678", "手机号码不正确，请重新输入！"},
                 {"1381234567", "手机号码不正确，请重新输入！"},
                 {"用于找回密码", "手机号码不能为空！"},
                 {"  ", "手机号码不能为空！"}};
    for (const Case& c : cases) {
        // The fixture collects the message boxes in one list, and the comparison below is with the
        // whole list, so leftovers of the previous case would fail it.
        boxes.clear();
        QLineEdit edit;
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(CheckMobileEdit(&edit), c.message == nullptr) << c.text;
        if (c.message) EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.text;
        else EXPECT_EQ(edit.text(), QStringLiteral("13812345678"));
    }
}

TEST_F(CloudFormsTest, TheOpeningDialogWithoutAgreementAndPasswordTellsBothAndStays) {
    TfrmCloudSvrConfig dlg;
    dlg.SetMode(0);
    // Shown without ShowModal, so that the test can call btnEnterClick directly and look at the
    // dialog afterwards.
    dlg.show();
    Settle();
    EXPECT_EQ(dlg.focusWidget(), dlg.edtPassword);
    dlg.chkAgreement->setChecked(false);
    dlg.btnEnterClick();
    // One press reports both faults, the agreement first: the check does not stop at the first one
    // it finds.
    EXPECT_EQ(boxes, (std::vector<std::string>{"请同意《数据服务协议》", "请设置云备份密码！"}));
    EXPECT_TRUE(dlg.isVisible());
    boxes.clear();
    dlg.edtPassword->setText(QStringLiteral("a b"));
    dlg.btnEnterClick();
    // The agreement is still unticked and reports first, so the password message is looked for at
    // the end of the list.
    EXPECT_EQ(boxes.back(), "密码不能包空格，请重新设置！");
    // A good password and mobile, agreement still unticked: still open.
    dlg.edtPassword->setText(QStringLiteral("pw"));
    dlg.edtMobile->setText(QStringLiteral("13812345678"));
    boxes.clear();
    dlg.btnEnterClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"请同意《数据服务协议》"});
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(CloudFormsTest, TheOpeningDialogHandsBackWhatWasTypedOnReturn) {
    TfrmCloudSvrConfig dlg;
    dlg.SetMode(1);
    EXPECT_EQ(dlg.btnEnter->text(), QStringLiteral("开通并备份"));
    EXPECT_EQ(dlg.lbl_caption->text(), QStringLiteral("开通云备份"));
    // The callback has to be registered before ShowModal, which blocks until the dialog is closed;
    // the steps in here run while it is up.
    WhenModal<TfrmCloudSvrConfig>([this](TfrmCloudSvrConfig* d) {
        EXPECT_EQ(d->lblQYMC->text().toStdString(), "O'Neil 商贸有限公司");
        QTest::keyClicks(d->edtPassword, QStringLiteral("s3cret"));
        // Focus reaches the field only in the active window, which a busy
        // machine may not have made the dialog yet.
        d->activateWindow();
        ASSERT_TRUE(testkit::WaitFor([d] { return d->isActiveWindow(); }))
            << "the dialog never became active; active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
            << " focus window: "
            << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName().toStdString() : "none")
            << " top-levels: " << QApplication::topLevelWidgets().size();
        d->edtMobile->setFocus();
        // The prompt is real text in the field and goes away on focus. Typing before that would
        // mix the digits with it.
        EXPECT_TRUE(testkit::WaitFor([d] { return d->edtMobile->text().isEmpty(); }))
            << "the placeholder gave way";
        QTest::keyClicks(d->edtMobile, QStringLiteral("13812345678"));
        d->chkRemember->setChecked(true);
        Picture(d, "cloud_opening");
        // Sent to the dialog and not to a field: Return has to confirm from there and end
        // ShowModal with Accepted.
        QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.ShowModal(), QDialog::Accepted);
    EXPECT_TRUE(dlg.OpenedFlag());
    // The account was not typed; the dialog supplies it.
    EXPECT_EQ(dlg.Account(), "001");
    EXPECT_EQ(dlg.Password(), "s3cret");
    EXPECT_EQ(dlg.Mobile(), "13812345678");
    EXPECT_TRUE(dlg.Remember());
}

TEST_F(CloudFormsTest, TheOpeningDialogAnswersNoAfterTheWarningAndAbortOnClose) {
    TfrmCloudSvrConfig dlg;
    dlg.SetMode(0);
    WhenModal<TfrmCloudSvrConfig>([this](TfrmCloudSvrConfig* d) {
        // yesAnswer is what the fixture replies to the question. With no the dialog stays open,
        // with yes the same button ends it with kResultNo.
        yesAnswer = false;
        d->btnCancel->click();
        EXPECT_TRUE(d->isVisible());
        yesAnswer = true;
        d->btnCancel->click();
    });
    EXPECT_EQ(dlg.ShowModal(), kResultNo);
    EXPECT_NE(boxes.back().find("确定不开通云备份吗？"), std::string::npos);
    EXPECT_FALSE(dlg.OpenedFlag());
    // The title bar's close button and, below, Escape both give kResultAbort, so a caller can tell
    // a plain close from a refusal. The same dialog object is run three times, so its result must
    // not stick.
    WhenModal<TfrmCloudSvrConfig>([](TfrmCloudSvrConfig* d) { d->sbtn_Close->OnClick(d->sbtn_Close); });
    EXPECT_EQ(dlg.ShowModal(), kResultAbort);
    WhenModal<TfrmCloudSvrConfig>([](TfrmCloudSvrConfig* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(dlg.ShowModal(), kResultAbort);
}

TEST_F(CloudFormsTest, TheRestoreModeAsksAboutTheCloudsPeriods) {
    // Periods of six digits become year and month without the leading zero, 202301 giving 2023年1月.
    // The dates are set in colour 2 at 13pt and the rest in colour 1 at 11pt.
    EXPECT_EQ(RestoreQuestionText("202301", "202412"),
              "\\cf2\\fs26 2023年1月\\cf1\\fs22 至 \\cf2\\fs26 2024年12月\\cf1\\fs22 "
              "的办税数据已经在云服务中备份，您是否需要恢复？");
    // Equal ends are told as a single period without 至, and four digits are a year alone.
    EXPECT_EQ(RestoreQuestionText("2024", "2024"),
              "\\cf2\\fs26 2024年\\cf1\\fs22 的办税数据已经在云服务中备份，您是否需要恢复？");
    TfrmCloudSvrConfig dlg;
    dlg.SetMode(2);
    dlg.SetRestoreRange("202301", "202412");
    EXPECT_TRUE(dlg.edtPassword->isHidden());
    EXPECT_TRUE(dlg.edtMobile->isHidden());
    EXPECT_FALSE(dlg.lblTips->isHidden());
    // Shows that the markup went through the reader: the space after \fs22 is a delimiter and
    // vanishes, while the one after 至 is text and stays.
    EXPECT_NE(dlg.rchContent->toPlainText().indexOf(QStringLiteral("2023年1月至 2024年12月")), -1);
    WhenModal<TfrmCloudSvrConfig>([](TfrmCloudSvrConfig* d) { d->btnCancel->click(); });
    EXPECT_EQ(dlg.ShowModal(), kResultNo);
    // Declining a restore closes at once, unlike declining in mode 0, which asks for confirmation
    // first.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CloudFormsTest, ThePasswordDialogsModesSetTheirPageTitleAndHintColour) {
    // One dialog passes through the modes in turn, so a label or image that a mode fails to reset
    // shows up in the next case.
    TfrmValidateCloud dlg;
    struct Case {
        int mode;
        QWidget* page;
        const char *title, *caption, *hint, *colour;
    } cases[] = {
        {0, dlg.TabInputPwd, "备份密码", "云备份安全认证", "为确保云数据安全，请输入云备份密码，验证身份。", "#4185cf"},
        {1, dlg.TabInputPwd, "数据恢复", "从云端恢复数据",
         "您已开通云备份，请完成身份验证后，从云端检测是否有最新的数据需要恢复。", "#4185cf"},
        {2, dlg.TabInputPwd, "备份密码", "云备份安全认证", "您的云备份密码错误，请重新输入！", "#ff0000"},
        {3, dlg.tabRegNewUser, "注册", "云备份注册", "提醒：为保证您的数据安全，建议设置密码时请包含字母、数字、符号等!",
         "#952063"},
        {4, dlg.tabRegNewUser, "注册", "云备份注册", "提醒：为保证您的数据安全，建议设置密码时请包含字母、数字、符号等!",
         "#952063"},
        {5, dlg.tabFindPwd, "找回密码", "云备份密码找回", "找回密码功能需要向您注册的手机号码发送验证码，请注意查收！",
         "#4185cf"},
        {6, dlg.tabInputPhone, "注意", "密保手机设置", "请及时设置您的密保手机，在您忘记备份密码时可通过此手机重置！",
         "#4185cf"}};
    for (const Case& c : cases) {
        dlg.SetMode(c.mode);
        EXPECT_EQ(dlg.pgcInput->currentWidget(), c.page) << c.mode;
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title)) << c.mode;
        EXPECT_EQ(dlg.SysTitle(), QString::fromUtf8(c.caption)) << c.mode;
        EXPECT_EQ(dlg.lblHint->text(), QString::fromUtf8(c.hint)) << c.mode;
        EXPECT_EQ(dlg.lblHint->styleSheet(), QStringLiteral("color:%1;").arg(QString::fromLatin1(c.colour))) << c.mode;
        // The important tip belongs to mode 1 alone and the error image to mode 2 alone; the other
        // modes have to hide them again.
        EXPECT_EQ(dlg.lblImportantTip->isHidden(), c.mode != 1) << c.mode;
        EXPECT_EQ(dlg.ImgError->isHidden(), c.mode != 2) << c.mode;
        if (c.mode == 0 || c.mode == 3) Picture(&dlg, "cloud_password_mode" + std::to_string(c.mode));
    }
    // The settings tabs: the active one in its orange, the other in grey.
    dlg.SetMode(7);
    EXPECT_EQ(dlg.lblModiPwd->styleSheet(), QStringLiteral("color:#e95800;"));
    EXPECT_EQ(dlg.LblModiMobile->styleSheet(), QStringLiteral("color:#3e3e3e;"));
}

TEST_F(CloudFormsTest, ThePasswordDialogClosesItselfWithARememberedPassword) {
    // A copy of the current environment with one hook replaced, so the fixture's other hooks stay
    // in force.
    CloudFormsEnv env = FormsEnv();
    env.loadRememberedAccount = [](std::string& account, std::string& password) {
        account = "001";
        password = "kept";
        return true;
    };
    SetCloudFormsEnv(env);
    TfrmValidateCloud dlg;
    dlg.SetMode(0);
    // No WhenModal is registered here, so nothing would press a button: ShowModal has to return on
    // its own with the remembered password.
    EXPECT_EQ(dlg.ShowModal(), QDialog::Accepted);
    EXPECT_EQ(dlg.Password(), "kept");
}

TEST_F(CloudFormsTest, ThePasswordPageSavesAChangedRememberChoice) {
    // A reference to the list being recorded, taken before the dialog runs and read after it. An
    // entry has the form account|password|choice.
    const std::vector<std::string>& saved = RecordRememberSaves();
    TfrmValidateCloud dlg;
    dlg.SetMode(2);
    EXPECT_FALSE(dlg.ImgError->isHidden());
    WhenModal<TfrmValidateCloud>([](TfrmValidateCloud* d) {
        EXPECT_EQ(d->focusWidget(), d->edtPassword);
        QTest::keyClicks(d->edtPassword, QStringLiteral("pw1"));
        d->chkRemember->setChecked(true);
        // Return goes to the password field itself here, and must confirm the page from there too.
        QTest::keyClick(d->edtPassword, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.ShowModal(), QDialog::Accepted);
    EXPECT_EQ(dlg.Password(), "pw1");
    EXPECT_EQ(saved, std::vector<std::string>{"001|pw1|1"});
}

TEST_F(CloudFormsTest, TheRegistrationPageChecksThePasswordsAndTheMobile) {
    TfrmValidateCloud dlg;
    dlg.SetMode(3);
    dlg.show();
    Settle();
    EXPECT_EQ(dlg.focusWidget(), dlg.edtPassword2);
    struct Case {
        const char *pwd, *confirm, *mobile, *message;
    } cases[] = {{"", "", "13812345678", "密码不能为空，请设置密码！"},
                 {"a b", "a b", "13812345678", "密码不能包空格，请重新设置！"},
                 {"ab", "ac", "13812345678", "您两次输入的密码不一致，请重新输入！"},
                 {"ab", "ab", "1381234", "手机号码不正确，请重新输入！"}};
    for (const Case& c : cases) {
        boxes.clear();
        dlg.edtPassword2->setText(QString::fromUtf8(c.pwd));
        dlg.edtPassword22->setText(QString::fromUtf8(c.confirm));
        dlg.edtMobile->setText(QString::fromUtf8(c.mobile));
        dlg.btnEnterClick();
        EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.message;
        EXPECT_TRUE(dlg.isVisible());
    }
    // The passwords ab and ab are left over from the last case, so correcting the mobile is enough
    // to pass.
    dlg.edtMobile->setText(QStringLiteral("13812345678"));
    dlg.btnEnterClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Password(), "ab");
    EXPECT_EQ(dlg.Mobile(), "13812345678");
}

// The account operations against the fake store.
class CloudAccountOpsTest : public CloudFormsTest {
protected:
    // Sets up a real client and account store over the fake cloud store. The module and the client
    // settings are put into lib_ and the account is added before the client is created with that
    // directory; store_ is then built on client_.
    void SetUp() override {
        CloudFormsTest::SetUp();
        namespace fs = std::filesystem;
        lib_ = Dir().str() + "/CloudBackup/";
        fs::create_directories(lib_);
        fs::copy_file(SKYREST_MODULE, lib_ + "Skyrest.so");
        fakeStore_.WriteClientSettings(lib_);
        ::setenv("CORVANE_DRIVE_C", (Dir().str() + "/drive_c").c_str(), 1);
        cloudstore::testing::FakeAccount a;
        a.password = "pw";
        a.mobile = "13812345678";
        fakeStore_.AddAccount(User(), a);
        client_ = std::make_unique<cloudstore::TCorvaneCloudBackup>("machine-1", "PC-1", "A01", lib_);
        store_ = MakeCloudAccountStore(*client_, "T1", "R1", "33");
        // The provider hands out a plain pointer and the fixture keeps the ownership, so it must
        // not outlive this object; TearDown removes it.
        SetAccountStoreProvider([this] { return store_.get(); });
    }
    void TearDown() override {
        SetAccountStoreProvider(nullptr);
        ::unsetenv("CORVANE_DRIVE_C");
        CloudFormsTest::TearDown();
    }
    // The key under which the fake store holds the account. T1, R1 and 33 have to match the values
    // given to MakeCloudAccountStore, or the operations would look for a different user.
    static std::string User() { return cloudstore::TCorvaneCloudBackupCommon::Instance().BuildUserId("T1", "R1", "33", "001"); }

    std::string lib_;
    cloudstore::testing::FakeCloudStore fakeStore_;
    // Declared before store_, so it is destroyed after it; store_ is made from this client.
    std::unique_ptr<cloudstore::TCorvaneCloudBackup> client_;
    std::unique_ptr<CloudAccountStore> store_;
};

TEST_F(CloudAccountOpsTest, APasswordIsChangedAndAWrongOldOneIsToldAsSuch) {
    // The refused attempt must leave the password alone: the next call succeeds with the same old
    // password pw.
    EXPECT_FALSE(ModifyCloudPassword("001", "bad", "pw2"));
    EXPECT_EQ(boxes.back(), "您输入的旧密码错误！");
    EXPECT_TRUE(ModifyCloudPassword("001", "pw", "pw2"));
    EXPECT_EQ(boxes.back(), "密码修改成功！");
    EXPECT_EQ(fakeStore_.Account(User()).password, "pw2");
}

TEST_F(CloudAccountOpsTest, TheSettingsPageChangesTheMobileWithTheCodeSentToIt) {
    TfrmValidateCloud dlg;
    dlg.SetMode(7);
    dlg.show();
    Settle();
    EXPECT_EQ(dlg.btnEnter->text(), QStringLiteral("保存"));
    // Switches to the mobile page, where the number on record appears masked.
    dlg.LblModiMobileClick();
    EXPECT_EQ(dlg.lblOldMobile->text(), QStringLiteral("138****45678"));
    // No number yet, then a code sent to the new number starts the count.
    dlg.btnGetVCode2->click();
    EXPECT_EQ(boxes.back(), "请先输入新手机号码！");
    dlg.edtNewMobile->setText(QStringLiteral("13900001111"));
    dlg.btnGetVCode2->click();
    EXPECT_EQ(dlg.btnGetVCode2->text(), QStringLiteral("30秒"));
    EXPECT_FALSE(dlg.btnGetVCode2->isEnabled());
    // The count is driven by hand instead of by waiting: it starts at 30, 29 ticks leave 1, and
    // the thirtieth enables the button again with a new caption.
    for (int i = 0; i < 29; ++i) dlg.Timer1Timer();
    EXPECT_EQ(dlg.btnGetVCode2->text(), QStringLiteral("1秒"));
    dlg.Timer1Timer();
    EXPECT_EQ(dlg.btnGetVCode2->text(), QStringLiteral("重新获取"));
    EXPECT_TRUE(dlg.btnGetVCode2->isEnabled());
    dlg.edtOldPwd2->setText(QStringLiteral("wrong"));
    // The code is read from the fake store, so the wrong password is the one thing that can fail
    // here.
    dlg.edtNewPhoneVCode->setText(QString::fromStdString(fakeStore_.ValidCode(User())));
    dlg.btnEnterClick();
    EXPECT_EQ(boxes.back(), "您输入的云备份密码错误，无法修改手机号码！");
    // The code field is not touched between the two attempts, so a refusal because of the password
    // does not use the code up.
    dlg.edtOldPwd2->setText(QStringLiteral("pw"));
    dlg.btnEnterClick();
    EXPECT_EQ(boxes.back(), "手机号码修改成功！");
    EXPECT_EQ(fakeStore_.Account(User()).mobile, "13900001111");
    // The label follows the change at once: 13900001111 is shown as 139, four stars and 01111. The
    // dialog stays open for further settings.
    EXPECT_EQ(dlg.lblOldMobile->text(), QStringLiteral("139****01111"));
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(CloudAccountOpsTest, SavingTheSettingsWithNoPasswordsOnlyStoresTheRememberChoice) {
    const std::vector<std::string>& saved = RecordRememberSaves();
    TfrmValidateCloud dlg;
    dlg.SetMode(7);
    dlg.chkRemb2->setChecked(true);
    dlg.btnEnterClick();
    // The password part of the entry is empty because none was typed. The choice is stored all the
    // same, and the password in the cloud store stays pw.
    EXPECT_EQ(saved, std::vector<std::string>{"001||1"});
    EXPECT_EQ(boxes.back(), "保存成功！");
    EXPECT_EQ(fakeStore_.Account(User()).password, "pw");
}

TEST_F(CloudAccountOpsTest, ALostPasswordIsResetWithTheSmsCode) {
    QWidget main;
    // FindCloudPassword is called with no parent below, so the dialog has to take the main form
    // from this hook.
    CloudFormsEnv env = FormsEnv();
    env.mainForm = [&main] { return &main; };
    SetCloudFormsEnv(env);
    WhenModal<TfrmValidateCloud>([this, &main](TfrmValidateCloud* d) {
        EXPECT_EQ(d->parentWidget(), &main);  // the recovery stands over the main form
        EXPECT_EQ(d->lblTelphone->text(), QStringLiteral("138****45678"));
        EXPECT_EQ(d->focusWidget(), d->edtTheVCode);
        d->btnGetVCode->click();
        EXPECT_FALSE(d->btnGetVCode->isEnabled());
        // A wrong code is refused with the dialog left open. The two new passwords stay in their
        // fields, so entering the right code is enough for the second try.
        d->edtTheVCode->setText(QStringLiteral("000000"));
        d->edtPassword3->setText(QStringLiteral("new1"));
        d->edtPassword33->setText(QStringLiteral("new1"));
        d->btnEnterClick();
        EXPECT_EQ(boxes.back(), "验证码错误，请重新输入!");
        EXPECT_TRUE(d->isVisible());
        d->edtTheVCode->setText(QString::fromStdString(fakeStore_.ValidCode(User())));
        QTest::keyClick(d->edtTheVCode, Qt::Key_Return);
    });
    std::string message = "old";
    EXPECT_TRUE(FindCloudPassword(nullptr, "001", message));
    EXPECT_EQ(boxes.back(), "您已经成功重置密码，您可以使用新密码登录了！");
    EXPECT_EQ(fakeStore_.Account(User()).password, "new1");
}

TEST_F(CloudAccountOpsTest, WithoutAMobileOrARecordThePasswordCannotBeFound) {
    // No mobile is set for this account, so there is no number a code could be sent to.
    cloudstore::testing::FakeAccount a;
    a.password = "pw";
    fakeStore_.AddAccount(cloudstore::TCorvaneCloudBackupCommon::Instance().BuildUserId("T1", "R1", "33", "002"), a);
    std::string message;
    EXPECT_FALSE(FindCloudPassword(nullptr, "002", message));
    EXPECT_NE(boxes.back().find("O'Neil 商贸有限公司的云备份账号:002，\r\n没有预留找回密码的手机"), std::string::npos);
    // With no store to ask, both operations return false and show their own system error instead
    // of trying to go on.
    SetAccountStoreProvider(nullptr);
    EXPECT_FALSE(FindCloudPassword(nullptr, "001", message));
    EXPECT_EQ(boxes.back(), "系统异常！无法执行密码找回操作！");
    EXPECT_FALSE(ModifyCloudMobile("001", "pw", "13900001111", "1"));
    EXPECT_EQ(boxes.back(), "系统异常！无法执行手机号码修改操作！");
}

TEST(CloudAccountErrors, TheStoresWrongPasswordAndCodeAnswersHaveTheirClasses) {
    // Different numbers share a class: 88880041 and 88880007 are both a wrong password, 88880009
    // and 88880042 both a wrong code. The text x after the last of these says nothing, so the
    // number in brackets has to decide.
    struct Case {
        const char* message;
        int cls;
    } cases[] = {{"[88880006]用户不存在", 3}, {"[88880041]密码或用户名错误", 4}, {"[88880007]密码错误", 4},
                 {"[88880009]验证码错误", 5},   {"[88880042]x", 5},               {"[80000002]网络不通", 2}};
    for (const Case& c : cases) EXPECT_EQ(AccountErrorClass(c.message), c.cls) << c.message;
}

}  // namespace
