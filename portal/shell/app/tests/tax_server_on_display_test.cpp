// The tax authority's server set in the running program on a virtual X
// display, as a new installation meets it: the installation ships the
// acceptance server's entry without an address and no update server. The
// withholding channel then names the missing address and where to set it;
// the clerk opens "系统服务" → "网络参数设置", types the address and port of
// the acceptance server (the fake tax server) into the business page of
// "代扣代缴" and presses "保存"; the very next requests go there without a
// restart: the company registers, and a month's report is declared.
// CORVANE_KEEP_PICTURES keeps the pictures.
#include <gtest/gtest.h>

#include <QDate>
#include <string>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

class TaxServerOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    static std::function<std::optional<shelltest::ProbeEntry>(const WidgetState&)> Entry(const char* text) {
        return [text](const WidgetState& st) {
            return st.Find([text](const shelltest::ProbeEntry& e) { return e.kind == 'A' && e.text == text; });
        };
    }
    // "系统服务" → "网络参数设置" from the system menu, then the business page
    // of the withholding sub-application; the address and port typed into
    // its first row and saved. The page answers "保存成功。".
    void SetTheAcceptanceServerOnTheNetworkPage() {
        WidgetState s(testkit::ScratchDir::read(state_));
        s = ClickUntil(s.MenuButton("Sysbar", "ORVIX-MAINMENU"), "the system menu button",
                       [](const WidgetState& st) { return Entry("系统服务")(st).has_value(); });
        s = ClickUntil(Entry("系统服务")(s), "the services entry",
                       [](const WidgetState& st) { return Entry("网络参数设置")(st).has_value(); });
        s = ClickUntil(Entry("网络参数设置")(s), "the network settings entry", [](const WidgetState& st) {
            auto caption = st.Widget("lblCaption");
            return caption && !caption->rect.isEmpty() && st.Row("tv", "代扣代缴");
        });
        s = ClickUntil(s.Row("tv", "代扣代缴"), "the business servers of 代扣代缴", [](const WidgetState& st) {
            auto caption = st.Widget("lblCaption");
            auto address = st.Widget("edtaddr1");
            return caption && caption->text == " 代扣代缴参数 " && address && !address->rect.isEmpty();
        });
        EXPECT_EQ(s.Widget("lblTip1")->text, "税务局受理服务器：");
        EXPECT_EQ(s.Widget("edtaddr1")->text, "") << "the installation ships no address";
        const std::string window = s.Widget("edtaddr1")->window;
        TypeInto(window, "edtaddr1", server_.Host());
        TypeInto(window, "edtport1", std::to_string(server_.Port()));
        const QImage typed = Picture("tax_server_typed");
        s = WidgetState(testkit::ScratchDir::read(state_));
        EXPECT_GT(shelltest::CountPixels(typed, s.Widget("edtaddr1")->rect, shelltest::IsDark), 20)
            << "the typed address is not drawn";
        EXPECT_GT(shelltest::CountPixels(typed, s.Widget("lblTip1")->rect, shelltest::IsDark), 20)
            << "the row's caption is not drawn";
        s = ClickUntil(s.Widget("tbtnSave"), "保存", [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
        EXPECT_FALSE(s.WindowShows("QMessageBox", "更新服务器地址不能为空")) << "the missing update server held the save back";
        AnswerMessage("保存成功。", "确定");
    }
    // The month's report, generated and not sent: one taxpayer's wage.
    void SeedGeneratedReport(const std::string& month) {
        shelltest::SetSubAppSysConfig(install_, "SimpleDeclareMode", "1");
        shelltest::SetSubAppSysConfig(install_, "AutoFeedbackTime", "2");
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        db.Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBLX, SBCS, XZCS, SBBZ, SBFKBZ, KKFKBZ, SBFS, NSRS, "
                "CBBZ, SJYNSE, SJYJSE, ZFSRE, SBSJ) VALUES(?, ?, 'SB0603', ?, ?, 0, 1, 0, 1, 0, 0, 0, 1, 0, 290, 0, "
                "10000, '0100-01-01')",
                {agent, "SB0603_" + month + "_NETCFG_0_01", month, month});
        db.Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(?, ?, 'SB0603', '0101', 0, 1, 10000)",
                {agent, month});
        db.Exec("INSERT INTO KJSDSBGB(KJYWRID, NSRID, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, SRE, FYKCBZ, YNSSDE, SL, "
                "SSKCS, YNSE, SJYNSE, CBBZ) VALUES(?, '1001', '张三', '1', '110101199001011237', '0101', ?, ?, 10000, "
                "5000, 5000, 10, 210, 290, 290, 0)",
                {agent, month, month});
    }
};

