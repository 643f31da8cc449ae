// The health insurance list and its policy editor, offscreen: the empty
// month, a taxpayer's row with its marking and cap notice, details that no
// longer belong to the month kept in a declared month and cleaned up
// otherwise, the editor's panels, refusals, save and read-only month.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "contracts/services/sys_config.h"
#include "subapp/views/sheafview/insure/insurance_health_edit.h"
#include "subapp/views/sheafview/insure/insurance_health_list.h"
#include "subapp/views/sheafview/insure/insurance_support.h"
#include "subapp/views/sheafview/insure/tests/insure_view_fixture.h"

namespace {

using sheafview::insure::Tfrm_SYJKBXEditNew;
using sheafview::insure::Tfrm_SYJKBXMain;
using insuretest::OnModal;
using insuretest::WaitFor;

// Drives the list view through its Show procedure and keeps the pointer to it. A test first fills
// the database, then calls Open, and after that may use SelectRow and RowAt, which both need an
// open view. The fixture deletes the view at the end; a test that deletes it earlier must set the
// pointer to null.
class HealthListTest : public insuretest::InsureViewTest {
protected:
    void TearDown() override {
        // The view goes before the base class takes down what it set up. Deleting null does
        // nothing, so a test whose view did not open passes through here too.
        delete view;
        view = nullptr;
        InsureViewTest::TearDown();
    }
    Tfrm_SYJKBXMain* Open() {
        CallShow(sheafview::insure::ShowSYJKBXMainView, "MainFrameHandle=0;funccode=101-02-01-16-00;");
        view = sheafview::insure::HealthListView();
        if (!view) return nullptr;
        view->resize(1100, 600);
        view->show();
        // Showing the view does not mean that its rows are there, since a timer starts the
        // loading. The wait ends once a load has been counted and the timer is idle.
        WaitFor([this] { return view->Loads() > 0 && !view->tmrLoadData->isActive(); });
        return view;
    }
    void SelectRow(int index) {
        viewfw::TVSTStringTree* tree = view->Grid()->vstMain();
        tree->ClearSelection();
        viewfw::TVSTNode* n = tree->GetFirst();
        // Walks from the first row by siblings, so index 1 is one step. An index behind the last
        // row ends with null and fails the check below, which leaves this helper but not the
        // calling test.
        for (int i = 0; n && i < index; ++i) n = tree->GetNextSibling(n);
        ASSERT_NE(n, nullptr);
        tree->SetSelected(n, true);
        tree->SetFocusedNode(n);
    }
    // The pointer is borrowed from the view's row and must not outlive it. An index out of range
    // throws, and a row of another type gives null.
    svc::ISYJKBXSummaryItem* RowAt(int index) {
        return dynamic_cast<svc::ISYJKBXSummaryItem*>(view->Rows().at(size_t(index)).get());
    }
    Tfrm_SYJKBXMain* view = nullptr;
};

TEST_F(HealthListTest, AnEmptyMonthShowsNoRowsZeroCountsAndDisabledActions) {
    globalvars::GetSysConfig()->SetShowTDHY(false);
    ASSERT_TRUE(Open());
    EXPECT_EQ(view->windowTitle().toStdString(), "商业健康保险汇总");
    // No empty band above the month: the list starts at the view's top.
    EXPECT_LT(view->lbl_NY->mapTo(view, QPoint(0, 0)).y(), 20);
    EXPECT_EQ(view->lbl_NY->text().toStdString(), "2024年02月");
    EXPECT_EQ(view->lblPageRecCount->text().toStdString(), "共0条记录");
    EXPECT_EQ(view->lblPageInfo->text().toStdString(), "0/0") << "no rows: no page";
    EXPECT_EQ(view->lblRS->text().toStdString(), "0");
    EXPECT_EQ(view->lblBQKCJE->text().toStdString(), "0.00");
    EXPECT_FALSE(view->btn_Modify->isEnabled());
    EXPECT_FALSE(view->btn_Export->isEnabled());
    EXPECT_FALSE(view->btn_Print->isEnabled());
    ASSERT_EQ(view->cbb_BBLB->count(), 1);
    EXPECT_EQ(view->cbb_BBLB->itemText(0).toStdString(), "扣缴所得税报告表");
    EXPECT_EQ(view->SelectedBBLB(), "SB0603");
}

TEST_F(HealthListTest, ATaxpayerWhosePoliciesDoNotAddUpIsMarkedAndTheCountsShowHisRow) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    AddPerson("1002", "002", "李四", "110101199002021233");
    Income("1001", "150");
    Income("1002", "150");
    Policy("1001", "202400000000000011", "150");
    Policy("1002", "202400000000000021", "149.99");
    ASSERT_TRUE(Open());
    ASSERT_EQ(view->Rows().size(), 2u);
    EXPECT_EQ(view->lblPageRecCount->text().toStdString(), "共2条记录");
    EXPECT_EQ(view->lblPageInfo->text().toStdString(), "1/1");
    EXPECT_EQ(view->lblRS->text().toStdString(), "2");
    // The total comes from the income rows, 150 + 150; the policies would add up to 299.99.
    EXPECT_EQ(view->lblBQKCJE->text().toStdString(), "300.00");
    EXPECT_TRUE(view->btn_Modify->isEnabled());
    // 张三's policies add up and stay white; 李四's miss one fen.
    QImage shot(view->Grid()->vstMain()->size(), QImage::Format_RGB32);
    // The tree paints into an image in memory, so the colours can be read without a screen.
    view->Grid()->vstMain()->render(&shot);
    bool marked = false;
    // One column of pixels in the middle of the list is searched from top to bottom, and a single
    // pixel of the exact colour is enough.
    for (int y = 0; y < shot.height() && !marked; ++y)
        if (shot.pixelColor(shot.width() / 2, y) == QColor(252, 236, 203)) marked = true;
    EXPECT_TRUE(marked) << "李四's row is painted in the marking colour";
    int rowsMarked = 0;
    // The picture shows that something is marked but not how many rows, so the rows' own figures
    // are compared as well: 150 against 150 agrees, 150 against 149.99 does not.
    for (const auto& row : view->Rows()) {
        auto* s = dynamic_cast<svc::ISYJKBXSummaryItem*>(row.get());
        if (s->GetSYJKBXF() != s->GetBXHJ()) ++rowsMarked;
    }
    EXPECT_EQ(rowsMarked, 1);
}

