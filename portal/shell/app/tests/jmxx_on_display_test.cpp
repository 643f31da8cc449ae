// The reduction views in the real program on a virtual X display, as a
// clerk reaches them: the main view's step "附表填写" opens, by its link
// "减免事项附表", the reduction information view with the month's income
// rows that carry a reduction; 修改 on a row opens the entry editor, on two
// rows the batch dialog, its matter list closed until entered; the
// left menu's "残疾人减免统计" opens the statistics and 查询 lists the
// disabled persons' details. Set CORVANE_KEEP_PICTURES to a folder to keep
// the pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <string>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

class JmxxOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // Two persons with a wage row carrying a reduction in every month around
    // today's, one of them with its detail of the reduction for the disabled.
    void SeedReductions() {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const struct {
            const char *nsrid, *zzhm, *xm, *gh;
        } persons[] = {{"P1", "110101199001011237", "张三", "1"}, {"P2", "110101199002021230", "李四", "2"}};
        for (const auto& p : persons) {
            db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GH, GXSJ, GXBZ) "
                    "VALUES(?, ?, '10', ?, ?, '156', 1, 0, 1, 1, ?, datetime('now', 'localtime'), 1)",
                    {int64_t{shelltest::kSubAppKjywrId}, std::string(p.nsrid), std::string(p.zzhm),
                     std::string(p.xm), std::string(p.gh)});
            db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                    "VALUES(?, ?, '200001', '999999', 0, 0, 1, 0, -1)",
                    {int64_t{shelltest::kSubAppKjywrId}, std::string(p.nsrid)});
        }
        for (int back = -2; back <= 3; ++back) {
            const std::string month = "strftime('%Y%m', 'now', 'localtime', 'start of month', '" +
                                      std::to_string(-back) + " months')";
            for (const auto& p : persons)
                db.Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, SDYF, JMSE, YNSE, CBBZ) VALUES(?, '', ?, "
                        "'0101', " + month + ", 120, 300, 0)",
                        {int64_t{shelltest::kSubAppKjywrId}, std::string(p.nsrid)});
            db.Exec("INSERT INTO KJSDSJMSXB(KJYWRID, NSRID, SDYF, SDXM, FGZXJID, JMSXDM, JMXZDM, JMSE) VALUES(?, 'P2', " +
                        month + ", '0101', '', 'SXA031900042', '0005013604', 120)",
                    {int64_t{shelltest::kSubAppKjywrId}});
        }
    }

    // The main view's step "附表填写" and its link "减免事项附表": the
    // reduction view listing the two seeded rows.
    WidgetState OpenTheReductionView() {
        WidgetState s = OpenWithholdingChannel("cellSuffix", [this] { SeedReductions(); });
        s = CloseTheFirstNotice();
        // The step's links stand one under the other, "减免事项附表" the last;
        // the clerk tries from the cell's foot upwards until the reduction
        // view is there.
        const QRect cell = s.Widget("cellSuffix", "frm_MainFrame")->rect;
        bool opened = false;
        for (int y = cell.bottom() - 6; y > cell.top() + 20 && !opened; y -= 8) {
            EXPECT_TRUE(display_.Click(cell.center().x(), y));
            // A click beside the links opens nothing: the next spot is tried
            // once the view has not come within a while.
            opened = shelltest::WaitForState(state_, [](const WidgetState& st) {
                return st.Widget("VSTJMSX", "frm_MainFrame").has_value();
            }, 2500, &s);
        }
        if (!opened) throw std::runtime_error("no link of 附表填写 opened the reduction view");
        // The view's first load lists the month's reductions and then
        // reminds the clerk of their filing at the tax office.
        AnswerMessage("鉴于您已填写减免税额", "确定");
        return Await("the reduction view with its rows", [](const WidgetState& st) {
            auto count = st.Widget("lblJMRC", "frm_MainFrame");
            return st.Widget("VSTJMSX", "frm_MainFrame") && count && count->text == "2";
        });
    }
    // Pixels of the mark of an incomplete record within the grid.
    static int MarkedPixels(const QImage& shot, const QRect& grid) {
        return shelltest::CountPixels(shot, grid, [](const QColor& c) {
            return c.red() > 240 && c.green() > 220 && c.green() < 245 && c.blue() > 185 && c.blue() < 220;
        });
    }
};

