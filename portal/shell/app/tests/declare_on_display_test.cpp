// The declaration view in the real program on a virtual X display, as a
// clerk uses it: the main view's step "申报表报送" opens "申报及反馈" in a
// tab of its own with the month's generated report; "发送申报" sends it to
// the tax authority (the fake acceptance server's declaration desk), the
// wait "自动获取反馈" follows the answer "[7001]", the feedback comes and the
// report is accepted; the main window's tab "代扣代缴" brings the main view
// back with the step showing the report sent. Then the left menu's
// "日常扣缴" opens the correction view "申报更正" with the accepted report. Before the sending the main
// view's step "申报表报送" shows the report still due. Set
// CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <string>

#include "portal/shell/app/tests/withholding_on_display.h"
#include "subapp/services/testing/fake_declare_desk.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

class DeclareOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // The month's report, generated and not sent: one taxpayer's wage.
    void SeedGeneratedReport(const std::string& month) {
        shelltest::SetSubAppSysConfig(install_, "SimpleDeclareMode", "1");
        shelltest::SetSubAppSysConfig(install_, "AutoFeedbackTime", "2");
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        db.Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBLX, SBCS, XZCS, SBBZ, SBFKBZ, KKFKBZ, SBFS, NSRS, "
                "CBBZ, SJYNSE, SJYJSE, ZFSRE, SBSJ) VALUES(?, ?, 'SB0603', ?, ?, 0, 1, 0, 1, 0, 0, 0, 1, 0, 290, 0, "
                "10000, '0100-01-01')",
                {agent, "SB0603_" + month + "_DISPLAY_0_01", month, month});
        db.Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(?, ?, 'SB0603', '0101', 0, 1, 10000)",
                {agent, month});
        db.Exec("INSERT INTO KJSDSBGB(KJYWRID, NSRID, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, SRE, FYKCBZ, YNSSDE, SL, "
                "SSKCS, YNSE, SJYNSE, CBBZ) VALUES(?, '1001', '张三', '1', '110101199001011237', '0101', ?, ?, 10000, "
                "5000, 5000, 10, 210, 290, 290, 0)",
                {agent, month, month});
    }
    static bool ResultShows(const WidgetState& st) { return st.Window("ResultViewer") || st.Window("QMessageBox"); }
    // The main view's step 申报表报送 until the declaration view shows, its
    // send button usable.
    WidgetState OpenTheDeclarationView(const WidgetState& s) {
        ClickUntil(s.Widget("cellDeclare", "frm_MainFrame"), "the step 申报表报送",
                   [](const WidgetState& st) { return st.Widget("VSTSBFKGrid", "frm_MainFrame") || BoxShows(st); });
        return CloseBoxesUntil("the declaration view", [](const WidgetState& st) {
            auto send = st.Widget("btnFSSBWL", "frm_MainFrame");
            return st.Widget("VSTSBFKGrid", "frm_MainFrame") && send && send->flag;
        });
    }
};

