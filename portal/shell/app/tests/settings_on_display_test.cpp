// The withholding settings in the real program on a virtual X display, as a
// clerk reaches them: the left menu's "系统设置" (group "企业管理") opens the portal's parameter
// centre for the sub-application, whose channel "代扣代缴" lists the settings
// pages; choosing one places that page inside the centre. The group's
// "办税人员信息" opens on the stored filer. Set CORVANE_KEEP_PICTURES to a
// folder to keep the pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/sqldb/sqldb.h"
#include "platform/winsys/ini_file.h"
#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::WidgetState;
using shelltest::kLongWait;

constexpr char kCentre[] = "frm_ParamCenter";

class SettingsOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // The left menu's entry of that text under its group, the group opened
    // first when needed; the check tells when the click took effect.
    WidgetState RunMenuEntry(WidgetState s, const std::string& group, const std::string& text,
                             const std::function<bool(const WidgetState&)>& check) {
        auto is = [text](const shelltest::ProbeEntry& e) { return (e.kind == 'M' || e.kind == 'A') && e.text == text; };
        auto isGroup = [group](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == group;
        };
        auto entry = s.Find([&](const shelltest::ProbeEntry& e) { return is(e) && !isGroup(e); });
        if (!entry) {
            auto g = s.Find(isGroup);
            EXPECT_TRUE(g) << "no menu group " << group << "\n" << testkit::ScratchDir::read(state_);
            if (!g) throw std::runtime_error("no menu group " + group);
            s = ClickUntil(g, group, [&](const WidgetState& st) {
                return st.Find([&](const shelltest::ProbeEntry& e) { return is(e) && !isGroup(e); }).has_value();
            });
            entry = s.Find([&](const shelltest::ProbeEntry& e) { return is(e) && !isGroup(e); });
        }
        s = CloseBoxes();
        return ClickUntil(entry, text, check);
    }
    static bool CentreShows(const WidgetState& st, const std::string& pageWidget) {
        return st.Window(kCentre) && st.Widget("channel_57-0001", kCentre) && st.Widget(pageWidget, kCentre);
    }
    // 企业管理 → 系统设置 from the withholding channel, until the centre shows
    // its first page with the entry listed. The first page reads the stored
    // tax-handling information as it opens and may tell what the tax
    // authority's answer lacked: such boxes are closed.
    WidgetState OpenTheCentreListing(const std::string& entry) {
        WidgetState s = OpenWithholdingChannel("cellIncomeQuery");
        s = CloseBoxesUntil("the left menu's 企业管理", [](const WidgetState& st) {
            return st.Find([](const shelltest::ProbeEntry& e) {
                return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == "企业管理";
            }).has_value();
        });
        RunMenuEntry(s, "企业管理", "系统设置", [](const WidgetState& st) {
            return CentreShows(st, "frm_TaxInfoMgr") || (st.Window(kCentre) && BoxShows(st));
        });
        return CloseBoxesUntil("the centre with its first page", [&entry](const WidgetState& st) {
            return CentreShows(st, "frm_TaxInfoMgr") && st.Row("menubarLeft", entry);
        });
    }
};

