// Tests of process start, wait, kill and lookup, command-line splitting, and
// the shell's "open" of programs.
#include "platform/winsys/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/testkit/scratch.h"
#include "platform/winsys/text.h"
#include "platform/winsys/tests/child_process_util.h"

using namespace winsys;

namespace {

TEST(ProcessTest, StartWaitReportsExitCodeAndWorkingFolder) {
    testkit::ScratchDir dir;
    std::string err;
    ProcessId pid = StartProcess("/bin/sh", {"-c", "pwd > out.txt; exit 3"}, dir.str(), &err);
    ASSERT_GT(pid, 0) << err;
    int code = 0;
    ASSERT_EQ(WaitProcess(pid, 5000, &code), WaitStatus::Exited);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("out.txt")), dir.str() + "\n");
    EXPECT_FALSE(IsProcessAlive(pid));
}

TEST(ProcessTest, MissingProgramIsAnErrorNotAProcess) {
    std::string err;
    EXPECT_EQ(StartProcess("/no/such/program", {}, {}, &err), -1);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(StartProcess("", {}, {}, &err), -1);
}

TEST(ProcessTest, WaitTimesOutThenKillEndsTheProcess) {
    winsys_test::ChildGuard guard;
    guard.pid = StartProcess("/bin/sleep", {"30"});
    ASSERT_GT(guard.pid, 0);
    EXPECT_EQ(WaitProcess(guard.pid, 20), WaitStatus::Timeout);
    EXPECT_TRUE(IsProcessAlive(guard.pid));
    EXPECT_TRUE(KillProcess(guard.pid));
    int code = 0;
    EXPECT_EQ(WaitProcess(guard.pid, 5000, &code), WaitStatus::Exited);
    EXPECT_EQ(code, 128 + 9);
    EXPECT_TRUE(KillProcess(guard.pid)) << "a process that is gone counts as ended";
    guard.pid = -1;
}

TEST(ProcessTest, StartTicksNameOneRunOfAProcess) {
    // A program name with blanks and parentheses must not shift the fields.
    testkit::ScratchDir dir;
    const std::string prog = dir.file("a (b) c");
    std::filesystem::copy_file("/bin/sleep", prog);
    std::filesystem::permissions(prog, std::filesystem::perms::owner_all);
    winsys_test::ChildGuard guard;
    guard.pid = StartProcess(prog, {"30"});
    ASSERT_GT(guard.pid, 0);
    const uint64_t started = ProcessStartTicks(guard.pid);
    EXPECT_GT(started, 0u);
    EXPECT_GE(started, ProcessStartTicks(CurrentProcessId())) << "a child starts after its parent";
    EXPECT_EQ(ProcessStartTicks(guard.pid), started) << "the same run keeps its start";
    const ProcessId ended = guard.pid;
    KillProcess(ended);
    WaitProcess(ended, 5000);
    guard.pid = -1;
    EXPECT_EQ(ProcessStartTicks(ended), 0u);
    EXPECT_EQ(ProcessStartTicks(0), 0u);
}

TEST(ProcessTest, FindByNameListsArgumentsAndPath) {
    // A copy of sleep under a program name of our own, so the lookup is unambiguous.
    testkit::ScratchDir dir;
    const std::string name = "Glimmerby" + std::to_string(CurrentProcessId());
    const std::string prog = dir.file(name);
    std::filesystem::copy_file("/bin/sleep", prog);
    std::filesystem::permissions(prog, std::filesystem::perms::owner_all);
    winsys_test::ChildGuard guard;
    guard.pid = StartProcess(prog, {"30", "1"});
    ASSERT_GT(guard.pid, 0);
    // The new program's arguments show once it has finished starting.
    for (int i = 0; i < 1000 && GetProcessArguments(guard.pid).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto found = FindProcessesByName(AsciiUpper(name) + ".exe");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].pid, guard.pid);
    EXPECT_EQ(found[0].parentPid, CurrentProcessId());
    EXPECT_EQ(found[0].exeName, name);
    EXPECT_EQ(GetProcessArguments(guard.pid), (std::vector<std::string>{prog, "30", "1"}));
    EXPECT_EQ(GetProcessCmdLine(guard.pid), prog + " 30 1");
    EXPECT_EQ(GetProcessFilePath(guard.pid), prog);
    EXPECT_TRUE(GetProcessArguments(-5).empty());
    EXPECT_TRUE(FindProcessesByName(name + ".ex").empty());
}

TEST(ProcessTest, JoinCommandLineQuotesArgumentsWithBlanks) {
    EXPECT_EQ(JoinCommandLine({"/bin/x", "a b", "", "c"}), "/bin/x \"a b\" \"\" c");
    EXPECT_EQ(SplitCommandLine(JoinCommandLine({"p", "a b", "c=1"})), (std::vector<std::string>{"p", "a b", "c=1"}));
}

