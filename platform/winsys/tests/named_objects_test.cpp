// Tests of the named mutex, event and shared memory: "already exists" for
// single-instance checks, ownership between handles and processes, release
// when the owner dies, an event's signal seen by every handle while one is
// open, private shared memory seen by every opener.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>

#include <cstring>
#include <thread>

#include "platform/testkit/scratch.h"
#include "platform/winsys/named_event.h"
#include "platform/winsys/named_mutex.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/shared_memory.h"
#include "platform/winsys/tests/child_process_util.h"

using winsys::NamedMutex;
using winsys::SharedMemory;

namespace {

// Opens several handles to one name, from this process, a second thread or a started child, and
// checks what each sees of a mutex, an event or a shared memory block. The existed output of
// Create tells the first maker from a later one. Handles close when they are reset or leave their
// scope, and the order of closing matters: a mutex or event lasts while a handle is open, whereas
// a shared block's name goes with its creator. The runtime folder is a scratch one for each test.
class NamedObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("CORVANE_RUNTIME_DIR", scratch_.file("rt").c_str(), 1); }
    void TearDown() override { ::unsetenv("CORVANE_RUNTIME_DIR"); }
    // Used for the shared memory names above all: those belong to the whole system, not to the
    // scratch folder, so runs side by side could otherwise meet in one block.
    std::string Unique(const std::string& base) const {
        return base + "_" + std::to_string(::getpid()) + "_" + scratch_.path().filename().string();
    }
    testkit::ScratchDir scratch_;
};

TEST_F(NamedObjectsTest, ObjectNamesAreEscapedAndCaseKept) {
    EXPECT_EQ(winsys::EscapeObjectName("Global\\Harrowport_1.0"), "Global%5CHarrowport_1.0");
    // The leading dot and the slash are escaped and the second dot is not; that is enough to keep
    // this name from climbing out of a folder.
    EXPECT_EQ(winsys::EscapeObjectName("../x"), "%2E.%2Fx");
    EXPECT_NE(winsys::EscapeObjectName("abc"), winsys::EscapeObjectName("ABC"));
}

TEST_F(NamedObjectsTest, ALongNameStillNamesItsOwnObject) {
    // A login window's mutex: the application, two classes and a long caption.
    std::string caption;
    // The character takes three bytes in UTF-8, so the caption is 120 bytes, and would be 360 with
    // each byte written as %XX.
    for (int i = 0; i < 40; ++i) caption += "登";
    const std::string a = "M_记账_TfrmLogin_TEdit_" + caption, b = a + "录";
    EXPECT_LE(winsys::EscapeObjectName(a).size(), 160u);
    // The two names differ only in their last character, which a name simply cut at the bound
    // could lose.
    EXPECT_NE(winsys::EscapeObjectName(a), winsys::EscapeObjectName(b));
    EXPECT_EQ(winsys::EscapeObjectName(a), winsys::EscapeObjectName(a));
    // Set to the opposite of what is expected, so that Create has to write it for the check to
    // pass.
    bool existed = true;
    auto first = NamedMutex::Create(Unique(a), false, &existed);
    ASSERT_TRUE(first);
    EXPECT_FALSE(existed);
    auto again = NamedMutex::Create(Unique(a), false, &existed);
    ASSERT_TRUE(again);
    EXPECT_TRUE(existed);
    auto other = NamedMutex::Create(Unique(b), false, &existed);
    ASSERT_TRUE(other);
    EXPECT_FALSE(existed);
}

TEST_F(NamedObjectsTest, SecondCreateReportsAlreadyExistsUntilAllHandlesClose) {
    const std::string name = "Global\\Instance";
    bool existed = true;
    auto first = NamedMutex::Create(name, false, &existed);
    ASSERT_TRUE(first);
    EXPECT_FALSE(existed);
    auto second = NamedMutex::Create(name, false, &existed);
    ASSERT_TRUE(second);
    EXPECT_TRUE(existed);
    // The handle opened here closes at the end of the statement, so it does not keep the name
    // alive for the check after the resets.
    EXPECT_TRUE(NamedMutex::Open(name));
    first.reset();
    second.reset();
    EXPECT_FALSE(NamedMutex::Open(name));
    auto third = NamedMutex::Create(name, false, &existed);
    EXPECT_FALSE(existed);
}

TEST_F(NamedObjectsTest, OwnershipIsExclusiveBetweenHandlesAndRecursiveInOneThread) {
    auto a = NamedMutex::Create("M", true, nullptr);
    auto b = NamedMutex::Open("M");
    ASSERT_TRUE(a && b);
    // Create already took the mutex for a, so two releases are needed before b can have it.
    EXPECT_EQ(a->Wait(0), NamedMutex::WaitResult::Acquired);  // second level
    // Same thread, other handle: b has to wait, so ownership goes by handle as well as by thread.
    EXPECT_EQ(b->Wait(20), NamedMutex::WaitResult::Timeout);
    EXPECT_TRUE(a->Release());
    EXPECT_EQ(b->Wait(0), NamedMutex::WaitResult::Timeout);  // one level still held
    EXPECT_TRUE(a->Release());
    EXPECT_FALSE(a->Release());
    EXPECT_EQ(b->Wait(0), NamedMutex::WaitResult::Acquired);
    // Another thread of the owning handle is not the owner.
    std::thread t([&] {
        EXPECT_EQ(b->Wait(10), NamedMutex::WaitResult::Timeout);
        EXPECT_FALSE(b->Release());
    });
    // Joined before the release below, so the mutex is held by this thread for as long as the
    // other one tries it.
    t.join();
    EXPECT_TRUE(b->Release());
}

