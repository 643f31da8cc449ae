// Test fixture of the taxpayer services: a copy of the laid-out
// installation started with Globevault, a new keyed database with the one
// schema handed over as the withholding connection, a current withholding
// agent and income month, and helpers to run statements and read the
// library's log. Header-only, for the module's tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "platform/basalt/config.h"
#include "platform/basalt/process_data.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/log.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_dao.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace payertest {

class PayerDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "");
        root_ = svctest::CopyInstallationForGlobalServices(dir.path() / "inst");
        std::filesystem::create_directories(root_ + "DKDJ/UserData");
        ASSERT_TRUE(svcbase::LoadTollbury(root_ + "DKDJ/Tollbury.so"));
        factory_ = svcbase::GetServiceFactory();
        ASSERT_TRUE(factory_->Initialize(root_ + "DKDJ/", "[Services]\nModule=GSCORE\\Globevault.dll\n", nullptr))
            << factory_->GetLastErrorMsg();
        {
            sqldb::Database db(dir.file("dkdj.db"), "k");
            dkdj_schema::Apply(db);
        }
        conn_ = dormath::NewMechanism("VADIZMainCon", dir.file("dkdj.db"), "k", false);
        auto hub = globalvars::GetGlobalVars();
        svc::QueryIntf<tollbury::IHostConnections>(hub->GetPlatformManager())
            ->SetConnection("VADIZMainCon", svc::WrapDBMechanism(conn_).get());
        ASSERT_TRUE(hub->GetDKDJConnection());
        hub->GetSysConfig()->GetPayType();   // makes the settings store setters write to
        SetAgent(7, "91310000MA1TEST07");
        SetMonth("202305");
        payerforge::FreeNsrDAO();   // a fresh data-access object on this connection
    }
    void TearDown() override {
        payerforge::FreeNsrDAO();
        conn_ = {};
        factory_.reset();
        svcbase::UnloadTollbury();
    }
    // Makes a new current agent of that id and code.
    svc::Ref<svc::IKjywrInfo> SetAgent(int id, const std::string& code) {
        auto hub = globalvars::GetGlobalVars();
        auto agent = hub->NewKjywrInfo();
        agent->SetKJYWRID(id);
        agent->SetKJYWRBM(code);
        hub->SetKjywrInfo(agent.get());
        return agent;
    }
    // The current income month.
    void SetMonth(const std::string& month) { globalvars::GetSBInfo()->SetSDYF(month); }
    std::string ConfigsPath() { return globalvars::GetSubAppInfo()->GetConfigsPath(); }

    // Runs a statement on the test's own connection.
    void Exec(const std::string& sql, dormath::Params params = {}) {
        ASSERT_TRUE(conn_->NewCommand()->ExecSQL(sql, std::move(params))) << conn_->GetLastError();
    }
    // The first column of the first row as text; "<none>" without a row.
    std::string Scalar(const std::string& sql, dormath::Params params = {}) {
        auto q = conn_->NewQuery();
        EXPECT_TRUE(q->OpenSQL(sql, std::move(params))) << q->GetLastError();
        if (q->Eof()) return "<none>";
        auto v = q->GetFields()->GetField(0);
        return v->IsNull() ? "<null>" : v->AsString();
    }

    testkit::ScratchDir dir;
    std::string root_;
    svc::Ref<svc::IServiceFactory> factory_;
    dormath::Ref<dormath::IDBMechanism> conn_;
};

}  // namespace payertest
