// The agency edition's own windows on a virtual X display, in the real
// program with the installation's agency "联合税务代理" and its one client
// company: the status line names the agency (not the operator) also after
// 注销 and a new login, 企业管理 › 代理机构设置 shows the agency with its
// client count (also in the first session after the guide) and its 保存
// renames it in the status line, 单位管理's 修改 opens the chosen company's
// information in a dialog whose 保存 is kept, and 系统管理 › 用户管理 shows
// its first row readable with no 部门设置 button. Set CORVANE_KEEP_PICTURES
// to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

constexpr char kAgency[] = "联合税务代理";

class AgencyOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    static std::function<std::optional<shelltest::ProbeEntry>(const WidgetState&)> LeftEntry(const std::string& title) {
        return [title](const WidgetState& st) {
            return st.Find([&title](const shelltest::ProbeEntry& e) {
                return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == title;
            });
        };
    }
    // The left menu's entry of the group, clicked until check holds.
    WidgetState OpenLeftEntry(const std::string& group, const std::string& item,
                              const std::function<bool(const WidgetState&)>& check) {
        WidgetState s = Await("the left menu's group " + group, [&](const WidgetState& st) {
            return LeftEntry(group)(st).has_value();
        });
        if (!LeftEntry(item)(s))
            s = ClickUntil(LeftEntry(group)(s), "the group " + group,
                           [&](const WidgetState& st) { return LeftEntry(item)(st).has_value(); });
        return ClickUntil(LeftEntry(item)(s), "the entry " + item, check);
    }
    // Escape in the company dialog (the display has no window manager to
    // give it a title bar), its field clicked first so that it has the keys.
    void CloseTheDialog() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            auto field = Now().Widget("edtDhhm", "dlgCompanyInfo");
            if (!field) return;
            ClickOn(field, "the dialog's phone field");
            EXPECT_TRUE(display_.Key("Escape"));
            if (shelltest::WaitForState(state_, [](const WidgetState& st) { return !st.Window("dlgCompanyInfo"); },
                                        kShortWait))
                return;
        }
        ADD_FAILURE() << "the dialog does not close\n" << testkit::ScratchDir::read(state_);
    }
    static std::string StatusLine(const WidgetState& st) {
        auto line = st.Widget("lblAppStatusBar", "frm_MainFrame");
        return line ? line->text : std::string();
    }
    static std::function<bool(const WidgetState&)> StatusNames(const std::string& agency) {
        return [agency](const WidgetState& st) {
            const std::string line = StatusLine(st), named = "当前登录代理机构：" + agency;
            const size_t at = line.find(named);
            return at != std::string::npos && (at + named.size() == line.size() || line[at + named.size()] == ' ');
        };
    }
};

TEST_F(AgencyOnDisplayTest, TheStatusLineNamesTheAgencyAfterANewLoginAndAfterItsSettingsAreSaved) {
    WidgetState s = StartToTheHomePage();
    s = Await("the status line naming the agency", StatusNames(kAgency), kShortWait);
    EXPECT_EQ(StatusLine(s).find("当前登录代理机构：admin"), std::string::npos) << StatusLine(s);

    s = LogOutAndInAgain(s);
    s = Await("the status line naming the agency after the new login", StatusNames(kAgency), kShortWait);

    // 代理机构设置: the agency as the server holds it, with its one client.
    s = OpenLeftEntry("企业管理", "代理机构设置", [](const WidgetState& st) {
        auto name = st.Widget("edtAgentName");
        auto count = st.Widget("edtCount");
        return name && name->text == kAgency && count && count->text == "1";
    });
    EXPECT_EQ(s.Widget("edtAgentCode")->text, "91110108MA01B7WD7N");
    EXPECT_FALSE(s.Window("QMessageBox")) << "the page opens without a message";
    PointerAway();
    // The page and, below it, the status line of the new login.
    Picture("agency_settings");
    const std::string window = s.Widget("edtAgentName")->window;
    TypeInto(window, "edtAgentName", "联合税务师事务所");
    TypeInto(window, "edtPostCode", "100080");
    ClickOn(Now().Widget("tbtnSave", window), "保存");
    AnswerMessage("代理机构信息设置成功！", "确定");
    s = Await("the status line naming the agency's new name", StatusNames("联合税务师事务所"), kShortWait);
    Picture("agency_settings_saved");
}

