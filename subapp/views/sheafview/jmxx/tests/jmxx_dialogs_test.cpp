// The reduction view's dialogs, offscreen: the entry editor's rows, checks,
// save and its question on leaving, the five-row limit, the read-only
// locked month; the treaty editor's derived matter and its failed save;
// the batch dialog's checks and callback, its arrow and a press beside
// its list.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "subapp/views/sheafview/jmxx/jmsx_batch_mod.h"
#include "subapp/views/sheafview/jmxx/jmsx_edit.h"
#include "subapp/views/sheafview/jmxx/ssxd_edit.h"
#include "subapp/views/sheafview/jmxx/tests/jmxx_view_fixture.h"

namespace {

using jmxxtest::JmxxViewTest;
using jmxxtest::WaitFor;
using sheafview::Tfrm_JMSXEdit;

// Two persons with one wage row each, 100 for P1 and 60 for P2, give the view two reduction
// records without details. Each test opens the view itself, so it can still add income or lock the
// month before the view loads.
class JmxxDialogsTest : public JmxxViewTest {
protected:
    void SetUp() override {
        JmxxViewTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone; without this check
        // the inserts below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        AddPerson("P1", "110101199001011237", "张三");
        AddPerson("P2", "110101199002021230", "李四");
        ReloadPersons();
        // The amounts matter later: P1's details have to add up to exactly 100, and P2 is the
        // record that the next button leads to.
        Income("ZCGZXJMXB", "", "P1", "0101", "100");
        Income("ZCGZXJMXB", "", "P2", "0101", "60");
    }
    // The entry editor of the view's first (or given) row, prepared.
    std::unique_ptr<Tfrm_JMSXEdit> Editor(int row = 0) {
        // The editor receives nothing but the view, so the row it starts on has to be focused and
        // selected before it is built and prepared.
        view->VSTJMSX->SetFocusedNode(view->VSTJMSX->VisibleRow(row));
        view->VSTJMSX->SetSelected(view->VSTJMSX->VisibleRow(row), true);
        auto editor = std::make_unique<Tfrm_JMSXEdit>(view);
        editor->Prepare();
        return editor;
    }
    // Types a row's three fields as if they had been loaded. The change handlers are detached
    // meanwhile because setText would otherwise run the matter search; they must be attached again
    // for later input. The row counts from 0, while the messages count from 1. IsModified still
    // notices the new text.
    void Fill(Tfrm_JMSXEdit& e, int row, const char* matter, const char* nature, const char* amount) {
        e.DetachChangeHandlers();
        e.edtJMSX[row]->setText(QString::fromUtf8(matter));
        e.edtJMXZ[row]->setText(QString::fromUtf8(nature));
        e.edtJMSE[row]->setText(QString::fromUtf8(amount));
        e.AttachChangeHandlers();
    }
};

// Income without details still opens as one blank row, so there is something to type into. P1 is
// the first of two records, hence no previous but a next one.
TEST_F(JmxxDialogsTest, AnEmptyRecordOpensWithOneRowOfPlaceholdersAndCannotBeSavedSo) {
    ASSERT_TRUE(OpenView());
    auto e = Editor();
    EXPECT_EQ(e->VisibleRows(), 1);
    EXPECT_TRUE(e->edtJMSX[0]->text().isEmpty());
    EXPECT_EQ(e->edtJMSX[0]->placeholderText().toStdString(), "请输入减免事项内容");
    EXPECT_EQ(e->edtJMXZ[0]->placeholderText().toStdString(), "请输入减免性质内容");
    EXPECT_EQ(e->lblXM->text().toStdString(), "张三");
    EXPECT_EQ(e->lblTotalJMSE->text().toStdString(), "100.00");
    EXPECT_FALSE(e->btnPrev->isEnabled());
    EXPECT_TRUE(e->btnNext->isEnabled());
    // An empty matter is answered in the same words as an unknown one, and the refusal comes
    // before anything reaches the database.
    EXPECT_FALSE(e->SaveRecord());
    EXPECT_TRUE(WasSaid("message|减免事项不存在，请检查。"));
    EXPECT_EQ(Details(), 0);
}

// One row is there from the start, so four additions make five and the fifth addition is the one
// refused. The row count must stay at 5 after the message.
TEST_F(JmxxDialogsTest, ASixthRowIsRefused) {
    ASSERT_TRUE(OpenView());
    auto e = Editor();
    for (int i = 0; i < 4; ++i) e->imgAdd1Click();
    EXPECT_EQ(e->VisibleRows(), 5);
    (*ui)->ClearShown();
    e->imgAdd1Click();
    EXPECT_EQ(e->VisibleRows(), 5);
    // Comparing the whole list of messages, cleared just before, also catches a second message
    // that WasSaid would let through.
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|添加失败，最多允许添加5条减免事项明细。"}));
}

// Each case breaks one rule and keeps the others. The first three add up to 100, for example 0 +
// 100, so the total check cannot be what answers; the last gives 50 + 49.99 = 99.99 against
// 100.00, one fen short.
TEST_F(JmxxDialogsTest, RowChecksStopAtTheFirstFaultAndAGoodRecordIsSavedAndCopiedBack) {
    ASSERT_TRUE(OpenView());
    auto e = Editor();
    e->imgAdd1Click();
    struct Case {
        const char *m1, *n1, *a1, *m2, *n2, *a2, *message;
    } cases[] = {
        {"其他减免", "其他性质", "50", "其他减免", "其他性质", "50", "第1行与第2行减免事项与性质均相同，请检查。"},
        {"其他减免", "不存在的性质", "50", "其他减免", "其他性质二", "50", "减免性质不存在，请检查。"},
        {"其他减免", "其他性质", "0", "其他减免", "其他性质二", "100", "减免税额不能为0，请检查。"},
        {"其他减免", "其他性质", "50", "其他减免", "其他性质二", "49.99",
         "明细减免事项的汇总减免税额与总减免税额不一致，请检查。"},
    };
    // One editor serves all the cases: a refused save must leave it usable, and Fill overwrites
    // all six fields, so nothing carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        (*ui)->ClearShown();
        Fill(*e, 0, c.m1, c.n1, c.a1);
        Fill(*e, 1, c.m2, c.n2, c.a2);
        EXPECT_FALSE(e->SaveRecord());
        // Exactly one message per save shows that checking ends at the first fault.
        EXPECT_EQ(Said(), (std::vector<std::string>{std::string("message|") + c.message}));
    }
    EXPECT_EQ(Details(), 0);
    (*ui)->ClearShown();
    // Row 0 still holds the last case's other nature and 50. With a second nature and 50 here the
    // natures differ and the sum is 100, so the same editor can now save.
    Fill(*e, 1, "其他减免", "其他性质二", "50");
    ASSERT_TRUE(e->SaveRecord()) << ::testing::PrintToString(Said());
    EXPECT_TRUE(WasSaid("message|保存成功。"));
    EXPECT_EQ(Details("NSRID='P1'"), 2);
    // The view is not reloaded after the save, so two details here can only have come from the
    // editor handing its record back. Without that the view would go on showing the old state.
    EXPECT_EQ(e->ListRecord()->GetJMSXItems()->Count(), 2) << "copied back into the view's list";
    EXPECT_TRUE(sheafview::TFrm_JMSXMain::RecordComplete(e->ListRecord()));
}

