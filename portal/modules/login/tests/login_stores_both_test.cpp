// The login area's stores on both backends of the portal database (the
// keyed file and a MariaDB server), as one table of cases each: operators
// with an apostrophe and a Chinese name read back field by field, roles
// and departments with such names, a role code two computers computed at
// once, and the function query that names its tables in one spelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "login_test_env.h"
#include "platform/basalt/db_mysql.h"
#include "platform/sqldb/installation_key.h"
#include "portal/modules/login/department_mgr.h"
#include "portal/modules/login/login_unused_funcs.h"
#include "portal/modules/login/operator_info.h"
#include "portal/modules/login/role_mgr.h"
#include "portal/schema/testing/portal_backends.h"

namespace {

using portal_testing::Backend;

// Every test of this class runs once per backend. LoginEnv's own database serves the SQLite run;
// for MySQL, SetUp puts the server's database in its place, and the test bodies stay the same.
class LoginStoresBoth : public logintest::LoginEnv, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        // A fatal assertion inside LoginEnv::SetUp returns from that function only, so the failure
        // has to be asked for here before going on.
        if (HasFatalFailure() || GetParam() == Backend::SQLite) return;
        std::string why;
        bool skipped = false;
        // The server's database takes the connection's name over.
        if (portal_testing::OpenPortalDatabase(Backend::MySQL, dir_.str(), db_, why, skipped)) return;
        // A backend that asks to be skipped is reported as skipped with its reason, while any
        // other failure to open counts as a failed test.
        if (skipped) GTEST_SKIP() << why;
        FAIL() << why;
    }
    // A second connection on the same database, as another computer has.
    void OpenSecondComputer(const std::string& name) {
        std::string err;
        if (GetParam() == Backend::MySQL)
            ASSERT_TRUE(basalt::InitMySQLCon(name, db_.server, err)) << err;
        else {
            // The file is under the key the installation keeps for it.
            std::string key;
            ASSERT_TRUE(sqldb::FindConnectionKey("MainAppCon", dir_.file("Data/portal.db"), "portal-test-key", key));
            ASSERT_TRUE(basalt::InitADOCon(name, dir_.file("Data/portal.db"), key, err)) << err;
        }
    }
    // The record is cleared first so that fields not set here start from a defined state. The name
    // goes into both the account and the person, which the field-by-field test checks separately.
    keelhub::TOperatorInfo NewRecord(const std::string& code, const std::string& name, const std::string& role) {
        keelhub::TOperatorInfo record;
        keelhub::ClearRecord(record);
        record.base.account.Set(code);
        record.base.password.Set(keelhub::AccountPasswordDigest("pw-" + code));
        record.base.accountName.Set(name);
        record.person.name.Set(name);
        record.role.JS_DM.Set(role);
        return record;
    }

    // Filled by SetUp in the MySQL run alone, which is why OpenSecondComputer uses its server
    // settings in that branch only.
    portal_testing::PortalDatabase db_;
};

