// Upcrane's parts: the run log, the database layer, the archive and folder
// services and the collection record.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/text.h"
#include "tools/upgrade/file_services.h"
#include "tools/upgrade/hot_collect.h"
#include "tools/upgrade/sqlite_layer.h"
#include "tools/upgrade/upgrade_log.h"

namespace fs = std::filesystem;

namespace {

TEST(UpcraneLog, EachRunStartsAFreshLogWithPrefixedGbkLines) {
    testkit::ScratchDir dir;
    {
        upcrane::TLogger first(dir.str(), "Upcrane");
        first.WriteLog("第一次");
    }
    upcrane::TLogger log(dir.str(), "Upcrane");
    log.WriteLog("启动", 0);
    log.WriteLog("notice", 1);
    log.WriteLog("warn", 2);
    log.WriteLog("err", 3);
    log.WriteLog("plain", 7);
    log.WriteLog("never", -1);
    log.WriteLog(std::string("cut\0here", 8));
    std::string text = winsys::GbkToUtf8(testkit::ScratchDir::read(dir.file("Log/Upcrane.log")));
    EXPECT_EQ(text.find("第一次"), std::string::npos);
    EXPECT_NE(text.find(" [Information] 启动\r\n"), std::string::npos);
    EXPECT_NE(text.find(" [Notice] notice\r\n"), std::string::npos);
    EXPECT_NE(text.find(" [Warning] warn\r\n"), std::string::npos);
    EXPECT_NE(text.find(" [Error] err\r\n"), std::string::npos);
    EXPECT_NE(text.find(" plain\r\n"), std::string::npos);
    EXPECT_EQ(text.find("never"), std::string::npos);
    EXPECT_NE(text.find(" [Information] cut\r\n"), std::string::npos);
    EXPECT_EQ(text.find("here"), std::string::npos);
}

class UpcraneDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = dir_.file("t.db");
        sqldb::Database db(file_, "k1", true);
        db.ExecScript(
            "CREATE TABLE t(i INTEGER, d DOUBLE, r REAL, v VARCHAR(20), dt DATETIME, b BLOB, m MONEY, flag BOOLEAN);"
            "INSERT INTO t VALUES (42, 1.5, 2.25, 'abc', '2026-01-02 03:04:05', x'0102', 3.5, 1);"
            "INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);");
        db_.SetDatabaseFile(file_);
        db_.SetDatabaseKey("k1");
        db_.OpenDatabase();
    }
    testkit::ScratchDir dir_;
    std::string file_;
    upcrane::TSQLiteDatabase db_;
};

TEST(UpcraneDbKinds, DeclaredTypesGiveTheirKinds) {
    struct {
        const char* declared;
        int kind;
    } cases[] = {{"INTEGER", 1}, {"bool", 1},   {"DOUBLE", 2},     {"REAL", 2},  {"numeric(10,2)", 2}, {"MONEY", 2},
                 {"VARCHAR(20)", 3}, {"DATETIME", 3}, {"TIME", 3}, {"BLOB", 4}, {"TEXT", 3},          {"", 3}};
    for (const auto& c : cases) EXPECT_EQ(upcrane::ColumnKindOfDeclaredType(c.declared), c.kind) << c.declared;
    EXPECT_EQ(upcrane::SQLiteErrorCodeText(1), "SQL error or missing database");
    EXPECT_EQ(upcrane::SQLiteErrorCodeText(101), "sqlite3_step() has finished executing");
    EXPECT_EQ(upcrane::SQLiteErrorCodeText(77), "Unknown SQLite Error Code \"77\"");
}

