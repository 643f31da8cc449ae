// The parameter centre's channels: merging the applications' enciphered
// files, the micro portal's switches, edition, rights and hidden menus.
#include <gtest/gtest.h>

#include <map>

#include "platform/basalt/frame.h"
#include "platform/basalt/function_rights.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"
#include "portal/modules/paramcenter/channel_config.h"
#include "channel_xml.h"

using namespace keelhub;
using namespace channelxml;

namespace {

const char* kKey = "QmtrUV73HARBOR";

class ChannelConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.showParam = [this] { return show_; };
        env_.baseAppCode = [] { return std::string("MAIN"); };
        env_.enabledAppCodes = [this] { return enabled_; };
        env_.appFolder = [this](const std::string& code) { return dir_.file(code) + "/"; };
        env_.channelFileName = [this](const std::string& code) {
            return files_.count(code) ? std::string("Params.cfg") : std::string();
        };
        env_.frameCode = [this] { return frame_; };
        env_.editionCode = [this] { return edition_; };
        env_.functionCanUse = [this](const std::string& code) { return denied_.find(code) == std::string::npos; };
        env_.agencyMode = [this] { return agency_; };
        env_.runAtTavrin = [this] { return tavrin_; };
        env_.configKey = [] { return std::string(kKey); };
    }
    void TearDown() override {
        SetChannelEnv(DefaultChannelEnv());
    }
    void Write(const std::string& app, const std::string& xml, const std::string& key = kKey) {
        winsys::ForceDirectories(dir_.file(app));
        std::string reason;
        ASSERT_TRUE(ciphers::FileEncrypt(dir_.file(app + "/Params.cfg"), xml, reason, key)) << reason;
        files_[app] = true;
    }
    TConfigChannelList Load(const std::string& cur, const std::string& hidden = "") {
        TConfigChannelList list;
        LoadChannels(list, cur, env_);
        FilterChannels(list, hidden, env_);
        return list;
    }

    testkit::ScratchDir dir_;
    TChannelEnv env_;
    TShowParam show_;
    std::vector<std::string> enabled_{"APP1", "APP2"};
    std::map<std::string, bool> files_;
    std::string frame_ = "A01";
    std::string edition_ = "10";
    std::string denied_;
    bool agency_ = false;
    bool tavrin_ = false;
};

}  // namespace

TEST_F(ChannelConfigTest, ParentNamedBeforeItsMenuIsFilledInByTheLaterMenu) {
    Write("MAIN", Doc(Chanel("00-0001", "常用", "c1"),
                      Menue("00-0001", "01003-01-05-00-00", "01003-01-00-00-00", "子项") +
                          Menue("00-0001", "01003-01-00-00-00", "", "父项")));
    TConfigChannelList list = Load("MAIN");
    ASSERT_EQ(list.Count(), 1);
    TConfigChannel* ch = list.Items(0);
    ASSERT_EQ(ch->Menus.Count(), 1);
    TChannelMenu* parent = ch->Menus.Items(0);
    EXPECT_EQ(parent->Key, "01003-01-00-00-00");
    EXPECT_EQ(parent->DisplayName, "父项");
    EXPECT_EQ(parent->AppCode, "MAIN");
    ASSERT_EQ(parent->SubMenus.Count(), 1);
    EXPECT_EQ(parent->SubMenus.Items(0)->DisplayName, "子项");
    EXPECT_EQ(parent->SubMenus.Items(0)->NormalIcon, dir_.file("MAIN") + "/m_n.png");
    EXPECT_EQ(ch->FocusIcon, dir_.file("MAIN") + "/c1_f.png");
}

TEST_F(ChannelConfigTest, ChannelNamedOnlyByMenusHasNoIconsNorName) {
    Write("MAIN", Doc("", Menue("00-0009", "01003-01-01-00-00", "", "菜单")));
    TConfigChannelList list = Load("MAIN");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->ID, "00-0009");
    EXPECT_EQ(list.Items(0)->DisplayName, "");
    EXPECT_EQ(list.Items(0)->FocusIcon, "");
    EXPECT_EQ(list.Items(0)->NormalIcon, "");
}

TEST_F(ChannelConfigTest, EditionFilterTable) {
    struct Case {
        std::string edition, filter;
        bool agency, visible;
    } cases[] = {
        {"10", "50,100", false, false}, {"10", "50,100", true, true}, {"50", "50,100", false, true},
        {"10", "", false, true},        {"10", "10", true, false},    {"100", "10,1000", false, false},
    };
    for (const Case& c : cases) {
        edition_ = c.edition;
        EXPECT_EQ(IsMenuVisible("01003-01-01-00-00", c.filter, c.agency, "", env_), c.visible)
            << c.edition << " " << c.filter << " " << c.agency;
    }
    agency_ = true;
    edition_ = "10";
    Write("MAIN", Doc("", Menue("00-0001", "01003-01-01-00-00", "", "代理", "50,100")));
    EXPECT_EQ(Load("MAIN").Count(), 1);
    agency_ = false;
    EXPECT_EQ(Load("MAIN").Count(), 0);
}

