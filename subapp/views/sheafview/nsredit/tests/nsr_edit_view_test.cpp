// The taxpayer edit form against the started services: a field that fails
// its check shows the person's message as its hint and nothing is saved; the
// close question; the add of a person already recorded saved as an update
// of that person; the other kind's person refused; dates emptied by hand;
// the domestic defaults; a person waiting for feedback read-only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <functional>

#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/intelligent_search.h"
#include "subapp/views/sheafview/nsredit/frm_nsr_edit_view.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_view.h"
#include "subapp/views/sheafview/nsredit/tests/nsr_edit_fixture.h"

namespace {

using sheafview::TfrmNsrEditView;

// Drives the taxpayer edit form through its public controls and handlers and checks the outcome in
// the controls, in the working item, in the database rows and in the list of messages shown. A
// test may first record a person through the manager, then opens the form, queues the answers the
// coming questions will take, and saves or closes. Answers must be queued before the call that
// asks, since the question is answered inside that call. The form pointer is shared with the
// teardown, so a test that opens a second form deletes the first itself.
constexpr char kGoodID[] = "110101199003071233";
// Weighted sum of the first 17 digits is 224, and 224 mod 11 is 4, which calls for check digit 8.
// The number is valid and differs from kGoodID, so the two stand for two persons.
constexpr char kOtherID[] = "110101198506152348";
// Shares its first 17 digits with kGoodID. Their weighted sum is 174, and 174 mod 11 is 9, which
// calls for check digit 3; the final 4 fails.
constexpr char kWrongCheckDigit[] = "110101199003071234";

// Runs the event loop until the condition holds or the time is up. A condition true at the start
// returns without handling any event.
bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met in the last round of events still counts.
    return done();
}

class NsrEditViewTest : public nsredittest::NsrEditFixture {
protected:
    void TearDown() override {
        // The form goes before the fixture is torn down, because it works on the fixture's
        // services. Deleting null does nothing, so tests that already deleted their form need only
        // have reset the pointer.
        delete form;
        form = nullptr;
        NsrEditFixture::TearDown();
    }
    // A shown form whose data is on screen (the timer has run).
    TfrmNsrEditView* Open(int mode, svc::INsrItem* item, bool foreign) {
        // Overwrites the pointer without deleting an earlier form; a caller that opens twice must
        // delete the first one before.
        form = new TfrmNsrEditView(mode, item, foreign);
        form->show();
        // Texts set before the data has loaded could be overwritten by it, so the form is handed
        // out after the load.
        EXPECT_TRUE(WaitFor([this] { return !form->Snapshot().isEmpty(); }));
        return form;
    }
    // A person saved through the manager, as the list would hold it.
    svc::Ref<svc::INsrItem> Recorded(const std::string& name, const std::string& zzlx, const std::string& zzhm,
                                     bool foreign) {
        auto item = manager->NewNsrItem();
        item->SetXM(name);
        item->SetZZLX(zzlx);
        item->SetZZHM(zzhm);
        item->SetGJ("156");
        item->SetXB(1);
        item->SetSFGY(true);
        item->SetSFJWRY(foreign);
        item->SetLXDH("13800000000");
        // The manager saves lists, so the single person is wrapped in one. The messages of this
        // save are cleared afterwards, and a test then sees just what its own form shows.
        auto list = manager->NewNsrItems();
        list->Add(item.get());
        EXPECT_EQ(manager->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr, false), 0)
            << manager->GetLastError()->GetErrorMsg();
        (*ui)->ClearShown();
        return item;
    }
    // The count comes back as text, so it is compared with "0" or "1" rather than with a number.
    std::string Rows() { return Scalar("SELECT COUNT(*) FROM NSRJCXXZB"); }

    TfrmNsrEditView* form = nullptr;
};

