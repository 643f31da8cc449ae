// The taxpayer information manager in the real program on a virtual X
// display, as a clerk uses it: from the withholding sub-application's main
// view the first step "人员信息采集" opens the taxpayer view in a tab of its
// own; the clerk adds a person in the edit form and saves, and the view
// lists the person with the month's count beside "总人数：", as the widgets
// say and as the screen shows. Set CORVANE_KEEP_PICTURES to a folder to keep
// the pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

using NsrOnDisplayTest = shelltest::WithholdingOnDisplay;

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
    s = AddPersonInTheEditForm(s, "张三", "110101199003077774", "13800138000", 1, "nsr_edit_form");
    EXPECT_EQ(s.Widget("lblPageInfo", "frm_MainFrame")->text, "1/1");
    auto total = s.Widget("lblZRS", "frm_MainFrame");
    ASSERT_TRUE(total);
    EXPECT_NE(total->text, "0") << "the month counts the new person";
    // What the screen shows: the person's row in the grid, the count.
    const QImage shot = PictureShowing(s, "nsr_list_with_person", "frm_MainFrame", "pnlGrid", 100, "the grid shows no row");
    EXPECT_GT(shelltest::CountPixels(shot, total->rect, shelltest::IsDark), 5) << "no count shows";
    // At the window's first size the help panel beside the grid shows whole.
    for (const auto& fault : shelltest::RightPanelFaults(shot, s)) ADD_FAILURE() << fault;
}

// The foreign persons' tab lists under the foreign persons' own columns,
// which the installation ships: the header shows their captions.
TEST_F(NsrOnDisplayTest, TheForeignTabShowsItsColumnCaptions) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    s = OpenTaxpayerView(s);
    s = AddPersonInTheEditForm(s, "张三", "110101199003077774", "13800138000", 1, "nsr_edit_form_foreign_test");
    auto grid = [](const WidgetState& st) { return st.Widget("vstMain", "frm_MainFrame"); };
    ASSERT_TRUE(grid(s));
    ASSERT_NE(grid(s)->detail.find("张三"), std::string::npos) << "the domestic tab lists the person";
    s = ClickUntil(s.Widget("btnForeigner", "frm_MainFrame"), "the foreign persons' tab", [&](const WidgetState& st) {
        auto g = grid(st);
        return g && g->detail.find("张三") == std::string::npos;
    });
    const QImage shot = Picture("nsr_list_foreign");
    ASSERT_FALSE(shot.isNull());
    // The caption row: beyond the check-box column, text in the header.
    const QRect tree = grid(s)->rect;
    const QRect header(tree.left() + 40, tree.top(), std::min(tree.width() - 40, 600), 28);
    EXPECT_GT(shelltest::CountPixels(shot, header, shelltest::IsDark), 150) << "the foreign tab shows no column caption";
}

constexpr char kId[] = "110101199001011237";

// A new person typed under the identity number 张三丰 holds: 保存 asks
// whether to update that person; 否 leaves him as he is and the form open,
// 是 updates him under the new name, which the list shows.
TEST_F(NsrOnDisplayTest, AddingUnderAnotherPersonsNumberAsksAndUpdatesThatPersonOnlyOnYes) {
    WidgetState s = OpenWithholdingChannel("cellClerk", [this] {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, LXDH, LXDZ, RZSGRQ, "
                "GXSJ, GXBZ) VALUES(?, 'P1', '10', ?, '张三丰', '156', 1, 0, 0, 0, '13800000000', '上海市浦东新区2号', "
                "'2020-05-01', datetime('now', 'localtime'), 1)",
                {int64_t(shelltest::kSubAppKjywrId), std::string(kId)});
        db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                "VALUES(?, 'P1', '200001', '999999', 0, 0, 1, 0, -1)",
                {int64_t(shelltest::kSubAppKjywrId)});
    });
    s = CloseTheFirstNotice();
    s = OpenTaxpayerView(s, 1);
    auto stored = [this](const std::string& sql) {
        const std::string kept = install_.KeptKey("DKDJDBKey");
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, kept.empty() ? shelltest::kDkdjDbKey : kept, false);
        const auto v = db.Scalar(sql, {});
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
               : v && std::holds_alternative<int64_t>(*v) ? std::to_string(std::get<int64_t>(*v))
                                                          : std::string("<none>");
    };
    const std::string question = "]已经存在，是否更新该人员信息？";
    s = FillPersonInTheEditForm(s, "李四", kId, "13900000000", "nsr_add_existing_number");
    for (const char* answer : {"否", "是"}) {
        SCOPED_TRACE(answer);
        ClickOn(s.Widget("btnSave", "frmNsrEditView"), "保存");
        s = Await("the question about the person who holds the number", [&question](const WidgetState& st) {
            return st.Window("QMessageBox") && st.WindowShows("QMessageBox", question);
        });
        EXPECT_TRUE(s.WindowShows("QMessageBox", std::string("人员[姓名: 李四 证照类型: 居民身份证 证照号码: ") + kId +
                                                    question));
        if (std::string(answer) == "否") Picture("nsr_add_existing_number_question");
        AnswerMessage(question, answer);
        if (std::string(answer) == "否") {
            // Nothing changes; the clerk's typing stays in the open form.
            ::usleep(500 * 1000);
            s = Now();
            EXPECT_TRUE(s.Window("frmNsrEditView"));
            EXPECT_FALSE(s.Window("QMessageBox"));
            EXPECT_EQ(s.Widget("edtEdtXM", "frmNsrEditView")->text, "李四");
            EXPECT_EQ(stored("SELECT XM || '|' || LXDZ FROM NSRJCXXZB"), "张三丰|上海市浦东新区2号");
        }
    }
    // 是: the update of that person, told as such, and the list shows him
    // under the new name.
    s = CloseBoxesUntil("the updated person in the list", [](const WidgetState& st) {
        auto grid = st.Widget("vstMain", "frm_MainFrame");
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return !st.Window("frmNsrEditView") && count && count->text == "共1条记录" && grid &&
               grid->detail.find("李四") != std::string::npos;
    });
    EXPECT_EQ(s.Widget("vstMain", "frm_MainFrame")->detail.find("张三丰"), std::string::npos);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM NSRJCXXZB"), "1");
    EXPECT_EQ(stored("SELECT XM || '|' || NSRID FROM NSRJCXXZB"), "李四|P1");
    EXPECT_EQ(stored("SELECT CZNR FROM RZB ORDER BY RZID DESC LIMIT 1"),
              std::string("纳税人：【张三丰】（居民身份证-") + kId + "）的姓名改为【李四】");
    PictureShowing(s, "nsr_add_existing_number_updated", "frm_MainFrame", "pnlGrid", 100, "the grid shows no row");
}

