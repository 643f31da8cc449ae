// TTaxItems and TQueryTaxItems: indexes by key and NSRID, duplicates,
// lookups by code, totals after changes, sorting, and reading a query a
// batch at a time.
#include <gtest/gtest.h>

#include "platform/dormath/dormath.h"
#include "platform/testkit/scratch.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/tallyforge/tax_item.h"
#include "subapp/services/tallyforge/tax_items.h"

namespace {

using winsys::Currency;

// Exercises the in-memory tax item list, the loader that turns column text into item properties,
// and the list that fills itself from a query. The list tests build items through TallyListItem,
// whose fixed December 2018 period leaves the taxpayer number and the code to decide the key. The
// loader tests size and map the columns first and load text afterwards, since loading goes by the
// mapping. The query tests share a table of 1000 numbered rows, so a row index predicts both the
// values and the number of rows loaded.
svc::Ref<tallyforge::TTaxItem> TallyListItem(const std::string& nsrid, const std::string& code, const char* sre,
                                             const char* sjynse = "0") {
    svc::Ref<tallyforge::TTaxItem> item(new tallyforge::TTaxItem());
    item->NSRID = nsrid;
    item->SDXM = code;
    item->SRE = Currency::ParseOr(sre);
    item->SJYNSE = Currency::ParseOr(sjynse);
    item->QSRQ = svcbase::EncodeDate(2018, 12, 1);
    item->ZZRQ = svcbase::EncodeDate(2018, 12, 31);
    return item;
}

svc::Ref<tallyforge::TTaxItems> TallyNewList() { return svc::Ref<tallyforge::TTaxItems>(new tallyforge::TTaxItems()); }

TEST(TaxItems, SameKeyTwiceKeepsBothAndFindsTheSecond) {
    auto list = TallyNewList();
    list->AddTaxItem(TallyListItem("1001", "0101", "100").get());
    list->AddTaxItem(TallyListItem("1001", "0101", "200").get());
    EXPECT_EQ(list->GetCount(), 2);
    // The key joins NSRID, SDXM, QSRQ and ZZRQ with underscores, the dates as yyyymmdd. Both items
    // give the same key, and the index answers with the later one, position 1.
    EXPECT_EQ(list->IndexOfKey("1001_0101_20181201_20181231"), 1);
    // AddTaxItem appends an item whose key is known, but InsertTaxItem does not, so a caller that
    // inserts can't count on the list growing.
    list->InsertTaxItem(0, TallyListItem("1001", "0101", "300").get());   // known key: left out
    EXPECT_EQ(list->GetCount(), 2);
    list->InsertTaxItem(0, TallyListItem("1002", "0101", "300").get());
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->IndexOfNSRID("1002"), 0);
    // The insert at 0 moved the two items of 1001 to positions 1 and 2, and the later one still
    // answers for the key.
    EXPECT_EQ(list->IndexOfKey("1001_0101_20181201_20181231"), 2);   // rebuilt after the insert
}

TEST(TaxItems, LookupsIgnoreLetterCase) {
    auto list = TallyNewList();
    list->AddTaxItem(TallyListItem("abc01", "0101", "1").get());
    EXPECT_EQ(list->IndexOfNSRID("ABC01"), 0);
    EXPECT_EQ(list->IndexOfKey("ABC01_0101_20181201_20181231"), 0);
    EXPECT_EQ(list->IndexOfNSRID("abc02"), -1);
}

TEST(TaxItems, NthItemOfACodeAndOfATaxpayerAndCode) {
    auto list = TallyNewList();
    list->AddTaxItem(TallyListItem("1", "0101", "1").get());
    list->AddTaxItem(TallyListItem("2", "0103", "1").get());
    list->AddTaxItem(TallyListItem("3", "0101", "1").get());
    // The second argument counts matches from 0, not positions. 0101 stands at positions 0 and 2,
    // so match 1 gives position 2 and match 2 does not exist.
    EXPECT_EQ(list->IndexOfSDXM("0101", 0), 0);
    EXPECT_EQ(list->IndexOfSDXM("0101", 1), 2);
    EXPECT_EQ(list->IndexOfSDXM("0101", 2), -1);
    EXPECT_EQ(list->IndexOfSDXM("0103", 1), -1);
    EXPECT_EQ(list->IndexOfNSRIDSDXM("3", "0101", 0), 2);
    // Taxpayer 3 and code 0103 both occur in the list, but not in one item, so there is no match.
    EXPECT_EQ(list->IndexOfNSRIDSDXM("3", "0103", 0), -1);
}

