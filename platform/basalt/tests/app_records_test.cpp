// Basalt's application records as the settings read them (code lists in
// registration order, the main frame's record) and the connection routines
// the upgrade and the backup use (type, columns, explicit transactions,
// the checked copy of a database file).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/paths.h"

namespace {

// Checks the registry of sub-applications, explicit transactions and the keyed copy of database
// files through basalt's public functions. The registries are process-wide, so each test or its
// fixture takes back what it registered. The fixture further down sets up a file whose real key
// differs from the registered one, and its tests check which key a copy gets and which keys are
// accepted.
TEST(AppRecordsTest, CodeListsKeepRegistrationOrderAndSkipSwitchedOffApplications) {
    for (const char* code : {"B2", "A1", "C3"}) {
        basalt::SubAppInfo i;
        i.appCode = code;
        // Only A1 is switched off, so it must appear in the full list and be absent from the
        // enabled one.
        i.enabled = std::string(code) != "A1";
        basalt::RegisterSubAppInfo(std::move(i));
    }
    basalt::SubAppInfo again;
    // Repeats "B2" in lower case. The lists below still expect one entry, first and spelled "B2",
    // so a second registration keeps the place and spelling of the first.
    again.appCode = "b2";
    basalt::RegisterSubAppInfo(std::move(again));
    EXPECT_EQ(basalt::GetALLSubAppCodeList(), (std::vector<std::string>{"B2", "A1", "C3"}));
    EXPECT_EQ(basalt::GetEnabledSubAppCodeList(), (std::vector<std::string>{"B2", "C3"}));
    basalt::ClearSubAppInfos();
    EXPECT_TRUE(basalt::GetALLSubAppCodeList().empty());

    EXPECT_EQ(basalt::GetMainFrameInfo(), nullptr);
    basalt::SubAppInfo main;
    main.appCode = "02";
    basalt::SetMainFrameInfo(std::move(main));
    ASSERT_NE(basalt::GetMainFrameInfo(), nullptr);
    // The record was handed over without setting communicationVO here, yet readers must find one.
    EXPECT_NE(basalt::GetMainFrameInfo()->communicationVO, nullptr);
    basalt::SetMainFrameInfo(std::nullopt);
}

TEST(AppRecordsTest, TransactionsAndColumnsOfANamedConnection) {
    testkit::ScratchDir dir;
    std::string err;
    // The file does not exist yet, and the final true lets the call create it.
    ASSERT_TRUE(basalt::InitADOCon("TxCon", dir.file("t.db"), "k", err, true)) << err;
    EXPECT_EQ(basalt::GetDBType("TxCon", err), "SQLITE3");
    EXPECT_EQ(basalt::GetDBType("NoCon", err), "");
    EXPECT_FALSE(basalt::DBCommitTrans("TxCon", err)) << "nothing open";
    ASSERT_TRUE(basalt::DBBeginTrans("TxCon", err)) << err;
    EXPECT_FALSE(basalt::DBBeginTrans("TxCon", err)) << "already open";
    auto con = basalt::GetDBConnection("TxCon", err);
    // SQLite runs CREATE TABLE inside the transaction, so the open connection sees the column at
    // once and the rollback takes the table away again.
    ASSERT_TRUE(con->CreateCommand()->Execute("CREATE TABLE T (A TEXT)"));
    EXPECT_TRUE(basalt::FieldExists("TxCon", "t", "a"));
    ASSERT_TRUE(basalt::DBRollbackTrans("TxCon", err)) << err;
    EXPECT_FALSE(basalt::FieldExists("TxCon", "T", "A")) << "rolled back with the transaction";
    basalt::CloseAllDBConn();
}

TEST(AppRecordsTest, ACopyNeedsTheKeyOfAKnownConnectionAndIsChecked) {
    testkit::ScratchDir dir;
    std::string err;
    std::string src = dir.file("src.db");
    ASSERT_TRUE(basalt::InitADOCon("Src", src, "secret", err, true)) << err;
    // Column A has no type, so SQLite keeps 7 as an integer; std::get<int64_t> below would throw
    // for another value type.
    ASSERT_TRUE(basalt::GetDBConnection("Src", err)->CreateCommand()->Execute("CREATE TABLE T (A); INSERT INTO T VALUES (7)"));
    ASSERT_TRUE(basalt::BackupDatabaseFile(src, dir.file("copy.db"), err)) << err;
    sqldb::Database copy(dir.file("copy.db"), "secret", false);
    EXPECT_EQ(std::get<int64_t>(*copy.Scalar("SELECT A FROM T")), 7);
    EXPECT_EQ(err.find("secret"), std::string::npos);

    // The file exists, but no connection was registered for it, so there is no key to copy it
    // with. The refusal must give a reason and leave no target file behind.
    EXPECT_FALSE(basalt::BackupDatabaseFile(dir.write("other.db", "x"), dir.file("c2.db"), err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("c2.db")));
    basalt::CloseAllDBConn();
}

// The portal database of an installation with keys of its own, configured
// with the built-in key but not opened yet.
class InstallationKeyCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept before the root is replaced, since TearDown has to put it back for the tests that
        // follow.
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str() + "/");
        ASSERT_TRUE(winsys::WriteKeySetting("MainAppDBKey", "InstallationsOwnKey"));
        live_ = MakeDb("MainApp.db", "InstallationsOwnKey");
        // The registered key is deliberately not the one the file was made with; the tests of this
        // fixture turn on that difference.
        basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户数据库", "SQLITE3", live_, "Shipped-Key"}});
    }
    void TearDown() override {
        basalt::ClearADOConNamePaths();
        winsys::SetInstallRoot(oldRoot_);
    }
    std::string MakeDb(const std::string& name, const std::string& key) {
        const std::string file = dir_.file(name);
        // Local to this function, so the file is no longer held by it when the caller removes or
        // copies it.
        sqldb::Database db(file, key);
        db.ExecScript("CREATE TABLE T (A); INSERT INTO T VALUES (7);");
        return file;
    }
    testkit::ScratchDir dir_;
    std::string oldRoot_, live_;
};

