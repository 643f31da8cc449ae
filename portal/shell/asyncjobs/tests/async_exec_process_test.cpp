// Start-up jobs and the common company file: which sections each occasion
// writes (no company, device, frame A03, safe exit), the CA script outside
// the installation refused, the jobs collected and awaited, the log
// clean-up, and the function-point switches.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "portal/shell/asyncjobs/async_exec_process.h"
#include "portal/shell/pubroutines/shell_env.h"

namespace fs = std::filesystem;

namespace {

class AsyncExecProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("CORVANE_DRIVE_C", (scratch_.str() + "/drive_c").c_str(), 1);
        winsys::SetInstallRoot(scratch_.str() + "/install/");
        fs::create_directories(scratch_.str() + "/install/AppComs/Main");
        winsys::SetLogFolder(scratch_.str() + "/log");
        orvix::SetRealFrameCode("A01");
        orvix::SetTavrinGeneration(0);
        basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "");
        basalt::GetCompanyInfoVO()->setStringParameter("QYMC", "");
    }
    void TearDown() override {
        harrowport::GetAsyncExecJobs().Finish();
        basalt::SetFunctionRunner({});
        orvix::SetRealFrameCode("A01");
        orvix::SetTavrinGeneration(0);
        winsys::SetInstallRoot("");
        unsetenv("CORVANE_DRIVE_C");
    }
    // Finishing the collector cancels jobs not begun (program end), so the
    // tests first let the started jobs run.
    static void RunJobs() {
        for (int i = 0; i < 500 && harrowport::GetAsyncExecJobs().Pending() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        harrowport::GetAsyncExecJobs().Finish();
    }
    std::string AppFolder() const { return scratch_.str() + "/install"; }
    std::vector<std::string> Sections() const {
        return winsys::IniFile(harrowport::GetQoxCompanyFile()).ReadSections();
    }
    std::string Value(const std::string& section, const std::string& key) const {
        return winsys::IniFile(harrowport::GetQoxCompanyFile()).ReadString(section, key, "<none>");
    }
    std::string AllLogs() const {
        std::string all;
        if (!fs::exists(scratch_.str() + "/log")) return all;
        for (const auto& e : fs::directory_iterator(scratch_.str() + "/log")) {
            std::ifstream in(e.path());
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }
    testkit::ScratchDir scratch_;
};

TEST_F(AsyncExecProcessTest, CommonCompanyFileLiesOnTheWindowsDrive) {
    EXPECT_EQ(harrowport::GetQoxCompanyFile(), "C:\\Corvane\\Common\\QoxCompany.ini");
    harrowport::GetAsyncExecProcess().DoSyncCompanyToQoxCommon("");
    EXPECT_TRUE(fs::exists(scratch_.str() + "/drive_c/Corvane/Common/QoxCompany.ini"));
}

TEST_F(AsyncExecProcessTest, SectionsWrittenPerOccasion) {
    struct Case {
        const char* name;
        const char* nsrsbh;
        int device;
        const char* frame;
        const char* params;
        std::vector<std::string> sections;
    } cases[] = {
        {"no company", "", 0, "A01", "", {"NsrPathKVPX31"}},
        {"start-up job", "91110000X", 0, "A01", "", {"NsrPathKVPX31", "QyList", "NsrsbhRunPath"}},
        {"frame A03", "91110000X", 0, "A03", "", {"NsrPathKVPX31", "QyList"}},
        {"portable device", "91110000X", 5, "A01", "", {"QyList"}},
        {"safe exit", "91110000X", 0, "A01", "RecordLoginNsr=0", {"NsrPathKVPX31", "LastNsrInfo"}},
        {"device safe exit", "91110000X", 4, "A01", "RecordLoginNsr=0;", {"LastNsrInfo"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(scratch_.str() + "/drive_c");
        basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", c.nsrsbh);
        basalt::GetCompanyInfoVO()->setStringParameter("QYMC", "测试公司");
        orvix::SetTavrinGeneration(c.device);
        orvix::SetRealFrameCode(c.frame);
        harrowport::GetAsyncExecProcess().DoSyncCompanyToQoxCommon(c.params);
        EXPECT_EQ(Sections(), c.sections) << c.name;
    }
    // The values of the last two occasions.
    EXPECT_EQ(Value("LastNsrInfo", "Nsrsbh"), "91110000X");
    EXPECT_EQ(Value("LastNsrInfo", "Nsrmc"), "测试公司");
    EXPECT_EQ(Value("LastNsrInfo", "isRunOnTavrin"), "1");
    EXPECT_EQ(Value("LastNsrInfo", "AppPath"), AppFolder() + "/");
}

TEST_F(AsyncExecProcessTest, StartUpJobRecordsFrameLoginTimeAndRunPath) {
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91110000X");
    orvix::SetRealFrameCode("A01");
    harrowport::SyncCurCompanyToQoxCommon();
    RunJobs();
    std::string frame = Value("NsrPathKVPX31", AppFolder());
    EXPECT_EQ(frame.rfind("isFenrow=0;LoginTime=", 0), 0u) << frame;
    EXPECT_EQ(frame.size(), std::strlen("isFenrow=0;LoginTime=yyyy-mm-dd"));
    EXPECT_EQ(Value("NsrsbhRunPath", "91110000X"), AppFolder());
    EXPECT_EQ(Value("QyList", "91110000X").size(), 14u);
    std::string logs = AllLogs();
    EXPECT_NE(logs.find("begin TAsyncExecProcess.DoSyncCompanyToQoxCommon"), std::string::npos);
    EXPECT_NE(logs.find("end TAsyncExecProcess.DoSyncCompanyToQoxCommon"), std::string::npos);
}

TEST_F(AsyncExecProcessTest, WritesRefuseAnEmptyFileAndAnUncreatableFolder) {
    std::string error;
    EXPECT_FALSE(harrowport::writeQoxCompanyWithMutex("", "QyList", {"a=1"}, error));
    EXPECT_EQ(error, "文件路径不允许为空！");
    std::string blocker = scratch_.write("blocker", "x");
    error.clear();
    EXPECT_FALSE(harrowport::writeQoxCompanyValueWithMutex(blocker + "/sub/Q.ini", "QyList", "a", error, "1"));
    EXPECT_EQ(error.rfind("创建目录失败Path:", 0), 0u) << error;
    // Lines without a name are skipped, the others written.
    std::string file = scratch_.file("q/Q.ini");
    ASSERT_TRUE(harrowport::writeQoxCompanyWithMutex(file, "S", {"=x", "k=v=w", "n="}, error));
    winsys::IniFile ini(file);
    EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"k", "n"}));
    EXPECT_EQ(ini.ReadString("S", "k", ""), "v=w");
}