TEST_F(NsrOnDisplayTest, AClerkChoosesAWorkbookInTheImportWizardAndSeesItsRowsUnderTheMatchedCaptions) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    // A title row above the captions, then three persons.
    const std::string book = install_.Scratch() + "/people.xlsx";
    WriteWorkbook(book, {{"2024年人员信息"},
                         {"工号", "姓名", "证照类型", "证照号码", "手机号码"},
                         {"001", "张三", "居民身份证", "110105199001010010", "13800138001"},
                         {"002", "李四", "居民身份证", "110105198505120024", "13800138002"},
                         {"003", "王五", "居民身份证", "310115197809230033", "13800138003"}});
    s = OpenTaxpayerView(s);

    // 导入 → 导入文件: the wizard; 选择: the clerk names the workbook in the
    // file dialog.
    s = PreviewPersonsWorkbook(s, book, "张三");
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

// A workbook whose first row holds the captions: the clerk ticks
// "导入的数据文件有标题行", the preview drops that row from the data, and the
// import reads the three persons only.
TEST_F(NsrOnDisplayTest, TheTickedTitleLineIsNotImportedAsAPerson) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    const std::string book = install_.Scratch() + "/captions.xlsx";
    WriteWorkbook(book, {{"工号", "姓名", "证照类型", "证照号码", "手机号码"},
                         {"001", "张三", "居民身份证", "110105199001010010", "13800138001"},
                         {"002", "李四", "居民身份证", "110105198505120024", "13800138002"},
                         {"003", "王五", "居民身份证", "310115197809230033", "13800138003"}});
    s = OpenTaxpayerView(s);
    s = PreviewPersonsWorkbook(s, book, "张三");
    ASSERT_TRUE(s.Row("StringGrid1", "|证照类型|")) << "the caption row is not in the preview's data";
    s = ClickUntil(s.Widget("cbtnHasTitleLine", "frm_import_config"), "导入的数据文件有标题行",
                   [](const WidgetState& st) { return !st.Row("StringGrid1", "|证照类型|") && st.Row("StringGrid1", "张三"); });
    PictureShowing(s, "import_wizard_title_line", "frm_import_config", "StringGrid1", 300, "the preview shows no rows");
    std::string results;
    RunTheImport([](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return !st.Window("frm_import_config") && !st.Window("ResultViewer") && !BoxShows(st) && count &&
               count->text == "共3条记录";
    }, "", "import_title_line_result_", results);
    EXPECT_NE(results.find("共读取[3]条信息，其中[3]条信息正确"), std::string::npos) << results;
}

// 业务指引 beside the taxpayer list opens the function's business guide in
// the classroom program of the installation (a stand-in that keeps what it
// was given).
TEST_F(NsrOnDisplayTest, TheBusinessGuideButtonOpensTheFunctionsGuideInTheClassroomProgram) {
    const std::string seen = install_.Root() + "classroom-args.txt";
    install_.SetIni("Tutorvale", "#!/bin/sh\nprintf '%s' \"$1\" > '" + seen + ".part' && mv '" + seen + ".part' '" +
                                     seen + "'\n");
    std::filesystem::permissions(install_.Root() + "Tutorvale", std::filesystem::perms::owner_all);
    WidgetState s = OpenWithholdingChannel("cellClerk");
    s = OpenTaxpayerView(s);
    ClickOn(s.Widget("imgYWZY", "frm_MainFrame"), "the business guide button 业务指引");
    for (int waited = 0; waited < kLongWait && !std::filesystem::exists(seen); waited += 50) ::usleep(50 * 1000);
    if (!std::filesystem::exists(seen)) {
        std::string logs;
        for (const std::string& f : install_.LogFiles()) logs += f + "\n";
        for (const char* stem : {"DKDJ", "Tollbury", "Warn", "Error", "Info"}) logs += install_.Log(stem);
        FAIL() << "the classroom program was not started\n" << logs;
    }
    const std::string args = testkit::ScratchDir::read(seen);
    EXPECT_NE(args.find("type=content"), std::string::npos) << args;
    // The page of 人员信息采集's business guide, as the parameter text writes it.
    EXPECT_NE(args.find("bstInnerURL=https://help.corvane.example/dkdj/ywzy?page"), std::string::npos) << args;
    EXPECT_NE(args.find("rycj"), std::string::npos) << args;
}

}  // namespace
