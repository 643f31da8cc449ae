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
};

TEST_F(QueryOnDisplayTest, AClerkOpensTheDeclarationOverviewFromTheMainViewAndTheIncomeStatisticsFromTheMenu) {
    WidgetState s = OpenWithholdingChannel("cellIncomeQuery", [this] { SeedDeclarations(); });
    s = CloseTheFirstNotice();
    s = OpenTheDeclarationOverview(s);
    PictureShowing(s, "query_overview", "frm_MainFrame", "tbcClientPanel", 100, "the overview shows no row");
    s = OpenTheIncomeStatistics(s, 2);
    PictureShowing(s, "income_statistics", "frm_MainFrame", "PlovaPanel2", 100, "the statistics show no row");
    // The detail query shows nothing until "查询"; then the month's declared
    // wage rows of both persons.
    s = SearchTheDeclaredRows(s);
    PictureShowing(s, "query_detail", "frm_MainFrame", "tbcClientPanel", 100, "the detail query shows no row");
}

}  // namespace
