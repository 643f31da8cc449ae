// Usage records of the container: a track event's fields, the fallback
// company key, and decryption failures that wait until they are sent.
#include <nlohmann/json.hpp>

#include "platform/orvixlib/orvix_services.h"
#include "portal/shell/frame/container_hotspot.h"
#include "portal/shell/frame/container_version.h"
#include "portal/shell/frame/tests/container_fixture.h"
#include "portal/shell/pubroutines/usage_records.h"

namespace {

// Records what it is handed; refuses while told to.
class RecordingEnvUpdate : public orvix::IOrvixEnvUpdate {
public:
    int DataCollection(const std::string& taxpayerNo, const std::string&, const std::string& params,
                       const std::string& key) override {
        if (refuse) return -1;
        sent.push_back({taxpayerNo, params, key});
        return 0;
    }
    struct Sent {
        std::string taxpayerNo, params, key;
    };
    std::vector<Sent> sent;
    bool refuse = false;
};

class ContainerHotspotTest : public frametest::ContainerFixture {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        orvix::SetOrvixEnvUpdateObject(env_);
    }
    void TearDown() override {
        orvix::SetOrvixEnvUpdateObject(nullptr);
        ContainerFixture::TearDown();
    }
    std::shared_ptr<RecordingEnvUpdate> env_ = std::make_shared<RecordingEnvUpdate>();
};

TEST_F(ContainerHotspotTest, DecryptionFailuresTheCollectorRefusesStayForTheNextTry) {
    harrowport::SaveDecryptAppError(0, "C:\\a.app", "坏\r\n文件");
    harrowport::SaveDecryptAppError(-1, "C:\\b.app", "校验");
    env_->refuse = true;
    EXPECT_EQ(harrowport::TrackDecryptAppCfg(), 0);
    winsys::IniFile ini(root_ + "TempDecrpty/DecrptyAppError.ini");
    ASSERT_EQ(ini.ReadSection("DecrptyAppError").size(), 2u) << "nothing sent, nothing lost";

    env_->refuse = false;
    EXPECT_EQ(harrowport::TrackDecryptAppCfg(), 2);
    EXPECT_FALSE(winsys::DirectoryExists(root_ + "TempDecrpty"));
    ASSERT_EQ(env_->sent.size(), 2u);
    EXPECT_EQ(env_->sent[0].key, "Rdcj_DecryptAppCfg");
    const std::string request = env_->sent[0].params;
    EXPECT_EQ(request.find('\n'), std::string::npos);
    EXPECT_EQ(portal::GetFuncParamsValue(request, "content"), "解密App失败热点采集");
    const auto body = nlohmann::json::parse(portal::GetFuncParamsValue(request, "gatherData"));
    const auto& p = body["body"]["params"]["param"];
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0]["key"], "iErrorCode");
    EXPECT_EQ(p[2]["key"], "FilePath");
    EXPECT_TRUE(body["body"]["files"]["customField"].empty());
}

TEST_F(ContainerHotspotTest, TrackEventCarriesTheItemsOfItsParameterAndNoThemeSendsNothing) {
    std::string track = portal::SetFuncParamsValue("", "themeId", "T1");
    track = portal::SetFuncParamsValue(track, "aParam", "appcode=09,funccode=X");
    const std::string params = portal::SetFuncParamsValue("funccode=X;", "trackeventParams", track);
    ASSERT_TRUE(harrowport::GatherTrackEvent(params));
    ASSERT_EQ(env_->sent.size(), 1u);
    EXPECT_EQ(env_->sent[0].key, "T1");
    const auto body = nlohmann::json::parse(portal::GetFuncParamsValue(env_->sent[0].params, "gatherData"));
    const auto record = nlohmann::json::parse(body["body"]["params"]["param"][0]["value"].get<std::string>());
    EXPECT_EQ(record["gxcj-tycz"]["zxtdm"], "09");
    EXPECT_EQ(record["gxcj-tycz"]["gnd"], "X");
    EXPECT_EQ(record["gxcj-tycz"]["kzxx"], "appcode=09;funccode=X");

    EXPECT_FALSE(harrowport::GatherTrackEvent("funccode=X;"));
    EXPECT_FALSE(harrowport::GatherTrackEvent(portal::SetFuncParamsValue("", "trackeventParams", "aParam=x")));
    EXPECT_EQ(env_->sent.size(), 1u);
}

