// The income-item registry: one entry per code (a second registration
// replaces both classes), exact lookups, removal of known codes only, and
// the families' lines registered in the system's order when the module
// starts and removed when it stops.
#include <gtest/gtest.h>

#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/kjsb_item.h"
#include "subapp/services/tallyforge/tax_item_registry.h"
#include "subapp/services/tallyforge/tests/tally_fake_manager.h"

namespace {

// The registry is reached through free functions and outlives a single test, so codes left behind
// would show up in the next one. The fixture notes the codes present before a test and afterwards
// unregisters those that were not there. It compares codes only, not classes: a test that
// registered over an existing code would not get the old classes back. Tests should therefore use
// codes of their own, as the 77xx ones here.
class TaxItemRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = tallyforge::RegisteredTaxItemCodes(); }
    void TearDown() override {
        for (auto& c : tallyforge::RegisteredTaxItemCodes())
            if (std::find(saved_.begin(), saved_.end(), c) == saved_.end()) tallyforge::UnRegisterTaxItemClass(c);
    }
    std::vector<std::string> saved_;
};

TEST_F(TaxItemRegistryTest, SecondRegistrationReplacesBothClasses) {
    auto* item1 = svc::ClassOf<tallyforge::TTaxItem>();
    auto* item2 = svc::ClassOf<tallyforge::TTaxItemKJSB>();
    auto* mgr1 = svc::ClassOf<tallytest::FakeTaxManager<1>>();
    auto* mgr2 = svc::ClassOf<tallytest::FakeTaxManager<2>>();
    // The two registrations differ in both the item class and the manager class, so an entry that
    // was only half replaced would be noticed.
    tallyforge::RegisterTaxItemClass("7701", item1, mgr1);
    tallyforge::RegisterTaxItemClass("7701", item2, mgr2);
    const svc::ClassRef* item = nullptr;
    const svc::ClassRef* mgr = nullptr;
    ASSERT_EQ(tallyforge::GetTaxItemClass("7701", item, mgr), 0);
    EXPECT_EQ(item, item2);
    EXPECT_EQ(mgr, mgr2);
    auto codes = tallyforge::RegisteredTaxItemCodes();
    // The lookup alone would also succeed with two entries for the code; the count shows that the
    // first was replaced, not shadowed.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "7701"), 1);
}

TEST_F(TaxItemRegistryTest, LookupIsExactAndUnknownCodesAreRefused) {
    tallyforge::RegisterTaxItemClass("7712", svc::ClassOf<tallyforge::TTaxItem>(),
                                     svc::ClassOf<tallytest::FakeTaxManager<1>>());
    const svc::ClassRef* item = nullptr;
    const svc::ClassRef* mgr = nullptr;
    EXPECT_EQ(tallyforge::GetTaxItemClass("0105", item, mgr), -1);
    // "771" is the start of the registered 7712 and "77120" runs one digit past it. Both must
    // miss, which rules out prefix matching in either direction.
    EXPECT_EQ(tallyforge::GetTaxItemClass("771", item, mgr), -1);
    EXPECT_EQ(tallyforge::GetTaxItemClass("77120", item, mgr), -1);
    EXPECT_EQ(tallyforge::GetTaxItemClass("7712", item, mgr), 0);
}

TEST_F(TaxItemRegistryTest, UnregisteringEmptyOrUnknownCodesChangesNothing) {
    tallyforge::RegisterTaxItemClass("7721", svc::ClassOf<tallyforge::TTaxItem>(),
                                     svc::ClassOf<tallytest::FakeTaxManager<1>>());
    tallyforge::RegisterTaxItemClass("", svc::ClassOf<tallyforge::TTaxItem>(), nullptr);
    // The snapshot comes after the registration with an empty code, so the comparison tests the
    // two removals alone, whatever that registration did to the list.
    auto before = tallyforge::RegisteredTaxItemCodes();
    tallyforge::UnRegisterTaxItemClass("");
    tallyforge::UnRegisterTaxItemClass("7799");
    EXPECT_EQ(tallyforge::RegisteredTaxItemCodes(), before);
    // The counterpart to the two calls above: removing a known code does take effect, so the
    // unchanged list was not due to a removal that never works.
    tallyforge::UnRegisterTaxItemClass("7721");
    const svc::ClassRef* item = nullptr;
    const svc::ClassRef* mgr = nullptr;
    EXPECT_EQ(tallyforge::GetTaxItemClass("7721", item, mgr), -1);
}

TEST_F(TaxItemRegistryTest, NewItemComesFromTheCodesItemClass) {
    tallyforge::RegisterTaxItemClass("7731", svc::ClassOf<tallyforge::TTaxItemKJSB>(),
                                     svc::ClassOf<tallytest::FakeTaxManager<1>>());
    // The item is made from the item class of the entry. Answering ITaxItemKJSB shows that the
    // registered subclass was used; a code without an entry gives an empty Ref.
    auto item = tallyforge::NewRegisteredTaxItem("7731");
    ASSERT_TRUE(item);
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxItemKJSB>(item));
    EXPECT_FALSE(tallyforge::NewRegisteredTaxItem("7732"));
}

}  // namespace

// Two families of this program (codes no real family uses), started and
// stopped as the module is.
namespace tallytest {
// These globals are constructed before the tests run, but their codes are looked up only after
// ProtocolServicesInit. The numbers 41 and 42 make two distinct manager types, so a mix-up between
// the families would show in the class comparison.
tallyforge::TaxItemFamily<tallyforge::TTaxItem, FakeTaxManager<41>> gRegistryFamily7803("7803");
tallyforge::TaxItemFamily<tallyforge::TTaxItemKJSB, FakeTaxManager<42>> gRegistryFamily7801("7801");
}  // namespace tallytest

namespace {

TEST(TaxItemFamilies, ModuleStartRegistersTheirCodesAndStopRemovesThem) {
    svcbase::ProtocolServicesInit("");
    const svc::ClassRef* item = nullptr;
    const svc::ClassRef* mgr = nullptr;
    ASSERT_EQ(tallyforge::GetTaxItemClass("7801", item, mgr), 0);
    EXPECT_EQ(item, svc::ClassOf<tallyforge::TTaxItemKJSB>());
    EXPECT_EQ(mgr, svc::ClassOf<tallytest::FakeTaxManager<42>>());
    ASSERT_EQ(tallyforge::GetTaxItemClass("7803", item, mgr), 0);
    EXPECT_EQ(mgr, svc::ClassOf<tallytest::FakeTaxManager<41>>());
    // Stopping must come after the successful lookups: it takes the codes out again, and the same
    // lookups then answer -1.
    svcbase::ProtocolServicesFinal();
    EXPECT_EQ(tallyforge::GetTaxItemClass("7801", item, mgr), -1);
    EXPECT_EQ(tallyforge::GetTaxItemClass("7803", item, mgr), -1);
}

}  // namespace