TEST_F(NsrEditViewTest, AddingDomesticShowsTheCardAndChinaAndSavesTheNewPerson) {
    Open(sheafview::kNsrEditAdd, nullptr, false);
    EXPECT_EQ(form->windowTitle().toStdString(), "境内人员信息");
    EXPECT_EQ(form->focusWidget(), form->edtEdtXM) << "the focus starts in the name";
    EXPECT_EQ(form->cbbEdtZZLX->Text().toStdString(), "居民身份证");
    EXPECT_FALSE(form->cbbEdtXB->isEnabled()) << "sex follows from the card";
    EXPECT_FALSE(form->dtpEdtCSNY->isEnabled());
    EXPECT_TRUE(form->pnlJNWZSXX->isHidden());
    form->edtEdtXM->setText("张三");
    form->edtEdtZZHM->setText(kGoodID);
    // Setting the text moves no focus, so the leave handler that checks the number and derives
    // from it is called directly.
    form->onITSEditExit(form->edtEdtZZHM);
    EXPECT_TRUE(form->edtEdtZZHM->CustomedHintText().isEmpty()) << form->edtEdtZZHM->CustomedHintText().toStdString();
    // Digits 7 to 14 of the number are 19900307, hence 7 March 1990.
    EXPECT_EQ(form->dtpEdtCSNY->Date(), QDate(1990, 3, 7)) << "birth date derived from the number";
    form->edtEdtLXDH->setText("13912345678");
    form->btnSaveClick();
    EXPECT_EQ(form->result(), sheafview::kNsrEditSaved);
    EXPECT_EQ(Rows(), "1");
    // The test never enters a country; 156 is the domestic default reaching the database.
    EXPECT_EQ(Scalar("SELECT GJ FROM NSRJCXXZB"), "156");
    EXPECT_EQ(Scalar("SELECT XM FROM NSRJCXXZB"), "张三");
    // After a save the form must not ask about unsaved changes when it closes.
    EXPECT_FALSE(form->CloseCheckArmed());
}

TEST_F(NsrEditViewTest, WrongCheckDigitShowsThePersonsMessageAtTheFieldAndSavesNothing) {
    Open(sheafview::kNsrEditAdd, nullptr, false);
    form->edtEdtXM->setText("李四");
    form->edtEdtLXDH->setText("13912345678");
    form->edtEdtZZHM->setText(kWrongCheckDigit);
    form->onITSEditExit(form->edtEdtZZHM);
    const std::string hint = form->edtEdtZZHM->CustomedHintText().toStdString();
    EXPECT_EQ(hint, "您输入的[证件号码]无法通过有效性校验，请检查是否输入正确。");
    // The hint is the working item's own last error, not a text the form makes up, so the two must
    // be equal.
    EXPECT_EQ(hint, form->WorkingItem()->GetLastError()->GetErrorMsg());

    // The save has to check the number again by itself; a hint already on screen must not let the
    // wrong number through.
    form->btnSaveClick();
    EXPECT_TRUE(form->isVisible()) << "the form stays open";
    EXPECT_EQ(Rows(), "0");
    EXPECT_FALSE(form->edtEdtZZHM->CustomedHintText().isEmpty());

    // Corrected and left again, the hint goes.
    form->edtEdtZZHM->setText(kGoodID);
    // The hint is dropped by the check on leaving the field, so the handler must run again after
    // the correction.
    form->onITSEditExit(form->edtEdtZZHM);
    EXPECT_TRUE(form->edtEdtZZHM->CustomedHintText().isEmpty());
}

TEST_F(NsrEditViewTest, ARefusedSaveSaysWhyAndTakesTheClerkToTheField) {
    Open(sheafview::kNsrEditAdd, nullptr, false);
    form->edtEdtXM->setText(QStringLiteral("李四"));   // a name comes through the input method
    // Real key strokes and a real click are used here, so focus changes and leave events happen as
    // they do for a clerk.
    QTest::keyClicks(form->edtEdtLXDH, QStringLiteral("13912345678"));
    QTest::keyClicks(form->edtEdtZZHM, QString::fromLatin1(kWrongCheckDigit));
    // Moves the focus away from the number first. Without this, finding it in the number field at
    // the end would prove nothing about the refused save.
    form->edtEdtXM->setFocus();
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible()) << "the form stays open";
    EXPECT_EQ(Rows(), "0");
    // Comparing the whole list also shows that the refusal is told once: a second message would
    // make the vectors differ.
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|您输入的[证件号码]无法通过有效性校验，请检查是否输入正确。"});
    EXPECT_EQ(form->focusWidget(), form->edtEdtZZHM) << "the focus is in the field to correct";
}

