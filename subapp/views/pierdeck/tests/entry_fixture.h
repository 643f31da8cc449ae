// Test fixture of the entry module's in-process tests: a copy of the
// installation whose service library starts from the shipped service
// configuration, messages caught, and, once StartServices runs, a fresh
// withholding database handed over as the portal's connection with company
// 7 current, and the scripted platform manager and user interface.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/kjywr_info.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/views/pierdeck/pierdeck_entry.h"

namespace pierdecktest {

constexpr int kCompany = 7;
constexpr char kCompanyCode[] = "91310000MA1TEST07";

class EntryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "");
        const fs::path dist = svctest::LaidOutInstallation();
        const fs::path to = dir.path() / "inst";
        fs::create_directories(to);
        for (const char* rel : {"Dormath.so", "DKDJ", "AppModules"})
            fs::copy(dist / rel, to / rel, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_directories(to / "DKDJ" / "UserData");
        root_ = winsys::IncludeTrailingSlash(to.string());
        winsys::SetInstallRoot(root_);
        basalt::SetCurSubAppCode("57");
        basalt::SetSubAppPath("57", root_ + "DKDJ/");
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            boxes.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        ui.reset();
        platform.reset();
        conn_ = {};
        svcbase::UnloadTollbury();
        // The company login module the case loaded found this case's service
        // library, which is gone now: the next case loads it afresh.
        pierdeck::ReleaseEntryModules();
        basalt::SetTextMessagePresenter({});
    }
    // The library started as the entry starts it, then the test's database as
    // the portal's connection and a current company. withSchema false: the
    // database is as new as a fresh installation's, without any table.
    void StartServices(bool withSchema = true) {
        ASSERT_TRUE(pierdeck::InitServiceLib(0)) << (boxes.empty() ? "" : boxes.back());
        {
            sqldb::Database db(dir.file("dkdj.db"), "k");
            if (withSchema) dkdj_schema::Apply(db);
        }
        conn_ = dormath::NewMechanism("VADIZMainCon", dir.file("dkdj.db"), "k", false);
        auto hub = globalvars::GetGlobalVars();
        svc::QueryIntf<tollbury::IHostConnections>(hub->GetPlatformManager())
            ->SetConnection("VADIZMainCon", svc::WrapDBMechanism(conn_).get());
        ASSERT_TRUE(hub->GetDKDJConnection());
        auto agent = hub->NewKjywrInfo();
        agent->SetKJYWRID(kCompany);
        agent->SetKJYWRBM(kCompanyCode);
        hub->SetKjywrInfo(agent.get());
        platform = std::make_unique<svctest::PlatformScript>();
        ui = std::make_unique<svctest::UIScript>();
    }

    testkit::ScratchDir dir;
    std::string root_;
    std::vector<std::string> boxes;
    dormath::Ref<dormath::IDBMechanism> conn_;
    std::unique_ptr<svctest::PlatformScript> platform;
    std::unique_ptr<svctest::UIScript> ui;
};

}  // namespace pierdecktest
