// Tests of the usage-statistics records: what is handed to the environment-
// update object, the start-up timing arithmetic, and the product list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "portal/common/param_list.h"
#include "portal/shell/pubroutines/usage_records.h"

using namespace harrowport;
using nlohmann::json;

struct SentRecord {
    std::string taxpayer, product, params, key;
};

class UsageRecordingEnvUpdate : public orvix::IOrvixEnvUpdate {
public:
    int DataCollection(const std::string& taxpayerNo, const std::string& productCode, const std::string& params,
                       const std::string& collectionKey) override {
        sent.push_back({taxpayerNo, productCode, params, collectionKey});
        return 0;
    }
    std::vector<SentRecord> sent;
};

namespace {

// Entries of a sent record's JSON document, key -> value.
std::vector<std::pair<std::string, json>> Entries(const SentRecord& r) {
    json doc = json::parse(portal::GetParamListValue(r.params, "gatherData"));
    std::vector<std::pair<std::string, json>> out;
    for (auto& e : doc["body"]["params"]["param"]) out.emplace_back(e["key"].get<std::string>(), e["value"]);
    EXPECT_TRUE(doc["body"]["files"]["customField"].is_array());
    return out;
}

}  // namespace

class UsageRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(scratch_.str() + "/");
        winsys::SetLogFolder(scratch_.str() + "/log");
        scratch_.write("AppComs/Main/OrvixStatic.cfg", "[StaticInfo]\nareaCode=4403\n");
        env_ = std::make_shared<UsageRecordingEnvUpdate>();
        orvix::SetOrvixEnvUpdateObject(env_);
        orvix::SetTavrinGeneration(0);
        orvix::SetTavrinVersionReader(nullptr);
        basalt::GetCompanyInfoVO()->delParameter("QYSBH");
        SetProductVersionsReader([] { return ProductVersions{{"P0", "1.0"}, {"P1", "2.1"}}; });
        SetStartupTimings({});
    }
    void TearDown() override {
        orvix::SetOrvixEnvUpdateObject(nullptr);
        SetProductVersionsReader(nullptr);
        orvix::SetTavrinGeneration(0);
        winsys::SetInstallRoot("");
    }
    testkit::ScratchDir scratch_;
    std::shared_ptr<UsageRecordingEnvUpdate> env_;
};

TEST_F(UsageRecordsTest, TaxpayerIsThePaddedAreaCodeWithoutACompany) {
    GatherOrvixPortalSwtichCompany(42);
    ASSERT_EQ(env_->sent.size(), 1u);
    EXPECT_EQ(env_->sent[0].taxpayer, "4403000000000000");
    EXPECT_EQ(env_->sent[0].key, "Rdcj_KVPX_ACTION_XL");
    EXPECT_EQ(portal::GetParamListValue(env_->sent[0].params, "AppVer"), "");
    EXPECT_EQ(portal::GetParamListValue(env_->sent[0].params, "content"), "热点采集");
    auto entries = Entries(env_->sent[0]);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].second.is_object()) << "the switch record's value is an object, not its text";
    EXPECT_EQ(entries[0].second["SwitchTime"], 42);
    EXPECT_EQ(entries[0].second["CPList"], "P0=1.0;P1=2.1;");
    EXPECT_EQ(entries[0].second["type"], "A");

    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91440300TEST");
    GatherOrvixPortalSwtichCompany(1);
    EXPECT_EQ(env_->sent.back().taxpayer, "91440300TEST");
    basalt::GetCompanyInfoVO()->delParameter("QYSBH");
}

TEST_F(UsageRecordsTest, RunningTimeMeasuresLoginToMainFrameWhenNoLoginFormRanAndSendsOnce) {
    StartupTimings t;
    t.programStartTick = 1000;
    t.startProgramsTime = 50;
    t.companySelectTime = 100;
    t.guideTime = 20;
    t.modalTime = 30;
    SetStartupTimings(t);
    portal::TDataVO* bag = basalt::GetMainFrameDataVO();
    bag->setStringParameter("BeginMainFrameTime", "1600");
    bag->setStringParameter("AfterMainFrameTime", "2000");
    GatherOrvixPortalRuningTime();
    ASSERT_EQ(env_->sent.size(), 1u);
    const SentRecord& r = env_->sent[0];
    EXPECT_EQ(r.key, "Rdcj_KVPX_Run_XL");
    EXPECT_EQ(portal::GetParamListValue(r.params, "AppVer"), "V1.0.0.0");
    EXPECT_EQ(portal::GetParamListValue(r.params, "content"), "门户性能采集");
    auto entries = Entries(r);
    std::map<std::string, json> byKey(entries.begin(), entries.end());
    EXPECT_EQ(entries[0].first, "Rdcj_KVPX_Run_XL");
    EXPECT_EQ(byKey["OldloginTime"], "600");
    EXPECT_EQ(byKey["loginTime"], "550");
    EXPECT_EQ(byKey["OldMainFrameTime"], "280");
    EXPECT_EQ(byKey["MainFrameTime"], "250");
    json gathering = json::parse(entries[0].second.get<std::string>());
    EXPECT_EQ(gathering["gxcj-tycz"]["LoginTime"], "550");
    EXPECT_EQ(gathering["gxcj-tycz"]["vsn"], "1.0.000");

    GatherOrvixPortalRuningTime();
    EXPECT_EQ(env_->sent.size(), 1u) << "a second call in the same run sends nothing";
}