TEST_F(HealthListTest, TheCapNoticeComesAboveTwoHundredAMonthAndBeforeTheEditor) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    AddPerson("1002", "002", "李四", "110101199002021233");
    // The two amounts sit on both sides of the limit: exactly 200 must stay quiet and 200.01 must
    // bring the notice.
    Income("1001", "200");
    Income("1002", "200.01");
    ASSERT_TRUE(Open());
    ASSERT_EQ(view->Rows().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        (*ui)->ClearShown();
        SelectRow(i);
        bool opened = false;
        // The handler is set before the click because the editor opens within the click, and the
        // click returns after the handler has closed the dialog.
        OnModal("sheafview::insure::Tfrm_SYJKBXEditNew", [&](QWidget* w) {
            opened = true;
            // With this environment variable naming a folder, the picture of the first row's
            // editor is stored there; otherwise nothing is written.
            if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && i == 0)
                w->grab().save(QString::fromLocal8Bit(keep) + "/syjkbx_edit.png");
            static_cast<Tfrm_SYJKBXEditNew*>(w)->done(0);
        });
        view->btn_ModifyClick();
        // The editor opens for both rows, so the notice informs and does not block.
        EXPECT_TRUE(opened);
        // The list is tested for being empty first, as front() on an empty vector is undefined.
        const bool notice = !Said().empty() && Said().front().find("已超上限【200.00】") != std::string::npos;
        // The expectation is worked out from the row's own amount, so the test does not depend on
        // the order in which the list shows the two taxpayers.
        EXPECT_EQ(notice, RowAt(i)->GetBXHJ() > *winsys::Currency::Parse("200")) << i;
    }
}

