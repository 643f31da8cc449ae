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

#include <QDate>
#include <QImage>
#include <QPoint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>
#include <unistd.h>

#include "platform/winsys/paths.h"
#include "portal/shell/app/tests/withholding_on_display.h"
#include "subapp/services/testing/fake_declare_desk.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::ProbeEntry;
using shelltest::WaitForState;
using shelltest::WidgetState;

class IncomeOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // Three registered persons; with a wage, 李四 has a normal wage of
    // 10,000 in the income month (the month before today's), the others
    // none yet.
    void SeedPersons(bool withWage = true) {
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
        if (!withWage) return;
        const QDate first = QDate::currentDate().addMonths(-1);
        const QDate start(first.year(), first.month(), 1);
        db.Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, BBLB, SRE, SRE_CJ, "
                "FYKCBZ, YNSSDE, SL, SSKCS, YNSE, YINGKJSE, SJYNSE) VALUES(?, 'W-P2', 'P2', '0101', ?, ?, ?, ?, 0, "
                "'SB0603', 10000, 10000, 5000, 5000, 10, 210, 290, 290, 290)",
                {agent, start.toString("yyyy-MM-dd").toStdString(),
                 start.addMonths(1).addDays(-1).toString("yyyy-MM-dd").toStdString(),
                 start.toString("yyyyMM").toStdString(), QDate::currentDate().toString("yyyyMM").toStdString()});
    }
    // The forms of the income items offer a form that a declared month
    // (the one before the income month) had rows of.
    void OfferForms(const std::vector<std::string>& sdxms) {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        const QDate first = QDate::currentDate().addMonths(-1);
        const std::string month = QDate(first.year(), first.month(), 1).toString("yyyyMM").toStdString();
        const std::string before =
            QDate(first.year(), first.month(), 1).addMonths(-1).toString("yyyyMM").toStdString();
        db.Exec("INSERT INTO SBZB(KJYWRID, WYSBH, SDYF, KJYF, BBLB, SBBZ, SBFKBZ, KKFKBZ, NSRS, NSRC, ZFSRE, SJYNSE, "
                "SBLX, SBCS, XZCS, CBBZ, SBSJ) VALUES(?, 'W-BEFORE', ?, ?, 'SB0603', 2, 3, 0, 1, 1, 12000, 0, 0, 1, 0, 0, "
                "datetime('now', 'localtime'))",
                {agent, before, month});
        for (const auto& sdxm : sdxms)
            db.Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(?, ?, 'SB0603', ?, 0, 1, 12000)",
                    {agent, before, sdxm});
    }
    // A foreign employee with a wage of 12,000.00 paid in China in the income
    // month.
    void SeedForeignWage() {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GH, LXDH, GXSJ, GXBZ) "
                "VALUES(?, 'P4', '208', 'E12345678', 'John Smith', '840', 1, 1, 1, 1, '004', '13800000000', "
                "datetime('now', 'localtime'), 1)",
                {agent});
        db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                "VALUES(?, 'P4', '200001', '999999', 0, 0, 1, 0, -1)",
                {agent});
        const QDate first = QDate::currentDate().addMonths(-1);
        const QDate start(first.year(), first.month(), 1);
        db.Exec("INSERT INTO WJRYXJMXB(KJYWRID, WYID, NSRID, GH, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, QSRQ, ZZRQ, SRE, "
                "SRE_CJ, JNSDJNZF, SYGS, JNTS, DYTS, CBBZ, XZCS, SJLY) VALUES(?, 'W-P4', 'P4', '004', 'John Smith', "
                "'208', 'E12345678', '0102', ?, ?, ?, ?, 12000, 12000, 12000, 1, 10, ?, 0, 0, 0)",
                {agent, start.toString("yyyyMM").toStdString(), QDate::currentDate().toString("yyyyMM").toStdString(),
                 start.toString("yyyy-MM-dd").toStdString(),
                 start.addMonths(1).addDays(-1).toString("yyyy-MM-dd").toStdString(), int64_t(start.daysInMonth())});
    }
    // 修改 on the only row of the form's list, reached by the form's 填写
    // (the forms scrolled to their last column): the edit dialog's window,
    // known by a widget of its frame.
    std::string OpenTheChangeDialog(WidgetState s, const std::string& form, const std::string& frameWidget) {
        s = OpenTheFormsList(s, form);
        const QRect grid = s.Widget("vstMain", "frm_MainFrame")->rect;
        auto editing = [&](const WidgetState& st) { return st.Widget(frameWidget).has_value() && st.Widget("edtEdtSRE"); };
        // The header takes one line or two: the row is tried at each.
        for (int y : {54, 38, 30, 70}) {
            EXPECT_TRUE(display_.Click(grid.left() + 160, grid.top() + y));
            s = ClickUntil(Now().Widget("btn_Modify", "frm_MainFrame"), "修改",
                           [&](const WidgetState& st) { return editing(st) || BoxShows(st); });
            if (editing(s)) return DialogOf(s, frameWidget);
            CloseBoxes();
        }
        throw std::runtime_error("修改 of " + form + " opened no dialog\n" + testkit::ScratchDir::read(state_));
    }
    // The list of the form, reached by the form's 填写 (the forms scrolled to
    // their last column), loaded with its only row.
    WidgetState OpenTheFormsList(WidgetState s, const std::string& form) {
        const QRect tree = s.Widget("VSTShowInfo", "frm_MainFrame")->rect;
        for (int attempt = 0; attempt < 6 && !FillButtons(s).count(form); ++attempt) {
            EXPECT_TRUE(display_.Drag(tree.left() + 40, tree.bottom() - 8, tree.right() - 10, tree.bottom() - 8));
            WaitForState(state_, [&](const WidgetState& st) { return FillButtons(st).count(form) > 0; }, kShortWait, &s);
        }
        // Every row's 填写 has the same name: it is clicked where its row
        // shows it.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            const auto fills = FillButtons(Now());
            if (!fills.count(form)) break;
            EXPECT_TRUE(display_.Click(fills.at(form).rect.center().x(), fills.at(form).rect.center().y()));
            opened = WaitForState(state_, [](const WidgetState& st) {
                return st.Widget("btn_Modify", "frm_MainFrame").has_value() || BoxShows(st);
            }, kShortWait);
        }
        if (!opened) throw std::runtime_error("填写 of " + form + " opens no list\n" + testkit::ScratchDir::read(state_));
        s = CloseBoxesUntil("the list of " + form, [](const WidgetState& st) {
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            return st.Widget("btn_Modify", "frm_MainFrame") && count && count->text == "共1条记录";
        });
        return s;
    }
    // 张三's wage of 8,000 beside 李四's, in the month SeedPersons fills.
    void SeedASecondWage() {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const QDate first = QDate::currentDate().addMonths(-1);
        const QDate start(first.year(), first.month(), 1);
        db.Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, BBLB, SRE, SRE_CJ, "
                "FYKCBZ, YNSSDE, SL, SSKCS, YNSE, YINGKJSE, SJYNSE) VALUES(?, 'W-P1', 'P1', '0101', ?, ?, ?, ?, 0, "
                "'SB0603', 8000, 8000, 5000, 3000, 3, 0, 90, 90, 90)",
                {int64_t(shelltest::kSubAppKjywrId), start.toString("yyyy-MM-dd").toStdString(),
                 start.addMonths(1).addDays(-1).toString("yyyy-MM-dd").toStdString(),
                 start.toString("yyyyMM").toStdString(), QDate::currentDate().toString("yyyyMM").toStdString()});
    }
    // The i-th row of the wage grid as its description tells it (its
    // columns "caption=text" joined by "|").
    static std::string GridRow(const WidgetState& s, size_t i) {
        auto grid = s.Widget("vstMain", "frm_MainFrame");
        if (!grid) return {};
        std::vector<std::string> rows;
        size_t from = 0;
        for (size_t at; (at = grid->detail.find("; ", from)) != std::string::npos; from = at + 2)
            rows.push_back(grid->detail.substr(from, at - from));
        rows.push_back(grid->detail.substr(from));
        return i < rows.size() ? rows[i] : std::string();
    }
    // The centre of a row of the wage grid (under its 36-pixel header, rows
    // of 36), at x pixels from the grid's left edge; its tick box lies 8
    // pixels in.
    static QPoint GridPoint(const WidgetState& s, int row, int x) {
        const QRect grid = s.Widget("vstMain", "frm_MainFrame")->rect;
        return {grid.left() + x, grid.top() + 36 + 36 * row + 18};
    }
    // The stored income of a person's wage rows of every month, "<none>"
    // without one.
    std::string StoredWage(const std::string& nsrid) {
        const std::string kept = install_.KeptKey("DKDJDBKey");
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, kept.empty() ? shelltest::kDkdjDbKey : kept, false);
        const auto v = db.Scalar("SELECT group_concat(CAST(SRE_CJ AS TEXT)) FROM ZCGZXJMXB WHERE NSRID = ?", {nsrid});
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string("<none>");
    }
    // 李四's wage of the month in a report generated and not sent, the forms
    // and the wage list opened; then 申报表报送 from the main view sends the
    // report, which the tax office accepts. Answers the declaration view.
    WidgetState DeclareTheMonthWithTheWageListOpen(taxfake::FakeDeclareDesk& desk) {
        const std::string month = QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString();
        const std::string now = QDate::currentDate().toString("yyyyMM").toStdString();
        WidgetState s = OpenWithholdingChannel("cellIncomeFill", [&] {
            SeedPersons();
            shelltest::SetSubAppSysConfig(install_, "SimpleDeclareMode", "1");
            shelltest::SetSubAppSysConfig(install_, "AutoFeedbackTime", "2");
            sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
            const int64_t agent = shelltest::kSubAppKjywrId;
            db.Exec("UPDATE NSRJCXXZB SET ZZRDJXH = 'DJ' || NSRID", {});
            db.Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBLX, SBCS, XZCS, SBBZ, SBFKBZ, KKFKBZ, SBFS, "
                    "NSRS, CBBZ, SJYNSE, SJYJSE, ZFSRE, SBSJ) VALUES(?, ?, 'SB0603', ?, ?, 0, 1, 0, 1, 0, 0, 0, 1, 0, "
                    "290, 0, 10000, '0100-01-01')",
                    {agent, "SB0603_" + month + "_LOCKED_0_01", month, now});
            db.Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(?, ?, 'SB0603', '0101', 0, 1, 10000)",
                    {agent, month});
            db.Exec("INSERT INTO KJSDSBGB(KJYWRID, NSRID, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, SRE, FYKCBZ, YNSSDE, SL, "
                    "SSKCS, YNSE, SJYNSE, CBBZ, BBLB) VALUES(?, 'P2', '李四', '10', '110101199002021230', '0101', ?, ?, "
                    "10000, 5000, 5000, 10, 210, 290, 290, 0, 'SB0603')",
                    {agent, month, now});
        });
        s = CloseTheFirstNotice();
        s = OpenTheIncomeForms(s, "10000.00");
        s = OpenTheWageList(s, "尚有[2]名员工没有工资信息", 1);
        EXPECT_TRUE(s.Widget("btn_Modify", "frm_MainFrame")->flag);
        s = ClickUntil(s.Tab("pcWindows", "代扣代缴"), "the tab 代扣代缴", [](const WidgetState& st) {
            auto tab = st.Tab("pcWindows", "代扣代缴");
            return tab && tab->flag && st.Widget("cellDeclare", "frm_MainFrame");
        });
        s = OpenTheDeclarationStep(s);
        const std::string seen = SendAndFetchTheFeedback(s, desk, "locked_list_declared");
        EXPECT_EQ(desk.DeclarationsReceived(), 1) << seen;
        return AnswerTheFeedbackAndAwaitTheReportAccepted(seen);
    }
    // Two title rows, the captions, then the three persons' wages.
    std::string WageBook() {
        const std::string book = install_.Scratch() + "/wages.xlsx";
        WriteWorkbook(book, {{"正常工资薪金"},
                             {"单位：" + shelltest::FixtureCompanyName()},
                             {"工号", "姓名", "证照类型", "证照号码", "收入额"},
                             {"001", "张三", "居民身份证", "110101199001011237", "10000"},
                             {"002", "李四", "居民身份证", "110101199002021230", "8000"},
                             {"003", "王五", "居民身份证", "110101199003031235", "4000"}});
        return book;
    }
};

