// The login password page: the confirmation field refuses pasted text, a
// ticked but unsaved check stores nothing, and switching off after the
// confirmation goes back to the set layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

#include "contracts/services/ui_service.h"
#include "subapp/views/pierdeck/settings/forms/frm_log_pwd.h"
#include "subapp/views/pierdeck/settings/login_password.h"
#include "subapp/views/pierdeck/shell_bindings.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

// Drives the password page and the switch-off dialog with made-up key presses and clicks, then
// judges them by their fields, the operator manager's flag and the texts the scripted user
// interface recorded. Key presses go through sendEvent, so they are handled before the helper
// returns and no event loop has to run. Recorded texts start with their kind, as in "message|...",
// and an answer has to be queued before the step that asks for it.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
}

// The key code is 0 because a line edit inserts the event's text. Each QChar is one press, so a
// character outside the basic plane would arrive as two halves.
void Type(QWidget* w, const char* text) {
    for (const QChar c : QString::fromUtf8(text)) Key(w, 0, Qt::NoModifier, QString(c));
}

class LoginPasswordPage : public pierdecktest::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        StartServices();
    }
};

TEST_F(LoginPasswordPage, TheConfirmationRefusesPasteButTakesTyping) {
    pierdeck::Tfrm_LogPwdMgr page;
    page.show();
    QApplication::clipboard()->setText(QStringLiteral("abc#1234"));
    // Qt drops key presses sent to a disabled widget; the confirmation would then stay empty
    // without having refused anything.
    page.edtXMM->setEnabled(true);
    page.edtQRMM->setEnabled(true);
    page.edtXMM->setFocus();
    Key(page.edtXMM, Qt::Key_V, Qt::ControlModifier);
    // This proves that the clipboard and the shortcut work, so the empty confirmation below is a
    // real refusal.
    EXPECT_EQ(page.edtXMM->text().toStdString(), "abc#1234") << "the new password field pastes as usual";
    Key(page.edtQRMM, Qt::Key_V, Qt::ControlModifier);
    Key(page.edtQRMM, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(page.edtQRMM->text().toStdString(), "");
    Type(page.edtQRMM, "abc#1234");
    EXPECT_EQ(page.edtQRMM->text().toStdString(), "abc#1234");
}

// Its cancel button asked before a typed password was dropped; the title
// bar's close and Escape closed it without a word.
TEST_F(LoginPasswordPage, TheSwitchOffDialogAsksBeforeDroppingATypedPasswordHoweverItIsClosed) {
    // The dialogs get a bare pointer, so this reference is declared before them and outlives them.
    auto czy = pierdeck::GetCZYManager();
    ASSERT_TRUE(czy);
    const std::string question = "question|界面数据有修改，是否需要保存？|";
    for (const char* how : {"取消", "Escape", "close"}) {
        SCOPED_TRACE(how);
        pierdeck::Tfrm_CancelLogSet dialog(czy.get());
        dialog.show();
        dialog.edtPwd->setFocus();
        // The typed text is what makes the dialog ask; the empty dialog at the end closes
        // silently.
        Type(dialog.edtPwd, "Ab#1");
        (*ui)->ClearShown();
        (*ui)->QueueAnswer(svc::kAnswerNo);
        if (std::string(how) == "取消") dialog.btnCloseSBMS->click();
        else if (std::string(how) == "Escape") Key(dialog.edtPwd, Qt::Key_Escape, Qt::NoModifier);
        else dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.Confirmed());
        const auto shown = (*ui)->Shown();
        // Exactly one question: asking in the button's handler and again on closing would give
        // two.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind(question, 0), 0u) << shown[0];
    }
    // Nothing typed: it closes without asking.
    pierdeck::Tfrm_CancelLogSet empty(czy.get());
    empty.show();
    (*ui)->ClearShown();
    empty.close();
    EXPECT_FALSE(empty.isVisible());
    EXPECT_TRUE((*ui)->Shown().empty());
}

TEST_F(LoginPasswordPage, TickingWithoutSavingStoresNothingAndSavingSwitchesToTheChangeLayout) {
    {
        // The inner block destroys this page before the flag is read and the next page opens, so
        // nothing can survive in the widget itself.
        pierdeck::Tfrm_LogPwdMgr page;
        page.show();
        EXPECT_TRUE(page.SetLayoutShown());
        EXPECT_FALSE(page.btnSave->isEnabled());
        EXPECT_EQ(page.lbl2->text().toStdString(), "请输入登录密码：");
        page.chkLogPwd->click();
        EXPECT_TRUE(page.btnSave->isEnabled());
        EXPECT_TRUE(page.edtXMM->isEnabled());
    }
    EXPECT_FALSE(pierdeck::GetCZYManager()->GetSFQY());
    pierdeck::Tfrm_LogPwdMgr page;
    page.show();
    EXPECT_TRUE(page.SetLayoutShown()) << "the next opening shows the set layout again";
    page.chkLogPwd->click();
    // setText sends no key presses, so the refusal of pasted text plays no part here.
    page.edtXMM->setText(QStringLiteral("abc#1234"));
    page.edtQRMM->setText(QStringLiteral("abc#1234"));
    page.DoSave();
    EXPECT_EQ((*ui)->Shown().back(), "message|保存密码成功。");
    EXPECT_FALSE(page.SetLayoutShown());
    EXPECT_TRUE(page.edtYMM->isVisible());
    EXPECT_EQ(page.lbl2->text().toStdString(), "请输入新密码：");

    // Off: the current password confirmed, then both saves.
    page.ConfirmCurrentPassword = [] { return std::string("abc#1234"); };
    // Unticking runs the whole switch-off within the click. The callback above stands in for the
    // dialog and must return the password saved earlier.
    page.chkLogPwd->click();
    EXPECT_FALSE(page.chkLogPwd->isChecked());
    EXPECT_TRUE(page.SetLayoutShown());
    EXPECT_FALSE(pierdeck::GetCZYManager()->GetSFQY());
    EXPECT_EQ((*ui)->Shown().back(), "message|登录密码验证功能已取消，请注意系统使用安全！");
}

}  // namespace
