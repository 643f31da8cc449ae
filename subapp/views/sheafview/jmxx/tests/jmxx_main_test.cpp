// The reduction view against a real withholding database: its rows, marks
// and totals, the lock asked before any clean-up, the modify button's
// choices, the batch application's result, the export's empty month and
// file name, and the import saved in one go or not at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QApplication>

#include "contracts/portal/view_module_exports.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/sub_app_info.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/window.h"
#include "subapp/services/tallyforge/jmxx_templates.h"
#include "subapp/views/sheafview/jmxx/tests/jmxx_view_fixture.h"

namespace {

using jmxxtest::JmxxViewTest;
using sheafview::TFrm_JMSXMain;

// Persons only, no income: the tests add the income and details they need before opening the view,
// or call Reload after changing the tables, because the grids are filled when the view loads.
class JmxxMainTest : public JmxxViewTest {
protected:
    void SetUp() override {
        JmxxViewTest::SetUp();
        if (HasFatalFailure()) return;
        AddPerson("P1", "110101199001011237", "张三");
        AddPerson("P2", "110101199002021230", "李四");
        AddPerson("P3", "110101199003031233", "王五");
        ReloadPersons();
    }
    // Background of an incomplete row. It is given as a VCL colour number and converted, so that
    // it compares with what RowColor returns.
    QColor Mark() const { return vcl::ToQColor(13364476); }
    // The reduction grid's row of the person.
    int RowOf(const std::string& xm) {
        // Looks for the name in column 1, so a test need not know the grid's order. A person with
        // several rows gives the first of them.
        for (int r = 0; r < int(view->VSTJMSX->RootNodeCount()); ++r)
            if (Cell(view->VSTJMSX, r, 1) == xm) return r;
        // No such person in the grid; the result is then no valid row number.
        return -1;
    }
};

// Embedded in the host's tab the view keeps its help panel at the right
// edge, beside the grids.
TEST_F(JmxxMainTest, TheEmbeddedViewShowsItsHelpPanelBesideTheGrid) {
    ASSERT_TRUE(OpenView());
    // A plain widget plays the host's tab. It needs a window handle of its own because the view is
    // embedded by message, not by a Qt call.
    QWidget tab;
    tab.resize(1280, 720);
    const winsys::HWND handle = winsys::CreateWindowHandle(
        "TTestTab", "", [](winsys::HWND, uint32_t, winsys::WPARAM, winsys::LPARAM) { return winsys::LRESULT{1}; });
    // Ties the handle to the widget. It is set before the message is sent, as the message carries
    // nothing but the handle.
    tab.setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(handle));
    // Shown before embedding: isVisible on the panel is true only if all its ancestors are visible
    // too.
    tab.show();
    winsys::SendMessage(view->Handle(), viewfw::kEmbedViewMsg, 0, static_cast<winsys::LPARAM>(handle));
    // Lets pending layout work finish, so that the rectangles below are the final ones.
    QApplication::processEvents();
    EXPECT_TRUE(view->pnlRight1->isVisible());
    // Both rectangles are mapped into the view's coordinates; positions relative to different
    // parents could not be compared.
    const QRect panel(view->pnlRight1->mapTo(view, QPoint(0, 0)), view->pnlRight1->size());
    const QRect grid(view->VSTJMSX->mapTo(view, QPoint(0, 0)), view->VSTJMSX->size());
    EXPECT_GT(panel.width(), 0);
    // QRect's right edge is left + width - 1, so a panel flush with a view 1280 wide ends at 1279.
    EXPECT_EQ(panel.right(), view->width() - 1);
    EXPECT_LE(grid.right(), panel.left()) << "the grid leaves the panel its room";
    // A QWidget deletes its children when it is destroyed. The view has to leave the tab before
    // this local goes out of scope, or it would be deleted along with it.
    view->setParent(nullptr);
    winsys::DestroyWindowHandle(handle);
}