TEST_F(IncomeOnDisplayTest, AClerkAddsAWageInTheEditDialogAndTheListShowsItsTaxAndTotals) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { SeedPersons(); });
    s = CloseTheFirstNotice();

    // The step 扣缴所得税报告表填写: the month's income forms by income kind
    // with their state, 李四's wage filled.
    s = OpenTheIncomeForms(s, "10000.00");
    PictureShowing(s, "income_standard_mode", "frm_MainFrame", "VSTShowInfo", 300, "the forms show no rows");

    // The 0101 list with 李四's row; its first load asks about the persons
    // who have no wage yet (张三, 王五): not now.
    s = OpenTheWageList(s, "尚有[2]名员工没有工资信息", 1);
    const QImage before = Picture("income_list_before");
    EXPECT_EQ(s.Widget("lblSRZE", "frm_MainFrame")->text, "10000.00");

    // 添加: the edit dialog; the clerk types part of the name and takes the
    // person offered, then the income: the item computes the tax.
    const std::string dialog =
        EnterWageInTheEditDialog(s, "张", "110101199001011237", "10000", "290.00", "income_edit_wage_frame");
    s = WidgetState(testkit::ScratchDir::read(state_));
    EXPECT_EQ(s.Widget("edtEdtXM", dialog)->text, "张三");
    EXPECT_EQ(s.Widget("edtEdtGH", dialog)->text, "001");
    EXPECT_EQ(s.Widget("cbbEdtFYKCBZ", dialog)->text, "5000.00");
    EXPECT_EQ(s.Widget("edtEdtYNSSDE", dialog)->text, "5000.00");

    // 保存: the list shows both rows and the totals.
    s = SaveTheWage(dialog, 2);
    EXPECT_EQ(s.Widget("lblSRZE", "frm_MainFrame")->text, "20000.00");
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "580.00");
    // What the screen shows: both rows in the grid, and a footer that
    // changed with the new row (its count and sums).
    const QImage after =
        PictureShowing(s, "income_list_wage", "frm_MainFrame", "vstMain", 400, "the grid shows no row");
    auto footer = s.Widget("vstFooter", "frm_MainFrame");
    ASSERT_TRUE(footer);
    EXPECT_GT(shelltest::CountPixels(after, footer->rect, shelltest::IsDark), 30) << "the footer shows no sums";
    int changed = 0;
    const QRect f = footer->rect.intersected(after.rect()).intersected(before.rect());
    for (int y = f.top(); y <= f.bottom(); ++y)
        for (int x = f.left(); x <= f.right(); ++x) changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 20) << "the footer did not follow the new row";

    // 导入 → 导入数据: the import wizard with the workbook; the import
    // replaces 张三's and 李四's rows and adds 王五's, each with its tax.
    ImportWagesThroughTheWizard(WageBook(), "王五", 3, "income_import_wizard");
    s = WidgetState(testkit::ScratchDir::read(state_));
    EXPECT_EQ(s.Widget("lblSRZE", "frm_MainFrame")->text, "22000.00");
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "380.00");
    PictureShowing(s, "income_list_imported", "frm_MainFrame", "vstMain", 600, "the grid shows no row");
}

