// The outside applications' files: the entity coding, the configuration
// items with their reading rules, the script steps, the failures that stop a
// load, a new file written and read back, and the description list.
#include "portal/modules/outsideapp/trd_config.h"

#include <gtest/gtest.h>

#include "platform/basalt/config.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace {

using keelhub::T3rdPartConfig;

class TrdConfigTest : public ::testing::Test {
protected:
    void SetUp() override { winsys::SetInstallRoot(dir_.str() + "/"); }
    // A configuration file of code A1 (GBK on disk) with the given body.
    std::string WriteConfig(const std::string& body) {
        return dir_.write("AppModules/A1/AppComs/A13rdPartCfg.xml",
                          winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><root>" + body + "</root>"));
    }
    bool Load(T3rdPartConfig& c, std::string& message) {
        c.code = "A1";
        return c.LoadByCode(message);
    }
    testkit::ScratchDir dir_;
};

TEST_F(TrdConfigTest, SysinfoItemsFollowTheirReadingRules) {
    struct Case {
        const char* items;
        bool absolutepath, loginsetting, bybrowser;
        int visittype;
    } cases[] = {
        {"", true, true, false, 10},
        {"<absolutepath>0</absolutepath><loginsetting>abc</"
         "loginsetting><visittype>x</visittype>",
         false, true, false, 10},
        {"<absolutepath>false</absolutepath><loginsetting>FALSE</"
         "loginsetting><bybrowser>1</bybrowser>"
         "<visittype>20</visittype>",
         true, false, true, 20},
        {"<loginsetting>0</loginsetting><bybrowser>true</bybrowser>", true, false, false, 10},
    };
    for (const Case& c : cases) {
        WriteConfig(std::string("<sysinfo>") + c.items + "</sysinfo>");
        T3rdPartConfig config;
        std::string message;
        ASSERT_TRUE(Load(config, message)) << message;
        EXPECT_EQ(config.absolutepath, c.absolutepath) << c.items;
        EXPECT_EQ(config.loginsetting, c.loginsetting) << c.items;
        EXPECT_EQ(config.bybrowser, c.bybrowser) << c.items;
        EXPECT_EQ(config.visittype, c.visittype) << c.items;
        EXPECT_EQ(config.startdelay, 500);
    }
}

TEST_F(TrdConfigTest, DecodedItemsAndWebActionsComeBackAsWritten) {
    WriteConfig(
        "<sysinfo><apppartname>&amp;lt;税务&amp;gt;</"
        "apppartname><entrypath>http://a/b?x=1&amp;amp;y=2</entrypath>"
        "<webloginactions><a caption=\"账号\" action=\"act1\" "
        "script=\"s1\" url=\"\"/>"
        "<b caption=\"CA\" action=\"act2\" script=\"s2\" "
        "url=\"http://u\"/></webloginactions></sysinfo>");
    T3rdPartConfig c;
    std::string message;
    ASSERT_TRUE(Load(c, message)) << message;
    EXPECT_EQ(c.apppartname, "<税务>");
    EXPECT_EQ(c.entrypath, "http://a/b?x=1&y=2");
    ASSERT_TRUE(c.HasWebLoginActions());
    EXPECT_EQ(c.webActions.GetAction(""), "act1");
    EXPECT_EQ(c.webActions.GetUrl("ca"), "http://u");
    EXPECT_EQ(c.webActions.GetScript("nosuch"), "");
}

TEST_F(TrdConfigTest, LoginStepsTakeTheirPositionsAndMissingStepsStayEmpty) {
    WriteConfig(
        "<sysinfo/><syslogin count=\"3\"><step1 cmdidex=\"1\"><wndcap "
        "winname=\"登录\" classname=\"%edit\"/>"
        "<delay>8000</delay><chwnddepth>100</chwnddepth></step1>"
        "<step3 cmdidex=\"10\" "
        "xpos=\"70000\"><inputType>5</inputType></step3></syslogin>");
    T3rdPartConfig c;
    std::string message;
    ASSERT_TRUE(Load(c, message)) << message;
    ASSERT_EQ(c.loginSteps.size(), 3u);
    EXPECT_EQ(c.loginSteps[0].winname, "登录");
    EXPECT_EQ(c.loginSteps[0].delay, 8000);
    EXPECT_EQ(c.loginSteps[0].chwnddepth, 100);
    EXPECT_EQ(c.loginSteps[1].cmdidex, 0);
    EXPECT_TRUE(c.loginSteps[1].winname.empty());
    EXPECT_EQ(c.loginSteps[2].cmdidex, 10);
    EXPECT_EQ(c.loginSteps[2].xpos,
              static_cast<uint16_t>(70000));  // cut to the field's width
    EXPECT_EQ(c.loginSteps[2].inputType, 5);
}

TEST_F(TrdConfigTest, BrokenPartsFailTheLoadWithTheirMessagesAndResetTheStartItems) {
    struct Case {
        const char* body;
        const char* messageStart;
    } cases[] = {
        {"<nosysinfo/>", "配置文件格式不正确。"},
        {"<sysinfo><entrypath>x.exe</entrypath></sysinfo><tagwndlist "
         "count=\"2\"><w winname=\"a\"/></tagwndlist>",
         "解析节点[tagwndlist]出错："},
        {"<sysinfo><entrypath>x.exe</entrypath></sysinfo><loginparms><otherparm2 "
         "name=\"n\"/></loginparms>",
         "解析文件"},
    };
    for (const Case& k : cases) {
        WriteConfig(k.body);
        T3rdPartConfig c;
        std::string message;
        EXPECT_FALSE(Load(c, message)) << k.body;
        EXPECT_EQ(message.rfind(k.messageStart, 0), 0u) << message;
        EXPECT_TRUE(c.entrypath.empty());
        EXPECT_EQ(c.visittype, 10);
        EXPECT_TRUE(c.loginsetting);
    }
    T3rdPartConfig missing;
    std::string message;
    missing.code = "ZZ";
    EXPECT_FALSE(missing.LoadByCode(message));
    EXPECT_EQ(message, "配置文件不存在。");
}

TEST_F(TrdConfigTest, ANewFileReadsBackWithItsDefaults) {
    T3rdPartConfig c;
    c.code = "B2";
    c.apppartname = "记账<软件>";
    c.entrypath = "C:\\Soft\\a.exe";
    c.startdelay = 300;
    c.bringToFront = true;
    c.otherParams[1] = {"验证码", "", "x&y", 2};
    ASSERT_TRUE(c.CreateConfigFile());
    const std::string file = dir_.file("AppModules/B2Trd/AppComs/B23rdPartCfg.xml");
    const std::string text = winsys::GbkToUtf8(testkit::ScratchDir::read(file));
    EXPECT_NE(text.find("<startdelay>500</startdelay>"), std::string::npos);
    EXPECT_NE(text.find("<BringToFront>-1</BringToFront>"), std::string::npos);
    T3rdPartConfig back;
    std::string message;
    ASSERT_TRUE(back.LoadFromFile(file, message)) << message;
    EXPECT_EQ(back.apppartname, "记账<软件>");
    EXPECT_TRUE(back.bringToFront);
    EXPECT_TRUE(back.absolutepath);
    EXPECT_EQ(back.otherParams[1].name, "验证码");
    EXPECT_EQ(back.otherParams[1].value, "x&y");
    EXPECT_EQ(back.otherParams[1].type, 2);
}

TEST_F(TrdConfigTest, TheListHoldsEnabledApplicationsUpToTheMaximum) {
    for (int i = 1; i <= 10; ++i) {
        const std::string code = "C" + std::to_string(i % 10);
        const bool enabled = i != 3;
        dir_.write("AppComs/Main/" + std::string(i < 10 ? "0" : "") + std::to_string(i) + code + "AppComs.trd",
                   winsys::Utf8ToGbk("<SUBAPP><SUBAPPNAME>软件" + std::to_string(i) + "</SUBAPPNAME><SUBAPPCODE>" +
                                     code + "</SUBAPPCODE><ROOTPATH>AppModules\\" + code + "Trd</ROOTPATH><ENABLE>" +
                                     (enabled ? "TRUE" : "FALSE") + "</ENABLE><VISIBLE>TRUE</VISIBLE></SUBAPP>"));
    }
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\r\nMaxSupport3rdAppCount=abc\r\n");
    std::vector<keelhub::T3rdAppInfo> list;
    std::string message;
    ASSERT_TRUE(keelhub::Load3rdAppInfoList(list, message)) << message;
    // Nine enabled of ten: the first eight; the disabled one does not count.
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0].name, "软件1");
    EXPECT_EQ(list[2].name, "软件4");
    EXPECT_EQ(list[7].name, "软件9");
    EXPECT_EQ(list[0].rootPath, "AppModules\\C1Trd\\");
    dir_.write("AppComs/Main/00BadAppComs.trd", "not xml");
    EXPECT_FALSE(keelhub::Load3rdAppInfoList(list, message));
    EXPECT_NE(message.find("加载第三方系统配置文件["), std::string::npos);
}

TEST_F(TrdConfigTest, UpdateUserMovesTheDefaultMark) {
    T3rdPartConfig c;
    c.users = {{"op", "A1", "u1", "one", "", "默认", true}, {"op", "A1", "u2", "two", "", "默认", false}};
    c.UpdateUser({"op", "A1", "u9", "x", "", "默认", true});
    EXPECT_FALSE(c.users[0].isDefault);  // cleared even though no user has the code
    c.UpdateUser({"op", "A1", "u2", "TWO", "pw", "CA", true});
    EXPECT_EQ(c.users[1].A3RD_MC, "TWO");
    EXPECT_TRUE(c.users[1].isDefault);
    c.DeleteUser("u1");
    ASSERT_EQ(c.users.size(), 1u);
    EXPECT_EQ(c.users[0].A3RD_DM, "u2");
}

}  // namespace
