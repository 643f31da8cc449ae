// Roles and their stored permissions: the role list, loading the built-in
// and custom trees, and saving an edited tree in one transaction.
#include <gtest/gtest.h>

#include "login_test_env.h"
#include "portal/modules/login/permit_tree.h"
#include "portal/modules/login/role_mgr.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/window.h"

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
        // The role lists are chosen so that counts differ by role: AUDITOR matches M1 and V2,
        // BUSINESS matches V1 alone, and SYSTEM matches M1 alone.
        main.functions = {{"M1", "Main one", "SYSTEM,AUDITOR"}};
        basalt::SetMainFrameInfo(std::move(main));
        basalt::SubAppInfo vadiz;
        vadiz.appCode = "VADIZ";
        vadiz.appName = "扣缴";
        vadiz.productCode = "P-VADIZ";
        vadiz.functions = {{"V1", "Declare", "BUSINESS"}, {"V2", "Audit", "AUDITOR"}};
        basalt::RegisterSubAppInfo(std::move(vadiz));
        // The QYID of this row is the "5" that the tests below pass as the company's code.
        Exec("INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC) VALUES(5, '915000005', 'Five')");
    }
};

TEST_F(RoleMgrTest, RoleListShowsBuiltInsFirstAndKeepsApostrophes) {
    TRolesMgr roles;
    keelhub::TRoleList list;
    ASSERT_TRUE(roles.GetRoleList(list));
    // No role has been stored yet, so these three are the built-in ones. Stored roles follow them,
    // which is why the two added below are read at indexes 3 and 4.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].code, "SYSTEM");
    EXPECT_EQ(list[2].code, "AUDITOR");

    ASSERT_TRUE(roles.AddRole({"R'1", "Manager's", false}));
    // A name of blanks alone is accepted, and the list shows it as "——".
    ASSERT_TRUE(roles.AddRole({"R2", "  ", false}));
    EXPECT_TRUE(roles.RoleNameExists("Manager's"));
    ASSERT_TRUE(roles.GetRoleList(list));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[3].code, "R'1");
    EXPECT_EQ(list[3].name, "Manager's");
    EXPECT_EQ(list[4].name, "——");
    // The apostrophe stands in both the code that finds the role and the new name. Either one
    // would end the literal early in a statement joined from plain text.
    ASSERT_TRUE(roles.RenameRole({"R'1", "O'Brien's", false}));
    EXPECT_TRUE(roles.RoleNameExists("O'Brien's"));
    EXPECT_TRUE(roles.DeleteRole("R'1"));
    // The first delete took the role away, so a second one finds nothing and must answer false and
    // not report success.
    EXPECT_FALSE(roles.DeleteRole("R'1"));
}

TEST_F(RoleMgrTest, BuiltInTreesTakeFunctionsByRole) {
    // The tax number is the one of the fixture's company 5, and the loaded tree is expected to
    // hold a single company.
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
    // The same tree object is loaded again on purpose. Role "0" takes both V1 and V2 where AUDITOR
    // got V2 alone, and the failed load after it must leave the tree empty and not with the
    // company of this load.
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
    // The selection now holds one company, two applications and one function, which makes the 4
    // rows counted after the save.
    company->FindOrAddChild("MAIN", true);
    std::string message;
    ASSERT_TRUE(roles.SaveRolePermissions(&tree, message)) << message;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "4");
    // The company was new, so its PermitID has to come from the save itself. Finding the two
    // application rows (type 20) under that id shows that it was stored, written back to the node
    // and handed down to the children.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP WHERE PRMS_TYPE='20' AND PARENT_DM=?",
                     {static_cast<int64_t>(company->PermitID)}),
              "2");

    // The reload swaps the nodes added in memory for ones read from the tables. A node still
    // marked kStateAdded would not turn to kStateRemoved when unselected, so the removal below
    // needs a loaded one.
    ASSERT_TRUE(roles.LoadRolePermissions("R1", &tree));
    ASSERT_EQ(tree.Count(), 1);
    // Complete is false here because application rows are stored under the company. A company row
    // that stands alone loads as true.
    EXPECT_FALSE(tree.GetItem(0)->Complete);
    EXPECT_EQ(tree.GetItem(0)->Count(), 2);

    tree.FindOrAddChild("5", false);
    ASSERT_TRUE(roles.SaveRolePermissions(&tree, message)) << message;
    // Only the company was unselected, yet all 4 rows must go, and the role's links in
    // Orvix_ROLEPRMS with them. Otherwise applications and functions would stay behind under a
    // parent id that no longer exists.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_ROLEPRMS"), "0");
}