TEST_F(ContainerHotspotTest, CompanyKeyFallsBackToThePaddedStaticAreaCode) {
    dir_.write("AppComs/Main/OrvixStatic.cfg", "[StaticInfo]\nareaCode=51\n");
    EXPECT_EQ(harrowport::ReadStaticAreaKey(), "5100000000000000");
    basalt::GetCompanyInfoVO()->setStringParameter("qysbh", "91510000MA1");
    EXPECT_EQ(harrowport::ReadStaticAreaKey(), "91510000MA1");
}

TEST(ContainerVersionTest, VersionsCompareNumberByNumber) {
    const struct {
        const char* frame;
        const char* required;
        bool meets;
    } cases[] = {
        {"V3.10.0", "V3.9.0", true}, {"V3.9", "V3.10", false},    {"V3.1.0", "V3.0.9", true},
        {"V3.1.0", "V3.10", false},  {"v3.2", "V3.1.9", true},     {"3.1.0.5", "3.1.0.5", true},
        {"V3.1", "V3.1.0.1", false}, {"V3.1", "", true},           {"", "V1.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(harrowport::FrameVersionMeets(c.frame, c.required), c.meets) << c.frame << " vs " << c.required;
}

}  // namespace

namespace {

// A channel or menu entry that switches reports how long the switch took;
// properties that no entry sent (the navigation dispatch's) report nothing.
TEST_F(ContainerHotspotTest, AClickedEntryReportsHowLongItsSwitchTook) {
    WriteContainerInstallation();
    LoadContainer();
    harrowport::TContainerExecProps bare;
    bare.AppType = 0;
    bare.AppCode = "VZ";
    bare.ExecMode = 1;
    bare.Params = "funccode=VZ-RUN;";
    harrowport::SubAppMenuSelect(bare, harrowport::TMenuSender::None);
    EXPECT_TRUE(env_->sent.empty());

    harrowport::TContainerExecProps clicked = bare;
    clicked.EntryName = "qoxVZ";
    clicked.EntryTitle = "扣缴申报";
    harrowport::SubAppMenuSelect(clicked, harrowport::TMenuSender::ChannelItem);
    ASSERT_EQ(env_->sent.size(), 1u);
    EXPECT_EQ(env_->sent[0].key, "Rdcj_KVPX_ACTION_XL");
    const auto body = nlohmann::json::parse(portal::GetFuncParamsValue(env_->sent[0].params, "gatherData"));
    const auto& record = body["body"]["params"]["param"][0]["value"];
    EXPECT_EQ(record["ChannelId"], "qoxVZ");
    EXPECT_EQ(record["ChannelName"], "扣缴申报");
    EXPECT_EQ(record["type"], "B");
    EXPECT_GE(record["OLDSwitchTime"].get<int>(), record["SwitchTime"].get<int>());
    EXPECT_GE(record["SwitchTime"].get<int>(), 0);
}

TEST_F(ContainerHotspotTest, AChannelSwitchListsTheBaseApplicationsVersionWithTheOthers) {
    harrowport::SetProductVersionsReader([] {
        return harrowport::ProductVersions{{"07010100010000", "2.1.0"}, {"07010100020000", "3.0.5"}};
    });
    ASSERT_TRUE(harrowport::ChannelSelectRDCJ("qoxVZ", "扣缴申报", 40, 25));
    harrowport::SetProductVersionsReader({});
    ASSERT_EQ(env_->sent.size(), 1u);
    const auto body = nlohmann::json::parse(portal::GetFuncParamsValue(env_->sent[0].params, "gatherData"));
    const auto& record = body["body"]["params"]["param"][0]["value"];
    EXPECT_EQ(record["CPList"], "07010100010000=2.1.0;07010100020000=3.0.5;");
    EXPECT_EQ(record["OLDSwitchTime"], 40);
    EXPECT_EQ(record["SwitchTime"], 25);
    EXPECT_EQ(record["OnTavrin"], "0");
}

}  // namespace
