// Test fixture of the stock-option and annuity items: a copy of the laid-out
// installation started with Globevault (dictionaries, base functions), a new
// keyed database with the one schema as the withholding connection, a
// current withholding agent and income month. Header-only.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "platform/basalt/process_data.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace stockanntest {

class StockAnnuityTest : public ::testing::Test {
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
        auto agent = hub->NewKjywrInfo();
        agent->SetKJYWRID(7);
        agent->SetKJYWRBM("91310000MA1TEST07");
        hub->SetKjywrInfo(agent.get());
        SetMonth("201812");
    }
    void TearDown() override {
        conn_ = {};
        factory_.reset();
        svcbase::UnloadTollbury();
    }
    void SetMonth(const std::string& month) { globalvars::GetSBInfo()->SetSDYF(month); }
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

inline winsys::Currency Money(const char* text) { return winsys::Currency::ParseOr(text); }

}  // namespace stockanntest
