// The taxpayer manager's income and tax filters answered by this module's
// income-item managers: the taxpayers without income, or without tax, in the
// income month or the month before, over every income table of the family.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace tallytest {
namespace {

class NsrIncomeFilterTest : public TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        AddThreePersons();
        AddPerson({"1004", "1", "110101199004041234", "赵六"});
    }
    void Income(const char* table, const char* sdxm, const char* nsrid, const char* month, const char* sre,
                const char* sjynse) {
        Exec(std::string("INSERT INTO ") + table +
                 "(KJYWRID, NSRID, SDXM, SDYF, CBBZ, SRE, SJYNSE) VALUES(?, ?, ?, ?, 0, ?, ?)",
             {int64_t(kAgent), std::string(nsrid), std::string(sdxm), std::string(month), std::string(sre),
              std::string(sjynse)});
    }
    // The NSRIDs LoadObjects answers under the four flags.
    std::set<std::string> Without(bool bywsr, bool bywsk, bool sywsr, bool sywsk) {
        auto m = nsraccess::TaxNsrManager();
        EXPECT_TRUE(m);
        if (!m) return {};
        EXPECT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
        auto c = m->NewQueryCondition();
        c->SetBYWSR(bywsr);
        c->SetBYWSK(bywsk);
        c->SetSYWSR(sywsr);
        c->SetSYWSK(sywsk);
        auto result = m->NewNsrItems();
        EXPECT_EQ(m->LoadObjects(result.get(), true, c.get(), nullptr), 0) << m->GetLastError()->GetErrorMsg();
        std::set<std::string> ids;
        for (int i = 0; i < result->GetCount(); ++i) ids.insert(result->GetNsrItem(i)->GetNSRID());
        return ids;
    }
};

TEST_F(NsrIncomeFilterTest, TaxpayersWithoutIncomeOrTaxInTheChosenMonths) {
    // 201812: 1001 a wage with tax, 1002 a wage below the standard, 1003 an
    // annual bonus with tax; 201811: 1004 a specific-industry wage with tax,
    // 1002 a wage with tax. A row of another agent counts for nobody here.
    Income("ZCGZXJMXB", "0101", "1001", "201812", "8000", "90");
    Income("ZCGZXJMXB", "0101", "1002", "201812", "3000", "0");
    Income("QNYCXSR", "0103", "1003", "201812", "36000", "1080");
    Income("TSHYGZXJB", "0106", "1004", "201811", "96000", "1080");
    // Specific-industry wages are settled by year: 2018-11 settles 2017.
    Exec("UPDATE TSHYGZXJB SET QSRQ='2017-01-01', ZZRQ='2017-12-31'");
    Income("ZCGZXJMXB", "0101", "1002", "201811", "9000", "190");
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, CBBZ, SRE, SJYNSE) "
         "VALUES(8, '1004', '0101', '201812', 0, 5000, 10)");
    struct Case {
        bool bywsr, bywsk, sywsr, sywsk;
        std::set<std::string> expected;
    } cases[] = {
        {false, false, false, false, {"1001", "1002", "1003", "1004"}},
        {true, false, false, false, {"1004"}},                  // no income this month
        {false, true, false, false, {"1002", "1004"}},          // no tax this month
        {false, false, true, false, {"1001", "1003"}},          // no income last month
        {false, false, false, true, {"1001", "1003"}},          // no tax last month
        {false, true, true, false, {}},                         // no tax now and no income before
        {true, true, false, false, {"1004"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Without(c.bywsr, c.bywsk, c.sywsr, c.sywsk), c.expected)
            << c.bywsr << c.bywsk << c.sywsr << c.sywsk;
    }
}

// Income outside the wage family counts too: a person whose only income of
// the month is a taxed labour fee has income and tax in it.
TEST_F(NsrIncomeFilterTest, ATaxedLabourFeeIsIncomeAndTax) {
    Income("ZCGZXJMXB", "0101", "1001", "201812", "8000", "90");
    Income("FGZXJB", "0401", "1003", "201812", "3000", "440");
    EXPECT_EQ(Without(true, false, false, false), (std::set<std::string>{"1002", "1004"}));
    EXPECT_EQ(Without(false, true, false, false), (std::set<std::string>{"1002", "1004"}));
}

// A manager that cannot list its taxpayers fails the query instead of
// reporting everybody as a person without income.
TEST_F(NsrIncomeFilterTest, IncomeManagerThatCannotListFailsTheQuery) {
    Income("ZCGZXJMXB", "0101", "1001", "201812", "8000", "90");
    Exec("ALTER TABLE QNYCXSR RENAME TO QNYCXSR_GONE");
    auto m = nsraccess::TaxNsrManager();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->Init(0, nullptr), 0);
    auto c = m->NewQueryCondition();
    c->SetBYWSR(true);
    auto result = m->NewNsrItems();
    EXPECT_EQ(m->LoadObjects(result.get(), true, c.get(), nullptr), -1);
    EXPECT_EQ(result->GetCount(), 0);
    EXPECT_NE(m->GetLastError()->GetErrorMsg().find("有收入或税款的人员失败"), std::string::npos)
        << m->GetLastError()->GetErrorMsg();
}

}  // namespace
}  // namespace tallytest