TEST_F(DeclareOnDisplayTest, AClerkSendsTheMonthsReportAndItsFeedbackMarksItAccepted) {
    taxfake::FakeDeclareDesk desk(server_);
    const std::string month = QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString();
    WidgetState s = OpenWithholdingChannel("cellDeclare", [&] { SeedGeneratedReport(month); });
    // Before the sending the step shows the month's report as still due.
    s = Await("the declaration step's state", [](const WidgetState& st) {
        auto cell = st.Widget("cellDeclare", "frm_MainFrame");
        return cell && cell->detail.rfind("扣缴所得税报告表：", 0) == 0;
    });
    EXPECT_EQ(s.Widget("cellDeclare", "frm_MainFrame")->detail.find("已报送"), std::string::npos);

    // The step opens the declaration view with the month's report.
    s = OpenTheDeclarationView(s);
    s = AwaitTheReportTicked();
    EXPECT_TRUE(s.PageNamed("申报表报送"));
    EXPECT_EQ(s.Widget("lblSDYF", "frm_MainFrame")->text, month.substr(0, 4) + "年" + month.substr(4, 2) + "月");
    EXPECT_FALSE(s.Widget("btnFSSBJZ", "frm_MainFrame").has_value() && s.Widget("btnFSSBJZ", "frm_MainFrame")->flag);
    PictureShowing(s, "declare_feedback", "frm_MainFrame", "VSTSBFKGrid", 150, "the grid shows no row");

    // 发送申报: taken with "[7001]", the wait, then the feedback's result.
    s = ClickUntil(s.Widget("btnFSSBWL", "frm_MainFrame"), "发送申报", [](const WidgetState& st) {
        return st.Window("frm_AutoFeedback") || ResultShows(st);
    });
    if (s.Window("frm_AutoFeedback")) {
        EXPECT_TRUE(s.WindowShows("frm_AutoFeedback", "[7001]"));
        Picture("declare_auto_feedback");
    }
    // After the wait the feedback is fetched: the tax authority accepted it.
    s = Await("the wait's end", [](const WidgetState& st) { return !st.Window("frm_AutoFeedback"); });
    for (int i = 0; i < 100 && desk.FeedbackPolls() < 1; ++i) ::usleep(100 * 1000);
    EXPECT_EQ(desk.DeclarationsReceived(), 1);
    EXPECT_EQ(desk.FeedbackPolls(), 1);
    // The feedback says its result, not only the grid's cell.
    s = Await("the feedback's message", [](const WidgetState& st) {
        return st.Window("QMessageBox") && st.WindowShows("QMessageBox", "获取反馈成功");
    });
    EXPECT_TRUE(s.WindowShows("QMessageBox", "【扣缴所得税报告表】申报成功")) << testkit::ScratchDir::read(state_);
    PictureShowing(s, "declare_feedback_message", "QMessageBox", "qt_msgbox_label", 50, "the message shows nothing");
    AnswerMessage("获取反馈成功", "确定");
    s = AwaitTheReportAccepted();
    PictureShowing(s, "declare_feedback_accepted", "frm_MainFrame", "VSTSBFKGrid", 150,
                   "the grid shows no accepted row");

    // The main view's tab brings it back, its step showing the report sent, in green.
    s = ClickUntil(s.Tab("pcWindows", "代扣代缴"), "the tab 代扣代缴", [](const WidgetState& st) {
        auto cell = st.Widget("cellDeclare", "frm_MainFrame");
        auto tab = st.Tab("pcWindows", "代扣代缴");
        return tab && tab->flag && cell && cell->detail.find("扣缴所得税报告表：已报送") != std::string::npos;
    });
    const auto cell = s.Widget("cellDeclare", "frm_MainFrame");
    const QImage sent = Picture("declare_step_sent");
    ASSERT_FALSE(sent.isNull());
    // The state's colour 0x2BA245 (with the letters' smoothing around it).
    EXPECT_GT(shelltest::CountPixels(sent, cell->rect, [](const QColor& c) {
                  return c.green() > 130 && c.green() - c.red() > 70 && c.green() - c.blue() > 50;
              }),
              20)
        << "the step shows no green state";

    // The correction view lists the accepted report.
    s = OpenTheCorrectionView([](const WidgetState& st) { return st.Widget("VSTInfoList", "frm_MainFrame").has_value(); });
    EXPECT_TRUE(s.PageNamed("申报更正"));
    PictureShowing(s, "correct_declare", "frm_MainFrame", "VSTInfoList", 150, "the correction view lists nothing");
}

// The tax authority's server fails the sending (HTTP 500): the clerk reads
// that the server failed, that the result is unknown and the one button that
// settles it, not that the network is unstable; the report waits for its
// feedback.
TEST_F(DeclareOnDisplayTest, ASendingTheServerFailsIsToldAsTheServersFailure) {
    taxfake::FakeDeclareDesk desk(server_);
    const std::string month = QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString();
    WidgetState s = OpenWithholdingChannel("cellDeclare", [&] { SeedGeneratedReport(month); });
    s = OpenTheDeclarationView(s);
    s = AwaitTheReportTicked();
    desk.QueueDeclareFault(taxfake::Fault::Status500, false);
    const std::string said = "税务局受理服务器出错（HTTP 500 服务器内部错误），没有给出处理结果，";
    s = ClickUntil(s.Widget("btnFSSBWL", "frm_MainFrame"), "发送申报", [&said](const WidgetState& st) {
        return st.Window("QMessageBox") && st.WindowShows("QMessageBox", said);
    });
    EXPECT_TRUE(s.WindowShows("QMessageBox", "申报结果未知，请点击【获取反馈】按钮，获取申报结果。"));
    EXPECT_FALSE(s.WindowShows("QMessageBox", "当前网络不稳定"));
    PictureShowing(s, "declare_server_error", "QMessageBox", "qt_msgbox_label", 50, "the message shows nothing");
    AnswerMessage(said, "确定");
    EXPECT_EQ(desk.DeclarationsReceived(), 1);
}

