// The privilege assignment: a custom role's companies and functions chosen
// in the window and saved, read back by the window, and the functions an
// operator of that role may then use; built-in roles by their entries.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "portal/kit/doohckey.h"
#include "portal/modules/admin/function_rights.h"
#include "portal/modules/admin/privilege_window.h"
#include "portal/modules/admin/admin_page.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/login/role_mgr.h"
#include "portal/modules/login/session.h"
#include "portal/modules/admin/tests/admin_both_env.h"

namespace {

class PrivilegesTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        admintest::RegisterPrivilegeApps();
        std::string params = "nsrsbh=915000005;qymc=Five's;qyType=10;";
        ASSERT_EQ(keelhub::GetOrvixAccountImp()->AddCompany(params), 0);
        keelhub::TCompanyBaseInfoList list;
        ASSERT_TRUE(keelhub::GetUserCompanyList(list));
        ASSERT_EQ(list.size(), 1u);
        qyid_ = list[0].qyid;
        Exec("INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC) VALUES(?, '915000005', 'Five''s')",
             {winsys::StrToInt64Def(qyid_, 0)});
        company_.setStringParameter("QYID", qyid_);
        user_.setStringParameter("CZY_DM", "admin");
        user_.setStringParameter("CZY_LB", "0");
        ASSERT_TRUE(keelhub::TRolesMgr().AddRole({"GW00001", "出纳", false}));
    }
    // An operator of the role logs in: its session loads the permissions.
    void LogInWithRole(const std::string& role) {
        keelhub::TOperatorInfo record;
        keelhub::ClearRecord(record);
        record.base.account.Set("obrien");
        record.base.accountName.Set("O'Brien");
        record.role.JS_DM.Set(role);
        ASSERT_TRUE(keelhub::TPrivilegeMgr().SetGlobalUserInfo(record, true));
        ASSERT_NE(keelhub::CurrentSession(), nullptr);
        keelhub::CurrentSession()->ReloadPermissions();
    }
    std::string qyid_;
};

TEST_F(PrivilegesTest, FunctionTreeListsEveryApplicationWithItsFunctions) {
    const auto tree = keelhub::BuildAppFuncsTree();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].appCode, "MAIN");
    EXPECT_EQ(tree[1].funcs.size(), 2u);
}