TEST_F(HealthListTest, WithoutASelectedRowTheEditorDoesNotOpen) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "100");
    ASSERT_TRUE(Open());
    // The list has a row but no selection, so the refusal below cannot come from an empty list.
    view->Grid()->vstMain()->ClearSelection();
    (*ui)->ClearShown();
    view->btn_ModifyClick();
    EXPECT_EQ(Said(), std::vector<std::string>{"message|请选择要录入保单信息的信息"});
}

TEST_F(HealthListTest, DetailsWithoutIncomeAreKeptInADeclaredMonthAndCleanedUpOtherwise) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Policy("1001", "202400000000000011", "100");   // no income row deducts it any more
    // The lock must be in place before the view opens, because the load decides whether stale
    // details are removed.
    LockMonth();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(view->Locked());
    EXPECT_EQ(view->Rows().size(), 1u) << "the declared month keeps and shows the stale details";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB"), "1");
    EXPECT_EQ(CountSaid("message|您本月存在无效数据，已经自动清除。"), 0);
    // The second half needs a new view that loads from the start. The pointer is cleared so that a
    // failure before the next one exists does not make TearDown delete this one twice.
    delete view;
    view = nullptr;

    Exec("DELETE FROM SBZB");
    // The deletion above changes the table alone; the service has to read the declarations again
    // before the view asks whether the month is locked.
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    (*ui)->ClearShown();
    ASSERT_TRUE(Open());
    EXPECT_FALSE(view->Locked());
    EXPECT_EQ(view->Rows().size(), 0u);
    // The detail counted as 1 in the locked month is gone from the table and not merely hidden
    // from the list.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB"), "0");
    EXPECT_EQ(CountSaid("message|您本月存在无效数据，已经自动清除。"), 1);
}

TEST_F(HealthListTest, ExportAndPrintLeaveOutPoliciesWithoutACodeAndRefuseWhenNoneIsLeft) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "100");
    ASSERT_TRUE(Open());
    ASSERT_EQ(view->Rows().size(), 1u);
    // The row itself stays and its policies are replaced in memory, so both refusals come from the
    // missing code and not from an empty list.
    RowAt(0)->GetItems()->Clear();
    RowAt(0)->GetItems()->Add(view->Manager()->NewItem().get());   // a policy without its code
    (*ui)->ClearShown();
    view->btn_ExportClick();
    view->btn_PrintClick();
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|当前数据未填写保单明细，请填写后导出。",
                                                "message|当前数据未填写保单明细，请填写后打印。"}));
    // The policy already in the row is completed in place, and the second export works on it
    // without a reload.
    auto policy = RowAt(0)->GetItems()->GetSYJKBXItem(0);
    policy->SetSYSBM("202400000000000011");
    policy->SetBQKCJE(*winsys::Currency::Parse("100"));
    const std::string file = dir.file("health_export");
    (*ui)->QueueText(file);
    (*ui)->ClearShown();
    view->btn_ExportClick();
    // The chosen name had no ending, so finding the file under this name shows that the view added
    // it.
    EXPECT_TRUE(std::filesystem::exists(file + ".xlsx")) << ::testing::PrintToString(Shown());
}

TEST_F(HealthListTest, TheTemplateIsHandedOutUnderTheChosenName) {
    ASSERT_TRUE(Open());
    const std::string file = dir.file("my_template.XLSX");
    (*ui)->QueueText(file);
    (*ui)->ClearShown();
    view->N_MBXZClick();
    EXPECT_TRUE(std::filesystem::exists(file)) << "no second ending for a differently written one";
    EXPECT_EQ(CountSaid("message|商业健康保险税前扣除情况模板下载成功！"), 1);
}

TEST(InsuranceWorkbookName, TheWorkbookEndingIsAddedUnlessTheNameHasItInAnyCase) {
    // The cases stand for a bare name, blanks around it, the ending in capitals, the exact ending,
    // another ending that is kept as part of the name, and a dot that belongs to a folder.
    const std::pair<const char*, const char*> cases[] = {
        {"a", "a.xlsx"}, {" a ", "a.xlsx"}, {"a.XLSX", "a.XLSX"}, {"a.xlsx", "a.xlsx"}, {"a.xls", "a.xls.xlsx"},
        {"dir.v2/a", "dir.v2/a.xlsx"}};
    for (const auto& [given, expected] : cases) EXPECT_EQ(sheafview::insure::WithWorkbookExt(given), expected) << given;
}