TEST_F(JmxxDialogsTest, LeavingAChangedRecordAsksAndAnAddedRowCountsAsAChange) {
    ASSERT_TRUE(OpenView());
    auto e = Editor();
    // 60 of 100 is an unfinished record, which is enough to count as changed; whether it could be
    // saved plays no part in the question.
    Fill(*e, 0, "其他减免", "其他性质", "60");
    EXPECT_TRUE(e->IsModified());
    // Adding a row keeps what was typed and still counts it as unsaved.
    e->imgAdd1Click();
    EXPECT_EQ(e->edtJMSX[0]->text().toStdString(), "其他减免");
    EXPECT_TRUE(e->IsModified());
    (*ui)->ClearShown();
    (*ui)->QueueAnswer(3);
    // The answers follow the order of the buttons: 1 saves, 2 drops the changes, 3 cancels. The
    // answer is queued before the click because the question is asked within it.
    e->btnNextClick();
    EXPECT_EQ(Said(), (std::vector<std::string>{"choice|提示消息|您的数据尚未保存,是否保存?|保存;不保存;取消|3"}));
    EXPECT_EQ(e->lblXM->text().toStdString(), "张三") << "cancel stays";
    (*ui)->QueueAnswer(2);
    e->btnNextClick();
    // Dropping the changes moves on to P2, the last record, so next is now disabled. The freshly
    // loaded record must not inherit the modified state, or leaving it would ask again.
    EXPECT_EQ(e->lblXM->text().toStdString(), "李四");
    EXPECT_FALSE(e->btnNext->isEnabled());
    EXPECT_FALSE(e->IsModified());
    EXPECT_EQ(Details(), 0);
}

