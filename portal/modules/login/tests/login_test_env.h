// Shared fixture of the login area's tests: a scratch installation with the
// account component beside the program, its account database, a keyed
// portal database with the portal schema as "MainAppCon", and value bags of
// the test's own.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/login/session.h"
#include "portal/schema/portal_schema.h"

namespace logintest {

// Gives each test a fresh installation in a scratch directory, with its own account store and an
// open portal database that already has its tables. SetUp first redirects the process-wide state
// (install root, application registry, named connections, value bags) and only then opens the
// database; TearDown undoes this so that the next test starts clean. Exec and Scalar reach the
// database by connection name, as the code under test can. AddOperator goes through the account
// component for the account and through Exec for the portal rows.
class LoginEnv : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str() + "/");
        // This overload throws when the link cannot be made, so a test never runs on without the
        // account component.
        std::filesystem::create_symlink(QUORLIN_MODULE, dir_.file("Quorlin.so"));
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        // Connections are kept by name, so one left by an earlier test must be closed before the
        // same name is opened on this test's file.
        basalt::CloseAllDBConn();
        basalt::SetAppVerTypeCode("10");
        basalt::SetUserInfoVO(&user_);
        basalt::SetCompanyInfoVO(&company_);
        basalt::SetMainFrameDataVO(&frame_);
        winsys::ForceDirectories(dir_.file("Data"));
        std::string err;
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(basalt::InitADOCon("MainAppCon", dir_.file("Data/portal.db"), "portal-test-key", err, true)) << err;
        ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
        keelhub::ReleaseOrvixAccountImp();
        keelhub::ClearAutoLoginGrants();
    }
    void TearDown() override {
        keelhub::ReleaseOrvixAccountImp();
        keelhub::SetOnlineLoginRunner(nullptr);
        basalt::CloseAllDBConn();
        // The bags are members of this fixture, so the global pointers must be dropped before the
        // fixture is destroyed.
        basalt::SetUserInfoVO(nullptr);
        basalt::SetCompanyInfoVO(nullptr);
        basalt::SetMainFrameDataVO(nullptr);
        basalt::ClearSubAppInfos();
        basalt::SetAppVerTypeCode("");
        winsys::SetInstallRoot(oldRoot_);
    }

    // A failed assertion leaves only this helper; the calling test is marked as failed but goes
    // on.
    void Exec(const std::string& sql, const std::vector<sqldb::Value>& params = {}) {
        std::string err;
        auto con = basalt::GetDBConnection("MainAppCon", err);
        ASSERT_TRUE(con) << err;
        auto cmd = con->CreateCommand();
        ASSERT_TRUE(cmd->Execute(sql, params)) << sql << ": " << cmd->LastError();
    }
    // Failures come back as marker texts, so a comparison with "1" fails and shows the reason.
    std::string Scalar(const std::string& sql, const std::vector<sqldb::Value>& params = {}) {
        std::string err;
        auto con = basalt::GetDBConnection("MainAppCon", err);
        if (!con) return "<no connection>";
        auto q = con->CreateQuery();
        if (!q->Open(sql, params)) return "<error " + q->LastError() + ">";
        if (q->Eof()) return "<no row>";
        return q->Field(0)->AsString();
    }

    // An operator in both stores: account, person, role row and local row.
    void AddOperator(const std::string& code, const std::string& password, const std::string& role,
                     const std::string& name = {}) {
        std::string params = portal::SetFuncParamsValue("", "account", code);
        params = portal::SetFuncParamsValue(params, "password", keelhub::AccountPasswordDigest(password));
        params = portal::SetFuncParamsValue(params, "accountName", name);
        ASSERT_EQ(keelhub::GetOrvixAccountImp()->AddAccount(params), 0) << params;
        Exec("INSERT INTO Orvix_CZYROLE(CZY_DM, JS_DM) VALUES(?,?)", {code, role});
        Exec("INSERT INTO Orvix_CZYKZXX(CZY_DM, SFXZSJ) VALUES(?, '0')", {code});
    }

    testkit::ScratchDir dir_;
    std::string oldRoot_;
    portal::TDataVO user_, company_, frame_;
};

}  // namespace logintest
