// The pension insurance list, its deduction editor and the in-cell editor,
// offscreen: both report kinds offered, unbalanced taxpayers first, the
// editor's layouts by report kind, the in-cell editing of a month that fills
// both ends, the digit filter, a verification message opening its cell, the
// limits of adding and deleting, and a declared month only shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <QKeyEvent>

#include "contracts/services/sys_config.h"
#include "subapp/views/sheafview/insure/insurance_edit_link.h"
#include "subapp/views/sheafview/insure/insurance_pension_edit.h"
#include "subapp/views/sheafview/insure/insurance_health_list.h"
#include "subapp/views/sheafview/insure/insurance_pension_list.h"
#include "subapp/views/sheafview/insure/tests/insure_view_fixture.h"

namespace {

using insuretest::WaitFor;
using sheafview::insure::Tfrm_SYYLBXEdit;
using sheafview::insure::Tfrm_SYYLBXMain;

// Tests store persons, income and detail rows first, then call Open, which loads the list and sets
// view, then Edit, which opens the deduction editor on one taxpayer and sets dialog. Cell, Type
// and CellEditor read or drive that dialog, so they need Edit to have run. Most checks go through
// the dialog's working copy, reached by Copy(), which reaches the list's row and the database when
// SaveData is called.
class PensionListTest : public insuretest::InsureViewTest {
protected:
    void TearDown() override {
        // The dialog is built on the view, so it is deleted before it, and both are gone before
        // the base fixture is torn down. A test that opened neither passes through here unharmed,
        // as deleting a null pointer does nothing.
        delete dialog;
        dialog = nullptr;
        delete view;
        view = nullptr;
        InsureViewTest::TearDown();
    }
    // A stored deduction item of the month.
    void Detail(const std::string& nsrid, const char* account, const char* bqkcje, const char* bblb = "SB0603") {
        // The one amount is bound twice, as the monthly premium and as the deducted amount, and
        // both ends of the deduction range are 202402. Several calls for one taxpayer add up: two
        // details of 150 balance an income row deducting 300.
        Exec("INSERT INTO SYYLBXMXB(KJYWRID, NSRID, SDYF, BBLB, SYYLZHBH, SBKCYF_Q, SBKCYF_Z, BSJYM, NDBF, YDBF, "
             "BQKCJE, SJLY) VALUES(7,?,'202402',?,?,'202402','202402','1234','0',?,?,0)",
             {nsrid, std::string(bblb), std::string(account), std::string(bqkcje), std::string(bqkcje)});
    }
    // Returns null when the Show routine leaves no view behind, which is why tests wrap the call
    // in ASSERT_TRUE. Whatever the list should contain, and a declared month too, has to be stored
    // before this call.
    Tfrm_SYYLBXMain* Open() {
        CallShow(sheafview::insure::ShowSYYLBXMainView, "MainFrameHandle=0;funccode=101-02-01-17-00;");
        view = sheafview::insure::PensionListView();
        if (!view) return nullptr;
        view->resize(1100, 600);
        view->show();
        // Showing the view does not finish the loading: the rows are there once a load has been
        // counted and the load timer has stopped. Reading the grid earlier could find it empty.
        WaitFor([this] { return view->Loads() > 0 && !view->tmrLoadData->isActive(); });
        return view;
    }
    // The grid's rows in display order, as the taxpayers' names.
    std::vector<std::string> ShownNames() {
        std::vector<std::string> out;
        // Walks the tree's visible rows and not view->Rows(), because the order under test is the
        // one on screen after sorting. A row that is not a pension summary item is passed over.
        viewfw::TVSTStringTree* tree = view->Grid()->vstMain();
        for (int i = 0; i < tree->VisibleRowCount(); ++i)
            if (auto* s = dynamic_cast<svc::ISYYLBXSummaryItem*>(viewfw::RowOf(tree->VisibleRow(i))))
                out.push_back(s->GetNSRInfo()->GetXM());
        return out;
    }
    // Opens the editor on the taxpayer of that name. The dialog is handed the view and no row, so
    // the row has to be selected and focused in the list before the dialog is built.
    Tfrm_SYYLBXEdit* Edit(const std::string& xm) {
        viewfw::TVSTStringTree* tree = view->Grid()->vstMain();
        tree->ClearSelection();
        for (viewfw::TVSTNode* n = tree->GetFirst(); n; n = tree->GetNextSibling(n))
            if (auto* s = dynamic_cast<svc::ISYYLBXSummaryItem*>(viewfw::RowOf(n)); s && s->GetNSRInfo()->GetXM() == xm) {
                tree->SetSelected(n, true);
                tree->SetFocusedNode(n);
            }
        dialog = new Tfrm_SYYLBXEdit(view);
        dialog->RefreshView();
        // Shown with show() and not run as a modal loop, so control returns to the test, which
        // then drives the dialog itself.
        dialog->show();
        return dialog;
    }
    // The row counts from 0, and the column is the tree's own column index, not the position on
    // screen. With the one-month layout, columns 3 and 4 are hidden, so the seventh caption shown,
    // the deducted amount, is still column 8.
    std::string Cell(int row, int column) {
        viewfw::TVSTNode* n = dialog->vstData->GetFirst();
        for (int i = 0; n && i < row; ++i) n = dialog->vstData->GetNextSibling(n);
        QString t;
        dialog->vstDataGetText(n, column, t);
        return t.toStdString();
    }
    // Sends the text one key press at a time, so that a key filter sees each character by itself.
    // The characters carry key code 0 and just their text; a closing key such as Return is the
    // reverse, a code without text. An empty text with a key presses that key alone.
    void Type(QWidget* w, const QString& text, int key = 0) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
        if (key) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
        }
    }
    // The cell editor on screen (ended ones wait for the event loop to go).
    viewfw::TITSEdit* CellEditor() {
        for (auto* e : dialog->vstData->findChildren<viewfw::TITSEdit*>("CellEditBox"))
            if (!e->isHidden()) return e;
        return nullptr;
    }

    // Set by Open and deleted by TearDown. A test that opens the list more than once has to delete
    // it and set it back to null in between.
    Tfrm_SYYLBXMain* view = nullptr;
    Tfrm_SYYLBXEdit* dialog = nullptr;
};