TEST_F(UpcraneDbTest, CellsReadByTheirColumnKinds) {
    auto r = db_.RunQuery("SELECT * FROM t");
    ASSERT_EQ(r->RowTotal(), 2);
    EXPECT_EQ(r->ColumnKind("i"), 1);
    EXPECT_EQ(r->ColumnKind("dt"), 3);
    EXPECT_EQ(r->CellAsInteger("I"), 42);
    EXPECT_EQ(r->CellAsText("d"), "1.5");
    EXPECT_DOUBLE_EQ(r->CellAsDouble("r"), 2.25);
    EXPECT_EQ(r->CellAsText("v"), "abc");
    EXPECT_EQ(r->CellAsText("dt"), "2026-01-02 03:04:05");
    EXPECT_EQ(r->CellAsStreamText("b"), std::string("\x01\x02", 2));
    EXPECT_THROW(r->CellAsStream("v"), upcrane::ESQLiteException);
    EXPECT_THROW(r->CellAsInteger("v"), upcrane::ESQLiteException);
    ASSERT_TRUE(r->MoveNext());
    EXPECT_EQ(r->CellAsText("i"), "0");
    EXPECT_EQ(r->CellAsTextOrEmpty("i"), "");
    EXPECT_TRUE(r->CellIsNull("b"));
    EXPECT_FALSE(r->CellAsStream("b").has_value());
    ASSERT_TRUE(r->MoveNext());
    EXPECT_TRUE(r->AtEnd());
    try {
        r->CellAsText(0);
        FAIL() << "read at the end";
    } catch (const upcrane::ESQLiteException& e) {
        EXPECT_STREQ(e.what(), "Table is at End of File");
    }
    try {
        r->ColumnOfName("nothing");
        FAIL();
    } catch (const upcrane::ESQLiteException& e) {
        EXPECT_STREQ(e.what(), "Field not found in dataset: nothing");
    }
}

TEST_F(UpcraneDbTest, EmptyResultIsAtEndAndTransactionsKeepTheJournalOnDisk) {
    auto r = db_.RunQuery("SELECT i FROM t WHERE i = ?", {int64_t{-1}});
    EXPECT_TRUE(r->AtEnd());
    EXPECT_THROW(r->CellAsText("i"), upcrane::ESQLiteException);
    db_.OpenTransaction(2);
    try {
        db_.OpenTransaction();
        FAIL();
    } catch (const upcrane::ESQLiteException& e) {
        EXPECT_STREQ(e.what(), "Transaction already open");
    }
    db_.RunStatement("INSERT INTO t(i, v) VALUES (?, ?)", {int64_t{5}, std::string("O'Brien")});
    db_.CommitWork();
    EXPECT_EQ(db_.RunQuery("PRAGMA journal_mode")->CellAsText(0), "delete");
    EXPECT_EQ(db_.RunQuery("SELECT v FROM t WHERE i = 5")->CellAsText(0), "O'Brien");
    db_.OpenTransaction();
    db_.RunStatement("DELETE FROM t");
    db_.CloseDatabase();  // rolls back
    db_.OpenDatabase();
    EXPECT_EQ(db_.RunQuery("SELECT COUNT(*) FROM t")->CellAsInteger(0), 3);
}

TEST_F(UpcraneDbTest, FailuresCarryTheStatementAndTheCodeText) {
    try {
        db_.RunQuery("SELECT * FROM missing_table");
        FAIL();
    } catch (const upcrane::ESQLiteException& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind("Error executing SQL.\rError [1]: SQL error or missing database.", 0), 0u) << what;
        EXPECT_NE(what.find("SELECT * FROM missing_table"), std::string::npos);
    }
    db_.RunStatement("CREATE TABLE u(k TEXT PRIMARY KEY)");
    db_.RunStatement("INSERT INTO u VALUES (?)", {std::string("a")});
    try {
        db_.RunStatement("INSERT INTO u VALUES (?)", {std::string("a")});
        FAIL();
    } catch (const upcrane::ESQLiteException& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("Error [19]: Abort due to contraint violation."), std::string::npos) << what;
        EXPECT_NE(what.find("\"INSERT INTO u VALUES (?)\": UNIQUE constraint failed"), std::string::npos) << what;
    }
    upcrane::TSQLiteDatabase wrong;
    wrong.SetDatabaseFile(file_);
    wrong.SetDatabaseKey("other key");
    EXPECT_THROW(wrong.OpenDatabase(), upcrane::ESQLiteException);
    EXPECT_FALSE(wrong.HasConnection());
}