TEST_F(JmxxDialogsTest, InALockedMonthEveryEditIsReadOnlyAndNoListOpens) {
    // The lock has to be in place before the view opens, since the view settles Editable when it
    // loads.
    LockMonth();
    ASSERT_TRUE(OpenView());
    ASSERT_FALSE(view->Editable);
    auto e = Editor();
    // The loop covers all kRows rows, the hidden ones included, not just the one visible row.
    for (int i = 0; i < Tfrm_JMSXEdit::kRows; ++i) {
        EXPECT_TRUE(e->edtJMSX[i]->isReadOnly());
        EXPECT_TRUE(e->edtJMXZ[i]->isReadOnly());
        EXPECT_TRUE(e->edtJMSE[i]->isReadOnly());
    }
    // The handlers are called directly, past the read-only fields, so they have to refuse by
    // themselves: no list may open and no row may be added.
    e->JMSXOnEnter(0);
    EXPECT_TRUE(e->pnlSearch->isHidden());
    e->imgAdd1Click();
    EXPECT_EQ(e->VisibleRows(), 1);
}

TEST_F(JmxxDialogsTest, TheMatterSearchListsContainingNamesAndASingleNatureIsFilledIn) {
    ASSERT_TRUE(OpenView());
    auto e = Editor();
    // With the field still empty the search has nothing to filter by and offers the full list.
    // Typing then narrows it to the names containing the text, here from 3 to 1.
    e->JMSXOnEnter(0);
    EXPECT_EQ(e->lstSearch->count(), 3) << "every matter with valid natures";
    e->edtJMSX[0]->setText(QStringLiteral("残疾"));
    ASSERT_EQ(e->lstSearch->count(), 1);
    // lstSearchClick takes the list's current row, so the row is set first. Choosing the matter
    // also fills in its nature, as this matter has just one, and closes the list.
    e->lstSearch->setCurrentRow(0);
    e->lstSearchClick();
    EXPECT_EQ(e->edtJMSX[0]->text().toStdString(), "残疾、孤老、烈属减征个人所得税");
    EXPECT_EQ(e->edtJMXZ[0]->text().toStdString(), "残疾减征");
    EXPECT_TRUE(e->pnlSearch->isHidden());
}

TEST_F(JmxxDialogsTest, TheTreatyEditorDerivesTheMatterAndLeavesTheEntryAsStoredWhenTheSaveFails) {
    // The income is not interest, so the editor has no income type to ask for: its panel is folded
    // to height 0, and matter and nature are already derived after Prepare.
    Income("FGZXJB", "T1", "P1", "0601", "80");
    ASSERT_TRUE(OpenView());
    ASSERT_EQ(view->VSTSSXD->RootNodeCount(), 1u);
    view->VSTSSXD->SetFocusedNode(view->VSTSSXD->VisibleRow(0));
    sheafview::Tfrm_SSXDEdit_G3 e(view);
    e.Prepare();
    EXPECT_FALSE(e.IsInterestIncome());
    EXPECT_EQ(e.pnlSDLX->height(), 0);
    EXPECT_EQ(e.cbxJMSX->currentText().toStdString(), "税收协定减免特许权使用费所得个人所得税");
    EXPECT_EQ(e.cbxJMXZ->currentText().toStdString(), "我国对外签订的避免双重征税协定及内地对香港和澳门签订的避免双重征税安排");
    // Name and article are both unfilled at this point; the article is the one asked for.
    EXPECT_FALSE(e.SaveEntry());
    EXPECT_TRUE(WasSaid("message|请填写税收协定条款。"));
    (*ui)->ClearShown();
    e.edtSSXDTK->setText(QStringLiteral("第十二条"));
    // The article is now valid and the name is free text that matches no treaty, so the refusal
    // comes from the name check.
    e.edtSSXDMC->setText(QStringLiteral("没有这个协定"));
    EXPECT_FALSE(e.SaveEntry());
    EXPECT_TRUE(WasSaid("message|请选择正确的税收协定名称。"));
    // The article had already passed its check, so an entry written field by field would hold it
    // now. That would matter in the view, where an article alone takes the mark off a treaty row.
    EXPECT_EQ(e.Entry()->GetSSXDTK(), "") << "nothing written into the entry before the checks pass";
}

