// The query views in the real program on a virtual X display, as a clerk
// reaches them: the main view's step "扣缴报告表查询" opens "申报情况查询"
// with the declared reports of the month and their income items; the left
// menu's "个人收入统计" opens the personal income statistics, which list
// each taxpayer's declared income; its "申报明细查询" opens the detail query,
// which lists the declared rows once "查询" is pressed. Set
// CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::WidgetState;

class QueryOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // Two persons and, in every month around today's, a declared and
    // accepted withholding report with their wage rows.
    void SeedDeclarations() {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        const struct {
            const char *nsrid, *zzhm, *xm, *gh, *sre;
        } persons[] = {{"P1", "110101199001011237", "张三", "1", "12000"},
                       {"P2", "110101199002021230", "李四", "2", "8500"}};
        for (const auto& p : persons) {
            db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GH, GXSJ, GXBZ) "
                    "VALUES(?, ?, '10', ?, ?, '156', 1, 0, 1, 1, ?, datetime('now', 'localtime'), 1)",
                    {agent, std::string(p.nsrid), std::string(p.zzhm), std::string(p.xm), std::string(p.gh)});
            db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                    "VALUES(?, ?, '200001', '999999', 0, 0, 1, 0, -1)",
                    {agent, std::string(p.nsrid)});
        }
        for (int back = 0; back <= 3; ++back) {
            const std::string month = "strftime('%Y%m', 'now', 'localtime', 'start of month', '" +
                                      std::to_string(-back) + " months')";
            db.Exec("INSERT INTO SBZB(KJYWRID, WYSBH, SDYF, KJYF, BBLB, SBBZ, SBFKBZ, KKFKBZ, NSRS, NSRC, ZFSRE, "
                    "SJYNSE, SBLX, SBCS, XZCS, CBBZ, SBSJ) VALUES(?, 'W' || " + month + ", " + month + ", " + month +
                        ", 'SB0603', 2, 3, 0, 2, 2, 20500, 435, 0, 1, 0, 0, datetime('now', 'localtime'))",
                    {agent});
            db.Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(?, " + month +
                        ", 'SB0603', '0101', 0, 2, 20500)",
                    {agent});
            for (const auto& p : persons)
                db.Exec("INSERT INTO KJSDSBGB(KJYWRID, WYID, NSRID, SDXM, SDYF, KJYF, SRE, JMSE, SJYNSE, SL, CBBZ, "
                        "BBLB) VALUES(?, ?, ?, '0101', " + month + ", " + month + ", ?, 0, 200, 3, 0, 'SB0603')",
                        {agent, std::string(p.nsrid) + std::to_string(back), std::string(p.nsrid),
                         std::string(p.sre)});
        }
    }
    // The left menu's entry of that text, its group opened first when needed,
    // clicked until the view it opens shows.
    WidgetState OpenMenuEntry(WidgetState s, const std::string& text,
                              const std::function<bool(const WidgetState&)>& opened) {
        auto is = [text](const shelltest::ProbeEntry& e) { return (e.kind == 'M' || e.kind == 'A') && e.text == text; };
        auto entry = s.Find(is);
        for (const char* groupText : {"查询统计", "扣缴申报"}) {
            if (entry) break;
            auto group = s.Find([groupText](const shelltest::ProbeEntry& e) {
                return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == groupText;
            });
            if (!group) continue;
            s = ClickUntil(group, groupText, [is](const WidgetState& st) { return st.Find(is).has_value(); });
            entry = s.Find(is);
        }
        EXPECT_TRUE(entry) << "no menu entry " << text;
        if (!entry) throw std::runtime_error("no menu entry " + text);
        s = Settle(500);
        return ClickUntil(entry, text.c_str(), opened);
    }
};

TEST_F(QueryOnDisplayTest, AClerkOpensTheDeclarationOverviewFromTheMainViewAndTheIncomeStatisticsFromTheMenu) {
    WidgetState s = OpenWithholdingChannel("cellIncomeQuery", [this] { SeedDeclarations(); });
    s = Settle();
    s = ClickUntil(s.Widget("cellIncomeQuery", "frm_MainFrame"), "扣缴报告表查询", [](const WidgetState& st) {
        return st.Widget("cbbQSSBYF", "frm_MainFrame").has_value() && st.Widget("btn_Export", "frm_MainFrame");
    });
    s = CloseBoxesUntil("the overview's rows", [](const WidgetState& st) {
        auto exportButton = st.Widget("btn_Export", "frm_MainFrame");
        return exportButton && exportButton->flag;
    });
    EXPECT_TRUE(s.PageNamed("申报情况查询") || s.PageNamed("扣缴报告表查询"));
    PictureShowing(s, "query_overview", "frm_MainFrame", "tbcClientPanel", 100, "the overview shows no row");

    s = OpenMenuEntry(s, "个人收入统计", [](const WidgetState& st) {
        return st.Widget("btn5", "frm_MainFrame").has_value() && st.Widget("EdtSdyfQ", "frm_MainFrame").has_value();
    });
    s = CloseBoxesUntil("the statistics' rows", [](const WidgetState& st) {
        auto count = st.Widget("lblAllCount", "frm_MainFrame");
        return count && count->text == "共2条记录";
    });
    PictureShowing(s, "income_statistics", "frm_MainFrame", "PlovaPanel2", 100, "the statistics show no row");

    // The detail query shows nothing until "查询"; then the month's declared
    // wage rows of both persons.
    s = OpenMenuEntry(s, "申报明细查询", [](const WidgetState& st) {
        return st.Widget("edtSDXM", "frm_MainFrame").has_value() && st.Widget("cbxSBB", "frm_MainFrame").has_value();
    });
    s = CloseBoxesUntil("the detail query's conditions", [](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return count && count->text == "共0条记录" && st.Widget("btnSearch", "frm_MainFrame").has_value();
    });
    // The frame's own "查询" (other views name their search buttons alike).
    auto frame = s.Widget("FrmSBMXCX", "frm_MainFrame");
    ASSERT_TRUE(frame) << "no condition frame";
    auto search = s.Find([&frame](const shelltest::ProbeEntry& e) {
        return e.kind == 'W' && e.name == "btnSearch" && frame->rect.contains(e.rect.center());
    });
    if (!search) {
        Picture("query_detail_conditions");
        std::string seen;
        for (const auto& e : s.Entries())
            if (e.kind == 'W' && (e.name == "btnSearch" || e.name == "FrmSBMXCX" || e.name == "pnlSearchCZRight"))
                seen += e.name + "@" + std::to_string(e.rect.x()) + "," + std::to_string(e.rect.y()) + " " +
                        std::to_string(e.rect.width()) + "x" + std::to_string(e.rect.height()) + "; ";
        FAIL() << "no 查询 in the condition frame: " << seen;
    }
    s = ClickUntil(search, "申报明细查询's 查询", [](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return count && count->text.rfind("共", 0) == 0 && count->text != "共0条记录";
    });
    auto exportButton = s.Widget("btn_Export", "frm_MainFrame");
    EXPECT_TRUE(exportButton && exportButton->flag);
    EXPECT_TRUE(s.PageNamed("申报明细查询")) << "no page named 申报明细查询";
    PictureShowing(s, "query_detail", "frm_MainFrame", "tbcClientPanel", 100, "the detail query shows no row");
}

}  // namespace
