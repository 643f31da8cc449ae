// The taxpayer list: uniqueness by person, lookups through the indexes,
// merging saved rows, the intersection and sorting by a property.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "subapp/services/payerforge/tests/payer_fixture.h"

namespace {

using payerforge::TNsrItem;
using payerforge::TNsrItems;

// Type and number are set together because the list keys a person on both: "E1" filed under "208"
// is not found under "10". The defaults leave name and staff number blank, so a test spells out
// only the values it checks.
svc::Ref<svc::INsrItem> Person(const std::string& zzhm, const std::string& xm = "", const std::string& gh = "",
                               const std::string& zzlx = "10") {
    svc::Ref<svc::INsrItem> r(new TNsrItem());
    r->SetZZLX(zzlx);
    r->SetZZHM(zzhm);
    r->SetXM(xm);
    r->SetGH(gh);
    return r;
}

svc::Ref<TNsrItems> NewList() { return svc::Ref<TNsrItems>(new TNsrItems()); }

// The 15-digit number carries a two-digit year and no check character. Putting "19" before the 49
// of 110105491231002 and appending X gives 11010519491231002X, so both forms lead to one key.
TEST(NsrItems, FifteenAndEighteenDigitFormsAreOnePerson) {
    auto list = NewList();
    auto first = Person("110105491231002");
    EXPECT_EQ(list->AddNsr(first.get()), 0);
    // AddNsr answers a position, not a status: this 0 is the place of the person already held, and
    // the new record is not added.
    EXPECT_EQ(list->AddNsr(Person("11010519491231002X").get()), 0);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->IndexOfZZLXZZHM("10", "11010519491231002X"), 0);
    // The first record's own NSRID still finds entry 0, so the second form did not take its place.
    EXPECT_EQ(list->IndexOfNSRID(first->GetNSRID()), 0);
}

// Switching uniqueness off also switches off the look-ups by key. The record added first sits at
// position 0, yet its own NSRID answers -1.
TEST(NsrItems, WithoutUniquenessDuplicatesAreKeptAndLookupsFindNothing) {
    auto list = NewList();
    list->SetIsUnique(false);
    auto a = Person("E1", "", "", "208");
    list->AddNsr(a.get());
    list->AddNsr(Person("E1", "", "", "208").get());
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->IndexOfNSRID(a->GetNSRID()), -1);
    // Both persons have a blank staff number, and asking for the blank one still finds nobody.
    EXPECT_FALSE(list->FindByGH(""));
}

// "a01" and "A01" are the same key, so two persons compete for it and the one at the higher
// position wins: b at 1 after the adds, a at 1 after the exchange.
TEST(NsrItems, StaffNumberFindsTheLastAddedWhateverTheCase) {
    auto list = NewList();
    auto a = Person("E1", "", "a01", "208"), b = Person("E2", "", "A01", "208");
    list->AddNsr(a.get());
    list->AddNsr(b.get());
    EXPECT_EQ(list->FindByGH("A01").get(), b.get());
    list->Exchange(0, 1);   // a rebuild finds the higher index
    EXPECT_EQ(list->FindByGH("a01").get(), a.get());
    EXPECT_EQ(list->GetNsrItemByGH("x"), nullptr);
}

// Every key is set before the person is added. The name and the registration number are then asked
// for in the other case, and must still match.
TEST(NsrItems, OverseasAndRegistrationKeys) {
    auto list = NewList();
    auto p = Person("P1", "JOHN", "", "208");
    p->SetSFJWRY(true);
    p->SetGJ("840");
    p->SetXB(1);
    p->SetCSNY(svcbase::EncodeDate(1980, 2, 3));
    p->SetZZRDJXH("D1");
    p->SetZZRDZDAH("A1");
    list->AddNsr(p.get());
    EXPECT_EQ(list->FindByXMGJXBCSNY("john", "840", 1, svcbase::EncodeDate(1980, 2, 3)).get(), p.get());
    // Only the sex differs here, 2 instead of 1, which shows that all parts of the combined key
    // have to agree, not just the name.
    EXPECT_FALSE(list->FindByXMGJXBCSNY("JOHN", "840", 2, svcbase::EncodeDate(1980, 2, 3)));
    EXPECT_EQ(list->GetNsrItemByDJXH("d1").get(), p.get());
    EXPECT_EQ(list->GetNsrItemByDZDAH("A1").get(), p.get());
}

