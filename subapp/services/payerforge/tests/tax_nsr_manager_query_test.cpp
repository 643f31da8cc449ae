// The taxpayer manager's queries in memory: one taxpayer against a query
// condition (a case table of the criteria and their edges), the list
// operations over the working list, and the income filters that cannot be
// answered yet.
#include <gtest/gtest.h>

#include <functional>

#include "subapp/services/payerforge/tests/nsr_manager_fixture.h"
#include "subapp/services/svcbase/date_time.h"

namespace {

using nsrmgrtest::NsrManagerTest;
using payerforge::TTaxNsrManager;

using PersonSetup = std::function<void(svc::INsrItem*)>;
using Criteria = std::function<void(svc::INsrQueryCondition*)>;

TEST_F(NsrManagerTest, QueryConditionMatchesAsItsCriteriaSay) {
    // The raw pointer gives the test the concrete class; the reference on the next line owns the
    // object and frees it. Init is not called, so matching has to work from the person and the
    // condition alone.
    auto* m = new TTaxNsrManager();
    svc::Ref<svc::ITaxNsrManager> hold(m);
    // Birth dates are counted in days from now, so the ages in the cases stay the same whenever
    // the test runs.
    const double today = svcbase::Now();
    // Each case changes an otherwise empty person and a cleared condition, so one criterion
    // decides it. Even a cleared condition refuses a birth date in the future, while an unknown
    // one passes. A last update day counts in full: 23:59:59 on it matches and one second past the
    // next midnight does not.
    struct Case {
        const char* what;
        Criteria criteria;
        PersonSetup person;
        bool matches;
    } cases[] = {
        {"cleared condition, birth date unknown", [](auto*) {}, [](auto*) {}, true},
        {"cleared condition, born 30 years ago", [](auto*) {},
         [&](svc::INsrItem* t) { t->SetCSNY(today - 30 * 365.25); }, true},
        {"cleared condition, born next year", [](auto*) {}, [&](svc::INsrItem* t) { t->SetCSNY(today + 400); },
         false},
        {"NULL finds the empty job number", [](auto* c) { c->SetGH("NULL"); }, [](auto*) {}, true},
        {"NULL refuses a job number", [](auto* c) { c->SetGH("NULL"); }, [](auto* t) { t->SetGH("7"); }, false},
        {"precise NULL is a text",
         [](auto* c) {
             // In a precise query the word loses its special meaning and is compared as a text, so
             // the empty job number no longer matches it.
             c->SetPreciseQuery(true);
             c->SetGH("NULL");
         },
         [](auto*) {}, false},
        {"a job number part wins over the range",
         [](auto* c) {
             // The part "05" is found in "0005", but as a text "0005" lies before the range's
             // start "9". The match shows that the range is ignored once a part is given.
             c->SetGH("05");
             c->SetGH_Q("9");
         },
         [](auto* t) { t->SetGH("0005"); }, true},
        {"range of one job number, inside",
         [](auto* c) {
             // Both ends belong to the range; otherwise a range with equal ends could match
             // nobody.
             c->SetGH_Q("0005");
             c->SetGH_Z("0005");
         },
         [](auto* t) { t->SetGH("0005"); }, true},
        {"range of one job number, outside",
         [](auto* c) {
             c->SetGH_Q("0005");
             c->SetGH_Z("0005");
         },
         [](auto* t) { t->SetGH("0006"); }, false},
        {"name part in other letter case", [](auto* c) { c->SetXM("bri"); },
         [](auto* t) { t->SetXM("O'Brien"); }, true},
        {"precise name in other letter case",
         [](auto* c) {
             // Precise asks for the whole name and not a part of it, but letter case still does
             // not count.
             c->SetPreciseQuery(true);
             c->SetXM("o'brien");
         },
         [](auto* t) { t->SetXM("O'Brien"); }, true},
        {"update on the last day of the range", [](auto* c) { c->SetGXSJ_Z("2024-03-05"); },
         [](auto* t) { t->SetGXSJ("2024-03-05 23:59:59"); }, true},
        {"update the day after the range", [](auto* c) { c->SetGXSJ_Z("2024-03-05"); },
         [](auto* t) { t->SetGXSJ("2024-03-06 00:00:01"); }, false},
        {"update before the first day", [](auto* c) { c->SetGXSJ_Q("2024-03-05"); },
         [](auto* t) { t->SetGXSJ("2024-03-04 23:00:00"); }, false},
        {"disabled, elderly or martyr's family: only SFGL", [](auto* c) { c->SetSFCJLSGL(1); },
         [](auto* t) { t->SetSFGL(true); }, true},
        {"none of the three asked, SFGL set", [](auto* c) { c->SetSFCJLSGL(0); },
         [](auto* t) { t->SetSFGL(true); }, false},
        {"a department nobody knows matches itself", [](auto* c) { c->SetBMID("000777"); },
         [](auto* t) { t->SetBMID("000777"); }, true},
        {"another department", [](auto* c) { c->SetBMID("000777"); }, [](auto* t) { t->SetBMID("000001"); },
         false},
        {"person category", [](auto* c) { c->SetLBBH("02"); }, [](auto* t) { t->SetRYLB(2); }, true},
        {"foreigner asked, resident given", [](auto* c) { c->SetSFJWRY(1); }, [](auto*) {}, false},
        {"status", [](auto* c) { c->SetNSRZT(1); }, [](auto* t) { t->SetNSRZT(1); }, true},
        {"age range", [](auto* c) { c->SetAGE_Q(40); }, [&](svc::INsrItem* t) { t->SetCSNY(today - 30 * 365.25); },
         false},
    };
    for (const Case& c : cases) {
        // Condition and person are made anew for each case, so no criterion carries over into the
        // next.
        auto condition = m->NewQueryCondition();
        auto person = m->NewNsrItem();
        c.criteria(condition.get());
        c.person(person.get());
        EXPECT_EQ(m->MatchQueryCondition(person.get(), condition.get()), c.matches) << c.what;
    }
}

class NsrQueries : public NsrManagerTest {
protected:
    void SetUp() override {
        NsrManagerTest::SetUp();
        // A has an old number of 15 digits. Its 18-digit form puts 19 before the year and a check
        // digit at the end, so 110101900101123 becomes 110101199001011237, which a later test
        // searches for.
        AddPerson({"A", "10", "110101900101123", "甲"});
        AddPerson({"B", "10", "110101199001021232", "乙"});
        AddPerson({"C", "208", "P1234567", "丙", 7, "840", 1});
        for (const char* id : {"A", "B", "C"}) AddRange(id, "202401", "999999");
        m = NewManager();
        ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    }
    // The manager goes before the global services that made its parts.
    void TearDown() override {
        m.reset();
        NsrManagerTest::TearDown();
    }
    svc::Ref<svc::ITaxNsrManager> m;
};

TEST_F(NsrQueries, ListOperationsWorkOnTheWorkingList) {
    auto result = m->NewNsrItems();
    auto condition = m->NewQueryCondition();
    // A and B have this document type and C does not. The result is also the input for the
    // opposite query further down.
    condition->SetZZLX("10");
    ASSERT_EQ(m->LoadObjects(result.get(), true, condition.get(), nullptr), 0);
    EXPECT_EQ(result->GetCount(), 2);
    EXPECT_EQ(m->GetPageInfo()->GetRecordCount(), 2);

    auto old = m->NewNsrItems();
    // Picks by the length of the number: B has the same document type but 18 digits and is left
    // out.
    ASSERT_EQ(m->QuerySFZ15Objects(old.get(), true, nullptr), 0);
    ASSERT_EQ(old->GetCount(), 1);
    EXPECT_EQ(old->GetNsrItem(0)->GetNSRID(), "A");

    auto rest = m->NewNsrItems();
    // Gives the persons of the working list that are missing from the first list. With A and B
    // there, C remains.
    ASSERT_EQ(m->QueryOppositeObjects(result.get(), rest.get(), nullptr), 0);
    ASSERT_EQ(rest->GetCount(), 1);
    EXPECT_EQ(rest->GetNsrItem(0)->GetNSRID(), "C");

    auto found = m->NewNsrItems();
    // Each string is a query of its own. One that finds nobody adds nothing and does not make the
    // call fail.
    ASSERT_EQ(m->QueryObjects({"ZZLX=208;ZZHM=P1234567;", "ZZLX=10;ZZHM=nobody;"}, found.get(), nullptr), 0);
    ASSERT_EQ(found->GetCount(), 1);
    EXPECT_EQ(found->GetNsrItem(0)->GetNSRID(), "C");

    svc::Ref<svc::INsrItem> one;
    // Returns a position from 0 on, or -1 when nobody is found.
    EXPECT_GE(m->FindNsrItem("10", "110101199001021232", one), 0);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetNSRID(), "B");
    EXPECT_EQ(m->FindNsrItem("10", "000", one), -1);
    // The reference still held B from the look-up before. A failed search has to empty it, or a
    // caller would go on with the wrong person.
    EXPECT_FALSE(one);
}