// The window saves what was ticked; the role's operator may use exactly
// those functions afterwards, in the menus and through the container.
TEST_F(PrivilegesTest, AssignedFunctionsAreSavedAndAreAllTheRolesOperatorMayUse) {
    std::unique_ptr<keelhub::TfrmPrivilegeAssignEx> window(keelhub::CreatePrivilegeWindow("GW00001"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->tBtnSave->isEnabled());
    EXPECT_FALSE(window->CompanyTicked(0));
    window->ChooseCompany(0);
    window->TickCompany(0, true);
    EXPECT_TRUE(window->FunctionGranted("V2"));
    window->TickFunction("MAIN", "01003-01-07-00-00", false);
    window->TickFunction("VADIZ", "V2", false);
    ASSERT_TRUE(window->Save());
    window.reset(keelhub::CreatePrivilegeWindow("GW00001"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->CompanyTicked(0));
    window->ChooseCompany(0);
    EXPECT_TRUE(window->FunctionGranted("01003-01-20-00-00"));
    EXPECT_TRUE(window->FunctionGranted("V1"));
    EXPECT_FALSE(window->FunctionGranted("01003-01-07-00-00"));
    EXPECT_FALSE(window->FunctionGranted("V2"));

    LogInWithRole("GW00001");
    EXPECT_TRUE(keelhub::OperatorMayUse("01003-01-20-00-00"));
    EXPECT_TRUE(keelhub::OperatorMayUse("V1"));
    EXPECT_FALSE(keelhub::OperatorMayUse("01003-01-07-00-00"));
    EXPECT_FALSE(keelhub::OperatorMayUse("V2"));
    EXPECT_TRUE(keelhub::OperatorMayUse("AppExit"));  // no application's function
    // Another company of the operator's is not granted at all.
    company_.setStringParameter("QYID", "999");
    EXPECT_FALSE(keelhub::OperatorMayUse("V1"));
}

// A user's tick arrives inside the ticked row's own change signal: the
// lists change their rows' states in place and never delete a row there.
TEST_F(PrivilegesTest, TickingARowKeepsEveryRowOfBothLists) {
    std::unique_ptr<keelhub::TfrmPrivilegeAssignEx> window(keelhub::CreatePrivilegeWindow("GW00001"));
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem* company = window->vstCompList->topLevelItem(0);
    ASSERT_NE(company, nullptr);
    window->vstCompList->setCurrentItem(company);
    QTreeWidgetItem* vadiz = window->vstSysFuncs->topLevelItem(1);
    ASSERT_NE(vadiz, nullptr);
    QTreeWidgetItem* v2 = vadiz->child(1);
    ASSERT_EQ(v2->data(0, Qt::UserRole).toString(), "V2");
    company->setCheckState(0, Qt::Checked);
    EXPECT_EQ(window->vstCompList->topLevelItem(0), company);
    EXPECT_EQ(window->vstSysFuncs->topLevelItem(1), vadiz);
    EXPECT_EQ(v2->checkState(0), Qt::Checked);
    v2->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(vadiz->child(1), v2);
    EXPECT_FALSE(window->FunctionGranted("V2"));
    EXPECT_TRUE(window->FunctionGranted("V1"));
    // The whole application unticked takes its functions along.
    vadiz->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(vadiz->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(window->FunctionGranted("V1"));
    EXPECT_EQ(window->vstSysFuncs->topLevelItem(1), vadiz);
}

// In a tab of the main window's default size (808 x 480 below the tab
// strip) both lists end inside the page, their last rows reachable.
TEST_F(PrivilegesTest, BothListsEndInsideThePageAtTheMainWindowsDefaultSize) {
    std::unique_ptr<keelhub::TfrmPrivilegeAssignEx> window(keelhub::CreatePrivilegeWindow("GW00001"));
    ASSERT_NE(window, nullptr);
    QWidget tab;
    tab.resize(808, 480);
    tab.show();
    keelhub::PlaceAdminPage(window.get(), &tab);
    for (QWidget* list : {static_cast<QWidget*>(window->vstCompList), static_cast<QWidget*>(window->vstSysFuncs)}) {
        const QRect r(list->mapTo(&tab, QPoint(0, 0)), list->size());
        EXPECT_LE(r.bottom(), tab.rect().bottom()) << list->objectName().toStdString() << " runs past the page";
        EXPECT_GE(r.height(), 200) << list->objectName().toStdString();
    }
    window->setParent(nullptr);
}

// Every function ticked: the company is stored whole, with no rows below.
TEST_F(PrivilegesTest, CompanyWithEveryFunctionIsStoredWhole) {
    std::unique_ptr<keelhub::TfrmPrivilegeAssignEx> window(keelhub::CreatePrivilegeWindow("GW00001"));
    ASSERT_NE(window, nullptr);
    window->TickCompany(0, true);
    ASSERT_TRUE(window->Save());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "1");
    LogInWithRole("GW00001");
    EXPECT_TRUE(keelhub::OperatorMayUse("V2"));
    // Unticking the company takes everything back.
    window->TickCompany(0, false);
    ASSERT_TRUE(window->Save());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "0");
}

// Taking the user management from the operator's own role asks first; No
// leaves the stored permissions as they were.
TEST_F(PrivilegesTest, RemovingUserManagementFromTheOwnRoleAsksFirst) {
    std::unique_ptr<keelhub::TfrmPrivilegeAssignEx> window(keelhub::CreatePrivilegeWindow("GW00001"));
    ASSERT_NE(window, nullptr);
    window->ChooseCompany(0);
    window->TickCompany(0, true);
    window->TickFunction("VADIZ", "V2", false);
    ASSERT_TRUE(window->Save());
    LogInWithRole("GW00001");
    int asked = 0, answer = 7;  // No
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        if (text.find("权限发生变化") != std::string::npos) ++asked;
        return answer;
    });
    window->TickFunction("MAIN", "01003-01-07-00-00", false);
    EXPECT_FALSE(window->Save());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(keelhub::OperatorMayUse("01003-01-07-00-00"));
    answer = 6;  // Yes
    EXPECT_TRUE(window->Save());
    keelhub::CurrentSession()->ReloadPermissions();
    EXPECT_FALSE(keelhub::OperatorMayUse("01003-01-07-00-00"));
    basalt::SetTextMessagePresenter(nullptr);
}

