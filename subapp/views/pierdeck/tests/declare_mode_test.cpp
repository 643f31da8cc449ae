// The declaration mode's save (the regional checks, the online filing
// account, the agent kept as it was after every failed step) and the
// payment mode's menus and unpaid-voucher check.
#include <gtest/gtest.h>

#include "contracts/services/declare_info.h"
#include "subapp/views/pierdeck/settings/declare_mode.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

using namespace pierdeck::settings;

// Exercises the declaration mode's save through a host whose callbacks are all answered by the
// fixture. SetUp gives the agent a known mode, update time and empty filing account, the state a
// failed save must bring back. Tests set the fixture's answers and results, call the save, then
// look at the agent, the call counters and the log. The filing account's prompt and the payment
// menu's rule are also tested directly, without a whole save.
class DeclareMode : public pierdecktest::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        StartServices();
        agent = globalvars::GetKjywrInfo();
        ASSERT_TRUE(agent);
        agent->SetSBMS(0);
        agent->SetGXSJ(45000.5);
        agent->SetDZBSZH("");
        // The callbacks read the fixture's members when they are called, so a test can change the
        // region or a result after SetUp, even between two saves.
        host.loginPasswordOn = [this] { return passwordOn; };
        host.region = [this] { return region; };
        host.needFilingAccount = [this] { return needAccount; };
        // Each prompt takes the first remaining answer. An empty list stands for a cancelled
        // prompt, which is how a test ends the repeated asking after an empty answer.
        host.askFilingAccount = [this](std::string& answer) {
            ++asked;
            if (answers.empty()) return false;
            answer = answers.front();
            answers.erase(answers.begin());
            return true;
        };
        host.securityCheck = [this](svc::IKjywrInfo*, std::string& error) {
            ++checks;
            error = "CA检查未通过";
            return checkResult;
        };
        // The agent's values are copied during the call, because a failed save puts the old ones
        // back and reading the agent afterwards would not show what the update saw.
        host.updateCompany = [this](svc::IKjywrInfo* a, std::string& error) {
            updatedMode = a->GetSBMS();
            updatedTime = a->GetGXSJ();
            error = "税务机关返回了其他纳税人识别号";
            return updateResult;
        };
        host.log = [this](const std::string& text) { logged.push_back(text); };
    }
    void TearDown() override {
        agent = {};
        EntryFixture::TearDown();
    }
    svc::Ref<svc::IKjywrInfo> agent;
    DeclareModeHost host;
    bool passwordOn = false, needAccount = false;
    std::string region = "310101";
    std::vector<std::string> answers, logged;
    // The -1 in updatedMode means that no update ran, since the modes used here are 0 and 1.
    int asked = 0, checks = 0, checkResult = 0, updateResult = 0, updatedMode = -1;
    double updatedTime = -1;
};

TEST_F(DeclareMode, TheRegionalChecksRunForTheWholeCodes31And3100WithoutTheLoginPasswordOnly) {
    const struct {
        const char* region;
        bool passwordOn, applies;
    } cases[] = {{"31", false, true},      {"3100", false, true}, {"310101", false, false},
                 {"31", true, false},      {"3100", true, false}, {"11", false, false}};
    // The region is compared as a whole, not by its beginning: "310101" starts with 31 and still
    // gets no check. A login password switches the checks off even for 31 and 3100.
    for (const auto& c : cases) EXPECT_EQ(RegionalChecksApply(c.region, c.passwordOn), c.applies) << c.region;
}

TEST_F(DeclareMode, SwitchingToNetworkUpdatesTheCompanyWithTheNewModeAndLogsIt) {
    const ModeSave r = SaveDeclareMode(agent.get(), true, host);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "修改成功！");
    EXPECT_EQ(updatedMode, 1);
    EXPECT_EQ(updatedTime, 0) << "the update time is cleared before the update";
    EXPECT_EQ(checks, 0) << "a six-character region code runs no regional check";
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(agent->GetSBMS(), 1);
    EXPECT_EQ(logged, std::vector<std::string>{"设置用户的申报模式为[1]"});
    // Saving the same mode again still updates the company.
    const ModeSave again = SaveDeclareMode(agent.get(), true, host);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(updatedMode, 1);
}

