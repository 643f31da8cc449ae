// The company login dialog on the offscreen platform: wrong passwords and
// the lock with its count-down, the lock carried over a closing by the time
// that passed (on a clock the test moves), the remembered password, a paste
// refused, and its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include "portal/kit/kit_skin.h"
#include "platform/testkit/qt_modal.h"
#include "subapp/views/rosterdeck/frm_dkdj_login.h"
#include "subapp/views/rosterdeck/frm_reset_password.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/tests/roster_fixture.h"

namespace rostertest {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

// Each test here runs against a user whose login password is Right-pw1 and switched on. The dialog
// reads the time from now_, which stands still until a test adds to it. The count-down is a
// second, separate thing: a test steps it by calling tmrLoginTimer() itself, one call for one
// second, so a lock of five minutes runs out without waiting.
class LoginDialog : public RosterFixture {
protected:
    void SetUp() override {
        RosterFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        // The stored time has whole seconds, as the clock the test moves.
        now_ = std::chrono::floor<seconds>(system_clock::now());
        auto czy = rosterdeck::CZYManager();
        ASSERT_EQ(czy->SavePassword("Right-pw1"), 0);
        // The password is asked for while this switch is on; with it off, ShowLogInViewDialog()
        // answers true without a dialog.
        czy->SetSFQY(true);
        ASSERT_EQ(czy->SaveUserInfo(), 0);
    }
    std::unique_ptr<rosterdeck::TFrmDKDJLogin> Open() {
        // The lambda holds this, not a copy of the time, so a dialog that is already open sees
        // each change of now_. The fixture must therefore outlive the dialog.
        auto dlg = std::make_unique<rosterdeck::TFrmDKDJLogin>(nullptr, [this] { return now_; });
        dlg->show();
        // Delivers the pending events of the showing, so that the tests look at a dialog that has
        // finished opening.
        QApplication::processEvents();
        return dlg;
    }
    // Calls the click handler directly, so a disabled button does not stop it. Tests that need the
    // button's own state use a mouse click or look at isEnabled().
    void Try(rosterdeck::TFrmDKDJLogin& dlg, const char* password) {
        dlg.edt_PassWord->setText(QString::fromUtf8(password));
        dlg.btn_LoginClick();
    }
    std::string Stored(const char* key) {
        return globalvars::GetUserConfig()->ReadUserValue("PassWordWait", key, "<none>");
    }

    system_clock::time_point now_;
};

TEST_F(LoginDialog, FiveWrongPasswordsLockTheLoginAndTheButtonCountsDown) {
    auto dlg = Open();
    // The field that takes the focus once the window is active.
    EXPECT_EQ(dlg->focusWidget(), dlg->edt_PassWord);
    // The first four tries count down from 4 to 1 and the fifth one locks. Messages() is compared
    // as a whole, so an extra or a missing message fails too.
    for (int i = 0; i < 5; ++i) Try(*dlg, "wrong");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"密码错误！您还有4次机会。", "密码错误！您还有3次机会。",
                                                    "密码错误！您还有2次机会。", "密码错误！您还有1次机会。",
                                                    "抱歉，您的登录密码已输错5次，系统登录将锁定，请5分钟后重试"}));
    EXPECT_FALSE(dlg->btn_Login->isEnabled());
    EXPECT_TRUE(dlg->tmrLogin->isActive());
    // The lock lasts 300 seconds. One tick leaves 299, which is 4 times 60 plus 59 and gives the
    // caption below.
    dlg->tmrLoginTimer();   // one second later
    EXPECT_EQ(dlg->btn_Login->Caption().toStdString(), "4分59秒后重新登录");
    // Enter in the password edit does not get round the lock.
    dlg->edt_PassWord->setText(QStringLiteral("Right-pw1"));
    // The key goes straight to the edit, so the check does not depend on which window the platform
    // has made active.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dlg->edt_PassWord, &enter);
    // A result of 0 is also what a rejected dialog has, so visibility is needed to show that Enter
    // did not close it.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
    // The count-down ends and the login is open again with five tries.
    for (int i = 0; i < 299; ++i) dlg->tmrLoginTimer();
    // One tick above and 299 here make up the 300 seconds. The clock now_ has not moved, so it is
    // the ticks alone that end the lock.
    EXPECT_TRUE(dlg->btn_Login->isEnabled());
    EXPECT_EQ(dlg->btn_Login->Caption().toStdString(), "登 录");
    // The end of the lock is written to the settings as well; otherwise the next opening would
    // find the old seconds there.
    EXPECT_EQ(Stored("LoginWaitSecond"), "0");
    EXPECT_EQ(dlg->Logic().Lock().TriesLeft(), 5);
}

