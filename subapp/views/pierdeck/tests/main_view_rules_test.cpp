// The main view's rules that need no services: the income month bounds and
// warnings, the add-month lists, the payment page's function code, when the
// start-up notice and the regional announcements show, the crypt
// configuration's kinds, and the flow cells' counts, links and hit tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testkit/scratch.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/views/pierdeck/add_report_month.h"
#include "subapp/views/pierdeck/ca_kind.h"
#include "subapp/views/pierdeck/forms/flow_cells.h"
#include "subapp/views/pierdeck/forms/frm_rq.h"
#include "subapp/views/pierdeck/main_frame_business.h"
#include "subapp/views/pierdeck/month_change.h"
#include "subapp/views/pierdeck/month_text.h"
#include "subapp/views/pierdeck/startup_notices.h"

namespace {

using pierdeck::TMonthCheck;

// Feeds the main view's rules with plain values: months as yyyymm text, dates passed in instead of
// read from the clock, and small files in a scratch directory. Several tables start from one valid
// set of inputs, such as the one built here, and change only what a row is about, so a different
// result has a known cause. The flow cells and the month picker are real widgets, driven by direct
// calls to their click and move methods, with callbacks collecting what they open or pick.
pierdeck::TMonthChangeRules Rules() {
    pierdeck::TMonthChangeRules r;
    r.region = "110101";
    r.sbms = 1;
    r.currentMonth = "202403";
    r.today = "202403";
    return r;
}

TEST(MonthChangeRules, BoundsAndWarningsOfTheIncomeMonthChange) {
    // The upper bound is currentMonth, 202403, and selectNextMonth moves it one month on: 202404
    // is then allowed and 202405 refused. The lower bound depends on the region, the office and
    // firstUsable; without any of these even 200001 passes.
    struct Case {
        const char* name;
        std::function<void(pierdeck::TMonthChangeRules&)> set;
        const char* month;
        TMonthCheck check;
        const char* message;   // substring, "" for none
        // The latest month allowed when the upper bound refuses; empty otherwise, also for a month
        // below the lower bound.
        const char* bound;
    } cases[] = {
        {"same month", [](auto&) {}, "202402", TMonthCheck::Same, "", ""},
        {"ordinary month", [](auto&) {}, "202401", TMonthCheck::Allowed, "", ""},
        {"above the current month", [](auto&) {}, "202404", TMonthCheck::AboveUpper,
         "您选择的所得月份[2024年04月]超过当前可用的最大所得月份[2024年03月]。", "202403"},
        {"the month after when configured", [](auto& r) { r.selectNextMonth = true; }, "202404", TMonthCheck::Allowed,
         "", ""},
        {"two months on when configured", [](auto& r) { r.selectNextMonth = true; }, "202405", TMonthCheck::AboveUpper,
         "[2024年04月]。", "202404"},
        {"region 31 network mode", [](auto& r) { r.region = "310104"; }, "201512", TMonthCheck::BelowLower,
         "您选择的所得月份[2015年12月]小于系统最小可用月份，请重新选择。", ""},
        {"region 31 office 310229", [](auto& r) { r.region = "310104"; r.zgswjg = "13102290000"; }, "201512",
         TMonthCheck::Allowed, "", ""},
        {"region 31 medium mode", [](auto& r) { r.region = "310104"; r.sbms = 0; }, "201511", TMonthCheck::BelowLower,
         "[2015年11月]小于", ""},
        {"system's first usable month", [](auto& r) { r.firstUsable = "202001"; }, "201912", TMonthCheck::BelowLower,
         "小于系统最小可用月份", ""},
        {"other regions have no lower bound", [](auto&) {}, "200001", TMonthCheck::Allowed, "", ""},
    };
    for (const Case& c : cases) {
        // Fresh rules for each row, so one row's changes do not leak into the next.
        auto rules = Rules();
        c.set(rules);
        // The month asked for comes first, the month now shown second; the first row passes 202402
        // for both and gets Same.
        const auto r = pierdeck::CheckMonthChange(c.month, "202402", rules);
        EXPECT_EQ(r.check, c.check) << c.name;
        if (*c.message) EXPECT_NE(r.message.find(c.message), std::string::npos) << c.name << ": " << r.message;
        EXPECT_EQ(r.bound, c.bound) << c.name;
        // Rules() does not switch showChangeMessage on, so no row may warn, not even for a month
        // years back.
        EXPECT_TRUE(r.warning.empty()) << c.name;
    }
}

TEST(MonthChangeRules, HistoricalMonthsWarnOnlyInNetworkModeWhenConfigured) {
    auto rules = Rules();
    rules.showChangeMessage = true;
    // Today is 202403, so 202402 is the month just before it and stays quiet, while 202401 below
    // is one further back and warns.
    EXPECT_TRUE(pierdeck::CheckMonthChange("202402", "202403", rules).warning.empty()) << "last month is no history";
    const auto elsewhere = pierdeck::CheckMonthChange("202401", "202403", rules);
    EXPECT_EQ(elsewhere.warning.rfind("因税局要求，历史月份无法完成在线申报发送", 0), 0u) << elsewhere.warning;
    // This region has a warning text of its own.
    rules.region = "320102";
    EXPECT_EQ(pierdeck::CheckMonthChange("202401", "202403", rules).warning.rfind("因税局要求，目前可对近一年内", 0), 0u);
    // Region and showChangeMessage stay as they were, so the mode alone silences the warning.
    rules.sbms = 0;
    EXPECT_TRUE(pierdeck::CheckMonthChange("202401", "202403", rules).warning.empty());
}

TEST(MonthText, CaptionsAndNeighbours) {
    EXPECT_EQ(pierdeck::MonthCaption("202403"), "2024年03月");
    // Text that is not a full yyyymm month comes back unchanged.
    EXPECT_EQ(pierdeck::MonthCaption("2024"), "2024");
    // The year has to turn as well: plain subtraction would give 202400, and adding one to 202412
    // would give 202413.
    EXPECT_EQ(pierdeck::PrevMonth("202401"), "202312");
    EXPECT_EQ(pierdeck::NextMonth("202412"), "202501");
    EXPECT_EQ(pierdeck::PrevMonth("202413"), "202413") << "no month: as it is";
    EXPECT_EQ(pierdeck::MonthOf(svcbase::EncodeDate(2024, 3, 31)), "202403");
}

TEST(AddReportMonthLists, YearsAndMonthsBeforeTheWithholdingMonth) {
    // The withholding month itself is not offered. Before 202401 no month of 2024 is left, so the
    // three years start at 2023.
    EXPECT_EQ(pierdeck::AddMonthYears("202401", 3), (std::vector<std::string>{"2023", "2022", "2021"}));
    EXPECT_EQ(pierdeck::AddMonthMonths("202401", "2023").back(), "12");
    // Only the months before 03 remain in the withholding year; an earlier year offers all twelve.
    EXPECT_EQ(pierdeck::AddMonthMonths("202403", "2024"), (std::vector<std::string>{"01", "02"}));
    EXPECT_EQ(pierdeck::AddMonthMonths("202403", "2023").size(), 12u);
    EXPECT_EQ(pierdeck::AddMonthYears("202403", 0), std::vector<std::string>{"2024"}) << "at least one year";
}

TEST(PayFunctionCode, ByPayModelThenByPayType) {
    // A known pay model wins over the pay type: the first two rows share type 1 yet give different
    // codes. The type decides only when the model is empty, and type 0 then gives no code.
    struct Case {
        const char* model;
        int payType;
        const char* code;
    } cases[] = {{"SFXY", 1, "57104-04-01-00-00"}, {"YHD", 1, "57104-04-03-00-00"}, {"", 1, "57104-01-01-00-00"},
                 {"", 2, "57104-04-03-00-00"},     {"", 3, "57104-04-01-00-00"},   {"", 0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(pierdeck::PayFunctionCode("57", c.model, c.payType), c.code) << c.model << c.payType;
}

TEST(StartupNotices, TheNoticeShowsInRegion61BetweenItsDatesOnly) {
    testkit::ScratchDir dir;
    // The two dates are written differently on purpose, one with 年月日 and a single-digit month, the
    // other as eight digits, and both must be understood. The root element's name does not matter.
    const std::string file =
        dir.write("Notice.xml", "<Anything><StartTime>2024年1月1日</StartTime><EndTime>20240131</EndTime></Anything>");
    pierdeck::TNoticeContext c{"610101", true, "93", svcbase::EncodeDate(2024, 1, 15)};
    // The unchanged context has to be due first, otherwise the refusals below would prove nothing.
    EXPECT_TRUE(pierdeck::StartupNoticeDue(file, c));
    struct Case {
        const char* name;
        std::function<void(pierdeck::TNoticeContext&)> set;
    } refused[] = {
        {"ended", [](auto& x) { x.now = svcbase::EncodeDate(2024, 2, 1); }},
        {"the end itself is excluded", [](auto& x) { x.now = svcbase::EncodeDate(2024, 1, 31); }},
        {"other region", [](auto& x) { x.region = "320101"; }},
        {"state flag off", [](auto& x) { x.stateFlag = false; }},
        {"run mode 13", [](auto& x) { x.runMode = "13"; }},
    };
    for (const Case& r : refused) {
        // A copy, so each row spoils one condition of the valid context and leaves the others
        // intact.
        auto x = c;
        r.set(x);
        EXPECT_FALSE(pierdeck::StartupNoticeDue(file, x)) << r.name;
    }
    EXPECT_FALSE(pierdeck::StartupNoticeDue(dir.file("missing.xml"), c));
}

TEST(StartupNotices, RegionalAnnouncementsByOfficeAndDate) {
    // Both dates are tried on the same office: 15 November lies within picture 3's period, 1
    // December is the first day after it. A result of 0 means no picture.
    const auto nov = svcbase::EncodeDate(2016, 11, 15), dec = svcbase::EncodeDate(2016, 12, 1);
    EXPECT_EQ(pierdeck::OnlineTipPicture("2320700001", nov), 3);
    EXPECT_EQ(pierdeck::OnlineTipPicture("2320700001", dec), 0) << "the first of December ends it";
    EXPECT_EQ(pierdeck::OnlineTipPicture("2321000001", nov), 0) << "picture 1 ended in October";
    EXPECT_EQ(pierdeck::OnlineTipPicture("2329800001", svcbase::EncodeDate(2016, 10, 31)), 2);
    // The date on which another office gets picture 3, so here it is the office that rules it out.
    EXPECT_EQ(pierdeck::OnlineTipPicture("1100000000", nov), 0);
    EXPECT_EQ(pierdeck::CAOverdueDateText("20240305"), "2024年03月05日") << "the digits as they are";
}

TEST(CryptKinds, TheConfigurationsKindsAndItsFailures) {
    testkit::ScratchDir dir;
    pierdeck::TCryptKinds kinds;
    std::string message;
    // One element is written crypt and the other CRYPT: the case of the name does not matter.
    const std::string good = dir.write(
        "good.xml",
        "<CRYPTS><crypt><NAME>0006</NAME><DESC>网厅加密</DESC></crypt><CRYPT><NAME>0021</NAME><DESC>软证书CA</DESC></CRYPT></CRYPTS>");
    ASSERT_TRUE(pierdeck::LoadCryptKinds(good, kinds, message));
    // The two lists run in parallel: index 0 pairs 0006 with 网厅加密, index 1 pairs 0021 with 软证书CA.
    EXPECT_EQ(kinds.codes, (std::vector<std::string>{"0006", "0021"}));
    EXPECT_EQ(kinds.descs, (std::vector<std::string>{"网厅加密", "软证书CA"}));

    // The first child is valid, yet one unknown sibling fails the whole file.
    const std::string foreign = dir.write("foreign.xml", "<CRYPTS><CRYPT><NAME>1</NAME><DESC>a</DESC></CRYPT><OTHER/></CRYPTS>");
    EXPECT_FALSE(pierdeck::LoadCryptKinds(foreign, kinds, message));
    EXPECT_EQ(message, "") << "a foreign child fails without a text";
    // A kind without a name, XML that is never closed and a missing file all end in the same text.
    for (const std::string& bad : {dir.write("noname.xml", "<CRYPTS><CRYPT><DESC>a</DESC></CRYPT></CRYPTS>"),
                                   dir.write("broken.xml", "<CRYPTS><CRYPT>"), dir.file("missing.xml")}) {
        EXPECT_FALSE(pierdeck::LoadCryptKinds(bad, kinds, message)) << bad;
        EXPECT_EQ(message, pierdeck::kCryptConfigInvalid) << bad;
        // kinds is reused from the loads above, so this also shows that a failed load leaves no
        // earlier entries behind.
        EXPECT_TRUE(kinds.codes.empty());
    }
}

// ---- the flow cells ----

TEST(FlowCells, TheTaxpayerCellShowsItsDescriptionOnlyWhileBothCountsAreZero) {
    // The cell reads both counts through lambdas that capture these variables by reference, so a
    // new value shows after the next RefreshMarks.
    int failed = 0, unsent = 0;
    std::vector<std::string> opened;
    pierdeck::TNaturalPersonCell cell(nullptr, "57101-01-00-00-00", [&](const std::string& c) { opened.push_back(c); },
                                      [&] { return failed; }, [&] { return unsent; });
    auto& list = cell.Cell().Elements();
    // The description and the two counts are all present from the start; only their visibility
    // changes.
    ASSERT_EQ(list.Count(), 3);
    auto shown = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i)
            if (list.Get(i)->Visible()) out.push_back(list.Get(i)->Caption());
        return out;
    };
    EXPECT_EQ(shown(), std::vector<std::string>{"自然人基础信息登记、报送和公安系统身份验证"});
    failed = 2;
    EXPECT_TRUE(cell.RefreshMarks());
    // One count above zero brings up both lines, so the other reads 0人 instead of staying hidden.
    EXPECT_EQ(shown(), (std::vector<std::string>{"2人实名认证未通过", "0人未报送"}));
    failed = 0;
    cell.RefreshMarks();
    EXPECT_EQ(shown().size(), 1u) << "back to the description";
    cell.ClickAt(QPoint(10, 10));
    EXPECT_EQ(opened, std::vector<std::string>{"57101-01-00-00-00"}) << "a click anywhere opens the cell's function";
}

TEST(FlowCells, TheSupplementaryCellOffersThePensionLinkOnlyWithItsMenu) {
    std::vector<std::string> opened;
    auto open = [&](const std::string& c) { opened.push_back(c); };
    // H, P and R stand for the function codes of the three links; an empty second code leaves the
    // pension link out.
    pierdeck::TSuffixReportFillCell without(nullptr, "H", "", "R", open);
    pierdeck::TSuffixReportFillCell with(nullptr, "H", "P", "R", open);
    EXPECT_EQ(without.Cell().Elements().Count(), 2);
    EXPECT_EQ(with.Cell().Elements().Count(), 3);
    // The pension link goes between the other two, so R's link is at index 2 here but at index 1
    // without it.
    EXPECT_EQ(with.Cell().Elements().Get(1)->Caption(), "税延养老保险附表");
    EXPECT_FALSE(without.Cell().Clickable);

    // Each link opens its own function; a click beside the links nothing.
    with.resize(320, 160);
    (void)with.Render();
    // The bounds come from the layout Render has just made, so each click can aim at the middle of
    // its link.
    for (int i = 0; i < 3; ++i) {
        const auto b = with.Cell().Elements().Get(i)->Bounds();
        ASSERT_FALSE(b.Empty()) << i;
        with.ClickAt(QPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2));
    }
    // A point in the corner, beside the links. As the cell itself is not clickable, the list below
    // must stay at three entries.
    with.ClickAt(QPoint(2, 2));
    EXPECT_EQ(opened, (std::vector<std::string>{"H", "P", "R"}));
}

