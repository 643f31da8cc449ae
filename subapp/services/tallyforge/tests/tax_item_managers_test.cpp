// TTaxItemManagers: lookups in list order (case-insensitive texts, codes by
// each manager's own test), replacing by code, removal of the first of two
// entries, index errors, and re-initialisation that stops at the first
// failing manager.
#include <gtest/gtest.h>

#include "subapp/services/tallyforge/tax_item_managers.h"
#include "subapp/services/tallyforge/tests/tally_fake_manager.h"

namespace {

// Builds a manager that answers from the given texts, with the codes as one comma-separated
// string. The caller gets a Ref and hands get() to the list, so tests keep a handle for comparing
// identities. An omitted caption is empty and an omitted category is SB0603, which is why several
// managers share that category in the lookup test.
svc::Ref<tallytest::FakeTaxManagerBase> TallyFakeManager(const std::string& codes, const std::string& table,
                                                          const std::string& caption = "",
                                                          const std::string& bblb = "SB0603") {
    svc::Ref<tallytest::FakeTaxManagerBase> m(new tallytest::FakeTaxManagerBase());
    m->codes = codes;
    m->table = table;
    m->caption = caption;
    m->bblb = bblb;
    return m;
}

svc::Ref<tallyforge::TTaxItemManagers> TallyManagerList() {
    return svc::Ref<tallyforge::TTaxItemManagers>(new tallyforge::TTaxItemManagers());
}

TEST(TaxItemManagers, LookupsFindTheFirstMatchInListOrder) {
    auto list = TallyManagerList();
    auto wage = TallyFakeManager("0101", "ZCGZXJMXB", "正常工资薪金");
    auto annuity = TallyFakeManager("0112,0113", "NJLQB", "年金领取收入");
    auto industry = TallyFakeManager("0106", "TSHYGZXJB", "特定行业工资薪金", "SB0611");
    list->Add(wage.get());
    list->Add(annuity.get());
    list->Add(industry.get());
    // A second holder of 0113 at index 3, so an answer of 1 proves that the search stops at the
    // first match. The temporary Ref ends with this statement; later searches that walk the whole
    // list rely on the list's own hold on the manager.
    list->Add(TallyFakeManager("0113", "OTHER").get());
    EXPECT_EQ(list->IndexOfSDXM("0113"), 1);   // the manager of several codes, found by each
    EXPECT_EQ(list->IndexOfSDXM("0112"), 1);
    // "011" begins both 0112 and 0113, so a plain substring search would wrongly answer 1.
    EXPECT_EQ(list->IndexOfSDXM("011"), -1);   // whole codes only
    EXPECT_EQ(list->GetItemBySDXM("0106").get(), static_cast<svc::ITaxItemManager*>(industry.get()));
    EXPECT_EQ(list->IndexOfTableName("njlqb"), 1);
    EXPECT_EQ(list->IndexOfBBLB("sb0611"), 2);
    // Indexes 0, 1 and 3 all carry SB0603; the lowest one wins.
    EXPECT_EQ(list->IndexOfBBLB("SB0603"), 0);
    EXPECT_EQ(list->IndexOfSDXMName("年金领取收入"), 1);
    EXPECT_EQ(list->IndexOfSDXMName("无"), -1);
    EXPECT_EQ(list->IndexOf(annuity.get()), 1);
}

TEST(TaxItemManagers, UnknownCodeFindsNothingAndReplacesNothing) {
    auto list = TallyManagerList();
    auto wage = TallyFakeManager("0101", "A");
    list->Add(wage.get());
    EXPECT_EQ(list->IndexOfSDXM("0401"), -1);
    // An unknown code gives an empty Ref, not an exception as a bad index does in GetItem.
    EXPECT_FALSE(list->GetItemBySDXM("0401"));
    // Setting by an unknown code must not append: the count stays 1 and the wage manager keeps its
    // place.
    list->SetItemBySDXM("0401", TallyFakeManager("0401", "B").get());
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetItem(0).get(), static_cast<svc::ITaxItemManager*>(wage.get()));
    auto replacement = TallyFakeManager("0101", "C");
    // The replacement has the same code as the old entry, so only the pointer comparison can show
    // that position 0 changed hands.
    list->SetItemBySDXM("0101", replacement.get());
    EXPECT_EQ(list->GetItem(0).get(), static_cast<svc::ITaxItemManager*>(replacement.get()));
}

