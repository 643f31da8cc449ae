// The clerk's month in the real program on a virtual X display, end to end
// from a fresh copy of the installation folder whose tax services answer
// from the fake tax server: the clerk logs in, passes the add-company guide,
// opens the "扣缴申报" channel (the company is registered from the tax
// authority's answer), adds one person in the taxpayer view's edit form and
// imports two from a workbook, sends them to the tax authority and fetches
// their registration, enters one wage in the edit dialog and
// imports the other two through the wage list's wizard, sees their tax in
// the grid, opens "申报表报送" (the month's report is generated), sends it,
// fetches its feedback (accepted), and the main view's tab shows its step
// 申报表报送 following the month. Closed and started again, the program
// shows the month declared in the main view's step and the same figures in
// the income forms and the declaration view, and the query views list the
// declared month. The pictures of the walk are kept in the folder
// CORVANE_KEEP_PICTURES names: walk_NN_*_window.png are the ones in
// docs/pictures/walk, walk_main_window_window.png is docs/main_window.png and
// walk_18..20 are the query views' pictures in docs/pictures/subapp, and
// walk_14, walk_21 and walk_22 its declare_feedback, correct_declare and
// jmxx_statistics. At the window's default size the declaration view, the
// correction view and the reduction statistics read their figures whole.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <string>
#include <vector>

#include "portal/shell/app/tests/withholding_on_display.h"
#include "subapp/services/testing/fake_declare_desk.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::ProbeEntry;
using shelltest::WidgetState;

constexpr char kNsrsbh[] = "91110108MA01MNTH3Q";
constexpr char kCompany[] = "北京青禾商贸有限公司";
constexpr char kDeclared[] = "扣缴所得税报告表：已报送";
// The month's three employees (their identity numbers made up, with right
// check digits).
constexpr char kChenId[] = "110108198503127715";
constexpr char kLiuId[] = "110105199206082026";
constexpr char kWangId[] = "110106197809254533";

class MonthOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // The tax authority's feedback on the persons' registration (J064):
    // each of the residents with these identity numbers registered and
    // verified.
    void ServeTheRegistration(const std::vector<std::string>& ids) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><bsjg>1</bsjg><sbyy></sbyy><cjxxfkLb>";
        for (size_t i = 0; i < ids.size(); ++i) {
            const std::string djxh = "DJ00" + std::to_string(i + 1);
            xml += "<cjxxfk><sfzjlxDm>201</sfzjlxDm><sfzjhm>" + ids[i] + "</sfzjhm><zrrdjxh>" + djxh +
                   "</zrrdjxh><zrrdah>DA" + djxh + "</zrrdah><nsrsbh>S" + ids[i] +
                   "</nsrsbh><djjg></djjg><djsbyy></djsbyy><jdjg>00</jdjg><jdsbyy></jdsbyy><sfyzzt>0</sfyzzt></cjxxfk>";
        }
        xml += "</cjxxfkLb></taxML>";
        const std::string data = "\"" + QByteArray::fromStdString(xml).toBase64().toStdString() + "\"";
        server_.SetJson("/dkdj/service/J064",
                        {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", data)});
    }
    // 报送 in the taxpayer view (its question answered 是), then 获取反馈:
    // the persons registered, what the feedback said closed.
    WidgetState RegisterThePersons(WidgetState s, int persons) {
        s = ClickUntil(s.Widget("btnBSDJ", "frm_MainFrame"), "报送",
                       [](const WidgetState& st) { return BoxShows(st) || st.Window("ResultViewer"); });
        AnswerMessage("系统共检测到有[" + std::to_string(persons) + "]位人员需要进行信息提交", "是");
        AnswerMessage("人员信息报送成功，请稍后获取反馈。", "确定");
        EXPECT_FALSE(server_.JsonRequests("/dkdj/service/J063").empty()) << "the persons were not sent";
        s = CloseBoxesUntil("获取反馈", [](const WidgetState& st) { return st.Widget("btnHQFK", "frm_MainFrame").has_value(); });
        s = ClickUntil(s.Widget("btnHQFK", "frm_MainFrame"), "获取反馈", [](const WidgetState& st) {
            return st.WindowShows("QMessageBox", "人员信息反馈") || st.Window("ResultViewer");
        });
        // The feedback's report of the persons (保存, 关闭), pictured.
        if (s.Window("ResultViewer")) {
            WalkPicture(s, "06_persons_feedback", "ResultViewer");
            ClickUntil(s.WidgetWithText("ResultViewer", "关闭"), "the feedback's 关闭",
                       [](const WidgetState& st) { return !st.Window("ResultViewer"); });
        }
        return CloseBoxesUntil("the persons registered", [](const WidgetState& st) {
            return !st.Window("ResultViewer") && st.Widget("btnHQFK", "frm_MainFrame");
        });
    }
    // The channel 扣缴申报 until the main view shows the month and its steps.
    WidgetState OpenTheMainView(WidgetState s) {
        return ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                          [](const WidgetState& st) {
                              auto m = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
                              return st.PageNamed("代扣代缴") && st.Widget("cellDeclare", "frm_MainFrame") && m &&
                                     !m->text.empty();
                          });
    }
    // What the main view's step 申报表报送 says about the month's reports,
    // once it says something.
    std::string DeclareStep() {
        const WidgetState s = Await("the declaration step's state", [](const WidgetState& st) {
            auto cell = st.Widget("cellDeclare", "frm_MainFrame");
            return cell && cell->detail.rfind("扣缴所得税报告表：", 0) == 0;
        });
        return s.Widget("cellDeclare", "frm_MainFrame")->detail;
    }
    // The declaration view from the main view's step 申报表报送 (or the
    // income forms' button of that name). When generated is given, the view
    // generates the month's report first and says so in a result (pictured
    // as picture, then 确定).
    WidgetState OpenTheDeclarationView(WidgetState s, const std::string& step, const std::string& generated = "",
                                       const std::string& picture = "") {
        s = ClickUntil(s.Widget(step, "frm_MainFrame"), "申报表报送",
                       [](const WidgetState& st) { return st.Widget("VSTSBFKGrid", "frm_MainFrame") || BoxShows(st); });
        if (!generated.empty()) {
            s = CloseBoxesUntil("the generation's result", [&generated](const WidgetState& st) {
                return st.Window("ResultViewer") && st.WindowShows("ResultViewer", generated);
            });
            WalkPicture(s, picture, "ResultViewer");
            ClickUntil(s.WidgetWithText("ResultViewer", "确定"), "the result's 确定",
                       [](const WidgetState& st) { return !st.Window("ResultViewer"); });
        }
        return CloseBoxesUntil("the declaration view", [](const WidgetState& st) {
            auto send = st.Widget("btnFSSBWL", "frm_MainFrame");
            return st.Widget("VSTSBFKGrid", "frm_MainFrame") && st.PageNamed("申报表报送") && send && send->flag;
        });
    }
};