TEST_F(JmxxMainTest, AMonthWithoutReductionsShowsEmptyGridsZeroTotalsAndTheExportSaysSo) {
    ASSERT_TRUE(OpenView());
    EXPECT_EQ(view->lblSDYF->text().toStdString(), "2024年02月");
    EXPECT_EQ(view->VSTJMSX->RootNodeCount(), 0u);
    EXPECT_EQ(view->VSTSSXD->RootNodeCount(), 0u);
    EXPECT_EQ(view->lblJMRC->text().toStdString(), "0");
    EXPECT_EQ(view->lblJMSE->text().toStdString(), "0.00");
    EXPECT_TRUE(view->chbExportAll->isHidden());
    EXPECT_TRUE(view->Editable);
    EXPECT_EQ(view->ReportKind(), "SB0603");
    // No file name is queued: the export has to notice the empty month by itself and answer with
    // the message.
    view->btnExportClick();
    EXPECT_TRUE(WasSaid("message|您2024年02月无减免事项和税收协定记录。"));
}

TEST_F(JmxxMainTest, RowsShowTheirPersonsTotalsAndTheMarksOfIncompleteOnes) {
    // P1's 100 is fully covered by its detail, P2's 60 by only 59.99, and P3's 30 has no detail at
    // all. The fourth income, of another kind, goes to the treaty grid.
    Income("ZCGZXJMXB", "", "P1", "0101", "100");
    Income("ZCGZXJMXB", "", "P2", "0101", "60");
    Income("ZCGZXJMXB", "", "P3", "0101", "30");
    Income("FGZXJB", "T1", "P1", "0601", "80");
    Detail("P1", "0101", "", "SXA031900001", "0001", "100");       // complete
    Detail("P2", "0101", "", "SXA031900001", "0001", "59.99");     // one fen short
    ASSERT_TRUE(OpenView());
    EXPECT_TRUE(WasSaid(std::string("message|尊敬的扣缴义务人：\r\n    鉴于您已填写减免税额，如果您已在税务机关办理相应的减免税备案，"
                                    "请忽略该提示；如果未在税务机关办理过相关备案，需要您前往相应的税务机关办理税收减免备案，但不影响您本次申报。")));
    ASSERT_EQ(view->VSTJMSX->RootNodeCount(), 3u);
    ASSERT_EQ(view->VSTSSXD->RootNodeCount(), 1u);
    // Three records and one treaty row; the records' own amounts, not the
    // details' sums, go into the total.
    EXPECT_EQ(view->lblJMRC->text().toStdString(), "4");
    // 100 + 60 + 30 + 80 = 270.00, whereas the stored details come to just 159.99.
    EXPECT_EQ(view->lblJMSE->text().toStdString(), "270.00");
    // Collected by name, so the checks do not depend on the order of the rows.
    std::map<std::string, QColor> colors;
    for (int r = 0; r < 3; ++r) {
        viewfw::TVSTNode* n = view->VSTJMSX->VisibleRow(r);
        colors[Cell(view->VSTJMSX, r, 1)] = view->RowColor(view->VSTJMSX, n);
        EXPECT_EQ(Cell(view->VSTJMSX, r, 4), "正常工资薪金所得");
    }
    EXPECT_EQ(colors["张三"], QColor(Qt::white));
    EXPECT_EQ(colors["李四"], Mark()) << "the details add up to one fen less";
    EXPECT_EQ(colors["王五"], Mark()) << "the only detail names no matter";
    EXPECT_EQ(Cell(view->VSTSSXD, 0, 0), "张三");
    EXPECT_EQ(Cell(view->VSTSSXD, 0, 8), "80.00");
    EXPECT_EQ(view->RowColor(view->VSTSSXD, view->VSTSSXD->VisibleRow(0)), Mark());
    // The entry is changed in place, with neither save nor reload, and the colour follows at once:
    // RowColor judges the entry as it stands.
    auto entry = view->EntryOf(view->VSTSSXD->VisibleRow(0));
    entry->SetSSXDTK("第十二条");
    EXPECT_EQ(view->RowColor(view->VSTSSXD, view->VSTSSXD->VisibleRow(0)), QColor(Qt::white))
        << "an article alone completes a treaty row";
    EXPECT_FALSE(view->chbExportAll->isHidden());
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"))
        view->grab().save(QString::fromLocal8Bit(keep) + "/jmsx_main.png");
    // The grids fill their panels.
    EXPECT_EQ(view->VSTJMSX->size(), view->pnlJMSX->size());
    // Equal sizes would also hold for a collapsed panel, so a minimum height is asked for as well.
    EXPECT_GT(view->VSTJMSX->height(), 300);
}

