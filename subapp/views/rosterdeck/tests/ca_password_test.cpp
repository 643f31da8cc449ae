// The CA password dialog and the driver hint on the offscreen platform,
// driven modally: the viewer's and the direct question's prefill, trim and
// remember flag, an empty password refused, and their pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <functional>

#include "platform/testkit/qt_modal.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/rosterdeck/ca_password.h"
#include "subapp/views/rosterdeck/frm_no_driver.h"
#include "subapp/views/rosterdeck/frm_private_key_input.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/tests/roster_fixture.h"

namespace rostertest {
namespace {

class CAPassword : public RosterFixture {
protected:
    void SetUp() override {
        RosterFixture::SetUp();
        if (HasFatalFailure()) return;
        auto agent = globalvars::GetKjywrInfo();
        agent->SetKJYWRID(7);
        agent->SetDZBSZH("31DZBS0007");
    }
    // Runs `act` on the dialog once its modal loop has started.
    static void WhenModal(std::function<void(rosterdeck::Tfrm_PrivateKeyInput&)> act) {
        testkit::OnModal<rosterdeck::Tfrm_PrivateKeyInput>([act](rosterdeck::Tfrm_PrivateKeyInput* dlg) { act(*dlg); });
    }
    void SetRemember(const char* value) {
        globalvars::GetUserConfig()->WriteUserValue("SysConfig", rosterdeck::CARememberKey(), value);
    }
    std::string Remembered() { return globalvars::GetUserConfig()->ReadUserValue("SysConfig", rosterdeck::CARememberKey(), ""); }
};

TEST_F(CAPassword, TheViewerFillsThePasswordOnlyWhenRememberedAndTrimsWhatIsTyped) {
    struct Case {
        const char* remember;
        const char* shown;
    } cases[] = {{"1", "handed-in"}, {"0", ""}};
    auto viewer = rosterdeck::NewPasswordViewer();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("remember ") + c.remember);
        SetRemember(c.remember);
        std::string seen, account;
        bool ticked = false;
        WhenModal([&](rosterdeck::Tfrm_PrivateKeyInput& dlg) {
            seen = dlg.edtPrivateKey->text().toStdString();
            account = dlg.edtKJYWRBM->text().toStdString();
            ticked = dlg.ckPSD->isChecked();
            dlg.edtPrivateKey->setText(QStringLiteral("  typed-pw  "));
            dlg.btnOkClick();
        });
        std::string password = "handed-in";
        EXPECT_EQ(viewer->Execute(globalvars::GetKjywrInfo().get(), password), 0);
        EXPECT_EQ(seen, c.shown);
        EXPECT_EQ(account, "31DZBS0007");
        EXPECT_EQ(ticked, std::string(c.remember) == "1");
        EXPECT_EQ(password, "typed-pw");
    }
    std::string password;
    EXPECT_EQ(viewer->Execute(nullptr, password), -1);
}

TEST_F(CAPassword, TheDirectQuestionKeepsWhatIsTypedAndWritesTheRememberFlag) {
    struct Case {
        bool showRemember;
        bool tick;
        int showPasswordLeft;
        const char* flag;
    } cases[] = {{true, true, 156, "1"}, {true, false, 156, "0"}, {false, false, 67, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("show remember ") + (c.showRemember ? "on" : "off") + ", ticked " +
                     (c.tick ? "yes" : "no"));
        SetRemember("");
        bool rememberShown = true;
        int left = 0;
        std::string title;
        WhenModal([&](rosterdeck::Tfrm_PrivateKeyInput& dlg) {
            rememberShown = dlg.ckPSD->isVisibleTo(&dlg);
            left = dlg.ckShowPsd->x();
            title = dlg.SysTitle().toStdString();
            dlg.ckPSD->setChecked(c.tick);
            dlg.edtPrivateKey->setText(QStringLiteral(" pw with blanks "));
            dlg.btnOkClick();
        });
        std::string password;
        EXPECT_TRUE(rosterdeck::AskCAPassword(password, "31DZBS0007", c.showRemember, false, "确认密码"));
        EXPECT_EQ(password, " pw with blanks ");
        EXPECT_EQ(rememberShown, c.showRemember);
        EXPECT_EQ(left, c.showPasswordLeft);
        EXPECT_EQ(title, "确认密码");
        EXPECT_EQ(Remembered(), c.flag);
    }
}

TEST_F(CAPassword, AnEmptyPasswordIsRefusedAndCancelGivesNothing) {
    bool stayed = false;
    WhenModal([&](rosterdeck::Tfrm_PrivateKeyInput& dlg) {
        dlg.btnOkClick();
        stayed = dlg.isVisible();
        dlg.btnCancelClick();
    });
    std::string password = "unchanged";
    EXPECT_FALSE(rosterdeck::AskCAPassword(password, "31DZBS0007", true, false, ""));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(password, "unchanged");
    EXPECT_EQ(Messages(), std::vector<std::string>{"请输入CA密码。"});
    EXPECT_EQ(Remembered(), "");
}

TEST_F(CAPassword, ThePasswordEditTakesNoPaste) {
    rosterdeck::Tfrm_PrivateKeyInput dlg;
    dlg.show();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(dlg.edtPrivateKey, &paste);
    EXPECT_EQ(dlg.edtPrivateKey->text().toStdString(), "");
}

TEST_F(CAPassword, TheDriverHintOpensOnItsButtonAndEnterClosesIt) {
    bool focused = false, closedByEnter = false;
    testkit::OnModal<rosterdeck::Tfrm_NoDriver>([&](rosterdeck::Tfrm_NoDriver* dlg) {
        // The field that has the focus once the window is active.
        QWidget* field = dlg->focusWidget();
        focused = field == dlg->btnSaveSBMS;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field ? field : dlg, &enter);
        closedByEnter = !dlg->isVisible();
        // Still open after Enter: close it so the test ends.
        if (dlg->isVisible()) dlg->btnSaveSBMSClick();
    });
    EXPECT_TRUE(rosterdeck::ShowNoDriverHint());
    EXPECT_TRUE(focused);
    EXPECT_TRUE(closedByEnter);
}

TEST_F(CAPassword, PicturesShowThePasswordDialogAndTheDriverHint) {
    rosterdeck::Tfrm_PrivateKeyInput dlg;
    dlg.edtKJYWRBM->setText(QStringLiteral("31DZBS0007"));
    dlg.show();
    dlg.edtPrivateKey->setText(QStringLiteral("secret"));
    QImage img(QString::fromStdString(kit::SaveSnapshot(&dlg, scratch_.file("pictures"), "ca_password")));
    ASSERT_FALSE(img.isNull());
    // The hint picture's blue disc is drawn beside the password.
    QPoint hint = dlg.LumaskinImage1->mapTo(&dlg, QPoint(10, 10));
    EXPECT_GT(QColor(img.pixel(hint)).blue(), 150);

    rosterdeck::Tfrm_NoDriver hintDlg;
    hintDlg.show();
    QImage hintImg(QString::fromStdString(kit::SaveSnapshot(&hintDlg, scratch_.file("pictures"), "ca_no_driver")));
    ASSERT_FALSE(hintImg.isNull());
    EXPECT_EQ(hintImg.size(), hintDlg.size());
}

}  // namespace
}  // namespace rostertest
