// The insurance views in the real program on a virtual X display, as a clerk
// reaches them: the left menu's group "保险扣除" opens the commercial
// health insurance list in a tab of its own with the month's taxpayer whose
// income deducts health insurance; the clerk ticks the row and opens the
// policy editor; the menu opens the insurance platform's health insurance
// view. Set CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <variant>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

class InsuranceOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // One employed taxpayer whose wage of the income month deducts 150.00
    // (or the amount given) of commercial health insurance.
    void SeedTaxpayer(const std::string& month, const char* health = "150") {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, GH, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, LXDH, GXSJ, GXBZ) "
                "VALUES(?, '1001', '001', '10', '110101199001011237', '张三', '156', 1, 0, 0, 0, '13800000000', "
                "datetime('now', 'localtime'), 1)",
                {agent});
        db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                "VALUES(?, '1001', '202001', '999999', 0, 0, 1, 0, -1)",
                {agent});
        // The month's first and last day, as the income manager gives every
        // new row: part of the row's key.
        const QDate first = QDate::fromString(QString::fromStdString(month), "yyyyMM");
        const std::string from = first.toString("yyyy-MM-dd").toStdString();
        const std::string to = first.addMonths(1).addDays(-1).toString("yyyy-MM-dd").toStdString();
        db.Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, SDYF, QSRQ, ZZRQ, CBBZ, BBLB, SRE, FYKCBZ, QTSYJKBX) "
                "VALUES(?, 'W-1001', '1001', '0101', ?, ?, ?, 0, 'SB0603', 10000, 5000, ?)",
                {agent, month, from, to, std::string(health)});
        // The policy the insurance platform gave for the taxpayer, as its
        // download stores it.
        db.Exec("INSERT INTO SYJKBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, XM, GJ, ZZLX, ZZHM, SYSBM, NDBF, YDBF, NDKDKBF, "
                "YDKDKBF, BQKCJE, BDSXRQ, SJXGSJ, BDZT) VALUES(?, ?, 'ZBX-0001', '1001', '张三', '156', '10', "
                "'110101199001011237', '201900000000000017', '2400', '200', '2400', '200', '150', '2020-01-01', "
                "'2020-01-02 09:30:00', '01')",
                {agent, month});
    }
    // Opens a withholding function from the left menu's group.
    WidgetState OpenFromMenu(WidgetState s, const std::string& code, const std::string& what,
                             const std::function<bool(const WidgetState&)>& check) {
        const std::string item = code + "|" + code;
        // The menu takes clicks once the sub-application's start enabled it,
        // and a box that comes up first (the sub-application's notice) may
        // take the click: the clerk closes it and clicks again.
        for (int attempt = 0; attempt < 3 && !s.MenuButton("mnbrLeftMenu", item); ++attempt) {
            s = ClickUntil(s.MenuButton("mnbrLeftMenu", "G07NOFUNC|G07NOFUNC"), "the insurance group",
                           [&](const WidgetState& st) { return st.MenuButton("mnbrLeftMenu", item) || BoxShows(st); });
            s = CloseBoxes();
        }
        for (int attempt = 0; attempt < 3; ++attempt) {
            s = ClickUntil(s.MenuButton("mnbrLeftMenu", item), what,
                           [&](const WidgetState& st) { return check(st) || BoxShows(st); });
            if (check(s)) return s;
            s = CloseBoxes();
            if (WaitForState(state_, check, kShortWait, &s)) return s;
        }
        return CloseBoxesUntil(what, check);
    }
};

