// The change of identity number dialog against the taxpayer manager: the
// person found by the old pair (typed in lower case too), a pair nobody has,
// the new number taken without the blanks around it, and the manager's
// question declined leaving everything as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/testkit/qt_modal.h"

#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/views/sheafview/nsredit/frm_nsr_change_id.h"
#include "subapp/views/sheafview/nsredit/tests/nsr_edit_fixture.h"

namespace {

using sheafview::TfrmNsrChangeID;

// Runs the number change against a real manager and database holding one saved person. SetUp saves
// that person first, then creates and initialises the dialog, and clears the messages so that each
// test sees only its own. Some tests call the exit and OK handlers directly, one sends real keys
// and clicks to prove that focus changes trigger the lookup, and the stored ZZHM shows what was
// really changed.
class NsrChangeIDTest : public nsredittest::NsrEditFixture {
protected:
    void SetUp() override {
        NsrEditFixture::SetUp();
        auto item = manager->NewNsrItem();
        item->SetXM("张三");
        item->SetZZLX("10");
        item->SetZZHM("11010119800101345X");
        item->SetGJ("156");
        auto list = manager->NewNsrItems();
        list->Add(item.get());
        ASSERT_EQ(manager->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr, false), 0);
        dialog = new TfrmNsrChangeID(manager.get());
        std::string error;
        // Starts as true, so an initialisation that never reports success fails the set-up.
        bool failed = true;
        dialog->DoFormInit(error, failed);
        ASSERT_FALSE(failed) << error;
        (*ui)->ClearShown();
    }
    void TearDown() override {
        delete dialog;
        NsrEditFixture::TearDown();
    }
    TfrmNsrChangeID* dialog = nullptr;
};

TEST_F(NsrChangeIDTest, TheCardIsPreselectedAndTheOldNumberFindsThePersonInAnyCase) {
    EXPECT_EQ(dialog->cbxZZLX_OLD->Text().toStdString(), "居民身份证");
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(dialog->focusWidget(), dialog->cbxZZLX_OLD) << "the focus starts in the first field";
    // -1 means that this type is not offered in the list at all.
    EXPECT_EQ(dialog->cbxZZLX_OLD->findText("特殊证件类型"), -1);
    // The number was saved with a capital X; the lower-case x must still match it.
    dialog->edtZZHM_OLD->setText("11010119800101345x");
    dialog->edtZZHM_OLDExit();
    EXPECT_EQ(dialog->edtXM->text().toStdString(), "张三");
    EXPECT_EQ(dialog->edtZZLX_NEW->text().toStdString(), "居民身份证");

    // Only the last character changes, from x to 8, which no saved person has.
    dialog->edtZZHM_OLD->setText("110101198001013458");
    dialog->edtZZHM_OLDExit();
    // The name found before must vanish, or the clerk would see a person who does not belong to
    // the number now typed.
    EXPECT_TRUE(dialog->edtXM->text().isEmpty());
    dialog->btnOKClick();
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|满足[原证照类型]和[原证照号码]信息的纳税人不存在。"});
}

// The clerk types the old number and leaves the field, by Tab or by a click
// in another field: the person is looked up there and then.
TEST_F(NsrChangeIDTest, LeavingTheOldNumberShowsTheFoundName) {
    dialog->show();
    QApplication::setActiveWindow(dialog);
    // Tab moves on from whichever widget has the focus, so the test waits until the first field
    // really holds it.
    ASSERT_TRUE(testkit::WaitFor([&] { return QApplication::focusWidget() == dialog->cbxZZLX_OLD; }));
    QTest::keyClick(dialog->cbxZZLX_OLD, Qt::Key_Tab);
    ASSERT_TRUE(testkit::WaitFor([&] { return QApplication::focusWidget() == dialog->edtZZHM_OLD; }));
    QTest::keyClicks(dialog->edtZZHM_OLD, QStringLiteral("11010119800101345x"));
    QTest::keyClick(dialog->edtZZHM_OLD, Qt::Key_Tab);
    // Tab goes straight from the old number to the new one, passing over the fields that show the
    // found person.
    EXPECT_EQ(QApplication::focusWidget(), dialog->edtZZHM_NEW);
    EXPECT_EQ(dialog->edtXM->text().toStdString(), "张三") << "Tab out of the old number";
    EXPECT_EQ(dialog->edtZZLX_NEW->text().toStdString(), "居民身份证");

    QTest::mouseClick(dialog->edtZZHM_OLD, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(testkit::WaitFor([&] { return QApplication::focusWidget() == dialog->edtZZHM_OLD; }));
    // The click puts the cursor near the start of the text. End moves it behind the last
    // character, so Backspace removes the x and the 8 takes its place.
    QTest::keyClick(dialog->edtZZHM_OLD, Qt::Key_End);
    QTest::keyClick(dialog->edtZZHM_OLD, Qt::Key_Backspace);
    QTest::keyClicks(dialog->edtZZHM_OLD, QStringLiteral("8"));
    QTest::mouseClick(dialog->edtZZHM_NEW, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(testkit::WaitFor([&] { return QApplication::focusWidget() == dialog->edtZZHM_NEW; }));
    EXPECT_TRUE(dialog->edtXM->text().isEmpty()) << "a click elsewhere looks the changed number up: nobody has it";
}

TEST_F(NsrChangeIDTest, TheNewNumberIsChangedWithoutTheBlanksAroundIt) {
    dialog->edtZZHM_OLD->setText("11010119800101345X");
    dialog->edtZZHM_OLDExit();
    dialog->edtZZHM_NEW->setText(" 110101199003071233 ");
    dialog->btnOKClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Shown().back(), "message|修改成功！");
    // The table holds a single person, so the query needs no condition.
    EXPECT_EQ(Scalar("SELECT ZZHM FROM NSRJCXXZB"), "110101199003071233");
}

TEST_F(NsrChangeIDTest, DecliningTheManagersQuestionChangesNothing) {
    // The exit handler is not called here, so the OK click itself has to find the person for the
    // manager's question to come up.
    dialog->edtZZHM_OLD->setText("11010119800101345X");
    // The weighted sum of the first 17 digits is 174, which leaves 9 when divided by 11 and calls
    // for the check digit 3, not 4.
    dialog->edtZZHM_NEW->setText("110101199003071234");   // a wrong check digit: the manager asks
    (*ui)->QueueAnswer(svc::kAnswerNo);
    dialog->btnOKClick();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(Shown().empty());
    // rfind with position 0 tests only the beginning, so the rest of the question's wording is
    // left open.
    EXPECT_EQ(Shown().back().rfind("question|", 0), 0u) << Shown().back();
    EXPECT_EQ(Scalar("SELECT ZZHM FROM NSRJCXXZB"), "11010119800101345X");
}

}  // namespace