TEST(TaxItems, TotalsFollowAddsAndAreRecomputedAfterDelete) {
    auto list = TallyNewList();
    list->AddTaxItem(TallyListItem("1", "0101", "100.5", "10").get());
    list->AddTaxItem(TallyListItem("2", "0101", "200", "20.25").get());
    EXPECT_EQ(list->GetTotalSRE(), Currency::ParseOr("300.5"));
    EXPECT_EQ(list->GetTotalSJYNSE(), Currency::ParseOr("30.25"));
    // Takes 100.5 and 10 out of totals that were already read above, so a sum kept from that
    // reading would show here as stale.
    list->Delete(0);
    EXPECT_EQ(list->GetTotalSRE(), Currency::ParseOr("200"));
    EXPECT_EQ(list->GetTotalSJYNSE(), Currency::ParseOr("20.25"));
    EXPECT_EQ(list->IndexOfNSRID("2"), 0);
    EXPECT_EQ(list->IndexOfNSRID("1"), -1);
}

TEST(TaxItems, UniqueFlagCannotChangeOnAFilledList) {
    auto list = TallyNewList();
    // The flag has to be settled before the first item goes in. A new list starts out unique, as
    // the key lookups of the other tests work without setting it.
    list->SetIsUnique(false);
    list->SetIsUnique(false);   // unchanged: nothing to refuse
    list->AddTaxItem(TallyListItem("1", "0101", "1").get());
    EXPECT_EQ(list->IndexOfKey("1_0101_20181201_20181231"), -1);   // no index without uniqueness
    try {
        list->SetIsUnique(true);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "在列表中有数据时不能设置IsUnique！");
    }
}

TEST(TaxItems, AddRefusesWhatIsNoTaxItemAndRemoveFindsTheSameObject) {
    auto list = TallyNewList();
    auto other = TallyNewList();
    // The inner cast picks the ITaxItems base, so the step to IInterface has one definite path.
    // The argument is a live object of the wrong kind, which Add must refuse by throwing.
    EXPECT_THROW(list->Add(static_cast<svc::IInterface*>(static_cast<svc::ITaxItems*>(other.get()))),
                 std::invalid_argument);
    auto a = TallyListItem("1", "0101", "1");
    auto twin = TallyListItem("1", "0101", "1");   // equal figures, another object
    list->AddTaxItem(a.get());
    // Identity decides, not equal content: twin has the same key as a, 1_0101_20181201_20181231,
    // and is still not found.
    EXPECT_EQ(list->IndexOfItem(twin.get()), -1);
    // The result is the position the item had, or -1 once it is gone. The local reference keeps
    // the object alive for the second call.
    EXPECT_EQ(list->RemoveTaxItem(a.get()), 0);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->RemoveTaxItem(a.get()), -1);
    EXPECT_FALSE(list->First());
    EXPECT_FALSE(list->Last());
}

TEST(TaxItems, SortDescendingIsTheReverseOfAscending) {
    auto list = TallyNewList();
    // Each NSRID repeats the SRE text, so the order string shows how the amounts were sorted. The
    // starting order is neither ascending nor descending, so a sort that does nothing can't pass.
    for (const char* sre : {"30", "10", "50", "20", "40"}) list->AddTaxItem(TallyListItem(sre, "0101", sre).get());
    auto order = [&] {
        std::string s;
        for (int i = 0; i < list->GetCount(); ++i) s += list->GetTaxItem(i)->GetNSRID() + " ";
        return s;
    };
    ASSERT_EQ(list->SortBy("SRE", "", true, true), 0);
    EXPECT_EQ(order(), "10 20 30 40 50 ");
    ASSERT_EQ(list->SortBy("SRE", "", false, true), 0);
    EXPECT_EQ(order(), "50 40 30 20 10 ");
    EXPECT_EQ(list->IndexOfNSRID("50"), 0);   // indexes follow the new order
    // A refused sort gives -1: no first property, an unknown first or second one, or, in the last
    // line, an empty list. An empty second property is allowed, as the sorts above show.
    EXPECT_EQ(list->SortBy("", "", true, true), -1);
    EXPECT_EQ(list->SortBy("NOSUCH", "", true, true), -1);
    EXPECT_EQ(list->SortBy("SRE", "NOSUCH", true, true), -1);
    EXPECT_EQ(TallyNewList()->SortBy("SRE", "", true, true), -1);
}