// Files the wage wizard cannot read: each is refused in a message that
// names it and says why, and 导入 stays greyed on the file page until a
// file was read.
TEST_F(IncomeOnDisplayTest, TheWageWizardRefusesAFileItCannotReadAndKeepsImportGreyed) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { SeedPersons(); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "10000.00");
    s = OpenTheWageList(s, "尚有[2]名员工没有工资信息", 1);
    s = ToTheWageWizardsFilePage(s);

    const std::string good = WageBook();
    std::string zipped;
    ASSERT_TRUE(winsys::ReadFileBytes(good, zipped));
    auto raw = [this](const std::string& name, const std::string& bytes) {
        const std::string path = install_.Scratch() + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    };
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"zero bytes", raw("empty.xls", "")},
        {"truncated", raw("cut.xlsx", zipped.substr(0, zipped.size() / 2))},
        {"a renamed text file", raw("text.xls", "001\t110101199001011237\t10000\r\n")},
        {"an HTML page", raw("page.xls", "<html><body><table><tr><td>001</td><td>10000</td></tr></table></body></html>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s = ClickUntil(s.Widget("BtnBrowser", "frm_import_config"), "选择",
                       [](const WidgetState& st) { return st.Widget("fileNameEdit", "OpenFileDialog").has_value(); });
        TypeInto("OpenFileDialog", "fileNameEdit", c.file);
        EXPECT_TRUE(display_.Key("Return"));
        s = Await("the refusal", [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
        EXPECT_TRUE(s.WindowShows("QMessageBox", c.file)) << testkit::ScratchDir::read(state_);
        EXPECT_FALSE(s.WindowShows("QMessageBox", "2002018"));
        // The refusal over the wizard, its 导入 greyed behind it.
        if (&c == &cases[3])
            PictureShowing(s, "income_import_refused", "QMessageBox", "qt_msgbox_label", 50, "the refusal shows nothing");
        AnswerMessage(c.file, "确定");
        s = Await("the file page after the refusal", [](const WidgetState& st) {
            return !st.Window("QMessageBox") && !st.Window("OpenFileDialog") &&
                   st.Widget("BtnBrowser", "frm_import_config").has_value();
        });
        auto ok = s.Widget("btnOK", "frm_import_config");
        ASSERT_TRUE(ok) << "导入 is not shown";
        EXPECT_FALSE(ok->flag) << "导入 is enabled after a refused file";
    }
}

// A value typed into a wage cell, then 企业管理 → 系统设置: the list asks
// whether to save it, and the clerk's 取消 stops the whole action: every
// tab stays, the value still in its cell, and the settings do not open.
TEST_F(IncomeOnDisplayTest, CancellingTheUnsavedQuestionBeforeTheSettingsKeepsEveryTabAndOpensNothing) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { SeedPersons(); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "10000.00");
    s = OpenTheWageList(s, "尚有[2]名员工没有工资信息", 1);
    ASSERT_TRUE(s.Tab("pcWindows", "扣缴所得税报告表填写"));
    auto editing = [](const WidgetState& st) { return st.Widget("TaxCellEditBox").has_value(); };
    // A click on an editable cell of 李四's row (the grid's first, under its
    // header) opens its edit box; the clicks go along the row until one does.
    auto grid = s.Widget("vstMain", "frm_MainFrame");
    ASSERT_TRUE(grid);
    const int rowY = grid->rect.top() + 54;
    bool opened = false;
    for (int x = grid->rect.left() + 60; x < grid->rect.right() - 20 && !opened; x += 50) {
        ASSERT_TRUE(display_.Click(x, rowY));
        opened = shelltest::WaitForState(state_, editing, 1200);
    }
    ASSERT_TRUE(opened) << "no cell of the row takes typing\n" << testkit::ScratchDir::read(state_);
    ASSERT_TRUE(display_.Key("ctrl+a"));
    ASSERT_TRUE(display_.Type("12345"));
    s = Await("the typed value", [](const WidgetState& st) {
        auto box = st.Widget("TaxCellEditBox");
        return box && box->text.find("12345") != std::string::npos;
    });

    auto isEntry = [](const ProbeEntry& e) { return (e.kind == 'M' || e.kind == 'A') && e.text == "系统设置"; };
    auto isGroup = [](const ProbeEntry& e) { return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == "企业管理"; };
    if (!s.Find([&](const ProbeEntry& e) { return isEntry(e) && !isGroup(e); }))
        s = ClickUntil(s.Find(isGroup), "the group 企业管理", [&](const WidgetState& st) {
            return st.Find([&](const ProbeEntry& e) { return isEntry(e) && !isGroup(e); }).has_value();
        });
    s = ClickUntil(s.Find([&](const ProbeEntry& e) { return isEntry(e) && !isGroup(e); }), "系统设置",
                   [](const WidgetState& st) { return st.Window("ChoiceBox") || st.Window("frm_ParamCenter"); });
    ASSERT_TRUE(s.WindowShows("ChoiceBox", "您的数据尚未保存,是否保存?")) << testkit::ScratchDir::read(state_);
    s = ClickUntil(s.WidgetWithText("ChoiceBox", "取消"), "the question's 取消",
                   [](const WidgetState& st) { return !st.Window("ChoiceBox"); });
    // The settings would open at once after the tabs went: none opens
    // within the deadline, and the tabs are all there.
    EXPECT_FALSE(shelltest::WaitForState(state_, [](const WidgetState& st) {
        return st.Window("frm_ParamCenter") || !st.Tab("pcWindows", "扣缴所得税报告表填写");
    }, 5000)) << "the settings opened or a tab closed\n" << testkit::ScratchDir::read(state_);
    s = Now();
    EXPECT_TRUE(s.Tab("pcWindows", "扣缴所得税报告表填写"));
    EXPECT_TRUE(s.PageNamed("正常工资薪金收入"));
    EXPECT_TRUE(editing(s)) << "the typed value went";
}

