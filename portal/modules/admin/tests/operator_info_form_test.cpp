// The personal information window: a new mobile number is stored only with
// the code the account service sent to it; when the text-message gateway
// cannot send, the window says so and stores nothing (no code is made up).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <vector>

#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"
#include "portal/modules/admin/operator_info_form.h"
#include "portal/modules/login/tests/login_test_env.h"

namespace {

// Drives the personal information window for a clerk set as the current operator, whose stored
// mobile number starts empty. A test types into the fields, requests a code, takes it from the
// gateway's outbox folder and saves, then reads the number back through the operator manager, past
// the window. The texts the window shows are gathered in said_, so refusals are told apart by
// their wording. GatewayWorks has to run before a code is requested; one test leaves it out so
// that sending fails.
class OperatorInfoFormTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        AddOperator("clerk", "Old#Pass1", "BUSINESS", "Clerk");
        user_.setStringParameter("CZY_DM", "clerk");
        user_.setStringParameter("JSM_MC", "业务员");
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            said_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        // The presenter's lambda holds this and fills said_, so it goes before the fixture is torn
        // down.
        basalt::SetTextMessagePresenter(nullptr);
        LoginEnv::TearDown();
    }
    // Text messages land in a folder, one file each.
    void GatewayWorks() {
        dir_.write("AppComs/Main/SysConfig.ini", "[SmsGateway]\nOutbox=" + dir_.str() + "/outbox\n");
        QDir().mkpath(QString::fromStdString(dir_.str() + "/outbox"));
    }
    // The code of the one message sent since the last call (read, then
    // the message is gone).
    std::string SentCode() {
        QDir box(QString::fromStdString(dir_.str() + "/outbox"));
        const QStringList files = box.entryList(QDir::Files);
        // No message, or more than one, gives an empty code, which a save then refuses.
        if (files.size() != 1) return {};
        const QString file = box.filePath(files.front());
        const QString text = QString::fromStdString(testkit::ScratchDir::read(file.toStdString()));
        box.remove(files.front());
        // Only the text after the marker words is searched; otherwise six digits of a phone number
        // ahead of them could be taken for the code.
        return QRegularExpression("(\\d{6})").match(text.section("验证码为", 1)).captured(1).toStdString();
    }
    std::string StoredMobile() {
        keelhub::TOperatorInfo record;
        keelhub::ClearRecord(record);
        keelhub::TOperatorMgr().GetOperatorInfo("clerk", record);
        return record.person.mobile.Get();
    }
    std::string Last() const { return said_.empty() ? std::string() : said_.back(); }
    // setText emits textChanged but not textEdited, which Qt sends for a user's typing only, so it
    // is emitted by hand once the field has been given the focus.
    void TypePhone(keelhub::Tfrm_OperatorInfo& form, const QString& phone) {
        form.edt_Phone->setFocus();
        QApplication::processEvents();
        form.edt_Phone->setText(phone);
        emit form.edt_Phone->textEdited(phone);
    }
    std::vector<std::string> said_;
};

TEST_F(OperatorInfoFormTest, ANameAloneIsSavedWithoutACode) {
    keelhub::Tfrm_OperatorInfo form;
    // isVisible is true only inside a shown window; without this the hidden-button check below
    // would pass whatever the form did.
    form.show();
    EXPECT_EQ(form.lbl_user->text(), "clerk");
    EXPECT_EQ(form.edtBsymc->text(), "Clerk");
    EXPECT_FALSE(form.btn_verifyphone->isVisible());
    form.edtBsymc->setText("O'Brien");
    ASSERT_TRUE(form.tbtnSaveClick()) << Last();
    EXPECT_EQ(Last(), "个人基础信息设置成功！");
    keelhub::TOperatorInfo record;
    keelhub::ClearRecord(record);
    ASSERT_TRUE(keelhub::TOperatorMgr().GetOperatorInfo("clerk", record));
    EXPECT_EQ(record.person.name.Get(), "O'Brien");
    EXPECT_EQ(user_.getStringParameter("XM", ""), "O'Brien");
}

