// Function and function type files with their ".pf" caches: the cache's
// layout, when it is trusted and when the source is parsed again, the
// values' conversions, duplicates, and the user types the lookups see.
#include <sys/stat.h>
#include <utime.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "portal/common/shell_utils.h"
#include "platform/ciphers/aes_string.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_func_config.h"
#include "portal/shell/frame/tests/container_fixture.h"

namespace {

using harrowport::FuncCachePath;
using harrowport::GetAppContainer;
using harrowport::LoadFuncConfigFile;
using harrowport::TFuncConfig;
using frametest::FuncEntry;
using frametest::FuncXml;

class ContainerFuncConfigTest : public frametest::ContainerFixture {
protected:
    std::vector<std::unique_ptr<TFuncConfig>> Load(const std::string& path, std::string& error) {
        std::vector<std::unique_ptr<TFuncConfig>> list;
        if (!LoadFuncConfigFile("VZ", path, error, list, "扣缴")) list.clear();
        return list;
    }
    static void Touch(const std::string& path, int secondsLater) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        utimbuf t{st.st_atime, st.st_mtime + secondsLater};
        ASSERT_EQ(::utime(path.c_str(), &t), 0);
    }
};

TEST_F(ContainerFuncConfigTest, CacheHoldsTheSourcesDigestAndStampThenTheEncipheredParse) {
    const std::string src = Enciphered("f/Func.fnc", FuncXml(FuncEntry("A-1", "Run", "M1", "<ENABLE>1</ENABLE>")));
    std::string error;
    ASSERT_EQ(Load(src, error).size(), 1u) << error;
    const std::string cache = testkit::ScratchDir::read(FuncCachePath(src));
    ASSERT_GT(cache.size(), 46u);
    EXPECT_EQ(cache.substr(0, 32), portal::GetFileMD5(src));
    EXPECT_TRUE(std::regex_match(cache.substr(0, 32), std::regex("[0-9A-F]{32}")));
    EXPECT_TRUE(std::regex_match(cache.substr(32, 14), std::regex("[0-9]{14}")));
    EXPECT_EQ(cache.substr(32, 14), harrowport::GetFileTimeStamp(src));
    const auto body = nlohmann::json::parse(ciphers::DecryptBytes(cache.substr(46), "tobrekiWZQN_4871", true));
    EXPECT_EQ(body["FUNCTIONS"][0]["CODE"], "A-1");
    EXPECT_EQ(body["FUNCTIONS"][0]["ENABLE"], "True");
}

TEST_F(ContainerFuncConfigTest, MatchingCacheIsTrustedAndATouchedSourceIsParsedAgain) {
    const std::string src = Enciphered("f/Func.fnc", FuncXml(FuncEntry("FROM-SOURCE", "Run", "M1")));
    std::string error;
    ASSERT_EQ(Load(src, error).size(), 1u) << error;
    // A cache with the right digest and stamp but other content is read
    // instead of the source.
    const std::string head = testkit::ScratchDir::read(FuncCachePath(src)).substr(0, 46);
    const nlohmann::json other = {{"FUNCTIONS", {{{"CODE", "FROM-CACHE"}, {"REPEATABLE", "true"}, {"ENABLE", "1"}}}}};
    dir_.write("f/Func.pf", head + ciphers::EncryptBytes(other.dump(), "tobrekiWZQN_4871", true));
    auto list = Load(src, error);
    ASSERT_EQ(list.size(), 1u) << error;
    EXPECT_EQ(list[0]->Code, "FROM-CACHE");
    EXPECT_TRUE(list[0]->Repeatable);
    EXPECT_FALSE(list[0]->Enable) << "in a cache body only \"true\" reads as true";

    Touch(src, 3600);
    list = Load(src, error);
    ASSERT_EQ(list.size(), 1u) << error;
    EXPECT_EQ(list[0]->Code, "FROM-SOURCE");
    EXPECT_EQ(testkit::ScratchDir::read(FuncCachePath(src)).substr(32, 14), harrowport::GetFileTimeStamp(src))
        << "the cache is written again with the new stamp";
}

TEST_F(ContainerFuncConfigTest, SourceValuesConvertAndSurviveTheCache) {
    const std::string src = Enciphered(
        "f/Func.fnc",
        FuncXml(FuncEntry("B-1", " Run ", "M1",
                          "<ENABLE>1</ENABLE><VISIBLE>yes</VISIBLE><REPEATABLE>TRUE</REPEATABLE><STYPE>web</STYPE>"
                          "<ISFORM>0</ISFORM><PTYPE>ab</PTYPE>") +
                "<OTHER><CODE>SKIPPED</CODE></OTHER>"));
    for (int pass = 0; pass < 2; ++pass) {
        std::string error;
        auto list = Load(src, error);
        ASSERT_EQ(list.size(), 1u) << error;
        const TFuncConfig& f = *list[0];
        EXPECT_EQ(f.FuncName, "Run") << pass;
        EXPECT_TRUE(f.Enable) << pass;
        EXPECT_FALSE(f.Visible) << pass;
        EXPECT_TRUE(f.Repeatable) << pass;
        EXPECT_FALSE(f.IsForm) << pass;
        EXPECT_EQ(f.SType, "WEB") << pass;
        EXPECT_EQ(f.PType, "AB") << pass;
        EXPECT_EQ(f.AppCode, "VZ") << pass;
    }
}

TEST_F(ContainerFuncConfigTest, ACodeTwiceInOneFileFailsNamingIt) {
    const std::string src =
        Enciphered("f/Func.fnc", FuncXml(FuncEntry("D-1", "a", "M1") + FuncEntry("D-1", "b", "M1")));
    dir_.write("ErrorMsg.erm", std::string(frametest::kMessages) + "101025=[%s]文件[%s]中功能点[%s]重复！\n");
    std::string error;
    EXPECT_TRUE(Load(src, error).empty());
    EXPECT_NE(error.find("70017015"), std::string::npos) << error;
    EXPECT_NE(error.find("D-1"), std::string::npos) << error;
}