TEST_F(ChannelConfigTest, RightsAndEmptyCodesHideMenus) {
    denied_ = "01003-01-02-00-00";
    EXPECT_FALSE(IsMenuVisible("01003-01-02-00-00", "", false, "", env_));
    EXPECT_FALSE(IsMenuVisible("", "", false, "", env_));
    EXPECT_FALSE(IsMenuVisible("01003-01-03-00-00", "", false, "x|01003-01-03-00-00", env_));
    EXPECT_TRUE(IsMenuVisible("01003-01-03-00-00", "", false, "x|01003-01-03", env_));
}

TEST_F(ChannelConfigTest, HiddenLastMenuTakesItsChannelAlong) {
    Write("MAIN", Doc(Chanel("00-0001", "A", "a") + Chanel("00-0002", "B", "b"),
                      Menue("00-0001", "01003-01-01-00-00", "", "一") +
                          Menue("00-0002", "01003-01-02-00-00^x=1", "", "二")));
    TConfigChannelList list = Load("MAIN", "01003-01-02-00-00");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->ID, "00-0001");
    EXPECT_EQ(Load("MAIN", "01003-01-01-00-00|01003-01-02-00-00").Count(), 0);
}

TEST_F(ChannelConfigTest, SubMenusAreFilteredAndAnEmptiedParentGoes) {
    Write("MAIN", Doc("", Menue("00-0001", "P1", "", "父") + Menue("00-0001", "S1", "P1", "甲") +
                              Menue("00-0001", "S2", "P1", "乙")));
    TConfigChannelList list = Load("MAIN", "S1");
    ASSERT_EQ(list.Count(), 1);
    ASSERT_EQ(list.Items(0)->Menus.Items(0)->SubMenus.Count(), 1);
    EXPECT_EQ(list.Items(0)->Menus.Items(0)->SubMenus.Items(0)->Key, "S2");
    EXPECT_EQ(Load("MAIN", "S1|S2").Count(), 0);
}

TEST_F(ChannelConfigTest, LaterFileOverwritesTheSameChannel) {
    Write("MAIN", Doc(Chanel("00-0004", "第一", "one"), Menue("00-0004", "M1", "", "一")));
    Write("APP1", Doc(Chanel("00-0004", "第二", "two"), Menue("00-0004", "M2", "", "二")));
    TConfigChannelList list = Load("MAIN");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->DisplayName, "第二");
    EXPECT_EQ(list.Items(0)->FocusIcon, dir_.file("APP1") + "/two_f.png");
    ASSERT_EQ(list.Items(0)->Menus.Count(), 2);
    EXPECT_EQ(list.Items(0)->Menus.Items(1)->AppCode, "APP1");
}

TEST_F(ChannelConfigTest, OnlyShowCurAppSkipsThatAppUnlessCurrentIsBase) {
    Write("MAIN", Doc("", Menue("00-0001", "M0", "", "主")));
    Write("APP1", Doc("", Menue("00-0001", "M1", "", "一")));
    Write("APP2", Doc("", Menue("00-0001", "M2", "", "二")));
    show_.OnlyShowCurAppParam = "APP1";
    struct Case {
        std::string cur;
        size_t menus;
    } cases[] = {{"APP2", 2}, {"MAIN", 3}, {"APP1", 2}, {"app1", 3}};
    for (const Case& c : cases) {
        TConfigChannelList list = Load(c.cur);
        ASSERT_EQ(list.Count(), 1) << c.cur;
        EXPECT_EQ(static_cast<size_t>(list.Items(0)->Menus.Count()), c.menus) << c.cur;
    }
    TConfigChannelList other = Load("APP2");
    EXPECT_EQ(other.Items(0)->Menus.Find("M1"), nullptr);
    TConfigChannelList own = Load("APP1");
    EXPECT_EQ(own.Items(0)->Menus.Find("M2"), nullptr);
}