TEST_F(JmxxMainTest, ALockedMonthKeepsItsStaleDetailsAndLeavesTheViewReadOnly) {
    Income("ZCGZXJMXB", "", "P1", "0101", "100");
    Detail("P1", "0101", "", "SXA031900001", "0001", "100");
    // A detail without matching income is what the clean-up deletes. P1's detail has its income
    // and serves as the valid counterpart.
    Detail("P2", "0101", "", "SXA031900001", "0001", "20");   // its income row is gone
    LockMonth();
    ASSERT_TRUE(OpenView());
    EXPECT_FALSE(view->Editable);
    EXPECT_FALSE(view->btnModify->isEnabled());
    EXPECT_FALSE(view->btn_Import->isEnabled());
    // Deleting cannot be taken back, so the lock has to be asked before the clean-up runs;
    // otherwise a declared month would lose data merely by being opened.
    EXPECT_EQ(Details("NSRID='P2'"), 1) << "the declared month's data stays as declared";
    EXPECT_FALSE(WasSaid("message|您本月存在无效数据，已经自动清除。"));
    // The same data in an open month is cleaned, and said so.
    Exec("DELETE FROM SBZB");
    // The declaration state is kept outside the view. It is refreshed after the table changes and
    // before Reload, which then finds the month open and cleans it.
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    view->Reload();
    EXPECT_TRUE(view->Editable);
    EXPECT_EQ(Details("NSRID='P2'"), 0);
    EXPECT_TRUE(WasSaid("message|您本月存在无效数据，已经自动清除。"));
}

TEST_F(JmxxMainTest, ModifyOpensTheEditorForOneRowTheBatchDialogForSeveralAndAsksForNone) {
    Income("ZCGZXJMXB", "", "P1", "0101", "100");
    Income("ZCGZXJMXB", "", "P2", "0101", "60");
    ASSERT_TRUE(OpenView());
    // Cleared explicitly, so that the case without a selection does not depend on what opening the
    // view may have selected.
    view->VSTJMSX->ClearSelection();
    view->btnModifyClick();
    EXPECT_TRUE(WasSaid("message|请选择需要修改的减免事项。"));
    SelectRows({0});
    // One selected row leads to the entry editor, two lead to the batch dialog; the fixture's
    // counters tell which was opened.
    view->btnModifyClick();
    EXPECT_EQ(entryOpened, 1);
    SelectRows({0, 1});
    view->btnModifyClick();
    EXPECT_EQ(batchOpened, 1);
    // From here the modify button works on the treaty grid. That grid is empty, and the two rows
    // still selected in the hidden reduction grid must not count.
    view->btnSSXDClick();
    EXPECT_TRUE(view->pnlJMSX->isHidden());
    EXPECT_TRUE(view->btn_Import->isHidden());
    EXPECT_EQ(view->lblHint->text().toStdString(), "如下背景标识为红色的减免收入信息需补充税收协定！");
    view->btnModifyClick();
    EXPECT_TRUE(WasSaid("message|请选择需要修改的税收协定事项。"));
    EXPECT_EQ(treatyOpened, 0);
}

TEST_F(JmxxMainTest, TheCheckBoxesFollowTheSelectionAndTheSelectAllBox) {
    Income("ZCGZXJMXB", "", "P1", "0101", "100");
    Income("ZCGZXJMXB", "", "P2", "0101", "60");
    ASSERT_TRUE(OpenView());
    // The box sets the selection and the rows' check marks follow it, so both are checked.
    view->chbExportAll->setChecked(true);
    EXPECT_EQ(view->VSTJMSX->SelectedCount(), 2u);
    for (int r = 0; r < 2; ++r) EXPECT_EQ(view->VSTJMSX->VisibleRow(r)->CheckState, Qt::Checked);
    view->chbExportAll->setChecked(false);
    EXPECT_EQ(view->VSTJMSX->SelectedCount(), 0u);
    // A click on a row checks that row only.
    view->VSTJMSX->SetFocusedNode(view->VSTJMSX->VisibleRow(1));
    // The handler works from the focused row, which is why the focus is moved first. With one of
    // two rows checked, the select-all box must be off.
    view->VSTJMSXClick();
    EXPECT_EQ(view->VSTJMSX->VisibleRow(0)->CheckState, Qt::Unchecked);
    EXPECT_EQ(view->VSTJMSX->VisibleRow(1)->CheckState, Qt::Checked);
    EXPECT_FALSE(view->chbExportAll->isChecked());
}

