// Tests of the key store: paths ignoring case, value types, enumeration,
// private atomic files and their leftovers, damaged files, the folder used
// without a home folder, and access from threads and processes.
#include "platform/winsys/keystore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/testkit/scratch.h"
#include "platform/winsys/temp_files.h"
#include "platform/winsys/tests/env_guard.h"

namespace ks = winsys::keystore;
using winsys::Hive;
using winsys::RegistryKey;
using winsys::RegValueType;

namespace {

// Runs the key store through its free functions and through RegistryKey handles, with
// CORVANE_REGISTRY_DIR pointed at a scratch folder so that the tests work on a store of their own.
// SetUp remembers the variable and TearDown puts it back, or unsets it where it was absent. The
// tests write under one spelling of a path and read under another, look at the files on disk
// directly, or fork a child to get an ended or a competing process.
class KeyStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("CORVANE_REGISTRY_DIR");
        // Copied at once, because the setenv below may invalidate the pointer getenv gave. had_
        // tells a variable set to an empty text from one that was not set.
        if (old) old_ = old;
        had_ = old != nullptr;
        ::setenv("CORVANE_REGISTRY_DIR", scratch_.file("registry").c_str(), 1);
    }
    void TearDown() override {
        if (had_) ::setenv("CORVANE_REGISTRY_DIR", old_.c_str(), 1);
        else ::unsetenv("CORVANE_REGISTRY_DIR");
    }
    // The framework builds a new fixture object for each test, so no test starts with another's
    // keys.
    testkit::ScratchDir scratch_;
    std::string old_;
    bool had_ = false;
};

TEST_F(KeyStoreTest, HiveNamesParseWithoutCase) {
    struct Case { const char* text; bool ok; Hive hive; };
    const Case cases[] = {
        {"HKEY_CURRENT_USER", true, Hive::CurrentUser}, {"hkey_local_machine", true, Hive::LocalMachine},
        {"HKCU", true, Hive::CurrentUser},             {"HKEY_CLASSES_ROOT", true, Hive::ClassesRoot},
        {"HKEY_USERS", true, Hive::Users},             {"HKEY_DYN_DATA", true, Hive::DynData},
        {"HKEY_NOWHERE", false, Hive::CurrentUser},    {"", false, Hive::CurrentUser},
    };
    for (const auto& c : cases) {
        // Starts at a hive that the other rows do not expect, so a parser that returned true
        // without setting it would show. The ClassesRoot row alone cannot show that.
        Hive h = Hive::ClassesRoot;
        EXPECT_EQ(winsys::HiveFromName(c.text, h), c.ok) << c.text;
        // For a refused name the output is not looked at; the hive in those rows is only filler.
        if (c.ok) {
            EXPECT_EQ(h, c.hive) << c.text;
        }
    }
    EXPECT_EQ(winsys::HiveName(Hive::LocalMachine), "HKEY_LOCAL_MACHINE");
}

TEST_F(KeyStoreTest, ValuesRoundTripByTypeAndPathIgnoresCase) {
    ASSERT_TRUE(ks::WriteString(Hive::CurrentUser, "Software\\Corvane\\X", "InstalledPath", "C:\\程序\\"));
    // The backslashes at both ends here, and the doubled one in a read below, must lead to the
    // same key as the plain path.
    ASSERT_TRUE(ks::WriteInteger(Hive::CurrentUser, "\\Software\\Corvane\\X\\", "Count", -42));
    // The explicit length is needed: built from the literal alone, the string would end at its
    // first byte, a zero.
    const std::string bin("\x00\x01\xff\x7f", 4);
    ASSERT_TRUE(ks::WriteBinary(Hive::CurrentUser, "software\\corvane\\x", "Blob", bin));

    EXPECT_EQ(ks::ReadString(Hive::CurrentUser, "SOFTWARE\\CORVANE\\X", "installedpath"), "C:\\程序\\");
    EXPECT_EQ(ks::ReadInteger(Hive::CurrentUser, "Software\\\\Corvane\\X", "COUNT"), -42);
    EXPECT_EQ(ks::ReadBinary(Hive::CurrentUser, "Software\\Corvane\\X", "blob"), bin);
    // A value of another type does not read as this type.
    EXPECT_FALSE(ks::ReadInteger(Hive::CurrentUser, "Software\\Corvane\\X", "InstalledPath"));
    // Hives are separate.
    EXPECT_FALSE(ks::ReadString(Hive::LocalMachine, "Software\\Corvane\\X", "InstalledPath"));
    // Missing key and missing value.
    EXPECT_FALSE(ks::ReadString(Hive::CurrentUser, "Software\\Other", "InstalledPath"));
    EXPECT_FALSE(ks::ReadString(Hive::CurrentUser, "Software\\Corvane\\X", "Nope"));
}

