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
};

TEST_F(JmxxOnDisplayTest, AClerkOpensTheReductionViewFromTheMainViewAndTheStatisticsFromTheMenu) {
    WidgetState s = OpenWithholdingChannel("cellSuffix", [this] { SeedReductions(); });
    s = CloseTheFirstNotice();

    // The step's links stand one under the other, "减免事项附表" the last; the
    // clerk tries from the cell's foot upwards until the reduction view is
    // there.
    const QRect cell = s.Widget("cellSuffix", "frm_MainFrame")->rect;
    bool opened = false;
    for (int y = cell.bottom() - 6; y > cell.top() + 20 && !opened; y -= 8) {
        ASSERT_TRUE(display_.Click(cell.center().x(), y));
        // A click beside the links opens nothing: the next spot is tried
        // once the view has not come within a while.
        opened = shelltest::WaitForState(state_, [](const WidgetState& st) {
            return st.Widget("VSTJMSX", "frm_MainFrame").has_value();
        }, 2500, &s);
    }
    ASSERT_TRUE(opened) << "no link of 附表填写 opened the reduction view";
    // The view's first load lists the month's reductions and then reminds
    // the clerk of their filing at the tax office.
    AnswerMessage("鉴于您已填写减免税额", "确定");
    s = Await("the reduction view with its rows", [](const WidgetState& st) {
        auto count = st.Widget("lblJMRC", "frm_MainFrame");
        return st.Widget("VSTJMSX", "frm_MainFrame") && count && count->text == "2";
    });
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

}  // namespace