TEST_F(NsrEditViewTest, ClosingWithUnsavedChangesAsksOnceAndCancelKeepsTheForm) {
    Open(sheafview::kNsrEditAdd, nullptr, false);
    // The close check compares against the loaded state, so defaults filled in by the form itself
    // must not count as changes.
    form->reject();   // nothing changed: closes without a question
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Shown().empty());

    // The first form has closed; the second half needs a new one, and the old must be deleted
    // before the pointer is reused.
    delete form;
    form = nullptr;
    Open(sheafview::kNsrEditAdd, nullptr, false);
    form->edtEdtXM->setText("王五");
    (*ui)->QueueAnswer(3);   // 取消
    form->reject();
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(Shown().size(), 1u);
    // A recorded choice reads kind, title, text, buttons and answer, separated by bars. The last 3
    // is the queued answer, the third button.
    EXPECT_EQ(Shown()[0], "choice|提示消息|您的数据尚未保存,是否保存?|保存;不保存;取消|3");
    // The name is still unsaved, yet the same change is not asked about twice; the count of one
    // below proves it.
    form->reject();   // no further change: closes without asking again
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Rows(), "0");
}

TEST_F(NsrEditViewTest, AQuestionClosedWithoutAnAnswerKeepsTheChanges) {
    Open(sheafview::kNsrEditAdd, nullptr, false);
    form->edtEdtXM->setText("王五");
    (*ui)->QueueAnswer(0);   // the box closed by its title bar or Escape
    form->reject();
    // Answer 0 is none of the three buttons and must act like cancel, neither saving nor throwing
    // the text away.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->edtEdtXM->text().toStdString(), "王五");
    (*ui)->QueueAnswer(2);   // 不保存
    // The name is changed again so that the close question has a new change to ask about; the
    // queued 2 then answers it.
    form->edtEdtXM->setText("王五五");
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Rows(), "0");
}

TEST_F(NsrEditViewTest, ChoosingSaveInTheCloseQuestionSavesAndClosesAsSaved) {
    Open(sheafview::kNsrEditAdd, nullptr, false);
    form->edtEdtXM->setText("赵六");
    // The leave handler is not called here, so the save started by the close question has to read
    // and check the number on its own.
    form->edtEdtZZHM->setText(kOtherID);
    form->edtEdtLXDH->setText("13912345678");
    (*ui)->QueueAnswer(1);   // 保存
    form->reject();
    EXPECT_FALSE(form->isVisible());
    // Closing through the question must report the same result as the save button, since callers
    // tell from it whether a person was saved.
    EXPECT_EQ(form->result(), sheafview::kNsrEditSaved);
    EXPECT_EQ(Rows(), "1");
}

TEST_F(NsrEditViewTest, AddingAPersonAlreadyRecordedUpdatesThatPersonInsteadOfInserting) {
    auto existing = Recorded("钱七", "10", kGoodID, false);
    // The key is read before the form opens, so the comparison at the end can show that the row
    // was kept and not deleted and written anew.
    const std::string nsrid = Scalar("SELECT NSRID FROM NSRJCXXZB");
    Open(sheafview::kNsrEditAdd, nullptr, false);
    form->edtEdtXM->setText("钱七");
    form->edtEdtZZHM->setText(kGoodID);
    form->edtEdtLXDH->setText("13700000000");
    (*ui)->QueueAnswer(svc::kAnswerYes);   // the manager's question about the existing person
    form->btnSaveClick();
    ASSERT_FALSE(Shown().empty()) << "no question before the update";
    // The first message must be the question itself; its trailing 6 is the queued yes answer.
    EXPECT_EQ(Shown().front(), std::string("question|人员[姓名: 钱七 证照类型: 居民身份证 证照号码: ") + kGoodID +
                                   "]已经存在，是否更新该人员信息？|6");
    // Position 0 means the parameters begin with the update type, although the form was opened for
    // adding.
    EXPECT_EQ(form->SaveParams().find("SAVETYPE=UPDATE;"), 0u) << form->SaveParams();
    EXPECT_EQ(form->result(), sheafview::kNsrEditSaved);
    EXPECT_EQ(Rows(), "1") << "no second row for the same person";
    EXPECT_EQ(Scalar("SELECT NSRID FROM NSRJCXXZB"), nsrid);
    // The phone started as 13800000000 in the recorded person, so the new value shows that the
    // update really wrote the typed data.
    EXPECT_EQ(Scalar("SELECT LXDH FROM NSRJCXXZB"), "13700000000");
}