// Adds the policy editor to the list fixture. The dialog is built directly and shown without a
// modal loop, so a test can go on working its fields and calling its handlers. Edit needs a view
// opened by Open.
class HealthEditTest : public HealthListTest {
protected:
    Tfrm_SYJKBXEditNew* Edit(int row) {
        // The row is selected first because the editor is handed the view and no row number.
        SelectRow(row);
        dialog = new Tfrm_SYJKBXEditNew(view);
        dialog->RefreshView();
        dialog->show();
        return dialog;
    }
    void TearDown() override {
        // The dialog was built on the view, so it must go before the base class deletes that view.
        delete dialog;
        dialog = nullptr;
        HealthListTest::TearDown();
    }
    Tfrm_SYJKBXEditNew* dialog = nullptr;
};

TEST_F(HealthEditTest, ARowWithoutPoliciesOpensWithOneEmptyPanelAndFiveIsTheMost) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Policy("1001", "202400000000000011", "100");
    Income("1001", "100");
    AddPerson("1002", "002", "李四", "110101199002021233");
    Income("1002", "100");
    ASSERT_TRUE(Open());
    ASSERT_EQ(view->Rows().size(), 2u);
    // 李四 has no stored policy: the carried-over blank one, or a new one.
    int lisi = RowAt(0)->GetNsrItem()->GetXM() == "李四" ? 0 : 1;
    // After this the row has no policy at all, whichever way it was loaded, and the editor has to
    // supply the empty panel itself.
    RowAt(lisi)->GetItems()->Clear();
    Edit(lisi);
    EXPECT_EQ(dialog->VisiblePolicies(), 1);
    EXPECT_EQ(dialog->height(), 232);
    EXPECT_EQ(dialog->Panels[0].edtSYSBM->text().toStdString(), "");
    EXPECT_EQ(dialog->Panels[0].edtNDBF->text().toStdString(), "0.00");
    EXPECT_TRUE(dialog->Panels[0].dtpEdt_BDSXRQ->Text().isEmpty());
    EXPECT_EQ(dialog->Panels[0].btnDec, nullptr) << "panel 1 has no delete button";
    // Four clicks on top of the one panel reach the limit of five; the click after the next check
    // is the one refused.
    for (int i = 0; i < 4; ++i) dialog->imgAdd1Click();
    EXPECT_EQ(dialog->VisiblePolicies(), 5);
    // Four more panels add 408 - 232 = 176 pixels, which is 44 for one panel.
    EXPECT_EQ(dialog->height(), 408);
    (*ui)->ClearShown();
    dialog->imgAdd1Click();
    EXPECT_EQ(dialog->VisiblePolicies(), 5);
    EXPECT_EQ(Said(), std::vector<std::string>{"message|添加失败，最多允许添加5条保单明细。"});
    // The first and last rows: only one way to step.
    EXPECT_NE(dialog->btnPrev->isEnabled(), dialog->btnNext->isEnabled());
}

TEST_F(HealthEditTest, DeletingAMiddlePolicyMovesTheNextUpAndKeepsWhatWasTyped) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "100");
    ASSERT_TRUE(Open());
    RowAt(0)->GetItems()->Clear();
    Edit(0);
    for (int i = 0; i < 3; ++i) dialog->imgAdd1Click();
    // Three additions to the first panel make four, and they receive CODE1 to CODE4.
    for (int i = 0; i < 4; ++i) dialog->Panels[size_t(i)].edtSYSBM->setText(QStringLiteral("CODE%1").arg(i + 1));
    // The number counts panels from 1, so 3 removes CODE3 at index 2, and CODE4 moves from index 3
    // to index 2.
    dialog->imgDec2Click(3);
    ASSERT_EQ(dialog->VisiblePolicies(), 3);
    EXPECT_EQ(dialog->Panels[0].edtSYSBM->text().toStdString(), "CODE1");
    EXPECT_EQ(dialog->Panels[1].edtSYSBM->text().toStdString(), "CODE2");
    EXPECT_EQ(dialog->Panels[2].edtSYSBM->text().toStdString(), "CODE4");
}