TEST_F(JmxxMainTest, TheBatchApplicationRefusesAuthorsRowsAndRowsOfSeveralDetailsAndSavesTheRest) {
    // An author's income belongs to the reduction grid but may not be modified, so this row tests
    // a refusal that depends on the kind of income.
    Income("FGZXJB", "W1", "P1", "0501", "50");
    Income("ZCGZXJMXB", "", "P2", "0101", "60");
    Income("ZCGZXJMXB", "", "P3", "0101", "30");
    Detail("P3", "0101", "", "SXA031900001", "0001", "10");
    // 10 + 20 = 30 makes P3's record complete. It is refused for having two details, since a batch
    // could not tell which one to replace.
    Detail("P3", "0101", "", "SXA031900042", "0005013604", "20");
    ASSERT_TRUE(OpenView());
    ASSERT_EQ(view->VSTJMSX->RootNodeCount(), 3u);
    SelectRows({0, 1, 2});
    view->ApplyBatchModification("SXA031900001", "0002");
    const std::string text = view->LastBatchText();
    EXPECT_NE(text.find("纳税人[张三], [稿酬所得]项减免事项不允许修改。"), std::string::npos) << text;
    EXPECT_NE(text.find("纳税人[王五], [正常工资薪金所得]项减免事项不允许批量修改，因为已存在两条及以上减免事项。"),
              std::string::npos)
        << text;
    // Refused rows count as processed: 3 selected, 2 refused, 1 changed. Both refusals leave the
    // rest of the batch running.
    EXPECT_NE(text.find("共处理[3]条信息，其中成功修改[1]条"), std::string::npos) << text;
    // rfind with position 0 can match at the start only, so this tests that the text begins with
    // the heading.
    EXPECT_EQ(text.rfind("===================================================\r\n减免事项批量修改 结果如下：\r\n", 0), 0u);
    // The new detail gets the record's whole amount, 60, as the batch passes codes but no amount.
    EXPECT_EQ(Scalar("SELECT JMSXDM || '/' || JMXZDM || '/' || JMSE FROM KJSDSJMSXB WHERE NSRID='P2'"),
              "SXA031900001/0002/60");
    // Every record had one empty detail: the summary says filled.
    Exec("DELETE FROM KJSDSJMSXB WHERE NSRID='P2'");
    // The row was deleted behind the view's back; without a reload its list would still hold the
    // detail saved before.
    view->Reload();
    SelectRows({RowOf("李四")});
    view->ApplyBatchModification("SXA031900001", "0002");
    EXPECT_NE(view->LastBatchText().find("共处理[1]条信息，其中成功填写[1]条"), std::string::npos);
    // The same matter and nature again: refused, nothing to save.
    view->Reload();
    // Row numbers are looked up afresh after each reload.
    SelectRows({RowOf("李四")});
    view->ApplyBatchModification("SXA031900001", "0002");
    const std::string again = view->LastBatchText();
    EXPECT_NE(again.find("因为已有减免事项和当前批量修改相同。"), std::string::npos) << again;
    EXPECT_NE(again.find("没有记录!"), std::string::npos) << again;
    // The refused record still counts as processed, hence 1 processed and 0 changed.
    EXPECT_NE(again.find("共处理[1]条信息，其中成功修改[0]条"), std::string::npos) << again;
}

