// Tests of the base collections: the interface list and its notification,
// sorting of business objects by one or two properties, and the person
// query condition's cleared values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/items.h"

namespace svcprobe {
class TPerson : public svcbase::TBusinessObject {
    SVC_CLASS(TPerson, svcbase::TBusinessObject)
public:
    TPerson(std::string gh = {}, std::string xm = {}, int age = 0) : GH(std::move(gh)), XM(std::move(xm)), AGE(age) {}
    std::string GH, XM;
    int AGE = 0;
};
const svcbase::PropList& TPerson::StaticProps() {
    static const auto list = svcbase::DeriveProps<TPerson>(Inherited::StaticProps(), [](auto& b) {
        b.String("GH", &TPerson::GH).String("XM", &TPerson::XM).Integer("AGE", &TPerson::AGE);
    });
    return list;
}
}  // namespace svcprobe

namespace {

using svcprobe::TPerson;

svc::Ref<svc::ISortItems> List(const std::vector<TPerson*>& people) {
    svc::Ref<svc::ISortItems> l(new svcbase::TSortItems());
    for (auto* p : people) l->Add(static_cast<svc::IBusinessObject*>(p));
    return l;
}

std::string Order(svc::ISortItems* l, const char* prop) {
    std::string s;
    for (int i = 0; i < l->GetCount(); ++i) s += (i ? "," : "") + l->GetSortItem(i)->GetPropTextByName(prop);
    return s;
}

TEST(Items, OutOfRangeGivesNothingAndChangesNotify) {
    svc::Ref<svc::IItems> l(new svcbase::TItems());
    std::vector<svc::ListChange> seen;
    l->SetOnNotify([&](svc::IInterface*, svc::ListChange c) { seen.push_back(c); });
    EXPECT_FALSE(l->GetItem(-1));
    EXPECT_FALSE(l->GetItem(0));
    auto* p = new TPerson("1");
    EXPECT_EQ(l->Add(static_cast<svc::IBusinessObject*>(p)), 0);
    EXPECT_EQ(p->GetRefCount(), 1);
    EXPECT_FALSE(l->GetItem(1));
    EXPECT_THROW(l->SetItem(1, nullptr), std::out_of_range);
    auto* q = new TPerson("2");
    svc::Ref<svc::IBusinessObject> keep(q);
    l->SetItem(0, static_cast<svc::IBusinessObject*>(q));   // releases p
    EXPECT_EQ(q->GetRefCount(), 2);
    l->Delete(0);
    EXPECT_EQ(q->GetRefCount(), 1);
    EXPECT_EQ(seen, (std::vector<svc::ListChange>{svc::ListChange::Added, svc::ListChange::Deleted}));
    EXPECT_TRUE(svc::QueryIntf<svc::IItems>(l));
    EXPECT_FALSE(svc::QueryIntf<svc::ISortItems>(l));
}

TEST(SortItems, RefusesWhatCannotBeSorted) {
    auto empty = List({});
    EXPECT_EQ(empty->SortBy("GH", "", true, true), -1);
    auto l = List({new TPerson("2"), new TPerson("1")});
    EXPECT_EQ(l->SortBy("", "", true, true), -1);
    EXPECT_EQ(l->SortBy("NOPE", "", true, true), -1);
    EXPECT_EQ(l->SortBy("GH", "NOPE", true, true), -1);
    EXPECT_EQ(Order(l.get(), "GH"), "2,1");   // unchanged
}

TEST(SortItems, StaffNumbersByValueNamesIgnoringCaseThenSecondKey) {
    auto l = List({new TPerson("10", "bob", 30), new TPerson("2", "Alice", 40), new TPerson("A1", "alice", 20),
                   new TPerson("002", "Carl", 40)});
    EXPECT_EQ(l->SortBy("GH", "", true, true), 0);
    // "2" and "002" are equal by value, so either may come first.
    std::string gh = Order(l.get(), "GH");
    EXPECT_TRUE(gh == "2,002,10,A1" || gh == "002,2,10,A1") << gh;
    EXPECT_EQ(l->SortBy("AGE", "XM", false, true), 0);
    EXPECT_EQ(Order(l.get(), "XM"), "Alice,Carl,bob,alice");
    EXPECT_EQ(l->SortBy(" XM ", "", true, true), 0);
    std::string xm = winsys::AsciiLower(Order(l.get(), "XM"));
    EXPECT_EQ(xm, "alice,alice,bob,carl");
}

// The order of the exchange sort the lists had before: position by
// position, each later entry that belongs before it swaps in.
std::vector<svc::IBusinessObject*> ExchangeSorted(std::vector<svc::IBusinessObject*> v, const std::string& p1,
                                                  const std::string& p2, bool asc1, bool asc2) {
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j) {
            int r = svcbase::CompareItem(v[i], v[j], p1);
            bool swap = asc1 ? r == 1 : r == -1;
            if (r == 0 && !p2.empty()) {
                int r2 = svcbase::CompareItem(v[i], v[j], p2);
                swap = asc2 ? r2 == 1 : r2 == -1;
            }
            if (swap) std::swap(v[i], v[j]);
        }
    return v;
}