TEST_F(SettingsOnDisplayTest, TheMenusSystemSettingsOpensTheParameterCentreWithTheWithholdingPagesAndPlacesTheChosenOne) {
    WidgetState s = OpenTheCentreListing("应用模式设置");
    // The centre's title, its one channel of the sub-application and the
    // pages the installation offers there, the first placed.
    const auto centre = s.Window(kCentre);
    ASSERT_TRUE(centre);
    EXPECT_TRUE(s.WindowShows(kCentre, "系统设置")) << "the centre carries the title the sub-application gives";
    EXPECT_TRUE(s.Widget("channel_57-0001", kCentre)->text == "代扣代缴");
    for (const char* page : {"办税信息", "申报安全设置", "申报模式设置", "缴款模式设置", "登录密码设置", "办税人员信息",
                             "单位信息", "分部门申报", "应用模式设置", "云备份设置"})
        EXPECT_TRUE(s.Row("menubarLeft", page)) << "the centre lists " << page;
    const auto host = s.Widget("scrlbxDLLContainer", kCentre);
    const auto page = s.Widget("frm_TaxInfoMgr", kCentre);
    ASSERT_TRUE(host && page);
    EXPECT_TRUE(host->rect.contains(page->rect.center())) << "the page sits in the centre's host area";
    EXPECT_TRUE(s.Widget("btnDownLoad", kCentre)) << "the page's tool bar shows";
    PictureShowing(s, "settings_centre", kCentre, "menubarLeft", 100, "the centre lists no page");

    // Another menu of the channel replaces the page in the host area.
    s = ClickUntil(s.Row("menubarLeft", "应用模式设置"), "应用模式设置", [](const WidgetState& st) {
        return CentreShows(st, "frmAppModeSet") || st.Window("QMessageBox");
    });
    // The page asks for a desktop launcher only in the multi-company mode
    // without one; the clerk declines.
    if (auto no = s.WidgetWithText("QMessageBox", "否"))
        ClickUntil(no, "the launcher question's 否", [](const WidgetState& st) { return !st.Window("QMessageBox"); });
    s = Await("the application mode page in place of the first", [](const WidgetState& st) {
        return CentreShows(st, "frmAppModeSet") && st.Widget("rbMultyMode", kCentre) &&
               !st.Widget("frm_TaxInfoMgr", kCentre);
    });
    const auto single = s.Widget("rbSimpleMode", kCentre), multi = s.Widget("rbMultyMode", kCentre);
    ASSERT_TRUE(single && multi);
    EXPECT_EQ(single->text, "单企业模式");
    EXPECT_EQ(multi->text, "多企业模式");
    EXPECT_TRUE(s.Widget("frmAppModeSet", kCentre)->rect.intersects(s.Widget("scrlbxDLLContainer", kCentre)->rect));
    PictureShowing(s, "settings_app_mode", kCentre, "frmAppModeSet", 100, "the placed page shows no text");

    // The shell's cloud backup settings page, which the main window makes,
    // takes the host area in the same way.
    s = ClickUntil(s.Row("menubarLeft", "云备份设置"), "云备份设置",
                   [](const WidgetState& st) { return CentreShows(st, "frm_CloudSetup") || BoxShows(st); });
    s = CloseBoxesUntil("the cloud backup settings page in place of the mode page", [](const WidgetState& st) {
        return CentreShows(st, "frm_CloudSetup") && !st.Widget("frmAppModeSet", kCentre);
    });
    const auto cloudPage = s.Widget("frm_CloudSetup", kCentre);
    ASSERT_TRUE(cloudPage);
    EXPECT_TRUE(s.Widget("scrlbxDLLContainer", kCentre)->rect.contains(cloudPage->rect.center()));
    EXPECT_TRUE(s.Widget("rchContent", kCentre)) << "the page's explanation shows";
    PictureShowing(s, "settings_cloud", kCentre, "frm_CloudSetup", 100, "the cloud page shows no text");

    // The centre closes by its own button and the main window stays.
    auto close = s.Widget("sbtn_Close", kCentre);
    ASSERT_TRUE(close) << testkit::ScratchDir::read(state_);
    s = ClickUntil(close, "the centre's close button", [](const WidgetState& st) { return !st.Window(kCentre); });
    EXPECT_TRUE(s.Window("frm_MainFrame"));
}

