// Roles in the administration: the code a new role gets, and a deleted
// role's permissions going with it, so that the freed code starts empty.
#include <gtest/gtest.h>

#include "portal/modules/admin/role_dialog.h"
#include "portal/modules/login/permit_tree.h"
#include "portal/modules/login/tests/login_test_env.h"

namespace {

using keelhub::TRolePermissions;
using keelhub::TRolesMgr;

class AdminRolesTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        basalt::SubAppInfo vadiz;
        vadiz.appCode = "VADIZ";
        vadiz.appName = "扣缴";
        vadiz.functions = {{"V1", "Declare", "BUSINESS"}, {"V2", "Audit", "AUDITOR"}};
        basalt::RegisterSubAppInfo(std::move(vadiz));
        Exec("INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC) VALUES(5, '915000005', 'Five')");
    }
    // Grants the role company 5 with function V1 of VADIZ.
    void Grant(const std::string& role) {
        TRolesMgr roles;
        TRolePermissions tree;
        ASSERT_TRUE(roles.LoadRolePermissions(role, &tree));
        tree.FindOrAddChild("5", true)->FindOrAddChild("VADIZ", true)->FindOrAddChild("V1", true);
        std::string message;
        ASSERT_TRUE(roles.SaveRolePermissions(&tree, message)) << message;
    }
};

TEST(NewRoleCode, TakesTheFirstFreeNumberIgnoringCase) {
    EXPECT_EQ(keelhub::NewRoleCode({}), "GW00001");
    EXPECT_EQ(keelhub::NewRoleCode({{"GW00001", "a"}, {"gw00003", "c"}}), "GW00002");
    EXPECT_EQ(keelhub::NewRoleCode({{"gw00001", "a"}, {"GW00002", "b"}}), "GW00003");
}

// GW00002 between GW00001 and GW00003 is deleted with its permissions; the
// next role takes the freed code and starts with no permissions at all.
TEST_F(AdminRolesTest, DeletedRoleTakesItsPermissionsAlongSoTheFreedCodeStartsEmpty) {
    TRolesMgr roles;
    for (const char* code : {"GW00001", "GW00002", "GW00003"}) {
        ASSERT_TRUE(roles.AddRole({code, std::string("Role ") + code, false}));
        Grant(code);
    }
    ASSERT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "9");
    ASSERT_TRUE(roles.DeleteRole("GW00002"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "6");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_ROLEPRMS WHERE JS_DM='GW00002'"), "0");

    keelhub::TRoleList list;
    ASSERT_TRUE(roles.GetRoleList(list));
    const std::string code = keelhub::NewRoleCode(list);
    ASSERT_EQ(code, "GW00002");
    ASSERT_TRUE(roles.AddRole({code, "New role", false}));
    TRolePermissions tree;
    ASSERT_TRUE(roles.LoadRolePermissions(code, &tree));
    EXPECT_EQ(tree.Count(), 0);
    // The other roles keep theirs.
    ASSERT_TRUE(roles.LoadRolePermissions("GW00003", &tree));
    ASSERT_EQ(tree.Count(), 1);
    EXPECT_EQ(tree.GetItem(0)->GetItem(0)->Count(), 1);
}

// A failing step leaves the role and every row it had.
TEST_F(AdminRolesTest, FailedRoleDeletionKeepsTheRoleAndItsPermissions) {
    TRolesMgr roles;
    ASSERT_TRUE(roles.AddRole({"GW00001", "One", false}));
    Grant("GW00001");
    Exec("CREATE TRIGGER keep_roles BEFORE DELETE ON Orvix_ROLES BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(roles.DeleteRole("GW00001"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "3");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_ROLEPRMS WHERE JS_DM='GW00001'"), "1");
    EXPECT_TRUE(roles.RoleCodeExists("GW00001"));
}

}  // namespace