// A month with registered persons but no wage yet: the list's first load
// asks whether to import the month's wages; the clerk answers 否 and enters
// the first wage by hand instead. Nothing of the load may stay over the
// list (a progress window would take every click).
TEST_F(IncomeOnDisplayTest, AMonthWithoutWagesTakesTheFirstWageByHandAfterTheImportQuestionIsDeclined) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { SeedPersons(false); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "0.00");
    s = OpenTheWageList(s, "还没有生成过正常工资薪金明细数据", 0);
    EXPECT_FALSE(s.Window("QProgressDialog")) << testkit::ScratchDir::read(state_);

    const std::string dialog =
        EnterWageInTheEditDialog(s, "王", "110101199003031235", "10000", "290.00", "income_edit_first_wage");
    s = SaveTheWage(dialog, 1);
    EXPECT_EQ(s.Widget("lblSRZE", "frm_MainFrame")->text, "10000.00");
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "290.00");
}

// The clerk saves a wage in the wage list's tab and goes back to the forms'
// tab by the tab strip, the list left open: the forms show the new totals
// and the wage form's row its two persons and their income.
TEST_F(IncomeOnDisplayTest, TheFormsTabShowsAWageSavedInTheListsTabWhenTheClerkGoesBackToIt) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { SeedPersons(); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "10000.00");
    s = OpenTheWageList(s, "尚有[2]名员工没有工资信息", 1);
    const std::string dialog = EnterWageInTheEditDialog(s, "张", "110101199001011237", "10000", "290.00", "income_wage_for_the_forms");
    s = SaveTheWage(dialog, 2);
    ASSERT_TRUE(s.PageNamed("正常工资薪金收入"));

    s = ClickUntil(s.Tab("pcWindows", "扣缴所得税报告表填写"), "the forms' tab", [](const WidgetState& st) {
        auto tab = st.Tab("pcWindows", "扣缴所得税报告表填写");
        return tab && tab->flag && st.Widget("VSTShowInfo", "frm_MainFrame");
    });
    // The totals are read at once, the forms' rows a moment later.
    s = Await("the forms with the saved wage", [](const WidgetState& st) {
        auto sum = st.Widget("lblSRZE", "frm_MainFrame");
        auto row = st.Row("VSTShowInfo", "正常工资薪金|");
        return sum && sum->text == "20000.00" && row && row->text.rfind("正常工资薪金|已填写|2|", 0) == 0;
    });
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "580.00");
    auto row = s.Row("VSTShowInfo", "正常工资薪金|");
    ASSERT_TRUE(row) << testkit::ScratchDir::read(state_);
    EXPECT_EQ(row->text.rfind("正常工资薪金|已填写|2|20000.00|580.00|", 0), 0u) << row->text;
}

// With the wage list's tab still open, the clerk goes to the forms' tab and
// its 申报表报送: the forms' tab closes and the tab that opens for the
// report is the one in front, where the clerk goes on to send it.
TEST_F(IncomeOnDisplayTest, TheDeclarationTabOpenedFromTheFormsComesInFrontOfTheWageList) {
    // The persons registered with the tax authority: a report is made only
    // of registered persons.
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] {
        SeedPersons();
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        db.Exec("UPDATE NSRJCXXZB SET ZZRDJXH = 'DJ' || NSRID", {});
    });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "10000.00");
    s = OpenTheWageList(s, "尚有[2]名员工没有工资信息", 1);
    s = ClickUntil(s.Tab("pcWindows", "扣缴所得税报告表填写"), "the forms' tab", [](const WidgetState& st) {
        auto tab = st.Tab("pcWindows", "扣缴所得税报告表填写");
        return tab && tab->flag && st.Widget("btnSBBBS", "frm_MainFrame");
    });
    s = ClickUntil(s.Widget("btnSBBBS", "frm_MainFrame"), "申报表报送", [](const WidgetState& st) {
        return st.Tab("pcWindows", "申报表报送").has_value() || BoxShows(st) || st.Window("ResultViewer");
    });
    // The wage was stored without a report of the month, so the view has
    // nothing to generate and says nothing as it starts.
    s = Await("the declaration tab in front", [](const WidgetState& st) {
        auto tab = st.Tab("pcWindows", "申报表报送");
        return tab && tab->flag && st.Widget("VSTSBFKGrid", "frm_MainFrame") && !BoxShows(st) &&
               !st.Window("ResultViewer");
    });
    EXPECT_FALSE(s.Widget("vstMain", "frm_MainFrame")) << "the wage list still shows";
    PictureShowing(s, "income_declare_in_front", "frm_MainFrame", "VSTSBFKGrid", 50, "the declaration grid does not show");
}

