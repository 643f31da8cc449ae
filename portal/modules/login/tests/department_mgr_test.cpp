// Departments and the operator list's filter.
#include <gtest/gtest.h>

#include "login_test_env.h"
#include "portal/modules/login/department_mgr.h"
#include "portal/modules/login/operator_list.h"

namespace {

class DepartmentTest : public logintest::LoginEnv {};

TEST_F(DepartmentTest, ApostrophesAreStoredAndUnknownCodesAreNotDeleted) {
    keelhub::TDepartmentMgr mgr;
    ASSERT_TRUE(mgr.AddDepartment({"D'1", "Smith's office"}));
    EXPECT_TRUE(mgr.DepartmentCodeExists("D'1"));
    EXPECT_TRUE(mgr.DepartmentNameExists("Smith's office"));
    ASSERT_TRUE(mgr.ChangeDepartmentName({"D'1", "O'Brien's office"}));
    EXPECT_EQ(Scalar("SELECT BM_MC FROM Orvix_BMXX WHERE BM_DM=?", {std::string("D'1")}), "O'Brien's office");
    Exec("INSERT INTO Orvix_CZYKZXX(CZY_DM, BM_DM) VALUES('clerk', ?)", {std::string("D'1")});
    EXPECT_TRUE(mgr.DepartmentInUse("D'1"));
    EXPECT_FALSE(mgr.DeleteDepartment("D9"));
    EXPECT_TRUE(mgr.DeleteDepartment("D'1"));
    EXPECT_FALSE(mgr.DepartmentCodeExists("D'1"));
    EXPECT_EQ(mgr.LoadOrganisations(), 0);
}

TEST_F(DepartmentTest, OperatorListDropsDisabledAndFiltersCaseInsensitively) {
    AddOperator("Admin2", "pw", "BUSINESS", "Second");
    AddOperator("gone", "pw", "BUSINESS");
    std::string params = "account=gone;";
    ASSERT_EQ(keelhub::GetOrvixAccountImp()->LogOutAccount(params), 0);
    keelhub::TOperatorListMgr list("", true, true);
    ASSERT_EQ(list.Records().size(), 2u);  // admin and Admin2
    std::vector<keelhub::TOperatorInfo*> found;
    ASSERT_TRUE(list.Filter(found, "", ""));
    EXPECT_EQ(found.size(), 2u);
    ASSERT_TRUE(list.Filter(found, " ad ", ""));
    EXPECT_EQ(found.size(), 2u);
    ASSERT_TRUE(list.Filter(found, "ad", "sec"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->base.account.Get(), "Admin2");
    keelhub::TOperatorListMgr withoutSystem("", true, false);
    ASSERT_EQ(withoutSystem.Records().size(), 1u);
    list.Remove("ADMIN2");
    EXPECT_EQ(list.Records().size(), 1u);
}

}  // namespace