// The clerk opens the current month (the picker offers it) with its report
// generated: 导出申报文件 and 发送申报 (their menu's 介质申报 and 网络申报)
// both refuse it, naming the day from which it may be declared, and nothing
// is written or sent.
TEST_F(DeclareOnDisplayTest, AMonthNotYetDeclarableIsRefusedByBothWaysNamingTheDay) {
    taxfake::FakeDeclareDesk desk(server_);
    const QDate today = QDate::currentDate();
    const std::string month = today.toString("yyyyMM").toStdString();
    const std::string previous = today.addMonths(-1).toString("yyyyMM").toStdString();
    const std::string from = today.addMonths(1).toString("yyyy年MM月").toStdString() + "01日";
    WidgetState s = OpenWithholdingChannel("cellDeclare", [&] {
        SeedGeneratedReport(month);
        shelltest::SetSubAppSysConfig(install_, "SimpleDeclareMode", "0");
    });
    // The picker shows once the main view's start work is done.
    s = Await("the month picker", [](const WidgetState& st) {
        auto m = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
        return m && m->flag && !m->text.empty();
    });
    s = ClickUntil(s.Widget("qt_spinbox_lineedit", "frm_MainFrame"), "the month picker",
                   [](const WidgetState& st) { return st.Widget("lbl1YF", "frm_MainFrame").has_value(); });
    const std::string label = "lbl" + std::to_string(today.month()) + "YF";
    const std::string shown = today.toString("yyyy年MM月").toStdString();
    s = ClickUntil(s.Widget(label, "frm_MainFrame"), "the current month", [&shown](const WidgetState& st) {
        auto m = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
        return m && m->text == shown;
    });
    s = CloseBoxesUntil("the main view of the month", [](const WidgetState& st) {
        return st.Widget("cellDeclare", "frm_MainFrame").has_value();
    });
    s = OpenTheDeclarationView(s);
    s = AwaitTheReportTicked();
    const std::string refusal = "所得月份[" + month + "]大于系统当前最大可申报月份[" + previous +
                                "]，无法申报。该月份自" + from + "起可以申报。";
    const struct {
        const char *button, *caption, *way;
    } ways[] = {{"btnFSSBJZ", "导出申报文件", "介质申报"}, {"btnFSSBWL", "发送申报", "网络申报"}};
    for (const auto& [button, caption, way] : ways) {
        SCOPED_TRACE(way);
        auto entry = [way](const WidgetState& st) {
            return st.Find([way](const shelltest::ProbeEntry& e) { return e.kind == 'A' && e.text == way; });
        };
        s = ClickUntil(s.Widget(button, "frm_MainFrame"), caption,
                       [&](const WidgetState& st) { return entry(st).has_value(); });
        s = ClickUntil(entry(s), way, [&refusal](const WidgetState& st) {
            return st.Window("QMessageBox") && st.WindowShows("QMessageBox", refusal);
        });
        if (std::string(way) == "介质申报")
            PictureShowing(s, "declare_month_not_yet", "QMessageBox", "qt_msgbox_label", 50, "the message shows nothing");
        AnswerMessage(refusal, "确定");
        s = CloseBoxesUntil("the declaration view again", [](const WidgetState& st) {
            auto send = st.Widget("btnFSSBWL", "frm_MainFrame");
            return st.Widget("VSTSBFKGrid", "frm_MainFrame") && send && send->flag;
        });
    }
    EXPECT_EQ(desk.DeclarationsReceived(), 0);
    sqldb::Database db(install_.Root() + shelltest::kDkdjDb, install_.KeptKey("DKDJDBKey"));
    auto flags = db.Scalar("SELECT SBBZ || '/' || SBFS FROM SBZB WHERE SDYF = ?", {month});
    ASSERT_TRUE(flags && std::holds_alternative<std::string>(*flags));
    EXPECT_EQ(std::get<std::string>(*flags), "1/0") << "nothing exported";
}

// A report sent before and pending at the office (its sending on record)
// that the fetch at start finds accepted is said so to the clerk, who did not
// ask: which report, its month and its state now.
TEST_F(DeclareOnDisplayTest, AReportThatTheStartFindsAcceptedIsToldSo) {
    const std::string month = QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString();
    const std::string wysbh = "SB0603_" + month + "_DISPLAY_0_01";
    taxfake::FormAnswer accepted;
    accepted.ggcwdm = "0";
    accepted.ggcwxx = "申报成功";
    server_.SetAnswer("6012", accepted);
    WidgetState s = OpenWithholdingChannel("cellDeclare", [&] {
        SeedGeneratedReport(month);
        shelltest::SetSubAppSysConfig(install_, "SimpleDeclareMode", "0");
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        db.Exec("UPDATE SBZB SET SBBZ = 2, SBFKBZ = 1, SBFKXX = '申报数据已被局端接收，请稍后获取反馈。' WHERE SDYF = ?",
                {month});
        db.Exec("INSERT INTO SBFSJLB(KJYWRID, WYSBH, BBLB, SDYF, YBLSH, BWMD5, FSSJ, ZT) "
                "VALUES(?, ?, 'SB0603', ?, 'YBLSH-DISPLAY-1', '', '2026-01-01 00:00:00', 1)",
                {agent, wysbh, month});
    });
    const std::string head = "获取反馈成功，申报结果如下：";
    s = Await("the start's feedback", [&head](const WidgetState& st) {
        return st.Window("QMessageBox") && st.WindowShows("QMessageBox", head);
    });
    const std::string line =
        "【扣缴所得税报告表】" + month.substr(0, 4) + "年" + month.substr(4, 2) + "月：申报成功,未扣款";
    EXPECT_TRUE(s.WindowShows("QMessageBox", line)) << testkit::ScratchDir::read(state_);
    PictureShowing(s, "declare_start_accepted", "QMessageBox", "qt_msgbox_label", 50, "the message shows nothing");
    AnswerMessage(head, "确定");
    EXPECT_FALSE(server_.FormRequests().empty()) << "no feedback was asked for";
}

}  // namespace