TEST(FlowCells, AnElementThatDoesNotFitTheCellIsNotDrawnNorClickable) {
    std::vector<std::string> opened;
    pierdeck::TSuffixReportFillCell cell(nullptr, "H", "P", "R", [&](const std::string& c) { opened.push_back(c); });
    cell.resize(320, 72);
    (void)cell.Render();
    // Empty bounds mark an element that was left out. The same three links all fit at height 160
    // in the test above.
    const auto last = cell.Cell().Elements().Get(2)->Bounds();
    EXPECT_TRUE(last.Empty()) << "the third link has no room under the title";
    EXPECT_FALSE(cell.Cell().Elements().Get(0)->Bounds().Empty());
    cell.ClickAt(QPoint(200, 66));
    // Only R is looked for, because the click near the bottom edge may fall on another link.
    EXPECT_TRUE(std::find(opened.begin(), opened.end(), "R") == opened.end());
}

TEST(FlowCells, AnElementThatFitsIsDrawnWhateverTheCellsHeight) {
    // A one-line notice row as the notice grid has them: once a height draws
    // the element, every greater height does, odd spare heights included.
    auto drawn = [](int height) {
        // A new cell for every height, so no layout of an earlier height is carried over.
        pierdeck::TFlowGridCell cell;
        cell.Cell().Bordered = false;
        cell.Cell().Elements().Horizontal = true;
        cell.Cell().Elements().Add("关于开展个人税收递延型商业养老保险试点的通知");
        cell.resize(560, height);
        (void)cell.Render();
        return !cell.Cell().Elements().Get(0)->Bounds().Empty();
    };
    // Looks for the smallest height that draws the title. The limit of 80 ends the search when
    // none does, and the assertion then fails.
    int first = 8;
    while (first < 80 && !drawn(first)) ++first;
    ASSERT_LT(first, 80) << "a notice row draws its title";
    // Sixteen heights in a row cover odd and even ones: were first 20, this would try 20 to 35.
    for (int height = first; height < first + 16; ++height) EXPECT_TRUE(drawn(height)) << "height " << height;
}