TEST_P(LoginStoresBoth, OperatorsReadBackFieldByField) {
    // The doubled apostrophe is SQL's way of writing one, so the stored name is the one the first
    // case expects. The other two roles are not inserted here and must already exist.
    Exec("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES('R1', 'Clerk''s role')");
    struct Case {
        const char* code;
        const char* name;
        const char* role;
        const char* roleName;
    } cases[] = {
        {"O'Brien", "Pat O'Brien", "R1", "Clerk's role"},
        {"zhangsan", "张三", "AUDITOR", "审核员"},
        {"lisi", "李四", "BUSINESS", "业务员"},
    };
    keelhub::TOperatorMgr mgr;
    std::string message;
    // All three are stored before any is read back, so a lookup that returned the wrong row would
    // show up.
    for (const auto& c : cases) {
        auto record = NewRecord(c.code, c.name, c.role);
        ASSERT_TRUE(mgr.AddOperator(record, message)) << c.code << ": " << message;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        keelhub::TOperatorInfo read;
        ASSERT_TRUE(mgr.GetOperatorInfo(c.code, read));
        EXPECT_EQ(read.base.account.Get(), c.code);
        EXPECT_EQ(read.base.accountName.Get(), c.name);
        EXPECT_EQ(read.person.name.Get(), c.name);
        EXPECT_EQ(read.role.JS_DM.Get(), c.role);
        EXPECT_EQ(read.role.JS_MC.Get(), c.roleName);
    }
    keelhub::TOperatorInfoList list;
    ASSERT_TRUE(mgr.GetOperatorInfoList(list));
    // Only the operators of this test are counted, since the list may hold others. A total of 3
    // also rules out an operator listed twice, which would give 4.
    int found = 0;
    for (const auto& r : list)
        for (const auto& c : cases)
            if (r.base.account.Get() == c.code) ++found;
    EXPECT_EQ(found, 3);
    // A changed role is the one row of the operator.
    auto record = NewRecord("O'Brien", "Pat O'Brien", "AUDITOR");
    // The stored operator is loaded over the record, so the save below starts from what the
    // database holds and changes the role alone.
    ASSERT_TRUE(mgr.GetOperatorInfo("O'Brien", record));
    record.role.JS_DM.Set("AUDITOR");
    ASSERT_TRUE(mgr.SaveOperator(record, {}, false, message)) << message;
    // A save that inserted a second role row instead of replacing the first would give 2 here.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYROLE WHERE CZY_DM=?", {std::string("O'Brien")}), "1");
    EXPECT_EQ(Scalar("SELECT JS_DM FROM Orvix_CZYROLE WHERE CZY_DM=?", {std::string("O'Brien")}), "AUDITOR");
    ASSERT_TRUE(mgr.DelOperator("lisi", {}, message)) << message;
    // Deleting an operator must take its role row along, or a later operator with the same code
    // would inherit the role.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYROLE WHERE CZY_DM=?", {std::string("lisi")}), "0");
}

TEST_P(LoginStoresBoth, RolesAndDepartmentsKeepTheirNames) {
    keelhub::TRolesMgr roles;
    for (const auto& [code, name] : std::vector<std::pair<std::string, std::string>>{
             {"GW00001", "O'Brien's team"}, {"GW00002", "审核组"}}) {
        ASSERT_TRUE(roles.AddRole({code, name, false})) << code;
        EXPECT_TRUE(roles.RoleNameExists(name));
    }
    EXPECT_FALSE(roles.AddRole({"GW00001", "again", false})) << "a code is taken once";
    // The role is found by its code and given the new name. The apostrophe next to Chinese text
    // tries the quoting of the update as well as that of the insert.
    ASSERT_TRUE(roles.RenameRole({"GW00002", "审核组'乙", false}));
    keelhub::TRoleList list;
    ASSERT_TRUE(roles.GetRoleList(list));
    // Three roles exist before this test adds two, so the new ones stand at positions 3 and 4. A
    // role added to the initial data would shift these numbers.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[3].name, "O'Brien's team");
    EXPECT_EQ(list[4].name, "审核组'乙");
    ASSERT_TRUE(roles.DeleteRole("GW00001"));
    EXPECT_FALSE(roles.RoleCodeExists("GW00001"));

    keelhub::TDepartmentMgr departments;
    ASSERT_TRUE(departments.AddDepartment({"D1", "O'Brien's desk"}));
    ASSERT_TRUE(departments.AddDepartment({"D2", "财务部"}));
    ASSERT_TRUE(departments.ChangeDepartmentName({"D2", "财务'部"}));
    EXPECT_TRUE(departments.DepartmentNameExists("财务'部"));
    EXPECT_TRUE(departments.DepartmentNameExists("O'Brien's desk"));
    ASSERT_TRUE(departments.DeleteDepartment("D1"));
    EXPECT_FALSE(departments.DepartmentCodeExists("D1"));
}