// The clerk chooses 李四's row in the list and 修改, changes the
// income in the edit dialog and saves: the row, its tax and the totals
// follow. Then the clerk deletes the row, confirms, and the list is empty.
TEST_F(IncomeOnDisplayTest, AClerkChangesAWageInTheEditDialogAndDeletesTheRow) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { SeedPersons(); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "10000.00");
    s = OpenTheWageList(s, "尚有[2]名员工没有工资信息", 1);

    // The first row lies under the grid's header line.
    const QRect grid = s.Widget("vstMain", "frm_MainFrame")->rect;
    const int rowX = grid.left() + 160, rowY = grid.top() + 54;
    auto editing = [](const WidgetState& st) { return st.Widget("edtEdtXM").has_value() && st.Widget("edtEdtSRE"); };
    ASSERT_TRUE(display_.Click(rowX, rowY));
    ::usleep(300 * 1000);
    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.Widget("btn_Modify", "frm_MainFrame"), "修改",
                   [&](const WidgetState& st) { return editing(st) || BoxShows(st); });
    if (!editing(s)) Picture("income_modify_refused");
    ASSERT_TRUE(editing(s)) << testkit::ScratchDir::read(state_);
    const std::string dialog = DialogOf(s, "edtEdtXM");
    ASSERT_FALSE(dialog.empty());
    EXPECT_TRUE(s.Window(dialog)->text == "正常工资薪金 编辑" || s.WindowShows(dialog, "正常工资薪金 编辑"));
    EXPECT_EQ(s.Widget("edtEdtXM", dialog)->text, "李四");
    TypeInto(dialog, "edtEdtSRE", "12000");
    ASSERT_TRUE(display_.Key("Tab"));
    s = Await("the tax of the changed income", [&](const WidgetState& st) {
        auto tax = st.Widget("edtEdtYNSE", dialog);
        return tax && tax->text == "490.00";
    });
    s = SaveTheWage(dialog, 1);
    s = Await("the totals of the changed row", [](const WidgetState& st) {
        auto income = st.Widget("lblSRZE", "frm_MainFrame");
        auto tax = st.Widget("lblYNSE", "frm_MainFrame");
        return income && income->text == "12000.00" && tax && tax->text == "490.00";
    });

    // The dialog of a change stays for the next row after 保存: the clerk
    // closes it (a 修改 clicked twice opens it once more after the first).
    for (int round = 0; round < 3; ++round) {
        s = WidgetState(testkit::ScratchDir::read(state_));
        const std::string open = DialogOf(s, "edtEdtXM");
        if (open.empty()) break;
        ClickUntil(s.Widget("btnCancel", open), "关闭", [&](const WidgetState& st) { return !st.Window(open) || BoxShows(st); });
        CloseBoxes();
    }

    // 删除 with the row chosen: asked, 是, and the list is empty.
    ASSERT_TRUE(display_.Click(rowX, rowY));
    ::usleep(300 * 1000);
    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.Widget("btn_Del", "frm_MainFrame"), "删除", [](const WidgetState& st) { return BoxShows(st); });
    AnswerMessage("确认要删除[李四]这条信息？", "是");
    // The manager's account of the deletion, closed by 关闭.
    s = Await("the deletion's result", [](const WidgetState& st) { return st.Widget("btnClose", "ResultViewer").has_value(); });
    EXPECT_TRUE(s.WindowShows("ResultViewer", "删除[1]条"));
    ClickUntil(s.Widget("btnClose", "ResultViewer"), "the result's 关闭",
               [](const WidgetState& st) { return !st.Window("ResultViewer"); });
    s = CloseBoxesUntil("the empty list", WageListed(0));
    EXPECT_EQ(s.Widget("lblSRZE", "frm_MainFrame")->text, "0.00");
}

// In 修改 the clerk edits 李四's income of 10,000.00 the ways a clerk
// does, each edit awaited on the field as typed and after Tab: typing at
// once into the amount the dialog opens on, a third decimal, select all and
// type, Backspace to empty and type, copy and paste. 保存 stores the figure
// last shown: the list's total and the stored row carry it.
TEST_F(IncomeOnDisplayTest, AnAmountRetypedInTheChangeDialogIsStoredAsItShows) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { SeedPersons(); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "10000.00");
    s = OpenTheWageList(s, "尚有[2]名员工没有工资信息", 1);
    const QRect grid = s.Widget("vstMain", "frm_MainFrame")->rect;
    auto editing = [](const WidgetState& st) { return st.Widget("edtEdtXM").has_value() && st.Widget("edtEdtSRE"); };
    ASSERT_TRUE(display_.Click(grid.left() + 160, grid.top() + 54));
    Await("李四's row chosen", [](const WidgetState& st) { return st.Widget("btn_Modify", "frm_MainFrame").has_value(); });
    s = ClickUntil(Now().Widget("btn_Modify", "frm_MainFrame"), "修改",
                   [&](const WidgetState& st) { return editing(st) || BoxShows(st); });
    ASSERT_TRUE(editing(s)) << testkit::ScratchDir::read(state_);
    const std::string dialog = DialogOf(s, "edtEdtXM");
    ASSERT_FALSE(dialog.empty());
    s = Await("the income shown", [&](const WidgetState& st) {
        auto f = st.Widget("edtEdtSRE", dialog);
        return f && f->text == "10000.00";
    });
    auto field = [&](const char* text) {
        return Await(std::string("收入额 reading ") + text, [&](const WidgetState& st) {
            auto f = st.Widget("edtEdtSRE", dialog);
            return f && f->text == text;
        });
    };
    auto click = [&] { ClickOn(Now().Widget("edtEdtSRE", dialog), "收入额"); };
    auto key = [&](const char* k) { ASSERT_TRUE(display_.Key(k)) << k; };
    auto type = [&](const char* t) { ASSERT_TRUE(display_.Type(t)) << t; };
    struct Edit {
        const char* what;
        std::function<void()> keys;
        const char* typed;   // the field before Tab
        const char* shown;   // after Tab
    };
    const Edit edits[] = {
        // The dialog opens on the income: what the clerk types replaces it.
        {"typed at once", [&] { type("9500"); }, "9500", "9500.00"},
        {"a third decimal", [&] { click(); type("12.345"); }, "12.34", "12.34"},
        {"select all and type", [&] { click(); click(); key("End"); key("ctrl+a"); type("20000"); }, "20000", "20000.00"},
        {"Backspace to empty and type",
         [&] {
             click();
             click();
             key("End");
             for (int i = 0; i < 8; ++i) key("BackSpace");
             type("8000");
         },
         "8000", "8000.00"},
        // Copied, then pasted behind a 1 typed over it: 1 and 8000.00.
        {"copy and paste", [&] { click(); key("ctrl+c"); type("1"); key("ctrl+v"); }, "18000.00", "18000.00"},
    };
    int n = 0;
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        e.keys();
        field(e.typed);
        if (n++ == 0) PictureShowing(Now(), "income_modify_typed", dialog, "edtEdtSRE", 20, "the dialog shows nothing");
        key("Tab");
        field(e.shown);
    }
    Await("the tax of 18,000.00", [&](const WidgetState& st) {
        auto tax = st.Widget("edtEdtYNSE", dialog);
        return tax && tax->text == "1190.00";
    });
    PictureShowing(Now(), "income_modify_retyped", dialog, "edtEdtSRE", 20, "the dialog shows nothing");
    s = SaveTheWage(dialog, 1);
    Await("the list's total of the stored row", [](const WidgetState& st) {
        auto income = st.Widget("lblSRZE", "frm_MainFrame");
        return income && income->text == "18000.00";
    });
    const std::string kept = install_.KeptKey("DKDJDBKey");
    sqldb::Database db(install_.Root() + shelltest::kDkdjDb, kept.empty() ? shelltest::kDkdjDbKey : kept, false);
    const auto stored = db.Scalar("SELECT CAST(SRE AS REAL) FROM ZCGZXJMXB WHERE NSRID = 'P2'", {});
    ASSERT_TRUE(stored && std::holds_alternative<double>(*stored));
    EXPECT_DOUBLE_EQ(std::get<double>(*stored), 18000.0);
}