// A fresh installation: the first opening of the channel says that no tax
// server address is set and where to set it, and nothing is sent; once the
// clerk saved the address on the network page, the next opening registers
// the company from the tax authority's answer at that address.
TEST_F(TaxServerOnDisplayTest, WithNoAddressTheChannelSaysWhereToSetItAndTheSavedAddressServesTheNextOpening) {
    constexpr char kNsrsbh[] = "91110105MA01HX6R2L";
    install_.AddSubApp();
    ServeTheCompany(kNsrsbh, "北京恒信科技有限公司", "10111101000000000007");
    WidgetState s = FirstStartToTheMainWindow(kNsrsbh);

    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel", [](const WidgetState& st) {
        return st.Window("QMessageBox") && st.WindowShows("QMessageBox", "未设置税务局受理服务器地址");
    });
    EXPECT_TRUE(s.WindowShows("QMessageBox", "“系统服务”→“网络参数设置”→“业务服务器”"));
    EXPECT_FALSE(s.WindowShows("QMessageBox", "网络异常，未收到反馈信息。"));
    const auto faults = MessagePictureFaultsOnceShown("tax_server_not_set");
    EXPECT_TRUE(faults.empty()) << faults.front();
    ClickUntil(s.WidgetWithText("QMessageBox", "确定"), "the message's button",
               [](const WidgetState& st) { return !st.WindowShows("QMessageBox", "未设置税务局受理服务器地址"); });
    ASSERT_TRUE(install_.WaitForLog("Call Init View err", kLongWait, "Corvane"))
        << "the start did not end\n" << testkit::ScratchDir::read(state_);
    Await("the splash gone", [](const WidgetState& st) { return !st.Window("frm_PngSplashStatus"); }, kShortWait);
    EXPECT_TRUE(server_.Requests().empty()) << "something was sent without an address";

    SetTheAcceptanceServerOnTheNetworkPage();

    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel", [](const WidgetState& st) {
        return (st.PageNamed("代扣代缴") && st.Widget("cellIncomeQuery", "frm_MainFrame")) || st.Window("QMessageBox");
    });
    EXPECT_FALSE(s.Window("QMessageBox")) << testkit::ScratchDir::read(state_);
    EXPECT_EQ(server_.JsonRequests("/dkdj/service/J034").size(), 1u);
}

// An installation with its company and the month's report generated: the
// clerk saves the acceptance server's address on the network page, and the
// report sent next arrives there and is accepted.
TEST_F(TaxServerOnDisplayTest, TheAddressSavedOnTheNetworkPageCarriesTheNextDeclaration) {
    taxfake::FakeDeclareDesk desk(server_);
    const std::string month = QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString();
    shelltest::PrepareSubAppInstallation(install_, 1, true);
    ASSERT_FALSE(HasFatalFailure());
    SeedGeneratedReport(month);
    StartProgram();
    WidgetState s = Await("the main window", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();

    SetTheAcceptanceServerOnTheNetworkPage();

    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                   [](const WidgetState& st) { return st.Widget("cellDeclare", "frm_MainFrame") || BoxShows(st); });
    s = CloseBoxesUntil("the main view", [](const WidgetState& st) {
        auto cell = st.Widget("cellDeclare", "frm_MainFrame");
        return cell && cell->detail.rfind("扣缴所得税报告表：", 0) == 0;
    });
    s = OpenTheDeclarationStep(s);
    const std::string seen = SendAndFetchTheFeedback(s, desk, "tax_server_declared");
    EXPECT_EQ(seen.find("连接税务局受理服务器失败"), std::string::npos) << seen;
    EXPECT_EQ(desk.DeclarationsReceived(), 1) << "the report did not reach the saved address\n" << seen;
}

}  // namespace
