// Stored paths, drive roots, atomic writes and their temporaries, module
// loading, logging and the exit routine.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/temp_files.h"
#include "platform/winsys/tests/env_guard.h"

using namespace winsys;

TEST(Paths, StoredPathsMatchLetterCaseOnDisk) {
    testkit::ScratchDir dir;
    dir.write("AppComs/Main/UserConfig.ini", "x");
    std::string stored = dir.str() + "\\appcoms\\MAIN\\userconfig.INI";
    EXPECT_EQ(ToNativePath(stored), dir.str() + "/AppComs/Main/UserConfig.ini");
    EXPECT_TRUE(FileExists(stored));
    EXPECT_EQ(ToNativePath(dir.str() + "\\AppComs\\New\\x.ini"), dir.str() + "/AppComs/New/x.ini");
}

// A whole file comes back byte for byte at any length, an empty one as
// empty, a file the system gives no length (under /proc) to its end, and a
// missing one as a failure that leaves the text as it was.
TEST(Paths, ReadFileBytesReadsWholeFiles) {
    testkit::ScratchDir dir;
    for (size_t size : {size_t(0), size_t(1), size_t(16383), size_t(16384), size_t(100000)}) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        const std::string name = "f" + std::to_string(size);
        dir.write(name, bytes);
        std::string read = "old";
        ASSERT_TRUE(ReadFileBytes(dir.str() + "/" + name, read)) << size;
        EXPECT_EQ(read, bytes) << size;
    }
    std::string status;
    ASSERT_TRUE(ReadFileBytes("/proc/self/status", status));
    EXPECT_NE(status.find("Pid:"), std::string::npos);
    std::string kept = "kept";
    EXPECT_FALSE(ReadFileBytes(dir.str() + "/none", kept));
    EXPECT_EQ(kept, "kept");
}

TEST(Paths, DriveLettersMapToDriveRoots) {
    testkit::ScratchDir dir;
    setenv("CORVANE_DRIVE_C", dir.str().c_str(), 1);
    EXPECT_EQ(ToNativePath("C:\\Corvane\\common\\proxy.ini"), dir.str() + "/Corvane/common/proxy.ini");
    EXPECT_EQ(ToNativePath("\\Corvane\\common\\proxy.ini"), dir.str() + "/Corvane/common/proxy.ini");
    unsetenv("CORVANE_DRIVE_C");
}

TEST(Paths, InsideCheckRefusesEscapes) {
    testkit::ScratchDir dir;
    dir.write("in/a.txt", "x");
    EXPECT_TRUE(IsPathInside(dir.str() + "/in", "a.txt"));
    EXPECT_TRUE(IsPathInside(dir.str() + "/in", dir.str() + "/in/sub/b.txt"));
    EXPECT_FALSE(IsPathInside(dir.str() + "/in", "../a.txt"));
    EXPECT_FALSE(IsPathInside(dir.str() + "/in", "/etc/passwd"));
}