// Enough persons for the indexes to grow many times over: every key finds
// its own person, in either case, and a known document adds nobody.
TEST(NsrItems, EveryKeyFindsItsPersonAmongThousands) {
    auto list = NewList();
    constexpr int kPersons = 20000;
    std::vector<svc::Ref<svc::INsrItem>> persons;
    for (int i = 0; i < kPersons; ++i) {
        // Room made ahead, once the index holds persons, keeps them findable.
        if (i == kPersons / 4) list->Reserve(kPersons);
        auto p = Person("e" + std::to_string(i), "", "g" + std::to_string(i), "208");
        p->SetZZRDJXH("d" + std::to_string(i));
        // The later checks take persons[i] to be the person at position i, so a wrong position
        // stops the test at once instead of failing thousands of times below.
        ASSERT_EQ(list->AddNsr(p.get()), i);
        persons.push_back(p);
    }
    // Steps of 7 keep the run short and still touch both ends: the first is 0 and the last is 7 *
    // 2857 = 19999.
    for (int i = 0; i < kPersons; i += 7) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(list->IndexOfZZLXZZHM("208", "E" + n), i);
        EXPECT_EQ(list->IndexOfNSRID(persons[i]->GetNSRID()), i);
        EXPECT_EQ(list->FindByGH("G" + n).get(), persons[i].get());
        EXPECT_EQ(list->GetNsrItemByDJXH("D" + n).get(), persons[i].get());
        // The same document in the other case answers the old position; the count checked after
        // the loop proves that none of these calls added a person.
        EXPECT_EQ(list->AddNsr(Person("E" + n, "", "", "208").get()), i);
    }
    EXPECT_EQ(list->GetCount(), kPersons);
    // Numbers run from 0 to 19999, so E20000 is the first one missing. "E1 " shows that a trailing
    // blank in the number asked for is not dropped for this document type.
    for (const char* absent : {"E20000", "E-1", "", "E1 "}) EXPECT_EQ(list->IndexOfZZLXZZHM("208", absent), -1);
    EXPECT_EQ(list->IndexOfZZLXZZHM("10", "E1"), -1);
    EXPECT_FALSE(list->FindByGH("g20000"));
}

// Persons copied without their keys into a list whose indexes were built
// before: every look-up finds them afterwards, and a person added twice by
// document is still refused.
TEST(NsrItems, PersonsAddedWithoutKeysAreFoundAndNotAddedTwice) {
    auto list = NewList();
    auto first = Person("E0", "", "g0", "208");
    ASSERT_EQ(list->AddNsr(first.get()), 0);
    // This look-up has to come before the bulk add. Without it the staff-number index would first
    // be built from the full list, and its catching up with later persons would go untested.
    EXPECT_EQ(list->FindByGH("G0").get(), first.get());   // builds the staff-number index
    // Starting with the first person keeps persons[i] equal to list position i for the loops
    // below.
    std::vector<svc::Ref<svc::INsrItem>> persons{first};
    list->ReserveDistinct(300);
    for (int i = 1; i <= 300; ++i) {
        persons.push_back(Person("E" + std::to_string(i), "", "g" + std::to_string(i), "208"));
        ASSERT_EQ(list->AddDistinct(persons.back().get()), i);
    }
    for (int i = 0; i <= 300; i += 13) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(list->IndexOfZZLXZZHM("208", "E" + n), i);
        EXPECT_EQ(list->IndexOfNSRID(persons[i]->GetNSRID()), i);
        EXPECT_EQ(list->FindByGH("G" + n).get(), persons[i].get());
        // A new record with a known document gets the old position back, so persons who came in
        // through AddDistinct count for uniqueness as well.
        EXPECT_EQ(list->AddNsr(Person("E" + n, "", "", "208").get()), i);
    }
    EXPECT_EQ(list->GetCount(), 301);
    auto later = Person("E301", "", "g301", "208");
    EXPECT_EQ(list->AddNsr(later.get()), 301);
    EXPECT_EQ(list->FindByGH("g301").get(), later.get());
    // A null person is refused with -1 and leaves the count at 302: the first, the 300 of the loop
    // and the later one.
    EXPECT_EQ(list->AddDistinct(nullptr), -1);
    EXPECT_EQ(list->GetCount(), 302);
}