// A new person typed under the document another person holds: the clerk
// is asked first; 否 leaves that person as he was, 是 updates him under the
// new name with the rename's log line.
TEST_F(NsrEditViewTest, AddingUnderAnotherPersonsDocumentAsksAndUpdatesOnlyOnYes) {
    // The answer given, then the name and address expected in the database and whether the form
    // counts as saved.
    struct Case {
        int answer;
        const char* name;
        const char* address;
        bool saved;
    } cases[] = {{svc::kAnswerNo, "张三丰", "", false}, {svc::kAnswerYes, "李四", "北京市海淀区1号", true}};
    // Recorded once for both rounds. The no answer therefore has to come first: it must leave the
    // row untouched, and the yes answer then renames that same row.
    auto holder = Recorded("张三丰", "10", kGoodID, false);
    for (const auto& c : cases) {
        // Names the answer in any failure, since both rounds run the same lines.
        SCOPED_TRACE(c.answer);
        // Counted anew in each round, so log lines written earlier, by the holder's insert or the
        // round before, do not disturb the comparison.
        const std::string logged = Scalar("SELECT COUNT(*) FROM RZB");
        (*ui)->ClearShown();
        Open(sheafview::kNsrEditAdd, nullptr, false);
        form->edtEdtXM->setText("李四");
        form->edtEdtZZHM->setText(kGoodID);
        form->edtEdtLXDH->setText("13700000000");
        form->edtEdtLXDZ->setText("北京市海淀区1号");
        (*ui)->QueueAnswer(c.answer);
        form->btnSaveClick();
        const auto shown = Shown();
        ASSERT_FALSE(shown.empty());
        // The question, with the clerk's answer.
        EXPECT_EQ(shown.front(), std::string("question|人员[姓名: 李四 证照类型: 居民身份证 证照号码: ") + kGoodID +
                                     "]已经存在，是否更新该人员信息？|" + std::to_string(c.answer));
        EXPECT_EQ(form->result() == sheafview::kNsrEditSaved, c.saved);
        EXPECT_EQ(form->isVisible(), !c.saved) << "否 keeps the form with what the clerk typed";
        EXPECT_EQ(Rows(), "1");
        EXPECT_EQ(Scalar("SELECT XM FROM NSRJCXXZB"), c.name);
        // An address never filled in may be null in the database; it is read as an empty text to
        // match the expected value.
        EXPECT_EQ(Scalar("SELECT IFNULL(LXDZ, '') FROM NSRJCXXZB"), c.address);
        if (c.saved) {
            EXPECT_EQ(std::stoi(Scalar("SELECT COUNT(*) FROM RZB")), std::stoi(logged) + 1);
            // The highest RZID is the newest line. It names the person by the old name and the
            // document, then gives the new name.
            EXPECT_EQ(Scalar("SELECT CZNR FROM RZB ORDER BY RZID DESC LIMIT 1"),
                      std::string("纳税人：【张三丰】（居民身份证-") + kGoodID + "）的姓名改为【李四】");
        } else {
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RZB"), logged);
        }
        // The next round opens its own form, so this one is deleted here and not left to the
        // teardown.
        delete form;
        form = nullptr;
    }
}

