// Named connections on real SQLCipher files: registration with the key,
// reading rows as the four value types, commands that run whole or not at
// all, and closing.
#include <gtest/gtest.h>

#include "platform/basalt/db.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"

namespace {

// Checks named connections on encrypted SQLite files, from registration through queries and
// commands to closing. The fixture writes a file with two known rows through sqldb directly, and
// each test that needs a connection registers it under a name of its choice. Connection names are
// process-wide, so TearDown closes them all and the next test can use the same name for its own
// file.
const char* const kKey = "k3y-for-tests";

class BasaltDb : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = dir_.file("app.db");
        // Local to SetUp, so this handle is gone before a test opens the file through basalt.
        sqldb::Database db(file_, kKey, true);
        db.ExecScript(
            "CREATE TABLE T(ID INTEGER PRIMARY KEY, MC TEXT, JE NUMERIC, RATE REAL, NOTE TEXT);"
            "INSERT INTO T VALUES(1,'甲',1234.5678,0.1,NULL);"
            "INSERT INTO T VALUES(2,'O''Brien','12.3456',2.5,' 42 ');");
    }
    void TearDown() override { basalt::CloseAllDBConn(); }

    testkit::ScratchDir dir_;
    std::string file_;
};

TEST_F(BasaltDb, FileIsEncryptedAndNeedsItsKey) {
    // An unencrypted SQLite file starts with this text and a zero byte; the 15 characters leave
    // the zero out.
    std::string head = testkit::ScratchDir::read(file_).substr(0, 15);
    EXPECT_NE(head, "SQLite format 3");
    std::string err;
    // SQLCipher notices a wrong key only when the file is first read, so registration has to read
    // from it to be able to refuse.
    EXPECT_FALSE(basalt::InitADOCon("MainAppCon", file_, "wrong key", err));
    EXPECT_FALSE(err.empty());
    // A refused registration must not leave the name behind.
    EXPECT_EQ(basalt::GetDBConnection("MainAppCon", err), nullptr);
    // Without the final true, a missing file is an error and not a reason to create one.
    EXPECT_FALSE(basalt::InitADOCon("Missing", dir_.file("none.db"), kKey, err));
    EXPECT_TRUE(basalt::InitADOCon("MainAppCon", file_, kKey, err)) << err;
    auto con = basalt::GetDBConnection("mainappcon", err);
    ASSERT_NE(con, nullptr);
    // Only the file name is shown, without folder or key, and the lookup above found the
    // connection by its name in lower case.
    EXPECT_EQ(con->DescriptiveName(), "MainAppCon(app.db)");
    EXPECT_EQ(con->DescriptiveName().find(kKey), std::string::npos);
}

TEST_F(BasaltDb, QueryReadsRowsAsEachType) {
    std::string err;
    ASSERT_TRUE(basalt::InitADOCon("MainAppCon", file_, kKey, err)) << err;
    auto q = basalt::GetDBConnection("MainAppCon", err)->CreateQuery();
    ASSERT_TRUE(q->Open("SELECT ID, MC, JE, RATE, NOTE FROM T WHERE ID >= ? ORDER BY ID", {int64_t{1}}))
        << q->LastError();
    EXPECT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldCount(), 5);
    EXPECT_FALSE(q->Eof());
    EXPECT_EQ(q->FieldByName("mc")->AsString(), "甲");
    EXPECT_EQ(q->FieldByName("JE")->AsCurrency().ToString(4), "1234.5678");
    EXPECT_DOUBLE_EQ(q->Field(3)->AsFloat(), 0.1);
    EXPECT_TRUE(q->FieldByName("NOTE")->IsNull());
    EXPECT_EQ(q->FieldByName("NOTE")->AsString(), "");
    // A null reads as 0, whereas text that is no number throws, as "O'Brien" does further down.
    EXPECT_EQ(q->FieldByName("NOTE")->AsInteger(), 0);
    q->Next();
    EXPECT_EQ(q->FieldByName("MC")->AsString(), "O'Brien");
    // The amount was inserted as text; the NUMERIC column turns it into a number, and the currency
    // value still gives all four decimals.
    EXPECT_EQ(q->FieldByName("JE")->AsCurrency().ToString(4), "12.3456");
    EXPECT_EQ(q->FieldByName("RATE")->AsInteger(), 2);  // halves to even
    EXPECT_EQ(q->FieldByName("NOTE")->AsInteger(), 42);
    EXPECT_THROW(q->FieldByName("MC")->AsInteger(), basalt::DBError);
    EXPECT_THROW(q->FieldByName("NOPE"), basalt::DBError);
    q->Next();
    EXPECT_TRUE(q->Eof());
    EXPECT_THROW(q->Field(0), basalt::DBError);
}

TEST_F(BasaltDb, QueryRefusesBadSqlAndTrailingStatements) {
    std::string err;
    ASSERT_TRUE(basalt::InitADOCon("C", file_, kKey, err));
    auto q = basalt::GetDBConnection("C", err)->CreateQuery();
    EXPECT_FALSE(q->Open("SELEC * FROM T"));
    EXPECT_NE(q->LastError().find("syntax"), std::string::npos);
    EXPECT_FALSE(q->Open("SELECT 1; DELETE FROM T"));
    EXPECT_TRUE(q->Open("SELECT count(*) AS N FROM T;"));
    // Both rows are left, so the DELETE behind the refused SELECT never ran.
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 2);
}

