// The normal wage list in the real program on a virtual X display, as a
// clerk reaches it: the main view's step "扣缴所得税报告表填写" opens the
// month's income forms, whose 填写 on 正常工资薪金 opens the 0101 list (its
// first load shows the wage step guide, which the clerk closes); the clerk
// adds a person's wage in the edit dialog and saves, and the list shows
// the tax the income item computed in its totals and footer.
// Then the clerk imports a workbook of three persons' wages through the
// list's import wizard and the list shows the three rows with their tax. Set
// CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <QDate>
#include <QImage>
#include <string>
#include <vector>
#include <unistd.h>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::ProbeEntry;
using shelltest::WidgetState;

class IncomeOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // Two registered persons; 李四 has a normal wage of 10,000 in the income
    // month (the month before today's), 张三 none yet.
    void SeedPersons() {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        const struct {
            const char *nsrid, *zzhm, *xm, *gh;
        } persons[] = {{"P1", "110101199001011237", "张三", "001"},
                       {"P2", "110101199002021230", "李四", "002"},
                       {"P3", "110101199003031235", "王五", "003"}};
        for (const auto& p : persons) {
            db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GH, LXDH, GXSJ, "
                    "GXBZ) VALUES(?, ?, '10', ?, ?, '156', 1, 0, 1, 1, ?, '13800000000', datetime('now', 'localtime'), 1)",
                    {agent, std::string(p.nsrid), std::string(p.zzhm), std::string(p.xm), std::string(p.gh)});
            db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                    "VALUES(?, ?, '200001', '999999', 0, 0, 1, 0, -1)",
                    {agent, std::string(p.nsrid)});
        }
        const QDate first = QDate::currentDate().addMonths(-1);
        const QDate start(first.year(), first.month(), 1);
        db.Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, BBLB, SRE, SRE_CJ, "
                "FYKCBZ, YNSSDE, SL, SSKCS, YNSE, YINGKJSE, SJYNSE) VALUES(?, 'W-P2', 'P2', '0101', ?, ?, ?, ?, 0, "
                "'SB0603', 10000, 10000, 5000, 5000, 10, 210, 290, 290, 290)",
                {agent, start.toString("yyyy-MM-dd").toStdString(),
                 start.addMonths(1).addDays(-1).toString("yyyy-MM-dd").toStdString(),
                 start.toString("yyyyMM").toStdString(), QDate::currentDate().toString("yyyyMM").toStdString()});
    }
    // Two title rows, the captions, then the three persons' wages.
    std::string WageBook() {
        const std::string book = install_.Scratch() + "/wages.xlsx";
        lxw_workbook* workbook = workbook_new(book.c_str());
        EXPECT_TRUE(workbook);
        if (!workbook) return book;
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        const std::vector<std::vector<std::string>> rows = {
            {"正常工资薪金"},
            {"单位：测试单位"},
            {"工号", "姓名", "证照类型", "证照号码", "收入额"},
            {"001", "张三", "居民身份证", "110101199001011237", "10000"},
            {"002", "李四", "居民身份证", "110101199002021230", "8000"},
            {"003", "王五", "居民身份证", "110101199003031235", "4000"}};
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows[r][c].c_str(), nullptr);
        EXPECT_EQ(workbook_close(workbook), LXW_NO_ERROR);
        return book;
    }
    // The dialog that holds the widget: the probe also lists an owned
    // dialog's widgets under its owner, the main window.
    static std::string WindowOf(const WidgetState& s, const std::string& widget) {
        auto w = s.Find([&](const ProbeEntry& e) {
            return e.kind == 'W' && e.name == widget && e.window != "frm_MainFrame";
        });
        return w ? w->window : std::string();
    }
    // A question of the program answered by its button, when it shows.
    bool AnswerIfAsked(const WidgetState& s, const std::string& part, const std::string& button) {
        if (!s.Window("QMessageBox") || !s.WindowShows("QMessageBox", part)) return false;
        AnswerMessage(part, button);
        return true;
    }
};

