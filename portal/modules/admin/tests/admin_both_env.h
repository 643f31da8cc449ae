// Shared pieces of the administration's tests: the login area's fixture with
// "MainAppCon" moved to a database of the tests' private MariaDB server for
// the MySQL cases (skipped where the server cannot run), and the function
// tree of the main frame and one sub-application that the privilege tests
// assign from.
#pragma once
#include <gtest/gtest.h>

#include "platform/basalt/frame.h"
#include "portal/modules/login/tests/login_test_env.h"
#include "portal/schema/testing/portal_backends.h"

namespace admintest {

class AdminBothEnv : public logintest::LoginEnv, public ::testing::WithParamInterface<portal_testing::Backend> {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        portal_testing::FailOnStatementTextErrors();
        if (HasFatalFailure() || GetParam() == portal_testing::Backend::SQLite) return;
        std::string why;
        bool skipped = false;
        // The server's database takes the connection's name over.
        if (portal_testing::OpenPortalDatabase(portal_testing::Backend::MySQL, dir_.str(), db_, why, skipped)) return;
        if (skipped) GTEST_SKIP() << why;
        FAIL() << why;
    }
    portal_testing::PortalDatabase db_;
};

// The main frame with the user management and the system log, and the
// sub-application VADIZ with V1 (business role) and V2 (business, audit).
inline void RegisterPrivilegeApps() {
    basalt::SubAppInfo main;
    main.appCode = "MAIN";
    main.appName = "门户";
    main.functions = {{"01003-01-07-00-00", "用户管理", "SYSTEM"}, {"01003-01-20-00-00", "系统日志", ""}};
    basalt::SetMainFrameInfo(std::move(main));
    basalt::SubAppInfo vadiz;
    vadiz.appCode = "VADIZ";
    vadiz.appName = "扣缴";
    vadiz.functions = {{"V1", "申报", "BUSINESS"}, {"V2", "查询", "BUSINESS,AUDITOR"}};
    basalt::RegisterSubAppInfo(std::move(vadiz));
}

}  // namespace admintest