TEST_F(UsageRecordsTest, RunningTimeDifferencesWrapAsUnsigned32Bit) {
    StartupTimings t;
    t.programStartTick = 0xFFFFFF00u;
    SetStartupTimings(t);
    portal::TDataVO* bag = basalt::GetMainFrameDataVO();
    bag->setStringParameter("LoginTime", "16");
    bag->setStringParameter("BeginMainFrameTime", "100");
    bag->setStringParameter("AfterMainFrameTime", "90");
    GatherOrvixPortalRuningTime();
    ASSERT_EQ(env_->sent.size(), 1u);
    auto entries = Entries(env_->sent[0]);
    std::map<std::string, json> byKey(entries.begin(), entries.end());
    EXPECT_EQ(byKey["OldloginTime"], "272");
    EXPECT_EQ(byKey["OldMainFrameTime"], "4294967286");
}

TEST_F(UsageRecordsTest, InstallRecordJoinsUpdateProductsWithBars) {
    basalt::GetMainFrameDataVO()->setStringParameter("DLCS_UpdateProduct", "a,b,c");
    GatherOrvixPortalInstallInfo();
    ASSERT_EQ(env_->sent.size(), 1u);
    auto entries = Entries(env_->sent[0]);
    std::vector<std::string> keys;
    for (auto& [k, v] : entries) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"Rdcj_KVPX_INSTALL", "ProductList", "Mac", "FrameCode", "AreaCode",
                                              "IsTavrin", "LocalSWJGDM", "DLCS_ChannelId", "KVPX_INSTALL_VER",
                                              "GatherTime"}));
    EXPECT_EQ(entries[1].second, "a|b|c");
    EXPECT_EQ(entries[5].second, "0");
    EXPECT_EQ(entries[8].second, "1.0");
    basalt::GetMainFrameDataVO()->delParameter("DLCS_UpdateProduct");
}

TEST_F(UsageRecordsTest, DeviceVersionThatCannotBeReadLeavesABlankAndOneLogLine) {
    orvix::SetTavrinGeneration(5);
    std::string cp;
    GetCPList(cp);
    EXPECT_EQ(cp, "P0=1.0;P1=2.1;07040100050000= ");
    size_t lines = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(scratch_.str() + "/log")) {
        std::ifstream f(e.path());
        std::string line;
        while (std::getline(f, line)) lines += line.find("未获取到当前Tavrin的版本号为空") != std::string::npos;
    }
    EXPECT_EQ(lines, 1u);

    orvix::SetTavrinGeneration(4);
    orvix::SetTavrinVersionReader([](std::string& p) {
        p = "Version=4.2;";
        return 0;
    });
    cp.clear();
    GetCPList(cp);
    EXPECT_EQ(cp, "P0=1.0;P1=2.1;07040100030000= 4.2");
}

TEST_F(UsageRecordsTest, TavrinInfoLinesWithEmptyValuesAddNoEntry) {
    orvix::SetTavrinGeneration(4);
    scratch_.write("drive_c/Tavrin/Resource/TavrinUseInfo.ini", "[info]\nUsb= 7 \nEmpty=\n");
    setenv("CORVANE_DRIVE_C", (scratch_.str() + "/drive_c").c_str(), 1);
    basalt::GetMainFrameDataVO()->setStringParameter("BeginMainFrameTime", "5");
    GatherOrvixPortalRuningTime();
    unsetenv("CORVANE_DRIVE_C");
    ASSERT_EQ(env_->sent.size(), 1u);
    auto entries = Entries(env_->sent[0]);
    std::map<std::string, json> byKey(entries.begin(), entries.end());
    EXPECT_EQ(byKey["Usb"], "7");
    EXPECT_EQ(byKey.count("Empty"), 0u);
}

TEST_F(UsageRecordsTest, MenuUseRecordCarriesTheMenuAndItsEnterType) {
    GatherOrvixPortalAnt("F001", "申报", "EnterType=7;x=1;", "2");
    ASSERT_EQ(env_->sent.size(), 1u);
    EXPECT_EQ(env_->sent[0].key, "Rdcj_TyczCj");
    auto entries = Entries(env_->sent[0]);
    ASSERT_EQ(entries.size(), 1u);
    json own = json::parse(entries[0].second.get<std::string>())["gxcj-tycz"];
    EXPECT_EQ(own["gnd"], "F001");
    EXPECT_EQ(own["cdmc"], "申报");
    EXPECT_EQ(own["zxtdm"], "7");
    EXPECT_EQ(own["yhlx"], "2");

    orvix::SetOrvixEnvUpdateObject(nullptr);
    GatherOrvixPortalAnt("F001", "申报", "", "2");  // no sender: logged and dropped, nothing thrown
}
