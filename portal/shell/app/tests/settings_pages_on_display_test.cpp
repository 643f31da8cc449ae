// The withholding settings pages as the clerk sees them inside the portal's
// parameter centre on a virtual X display with a window manager: each page
// holds its controls on a sheet of its own caption, and the login password's
// switch-off dialog asks before it drops a typed password, whether the clerk
// presses Escape or closes it by the window manager's title bar. Set
// CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::WidgetState;

constexpr char kSettingsCentre[] = "frm_ParamCenter";

class SettingsPagesOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    static bool CentreShows(const WidgetState& st, const std::string& pageWidget) {
        return st.Window(kSettingsCentre) && st.Widget("channel_57-0001", kSettingsCentre) && st.Widget(pageWidget, kSettingsCentre);
    }
    // 企业管理 → 系统设置 from the withholding channel, until the centre shows
    // its first page; boxes the first page brings are closed.
    void OpenTheCentre() {
        WidgetState s = OpenWithholdingChannel("cellIncomeQuery");
        s = CloseBoxesUntil("the left menu's 企业管理", [](const WidgetState& st) {
            return st.Find([](const shelltest::ProbeEntry& e) {
                return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == "企业管理";
            }).has_value();
        });
        auto isGroup = [](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == "企业管理";
        };
        auto isEntry = [&isGroup](const shelltest::ProbeEntry& e) {
            return (e.kind == 'M' || e.kind == 'A') && e.text == "系统设置" && !isGroup(e);
        };
        if (!s.Find(isEntry))
            s = ClickUntil(s.Find(isGroup), "企业管理", [&](const WidgetState& st) { return st.Find(isEntry).has_value(); });
        s = CloseBoxes();
        ClickUntil(s.Find(isEntry), "系统设置",
                   [](const WidgetState& st) { return CentreShows(st, "frm_TaxInfoMgr") || (st.Window(kSettingsCentre) && BoxShows(st)); });
        CloseBoxesUntil("the centre with its first page", [](const WidgetState& st) {
            return CentreShows(st, "frm_TaxInfoMgr") && st.Row("menubarLeft", "登录密码设置");
        });
    }
    // The centre's page of that menu, placed with nothing over it.
    WidgetState OpenPage(const std::string& page, const std::string& form) {
        ClickUntil(Now().Row("menubarLeft", page), page,
                   [&form](const WidgetState& st) { return CentreShows(st, form) || BoxShows(st); });
        return CloseBoxesUntil(page, [&form](const WidgetState& st) { return CentreShows(st, form); });
    }
};

TEST_F(SettingsPagesOnDisplayTest, EachPageHoldsItsControlsOnASheetOfItsOwnCaption) {
    OpenTheCentre();
    const struct {
        const char* menu;
        const char* form;
        const char* sheet;
        const char* control;
    } pages[] = {
        {"申报安全设置", "frm_DeclareSecuritySet", "申报安全设置", "cbbCertType"},
        {"申报模式设置", "frm_DeclareModeSet", "申报模式设置", "rbNetDeclare"},
        {"缴款模式设置", "frm_PayTaxModelSet", "缴税模式设置", "rbSFXY"},
        {"办税人员信息", "frm_TaxDeclarerInfoMgr", "办税人员信息", "edtName"},
        {"单位信息", "frm_CompanyInfo", "基本信息", "edtKJYWRBM"},
        {"应用模式设置", "frmAppModeSet", "应用模式设置", "rbSimpleMode"},
    };
    for (const auto& p : pages) {
        WidgetState s = OpenPage(p.menu, p.form);
        PictureShowing(s, std::string("settings_page_") + p.form, kSettingsCentre, p.form, 100,
                       std::string(p.menu) + " shows no text");
        const auto tab = s.Tab("pgConfig", p.sheet);
        EXPECT_TRUE(tab) << p.menu << " shows no sheet " << p.sheet;
        const auto control = s.Widget(p.control, kSettingsCentre);
        ASSERT_TRUE(control) << p.menu << ": no " << p.control;
        if (tab) EXPECT_GT(control->rect.top(), tab->rect.bottom()) << p.menu << ": " << p.control << " is not on the sheet";
        EXPECT_TRUE(s.Widget("scrlbxDLLContainer", kSettingsCentre)->rect.contains(control->rect))
            << p.menu << ": " << p.control << " leaves the centre's page area";
    }
}