std::vector<svc::IBusinessObject*> Entries(svc::ISortItems* l) {
    std::vector<svc::IBusinessObject*> v;
    for (int i = 0; i < l->GetCount(); ++i) v.push_back(l->GetSortItem(i).get());
    return v;
}

TEST(SortItems, OrderIsTheExchangeSortsWhereTheKeysDecideIt) {
    // Staff numbers with leading zeros, names differing only in case and
    // repeated ages, in a shuffled order: every pair differs on the first key
    // or on the second, so the keys alone decide the order.
    struct Case {
        const char *first, *second;
        bool asc1, asc2;
    } cases[] = {{"AGE", "GH", true, true},  {"AGE", "GH", false, true}, {"AGE", "XM", true, false},
                 {"XM", "AGE", false, false}, {"GH", "AGE", true, true},  {"GH", "", false, true}};
    for (const auto& c : cases) {
        std::vector<TPerson*> people;
        const std::vector<std::string> names = {"ann", "Ann", "bob", "BOB", "carl", "dora"};
        for (int i = 0; i < 60; ++i)
            people.push_back(new TPerson((i % 3 == 0 ? "00" : "") + std::to_string(i),
                                         names[i % names.size()] + std::to_string(i / 6), i % 5));
        unsigned seed = 12345;
        for (size_t i = people.size() - 1; i > 0; --i) {
            seed = seed * 1103515245u + 12345u;
            std::swap(people[i], people[(seed >> 16) % (i + 1)]);
        }
        auto l = List(people);
        auto before = Entries(l.get());
        auto expected = ExchangeSorted(before, c.first, c.second, c.asc1, c.asc2);
        ASSERT_EQ(l->SortBy(c.first, c.second, c.asc1, c.asc2), 0);
        EXPECT_EQ(Entries(l.get()), expected) << c.first << "," << c.second << " " << c.asc1 << c.asc2;
    }
}

TEST(SortItems, EntriesEqualOnBothKeysKeepTheirOrder) {
    // The exchange sort turned "2a 2b 1" into "1 2b 2a"; equal rows now stay
    // as the list had them, ascending and descending.
    auto* a = new TPerson("2", "a", 30);
    auto* b = new TPerson("2", "b", 30);
    auto* one = new TPerson("1", "c", 10);
    auto l = List({a, b, one});
    ASSERT_EQ(l->SortBy("GH", "AGE", true, true), 0);
    EXPECT_EQ(Order(l.get(), "XM"), "c,a,b");
    auto d = List({new TPerson("1", "c", 10), new TPerson("2", "a", 30), new TPerson("2", "b", 30),
                   new TPerson("3", "e", 30), new TPerson("002", "f", 30)});
    ASSERT_EQ(d->SortBy("AGE", "GH", false, true), 0);
    EXPECT_EQ(Order(d.get(), "XM"), "a,b,f,e,c");
    ASSERT_EQ(d->SortBy("XM", "", true, true), 0);
    ASSERT_EQ(d->SortBy("AGE", "", true, true), 0);
    EXPECT_EQ(Order(d.get(), "XM"), "c,a,b,e,f");
}

TEST(QueryCondition, ClearKeepsCategoryAndResetsTheRest) {
    svc::Ref<svc::IQueryCondition> c(new svcbase::TQueryCondition());
    EXPECT_EQ(c->GetAGE_Z(), 300);
    EXPECT_EQ(c->GetNSRZT(), -1);
    EXPECT_EQ(c->GetSFGY(), 255);
    c->SetGH("007");
    c->SetLBBH("L1");
    c->SetAGE_Z(60);
    c->SetPreciseQuery(true);
    c->SetSFGY(1);
    c->SetPropTextByName("XM", "王五");
    c->Clear();
    EXPECT_EQ(c->GetLBBH(), "L1");
    EXPECT_EQ(c->GetGH(), "");
    EXPECT_EQ(c->GetXM(), "");
    EXPECT_EQ(c->GetAGE_Z(), 300);
    EXPECT_FALSE(c->GetPreciseQuery());
    EXPECT_EQ(c->GetSFGY(), 255);
    EXPECT_TRUE(c->HasProp("GXSJ_Q"));
    EXPECT_FALSE(c->HasProp("SFGY"));   // the filter bytes are not published
    EXPECT_TRUE(svc::QueryIntf<svc::IBusinessObject>(c));
}

}  // namespace
