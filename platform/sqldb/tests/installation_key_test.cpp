// The installation's databases under keys of its own: a new database gets a
// kept random key, an older one under the built-in key is re-keyed once and
// keeps its data, one under an unknown key is left as it is, and connections
// without a key setting keep their configured key.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "platform/sqldb/installation_key.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/paths.h"

using namespace sqldb;

namespace {

constexpr char kBuiltIn[] = "Shipped-Key-1";

bool OpensUnder(const std::string& file, const std::string& key) {
    try {
        Database db(file, key, false);
        return true;
    } catch (const Error&) {
        return false;
    }
}

mode_t ModeOf(const std::string& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

class InstallationKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str() + "/");
        oldMask_ = ::umask(022);
    }
    void TearDown() override {
        ::umask(oldMask_);
        winsys::SetInstallRoot(oldRoot_);
    }
    std::string Kept(const std::string& setting) const {
        return winsys::IniFile(dir_.file("AppComs/Main/Crypt.ini")).ReadString("Keys", setting, "");
    }
    // A database as an installation from before its own keys made it.
    std::string OlderDatabase(const std::string& name, const std::string& key) const {
        const std::string file = dir_.file(name);
        Database db(file, key);
        db.ExecScript("CREATE TABLE t(v TEXT);");
        db.Exec("INSERT INTO t VALUES ('kept')");
        return file;
    }
    static std::string Value(Database& db) { return std::get<std::string>(*db.Scalar("SELECT v FROM t")); }

    testkit::ScratchDir dir_;
    std::string oldRoot_;
    mode_t oldMask_ = 022;
};

TEST_F(InstallationKeyTest, NewDatabasesOfBothConnectionsGetKeysOfTheirOwnInAPrivateFile) {
    struct Case {
        const char* connection;
        const char* setting;
    } cases[] = {{"MainAppCon", "MainAppDBKey"}, {"VADIZMainCon", "DKDJDBKey"}};
    std::string keys[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].connection);
        const std::string file = dir_.file(std::string(cases[i].connection) + ".db");
        std::string used;
        OpenConnectionDatabase(cases[i].connection, file, kBuiltIn, true, &used)->ExecScript("CREATE TABLE t(v);");
        keys[i] = Kept(cases[i].setting);
        EXPECT_EQ(keys[i].size(), 32u);
        EXPECT_EQ(used, keys[i]);
        EXPECT_TRUE(OpensUnder(file, keys[i]));
        EXPECT_FALSE(OpensUnder(file, kBuiltIn));
        EXPECT_EQ(ModeOf(file), 0600u);
    }
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(ModeOf(winsys::KeySettingsFile()), 0600u);
    EXPECT_EQ(ModeOf(dir_.file("AppComs/Main")), 0700u);
}

// Whether the installation never had a key of its own, or kept one and was
// stopped before the re-keying: the data moves to the kept key once.
TEST_F(InstallationKeyTest, DatabaseUnderTheBuiltInKeyIsRekeyedOnceAndKeepsItsData) {
    struct Case {
        const char* name;
        std::string keptBefore;
    } cases[] = {{"no key of its own yet", ""}, {"re-keying cut short", "KeptBeforeTheCut0123456789abcdef"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_.file("AppComs"));
        if (!c.keptBefore.empty()) {
            ASSERT_TRUE(winsys::WriteKeySetting("MainAppDBKey", c.keptBefore));
        }
        const std::string file = OlderDatabase("portal.db", kBuiltIn);
        {
            auto db = OpenConnectionDatabase("mainappcon", file, kBuiltIn, false);
            EXPECT_EQ(Value(*db), "kept");
        }
        const std::string key = Kept("MainAppDBKey");
        ASSERT_EQ(key.size(), 32u);
        if (!c.keptBefore.empty()) {
            EXPECT_EQ(key, c.keptBefore);
        }
        EXPECT_TRUE(OpensUnder(file, key));
        EXPECT_FALSE(OpensUnder(file, kBuiltIn));
        EXPECT_FALSE(std::filesystem::exists(file + ".rekey"));
        // The next open finds it under the kept key and leaves the file alone.
        const std::string bytes = testkit::ScratchDir::read(file);
        EXPECT_EQ(Value(*OpenConnectionDatabase("MainAppCon", file, kBuiltIn, false)), "kept");
        EXPECT_EQ(testkit::ScratchDir::read(file), bytes);
        EXPECT_EQ(Kept("MainAppDBKey"), key);
        std::filesystem::remove(file);
    }
}