// One match answers its position and none answers -1, but two matches answer -2. A caller must
// therefore not read every negative result as "not found".
TEST(NsrItems, NameAndNumberScansCountMatches) {
    auto list = NewList();
    list->AddNsr(Person("E1", "Wang", "", "208").get());
    list->AddNsr(Person("E2", "WANG", "", "208").get());
    list->AddNsr(Person("E3", "Li", "", "208").get());
    EXPECT_EQ(list->IndexOfXM("wang"), -2);
    EXPECT_EQ(list->IndexOfXM("li"), 2);
    EXPECT_EQ(list->IndexOfXM("Zhao"), -1);
    EXPECT_EQ(list->IndexOfZZHM("e2"), 1);
}

TEST(NsrItems, DeletedStatesAreResetOrRemoved) {
    auto list = NewList();
    list->ResetStateDeleted();   // nothing on an empty list
    for (const char* n : {"E1", "E2", "E3"}) {
        auto p = Person(n, "", "", "208");
        p->SetTagParam(svc::kNsrTagState, "1");
        list->AddNsr(p.get());
    }
    list->ResetStateDeleted();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list->GetNsrItem(i)->GetTagParam(svc::kNsrTagState), "0");
    // Only the middle person is marked again, so the removal must leave E1 and E3 and also drop E2
    // from the document look-up.
    list->GetNsrItem(1)->SetTagParam(svc::kNsrTagState, "1");
    list->RemoveStateDeleted();
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->IndexOfZZLXZZHM("208", "E2"), -1);
}

// The saved list holds four cases: a person to update, an abnormal one, a newcomer and one whose
// state was never set. Only the first and the third may change the own list.
TEST(NsrItems, MergeUpdatedTakesValuesAddsNewcomersAndLeavesAbnormalOnes) {
    auto own = NewList();
    auto a = Person("E1", "old", "", "208"), yc = Person("E2", "yc", "", "208");
    yc->SetSFYC(true);
    own->AddNsr(a.get());
    own->AddNsr(yc.get());

    auto saved = NewList();
    auto a2 = Person("E1", "new", "", "208");
    // The saved copy takes over the NSRID as well as the document, so it stands for the same
    // person although it is a separate record.
    a2->SetNSRID(a->GetNSRID());
    auto yc2 = Person("E2", "changed", "", "208");
    yc2->SetNSRID(yc->GetNSRID());
    auto newcomer = Person("E3", "n", "", "208");
    auto untouched = Person("E4", "u", "", "208");
    // E4 is left out on purpose: without state "2" it must not be merged, which is why the own
    // list ends with 3 persons and not 4.
    for (auto* p : {a2.get(), yc2.get(), newcomer.get()}) p->SetTagParam(svc::kNsrTagState, "2");
    for (auto* p : {a2.get(), yc2.get(), newcomer.get(), untouched.get()}) saved->AddNsr(p);

    own->MergeUpdated(saved.get());
    EXPECT_EQ(own->GetCount(), 3);
    // Read through the old reference: the values are copied into the record already held, which is
    // not swapped for the saved one.
    EXPECT_EQ(a->GetXM(), "new");
    EXPECT_EQ(yc->GetXM(), "yc");
    // A newcomer is taken over as the very same record, so both lists share it afterwards.
    EXPECT_EQ(own->GetNsrItem(2).get(), newcomer.get());
    EXPECT_TRUE(own->GetChanged());
}