TEST_F(JmxxOnDisplayTest, AClerkOpensTheReductionViewFromTheMainViewAndTheStatisticsFromTheMenu) {
    WidgetState s = OpenTheReductionView();
    EXPECT_TRUE(s.PageNamed("减免事项附表"));
    EXPECT_EQ(s.Widget("lbl3", "frm_MainFrame")->text, "个人所得税减免税事项报告表");
    EXPECT_EQ(s.Widget("lblJMSE", "frm_MainFrame")->text, "240.00");
    const QImage list = PictureShowing(s, "jmxx_list", "frm_MainFrame", "VSTJMSX", 100, "the grid shows no row");
    const QRect grid = s.Widget("VSTJMSX", "frm_MainFrame")->rect;
    // The row of an incomplete record is marked.
    EXPECT_GT(shelltest::CountPixels(list, grid, [](const QColor& c) {
                  return c.red() > 240 && c.green() > 220 && c.green() < 245 && c.blue() > 185 && c.blue() < 220;
              }),
              500)
        << "no row is marked";

    // A row, then 修改: the entry editor of that record.
    // The row's click reaches the program before the button's: no wait between.
    ASSERT_TRUE(display_.Click(grid.left() + 120, grid.top() + 36 + 15));
    s = ClickUntil(s.Widget("btnModify", "frm_MainFrame"), "修改",
                   [](const WidgetState& st) { return st.Window("frm_JMSXEdit").has_value(); });
    auto name = s.Widget("lblXM", "frm_JMSXEdit");
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->text.empty());
    const QImage editor = Picture("jmxx_entry_editor");
    EXPECT_GT(shelltest::CountPixels(editor, s.Window("frm_JMSXEdit")->rect, shelltest::IsDark), 200);
    s = ClickUntil(s.Widget("btnClose", "frm_JMSXEdit"), "关闭",
                   [](const WidgetState& st) { return !st.Window("frm_JMSXEdit"); });

    // The second row added to the selection, then 修改: the batch dialog,
    // with no list dropped open over its fields until the clerk enters the
    // matter.
    ASSERT_TRUE(display_.ControlClick(grid.left() + 120, grid.top() + 36 + 15 + 30));
    s = ClickUntil(s.Widget("btnModify", "frm_MainFrame"), "修改",
                   [](const WidgetState& st) { return st.Window("frm_JMSXBatchMod").has_value(); });
    s = Await("the batch dialog shown", [](const WidgetState& st) {
        return st.Widget("edtJMSX", "frm_JMSXBatchMod").has_value() && st.Widget("btnSave", "frm_JMSXBatchMod");
    });
    // A list opened at show would have come by now.
    EXPECT_FALSE(shelltest::WaitForState(state_, [](const WidgetState& st) {
        return st.Widget("pnlSearch", "frm_JMSXBatchMod").has_value();
    }, 1500, &s)) << "the matter list lies open over the dialog at show";
    Picture("jmxx_batch_dialog");
    s = ClickUntil(s.Widget("edtJMSX", "frm_JMSXBatchMod"), "减免事项",
                   [](const WidgetState& st) { return st.Widget("pnlSearch", "frm_JMSXBatchMod").has_value(); });
    Picture("jmxx_batch_dialog_list");
    s = ClickUntil(s.Widget("btnCancel", "frm_JMSXBatchMod"), "关闭",
                   [](const WidgetState& st) { return !st.Window("frm_JMSXBatchMod"); });

    // The left menu's 残疾人减免统计, then 查询 over every month.
    auto entry = s.Find([](const shelltest::ProbeEntry& e) { return (e.kind == 'M' || e.kind == 'A') && e.text == "残疾人减免统计"; });
    if (!entry) {
        auto group = s.Find([](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == "查询统计";
        });
        ASSERT_TRUE(group) << "no menu group 查询统计";
        s = ClickUntil(group, "查询统计", [](const WidgetState& st) {
            return st.Find([](const shelltest::ProbeEntry& e) { return (e.kind == 'M' || e.kind == 'A') && e.text == "残疾人减免统计"; })
                .has_value();
        });
        entry = s.Find([](const shelltest::ProbeEntry& e) { return (e.kind == 'M' || e.kind == 'A') && e.text == "残疾人减免统计"; });
    }
    s = CloseBoxes();
    s = ClickUntil(entry, "残疾人减免统计",
                   [](const WidgetState& st) { return st.Widget("btnSearch", "frm_MainFrame").has_value() &&
                                                      st.Widget("cbbQSSBYF", "frm_MainFrame").has_value(); });
    s = ClickUntil(s.Widget("btnSearch", "frm_MainFrame"), "查询", [](const WidgetState&) { return true; });
    // Until the statistics are drawn (their rows, letters), within a deadline.
    for (int waited = 0; waited < kLongWait; waited += 200) {
        s = WidgetState(testkit::ScratchDir::read(state_));
        const auto panel = s.Widget("tbcClientPanel", "frm_MainFrame");
        if (panel && shelltest::CountPixels(display_.Shot(), panel->rect, shelltest::IsDark) > 100) break;
        ::usleep(200 * 1000);
    }
    PictureShowing(s, "jmxx_statistics", "frm_MainFrame", "tbcClientPanel", 100, "the statistics show no row");
}