TEST_F(JmxxDialogsTest, TheBatchDialogChecksTheNamesAndHandsTheCodesOnce) {
    ASSERT_TRUE(OpenView());
    std::vector<std::string> applied;
    // The callback stands in for the view's batch application and records what it is given, so the
    // test sees both whether it was called and with which codes.
    sheafview::Tfrm_JMSXBatchMod d(view->Dict.get(), [&](const std::string& s, const std::string& x) {
        applied.push_back(s + "/" + x);
    });
    // Finish returns whether the dialog may close. Passing false confirms the input, passing true
    // is the way of closing that asks first.
    EXPECT_TRUE(d.Finish(false)) << "no input closes without applying";
    EXPECT_TRUE(applied.empty());
    d.edtJMSX->setText(QStringLiteral("其他减免"));
    d.edtJMXZ->setText(QStringLiteral("残疾减征"));
    // The nature exists, but under another matter. It is looked up within the chosen matter and so
    // is reported as missing.
    EXPECT_FALSE(d.Finish(false));
    EXPECT_TRUE(WasSaid("message|减免性质不存在，请检查。"));
    // Closing asks first; no closes without applying.
    (*ui)->QueueAnswer(svc::kAnswerNo);
    EXPECT_TRUE(d.Finish(true));
    EXPECT_TRUE(applied.empty());
    d.edtJMXZ->setText(QStringLiteral("其他性质二"));
    EXPECT_TRUE(d.Finish(false));
    // The names typed above arrive as codes, and the single element shows that neither the refused
    // nor the declined attempt called the callback.
    EXPECT_EQ(applied, (std::vector<std::string>{"SXA031900001/0002"}));
}

