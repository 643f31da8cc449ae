// The taxpayer information manager in the real program on a virtual X
// display, as a clerk uses it: from the withholding sub-application's main
// view the first step "人员信息采集" opens the taxpayer view in a tab of its
// own; the clerk adds a person in the edit form and saves, and the view
// lists the person with the month's count beside "总人数：", as the widgets
// say and as the screen shows. Set CORVANE_KEEP_PICTURES to a folder to keep
// the pictures.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <QImage>
#include <string>
#include <vector>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

class NsrOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // From the main view's first step to the taxpayer view, loaded once its
    // first start's function description came and went.
    WidgetState OpenTaxpayerView(WidgetState s) {
        s = ClickUntil(s.Widget("cellClerk", "frm_MainFrame"), "the step 人员信息采集", [](const WidgetState& st) {
            return st.Window("frmGNSMView") || st.Widget("btnAdd", "frm_MainFrame");
        });
        bool described = false;
        return CloseBoxesUntil("the taxpayer view", [&described](const WidgetState& st) {
            described = described || st.Window("frmGNSMView");
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            return described && st.Widget("btnAdd", "frm_MainFrame") && count && count->text == "共0条记录";
        });
    }
};

TEST_F(NsrOnDisplayTest, AClerkAddsAPersonInTheTaxpayerViewAndSeesTheRowAndTheCount) {
    WidgetState s = OpenWithholdingChannel("cellClerk");

    // The first step opens the taxpayer view; its first start for the
    // company explains the function first.
    s = OpenTaxpayerView(s);
    EXPECT_TRUE(s.PageNamed("人员信息采集"));
    EXPECT_EQ(s.Widget("lblTitle", "frm_MainFrame")->text, "人员信息采集");
    EXPECT_EQ(s.Widget("lbl1", "frm_MainFrame")->text, "总人数：");
    EXPECT_EQ(s.Widget("lblPageInfo", "frm_MainFrame")->text, "0/0");
    Picture("nsr_list_empty");

    // 添加: the edit form; the clerk types a person and saves.
    s = ClickUntil(s.Widget("btnAdd", "frm_MainFrame"), "添加",
                   [](const WidgetState& st) { return st.Widget("edtEdtXM", "frmNsrEditView").has_value(); });
    Picture("nsr_edit_form");
    TypeInto("frmNsrEditView", "edtEdtXM", "张三");
    // The identity type from its list: the first entry after the prompt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        s = WidgetState(testkit::ScratchDir::read(state_));
        if (s.Widget("cbbEdtZZLX", "frmNsrEditView")->text == "居民身份证") break;
        // The box takes the focus (its list closed again), and the arrow key
        // moves to the next entry.
        ClickOn(s.Widget("cbbEdtZZLX", "frmNsrEditView"), "证照类型");
        ::usleep(700 * 1000);
        ASSERT_TRUE(display_.Key("Escape"));
        ::usleep(300 * 1000);
        ASSERT_TRUE(display_.Key("Down"));
        shelltest::WaitForState(state_, [](const WidgetState& st) {
            auto f = st.Widget("cbbEdtZZLX", "frmNsrEditView");
            return f && f->text == "居民身份证";
        }, kShortWait);
    }
    TypeInto("frmNsrEditView", "edtEdtZZHM", "110101199003077774");
    TypeInto("frmNsrEditView", "edtEdtLXDH", "13800138000");
    s = WidgetState(testkit::ScratchDir::read(state_));
    EXPECT_EQ(s.Widget("cbbEdtZZLX", "frmNsrEditView")->text, "居民身份证");
    Picture("nsr_edit_form_filled");
    ClickOn(s.Widget("btnSave", "frmNsrEditView"), "保存");
    s = CloseBoxesUntil("the saved person in the list", [](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return !st.Window("frmNsrEditView") && count && count->text == "共1条记录";
    });
    EXPECT_EQ(s.Widget("lblPageInfo", "frm_MainFrame")->text, "1/1");
    auto total = s.Widget("lblZRS", "frm_MainFrame");
    ASSERT_TRUE(total);
    EXPECT_NE(total->text, "0") << "the month counts the new person";
    // What the screen shows: the person's row in the grid, the count.
    const QImage shot = PictureShowing(s, "nsr_list_with_person", "frm_MainFrame", "pnlGrid", 100, "the grid shows no row");
    EXPECT_GT(shelltest::CountPixels(shot, total->rect, shelltest::IsDark), 5) << "no count shows";
}

TEST_F(NsrOnDisplayTest, AClerkChoosesAWorkbookInTheImportWizardAndSeesItsRowsUnderTheMatchedCaptions) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    // A title row above the captions, then three persons.
    const std::string book = install_.Scratch() + "/people.xlsx";
    {
        lxw_workbook* workbook = workbook_new(book.c_str());
        ASSERT_TRUE(workbook);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        const std::vector<std::vector<std::string>> rows = {
            {"2024年人员信息"},
            {"工号", "姓名", "证照类型", "证照号码", "手机号码"},
            {"001", "张三", "居民身份证", "110105199001010010", "13800138001"},
            {"002", "李四", "居民身份证", "110105198505120024", "13800138002"},
            {"003", "王五", "居民身份证", "310115197809230033", "13800138003"}};
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows[r][c].c_str(), nullptr);
        ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    }
    s = OpenTaxpayerView(s);

    // 导入 drops its menu; 导入文件 opens the wizard on its file page.
    s = ClickUntil(s.Widget("btnImport", "frm_MainFrame"), "导入", [](const WidgetState& st) {
        return st.WidgetWithText("FrmPopMenuControl", "导入文件").has_value();
    });
    s = ClickUntil(s.WidgetWithText("FrmPopMenuControl", "导入文件"), "导入文件",
                   [](const WidgetState& st) { return st.Widget("BtnBrowser", "frm_import_config").has_value(); });
    EXPECT_EQ(s.Window("frm_import_config")->text, "人员信息");
    // 选择: the clerk names the workbook in the file dialog.
    s = ClickUntil(s.Widget("BtnBrowser", "frm_import_config"), "选择",
                   [](const WidgetState& st) { return st.Widget("fileNameEdit", "OpenFileDialog").has_value(); });
    TypeInto("OpenFileDialog", "fileNameEdit", book);
    ASSERT_TRUE(display_.Key("Return"));
    s = CloseBoxesUntil("the workbook's preview", [&book](const WidgetState& st) {
        auto file = st.Widget("edtImpFile", "frm_import_config");
        return !st.Window("OpenFileDialog") && file && file->text == book &&
               st.Row("StringGrid1", "张三").has_value();
    });
    // The captions found below the title row stand over the persons' rows.
    auto mapped = s.Row("StringGrid1", "*证照号码");
    ASSERT_TRUE(mapped) << "no row of matched captions";
    EXPECT_NE(mapped->text.find("*证照类型"), std::string::npos) << mapped->text;
    EXPECT_TRUE(s.Row("StringGrid1", "310115197809230033"));
    auto ok = s.Widget("btnOK", "frm_import_config");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->flag) << "导入 takes the mapped workbook";
    PictureShowing(s, "import_wizard_file", "frm_import_config", "StringGrid1", 300, "the preview shows no rows");

    // 关闭 leaves the list as it was.
    s = ClickUntil(s.Widget("sBtnClose", "frm_import_config"), "关闭",
                   [](const WidgetState& st) { return !st.Window("frm_import_config"); });
    EXPECT_EQ(s.Widget("lblPageRecCount", "frm_MainFrame")->text, "共0条记录");
}

}  // namespace
