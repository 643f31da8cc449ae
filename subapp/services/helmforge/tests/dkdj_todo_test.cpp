// The to-do file of the portal's to-do panel: written only in the portal of
// platform code "97" and only for the withholding month, with the state of
// the current company's latest record of the month.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"

namespace {

using namespace mgrtest;

class TodoFile : public ManagersTest {
protected:
    void SetUp() override {
        ManagersTest::SetUp();
        Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(7, 'TODO07', 1)");
        Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC) VALUES(7, 'TODO07', '待办公司')");
        Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(8, 'TODO08', 1)");
        Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC) VALUES(8, 'TODO08', '另一公司')");
        (*platform)->SetAnswer("GetPlatformCode", "97");
        (*platform)->SetAnswer("GetCurrentCompanyCode", "TODO07");
        auto sb = globalvars::GetSBInfo();
        sb->SetKJYF("201812");
        sb->SetSDYF("201812");
        m = Create<svc::IDKDJManager>();
        ASSERT_TRUE(m);
        file = globalvars::GetSubAppInfo()->GetUserDataPath() + "TodoData/201812_TODO07.todo";
    }
    void TearDown() override {
        m.reset();
        ManagersTest::TearDown();
    }
    nlohmann::json Written() {
        EXPECT_TRUE(std::filesystem::exists(file));
        auto j = nlohmann::json::parse(testkit::ScratchDir::read(file), nullptr, false);
        EXPECT_TRUE(j.is_array() && j.size() == 1) << testkit::ScratchDir::read(file);
        return j.is_array() && !j.empty() ? j[0] : nlohmann::json::object();
    }

    svc::Ref<svc::IDKDJManager> m;
    std::string file;
};

TEST_F(TodoFile, TheStateOfThisCompanysLatestRecordOfTheMonth) {
    struct Case {
        const char* what;
        const char* setup;   // statements, ";"-separated
        const char *level, *code, *text, *finish;
    } cases[] = {
        {"no record", "", "1", "0", "未填写", "--"},
        {"declared, accepted, not paid, two persons",
         "INSERT INTO SBZB(KJYWRID, BBLB, SDYF, SBCS, SBBZ, SBFKBZ, KKFKBZ, FKSJ) VALUES(7, 'SB0603', '201812', 1, 2, 3, "
         "2, '2018-12-10 09:30:00');"
         "INSERT INTO SBCB(KJYWRID, BBLB, SDYF, SDXM, GXBZ, RS) VALUES(7, 'SB0603', '201812', '0101', 0, 2)",
         "2", "5", "未扣款", "2018-12-10 09:30:00"},
        {"another company's persons do not count for this one",
         "INSERT INTO SBZB(KJYWRID, BBLB, SDYF, SBCS, SBBZ) VALUES(7, 'SB0603', '201812', 1, 1);"
         "INSERT INTO SBCB(KJYWRID, BBLB, SDYF, SDXM, GXBZ, RS) VALUES(8, 'SB0603', '201812', '0101', 1, 5)",
         "1", "3", "未填写", "--"},
        {"an unknown declaration flag",
         "INSERT INTO SBZB(KJYWRID, BBLB, SDYF, SBCS, SBBZ) VALUES(7, 'SB0603', '201812', 1, 7);"
         "INSERT INTO SBCB(KJYWRID, BBLB, SDYF, SDXM, GXBZ, RS) VALUES(7, 'SB0603', '201812', '0101', 0, 1)",
         "2", "-1", "", "--"},
    };
    for (const auto& c : cases) {
        Exec("DELETE FROM SBZB");
        Exec("DELETE FROM SBCB");
        std::string statements = c.setup;
        for (size_t start = 0; start < statements.size();) {
            size_t end = statements.find(';', start);
            if (end == std::string::npos) end = statements.size();
            Exec(statements.substr(start, end - start));
            start = end + 1;
        }
        std::filesystem::remove(file);
        m->BuildToDoListJson();
        auto j = Written();
        EXPECT_EQ(j.value("level", ""), c.level) << c.what;
        EXPECT_EQ(j.value("status_int", ""), c.code) << c.what;
        EXPECT_EQ(j.value("status_str", ""), c.text) << c.what;
        EXPECT_EQ(j.value("finish_time", ""), c.finish) << c.what;
        EXPECT_EQ(j.value("todo_id", ""), "B2SB0603") << c.what;
    }
}

// A record the declaration state made and saved has no feedback time yet:
// it is stored as the smallest date-time, which the panel shows as "--".
TEST_F(TodoFile, ARecordNotYetAnsweredHasNoFinishTime) {
    auto sb = globalvars::GetSBInfo();
    auto record = sb->NewDeclareInfos()->MakeDeclareInfo("SB0603", 0, 1, "201812", "", "");
    ASSERT_TRUE(record);
    record->SetKJYWRID(7);
    record->SetSBBZ(1);
    ASSERT_EQ(sb->SaveDeclareInfo(record.get(), false, nullptr), 0);
    Exec("INSERT INTO SBCB(KJYWRID, BBLB, SDYF, SDXM, GXBZ, RS) VALUES(7, 'SB0603', '201812', '0101', 0, 3)");
    m->BuildToDoListJson();
    auto j = Written();
    EXPECT_EQ(j.value("status_int", ""), "3");
    EXPECT_EQ(j.value("status_str", ""), "待申报");
    EXPECT_EQ(j.value("finish_time", ""), "--");
}

TEST_F(TodoFile, OrdinaryModeOffersThreeEntryPages) {
    m->BuildToDoListJson();
    auto j = Written();
    EXPECT_EQ(j.value("token", "?"), "");
    const std::string actions = j.value("action_list", "");
    EXPECT_EQ(actions.rfind("正常工资薪金=", 0), 0u) << actions;
    EXPECT_NE(actions.find("$全年一次性奖金="), std::string::npos) << actions;
    EXPECT_NE(actions.find("$其他收入="), std::string::npos) << actions;
    EXPECT_NE(actions.find("GSNSGL-ZCGZXJ"), std::string::npos) << actions;
}

TEST_F(TodoFile, NothingIsWrittenOutsideTheWithholdingMonthOrTheTaxPortal) {
    globalvars::GetSBInfo()->SetSDYF("201811");
    m->BuildToDoListJson();
    EXPECT_FALSE(std::filesystem::exists(file));
    globalvars::GetSBInfo()->SetSDYF("201812");
    (*platform)->SetAnswer("GetPlatformCode", "10");
    m->BuildToDoListJson();
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