// The pension list takes grid style 3 in the "Tavrin2" run mode as in the
// tax-management program ("97"), else 4; the health list 3 only in the
// tax-management program.
TEST_F(PensionListTest, TheGridStyleFollowsTheRunMode) {
    // The second and third cases differ in letter case alone, which pins that the run mode is
    // compared without regard to case.
    struct Case {
        const char* runMode;
        int pension, health;
    } const cases[] = {{"", 4, 4}, {"Tavrin2", 3, 4}, {"TAVRIN2", 3, 4}, {"97", 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runMode);
        // The mode is set before the views are opened, and both views are made anew for each case,
        // so no grid carries its style over from the case before.
        SetRunMode(c.runMode);
        ASSERT_TRUE(Open());
        EXPECT_EQ(view->Grid()->Style, c.pension);
        delete view;
        view = nullptr;
        CallShow(sheafview::insure::ShowSYJKBXMainView, "MainFrameHandle=0;funccode=101-02-01-16-00;");
        // TearDown knows nothing of the health list, so the unique_ptr deletes it at the end of
        // each round, also when an ASSERT leaves the test early.
        std::unique_ptr<sheafview::insure::Tfrm_SYJKBXMain> health(sheafview::insure::HealthListView());
        ASSERT_TRUE(health);
        health->show();
        // The grid does not have to exist as soon as the view is shown, so its creation is waited
        // for before the style is read.
        WaitFor([&health] { return health->Grid() != nullptr; });
        ASSERT_TRUE(health->Grid());
        EXPECT_EQ(health->Grid()->Style, c.health);
    }
    SetRunMode("");
}

