// The single-instance check against a first instance running as a child
// process: the second start finds the mutex, brings the first forward, hands
// over its request and ends; leftovers without a window are ended.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/testkit/scratch.h"
#include "platform/winsys/copydata_ipc.h"
#include "platform/winsys/named_mutex.h"
#include "platform/winsys/process.h"
#include "platform/winsys/shared_memory.h"
#include "platform/winsys/tests/env_guard.h"
#include "portal/common/param_list.h"
#include "portal/shell/instance/app_is_run.h"

using namespace harrowport;

namespace {

// Runs the check in this process against real child processes, which are the same test program
// started under another name with only InstanceChildRole.Run selected. Environment variables tell
// a child its role, and files carry the rest: the child writes its ready file and files for the
// messages it receives, and the parent writes ".quit" to let a first instance go. Parent and child
// must use the same folder, frame code, block name and inner version, or they would not meet at
// one mutex and record. Process ids in the names keep parallel runs apart.
void TouchFile(const std::string& path, const std::string& text = {}) {
    std::ofstream(path + ".tmp") << text;
    // The stream is closed at the end of the statement above, and the rename then makes the
    // finished file appear in one step, so a waiting process never reads half a text.
    std::rename((path + ".tmp").c_str(), path.c_str());
}

std::string ReadWhole(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Looks every 5 ms and gives up after the timeout, so a child that fails to start makes the test
// fail instead of hang.
bool WaitFile(const std::string& path, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The test's block goes when the test ends, with the records (and login
// tokens) of the child processes that wrote into it; declared before the
// children, so they have ended by then.
struct BlockCleanup {
    std::string block;
    ~BlockCleanup() {
        {
            // Pruning goes through all records of the block, so the folder and frame code given
            // here need not match the children's. The inner scope closes this mapping before the
            // block's name is removed.
            TOrvixShareMemory shm("/cleanup/", "A01", block);
            shm.PruneEndedRecords();
        }
        ::shm_unlink(winsys::SharedMemory::ObjectName(harrowport::ShareMemBlockName(block)).c_str());
    }
};

struct Child {
    winsys::ProcessId pid = -1;
    // Waits after the kill because BlockCleanup can only prune records whose process is really
    // gone; a leftover child loops forever and would not end by itself.
    ~Child() {
        if (pid > 0) {
            winsys::KillProcess(pid);
            winsys::WaitProcess(pid, 5000);
        }
    }
};

// Role argument: ready file | program folder | frame code | block name | program path | main-frame class
struct RoleArgs {
    std::string ready, folder, frame, block, program, frameClass;
    // All fields travel in one environment variable, so none of them may contain "|".
    std::string Join() const { return ready + "|" + folder + "|" + frame + "|" + block + "|" + program + "|" + frameClass; }
    // Reads the fields in the order Join writes them; fields missing at the end stay empty.
    static RoleArgs Split(const std::string& s) {
        RoleArgs a;
        std::stringstream ss(s);
        std::getline(ss, a.ready, '|');
        std::getline(ss, a.folder, '|');
        std::getline(ss, a.frame, '|');
        std::getline(ss, a.block, '|');
        std::getline(ss, a.program, '|');
        std::getline(ss, a.frameClass, '|');
        return a;
    }
};

// MutexByPath stays empty, so the mutex name is built from the frame code, kDefaultAppNo and the
// inner version. The callbacks stay unset.
TAppIsRunEnv MakeEnv(const RoleArgs& a) {
    TAppIsRunEnv env;
    env.ProgramFolder = a.folder;
    env.ProgramPath = a.program;
    env.MainFrameClass = a.frameClass;
    return env;
}

// runtimeFolder: the child's own runtime folder instead of this process's;
// silent: the child runs in silent mode ("silence=1" on its command line).
winsys::ProcessId StartRole(const std::string& program, const std::string& role, const RoleArgs& args,
                            const std::string& runtimeFolder = {}, bool silent = false) {
    ::setenv("HARROWPORT_TEST_ROLE", role.c_str(), 1);
    ::setenv("HARROWPORT_TEST_ROLE_ARG", args.Join().c_str(), 1);
    const char* oldRuntime = std::getenv("CORVANE_RUNTIME_DIR");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string keptRuntime = oldRuntime ? oldRuntime : "";
    if (!runtimeFolder.empty()) ::setenv("CORVANE_RUNTIME_DIR", runtimeFolder.c_str(), 1);
    std::vector<std::string> argv = {"--gtest_filter=InstanceChildRole.Run"};
    if (silent) argv.push_back("silence=1");
    auto pid = winsys::StartProcess(program, argv);
    // The child has taken its environment by now, so this process gets its own runtime folder
    // back, or has the variable removed when it had none. Otherwise the later checks here would
    // look in the child's folder.
    if (!runtimeFolder.empty()) {
        if (oldRuntime) ::setenv("CORVANE_RUNTIME_DIR", keptRuntime.c_str(), 1);
        else ::unsetenv("CORVANE_RUNTIME_DIR");
    }
    ::unsetenv("HARROWPORT_TEST_ROLE");
    ::unsetenv("HARROWPORT_TEST_ROLE_ARG");
    return pid;
}

std::string SelfExe() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// The child runs under a program name of its own (a hard link beside the test
// program keeps its library paths), so no other process matches that name
// and the check can never end a process of a test running beside this one.
struct ProgramLink {
    std::string path;
    explicit ProgramLink(const std::string& tag) {
        // With tag "second" and process id 4711 the name is the test program's path followed by
        // "-second4711".
        path = SelfExe() + "-" + tag + std::to_string(::getpid());
        // An earlier run with the same process id may have left the name behind, and creating a
        // hard link fails when the name exists.
        std::filesystem::remove(path);
        std::error_code ec;
        std::filesystem::create_hard_link(SelfExe(), path, ec);
        // An empty path tells the tests to skip, for example on a file system without hard links.
        if (ec) path.clear();
    }
    ~ProgramLink() {
        if (!path.empty()) std::filesystem::remove(path);
    }
};

RoleArgs NewArgs(const testkit::ScratchDir& dir, const std::string& tag) {
    RoleArgs a;
    a.ready = dir.file("ready");
    a.folder = dir.str() + "/inst/";
    a.frame = "T" + std::to_string(::getpid());
    a.block = "ORVIXMAP-TEST-" + tag + "-" + std::to_string(::getpid());
    // A path that does not exist, so a test without child processes matches no running program;
    // LinkedRoles replaces it with the real link.
    a.program = "/nonexistent/harrowport-" + tag + std::to_string(::getpid());
    a.frameClass = "Tfrm_MainFrame_" + tag + std::to_string(::getpid());
    return a;
}

// One test's scratch folder, role arguments, program link and the clean-up
// of its block; declared before the children, so they have ended when the
// block goes.
struct LinkedRoles {
    // The order of the members matters: the arguments need the folder and the clean-up needs the
    // block name from the arguments. Destruction runs the other way, so the scratch folder goes
    // last.
    testkit::ScratchDir dir;
    RoleArgs a;
    BlockCleanup cleanup;
    ProgramLink link;
    explicit LinkedRoles(const std::string& tag) : a(NewArgs(dir, tag)), cleanup{a.block}, link(tag) {
        a.program = link.path;
    }
};

}  // namespace

// Plays the first instance, or a leftover portal process, for the tests below.
TEST(InstanceChildRole, Run) {
    const char* role = std::getenv("HARROWPORT_TEST_ROLE");
    const char* arg = std::getenv("HARROWPORT_TEST_ROLE_ARG");
    // In an ordinary run of the whole test program the variables are unset and this test does
    // nothing.
    if (!role || !arg) GTEST_SKIP() << "only run as a child process";
    const RoleArgs a = RoleArgs::Split(arg);
    // "unrecorded-instance": a first instance that took the mutex and shows
    // its window but has not written its record yet.
    if (std::string(role) == "first-instance" || std::string(role) == "unrecorded-instance") {
        TOrvixShareMemory shm(a.folder, a.frame, a.block);
        // Must stay in scope for the whole role, because it owns the mutex that the parent's check
        // is meant to find.
        TAppInstanceCheck check(shm, MakeEnv(a));
        // The inner version 7 is part of the mutex name, so the parent's checks pass the same
        // number.
        const bool second = check.CheckAppIsRun(7, a.frame);
        const auto hwnd = winsys::CreateWindowHandle(a.frameClass, "Mirova",
            [&](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM l) -> winsys::LRESULT {
                if (msg != winsys::WM_COPYDATA) return 0;
                auto* cds = reinterpret_cast<const winsys::COPYDATASTRUCT*>(l);
                std::string text(static_cast<const char*>(cds->lpData), cds->cbData);
                if (cds->dwData == kCopyDataActivateInstance) TouchFile(a.ready + ".activated");
                // c_str() ends the text at its first zero, so a terminating zero counted in cbData
                // does not reach the file.
                if (cds->dwData == 3030) TouchFile(a.ready + ".3030", text.c_str());
                return 0;
            });
        // Only a published window can be reached from the parent's process.
        winsys::PublishWindow(hwnd);
        TLoginRecordInfo info;
        info.User = "0001";
        info.AppHandle = hwnd;
        if (std::string(role) == "first-instance") shm.WriteLoginRecord(info);
        // Written last, so that mutex, window and record are all in place when the parent goes on.
        // The text "second" would reveal that some other process already held the mutex.
        TouchFile(a.ready, second ? "second" : "first");
        while (!std::filesystem::exists(a.ready + ".quit")) winsys::WaitAndPumpMessages(20);
        winsys::DestroyWindowHandle(hwnd);
        // Leaves at once, without running destructors or the test framework's closing report in
        // the child.
        std::_Exit(0);
    }
    if (std::string(role) == "leftover") {
        TOrvixShareMemory shm(a.folder, a.frame, a.block);
        TAppInstanceCheck check(shm, MakeEnv(a));
        // Takes the mutex but makes no window and writes no login record, which is what marks this
        // process as a leftover.
        check.CheckAppIsRun(7, a.frame);
        TouchFile(a.ready, "leftover");
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    FAIL() << "unknown role " << role;
}

TEST(AppIsRun, MutexNameFollowsTheMode) {
    TAppIsRunEnv env;
    // Mode "1" drops the colon, both backslashes and the dot: "D:\App.1\" becomes "DApp1", and
    // with the frame code "A01DApp1". The inner version 12 does not appear in that mode.
    env.ProgramFolder = "D:\\App.1\\";
    env.AppNo = "{X}";
    struct Case {
        const char* mode;
        const char* name;
    };
    const Case cases[] = {
        {"", "A01{3A415AA9-54F5-4333-91DB-82284E9B3194}12"},
        {"0", "A01{3A415AA9-54F5-4333-91DB-82284E9B3194}12"},
        {"1", "A01DApp1"},
        {"2", "A01{X}12"},
    };
    for (const auto& c : cases) {
        env.MutexByPath = c.mode;
        EXPECT_EQ(AppMutexName(env, 12, "A01"), c.name) << c.mode;
    }
    env.MutexByPath = "2";
    // Mode "2" without a number of its own falls back to the default number.
    env.AppNo.clear();
    EXPECT_EQ(AppMutexName(env, 12, "A01"), "A01{3A415AA9-54F5-4333-91DB-82284E9B3194}12");
}

TEST(AppIsRun, SecondStartBringsTheFirstForwardAndEnds) {
    LinkedRoles roles("second");
    if (roles.link.path.empty()) GTEST_SKIP() << "no hard link beside the test program";
    RoleArgs& a = roles.a;
    const ProgramLink& link = roles.link;
    Child first;
    first.pid = StartRole(link.path, "first-instance", a);
    ASSERT_GT(first.pid, 0);
    ASSERT_TRUE(WaitFile(a.ready));
    // Shows that the child took the mutex; without that, the check below would have no first
    // instance to find.
    ASSERT_EQ(ReadWhole(a.ready), "first");

    TOrvixShareMemory shm(a.folder, a.frame, a.block);
    TAppIsRunEnv env = MakeEnv(a);
    env.SyncRequest = true;
    // The quoted part is the first argument after the program name, the one used for the 3030
    // request.
    env.CommandLine = "Harrowport \"FrameCode=A01;Func=X\"";
    TAppInstanceCheck check(shm, env);
    EXPECT_TRUE(check.CheckAppIsRun(7, a.frame));
    // The name is put together by hand here, so a change to how AppMutexName builds it is noticed.
    EXPECT_NE(winsys::NamedMutex::Open(a.frame + std::string(kDefaultAppNo) + "7"), nullptr)
        << "the mutex carries the default number and the inner version";
    EXPECT_TRUE(WaitFile(a.ready + ".activated")) << "the first instance was brought forward";
    ASSERT_TRUE(WaitFile(a.ready + ".3030"));
    const std::string handed = ReadWhole(a.ready + ".3030");
    EXPECT_EQ(portal::GetParamListValue(handed, "Func"), "X");
    // The request also carries this process's id beside the command line's own parameters.
    EXPECT_EQ(portal::GetParamListValue(handed, "killProcess"), std::to_string(::getpid()));

    // The block stays private and holds the login record without a password.
    struct stat st{};
    // On Linux a shared-memory object shows up as a file under /dev/shm, so its mode can be read
    // with stat.
    ASSERT_EQ(::stat(("/dev/shm" + winsys::SharedMemory::ObjectName(harrowport::ShareMemBlockName(a.block))).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(portal::GetParamListValue(shm.GetCurMapRecord(), "User"), "0001");
    EXPECT_TRUE(portal::GetParamListValue(shm.GetCurMapRecord(), "Password").empty());
    EXPECT_TRUE(winsys::IsProcessAlive(first.pid)) << "the running instance is never ended";

    // With the check switched off a second start goes on.
    env.CheckSwitchedOff = true;
    env.SyncRequest = false;
    // The check took its own copy of the environment, so the changed switches need a new object.
    TAppInstanceCheck off(shm, env);
    EXPECT_FALSE(off.CheckAppIsRun(7, a.frame));
    TouchFile(a.ready + ".quit");
}

TEST(AppIsRun, SecondStartFindsAFirstWithoutRecordThroughTheProcessManager) {
    LinkedRoles roles("unrec");
    if (roles.link.path.empty()) GTEST_SKIP() << "no hard link beside the test program";
    RoleArgs& a = roles.a;
    Child first;
    first.pid = StartRole(roles.link.path, "unrecorded-instance", a);
    ASSERT_GT(first.pid, 0);
    ASSERT_TRUE(WaitFile(a.ready));
    ASSERT_EQ(ReadWhole(a.ready), "first");

    TOrvixShareMemory shm(a.folder, a.frame, a.block);
    // Confirms the starting point: with a handle in the record, the check would not have to look
    // for the window another way.
    ASSERT_EQ(shm.GetMainAppHandle(), 0u) << "the first has written no record";
    TAppIsRunEnv env = MakeEnv(a);
    env.SyncRequest = true;
    env.CommandLine = "Harrowport \"FrameCode=A01;Func=Y\"";
    TAppInstanceCheck check(shm, env);
    EXPECT_TRUE(check.CheckAppIsRun(7, a.frame));
    ASSERT_TRUE(WaitFile(a.ready + ".3030")) << "the request reached the window the process manager reports";
    const std::string handed = ReadWhole(a.ready + ".3030");
    EXPECT_EQ(portal::GetParamListValue(handed, "Func"), "Y");
    EXPECT_EQ(portal::GetParamListValue(handed, "killProcess"), std::to_string(::getpid()));
    EXPECT_FALSE(std::filesystem::exists(a.ready + ".activated")) << "without a record nothing is brought forward";
    EXPECT_TRUE(winsys::IsProcessAlive(first.pid));
    TouchFile(a.ready + ".quit");
}

// SetMainAppHandle makes this running process the owner, so pruning the records of ended processes
// does not remove this one. It has to go because its handle names no live window.
TEST(AppIsRun, StaleRecordWithoutMutexStartsAsOnlyInstance) {
    testkit::ScratchDir dir;
    RoleArgs a = NewArgs(dir, "stale");
    TOrvixShareMemory shm(a.folder, a.frame, a.block);
    ASSERT_TRUE(shm.SetMainAppHandle(0x7FFFFFF0));  // no such window
    TAppInstanceCheck check(shm, MakeEnv(a));
    EXPECT_FALSE(check.CheckAppIsRun(7, a.frame));
    EXPECT_EQ(shm.GetMainAppHandle(), 0u) << "the stale record was cleared";
}

TEST(AppIsRun, LeftoverOfThisUserWithoutWindowIsEnded) {
    LinkedRoles roles("left");
    if (roles.link.path.empty()) GTEST_SKIP() << "no hard link beside the test program";
    RoleArgs& a = roles.a;
    const ProgramLink& link = roles.link;
    Child leftover;
    leftover.pid = StartRole(link.path, "leftover", a);
    ASSERT_TRUE(WaitFile(a.ready));

    TOrvixShareMemory shm(a.folder, a.frame, a.block);
    TAppInstanceCheck check(shm, MakeEnv(a));
    // The child still holds the mutex at this point, so going on depends on the check noticing
    // that no window belongs to it.
    EXPECT_FALSE(check.CheckAppIsRun(7, a.frame)) << "the leftover is ended and this start goes on";
    EXPECT_FALSE(winsys::IsProcessAlive(leftover.pid));
}

// The mutex and the windows a start can see live in its runtime folder; a
// portal of another runtime folder is none of its instances and is never
// ended, neither as a leftover nor as a silent tool.
TEST(AppIsRun, PortalsOfAnotherRuntimeFolderAreNeverEnded) {
    struct Case {
        const char* name;
        const char* here;  // the role of the process in this runtime folder
        // Starts the process of the other runtime folder in silent mode, which makes it the silent
        // tool of the second case.
        bool elsewhereSilent;
        bool secondStart;   // what the check answers
        bool hereSurvives;
    };
    // In the first case the leftover here is ended and this start goes on; in the second the
    // client here lives and this start must end. The process elsewhere has to survive both.
    const Case cases[] = {
        {"leftover here, client elsewhere", "leftover", false, false, false},
        {"client here, silent tool elsewhere", "first-instance", true, true, true},
    };
    for (const auto& c : cases) {
        LinkedRoles roles("apart");
        if (roles.link.path.empty()) GTEST_SKIP() << "no hard link beside the test program";
        RoleArgs& a = roles.a;
        const ProgramLink& link = roles.link;
        const std::string elsewhereFolder = roles.dir.file("elsewhere-runtime");
        ASSERT_EQ(::mkdir(elsewhereFolder.c_str(), 0700), 0);
        // Program, installation folder, frame code and block name stay the same; apart from the
        // ready file, only the runtime folder separates the two processes.
        RoleArgs e = a;
        e.ready = roles.dir.file("ready-elsewhere");
        // Declared after the roles, so both children end before the link and the block are cleaned
        // up in each round.
        Child here, elsewhere;
        elsewhere.pid = StartRole(link.path, "leftover", e, elsewhereFolder, c.elsewhereSilent);
        ASSERT_TRUE(WaitFile(e.ready)) << c.name;
        here.pid = StartRole(link.path, c.here, a);
        ASSERT_TRUE(WaitFile(a.ready)) << c.name;

        TOrvixShareMemory shm(a.folder, a.frame, a.block);
        TAppInstanceCheck check(shm, MakeEnv(a));
        EXPECT_EQ(check.CheckAppIsRun(7, a.frame), c.secondStart) << c.name;
        EXPECT_EQ(winsys::IsProcessAlive(here.pid), c.hereSurvives) << c.name;
        EXPECT_TRUE(winsys::IsProcessAlive(elsewhere.pid)) << c.name;
        TouchFile(a.ready + ".quit");
        // The other runtime folder's block goes with the test too.
        winsys_test::EnvGuard env;
        // The real block name contains a hash of the runtime folder, so the variable must point
        // there before ShareMemBlockName can give the other block's name.
        env.Set("CORVANE_RUNTIME_DIR", elsewhereFolder);
        ::shm_unlink(winsys::SharedMemory::ObjectName(harrowport::ShareMemBlockName(a.block)).c_str());
    }
}

TEST(AppIsRun, OnlyOwnOtherProcessesAreEnded) {
    EXPECT_FALSE(TerminateOwnUserProcess(winsys::CurrentProcessId()));
    EXPECT_FALSE(TerminateOwnUserProcess(0));
    struct stat st{};
    // Process 1 is tried only when it belongs to somebody else; run as root, or in a container
    // where this user owns it, the test leaves it alone.
    if (::stat("/proc/1", &st) == 0 && st.st_uid != ::getuid()) {
        EXPECT_FALSE(TerminateOwnUserProcess(1)) << "another user's process";
    }
}

TEST(AppIsRun, SilentToolAndClientCloseEachOtherOnlyWhenConfirmed) {
    struct Case {
        const char* name;
        bool thisSilent, otherSilent, otherWindow;
        int answer;
        // What each case expects: the method's answer, whether the host-handle form was closed,
        // whether the user was asked, and whether the other window received WM_CLOSE.
        bool result, closedHost, asked, otherClosed;
    };
    // The question comes only when exactly one side is silent and the other has a window. Answer 2
    // gives false and closes the host-handle form; answer 1 gives true, and the other window is
    // told to close only when that one is the silent tool.
    const Case cases[] = {
        {"both clients", false, false, true, 1, true, false, false, false},
        {"tool starts, client declines", true, false, true, 2, false, true, true, false},
        {"tool starts, client confirms", true, false, true, 1, true, false, true, false},
        {"client starts, tool declines", false, true, true, 2, false, true, true, false},
        {"client starts, tool confirms", false, true, true, 1, true, false, true, true},
        {"client starts, tool has no window", false, true, false, 2, true, false, false, false},
    };
    for (const auto& c : cases) {
        bool closedHost = false, asked = false, otherClosed = false;
        TAppIsRunEnv env;
        env.Confirm = [&](const std::string&) {
            asked = true;
            return c.answer;
        };
        env.CloseHostHandleForm = [&] { closedHost = true; };
        auto proc = [&](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM) -> winsys::LRESULT {
            if (msg == winsys::WM_CLOSE) otherClosed = true;
            return 0;
        };
        const winsys::HWND other = c.otherWindow ? winsys::CreateWindowHandle("TOtherTool", "", proc) : 0;
        TOrvixShareMemory shm("/confirm/", "A01", "ORVIXMAP-TEST-confirm-" + std::to_string(::getpid()));
        TAppInstanceCheck check(shm, env);
        bool alreadyClosed = false;
        // Process id 0 names no process to end, so only the window and the callbacks show what the
        // method did.
        EXPECT_EQ(check.ConfirmCloseOther(alreadyClosed, 0, other, c.otherSilent, c.thisSilent), c.result) << c.name;
        // Delivers messages still waiting for the window of this process, so that a WM_CLOSE is
        // counted before the expectations are read.
        winsys::PumpMessages();
        EXPECT_EQ(closedHost, c.closedHost) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(otherClosed, c.otherClosed) << c.name;
        // The window procedure refers to variables of this round, so the window must go before
        // they do.
        if (other) winsys::DestroyWindowHandle(other);
    }
}