// A new installation's first start: the clerk passes the guide with the
// agency and its first client, and in that same session 代理机构设置 shows
// the agency with its one client and the status line names it.
TEST_F(AgencyOnDisplayTest, InTheFirstSessionAfterTheGuideTheAgencyPageShowsTheAgency) {
    constexpr char kNsrsbh[] = "91110108MA01FRST2K";
    install_.AddSubApp();
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    ServeTheCompany(kNsrsbh, "北京首开科技有限公司", "10111101000000000042");
    WidgetState s = FirstStartToTheMainWindow(kNsrsbh);
    s = Await("the status line naming the agency", StatusNames("Lianhe Tax Agency"), kShortWait);
    s = OpenLeftEntry("企业管理", "代理机构设置", [](const WidgetState& st) {
        auto name = st.Widget("edtAgentName");
        auto count = st.Widget("edtCount");
        return name && name->text == "Lianhe Tax Agency" && count && count->text == "1";
    });
    EXPECT_EQ(s.Widget("edtAgentCode")->text, "91110108MA01B7WD7N");
    Picture("agency_settings_first_session");
}

TEST_F(AgencyOnDisplayTest, TheCompanyManagementsModifyOpensTheChosenCompanyInADialogThatKeepsWhatItSaved) {
    WidgetState s = StartToTheHomePage();
    s = OpenLeftEntry("企业管理", "单位管理", [](const WidgetState& st) {
        return st.Widget("btnModify").has_value() && st.Row("tvCompany", shelltest::kSubAppNsrsbh).has_value();
    });
    s = ClickUntil(s.Row("tvCompany", shelltest::kSubAppNsrsbh), "the company's row", [](const WidgetState& st) {
        auto b = st.Widget("btnModify");
        return b && b->flag;
    });
    s = ClickUntil(s.Widget("btnModify"), "修改", [](const WidgetState& st) {
        return st.Window("dlgCompanyInfo") && st.Widget("edtQymc", "dlgCompanyInfo");
    });
    EXPECT_FALSE(install_.Log().find("未找到功能点") != std::string::npos) << install_.Log();
    auto dialog = s.Window("dlgCompanyInfo");
    ASSERT_TRUE(dialog);
    // The dialog holds the view whole: its widest row ends inside it.
    auto name = s.Widget("edtQymc", "dlgCompanyInfo");
    ASSERT_TRUE(name);
    EXPECT_TRUE(dialog->rect.contains(name->rect)) << "the company name's field is cut";
    EXPECT_EQ(s.Widget("edtQysbh", "dlgCompanyInfo")->text, shelltest::kSubAppNsrsbh);
    EXPECT_FALSE(s.Widget("edtLegalNameReg", "dlgCompanyInfo")) << "the registered legal representative shows";
    PointerAway();
    Picture("company_manage_modify_dialog");
    TypeInto("dlgCompanyInfo", "edtDhhm", "010-62345678");
    ClickOn(Now().Widget("tbtnSave", "dlgCompanyInfo"), "保存");
    s = Await("the answer to 保存", [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    EXPECT_FALSE(s.WindowShows("QMessageBox", "不允许为空")) << "the save was refused";
    Picture("company_manage_modify_saved");
    AnswerMessage("企业信息已保存", "确定");
    CloseTheDialog();
    // Opened again, the dialog shows what was saved.
    s = ClickUntil(Now().Widget("btnModify"), "修改", [](const WidgetState& st) {
        auto phone = st.Widget("edtDhhm", "dlgCompanyInfo");
        return phone && phone->text == "010-62345678";
    });
    CloseTheDialog();
}

TEST_F(AgencyOnDisplayTest, UserManagementShowsItsFirstRowReadableAndNoDepartmentButton) {
    WidgetState s = StartToTheHomePage();
    s = OpenLeftEntry("系统管理", "用户管理", [](const WidgetState& st) {
        return st.Widget("tbtOperEdit").has_value() && st.Row("vstOperator", "admin").has_value();
    });
    EXPECT_TRUE(s.Widget("tbtPrivAssign"));
    EXPECT_TRUE(s.Widget("tbRoleCfg"));
    EXPECT_FALSE(s.Widget("tbDeptCfg")) << "部门设置 shows";
    s = PointerAway();
    const QImage shot = Picture("user_management");
    auto row = s.Row("vstOperator", "admin");
    ASSERT_TRUE(row);
    // The row's text stands out from its background: dark pixels on it.
    const QRect r = row->rect.intersected(shot.rect());
    ASSERT_FALSE(r.isEmpty());
    const int dark = shelltest::CountPixels(shot, r, [](const QColor& c) { return c.lightness() < 128; });
    EXPECT_GT(dark, 20) << "the first row shows no text";
}

}  // namespace