TEST_F(IncomeOnDisplayTest, AClerkAddsAWageInTheEditDialogAndTheListShowsItsTaxAndTotals) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { SeedPersons(); });
    s = Settle();

    // The step 扣缴所得税报告表填写: the month's income forms. The
    // sub-application's notice may take the first click.
    auto overview = [](const WidgetState& st) { return st.Widget("VSTShowInfo", "frm_MainFrame").has_value(); };
    for (int attempt = 0; attempt < 3 && !overview(s); ++attempt) {
        s = ClickUntil(s.Widget("cellIncomeFill", "frm_MainFrame"), "扣缴所得税报告表填写",
                       [&](const WidgetState& st) { return overview(st) || BoxShows(st); });
        s = CloseBoxes();
    }
    s = CloseBoxesUntil("the income forms with the month's totals", [](const WidgetState& st) {
        auto total = st.Widget("lblSRZE", "frm_MainFrame");
        return st.Widget("VSTShowInfo", "frm_MainFrame") && total && total->text == "10000.00";
    });
    EXPECT_TRUE(s.PageNamed("扣缴所得税报告表填写"));
    // The forms by income kind with their state, 李四's wage filled.
    PictureShowing(s, "income_standard_mode", "frm_MainFrame", "VSTShowInfo", 300, "the forms show no rows");

    // Its 填写 buttons stand in the last column: the clerk scrolls the forms
    // to the right, then fills the first form, 正常工资薪金.
    const QRect tree = s.Widget("VSTShowInfo", "frm_MainFrame")->rect;
    auto firstFill = [&tree](const WidgetState& st) {
        std::optional<ProbeEntry> top;
        for (const auto& e : st.Entries())
            if (e.kind == 'W' && e.name == "imgAdd" && e.window == "frm_MainFrame" && (!top || e.rect.y() < top->rect.y()))
                top = e;
        return top && tree.contains(top->rect) ? top : std::nullopt;
    };
    for (int attempt = 0; attempt < 6 && !firstFill(s); ++attempt) {
        ASSERT_TRUE(display_.Drag(tree.left() + 40, tree.bottom() - 8, tree.right() - 10, tree.bottom() - 8));
        ::usleep(700 * 1000);
        s = WidgetState(testkit::ScratchDir::read(state_));
    }
    ASSERT_TRUE(firstFill(s)) << "no 填写 in sight\n" << testkit::ScratchDir::read(state_);

    // The 0101 list with 李四's row; its first load asks about the persons
    // who have no wage yet: not now.
    // The rows counted under the grid and, a moment later, in the totals
    // line (one row a person).
    auto listed = [](int rows) {
        return [rows](const WidgetState& st) {
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            auto persons = st.Widget("lblRS", "frm_MainFrame");
            return st.Widget("btn_Add", "frm_MainFrame") && count && count->text == "共" + std::to_string(rows) + "条记录" &&
                   persons && persons->text == std::to_string(rows) && !st.Window("QMessageBox");
        };
    };
    s = ClickUntil(firstFill(s), "填写 正常工资薪金", [](const WidgetState& st) {
        return st.Widget("btn_Add", "frm_MainFrame").has_value() || BoxShows(st);
    });
    // The first load ends with the question about the persons without a
    // wage (张三, 王五).
    s = CloseBoxesUntil("the question about the persons without a wage", [](const WidgetState& st) {
        return st.Window("QMessageBox") && st.WindowShows("QMessageBox", "没有工资信息");
    });
    AnswerMessage("尚有[2]名员工没有工资信息", "否");
    s = Await("the wage list with one row", listed(1));
    EXPECT_TRUE(s.PageNamed("正常工资薪金收入"));
    const QImage before = Picture("income_list_before");
    ASSERT_TRUE(s.Widget("lblRS", "frm_MainFrame") && s.Widget("lblSRZE", "frm_MainFrame"));
    EXPECT_EQ(s.Widget("lblRS", "frm_MainFrame")->text, "1");
    EXPECT_EQ(s.Widget("lblSRZE", "frm_MainFrame")->text, "10000.00");
    const std::string footerName = "vstFooter";

    // 添加: the edit dialog; the clerk types part of the name and takes the
    // person offered, then the income.
    s = ClickUntil(s.Widget("btn_Add", "frm_MainFrame"), "添加",
                   [](const WidgetState& st) { return st.Widget("edtEdtXM").has_value() && st.Widget("edtEdtSRE"); });
    const std::string dialog = WindowOf(s, "edtEdtXM");
    ASSERT_FALSE(dialog.empty());
    EXPECT_TRUE(s.Window(dialog)->text == "正常工资薪金 新增" || s.WindowShows(dialog, "正常工资薪金 新增"));
    TypeInto(dialog, "edtEdtXM", "张");
    ASSERT_TRUE(display_.Key("Return"));
    s = Await("张三 chosen", [&](const WidgetState& st) {
        auto id = st.Widget("edtEdtZZHM", dialog);
        return id && id->text == "110101199001011237";
    });
    EXPECT_EQ(s.Widget("edtEdtXM", dialog)->text, "张三");
    EXPECT_EQ(s.Widget("edtEdtGH", dialog)->text, "001");
    TypeInto(dialog, "edtEdtSRE", "10000");
    ASSERT_TRUE(display_.Key("Tab"));
    s = Await("the computed tax", [&](const WidgetState& st) {
        auto tax = st.Widget("edtEdtYNSE", dialog);
        return tax && tax->text == "290.00";
    });
    EXPECT_EQ(s.Widget("cbbEdtFYKCBZ", dialog)->text, "5000.00");
    EXPECT_EQ(s.Widget("edtEdtYNSSDE", dialog)->text, "5000.00");
    PictureShowing(s, "income_edit_wage_frame", dialog, "tbcClientPanel", 500, "the wage frame shows nothing");

    // 保存, then 关闭: the list shows both rows and the totals.
    s = ClickUntil(s.Widget("btnSave", dialog), "保存", [&](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return (count && count->text == "共2条记录") || BoxShows(st);
    });
    // The dialog closes once the row is saved; 关闭 when it stays.
    s = CloseBoxes();
    if (!WaitForState(state_, [&](const WidgetState& st) { return !st.Window(dialog); }, 5000, &s) &&
        s.Widget("btnCancel", dialog))
        ClickUntil(s.Widget("btnCancel", dialog), "关闭", [&](const WidgetState& st) { return !st.Window(dialog) || BoxShows(st); });
    s = CloseBoxesUntil("the wage list with two rows", listed(2));
    EXPECT_EQ(s.Widget("lblRS", "frm_MainFrame")->text, "2");
    EXPECT_EQ(s.Widget("lblSRZE", "frm_MainFrame")->text, "20000.00");
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "580.00");
    // What the screen shows: both rows in the grid, and a footer that
    // changed with the new row (its count and sums).
    const QImage after =
        PictureShowing(s, "income_list_wage", "frm_MainFrame", "vstMain", 400, "the grid shows no row");
    auto footer = s.Widget(footerName, "frm_MainFrame");
    ASSERT_TRUE(footer);
    EXPECT_GT(shelltest::CountPixels(after, footer->rect, shelltest::IsDark), 30) << "the footer shows no sums";
    int changed = 0;
    const QRect f = footer->rect.intersected(after.rect()).intersected(before.rect());
    for (int y = f.top(); y <= f.bottom(); ++y)
        for (int x = f.left(); x <= f.right(); ++x) changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 20) << "the footer did not follow the new row";

    // 导入 → 导入数据: the import wizard; 标准模板导入, 下一步, the workbook
    // chosen in the file dialog, its preview pictured.
    const std::string book = WageBook();
    s = ClickUntil(s.Widget("btn_Import", "frm_MainFrame"), "导入", [](const WidgetState& st) {
        return st.Find([](const ProbeEntry& e) { return e.kind == 'A' && e.text == "导入数据"; }).has_value();
    });
    s = ClickUntil(s.Find([](const ProbeEntry& e) { return e.kind == 'A' && e.text == "导入数据"; }), "导入数据",
                   [](const WidgetState& st) { return st.Widget("RBtnWBSJ", "frm_import_config").has_value(); });
    // No earlier month holds wages: the wizard offers zero wages first; the
    // clerk takes the template import.
    ClickOn(s.Widget("RBtnWBSJ", "frm_import_config"), "标准模板导入");
    ::usleep(500 * 1000);
    Picture("income_import_wizard_choice");
    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.Widget("btnOK", "frm_import_config"), "下一步",
                   [](const WidgetState& st) { return st.Widget("BtnBrowser", "frm_import_config").has_value(); });
    s = ClickUntil(s.Widget("BtnBrowser", "frm_import_config"), "选择",
                   [](const WidgetState& st) { return st.Widget("fileNameEdit", "OpenFileDialog").has_value(); });
    TypeInto("OpenFileDialog", "fileNameEdit", book);
    ASSERT_TRUE(display_.Key("Return"));
    s = CloseBoxesUntil("the workbook's preview", [&book](const WidgetState& st) {
        auto file = st.Widget("edtImpFile", "frm_import_config");
        return !st.Window("OpenFileDialog") && file && file->text == book && st.Row("StringGrid1", "王五").has_value();
    });
    auto mapped = s.Row("StringGrid1", "收入额");
    EXPECT_TRUE(mapped) << "the income column is not matched";
    PictureShowing(s, "income_import_wizard", "frm_import_config", "StringGrid1", 300, "the preview shows no rows");

    // 导入, the rule of the chosen file confirmed with 导入, the check of the
    // rows read answered 继续导入: three rows with their tax.
    s = ClickUntil(s.Widget("btnOK", "frm_import_config"), "导入", [](const WidgetState& st) {
        return !st.Window("frm_import_config") || !st.Widget("RBtnWBSJ", "frm_import_config");
    });
    std::string results;  // what the import's result viewers said
    for (int round = 0; round < 8 && !listed(3)(s); ++round) {
        WaitForState(state_, [&](const WidgetState& st) {
            return listed(3)(st) || BoxShows(st) || st.Window("ResultViewer") || st.Widget("btnOK", "frm_import_config");
        }, kLongWait, &s);
        if (auto viewer = s.Window("ResultViewer")) {
            // The check of the rows read (go on with its first button), or
            // the import's result (关闭); one viewer may follow another.
            auto go = s.Widget("btnResult1", "ResultViewer");
            if (!go) go = s.Widget("btnClose", "ResultViewer");
            ASSERT_TRUE(go);
            if (auto text = s.Widget("memResult", "ResultViewer")) results += viewer->text + ": " + text->text + "\n";
            Picture("income_import_result_" + std::to_string(round));
            const std::string button = go->name, title = viewer->text;
            ClickUntil(go, "the result viewer's " + go->text, [&](const WidgetState& st) {
                auto v = st.Window("ResultViewer");
                return !v || v->text != title || !st.Widget(button, "ResultViewer");
            });
        } else if (auto ok = s.Widget("btnOK", "frm_import_config"); ok && ok->flag) {
            ClickUntil(ok, "the rule's 导入", [](const WidgetState& st) { return !st.Widget("btnOK", "frm_import_config"); });
        } else if (BoxShows(s)) {
            if (!AnswerIfAsked(s, "没有工资信息", "否")) CloseBox(s);
        }
        s = WidgetState(testkit::ScratchDir::read(state_));
    }
    EXPECT_TRUE(listed(3)(s)) << results;
    s = Await("the wage list with the imported rows", listed(3));
    EXPECT_EQ(s.Widget("lblSRZE", "frm_MainFrame")->text, "22000.00");
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "380.00");
    PictureShowing(s, "income_list_imported", "frm_MainFrame", "vstMain", 600, "the grid shows no row");
}

}  // namespace