// The clerk types into the settings pages' fields (capitals, digits and
// symbols), saves each page with its own 保存, goes to another page and
// back: every field shows what was typed, now read from the stored records;
// the refused department setting is not stored; the login password is.
TEST_F(SettingsOnDisplayTest, WhatTheClerkTypesIntoThePagesIsSavedAndShownAgain) {
    WidgetState s = OpenTheCentreListing("办税人员信息");
    auto open = [&](const std::string& page, const std::string& form) {
        s = ClickUntil(Now().Row("menubarLeft", page), page,
                       [&form](const WidgetState& st) { return CentreShows(st, form) || BoxShows(st); });
        s = CloseBoxesUntil(page, [&form](const WidgetState& st) { return CentreShows(st, form); });
    };
    auto save = [&](const std::string& page) {
        s = ClickUntil(Now().Widget("btnSave", kCentre), page + "的保存",
                       [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    };
    auto shows = [&](const std::string& field, const std::string& text) {
        auto f = Now().Widget(field, kCentre);
        ASSERT_TRUE(f) << field;
        EXPECT_EQ(f->text, text) << field;
    };
    const std::string name = "O'Brien 王";
    const std::string address = "Room 5B, No.8 <Dong Lu> & Co.";

    // 办税人员信息: name, mobile, telephone, address; the post chosen with
    // the keyboard when the clerk has none yet.
    open("办税人员信息", "frm_TaxDeclarerInfoMgr");
    TypeInto(kCentre, "edtName", name);
    TypeInto(kCentre, "edtMobilePhone", "13800138000");
    TypeInto(kCentre, "edtTelePhone", "010-8888-6666");
    TypeInto(kCentre, "edtAddress", address);
    save("办税人员信息");
    if (Now().WindowShows("QMessageBox", "请选择岗位。")) {
        AnswerMessage("请选择岗位。", "确定");
        ClickOn(Now().Widget("cbbJob", kCentre), "岗位");
        ASSERT_TRUE(display_.Key("Down"));
        ASSERT_TRUE(display_.Key("Return"));
        Await("a post chosen", [](const WidgetState& st) {
            auto job = st.Widget("cbbJob", kCentre);
            return job && !job->text.empty() && !st.Window("QMessageBox");
        });
        save("办税人员信息");
    }
    AnswerMessage("保存成功。", "确定");

    // 单位信息: the e-mail and the share capital, the fields a clerk keeps.
    open("单位信息", "frm_CompanyInfo");
    TypeInto(kCentre, "edtEmail", "Finance.Dept_01@Example-CN.com");
    TypeInto(kCentre, "edtTotalCapitalStock", "1234567.89");
    save("单位信息");
    AnswerMessage("保存成功。", "确定");

    // 分部门申报: switched on, with the department's number and name; a
    // company the tax authority has not registered for it is refused.
    open("分部门申报", "FrmDeptSet");
    // A new installation has it off; its fields take text once it is on.
    ClickOn(Now().Widget("chkSFQYFBM", kCentre), "启用分部门申报");
    TypeInto(kCentre, "edtBMBH", "101");
    TypeInto(kCentre, "edtBMMC", "Finance (North) & Co");
    save("分部门申报");
    AnswerMessage("本企业未办理分部门申报备案，不能修改分部门申报设置。", "确定");

    // 登录密码设置: switched on, a password with capitals, digits and a
    // symbol typed twice (one Shift ended the program once).
    open("登录密码设置", "frm_LogPwdMgr");
    // On its box: a check box takes clicks on its box and caption only.
    auto box = Now().Widget("chkLogPwd", kCentre);
    ASSERT_TRUE(box);
    ASSERT_TRUE(display_.Click(box->rect.x() + 8, box->rect.center().y()));
    AnswerMessage("系统已为您启用登录密码验证功能", "确定");
    TypeInto(kCentre, "edtXMM", "Kj@2026pw", true);
    TypeInto(kCentre, "edtQRMM", "Kj@2026pw", true);
    save("登录密码设置");
    AnswerMessage("保存密码成功。", "确定");

    // 申报安全设置: the old and the new declaration password typed with
    // symbols. The tax office is asked first; where it keeps none yet, the
    // first password's dialog takes it, typed twice.
    open("申报安全设置", "frm_DeclareSecuritySet");
    TypeInto(kCentre, "edtYMM", "Old#Pass1", true);
    TypeInto(kCentre, "edtXMM", "New@Pass2", true);
    TypeInto(kCentre, "edtQRMM", "New@Pass2", true);
    s = ClickUntil(Now().Widget("btnSave", kCentre), "申报安全设置的保存", [](const WidgetState& st) {
        return st.Window("QMessageBox") || st.Window("frmSZSBMM");
    });
    if (s.Window("frmSZSBMM")) {
        // Borderless: under a window manager too it shows its own title
        // strip only, no frame of the manager's around it.
        const WidgetState now = Now();
        auto dialog = now.Window("frmSZSBMM");
        auto close = now.Widget("sbtn_Close", "frmSZSBMM");
        ASSERT_TRUE(dialog && close);
        EXPECT_EQ(dialog->rect.size(), QSize(463, 288)) << "a frame around the dialog";
        EXPECT_TRUE(dialog->rect.contains(close->rect));
        Picture("settings_first_password");
        TypeInto("frmSZSBMM", "edtSbmm1", "First@Pass3", true);
        TypeInto("frmSZSBMM", "edtSbmm2", "First@Pass3", true);
        s = ClickUntil(Now().Widget("btnOK", "frmSZSBMM"), "the first password's 确认",
                       [](const WidgetState& st) { return st.Window("QMessageBox") || !st.Window("frmSZSBMM"); });
    }
    AnswerMessage("", "确定");
    s = CloseBoxesUntil("申报安全设置 after its answer", [](const WidgetState& st) {
        return CentreShows(st, "frm_DeclareSecuritySet") && !st.Window("QMessageBox");
    });

    // Another page, then each page again: the stored values.
    open("办税信息", "frm_TaxInfoMgr");
    open("办税人员信息", "frm_TaxDeclarerInfoMgr");
    shows("edtName", name);
    shows("edtMobilePhone", "13800138000");
    shows("edtTelePhone", "010-8888-6666");
    shows("edtAddress", address);
    open("单位信息", "frm_CompanyInfo");
    shows("edtEmail", "Finance.Dept_01@Example-CN.com");
    shows("edtTotalCapitalStock", "1234567.89");
    PictureShowing(Now(), "settings_company_typed", kCentre, "frm_CompanyInfo", 100, "the page shows no text");
    open("分部门申报", "FrmDeptSet");
    shows("edtBMBH", "");
    shows("edtBMMC", "");
    // With a password stored the page asks for the old one before a new one.
    open("登录密码设置", "frm_LogPwdMgr");
    EXPECT_TRUE(Now().Widget("edtYMM", kCentre)) << "no field for the old password";
}

// 企业管理 → 办税人员信息 opens on the filer the settings centre shows; the
// clerk retypes the mobile and presses Return: the other values stay as
// they were stored.
TEST_F(SettingsOnDisplayTest, TheMenusFilerDialogOpensOnTheStoredFilerAndASaveKeepsWhatWasNotRetyped) {
    WidgetState s = OpenWithholdingChannel("cellIncomeQuery", [this] {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey, false);
        db.Exec("DELETE FROM CZYXXB");
        db.Exec("INSERT INTO CZYXXB(XM, SJ, GDDH, GW, LXDZ, SFQY, SFJZMM, GXBZ) VALUES(?, ?, ?, '04', ?, 0, 0, 1)",
                {std::string("陈晓梅"), std::string("13811112222"), std::string("010-62788899"),
                 std::string("北京市海淀区中关村南大街5号")});
    });
    s = CloseBoxesUntil("the left menu's 企业管理", [](const WidgetState& st) {
        return st.Find([](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == "企业管理";
        }).has_value();
    });
    constexpr char kDialog[] = "frm_CZYDataCollect";
    RunMenuEntry(s, "企业管理", "办税人员信息", [&](const WidgetState& st) { return st.Window(kDialog).has_value(); });
    s = Await("the filer dialog with the stored filer", [&](const WidgetState& st) {
        auto name = st.Widget("edt_XM", kDialog);
        return name && name->text == "陈晓梅";
    });
    EXPECT_EQ(s.Widget("edt_SJ", kDialog)->text, "13811112222");
    EXPECT_EQ(s.Widget("edt_GDDH", kDialog)->text, "010-62788899");
    EXPECT_EQ(s.Widget("cbb_GW", kDialog)->text, "会计");
    EXPECT_EQ(s.Widget("edt_LXDZ", kDialog)->text, "北京市海淀区中关村南大街5号");
    const QRect screen(0, 0, 1366, 768);
    EXPECT_TRUE(Inside(screen, s.Window(kDialog)->rect));
    EXPECT_TRUE(Inside(screen, s.Widget("btnSave", kDialog)->rect));
    // The pointer leaves the menu entry for the dialog's title, and the
    // entry's balloon (a window of its own, gone after its display time)
    // goes before the picture.
    const QPoint title = s.Widget("lblTitle", kDialog)->rect.center();
    ASSERT_EQ(xtest::RunWithDisplay(display_.Name(), {"xdotool", "mousemove", std::to_string(title.x()),
                                                      std::to_string(title.y())}),
              0);
    s = Await("the dialog without the menu entry's balloon", [&](const WidgetState& st) {
        return st.Window(kDialog) && !st.Window("QLabel");
    });
    PictureShowing(s, "czy_data_collect", kDialog, "lblTitle", 20, "the dialog's title shows no text");

    TypeInto(kDialog, "edt_SJ", "13933334444");
    ASSERT_TRUE(display_.Key("Return"));
    Await("the dialog gone after Return", [&](const WidgetState& st) { return !st.Window(kDialog); });
    const std::string kept = install_.KeptKey("DKDJDBKey");
    sqldb::Database db(install_.Root() + shelltest::kDkdjDb, kept.empty() ? shelltest::kDkdjDbKey : kept, false);
    sqldb::Statement q(db, "SELECT XM, SJ, GDDH, GW, LXDZ FROM CZYXXB");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Text(0), "陈晓梅");
    EXPECT_EQ(q.Text(1), "13933334444");
    EXPECT_EQ(q.Text(2), "010-62788899");
    EXPECT_EQ(q.Text(3), "04");
    EXPECT_EQ(q.Text(4), "北京市海淀区中关村南大街5号");
}

