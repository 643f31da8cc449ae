// Test fixture of the stock-option and annuity items and managers: the
// module's general fixture (installation copy, keyed database, agent 7,
// income month 201812, taxpayers) with the codes 0109, 0110, 0112 and 0113
// and their managers registered as well. Header-only.
#pragma once
#include <gtest/gtest.h>

#include "contracts/services/tax_item_stock_annuity.h"
#include "platform/winsys/money.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/annuity_item.h"
#include "subapp/services/tallyforge/annuity_manager.h"
#include "subapp/services/tallyforge/stock_option_item.h"
#include "subapp/services/tallyforge/stock_option_manager.h"
#include "subapp/services/tallyforge/tax_item_registry.h"
#include "subapp/services/tallyforge/tax_service.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace stockanntest {

inline winsys::Currency Money(const char* text) { return winsys::Currency::ParseOr(text); }

inline void RegisterStockAnnuity() {
    using namespace tallyforge;
    RegisterTaxItemClass("0109", svc::ClassOf<TTaxItemGPQQXQSR>(), svc::ClassOf<TTaxGPQQXQSRManager>());
    RegisterTaxItemClass("0110", svc::ClassOf<TTaxItemQYNJ>(), svc::ClassOf<TTaxQYNJManager>());
    RegisterTaxItemClass("0112", svc::ClassOf<TTaxItemQYNJLQ>(), svc::ClassOf<TTaxNJLQManager>());
    RegisterTaxItemClass("0113", svc::ClassOf<TTaxItemZYNJLQ>(), svc::ClassOf<TTaxNJLQManager>());
    svcbase::RegisterServiceClass(svc::ITaxService::kIID, svc::ClassOf<TTaxService>());
    svcbase::RegisterServiceClass(svc::ITaxGPQQXQSRManager::kIID, svc::ClassOf<TTaxGPQQXQSRManager>());
    svcbase::RegisterServiceClass(svc::ITaxQYNJManager::kIID, svc::ClassOf<TTaxQYNJManager>());
    svcbase::RegisterServiceClass(svc::ITaxNJLQManager::kIID, svc::ClassOf<TTaxNJLQManager>());
}

inline void UnregisterStockAnnuity() {
    for (const char* code : {"0109", "0110", "0112", "0113"}) tallyforge::UnRegisterTaxItemClass(code);
}

class StockAnnuityTest : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        svcbase::ReleaseServiceClassList();
        tallytest::TallyDbTest::SetUp();
        if (HasFatalFailure()) return;
        // The codes and services these tests need are registered here as
        // well, so they do not depend on which tests ran before.
        RegisterStockAnnuity();
    }
    void TearDown() override {
        tallytest::TallyDbTest::TearDown();
        UnregisterStockAnnuity();
        svcbase::ReleaseServiceClassList();
    }

    // (Re)loads the agent's taxpayers into the taxpayer manager.
    void StartNsrManager() {
        auto m = nsraccess::TaxNsrManager();
        ASSERT_TRUE(m);
        m->Clear();
        ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    }
};

}  // namespace stockanntest
