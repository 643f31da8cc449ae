// Test fixture of the withholding-system manager: a copy of the laid-out
// installation with the global services and Helmforge started through the
// service library, the hub initialised on its own keyed database with the
// schema, and one current withholding agent.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/service_factory.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace dkdjtest {

class DKDJInstallation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        scratch_ = new testkit::ScratchDir();
        root_ = svctest::CopyInstallationForGlobalServices(scratch_->path());
        fs::copy(fs::path(svctest::LaidOutInstallation()) / "DKDJ/GSCORE/Helmforge.so",
                 fs::path(root_) / "DKDJ/GSCORE/Helmforge.so", fs::copy_options::overwrite_existing);
        ASSERT_TRUE(svcbase::LoadTollbury(root_ + "DKDJ/Tollbury.so"));
        auto f = svcbase::GetServiceFactory();
        ASSERT_TRUE(f->Initialize(root_ + "DKDJ/",
                                  "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Helmforge.dll\n", nullptr))
            << f->GetLastErrorMsg();
    }
    static void TearDownTestSuite() {
        if (auto f = svcbase::GetServiceFactory()) {
            f->UnregisterService(svc::IDKDJManager::kIID);
            f->UnregisterService(svc::IGlobalVars::kIID);
        }
        svcbase::UnloadTollbury();
        winsys::SetInstallRoot("");
        delete scratch_;
        scratch_ = nullptr;
    }

    void SetUp() override {
        auto hub = globalvars::GetGlobalVars();
        ASSERT_EQ(hub->Init("STARTTYPE=1;"), 0) << hub->GetErrorInfo()->GetErrorMsg();
        auto con = hub->GetDKDJConnection();
        con->BeginTrans();
        std::string error;
        bool ok = con->ExecScript(dkdj_schema::CreateScript(), &error);
        if (ok) con->Commit();
        else con->Rollback();
        ASSERT_TRUE(ok) << error;
        for (auto& t : {"PZB", "CSB", "KJYWRXXB", "KJYWRXXBMFB"}) Exec(std::string("DELETE FROM ") + t);
        auto agent = hub->GetKjywrInfo();
        ASSERT_TRUE(agent);
        agent->SetKJYWRID(7);
        agent->SetKJYWRBM("91310000TEST00007X");
    }
    void TearDown() override {
        if (auto f = svcbase::GetServiceFactory()) {
            f->UnregisterService(svc::IDKDJManager::kIID);
            f->UnregisterService(svc::IGlobalVars::kIID);
        }
    }

    // The manager as the program reaches it: by GUID through the factory.
    static svc::Ref<svc::IDKDJManager> Manager() {
        svc::Ref<svc::IInterface> obj;
        auto f = svcbase::GetServiceFactory();
        if (!f->CreateService(svc::GuidKey(svc::IDKDJManager::kIID), svc::IDKDJManager::kIID, obj)) return {};
        return svc::QueryIntf<svc::IDKDJManager>(obj);
    }
    static svc::Ref<svc::IDBMechanism> Db() { return globalvars::GetDKDJConnection(); }
    static void Exec(const std::string& sql, dormath::Params params = {}) {
        auto cmd = Db()->NewCommand();
        ASSERT_TRUE(cmd->ExecSQL(sql, params)) << sql << ": " << cmd->GetLastError();
    }
    static std::string Scalar(const std::string& sql, dormath::Params params = {}) {
        auto q = Db()->NewQuery();
        if (!q->OpenSQL(sql, params) || q->Eof()) return "<none>";
        return q->GetFields()->GetField(0)->AsString();
    }

    static inline testkit::ScratchDir* scratch_ = nullptr;
    static inline std::string root_;
};

}  // namespace dkdjtest