TEST(Paths, AtomicWriteReplacesTheFileAndKeepsItsPermissions) {
    testkit::ScratchDir dir;
    auto modeOf = [](const std::string& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    };
    const std::string secret = dir.write("secret.ini", "old");
    ::chmod(secret.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomic(secret, std::string("new\0bytes", 9)));
    EXPECT_EQ(testkit::ScratchDir::read(secret), std::string("new\0bytes", 9));
    EXPECT_EQ(modeOf(secret), 0600u) << "a private file stays private";
    const std::string shared = dir.write("shared.ini", "old");
    ::chmod(shared.c_str(), 0644);
    ASSERT_TRUE(WriteFileAtomic(shared, ""));
    EXPECT_EQ(testkit::ScratchDir::read(shared), "");
    EXPECT_EQ(modeOf(shared), 0644u);
    // A new file; no temporary file is left beside any of them.
    ASSERT_TRUE(WriteFileAtomic(dir.file("fresh.ini"), "x"));
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("fresh.ini")), "x");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 3);
    // A folder that does not exist: false, nothing made.
    EXPECT_FALSE(WriteFileAtomic(dir.file("missing/x.ini"), "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

namespace {

mode_t ModeOf(const std::string& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// The id of a process that has ended (and been reaped).
pid_t EndedProcessId() {
    pid_t pid = ::fork();
    if (pid == 0) std::_Exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

}  // namespace

TEST(Paths, AtomicWriteDoesNotTakeThePermissionsOfAPlantedFile) {
    testkit::ScratchDir dir;
    // Writable by others: anyone could have put it there.
    const std::string open = dir.write("open.ini", "planted");
    ::chmod(open.c_str(), 0666);
    ASSERT_TRUE(WriteFileAtomic(open, "secret"));
    EXPECT_EQ(ModeOf(open), 0600u);
    // A link: replaced by a private file of its own, the linked file untouched.
    const std::string target = dir.write("target.ini", "theirs");
    ::chmod(target.c_str(), 0644);
    const std::string link = dir.file("link.ini");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomic(link, "secret"));
    EXPECT_EQ(ModeOf(link), 0600u);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(link)));
    EXPECT_EQ(testkit::ScratchDir::read(target), "theirs");
    // Another user's file (only the superuser can give one away here).
    if (::getuid() == 0) {
        const std::string foreign = dir.write("foreign.ini", "planted");
        ::chmod(foreign.c_str(), 0644);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        ASSERT_TRUE(WriteFileAtomic(foreign, "secret"));
        EXPECT_EQ(ModeOf(foreign), 0600u);
    }
}

TEST(Paths, TemporariesOfEndedWritersAreRemovedWhenTheFolderIsFirstWritten) {
    testkit::ScratchDir dir;
    const std::string stale = dir.write(std::string(kTempFilePrefix) + std::to_string(EndedProcessId()) + ".1.7", "plain");
    // A writer that still runs keeps its temporary, and other names stay.
    const std::string running = dir.write(std::string(kTempFilePrefix) + "1.1.7", "in progress");
    const std::string other = dir.write("data.ini.tmp" + std::to_string(EndedProcessId()) + "_1", "not ours");
    ASSERT_TRUE(WriteFileAtomic(dir.file("x.ini"), "x"));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(other));
    // The writer's own temporary is gone as well.
    int ours = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind(kTempFilePrefix, 0) == 0) ++ours;
    EXPECT_EQ(ours, 1);
    // Called at a start for another folder: counts what it removed.
    testkit::ScratchDir second;
    second.write(std::string(kTempFilePrefix) + std::to_string(EndedProcessId()) + ".2.9", "plain");
    EXPECT_EQ(RemoveStaleTemporaries(second.str()), 1u);
    EXPECT_EQ(RemoveStaleTemporaries(second.str()), 0u);
}

TEST(Paths, WriterKilledMidWriteLeavesOnlyAPrivateTemporaryThatTheNextWriteRemoves) {
    testkit::ScratchDir dir;
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // Nothing masks the permissions, and the file-size limit kills the
        // writer (SIGXFSZ) in the middle of writing the new file.
        ::umask(0);
        rlimit none{0, 0}, tiny{16, 16};
        ::setrlimit(RLIMIT_CORE, &none);
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        WriteFileAtomic(dir.file("plain.txt"), std::string(4096, 'p'));
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().string());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(ModeOf(left[0]), 0600u) << "the half-written text was readable by others";
    // This process's first write in the folder clears the killed writer's leftover.
    ASSERT_TRUE(WriteFileAtomic(dir.file("other.txt"), "x"));
    EXPECT_FALSE(std::filesystem::exists(left[0]));
}

TEST(Paths, DriveRootsWithoutHomeUseOnlyACheckedPrivateFolder) {
    testkit::ScratchDir dir;
    winsys_test::EnvGuard env;
    env.Clear("HOME");
    env.Clear("CORVANE_DRIVE_C");
    env.Clear("XDG_RUNTIME_DIR");
    // A pre-made folder of the wrong mode, and a link planted in its place.
    const std::string wrongMode = dir.file("wrong");
    ASSERT_EQ(::mkdir(wrongMode.c_str(), 0755), 0);
    ::chmod(wrongMode.c_str(), 0755);
    const std::string privateDir = dir.file("private");
    ASSERT_EQ(::mkdir(privateDir.c_str(), 0700), 0);
    const std::string link = dir.file("link");
    ASSERT_EQ(::symlink(privateDir.c_str(), link.c_str()), 0);
    for (const std::string& runtime : {wrongMode, link}) {
        env.Set("CORVANE_RUNTIME_DIR", runtime);
        const std::string native = ToNativePath("C:\\Corvane\\common\\proxy.ini");
        EXPECT_FALSE(ForceDirectories("C:\\Corvane\\common")) << runtime;
        EXPECT_FALSE(WriteFileAtomic(native, "x")) << runtime << " -> " << native;
        EXPECT_EQ(native.rfind("/tmp/", 0), std::string::npos) << native;
    }
    EXPECT_TRUE(std::filesystem::is_empty(privateDir));
    EXPECT_TRUE(std::filesystem::is_empty(wrongMode));
    // A checked private folder is used.
    const std::string good = dir.file("good");
    env.Set("CORVANE_RUNTIME_DIR", good);
    const std::string native = ToNativePath("C:\\Corvane\\proxy.ini");
    EXPECT_EQ(native, good + "/drive_c/Corvane/proxy.ini");
    ASSERT_TRUE(ForceDirectories("C:\\Corvane"));
    EXPECT_TRUE(WriteFileAtomic(native, "x"));
}

