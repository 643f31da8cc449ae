// TTaxService: one manager per registered class, found by exact code, made
// again after a constructor that threw, the manager list, codes by report
// category, the specific-industry and restricted-share preconditions,
// managers of later work failing clearly, and the module's accessor sharing
// one facade.
#include <gtest/gtest.h>

#include <thread>

#include "subapp/services/tallyforge/tax_item.h"
#include "subapp/services/tallyforge/tax_item_registry.h"
#include "subapp/services/tallyforge/tax_service.h"
#include "subapp/services/tallyforge/tests/tally_fake_manager.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace {

using tallytest::FakeTaxManager;

// Checks how the tax service finds, makes and keeps its managers, with fake manager classes
// registered in place of the real ones. SetUp saves the shared registry, empties it and resets the
// fakes' static settings; TearDown puts the saved entries back. A test registers codes, creates a
// service and asks it for managers by getter, code, category or interface. Comparing pointers
// shows whether two routes lead to the same object, and the static Made counters show how many
// were constructed.
class TaxServiceTest : public tallytest::TallyDbTest {
protected:
    // One registry entry as it stood before the test. The class pointers are only borrowed, and
    // TearDown registers them again under the same code.
    struct Saved {
        std::string code;
        const svc::ClassRef* item;
        const svc::ClassRef* manager;
    };
    void SetUp() override {
        TallyDbTest::SetUp();
        // The registry holds only this test's stand-ins.
        for (auto& code : tallyforge::RegisteredTaxItemCodes()) {
            Saved s{code, nullptr, nullptr};
            tallyforge::GetTaxItemClass(code, s.item, s.manager);
            saved_.push_back(s);
        }
        // Clearing must wait until the loop has copied every entry, or TearDown would have nothing
        // to restore.
        tallyforge::ClearTaxItemRegistry();
        FakeTaxManager<1>::Codes() = "0101";
        FakeTaxManager<2>::Codes() = "0112,0113";
        FakeTaxManager<3>::Codes() = "0103";
        FakeTaxManager<5>::Codes() = "0401";
        FakeTaxManager<6>::Codes() = "0106";
        FakeTaxManager<7>::Codes() = "7707";   // a code the income-item dictionary does not know
        // The counters are static and outlive a test, so without the reset a check such as Made()
        // == 1 would depend on which tests ran before. The test that registers FakeTaxManager<13>
        // resets that counter itself.
        for (int* n : {&FakeTaxManager<1>::Made(), &FakeTaxManager<2>::Made(), &FakeTaxManager<3>::Made(),
                       &FakeTaxManager<5>::Made(), &FakeTaxManager<6>::Made()})
            *n = 0;
        FakeTaxManager<1>::InitError().clear();
        tallytest::FakeTaxManagerThrows() = false;
    }
    void TearDown() override {
        tallytest::FakeTaxManagerThrows() = false;
        // Removes the test's own registrations first; otherwise a fake would stay under any code
        // the saved entries do not cover.
        tallyforge::ClearTaxItemRegistry();
        for (auto& s : saved_) tallyforge::RegisterTaxItemClass(s.code, s.item, s.manager);
        TallyDbTest::TearDown();
    }
    template <int N>
    void Register(const std::string& code) {
        // N picks the fake class, so two codes registered with the same N share one manager class.
        tallyforge::RegisterTaxItemClass(code, svc::ClassOf<tallyforge::TTaxItem>(), svc::ClassOf<FakeTaxManager<N>>());
    }
    // 0103 goes in before 0101, so a list that starts with 0101 can't simply follow the order of
    // registration. FakeTaxManager<7> is registered under 0107 but reports 7707.
    void RegisterFamily() {
        Register<3>("0103");
        Register<1>("0101");
        Register<2>("0112");
        Register<2>("0113");
        Register<5>("0401");
        Register<6>("0106");
        Register<7>("0107");
    }
    // Non-wage managers, registered out of the list's order.
    void RegisterNonWage() {
        FakeTaxManager<8>::Codes() = "9999";
        FakeTaxManager<9>::Codes() = "0802";
        FakeTaxManager<10>::Codes() = "0902";
        FakeTaxManager<11>::Codes() = "0907";
        FakeTaxManager<12>::Codes() = "0701";
        Register<8>("9999");
        Register<9>("0802");
        Register<10>("0902");
        Register<11>("0907");
        Register<12>("0701");
    }
    static svc::Ref<tallyforge::TTaxService> NewService() {
        return svc::Ref<tallyforge::TTaxService>(new tallyforge::TTaxService());
    }
    static svc::ITaxItemManager* Ptr(const svc::Ref<svc::ITaxItemManager>& m) { return m.get(); }
    std::vector<Saved> saved_;
};