TEST_F(InstallationKeyCopyTest, ACopyIsKeyedLikeTheFileNotWithTheBuiltInKey) {
    std::string err;
    ASSERT_TRUE(basalt::BackupDatabaseFile(live_, dir_.file("copy.db"), err)) << err;
    // Opening with the installation's key shows how the copy was keyed; the registered
    // "Shipped-Key" would not open it.
    sqldb::Database copy(dir_.file("copy.db"), "InstallationsOwnKey", false);
    EXPECT_EQ(std::get<int64_t>(*copy.Scalar("SELECT A FROM T")), 7);
}

// A configured file under a key the installation does not hold is not
// copied, and the reason says so (not that the file is unknown).
TEST_F(InstallationKeyCopyTest, AFileUnderAnUnknownKeyIsNotCopiedAndTheReasonSaysWhy) {
    // The old file has to go first, because it is encrypted with the installation's key and could
    // not be opened with the other one. The new file takes the same path, so the registration
    // still points to it.
    std::filesystem::remove(live_);
    MakeDb("MainApp.db", "AnotherInstallationsKey");
    std::string err;
    EXPECT_FALSE(basalt::BackupDatabaseFile(live_, dir_.file("copy.db"), err));
    EXPECT_NE(err.find("本安装的密钥"), std::string::npos) << err;
    EXPECT_EQ(err.find("AnotherInstallationsKey"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("copy.db")));
}

TEST_F(InstallationKeyCopyTest, ABackupsCopyIsJudgedByTheKeysTheInstallationHolds) {
    struct Case {
        const char* key;
        // Accepted are the installation's own key and the registered one, so backups under either
        // key remain usable.
        bool accepted;
    } cases[] = {{"InstallationsOwnKey", true}, {"Shipped-Key", true}, {"AnotherInstallationsKey", false}};
    std::string err;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string backup = MakeDb(std::string("backup-") + c.key + ".db", c.key);
        EXPECT_EQ(basalt::CopyOpensWithConnectionKey(live_, backup, err), c.accepted) << err;
        EXPECT_EQ(err.find(c.key), std::string::npos) << err;
    }
    // The first path belongs to no registered connection, so even a readable database as the
    // second argument is refused.
    EXPECT_FALSE(basalt::CopyOpensWithConnectionKey(dir_.file("unknown.db"), live_, err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