TEST_F(HealthEditTest, AFailedCheckShowsTheWarningFocusesTheFieldAndLeavesTheRow) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "100");
    ASSERT_TRUE(Open());
    RowAt(0)->GetItems()->Clear();
    Edit(0);
    QApplication::setActiveWindow(dialog);
    // The amount is filled in and the code left empty, so the warning names the code.
    dialog->Panels[0].edtBQKCJE->setText(QStringLiteral("100.00"));
    EXPECT_FALSE(dialog->SaveData());
    // isHidden reads the panel's own state, while isVisible would also depend on the windows
    // around it.
    EXPECT_FALSE(dialog->PnlInfo->isHidden());
    EXPECT_EQ(dialog->lblWarn->text().toStdString(), "税优识别码不能为空。");
    // Both places are checked, the row in memory and the table, since a refused save must change
    // neither.
    EXPECT_EQ(RowAt(0)->GetItems()->GetCount(), 0) << "the row takes nothing before a save";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB"), "0");
}

TEST_F(HealthEditTest, AValidPolicyIsSavedAndTheRowTakesIt) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "100");
    ASSERT_TRUE(Open());
    RowAt(0)->GetItems()->Clear();
    Edit(0);
    auto& p = dialog->Panels[0];
    p.edtSYSBM->setText(QStringLiteral("202400000000000011"));
    p.edtNDBF->setText(QStringLiteral("2400.00"));
    p.edtYDBF->setText(QStringLiteral("200.00"));
    p.edtBQKCJE->setText(QStringLiteral("100.00"));
    p.dtpEdt_BDSXRQ->SetDate(QDate(2024, 1, 1));
    EXPECT_TRUE(dialog->IsChanged());
    ASSERT_TRUE(dialog->SaveData()) << dialog->lblWarn->text().toStdString() << ::testing::PrintToString(Said());
    // Three columns are joined into one text for a single comparison. The amount typed as 100.00
    // is stored as 100 and the date in year-month-day order.
    EXPECT_EQ(Scalar("SELECT SYSBM || '|' || BQKCJE || '|' || BDSXRQ FROM SYJKBXMXB"),
              "202400000000000011|100|2024-01-01");
    // The row was emptied before the editor opened, so its one policy can only have come from the
    // save.
    ASSERT_EQ(RowAt(0)->GetItems()->GetCount(), 1);
    EXPECT_EQ(RowAt(0)->GetItems()->GetSYJKBXItem(0)->GetSYSBM(), "202400000000000011");
}

TEST_F(HealthEditTest, AChangedEffectiveDateAloneStillCountsAsUnsaved) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "100");
    Policy("1001", "202400000000000011", "100");
    ASSERT_TRUE(Open());
    Edit(0);
    // The untouched dialog must report no change first; otherwise the true after the new date
    // would prove nothing.
    EXPECT_FALSE(dialog->IsChanged());
    dialog->Panels[0].dtpEdt_BDSXRQ->SetDate(QDate(2024, 2, 1));
    EXPECT_TRUE(dialog->IsChanged());
    // "取消" keeps the dialog and the row.
    (*ui)->QueueAnswer(3);
    // The queued 3 picks the third choice of the unsaved question, and false refuses the closing.
    EXPECT_FALSE(dialog->FormCloseQuery());
}

TEST_F(HealthEditTest, InADeclaredMonthTheEditorOnlyShows) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "100");
    Policy("1001", "202400000000000011", "100");
    LockMonth();
    ASSERT_TRUE(Open());
    Edit(0);
    EXPECT_TRUE(dialog->Panels[0].edtSYSBM->isReadOnly());
    EXPECT_TRUE(dialog->Panels[0].edtBQKCJE->isReadOnly());
    EXPECT_FALSE(dialog->btnSave->isEnabled());
    EXPECT_FALSE(dialog->PNGImageButton1->isEnabled());
    // The save is called directly as well, so the refusal does not rest on the disabled button.
    EXPECT_FALSE(dialog->SaveData());
}

}  // namespace