// 附表一 of a foreign employee's wage (外籍人员正常工资薪金 → 修改 → the
// wage's detail button): the clerk empties the amount paid in China with
// Backspace (it shows 0.00, selected) and types 20,000 over it, then types
// an amount paid abroad with a third decimal; the total, what 确定 hands
// the wage's 收入额 and the stored row carry the figures shown.
TEST_F(IncomeOnDisplayTest, AnAmountRetypedInTheForeignWagesDetailIsTheOneTotalledAndStored) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] {
        SeedPersons();
        SeedForeignWage();
        OfferForms({"0102"});
    });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "22000.00");
    const std::string dialog = OpenTheChangeDialog(s, "外籍人员正常工资薪金", "btnGZXJXX");
    s = ClickUntil(Now().Widget("btnGZXJXX", dialog), "the wage's detail",
                   [](const WidgetState& st) { return DialogOf(st, "edtEdtJNSDJNZF") != ""; });
    const std::string detail = DialogOf(s, "edtEdtJNSDJNZF");
    auto reads = [&](const char* field, const char* text) {
        return Await(std::string(field) + " reading " + text, [&](const WidgetState& st) {
            auto f = st.Widget(field, detail);
            return f && f->text == text;
        });
    };
    reads("edtEdtJNSDJNZF", "12000.00");
    auto key = [&](const char* k) { ASSERT_TRUE(display_.Key(k)) << k; };
    // Paid in China: emptied, then typed over the 0 it shows.
    ClickOn(Now().Widget("edtEdtJNSDJNZF", detail), "境内雇主支付");
    key("End");
    for (int i = 0; i < 8; ++i) key("BackSpace");
    reads("edtEdtJNSDJNZF", "0.00");
    ASSERT_TRUE(display_.Type("20000"));
    reads("edtEdtJNSDJNZF", "20000");
    key("Tab");
    reads("edtEdtJNSDJNZF", "20000.00");
    // Paid abroad: a third decimal is refused as it is typed.
    ClickOn(Now().Widget("edtEdtJNSDJWZF", detail), "境外雇主支付");
    ASSERT_TRUE(display_.Type("500.555"));
    reads("edtEdtJNSDJWZF", "500.55");
    key("Tab");
    reads("edtEdtJNSDJWZF", "500.55");
    reads("lbGZXJZE", "20500.55");
    PictureShowing(Now(), "income_foreign_detail_typed", detail, "lbGZXJZE", 20, "附表一 shows no total");
    ClickUntil(Now().Widget("btnSave", detail), "确定 of 附表一",
               [&](const WidgetState& st) { return !st.Window(detail) || BoxShows(st); });
    s = Await("the wage's income from 附表一", [&](const WidgetState& st) {
        auto f = st.Widget("edtEdtSRE", dialog);
        return !st.Window(detail) && f && f->text == "20500.55";
    });
    PictureShowing(s, "income_foreign_wage_from_detail", dialog, "tbcClientPanel", 500, "the wage frame shows nothing");
    ClickUntil(Now().Widget("btnSave", dialog), "保存", [&](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return BoxShows(st) || !st.Window(dialog) || (count && count->text == "共1条记录" && !st.Widget("btnSave", dialog));
    });
    CloseBoxes();
    const std::string kept = install_.KeptKey("DKDJDBKey");
    sqldb::Database db(install_.Root() + shelltest::kDkdjDb, kept.empty() ? shelltest::kDkdjDbKey : kept, false);
    std::optional<sqldb::Value> paid;
    for (int waited = 0; waited < kLongWait; waited += 200, ::usleep(200 * 1000)) {
        paid = db.Scalar("SELECT CAST(JNSDJNZF AS REAL) FROM WJRYXJMXB WHERE NSRID = 'P4'", {});
        if (paid && std::holds_alternative<double>(*paid) && std::get<double>(*paid) == 20000.0) break;
    }
    ASSERT_TRUE(paid && std::holds_alternative<double>(*paid));
    EXPECT_DOUBLE_EQ(std::get<double>(*paid), 20000.0);
    const auto abroad = db.Scalar("SELECT CAST(JNSDJWZF AS REAL) FROM WJRYXJMXB WHERE NSRID = 'P4'", {});
    ASSERT_TRUE(abroad && std::holds_alternative<double>(*abroad));
    EXPECT_DOUBLE_EQ(std::get<double>(*abroad), 500.55);
}