TEST_F(ContainerFuncConfigTest, UnreadableOrMissingSourceFailsWithItsReason) {
    std::string error;
    EXPECT_TRUE(Load(root_ + "f/None.fnc", error).empty());
    EXPECT_NE(error.find("待解密文件不存在"), std::string::npos) << error;
    dir_.write("f/Bad.fnc", "not enciphered");
    EXPECT_TRUE(Load(root_ + "f/Bad.fnc", error).empty());
    EXPECT_NE(error.find("70017021"), std::string::npos) << error;
}

TEST_F(ContainerFuncConfigTest, CacheKeyIsAnInstallationSetting) {
    dir_.write("AppComs/Main/Crypt.ini", "[Keys]\nFuncCacheKey=AnotherKey123456\n");
    const std::string src = Enciphered("f/Func.fnc", FuncXml(FuncEntry("K-1", "Run", "M1")));
    std::string error;
    ASSERT_EQ(Load(src, error).size(), 1u) << error;
    const std::string body = testkit::ScratchDir::read(FuncCachePath(src)).substr(46);
    EXPECT_NO_THROW(nlohmann::json::parse(ciphers::DecryptBytes(body, "AnotherKey123456", true)));
}

TEST_F(ContainerFuncConfigTest, UserTypesOfTheTypeFileReachTheFunctionsTheContainerLooksUp) {
    WriteContainerInstallation();
    Enciphered("AppModules/VADIZ/Funcs/VzType.fnc",
               "<?xml version=\"1.0\"?><ROOT><FUNCTIONS>"
               "<FUNCTION><CODE>VZ-RUN</CODE><USERTYPE>SYSTEM</USERTYPE></FUNCTION>"
               "<FUNCTION><CODE>NOT-THERE</CODE><USERTYPE>X</USERTYPE></FUNCTION></FUNCTIONS>"
               "<MCS><M><CODE>10</CODE><VALUE>单户</VALUE></M><M><CODE></CODE><VALUE>空</VALUE></M>"
               "<M><CODE>50</CODE><VALUE>多户</VALUE></M></MCS></ROOT>");
    LoadContainer();
    const TFuncConfig* run = GetAppContainer().GetFuncConfig("VZ-RUN");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->UserType, "SYSTEM");
    EXPECT_EQ(GetAppContainer().GetFuncConfig("VZ-VIEW")->UserType, "");
    EXPECT_EQ(GetAppContainer().GetFuncConfig("NOT-THERE"), nullptr);
    const harrowport::TSubAppInfo* vz = GetAppContainer().GetSubAppInfo("VZ");
    EXPECT_EQ(vz->ExtVO->getStringParameter("FuncTypeNameList", ""), "10=单户;50=多户");
    EXPECT_EQ(GetAppContainer().FuncCodesOf("VZ"), (std::vector<std::string>{"VZ-VIEW", "VZ-RUN", "WEB-PAGE"}));
}

TEST_F(ContainerFuncConfigTest, ReferencedFilesLoadOnceAndAMissingOneDropsTheApplication) {
    WriteContainerInstallation();
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    EXPECT_EQ(GetAppContainer().LoadAppRefConfigs("VZ", error), 0) << error;
    EXPECT_EQ(GetAppContainer().LoadAppRefConfigs("VZ", error), 1);

    Reset();
    WriteContainerInstallation();
    std::remove((root_ + "AppModules/VADIZ/Funcs/VzFunc.fnc").c_str());
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    EXPECT_EQ(GetAppContainer().LoadAppRefConfigs("VZ", error), 2);
    EXPECT_EQ(GetAppContainer().GetSubAppInfo("VZ"), nullptr);
    EXPECT_EQ(GetAppContainer().LoadAppRefConfigs("QQ", error), 2);
    EXPECT_NE(error.find("70017023"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ContainerFuncConfigTest, ModuleLibraryListerGetsTheCodesOnlyWhenTheyFit) {
    WriteContainerInstallation();
    LoadContainer();
    char small[8] = "keep";
    const int32_t need = harrowport::ContainerFuncLister("VZ", small, sizeof small);
    EXPECT_EQ(need, static_cast<int32_t>(std::string("VZ-VIEW\nVZ-RUN\nWEB-PAGE\n").size() + 1));
    EXPECT_STREQ(small, "keep");
    std::vector<char> big(need);
    EXPECT_EQ(harrowport::ContainerFuncLister("VZ", big.data(), need), need);
    EXPECT_STREQ(big.data(), "VZ-VIEW\nVZ-RUN\nWEB-PAGE\n");
    EXPECT_EQ(harrowport::ContainerFuncLister("QQ", big.data(), need), 1);
}

}  // namespace

namespace {

// A path that comes from a bare function code names that function by its
// display name; a code without a routine keeps the code.
TEST_F(ContainerFuncConfigTest, APathFromABareFunctionCodeShowsThatFunctionsDisplayName) {
    WriteContainerInstallation();
    LoadContainer();
    IsolateMainWindow();
    harrowport::Tfrm_MainFrame f(harrowport::TMainFrameHooks{});
    f.SetNavPath("X-1", "当前", "VZ-RUN");
    EXPECT_EQ(f.NavPathText(), "首页>>显示VZ-RUN>>当前");
    f.SetNavPath("X-1", "当前", "VZ-VIEW");
    EXPECT_EQ(f.NavPathText(), "首页>>VZ-VIEW>>当前");
    ::unsetenv("CORVANE_RUNTIME_DIR");
}

}  // namespace
