// Tests of install paths, the browser program start, the data-management
// parameters and the text helpers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "platform/basalt/config.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/keystore.h"
#include "platform/winsys/paths.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "portal/common/products.h"

using namespace portal;

namespace {

// A scratch drive C, registry and runtime folder, and Basalt's state put back
// after each test.
class ProductsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("CORVANE_DRIVE_C", scratch_.file("drive_c").c_str(), 1);
        ::setenv("CORVANE_REGISTRY_DIR", scratch_.file("registry").c_str(), 1);
        ::setenv("CORVANE_RUNTIME_DIR", scratch_.file("rt").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("CORVANE_DRIVE_C");
        ::unsetenv("CORVANE_REGISTRY_DIR");
        ::unsetenv("CORVANE_RUNTIME_DIR");
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::ClearSubAppInfos();
    }
    testkit::ScratchDir scratch_;
};

std::string MakeProgram(const std::string& path, const std::string& script) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << script;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

TEST(ProcTextTest, NormalizeBoolStrCases) {
    struct Case { const char* text; const char* def; const char* out; };
    const Case cases[] = {
        {"1", "0", "True"},  {"-1", "0", "True"},  {"true", "0", "True"}, {"TRUE", "0", "True"},
        {"yes", "1", "False"}, {"0", "1", "False"}, {"", "1", "True"},    {"  ", "1", "True"},
        {"", "0", "False"},  {" 1", "0", "False"},  // the text itself is compared, untrimmed
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeBoolStr(c.text, c.def), c.out) << "[" << c.text << "]";
}

TEST(ProcTextTest, GuidsAreWellFormedAndDifferent) {
    std::set<std::string> seen;
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    for (int i = 0; i < 100; ++i) {
        std::string g = CreateGuidStr();
        EXPECT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(ProductsTest, InstallPathFromIniElseKeyStoreElseDefault) {
    const std::string prog = MakeProgram(scratch_.file("apps/tool/Tool"), "#!/bin/sh\n");
    winsys::IniFile ini("\\Corvane\\common\\installpath.ini");
    std::filesystem::create_directories(std::filesystem::path(InstallPathFile()).parent_path());
    // The INI names a missing file: the key store is asked next.
    ASSERT_TRUE(ini.WriteString("TOOL", "AppPath", scratch_.file("apps/missing")));
    ASSERT_TRUE(ini.WriteString("TOOL", "FileName", "Tool.exe"));
    EXPECT_EQ(GetInstallPath("TOOL", "def"), "def");
    winsys::keystore::WriteString(winsys::Hive::LocalMachine, "Software\\Corvane\\TOOL", "AppPath",
                                  scratch_.file("apps/tool"));
    winsys::keystore::WriteString(winsys::Hive::LocalMachine, "Software\\Corvane\\TOOL", "FileName", "Tool.exe");
    EXPECT_EQ(GetInstallPath("TOOL", "def"), prog);
    // An INI entry that names an existing file wins.
    const std::string other = MakeProgram(scratch_.file("apps/other/Other"), "#!/bin/sh\n");
    ini.WriteString("TOOL", "AppPath", scratch_.file("apps/other") + "/");
    ini.WriteString("TOOL", "FileName", "Other");
    EXPECT_EQ(GetInstallPath("TOOL", "def"), other);
}

TEST_F(ProductsTest, BrowserProgramStartsWithEncodedUrlAndArguments) {
    EXPECT_EQ(OpenBrowserProcess("http://127.0.0.1/a b", "", false, ""), 0) << "no browser program";
    const std::string out = scratch_.file("args.txt");
    MakeProgram(winsys::ToNativePath(SharedBrowserProgram().substr(0, SharedBrowserProgram().size() - 4)),
                "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + out + ".tmp\"; mv \"" + out + ".tmp\" \"" +
                    out + "\"\n");
    EXPECT_EQ(OpenBrowserProcess("http://127.0.0.1/a b", "off line.html", false, "HideToolBar=1;FullScreen=1"), 1);
    for (int i = 0; i < 5000 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int status = 0;
    ::waitpid(-1, &status, 0);  // reap the browser stand-in
    EXPECT_EQ(testkit::ScratchDir::read(out),
              "CEF\nhttp://127.0.0.1/a%20b#Qox_OffLinePage=off%20line.html\nHideToolBar=1;FullScreen=1\n");
}

TEST_F(ProductsTest, TheShellsOwnBrowserIsFoundInItsCefLibFolderThenBesideTheShell) {
    const std::string root = winsys::InstallRoot();
    const std::string home = scratch_.file("home") + "/";
    winsys::SetInstallRoot(home);
    EXPECT_EQ(CompanionBrowserProgram(), "") << "no browser program anywhere";
    const std::string beside = MakeProgram(home + "Glimmerby", "#!/bin/sh\n");
    EXPECT_EQ(CompanionBrowserProgram(), beside);
    const std::string cefLib = MakeProgram(home + "CefLib/Glimmerby", "#!/bin/sh\n");
    EXPECT_EQ(CompanionBrowserProgram(), cefLib) << "the CefLib folder comes before the copy beside the shell";
    std::filesystem::remove(beside);
    EXPECT_EQ(CompanionBrowserProgram(), cefLib);
    winsys::SetInstallRoot(root);
}

TEST_F(ProductsTest, DataMgrParamsFromInputThenConfigurationThenDefaults) {
    // Without micro-portal record: the built-in name and code.
    EXPECT_EQ(BuildDataMgrParams(false, ""),
              "IsOneDb=True;OneDbCpbm=;excludeAppList=;IsAutoBackup=False;CallAppName=Brisavel;"
              "CallAppCode=07620100010000;");
    basalt::SetSubAppPath("MP", scratch_.file("mp"));
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"07620100010000", "Other", "MP"});
    std::filesystem::create_directories(scratch_.file("mp"));
    winsys::IniFile(scratch_.file("mp/SysConfig.ini")).WriteString("Drovemere", "excludeAppList", "A1,A2");
    std::string p = BuildDataMgrParams(true, "IsOneDb=0;OneDbCpbm= X9 ;");
    EXPECT_EQ(GetFuncParamsValue(p, "IsOneDb"), "False");
    EXPECT_EQ(GetFuncParamsValue(p, "OneDbCpbm"), "X9");
    EXPECT_EQ(GetFuncParamsValue(p, "excludeAppList"), "A1,A2");
    EXPECT_EQ(GetFuncParamsValue(p, "IsAutoBackup"), "True");
    EXPECT_EQ(GetFuncParamsValue(p, "CallAppName"), "Brisavel") << "the micro portal's code keeps the built-in name";
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"0999", "Other", "MP"});
    p = BuildDataMgrParams(false, "");
    EXPECT_EQ(GetFuncParamsValue(p, "IsOneDb"), "True");
    EXPECT_EQ(GetFuncParamsValue(p, "CallAppName"), "Other");
    EXPECT_EQ(GetFuncParamsValue(p, "CallAppCode"), "0999");
}

}  // namespace