TEST_F(JmxxOnDisplayTest, TheFilledScheduleImportedThroughTheViewReportsEachRowAndCompletesTheRecord) {
    WidgetState s = OpenTheReductionView();
    const QRect grid = s.Widget("VSTJMSX", "frm_MainFrame")->rect;
    ASSERT_GT(MarkedPixels(PictureShowing(s, "jmxx_before_import", "frm_MainFrame", "VSTJMSX", 100, "no row"), grid),
              500)
        << "张三's record is not marked incomplete before the import";
    // 张三's reduction by the matter's code, 李四's with an amount that is
    // no number.
    const std::string book = install_.Root() + "jmxx_import.xlsx";
    WriteWorkbook(book, {{"*报表类别", "姓名", "*证照类型", "*证照号码", "*所得项目", "*减免事项", "*减免性质", "*减免税额"},
                         {"扣缴所得税报告表", "张三", "居民身份证", "110101199001011237", "正常工资薪金", "SXA031900436",
                          "0005135401", " 120 "},
                         {"扣缴所得税报告表", "李四", "居民身份证", "110101199002021230", "正常工资薪金", "SXA031900436",
                          "0005135401", "12a"}});
    s = ClickUntil(s.Widget("btn_Import", "frm_MainFrame"), "导入▼", [](const WidgetState& st) {
        return st.Find([](const shelltest::ProbeEntry& e) { return e.kind == 'A' && e.text == "导入文件"; }).has_value();
    });
    s = ClickUntil(s.Find([](const shelltest::ProbeEntry& e) { return e.kind == 'A' && e.text == "导入文件"; }),
                   "导入文件", [](const WidgetState& st) { return st.Widget("fileNameEdit", "OpenFileDialog").has_value(); });
    TypeInto("OpenFileDialog", "fileNameEdit", book);
    EXPECT_TRUE(display_.Key("Return"));
    s = Await("the import's report", [](const WidgetState& st) {
        return st.Widget("memResult", "ResultViewer").has_value() && st.Widget("btnResult1", "ResultViewer");
    });
    const std::string report = s.Widget("memResult", "ResultViewer")->text;
    EXPECT_NE(report.find("减免事项附表 导入信息"), std::string::npos) << report;
    EXPECT_NE(report.find("共读取[2]条信息，其中[1]条信息正确，可以导入。"), std::string::npos) << report;
    EXPECT_NE(report.find("行:3 【减免税额】必须是数字。"), std::string::npos) << report;
    EXPECT_EQ(s.Widget("btnResult1", "ResultViewer")->text, "继续导入");
    Picture("jmxx_import_report");
    s = ClickUntil(s.Widget("btnResult1", "ResultViewer"), "继续导入",
                   [](const WidgetState& st) { return !st.Window("ResultViewer"); });
    AnswerMessage("导入成功", "确定");
    // The view loads again: 张三's record is complete, nothing is marked.
    s = Await("the reloaded view", [](const WidgetState& st) {
        auto count = st.Widget("lblJMRC", "frm_MainFrame");
        return !st.Window("QMessageBox") && count && count->text == "2";
    });
    int marked = -1;
    for (int waited = 0; waited < kLongWait && marked != 0; waited += 200) {
        marked = MarkedPixels(display_.Shot(), grid);
        if (marked) ::usleep(200 * 1000);
    }
    PictureShowing(Now(), "jmxx_after_import", "frm_MainFrame", "VSTJMSX", 100, "the grid shows no row");
    EXPECT_EQ(marked, 0) << "a record is still marked incomplete after the import";
    EXPECT_EQ(s.Widget("lblJMSE", "frm_MainFrame")->text, "240.00");
}