// 外籍人员正常工资薪金 → 添加: the ID type, which the chosen person fills and
// no clerk types into, lies in the colour of the form around it, closed like
// the period pickers beside it; the open job-number edit is white.
TEST_F(IncomeOnDisplayTest, TheForeignWagesAddDialogShowsTheIdTypeInTheFormsColourNotWhite) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] {
        SeedPersons();
        SeedForeignWage();
        OfferForms({"0102"});
    });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "22000.00");
    s = OpenTheFormsList(s, "外籍人员正常工资薪金");
    s = ClickUntil(s.Widget("btn_Add", "frm_MainFrame"), "添加", [](const WidgetState& st) {
        return !DialogOf(st, "edtEdtZZLX").empty() || BoxShows(st);
    });
    const std::string dialog = DialogOf(s, "edtEdtZZLX");
    ASSERT_FALSE(dialog.empty()) << "添加 opened no dialog\n" << testkit::ScratchDir::read(state_);
    // The name edit takes the focus once the dialog is active and its list
    // of persons drops below it (over the start picker, not the end one).
    Settled(*Now().Widget("btnSave", dialog));
    WaitForState(state_, [&](const WidgetState& st) { return st.Widget("lstNsr", dialog).has_value(); }, kShortWait);
    s = Now();
    const QImage shot = Picture("income_wjgzxj_add_fill");
    ASSERT_FALSE(shot.isNull());
    if (auto win = s.Window(dialog)) KeepPart(shot, win->rect, "income_wjgzxj_add_fill_window");
    const auto zzlx = s.Widget("edtEdtZZLX", dialog), gh = s.Widget("edtEdtGH", dialog),
               period = s.Widget("dtpEdtZZRQ", dialog);
    ASSERT_TRUE(zzlx && gh && period);
    // The form's colour: the panel beside the field, right of it.
    const QColor form = shot.pixelColor(zzlx->rect.right() + 6, zzlx->rect.center().y());
    auto like = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    };
    auto white = [](const QColor& c) { return c.red() >= 253 && c.green() >= 253 && c.blue() >= 253; };
    EXPECT_FALSE(white(form)) << "the form around the field is white itself";
    // Inside the field's frame: its fill only (the field is empty).
    const QRect inside = zzlx->rect.adjusted(4, 4, -4, -4);
    const int area = inside.width() * inside.height();
    EXPECT_EQ(shelltest::CountPixels(shot, inside, white), 0) << "证照类型 shows white, as if it took input";
    EXPECT_GT(shelltest::CountPixels(shot, inside, [&](const QColor& c) { return like(c, form); }), area * 9 / 10)
        << "证照类型 is not in the form's colour " << form.name().toStdString();
    // The pickers beside it are closed (dull) and the job number is open.
    const QRect picker = period->rect.adjusted(4, 4, -30, -4);
    EXPECT_EQ(shelltest::CountPixels(shot, picker, white), 0) << "所得期间止 shows white";
    const QRect open = gh->rect.adjusted(4, 4, -4, -4);
    EXPECT_GT(shelltest::CountPixels(shot, open, white), open.width() * open.height() / 2) << "工号 is not white";
}

// The clerk clicks the first row, unticks it and ticks the second: 修改
// opens the ticked row, the one the list shows chosen, not the one the
// first click left the focus on.
TEST_F(IncomeOnDisplayTest, ModifyOpensTheTickedRowNotTheOneTheFirstClickFocused) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] {
        SeedPersons();
        SeedASecondWage();
    });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "18000.00");
    s = OpenTheWageList(s, "尚有[1]名员工没有工资信息", 2);
    const std::string first = GridRow(s, 0), second = GridRow(s, 1);
    ASSERT_FALSE(second.empty()) << s.Widget("vstMain", "frm_MainFrame")->detail;
    const std::string secondName = second.find("张三") != std::string::npos ? "张三" : "李四";
    ASSERT_EQ(first.find(secondName), std::string::npos) << first;

    const QPoint firstCell = GridPoint(s, 0, 160), firstBox = GridPoint(s, 0, 8), secondBox = GridPoint(s, 1, 8);
    ASSERT_TRUE(display_.Click(firstCell.x(), firstCell.y()));
    ::usleep(400 * 1000);
    ASSERT_TRUE(display_.Click(firstBox.x(), firstBox.y()));
    ::usleep(400 * 1000);
    ASSERT_TRUE(display_.Click(secondBox.x(), secondBox.y()));
    ::usleep(400 * 1000);
    s = Now();
    PictureShowing(s, "income_second_row_ticked", "frm_MainFrame", "vstMain", 400, "the grid shows no row");

    auto editing = [](const WidgetState& st) { return st.Widget("edtEdtXM").has_value() && st.Widget("edtEdtSRE"); };
    s = ClickUntil(s.Widget("btn_Modify", "frm_MainFrame"), "修改",
                   [&](const WidgetState& st) { return editing(st) || BoxShows(st); });
    ASSERT_TRUE(editing(s)) << testkit::ScratchDir::read(state_);
    const std::string dialog = DialogOf(s, "edtEdtXM");
    ASSERT_FALSE(dialog.empty());
    EXPECT_EQ(s.Widget("edtEdtXM", dialog)->text, secondName);
    PictureShowing(s, "income_modify_ticked_row", dialog, "edtEdtXM", 5, "the dialog shows no name");
    ClickUntil(s.Widget("btnCancel", dialog), "关闭", [&](const WidgetState& st) { return !st.Window(dialog) || BoxShows(st); });
}

// The wage list left open, the clerk changes 税款所属月份 in the main view:
// the list of the month left closes with the change, and the forms of the
// new month open on that month.
TEST_F(IncomeOnDisplayTest, ChangingTheMonthWithTheWageListOpenClosesTheList) {
    const QDate working = QDate::currentDate().addMonths(-1);
    const QDate other = working.month() > 1 ? working.addMonths(-1) : working.addMonths(1);
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [&] {
        SeedPersons();
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        db.Exec("INSERT INTO SBZB(KJYWRID, SDYF, KJYF, BBLB, CBBZ, SBBZ, SBLX, SBCS) VALUES(?, ?, ?, 'SB0603', 0, 0, 0, 0)",
                {int64_t(shelltest::kSubAppKjywrId), other.toString("yyyyMM").toStdString(),
                 other.addMonths(1).toString("yyyyMM").toStdString()});
    });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "10000.00");
    s = OpenTheWageList(s, "尚有[2]名员工没有工资信息", 1);
    ASSERT_TRUE(s.Tab("pcWindows", "正常工资薪金收入"));

    s = ClickUntil(s.Tab("pcWindows", "代扣代缴"), "the tab 代扣代缴", [](const WidgetState& st) {
        auto tab = st.Tab("pcWindows", "代扣代缴");
        return tab && tab->flag && st.Widget("dtSDYF", "frm_MainFrame");
    });
    const std::string label = "lbl" + std::to_string(other.month()) + "YF";
    s = ClickUntil(s.Widget("dtSDYF", "frm_MainFrame"), "税款所属月份",
                   [&label](const WidgetState& st) { return st.Widget(label, "frm_MainFrame").has_value(); });
    Picture("month_picker_open");
    s = ClickUntil(s.Widget(label, "frm_MainFrame"), "the month " + other.toString("yyyyMM").toStdString(),
                   [&](const WidgetState& st) {
                       auto m = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
                       return !st.Tab("pcWindows", "正常工资薪金收入") && m &&
                              m->text == other.toString("yyyy年MM月").toStdString();
                   });
    EXPECT_FALSE(s.Tab("pcWindows", "扣缴所得税报告表填写")) << "the forms of the month left stay open";
    WalkPicture(s, "month_changed_lists_closed");

    // The forms opened again read the new month.
    s = OpenTheIncomeForms(s, "0.00");
    EXPECT_EQ(s.Widget("lblSDYF", "frm_MainFrame")->text, other.toString("yyyy年MM月").toStdString());
}