// On the tax handler's page the mobile takes no typed letter or blank, but a
// number the clerk copies with blanks and pastes reaches it, and 保存 refuses
// it with "手机号码包含非数值型字符。", the number left for him to mend.
TEST_F(SettingsPagesOnDisplayTest, AMobilePastedWithBlanksIsRefusedOnSaveAndTypedLettersNeverGetIn) {
    OpenTheCentre();
    WidgetState s = OpenPage("办税人员信息", "frm_TaxDeclarerInfoMgr");
    auto mobileHolds = [](const std::string& text) {
        return [text](const WidgetState& st) {
            auto f = st.Widget("edtMobilePhone", kSettingsCentre);
            return f && f->text == text;
        };
    };
    ClickOn(s.Widget("edtMobilePhone", kSettingsCentre), "手机");
    ASSERT_TRUE(display_.Key("ctrl+a"));
    ASSERT_TRUE(display_.Type("139a 0B-"));
    Await("the mobile holding only the typed digits", mobileHolds("1390"));
    TypeInto(kSettingsCentre, "edtName", "Zhang San");
    TypeInto(kSettingsCentre, "edtAddress", "138 0013800");
    ASSERT_TRUE(display_.Key("ctrl+a"));
    ASSERT_TRUE(display_.Key("ctrl+c"));
    ClickOn(Now().Widget("edtMobilePhone", kSettingsCentre), "手机");
    ASSERT_TRUE(display_.Key("ctrl+a"));
    ASSERT_TRUE(display_.Key("ctrl+v"));
    s = Await("the pasted number in the mobile", mobileHolds("138 0013800"));
    PictureShowing(s, "settings_taxor_pasted_mobile", kSettingsCentre, "frm_TaxDeclarerInfoMgr", 100,
                   "the page shows no text");
    ClickUntil(Now().Widget("btnSave", kSettingsCentre), "办税人员信息的保存",
               [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    AnswerMessage("手机号码包含非数值型字符。", "确定");
    Await("the number left in the mobile", mobileHolds("138 0013800"));
}

// Switching the login password off asks for it in its own dialog; a typed
// password is not dropped without the question "界面数据有修改，是否需要保存？",
// neither by Escape nor by the window manager's close; 是 with the right
// password switches the check off.
TEST_F(SettingsPagesOnDisplayTest, TheLoginPasswordsSwitchOffDialogAsksBeforeDroppingATypedPassword) {
    constexpr char kPassword[] = "Kj@2026pw";
    constexpr char kQuestion[] = "界面数据有修改，是否需要保存？";
    OpenTheCentre();
    WidgetState s = OpenPage("登录密码设置", "frm_LogPwdMgr");
    auto box = s.Widget("chkLogPwd", kSettingsCentre);
    ASSERT_TRUE(box);
    ASSERT_TRUE(display_.Click(box->rect.x() + 8, box->rect.center().y()));
    AnswerMessage("保存成功后，您下次需输入密码，验证通过后方可进入系统。", "确定");
    TypeInto(kSettingsCentre, "edtXMM", kPassword, true);
    TypeInto(kSettingsCentre, "edtQRMM", kPassword, true);
    ClickUntil(Now().Widget("btnSave", kSettingsCentre), "登录密码设置的保存",
               [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    AnswerMessage("保存密码成功。", "确定");
    s = Await("the change layout", [](const WidgetState& st) { return st.Widget("edtYMM", kSettingsCentre).has_value(); });
    PictureShowing(s, "settings_page_frm_LogPwdMgr", kSettingsCentre, "frm_LogPwdMgr", 100, "the page shows no text");

    auto untick = [&] {
        auto check = Now().Widget("chkLogPwd", kSettingsCentre);
        ASSERT_TRUE(check);
        ASSERT_TRUE(display_.Click(check->rect.x() + 8, check->rect.center().y()));
        s = Await("the switch-off dialog", [](const WidgetState& st) {
            return st.Window("frm_CancelLogSet") && st.Widget("edtPwd", "frm_CancelLogSet");
        });
    };
    // Escape with a wrong password typed: asked, 否 drops it, the check stays on.
    untick();
    if (HasFatalFailure()) return;
    EXPECT_EQ(s.Window("frm_CancelLogSet")->text, "取消启用登录密码");
    EXPECT_TRUE(s.Widget("btnSaveSBMS", "frm_CancelLogSet") && s.Widget("btnCloseSBMS", "frm_CancelLogSet"));
    TypeInto("frm_CancelLogSet", "edtPwd", "Wrong#2026", true);
    Picture("settings_cancel_login_password");
    ASSERT_TRUE(display_.Key("Escape"));
    AnswerMessage(kQuestion, "否");
    // The check stays on: the change layout with the old password's row.
    s = Await("the dialog closed, the check on", [](const WidgetState& st) {
        return !st.Window("frm_CancelLogSet") && st.Widget("edtYMM", kSettingsCentre);
    });

    // The window manager's close (its 取消 where no manager runs: a bare
    // display closes no window) with the right password typed: asked, 是
    // confirms it and the check goes off.
    untick();
    if (HasFatalFailure()) return;
    TypeInto("frm_CancelLogSet", "edtPwd", kPassword, true);
    if (display_.Managed()) {
        ASSERT_TRUE(display_.Key("alt+F4"));
    } else {
        auto cancel = Now().Widget("btnCloseSBMS", "frm_CancelLogSet");
        ASSERT_TRUE(cancel);
        ASSERT_TRUE(display_.Click(cancel->rect.center().x(), cancel->rect.center().y()));
    }
    AnswerMessage(kQuestion, "是");
    AnswerMessage("登录密码验证功能已取消，请注意系统使用安全！", "确定");
    // The check is off: the set layout without the old password's row.
    s = Await("the set layout again", [](const WidgetState& st) {
        return !st.Window("frm_CancelLogSet") && st.Widget("chkLogPwd", kSettingsCentre) && !st.Widget("edtYMM", kSettingsCentre);
    });
}

}  // namespace