TEST_F(JmxxOnDisplayTest, TheMonthsScheduleIsExportedAndTheImportTemplateDownloadedThroughTheView) {
    WidgetState s = OpenTheReductionView();
    // 导出 → the save dialog → the month's schedule in the workbook.
    const std::string out = install_.Root() + "jmxx_export.xlsx";
    s = ClickUntil(s.Widget("btnExport", "frm_MainFrame"), "导出",
                   [](const WidgetState& st) { return st.Widget("fileNameEdit", "SaveFileDialog").has_value(); });
    TypeInto("SaveFileDialog", "fileNameEdit", out);
    EXPECT_TRUE(display_.Key("Return"));
    AnswerMessage("导出成功", "确定");
    // Another reader of workbooks: the period line, the agent, the summary's
    // count and sum, and both detail lines.
    const std::string script = install_.Root() + "read_jmxx.py";
    const std::string read = install_.Root() + "read_jmxx.out";
    {
        std::ofstream py(script);
        py << "import openpyxl, sys\n"
              "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
              "rows = [[('' if c is None else str(c)) for c in r] for r in ws.iter_rows(values_only=True)]\n"
              "for r in rows: print('|'.join(r).rstrip('|'))\n";
    }
    auto readBook = [&](const std::string& book) {
        EXPECT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + book + "' > '" + read + "' 2>&1").c_str()), 0)
            << testkit::ScratchDir::read(read);
        return testkit::ScratchDir::read(read);
    };
    const std::string book = readBook(out);
    EXPECT_NE(book.find("税款所属期："), std::string::npos) << book;
    EXPECT_NE(book.find("月01至"), std::string::npos) << book;
    EXPECT_NE(book.find("金额单位：人民币元（列至角分）"), std::string::npos) << book;
    EXPECT_NE(book.find("|" + shelltest::FixtureCompanyName() + "|"), std::string::npos) << book;
    EXPECT_NE(book.find(std::string("|") + shelltest::kSubAppNsrsbh), std::string::npos) << book;
    // One line per detail, 张三's without a matter yet; the summary and its
    // total count only the detail that names its matter.
    EXPECT_NE(book.find("|1|张三|居民身份证|110101199001011237||||120.00"), std::string::npos) << book;
    EXPECT_NE(book.find("|2|李四|居民身份证|110101199002021230|"), std::string::npos) << book;
    EXPECT_NE(book.find("|合计||||||1|120.00"), std::string::npos) << book;

    // 导入▼ → 模板下载 → the save dialog → the import template with its
    // eight headers and the valid pairs of matter and nature.
    const std::string tpl = install_.Root() + "jmxx_template.xlsx";
    auto isEntry = [](const shelltest::ProbeEntry& e) { return e.kind == 'A' && e.text == "模板下载"; };
    s = ClickUntil(Now().Widget("btn_Import", "frm_MainFrame"), "导入▼",
                   [&](const WidgetState& st) { return st.Find(isEntry).has_value(); });
    s = ClickUntil(s.Find(isEntry), "模板下载",
                   [](const WidgetState& st) { return st.Widget("fileNameEdit", "SaveFileDialog").has_value(); });
    TypeInto("SaveFileDialog", "fileNameEdit", tpl);
    EXPECT_TRUE(display_.Key("Return"));
    AnswerMessage("减免事项附表模板下载成功！", "确定");
    const std::string sheet = readBook(tpl);
    EXPECT_EQ(sheet.rfind("*报表类别|姓名|*证照类型|*证照号码|*所得项目|*减免事项|*减免性质|*减免税额", 0), 0u) << sheet;
    EXPECT_NE(sheet.find("SXA031900436|税收协定减免股息所得个人所得税|0005135401|"), std::string::npos) << sheet;
}

}  // namespace