TEST_F(DeclareMode, AFailedStepLeavesTheAgentAsItWas) {
    // Region 31 without a login password brings in the security check, and its -1 must stop the
    // save before the company update.
    region = "31";
    needAccount = true;
    answers = {std::string(pierdecktest::kCompanyCode) + "-01"};
    checkResult = -1;
    ModeSave r = SaveDeclareMode(agent.get(), true, host);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "CA检查未通过");
    EXPECT_EQ(updatedMode, -1) << "no update after a refused check";
    EXPECT_EQ(agent->GetSBMS(), 0);
    EXPECT_EQ(agent->GetGXSJ(), 45000.5);
    EXPECT_EQ(agent->GetDZBSZH(), "") << "the account typed on the way is not kept";

    // The company manager's answer of another taxpayer number (1) is a
    // failure too, not "修改成功！".
    region = "310101";
    // The check still returns -1 but is not reached for region 310101, so these failures come from
    // the update alone. By then the new mode and the cleared time are already on the agent, and
    // both must be restored.
    for (int answer : {-1, 1}) {
        updateResult = answer;
        r = SaveDeclareMode(agent.get(), true, host);
        EXPECT_FALSE(r.ok) << answer;
        EXPECT_EQ(r.message, "税务机关返回了其他纳税人识别号");
        EXPECT_EQ(agent->GetSBMS(), 0) << answer;
        EXPECT_EQ(agent->GetGXSJ(), 45000.5) << answer;
    }
    // The log entry belongs to a completed change; none of the three failed saves may leave one.
    EXPECT_TRUE(logged.empty());
}

TEST_F(DeclareMode, TheOnlineFilingAccountMustBeginWithTheTaxNumber) {
    const std::string code = pierdecktest::kCompanyCode;
    // The message names the number's own length, so the expected text is built from the code
    // instead of a fixed count.
    const std::string wrong = "网上报税账号前" + std::to_string(code.size()) + "位应与当前企业纳税人识别号[" + code +
                              "]一致，请检查！";
    const struct {
        std::vector<std::string> answers;
        bool ok;
        const char* kept;
        std::string message;
        int asked;
    } cases[] = {
        {{code}, true, code.c_str(), "", 1},
        {{"", code + "-01"}, true, "", "", 2},   // an empty answer asks again
        {{code + "X"}, false, "", wrong, 1},     // no "-": the whole text counts
        {{"X-" + code}, false, "", wrong, 1},
        {{}, false, "", "切换失败。", 1},         // cancelled
        {{""}, false, "", "切换失败。", 2},       // empty, then cancelled
    };
    // The account is emptied before each case, because one left by an earlier success would end
    // the call without a prompt.
    for (const auto& c : cases) {
        agent->SetDZBSZH("");
        answers = c.answers;
        asked = 0;
        std::string message;
        EXPECT_EQ(EnsureFilingAccount(agent.get(), host.askFilingAccount, message), c.ok) << c.answers.size();
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(asked, c.asked);
        // The whole last answer is kept, including what follows the "-". Only the part before the
        // "-" is compared: code-01 gives the code and passes, while X-code gives "X" and fails.
        if (c.ok) EXPECT_EQ(agent->GetDZBSZH(), c.answers.back());
        else EXPECT_EQ(agent->GetDZBSZH(), "");
    }
    agent->SetDZBSZH("kept");
    asked = 0;
    std::string message;
    // The last case used up the answers, so a prompt here would be cancelled and the call would
    // fail.
    EXPECT_TRUE(EnsureFilingAccount(agent.get(), host.askFilingAccount, message));
    EXPECT_EQ(asked, 0) << "an account on file is not asked for";
}

TEST_F(DeclareMode, ThePaymentEntryShowsForPaymentType3OrTheAgreement) {
    // Either condition is enough: type 3 shows the entry with the voucher mode, and the agreement
    // shows it with type 0.
    EXPECT_TRUE(PayMenuShown(3, kPayYHD));
    EXPECT_TRUE(PayMenuShown(0, kPaySFXY));
    EXPECT_FALSE(PayMenuShown(0, kPayYHD));
    EXPECT_FALSE(PayMenuShown(0, "")) << "no stored mode counts as the voucher here";
}

}  // namespace