TEST_F(NsrEditViewTest, AddingAForeignPersonWhomTheDomesticListHoldsIsRefused) {
    Recorded("孙八", "227", "E12345678", false);
    auto cond = manager->GetQueryCondition();
    Open(sheafview::kNsrEditAdd, nullptr, true);
    EXPECT_EQ(form->windowTitle().toStdString(), "境外人员信息");
    EXPECT_EQ(form->cbbEdtSFWZS->Text().toStdString(), "－请选择－");
    // The view is read first and the type and number are then set on the working item directly. In
    // the other order, reading the view would overwrite them with the empty fields.
    form->GetDataFromView();
    form->WorkingItem()->SetZZLX("227");
    form->WorkingItem()->SetZZHM("E12345678");
    EXPECT_FALSE(form->CheckData());
    auto shown = Shown();
    ASSERT_FALSE(shown.empty());
    // The refusal depends on the recorded person being domestic while the form is open for a
    // foreign one; the same document alone leads to an update question instead.
    EXPECT_EQ(shown.back(), "message|纳税人[证照类型：中国护照 证照号码：E12345678]已存在，为境内人员，请至境内人员界面更新人员信息。");
    EXPECT_EQ(Rows(), "1");
}

TEST_F(NsrEditViewTest, ADateEmptiedByHandIsReadBackAsNoDate) {
    auto person = Recorded("周九", "10", kGoodID, false);
    // Set on the object after it was saved, so the date reaches the form through the person handed
    // to it and not through the database.
    person->SetRZSGRQ(sheafview::nsredit::FromQDate(QDate(2020, 5, 1)));
    Open(sheafview::kNsrEditModify, person.get(), false);
    EXPECT_EQ(form->dtpEdtRZRQ->Date(), QDate(2020, 5, 1));
    // Emptied in the box, never left: the calendar still holds the old day.
    form->dtpEdtRZRQ->EditControl()->setText(QString());
    // Setting a line edit's text resets its modified flag, whereas typing sets it. The flag is set
    // by hand so the box looks edited by the clerk.
    form->dtpEdtRZRQ->EditControl()->setModified(true);
    form->GetDataFromView();
    EXPECT_TRUE(sheafview::nsredit::IsEmptyDate(form->WorkingItem()->GetRZSGRQ()));
}

TEST_F(NsrEditViewTest, ThePromptLineLeadsTheCountryListAndChoosingItClearsTheCountry) {
    Open(sheafview::kNsrEditAdd, nullptr, true);
    const QStringList countries = sheafview::nsredit::ListLines(svcbase::GetGJDQCodeDict()->GetShortNameList());
    ASSERT_FALSE(countries.isEmpty());
    // A real country is chosen first; otherwise an empty field at the end would not show that the
    // prompt line cleared it.
    form->cbbEdtGJ->SetText(countries.back());
    QTest::mouseClick(form->cbbEdtGJ, Qt::LeftButton);
    viewfw::Tfrm_IntelligentSearchPop* pop = form->cbbEdtGJ->Popup();
    ASSERT_TRUE(WaitFor([pop] { return pop->isVisible(); }));
    // With the search text emptied, the list holds the prompt and every country, hence one row
    // more than the dictionary's list.
    pop->Edit->clear();
    ASSERT_FALSE(pop->Rows().isEmpty());
    EXPECT_EQ(pop->Rows().front().toStdString(), "－请选择－");
    EXPECT_EQ(pop->Rows().size(), countries.size() + 1);
    pop->lstListView->setCurrentRow(0);
    // Return in the search box takes the current row, which the line before set to the prompt.
    QTest::keyClick(pop->Edit, Qt::Key_Return);
    EXPECT_TRUE(form->cbbEdtGJ->Text().isEmpty()) << form->cbbEdtGJ->Text().toStdString();
    form->GetDataFromView();
    // The cleared box must also reach the working item as no country, not as the prompt's text.
    EXPECT_EQ(form->WorkingItem()->GetGJ(), "");
}

TEST_F(NsrEditViewTest, APersonWaitingForFeedbackOpensReadOnly) {
    auto person = Recorded("吴十", "10", kGoodID, false);
    // The state is set on the object handed to the form; the saved row is not changed.
    person->SetSBZT(1);
    Open(sheafview::kNsrEditModify, person.get(), false);
    EXPECT_FALSE(form->btnSave->isEnabled());
    EXPECT_FALSE(form->edtEdtXM->isEnabled());
    EXPECT_FALSE(form->edtEdtLXDH->isEnabled());
}

