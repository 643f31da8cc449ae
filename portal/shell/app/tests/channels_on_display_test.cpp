// The banner's channels "人员信息" and "查询统计" in the real program on a
// virtual X display, as a clerk uses them from the home page: 人员信息
// enters the withholding sub-application and shows the taxpayer view in a
// tab of its own; after the clerk went to the main view's tab, a click on
// the chosen channel brings the taxpayer view back; 查询统计 shows the
// declaration overview. Set CORVANE_KEEP_PICTURES to a folder to keep the
// pictures.
#include <gtest/gtest.h>

#include <string>

#include "platform/sqldb/sqldb.h"
#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::WidgetState;

class ChannelsOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    static bool InFront(const WidgetState& st, const std::string& tab) {
        auto t = st.Tab("pcWindows", tab);
        return t && t->flag;
    }
    static bool TaxpayerViewInFront(const WidgetState& st) {
        return InFront(st, "人员信息采集") && st.Widget("btnAdd", "frm_MainFrame").has_value();
    }
    // Two persons and, for this month and the last, their declared and
    // accepted wage report: what a company shows once it has declared.
    void SeedTheDeclaredMonths() {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        const struct {
            const char *nsrid, *zzhm, *xm, *gh, *sre;
            int64_t xb;
        } persons[] = {{"P1", "110101198503071234", "王建国", "1", "12000", 1},
                       {"P2", "110105199008150027", "李秀英", "2", "8500", 2}};
        for (const auto& p : persons) {
            db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GH, GXSJ, GXBZ) "
                    "VALUES(?, ?, '10', ?, ?, '156', ?, 0, 1, 1, ?, datetime('now', 'localtime'), 1)",
                    {agent, std::string(p.nsrid), std::string(p.zzhm), std::string(p.xm), p.xb, std::string(p.gh)});
            db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                    "VALUES(?, ?, '200001', '999999', 0, 0, 1, 0, -1)",
                    {agent, std::string(p.nsrid)});
        }
        for (int back = 0; back <= 1; ++back) {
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

TEST_F(ChannelsOnDisplayTest, ThePersonsAndQueryChannelsShowTheirViews) {
    WidgetState s = StartToTheHomePage([this] { SeedTheDeclaredMonths(); });
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-NSRXX"), "the channel 人员信息", [](const WidgetState& st) {
        return st.Widget("btnAdd", "frm_MainFrame").has_value() || BoxShows(st) || st.Window("TFunNavigation");
    });
    // The view's first start for the company explains the function first.
    bool described = false, noticed = false;
    auto listed = [](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return TaxpayerViewInFront(st) && !BoxShows(st) && count && count->text == "共2条记录";
    };
    s = CloseBoxesUntil("the taxpayer view", [&](const WidgetState& st) {
        described = described || st.Window("frmGNSMView");
        noticed = noticed || st.Window("frm_AppNotice");
        return described && listed(st);
    });
    // With taxpayers the sub-application's notice follows its first view a
    // moment later: the clerk reads and closes it.
    if (!noticed) {
        CloseTheFirstNotice();
        s = Await("the taxpayer view again", listed);
    }
    EXPECT_TRUE(s.Tab("pcWindows", "代扣代缴")) << "the sub-application's main view opens behind the view";
    EXPECT_EQ(s.Widget("lblTitle", "frm_MainFrame")->text, "人员信息采集");
    auto channel = s.MenuButton("NavigatorChannelBar", "CH-NSRXX");
    EXPECT_TRUE(channel && channel->selected) << "the channel stays chosen";
    PointerAway();
    PictureShowing(s, "channel_persons", "frm_MainFrame", "lblTitle", 30, "the taxpayer view shows no title");

    // The main view's tab, then the chosen channel again: the taxpayer view
    // comes back to the front, the main view's tab stays.
    s = ClickUntil(s.Tab("pcWindows", "代扣代缴"), "the tab 代扣代缴", [](const WidgetState& st) {
        return InFront(st, "代扣代缴") && !st.Widget("btnAdd", "frm_MainFrame");
    });
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-NSRXX"), "the chosen channel 人员信息",
                   [](const WidgetState& st) { return TaxpayerViewInFront(st); });
    EXPECT_TRUE(s.Tab("pcWindows", "代扣代缴")) << "the channel closed the main view's tab";

    // 查询统计: the declaration overview in its own tab.
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-CXTJ"), "the channel 查询统计", [](const WidgetState& st) {
        return st.Widget("cbbQSSBYF", "frm_MainFrame").has_value() || BoxShows(st);
    });
    // Its export button takes clicks once the declared months are listed.
    s = CloseBoxesUntil("the declaration overview", [](const WidgetState& st) {
        auto exportButton = st.Widget("btn_Export", "frm_MainFrame");
        return st.Widget("cbbQSSBYF", "frm_MainFrame") && exportButton && exportButton->flag && !BoxShows(st);
    });
    EXPECT_TRUE(s.PageNamed("扣缴报告表查询") || s.PageNamed("申报情况查询"));
    EXPECT_TRUE(s.Tab("pcWindows", "人员信息采集")) << "the taxpayer view stays open";
    channel = s.MenuButton("NavigatorChannelBar", "CH-CXTJ");
    EXPECT_TRUE(channel && channel->selected) << "the channel stays chosen";
    PointerAway();
    PictureShowing(s, "channel_query", "frm_MainFrame", "tbcClientPanel", 100, "the overview shows no row");
}

}  // namespace