// The wage list opened, then the month declared in 申报表报送 and accepted:
// back in the list's tab the clerk is told the month is declared, 修改 and
// 删除 are greyed, and the stored wage is the declared one.
TEST_F(IncomeOnDisplayTest, AWageListOpenedBeforeTheDeclarationLocksWhenTheClerkComesBack) {
    taxfake::FakeDeclareDesk desk(server_);
    const QDate working = QDate::currentDate().addMonths(-1);
    WidgetState s = DeclareTheMonthWithTheWageListOpen(desk);

    // Back to the wage list's tab: the month is declared.
    const std::string refusal = "您本月[" + working.toString("yyyy年MM月").toStdString() + "]数据已经申报，不能修改明细数据！";
    s = ClickUntil(s.Tab("pcWindows", "正常工资薪金收入"), "the wage list's tab", [&refusal](const WidgetState& st) {
        return st.Window("QMessageBox") && st.WindowShows("QMessageBox", refusal);
    });
    Picture("income_list_declared_meanwhile");
    AnswerMessage(refusal, "确定");
    s = Await("the list locked", [](const WidgetState& st) {
        auto modify = st.Widget("btn_Modify", "frm_MainFrame");
        auto del = st.Widget("btn_Del", "frm_MainFrame");
        return modify && !modify->flag && del && !del->flag && !st.Window("QMessageBox");
    });
    EXPECT_FALSE(s.Widget("btn_Add", "frm_MainFrame")->flag);
    WalkPicture(s, "income_list_locked_after_declaration");
    EXPECT_EQ(StoredWage("P2"), "10000");
}


// The income forms left open while the month was declared and a correction
// of it started in 申报更正: when the correction brings the forms forward
// they read "更正申报", not "正常申报", and the wage list locked since the
// declaration opens again for the correction.
TEST_F(IncomeOnDisplayTest, TheOpenIncomeFormsReadTheCorrectionWhenItBringsThemForward) {
    taxfake::FakeDeclareDesk desk(server_);
    WidgetState s = DeclareTheMonthWithTheWageListOpen(desk);
    s = ClickUntil(s.Tab("pcWindows", "扣缴所得税报告表填写"), "the forms' tab", [](const WidgetState& st) {
        auto tab = st.Tab("pcWindows", "扣缴所得税报告表填写");
        auto type = st.Widget("lblSBLX", "frm_MainFrame");
        return tab && tab->flag && type && !type->text.empty();
    });
    EXPECT_EQ(s.Widget("lblSBLX", "frm_MainFrame")->text, "正常申报");

    // 日常扣缴 → 申报更正 lists the accepted report with its blue 更正 mark.
    s = OpenTheCorrectionView([](const WidgetState& st) { return st.Widget("VSTInfoList", "frm_MainFrame").has_value(); });
    const QColor mark(0x36, 0x7A, 0xB4);
    QPoint at;
    for (int waited = 0; waited < kShortWait && at.isNull(); waited += 300) {
        const QImage shot = display_.Shot();
        const QRect list = Now().Widget("VSTInfoList", "frm_MainFrame")->rect.intersected(shot.rect());
        long sx = 0, sy = 0, n = 0;
        for (int y = list.top(); y <= list.bottom(); ++y)
            for (int x = list.left(); x <= list.right(); ++x)
                if (QColor(shot.pixel(x, y)) == mark) sx += x, sy += y, ++n;
        if (n > 300) at = QPoint(int(sx / n), int(sy / n));
        else ::usleep(300 * 1000);
    }
    ASSERT_FALSE(at.isNull()) << "no 更正 mark in the correction view";
    Picture("correct_declare_listed");
    ASSERT_TRUE(display_.Click(at.x(), at.y()));

    // Its questions answered yes, its tip taken note of, until the forms come
    // forward with the correction.
    auto formsCorrected = [](const WidgetState& st) {
        auto tab = st.Tab("pcWindows", "扣缴所得税报告表填写");
        auto type = st.Widget("lblSBLX", "frm_MainFrame");
        return tab && tab->flag && type && type->text == "更正申报" && !st.Window("QMessageBox") &&
               !st.Window("TipWithCheck");
    };
    for (int round = 0; round < 6 && !formsCorrected(s); ++round) {
        if (!shelltest::WaitForState(state_, [&](const WidgetState& st) {
                return formsCorrected(st) || st.Window("QMessageBox") || st.Window("TipWithCheck");
            }, kLongWait, &s))
            break;
        if (s.Window("TipWithCheck")) {
            ClickUntil(s.WidgetWithText("TipWithCheck", "确定"), "the tip's 确定",
                       [](const WidgetState& st) { return !st.Window("TipWithCheck"); });
        } else if (s.Window("QMessageBox")) {
            auto yes = s.WidgetWithText("QMessageBox", "是");
            if (!yes) yes = s.WidgetWithText("QMessageBox", "确定");
            ASSERT_TRUE(yes) << testkit::ScratchDir::read(state_);
            ClickUntil(yes, "the message's " + yes->text, [](const WidgetState& st) { return !st.Window("QMessageBox"); });
        }
        s = Now();
    }
    ASSERT_TRUE(formsCorrected(s)) << testkit::ScratchDir::read(state_);
    PictureShowing(s, "income_forms_correction", "frm_MainFrame", "VSTShowInfo", 300, "the forms show no rows");

    // The wage list, locked since the declaration, opens again for the
    // correction when the clerk goes back to it (its first load asks again
    // about the persons without a wage: not now).
    s = ClickUntil(s.Tab("pcWindows", "正常工资薪金收入"), "the wage list's tab", [](const WidgetState& st) {
        auto tab = st.Tab("pcWindows", "正常工资薪金收入");
        return tab && tab->flag;
    });
    s = Await("the list open again", [](const WidgetState& st) {
        auto modify = st.Widget("btn_Modify", "frm_MainFrame");
        return (modify && modify->flag && !st.Window("QMessageBox")) ||
               (st.Window("QMessageBox") && st.WindowShows("QMessageBox", "没有工资信息"));
    });
    if (s.Window("QMessageBox")) AnswerMessage("没有工资信息", "否");
    s = Await("the list open again", [](const WidgetState& st) {
        auto modify = st.Widget("btn_Modify", "frm_MainFrame");
        auto add = st.Widget("btn_Add", "frm_MainFrame");
        return modify && modify->flag && add && add->flag && !st.Window("QMessageBox");
    });
    WalkPicture(s, "income_list_open_for_correction");
}

}  // namespace
