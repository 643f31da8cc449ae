// Department declaration's save: its rules in order, a refused save that
// leaves the agent as it was and never an empty message.
#include <gtest/gtest.h>

#include "subapp/views/pierdeck/settings/dept_settings.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

using namespace pierdeck::settings;

// Saves a department declaration through DealBMXX on an agent taken from the started service
// library, then reads the outcome back from the agent's getters and DeptCompanyTitle. SetUp gives
// the agent the state the checks start from: named, filed (FBMSBBABZ 1) and with the switch off.
// The base SetUp and StartServices must come first, since the agent comes from the library they
// start.
class DeptSettings : public pierdecktest::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        StartServices();
        agent = globalvars::GetKjywrInfo();
        ASSERT_TRUE(agent);
        agent->SetKJYWRMC("甲公司");
        agent->SetFBMSBBABZ(1);
        agent->SetFBMSBSFQY(false);
    }
    // The reference goes before the library that made it is unloaded.
    void TearDown() override {
        agent = {};
        EntryFixture::TearDown();
    }
    svc::Ref<svc::IKjywrInfo> agent;
};

TEST_F(DeptSettings, RefusalsNameTheirFieldAndLeaveTheAgentUnchanged) {
    // The limit counts characters, not bytes: ten, accepted further down, is already 30 bytes in
    // UTF-8.
    const std::string ten = "一二三四五六七八九十", eleven = ten + "百";
    struct Case {
        const char* number;
        std::string name;
        const char* field;
        const char* message;
    } cases[] = {
        {"12a", "一部", "BMBH", "请输入3位以内数字，如: 1，101"},
        {"1234", "一部", "BMBH", "请输入3位以内数字，如: 1，101"},
        {"", "一部", "BMBH", "请输入3位以内数字，如: 1，101"},
        {"101", eleven, "BMMC", "请输入10位以内汉字、数字、字母"},
        {"101", "", "BMMC", "请输入10位以内汉字、数字、字母"},
    };
    // Each row breaks one rule, so the field named can only come from that rule.
    for (const auto& c : cases) {
        const DeptSave r = DealBMXX(agent.get(), true, c.name, c.number);
        EXPECT_FALSE(r.ok) << c.number << c.name;
        EXPECT_EQ(r.field, c.field) << c.number << c.name;
        EXPECT_EQ(r.message, c.message) << c.number << c.name;
        EXPECT_FALSE(agent->GetFBMSBSFQY()) << "a refused save leaves the switch as it was";
        // No case has stored a number yet, so a refused one written too early would show here.
        EXPECT_EQ(agent->GetBMBH(), "");
    }
    const DeptSave ok = DealBMXX(agent.get(), true, ten, "101");
    EXPECT_TRUE(ok.ok) << ok.message;
    EXPECT_TRUE(agent->GetFBMSBSFQY());
    EXPECT_EQ(agent->GetBMMC(), ten);
    EXPECT_EQ(DeptCompanyTitle(agent.get()), "甲公司-" + ten + "[" + pierdecktest::kCompanyCode + "-101]");
}

TEST_F(DeptSettings, AnUnfiledCompanyIsToldWhyNotWithAnEmptyBox) {
    agent->SetFBMSBBABZ(0);
    const DeptSave r = DealBMXX(agent.get(), true, "一部", "1");
    EXPECT_FALSE(r.ok);
    // The comparison with kDeptNotFiled would also hold if both texts were empty.
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(r.message, kDeptNotFiled);
    EXPECT_FALSE(agent->GetFBMSBSFQY());
    // With the switch off the title loses "-name" and "-number".
    EXPECT_EQ(DeptCompanyTitle(agent.get()), std::string("甲公司[") + pierdecktest::kCompanyCode + "]");
}

}  // namespace