TEST_F(TaxServiceTest, EachManagerIsMadeOnceAndHandedOutAgain) {
    RegisterFamily();
    auto tax = NewService();
    auto first = tax->GetTaxZCGZXJManager();
    ASSERT_TRUE(first);
    EXPECT_EQ(Ptr(tax->GetTaxZCGZXJManager()), Ptr(first));
    EXPECT_EQ(Ptr(tax->GetManagerBySDXM("0101")), Ptr(first));
    // Three requests by two routes, the getter and the code, led to a single construction.
    EXPECT_EQ(FakeTaxManager<1>::Made(), 1);
    // Two codes of one manager class share the manager.
    auto annuity = tax->GetTaxNJLQManager();
    ASSERT_TRUE(annuity);
    EXPECT_EQ(Ptr(tax->GetManagerBySDXM("0112")), Ptr(annuity));
    EXPECT_EQ(Ptr(tax->GetManagerBySDXM("0113")), Ptr(annuity));
    EXPECT_EQ(FakeTaxManager<2>::Made(), 1);
    EXPECT_EQ(Ptr(tax->GetManagerBySDXM("0106")), Ptr(tax->GetTaxTDHYManager()));
}

TEST_F(TaxServiceTest, CodesAreLookedUpExactlyAndAnEmptyCodeMakesNothing) {
    RegisterFamily();
    auto tax = NewService();
    // Near misses of known codes: shortened, lengthened, with a leading space or a trailing comma.
    // Each gives an empty reference, not the closest match.
    for (const char* code : {"", "0", "01", "011", "0113,", " 0101", "01011"}) EXPECT_FALSE(tax->GetManagerBySDXM(code)) << code;
    // A failed lookup must not construct a manager on the side either.
    EXPECT_EQ(FakeTaxManager<1>::Made() + FakeTaxManager<2>::Made() + FakeTaxManager<3>::Made(), 0);
}

TEST_F(TaxServiceTest, AConstructorThatThrowsLeavesNothingCached) {
    RegisterFamily();
    auto tax = NewService();
    tallytest::FakeTaxManagerThrows() = true;
    // The exception reaches the caller and nothing is stored, so the next call tries the
    // constructor again instead of handing out an empty entry.
    EXPECT_THROW(tax->GetTaxQNYCXJJManager(), std::runtime_error);
    tallytest::FakeTaxManagerThrows() = false;
    auto made = tax->GetTaxQNYCXJJManager();
    ASSERT_TRUE(made);
    EXPECT_EQ(FakeTaxManager<3>::Made(), 1);
    EXPECT_EQ(Ptr(tax->GetTaxQNYCXJJManager()), Ptr(made));
}

TEST_F(TaxServiceTest, ManagersNoModuleRegisteredFailClearlyAndCacheNothing) {
    // SetUp emptied the registry and nothing is registered yet, so each getter below finds no
    // class for its code.
    auto tax = NewService();
    const std::vector<std::pair<const char*, std::function<svc::Ref<svc::ITaxItemManager>()>>> getters = {
        {"non-wage", [&] { return tax->GetTaxFGZXJManager(); }},
        {"labour remuneration", [&] { return tax->GetTaxLWBCSDManager(); }},
        {"pension insurance", [&] { return tax->GetTaxSYYLJManager(); }},
        {"restricted shares", [&] { return tax->GetTaxXSGManager(); }},
        {"regular wages before their family registers", [&] { return tax->GetTaxZCGZXJManager(); }},
    };
    for (auto& [name, get] : getters) {
        // Cleared before each getter, so the message and code checked below come from this call
        // and not from the one before.
        tax->GetLastError()->Clear();
        EXPECT_FALSE(get()) << name;
        EXPECT_NE(tax->GetLastError()->GetErrorMsg().find("未提供"), std::string::npos) << name;
        EXPECT_EQ(tax->GetLastError()->GetErrorCode(), svc::err::kPrecondition) << name;
    }
    // Once a module registers the code, the same facade makes the manager.
    Register<5>("0401");
    // The same getter failed in the loop above; that failure must not be remembered.
    EXPECT_TRUE(tax->GetTaxLWBCSDManager());
}