TEST(NsrItems, IntersectionKeepsTheOtherListsOrderAndDropsAbnormal) {
    auto list = NewList();
    auto a = Person("E1", "", "", "208"), b = Person("E2", "", "", "208"), c = Person("E3", "", "", "208");
    c->SetSFYC(true);
    for (auto* p : {a.get(), b.get(), c.get()}) list->AddNsr(p);
    auto other = NewList();
    auto stranger = Person("E9", "", "", "208");
    for (auto* p : {c.get(), b.get(), stranger.get(), a.get()}) other->AddNsr(p);
    // The list itself is cut down and reordered. The other list runs c, b, stranger, a; c drops
    // out as abnormal and the stranger is not in this list, which leaves b, a.
    ASSERT_EQ(list->GetIntersection(other.get()), 0);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetNsrItem(0).get(), b.get());
    EXPECT_EQ(list->GetNsrItem(1).get(), a.get());
}

TEST(NsrItems, IndexOutsideTheListRaises) {
    auto list = NewList();
    // A negative index answers an empty reference, so a failed search can be passed straight on;
    // an index at or past the count throws.
    EXPECT_FALSE(list->GetNsrItem(-1));
    EXPECT_THROW(list->GetNsrItem(0), std::out_of_range);
    EXPECT_THROW(list->GetItem(3), std::out_of_range);
    EXPECT_THROW(list->Delete(0), std::out_of_range);
}

// Entries as "XM" values, in list order.
std::string Names(TNsrItems* list) {
    std::string out;
    for (int i = 0; i < list->GetCount(); ++i) out += (i ? "," : "") + list->GetNsrItem(i)->GetXM();
    return out;
}

TEST(NsrItems, SortByProperty) {
    // Staff numbers sort with their digits read as numbers: 2, 10, A3, A11 gives a,b,c,d, where
    // plain text order would put 10 before 2 and A11 before A3.
    struct Case {
        const char* prop;
        bool ascending;
        const char* order;
    } cases[] = {
        {"RYLB", true, "b,c,a,d"},     {"RYLB", false, "d,a,c,b"},  {"SFGD", true, "b,d,a,c"},
        {"CSNY", true, "c,a,d,b"},     {"GH", true, "a,b,c,d"},      {"GRGBZE", true, "d,c,b,a"},
    };
    for (const auto& c : cases) {
        auto list = NewList();
        struct Row {
            const char *xm, *gh;
            int rylb;
            bool sfgd;
            int year;
            int64_t money;
        } rows[] = {{"a", "2", 30, true, 1990, 40000},
                    {"b", "10", 10, false, 2001, 30000},
                    {"c", "A3", 20, true, 1970, 20000},
                    {"d", "A11", 40, false, 1995, 10000}};
        for (const auto& r : rows) {
            // The name goes into the document number to keep the four persons distinct; with one
            // shared number the list would hold only the first.
            auto p = Person(std::string("E") + r.xm, r.xm, r.gh, "208");
            p->SetRYLB(r.rylb);
            p->SetSFGD(r.sfgd);
            p->SetCSNY(svcbase::EncodeDate(r.year, 1, 1));
            p->SetGRGBZE(winsys::Currency::FromRaw(r.money));
            list->AddNsr(p.get());
        }
        ASSERT_EQ(list->SortBy(c.prop, "", c.ascending, false), 0) << c.prop;
        if (std::string(c.prop) != "SFGD") {
            EXPECT_EQ(Names(list.get()), c.order) << c.prop << (c.ascending ? " asc" : " desc");
        } else {
            // Ties may come in any order; the flag groups must not.
            auto l = Names(list.get());
            // False sorts before true, so b and d lead and a and c follow. Two orders within each
            // pair make four valid results.
            EXPECT_TRUE(l == "b,d,a,c" || l == "d,b,a,c" || l == "b,d,c,a" || l == "d,b,c,a") << l;
        }
    }
}