TEST(TaxItemManagers, RemoveTakesOnlyTheFirstOfTwoEntries) {
    auto list = TallyManagerList();
    auto a = TallyFakeManager("0101", "A");
    auto b = TallyFakeManager("0102", "B");
    list->Add(a.get());
    list->Add(b.get());
    // The list is now a, b, a. Remove answers the index it freed, here 0, and leaves b, a, so Last
    // is still a.
    list->Add(a.get());
    EXPECT_EQ(list->Remove(a.get()), 0);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->Last().get(), static_cast<svc::ITaxItemManager*>(a.get()));
    // This manager was never added, so there is no index to report and the answer is -1.
    EXPECT_EQ(list->Remove(TallyFakeManager("x", "y").get()), -1);
}

TEST(TaxItemManagers, PositionsOutsideTheListRaise) {
    auto list = TallyManagerList();
    EXPECT_THROW(list->First(), std::out_of_range);
    EXPECT_THROW(list->Last(), std::out_of_range);
    EXPECT_THROW(list->GetItem(0), std::out_of_range);
    EXPECT_THROW(list->Delete(0), std::out_of_range);
    auto a = TallyFakeManager("0101", "A");
    list->Insert(0, a.get());   // inserting at the count appends
    list->Insert(1, a.get());
    EXPECT_EQ(list->GetCount(), 2);
    // Insert accepts 0 up to and including the count. With two entries, 2 would still append and 3
    // is the first position refused.
    EXPECT_THROW(list->Insert(3, a.get()), std::out_of_range);
    // Index 0 is valid and 2 equals the count, so one bad index of the pair is enough to raise.
    EXPECT_THROW(list->Exchange(0, 2), std::out_of_range);
    EXPECT_THROW(list->SetItem(-1, a.get()), std::out_of_range);
}

TEST(TaxItemManagers, ReInitAllStopsAtTheFirstFailureWithItsText) {
    auto list = TallyManagerList();
    EXPECT_EQ(list->ReInitAll(0), 0);   // empty list
    auto first = TallyFakeManager("0101", "A");
    auto failing = TallyFakeManager("0102", "B");
    failing->initError = "列信息配置不存在";
    auto after = TallyFakeManager("0103", "C");
    for (auto* m : {first.get(), failing.get(), after.get()}) list->Add(m);
    // The first manager is initialised, the second answers with its error, and the third is never
    // reached. The failing manager's text becomes the list's own last error.
    EXPECT_EQ(list->ReInitAll(1), -1);
    EXPECT_EQ(list->GetLastError()->GetErrorMsg(), "列信息配置不存在");
    EXPECT_EQ(first->initCalls, 1);
    EXPECT_EQ(after->initCalls, 0);
    // With the error cleared, the next run gets past the second manager, which is why the third
    // now counts its first call.
    failing->initError.clear();
    EXPECT_EQ(list->ReInitAll(1), 0);
    EXPECT_EQ(after->initCalls, 1);
}

TEST(TaxItemManagers, NewTaxItemsGivesAnEmptyListEachTime) {
    auto list = TallyManagerList();
    auto a = list->NewTaxItems();
    // Both results are held at once, so the address comparison cannot be fooled by a freed list's
    // memory being used again.
    auto b = list->CreateTaxItems();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetCount(), 0);
    EXPECT_NE(a.get(), b.get());
}

}  // namespace
