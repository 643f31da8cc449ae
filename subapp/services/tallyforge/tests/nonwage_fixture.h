// Test fixture of the non-wage and restricted-share items and managers: the
// module's general fixture (installation copy, keyed database, agent 7,
// income month 201812) with the sixteen non-wage codes, 0904 and their
// managers registered, and helpers that compute one row. Header-only.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "contracts/services/tax_fgzxj_managers.h"
#include "contracts/services/tax_item_fgzxj.h"
#include "platform/winsys/money.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/nonwage_item.h"
#include "subapp/services/tallyforge/nonwage_manager.h"
#include "subapp/services/tallyforge/restricted_stock_item.h"
#include "subapp/services/tallyforge/restricted_stock_manager.h"
#include "subapp/services/tallyforge/tax_item_registry.h"
#include "subapp/services/tallyforge/tax_service.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace nonwagetest {

// Case tables keep amounts as decimal text and convert them here, so a value such as 800.002 never
// passes through a binary floating type.
inline winsys::Currency NwMoney(const char* text) { return winsys::Currency::ParseOr(text); }

// Ties each income code to its item class and its manager class. A code added here also has to be
// added to the list in NonWageTest::TearDown, or its registration would outlive the test.
inline void RegisterNonWage() {
    using namespace tallyforge;
    RegisterTaxItemClass("0401", svc::ClassOf<TTaxItemLWBC>(), svc::ClassOf<TTaxLWBCSDManager>());
    RegisterTaxItemClass("0501", svc::ClassOf<TTaxItemGCSD>(), svc::ClassOf<TTaxGCSDManager>());
    RegisterTaxItemClass("0601", svc::ClassOf<TTaxItemTXQSYF>(), svc::ClassOf<TTaxTXQSYFSDManager>());
    RegisterTaxItemClass("0701", svc::ClassOf<TTaxItemLGH>(), svc::ClassOf<TTaxLXGXHLSDManager>());
    RegisterTaxItemClass("0801", svc::ClassOf<TTaxItemCCZL>(), svc::ClassOf<TTaxCCZLSDManager>());
    RegisterTaxItemClass("0901", svc::ClassOf<TTaxItemCCZR>(), svc::ClassOf<TTaxCCZRSDManager>());
    RegisterTaxItemClass("0905", svc::ClassOf<TTaxItemPMSD>(), svc::ClassOf<TTaxCCPMSDHLWWPMSDManager>());
    RegisterTaxItemClass("1001", svc::ClassOf<TTaxItemORSD>(), svc::ClassOf<TTaxORSDManager>());
    RegisterTaxItemClass("9901", svc::ClassOf<TTaxItemQTSD>(), svc::ClassOf<TTaxQTSDManager>());
    RegisterTaxItemClass("0802", svc::ClassOf<TTaxItemFWCZ>(), svc::ClassOf<TTaxGRFWCZSDManager>());
    RegisterTaxItemClass("0803", svc::ClassOf<TTaxItemQTZL>(), svc::ClassOf<TTaxQTCCZLSDManager>());
    RegisterTaxItemClass("0902", svc::ClassOf<TTaxItemFWZR>(), svc::ClassOf<TTaxGRFWZRSDManager>());
    RegisterTaxItemClass("0906", svc::ClassOf<TTaxItemGQZR>(), svc::ClassOf<TTaxGQZRSDManager>());
    RegisterTaxItemClass("0907", svc::ClassOf<TTaxItemGPZR>(), svc::ClassOf<TTaxGPZRSDManager>());
    RegisterTaxItemClass("0999", svc::ClassOf<TTaxItemQTZR>(), svc::ClassOf<TTaxQTCCZRSDManager>());
    RegisterTaxItemClass("9999", svc::ClassOf<TTaxItemSYYLJ>(), svc::ClassOf<TTaxSYYLJManager>());
    RegisterTaxItemClass("0904", svc::ClassOf<TTaxItemXSG>(), svc::ClassOf<TTaxXSGManager>());
    // These three are registered by interface id instead of by code. The restricted-share manager
    // therefore appears twice: under 0904 above and under its own interface here.
    svcbase::RegisterServiceClass(svc::ITaxService::kIID, svc::ClassOf<TTaxService>());
    svcbase::RegisterServiceClass(svc::ITaxFGZXJManager::kIID, svc::ClassOf<TTaxFGZXJManager>());
    svcbase::RegisterServiceClass(svc::ITaxXSGManager::kIID, svc::ClassOf<TTaxXSGManager>());
}

class NonWageTest : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        // Starts from an empty class list, so registrations left by an earlier test in the same
        // process cannot answer for this one. It has to come before RegisterNonWage, whose service
        // entries it would otherwise remove.
        svcbase::ReleaseServiceClassList();
        tallytest::TallyDbTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure is
        // checked here before anything is registered on top of a half-built fixture.
        if (HasFatalFailure()) return;
        RegisterNonWage();
    }
    void TearDown() override {
        // The base fixture is taken down while the classes are still registered; the codes and the
        // service list go last. GoogleTest also runs this after a SetUp that failed, when the
        // codes may not have been registered.
        tallytest::TallyDbTest::TearDown();
        for (const char* code : {"0401", "0501", "0601", "0701", "0801", "0901", "0905", "1001", "9901", "0802",
                                 "0803", "0902", "0906", "0907", "0999", "9999", "0904"})
            tallyforge::UnRegisterTaxItemClass(code);
        svcbase::ReleaseServiceClassList();
    }

    // A new row of the class for code and month 201812 with the income in
    // SRE_CJ (burden mode 0 unless given).
    template <class Item>
    svc::Ref<Item> Row(const char* code, const char* income, int mode = 0) {
        // Only the inputs are set. The caller fills in further fields, such as deductions or
        // rates, and then calls CalcTax itself.
        svc::Ref<Item> item(new Item());
        item->SetSDXM(code);
        item->SetSDYF("201812");
        item->SetSRE_CJ(NwMoney(income));
        item->SetSKFDFS(mode);
        return item;
    }

    // (Re)loads the agent's taxpayers into the taxpayer manager.
    void StartNsrManager() {
        auto m = nsraccess::TaxNsrManager();
        // An assertion here leaves only this helper, so a calling test goes on unless it checks
        // for the failure itself.
        ASSERT_TRUE(m);
        m->Clear();
        ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    }
};

}  // namespace nonwagetest
