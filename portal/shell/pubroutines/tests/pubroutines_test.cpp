// Tests of the shell's public routines: files and folders, plain parameter
// texts, menu visibility, area code and title, enciphered configuration,
// start parameters of automatic login and the elapsed-time format.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <fstream>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/pubroutines/shell_env.h"
#include "portal/shell/pubroutines/shell_files.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/pubroutines/shell_params.h"

namespace fs = std::filesystem;
using namespace harrowport;

class PubRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(scratch_.str() + "/install/");
        fs::create_directories(scratch_.str() + "/install/AppComs/Main");
        fs::create_directories(scratch_.str() + "/install/AppComs/MP01");
        winsys::SetLogFolder(scratch_.str() + "/log");
        orvix::ClearFuncNodes();
        orvix::SetFrameAppCode("A01");
        // A runtime folder of this test alone: other test programs running
        // at the same time leave their own temporaries in the shared one.
        runtime_ = scratch_.str() + "/runtime";
        fs::create_directories(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
        const char* old = std::getenv("CORVANE_RUNTIME_DIR");
        oldRuntime_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("CORVANE_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override {
        if (oldRuntime_)
            setenv("CORVANE_RUNTIME_DIR", oldRuntime_->c_str(), 1);
        else
            unsetenv("CORVANE_RUNTIME_DIR");
        winsys::SetInstallRoot("");
    }
    std::string Install(const std::string& rel) const { return scratch_.str() + "/install/" + rel; }
    testkit::ScratchDir scratch_;
    std::string runtime_;
    std::optional<std::string> oldRuntime_;
};

namespace {

std::vector<std::string> RuntimeTemporaries() {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(winsys::RuntimeFolder(), ec)) {
        std::string n = e.path().filename().string();
        if (n.rfind("funcfile.", 0) == 0) found.push_back(n);
    }
    return found;
}

}  // namespace

TEST_F(PubRoutinesTest, SearchFilesKeepsOnlyFilesOfTheExactExtension) {
    std::string dir = scratch_.str() + "/apps";
    scratch_.write("apps/x.app", "1");
    scratch_.write("apps/X2.APP", "1");
    scratch_.write("apps/x.apps", "1");
    fs::create_directories(dir + "/y.app");
    std::vector<std::string> list{"stale"};
    SearchFiles(dir, "*.app", list, true);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{dir + "/X2.APP", dir + "/x.app"}));

    std::vector<std::string> kept{"stale"};
    SearchFiles(dir + "/missing", "", kept, false);
    EXPECT_EQ(kept, std::vector<std::string>{"stale"});
}