TEST_F(PrivilegesTest, BuiltInRolesCannotBeAssignedAndUseTheirEntriesRoles) {
    std::unique_ptr<keelhub::TfrmPrivilegeAssignEx> window(keelhub::CreatePrivilegeWindow("BUSINESS"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->tBtnSave->isEnabled());
    EXPECT_FALSE(window->vstCompList->isEnabled());
    EXPECT_FALSE(window->Save());
    LogInWithRole("AUDITOR");
    EXPECT_TRUE(keelhub::OperatorMayUse("V2"));
    EXPECT_FALSE(keelhub::OperatorMayUse("V1"));
    EXPECT_FALSE(keelhub::OperatorMayUse("01003-01-07-00-00"));
    EXPECT_TRUE(keelhub::OperatorMayUse("01003-01-20-00-00"));  // the entry names no role
}

// The company list has the module's common grid look: a click on a column's
// header sorts by it, and ticking a row then grants the company that row
// shows, whatever place sorting gave it.
TEST_F(PrivilegesTest, TheCompanyListSortsByAClickedHeaderAndTicksTheCompanyShown) {
    std::string params = "nsrsbh=915000001;qymc=Alpha;qyType=10;";
    ASSERT_EQ(keelhub::GetOrvixAccountImp()->AddCompany(params), 0);
    keelhub::TCompanyBaseInfoList list;
    ASSERT_TRUE(keelhub::GetUserCompanyList(list));
    std::string alpha;
    for (const auto& c : list)
        if (c.nsrsbh == "915000001") alpha = c.qyid;
    ASSERT_FALSE(alpha.empty());
    Exec("INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC) VALUES(?, '915000001', 'Alpha')",
         {winsys::StrToInt64Def(alpha, 0)});
    basalt::SetAppVerTypeCode("");  // not the single-company edition: every company is listed
    std::unique_ptr<keelhub::TfrmPrivilegeAssignEx> window(keelhub::CreatePrivilegeWindow("GW00001"));
    ASSERT_NE(window, nullptr);
    window->show();
    vcl::TVirtualStringTree* grid = window->vstCompList;
    EXPECT_GE(kit::GetDoohckeyMgr()->IndexOfTree(grid), 0);
    EXPECT_GE(kit::GetDoohckeyMgr()->IndexOfTree(window->vstSysFuncs), 0);
    EXPECT_GE(window->vstSysFuncs->columnWidth(0), window->vstSysFuncs->viewport()->width() - 2)
        << "the function names' one column fills its grid";
    ASSERT_EQ(grid->topLevelItemCount(), 2);
    auto names = [grid] {
        return std::vector<std::string>{grid->topLevelItem(0)->text(2).toStdString(),
                                        grid->topLevelItem(1)->text(2).toStdString()};
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"Five's", "Alpha"})) << "listed as the account service gave them";
    QHeaderView* header = grid->header();
    const QPoint middle(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    ASSERT_EQ(names(), (std::vector<std::string>{"Alpha", "Five's"}));
    QTreeWidgetItem* row = grid->topLevelItem(0);
    grid->setCurrentItem(row);
    row->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(window->Save());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "1");
    EXPECT_EQ(Scalar("SELECT KZDM FROM Orvix_PRMSMAP"), alpha) << "the company of the row ticked";
}

}  // namespace