TEST(Module, MissingFileAndExportAreClearErrors) {
    std::string err;
    EXPECT_EQ(LoadModule("NoSuchModule.dll", &err), nullptr);
    EXPECT_NE(err.find("NoSuchModule.dll"), std::string::npos);
    ModuleHandle self = ProgramModule();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetExport(self, "NoSuchExport_123"), nullptr);
}

TEST(Log, MonthlyFileWithMethodLines) {
    testkit::ScratchDir dir;
    SetLogFolder(dir.str());
    SetLogName("UnitTest");
    { MethodLog m("TFoo", "Bar"); m.Fail("boom"); }
    std::string text = testkit::ScratchDir::read(LogFilePath("UnitTest"));
    EXPECT_NE(text.find("Enter TFoo.Bar"), std::string::npos);
    EXPECT_NE(text.find("[TFoo.Bar]boom"), std::string::npos);
    EXPECT_NE(text.find("Leave TFoo.Bar"), std::string::npos);
    SetLogFolder("");
}

// Logs may carry what only the user should read: a new log file is 0600 and
// the folders made for it 0700, whatever the file-creation mask allows.
TEST(Log, NewFilesAndFoldersAreTheUsersAlone) {
    testkit::ScratchDir dir;
    const mode_t oldMask = ::umask(022);
    SetLogFolder(dir.str() + "/Log/Month");
    LogLineTo("Private", LogLevel::Info, "line");
    ::umask(oldMask);
    const std::string file = LogFilePath("Private");
    SetLogFolder("");
    ASSERT_NE(testkit::ScratchDir::read(file).find("line"), std::string::npos);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(dir.str() + "/Log"), 0700u);
    EXPECT_EQ(ModeOf(dir.str() + "/Log/Month"), 0700u);
}

// The log keeps its file open between lines: each line must still land in
// the file the log's name points at after the file or folder went away, was
// replaced, or the folder changed.
TEST(Log, LineLandsInNamedFileAfterFileOrFolderChanges) {
    namespace fs = std::filesystem;
    testkit::ScratchDir dir, other;
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> change;
        bool otherFolder;
    };
    const std::vector<Case> cases = {
        {"file removed", [](const std::string& f) { fs::remove(f); }, false},
        {"folder removed", [&](const std::string&) { fs::remove_all(dir.str()); }, false},
        {"file replaced", [](const std::string& f) {
             std::ofstream(f + ".new") << "fresh\n";
             fs::rename(f + ".new", f);
         }, false},
        {"folder changed", [&](const std::string&) { SetLogFolder(other.str()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLogFolder(dir.str());
        LogLineTo("CacheCheck", LogLevel::Info, "before");
        const std::string before = LogFilePath("CacheCheck");
        ASSERT_NE(testkit::ScratchDir::read(before).find("before"), std::string::npos);
        c.change(before);
        LogLineTo("CacheCheck", LogLevel::Info, std::string("after ") + c.name);
        const std::string after = LogFilePath("CacheCheck");
        EXPECT_EQ(after != before, c.otherFolder);
        EXPECT_NE(testkit::ScratchDir::read(after).find(std::string("after ") + c.name), std::string::npos);
        fs::remove_all(other.str());
    }
    SetLogFolder("");
}

TEST(ProcessExit, HookReplacesTermination) {
    int seen = -1;
    auto old = SetExitHook([&](int c) { seen = c; });
    TerminateOwnProcess(3);
    EXPECT_EQ(seen, 3);
    SetExitHook(old);
}