TEST_F(LoginDialog, ALockGoesOnAfterClosingLessTheTimeThatPassed) {
    {
        // The inner block destroys the first dialog before the second is opened, so the lock can
        // pass between them through the stored settings alone.
        auto dlg = Open();
        for (int i = 0; i < 5; ++i) Try(*dlg, "wrong");
        // Clock and ticks move together as they would in real use: 300 seconds less 100 leaves the
        // 200 that are stored.
        for (int i = 0; i < 100; ++i) {
            now_ += seconds(1);
            dlg->tmrLoginTimer();
        }
        dlg->btn_CloseClick();
    }
    EXPECT_EQ(Stored("LoginWaitSecond"), "200");
    now_ += seconds(50);
    auto dlg = Open();
    EXPECT_TRUE(dlg->Logic().Lock().Locked());
    // 200 stored seconds less the 50 that passed while closed make 150. This also fixes which time
    // is stored: counted from the fifth wrong password, 150 seconds would have passed and 50 would
    // be left.
    EXPECT_EQ(dlg->Logic().Lock().SecondsLeft(), 150);
    EXPECT_FALSE(dlg->btn_Login->isEnabled());
    EXPECT_EQ(dlg->btn_Login->Caption().toStdString(), "2分30秒后重新登录");
}

// What is left is the stored seconds less the seconds since the stored time, for example 200 - 120
// = 80. At 200 - 300 the lock is over. A stored time in the future counts as no time passed, so
// setting the clock back neither shortens the 200 seconds nor makes them longer.
TEST_F(LoginDialog, TheStoredLockEndsOnlyWhenItsTimeHasPassed) {
    struct Case {
        const char* name;
        int storedSeconds;
        int storedAgo;   // seconds before now; negative: a time still to come
        bool locked;
        // An open login reports the full 300 seconds of a next lock, not 0, so 300 stands beside
        // locked = false.
        int left;
    } cases[] = {
        {"passed", 200, 300, false, 300},
        {"partly passed", 200, 120, true, 80},
        {"clock put back", 200, -3600, true, 200},
        {"no lock stored", 0, 10, false, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = globalvars::GetUserConfig();
        // Both keys are written in each round and before Open(), because the dialog takes the lock
        // from them when it opens. It also wipes out whatever the previous round's dialog stored
        // on closing.
        config->WriteUserValue("PassWordWait", "LoginWaitSecond", std::to_string(c.storedSeconds));
        config->WriteUserValue("PassWordWait", "LastWrongTime",
                               rosterdeck::TLoginLock::TimeText(now_ - seconds(c.storedAgo)));
        auto dlg = Open();
        EXPECT_EQ(dlg->Logic().Lock().Locked(), c.locked);
        EXPECT_EQ(dlg->Logic().Lock().SecondsLeft(), c.left);
        EXPECT_EQ(dlg->btn_Login->isEnabled(), !c.locked);
        if (!c.locked) EXPECT_EQ(dlg->Logic().Lock().TriesLeft(), 5);
        dlg->btn_CloseClick();
    }
}

TEST_F(LoginDialog, AStoredLockThatRunsOutGivesTheButtonItsCaptionBackAlsoAfterTheWindowShowedAgain) {
    auto config = globalvars::GetUserConfig();
    config->WriteUserValue("PassWordWait", "LoginWaitSecond", "200");
    // 200 stored seconds less 150 passed leave 50. The button thus shows the count-down from the
    // first moment the test sees it, and the normal caption has to come back without the lock
    // having begun in this dialog.
    config->WriteUserValue("PassWordWait", "LastWrongTime", rosterdeck::TLoginLock::TimeText(now_ - seconds(150)));
    auto dlg = Open();
    ASSERT_EQ(dlg->btn_Login->Caption().toStdString(), "0分50秒后重新登录");
    dlg->tmrLoginTimer();
    // The window is put away and brought back while the lock runs.
    dlg->hide();
    dlg->show();
    QApplication::processEvents();
    // One tick took 50 down to 49, and hiding and showing must leave it there.
    EXPECT_EQ(dlg->Logic().Lock().SecondsLeft(), 49) << "the running lock is not read again";
    for (int i = 0; i < 49; ++i) dlg->tmrLoginTimer();
    EXPECT_TRUE(dlg->btn_Login->isEnabled());
    EXPECT_EQ(dlg->btn_Login->Caption().toStdString(), "登 录");
}

TEST_F(LoginDialog, ANewPasswordFromTheResetLiftsTheLock) {
    auto dlg = Open();
    for (int i = 0; i < 5; ++i) Try(*dlg, "wrong");
    dlg->tmrLoginTimer();
    ASSERT_FALSE(dlg->btn_Login->isEnabled());
    // A failed ASSERT inside the lambda leaves just the lambda. The flag, set after the second
    // page is reached, lets the outer test notice that the reset was not carried through.
    bool reset = false;
    // No taxpayer is recorded: the reset asks the new password at once.
    testkit::OnModal<rosterdeck::TfrmResetPassword>([&](rosterdeck::TfrmResetPassword* r) {
        // The first page may take a moment to appear, so the typing waits for it; keys sent
        // earlier would go to an edit that is not in use yet.
        ASSERT_TRUE(testkit::WaitFor([r] { return r->Page() == 1; }));
        QTest::keyClicks(r->edtXMM, QStringLiteral("Newpass-88"));
        QTest::keyClicks(r->edtQRMM, QStringLiteral("Newpass-88"));
        QTest::mouseClick(r->btnNext, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(r->Page(), 2);
        reset = true;
        QTest::mouseClick(r->btnOk, Qt::LeftButton, {}, QPoint(5, 5));
    });
    // Stands for a click on the link. The handler for the modal dialog has to be registered before
    // this, since the reset runs to its end while the signal is being delivered.
    emit dlg->lbl_ResetPassword->linkActivated(QStringLiteral("#"));
    ASSERT_TRUE(reset);
    // No further tick was made, so the button is opened by the new password and not by the lock
    // running out.
    EXPECT_TRUE(dlg->btn_Login->isEnabled());
    EXPECT_FALSE(dlg->tmrLogin->isActive());
    EXPECT_EQ(dlg->btn_Login->Caption().toStdString(), "登 录");
    EXPECT_EQ(Stored("LoginWaitSecond"), "0");
    // keyClicks adds to the text that is there, so anything Try left in the edit has to go first.
    dlg->edt_PassWord->clear();
    QTest::keyClicks(dlg->edt_PassWord, QStringLiteral("Newpass-88"));
    // A real mouse click, unlike Try, does nothing on a disabled button, so this also proves that
    // the login can be used again.
    QTest::mouseClick(dlg->btn_Login, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(LoginDialog, FourWrongPasswordsThenTheRightOneLogIn) {
    auto dlg = Open();
    // Four wrong tries leave one, the most that can be used up without a lock.
    for (int i = 0; i < 4; ++i) Try(*dlg, "wrong");
    // Blanks around the password are dropped before it is compared, since it was saved without
    // them.
    Try(*dlg, "  Right-pw1 ");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
    // A later showing starts with five tries again.
    auto again = Open();
    Try(*again, "wrong");
    EXPECT_EQ(Messages().back(), "密码错误！您还有4次机会。");
}

TEST_F(LoginDialog, TheRememberedPasswordFillsTheEditOnlyWhileRemembered) {
    {
        auto dlg = Open();
        dlg->chkJZMM->setChecked(true);
        // The tick alone is not tested as enough: the password is remembered by a login that
        // succeeds with the box ticked.
        Try(*dlg, "Right-pw1");
        ASSERT_EQ(dlg->result(), QDialog::Accepted);
    }
    {
        auto dlg = Open();
        EXPECT_TRUE(dlg->chkJZMM->isChecked());
        EXPECT_EQ(dlg->edt_PassWord->text().toStdString(), "Right-pw1");
        // Not kept in the clear.
        EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("SysConfig", "DKDJLoginRemembered", "").find("Right"),
                  std::string::npos);
        // Taking the tick away has to be followed by a login too; the block after this one then
        // finds neither the tick nor the text.
        dlg->chkJZMM->setChecked(false);
        Try(*dlg, "Right-pw1");
    }
    auto dlg = Open();
    EXPECT_FALSE(dlg->chkJZMM->isChecked());
    EXPECT_EQ(dlg->edt_PassWord->text().toStdString(), "");
    // With an empty default, a removed key and an emptied one both pass.
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("SysConfig", "DKDJLoginRemembered", ""), "");
}

TEST_F(LoginDialog, WithTheLoginPasswordOffTheManagersLoginShowsNoDialog) {
    // Changes the switch that SetUp turned on. True below means that the login counts as passed,
    // so a caller needs no separate test for a switched-off password.
    rosterdeck::CZYManager()->SetSFQY(false);
    EXPECT_TRUE(rosterdeck::ShowLogInViewDialog());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LoginDialog, ThePasswordEditTakesNoPasteAndLeavesTheClipboardAlone) {
    QApplication::clipboard()->setText(QStringLiteral("Right-pw1"));
    auto dlg = Open();
    dlg->edt_PassWord->setFocus();
    // Both usual paste shortcuts are tried, Ctrl+V and Shift+Insert, because refusing one would
    // leave the other open.
    for (auto [key, mods] : {std::pair{Qt::Key_V, Qt::ControlModifier}, std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
        QKeyEvent paste(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(dlg->edt_PassWord, &paste);
    }
    EXPECT_EQ(dlg->edt_PassWord->text().toStdString(), "");
    // The counter-check: a typed letter arrives, so the empty text above comes from the refused
    // paste and not from an edit that takes no keys.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(dlg->edt_PassWord, &typed);
    EXPECT_EQ(dlg->edt_PassWord->text().toStdString(), "a");
    // The paste must be refused at the edit, not by emptying the clipboard, which belongs to the
    // user's other programs as well.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Right-pw1");
}

TEST_F(LoginDialog, PictureShowsTheTitlePasswordAndLoginButton) {
    auto dlg = Open();
    dlg->edt_PassWord->setText(QStringLiteral("secret"));
    std::string png = kit::SaveSnapshot(dlg.get(), scratch_.file("pictures"), "company_login_dialog");
    QImage img(QString::fromStdString(png));
    // Fatal, because reading pixels from a null image would tell nothing about the dialog.
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), dlg->size());
    // The blue head, the white body and the button's own colour are there.
    QPoint head = dlg->img1->mapTo(dlg.get(), QPoint(5, 5));
    // mapTo turns a point inside a child into dialog coordinates. They can be used on the picture
    // as they are, because its size was just found equal to the dialog's.
    QPoint body = dlg->img2->mapTo(dlg.get(), QPoint(5, 200));
    QPoint button = dlg->btn_Login->mapTo(dlg.get(), QPoint(5, 5));
    // Limits instead of one exact colour: little red and much blue is enough for the head, so its
    // shade may change without breaking the test.
    EXPECT_LT(QColor(img.pixel(head)).red(), 100);
    EXPECT_GT(QColor(img.pixel(head)).blue(), 150);
    EXPECT_EQ(QColor(img.pixel(body)), QColor(Qt::white));
    EXPECT_NE(QColor(img.pixel(button)), QColor(Qt::white));
}

}  // namespace
}  // namespace rostertest