TEST_F(NamedObjectsTest, OwnershipIsGivenUpWhenTheOwningProcessDies) {
    const std::string ready = scratch_.file("ready");
    winsys_test::ChildGuard child;
    child.pid = winsys_test::StartRole("mutex-owner", ready + "|Owned");
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(winsys_test::WaitForFile(ready));
    // The text says that the child got the mutex, not merely that it started.
    ASSERT_EQ(testkit::ScratchDir::read(ready), "owned");

    bool existed = false;
    auto m = NamedMutex::Create("Owned", false, &existed);
    ASSERT_TRUE(m);
    EXPECT_TRUE(existed);
    // Shows that the child holds the mutex before it is killed; without this, acquiring it
    // afterwards would prove nothing.
    EXPECT_EQ(m->Wait(0), NamedMutex::WaitResult::Timeout);
    winsys::KillProcess(child.pid);
    EXPECT_EQ(winsys::WaitProcess(child.pid, 5000), winsys::WaitStatus::Exited);
    // Once the child has been waited for, its id may go to another process, so the guard must not
    // keep it.
    child.pid = -1;
    EXPECT_EQ(m->Wait(2000), NamedMutex::WaitResult::Acquired);
    EXPECT_TRUE(m->Release());
}

TEST_F(NamedObjectsTest, AnEventSetThroughOneHandleIsSeenByTheOthersWhileOneIsOpen) {
    const std::string name = "KVPX30_SafeExit";
    EXPECT_FALSE(winsys::NamedEvent::Open(name)) << "no handle open yet";
    bool existed = true;
    auto waiter = winsys::NamedEvent::Create(name, false, &existed);
    ASSERT_TRUE(waiter);
    EXPECT_FALSE(existed);
    EXPECT_FALSE(waiter->IsSet());
    EXPECT_FALSE(waiter->Wait(20));
    {
        // Another program makes it too (it exists: its initial state does
        // not count), sets it and lets its handle go.
        auto signaller = winsys::NamedEvent::Create(name, false, &existed);
        ASSERT_TRUE(signaller);
        EXPECT_TRUE(existed);
        EXPECT_TRUE(signaller->Set());
    }
    // The handle that set the event is closed by now; the signal stays because waiter is still
    // open.
    EXPECT_TRUE(waiter->IsSet());
    EXPECT_TRUE(waiter->Wait(0));
    // Still set after a Wait has come through, so waiting does not use up the signal; Reset clears
    // it.
    EXPECT_TRUE(winsys::NamedEvent::Open(name)->IsSet());
    EXPECT_TRUE(waiter->Reset());
    EXPECT_FALSE(waiter->IsSet());
    // Set again before the last handle closes, so that the unset state of fresh below shows that
    // nothing was carried over.
    waiter->Set();
    waiter.reset();
    // With the last handle gone the event is gone: a new one starts anew.
    EXPECT_FALSE(winsys::NamedEvent::Open(name));
    auto fresh = winsys::NamedEvent::Create(name, false, &existed);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(existed);
    EXPECT_FALSE(fresh->IsSet());
    EXPECT_TRUE(winsys::NamedEvent::Create("Other", true)->IsSet());
    EXPECT_FALSE(winsys::NamedEvent::Create("", false));
}

TEST_F(NamedObjectsTest, SharedMemoryIsSharedPrivateAndFixedSize) {
    const std::string name = Unique("Progress");
    bool existed = true;
    auto a = SharedMemory::Create(name, 4096, &existed);
    ASSERT_TRUE(a);
    EXPECT_FALSE(existed);
    EXPECT_EQ(a->Size(), 4096u);
    // Six bytes take the closing zero along, which the string comparisons below need.
    std::memcpy(a->Data(), "hello", 6);

    auto b = SharedMemory::Open(name);
    ASSERT_TRUE(b);
    EXPECT_STREQ(static_cast<const char*>(b->Data()), "hello");
    auto c = SharedMemory::Create(name, 100, &existed);
    ASSERT_TRUE(c);
    EXPECT_TRUE(existed);
    EXPECT_EQ(c->Size(), 4096u);  // an existing block keeps its size
    std::string err;
    // The block keeps its 4096 bytes, so a caller that counts on 8192 has to be refused; asking
    // for 100 above was fine.
    EXPECT_FALSE(SharedMemory::Create(name, 8192, &existed, &err)) << "larger than the existing block";

    // Opened past the class, to read the mode the system really holds for the object.
    int fd = ::shm_open(SharedMemory::ObjectName(name).c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    struct stat st{};
    ::fstat(fd, &st);
    ::close(fd);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    a.reset();  // the creator removes the name; open mappings stay valid
    EXPECT_STREQ(static_cast<const char*>(b->Data()), "hello");
    // b and c are still open, yet the name is gone: unlike a mutex or event, the block cannot be
    // found once its creator has closed.
    EXPECT_FALSE(SharedMemory::Open(name));
}

TEST_F(NamedObjectsTest, SharedMemoryRefusesEmptyNameOrSize) {
    EXPECT_FALSE(SharedMemory::Create("", 10));
    EXPECT_FALSE(SharedMemory::Create(Unique("Zero"), 0));
    // Open does not make a block that is missing.
    EXPECT_FALSE(SharedMemory::Open(Unique("Missing")));
}

}  // namespace
