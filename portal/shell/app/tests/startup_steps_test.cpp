// The start-up step routines and the program's ends, in-process on a
// scratch installation: the command-line test, the frame code check, the
// masked command line, the user configuration copy, the outside-program
// check, the proxy migration under the configured key, the server date
// check going through the normal shut-down, the icon fall-through, and the
// order of the shut-down lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process_exit.h"
#include "portal/common/date_time.h"
#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/scrambler.h"
#include "portal/shell/app/program_entry.h"
#include "portal/shell/app/startup_steps.h"
#include "portal/shell/nettime/net_time_service.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/upkeep/close_jobs.h"
#include "contracts/portal/tavrin_device.h"

namespace fs = std::filesystem;

namespace {

// Fixture that gives a test its own scratch folder with an installation inside it. The settings it
// touches (install root, frame codes, generations, handlers, environment) belong to the whole
// process, so SetUp puts them in a known state and TearDown puts them back for the next test.
class StartupStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The proxy test later writes its common file below this same drive_c folder. The last
        // argument makes setenv replace a value that is already there.
        setenv("CORVANE_DRIVE_C", (scratch_.str() + "/drive_c").c_str(), 1);
        winsys::SetInstallRoot(Root());
        fs::create_directories(Root() + "AppComs/Main");
        winsys::SetLogFolder(Root() + "Log");
        orvix::SetRealFrameCode("");
        orvix::SetFrameAppCode("A01");
        harrowport::ResetShutdownRequest();
    }
    void TearDown() override {
        harrowport::SetShellArguments({});
        // The handlers that tests install capture their local variables by reference. They have to
        // go before the next test, or a later call would write into variables that no longer
        // exist.
        harrowport::SetInfoMsgBoxPresenter({});
        harrowport::SetShutdownRequestHandler({});
        harrowport::SetAppIconSink({});
        harrowport::ResetShutdownRequest();
        // The two run-time libraries keep the generation separately, so both are set back.
        basalt::SetTavrinGeneration(0);
        orvix::SetTavrinGeneration(0);
        basalt::SetMicroPortalInfo(std::nullopt);
        orvix::SetRealFrameCode("");
        orvix::SetFrameAppCode("A01");
        winsys::SetInstallRoot("");
        unsetenv("CORVANE_DRIVE_C");
    }
    // Ends in a slash, so callers append relative names directly.
    std::string Root() const { return scratch_.str() + "/install/"; }
    // Reads the log anew on each call, so a test can note its size, run something and look only at
    // what was added.
    std::string DebugLog() const { return testkit::ScratchDir::read(winsys::LogFilePath("Debug")); }
    // The name is relative to the installation; "../upper.exe" therefore lands beside the install
    // folder, still inside the scratch folder.
    void Write(const std::string& rel, const std::string& text) const { scratch_.write("install/" + rel, text); }
    // The debug log holds the lines in this order (others between them).
    void ExpectLogLinesInOrder(const std::vector<std::string>& lines) const {
        const std::string log = DebugLog();
        size_t at = 0;
        for (const std::string& line : lines) {
            const size_t next = log.find(line, at);
            // A fatal failure here leaves only this helper; the calling test goes on with its next
            // statement.
            ASSERT_NE(next, std::string::npos) << line << " after offset " << at << "\n" << log;
            // The next search starts at the beginning of this match, not behind it. Two equal
            // lines in the list would both be satisfied by one log line, so the expected lines
            // should differ from one another.
            at = next;
        }
    }

    testkit::ScratchDir scratch_;
};

