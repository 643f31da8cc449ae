// TTaxQueryCondition and its SQL clauses: the cleared state (current month
// and flag), DoClear keeping the code, and clauses run against the schema
// with values that hold quotes and LIKE wildcards, every value bound.
#include <gtest/gtest.h>

#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tax_query_condition.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace {

using winsys::Currency;

// Turns query conditions into SQL through BuildTaxConditionSQL and checks which stored rows come
// back. SetUp stores four persons and five income rows, four of them for the current agent; a test
// then sets fields on a new condition, and Select wraps the generated clauses in a query that
// returns NSRIDs in order. A new condition starts at month 201812, so the November row of 1001
// shows only when a test changes the months. The row of agent 8 must not show, because Select
// limits the query to the current agent.
class TaxQueryConditionTest : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the inserts would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // An identity card and a foreign passport, as the dictionary codes them.
        auto zzlx = svcbase::GetZZLXCodeDict();
        sfz_ = zzlx->GetSFZCode();
        passport_ = zzlx->GetForeignPassportCode();
        ASSERT_FALSE(sfz_.empty());
        ASSERT_FALSE(passport_.empty());
        // The data carries what the cases look for: a quote in one name, a percent sign in
        // another, and the digits 19900 in the document numbers of 1001 and 1002 but not of 1003.
        AddPerson({"1001", sfz_, "110101199001011234", "O'Brien"});
        AddPerson({"1002", sfz_, "110101199002021234", "50%折"});
        AddPerson({"1003", passport_, "E12345678", "Smith", kAgent, "840", 1});
        AddPerson({"2001", sfz_, "110101199001011234", "O'Brien", 8});   // another agent
        Row(kAgent, "1001", "0101", "201812", "2018-12-01");
        Row(kAgent, "1002", "0101", "201812", "2018-12-01");
        Row(kAgent, "1003", "0102", "201812", "2018-12-01");
        Row(kAgent, "1001", "0101", "201811", "2018-11-01");
        Row(8, "2001", "0101", "201812", "2018-12-01");
    }
    void Row(int agent, const std::string& nsrid, const std::string& sdxm, const std::string& month,
             const std::string& start) {
        // The first eight characters of start, such as 2018-12-, followed by 28 give the end date,
        // so a row that starts on 2018-12-01 ends on 2018-12-28.
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, QSRQ, ZZRQ, CBBZ) VALUES(?, ?, ?, ?, ?, ?, 0)",
             {int64_t(agent), nsrid, sdxm, month, start, start.substr(0, 8) + "28"});
    }
    // The NSRIDs the condition selects from the current agent's rows.
    std::string Select(svc::ITaxQueryCondition* cond, bool multi, bool* joined = nullptr) {
        auto sql = tallyforge::BuildTaxConditionSQL(cond, multi);
        if (joined) *joined = sql.joinNsr;
        std::string text = "SELECT t.NSRID FROM ZCGZXJMXB t";
        // The builder says whether its clauses need the person table. Matching KJYWRID as well as
        // NSRID keeps the persons of other agents out.
        if (sql.joinNsr) text += " JOIN NSRJCXXZB n ON t.KJYWRID=n.KJYWRID AND t.NSRID=n.NSRID";
        text += " WHERE t.KJYWRID=?" + sql.clauses + " ORDER BY t.NSRID, t.SDYF";
        // Values bind by position. The agent's placeholder comes first in the text, so its value
        // must stand before those of the clauses.
        dormath::Params params{int64_t(kAgent)};
        params.insert(params.end(), sql.params.begin(), sql.params.end());
        auto q = conn_->NewQuery();
        EXPECT_TRUE(q->OpenSQL(text, params)) << q->GetLastError() << "\n" << text;
        std::string out;
        for (; !q->Eof(); q->Next()) out += q->GetFields()->GetField(0)->AsString() + " ";
        return out;
    }
    std::string sfz_, passport_;
    svc::Ref<tallyforge::TTaxQueryCondition> NewCondition() {
        return svc::Ref<tallyforge::TTaxQueryCondition>(new tallyforge::TTaxQueryCondition());
    }
};

TEST_F(TaxQueryConditionTest, NewConditionHoldsTheCurrentMonthAndFlagAndNoBounds) {
    auto c = NewCondition();
    EXPECT_EQ(c->GetSDYF_Q(), "201812");
    EXPECT_EQ(c->GetSDYF_Z(), "201812");
    EXPECT_EQ(c->GetCBBZ(), globalvars::GetSBInfo()->GetCBBZ());
    // An amount of -1 means that no bound is set, as kMinDateTime does for the dates; 0 would be a
    // real amount.
    for (auto v : {c->GetSRE_Q(), c->GetSRE_Z(), c->GetSE_Q(), c->GetSE_Z()}) EXPECT_EQ(v, Currency::FromInt(-1));
    EXPECT_EQ(c->GetQSRQ(), svcbase::kMinDateTime);
    EXPECT_EQ(c->GetZZRQ(), svcbase::kMinDateTime);
    EXPECT_EQ(c->GetNSRID(), "");
    EXPECT_EQ(c->GetPropTextByName("SDYF_Q"), "201812");
}