TEST(ProcessTest, SplitCommandLineFollowsProgramArgumentRules) {
    struct Case { const char* line; std::vector<std::string> args; };
    const Case cases[] = {
        {"prog a=1 b=2", {"prog", "a=1", "b=2"}},
        {"  \"C:\\Program Files\\x.exe\"  a=\"1 2\"\tb", {"C:\\Program Files\\x.exe", "a=1 2", "b"}},
        {"\"\"prog x", {"prog", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"名字=值 x", {"名字=值", "x"}},
        {"", {}},
        {"\"unclosed arg", {"unclosed arg"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

TEST(ProcessTest, ShellExecuteRunsProgramsDirectlyAndRefusesOtherVerbs) {
    testkit::ScratchDir dir;
    std::string err;
    ProcessId pid = ShellExecute("open", "/bin/sh", "-c \"echo ran > r.txt\"", dir.str(), &err);
    ASSERT_GT(pid, 0) << err;
    EXPECT_EQ(WaitProcess(pid, 5000), WaitStatus::Exited);
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("r.txt")), "ran\n");
    // Parameters are arguments, never a shell command line.
    pid = ShellExecute("", "/bin/echo", "a;touch injected", dir.str(), &err);
    ASSERT_GT(pid, 0);
    WaitProcess(pid, 5000);
    EXPECT_FALSE(std::filesystem::exists(dir.file("injected")));
    EXPECT_EQ(ShellExecute("runas", "/bin/true", "", "", &err), -1);
    EXPECT_EQ(ShellExecute("open", dir.file("missing.doc"), "", "", &err), -1);
}

// What the shell's "open" starts is not waited on by its caller: once it
// ends it is reaped, not left behind as a zombie while this process runs,
// and a child this process starts and waits on itself still gets its own
// exit code meanwhile.
TEST(ProcessTest, AProgramOpenedByTheShellIsReapedWhenItEnds) {
    std::string err;
    const ProcessId opened = ShellExecute("open", "/bin/sh", "-c \"sleep 0.2\"", "", &err);
    ASSERT_GT(opened, 0) << err;
    const ProcessId own = StartProcess("/bin/sh", {"-c", "sleep 0.4; exit 7"}, "", &err);
    ASSERT_GT(own, 0) << err;
    int code = -1;
    EXPECT_EQ(WaitProcess(own, 5000, &code), WaitStatus::Exited);
    EXPECT_EQ(code, 7);
    // Gone from /proc once reaped; a zombie stays listed.
    const std::string entry = "/proc/" + std::to_string(opened);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::filesystem::exists(entry) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(std::filesystem::exists(entry)) << "the opened program stays as a zombie";
}

// A child under limits: each way out is told apart, the output arrives
// whole, and nothing is left running.
TEST(ProcessTest, ALimitedChildIsEndedAtItsLimitsAndItsOutputArrives) {
    const bool asan =
#if defined(__SANITIZE_ADDRESS__)
        true;
#else
        false;
#endif
    struct Case {
        const char* name;
        std::vector<std::string> args;   // for /bin/sh
        ProcessLimits limits;
        size_t stopAfter;                // bytes of output after which the handler stops
        bool timedOut, stopped;
        int exitCode;                    // -2: any code but 0
        std::optional<std::string> output;
    } cases[] = {
        {"output and exit code", {"-c", "printf 'a\\000b'; exit 5"}, {}, 0, false, false, 5, std::string("a\0b", 3)},
        {"crash", {"-c", "kill -SEGV $$"}, {}, 0, false, false, 128 + 11, ""},
        {"wall time", {"-c", "exec sleep 30"}, {0, 0, 300}, 0, true, false, 128 + 9, ""},
        {"processor time", {"-c", "while :; do :; done"}, {0, 1, 60000}, 0, false, false, 128 + 9, ""},
        {"handler stops", {"-c", "while :; do echo flood; done"}, {0, 0, 20000}, 1 << 20, false, true, 128 + 9, std::nullopt},
        {"no input", {"-c", "cat; echo done"}, {0, 0, 5000}, 0, false, false, 0, "done\n"},
        {"memory", {"-c", "exec python3 -c 'b = bytearray(1 << 31); b[-1] = 1'"}, {256u << 20, 0, 20000}, 0, false,
         false, -2, ""},
    };
    for (auto& c : cases) {
        if (asan && c.limits.memoryBytes) continue;   // no address-space limit under AddressSanitizer
        std::string out;
        auto start = std::chrono::steady_clock::now();
        auto run = RunLimitedProcess("/bin/sh", c.args, c.limits, [&](std::string_view piece) {
            out.append(piece);
            return c.stopAfter == 0 || out.size() < c.stopAfter;
        });
        EXPECT_TRUE(run.started) << c.name << run.error;
        EXPECT_EQ(run.timedOut, c.timedOut) << c.name;
        EXPECT_EQ(run.stopped, c.stopped) << c.name;
        if (c.exitCode == -2) {
            EXPECT_NE(run.exitCode, 0) << c.name;
        } else {
            EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        }
        if (c.output) EXPECT_EQ(out, *c.output) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.name;
    }
    auto missing = RunLimitedProcess("/no/such/program", {}, {}, [](std::string_view) { return true; });
    EXPECT_TRUE(missing.started);   // fork succeeds; the child cannot exec
    EXPECT_EQ(missing.exitCode, 127);
}

}  // namespace
