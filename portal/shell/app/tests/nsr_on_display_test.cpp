// The taxpayer information manager in the real program on a virtual X
// display, as a clerk uses it: from the withholding sub-application's main
// view the first step "人员信息采集" opens the taxpayer view in a tab of its
// own; the clerk adds a person in the edit form and saves, and the view
// lists the person with the month's count beside "总人数：", as the widgets
// say and as the screen shows. Set CORVANE_KEEP_PICTURES to a folder to keep
// the pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "portal/shell/app/tests/program_on_display.h"
#include "portal/shell/app/tests/sub_app_install.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

class NsrOnDisplayTest : public shelltest::ProgramOnDisplay {
protected:
    // Closes the message boxes and the function description that come up
    // until the check holds with neither showing.
    WidgetState AnswerBoxesUntil(const std::string& what, const std::function<bool(const WidgetState&)>& check) {
        auto dialog = [](const WidgetState& st) { return st.Window("QMessageBox") || st.Window("frmGNSMView"); };
        for (int round = 0; round < 6; ++round) {
            WidgetState s("");
            const bool seen = shelltest::WaitForState(
                state_, [&](const WidgetState& st) { return check(st) || dialog(st); }, kLongWait, &s);
            if (seen && !dialog(s)) return s;
            if (s.Window("frmGNSMView")) {
                Picture("nsr_function_description");
                ClickUntil(s.Widget("btnClose", "frmGNSMView"), "the description's 关闭",
                           [](const WidgetState& st) { return !st.Window("frmGNSMView"); });
                continue;
            }
            auto ok = s.WidgetWithText("QMessageBox", "确定");
            if (!ok) break;
            ClickUntil(ok, "a message's OK", [](const WidgetState& st) { return !st.Window("QMessageBox"); });
        }
        return Await(what, check);
    }
};

TEST_F(NsrOnDisplayTest, AClerkAddsAPersonInTheTaxpayerViewAndSeesTheRowAndTheCount) {
    taxfake::FakeTaxServer server;
    shelltest::PrepareSubAppInstallation(install_, 1, true);
    if (HasFatalFailure()) return;
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server));
    StartProgram();
    WidgetState s = Await("the main window", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                   [](const WidgetState& st) { return st.Widget("cellClerk", "frm_MainFrame").has_value(); });

    // The first step opens the taxpayer view; its first start for the
    // company explains the function first.
    s = ClickUntil(s.Widget("cellClerk", "frm_MainFrame"), "the step 人员信息采集", [](const WidgetState& st) {
        return st.Window("frmGNSMView") || st.Widget("btnAdd", "frm_MainFrame");
    });
    // Loaded once the description came and went.
    bool described = false;
    s = AnswerBoxesUntil("the taxpayer view", [&described](const WidgetState& st) {
        described = described || st.Window("frmGNSMView");
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return described && st.Widget("btnAdd", "frm_MainFrame") && count && count->text == "共0条记录";
    });
    EXPECT_TRUE(s.PageNamed("人员信息采集"));
    EXPECT_EQ(s.Widget("lblTitle", "frm_MainFrame")->text, "人员信息采集");
    EXPECT_EQ(s.Widget("lbl1", "frm_MainFrame")->text, "总人数：");
    EXPECT_EQ(s.Widget("lblPageInfo", "frm_MainFrame")->text, "0/0");
    Picture("nsr_list_empty");

    // 添加: the edit form; the clerk types a person and saves.
    s = ClickUntil(s.Widget("btnAdd", "frm_MainFrame"), "添加",
                   [](const WidgetState& st) { return st.Widget("edtEdtXM", "frmNsrEditView").has_value(); });
    Picture("nsr_edit_form");
    TypeInto("frmNsrEditView", "edtEdtXM", "张三");
    // The identity type from its list: the first entry after the prompt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        s = WidgetState(testkit::ScratchDir::read(state_));
        if (s.Widget("cbbEdtZZLX", "frmNsrEditView")->text == "居民身份证") break;
        // The box takes the focus (its list closed again), and the arrow key
        // moves to the next entry.
        ClickOn(s.Widget("cbbEdtZZLX", "frmNsrEditView"), "证照类型");
        ::usleep(700 * 1000);
        ASSERT_TRUE(display_.Key("Escape"));
        ::usleep(300 * 1000);
        ASSERT_TRUE(display_.Key("Down"));
        shelltest::WaitForState(state_, [](const WidgetState& st) {
            auto f = st.Widget("cbbEdtZZLX", "frmNsrEditView");
            return f && f->text == "居民身份证";
        }, kShortWait);
    }
    TypeInto("frmNsrEditView", "edtEdtZZHM", "110101199003077774");
    TypeInto("frmNsrEditView", "edtEdtLXDH", "13800138000");
    s = WidgetState(testkit::ScratchDir::read(state_));
    EXPECT_EQ(s.Widget("cbbEdtZZLX", "frmNsrEditView")->text, "居民身份证");
    Picture("nsr_edit_form_filled");
    ClickOn(s.Widget("btnSave", "frmNsrEditView"), "保存");
    s = AnswerBoxesUntil("the saved person in the list", [](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return !st.Window("frmNsrEditView") && count && count->text == "共1条记录";
    });
    EXPECT_EQ(s.Widget("lblPageInfo", "frm_MainFrame")->text, "1/1");
    auto total = s.Widget("lblZRS", "frm_MainFrame");
    ASSERT_TRUE(total);
    EXPECT_NE(total->text, "0") << "the month counts the new person";
    // What the screen shows: the person's row in the grid, the count.
    const QImage shot = Picture("nsr_list_with_person");
    ASSERT_FALSE(shot.isNull());
    auto grid = s.Widget("pnlGrid", "frm_MainFrame");
    ASSERT_TRUE(grid);
    EXPECT_GT(shelltest::CountPixels(shot, grid->rect, shelltest::IsDark), 100) << "the grid shows no row";
    EXPECT_GT(shelltest::CountPixels(shot, total->rect, shelltest::IsDark), 5) << "no count shows";
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        shot.copy(s.Window("frm_MainFrame")->rect).save(QString::fromUtf8(keep) + "/nsr_list_window.png", "PNG");
}

}  // namespace