TEST_F(KeyStoreTest, EnumerationKeepsFirstSpellingAndSortsIgnoringCase) {
    ks::CreateKey(Hive::LocalMachine, "Software\\beta");
    ks::CreateKey(Hive::LocalMachine, "Software\\Alpha\\Deep");
    ks::CreateKey(Hive::LocalMachine, "SOFTWARE\\BETA");  // same key
    ks::WriteString(Hive::LocalMachine, "Software", "Zed", "1");
    ks::WriteString(Hive::LocalMachine, "Software", "able", "2");
    ks::WriteString(Hive::LocalMachine, "Software", "ABLE", "3");  // overwrites, keeps "able"
    // Deep is not listed, as only direct children are. Alpha is, though it was only named on the
    // way to Deep: missing parents are made too.
    EXPECT_EQ(ks::KeyNames(Hive::LocalMachine, "software"), (std::vector<std::string>{"Alpha", "beta"}));
    // This list is what shows that case is ignored in sorting: byte order would put Zed (0x5A)
    // before able (0x61), while it gives Alpha before beta either way.
    EXPECT_EQ(ks::ValueNames(Hive::LocalMachine, "Software"), (std::vector<std::string>{"able", "Zed"}));
    EXPECT_EQ(ks::ReadString(Hive::LocalMachine, "Software", "Able"), "3");
    EXPECT_TRUE(ks::KeyNames(Hive::LocalMachine, "Missing").empty());
}

TEST_F(KeyStoreTest, DeleteKeyRemovesSubtreeAndDeleteValueOnlyItsValue) {
    ks::WriteString(Hive::CurrentUser, "A\\B\\C", "v", "1");
    ks::WriteString(Hive::CurrentUser, "A", "keep", "2");
    EXPECT_TRUE(ks::DeleteValue(Hive::CurrentUser, "A", "KEEP"));
    // The same value again in another case: false means there was nothing left to remove.
    EXPECT_FALSE(ks::DeleteValue(Hive::CurrentUser, "A", "keep"));
    EXPECT_TRUE(ks::DeleteKey(Hive::CurrentUser, "a\\b"));
    EXPECT_FALSE(ks::KeyExists(Hive::CurrentUser, "A\\B\\C"));
    // A has neither values nor subkeys by now and still exists: a key that became empty is not
    // removed with its contents.
    EXPECT_TRUE(ks::KeyExists(Hive::CurrentUser, "A"));
    EXPECT_FALSE(ks::DeleteKey(Hive::CurrentUser, "A\\B"));
    EXPECT_FALSE(ks::DeleteKey(Hive::CurrentUser, ""));  // the root is not deletable
}

TEST_F(KeyStoreTest, RegistryKeyOpensRelativeAndAbsolutePaths) {
    RegistryKey reg(Hive::CurrentUser);
    EXPECT_FALSE(reg.OpenKey("Software\\Corvane", false));
    // A leading backslash starts at the hive's root instead of the open key, and CurrentPath gives
    // the path without it.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Corvane", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Corvane");
    ASSERT_TRUE(reg.OpenKey("Sub", true));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\Corvane\\Sub");
    EXPECT_TRUE(reg.WriteInteger("n", 7));
    EXPECT_EQ(reg.GetDataType("n"), RegValueType::Integer);
    // Read past the handle, to show that the write reached the store itself.
    EXPECT_EQ(ks::ReadInteger(Hive::CurrentUser, "software\\corvane\\sub", "n"), 7);

    RegistryKey ro(Hive::CurrentUser);
    ASSERT_TRUE(ro.OpenKeyReadOnly("Software\\Corvane\\Sub"));
    EXPECT_EQ(ro.ReadInteger("N"), 7);
    // Both calls fail because of how the handle was opened: the key exists, and n was just read
    // through it.
    EXPECT_FALSE(ro.WriteString("s", "x"));
    EXPECT_FALSE(ro.DeleteValue("n"));

    // A key deleted behind an open handle is not silently recreated by a write.
    ks::DeleteKey(Hive::CurrentUser, "Software\\Corvane\\Sub");
    EXPECT_FALSE(reg.WriteString("s", "x"));
    EXPECT_FALSE(ks::KeyExists(Hive::CurrentUser, "Software\\Corvane\\Sub"));
}

TEST_F(KeyStoreTest, HiveFileIsPrivateAndNoTemporaryFilesRemain) {
    ASSERT_TRUE(ks::WriteString(Hive::CurrentUser, "K", "secret", "x"));
    struct stat st{};
    ASSERT_EQ(::stat(winsys::KeyStoreFile(Hive::CurrentUser).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(winsys::KeyStoreFolder().c_str(), &st), 0);
    // Only the group and other bits are compared, so the owner's bits are left open here, unlike
    // the file's exact 0600.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    for (const auto& e : std::filesystem::directory_iterator(winsys::KeyStoreFolder())) {
        EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
    }
}

