// Test fixture of the departments and person categories: a copy of the
// laid-out installation started through its service library with
// Globevault, a new keyed database as the portal's connection, and a
// current withholding agent that a test may switch. Header-only.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/basalt/config.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace sidetest {

// Starts the services from a scratch copy of the installation and connects them to an empty
// database that has the full schema. Tests reach that database in two ways: through the services,
// using the connection registered with the host, and directly through Exec and Scalar on conn_.
// SetUp leaves agent 7 current.
class SideTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = svctest::CopyInstallationForGlobalServices(dir.path() / "inst");
        std::filesystem::create_directories(root_ + "DKDJ/UserData");
        svctest::StartGlobalServicesFrom(root_);
        {
            // The inner block closes this handle once the schema is applied, before the mechanism
            // below opens the same file with the same key.
            sqldb::Database db(dir.file("dkdj.db"), "k");
            dkdj_schema::Apply(db);
        }
        conn_ = dormath::NewMechanism("VADIZMainCon", dir.file("dkdj.db"), "k", false);
        auto hub = globalvars::GetGlobalVars();
        svc::QueryIntf<tollbury::IHostConnections>(hub->GetPlatformManager())
            ->SetConnection("VADIZMainCon", svc::WrapDBMechanism(conn_).get());
        // Confirms that the hub finds the connection registered just above.
        ASSERT_TRUE(hub->GetDKDJConnection());
        SetAgent(7, "91310000MA1TEST07");
    }
    // Drops the fixture's connection while the service library is still loaded.
    void TearDown() override {
        conn_ = {};
        svcbase::UnloadTollbury();
    }
    void SetAgent(int id, const std::string& code) {
        auto hub = globalvars::GetGlobalVars();
        auto agent = hub->NewKjywrInfo();
        agent->SetKJYWRID(id);
        agent->SetKJYWRBM(code);
        hub->SetKjywrInfo(agent.get());
    }
    // A failed statement is reported with the database's error but ends only this helper; the test
    // body carries on.
    void Exec(const std::string& sql, dormath::Params params = {}) {
        ASSERT_TRUE(conn_->NewCommand()->ExecSQL(sql, std::move(params))) << conn_->GetLastError();
    }
    std::string Scalar(const std::string& sql, dormath::Params params = {}) {
        auto q = conn_->NewQuery();
        EXPECT_TRUE(q->OpenSQL(sql, std::move(params))) << q->GetLastError();
        // Keeps a missing row apart from a NULL value, which comes back as "<null>".
        if (q->Eof()) return "<none>";
        auto v = q->GetFields()->GetField(0);
        return v->IsNull() ? "<null>" : v->AsString();
    }

    // Declared first and so destroyed last, after conn_.
    testkit::ScratchDir dir;
    std::string root_;
    dormath::Ref<dormath::IDBMechanism> conn_;
};

}  // namespace sidetest