TEST_F(AsyncExecProcessTest, CaScriptOutsideTheInstallationIsRefusedUnlessAProgramIsConfigured) {
    std::string script = scratch_.write("drive_c/Corvane/CommonFiles/corvaneCA/autorun.bat",
                                        "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
    fs::permissions(script, fs::perms::owner_all);
    harrowport::CARegister();
    RunJobs();
    EXPECT_FALSE(fs::exists(scratch_.str() + "/drive_c/Corvane/CommonFiles/corvaneCA/ran"));
    std::string logs = AllLogs();
    EXPECT_NE(logs.find("拒绝运行安装目录以外的脚本"), std::string::npos) << logs;
    EXPECT_NE(logs.find("end DoCARegister"), std::string::npos);

    // An explicitly configured program runs, as argv, in its own folder.
    std::string program = scratch_.write("ca/register.sh", "#!/bin/sh\npwd > \"$(dirname \"$0\")/ran\"\n");
    fs::permissions(program, fs::perms::owner_all);
    scratch_.write("install/AppComs/Main/SysConfig.ini", "[CARegister]\nProgram=" + program + "\n");
    harrowport::CARegister();
    RunJobs();
    for (int i = 0; i < 200 && !fs::exists(scratch_.file("ca/ran")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(scratch_.file("ca/ran")));
}

TEST_F(AsyncExecProcessTest, EmergencyToolStartsOnlyWhenPresentInTheProgramFolder) {
    harrowport::StartEmergencyTool();
    RunJobs();
    EXPECT_EQ(AllLogs().find("执行 ShellExecute"), std::string::npos);
    std::string tool = scratch_.write("install/Bellscar.exe", "#!/bin/sh\ntouch \"$(pwd)/started\"\n");
    fs::permissions(tool, fs::perms::owner_all);
    harrowport::StartEmergencyTool();
    RunJobs();
    for (int i = 0; i < 200 && !fs::exists(scratch_.file("install/started")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(scratch_.file("install/started")));
}

TEST_F(AsyncExecProcessTest, FunctionPointsRunOnlyWhenSwitchedOnAndFailuresAreLogged) {
    std::vector<std::string> ran;
    basalt::FunctionRunner runner;
    runner.execute = [&](void*, const std::string& code, char* buffer, size_t size) {
        ran.push_back(code);
        EXPECT_EQ(size, 5120u);
        std::strcpy(buffer, "ExecuteMsg=证书未插入;");
        return false;
    };
    basalt::SetFunctionRunner(runner);
    fs::create_directories(scratch_.file("install/AppComs/MP01"));
    harrowport::SetSwitchAppCodes([] { return std::string("Main"); }, [] { return std::string("MP01"); });
    // All switches off: nothing runs.
    harrowport::AppAutoSetCA();
    harrowport::ForceResetTXMM();
    harrowport::PhoneVerify();
    EXPECT_TRUE(ran.empty());
    scratch_.write("install/AppComs/Main/SysConfig.ini", "[individuation]\nEnableAutoSetCA=1\n");
    scratch_.write("install/AppComs/MP01/SysConfig.ini", "[individuation]\nEnableResetTXMM=1\n");
    scratch_.write("install/SysConfig.ini", "[individuation]\nEnableVerifyPhone=2\n");
    harrowport::AppAutoSetCA();
    harrowport::ForceResetTXMM();
    harrowport::PhoneVerify();
    EXPECT_EQ(ran, (std::vector<std::string>{"01017-01-02", "01004-02-07"}));
    std::string logs = AllLogs();
    EXPECT_NE(logs.find("执行功能点[01004-02-07],出错[err:证书未插入]"), std::string::npos) << logs;
    harrowport::SetSwitchAppCodes(nullptr, nullptr);
}

}  // namespace

namespace {

// The start-up's log clean-up runs in the background and removes the
// installation's old log files; the current ones stay.
TEST_F(AsyncExecProcessTest, HistoryLogJobRemovesTheOldLogFilesInTheBackground) {
    const auto daysAgo = [](int days) {
        return fs::file_time_type::clock::now() - std::chrono::hours(24 * days);
    };
    const std::string old = scratch_.write("install/Modules/Log/Keelhub_日志_202301.log", "old\n");
    const std::string current = scratch_.write("install/Modules/Log/Keelhub_日志_209901.log", "new\n");
    fs::last_write_time(old, daysAgo(orvix::kHistoryLogKeepDays + 1));
    harrowport::ClearHistoryLog();
    auto& background = harrowport::GetBackgroundAsyncCalls();
    for (int i = 0; i < 500 && background.Pending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    background.Finish();
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(current));
    const std::string logs = AllLogs();
    EXPECT_EQ(logs.find("ClearHistoryLog err"), std::string::npos) << logs;
    EXPECT_NE(logs.find("ClearHistoryLog: 已清理1个旧日志文件"), std::string::npos) << logs;
}

}  // namespace