TEST_F(InsuranceOnDisplayTest, AClerkOpensTheHealthInsuranceListItsPolicyEditorAndThePlatformView) {
    WidgetState s = OpenWithholdingChannel(
        "cellSuffix", [this] { SeedTaxpayer(QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString()); });
    s = CloseTheFirstNotice();

    // The health insurance list with the taxpayer's row.
    s = OpenFromMenu(s, "57101-02-01-16-00", "the health insurance list", [](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return st.Widget("btn_Modify", "frm_MainFrame") && count && count->text == "共1条记录";
    });
    EXPECT_TRUE(s.PageNamed("商业健康保险附表"));
    EXPECT_EQ(s.Widget("lblRS", "frm_MainFrame")->text, "1");
    EXPECT_EQ(s.Widget("lblBQKCJE", "frm_MainFrame")->text, "150.00");
    PictureShowing(s, "insurance_health_list", "frm_MainFrame", "pnl_Data", 100, "the grid shows no row");
    auto grid = s.Widget("pnl_Data", "frm_MainFrame");
    ASSERT_TRUE(grid);

    // The row ticked, "录入保单信息" opens the policy editor.
    const QRect data = grid->rect;
    ASSERT_TRUE(display_.Click(data.left() + 12, data.top() + 36 + 18));
    s = ClickUntil(s.Widget("btn_Modify", "frm_MainFrame"), "录入保单信息",
                   [](const WidgetState& st) { return st.Widget("edtSYSBM1", "frm_SYJKBXEditNew").has_value(); });
    EXPECT_EQ(s.Widget("lblXM", "frm_SYJKBXEditNew")->text, "张三");
    EXPECT_EQ(s.Widget("lblTotalBF", "frm_SYJKBXEditNew")->text, "150.00");
    const QImage editor = Picture("insurance_health_editor");
    KeepPart(editor, s.Window("frm_SYJKBXEditNew")->rect, "insurance_health_editor_window");
    ClickUntil(s.Widget("btnClose", "frm_SYJKBXEditNew"), "the editor's 关闭", [](const WidgetState& st) {
        return !st.Window("frm_SYJKBXEditNew") || st.Window("QMessageBox");
    });
    s = CloseBoxesUntil("the editor closed", [](const WidgetState& st) { return !st.Window("frm_SYJKBXEditNew"); });

    // The insurance platform's health insurance view.
    s = OpenFromMenu(s, "57101-02-06-01-00", "the platform health view", [](const WidgetState& st) {
        return st.Widget("btnDownload", "frm_MainFrame") && st.Widget("btnAutoFill", "frm_MainFrame");
    });
    EXPECT_TRUE(s.PageNamed("中保信商业健康保险"));
    // The platform's policy listed, the pointer's hints gone from the menu.
    PointerAway();
    AwaitStillPicture("pnlData");
    s = Now();
    const QImage platform = PictureShowing(s, "insurance_platform_health", "frm_MainFrame", "pnlData", 300,
                                           "the platform view lists no policy");
    // At the window's first size the help panel beside the grid shows whole.
    for (const auto& fault : shelltest::RightPanelFaults(platform, s)) ADD_FAILURE() << fault;

    // The pension view: the note beside its tabs is read whole inside the
    // view, wrapped at its edge, its picture before it.
    s = OpenFromMenu(s, "57101-02-06-02-00", "the platform pension view", [](const WidgetState& st) {
        return st.Widget("Label2", "frm_MainFrame") && st.Widget("btnDownload", "frm_MainFrame");
    });
    PointerAway();
    s = Now();
    auto note = s.Widget("Label2", "frm_MainFrame");
    auto tabs = s.Widget("pnlTabs", "frm_MainFrame");
    ASSERT_TRUE(note && tabs);
    EXPECT_TRUE(tabs->rect.contains(note->rect)) << "the note leaves the tab bar";
    // Its picture before it, drawn.
    auto picture = s.Widget("Image1", "frm_MainFrame");
    ASSERT_TRUE(picture) << "no picture beside the note";
    EXPECT_TRUE(tabs->rect.contains(picture->rect) && picture->rect.right() < note->rect.left());
    const QImage pension = Picture("insurance_platform_pension");
    EXPECT_GT(shelltest::CountPixels(pension, picture->rect, [](const QColor& c) { return c.saturation() > 120; }), 40)
        << "the note's picture shows nothing";
}