// The working list and a query's result are filled without the persons'
// keys being looked up: paging, look-ups by key and the refusal of a second
// copy of a person work on them as on any list.
TEST_F(NsrQueries, AQueryResultAndTheWorkingListPageAndFindTheirPersons) {
    auto result = m->NewNsrItems();
    ASSERT_EQ(m->LoadObjects(result.get(), true, m->NewQueryCondition().get(), nullptr), 0);
    ASSERT_EQ(result->GetCount(), 3);
    EXPECT_EQ(m->GetPageInfo()->GetRecordCount(), 3);
    ASSERT_TRUE(m->GetPageNsrItems());
    EXPECT_EQ(m->GetPageNsrItems()->GetCount(), 3);
    // Pointers are compared: the page has to show the very same persons in the same order, not
    // copies that would miss later edits.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m->GetPageNsrItems()->GetNsrItem(i).get(), result->GetNsrItem(i).get());

    const int b = result->IndexOfZZLXZZHM("10", "110101199001021232");
    ASSERT_GE(b, 0);
    EXPECT_EQ(result->GetNsrItem(b)->GetNSRID(), "B");
    EXPECT_EQ(result->GetNsrItem(result->IndexOfNSRID("C"))->GetZZHM(), "P1234567");
    // The 15-digit number is found by its 18-digit form.
    EXPECT_EQ(result->GetNsrItem(result->IndexOfZZLXZZHM("10", "110101199001011237"))->GetNSRID(), "A");
    // The copy has B's document but no NSRID, so the list can recognise it by its document alone.
    auto copy = m->NewNsrItem();
    copy->SetZZLX("10");
    copy->SetZZHM("110101199001021232");
    // Adding a person who is already there returns the position of the existing one and leaves the
    // list as long as it was.
    EXPECT_EQ(result->AddNsr(copy.get()), b);
    EXPECT_EQ(result->GetCount(), 3);

    auto working = m->GetNsrItems();
    ASSERT_EQ(working->GetCount(), 3);
    EXPECT_GE(working->IndexOfNSRID("A"), 0);
    // The working list was filled during Init and not by a query, so the refusal of a second copy
    // is checked on it separately.
    EXPECT_EQ(working->AddNsr(copy.get()), working->IndexOfNSRID("B"));
    EXPECT_EQ(working->GetCount(), 3);
}