TEST_F(KeyStoreTest, TemporaryOfAKilledWriterIsRemovedOnFirstUse) {
    const std::string folder = winsys::KeyStoreFolder();
    // The folder is made by hand because the leftover must lie there before the first read or
    // write of this store, which is the use that has to clear it.
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    // A child that ended and was waited for gives the id of a process that no longer runs; the id
    // goes into the leftover's name below.
    pid_t ended = ::fork();
    // _Exit skips the exit handlers and does not flush output buffers copied from the parent.
    if (ended == 0) std::_Exit(0);
    ::waitpid(ended, nullptr, 0);
    // What a writer killed between writing and renaming leaves behind.
    const std::string stale = folder + "/" + winsys::kTempFilePrefix + std::to_string(ended) + ".3.12345";
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // store looks.
    std::ofstream(stale) << R"({"format":1,"root":{"values":{"password":"plain"}}})";
    // A read is enough to have the leftover removed; no write has to come first.
    EXPECT_FALSE(ks::ReadString(Hive::CurrentUser, "K", "v"));
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(KeyStoreTest, WithoutHomeOnlyACheckedPrivateFolderIsUsed) {
    winsys_test::EnvGuard env;
    // With these three gone, the CORVANE_RUNTIME_DIR set below is what decides the folder.
    env.Clear("CORVANE_REGISTRY_DIR");
    env.Clear("HOME");
    env.Clear("XDG_RUNTIME_DIR");
    // A pre-made folder of the wrong mode, and a link planted in its place.
    const std::string wrongMode = scratch_.file("wrong");
    ASSERT_EQ(::mkdir(wrongMode.c_str(), 0700), 0);
    // mkdir's mode is cut by the file-creation mask and chmod's is not, so this makes it 0755
    // under any mask.
    ASSERT_EQ(::chmod(wrongMode.c_str(), 0755), 0);
    const std::string privateDir = scratch_.file("private");
    ASSERT_EQ(::mkdir(privateDir.c_str(), 0700), 0);
    const std::string link = scratch_.file("link");
    // The link's target is a 0700 folder, so a refusal shows that the link itself is judged and
    // not what it points at.
    ASSERT_EQ(::symlink(privateDir.c_str(), link.c_str()), 0);
    for (const std::string& runtime : {wrongMode, link}) {
        env.Set("CORVANE_RUNTIME_DIR", runtime);
        // An empty folder name is the refusal. Writing and reading must then fail too, and not
        // fall back to some other place.
        EXPECT_EQ(winsys::KeyStoreFolder(), "") << runtime;
        EXPECT_FALSE(ks::WriteString(Hive::CurrentUser, "K", "v", "x")) << runtime;
        EXPECT_FALSE(ks::ReadString(Hive::CurrentUser, "K", "v")) << runtime;
    }
    EXPECT_TRUE(std::filesystem::is_empty(privateDir));
    EXPECT_TRUE(std::filesystem::is_empty(wrongMode));
    // A checked private folder is used.
    const std::string good = scratch_.file("good");
    // Unlike the two folders above, this one is not made here: the write below succeeds only if
    // the store makes it.
    env.Set("CORVANE_RUNTIME_DIR", good);
    EXPECT_EQ(winsys::KeyStoreFolder(), good + "/registry");
    ASSERT_TRUE(ks::WriteString(Hive::CurrentUser, "K", "v", "x"));
    EXPECT_EQ(ks::ReadString(Hive::CurrentUser, "K", "v"), "x");
}

TEST_F(KeyStoreTest, DamagedHiveIsKeptAsideAndStoreStartsAfresh) {
    ASSERT_TRUE(ks::WriteString(Hive::CurrentUser, "K", "v", "1"));
    const std::string file = winsys::KeyStoreFile(Hive::CurrentUser);
    { std::ofstream(file, std::ios::trunc) << "{ not json"; }
    // A file that does not parse reads as a store without the value, and the write after it must
    // work again.
    EXPECT_FALSE(ks::ReadString(Hive::CurrentUser, "K", "v"));
    ASSERT_TRUE(ks::WriteString(Hive::CurrentUser, "K", "v", "2"));
    EXPECT_EQ(ks::ReadString(Hive::CurrentUser, "K", "v"), "2");
    bool keptAside = false;
    for (const auto& e : std::filesystem::directory_iterator(winsys::KeyStoreFolder())) {
        // Only the name is looked for: the test fixes neither the kept file's contents nor whether
        // the read or the write set it aside.
        if (e.path().filename().string().find(".damaged.") != std::string::npos) keptAside = true;
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(KeyStoreTest, ConcurrentWritersFromThreadsAndProcessesLoseNothing) {
    constexpr int kPerWriter = 25;
    // Each writer has its own prefix, so no two write the same name and a lost update shows as a
    // missing one.
    auto writer = [](const std::string& prefix) {
        for (int i = 0; i < kPerWriter; ++i) ks::WriteInteger(Hive::CurrentUser, "Load", prefix + std::to_string(i), i);
    };
    // The fork comes before the threads start: a child gets only the forking thread, and a lock
    // held by another at that moment would stay locked in it.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writer("p");
        std::_Exit(0);
    }
    std::thread t1(writer, "a"), t2(writer, "b");
    t1.join();
    t2.join();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Three writers of 25 values give 75 names. The count is taken after both joins and the wait
    // for the child, so no write is still under way.
    EXPECT_EQ(ks::ValueNames(Hive::CurrentUser, "Load").size(), static_cast<size_t>(3 * kPerWriter));
}

}  // namespace