TEST_F(NsrEditViewTest, VerificationStateLocksNameAndDocument) {
    // The verification state, and whether the name and the document fields may still be edited in
    // it.
    struct Case {
        int rzzt;
        bool name, document;
    };
    // State 0 leaves both open, 1 and 3 lock the document and keep the name open, and 2 locks
    // both. The document covers type and number, which are checked separately below.
    for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, false}, Case{3, true, false}}) {
        auto person = manager->NewNsrItem();
        person->SetXM("郑一");
        person->SetZZLX("10");
        person->SetZZHM(kGoodID);
        person->SetRZZT(c.rzzt);
        Open(sheafview::kNsrEditModify, person.get(), false);
        EXPECT_EQ(form->edtEdtXM->isEnabled(), c.name) << c.rzzt;
        EXPECT_EQ(form->edtEdtZZHM->isEnabled(), c.document) << c.rzzt;
        EXPECT_EQ(form->cbbEdtZZLX->isEnabled(), c.document) << c.rzzt;
        delete form;
        form = nullptr;
    }
}

TEST_F(NsrEditViewTest, OnlyEveryEighthWheelMessageScrolls) {
    Open(sheafview::kNsrEditAdd, nullptr, true);
    // Low enough that the content may exceed the window; the events that follow let the scroll
    // range settle before it is used.
    form->resize(860, 300);
    QApplication::processEvents();
    form->scrlbarRYXX->setValue(0);
    // Seven messages are counted but move nothing; the eighth moves the bar by 24, or to its
    // maximum when that is less.
    for (int i = 0; i < 7; ++i) form->FormMouseWheel(-120);
    EXPECT_EQ(form->scrlbarRYXX->value(), 0);
    form->FormMouseWheel(-120);
    EXPECT_EQ(form->scrlbarRYXX->value(), std::min(24, form->scrlbarRYXX->maximum()));
}

TEST_F(NsrEditViewTest, AForeignPersonsPicturesShowTheNoteUntilOneIsRecorded) {
    // Written before the form opens, because the picture panel depends on this setting; the assert
    // stops the test if the setting did not take effect.
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "IsCqwjr", "1");
    ASSERT_TRUE(globalvars::GetSysConfig()->GetIsCqwjr());
    auto person = manager->NewNsrItem();
    person->SetXM("JOHN SMITH");
    person->SetZZLX("208");
    person->SetZZHM("P1234567");
    person->SetSFJWRY(true);
    Open(sheafview::kNsrEditModify, person.get(), true);
    EXPECT_FALSE(form->pnlZJXX->isHidden());
    EXPECT_EQ(form->pgZJXX->currentWidget(), form->pnlZJXX1);
    EXPECT_EQ(form->btnAdd1->Caption().toStdString(), "添加附件");

    // A recorded picture: the list with "添加" and a "查看" link that
    // reports a file gone from the disk.
    auto certs = svcbase::GetCqwjrPzxxManager();
    auto picture = certs->NewPzxxItem();
    picture->SetFileName("passport.png");
    // The file is never created, so the path is good for the list but leads to no file when the
    // link is clicked.
    picture->SetFilePath(dir.file("gone.png"));
    picture->SetFileSize("1.00kb");
    // The picture is added to the record behind the form's back, so the panel and the list have to
    // be brought up to date by the two calls that follow.
    form->CertificateRecord()->GetPzxxItems()->AddPzxx(picture.get());
    form->ShowZJXXPanel();
    form->RefreshZJXXList();
    EXPECT_EQ(form->pgZJXX->currentWidget(), form->pnlZJXX2);
    EXPECT_EQ(form->vstZJXX->item(0, 4)->text().toStdString(), "查看");
    form->vstZJXXClick(0, 1);   // outside the link column: nothing
    EXPECT_TRUE(Shown().empty());
    form->vstZJXXClick(0, 4);
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|文件不存在。"});
}