// The dialog opens with nothing dropped down over its fields; the matter
// list opens once the clerk enters the matter.
TEST_F(JmxxDialogsTest, TheBatchDialogOpensWithItsListClosedUntilTheClerkEntersTheMatter) {
    ASSERT_TRUE(OpenView());
    sheafview::Tfrm_JMSXBatchMod d(view->Dict.get(), nullptr);
    d.show();
    d.activateWindow();
    // Widgets get the keyboard focus only in an active window, so the focus checks below would
    // mean nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Whatever the show posts has run.
    EXPECT_TRUE(WaitFor([&] { return d.pnlDlgClient->hasFocus(); })) << "the focus is not on the dialog's client";
    QApplication::processEvents();
    EXPECT_TRUE(d.pnlSearch->isHidden()) << "a list lies open over the fields at show";
    EXPECT_FALSE(d.edtJMSX->hasFocus());
    EXPECT_EQ(d.edtJMSX->placeholderText().toStdString(), "请输入减免事项内容");
    // A real click is sent instead of a call to the handler, so the path from focus to open list
    // is tested too.
    QTest::mouseClick(d.edtJMSX, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(WaitFor([&] { return d.edtJMSX->hasFocus() && d.pnlSearch->isVisible(); }))
        << "entering the matter does not open its list";
    EXPECT_EQ(d.SearchKind(), 1);
}

TEST_F(JmxxDialogsTest, TheBatchDialogsArrowOpensTheMatterListAndAPressBesideItClosesIt) {
    ASSERT_TRUE(OpenView());
    sheafview::Tfrm_JMSXBatchMod d(view->Dict.get(), nullptr);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Found by object name, so renaming the label breaks this test even if the arrow still works.
    auto* arrow = d.findChild<QLabel*>(QStringLiteral("img1"));
    ASSERT_NE(arrow, nullptr) << "no arrow beside the matter";
    EXPECT_TRUE(arrow->isVisible());
    ASSERT_NE(d.findChild<QLabel*>(QStringLiteral("img2")), nullptr) << "no arrow beside the nature";

    // The caret in the nature first, so that the arrow has something to move.
    QTest::mouseClick(d.edtJMXZ, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(WaitFor([&] { return d.edtJMXZ->hasFocus(); }));
    QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
    ASSERT_TRUE(WaitFor([&] { return d.edtJMSX->hasFocus() && d.pnlSearch->isVisible(); }))
        << "the arrow does not open the matter list";
    EXPECT_EQ(d.SearchKind(), 1);
    EXPECT_GT(d.lstSearch->count(), 0);
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"))
        d.grab().save(QString::fromLocal8Bit(keep) + "/jmsx_batch_mod_list.png");

    // A press on the dialog's bare surface below the fields closes the list.
    QTest::mouseClick(d.pnlDlgClient, Qt::LeftButton, {}, QPoint(8, d.pnlDlgClient->height() - 8));
    EXPECT_TRUE(WaitFor([&] { return d.pnlSearch->isHidden(); })) << "the list stays open";
    // The press has to take the focus out of the matter as well, not just hide the list.
    EXPECT_FALSE(d.edtJMSX->hasFocus());

    // The arrow opens it again; a right press beside it closes it as well.
    QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
    ASSERT_TRUE(WaitFor([&] { return d.pnlSearch->isVisible(); }));
    QTest::mouseClick(d.pnlDlgClient, Qt::RightButton, {}, QPoint(8, d.pnlDlgClient->height() - 8));
    EXPECT_TRUE(WaitFor([&] { return d.pnlSearch->isHidden(); }));
    EXPECT_TRUE(d.edtJMSX->text().isEmpty()) << "closing the list chooses nothing";
}

TEST_F(JmxxDialogsTest, TheEntryEditorsArrowsPutTheCaretInTheirEditsAndAPressBesideTheListClosesIt) {
    ASSERT_TRUE(OpenView());
    auto e = Editor();
    e->show();
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.get()));
    // Kept for comparison at the end, where closing the list must not have put one of its names
    // into the field.
    const QString before = e->edtJMSX[0]->text();
    // img1 and img2 lie beside the first row's matter and nature.
    auto* matterArrow = e->findChild<QLabel*>(QStringLiteral("img1"));
    auto* natureArrow = e->findChild<QLabel*>(QStringLiteral("img2"));
    ASSERT_NE(matterArrow, nullptr) << "no arrow beside the matter";
    ASSERT_NE(natureArrow, nullptr) << "no arrow beside the nature";
    EXPECT_NE(e->findChild<QLabel*>(QStringLiteral("img10")), nullptr);
    EXPECT_TRUE(matterArrow->isVisible());

    QTest::mouseClick(matterArrow, Qt::LeftButton, {}, matterArrow->rect().center());
    ASSERT_TRUE(WaitFor([&] { return e->edtJMSX[0]->hasFocus() && e->pnlSearch->isVisible(); }))
        << "the arrow does not open the matter list";
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"))
        e->grab().save(QString::fromLocal8Bit(keep) + "/jmsx_edit_list.png");
    // Clicked while the matter's list is still open. Only the focus is checked, as no matter has
    // been chosen from which natures could be listed.
    QTest::mouseClick(natureArrow, Qt::LeftButton, {}, natureArrow->rect().center());
    EXPECT_TRUE(WaitFor([&] { return e->edtJMXZ[0]->hasFocus(); })) << "the nature's arrow does not reach its edit";

    // Back to the matter's list, then a press on the bare surface below the
    // rows closes it and leaves the caret on "关闭".
    QTest::mouseClick(matterArrow, Qt::LeftButton, {}, matterArrow->rect().center());
    ASSERT_TRUE(WaitFor([&] { return e->pnlSearch->isVisible(); }));
    QTest::mouseClick(e->pnlDlgClient, Qt::LeftButton, {}, QPoint(4, e->pnlDlgClient->height() - 4));
    EXPECT_TRUE(WaitFor([&] { return e->pnlSearch->isHidden(); })) << "the list stays open";
    EXPECT_TRUE(WaitFor([&] { return e->btnClose->hasFocus(); }));
    EXPECT_EQ(e->edtJMSX[0]->text(), before) << "closing the list chooses nothing";
}

TEST_F(JmxxDialogsTest, ThePressBesideTheTreatyListClosesItAndLeavesTheCaretOnClose) {
    ASSERT_TRUE(OpenView());
    // SetUp adds wage income only, so there is no treaty row to focus: Prepare, the arrow and the
    // press beside the list have to work without one.
    sheafview::Tfrm_SSXDEdit_G3 t(view);
    t.Prepare();
    t.show();
    t.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    const QString before = t.edtSSXDMC->text();
    QTest::mouseClick(t.img1, Qt::LeftButton, {}, t.img1->rect().center());
    ASSERT_TRUE(WaitFor([&] { return t.pnlSearch->isVisible(); })) << "the arrow does not open the treaty list";
    QTest::mouseClick(t.pnlDlgClient, Qt::RightButton, {}, QPoint(4, t.pnlDlgClient->height() - 4));
    EXPECT_TRUE(WaitFor([&] { return t.pnlSearch->isHidden(); })) << "the list stays open";
    // Waited for separately, since the focus may reach the button after the list is hidden.
    EXPECT_TRUE(WaitFor([&] { return t.btnClose->hasFocus(); }));
    EXPECT_EQ(t.edtSSXDMC->text(), before) << "closing the list chooses nothing";
}

}  // namespace