TEST_F(BasaltDb, CommandRunsWholeOrNotAtAll) {
    std::string err;
    ASSERT_TRUE(basalt::InitADOCon("C", file_, kKey, err));
    auto con = basalt::GetDBConnection("C", err);
    auto cmd = con->CreateCommand();
    ASSERT_TRUE(cmd->Execute("UPDATE T SET MC = ? WHERE ID = ?", {std::string("乙'"), int64_t{1}}));
    EXPECT_EQ(cmd->RowsAffected(), 1);
    // The second statement fails: the first one must not stay.
    EXPECT_FALSE(cmd->Execute("DELETE FROM T; INSERT INTO NOPE VALUES(1)"));
    EXPECT_NE(cmd->LastError().find("NOPE"), std::string::npos);
    // One value for one placeholder would fit the first statement, but values with several
    // statements are refused.
    EXPECT_FALSE(cmd->Execute("DELETE FROM T WHERE ID=?; DELETE FROM T", {int64_t{1}}));
    EXPECT_FALSE(cmd->Execute("  ; "));
    auto q = con->CreateQuery();
    ASSERT_TRUE(q->Open("SELECT MC FROM T ORDER BY ID"));
    EXPECT_EQ(q->RecordCount(), 2);
    // Row 1 comes first by ID and holds the quote exactly as it was passed; the failed commands
    // after the update changed nothing.
    EXPECT_EQ(q->FieldByName("MC")->AsString(), "乙'");
    EXPECT_TRUE(cmd->Execute("INSERT INTO T(ID) VALUES(3); INSERT INTO T(ID) VALUES(4);"));
    // One row from each of the two statements.
    EXPECT_EQ(cmd->RowsAffected(), 2);
}

TEST_F(BasaltDb, ValuesThatDoNotMatchThePlaceholdersAreRefused) {
    std::string err;
    ASSERT_TRUE(basalt::InitADOCon("C", file_, kKey, err));
    auto con = basalt::GetDBConnection("C", err);
    struct Case {
        const char* sql;
        std::vector<sqldb::Value> params;
    } cases[] = {
        {"INSERT INTO T(ID) VALUES(?),(?)", {int64_t{10}}},                 // too few
        {"INSERT INTO T(ID) VALUES(?)", {int64_t{10}, int64_t{11}}},        // too many
        {"INSERT INTO T(ID, MC) VALUES(10, ?)", {}},                        // none for one
        {"INSERT INTO T(ID) VALUES(10); INSERT INTO T(ID) VALUES(?)", {}},  // one in a later statement
    };
    auto cmd = con->CreateCommand();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_FALSE(cmd->Execute(c.sql, c.params));
        EXPECT_FALSE(cmd->LastError().empty());
    }
    auto q = con->CreateQuery();
    ASSERT_TRUE(q->Open("SELECT count(*) AS N FROM T"));
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 2);  // nothing was stored
    // SQLite itself would treat a placeholder without a value as null and simply find no row, so
    // the counts must be compared before the query runs.
    EXPECT_FALSE(q->Open("SELECT * FROM T WHERE ID = ? AND MC = ?", {int64_t{1}}));
    EXPECT_FALSE(q->LastError().empty());
    EXPECT_FALSE(q->Open("SELECT * FROM T WHERE ID = ?", {int64_t{1}, int64_t{2}}));
    EXPECT_FALSE(q->Open("SELECT * FROM T WHERE ID = ?"));
    // The same query object works again after its refused calls, once the values match.
    ASSERT_TRUE(q->Open("SELECT MC FROM T WHERE ID = ?", {int64_t{2}})) << q->LastError();
    EXPECT_EQ(q->FieldByName("MC")->AsString(), "O'Brien");
}

TEST_F(BasaltDb, CloseAllForgetsNamesButHeldObjectsStayUsable) {
    std::string err;
    ASSERT_TRUE(basalt::InitADOCon("C", file_, kKey, err));
    // The connection pointer is a temporary that ends with this statement, so the query has to
    // keep the connection alive by itself.
    auto q = basalt::GetDBConnection("C", err)->CreateQuery();
    basalt::CloseAllDBConn();
    EXPECT_EQ(basalt::GetDBConnection("C", err), nullptr);
    EXPECT_FALSE(err.empty());
    // Closing only drops the names; the connection held by the query still answers.
    EXPECT_TRUE(q->Open("SELECT * FROM T"));
    // Re-registering under the same name opens the file afresh.
    EXPECT_TRUE(basalt::InitADOCon("C", file_, kKey, err));
    EXPECT_NE(basalt::GetDBConnection("C", err), nullptr);
}

TEST_F(BasaltDb, DebugLogLineNamesTheConnection) {
    // Set before writing, so the line goes to the scratch folder.
    winsys::SetLogFolder(dir_.file("Log"));
    basalt::WriteDBDebugLog("MainAppCon(app.db)", "hello");
    // Read while the folder is still set, because the path is asked for by log name.
    std::string log = testkit::ScratchDir::read(winsys::LogFilePath("DBDebug"));
    winsys::SetLogFolder("");
    EXPECT_NE(log.find("[MainAppCon(app.db)]hello"), std::string::npos);
}

}  // namespace