// Whether the installation keeps a key of its own or cannot keep one (the
// built-in key serves then), a file under neither is left as it is.
// Openers that meet an older file at the same moment (the shell and the
// sub-application at the first start after an update) re-key it once
// between them: each opens it, and what each writes stays.
TEST_F(InstallationKeyTest, OpenersAtOnceMeetingAnOlderFileAllOpenItAndLoseNothing) {
    constexpr int kOpeners = 4;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove_all(dir_.file("AppComs"));
        const std::string file = OlderDatabase("race.db", kBuiltIn);
        std::vector<std::string> failures(kOpeners);
        std::vector<std::thread> openers;
        for (int i = 0; i < kOpeners; ++i)
            openers.emplace_back([&, i] {
                try {
                    auto db = OpenConnectionDatabase("VADIZMainCon", file, kBuiltIn, false);
                    db->Exec("INSERT INTO t VALUES (?)", {std::string("opener ") + std::to_string(i)});
                } catch (const std::exception& e) {
                    failures[i] = e.what();
                }
            });
        for (auto& t : openers) t.join();
        for (int i = 0; i < kOpeners; ++i) EXPECT_EQ(failures[i], "") << "opener " << i;
        Database db(file, Kept("DKDJDBKey"), false);
        EXPECT_EQ(std::get<int64_t>(*db.Scalar("SELECT COUNT(*) FROM t")), kOpeners + 1);
        std::filesystem::remove(file);
    }
}

TEST_F(InstallationKeyTest, DatabaseUnderAnUnknownKeyIsLeftAsItIsWithAClearError) {
    struct Case {
        const char* name;
        bool keyFileUsable;
    } cases[] = {{"a key kept", true}, {"no key can be kept", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_.file("AppComs"));
        if (c.keyFileUsable) {
            ASSERT_TRUE(winsys::WriteKeySetting("DKDJDBKey", "TheKeptKey"));
        } else {
            std::filesystem::create_directories(winsys::KeySettingsFile());
        }
        const std::string file = OlderDatabase("DKDJ.db", "AnotherInstallationsKey");
        const std::string before = testkit::ScratchDir::read(file);
        try {
            OpenConnectionDatabase("VADIZMainCon", file, kBuiltIn, false);
            ADD_FAILURE() << "opened under an unknown key";
        } catch (const Error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("DKDJ.db"), std::string::npos) << what;
            EXPECT_NE(what.find("本安装的密钥"), std::string::npos) << what;
            EXPECT_EQ(what.find("TheKeptKey"), std::string::npos) << what;
            EXPECT_EQ(what.find(kBuiltIn), std::string::npos) << what;
        }
        EXPECT_EQ(testkit::ScratchDir::read(file), before);
        if (c.keyFileUsable) {
            EXPECT_EQ(Kept("DKDJDBKey"), "TheKeptKey");
        }
        std::string key;
        EXPECT_FALSE(FindConnectionKey("VADIZMainCon", file, kBuiltIn, key));
        std::filesystem::remove(file);
    }
}

// Copies, checks and repairs find the key that opens a file without
// making a key or changing the file.
TEST_F(InstallationKeyTest, FindConnectionKeyAnswersTheKeyThatOpensTheFile) {
    ASSERT_TRUE(winsys::WriteKeySetting("MainAppDBKey", "KeptPortalKey"));
    struct Case {
        const char* connection;
        const char* fileKey;
        bool found;
    } cases[] = {
        {"MainAppCon", "KeptPortalKey", true},
        {"MainAppCon", kBuiltIn, true},
        {"MainAppCon", "Elsewhere", false},
        {"VADIZMainCon", kBuiltIn, true},  // no key kept for it yet
        {"OtherCon", "KeptPortalKey", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.connection) + " under " + c.fileKey);
        const std::string file = OlderDatabase("f.db", c.fileKey);
        std::string key;
        EXPECT_EQ(FindConnectionKey(c.connection, file, kBuiltIn, key), c.found);
        if (c.found) {
            EXPECT_EQ(key, c.fileKey);
        }
        std::filesystem::remove(file);
    }
    EXPECT_EQ(Kept("DKDJDBKey"), "") << "a look-up makes no key";
}

