// The company's name in the main window's status line after a restart, in
// the real program on a virtual X display from a fresh copy of the
// installation folder: the clerk passes the add-company guide with the
// taxpayer number only, opens "扣缴申报" (the company is registered from the
// tax authority's answer, which names it), closes the program and starts it
// again; the home page's status line names the company before the channel
// is opened again.
#include <gtest/gtest.h>

#include <string>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::WidgetState;

constexpr char kNsrsbh[] = "91110108MA01NAME4R";
constexpr char kCompany[] = "北京禾名科技有限公司";

class CompanyNameOnDisplayTest : public shelltest::WithholdingOnDisplay {};

TEST_F(CompanyNameOnDisplayTest, TheStatusLineNamesTheRegisteredCompanyAfterARestart) {
    install_.AddSubApp();
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    ServeTheCompany(kNsrsbh, kCompany, "10111101000000000041");

    WidgetState s = FirstStartToTheMainWindow(kNsrsbh);
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                   [](const WidgetState& st) {
                       auto m = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
                       return st.PageNamed("代扣代缴") && st.Widget("cellDeclare", "frm_MainFrame") && m &&
                              !m->text.empty();
                   });
    s = FinishTheMainViewGuide("company_name_guide");
    const std::string named = std::string("当前操作企业：") + kCompany + "[" + kNsrsbh + "]";
    EXPECT_EQ(s.Widget("lbl_qymc_bottom", "frm_MainFrame")->text, named);

    CloseThroughTheButton();
    ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << install_.Log();
    pid_ = -1;

    // Started again: the login and the home page, the channel not opened.
    StartProgram();
    s = Await("the login form", [](const WidgetState& st) { return st.Widget("imgbtn_login", "frm_Login").has_value(); });
    s = ClickUntil(s.Widget("imgbtn_login", "frm_Login"), "the login button", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    shelltest::WaitForState(state_, [&named](const WidgetState& st) {
        auto line = st.Widget("lbl_qymc_bottom", "frm_MainFrame");
        return line && line->text == named;
    }, shelltest::kShortWait, &s);
    ASSERT_TRUE(s.Widget("lbl_qymc_bottom", "frm_MainFrame"));
    EXPECT_EQ(s.Widget("lbl_qymc_bottom", "frm_MainFrame")->text, named);
    EXPECT_FALSE(s.PageNamed("代扣代缴")) << "the channel was not opened again";
}

}  // namespace
