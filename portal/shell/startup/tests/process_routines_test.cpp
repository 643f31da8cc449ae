// Tests of the shell's process routines with small programs started for the
// purpose (copies of /bin/sleep under names of our own, shell scripts).
#include "portal/shell/startup/process_routines.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/text.h"

using namespace harrowport;

namespace {

class ProcessRoutinesTest : public ::testing::Test {
protected:
    // A copy of sleep in the scratch folder, named `name` and this process's
    // id so that tests running side by side never see each other's copies.
    std::string SleepProgram(const std::string& name) {
        const std::string p = scratch_.file(name + std::to_string(winsys::CurrentProcessId()));
        if (!std::filesystem::exists(p)) {
            std::filesystem::copy_file("/bin/sleep", p);
            std::filesystem::permissions(p, std::filesystem::perms::owner_all);
        }
        return p;
    }
    ProcessId Start(const std::string& prog, std::vector<std::string> args) {
        ProcessId pid = winsys::StartProcess(prog, args);
        children_.push_back(pid);
        // The arguments show once the program has started.
        for (int i = 0; i < 1000 && winsys::GetProcessArguments(pid).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return pid;
    }
    void TearDown() override {
        for (ProcessId pid : children_) {
            winsys::KillProcess(pid);
            winsys::WaitProcess(pid, 5000);
        }
    }
    testkit::ScratchDir scratch_;
    std::vector<ProcessId> children_;
};

TEST_F(ProcessRoutinesTest, ContainsAnyOfIgnoresEmptyEntries) {
    EXPECT_TRUE(ContainsAnyOf("abc", {"", ""}, true));
    EXPECT_FALSE(ContainsAnyOf("abc", {""}, false));
    EXPECT_TRUE(ContainsAnyOf("abc", {"", "bc"}, false));
    EXPECT_FALSE(ContainsAnyOf("abc", {"x", ""}, true));
    EXPECT_TRUE(ContainsAnyOf("abc", {}, true));
}

TEST_F(ProcessRoutinesTest, BuildProcessFileParamsPutsASemicolonAfterEachPart) {
    std::string text;
    BuildProcessFileParams("prog a=1 b=2", text);
    EXPECT_EQ(text, "ProcessFilePath=prog;a=1;b=2;");
    BuildProcessFileParams("\"C:\\Program Files\\Harrowport.exe\" apphandle=12 silence=1", text);
    EXPECT_EQ(text, "ProcessFilePath=C:\\Program Files\\Harrowport.exe;apphandle=12;silence=1;");
    BuildProcessFileParams("", text);
    EXPECT_EQ(text, "");
}

TEST_F(ProcessRoutinesTest, FindProcessByPathFiltersByParentAndCommandLine) {
    const std::string prog = SleepProgram("Glimmerby");
    ProcessId a = Start(prog, {"30", "1"});
    ProcessId b = Start(prog, {"30", "2"});
    ProcessId found = 0;
    EXPECT_TRUE(FindProcessByPath(prog, found, 0, {}, {}));
    EXPECT_TRUE(found == a || found == b);
    EXPECT_TRUE(FindProcessByPath(prog, found, winsys::CurrentProcessId(), {" 2"}, {}));
    EXPECT_EQ(found, b);
    EXPECT_TRUE(FindChildProcess(prog, found, "", winsys::CurrentProcessId(), " 2"));
    EXPECT_EQ(found, a);
    EXPECT_FALSE(FindProcessByPath(prog, found, winsys::CurrentProcessId() + 100000, {}, {}));
    EXPECT_FALSE(FindProcessByPath(prog, found, 0, {"absent"}, {}));
    // Same file name in another folder is another program.
    EXPECT_FALSE(FindProcessByPath(scratch_.file("sub/") + winsys::ExtractFileName(prog), found, 0, {}, {}));
}

TEST_F(ProcessRoutinesTest, ListProcessesByNameSkipsListedIdsAndNeverTheCaller) {
    const std::string prog = SleepProgram("Upcrane");
    ProcessId a = Start(prog, {"30"});
    ProcessId b = Start(prog, {"31"});
    std::vector<std::string> list{"stale"};
    const std::string name = winsys::ExtractFileName(prog);
    ASSERT_TRUE(ListProcessesByName(winsys::AsciiLower(name) + ".exe", list));
    EXPECT_EQ(list.size(), 2u);
    const std::vector<std::string> skip{std::to_string(a)};
    ASSERT_TRUE(ListProcessesByName(name, list, &skip));
    EXPECT_EQ(list, (std::vector<std::string>{std::to_string(b) + "=" + prog + " 31"}));
    const std::string self = winsys::ExtractFileName(winsys::GetProcessFilePath(winsys::CurrentProcessId()));
    // Other copies of this test program may run at the same time; this one is never listed.
    ListProcessesByName(self, list);
    const std::string own = std::to_string(winsys::CurrentProcessId()) + "=";
    for (const auto& line : list) EXPECT_NE(line.rfind(own, 0), 0u) << line;
}

TEST_F(ProcessRoutinesTest, WaitForKillProcessEndsAnotherProcess) {
    ProcessId pid = Start(SleepProgram("Victim"), {"30"});
    std::string cmd;
    GetProcessCmdLine(pid, cmd);
    EXPECT_NE(cmd.find("Victim" + std::to_string(winsys::CurrentProcessId()) + " 30"), std::string::npos);
    EXPECT_EQ(WaitForKillProcess(pid, 5000), 0);
    EXPECT_FALSE(winsys::IsProcessAlive(pid));
    EXPECT_TRUE(TerminateProcessById(pid)) << "a process that is gone counts as ended";
    GetProcessCmdLine(pid, cmd);
    EXPECT_EQ(cmd, "");
}

TEST_F(ProcessRoutinesTest, EndingTheOwnProcessGoesThroughTheExitRoutine) {
    int exitCode = -1;
    auto old = winsys::SetExitHook([&](int code) { exitCode = code; });
    EXPECT_EQ(WaitForKillProcess(winsys::CurrentProcessId(), 5000), 0);
    EXPECT_EQ(exitCode, 0);
    winsys::SetExitHook(old);
    EXPECT_TRUE(AdjustProcessPrivilege(winsys::CurrentProcessId(), "SeDebugPrivilege"));
    EXPECT_FALSE(AdjustProcessPrivilege(winsys::CurrentProcessId(), "SeNoSuchPrivilege"));
}

TEST_F(ProcessRoutinesTest, KillProcessByCmdLeavesNothingRunning) {
    ProcessId pid = Start(SleepProgram("Target"), {"30"});
    EXPECT_EQ(KillProcessByCmd(pid), 1);
    int code = 0;
    EXPECT_EQ(winsys::WaitProcess(pid, 5000, &code), winsys::WaitStatus::Exited);
    EXPECT_EQ(code, 128 + 9);
    // No helper program was started: there is no other child to reap.
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ProcessRoutinesTest, KillProcessByCmdNeverRunsAKillProgramFoundOnPath) {
    const std::string marker = scratch_.file("fake-kill-ran");
    const std::string fake = scratch_.file("bin/kill");
    std::filesystem::create_directories(scratch_.file("bin"));
    std::ofstream(fake) << "#!/bin/sh\necho \"$@\" > '" << marker << "'\n";
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (scratch_.file("bin") + ":" + savedPath).c_str(), 1);
    ProcessId pid = Start(SleepProgram("PathTarget"), {"30"});
    EXPECT_EQ(KillProcessByCmd(pid), 1);
    int code = 0;
    const auto status = winsys::WaitProcess(pid, 5000, &code);
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(status, winsys::WaitStatus::Exited) << "the own child is ended";
    EXPECT_EQ(code, 128 + 9);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the kill program on PATH ran";
}

TEST_F(ProcessRoutinesTest, KillProcessByCmdRefusesInitAndOtherGroups) {
    for (ProcessId pid : {1, 0, -1}) EXPECT_EQ(KillProcessByCmd(pid), 1) << pid;
    EXPECT_TRUE(winsys::IsProcessAlive(1));
}

TEST_F(ProcessRoutinesTest, KillProcessByCmdRefusesAnotherUsersProcess) {
    ProcessId other = -1;
    if (::getuid() == 0) {
        // The superuser can make one: a child that gives up to "nobody".
        other = ::fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
            for (;;) ::pause();
        }
        children_.push_back(other);
        struct stat st{};
        const std::string proc = "/proc/" + std::to_string(other);
        for (int i = 0; i < 2000 && (::stat(proc.c_str(), &st) != 0 || st.st_uid != 65534); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(st.st_uid, 65534u);
    } else {
        GTEST_SKIP() << "needs the superuser to have a process of another user";
    }
    EXPECT_EQ(KillProcessByCmd(other), 1);
    // Still running a while later (the signal, had it been sent, ends it at once).
    EXPECT_EQ(winsys::WaitProcess(other, 300), winsys::WaitStatus::Timeout);
}

TEST_F(ProcessRoutinesTest, WinExecAndWait32RunsInTheProgramFolderAndPumpsMessages) {
    const std::string script = scratch_.file("tool/run.sh");
    std::filesystem::create_directories(scratch_.file("tool"));
    std::ofstream(script) << "#!/bin/sh\npwd > out.txt\necho \"$1|$2\" >> out.txt\nsleep 0.02\nexit 4\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    int delivered = 0;
    winsys::HWND h = winsys::CreateWindowHandle("TWait", "", [&](winsys::HWND, uint32_t, winsys::WPARAM,
                                                                 winsys::LPARAM) -> winsys::LRESULT {
        ++delivered;
        return 0;
    });
    std::thread poster([&] { winsys::PostMessage(h, winsys::WM_USER, 0, 0); });
    poster.join();
    std::string error;
    EXPECT_EQ(WinExecAndWait32(script, "a=1 \"b c\"", error, 1), 4);
    EXPECT_EQ(delivered, 1) << "window messages ran during the wait";
    EXPECT_EQ(testkit::ScratchDir::read(scratch_.file("tool/out.txt")), scratch_.file("tool") + "\na=1|b c\n");
    winsys::DestroyWindowHandle(h);

    EXPECT_EQ(WinExecAndWait32(scratch_.file("missing"), "", error, 1), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(WinExecAndWait32(script, std::string(kMaxCommandLine, 'x'), error, 1), -1);
}

}  // namespace