TEST_F(PubRoutinesTest, DeleteAndResetFolderRemoveEverythingBelowButNotThroughLinks) {
    std::string outside = scratch_.write("outside/keep.txt", "k");
    std::string dir = scratch_.str() + "/work";
    scratch_.write("work/a.txt", "a");
    scratch_.write("work/sub/deeper/b.txt", "b");
    fs::create_directory_symlink(scratch_.str() + "/outside", dir + "/link");
    EXPECT_TRUE(DeleteFolder(dir));
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_FALSE(ClearFolderContents(dir));
    EXPECT_FALSE(DeleteFolder(""));

    scratch_.write("work/c.txt", "c");
    EXPECT_EQ(ResetFolder(dir), 1);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(PubRoutinesTest, PlainParamValueMatchesOnlyTheWholeName) {
    struct Case {
        const char* text;
        const char* name;
        const char* value;
    } cases[] = {
        {"qyid=5;id=3", "id", "3"},
        {"qyid=5;", "id", ""},
        {"a=1;b=2;", "b", "2"},
        {"a=1;b=2", "b", "2"},
        {"a=1;b=", "b", ""},
        {"a=1;", "", ""},
    };
    for (const Case& c : cases) {
        std::string v = "old";
        GetPlainParamValue(c.text, c.name, v);
        EXPECT_EQ(v, c.value) << c.text << " / " << c.name;
    }
}

TEST_F(PubRoutinesTest, SetPlainParamValueReplacesOrAppends) {
    struct Case {
        const char* text;
        const char* name;
        const char* value;
        const char* expected;
    } cases[] = {
        {"a=1;b=2;", "a", "5", "a=5;b=2;"},
        {"a=1;b=2;", "c", "3", "a=1;b=2;c=3;"},
        {"x=1", "x", "2", "x=2"},
        {"qyid=5;", "id", "3", "qyid=5;id=3;"},
        {"a=1;", "", "9", "a=1;"},
    };
    for (const Case& c : cases) {
        std::string t = c.text;
        SetPlainParamValue(t, c.name, c.value);
        EXPECT_EQ(t, c.expected) << c.text << " / " << c.name;
    }
    std::u16string w = u"a=1;b=2;";
    SetFuncParamsValueW(w, u"b", u"7");
    EXPECT_EQ(w, u"a=1;b=7;");
}

TEST_F(PubRoutinesTest, SplitToListKeepsEmptyPiecesAndTheRemainder) {
    std::vector<std::string> list;
    SplitToList("  a;;b; ", list, ';');
    EXPECT_EQ(list, (std::vector<std::string>{"a", "", "b", ""}));
    std::string hex = "x";
    StrToHexStr("ab\xff", hex);
    EXPECT_EQ(hex, "6162FF");
    StrToHexStr("", hex);
    EXPECT_EQ(hex, "");
}

TEST_F(PubRoutinesTest, FuncCodesEnableStateTable) {
    orvix::RegisterFuncNode("on1", true);
    orvix::RegisterFuncNode("on2", true);
    orvix::RegisterFuncNode("off1", false);
    struct Case {
        const char* list;
        bool unconfiguredDisabled;
        bool allMode;
        int expected;
    } cases[] = {
        {"u1,u2", true, false, 2},
        {"u1,ON1,u2", true, false, 1},
        {"", true, false, 0},
        {"u1,u2", false, false, 0},
        {"off1,u1", false, false, 2},
        {"on1,on2", false, true, 2},
        {"on1,off1", false, true, 1},
        {"off1", false, true, 0},
        {"on1,u1", true, true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFuncCodesEnableState("", c.list, false, c.unconfiguredDisabled, c.allMode), c.expected)
            << c.list << " " << c.unconfiguredDisabled << c.allMode;
    }
    EXPECT_EQ(GetFuncCodesEnableState("off1", "on1", true, false, false), 2);
    EXPECT_EQ(GetFuncCodesEnableState("nope", "on1", true, true, false), 2);
    EXPECT_EQ(GetFuncCodesEnableState("nope", "on1", true, false, false), 1);
}

TEST_F(PubRoutinesTest, FuncCodesStateTable) {
    orvix::RegisterFuncNode("on1", true);
    orvix::RegisterFuncNode("off1", false);
    orvix::RegisterFuncNode("off2", false);
    struct Case {
        const char* list;
        int expected;
    } cases[] = {{"", 0}, {"u1", 0}, {"off1,,u1,off2", 2}, {"off1,on1", 1}, {"u1,on1,off1", 1}};
    for (const Case& c : cases) EXPECT_EQ(GetFuncCodesState("", c.list, false), c.expected) << c.list;

    EXPECT_EQ(GetFuncCodesState("off1", "on1", true), 1) << "A01 does not hide by the checked code";
    orvix::SetFrameAppCode("A02");
    EXPECT_EQ(GetFuncCodesState("off1", "on1", true), 2);
    EXPECT_EQ(GetFuncCodesState("off1", "on1", false), 1);
}

TEST_F(PubRoutinesTest, StaticAreaCodeIsNormalisedToFourCharacters) {
    struct Case {
        const char* stored;
        const char* expected;
    } cases[] = {{"44", "4400"}, {"144", "4400"}, {"4403", "4403"}, {"44030", ""}, {" 4403 ", "4403"}, {"", ""}};
    for (const Case& c : cases) {
        std::ofstream(Install("AppComs/Main/OrvixStatic.cfg")) << "[StaticInfo]\nareaCode=" << c.stored << "\n";
        std::string code = "x";
        GetStaticAreaCode(code);
        EXPECT_EQ(code, c.expected) << c.stored;
    }
    fs::remove(Install("AppComs/Main/OrvixStatic.cfg"));
    std::string code = "x";
    GetStaticAreaCode(code);
    EXPECT_EQ(code, "");
}

TEST_F(PubRoutinesTest, AppTitleFallsBackToMirova) {
    basalt::SetMicroPortalInfo(std::nullopt);
    std::string title;
    GetAppTitle(title);
    EXPECT_EQ(title, "Mirova");

    std::ofstream(Install("AppComs/Main/SysConfig.ini")) << "[SysCofig]\nFrameDisplay=Frame\n"
                                                          << "[individuation]\nAppTitle=Own\n";
    GetAppTitle(title);
    EXPECT_EQ(title, "Own");
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P9", "Micro", "MP01"});
    GetAppTitle(title);
    EXPECT_EQ(title, "Frame") << "a micro portal reads only its own individuation";
    std::ofstream(Install("AppComs/MP01/SysConfig.ini")) << "[individuation]\nAppTitle=Micro\n";
    GetAppTitle(title);
    EXPECT_EQ(title, "Micro");
    basalt::SetMicroPortalInfo(std::nullopt);
    std::ofstream(Install("AppComs/Main/SysConfig.ini"), std::ios::app) << "[CustomSkin]\nAppTitle=Skin\n";
    GetAppTitle(title);
    EXPECT_EQ(title, "Skin");
}

TEST_F(PubRoutinesTest, LoadEncryptConfigDeciphersUnderTheConfigurationKey) {
    std::string plain = scratch_.write("plain.xml", "<root a=\"1\"/>");
    std::string enc = scratch_.file("conf.cfg");
    ASSERT_EQ(ciphers::EncryptCfgFile(plain, enc, ciphers::ConfigFileKey()), 0);

    std::string text, error;
    EXPECT_EQ(LoadEncryptConfig(enc, text, error), 1);
    EXPECT_EQ(text, "<root a=\"1\"/>");

    text.clear();
    EXPECT_EQ(LoadEncryptFuncFile(enc, text, error), 1);
    EXPECT_EQ(text, "<root a=\"1\"/>");
    EXPECT_TRUE(RuntimeTemporaries().empty());

    error.clear();
    EXPECT_EQ(LoadEncryptConfig(scratch_.file("none.cfg"), text, error), 0);
    EXPECT_EQ(error, "该文件不存在！");
    error.clear();
    EXPECT_EQ(LoadEncryptFuncFile(scratch_.file("none.cfg"), text, error), 0);
    EXPECT_EQ(error, "该文件不存在！");
    error = "kept";
    EXPECT_EQ(LoadEncryptConfig("  ", text, error), 0);
    EXPECT_EQ(error, "kept");
}

TEST_F(PubRoutinesTest, LoadEncryptFuncFileLeavesNoPlainTextBehindOnFailure) {
    std::string bad = scratch_.write("bad.cfg", std::string(32, '0') + "not enciphered");
    std::string text = "before", error;
    EXPECT_EQ(LoadEncryptFuncFile(bad, text, error), 0);
    EXPECT_EQ(text, "before");
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(RuntimeTemporaries().empty());
    EXPECT_EQ(LoadEncryptConfig(bad, text, error), 0);
    EXPECT_FALSE(error.empty());
}

TEST_F(PubRoutinesTest, CmdLineParamTakesTheFirstNonEmptyValue) {
    SetShellArguments({"FrameCode=A01", "x=;u=1", "u=2;Other=3"});
    std::string v;
    GetCmdLineParam("u", v);
    EXPECT_EQ(v, "1");
    GetCmdLineParam("Other", v);
    EXPECT_EQ(v, "3");
    GetCmdLineParam("none", v);
    EXPECT_EQ(v, "");
}

TEST_F(PubRoutinesTest, LoadDLCSParamsReplaceKeepsOnlyTheGivenItems) {
    portal::TDataVO* bag = basalt::GetMainFrameDataVO();
    bag->setStringParameter("DLCS_old", "x");
    bag->setStringParameter("Other", "y");
    LoadDLCSParams("u=1;p=2", true);
    int dlcs = 0;
    for (int i = 0; i < bag->getCount(); ++i) dlcs += bag->GetParamName(i).rfind("DLCS_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(dlcs, 2);
    EXPECT_EQ(bag->getStringParameter("DLCS_u", ""), "1");
    EXPECT_EQ(bag->getStringParameter("DLCS_p", ""), "2");
    EXPECT_EQ(bag->getStringParameter("Other", ""), "y");

    SetShellArguments({"a=1;ChannelId=7"});
    LoadDLCSParams("b=2", false);
    EXPECT_EQ(bag->getStringParameter("DLCS_ChannelId", ""), "7");
    EXPECT_EQ(bag->getStringParameter("DLCS_b", ""), "2");
    bag->delParameter("Other");
}

TEST_F(PubRoutinesTest, FormatElapsedShowsThreeDigitMilliseconds) {
    using std::chrono::milliseconds;
    struct Case {
        int64_t ms;
        const char* expected;
    } cases[] = {{3250, "03.250s"}, {1005, "01.005s"}, {0, "00.000s"}, {125999, "125.999s"}};
    auto t0 = std::chrono::system_clock::time_point(std::chrono::seconds(1000000));
    for (const Case& c : cases) {
        std::string text;
        FormatElapsed(t0, t0 + milliseconds(c.ms), text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(PubRoutinesTest, TraceTimeConsumeWritesTheStepLine) {
    ResetTimeConsume("start", false);
    TraceTimeConsume("2.1 CheckAppIsRun consume：", false);
    std::ifstream in(winsys::LogFilePath("Debug"));
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("2.1 CheckAppIsRun consume："), std::string::npos) << all;
    EXPECT_NE(all.find("ms"), std::string::npos);

    std::string times;
    GetProcessTimesText(true, true, times);
    EXPECT_EQ(times.rfind("CT:", 0), 0u) << times;
    EXPECT_NE(times.find(",RT:"), std::string::npos);
    EXPECT_NE(times.find(",UT:"), std::string::npos);
}

TEST_F(PubRoutinesTest, PathEnvAddsOnceAndRemovesEveryOccurrence) {
    const char* saved = std::getenv("PATH");
    std::string keep = saved ? saved : "";
    setenv("PATH", "/usr/bin:/opt/x:/bin:/opt/x", 1);
    AddPathEnv(";/opt/y;");
    AddPathEnv("/opt/y");
    EXPECT_STREQ(std::getenv("PATH"), "/usr/bin:/opt/x:/bin:/opt/x:/opt/y");
    RemovePathEnv("/opt/x");
    EXPECT_STREQ(std::getenv("PATH"), "/usr/bin:/bin:/opt/y");
    setenv("PATH", keep.c_str(), 1);
}

namespace {
class FakeAccount : public orvix::IOrvixAccount {
public:
    int GetCompanyList(const std::string& params, std::string& result) override {
        asked = params;
        result = answer;
        return code;
    }
    std::string asked;
    std::string answer;
    int code = 0;
};
}  // namespace

TEST_F(PubRoutinesTest, QyidOfTaxNumberComesFromTheFirstCompany) {
    std::string qyid = "x";
    orvix::SetOrvixAccountImp(nullptr);
    GetQyidByNsrsbh("91440300X", false, qyid);
    EXPECT_EQ(qyid, "");

    auto account = std::make_shared<FakeAccount>();
    orvix::SetOrvixAccountImp(account);
    account->answer = R"([{"qyid":"Q1"},{"qyid":"Q2"}])";
    GetQyidByNsrsbh("91440300X", false, qyid);
    EXPECT_EQ(qyid, "Q1");
    EXPECT_EQ(portal::GetFuncParamsValue(account->asked, "qyType"), "10");
    EXPECT_EQ(portal::GetFuncParamsValue(account->asked, "nsrsbh"), "91440300X");
    struct Case {
        const char* answer;
        int code;
    } empties[] = {{"[]", 0}, {"not json", 0}, {R"([{"qyid":5}])", 0}, {R"([{"qyid":"Q1"}])", 1}};
    for (const Case& c : empties) {
        account->answer = c.answer;
        account->code = c.code;
        GetQyidByNsrsbh("n", true, qyid);
        EXPECT_EQ(qyid, "") << c.answer;
        EXPECT_EQ(portal::GetFuncParamsValue(account->asked, "qyType"), "20");
    }
    orvix::SetOrvixAccountImp(nullptr);
}

TEST_F(PubRoutinesTest, CommonAndCookieValuesLandInTheirFiles) {
    setenv("CORVANE_DRIVE_C", (scratch_.str() + "/drive_c").c_str(), 1);
    std::string common;
    GetQoxCommonIniFile(common);
    EXPECT_EQ(common, scratch_.str() + "/drive_c/Corvane/Common/QOXCommon.ini");
    EXPECT_TRUE(WriteQoxCommonIniValue("Common", "Areacode", "4403"));
    EXPECT_NE(testkit::ScratchDir::read(common).find("Areacode=4403"), std::string::npos);
    unsetenv("CORVANE_DRIVE_C");

    EXPECT_TRUE(WriteCookieIniValue("Cookie", "k", "v"));
    EXPECT_NE(testkit::ScratchDir::read(Install("cookie.ini")).find("k=v"), std::string::npos);
}

TEST_F(PubRoutinesTest, BackgroundJobsFinishWaitsForStartedJobs) {
    BackgroundJobs jobs;
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i) {
        jobs.Add([&ran] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++ran;
            return 0;
        });
    }
    jobs.Finish();
    EXPECT_EQ(jobs.Pending(), 0u);
    EXPECT_LE(ran.load(), 3);
    int afterFinish = ran.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(ran.load(), afterFinish) << "no job runs after Finish returned";
    EXPECT_EQ(&GetBackgroundAsyncCalls(), &GetBackgroundAsyncCalls());
}