TEST_F(NsrEditViewTest, PicturesAreRefusedForAChineseNameOrAnAbnormalPerson) {
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "IsCqwjr", "1");
    Open(sheafview::kNsrEditAdd, nullptr, true);
    form->edtEdtXM->setText("约翰");
    form->edtEdtZZHM->setText("P1234567");
    EXPECT_FALSE(form->CheckDataBeforeUpload());
    // With a Latin name the first check passes, so the next refusal can come from the person's
    // state alone.
    form->edtEdtXM->setText("JOHN");
    form->btnFZCClick();
    EXPECT_FALSE(form->CheckDataBeforeUpload());
    // Two messages in this order show that each call stopped at its own fault and said nothing
    // more.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message|纳税人[姓名]不能包含中文，请修改。",
                                                 "message|纳税人[人员状态]不能为非正常。"}));
}

TEST_F(NsrEditViewTest, MissingPhoneReminderShowsUntilNotAgainIsTicked) {
    auto info = globalvars::GetSubAppInfo();
    info->WriteSysConfig("SysConfig", "NoPhoneHint", "1");
    // With this setting at 0 a missing phone does not refuse the save; both saves below succeed
    // and the reminder is all that is left to see.
    info->WriteSysConfig("SysConfig", "CheckLXDH", "0");
    const std::string tip = "tip|提示|手机号码未填写，请在10月31日前补全。|不再提醒|";
    // Two different persons, because adding the same one again would bring up the question about
    // an existing person.
    for (const char* id : {kGoodID, kOtherID}) {
        Open(sheafview::kNsrEditAdd, nullptr, false);
        // Compares pointers, which works because the loop variable holds the very address of one
        // of the two arrays.
        form->edtEdtXM->setText(id == kGoodID ? "冯二" : "陈三");
        form->edtEdtZZHM->setText(id);
        (*ui)->QueueAnswer(id == kGoodID ? 1 : 0);   // the first time "不再提醒" is ticked
        form->btnSaveClick();
        EXPECT_EQ(form->result(), sheafview::kNsrEditSaved) << id;
        delete form;
        form = nullptr;
    }
    // Other messages may be shown during the saves, so just the reminders are picked out by their
    // prefix.
    std::vector<std::string> tips;
    for (const auto& line : Shown())
        if (line.rfind("tip|", 0) == 0) tips.push_back(line);
    EXPECT_EQ(tips, std::vector<std::string>{tip + "1"}) << "asked once, then no more for this agent";
    EXPECT_EQ(Rows(), "2");
}

TEST_F(NsrEditViewTest, RenamingAPersonWritesOneBusinessLogLine) {
    auto person = Recorded("褚四", "10", kGoodID, false);
    const std::string before = Scalar("SELECT COUNT(*) FROM RZB");
    Open(sheafview::kNsrEditModify, person.get(), false);
    form->edtEdtXM->setText("褚思");
    form->btnSaveClick();
    ASSERT_EQ(form->result(), sheafview::kNsrEditSaved);
    // The caller's object is updated by the save as well, so a list that holds it shows the new
    // name without reading again.
    EXPECT_EQ(person->GetXM(), "褚思") << "the list's person takes the saved values";
    EXPECT_EQ(std::stoi(Scalar("SELECT COUNT(*) FROM RZB")), std::stoi(before) + 1);
    EXPECT_EQ(Scalar("SELECT CZNR FROM RZB ORDER BY RZID DESC LIMIT 1"),
              std::string("纳税人：【褚四】（居民身份证-") + kGoodID + "）的姓名改为【褚思】");
}

