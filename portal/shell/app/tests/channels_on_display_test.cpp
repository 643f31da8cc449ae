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
        SeedDeclaredMonths({{"P1", "110101198503071234", "王建国", "1", "12000", 1},
                            {"P2", "110105199008150027", "李秀英", "2", "8500", 2}},
                           1);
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