// The wage family first, then the non-wage managers in their own order
// (registered here out of it); a manager of codes the income-item
// dictionary does not know stays out.
TEST_F(TaxServiceTest, ManagerListHoldsTheEnabledWageFamilyThenTheNonWageManagersInOrder) {
    RegisterFamily();
    RegisterNonWage();
    auto tax = NewService();
    auto list = tax->GetTaxItemManagerList();
    std::vector<std::string> codes;
    for (int i = 0; i < list->GetCount(); ++i) codes.push_back(list->GetItem(i)->GetSDXMText());
    // The service's own order puts 0907 before 0902, so this is no sort by number. The managers
    // that report 0106 and 7707 are registered but do not appear.
    EXPECT_EQ(codes, (std::vector<std::string>{"0101", "0103", "0112,0113", "0401", "0701", "0802", "0907", "0902",
                                               "9999"}));
    EXPECT_EQ(Ptr(list->GetItem(0)), Ptr(tax->GetTaxZCGZXJManager()));
    EXPECT_EQ(Ptr(list->GetItem(3)), Ptr(tax->GetTaxLWBCSDManager()));
    EXPECT_EQ(Ptr(tax->GetTaxItemManagerList()->GetItem(0)), Ptr(list->GetItem(0)));   // the same list
    auto vec = tax->GetTaxItemManagers();
    ASSERT_EQ(vec.size(), codes.size());
    // Index 8 is the last entry, the manager of 9999, and it is the very object its getter
    // returns.
    EXPECT_EQ(Ptr(vec[8]), Ptr(tax->GetTaxSYYLJManager()));
}

TEST_F(TaxServiceTest, CodesOfAReportCategory) {
    RegisterFamily();
    auto tax = NewService();
    // Registered after the service was created and still found, so the service can't have settled
    // its managers at construction.
    RegisterNonWage();
    // The last three arguments are the separator and the text before and after each code. A
    // manager of several codes is split up: 0112,0113 becomes '0112','0113'.
    EXPECT_EQ(tax->GetSDXMTextByBBLB("SB0603", ",", "'", "'"),
              "'0101','0103','0112','0113','0401','0701','0802','0907','0902','9999'");
    EXPECT_EQ(tax->GetSDXMTextByBBLB("SB0611", ";", "", ""), "0106");
    EXPECT_EQ(tax->GetSDXMTextByBBLB("SB0636", ",", "", ""), "");   // no restricted-share manager here
    // A category without codes gives empty text, not an empty pair of quotes.
    EXPECT_EQ(tax->GetSDXMTextByBBLB("SB0639", ",", "'", "'"), "");
}

TEST_F(TaxServiceTest, SpecificIndustryWaitsForTheRegularWageManager) {
    RegisterFamily();
    auto tax = NewService();
    // Set before any manager is made, so the regular wage manager that the industry getter needs
    // fails to initialise with this text.
    FakeTaxManager<1>::InitError() = "正常工资薪金的列信息配置不存在";
    try {
        tax->GetTaxTDHYManager();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "正常工资薪金的列信息配置不存在");
    }
    // The wage manager made meanwhile stays; the industry one was not kept.
    auto wage = tax->GetTaxZCGZXJManager();
    auto* fake = dynamic_cast<tallytest::FakeTaxManagerBase*>(wage.get());
    ASSERT_TRUE(fake);
    // The wage manager made by the failed call holds its own error text. Emptying it lets the next
    // initialisation succeed, though the static InitError still holds the message.
    fake->initError.clear();
    auto industry = tax->GetTaxTDHYManager();
    ASSERT_TRUE(industry);
    EXPECT_TRUE(wage->GetInited());
    // One industry manager was dropped when the wage manager was not ready, and the second is the
    // one kept.
    EXPECT_EQ(FakeTaxManager<6>::Made(), 2);
    EXPECT_EQ(Ptr(tax->GetTaxTDHYManager()), Ptr(industry));
}