TEST_F(MonthOnDisplayTest, AClerksMonthFromAFreshInstallationToTheAcceptedDeclarationStaysAfterARestart) {
    taxfake::FakeDeclareDesk desk(server_);
    install_.AddSubApp();
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    ServeTheCompany(kNsrsbh, kCompany, "10111101000000000021");
    ServeTheRegistration({kChenId, kLiuId, kWangId});
    const std::string month = QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString();
    const std::string monthText = month.substr(0, 4) + "年" + month.substr(4, 2) + "月";

    // The first start: admin without a password, the add-company guide.
    WidgetState s = FirstStartToTheMainWindow(kNsrsbh);
    WalkPicture(s, "01_main_window");

    // The channel 扣缴申报: the company is registered from the tax
    // authority's answer, the main view shows the month and its steps, the
    // guide over it the first time. The month's report is still due.
    s = OpenTheMainView(s);
    s = FinishTheMainViewGuide("walk_02_main_view_guide");
    EXPECT_EQ(s.Widget("lbl_qymc_bottom", "frm_MainFrame")->text,
              std::string("当前操作企业：") + kCompany + "[" + kNsrsbh + "]");
    EXPECT_EQ(s.Widget("qt_spinbox_lineedit", "frm_MainFrame")->text, monthText);
    EXPECT_EQ(DeclareStep().find("已报送"), std::string::npos);
    WalkPicture(s, "03_main_view");

    // 人员信息采集: one person added in the edit form, two imported.
    s = OpenTaxpayerView(s);
    s = AddPersonInTheEditForm(s, "陈明", kChenId, "13911082367", 1, "walk_04_person_form");
    const std::string people = install_.Scratch() + "/people.xlsx";
    WriteWorkbook(people, {{"工号", "姓名", "证照类型", "证照号码", "手机号码"},
                           {"002", "刘芳", "居民身份证", kLiuId, "13701153481"},
                           {"003", "王建国", "居民身份证", kWangId, "13601228854"}});
    s = PreviewPersonsWorkbook(s, people, "王建国");
    WalkPicture(s, "05_persons_import", "frm_import_config");
    std::string results;
    s = RunTheImport([](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return !st.Window("frm_import_config") && count && count->text == "共3条记录" && !BoxShows(st);
    }, "", "walk_persons_import_result_", results);
    s = CloseBoxes();
    // 报送 and 获取反馈: the tax authority registers the three persons (a
    // report is made only of registered persons).
    s = RegisterThePersons(s, 3);
    EXPECT_GE(server_.JsonRequests("/dkdj/service/J063").size(), 1u);
    EXPECT_GE(server_.JsonRequests("/dkdj/service/J064").size(), 1u);
    PictureShowing(s, "walk_06_persons", "frm_MainFrame", "pnlGrid", 300, "the grid shows no persons");

    // The view's link 去填写扣缴所得税报告表: the month's income forms; 填写
    // on 正常工资薪金: the month has no wages yet (its import wizard offered:
    // not now). 添加: 陈明's wage in the edit dialog, the item computes the
    // tax (12000 less the 5000 allowance, at 10% less 210).
    s = OpenTheIncomeForms(s, "0.00", "btnSBBBS");
    s = OpenTheWageList(s, "还没有生成过正常工资薪金明细数据", 0);
    const std::string dialog =
        EnterWageInTheEditDialog(s, "陈", kChenId, "12000", "490.00", "walk_07_wage_edit");
    s = SaveTheWage(dialog, 1);
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "490.00");

    // The other two wages from a workbook through the import wizard: 8500
    // and 16000, whose tax is 140 and 890.
    const std::string wages = install_.Scratch() + "/wages.xlsx";
    WriteWorkbook(wages, {{"工号", "姓名", "证照类型", "证照号码", "收入额"},
                          {"002", "刘芳", "居民身份证", kLiuId, "8500"},
                          {"003", "王建国", "居民身份证", kWangId, "16000"}});
    results = ImportWagesThroughTheWizard(wages, "王建国", 3, "walk_08_wage_import");
    s = WidgetState(testkit::ScratchDir::read(state_));
    EXPECT_EQ(s.Widget("lblSRZE", "frm_MainFrame")->text, "36500.00") << results;
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "1520.00");
    PictureShowing(s, "walk_09_wages", "frm_MainFrame", "vstMain", 600, "the grid shows no wages");

    // 返回: the income forms with the month's totals; their 申报表报送: the
    // month's report generated.
    s = ClickUntil(s.Widget("lblReturn", "frm_MainFrame"), "返回", [](const WidgetState& st) {
        auto sum = st.Widget("lblSRZE", "frm_MainFrame");
        return st.Widget("VSTShowInfo", "frm_MainFrame") && sum && sum->text == "36500.00";
    });
    PictureShowing(s, "walk_10_income_forms", "frm_MainFrame", "VSTShowInfo", 300, "the forms show no rows");
    s = OpenTheDeclarationView(s, "btnSBBBS", "[扣缴所得税报告表]已生成", "11_report_generated");
    EXPECT_EQ(s.Widget("lblSDYF", "frm_MainFrame")->text, monthText);
    PictureShowing(s, "walk_12_declare", "frm_MainFrame", "VSTSBFKGrid", 150, "the grid shows no report");

    // 发送申报: the report goes to the tax authority, the feedback after the
    // wait: accepted.
    const std::string seen = SendAndFetchTheFeedback(s, desk, "13_auto_feedback");
    EXPECT_EQ(desk.DeclarationsReceived(), 1) << seen;
    EXPECT_GE(desk.FeedbackPolls(), 1) << seen;
    s = AnswerTheFeedbackAndAwaitTheReportAccepted(seen);
    const QRect grid = s.Widget("VSTSBFKGrid", "frm_MainFrame")->rect;
    const QImage accepted =
        PictureShowing(s, "walk_14_declare_accepted", "frm_MainFrame", "VSTSBFKGrid", 150, "the grid shows no report");
    // The month's tax to pay reads whole in its column at the window's
    // default size, as the grid tells what its rows show.
    EXPECT_NE(s.Widget("VSTSBFKGrid", "frm_MainFrame")->detail.find("应补（退）税额=1520.00"), std::string::npos)
        << s.Widget("VSTSBFKGrid", "frm_MainFrame")->detail;

    // The main window's tab 代扣代缴 brings the main view back: its step
    // 申报表报送 follows the month.
    s = ClickUntil(s.Tab("pcWindows", "代扣代缴"), "the tab 代扣代缴", [](const WidgetState& st) {
        auto cell = st.Widget("cellDeclare", "frm_MainFrame");
        auto tab = st.Tab("pcWindows", "代扣代缴");
        return tab && tab->flag && cell && cell->detail == kDeclared;
    });
    WalkPicture(s, "15_main_view_sent");

    // The program closed by its close button; in the database the month's
    // report stands accepted with the month's tax.
    CloseThroughTheButton();
    ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << install_.Log();
    pid_ = -1;
    {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, install_.KeptKey("DKDJDBKey"));
        auto flag = db.Scalar("SELECT CAST(SBFKBZ AS INTEGER) FROM SBZB WHERE BBLB = 'SB0603' AND SDYF = ?", {month});
        ASSERT_TRUE(flag && std::holds_alternative<int64_t>(*flag)) << "no report of the month";
        EXPECT_EQ(std::get<int64_t>(*flag), 3) << "the report is not accepted";
        auto tax = db.Scalar("SELECT CAST(ROUND(SUM(YNSE) * 100) AS INTEGER) FROM KJSDSBGB WHERE SDYF = ?", {month});
        ASSERT_TRUE(tax && std::holds_alternative<int64_t>(*tax));
        EXPECT_EQ(std::get<int64_t>(*tax), 152000) << "the report's tax";
        // The reduction statistics have something to list: a reduction for
        // the disabled of one employee in the declared month, as the
        // office's records hold it (the walk enters no reduction itself).
        db.Exec("INSERT INTO KJSDSJMSXB(KJYWRID, NSRID, SDYF, SDXM, FGZXJID, JMSXDM, JMXZDM, JMSE) "
                "SELECT KJYWRID, NSRID, ?, '0101', '', 'SXA031900042', '0005013604', 126 FROM NSRJCXXZB "
                "WHERE ZZHM = ?",
                {month, std::string(kChenId)});
    }

    // Started again: the login, the channel; the main view's step says the
    // month's report is declared, the income forms show the same totals and
    // the declaration view the same report.
    StartProgram();
    s = Await("the login form", [](const WidgetState& st) { return st.Widget("imgbtn_login", "frm_Login").has_value(); });
    s = ClickUntil(s.Widget("imgbtn_login", "frm_Login"), "the login button", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    s = OpenTheMainView(s);
    s = CloseBoxesUntil("the main view's steps", [](const WidgetState& st) {
        auto cell = st.Widget("cellDeclare", "frm_MainFrame");
        return cell && cell->detail.rfind("扣缴所得税报告表：", 0) == 0;
    });
    EXPECT_EQ(DeclareStep(), kDeclared);
    WalkPicture(s, "16_main_view_declared");
    // The home page's tab: the main window with the company's name in its
    // status line (docs/main_window.png).
    s = ClickUntil(s.Tab("pcWindows", "首页"), "the tab 首页", [](const WidgetState& st) {
        auto tab = st.Tab("pcWindows", "首页");
        auto line = st.Widget("lbl_qymc_bottom", "frm_MainFrame");
        return tab && tab->flag && line && line->text.find(kCompany) != std::string::npos;
    });
    // The channel 扣缴申报 stands out lit while its page is open. The page
    // is drawn a moment after the tab shows: pictured again until it shows
    // so, within a deadline.
    auto faultsOf = [&s](const QImage& shot) {
        std::vector<std::string> faults;
        for (const auto& fault : shelltest::MainWindowPictureFaults(shot, s, {}))
            if (fault.find("channel CH-KJSB") == std::string::npos) faults.push_back(fault);
        return faults;
    };
    QImage home = Picture("walk_main_window");
    std::vector<std::string> faults = faultsOf(home);
    for (int waited = 0; waited < kShortWait && !faults.empty(); waited += 200) {
        ::usleep(200 * 1000);
        home = Picture("walk_main_window");
        faults = faultsOf(home);
    }
    EXPECT_TRUE(faults.empty()) << faults.front();
    KeepPart(home, s.Window("frm_MainFrame")->rect, "walk_main_window_window");
    s = ClickUntil(s.Tab("pcWindows", "代扣代缴"), "the tab 代扣代缴", [](const WidgetState& st) {
        auto tab = st.Tab("pcWindows", "代扣代缴");
        return tab && tab->flag && st.Widget("cellIncomeFill", "frm_MainFrame");
    });
    s = OpenTheIncomeForms(s, "36500.00");
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "1520.00");
    // The declared report needs no generation: the view says nothing as it
    // starts and its grid, once drawn, shows the report as before the restart.
    s = OpenTheDeclarationView(s, "btnSBBBS");
    s = AwaitTheReportAccepted();
    auto differing = [&](const QImage& shot) {
        if (shot.isNull()) return grid.width() * grid.height();
        int differ = 0;
        for (int y = grid.top(); y <= grid.bottom(); ++y)
            for (int x = grid.left(); x <= grid.right(); ++x) differ += shot.pixel(x, y) != accepted.pixel(x, y) ? 1 : 0;
        return differ;
    };
    const int fewDiffer = grid.width() * grid.height() / 50;
    for (int waited = 0; waited < kShortWait && differing(display_.Shot()) >= fewDiffer; waited += 200) ::usleep(200 * 1000);
    const QImage again =
        PictureShowing(s, "walk_17_declare_again", "frm_MainFrame", "VSTSBFKGrid", 150, "the grid shows no report");
    const int differ = differing(again);
    EXPECT_LT(differ, fewDiffer) << "the declared month shows other figures after the restart";

    // The query views of the declared month: the main view's step
    // 扣缴报告表查询 (the report and its wage item with the month's figures),
    // the menu's 个人收入统计 (each person's income and tax) and
    // 申报明细查询 after 查询 (the three wage rows).
    s = ClickUntil(s.Tab("pcWindows", "代扣代缴"), "the tab 代扣代缴", [](const WidgetState& st) {
        auto tab = st.Tab("pcWindows", "代扣代缴");
        return tab && tab->flag && st.Widget("cellIncomeQuery", "frm_MainFrame");
    });
    s = OpenTheDeclarationOverview(s);
    PictureShowing(s, "walk_18_query_overview", "frm_MainFrame", "tbcClientPanel", 200, "the overview shows no row");
    s = OpenTheIncomeStatistics(s, 3);
    PictureShowing(s, "walk_19_income_statistics", "frm_MainFrame", "PlovaPanel2", 300, "the statistics show no row");
    s = SearchTheDeclaredRows(s);
    EXPECT_EQ(s.Widget("lblPageRecCount", "frm_MainFrame")->text, "共3条记录");
    PictureShowing(s, "walk_20_query_detail", "frm_MainFrame", "tbcClientPanel", 300, "the detail query shows no row");

    // The menu's 申报更正 lists the declared report, its month, time and
    // figures whole at the window's default size.
    s = OpenTheCorrectionView([](const WidgetState& st) {
        auto grid = st.Widget("VSTInfoList", "frm_MainFrame");
        return grid && grid->detail.find("应补（退）税额=") != std::string::npos;
    });
    {
        const std::string rows = s.Widget("VSTInfoList", "frm_MainFrame")->detail;
        EXPECT_NE(rows.find("所得月份=" + monthText), std::string::npos) << rows;
        EXPECT_NE(rows.find("应补（退）税额=1520.00"), std::string::npos) << rows;
        EXPECT_EQ(rows.find("…"), std::string::npos) << "a cell is cut: " << rows;
    }
    PictureShowing(s, "walk_21_correct_declare", "frm_MainFrame", "VSTInfoList", 150, "the correction view lists nothing");

    // The menu's 残疾人减免统计 over every month: the reduction with its
    // figure and the footer's sum whole.
    auto reductionEntry = [](const WidgetState& st) {
        return st.Find([](const ProbeEntry& e) { return (e.kind == 'M' || e.kind == 'A') && e.text == "残疾人减免统计"; });
    };
    s = CloseBoxes();
    if (!reductionEntry(s)) {
        auto group = s.Find([](const ProbeEntry& e) { return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == "查询统计"; });
        ASSERT_TRUE(group) << "no menu group 查询统计";
        s = ClickUntil(group, "查询统计", [&](const WidgetState& st) { return reductionEntry(st).has_value(); });
    }
    // Its 查询 and month boxes are named as the correction view's.
    s = ClickUntil(reductionEntry(s), "残疾人减免统计", [](const WidgetState& st) {
        return st.PageNamed("残疾人减免统计") && st.Widget("btnSearch", "frm_MainFrame").has_value() &&
               st.Widget("vstMain", "frm_MainFrame").has_value();
    });
    s = ClickUntil(s.Widget("btnSearch", "frm_MainFrame"), "查询", [](const WidgetState& st) {
        auto rows = st.Widget("vstMain", "frm_MainFrame");
        return rows && rows->detail.find("减免税额=126.00") != std::string::npos;
    });
    {
        const std::string rows = s.Widget("vstMain", "frm_MainFrame")->detail;
        EXPECT_EQ(rows.find("…"), std::string::npos) << "a cell is cut: " << rows;
        auto footer = s.Widget("vstFooter", "frm_MainFrame");
        ASSERT_TRUE(footer);
        EXPECT_NE(footer->detail.find("126.00"), std::string::npos) << footer->detail;
    }
    PictureShowing(s, "walk_22_jmxx_statistics", "frm_MainFrame", "tbcClientPanel", 100, "the statistics show no row");
}

}  // namespace