TEST_F(OperatorInfoFormTest, ANewNumberIsStoredOnlyWithTheCodeSentToIt) {
    GatewayWorks();
    keelhub::Tfrm_OperatorInfo form;
    form.show();
    TypePhone(form, "13800001111");
    EXPECT_TRUE(form.CodeRequired());
    EXPECT_TRUE(form.btn_verifyphone->isVisible());
    EXPECT_TRUE(form.edt_yzm->isVisible());
    EXPECT_FALSE(form.tbtnSaveClick());
    EXPECT_EQ(Last(), "请输入6位验证码！");

    form.btn_verifyphoneClick();
    const std::string code = SentCode();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_FALSE(form.btn_verifyphone->isEnabled());
    EXPECT_EQ(form.WaitSeconds(), 60);
    // A wrong code of the right length, whatever was sent: 000000, or 111111 should 000000 be the
    // code itself.
    form.edt_yzm->setText(code == "000000" ? "111111" : "000000");
    EXPECT_FALSE(form.tbtnSaveClick());
    EXPECT_EQ(StoredMobile(), "");

    // Backdated 61 seconds, one past the wait of 60, so the timer step run by hand enables the
    // button without a real minute passing.
    form.SetSendTimeForTest(QDateTime::currentDateTime().addSecs(-61));
    form.tmr1Timer();
    EXPECT_TRUE(form.btn_verifyphone->isEnabled());
    EXPECT_EQ(form.btn_verifyphone->text(), QString::fromUtf8("获取验证码"));
    form.btn_verifyphoneClick();
    // The first message was removed when read, so this is the second code alone.
    form.edt_yzm->setText(QString::fromStdString(SentCode()));
    ASSERT_TRUE(form.tbtnSaveClick()) << Last();
    EXPECT_EQ(StoredMobile(), "13800001111");
    EXPECT_TRUE(form.edt_yzm->text().isEmpty());
    EXPECT_FALSE(form.btn_verifyphone->isVisible());
}

TEST_F(OperatorInfoFormTest, WhenTheGatewayCannotSendItSaysSoAndStoresNothing) {
    keelhub::Tfrm_OperatorInfo form;  // no gateway configured
    form.show();
    TypePhone(form, "13800001111");
    form.btn_verifyphoneClick();
    EXPECT_NE(Last().find("短信网关暂时无法发送"), std::string::npos) << Last();
    EXPECT_TRUE(form.lblGayWayErrTips->isVisible());
    EXPECT_TRUE(form.edt_yzm->text().isEmpty());
    EXPECT_FALSE(form.tbtnSaveClick());
    EXPECT_EQ(Last(), "请输入6位验证码！");
    // Six digits get past the check that refused the empty field, so this refusal carries another
    // message: the save itself failed.
    form.edt_yzm->setText("708192");
    EXPECT_FALSE(form.tbtnSaveClick());
    EXPECT_NE(Last().find("个人基础信息设置失败"), std::string::npos) << Last();
    EXPECT_EQ(StoredMobile(), "");
}

TEST_F(OperatorInfoFormTest, PhoneEdgesNeedNoCode) {
    GatewayWorks();
    {
        // This form stores the number and is gone at the end of the block; the next one loads that
        // number as its starting value.
        keelhub::Tfrm_OperatorInfo form;
        form.show();
        TypePhone(form, "13800001111");
        form.btn_verifyphoneClick();
        form.edt_yzm->setText(QString::fromStdString(SentCode()));
        ASSERT_TRUE(form.tbtnSaveClick()) << Last();
    }
    keelhub::Tfrm_OperatorInfo form;
    form.show();
    EXPECT_EQ(form.edt_Phone->text(), "13800001111");
    // Changed and changed back: no code.
    TypePhone(form, "13800002222");
    // The need for a code depends on the typed number differing from the loaded one, not on the
    // field having been edited.
    EXPECT_TRUE(form.CodeRequired());
    TypePhone(form, "13800001111");
    EXPECT_FALSE(form.CodeRequired());
    // A short number is refused; an emptied one is saved without a code.
    TypePhone(form, "1380000");
    EXPECT_FALSE(form.tbtnSaveClick());
    EXPECT_EQ(Last(), "请填写正确的手机号码！");
    TypePhone(form, "");
    EXPECT_FALSE(form.edt_yzm->isVisible());
    EXPECT_FALSE(form.btn_verifyphone->isVisible());
    ASSERT_TRUE(form.tbtnSaveClick()) << Last();
    EXPECT_EQ(StoredMobile(), "");
}

}  // namespace