TEST_F(InstallationKeyTest, ConnectionsWithoutKeySettingKeepTheirConfiguredKey) {
    const std::string file = dir_.file("other.db");
    std::string used;
    OpenConnectionDatabase("ReportCon", file, kBuiltIn, true, &used)->ExecScript("CREATE TABLE t(v);");
    EXPECT_EQ(used, kBuiltIn);
    EXPECT_TRUE(OpensUnder(file, kBuiltIn));
    EXPECT_FALSE(std::filesystem::exists(winsys::KeySettingsFile()));
}

}  // namespace

// The codec derives a key from the key text at every open: for the kept
// key the derivation is made once per file and kept beside it, privately,
// and the next opens use it; the file, its key and what copies are keyed
// with (the key text) stay as they were.
TEST_F(InstallationKeyTest, AKeptKeysDerivationIsMadeOncePerFileAndOpensItFromThenOn) {
    const std::string file = dir_.file("portal.db");
    OpenConnectionDatabase("MainAppCon", file, kBuiltIn, true)->ExecScript("CREATE TABLE t(v TEXT); INSERT INTO t VALUES ('kept');");
    const std::string key = Kept("MainAppDBKey");
    const int64_t before = KeptKeyDerivationCount();
    std::string used;
    EXPECT_EQ(Value(*OpenConnectionDatabase("MainAppCon", file, kBuiltIn, false, &used)), "kept");
    EXPECT_EQ(used, key);
    EXPECT_EQ(KeptKeyDerivationCount(), before + 1);
    EXPECT_FALSE(Kept("MainAppDBKeyDerived").empty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Value(*OpenConnectionDatabase("MainAppCon", file, kBuiltIn, false)), "kept");
    EXPECT_EQ(KeptKeyDerivationCount(), before + 1) << "derived once";
    EXPECT_EQ(ModeOf(winsys::KeySettingsFile()), 0600u);
    EXPECT_TRUE(OpensUnder(file, key));
}

// A kept derivation that is not the file's (the file replaced by another
// under the same key, another salt; the key text changed; a damaged entry)
// does not decide: the key text opens the file and the derivation is made
// again for it.
TEST_F(InstallationKeyTest, AKeptDerivationThatIsNotTheFilesIsMadeAgain) {
    const std::string file = dir_.file("portal.db");
    OpenConnectionDatabase("MainAppCon", file, kBuiltIn, true)->ExecScript("CREATE TABLE t(v TEXT); INSERT INTO t VALUES ('first');");
    OpenConnectionDatabase("MainAppCon", file, kBuiltIn, false);
    const std::string key = Kept("MainAppDBKey");
    const std::string firstDerived = Kept("MainAppDBKeyDerived");
    ASSERT_FALSE(firstDerived.empty());
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* value;
    } cases[] = {
        {"the file replaced", [&] {
             std::filesystem::remove(file);
             Database db(file, key, true);
             db.ExecScript("CREATE TABLE t(v TEXT); INSERT INTO t VALUES ('second');");
         }, "second"},
        {"a damaged entry", [&] { ASSERT_TRUE(winsys::WriteKeySetting("MainAppDBKeyDerived", firstDerived.substr(0, 40) + std::string(firstDerived.size() - 40, '0'))); }, "second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const std::string stale = Kept("MainAppDBKeyDerived");
        const int64_t before = KeptKeyDerivationCount();
        EXPECT_EQ(Value(*OpenConnectionDatabase("MainAppCon", file, kBuiltIn, false)), c.value);
        EXPECT_EQ(KeptKeyDerivationCount(), before + 1);
        EXPECT_NE(Kept("MainAppDBKeyDerived"), stale);
        EXPECT_EQ(Value(*OpenConnectionDatabase("MainAppCon", file, kBuiltIn, false)), c.value);
        EXPECT_EQ(KeptKeyDerivationCount(), before + 1);
    }
    // Another key text kept for the setting: its derivation is not the
    // former key's, and the file under the former key is refused as before.
    ASSERT_TRUE(winsys::WriteKeySetting("MainAppDBKey", "AnotherKeyOfThisSetting0123456789"));
    EXPECT_THROW(OpenConnectionDatabase("MainAppCon", file, kBuiltIn, false), Error);
}