TEST_F(JmxxMainTest, AnImportSavesBothReportKindsInOneGoOrNothing) {
    Income("ZCGZXJMXB", "", "P1", "0101", "100");
    Income("TSHYGZXJB", "", "P2", "0106", "40");
    // The flag is written straight into the table, so the persons have to be reloaded before the
    // view opens and the import looks them up.
    Exec("UPDATE NSRJCXXZB SET SFTDHY=1 WHERE NSRID='P2'");   // works in a specific industry
    ReloadPersons();
    ASSERT_TRUE(OpenView());
    // The template the view hands out, filled with one row of each kind.
    ASSERT_TRUE(std::filesystem::exists(winsys::ToNativePath(globalvars::GetSubAppInfo()->GetHelpPath() +
                                                             "zy\\减免事项导入.xlsx")));
    auto excel = globalvars::GetExcelService();
    // The service is shared, so earlier content is cleared before the sheet is filled.
    excel->Reset();
    auto cells = excel->GetSheet()->GetCells();
    // Taken from the dictionary so that the sheet carries the name the program itself uses. It
    // replaces the blank third column of the rows below.
    const std::string zzlx = svcbase::GetZZLXCodeDict()->GetSFZName();
    const char* rows[2][8] = {
        {"扣缴所得税报告表", "张三", "", "110101199001011237", "正常工资薪金所得", "其他减免", "0001", "100"},
        {"特定行业工资薪金报告表", "李四", "", "110101199002021230", "特定行业工资薪金所得", "其他减免", "0001", "40"}};
    // SetCellText takes the column before the row. Row 0 holds the headers, which puts the data in
    // rows 1 and 2.
    for (int c = 0; c < 8; ++c) cells->SetCellText(c, 0, tallyforge::kJmxxImportHeaders[size_t(c)]);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 8; ++c) cells->SetCellText(c, r + 1, c == 2 ? zzlx : rows[r][c]);
    const std::string file = dir.file("jm.xlsx");
    ASSERT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
    // File name and answer are queued before the click because the import asks for both while it
    // runs. Answer 1 imports, 2 cancels.
    auto import = [&](int answer) {
        (*ui)->ClearShown();
        (*ui)->QueueText(file);
        (*ui)->QueueAnswer(answer);
        view->N_ImportClick();
    };
    // 取消 on the report saves nothing.
    import(2);
    EXPECT_EQ(Details(), 0);
    EXPECT_FALSE(WasSaid("message|导入成功"));
    // The second kind's rows cannot be written: neither kind is kept.
    Exec("CREATE TRIGGER jmxx_refuse BEFORE INSERT ON TSHYJMSXB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    import(1);
    EXPECT_TRUE(WasSaid("message|导入失败")) << ::testing::PrintToString(Said());
    // In SQLite, ABORT undoes the failing statement alone and leaves earlier ones in the
    // transaction. The first kind's row is gone only if both kinds share one transaction that is
    // rolled back as a whole.
    EXPECT_EQ(Details(), 0) << "the first kind's rows went back with the second's";
    // With the trigger gone the same file goes through, so the failure came from the trigger and
    // not from the sheet.
    Exec("DROP TRIGGER jmxx_refuse");
    import(1);
    EXPECT_TRUE(WasSaid("message|导入成功")) << ::testing::PrintToString(Said());
    EXPECT_EQ(Details("NSRID='P1' AND JMSXDM='SXA031900001'"), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TSHYJMSXB WHERE NSRID='P2'"), "1");
}

TEST_F(JmxxMainTest, TheExportNameGetsTheWorkbookExtensionUnlessItHasIt) {
    // One income is enough to get past the check for an empty month, which would end the export
    // before a file is written.
    Income("ZCGZXJMXB", "", "P1", "0101", "100");
    // The export form where the installation keeps its templates.
    std::filesystem::create_directories(globalvars::GetSubAppInfo()->GetTemplatesPath());
    std::filesystem::copy_file(svctest::LaidOutInstallation() + "DKDJ/Misc/Template/" + tallyforge::kJmxxExportTemplate,
                               globalvars::GetSubAppInfo()->GetTemplatesPath() + tallyforge::kJmxxExportTemplate,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(OpenView());
    // The extension is compared regardless of case, so a.XLSX stays as it is. Another extension is
    // kept and added to, not replaced: c.xls becomes c.xls.xlsx, which keeps the clerk's chosen
    // name recognisable.
    struct Case {
        const char *chosen, *written;
    } cases[] = {{"a.XLSX", "a.XLSX"}, {"b", "b.xlsx"}, {"c.xls", "c.xls.xlsx"}, {"d.txt", "d.txt.xlsx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        (*ui)->ClearShown();
        (*ui)->QueueText(dir.file(c.chosen));
        view->btnExportClick();
        // The messages are cleared in each round, so an earlier success cannot stand in for this
        // one.
        EXPECT_TRUE(WasSaid("message|导出成功。")) << ::testing::PrintToString(Said());
        EXPECT_TRUE(std::filesystem::exists(dir.file(c.written)));
    }
}

}  // namespace
