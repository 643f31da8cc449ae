// The main view's month picker and the add-report-month dialog on a virtual
// X display with a window manager: the picker opens under the month field
// with today's year and the current income month's link; a month without a
// withholding report offers "新增申报数据", and 确定 makes it the working
// month. Set CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <QDate>
#include <cstdlib>
#include <string>
#include <variant>

#include "platform/sqldb/sqldb.h"

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::WidgetState;

class MonthPickerOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // The withholding reports the program stored for the month.
    int AddedReports(const std::string& month) {
        try {
            const std::string kept = install_.KeptKey("DKDJDBKey");
            sqldb::Database db(install_.Root() + shelltest::kDkdjDb, kept.empty() ? shelltest::kDkdjDbKey : kept, false);
            const auto n = db.Scalar("SELECT COUNT(*) FROM SBZB WHERE SDYF = ? AND BBLB = 'SB0603'", {month});
            return n && std::holds_alternative<int64_t>(*n) ? static_cast<int>(std::get<int64_t>(*n)) : 0;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return 0;
        }
    }
};

TEST_F(MonthPickerOnDisplayTest, AMonthWithoutItsReportIsAddedThroughTheOfferedDialogAndBecomesTheWorkingMonth) {
    WidgetState s = OpenWithholdingChannel("cellIncomeQuery");
    s = CloseBoxesUntil("the main view's month", [](const WidgetState& st) {
        return st.Widget("dtSDYF", "frm_MainFrame").has_value() && st.Widget("cellIncomeQuery", "frm_MainFrame");
    });
    const QDate today = QDate::currentDate();
    const QDate working = today.addMonths(-1);
    // Three months back: a month of no report in a fresh installation.
    const QDate other = today.addMonths(-3);
    const std::string label = "lbl" + std::to_string(other.month()) + "YF";
    s = ClickUntil(s.Widget("dtSDYF", "frm_MainFrame"), "税款所属月份", [](const WidgetState& st) {
        return st.Widget("lblNF", "frm_MainFrame") && st.Widget("lblDQSJ", "frm_MainFrame");
    });
    // Today's year above the months, the current income month as the link.
    EXPECT_EQ(s.Widget("lblNF", "frm_MainFrame")->text, std::to_string(today.year()));
    EXPECT_EQ(s.Widget("lblDQSJ", "frm_MainFrame")->text, "当月" + working.toString("yyyy年MM月").toStdString());
    const QRect field = s.Widget("dtSDYF", "frm_MainFrame")->rect;
    const QRect picker = s.Widget("FrmRQ", "frm_MainFrame")->rect;
    EXPECT_LE(std::abs(picker.top() - field.bottom()), 2) << "the picker opens under the month field";
    PictureShowing(s, "month_picker", "frm_MainFrame", "FrmRQ", 40, "the picker shows no months");
    for (int y = today.year(); y > other.year(); --y) {
        const std::string before = std::to_string(y - 1);
        s = ClickUntil(s.Widget("btnPagePre", "frm_MainFrame"), "the year before", [&before](const WidgetState& st) {
            auto year = st.Widget("lblNF", "frm_MainFrame");
            return year && year->text == before;
        });
    }
    s = ClickUntil(s.Widget(label, "frm_MainFrame"), "the month " + other.toString("yyyyMM").toStdString(),
                   [](const WidgetState& st) { return st.Window("frm_AddWSB") || st.Window("QMessageBox"); });
    // An installation that warns of a past month's declaring says so first.
    if (!s.Window("frm_AddWSB")) {
        AnswerMessage("历史月份", "确定");
        s = Await("the add-report-month dialog", [](const WidgetState& st) { return st.Window("frm_AddWSB").has_value(); });
    }
    EXPECT_EQ(s.Window("frm_AddWSB")->text, "新增申报数据");
    EXPECT_TRUE(s.WindowShows("frm_AddWSB", "未找到当前月份的扣缴所得税信息，是否新增？"));
    EXPECT_FALSE(s.Widget("FrmRQ", "frm_MainFrame")) << "the picker stays open over the dialog";
    PictureShowing(s, "month_add_report_month", "frm_AddWSB", "lblQuestion", 40, "the dialog shows no question");
    s = ClickUntil(s.Widget("BtnConfirm", "frm_AddWSB"), "新增申报数据的确定", [&](const WidgetState& st) {
        auto m = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
        return !st.Window("frm_AddWSB") && m && m->text == other.toString("yyyy年MM月").toStdString();
    });
    s = CloseBoxesUntil("the main view of the added month", [&](const WidgetState& st) {
        auto m = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
        return m && m->text == other.toString("yyyy年MM月").toStdString() && st.Widget("cellDeclare", "frm_MainFrame");
    });
    WalkPicture(s, "month_added");
    // The month's withholding report is stored and the system works in it.
    EXPECT_EQ(AddedReports(other.toString("yyyyMM").toStdString()), 1);
}

}  // namespace