TEST_P(LoginStoresBoth, TwoComputersAddingARoleAtOnceGetTwoCodes) {
    OpenSecondComputer("OtherComputer");
    // The code of the largest one plus one, as the role dialog makes it.
    auto next = [](const keelhub::TRoleList& list) {
        int top = 0;
        for (const auto& r : list)
            if (r.code.rfind("GW", 0) == 0) top = std::max(top, std::stoi(r.code.substr(2)));
        char buf[16];
        std::snprintf(buf, sizeof buf, "GW%05d", top + 1);
        return std::string(buf);
    };
    bool interfered = false;
    // Plays the rival inside the callback that picks the code, the one moment between the reading
    // of the list and the insert. It does so once: the first try collides on GW00001, and the
    // second sees that row in a fresh list and returns GW00002.
    auto racing = [&](const keelhub::TRoleList& list) {
        std::string code = next(list);
        if (!interfered) {
            // The other computer stores the same code between our reading
            // of the list and our insert.
            interfered = true;
            std::string err;
            auto other = basalt::GetDBConnection("OtherComputer", err)->CreateCommand();
            EXPECT_TRUE(other->Execute("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES(?, ?)", {code, std::string("别处")}))
                << other->LastError();
        }
        return code;
    };
    keelhub::TRolesMgr roles;
    std::string code;
    ASSERT_TRUE(roles.AddRoleWithNewCode("本机", racing, code));
    EXPECT_EQ(code, "GW00002");
    EXPECT_EQ(Scalar("SELECT JS_MC FROM Orvix_ROLES WHERE JS_DM = 'GW00001'"), "别处");
    EXPECT_EQ(Scalar("SELECT JS_MC FROM Orvix_ROLES WHERE JS_DM = 'GW00002'"), "本机");
    // A code taken at every try (by roles of names of their own) gives up
    // after five, with nothing added.
    auto alwaysTaken = [&](const keelhub::TRoleList& list) {
        std::string taken = next(list), err;
        // The rival takes the code at each call, so every try collides. Starting after GW00002,
        // the five tries use up GW00003 to GW00007.
        basalt::GetDBConnection("OtherComputer", err)
            ->CreateCommand()
            ->Execute("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES(?, ?)", {taken, "别处" + taken});
        return taken;
    };
    EXPECT_FALSE(roles.AddRoleWithNewCode("本机乙", alwaysTaken, code));
    // The variable still held GW00002 from the first part, so this shows that giving up clears it.
    EXPECT_TRUE(code.empty());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_ROLES WHERE JS_MC = '本机乙'"), "0");
    // One row from the first race plus five from the failed tries. The pattern also matches the
    // bare name of the first row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_ROLES WHERE JS_MC LIKE '别处%'"), "6");
}

TEST_P(LoginStoresBoth, TheRolesFunctionQueryRunsWithItsTablesSpelledOnce) {
    Exec("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES('GW00001', 'Team')");
    Exec("INSERT INTO Orvix_CZYROLE(CZY_DM, JS_DM) VALUES('op', 'GW00001')");
    // The three rows form a chain through PARENT_DM: 1 is the root, 2 hangs below 1 and 3 below 2.
    // The role is granted the root alone.
    Exec("INSERT INTO Orvix_PRMSMAP(PRMS_DM, DYDM, PARENT_DM, PRMS_TYPE) VALUES(1, 'Q1', 0, '10'), "
         "(2, 'APP', 1, '20'), (3, 'F-1', 2, '30')");
    Exec("INSERT INTO Orvix_ROLEPRMS(JS_DM, PRMS_DM) VALUES('GW00001', 1)");
    std::set<std::string> scope;
    // SQLite ignores case in table names, but a MariaDB server can treat two spellings as two
    // tables, so the MySQL run is the one that would expose a mixed spelling in this query.
    ASSERT_TRUE(keelhub::GetCurJSInnerFuncodes("op", "Q1", scope));
    EXPECT_EQ(scope.size(), 1u);
    EXPECT_EQ(keelhub::GetJSName("GW00001"), "Team");
}

// Without this instantiation the TEST_P bodies would not run. A new test of the class gets both
// backends from here with no further entry.
INSTANTIATE_TEST_SUITE_P(Both, LoginStoresBoth, portal_testing::BothBackends(), portal_testing::BackendName);

}  // namespace
