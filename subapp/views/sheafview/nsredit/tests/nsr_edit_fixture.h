// The fixture of the taxpayer edit dialogs' tests: Sheafview's started
// services with the shipped code tables in the new database (as the
// configuration download fills them) and the taxpayer manager loaded.
#pragma once
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace nsredittest {

class NsrEditFixture : public sheaftest::SheafviewFixture {
protected:
    void SetUp() override {
        SheafviewFixture::SetUp();
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(
            svcbase::GetServiceProc(codedict::kLoadShippedTables));
        ASSERT_TRUE(load);
        auto hub = globalvars::GetGlobalVars();
        ASSERT_GE(load(hub->GetDKDJConnection().get(), globalvars::GetSubAppInfo()->GetConfigsPath().c_str()), 0);
        manager = nsraccess::TaxNsrManager();
        ASSERT_TRUE(manager);
        ASSERT_EQ(manager->Init(0, nullptr), 0) << manager->GetLastError()->GetErrorMsg();
    }
    void TearDown() override {
        manager = {};
        SheafviewFixture::TearDown();
    }
    svc::Ref<svc::ITaxNsrManager> manager;
};

}  // namespace nsredittest