// The value counts as well as the key: with AutoRunWhenUpdated=1 the program goes on although
// PwdCrypted=1 is there. The keys may be parted by blanks or semicolons and stand among others.
TEST(ProgramEntryTest, EndsAtOnceOnlyWithBothKeysInAnyCase) {
    struct Case {
        const char* line;
        bool ends;
    } cases[] = {
        {"AutoRunWhenUpdated=0 PwdCrypted=1", true},
        {"autorunwhenupdated=0 PWDCRYPTED=1", true},
        {"FrameCode=A01;PwdCrypted=1;AUTORunWhenUpdated=0;", true},
        {"AutoRunWhenUpdated=0", false},
        {"PwdCrypted=1", false},
        {"AutoRunWhenUpdated=1 PwdCrypted=1", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(harrowport::EndsAtOnce(c.line), c.ends) << c.line;
}

// The comparison is by case, so a01 is refused where A01 passes. A code followed by a semicolon
// and further settings is still found, and a command line without the key is refused like one with
// an unknown code.
TEST_F(StartupStepsTest, FrameCodeMustBeExactlyOneOfTheThree) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{"FrameCode=A01"}, true},
        {{"FrameCode=A03;CZY_DM=01"}, true},
        {{"FrameCode=a01"}, false},
        {{"FrameCode=A04"}, false},
        {{"CZY_DM=01"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        harrowport::SetShellArguments(c.args);
        // The message guards against the last case, whose empty list has no element 0 to print.
        EXPECT_EQ(harrowport::SystemInit_GlobalParam(), c.ok) << (c.args.empty() ? "" : c.args[0]);
    }
    // The log has grown over all the rounds. The refused code is written there too, in the small
    // letters it was handed over in.
    EXPECT_NE(DebugLog().find("1 gsFrameAppCode:[a01]......."), std::string::npos);
}

// The start's device check settles both run-time libraries' device flags
// and generation from the device's guard library, and a close job that asks
// the runtime library follows: with the device in, again after it is pulled
// out, with a fourth-generation device, and on an installation without a
// device folder.
TEST_F(StartupStepsTest, DeviceCheckSetsBothDeviceFlagsAndTheCloseJobFollows) {
    fs::create_directories(Root() + "Modules/Tavrin");
    // The guard library is looked for inside the installation, so it is copied there first.
    // copy_file without an error code throws when the source is missing, which fails the test here
    // and not in a later check.
    fs::copy_file(APP_WARDLOCK_MODULE, Root() + "Modules/Tavrin/Wardlock.so");
    const std::string device = scratch_.str() + "/device/";
    fs::create_directories(device + "Tavrin");
    harrowport::SetShellArguments({"FrameCode=A01"});
    struct Case {
        const char* name;
        // The pointers stay valid because the device string outlives the table.
        const char* deviceFolder;  // CORVANE_TAVRIN_DIR, null for none
        bool deviceIn;
        int deviceGeneration;      // what the device's static information says
        int generation;            // what both libraries answer
    } cases[] = {
        {"device in", device.c_str(), true, 5, 5},
        {"device pulled out", device.c_str(), false, 5, 0},
        {"device in again", device.c_str(), true, 5, 5},
        {"fourth-generation device in", device.c_str(), true, 4, 4},
        {"no device folder configured", nullptr, true, 5, 0},
    };
    // The rounds build on one another and their order matters. The second removes the folder the
    // first made, the third makes it again. The last leaves a device folder saying generation 5 on
    // disk and still expects 0, so that answer comes from the unset variable alone.
    for (const Case& c : cases) {
        if (c.deviceFolder) setenv("CORVANE_TAVRIN_DIR", c.deviceFolder, 1);
        else unsetenv("CORVANE_TAVRIN_DIR");
        if (c.deviceIn) {
            fs::create_directories(device + "Tavrin");
            winsys::IniFile(device + "Tavrin/TavrinStatic.cfg")
                .WriteString("TavrinInfo", "Generation", std::to_string(c.deviceGeneration));
        } else {
            fs::remove_all(device + "Tavrin");
        }
        // The check runs again in the same process, so it must replace the earlier answer and not
        // keep it: the generation goes 5, 0, 5, 4, 0 over the rounds.
        ASSERT_TRUE(harrowport::SystemInit_GlobalParam()) << c.name;
        const bool onDevice = c.generation != 0;
        EXPECT_EQ(basalt::IsRunAtTavrin(), onDevice) << c.name;
        EXPECT_EQ(orvix::ISRunAtTavrin(), onDevice) << c.name;
        EXPECT_EQ(orvix::GetTavrinGeneration(), c.generation) << c.name;
        EXPECT_EQ(basalt::GetTavrinGeneration(), c.generation) << c.name;
        EXPECT_EQ(basalt::IsRunAtTavrin4(), c.generation == 4) << c.name;
        EXPECT_EQ(basalt::IsRunAtTavrin5(), c.generation == 5) << c.name;

        // Earlier rounds left their own close job lines in the log; only the text after this
        // offset belongs to this round.
        const size_t before = DebugLog().size();
        harrowport::TavrinAppCABackOnClose(0);
        const std::string written = DebugLog().substr(before);
        // Comparing two truth values checks both directions at once. On the device the line saying
        // the job was not run must be missing and the one with its result present; off the device
        // it is the other way round.
        EXPECT_EQ(written.find("未运行TavrinAppCABack") == std::string::npos, onDevice) << c.name << written;
        EXPECT_EQ(written.find("TavrinAppCABack ret=") != std::string::npos, onDevice) << c.name << written;
    }
    // TearDown does not touch this variable, so it is removed here before other tests run.
    unsetenv("CORVANE_TAVRIN_DIR");
}

TEST_F(StartupStepsTest, CommandLineLineHidesPasswordsAndTokens) {
    // The password sits inside a semicolon list and the token is an argument of its own, so the
    // masking is tried on both forms.
    harrowport::SetShellArguments({"FrameCode=A01;CZY_DM=01;PWD=Geheim123", "Token=TKN-998877", "DEBUG"});
    ASSERT_TRUE(harrowport::SystemInit_GlobalParam());
    const std::string log = DebugLog();
    // The line must exist first; without it the two checks for missing text would pass on an empty
    // log.
    ASSERT_NE(log.find("1 CmdLine:["), std::string::npos);
    EXPECT_NE(log.find("CZY_DM=01"), std::string::npos);
    // The whole log is searched, not just the command line's entry, so a secret written by another
    // step would be found as well.
    EXPECT_EQ(log.find("Geheim123"), std::string::npos);
    EXPECT_EQ(log.find("TKN-998877"), std::string::npos);
}

TEST_F(StartupStepsTest, UserConfigFileIsCopiedOnceFromItsSource) {
    Write("AppComs/Main/DefaultUserConfig_A03.ini", "[a]\nfrom=default\n");
    orvix::SetRealFrameCode("A03");
    harrowport::EnsureUserConfigFile();
    const std::string target = Root() + "AppComs/Main/UserConfig_A03.ini";
    EXPECT_EQ(winsys::IniFile(target).ReadString("a", "from", ""), "default");

    // An existing file is never overwritten, even when a better source appears.
    Write("AppComs/Main/UserConfig_A02.ini", "[a]\nfrom=a02\n");
    harrowport::EnsureUserConfigFile();
    EXPECT_EQ(winsys::IniFile(target).ReadString("a", "from", ""), "default");
    // With the target gone both sources are present, and the A02 user file wins over the A03
    // default file.
    fs::remove(target);
    harrowport::EnsureUserConfigFile();
    EXPECT_EQ(winsys::IniFile(target).ReadString("a", "from", ""), "a02");
}

// Neither the switch nor the file is enough alone. An empty name must also give false, although
// the installation folder itself exists. The file may lie in the installation folder or, as
// upper.exe does, in the one above it.
TEST_F(StartupStepsTest, OutsideCallerCheckNeedsTheSwitchAndAFile) {
    struct Case {
        const char* check;
        const char* name;
        const char* present;  // file created (relative to the installation)
        bool result;
    } cases[] = {
        {"0", "caller.exe", "caller.exe", false},
        {"1", "", nullptr, false},
        {"1", "caller.exe", "caller.exe", true},
        {"1", "upper.exe", "../upper.exe", true},
        {"1", "absent.exe", nullptr, false},
    };
    for (const auto& c : cases) {
        // The settings file is rewritten for each case, so the routine has to read it afresh on
        // each call.
        Write("AppComs/Main/SysConfig.ini",
              std::string("[individuation]\nCheck3rdExeCall=") + c.check + "\n3rdExeName=" + c.name + "\n");
        if (c.present) Write(c.present, "x");
        EXPECT_EQ(harrowport::CheckOutsideExeCall(), c.result) << c.check << " " << c.name;
        // Removed again so that one case's file cannot satisfy a later one; caller.exe is used by
        // two of them.
        if (c.present) fs::remove(Root() + c.present);
    }
}

TEST_F(StartupStepsTest, ProxySettingsReachBothUserFilesUnderTheConfiguredKey) {
    const std::string key = "0123456789abcdef";
    Write("AppComs/Main/Crypt.ini", "[Keys]\nProxyPasswordKey=" + key + "\n");
    const std::string common = scratch_.str() + "/drive_c/Corvane/common/proxy.ini";
    fs::create_directories(fs::path(common).parent_path());
    {
        // The stream lives in its own block so that it is flushed and closed before the migration
        // reads the file.
        std::ofstream out(common);
        out << "[NetWork]\nProxyServer=10.0.0.8\nProxyPort=3128\nProxyPassword="
            << ciphers::EncryptString("pa55", key, true, ciphers::kb128) << "\n";
    }
    harrowport::MigrateProxySettings();
    for (const std::string& target : harrowport::ProxyMigrationTargets()) {
        winsys::IniFile ini(target);
        EXPECT_EQ(ini.ReadString("NetWork", "ProxyServer", ""), "10.0.0.8") << target;
        EXPECT_EQ(ini.ReadString("NetWork", "ProxyPort", ""), "3128") << target;
        const std::string stored = ini.ReadString("NetWork", "ProxyPassword", "");
        // The stored value is the mark (*) followed by the password in another cipher. It was read
        // with the configured AES key and is written with the keyless EncryptStr form, so the
        // three mark characters are cut off before deciphering.
        ASSERT_EQ(stored.rfind("(*)", 0), 0u) << target;
        EXPECT_EQ(ciphers::DecryptStr(stored.substr(3)), "pa55") << target;
    }

    // Enciphered under another key: the password cannot be read and is left empty.
    {
        std::ofstream out(common);
        out << "[NetWork]\nProxyServer=10.0.0.9\nProxyPassword="
            << ciphers::EncryptString("pa55", "{p/3m8x2+hd:_?|r", true, ciphers::kb128) << "\n";
    }
    harrowport::MigrateProxySettings();
    for (const std::string& target : harrowport::ProxyMigrationTargets()) {
        winsys::IniFile ini(target);
        EXPECT_EQ(ini.ReadString("NetWork", "ProxyServer", ""), "10.0.0.9");
        EXPECT_NE(ini.ReadString("NetWork", "ProxyPassword", "?"), "(*)" + ciphers::EncryptStr("pa55"));
    }

    // Without the common file the section goes from both.
    fs::remove(common);
    harrowport::MigrateProxySettings();
    for (const std::string& target : harrowport::ProxyMigrationTargets())
        EXPECT_FALSE(winsys::IniFile(target).SectionExists("NetWork")) << target;
}

TEST_F(StartupStepsTest, DifferingServerDateEndsThroughTheNormalShutdown) {
    std::vector<std::string> shown;
    int handlerCalls = 0, exits = 0;
    harrowport::SetInfoMsgBoxPresenter([&](const std::string& t) { shown.push_back(t); });
    harrowport::SetShutdownRequestHandler([&] { ++handlerCalls; });
    // The hook counts exits. The earlier one is put back right after the call, before an assertion
    // can leave the test, because this one refers to a local counter.
    auto previous = winsys::SetExitHook([&](int) { ++exits; });

    harrowport::OnServerTimeReceived("http://127.0.0.1/", portal::EncodeDateTime(1994, 11, 15, 16, 12, 31));
    winsys::SetExitHook(previous);

    ASSERT_EQ(shown.size(), 1u);
    // Only the beginning is compared, since the text goes on with the local date, which changes
    // from day to day.
    EXPECT_EQ(shown[0].rfind("当前服务器时间为1994年11月15日，\r\n本机时间为", 0), 0u) << shown[0];
    EXPECT_TRUE(harrowport::ShutdownRequested());
    EXPECT_EQ(handlerCalls, 1);
    // No termination on the spot: the program's own shut-down does the clean-up.
    EXPECT_EQ(exits, 0);
    EXPECT_NE(DebugLog().find("Recive SaveServerTime Event: Now:1994-11-15 16:12:31"), std::string::npos);
}

TEST_F(StartupStepsTest, SameDateOrSwitchedOffCheckChangesNothing) {
    int shown = 0;
    harrowport::SetInfoMsgBoxPresenter([&](const std::string&) { ++shown; });
    // This call comes before the settings file is written, so the check is at its default and it
    // is the equal date that keeps it quiet. The second call brings the 1994 date that ends the
    // program in the test above, and there it is the switch that does.
    harrowport::OnServerTimeReceived(harrowport::kNativeTimeSource, harrowport::NetTimeLocalNow());
    Write("AppComs/Main/SysConfig.ini", "[individuation]\ncheckServerTime=0\n");
    harrowport::OnServerTimeReceived("http://127.0.0.1/", portal::EncodeDateTime(1994, 11, 15, 16, 12, 31));
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(harrowport::ShutdownRequested());
    // The received time is still kept in the main frame data under Now; only the message and the
    // shut-down stay away.
    EXPECT_NE(basalt::GetMainFrameDataVO()->getDateTimeParameter("Now", 0), 0);
}

TEST_F(StartupStepsTest, MissingSkinIconFallsThroughToTheMicroPortalIcon) {
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P", "Micro", "MICRO"});
    const std::string microFolder = basalt::GetSubAppPath("MICRO");
    // The skin names an icon that is never created, while portal.ico exists. The search goes skin,
    // micro portal, portal, and a name whose file is missing counts as no icon.
    Write("AppComs/Main/SysConfig.ini", "[CustomSkin]\nlogoico=missing.ico\n[SysCofig]\nlogoico=portal.ico\n");
    Write("portal.ico", "icon");
    fs::create_directories(microFolder);
    {
        // Both streams are temporaries, closed at the end of their statements, so the files are
        // complete before the icon is looked up.
        std::ofstream(microFolder + "SysConfig.ini") << "[SysCofig]\nlogoico=micro.ico\n";
        std::ofstream(microFolder + "micro.ico") << "icon";
    }
    std::string sunk;
    harrowport::SetAppIconSink([&](const std::string& f) { sunk = f; });
    EXPECT_EQ(fs::path(harrowport::DoChangeAppIcon()).filename(), "micro.ico");
    EXPECT_EQ(sunk, harrowport::DoChangeAppIcon());

    // With the micro portal's icon gone its setting still names it, and the search moves on to
    // portal.ico.
    fs::remove(microFolder + "micro.ico");
    EXPECT_EQ(fs::path(harrowport::DoChangeAppIcon()).filename(), "portal.ico");
}

TEST_F(StartupStepsTest, FailedStartCleansUpThenTheFinalBlockEnds) {
    fs::create_directories(Root() + "OrvixPortalTemp/sub");
    fs::create_directories(Root() + "KVPXTemp");
    // A file in a subfolder makes sure the temporary folder is cleared with its contents and not
    // just when it is empty.
    Write("OrvixPortalTemp/sub/a.tmp", "x");
    int hostClosed = 0, exits = 0;
    harrowport::TProgramHooks hooks;
    hooks.closeHostHandleForm = [&] { ++hostClosed; };
    // Stands in for the routine that ends the process, so that RunFinalBlock returns and the
    // results can be checked.
    auto previous = harrowport::SetProgramExitRoutine([&] { ++exits; });
    harrowport::RunFailedStartCleanup(hooks);
    harrowport::RunFinalBlock();
    harrowport::SetProgramExitRoutine(previous);

    EXPECT_EQ(hostClosed, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(fs::exists(Root() + "OrvixPortalTemp"));
    EXPECT_FALSE(fs::exists(Root() + "KVPXTemp"));
    ExpectLogLinesInOrder({"Harrowport.ClearOrvixportalTempDir", "Harrowport.InvokeTavrinAPIOnClose",
                           "Harrowport.CloseAllDBConn", "Harrowport.FreeOrvixLog",
                           "Harrowport.AppInitFrame.InitSystem:not end", "Harrowport.AppInitFrame.FinallyApp",
                           "Harrowport.TerminateProcess"});
}

// On the maker's own device (of the fifth generation) a refused start backs
// the device mirror up through the device tool, as a normal close does,
// between clearing the temporary folder and closing the databases; off the
// device the tool is not called.
TEST_F(StartupStepsTest, FailedStartOnTheMakersDeviceBacksTheMirrorUp) {
    std::vector<size_t> calls;
    harrowport::TCloseJobsEnv env;
    env.isRunAtTavrin5 = [] { return true; };
    // The answer 3 must turn up in the log as Result:[3], and the buffer has to arrive as an empty
    // string.
    env.tavrinRunRepairTool = [&](char* buffer, size_t size) {
        calls.push_back(size);
        EXPECT_EQ(buffer[0], '\0');
        return 3;
    };
    harrowport::SetCloseJobsEnv(env);
    harrowport::TProgramHooks hooks;
    // First run: the generation check says yes, but the installation does not carry the maker's
    // device type yet, so the tool must stay uncalled.
    harrowport::RunFailedStartCleanup(hooks);
    EXPECT_TRUE(calls.empty()) << "not the maker's device";
    EXPECT_EQ(DebugLog().find("BackUpMirrorToPrivate"), std::string::npos);

    Write("AppComs/Main/OrvixStatic.cfg", std::string("[StaticInfo]\nEXECDEVICETYPE=") +
                                              portal::tavrin::kDeviceTypeMarker + "\n");
    harrowport::RunFailedStartCleanup(hooks);
    // TearDown does not reset this environment, and its tool function refers to the local calls
    // vector, so it is cleared here.
    harrowport::SetCloseJobsEnv({});
    // One element over both runs: the tool was called once, in the second, with a buffer of 1024
    // bytes.
    EXPECT_EQ(calls, std::vector<size_t>{1024});
    // The log holds both runs. The first wrote no backup lines, so from the begin line on the
    // matches can only come from the second, which places the backup before the closing of the
    // databases.
    ExpectLogLinesInOrder({"Harrowport.ClearOrvixportalTempDir", "Harrowport.InvokeTavrinAPIOnClose",
                           "begin BackUpMirrorToPrivate....", " BackUpMirrorToPrivate Result:[3]....",
                           "End BackUpMirrorToPrivate....", "Harrowport.CloseAllDBConn",
                           "Harrowport.AppInitFrame.InitSystem:not end"});
}

TEST_F(StartupStepsTest, HandedOverCommandLineKeepsTheHostWindow) {
    // This parameter is the only difference from the failed start above whose host window is
    // closed once; with it set the count must stay 0.
    basalt::GetMainFrameDataVO()->setStringParameter("SendCopyDataMsgStr", "1");
    int hostClosed = 0;
    harrowport::TProgramHooks hooks;
    hooks.closeHostHandleForm = [&] { ++hostClosed; };
    harrowport::RunFailedStartCleanup(hooks);
    // The main frame data outlives the test and TearDown leaves it alone, so the parameter is
    // taken out here; otherwise later failed starts would keep their host window too.
    basalt::GetMainFrameDataVO()->delParameter("SendCopyDataMsgStr");
    EXPECT_EQ(hostClosed, 0);
}

}  // namespace