// The setting is switched off before the list opens, yet the second report kind must still be
// offered at index 1. With no persons stored, the record count reads 0 and the right panel stays
// hidden.
TEST_F(PensionListTest, BothReportKindsAreOfferedWhateverTheConfigurationSays) {
    globalvars::GetSysConfig()->SetShowTDHY(false);
    ASSERT_TRUE(Open());
    EXPECT_EQ(view->windowTitle().toStdString(), "税延养老保险汇总");
    EXPECT_EQ(view->btn_Modify->Caption().toStdString(), "录入扣除信息");
    ASSERT_EQ(view->cbb_BBLB->count(), 2);
    EXPECT_EQ(view->cbb_BBLB->itemText(1).toStdString(), "特定行业工资薪金报告表");
    EXPECT_EQ(view->lblPageRecCount->text().toStdString(), "共0条记录");
    EXPECT_TRUE(view->pnlRight1->isHidden());
}

TEST_F(PensionListTest, TaxpayersWhoseDetailsDoNotAddUpAreListedFirst) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    AddPerson("1002", "002", "李四", "110101199002021233");
    AddPerson("1003", "003", "王五", "110101199003031239");
    // All three deduct 300 in their income row. 1001 and 1003 have a detail of 300 and so balance;
    // 1002 has none, 300 against 0, and is the one to come first although it was added second. The
    // order of the other two is not checked.
    for (const char* id : {"1001", "1002", "1003"}) Income(id, "0", "300");
    Detail("1001", "ZH-1", "300");
    Detail("1003", "ZH-3", "300");
    ASSERT_TRUE(Open());
    ASSERT_EQ(view->Rows().size(), 3u);
    const auto names = ShownNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.front(), "李四") << "the one without details comes first";
}

// The rule that puts unbalanced rows first answers the same order both ways
// round and leaves two rows of one kind to the column's own order, so the
// grid's sort gets a strict ordering.
// The view's own rule and test for a row, reached through members named
// from a class that makes them public.
struct PensionRules : Tfrm_SYYLBXMain {
    using Tfrm_SYYLBXMain::CompareFlagged;
    using Tfrm_SYYLBXMain::RowUnbalanced;
};

TEST_F(PensionListTest, TheUnbalancedFirstRuleAnswersBothWaysRound) {
    // Naming the members through PensionRules gets past their access, but the pointers formed
    // belong to the class that declares the members. That is why they can be applied to view,
    // which is no PensionRules object.
    auto compare = &PensionRules::CompareFlagged;
    auto unbalancedRow = &PensionRules::RowUnbalanced;
    AddPerson("1001", "001", "张三", "110101199001011237");
    AddPerson("1002", "002", "李四", "110101199002021233");
    AddPerson("1003", "003", "王五", "110101199003031239");
    for (const char* id : {"1001", "1002", "1003"}) Income(id, "0", "300");
    Detail("1001", "ZH-1", "300");
    Detail("1003", "ZH-3", "300");
    ASSERT_TRUE(Open());
    ASSERT_EQ(view->Rows().size(), 3u);
    svc::IBusinessObject *unbalanced = nullptr, *balanced = nullptr, *balanced2 = nullptr;
    // Sorts the three rows by the view's own test: the first balanced row goes to balanced, the
    // next to balanced2. The pointers are borrowed from view->Rows(), so they hold as long as the
    // list is not loaded again.
    for (const auto& row : view->Rows()) {
        if ((view->*unbalancedRow)(row.get())) unbalanced = row.get();
        else (balanced ? balanced2 : balanced) = row.get();
    }
    ASSERT_TRUE(unbalanced && balanced && balanced2);
    int ab = 0, ba = 0, same = 0;
    // The return value says whether the rule decides at all, and the last argument takes the
    // order: below 0 puts the first row ahead, above 0 the second. Swapping the rows must flip the
    // sign, or the sort would get contradictory answers.
    EXPECT_TRUE((view->*compare)(unbalanced, balanced, ab));
    EXPECT_TRUE((view->*compare)(balanced, unbalanced, ba));
    EXPECT_LT(ab, 0);
    EXPECT_GT(ba, 0);
    // For two rows of one kind the rule declines, and the value left in the last argument has no
    // meaning, so it is not checked. A row compared with itself must be declined as well.
    EXPECT_FALSE((view->*compare)(balanced, balanced2, same));
    EXPECT_FALSE((view->*compare)(unbalanced, unbalanced, same));
}