// The login password switched on in 登录密码设置 is asked at the next start
// on both ways into the company, the withholding channel and the left menu's
// company list 企业管理 (whose 进入 then enters): each time a wrong password
// is refused with the tries left, and the right one, typed and sent with
// Return, lets the clerk in.
TEST_F(SettingsOnDisplayTest, TheLoginPasswordSwitchedOnIsAskedAtTheChannelAndAtTheCompanyList) {
    constexpr char kPassword[] = "Kj@2026pw";
    WidgetState s = OpenTheCentreListing("登录密码设置");
    s = ClickUntil(Now().Row("menubarLeft", "登录密码设置"), "登录密码设置",
                   [](const WidgetState& st) { return CentreShows(st, "frm_LogPwdMgr") || BoxShows(st); });
    s = CloseBoxesUntil("登录密码设置", [](const WidgetState& st) { return CentreShows(st, "frm_LogPwdMgr"); });
    auto box = s.Widget("chkLogPwd", kCentre);
    ASSERT_TRUE(box);
    ASSERT_TRUE(display_.Click(box->rect.x() + 8, box->rect.center().y()));
    AnswerMessage("保存成功后，您下次需输入密码，验证通过后方可进入系统。", "确定");
    TypeInto(kCentre, "edtXMM", kPassword, true);
    TypeInto(kCentre, "edtQRMM", kPassword, true);
    ClickUntil(Now().Widget("btnSave", kCentre), "登录密码设置的保存",
               [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    AnswerMessage("保存密码成功。", "确定");

    // The program ends and starts again; the remembered operator logs in.
    auto restart = [&] {
        s = CloseBoxesUntil("the main window", [](const WidgetState& st) {
            return !st.Window(kCentre) || st.Widget("sbtn_Close", kCentre);
        });
        if (auto close = s.Widget("sbtn_Close", kCentre))
            s = ClickUntil(close, "the centre's close button", [](const WidgetState& st) { return !st.Window(kCentre); });
        CloseThroughTheButton();
        ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << install_.Log();
        pid_ = -1;
        StartProgram();
        s = Await("the main window", [](const WidgetState& st) {
            return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
        });
        ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    };
    auto loginAsks = [](const WidgetState& st) {
        return st.Window("FrmDKDJLogin") && st.Widget("btn_Login", "FrmDKDJLogin");
    };
    // A wrong password is refused with the tries left; the right one, sent
    // with Return, closes the dialog.
    auto answerTheLogin = [&](int triesLeft) {
        TypeInto("FrmDKDJLogin", "edt_PassWord", "Wrong#2026", true);
        ASSERT_TRUE(display_.Key("Return"));
        AnswerMessage("密码错误！您还有" + std::to_string(triesLeft) + "次机会。", "确定");
        EXPECT_TRUE(Now().Window("FrmDKDJLogin")) << "a wrong password let the clerk in";
        TypeInto("FrmDKDJLogin", "edt_PassWord", kPassword, true);
        ASSERT_TRUE(display_.Key("Return"));
    };

    // The withholding channel asks before the company is entered.
    restart();
    if (HasFatalFailure()) return;
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel", loginAsks);
    EXPECT_TRUE(Inside(QRect(0, 0, 1366, 768), s.Window("FrmDKDJLogin")->rect));
    EXPECT_TRUE(s.Widget("lbl_ResetPassword", "FrmDKDJLogin")) << "the dialog offers no password reset";
    const QImage asked = Picture("company_login_asked");
    KeepPart(asked, s.Widget("img1", "FrmDKDJLogin")->rect.united(s.Widget("img2", "FrmDKDJLogin")->rect),
             "company_login_asked_window");
    answerTheLogin(4);
    if (HasFatalFailure()) return;
    s = CloseBoxesUntil("the main view after the company login", [](const WidgetState& st) {
        return !st.Window("FrmDKDJLogin") && st.Widget("cellIncomeQuery", "frm_MainFrame");
    });

    // The company list of the left menu, the first way in of this start,
    // asks too (the tries of the last login start afresh); 进入 then enters.
    restart();
    if (HasFatalFailure()) return;
    s = ClickUntil(s.MenuButton("mnbrLeftMenu", "G05NOFUNC|G05NOFUNC"), "the company group", [](const WidgetState& st) {
        return st.MenuButton("mnbrLeftMenu", "57100-01-01-00-00|57100-01-01-00-00").has_value();
    });
    s = ClickUntil(s.MenuButton("mnbrLeftMenu", "57100-01-01-00-00|57100-01-01-00-00"), "the company list entry",
                   loginAsks);
    EXPECT_FALSE(s.Window("FrmCompanyMgrView")) << "the list showed before the password";
    answerTheLogin(4);
    if (HasFatalFailure()) return;
    s = CloseBoxesUntil("the company list after the company login", [](const WidgetState& st) {
        auto count = st.Widget("lbl_QYZS", "FrmCompanyMgrView");
        return !st.Window("FrmDKDJLogin") && st.Window("FrmCompanyMgrView") && count && count->text == "1";
    });
    // 进入 in the company's row (under the header), in the column 操作,
    // which ends 20 pixels short of the grid's right edge.
    const QRect grid = s.Widget("VSTMain", "FrmCompanyMgrView")->rect;
    ASSERT_TRUE(display_.Click(grid.right() - 58, grid.top() + 35 + 15));
    s = CloseBoxesUntil("the company entered", [](const WidgetState& st) {
        return !st.Window("FrmCompanyMgrView") && !st.Window("FrmDKDJLogin") && st.Window("frm_MainFrame");
    });
    EXPECT_EQ(s.Widget("lbl_qymc_bottom", "frm_MainFrame")->text.rfind("当前操作企业：", 0), 0u);
}

// 数据备份与恢复 as the clerk uses it: the first system of the list backed
// up, told where the file went; a change made to its database after that;
// the program's databases work on (the withholding channel lists its
// company); the restore page takes the file from the backup folder and its
// question names the database; the restore runs at close, the change is
// gone, and the next start has nothing to tell.
TEST_F(SettingsOnDisplayTest, TheClerkBacksUpChangesRestoresThatBackupAtCloseAndTheChangeIsGone) {
    WidgetState s = StartToTheHomePage();
    s = Await("the left menu's system services", [](const WidgetState& st) {
        return st.MenuButton("mnbrLeftMenu", "G09NOFUNC|G09NOFUNC").has_value();
    });
    s = RunMenuEntry(s, "系统服务", "数据备份与恢复", [](const WidgetState& st) {
        return st.Widget("cbSystemName", "frm_MainFrame").has_value() && st.Widget("tBtnOK", "frm_MainFrame");
    });
    // The first system of the list, chosen with the keyboard in its box.
    auto chosen = [](const WidgetState& st) {
        auto conn = st.Widget("cbDBConnName", "frm_MainFrame");
        auto system = st.Widget("cbSystemName", "frm_MainFrame");
        return system && conn && system->text != "--请选择--" && conn->text != "--请选择--";
    };
    for (int attempt = 0; attempt < 3 && !chosen(Now()); ++attempt) {
        ClickOn(Now().Widget("cbSystemName", "frm_MainFrame"), "the system box");
        ASSERT_TRUE(display_.Key("Down"));
        ASSERT_TRUE(display_.Key("Return"));
        shelltest::WaitForState(state_, chosen, shelltest::kShortWait);
    }
    ASSERT_TRUE(chosen(Now())) << testkit::ScratchDir::read(state_);

    s = ClickUntil(Now().Widget("tBtnOK", "frm_MainFrame"), "备份",
                   [](const WidgetState& st) { return st.WindowShows("QMessageBox", "数据备份成功，备份文件："); });
    const std::string told = s.Widget("qt_msgbox_label", "QMessageBox")->text;
    const std::string backup = told.substr(told.find("：") + std::string("：").size());
    EXPECT_EQ(backup.rfind(install_.Root() + "DataBackup/Backup_", 0), 0u) << told;
    EXPECT_TRUE(std::filesystem::exists(backup)) << backup;
    const std::vector<std::string> faults = MessagePictureFaultsOnceShown("backup_success");
    EXPECT_TRUE(faults.empty()) << faults.front();
    AnswerMessage("数据备份成功", "确定");

    // A change after the backup, which the restore takes back.
    const std::string portalDb = install_.Root() + "Data/MainApp.db";
    {
        sqldb::Database db(portalDb, install_.KeptKey("MainAppDBKey"), false);
        db.ExecScript("CREATE TABLE AFTER_THE_BACKUP(V TEXT); INSERT INTO AFTER_THE_BACKUP VALUES('changed');");
    }

    // The restore of that file.
    s = ClickUntil(Now().Tab("pgcBackupRestore", "恢复设置"), "the page 恢复设置", [](const WidgetState& st) {
        auto button = st.Widget("btnRestoreAddFile", "frm_MainFrame");
        return button && button->flag;
    });
    s = ClickUntil(s.Widget("btnRestoreAddFile", "frm_MainFrame"), "选择..",
                   [](const WidgetState& st) { return st.Widget("fileNameEdit", "OpenFileDialog").has_value(); });
    TypeInto("OpenFileDialog", "fileNameEdit", backup);
    ASSERT_TRUE(display_.Key("Return"));
    s = Await("the chosen backup", [&backup](const WidgetState& st) {
        auto file = st.Widget("edtFileName", "frm_MainFrame");
        return !st.Window("OpenFileDialog") && file && file->text == backup;
    });
    s = ClickUntil(Now().Widget("tBtnOK", "frm_MainFrame"), "恢复",
                   [](const WidgetState& st) { return st.WindowShows("QMessageBox", "即将进行数据库恢复操作"); });
    EXPECT_TRUE(s.WindowShows("QMessageBox", "将被替换的数据库：")) << testkit::ScratchDir::read(state_);
    const std::vector<std::string> asked = MessagePictureFaultsOnceShown("restore_question");
    EXPECT_TRUE(asked.empty()) << asked.front();
    AnswerMessage("即将进行数据库恢复操作", "是");
    AnswerMessage("系统将在本软件关闭后自动进行数据恢复操作", "确定");

    // The databases were opened again after the backup: the withholding
    // channel reads its company.
    s = ClickUntil(Now().MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                   [](const WidgetState& st) { return st.Widget("cellClerk", "frm_MainFrame").has_value(); });

    CloseThroughTheButton();
    ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << install_.Log();
    pid_ = -1;
    const std::string settings = install_.Root() + "OrvixDBBackup.ini";
    auto status = [&settings] { return winsys::IniFile(settings).ReadString("RestoreResult", "Status", ""); };
    for (int waited = 0; waited < kLongWait && status() != "done" && status() != "failed"; waited += 50) ::usleep(50 * 1000);
    EXPECT_EQ(status(), "done") << winsys::IniFile(settings).ReadString("RestoreResult", "ResultMsg", "");
    {
        sqldb::Database db(portalDb, install_.KeptKey("MainAppDBKey"), false);
        EXPECT_FALSE(db.TableExists("AFTER_THE_BACKUP")) << "the portal's database is the backed-up one again";
    }

    // The next start: the home page, and nothing to tell about the restore.
    StartProgram(startEnv_);
    Await("the main window again", [](const WidgetState& st) { return st.Window("frm_MainFrame").has_value(); });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    EXPECT_EQ(install_.Log().find("Harrowport.UnfinishedRestore"), std::string::npos);
}

}  // namespace