TEST_F(NsrEditViewTest, AForeignPersonsDomicilePanelOpensOnlyWithNoDomicile) {
    Open(sheafview::kNsrEditAdd, nullptr, true);
    EXPECT_EQ(form->cbbEdtZZLX->Text().toStdString(), "－请选择－");
    EXPECT_FALSE(form->pnlJNWZSXX->isHidden());
    EXPECT_FALSE(form->edtEdtJWNSRSBH->isEnabled());
    EXPECT_FALSE(form->cbbEdtZFD->isEnabled());
    EXPECT_TRUE(form->cbbEdtSFWZS->isEnabled());
    form->cbbEdtSFWZS->SetText("无");
    // The change handlers are called directly, so the test does not rest on a signal being sent
    // when the text is set.
    form->cbbEdtSFWZSChange();
    EXPECT_TRUE(form->edtEdtJWNSRSBH->isEnabled());
    EXPECT_FALSE(form->cbbEdtJWZFDGJ->isEnabled()) << "paid at home: no foreign payment country";
    // The second entry stands for payment abroad, which opens the country of payment; with the
    // first it stays locked.
    form->cbbEdtZFD->setCurrentIndex(1);
    form->cbbEdtZFDChange();
    EXPECT_TRUE(form->cbbEdtJWZFDGJ->isEnabled());
    form->edtEdtRZQX->setText("abc");
    form->GetDataFromView();
    // A term that is no number is read as 0 and does not keep its old value or stop the reading.
    EXPECT_EQ(form->WorkingItem()->GetRZQX(), 0);
    EXPECT_EQ(form->WorkingItem()->GetSFWZS(), 1);
    EXPECT_TRUE(form->WorkingItem()->GetSFJWRY());
    EXPECT_FALSE(TfrmNsrEditView::RZQXKeyAllowed(QChar('a')));
    EXPECT_TRUE(TfrmNsrEditView::RZQXKeyAllowed(QChar('7')));
    // Character code 22 is refused for the term but allowed for the postcode, so the two key
    // filters must not be merged.
    EXPECT_FALSE(TfrmNsrEditView::RZQXKeyAllowed(QChar(22)));
    EXPECT_TRUE(TfrmNsrEditView::PostcodeKeyAllowed(QChar(22)));
}

TEST_F(NsrEditViewTest, ChangingTypeAndNumberTellsTheManagerTheNumberChanged) {
    auto person = Recorded("卫五", "10", kGoodID, false);
    Open(sheafview::kNsrEditModify, person.get(), false);
    form->cbbEdtZZLX->SetText("中国护照");
    form->edtEdtZZHM->setText("E98765432");
    // Carries the new type and number into the working item, which the check then compares;
    // without it the change would go unnoticed.
    form->GetDataFromView();
    // The result does not matter here. The call is made because it builds the save parameters
    // examined next.
    form->CheckData();
    EXPECT_NE(form->SaveParams().find("COL_USERCHANGE=ZZHM;"), std::string::npos) << form->SaveParams();
    EXPECT_NE(form->SaveParams().find("SAVETYPE=UPDATE;"), std::string::npos);
}

TEST_F(NsrEditViewTest, ReturnSavesAsTheSaveButtonDoes) {
    Open(sheafview::kNsrEditAdd, nullptr, false);
    form->edtEdtXM->setText("蒋六");
    form->edtEdtZZHM->setText(kGoodID);
    form->edtEdtLXDH->setText("13912345678");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    // The event is delivered before the call returns, so the save is over by the next line, and
    // the event can live on the stack.
    QApplication::sendEvent(form->edtEdtLXDH, &enter);
    EXPECT_EQ(form->result(), sheafview::kNsrEditSaved);
    EXPECT_EQ(Rows(), "1");
}

TEST_F(NsrEditViewTest, ShareholderNoForcesAngelNoAndZeroInvestment) {
    Open(sheafview::kNsrEditAdd, nullptr, false);
    form->cbbEdtSFGD->SetText("否");
    form->cbbEdtSFGDChange();
    // Choosing no writes values into the two dependent fields as well as locking them, so an
    // earlier entry cannot be saved by mistake.
    EXPECT_EQ(form->cbbEdtSFTSTZR->Text().toStdString(), "否");
    EXPECT_EQ(form->edtEdtGRGBZE->text().toStdString(), "0");
    EXPECT_FALSE(form->cbbEdtSFTSTZR->isEnabled());
    EXPECT_FALSE(form->edtEdtGRGBZE->isEnabled());
    // Going back to yes must open both fields again, or the clerk could not correct a wrong
    // choice.
    form->cbbEdtSFGD->SetText("是");
    form->cbbEdtSFGDChange();
    EXPECT_TRUE(form->cbbEdtSFTSTZR->isEnabled());
    EXPECT_TRUE(form->edtEdtGRGBZE->isEnabled());
}

}  // namespace
