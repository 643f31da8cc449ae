// Tests of the shared block and its record keeper: the 0600 block, the
// zero-terminated text that must fit with its zero, GBK records without a
// password, the one-time login token and its lifetime, writers and readers
// serialised by the lock, and the records of ended processes taken out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/winsys/process.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/shared_memory.h"
#include "platform/winsys/tests/env_guard.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/shell/instance/orvix_share_memory.h"

using namespace harrowport;

namespace {

// A block name of this test process only, so parallel tests never meet.
std::string TestBlockName(const std::string& tag) {
    return std::string("ORVIXMAP-TEST-") + tag + "-" + std::to_string(::getpid());
}

TEST(ShareMemStream, BlockIsPrivateToTheUser) {
    TShareMemStream s(TestBlockName("mode"), 10240);
    ASSERT_TRUE(s.Mapped()) << s.LastError();
    struct stat st{};
    const std::string object = "/dev/shm" + winsys::SharedMemory::ObjectName(ShareMemBlockName(TestBlockName("mode")));
    ASSERT_EQ(::stat(object.c_str(), &st), 0) << object;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(ShareMemStream, TextMustFitWithItsTerminatingZero) {
    struct Case {
        size_t length;
        bool fits;
    };
    const Case cases[] = {{0, true}, {1, true}, {10239, true}, {10240, false}, {10241, false}};
    for (const auto& c : cases) {
        TShareMemStream s(TestBlockName("fit"), 10240);
        ASSERT_TRUE(s.Mapped());
        s.WriteString("previous");
        s.Seek(0, TShareMemStream::soBeginning);
        const std::string text(c.length, 'x');
        if (c.fits) {
            EXPECT_NO_THROW(s.WriteString(text)) << c.length;
        } else {
            EXPECT_THROW(s.WriteString(text), EShareMemRange) << c.length;
        }
        std::string back;
        ASSERT_TRUE(s.ReadAllText(back));
        EXPECT_EQ(back, c.fits ? text : std::string("previous")) << c.length;
    }
}

TEST(ShareMemStream, SeekAndReadFollowTheStreamRules) {
    TShareMemStream s(TestBlockName("seek"), 64);
    ASSERT_TRUE(s.Mapped());
    s.WriteString("abcdef");
    EXPECT_EQ(s.Seek(-1, TShareMemStream::soBeginning), -1);
    EXPECT_EQ(s.Seek(2, TShareMemStream::soBeginning), 2);
    EXPECT_EQ(s.Seek(-3, TShareMemStream::soCurrent), -1);
    EXPECT_EQ(s.Seek(1, TShareMemStream::soCurrent), 3);
    EXPECT_EQ(s.Seek(0, TShareMemStream::soEnd), 5);  // size 6, minus 0, minus 1
    EXPECT_EQ(s.Seek(7, TShareMemStream::soEnd), -1);
    EXPECT_EQ(s.IndexOfByte('d', 0), 3);
    EXPECT_EQ(s.IndexOfByte('d', 4), -1);
    EXPECT_EQ(s.IndexOfByte('a', 64), -1);
    s.Seek(1, TShareMemStream::soBeginning);
    char buf[3] = {};
    EXPECT_EQ(s.Read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "bcd");
    s.Seek(62, TShareMemStream::soBeginning);
    EXPECT_EQ(s.Read(buf, 3), 2) << "reading is bounded by the capacity";
    // A write at a later position appends without clearing the block.
    s.Seek(6, TShareMemStream::soBeginning);
    s.WriteString("gh");
    std::string all;
    s.ReadAllText(all);
    EXPECT_EQ(all, "abcdefgh");
}

TEST(ShareMemStream, SecondOpenSeesTheTextAndSize) {
    TShareMemStream a(TestBlockName("two"), 128);
    a.WriteString("A=1;");
    TShareMemStream b(TestBlockName("two"), 128);
    EXPECT_TRUE(b.AlreadyExisted());
    EXPECT_EQ(b.Size(), 4);
    std::string t;
    b.ReadAllText(t);
    EXPECT_EQ(t, "A=1;");
}

// The block is shared by the processes that lock it alike (one runtime
// folder): a program of another runtime folder, whose lock is another file,
// has a block of its own instead of writing over records it cannot lock.
TEST(ShareMemStream, AnotherRuntimeFolderHasABlockOfItsOwn) {
    char first[] = "/tmp/corvane-rt-a-XXXXXX";
    char second[] = "/tmp/corvane-rt-b-XXXXXX";
    ASSERT_TRUE(::mkdtemp(first) && ::mkdtemp(second));
    winsys_test::EnvGuard env;
    auto openIn = [&env](const char* folder) {
        env.Set("CORVANE_RUNTIME_DIR", folder);
        return std::make_unique<TShareMemStream>(TestBlockName("scoped"), 128);
    };
    auto a = openIn(first);
    a->WriteString("A=1;");
    auto sameFolder = openIn(first);
    auto otherFolder = openIn(second);
    std::string t;
    EXPECT_TRUE(sameFolder->AlreadyExisted());
    sameFolder->ReadAllText(t);
    EXPECT_EQ(t, "A=1;");
    EXPECT_FALSE(otherFolder->AlreadyExisted());
    otherFolder->ReadAllText(t);
    EXPECT_EQ(t, "");
    for (const char* folder : {first, second}) std::filesystem::remove_all(folder);
}

TEST(OrvixShareMemory, LoginRecordIsGbkWithoutPassword) {
    const std::string name = TestBlockName("login");
    TOrvixShareMemory shm("/opt/软件/", "A01", name);
    TLoginRecordInfo info;
    info.User = "张三";
    info.Nsrsbh = "91110000X";
    info.AppHandle = 65537;
    ASSERT_TRUE(shm.WriteLoginRecord(info));

    std::string raw;
    ASSERT_TRUE(shm.Stream().ReadAllText(raw));
    EXPECT_NE(raw.find(winsys::Utf8ToGbk("/opt/软件/_A01")), std::string::npos) << "key stored as GBK";
    EXPECT_NE(raw.find(winsys::Utf8ToGbk("张三")), std::string::npos) << "operator stored as GBK";
    const std::string record = shm.GetCurMapRecord();
    EXPECT_EQ(portal::GetParamListValue(record, "User"), "张三");
    EXPECT_EQ(portal::GetParamListValue(record, "nsrsbh"), "91110000X");
    EXPECT_EQ(portal::GetParamListValue(record, "Framecode"), "A01");
    EXPECT_EQ(shm.GetMainAppHandle(), 65537u);
    EXPECT_EQ(portal::PosText("Password", winsys::GbkToUtf8(raw)), 0) << "no password key at all";
    EXPECT_EQ(portal::PosText("PWD", winsys::GbkToUtf8(raw)), 0);
    EXPECT_TRUE(shm.RemoveOwnRecord());
}

TEST(OrvixShareMemory, OtherFrameLoginTokenIsUsedOnce) {
    const std::string name = TestBlockName("token");
    const std::string folder = "/opt/inst" + std::to_string(::getpid()) + "/";
    TOrvixShareMemory a01(folder, "A01", name);
    TOrvixShareMemory a02(folder, "A02", name);
    std::string user;
    EXPECT_FALSE(a02.TakeOtherFrameLogin(user)) << "no record yet";
    TLoginRecordInfo info;
    info.User = "0001";
    ASSERT_TRUE(a01.WriteLoginRecord(info));
    const std::string tokenFile =
        winsys::RuntimeFolder() + "/logintoken-" + winsys::EscapeObjectName(a01.GetCurMapKey());
    struct stat st{};
    ASSERT_EQ(::stat(tokenFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_TRUE(a02.TakeOtherFrameLogin(user));
    EXPECT_EQ(user, "0001");
    EXPECT_FALSE(a02.TakeOtherFrameLogin(user)) << "a token is used up";
    EXPECT_NE(::stat(tokenFile.c_str(), &st), 0);

    // A record token without its twin file (someone wrote the block) is refused.
    ASSERT_TRUE(a01.WriteLoginRecord(info));
    ::unlink(tokenFile.c_str());
    EXPECT_FALSE(a02.TakeOtherFrameLogin(user));
}

std::string TokenFileOf(const TOrvixShareMemory& shm) {
    return winsys::RuntimeFolder() + "/logintoken-" + winsys::EscapeObjectName(shm.GetCurMapKey());
}

bool Exists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

// A process id that no longer runs: a child that has ended.
winsys::ProcessId EndedProcessId() {
    const winsys::ProcessId pid = winsys::StartProcess("/bin/true", {});
    winsys::WaitProcess(pid, 5000);
    return pid;
}

TEST(OrvixShareMemory, LoginTokenOlderThanItsLifetimeIsRefused) {
    const std::string name = TestBlockName("aged");
    const std::string folder = "/opt/aged" + std::to_string(::getpid()) + "/";
    TOrvixShareMemory a01(folder, "A01", name);
    TOrvixShareMemory a02(folder, "A02", name);
    struct Case {
        int64_t age;
        bool taken;
    } cases[] = {{0, true}, {kLoginTokenLifetimeSeconds - 60, true}, {kLoginTokenLifetimeSeconds + 1, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(a01.WriteLoginRecord({"0001", "91110000X", 1}));
        const timespec times[2] = {{std::time(nullptr) - c.age, 0}, {std::time(nullptr) - c.age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, TokenFileOf(a01).c_str(), times, 0), 0);
        std::string user;
        EXPECT_EQ(a02.TakeOtherFrameLogin(user), c.taken) << c.age;
        EXPECT_FALSE(Exists(TokenFileOf(a01))) << "used up either way, age " << c.age;
    }
}

// Records of ended runs (a reused process id has another start) go with
// their token files; the records of running processes stay.
TEST(OrvixShareMemory, RecordsOfEndedProcessesArePruned) {
    const std::string name = TestBlockName("prune");
    const std::string base = "/opt/prune" + std::to_string(::getpid());
    TOrvixShareMemory live(base + "-live/", "A01", name);
    TOrvixShareMemory ended(base + "-ended/", "A01", name);
    TOrvixShareMemory reused(base + "-reused/", "A01", name);
    TOrvixShareMemory ownerless(base + "-ownerless/", "A01", name);
    ASSERT_TRUE(live.WriteLoginRecord({"live", "1", 11}));
    ASSERT_TRUE(ended.WriteLoginRecord({"ended", "2", 22}));
    ASSERT_TRUE(ended.SetOrvixShareMapParam("Pid", std::to_string(EndedProcessId())));
    ASSERT_TRUE(reused.SetMainAppHandle(33));
    ASSERT_TRUE(reused.SetOrvixShareMapParam("PidStart", "1"));
    ASSERT_TRUE(ownerless.SetOrvixShareMapParam("MainAppHandle_A01", "44"));
    ASSERT_TRUE(Exists(TokenFileOf(ended)));

    EXPECT_EQ(live.PruneEndedRecords(), 3);
    EXPECT_EQ(portal::GetParamListValue(live.GetCurMapRecord(), "User"), "live");
    EXPECT_TRUE(Exists(TokenFileOf(live)));
    for (TOrvixShareMemory* gone : {&ended, &reused, &ownerless}) {
        EXPECT_EQ(gone->GetCurMapRecord(), "") << gone->GetCurMapKey();
        EXPECT_EQ(gone->GetMainAppHandle(), 0u) << gone->GetCurMapKey();
    }
    EXPECT_FALSE(Exists(TokenFileOf(ended)));
    std::string whole;
    live.Stream().ReadAllText(whole);
    EXPECT_EQ(portal::GetParamListCount(whole), 1) << whole;
    EXPECT_EQ(live.PruneEndedRecords(), 0);
    ASSERT_TRUE(live.RemoveOwnRecord());
}

// At shut-down a process takes out its own record and token file, never
// another instance's record of the same installation and frame code.
TEST(OrvixShareMemory, ShutDownRemovesOnlyTheOwnRecordAndToken) {
    const std::string name = TestBlockName("own");
    const std::string folder = "/opt/own" + std::to_string(::getpid()) + "/";
    TOrvixShareMemory a01(folder, "A01", name);
    TOrvixShareMemory a02(folder, "A02", name);
    ASSERT_TRUE(a01.WriteLoginRecord({"0001", "1", 1}));
    ASSERT_TRUE(a02.WriteLoginRecord({"0002", "2", 2}));
    ASSERT_TRUE(a01.RemoveOwnRecord());
    EXPECT_EQ(a01.GetCurMapRecord(), "");
    EXPECT_FALSE(Exists(TokenFileOf(a01)));
    EXPECT_EQ(portal::GetParamListValue(a02.GetCurMapRecord(), "User"), "0002");
    EXPECT_TRUE(Exists(TokenFileOf(a02)));

    // A record another running process owns stays.
    winsys::ProcessId other = winsys::StartProcess("/bin/sleep", {"30"});
    ASSERT_GT(other, 0);
    ASSERT_TRUE(a02.SetOrvixShareMapParam("Pid", std::to_string(other)));
    ASSERT_TRUE(a02.SetOrvixShareMapParam("PidStart", std::to_string(winsys::ProcessStartTicks(other))));
    EXPECT_FALSE(a02.RemoveOwnRecord());
    EXPECT_EQ(portal::GetParamListValue(a02.GetCurMapRecord(), "User"), "0002");
    EXPECT_TRUE(Exists(TokenFileOf(a02)));
    winsys::KillProcess(other);
    winsys::WaitProcess(other, 5000);
    EXPECT_EQ(a02.PruneEndedRecords(), 1);
    EXPECT_FALSE(Exists(TokenFileOf(a02)));
}

// A writer clears the block before it writes the whole text: a reader that
// did not wait for the lock would see an empty or half-written text.
TEST(OrvixShareMemory, ReadersWaitForTheWriterToFinish) {
    const std::string name = TestBlockName("reader");
    TOrvixShareMemory writer("/reader/", "A01", name);
    ASSERT_TRUE(writer.SetOrvixShareMapParam("User", "0001"));
    std::string whole;
    writer.Stream().ReadAllText(whole);
    auto lock = std::make_unique<TShareMemStream::TLock>(writer.Stream());
    ASSERT_TRUE(lock->Held());
    writer.Stream().Seek(0, TShareMemStream::soBeginning);
    writer.Stream().WriteString("");  // the writer has only cleared the block so far
    std::string seen = "not read";
    std::thread reader([&] {
        TOrvixShareMemory other("/reader/", "A01", name);
        seen = portal::GetParamListValue(other.GetCurMapRecord(), "User");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    writer.Stream().Seek(0, TShareMemStream::soBeginning);
    writer.Stream().WriteString(whole);
    lock.reset();
    reader.join();
    EXPECT_EQ(seen, "0001");
}

TEST(OrvixShareMemory, ConcurrentWritersKeepEachOthersChanges) {
    const std::string name = TestBlockName("race");
    TOrvixShareMemory holder("/holder/", "A01", name);  // keeps the block's name while writers come and go
    constexpr int kWriters = 4, kKeys = 100;
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            // Each writer has its own mapping and lock descriptor, as separate
            // processes do, and adds keys of its own: a lost update loses a key.
            TOrvixShareMemory shm("/w" + std::to_string(w) + "/", "A01", name);
            for (int i = 0; i < kKeys; ++i) shm.SetOrvixShareMapParam("k" + std::to_string(i), "1");
        });
    }
    for (auto& t : threads) t.join();
    for (int w = 0; w < kWriters; ++w) {
        TOrvixShareMemory shm("/w" + std::to_string(w) + "/", "A01", name);
        const std::string record = shm.GetCurMapRecord();
        EXPECT_EQ(portal::GetParamListCount(record), kKeys) << "writer " << w;
    }
}

TEST(OrvixShareMemory, TextThatDoesNotFitIsRefusedAndOldTextKept) {
    const std::string name = TestBlockName("big");
    TOrvixShareMemory shm("/big/", "A01", name);
    ASSERT_TRUE(shm.SetOrvixShareMapParam("k", "small"));
    EXPECT_FALSE(shm.SetOrvixShareMapParam("k", std::string(10300, 'y')));
    EXPECT_EQ(shm.GetOrvixShareMapParam("k"), "small");
}

}  // namespace