TEST(FlowCells, HoverTogglesTheHotElementAndTheHandCursor) {
    // The open callback can stay empty because this test only moves the mouse.
    pierdeck::TSuffixReportFillCell cell(nullptr, "H", "", "R", {});
    cell.resize(320, 160);
    (void)cell.Render();
    const auto b = cell.Cell().Elements().Get(0)->Bounds();
    cell.MouseMoveAt(QPoint(b.left + 2, b.top + 2));
    EXPECT_TRUE(cell.Cell().Elements().Get(0)->Hot());
    EXPECT_EQ(cell.cursor().shape(), Qt::PointingHandCursor);
    // Well past the link's lower right corner, so both the hot state and the cursor have to be
    // taken back.
    cell.MouseMoveAt(QPoint(b.right + 40, b.bottom + 40));
    EXPECT_FALSE(cell.Cell().Elements().Get(0)->Hot());
    EXPECT_EQ(cell.cursor().shape(), Qt::ArrowCursor) << "the supplementary cell itself is not clickable";
}

// ---- the month picker ----

void PressAt(QWidget* target, const QPoint& global) {
    // The event carries the point twice, in the target's own coordinates and in the screen's, so
    // the caller can name one screen point for any widget.
    QMouseEvent press(QEvent::MouseButtonPress, target->mapFromGlobal(global), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent passes application-wide event filters first, so an object can learn of a press
    // meant for another widget.
    QApplication::sendEvent(target, &press);
}

TEST(MonthPicker, TheCurrentMonthLinkShowsLastMonthAndOutsideClicksCloseIt) {
    EXPECT_THROW(pierdeck::TFrmRQ(nullptr), std::invalid_argument);
    QWidget host;
    host.resize(600, 400);
    // A child of host, which is on the stack and deletes the panel when the test ends.
    auto* panel = new QWidget(&host);
    panel->setGeometry(10, 40, 220, 160);
    auto* rq = new pierdeck::TFrmRQ(panel);
    // Replaces the clock before FormShow reads it: on 20 March the link names February, the month
    // before.
    rq->Now = [] { return svcbase::EncodeDate(2024, 3, 20); };
    rq->FormShow();
    EXPECT_EQ(rq->lblDQSJ->text(), "当月2024年02月");
    EXPECT_EQ(rq->lblNF->text(), "2024");
    // In January the two labels part: the link names December 2023 while the year shown stays
    // 2024.
    rq->Now = [] { return svcbase::EncodeDate(2024, 1, 5); };
    rq->FormShow();
    EXPECT_EQ(rq->lblDQSJ->text(), "当月2023年12月");
    EXPECT_EQ(rq->lblNF->text(), "2024");

    std::vector<std::string> picks;
    // The link passes null for both labels, recorded as "-/-"; a month click passes the year and
    // month labels.
    rq->OnPick = [&](QLabel* y, QLabel* m) {
        picks.push_back((y ? y->text().toStdString() : "-") + "/" + (m ? m->text().trimmed().toStdString() : "-"));
    };
    // One page back turns 2024 into 2023, so MonthClick(5) reports 2023/5.
    rq->btnPagePreClick();
    rq->MonthClick(5);
    rq->lblDQSJClick();
    EXPECT_EQ(picks, (std::vector<std::string>{"2023/5", "-/-"}));
    EXPECT_EQ(rq->lblNF->text(), "2024") << "the current-month link goes back to today's year";

    host.show();
    rq->Open();
    PressAt(panel, panel->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(rq->IsOpen()) << "a click on the picker keeps it open";
    kit::SaveSnapshot(panel, testkit::ScratchDir().str(), "month_picker");
    // Moves the year on to 2025 first, so that the 2024 expected after closing shows a real reset.
    rq->btnPageNextClick();
    // The panel ends at x 230 and y 200 (10 + 220, 40 + 160), so this point lies outside it but
    // still inside the 600 by 400 host.
    PressAt(&host, host.mapToGlobal(QPoint(500, 350)));
    EXPECT_FALSE(rq->IsOpen());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(rq->lblNF->text(), "2024") << "a later year shown goes back to today's";
}

}  // namespace
