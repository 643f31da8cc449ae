// The company information page's save: nothing for an unchanged page, the
// three fields in the parameter string, and typed text that could add other
// entries to that string refused.
#include <gtest/gtest.h>

#include "subapp/views/pierdeck/settings/company_info.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

using namespace pierdeck::settings;

// Drives SaveCompanyInfo with a real company agent and a saver that only records. The agent starts
// with a known address, a false listed flag and zero capital, so each test controls exactly what
// differs from the page's input. The parameter strings the saver collects show whether a save was
// attempted and what it would have sent, and the result member chooses its outcome.
class CompanyInfo : public pierdecktest::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        StartServices();
        agent = globalvars::GetKjywrInfo();
        ASSERT_TRUE(agent);
        agent->SetDZXX("a@b.cn");
        agent->SetSFSS(false);
        agent->SetGSGBZE(winsys::Currency());
        // The error text is filled in even when the result is 0, so the success message also
        // proves that this text is ignored then.
        saver = [this](svc::IKjywrInfo*, const std::string& params, std::string& error) {
            saved.push_back(params);
            error = "数据库忙";
            return result;
        };
    }
    void TearDown() override {
        // The reference goes before the base fixture's teardown, so the test holds no service
        // while that runs.
        agent = {};
        EntryFixture::TearDown();
    }
    svc::Ref<svc::IKjywrInfo> agent;
    CompanySaver saver;
    std::vector<std::string> saved;
    int result = 0;
};

TEST_F(CompanyInfo, AnUnchangedPageSavesNothingAndSaysNothing) {
    // All four spellings, the empty one included, count as the agent's zero capital, so none is a
    // change.
    for (const char* capital : {"0.00", "0", "", "0.0"}) {
        const CompanySave r = SaveCompanyInfo(agent.get(), {"a@b.cn", false, capital}, saver);
        EXPECT_FALSE(r.saved) << capital;
        EXPECT_EQ(r.message, "") << capital;
    }
    EXPECT_TRUE(saved.empty());
}

TEST_F(CompanyInfo, AChangeSendsTheThreeFieldsAndAFailureIsTold) {
    CompanySave r = SaveCompanyInfo(agent.get(), {"a@b.cn", true, "0.00"}, saver);
    EXPECT_TRUE(r.saved) << "the listed choice alone is a change";
    EXPECT_EQ(r.message, "保存成功。");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], "DZXX=a@b.cn;SFSS=True;GSGBZE=0.00;");
    r = SaveCompanyInfo(agent.get(), {"x@y.cn", false, "1234567.5"}, saver);
    // The capital is sent with exactly two decimals and no grouping: 1234567.5 becomes 1234567.50.
    EXPECT_EQ(saved.back(), "DZXX=x@y.cn;SFSS=False;GSGBZE=1234567.50;");
    result = -1;
    r = SaveCompanyInfo(agent.get(), {"x@y.cn", false, "1"}, saver);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, "数据库忙");
}

TEST_F(CompanyInfo, TypedTextThatWouldAddEntriesToTheSaveIsRefused) {
    const struct {
        const char* email;
        const char* capital;
        CompanyField field;
    } cases[] = {
        {"a@b.cn;KJYWRMC=乙公司", "0", CompanyField::Email},
        {"a=b@c.cn", "0", CompanyField::Email},
        {"a@b.cn", "1;KJYWRBM=X", CompanyField::Capital},
        {"a@b.cn", "12.345", CompanyField::Capital},
        {"a@b.cn", "-5", CompanyField::Capital},
        {"a@b.cn", "abc", CompanyField::Capital},
        {"a@b.cn", ".", CompanyField::Capital},
    };
    // Semicolons end an entry and equals signs split it, so the first address would have added a
    // KJYWRMC entry. 12.345 has one decimal too many and "." has no digit.
    for (const auto& c : cases) {
        // The listed choice differs from the agent's, so a refusal cannot be confused with an
        // unchanged page.
        const CompanySave r = SaveCompanyInfo(agent.get(), {c.email, true, c.capital}, saver);
        EXPECT_FALSE(r.saved) << c.email << " " << c.capital;
        EXPECT_EQ(r.focus, c.field) << c.email << " " << c.capital;
        EXPECT_FALSE(r.message.empty());
    }
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(agent->GetKJYWRBM(), pierdecktest::kCompanyCode);
}

}  // namespace