TEST(TaxLoadProps, BindsColumnsByPropertyIndexOrByName) {
    const auto& props = tallyforge::TTaxItem::StaticProps();
    tallyforge::TLoadProps byIndex(&props);
    // Three columns are numbered 0 to 2; asking IsBound for column 3 below answers false rather
    // than failing.
    byIndex.SetCount(3);
    byIndex.MapColumn(0, "sre");      // letter case ignored
    byIndex.MapColumn(1, "NOSUCH");   // stays unbound
    byIndex.MapColumn(2, "XM");
    tallyforge::TTaxItem a;
    byIndex.Load(0, a, "12.5");
    // Text for an unbound column is dropped without an error, so a query may return columns the
    // item has no property for.
    byIndex.Load(1, a, "ignored");
    byIndex.Load(2, a, "张三");
    EXPECT_EQ(a.SRE, Currency::ParseOr("12.5"));
    EXPECT_EQ(a.XM, "张三");
    EXPECT_FALSE(byIndex.IsBound(1));
    EXPECT_FALSE(byIndex.IsBound(3));

    // This loader has no property table and goes by the column name alone.
    tallyforge::TLoadProps byName;
    byName.SetCount(2);
    byName.MapColumn(0, "YNSE");
    tallyforge::TTaxItem b;
    byName.Load(0, b, "290");
    byName.Load(1, b, "x");   // no name: skipped
    EXPECT_EQ(b.YNSE, Currency::ParseOr("290"));
    EXPECT_TRUE(byName.IsBound(0));
    EXPECT_FALSE(byName.IsBound(1));
}

// A stored date without text reads as no date; other kinds convert as ever.
TEST(TaxLoadProps, ABlankStoredDateIsNoDateAndABadOneStillFails) {
    const auto& props = tallyforge::TTaxItem::StaticProps();
    tallyforge::TLoadProps loader(&props);
    loader.SetCount(3);
    loader.MapColumn(0, "QSRQ");
    loader.MapColumn(1, "ZZRQ");
    loader.MapColumn(2, "SRE");
    tallyforge::TTaxItem item;
    // Both dates start at a real day, so the minimum date checked below can only come from loading
    // the blank text.
    item.QSRQ = item.ZZRQ = svcbase::EncodeDate(2024, 2, 1);
    loader.Load(0, item, "");
    loader.Load(1, item, "  ");
    loader.Load(2, item, "");
    EXPECT_EQ(item.QSRQ, svcbase::kMinDateTime);
    EXPECT_EQ(item.ZZRQ, svcbase::kMinDateTime);
    EXPECT_EQ(item.SRE, Currency());
    loader.Load(0, item, "2024-01-31");
    EXPECT_EQ(item.QSRQ, svcbase::EncodeDate(2024, 1, 31));
    // Only blank text means no date. Text that is there but names month 13 throws, so bad data is
    // not taken for a missing date.
    EXPECT_THROW(loader.Load(1, item, "2024-13-45"), std::invalid_argument);
}

// ---- lazily read from a query ----