TEST_F(PensionListTest, TheEditorShowsOneMonthForTheWithholdingReportAndARangeOtherwise) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "0", "300");
    Detail("1001", "ZH-1", "300");
    ASSERT_TRUE(Open());
    Edit("张三");
    EXPECT_EQ(dialog->ShownCaptions(), (std::vector<std::string>{"序号", "税延养老账号编号", "申报扣除月份", "报税校验码",
                                                                 "年度保费", "月度保费", "本期扣除金额"}));
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(0, 1), "ZH-1");
    EXPECT_EQ(Cell(0, 8), "300.00");
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"))
        dialog->grab().save(QString::fromLocal8Bit(keep) + "/syylbx_edit.png");
    // The report kind is changed on the working copy and DataToView redraws from it, so the layout
    // follows the copy without a save. The single month column gives way to a start and an end,
    // making eight captions out of seven.
    dialog->Copy()->SetBBLB("SB0611");
    dialog->DataToView();
    EXPECT_EQ(dialog->ShownCaptions(), (std::vector<std::string>{"序号", "税延养老账号编号", "申报扣除月份起",
                                                                 "申报扣除月份止", "报税校验码", "年度保费", "月度保费",
                                                                 "本期扣除金额"}));
}

TEST_F(PensionListTest, EditingTheSingleMonthFillsBothEndsAndLettersAreDropped) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "0", "300");
    Detail("1001", "ZH-1", "300");
    ASSERT_TRUE(Open());
    Edit("张三");
    viewfw::TVSTNode* first = dialog->vstData->GetFirst();
    // Column 2 is the single deduction month. The stored detail has 202402 at both ends, so
    // finding 202401 in both afterwards proves that both were written.
    ASSERT_TRUE(dialog->vstData->EditNode(first, 2));
    viewfw::TITSEdit* box = CellEditor();
    ASSERT_NE(box, nullptr);
    box->clear();
    // The letters a, b and x are refused as they are typed, and 20, 24 and 01 remain, giving
    // 202401. The box was cleared before, so nothing of the old month mixes in.
    Type(box, QStringLiteral("20ab24x01"));
    EXPECT_EQ(box->text().toStdString(), "202401");
    ASSERT_TRUE(dialog->vstData->EndEditNode());
    auto item = dialog->Copy()->GetSYYLBXItems()->GetSYYLBXItem(0);
    EXPECT_EQ(item->GetSBKCYF_Q(), "202401");
    EXPECT_EQ(item->GetSBKCYF_Z(), "202401");
    EXPECT_TRUE(dialog->IsChanged());
    // The number column opens no editor.
    EXPECT_FALSE(dialog->vstData->EditNode(first, 0));
}

TEST_F(PensionListTest, EnterInTheLastColumnMovesToTheNextRowAndInTheLastRowOnlyEnds) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "0", "300");
    Detail("1001", "ZH-1", "150");
    Detail("1001", "ZH-2", "150");
    ASSERT_TRUE(Open());
    Edit("张三");
    viewfw::TVSTNode* first = dialog->vstData->GetFirst();
    viewfw::TVSTNode* second = dialog->vstData->GetNextSibling(first);
    ASSERT_TRUE(dialog->vstData->EditNode(first, 8));
    Type(CellEditor(), QString(), Qt::Key_Return);
    // From column 8, the last one, Return goes to column 1 of the next row and not to column 0,
    // since the number column takes no editor.
    EXPECT_EQ(dialog->vstData->EditNodeNow(), second);
    EXPECT_EQ(dialog->vstData->EditColumn(), 1);
    // The editor that Return opened on the second row is dropped, so that the next step starts
    // cleanly in that row's last column. With no row after it, Return there just ends the editing.
    dialog->vstData->CancelEditNode();
    ASSERT_TRUE(dialog->vstData->EditNode(second, 8));
    Type(CellEditor(), QString(), Qt::Key_Return);
    EXPECT_FALSE(dialog->vstData->IsEditing());
}