// The restricted-share manager needs the regular-wage manager ready only
// when the office declares through BIMS.
TEST_F(TaxServiceTest, RestrictedShareWaitsForTheRegularWageManagerUnderBims) {
    RegisterFamily();
    FakeTaxManager<13>::Codes() = "0904";
    FakeTaxManager<13>::Made() = 0;
    Register<13>("0904");
    auto config = globalvars::GetSysConfig();
    ASSERT_TRUE(config);
    struct Case {
        bool bims;
        bool throws;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.bims ? "BIMS" : "no BIMS");
        config->SetConnectedBIMS(c.bims);
        // A new service for each case, so a manager kept in the first case can't answer in the
        // second.
        auto tax = NewService();
        FakeTaxManager<1>::InitError() = "正常工资薪金的列信息配置不存在";
        svc::Ref<svc::ITaxItemManager> shares;
        std::string thrown;
        try {
            shares = tax->GetTaxXSGManager();
        } catch (const std::runtime_error& e) {
            thrown = e.what();
        }
        EXPECT_EQ(!thrown.empty(), c.throws);
        EXPECT_EQ(thrown, c.throws ? "正常工资薪金的列信息配置不存在" : "");
        // A case ends with either a manager or an exception, never both.
        EXPECT_EQ(static_cast<bool>(shares), !c.throws);
        if (!c.throws) {
            auto wage = tax->GetTaxZCGZXJManager();
            ASSERT_TRUE(wage);
            EXPECT_FALSE(wage->GetInited());   // not asked without BIMS
        }
    }
    // The configuration object is shared beyond this test, so the setting is switched off again
    // for what runs next.
    config->SetConnectedBIMS(false);
}

TEST_F(TaxServiceTest, ManagerByInterfaceTriesSpecificIndustryFirst) {
    RegisterFamily();
    auto tax = NewService();
    // This interface fits every manager, so the result shows which one is tried first. The id on
    // the next line belongs to the service, and no manager answers to it.
    EXPECT_EQ(Ptr(tax->GetManagerByIID(svc::ITaxItemManager::kIID)), Ptr(tax->GetTaxTDHYManager()));
    EXPECT_FALSE(tax->GetManagerByIID(svc::ITaxService::kIID));
}

// The facade the module registers, through the module's accessor.
TEST_F(TaxServiceTest, AccessorSharesOneFacadeAndHoldsItsOwnReference) {
    // Sized before the threads start, so each thread writes its own element and no lock is needed.
    // The elements are read only after all threads are joined.
    std::vector<svc::ITaxService*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = tallyforge::GetTaxService().get(); });
    for (auto& t : threads) t.join();
    ASSERT_TRUE(seen[0]);
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(svc::QueryIntf<svc::ITaxService>(factory_->FindService(svc::ITaxService::kIID)).get(), seen[0]);
    EXPECT_TRUE(dynamic_cast<tallyforge::TTaxService*>(seen[0]));
    // The factory lets go of it; the module's cache keeps it alive.
    factory_->UnregisterService(svc::ITaxService::kIID);
    auto again = tallyforge::GetTaxService();
    EXPECT_EQ(again.get(), seen[0]);
    EXPECT_EQ(again->Init(), 0);
    auto bo = svc::QueryIntf<svc::IBusinessObject>(again);
    ASSERT_TRUE(bo);
    // A lower bound, since other holders may add references of their own.
    EXPECT_GE(bo->GetRefCount(), 3);   // the cache, `again` and `bo`
}

}  // namespace