TEST_F(TaxQueryConditionTest, DoClearKeepsTheCodeOnlyWhenAsked) {
    auto c = NewCondition();
    c->SetSDXM("0101");
    c->SetNSRID("1001");
    c->SetXM("x");
    c->DoClear(false);
    EXPECT_EQ(c->GetSDXM(), "0101");
    EXPECT_EQ(c->GetNSRID(), "");
    EXPECT_EQ(c->GetXM(), "");
    c->Clear();
    EXPECT_EQ(c->GetSDXM(), "");
}

TEST_F(TaxQueryConditionTest, ClearedConditionSelectsTheMonthByEqualityOnly) {
    auto c = NewCondition();
    auto sql = tallyforge::BuildTaxConditionSQL(c.get(), false);
    // Both months are 201812, so the two bounds become one equality. The leading AND lets the
    // clauses follow a WHERE that already tests the agent.
    EXPECT_EQ(sql.clauses, " AND t.SDYF=? ");
    EXPECT_FALSE(sql.joinNsr);
    EXPECT_EQ(Select(c.get(), false), "1001 1002 1003 ");
}

TEST_F(TaxQueryConditionTest, TaxpayerIdAloneNeedsNoJoin) {
    auto c = NewCondition();
    c->SetNSRID("1001");
    // Starts as true, so the check for false proves that Select wrote the value.
    bool joined = true;
    EXPECT_EQ(Select(c.get(), false, &joined), "1001 ");
    EXPECT_FALSE(joined);
    // Bound as one value, the whole text is compared with NSRID and equals none. As part of the
    // SQL it would make the condition true for every row.
    c->SetNSRID("1001' OR '1'='1");
    EXPECT_EQ(Select(c.get(), false), "");
}

TEST_F(TaxQueryConditionTest, ValuesWithQuotesAndWildcardsMatchThemselves) {
    struct Case {
        const char* name;
        std::function<void(tallyforge::TTaxQueryCondition&)> set;
        const char* expected;
    };
    // As wildcards, the percent sign and the underscore would match every name here; as plain
    // characters they find 1002 and nobody. The date bounds include their own day: a start of
    // 2018-12-01 keeps the rows that begin on it. The end date 2018-11-30 keeps the row ending
    // 2018-11-28 and drops those ending 2018-12-28.
    const std::vector<Case> cases = {
        {"exact name with a quote", [](auto& c) { c.SetXM("O'Brien"); c.SetPreciseQuery(true); }, "1001 "},
        {"partial name with a quote", [](auto& c) { c.SetXM("'Bri"); }, "1001 "},
        {"percent is a plain character", [](auto& c) { c.SetXM("%"); }, "1002 "},
        {"underscore is a plain character", [](auto& c) { c.SetXM("_"); }, ""},
        {"document type", [&](auto& c) { c.SetZZLX(passport_); }, "1003 "},
        {"document type text is no SQL", [](auto& c) { c.SetZZLX("1 OR 1=1"); }, ""},
        {"partial document number", [](auto& c) { c.SetZZHM("19900"); }, "1001 1002 "},
        {"nationality", [](auto& c) { c.SetGJ("840"); }, "1003 "},
        {"persons from abroad", [](auto& c) { c.SetSFJWRY(1); }, "1003 "},
        {"residents", [](auto& c) { c.SetSFJWRY(0); }, "1001 1002 "},
        {"month range", [](auto& c) { c.SetSDYF_Q("201811"); c.SetSDYF_Z("201812"); c.SetNSRID("1001"); },
         "1001 1001 "},
        {"month range ends at its last month", [](auto& c) { c.SetSDYF_Q("201801"); c.SetSDYF_Z("201811"); },
         "1001 "},
        {"only a first month", [](auto& c) { c.SetSDYF_Q("201812"); c.SetSDYF_Z(""); }, "1001 1002 1003 "},
        {"only a last month", [](auto& c) { c.SetSDYF_Q(""); c.SetSDYF_Z("201811"); }, "1001 "},
        {"start date", [](auto& c) { c.SetSDYF_Q(""); c.SetSDYF_Z(""); c.SetQSRQ(svcbase::EncodeDate(2018, 12, 1)); },
         "1001 1002 1003 "},
        {"end date", [](auto& c) { c.SetSDYF_Q(""); c.SetSDYF_Z(""); c.SetZZRQ(svcbase::EncodeDate(2018, 11, 30)); },
         "1001 "},
    };
    for (const auto& k : cases) {
        // A new condition for each case, so no field set by one case narrows the next.
        auto c = NewCondition();
        k.set(*c);
        EXPECT_EQ(Select(c.get(), false), k.expected) << k.name;
    }
}

TEST_F(TaxQueryConditionTest, CodesAddAClauseOnlyForAManagerOfSeveralCodes) {
    auto c = NewCondition();
    c->SetSDXM("0102");
    // With multi false the code adds no clause, so asking for 0102 still returns the 0101 rows.
    EXPECT_EQ(Select(c.get(), false), "1001 1002 1003 ");
    EXPECT_EQ(Select(c.get(), true), "1003 ");
    c->SetSDXM("0101,0102");
    EXPECT_EQ(Select(c.get(), true), "1001 1002 1003 ");
    c->SetSDXM("0101','0102");   // a quote inside is part of the value
    // Split at the comma, the text gives 0101' and '0102, quotes included, and neither equals a
    // stored code.
    EXPECT_EQ(Select(c.get(), true), "");
}

}  // namespace