TEST_F(ChannelConfigTest, MicroPortalListsLimitTheBaseAppsTopMenus) {
    Write("MAIN", Doc("", Menue("00-0001", "M0", "", "甲") + Menue("00-0001", "M9", "", "乙")));
    show_.OnlyShowCurAppParam = "APP1";
    show_.OrvixInOnlyAppParam = "m0";
    TConfigChannelList list = Load("APP1");
    ASSERT_EQ(list.Count(), 1);
    ASSERT_EQ(list.Items(0)->Menus.Count(), 1);
    EXPECT_EQ(list.Items(0)->Menus.Items(0)->Key, "M0");
    show_.OrvixInOtherAppParam = "M9";
    list = Load("APP2");
    ASSERT_EQ(list.Items(0)->Menus.Count(), 1);
    EXPECT_EQ(list.Items(0)->Menus.Items(0)->Key, "M9");
}

TEST_F(ChannelConfigTest, FrameCodesAndCompanionDeviceHideMenus) {
    Write("MAIN", Doc("", Menue("00-0001", "M1", "", "甲", "", "A02,A03") + Menue("00-0001", "M2", "", "乙") +
                              Menue("00-0001", "01007-01-17-00-00", "", "丙")));
    EXPECT_EQ(Load("MAIN").Items(0)->Menus.Count(), 2);
    frame_ = "A02";
    tavrin_ = true;
    TConfigChannelList list = Load("MAIN");
    ASSERT_EQ(list.Items(0)->Menus.Count(), 2);
    EXPECT_NE(list.Items(0)->Menus.Find("M1"), nullptr);
    EXPECT_EQ(list.Items(0)->Menus.Find("01007-01-17-00-00"), nullptr);
}

TEST_F(ChannelConfigTest, DamagedMissingOrForeignFilesAddNothing) {
    TConfigChannelList list;
    EXPECT_TRUE(ParseChannelFile(list, "MAIN", dir_.file("none.cfg"), "", show_, "MAIN", env_));
    dir_.write("bad.cfg", "0123456789ABCDEF0123456789ABCDEFgarbage");
    EXPECT_FALSE(ParseChannelFile(list, "MAIN", dir_.file("bad.cfg"), "", show_, "MAIN", env_));
    std::string reason;
    ASSERT_TRUE(ciphers::FileEncrypt(dir_.file("plain.cfg"), "not xml at all", reason, kKey));
    EXPECT_FALSE(ParseChannelFile(list, "MAIN", dir_.file("plain.cfg"), "", show_, "MAIN", env_));
    EXPECT_EQ(list.Count(), 0);
    // A file enciphered under another installation's key reads only when the
    // configured key is that key.
    Write("MAIN", Doc("", Menue("00-0001", "M1", "", "甲")), "OtherKey123456");
    EXPECT_EQ(Load("MAIN").Count(), 0);
    env_.configKey = [] { return std::string("OtherKey123456"); };
    EXPECT_EQ(Load("MAIN").Count(), 1);
}

TEST_F(ChannelConfigTest, KeyDefaultsToTheInstallationsConfigurationKey) {
    EXPECT_EQ(DefaultChannelEnv().configKey(), ciphers::ConfigFileKey());
}

TEST_F(ChannelConfigTest, ProcessListKeepsItsHiddenMenusUntilFreed) {
    Write("MAIN", Doc("", Menue("00-0001", "M1", "", "甲") + Menue("00-0002", "M2", "", "乙")));
    SetChannelEnv(env_);
    TConfigChannelList* list = GetChannelList("MAIN", "M2");
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(GetChannelList("MAIN", "")->Count(), 1);
    EXPECT_EQ(GetChannelList("MAIN", "")->Find("00-0002"), nullptr);
    FreeChannelList();
    TConfigChannel* ch = GetChannelList("MAIN", "")->Find("00-0002");
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->Menus.Items(0)->Key, "M2");
    FreeChannelList();
}

// The running program's check: a declared function the operator's role does
// not grant is not shown, nor one the installation does not declare.
TEST(ChannelConfigDefaultEnvTest, MenusFollowTheOperatorsFunctionRights) {
    basalt::FunctionRunner runner;
    runner.isConfigured = [](const std::string& code) { return code != "01003-01-09-00-00"; };
    basalt::SetFunctionRunner(runner);
    basalt::SetFunctionRightsRoutine([](const std::string& code) { return code != "01003-01-02-00-00"; });
    const TChannelEnv env = DefaultChannelEnv();
    EXPECT_FALSE(IsMenuVisible("01003-01-02-00-00", "", false, "", env)) << "not granted to the operator";
    EXPECT_FALSE(IsMenuVisible("01003-01-09-00-00", "", false, "", env)) << "not declared";
    EXPECT_TRUE(IsMenuVisible("01003-01-03-00-00", "", false, "", env));
    basalt::SetFunctionRightsRoutine(nullptr);
    basalt::SetFunctionRunner({});
}