TEST(UpcraneFiles, ArchiveKindsComeFromTheFirstBytes) {
    testkit::ScratchDir dir;
    struct {
        const char* bytes;
        upcrane::ArchiveKind kind;
    } cases[] = {{"Rar!\x1a\x07", upcrane::ArchiveKind::Rar},
                 {"PK\x03\x04", upcrane::ArchiveKind::Zip},
                 {"7z\xbc\xaf", upcrane::ArchiveKind::SevenZip},
                 {"\x7f" "ELF", upcrane::ArchiveKind::Unknown}};
    for (const auto& c : cases) EXPECT_EQ(upcrane::ArchiveKindOfFile(dir.write("a.ezp", c.bytes)), c.kind) << c.bytes;
    std::string error;
    EXPECT_FALSE(upcrane::ExtractCompressFile(dir.write("p.ezp", "\x7f" "ELF"), dir.file("out"), error));
    EXPECT_EQ(error, "ExtractCompressFile Failed. 未知的压缩文件类型[" + dir.file("p.ezp") + "]");
    EXPECT_FALSE(upcrane::ExtractCompressFile(dir.file("none.ezp"), dir.file("out"), error));
    EXPECT_EQ(error, "ExtractCompressFile Failed. Cannot Find the src File[" + dir.file("none.ezp") + "]");
}

TEST(UpcraneFiles, SevenZipRoundTripKeepsTheTree) {
    testkit::ScratchDir dir;
    dir.write("tree/a.txt", "alpha");
    dir.write("tree/AppComs/Main/b.cfg", std::string(100000, 'b'));
    fs::create_directories(dir.file("tree/empty"));
    std::string error;
    ASSERT_TRUE(upcrane::CreateSevenZipArchive(dir.file("tree"), dir.file("p.ezp"), error)) << error;
    EXPECT_FALSE(fs::exists(dir.file("p.ezp.part")));
    ASSERT_TRUE(upcrane::ExtractCompressFile(dir.file("p.ezp"), dir.file("out"), error)) << error;
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("out/a.txt")), "alpha");
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("out/AppComs/Main/b.cfg")), std::string(100000, 'b'));
    EXPECT_TRUE(fs::is_directory(dir.file("out/empty")));
}

TEST(UpcraneFiles, FolderCopyLeavesMaskedNamesOutAndStopsAtAFailedCopy) {
    testkit::ScratchDir dir;
    dir.write("src/a.txt", "a");
    dir.write("src/Log/x.log", "x");
    dir.write("src/sub/Log/y.log", "y");
    dir.write("src/sub/keep.dat", "k");
    dir.write("src/sub/skip.tmp", "t");
    EXPECT_TRUE(upcrane::CopyDirInThread(dir.file("src"), dir.file("dst"), {"*.tmp"}, {"Log"}, [] {}));
    EXPECT_TRUE(fs::exists(dir.file("dst/a.txt")));
    EXPECT_TRUE(fs::exists(dir.file("dst/sub/keep.dat")));
    EXPECT_FALSE(fs::exists(dir.file("dst/Log")));
    EXPECT_FALSE(fs::exists(dir.file("dst/sub/Log")));
    EXPECT_FALSE(fs::exists(dir.file("dst/sub/skip.tmp")));
    // A folder where a file must go: that copy fails and the run stops.
    fs::create_directories(dir.file("dst2/a.txt"));
    EXPECT_FALSE(upcrane::CopyDir(dir.file("src"), dir.file("dst2"), {}, {}));
    EXPECT_FALSE(upcrane::CopyDir("", "", {}, {}));
}

TEST(UpcraneFiles, EmptyTextLeavesTheFileUntouched) {
    testkit::ScratchDir dir;
    std::string f = dir.write("d/vadiz.md5", "OLD");
    EXPECT_FALSE(upcrane::SaveTextToFile(f, ""));
    EXPECT_EQ(testkit::ScratchDir::read(f), "OLD");
    EXPECT_TRUE(upcrane::SaveTextToFile(dir.file("new/deep/x.md5"), "ABC"));
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("new/deep/x.md5")), "ABC");
    EXPECT_EQ(upcrane::Md5FileHex(dir.write("e", "")), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(UpcraneRecord, AdaptersAreTheCardsSortedAndJoined) {
    testkit::ScratchDir dir;
    dir.write("net/eth1/address", "aa:bb:cc:00:00:02\n");
    dir.write("net/eth1/device/x", "");
    dir.write("net/eth0/address", "0a:bb:cc:00:00:01\n");
    dir.write("net/eth0/device/x", "");
    dir.write("net/lo/address", "00:00:00:00:00:00\n");
    dir.write("net/br0/address", "12:34:56:78:9a:bc\n");
    EXPECT_EQ(upcrane::AdapterAddresses(dir.file("net")), "0A-BB-CC-00-00-01|AA-BB-CC-00-00-02");
}

}  // namespace
