#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"

using namespace sqldb;

TEST(Sqldb, KeyedFileRefusesWrongKey) {
    testkit::ScratchDir dir;
    auto f = dir.file("a.db");
    {
        Database db(f, "secret");
        db.ExecScript("CREATE TABLE t(name TEXT);");
        db.Exec("INSERT INTO t VALUES (?)", {std::string("O'Brien; DROP TABLE t;--")});
    }
    EXPECT_THROW(Database(f, "wrong"), Error);
    EXPECT_THROW(Database(f, std::string()), Error);
    Database db(f, "secret", false);
    EXPECT_EQ(std::get<std::string>(*db.Scalar("SELECT name FROM t")), "O'Brien; DROP TABLE t;--");
    EXPECT_THROW(Database(dir.file("none.db"), "k", false), Error);
}

namespace {

mode_t DbModeOf(const std::string& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

// A database holds the user's own data: whatever the file-creation mask
// allows, a new file and its journal are readable by the user alone.
TEST(Sqldb, NewFileAndItsJournalAreTheUsersAlone) {
    testkit::ScratchDir dir;
    const mode_t oldMask = ::umask(022);
    const std::string f = dir.file("private.db");
    {
        Database db(f, "k");
        db.ExecScript("CREATE TABLE t(v INTEGER);");
        Transaction tx(db);
        db.Exec("INSERT INTO t VALUES (1)");
        EXPECT_EQ(DbModeOf(f + "-journal"), 0600u);
        tx.Commit();
    }
    ::umask(oldMask);
    EXPECT_EQ(DbModeOf(f), 0600u);
}

TEST(Sqldb, RekeyFileMovesTheDataToTheNewKeyOnly) {
    testkit::ScratchDir dir;
    const std::string f = dir.file("a.db");
    {
        Database db(f, "old");
        db.ExecScript("CREATE TABLE t(v TEXT); PRAGMA user_version=7;");
        db.Exec("INSERT INTO t VALUES (?)", {std::string("kept")});
    }
    // What an interrupted re-keying left beside the file does not matter.
    dir.write("a.db.rekey", "half a copy");
    RekeyFile(f, "old", "new");
    EXPECT_THROW(Database(f, "old", false), Error);
    Database db(f, "new", false);
    EXPECT_EQ(std::get<std::string>(*db.Scalar("SELECT v FROM t")), "kept");
    EXPECT_EQ(std::get<int64_t>(*db.Scalar("PRAGMA user_version")), 7);
    EXPECT_FALSE(std::filesystem::exists(f + ".rekey"));
    EXPECT_EQ(DbModeOf(f), 0600u);
}

TEST(Sqldb, RekeyFileUnderAnotherKeyLeavesItUntouched) {
    testkit::ScratchDir dir;
    const std::string f = dir.file("a.db");
    {
        Database db(f, "actual");
        db.ExecScript("CREATE TABLE t(v TEXT);");
    }
    const std::string before = testkit::ScratchDir::read(f);
    EXPECT_THROW(RekeyFile(f, "guessed", "new"), Error);
    EXPECT_EQ(testkit::ScratchDir::read(f), before);
    EXPECT_FALSE(std::filesystem::exists(f + ".rekey"));
    EXPECT_NO_THROW(Database(f, "actual", false));
}

TEST(Sqldb, TransactionRollsBackUnlessCommitted) {
    testkit::ScratchDir dir;
    Database db(dir.file("b.db"));
    db.ExecScript("CREATE TABLE t(v INTEGER);");
    {
        Transaction tx(db);
        db.Exec("INSERT INTO t VALUES (1)");
    }
    EXPECT_EQ(std::get<int64_t>(*db.Scalar("SELECT count(*) FROM t")), 0);
    {
        Transaction tx(db);
        db.Exec("INSERT INTO t VALUES (1)");
        {
            Transaction inner(db);
            db.Exec("INSERT INTO t VALUES (2)");
        }
        tx.Commit();
    }
    EXPECT_EQ(std::get<int64_t>(*db.Scalar("SELECT count(*) FROM t")), 1);
    EXPECT_TRUE(db.ColumnExists("T", "V"));
    EXPECT_EQ(QuoteLiteral("O'Brien"), "'O''Brien'");
}