// 自动扣除 in the real program when the database refuses the policy's
// schedule record: the clerk picks the policy, chooses the income item in
// "自动抵扣" and is told that the statement failed, not shown a report that
// counts the payee as deducted; the wage row keeps no health insurance.
TEST_F(InsuranceOnDisplayTest, ARefusedScheduleRecordOfTheAutomaticDeductionIsToldToTheClerk) {
    const std::string month = QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString();
    WidgetState s = OpenWithholdingChannel("cellSuffix", [this, month] {
        SeedTaxpayer(month, "0");
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        // A code the checks pass (18 characters, from 2015 on, ending in 1).
        db.Exec("UPDATE SYJKBXMXB_ZBX SET SYSBM = '201900000000000011'");
        db.Exec("CREATE TRIGGER refuse_schedule BEFORE INSERT ON SYJKBXMXB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    s = CloseTheFirstNotice();
    s = OpenFromMenu(s, "57101-02-06-01-00", "the platform health view", [](const WidgetState& st) {
        auto grid = st.Widget("vstMain", "frm_MainFrame");
        return st.Widget("btnAutoFill", "frm_MainFrame") && grid &&
               grid->detail.find("201900000000000011") != std::string::npos;
    });
    PointerAway();
    AwaitStillPicture("pnlData");
    s = Now();
    // The policy's row ticked (its box below the header), then 自动扣除.
    auto grid = s.Widget("vstMain", "frm_MainFrame");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(display_.Click(grid->rect.left() + 8, grid->rect.top() + 36 + 18));
    s = ClickUntil(s.Widget("btnAutoFill", "frm_MainFrame"), "自动扣除", [](const WidgetState& st) {
        return st.Window("frm_SelectInsurance") || st.Window("QMessageBox");
    });
    ASSERT_TRUE(s.Window("frm_SelectInsurance")) << "the row was not picked\n" << testkit::ScratchDir::read(state_);
    EXPECT_EQ(s.Widget("cbbState", "frm_SelectInsurance")->text, "正常工资薪金");
    const QImage dialog = Picture("insurance_platform_deduct_dialog");
    KeepPart(dialog, s.Window("frm_SelectInsurance")->rect, "insurance_platform_deduct_dialog_window");
    s = ClickUntil(s.Widget("btnSave", "frm_SelectInsurance"), "the dialog's 确定",
                   [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    EXPECT_TRUE(s.WindowShows("QMessageBox", "执行数据库操作失败，请联系服务商。")) << testkit::ScratchDir::read(state_);
    EXPECT_FALSE(s.WindowShows("QMessageBox", "本次需自动扣除")) << "a report counts the payee as deducted";
    Picture("insurance_platform_deduct_refused");
    AnswerMessage("执行数据库操作失败", "确定");
    // The database is under the installation's own key since the start.
    sqldb::Database db(install_.Root() + shelltest::kDkdjDb, install_.KeptKey("DKDJDBKey"));
    auto schedules = db.Scalar("SELECT COUNT(*) FROM SYJKBXMXB");
    ASSERT_TRUE(schedules && std::holds_alternative<int64_t>(*schedules));
    EXPECT_EQ(std::get<int64_t>(*schedules), 0);
    auto health = db.Scalar("SELECT CAST(ROUND(QTSYJKBX * 100) AS INTEGER) FROM ZCGZXJMXB WHERE NSRID = '1001'");
    ASSERT_TRUE(health && std::holds_alternative<int64_t>(*health));
    EXPECT_EQ(std::get<int64_t>(*health), 0);
}

// 自动扣除 in the pension view when the wage row cannot be saved: the
// income-item save answers without failing but leaves the row unwritten.
// The clerk is told whose row failed, not shown a report that counts the
// payee as deducted, and no deduction record stands for the unsaved amount.
TEST_F(InsuranceOnDisplayTest, APensionDeductionWhoseWageRowIsRefusedIsToldToTheClerk) {
    const QDate first = QDate::currentDate().addMonths(-1);
    const std::string month = first.toString("yyyyMM").toStdString();
    WidgetState s = OpenWithholdingChannel("cellSuffix", [this, month, first] {
        SeedTaxpayer(month, "0");
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        // The wage row's period, part of the key its save updates by.
        const QDate day1(first.year(), first.month(), 1);
        db.Exec("UPDATE ZCGZXJMXB SET QSRQ = ?, ZZRQ = ?",
                {day1.toString("yyyy-MM-dd").toStdString(),
                 day1.addDays(day1.daysInMonth() - 1).toString("yyyy-MM-dd").toStdString()});
        db.Exec("INSERT INTO SYYLBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, GJ, XM, ZZLX, ZZHM, SYYLZHBH, BSJYM, NDBF, "
                "YDBF, YDPJBF, JFQQ, JFQZ, SBKCYF, BQKCJE, SJXGSJ, BDZT) VALUES(?, ?, 'YL-0001', '1001', '156', '张三', "
                "'10', '110101199001011237', 'ZHYL20190001', '1234', '12000', '300', '0', '2019-01', '2039-12', ?, "
                "'300', '2020-01-02 09:30:00', '01')",
                {int64_t(shelltest::kSubAppKjywrId), month, month});
        // Only the deduction's write of the wage row is refused.
        db.Exec("CREATE TRIGGER refuse_wage BEFORE UPDATE ON ZCGZXJMXB WHEN NEW.QTSYYLBX > 0 BEGIN "
                "SELECT RAISE(ABORT, 'refused'); END");
    });
    s = CloseTheFirstNotice();
    s = OpenFromMenu(s, "57101-02-06-02-00", "the platform pension view", [](const WidgetState& st) {
        auto grid = st.Widget("vstMain", "frm_MainFrame");
        return st.Widget("btnAutoFill", "frm_MainFrame") && grid &&
               grid->detail.find("ZHYL20190001") != std::string::npos;
    });
    PointerAway();
    AwaitStillPicture("pnlData");
    s = Now();
    auto grid = s.Widget("vstMain", "frm_MainFrame");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(display_.Click(grid->rect.left() + 8, grid->rect.top() + 36 + 18));
    s = ClickUntil(s.Widget("btnAutoFill", "frm_MainFrame"), "自动扣除", [](const WidgetState& st) {
        return st.Window("frm_SelectInsurance") || st.Window("QMessageBox");
    });
    ASSERT_TRUE(s.Window("frm_SelectInsurance")) << "the row was not picked\n" << testkit::ScratchDir::read(state_);
    EXPECT_EQ(s.Widget("cbbState", "frm_SelectInsurance")->text, "正常工资薪金");
    // The message box, or the report (which would count the payee deducted).
    s = ClickUntil(s.Widget("btnSave", "frm_SelectInsurance"), "the dialog's 确定", [](const WidgetState& st) {
        return st.Window("QMessageBox").has_value() || st.Window("ResultViewer").has_value();
    });
    Picture("insurance_pension_deduct_refused");
    EXPECT_FALSE(s.Window("ResultViewer")) << "a report counts the payee as deducted";
    EXPECT_TRUE(s.WindowShows("QMessageBox", "更新纳税人[张三]的[正常工资薪金]明细数据出错，请检查！"))
        << testkit::ScratchDir::read(state_);
    sqldb::Database db(install_.Root() + shelltest::kDkdjDb, install_.KeptKey("DKDJDBKey"));
    auto records = db.Scalar("SELECT COUNT(*) FROM SYYLBXMXB");
    ASSERT_TRUE(records && std::holds_alternative<int64_t>(*records));
    EXPECT_EQ(std::get<int64_t>(*records), 0);
    auto pension = db.Scalar("SELECT CAST(ROUND(IFNULL(QTSYYLBX, 0) * 100) AS INTEGER) FROM ZCGZXJMXB WHERE NSRID = '1001'");
    ASSERT_TRUE(pension && std::holds_alternative<int64_t>(*pension));
    EXPECT_EQ(std::get<int64_t>(*pension), 0);
    if (s.Window("QMessageBox")) AnswerMessage("明细数据出错", "确定");
}

// The platform view's 业务指引 on a desktop without a document opener (its
// program folder holds none): the clerk is told which file would have
// opened, where it lies, and that a viewer is missing.
TEST_F(InsuranceOnDisplayTest, TheGuideWithoutADocumentViewerNamesTheFileAndTheMissingViewer) {
    const std::string bin = install_.Scratch() + "/bin-without-opener";
    std::filesystem::create_directories(bin);
    startEnv_ = {"PATH=" + bin};
    WidgetState s = OpenWithholdingChannel(
        "cellSuffix", [this] { SeedTaxpayer(QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString()); });
    s = CloseTheFirstNotice();
    s = OpenFromMenu(s, "57101-02-06-01-00", "the platform health view", [](const WidgetState& st) {
        return st.Widget("btnDownload", "frm_MainFrame") && st.Widget("btnAutoFill", "frm_MainFrame");
    });
    s = ClickUntil(s.Widget("imgYWZY", "frm_MainFrame"), "业务指引",
                   [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    EXPECT_TRUE(s.WindowShows("QMessageBox", "本机没有安装可打开文档的查看程序")) << testkit::ScratchDir::read(state_);
    EXPECT_TRUE(s.WindowShows("QMessageBox", "商业健康险扣除功能简介.doc")) << "the message names no file";
    AnswerMessage("功能简介打开失败", "确定");
}

}  // namespace
