// The taxpayer query condition's reset and the taxpayer paging over the
// host's paging object.
#include <gtest/gtest.h>

#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/payerforge/nsr_query.h"
#include "subapp/services/payerforge/tests/payer_fixture.h"

namespace {

using payerforge::TNsrPageInfo;

// Sets a query condition, clears it and compares what was reset with what stayed, then drives
// TNsrPageInfo over generated taxpayer lists. The paging tests share a fixture that starts the
// services, and in each the page object has to be initialised before it reports any pages. Counts,
// page index and page contents are then read back, also after the full list has changed.
TEST(NsrQueryCondition, ResetClearsCriteriaAndAdvancedOptionButKeepsMonthOptions) {
    svc::Ref<payerforge::TNsrQueryCondition> c(new payerforge::TNsrQueryCondition());
    EXPECT_FALSE(c->GetBYWSR());
    EXPECT_EQ(c->GetAGE_Z(), 300);
    // The flag starts as false, so finding it true after Clear shows that it was kept and not put
    // back to its starting value.
    c->SetBYWSR(true);
    c->SetHasAdvOption(true);
    c->SetXM("张");
    c->SetNSRZT(1);
    c->Clear();
    EXPECT_TRUE(c->GetBYWSR());
    EXPECT_FALSE(c->GetHasAdvOption());
    EXPECT_EQ(c->GetXM(), "");
    EXPECT_EQ(c->GetNSRZT(), -1);
    EXPECT_EQ(c->GetPropTextByName("BYWSR"), "1");
    EXPECT_TRUE(svc::QueryIntf<svc::IQueryCondition>(svc::Ref<svc::INsrQueryCondition>(c.get())));
}

class NsrPaging : public payertest::PayerDbTest {
protected:
    // A list of n overseas-free persons with distinct numbers.
    svc::Ref<payerforge::TNsrItems> Persons(int n) {
        svc::Ref<payerforge::TNsrItems> list(new payerforge::TNsrItems());
        // Each number equals the position in the list, so a test can tell from "P2000" that the
        // item stood at index 2000.
        for (int i = 0; i < n; ++i) {
            svc::Ref<svc::INsrItem> p(new payerforge::TNsrItem());
            p->SetZZLX("208");
            p->SetZZHM("P" + std::to_string(i));
            list->AddNsr(p.get());
        }
        return list;
    }
};

TEST_F(NsrPaging, WithoutInitEverythingIsEmpty) {
    svc::Ref<TNsrPageInfo> page(new TNsrPageInfo());
    ASSERT_TRUE(page->Inner());
    EXPECT_EQ(page->GetRecordCount(), 0);
    EXPECT_EQ(page->GetPageCount(), 0);
    EXPECT_EQ(page->GetPageIndex(), 0);
    EXPECT_FALSE(page->GetPageNsrItems());
}

TEST_F(NsrPaging, PagesOfTheFullList) {
    auto all = Persons(2500);
    svc::Ref<payerforge::TNsrItems> pageList(new payerforge::TNsrItems());
    svc::Ref<TNsrPageInfo> page(new TNsrPageInfo());
    ASSERT_EQ(page->Init(all.get(), pageList.get(), 1000), 0);
    EXPECT_EQ(page->GetPageCount(), 3);
    // Page numbers start at 1 and 2500 items at 1000 a page make 3 pages, so asking for page 7
    // ends on page 3.
    page->SetPageIndex(7);
    EXPECT_EQ(page->GetPageIndex(), 3);
    auto third = page->GetPageNsrItems();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetCount(), 500);
    // Page 3 starts at index (3 - 1) * 1000 = 2000 and holds the remaining 500 items.
    EXPECT_EQ(third->GetNsrItem(0)->GetZZHM(), "P2000");
    EXPECT_EQ(page->GetNsrItems().get(), static_cast<svc::INsrItems*>(all.get()));

    // A change of the full list rebuilds the page on the next read.
    all->Delete(2000);
    // Index 2000 was the first item of this page; with it gone P2001 moves up and 2499 - 2000 =
    // 499 items remain.
    EXPECT_EQ(page->GetPageNsrItems()->GetNsrItem(0)->GetZZHM(), "P2001");
    EXPECT_EQ(page->GetPageNsrItems()->GetCount(), 499);
}

TEST_F(NsrPaging, InitWithItemsHasNoPageList) {
    auto all = Persons(3);
    svc::Ref<TNsrPageInfo> page(new TNsrPageInfo());
    ASSERT_EQ(page->InitWithItems(all.get(), 2), 0);
    EXPECT_EQ(page->GetPageCount(), 2);
    // The page count is still worked out (3 items at 2 a page give 2), but without a page list
    // both getters return null.
    EXPECT_FALSE(page->GetPageItems());
    EXPECT_FALSE(page->GetPageNsrItems());
}

}  // namespace