class QueryTaxItemsTest : public ::testing::Test {
protected:
    // Row i holds NSRID i, SRE i.5 and XM n'i, so a test can tell from an item's values which row
    // it came from. One transaction spans the 1000 inserts.
    void SetUp() override {
        conn_ = dormath::NewMechanism("QueryTaxItems", dir.file("q.db"), "k", true);
        auto cmd = conn_->NewCommand();
        ASSERT_TRUE(cmd->ExecSQL("CREATE TABLE R(SDXM TEXT, NSRID TEXT, SRE NUMERIC, XM TEXT)"));
        conn_->BeginTrans();
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE(cmd->ExecSQL("INSERT INTO R VALUES('0101', ?, ?, ?)",
                                     {std::to_string(i), std::to_string(i) + ".5", "n'" + std::to_string(i)}));
        conn_->Commit();
    }
    // Sets the item factory before the query is opened. Ordering by rowid makes the list position
    // equal to the inserted i.
    svc::Ref<tallyforge::TQueryTaxItems> Open(int batch, tallyforge::NewTaxItemEvent onNew) {
        svc::Ref<tallyforge::TQueryTaxItems> list(new tallyforge::TQueryTaxItems({}, batch));
        list->SetOnNewTaxItem(std::move(onNew));
        auto q = conn_->NewQuery();
        EXPECT_TRUE(q->OpenSQL("SELECT SDXM, NSRID, SRE, XM FROM R ORDER BY rowid"));
        list->Open(q, tallyforge::TTaxItem::StaticProps());
        return list;
    }
    // Sets only the code; the NSRID, SRE and XM the tests read later come from the query's
    // columns. 0 reports success, while a factory that fails returns -1 and puts the reason in the
    // last argument.
    static int MakeItem(svc::Ref<svc::ITaxItem>& item, const std::string& sdxm, const std::string&, bool,
                        std::string&) {
        svc::Ref<tallyforge::TTaxItem> t(new tallyforge::TTaxItem());
        t->SDXM = sdxm;
        item = t;
        return 0;
    }
    // Declared before conn_ and so destroyed after it: the fixture lets go of the connection while
    // the directory object still exists.
    testkit::ScratchDir dir;
    dormath::Ref<dormath::IDBMechanism> conn_;
};

TEST_F(QueryTaxItemsTest, ReadsOneBatchAtATimeUpToTheRowAskedFor) {
    auto list = Open(100, MakeItem);
    EXPECT_EQ(list->GetCount(), 1000);
    EXPECT_EQ(list->LoadedCount(), 0);
    auto first = list->GetTaxItem(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(list->LoadedCount(), 100);
    EXPECT_EQ(first->GetNSRID(), "0");
    EXPECT_EQ(first->GetSRE(), Currency::ParseOr("0.5"));
    EXPECT_EQ(first->GetXM(), "n'0");
    auto row = list->GetTaxItem(550);
    // Row 550 lies in the sixth batch, rows 500 to 599, so reading goes on to 600 and stops there.
    EXPECT_EQ(list->LoadedCount(), 600);
    EXPECT_EQ(row->GetNSRID(), "550");
    EXPECT_EQ(list->GetTaxItem(999)->GetNSRID(), "999");
    EXPECT_EQ(list->GetCount(), 1000);   // all read: the query closed, the entries count
    EXPECT_FALSE(list->GetTaxItem(1000));
}

TEST_F(QueryTaxItemsTest, AFailingItemFactoryNamesTheCode) {
    auto list = Open(10, [](svc::Ref<svc::ITaxItem>&, const std::string&, const std::string&, bool, std::string& e) {
        e = "不支持的所得项目类型[0101]！";
        return -1;
    });
    try {
        list->GetTaxItem(0);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TQueryTaxItems从数据集获取[0101]数据出错：不支持的所得项目类型[0101]！");
    }
    // Without a factory the list still opens; the error comes when the first item is asked for.
    auto none = Open(10, {});
    EXPECT_THROW(none->GetTaxItem(0), std::runtime_error);
}

TEST_F(QueryTaxItemsTest, ClearDropsTheQueryAndTotalsComeFromTheManager) {
    auto list = Open(50, MakeItem);
    // The totals are handed in, not summed: SRE reads 123, although the 1000 rows add up to
    // 500000.
    list->SetTotals(Currency::ParseOr("123"), Currency::ParseOr("4"));
    EXPECT_EQ(list->GetTotalSRE(), Currency::ParseOr("123"));
    // Loads the first 50 rows, so Clear has both loaded items and a partly read query to drop.
    list->GetTaxItem(10);
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_FALSE(list->GetQuery());
}

}  // namespace