TEST_F(NsrQueries, FilterRemovesTheMismatchesAndABadCategoryFailsTheQuery) {
    auto list = m->NewNsrItems();
    // The filter removes entries from the list it is given, so it gets a list of its own and not
    // the working list.
    list->AddItems(m->GetNsrItems().get());
    auto condition = m->NewQueryCondition();
    condition->SetXM("丙");
    ASSERT_EQ(m->FilterObjects(list.get(), condition.get(), nullptr), 0);
    ASSERT_EQ(list->GetCount(), 1);
    // The category is compared as a number ("02" matches 2 in the table above), and "x" is none.
    // C, who still matches the name, has to be left in the list, since with no person to test the
    // bad value would not be noticed.
    condition->SetLBBH("x");
    EXPECT_EQ(m->FilterObjects(list.get(), condition.get(), nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kUnexpected);
    // The message has to begin with the class and method in which the query failed.
    EXPECT_EQ(m->GetLastError()->GetErrorMsg().rfind("[TTaxNsrManager.FilterObjects]", 0), 0u);
    // No condition at all is refused with the list as it was.
    EXPECT_EQ(m->FilterObjects(list.get(), nullptr, nullptr), -1);
    // Neither of the two failed calls may have removed the person who was left.
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_NE(m->GetLastError()->GetErrorMsg().find("查询条件为空"), std::string::npos);
}

TEST_F(NsrQueries, IncomeFiltersFindNoIncomeAndSaySo) {
    auto result = m->NewNsrItems();
    auto condition = m->NewQueryCondition();
    condition->SetBYWSR(true);
    // The filter cannot be answered, but the query does not fail: it returns 0 and all three
    // persons, as if the filter were not set.
    ASSERT_EQ(m->LoadObjects(result.get(), true, condition.get(), nullptr), 0);
    EXPECT_EQ(result->GetCount(), 3);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 0);
    // The code stays 0, so the message text is the one sign for the caller that the filter was not
    // applied.
    EXPECT_NE(m->GetLastError()->GetErrorMsg().find("未提供"), std::string::npos);
}

}  // namespace