TEST_F(PensionListTest, EnterIntoACellBeyondTheGridsRightEdgeScrollsItIntoView) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "0", "300");
    Detail("1001", "ZH-1", "150");
    Detail("1001", "ZH-2", "150");
    ASSERT_TRUE(Open());
    Edit("张三");
    viewfw::TVSTStringTree* tree = dialog->vstData;
    // Narrower than the columns: the amounts lie past the right edge.
    tree->resize(420, tree->height());
    ASSERT_TRUE(tree->EditNode(tree->GetFirst(), 1));
    // The withholding report's layout: one deduction month, no range.
    for (int column : {2, 5, 6, 7, 8}) {
        // One Return ends the current cell and opens the next, which has an edit box of its own,
        // so the box is looked up again after each press. From column 1 the path is 2, 5, 6, 7, 8,
        // skipping the hidden 3 and 4.
        Type(CellEditor(), QString(), Qt::Key_Return);
        ASSERT_EQ(tree->EditColumn(), column);
        viewfw::TITSEdit* box = CellEditor();
        ASSERT_NE(box, nullptr) << column;
        EXPECT_GE(box->geometry().left(), 0) << column;
        EXPECT_LE(box->geometry().right(), tree->width()) << column;
    }
    // The offset is 0 at the left edge and goes negative as the columns are pushed left, so a
    // value below 0 shows that the grid really scrolled.
    EXPECT_LT(tree->OffsetX(), 0);
    // On to the next row's first cell: back to the left edge.
    Type(CellEditor(), QString(), Qt::Key_Return);
    EXPECT_EQ(tree->EditNodeNow(), tree->GetNextSibling(tree->GetFirst()));
    EXPECT_EQ(tree->OffsetX(), 0);
}

TEST_F(PensionListTest, AVerificationMessageOfRowTwoOpensItsCell) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "0", "300");
    Detail("1001", "ZH-1", "150");
    Detail("1001", "ZH-2", "150");
    ASSERT_TRUE(Open());
    Edit("张三");
    // The row number in the message counts from 1, so 行2 means the second node, and the property
    // name BQKCJE leads to column 8.
    dialog->FocusErrorCell("【行2】本期扣除金额有误", "BQKCJE");
    ASSERT_TRUE(dialog->vstData->IsEditing());
    EXPECT_EQ(dialog->vstData->EditNodeNow(), dialog->vstData->GetNextSibling(dialog->vstData->GetFirst()));
    EXPECT_EQ(dialog->vstData->EditColumn(), 8);
}

TEST_F(PensionListTest, AddingStopsAtFiveAndDeletingTwoOfThreeLeavesRowOne) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "0", "300");
    ASSERT_TRUE(Open());
    Edit("张三");
    // A taxpayer without stored details starts with one row in the editor. Four additions make
    // five, and the next one has to be refused with a message and leave the count at five.
    ASSERT_EQ(dialog->Copy()->GetSYYLBXItems()->GetCount(), 1);
    for (int i = 0; i < 4; ++i) dialog->btn_AddClick();
    (*ui)->ClearShown();
    dialog->btn_AddClick();
    EXPECT_EQ(dialog->Copy()->GetSYYLBXItems()->GetCount(), 5);
    EXPECT_EQ(Said(), std::vector<std::string>{"message|添加失败，最多允许添加五条扣除明细。"});
    // Rows are taken from the working copy directly, leaving three, so the grid has to be refilled
    // by DataToView before it is used again.
    for (int i = 0; i < 2; ++i) dialog->Copy()->GetSYYLBXItems()->Delete(0);
    dialog->DataToView();
    (*ui)->ClearShown();
    dialog->btn_DelClick();
    EXPECT_EQ(Said(), std::vector<std::string>{"message|请先选择待删除数据！"});
    viewfw::TVSTNode* n = dialog->vstData->GetFirst();
    dialog->vstData->SetSelected(n, true);
    dialog->vstData->SetSelected(dialog->vstData->GetNextSibling(n), true);
    dialog->Copy()->GetSYYLBXItems()->GetSYYLBXItem(2)->SetSYYLZHBH("LAST");
    (*ui)->QueueAnswer(svc::kAnswerYes);
    // The answer is queued before the click, because the question is asked and answered within the
    // call. The first two of the three rows go, and the row marked LAST moves up and is numbered 1
    // again.
    dialog->btn_DelClick();
    ASSERT_EQ(dialog->Copy()->GetSYYLBXItems()->GetCount(), 1);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(0, 1), "LAST");
}

