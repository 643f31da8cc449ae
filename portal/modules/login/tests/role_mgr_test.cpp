// Roles and their stored permissions: the role list, loading the built-in
// and custom trees, and saving an edited tree in one transaction.
#include <gtest/gtest.h>

#include "login_test_env.h"
#include "portal/modules/login/permit_tree.h"
#include "portal/modules/login/role_mgr.h"

namespace {

using keelhub::TRolePermissions;
using keelhub::TRolesMgr;
using portal::TAbstractPermit;

class RoleMgrTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        basalt::SubAppInfo main;
        main.appCode = "MAIN";
        main.appName = "门户";
        main.productCode = "P-MAIN";
        main.functions = {{"M1", "Main one", "SYSTEM,AUDITOR"}};
        basalt::SetMainFrameInfo(std::move(main));
        basalt::SubAppInfo vadiz;
        vadiz.appCode = "VADIZ";
        vadiz.appName = "扣缴";
        vadiz.productCode = "P-VADIZ";
        vadiz.functions = {{"V1", "Declare", "BUSINESS"}, {"V2", "Audit", "AUDITOR"}};
        basalt::RegisterSubAppInfo(std::move(vadiz));
        Exec("INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC) VALUES(5, '915000005', 'Five')");
    }
};

TEST_F(RoleMgrTest, RoleListShowsBuiltInsFirstAndKeepsApostrophes) {
    TRolesMgr roles;
    keelhub::TRoleList list;
    ASSERT_TRUE(roles.GetRoleList(list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].code, "SYSTEM");
    EXPECT_EQ(list[2].code, "AUDITOR");

    ASSERT_TRUE(roles.AddRole({"R'1", "Manager's", false}));
    ASSERT_TRUE(roles.AddRole({"R2", "  ", false}));
    EXPECT_TRUE(roles.RoleNameExists("Manager's"));
    ASSERT_TRUE(roles.GetRoleList(list));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[3].code, "R'1");
    EXPECT_EQ(list[3].name, "Manager's");
    EXPECT_EQ(list[4].name, "——");
    ASSERT_TRUE(roles.RenameRole({"R'1", "O'Brien's", false}));
    EXPECT_TRUE(roles.RoleNameExists("O'Brien's"));
    EXPECT_TRUE(roles.DeleteRole("R'1"));
    EXPECT_FALSE(roles.DeleteRole("R'1"));
}

TEST_F(RoleMgrTest, BuiltInTreesTakeFunctionsByRole) {
    std::string params = "nsrsbh=915000005;qymc=Five;qyType=10;";
    ASSERT_EQ(keelhub::GetOrvixAccountImp()->AddCompany(params), 0);
    TRolesMgr roles;
    TRolePermissions tree;
    ASSERT_TRUE(roles.LoadRolePermissions("AUDITOR", &tree));
    ASSERT_EQ(tree.Count(), 1);
    auto* company = tree.GetItem(0);
    ASSERT_EQ(company->Count(), 2);  // MAIN and VADIZ
    EXPECT_EQ(company->GetItem(0)->Count(), 1);
    EXPECT_EQ(company->GetItem(1)->Count(), 1);  // V2 only
    ASSERT_TRUE(roles.LoadRolePermissions("0", &tree));
    EXPECT_EQ(tree.GetItem(0)->GetItem(1)->Count(), 2);
    EXPECT_FALSE(roles.LoadRolePermissions("UNKNOWN", &tree));
    EXPECT_EQ(tree.Count(), 0);
}

TEST_F(RoleMgrTest, SavingAnAddedCompanyWritesThreeLevelsAndRemovingDeletesThem) {
    TRolesMgr roles;
    ASSERT_TRUE(roles.AddRole({"R1", "Custom", false}));
    TRolePermissions tree;
    ASSERT_TRUE(roles.LoadRolePermissions("R1", &tree));
    EXPECT_EQ(tree.Count(), 0);

    auto* company = tree.FindOrAddChild("5", true);
    ASSERT_NE(company, nullptr);
    auto* app = company->FindOrAddChild("VADIZ", true);
    app->FindOrAddChild("V1", true);
    company->FindOrAddChild("MAIN", true);
    std::string message;
    ASSERT_TRUE(roles.SaveRolePermissions(&tree, message)) << message;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "4");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP WHERE PRMS_TYPE='20' AND PARENT_DM=?",
                     {static_cast<int64_t>(company->PermitID)}),
              "2");

    ASSERT_TRUE(roles.LoadRolePermissions("R1", &tree));
    ASSERT_EQ(tree.Count(), 1);
    EXPECT_FALSE(tree.GetItem(0)->Complete);
    EXPECT_EQ(tree.GetItem(0)->Count(), 2);

    tree.FindOrAddChild("5", false);
    ASSERT_TRUE(roles.SaveRolePermissions(&tree, message)) << message;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_ROLEPRMS"), "0");
}

TEST_F(RoleMgrTest, CompanyRowWithoutApplicationsLoadsComplete) {
    TRolesMgr roles;
    ASSERT_TRUE(roles.AddRole({"R1", "Custom", false}));
    std::string id;
    roles.AddPermissionNode("R1", "5", id, "10", "0", "5", "Five");
    ASSERT_FALSE(id.empty());
    TRolePermissions tree;
    ASSERT_TRUE(roles.LoadRolePermissions("R1", &tree));
    ASSERT_EQ(tree.Count(), 1);
    EXPECT_TRUE(tree.GetItem(0)->Complete);
}

TEST_F(RoleMgrTest, FailedSaveRollsBackAndNestsTheMessage) {
    TRolesMgr roles;
    ASSERT_TRUE(roles.AddRole({"R1", "Custom", false}));
    TRolePermissions tree;
    ASSERT_TRUE(roles.LoadRolePermissions("R1", &tree));
    auto* company = tree.FindOrAddChild("5", true);
    company->FindOrAddChild("VADIZ", true)->FindOrAddChild("V1", true);
    Exec("CREATE TRIGGER no_functions BEFORE INSERT ON Orvix_PRMSMAP WHEN NEW.PRMS_TYPE='30' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    std::string message;
    EXPECT_FALSE(roles.SaveRolePermissions(&tree, message));
    EXPECT_EQ(message, "权限分配失败：保存[权限分配失败：保存[权限分配失败：保存[V1]信息出错。]信息出错。]信息出错。");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "0");

    // A tree whose role was deleted meanwhile writes nothing.
    ASSERT_TRUE(roles.DeleteRole("R1"));
    EXPECT_FALSE(roles.SaveRolePermissions(&tree, message));
}

}  // namespace
