// The Jiangxi password dialogs: the ID-number field takes an identity
// number ending in "X", the find dialog's messages and its hand-over to the
// change dialog, and the change dialog's checks with the focus they move.
#include <gtest/gtest.h>

#include <QApplication>
#include <QValidator>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "portal/modules/onlinelogin/jx_exchange.h"
#include "portal/modules/onlinelogin/jx_password_dialogs.h"
#include "portal/modules/onlinelogin/tests/online_test_env.h"

using namespace keelhub;

namespace {

// A stand-in executor that answers every request with one reply file.
class JxDialogExecutor : public ::testing::Test {
protected:
    void SetUp() override {
        basalt::FunctionRunner runner;
        runner.execute = [this](void*, const std::string&, char* buffer, size_t size) {
            std::string params(buffer);
            requests_.push_back(portal::GetFuncParamsValue(params, "qqbh"));
            std::string file = install_.dir().write("reply.xml", reply_);
            params = portal::SetFuncParamsValue(params, "ResultCode", "0");
            params = portal::SetFuncParamsValue(params, "outfiles", JxFileEnvelope(file));
            return portal::WriteResultText(params, buffer, size);
        };
        basalt::SetFunctionRunner(runner);
    }
    void TearDown() override { basalt::SetFunctionRunner({}); }

    onlinetest::TestInstall install_;
    std::string reply_;
    std::vector<std::string> requests_;
};

}  // namespace

TEST_F(JxDialogExecutor, IdNumberFieldTakesAFinalX) {
    Tfrm_GetSBPWdJX form;
    EXPECT_EQ(form.edtSbmm->maxLength(), 20);
    const QValidator* v = form.edtSbmm->validator();
    ASSERT_NE(v, nullptr);
    struct Case {
        QString text;
        bool acceptable;
    } cases[] = {{"36010219800101002X", true}, {"36010219800101002x", true}, {"360102198001010021", true},
                 {"3601A", false},             {"36X01", false},             {"X1", false}};
    for (const auto& c : cases) {
        QString text = c.text;
        int pos = 0;
        EXPECT_EQ(v->validate(text, pos) == QValidator::Acceptable, c.acceptable) << c.text.toStdString();
    }
}

TEST_F(JxDialogExecutor, FindDialogShowsTheAnswerAndOpensTheChangeDialogForATemporaryPassword) {
    Tfrm_GetSBPWdJX form;
    form.TaxNumber = "360100";
    std::vector<std::string> shown, changeOpened;
    form.ShowText = [&](const std::string& t) { shown.push_back(t); };
    form.OpenChangeDialog = [&](const std::string& taxNumber) { changeOpened.push_back(taxNumber); };

    form.btn_cxClick();  // nothing typed
    EXPECT_EQ(shown, std::vector<std::string>{"请输入证件号码！"});
    EXPECT_TRUE(requests_.empty());

    shown.clear();
    reply_ = "<R><SFZJYBZ>Y</SFZJYBZ><MMZT>0</MMZT></R>";
    form.edtSbmm->setText("36010219800101002X");
    form.btn_cxClick();
    EXPECT_EQ(requests_, std::vector<std::string>{"JX.TY14"});
    EXPECT_EQ(shown, std::vector<std::string>{"当前密码为临时密码，请修改后再进行申报。"});
    EXPECT_EQ(changeOpened, std::vector<std::string>{"360100"});
    EXPECT_TRUE(form.btn_cx->isEnabled());

    shown.clear();
    reply_ = "<R><SFZJYBZ>N</SFZJYBZ></R>";
    form.btn_cxClick();
    EXPECT_EQ(shown, std::vector<std::string>{"企业法人证件号码不正确，请重新输入"});
    EXPECT_EQ(changeOpened.size(), 1u);
}

TEST_F(JxDialogExecutor, ChangeDialogChecksBeforeSendingAndFocusesTheField) {
    Tfrm_getqysbmm form;
    form.TaxNumber = "360100";
    form.show();
    QApplication::processEvents();
    std::vector<std::string> shown;
    form.ShowText = [&](const std::string& t) { shown.push_back(t); };
    EXPECT_EQ(form.edt_newmm->echoMode(), QLineEdit::Password);
    for (QLineEdit* e : {form.edt_newmm, form.edt_qrmm}) {
        e->setText(QStringLiteral("ab12"));
        EXPECT_EQ(e->displayText(), QStringLiteral("****")) << "the password shows as *";
    }

    form.edt_newmm->setText("abcd1234");
    form.edt_qrmm->setText("abcd1235");
    form.btn_cxClick();
    EXPECT_EQ(shown, std::vector<std::string>{"两次输入密码不一致，请重新输入！"});
    EXPECT_TRUE(form.edt_qrmm->hasFocus());
    EXPECT_TRUE(requests_.empty());

    shown.clear();
    reply_ = "<R><SZBZ>Y</SZBZ></R>";
    form.edt_qrmm->setText("abcd1234");
    form.btn_cxClick();
    EXPECT_EQ(requests_, std::vector<std::string>{"JX.TY10"});
    EXPECT_EQ(shown, std::vector<std::string>{"修改密码成功！"});
    EXPECT_FALSE(form.isVisible());  // closed after the change
}