TEST_F(PensionListTest, InADeclaredMonthTheEditorOnlyShowsAndAsksNothingOnClose) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "0", "300");
    Detail("1001", "ZH-1", "300");
    // The declaration is stored before the list opens, so the view finds the month locked. Column
    // 1, which takes an editor in an open month, must refuse one here.
    LockMonth();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(view->Locked());
    Edit("张三");
    EXPECT_FALSE(dialog->btn_Add->isEnabled());
    EXPECT_FALSE(dialog->btn_Del->isEnabled());
    EXPECT_FALSE(dialog->btnSave->isEnabled());
    EXPECT_FALSE(dialog->vstData->EditNode(dialog->vstData->GetFirst(), 1));
    (*ui)->ClearShown();
    EXPECT_TRUE(dialog->FormCloseQuery());
    EXPECT_TRUE(Said().empty());
}

TEST_F(PensionListTest, ASavedDetailIsStoredAndTheRowTakesIt) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "0", "300");
    ASSERT_TRUE(Open());
    Edit("张三");
    // An in-cell editor that may be open is cancelled first, so that the saved values are those
    // set on the item below and none come from an edit box.
    dialog->vstData->CancelEditNode();
    auto item = dialog->Copy()->GetSYYLBXItems()->GetSYYLBXItem(0);
    item->SetSYYLZHBH("ZH-9");
    item->SetSBKCYF_Q("202402");
    item->SetSBKCYF_Z("202402");
    item->SetBSJYM("9876");
    item->SetNDBF(*winsys::Currency::Parse("3600"));
    item->SetYDBF(*winsys::Currency::Parse("300"));
    // The deducted amount equals the 300 of the income row, so the taxpayer balances; 300 is also
    // a twelfth of the yearly 3600.
    item->SetBQKCJE(*winsys::Currency::Parse("300"));
    ASSERT_TRUE(dialog->SaveData()) << ::testing::PrintToString(Said());
    EXPECT_EQ(Scalar("SELECT SYYLZHBH || '|' || BQKCJE FROM SYYLBXMXB WHERE KJYWRID=7"), "ZH-9|300");
    // Besides the database, the list's own row must hold the new account number after saving,
    // without the list being loaded again.
    EXPECT_EQ(dialog->Row()->GetSYYLBXItems()->GetSYYLBXItem(0)->GetSYYLZHBH(), "ZH-9");
}

TEST(PensionColumnInfo, TextsAreCutAtAHundredCharactersAndModeTwoKeepsHiddenColumnsFixed) {
    sheafview::insure::TVSTColumnInfoExs infos;
    // A caption of 120 characters goes in and 100 must come out, and the second caption takes the
    // shortened text too.
    sheafview::insure::AddColumnInfoEx(infos, std::string(120, 'a'), 50, 0, false, 25, false, -1, "P",
                                       sheafview::insure::kEditText, false);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].Caption.size(), 100u);
    EXPECT_EQ(infos[0].Caption2, infos[0].Caption);
    EXPECT_EQ(infos[0].Reserved1, -1);
    EXPECT_TRUE(sheafview::insure::TPropertyEditLink_DWInfo::DigitsOnlyKey(QLatin1Char('7')));
    // Character 8 is the backspace, which the digit filter has to let through, or typed digits
    // could not be removed.
    EXPECT_TRUE(sheafview::insure::TPropertyEditLink_DWInfo::DigitsOnlyKey(QChar(8)));
    EXPECT_FALSE(sheafview::insure::TPropertyEditLink_DWInfo::DigitsOnlyKey(QLatin1Char('a')));
    viewfw::TVSTStringTree tree;
    // The same column is built twice into one tree. Mode 1 hides it, mode 2 shows it but fixed.
    // Column 0 reads differently after the second call, so building again replaces the column and
    // does not append another.
    sheafview::insure::BuildTreeColumns(&tree, infos, 0, 1);
    EXPECT_FALSE(tree.Model()->Column(0).Visible);
    sheafview::insure::BuildTreeColumns(&tree, infos, 0, 2);
    EXPECT_TRUE(tree.Model()->Column(0).Visible);
    EXPECT_TRUE(tree.Model()->Column(0).Fixed);
}

}  // namespace
