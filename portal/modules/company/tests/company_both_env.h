// The company core's fixture on both backends of the portal database: the
// scratch installation of company_test_env.h with "MainAppCon" moved to a
// database of the tests' private MariaDB server for the MySQL cases
// (skipped where the server cannot run), a way to make a table refuse every
// change, and the check that no transaction was left open.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "portal/modules/company/tests/company_test_env.h"
#include "portal/schema/testing/portal_backends.h"

namespace companytest {

class CompanyBothEnv : public CompanyEnv, public ::testing::WithParamInterface<portal_testing::Backend> {
protected:
    void SetUp() override {
        CompanyEnv::SetUp();
        portal_testing::FailOnStatementTextErrors();
        if (HasFatalFailure() || GetParam() == portal_testing::Backend::SQLite) return;
        std::string why;
        bool skipped = false;
        portal_testing::PortalDatabase db;
        if (portal_testing::OpenPortalDatabase(portal_testing::Backend::MySQL, dir_.str(), db, why, skipped)) return;
        if (skipped) GTEST_SKIP() << why;
        FAIL() << why;
    }
    // Every later change of the table's rows fails with "locked" (trigger
    // refuse_u).
    void LockTable(const std::string& table) {
        if (GetParam() == portal_testing::Backend::MySQL)
            Exec("CREATE TRIGGER refuse_u BEFORE UPDATE ON " + table +
                 " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'locked'");
        else
            Exec("CREATE TRIGGER refuse_u BEFORE UPDATE ON " + table + " BEGIN SELECT RAISE(ABORT, 'locked'); END");
    }
    void ExpectNoOpenTransaction() {
        std::string err;
        EXPECT_TRUE(basalt::DBBeginTrans("MainAppCon", err)) << err;
        basalt::DBRollbackTrans("MainAppCon", err);
    }
};

}  // namespace companytest