TEST_F(RoleMgrTest, CompanyRowWithoutApplicationsLoadsComplete) {
    TRolesMgr roles;
    ASSERT_TRUE(roles.AddRole({"R1", "Custom", false}));
    std::string id;
    // The new row's id comes back through the third argument, and an empty one means that nothing
    // was stored. Type "10" with parent "0" is a company at the top level, and no type 20 rows are
    // put under it.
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
    // The trigger refuses function rows (type 30) alone, so the company and application rows are
    // written before the failure. The count of 0 below therefore shows a rollback and not a save
    // that stopped before its first insert.
    Exec("CREATE TRIGGER no_functions BEFORE INSERT ON Orvix_PRMSMAP WHEN NEW.PRMS_TYPE='30' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    std::string message;
    EXPECT_FALSE(roles.SaveRolePermissions(&tree, message));
    // Each level wraps the message of the level below, so the text nests three times, for
    // function, application and company. The code of the failed function, V1, stands innermost.
    EXPECT_EQ(message, "权限分配失败：保存[权限分配失败：保存[权限分配失败：保存[V1]信息出错。]信息出错。]信息出错。");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "0");

    // A tree whose role was deleted meanwhile writes nothing.
    ASSERT_TRUE(roles.DeleteRole("R1"));
    EXPECT_FALSE(roles.SaveRolePermissions(&tree, message));
}

TEST_F(RoleMgrTest, LoadsOfManyCompaniesShowTheSplashAndKeepTheWindowResponsive) {
    TRolesMgr roles;
    ASSERT_TRUE(roles.AddRole({"R1", "Custom", false}));
    ASSERT_TRUE(roles.AddRole({"R2", "Small", false}));
    // 1,001 companies granted to R1, each with one application row.
    Exec("WITH RECURSIVE n(x) AS (SELECT 100 UNION ALL SELECT x + 1 FROM n WHERE x < 1100) "
         "INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC) SELECT x, 'S' || x, 'C' || x FROM n");
    // The numbers run from 100 to 1100 inclusive, which gives 1,001 companies. Starting at 100
    // keeps them apart from the fixture's company 5, which this filter leaves out.
    Exec("INSERT INTO Orvix_PRMSMAP(DYDM, DYMC, PARENT_DM, PRMS_TYPE, KZDM) "
         "SELECT QYID, QYMC, 0, '10', QYID FROM Orvix_QYKZXX WHERE QYID >= 100");
    Exec("INSERT INTO Orvix_ROLEPRMS(JS_DM, PRMS_DM) SELECT 'R1', PRMS_DM FROM Orvix_PRMSMAP WHERE PRMS_TYPE='10'");
    // Each application row takes its company's PRMS_DM as parent, so the company rows must be
    // stored first. The type 10 filter keeps the new type 20 rows out of the selection although
    // both live in one table.
    Exec("INSERT INTO Orvix_PRMSMAP(DYDM, DYMC, PARENT_DM, PRMS_TYPE, KZDM) "
         "SELECT 'VADIZ', '扣缴', PRMS_DM, '20', 0 FROM Orvix_PRMSMAP WHERE PRMS_TYPE='10'");
    std::string small;
    roles.AddPermissionNode("R2", "5", small, "10", "0", "5", "Five");
    ASSERT_FALSE(small.empty());

    std::vector<std::string> splash;
    int pumps = 0;
    // Both hooks write into one list, so the comparison below checks their order as well: the
    // status text first, then the close.
    basalt::SetSplashHooks({[&](const std::string& text) { splash.push_back("status|" + text); },
                            [&] { splash.push_back("close"); }});
    winsys::SetPendingEventsHook([&] { ++pumps; });
    TRolePermissions tree;
    const bool loaded = roles.LoadRolePermissions("R1", &tree);
    const int bigPumps = pumps;
    const std::vector<std::string> bigSplash = splash;
    pumps = 0;
    splash.clear();
    TRolePermissions smallTree;
    const bool smallLoaded = roles.LoadRolePermissions("R2", &smallTree);
    // The hooks are global and hold references to splash and pumps. They are removed before the
    // first ASSERT, because a failing ASSERT leaves the function at once and a later test would
    // then call into locals that are gone.
    basalt::SetSplashHooks({});
    winsys::SetPendingEventsHook({});

    ASSERT_TRUE(loaded);
    ASSERT_EQ(tree.Count(), 1001);
    EXPECT_EQ(tree.GetItem(1000)->Count(), 1);
    EXPECT_EQ(bigSplash, (std::vector<std::string>{"status|正在加载数据，请稍候 ...", "close"}));
    // 1,001 companies and 1,001 applications, one under each, make 2,002 calls.
    EXPECT_EQ(bigPumps, 2002);  // after each company and each application
    ASSERT_TRUE(smallLoaded);
    EXPECT_EQ(smallTree.Count(), 1);
    // A load of one company must show no splash and pump no events. Both recorders were reset
    // after the big load, so anything found here comes from the small one.
    EXPECT_TRUE(splash.empty());
    EXPECT_EQ(pumps, 0);
}

}  // namespace