TEST(NsrItems, SortRefusedLeavesTheOrder) {
    auto list = NewList();
    EXPECT_EQ(list->SortBy("XM", "", true, false), -1);   // empty list
    list->AddNsr(Person("E2", "b", "", "208").get());
    list->AddNsr(Person("E1", "a", "", "208").get());
    // In turn: no property at all, an unknown first one, an unknown second one behind a valid
    // first, and a property that holds an object instead of a value to compare.
    for (auto [first, second] : {std::pair{"", ""}, {"NOPE", ""}, {"XM", "NOPE"}, {"LastError", ""}})
        EXPECT_EQ(list->SortBy(first, second, true, false), -1) << first << "/" << second;
    // The persons were added in reverse name order, so a sort carried out before the refusal would
    // show here as "a,b".
    EXPECT_EQ(Names(list.get()), "b,a");
    // Blanks around a property name are ignored.
    EXPECT_EQ(list->SortBy(" XM ", "GH", true, false), 0);
    EXPECT_EQ(Names(list.get()), "a,b");
}

// NewItem both makes the record and appends it, so values set through the returned reference are
// read back from the list without a separate add.
TEST(NsrItems, SideListsMakeAndAppendTheirRecords) {
    svc::Ref<payerforge::TNSRDYSXBItems> captions(new payerforge::TNSRDYSXBItems());
    auto c = captions->NewItem();
    c->SetZDM("ZDY1");
    c->SetZDYMC("考勤卡号");
    EXPECT_EQ(captions->GetCount(), 1);
    EXPECT_EQ(captions->GetDYSXBItem(0)->GetPropTextByName("ZDYMC"), "考勤卡号");
    svc::Ref<payerforge::TNSRSBItems> sends(new payerforge::TNSRSBItems());
    sends->NewItem()->SetYBLSH("L1");
    EXPECT_EQ(sends->GetSBItem(0)->GetYBLSH(), "L1");
    // Past the end this list answers an empty reference, unlike the taxpayer list's GetNsrItem,
    // which throws.
    EXPECT_FALSE(sends->GetSBItem(1));
}

}  // namespace

// With the debug output on, a list's creation, release and deletions write
// their entry and exit lines under the list's own names.
class NsrItemsTraced : public payertest::PayerDbTest {};

TEST_F(NsrItemsTraced, CreationReleaseAndDeletionAreTraced) {
    auto debugger = svcbase::GetDebugger();
    ASSERT_TRUE(debugger);
    const bool was = debugger->DebugOn();
    // The output must be on before the list is made, or the lines of its creation would be
    // missing. The earlier setting is put back afterwards because other tests share the debugger.
    debugger->SetDebugOn(true);
    payertest::LogTail log;
    {
        // The inner block ends the list's life before the log is read; otherwise the Destroy lines
        // would not be written yet.
        auto list = NewList();
        list->AddNsr(Person("11010519491231002X").get());
        list->Delete(0);
        EXPECT_THROW(list->Delete(0), std::out_of_range);   // nothing left: the caller's fault reaches it
    }
    debugger->SetDebugOn(was);
    const std::string text = log.Text();
    // Each line is searched for on its own, so the test proves that it was written but not in what
    // order.
    for (const char* line : {"Enter TNsrItems.Create", "Leave TNsrItems.Create", "Enter TNsrItems.Delete",
                             "Leave TNsrItems.Delete", "Enter TNsrItems.Destroy", "Leave TNsrItems.Destroy"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}
