// Dormath: configuration, keyed files, bound values, result walking,
// transactions and the refusal of stacked statements.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/dormath/dormath.h"
#include "platform/dormath/dormath_cells.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"

using namespace dormath;

namespace {

// "VADIZMainCon" opens under a key the installation keeps: these tests'
// installation, with its key settings, is a scratch folder.
class ScratchInstallation : public ::testing::Environment {
public:
    // GoogleTest runs this once before the first test of the program, so each connection opened
    // under the name VADIZMainCon finds its key settings in the scratch folder and not in those of
    // a real installation.
    void SetUp() override { winsys::SetInstallRoot(dir_.str()); }
    void TearDown() override { winsys::SetInstallRoot(""); }

private:
    // Made with the environment object and destroyed with it, so the folder outlasts every test
    // that opens a database under this install root.
    testkit::ScratchDir dir_;
};
// Registered while statics are initialised, since the environment has to be known before
// RUN_ALL_TESTS starts. GoogleTest takes ownership and deletes it; the pointer must not be deleted
// here.
const auto* const kScratchInstallation = ::testing::AddGlobalTestEnvironment(new ScratchInstallation);

// Builds the smallest configuration LoadConfig accepts: one named SQLITE connection. db and key
// are pasted into XML attributes without escaping, so neither may hold a quote, an ampersand or an
// angle bracket.
std::string Config(const std::string& db, const std::string& key, int create = 1) {
    return "<DBConfig><Connection Name=\"VADIZMainCon\" Type=\"SQLITE\" Database=\"" + db + "\" Key=\"" + key +
           "\" Create=\"" + std::to_string(create) + "\"/></DBConfig>";
}

// Returns the connection alone: the service is let go on return, so tests rely on the mechanism
// living without it. A second call with the same dir gives a separate connection to the same file,
// which the page cache test uses to see a fresh opening.
Ref<IDBMechanism> Open(testkit::ScratchDir& dir, const std::string& key = "k1") {
    auto svc = NewService();
    // The backslash stands for a folder separator on this platform too: the file ends up as
    // main.db inside Data, where the cache test measures its size.
    auto cfg = dir.write("db.xml", Config("Data\\main.db", key));
    std::filesystem::create_directories(dir.path() / "Data");
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
    // can't be used in a function that returns a Ref.
    EXPECT_TRUE(svc->LoadConfig(dir.str(), cfg, 0, 0)) << svc->GetLastError();
    return svc->GetConnection("VADIZMainCon");
}

}  // namespace

TEST(Dormath, NameWithQuoteAndSemicolonIsStoredAsText) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    ASSERT_TRUE(con);
    auto cmd = con->NewCommand();
    ASSERT_TRUE(cmd->ExecSQL("CREATE TABLE x(XM TEXT, SRE NUMERIC(18,4))"));
    // Pasted into a statement, the quote would end the literal and the rest would run as a DROP.
    // As a bound value it has to come back character for character.
    const std::string evil = "O'Brien; DROP TABLE x;--";
    // The raw amount counts ten-thousandths: 12345678 is 1234.5678, which is what ToString(4) must
    // give after the trip through the NUMERIC column.
    ASSERT_TRUE(cmd->ExecSQL("INSERT INTO x VALUES(?, ?)", {evil, MoneyParam(winsys::Currency::FromRaw(12345678))}))
        << cmd->GetLastError();
    EXPECT_EQ(cmd->RowsAffected(), 1);
    auto q = con->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT XM, SRE FROM x WHERE XM = ?", {evil}));
    ASSERT_FALSE(q->Eof());
    // The column is named XM; asking for xm shows that field names are found whatever their case.
    // The WHERE above bound the same text, so comparing goes through a bound value as well as
    // storing.
    EXPECT_EQ(q->GetFields()->FieldByName("xm")->AsString(), evil);
    EXPECT_EQ(q->GetFields()->FieldByName("SRE")->AsCurrency().ToString(4), "1234.5678");
    // The table is still there, so the DROP inside the text never ran. The name is again asked in
    // the other case.
    EXPECT_TRUE(con->TableExists("X"));
}

TEST(Dormath, ScriptsRunInOrderWithParametersAcrossStatements) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    auto cmd = con->NewCommand();
    ASSERT_TRUE(cmd->ExecSQL("CREATE TABLE x(v INTEGER, s TEXT)"));
    // A temporary table rebuilt in one text, as the reduction totals do.
    ASSERT_TRUE(cmd->ExecSQL("INSERT INTO x VALUES(?, ?); INSERT INTO x VALUES(?, ?);"
                             "DROP TABLE IF EXISTS y; CREATE TABLE y AS SELECT * FROM (SELECT v FROM x);",
                             {int64_t(1), std::string("a'); DROP TABLE x;--"), int64_t(2), std::string("b")}))
        << cmd->GetLastError();
    // The script left v at 1 and 2, so both rows change, to 11 and 12. The count belongs to this
    // statement, not to the inserts before it.
    EXPECT_TRUE(cmd->ExecSQL("UPDATE x SET v = v + 10"));
    EXPECT_EQ(cmd->RowsAffected(), 2);
    EXPECT_TRUE(con->TableExists("x"));
    // The number of values must match the placeholders exactly: one too few fails here, and one
    // too many fails on the next line, where the text has no placeholder at all.
    EXPECT_FALSE(cmd->ExecSQL("INSERT INTO x VALUES(?, ?)", {int64_t(1)}));
    EXPECT_FALSE(cmd->ExecSQL("INSERT INTO x VALUES(1, 'a')", {int64_t(1)}));
    EXPECT_FALSE(cmd->ExecSQL("INSERT INTO nowhere VALUES(1)"));
    EXPECT_FALSE(cmd->GetLastError().empty());
    auto q = con->NewQuery();
    // What follows the semicolon is only a comment, so it doesn't count as a second statement and
    // the query is accepted. y has two rows because it was filled after both inserts of the
    // script.
    ASSERT_TRUE(q->OpenSQL("SELECT count(*) AS n FROM y; -- trailing comment"));
    EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), 2);
    // The four values of the script were dealt out from left to right over its two inserts, so the
    // first row got 1 and the hostile text. After the update its v is 11.
    ASSERT_TRUE(q->OpenSQL("SELECT s FROM x WHERE v = ?", {int64_t(11)}));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->GetFields()->FieldByName("S")->AsString(), "a'); DROP TABLE x;--");
}

TEST(Dormath, WrongKeyMissingFileAndBadConfigFailCleanly) {
    testkit::ScratchDir dir;
    {
        // A file under a key that is neither the configured one nor the
        // installation's own.
        std::filesystem::create_directories(dir.path() / "Data");
        // The block destroys this handle before the service's connection opens the same file, so
        // what fails below is the key and not a file still in use.
        sqldb::Database db(dir.file("Data/main.db"), "another installation's", true);
        db.ExecScript("CREATE TABLE t(v)");
    }
    auto svc = NewService();
    auto cfg = dir.write("wrong.xml", Config("Data/main.db", "wrong"));
    // Loading succeeds although the key is wrong: the key matters only once the database is
    // opened, so the failure has to be looked for at SetConnected or at the first statement.
    ASSERT_TRUE(svc->LoadConfig(dir.str(), cfg, 0, 0));
    auto con = svc->GetConnection("VADIZMainCon");
    // The same failure shows in two ways. SetConnected raises Error, while OpenSQL below, which
    // opens the database on demand, returns false and leaves the reason in GetLastError.
    EXPECT_THROW(con->GetDatabase()->SetConnected(true), Error);
    EXPECT_FALSE(con->GetDatabase()->GetConnected());
    auto q = con->NewQuery();
    EXPECT_FALSE(q->OpenSQL("SELECT * FROM t"));
    EXPECT_FALSE(q->GetLastError().empty());

    auto svc2 = NewService();
    auto cfg2 = dir.write("missing.xml", Config("Data/none.db", "k", 0));
    // With Create at 0 a missing file is no error of the configuration either; opening raises, and
    // must not leave an empty database behind, which the check of none.db proves.
    ASSERT_TRUE(svc2->LoadConfig(dir.str(), cfg2, 0, 0));
    EXPECT_THROW(svc2->GetConnection("VADIZMainCon")->GetDatabase()->SetConnected(true), Error);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Data" / "none.db"));

    // Among the refused ones are an unclosed root, a root without connections, a connection
    // without a Database and one of an unsupported Type. The last two name A, so GetConnection
    // would find it if part of a refused configuration were kept.
    for (std::string bad : {"", "<DBConfig>", "<DBConfig/>", "<DBConfig><Connection Name=\"A\"/></DBConfig>",
                            "<DBConfig><Connection Name=\"A\" Database=\"a.db\" Type=\"ORACLE\"/></DBConfig>"}) {
        auto s = NewService();
        EXPECT_FALSE(s->LoadConfig(dir.str(), dir.write("bad.xml", bad), 0, 0)) << bad;
        EXPECT_FALSE(s->GetConnection("A"));
    }
    EXPECT_FALSE(NewService()->LoadConfig(dir.str(), dir.file("absent.xml"), 0, 0));
}

TEST(Dormath, ADatabaseThatMayBeMadeGetsItsFolderAndOneThatMayNotDoesNot) {
    testkit::ScratchDir dir;
    auto svc = NewService();
    // Neither New nor Data exists yet, so opening has to make both levels before SQLite can create
    // the file; SQLite itself makes no folders.
    ASSERT_TRUE(svc->LoadConfig(dir.str(), dir.write("a.xml", Config("New\\Data\\main.db", "k", 1)), 0, 0));
    auto con = svc->GetConnection("VADIZMainCon");
    ASSERT_NO_THROW(con->GetDatabase()->SetConnected(true));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "New" / "Data" / "main.db"));
    EXPECT_TRUE(con->NewCommand()->ExecSQL("CREATE TABLE t(v)"));

    auto svc2 = NewService();
    ASSERT_TRUE(svc2->LoadConfig(dir.str(), dir.write("b.xml", Config("Other/main.db", "k", 0)), 0, 0));
    EXPECT_THROW(svc2->GetConnection("VADIZMainCon")->GetDatabase()->SetConnected(true), Error);
    // The folder is checked and not just the file: an opening that made the path first and then
    // found it may not create the database would leave Other behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Other"));
}

TEST(Dormath, ReloadKeepsOrReplacesConnections) {
    testkit::ScratchDir dir;
    auto svc = NewService();
    ASSERT_TRUE(svc->LoadConfig(dir.str(), dir.write("a.xml", Config("a.db", "k")), 0, 0));
    // Looked up in lower case although the configuration writes VADIZMainCon. Holding this
    // reference also keeps the object alive, so the address comparisons below can't be fooled by a
    // new connection placed at a freed address.
    auto first = svc->GetConnection("vadizmaincon");
    // With 0 as third argument a connection of a known name is kept as it is. The load still
    // succeeds, though b.xml names another file for it.
    ASSERT_TRUE(svc->LoadConfig(dir.str(), dir.write("b.xml", Config("b.db", "k")), 0, 0));
    EXPECT_EQ(svc->GetConnection("VADIZMainCon").get(), first.get());
    // With 1 as third argument the connection is replaced, so the service hands out another
    // object, now on b.db. The old one stays usable for whoever holds it.
    ASSERT_TRUE(svc->LoadConfig(dir.str(), dir.file("b.xml"), 1, 0));
    EXPECT_NE(svc->GetConnection("VADIZMainCon").get(), first.get());
    EXPECT_NE(svc->GetConnection("VADIZMainCon")->GetDatabase()->FileName().find("b.db"), std::string::npos);
}

TEST(Dormath, QueryWalksCountsAndRewinds) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    ASSERT_TRUE(con->ExecScript("CREATE TABLE a(ID INTEGER, XM TEXT, D TEXT);"
                                "CREATE TABLE b(ID INTEGER, XM TEXT);"
                                "INSERT INTO a VALUES(1,'甲','2019-01-31'),(2,'乙','2019-02-01 08:30:00');"
                                "INSERT INTO b VALUES(1,'b1'),(2,'b2');"));
    auto q = con->NewQuery();
    // Two result columns are called XM, from a and from b, so the lookup by name has to choose;
    // b's can be reached only by its index. N is a NULL in each row, at index 3.
    ASSERT_TRUE(q->OpenSQL("SELECT a.XM, b.XM, a.D, NULL AS N FROM a JOIN b ON a.ID=b.ID ORDER BY a.ID"));
    // The count is known before any row is walked, because the query holds its whole result.
    EXPECT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->GetFieldDefs()->IndexOf("n"), 3);
    // Duplicate names: the first column wins.
    EXPECT_EQ(q->GetFields()->FieldByName("XM")->AsString(), "甲");
    EXPECT_THROW(q->GetFields()->FieldByName("NOPE"), Error);
    EXPECT_TRUE(q->GetFields()->FieldByName("N")->IsNull());
    // NULL reads as 0 and doesn't raise, unlike a text that is no number, which raises further
    // down. A caller that must tell NULL from 0 has to ask IsNull.
    EXPECT_EQ(q->GetFields()->FieldByName("N")->AsInteger(), 0);
    auto d1 = q->GetFields()->FieldByName("D")->AsDateTime();
    q->Next();
    auto d2 = q->GetFields()->FieldByName("D")->AsDateTime();
    // A date without a time counts as midnight. From 2019-01-31 00:00 to 2019-02-01 08:30 is one
    // day plus 8.5 hours: 86400 + 28800 + 1800 = 117000 seconds.
    EXPECT_EQ((d2 - d1).count(), 86400 + 8 * 3600 + 30 * 60);
    // This step leaves the second and last row, which is what makes Eof true; standing on the last
    // row doesn't. First then goes back without running the statement again.
    q->Next();
    EXPECT_TRUE(q->Eof());
    q->First();
    EXPECT_FALSE(q->Eof());
    EXPECT_THROW(q->GetFields()->FieldByName("XM")->AsInteger(), Error);
    q->Close();
    // A closed query looks finished to a walking loop, so such a loop simply ends, but asking it
    // for fields raises. This differs from a query past its last row, which still gives fields.
    EXPECT_TRUE(q->Eof());
    EXPECT_THROW(q->GetFields(), Error);
}

// Fields and values are reused while walking rows; one still held keeps
// the row and the types it was taken from, also after the query closes.
TEST(Dormath, HeldFieldsAndValuesKeepTheirRowWhileTheQueryMovesOn) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    ASSERT_TRUE(con->ExecScript("CREATE TABLE t(I INTEGER, F REAL, S TEXT, N TEXT);"
                                "INSERT INTO t VALUES(7, 1.5, 'a fairly long text of the first row', NULL),"
                                "(-8, -2.25, '', 'x'),(9, 0, 'third', NULL);"));
    auto q = con->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT I, F, S, N FROM t ORDER BY rowid"));
    // These two references stay alive across Next, so the query can't reuse the objects behind
    // them. The reads of the later rows use temporaries that are gone at the end of each
    // statement, which is the case where reuse is allowed.
    auto heldFields = q->GetFields();
    auto heldText = q->GetFields()->GetField(2);
    q->Next();
    // Read without holding anything: every column of the second row.
    EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), -8);
    EXPECT_EQ(q->GetFields()->GetField(1)->AsString(), "-2.25");
    EXPECT_EQ(q->GetFields()->GetField(2)->AsString(), "");
    EXPECT_FALSE(q->GetFields()->GetField(2)->IsNull());
    EXPECT_EQ(q->GetFields()->GetField(3)->AsString(), "x");
    q->Next();
    EXPECT_TRUE(q->GetFields()->GetField(3)->IsNull());
    EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), 9);
    // Closing lets go of the query's own share of the result. The reads below work because the
    // held fields and the held value keep what they need, still placed on the first row.
    q->Close();
    EXPECT_EQ(heldFields->GetField(0)->AsInteger(), 7);
    EXPECT_EQ(heldFields->GetField(1)->AsFloat(), 1.5);
    EXPECT_TRUE(heldFields->GetField(3)->IsNull());
    EXPECT_EQ(heldText->AsString(), "a fairly long text of the first row");
}

// Results far larger than the first block, and single rows larger than the
// largest block, read back cell for cell.
TEST(Dormath, LargeResultsAndHugeRowsReadBackWhole) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    ASSERT_TRUE(con->ExecScript("CREATE TABLE t(k INTEGER, s TEXT, f REAL, n TEXT);"));
    const std::string huge(3 << 20, 'h');
    // One transaction around all the inserts; without it SQLite would commit each of the 30000
    // rows on its own, which is many times slower.
    con->BeginTrans();
    auto cmd = con->NewCommand();
    constexpr int kRows = 30000;
    for (int k = 0; k < kRows; ++k) {
        // Rows 5, 10005 and 20005 get a text of 3 MiB, the others a few bytes, so the huge rows
        // lie between small ones. Each text ends in its row number, so a cell taken from another
        // row would show.
        Param text = k % 10000 == 5 ? Param(huge + std::to_string(k)) : Param("row " + std::to_string(k));
        ASSERT_TRUE(cmd->ExecSQL("INSERT INTO t VALUES(?, ?, ?, NULL)", {int64_t(k), text, k + 0.5}));
    }
    con->Commit();
    auto q = con->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT k, s, f, n FROM t ORDER BY k"));
    ASSERT_EQ(q->RecordCount(), kRows);
    int k = 0;
    for (; !q->Eof(); q->Next(), ++k) {
        // Released at the end of each turn, before Next, so the walk goes through the reuse of the
        // fields object and doesn't hold 30000 of them.
        auto f = q->GetFields();
        ASSERT_EQ(f->GetField(0)->AsInteger(), k);
        const std::string want = k % 10000 == 5 ? huge + std::to_string(k) : "row " + std::to_string(k);
        ASSERT_EQ(f->GetField(1)->AsString(), want) << k;
        // Exact comparison is right here: k + 0.5 has an exact binary form for these k, so nothing
        // may be lost on the way in and out.
        ASSERT_EQ(f->GetField(2)->AsFloat(), k + 0.5);
        ASSERT_TRUE(f->GetField(3)->IsNull());
    }
    // The checks in the loop see only rows that come. This one fails if the walk stops early
    // although RecordCount was right.
    EXPECT_EQ(k, kRows);
}

// Large results made one after another, and while others are held, each
// read back their own rows: memory a finished result gave back may serve
// the next, without mixing in what it held.
TEST(Dormath, LargeResultsInTurnKeepTheirOwnRows) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    ASSERT_TRUE(con->ExecScript("CREATE TABLE t(k INTEGER, s TEXT);"));
    con->BeginTrans();
    auto cmd = con->NewCommand();
    constexpr int kRows = 20000;   // some 5 MiB of text per result
    for (int k = 0; k < kRows; ++k)
        ASSERT_TRUE(cmd->ExecSQL("INSERT INTO t VALUES(?, ?)", {int64_t(k), std::string(250, char('a' + k % 26))}));
    con->Commit();
    // Returns -1 when the result is complete and right, else the row where it went wrong: a bad
    // cell in row 12 gives 12, and a result that ends after 19999 rows gives 19999. It starts with
    // First, so a query can be checked wherever it stands.
    auto check = [&](IDBQuery* q, const std::string& tag) {
        int k = 0;
        for (q->First(); !q->Eof(); q->Next(), ++k)
            if (q->GetFields()->GetField(0)->AsString() != tag + std::string(250, char('a' + k % 26))) return k;
        return k == kRows ? -1 : k;
    };
    // The bound tag becomes the start of every text, so rows of two results over the same table
    // differ and a cell that strayed from one into the other is noticed.
    const char* sql = "SELECT ? || s FROM t ORDER BY k";
    for (int round = 0; round < 3; ++round) {
        auto held = con->NewQuery();
        ASSERT_TRUE(held->OpenSQL(sql, {std::string("held") + std::to_string(round)}));
        {
            // The inner block matters: passing gives its memory back at its end, before next runs,
            // so next may be built in that memory while held is still in use.
            auto passing = con->NewQuery();
            ASSERT_TRUE(passing->OpenSQL(sql, {std::string("pass")}));
            EXPECT_EQ(check(passing.get(), "pass"), -1) << round;
        }
        auto next = con->NewQuery();
        ASSERT_TRUE(next->OpenSQL(sql, {std::string("next")}));
        // held is checked only after next was built. Checked earlier, it couldn't show that the
        // later result had written over its rows.
        EXPECT_EQ(check(held.get(), "held" + std::to_string(round)), -1) << round;
        EXPECT_EQ(check(next.get(), "next"), -1) << round;
    }
}

// A file larger than the smallest cache gets a cache that holds it, when
// it opens and after a commit made it larger; the cache never shrinks.
TEST(Dormath, ThePageCacheGrowsWithTheFile) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    // SQLite gives cache_size as a negative number when the size is set in KiB and as a positive
    // one when it counts pages, so the sign is turned to get KiB. A fresh query each time reads
    // the setting as it is now.
    auto cacheKiB = [&] {
        auto q = con->NewQuery();
        EXPECT_TRUE(q->OpenSQL("PRAGMA cache_size"));
        return -q->GetFields()->GetField(0)->AsInteger();
    };
    // 32 << 10 is 32768 KiB, which is 32 MiB: the size a new, small database starts with.
    EXPECT_EQ(cacheKiB(), 32 << 10);
    ASSERT_TRUE(con->ExecScript("CREATE TABLE t(b BLOB);"));
    con->BeginTrans();
    ASSERT_TRUE(con->NewCommand()->ExecSQL("INSERT INTO t VALUES(zeroblob(30 * 1024 * 1024))"));
    con->Commit();
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(dir.path() / "Data" / "main.db"));
    EXPECT_GE(cacheKiB() * 1024, bytes);
    const int64_t grown = cacheKiB();
    ASSERT_TRUE(con->NewCommand()->ExecSQL("DELETE FROM t"));
    EXPECT_EQ(cacheKiB(), grown);
    // Opened again, the file (still as large: nothing vacuums it) gets its room at once.
    auto again = Open(dir);
    auto q = again->NewQuery();
    ASSERT_TRUE(q->OpenSQL("PRAGMA cache_size"));
    EXPECT_GE(-q->GetFields()->GetField(0)->AsInteger() * 1024, bytes);
}

// A transaction that writes more pages than the cache holds finds the cache
// grown before its commit, so that SQLite keeps the pages instead of writing
// them out and reading them again; the rows are all there after it.
TEST(Dormath, ThePageCacheGrowsWhileATransactionFillsIt) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    auto cacheKiB = [&] {
        auto q = con->NewQuery();
        EXPECT_TRUE(q->OpenSQL("PRAGMA cache_size"));
        return -q->GetFields()->GetField(0)->AsInteger();
    };
    const int64_t first = cacheKiB();
    ASSERT_TRUE(con->ExecScript("CREATE TABLE t(k INTEGER, b BLOB);"));
    con->BeginTrans();
    auto insert = con->NewCommand();
    // The row count is derived from the starting cache so that the test keeps filling it if that
    // size changes. With 32768 KiB it makes 32768 rows of 2 KiB, 64 MiB in all.
    const int rows = static_cast<int>(first);   // 2 KiB each: the cache's room twice over
    for (int i = 0; i < rows; ++i)
        ASSERT_TRUE(insert->ExecSQL("INSERT INTO t VALUES(?, randomblob(2048))", {int64_t(i)}));
    // Asked while the transaction is still open, since growth at the commit would come too late to
    // keep the pages in memory.
    EXPECT_GT(cacheKiB(), first);
    con->Commit();
    auto q = con->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT count(*) FROM t"));
    EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), rows);
}

// The cell readers answer as the values do, for every kind of cell: texts
// (empty, with a zero byte, blobs), whole and fractional numbers, NULL; past
// the last row every cell is NULL; a column out of range raises. Only whole
// numbers read as numbers.
TEST(Dormath, CellTextsAndNullsAnswerAsTheValuesDo) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    // c has no declared type, so SQLite stores each value in the kind it was bound with. With a
    // TEXT column the numbers would turn into texts and the test would lose its integer and real
    // cells.
    ASSERT_TRUE(con->ExecScript("CREATE TABLE t(k INTEGER, c);"));
    auto cmd = con->NewCommand();
    // The text with a zero byte needs its explicit length, or the string would end at that byte.
    // 9007199254740993 is 2^53 + 1, which no double can hold: read by way of a double it would
    // come back as 9007199254740992.
    const std::vector<Param> cells = {Param(std::string("张三 ")), Param(std::string()),
                                      Param(std::string("a\0b", 3)), Param(int64_t(-42)),
                                      Param(int64_t(9007199254740993)), Param(2.5), Param(1e-7),
                                      Param(sqldb::Null{})};
    for (size_t k = 0; k < cells.size(); ++k)
        ASSERT_TRUE(cmd->ExecSQL("INSERT INTO t VALUES(?, ?)", {int64_t(k), cells[k]}));
    // k is 99 so that ORDER BY k puts the blob last, as row 8. The other rows keep their index in
    // cells as row number, on which the check for whole numbers relies.
    ASSERT_TRUE(cmd->ExecSQL("INSERT INTO t VALUES(99, x'41004243')", {}));
    auto q = con->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT k, c FROM t ORDER BY k"));
    std::string scratch;
    int rows = 0;
    for (; !q->Eof(); q->Next(), ++rows) {
        auto f = q->GetFields();
        // The value object is the yardstick: each cell reader below has to agree with it for the
        // same cell.
        auto v = f->GetField(1);
        EXPECT_EQ(FieldText(f.get(), 1, scratch), v->AsString()) << rows;
        EXPECT_EQ(FieldIsNull(f.get(), 1), v->IsNull()) << rows;
        // A whole number is given as it is; any other cell leaves out alone.
        int64_t n = 77;
        // Rows 3 and 4 are -42 and 9007199254740993, the whole numbers of the list. For the other
        // rows n has to keep its 77, the real numbers 2.5 and 1e-7 among them.
        const bool whole = rows == 3 || rows == 4;
        EXPECT_EQ(FieldInteger(f.get(), 1, n), whole) << rows;
        EXPECT_EQ(n, whole ? v->AsInteger() : 77) << rows;
        // The whole row read at once answers the same.
        RowCells row;
        row.Read(f.get());
        ASSERT_EQ(row.Count(), 2);
        EXPECT_EQ(row.Text(1), v->AsString()) << rows;
        EXPECT_EQ(row.IsNull(1), v->IsNull()) << rows;
        int64_t m = 77;
        EXPECT_EQ(row.Integer(1, m), whole) << rows;
        EXPECT_EQ(m, whole ? v->AsInteger() : 77) << rows;
        // Column k is an INTEGER in every row, so this must succeed whatever kind c has. It shows
        // that a cell of another kind beside it doesn't shift or spoil the reading.
        EXPECT_TRUE(row.Integer(0, m));
        EXPECT_EQ(m, f->GetField(0)->AsInteger());
    }
    EXPECT_EQ(rows, static_cast<int>(cells.size()) + 1);
    // The loop left the query past its last row, where it still gives fields; only a closed query
    // refuses them.
    auto past = q->GetFields();
    EXPECT_EQ(FieldText(past.get(), 1, scratch), "");
    EXPECT_TRUE(FieldIsNull(past.get(), 0));
    // The result has the columns 0 and 1, so 2 is the first index out of range. The index is
    // checked even where there is no row to read.
    EXPECT_THROW(FieldText(past.get(), 2, scratch), Error);
    EXPECT_THROW(FieldIsNull(past.get(), -1), Error);
    int64_t n = 0;
    // A NULL cell is a plain false; only the column out of range on the next line raises. Callers
    // can't take false to mean that the column is missing.
    EXPECT_FALSE(FieldInteger(past.get(), 1, n));
    EXPECT_THROW(FieldInteger(past.get(), 2, n), Error);
    RowCells row;
    row.Read(past.get());
    EXPECT_TRUE(row.IsNull(0));
    EXPECT_EQ(row.Text(1), "");
    EXPECT_THROW(row.At(2), Error);
    EXPECT_THROW(row.IsNull(-1), Error);
}

// Rows held from a query stay readable, in any order, after the query
// closed and ran another statement; they read as the query's rows did,
// amounts as the values give them; a closed query gives an empty hold.
TEST(Dormath, HeldRowsOutliveTheirQueryAndReadAsItsRows) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    // m has no declared type and so keeps an amount as text, as integer, as real and as NULL, one
    // in each row: the kinds of cell Currency has to read as AsCurrency does.
    ASSERT_TRUE(con->ExecScript("CREATE TABLE t(k INTEGER, s TEXT, m);"
                                "INSERT INTO t VALUES(1, '张三', '12.3456');"
                                "INSERT INTO t VALUES(2, NULL, 7);"
                                "INSERT INTO t VALUES(3, 'x', 2.5);"
                                "INSERT INTO t VALUES(4, '', NULL);"));
    auto q = con->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT k, s, m FROM t ORDER BY k"));
    std::vector<std::string> texts;
    std::vector<winsys::Currency> amounts;
    for (; !q->Eof(); q->Next()) {
        // Texts and amounts are copied out through the value objects while the query is open, to
        // compare with after it has closed.
        texts.push_back(q->GetFields()->GetField(1)->AsString());
        amounts.push_back(q->GetFields()->GetField(2)->AsCurrency());
    }
    // Taken after the walk has reached the end: the hold covers the whole result, not the rows
    // from the query's position on, so its count is 4.
    HeldRows held = HeldRows::Of(q.get());
    ASSERT_TRUE(held);
    ASSERT_EQ(held.Count(), 4);
    EXPECT_EQ(held.FieldDefs()->IndexOf("M"), 2);
    // Closing and then running another statement on the same query removes both ways in which the
    // query itself could still keep the rows alive.
    q->Close();
    ASSERT_TRUE(q->OpenSQL("SELECT 'other'"));
    // Once held is emptied, copy is the last owner of the result. The reads below would fail if a
    // copy only referred to the hold it was made from.
    HeldRows copy = held;
    held = HeldRows();
    RowCells cells;
    // The order goes backwards and forwards, so a reader that can only step ahead would fail. Row
    // numbers start at 0 while k starts at 1, hence row + 1 below.
    for (int row : {3, 0, 2, 1}) {
        copy.Read(row, cells);
        int64_t k = 0;
        ASSERT_TRUE(cells.Integer(0, k));
        EXPECT_EQ(k, row + 1);
        EXPECT_EQ(cells.Text(1), texts[static_cast<size_t>(row)]) << row;
        // Row 1 is the one with a NULL text. Row 3 holds a text of no characters, which must not
        // be taken for NULL although both read as the same string.
        EXPECT_EQ(cells.IsNull(1), row == 1) << row;
        EXPECT_EQ(cells.Currency(2), amounts[static_cast<size_t>(row)]) << row;
    }
    // The rows are 0 to 3, so 4 is the first outside. It reads as NULL cells and raises nothing; a
    // reader has to stop by Count.
    copy.Read(4, cells);
    EXPECT_TRUE(cells.IsNull(0));
    // The leading columns alone.
    copy.Read(1, cells, 1);
    // The limit shrinks the row itself: with one column read Count is 1, and At(1) raises below
    // although the result has three columns.
    ASSERT_EQ(cells.Count(), 1);
    int64_t k = 0;
    EXPECT_TRUE(cells.Integer(0, k));
    EXPECT_EQ(k, 2);
    EXPECT_THROW(cells.At(1), Error);
    ASSERT_TRUE(q->OpenSQL("SELECT 'no amount'"));
    RowCells bad;
    // The hold is a temporary that is gone after this line. The text in bad stays valid because q
    // still has the same result open. Reading the row raises nothing; the text is tried as an
    // amount only when Currency is called.
    HeldRows::Of(q.get()).Read(0, bad);
    EXPECT_THROW(bad.Currency(0), Error);
    q->Close();
    EXPECT_FALSE(HeldRows::Of(q.get()));
    // An empty hold raises on Read, unlike a row number outside a real result, so a reader has to
    // test the hold before using it.
    EXPECT_THROW(HeldRows().Read(0, cells), Error);
}

// A text read in place stays readable after the query moved on, as long as
// the query holds its result.
TEST(Dormath, CellTextsStayReadableWhileTheQueryHoldsItsResult) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    ASSERT_TRUE(con->ExecScript("CREATE TABLE t(s TEXT); INSERT INTO t VALUES('first row text');"
                                "INSERT INTO t VALUES('second');"));
    auto q = con->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT s FROM t ORDER BY rowid"));
    std::string scratch;
    // The fields object is a temporary, gone at the end of this line, yet the view outlives it
    // because q holds the result. The cell is a text, so the view doesn't lie in scratch, and
    // passing scratch again below leaves it alone.
    std::string_view first = FieldText(q->GetFields().get(), 0, scratch);
    q->Next();
    EXPECT_EQ(FieldText(q->GetFields().get(), 0, scratch), "second");
    EXPECT_EQ(first, "first row text");
}

TEST(Dormath, TransactionsCommitAndRollBack) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    ASSERT_TRUE(con->NewCommand()->ExecSQL("CREATE TABLE t(v INTEGER)"));
    EXPECT_FALSE(con->InTransaction());
    con->BeginTrans();
    EXPECT_TRUE(con->InTransaction());
    con->NewCommand()->ExecSQL("INSERT INTO t VALUES(1)");
    con->Rollback();
    EXPECT_FALSE(con->InTransaction());
    con->BeginTrans();
    con->NewCommand()->ExecSQL("INSERT INTO t VALUES(2)");
    con->Commit();
    auto q = con->NewQuery();
    // group_concat puts every remaining row into one text, so comparing with 2 proves both that
    // the committed row is there and that the one rolled back is not.
    ASSERT_TRUE(q->OpenSQL("SELECT group_concat(v) AS s FROM t"));
    EXPECT_EQ(q->GetFields()->FieldByName("s")->AsString(), "2");
    // Closing the database drops an open transaction; the next statement reopens it.
    con->BeginTrans();
    con->NewCommand()->ExecSQL("INSERT INTO t VALUES(3)");
    con->GetDatabase()->SetConnected(false);
    // Open runs the text set by OpenSQL again, which also opens the database anew. The result is
    // still 2 and not 2,3, because the insert of 3 was never committed.
    ASSERT_TRUE(q->Open());
    EXPECT_EQ(q->GetFields()->FieldByName("s")->AsString(), "2");
}

TEST(Dormath, ExportHandsOutAService) {
    testkit::ScratchDir dir;
    std::string err;
    // The library this test links is the one in the installation folder.
    auto h = winsys::LoadModule("Dormath.dll", &err, winsys::ModuleDir(reinterpret_cast<const void*>(&NewService)));
    ASSERT_NE(h, nullptr) << err;
    auto fn = winsys::GetExportAs<NewDBServiceFn>(h, "NewDBService");
    ASSERT_NE(fn, nullptr);
    IDBService* raw = nullptr;
    // Through a plain pointer the export can pass no Ref, so it hands over one counted reference.
    // On failure it leaves the pointer null and lets no exception cross the library's boundary.
    fn(&raw);
    // Adopt takes over the reference the export detached and adds none of its own. Counting once
    // more here would leave the service alive for good.
    auto svc = Ref<IDBService>::Adopt(raw);
    ASSERT_TRUE(svc);
    EXPECT_TRUE(svc->LoadConfig(dir.str(), dir.write("c.xml", Config("c.db", "k")), 0, 0));
    EXPECT_EQ(svc->GetConnection("VADIZMainCon")->GetDBType(), "SQLITE");
}

TEST(DormathStatementReuse, TheSameTextRunsWithEachNewValue) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    auto cmd = con->NewCommand();
    ASSERT_TRUE(cmd->ExecSQL("CREATE TABLE t(k INTEGER, s TEXT)"));
    // The second value changes its kind from run to run: text, NULL, text, real. A value left over
    // from the run before would show in the row after it. A default Param is NULL, and the TEXT
    // column turns 4.5 into the text 4.5.
    const Params rows[] = {{int64_t(1), std::string("a")}, {int64_t(2), Param()}, {int64_t(3), std::string("c")},
                           {int64_t(4), 4.5}};
    for (const auto& r : rows) ASSERT_TRUE(cmd->ExecSQL("INSERT INTO t VALUES(?, ?)", r)) << cmd->GetLastError();
    // A failed run (a value short) leaves nothing bound for the next one.
    EXPECT_FALSE(cmd->ExecSQL("INSERT INTO t VALUES(?, ?)", {int64_t(9)}));
    ASSERT_TRUE(cmd->ExecSQL("INSERT INTO t VALUES(?, ?)", {int64_t(5), std::string("e")}));
    auto q = con->NewQuery();
    const struct {
        int64_t k;
        const char* s;
        bool null;
    } expected[] = {{1, "a", false}, {2, "", true}, {3, "c", false}, {4, "4.5", false}, {5, "e", false}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.k);
        ASSERT_TRUE(q->OpenSQL("SELECT s FROM t WHERE k = ?", {e.k})) << q->GetLastError();
        ASSERT_EQ(q->RecordCount(), 1);
        EXPECT_EQ(q->GetFields()->GetField(0)->IsNull(), e.null);
        EXPECT_EQ(q->GetFields()->GetField(0)->AsString(), e.s);
    }
    // Five rows and not six: the run with a value short failed without storing a row for k 9.
    ASSERT_TRUE(q->OpenSQL("SELECT count(*) FROM t"));
    EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), 5);
}

// Parameters set in place row after row: each run binds the values as
// they are then (a text shorter or longer than before, a number where a
// text was), and a new statement text starts with none.
TEST(DormathStatementReuse, ParametersEditedInPlaceBindTheirNewValues) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    auto cmd = con->NewCommand();
    // s has no declared type, so typeof further down reports the kind that was bound and not one
    // the column turned it into.
    ASSERT_TRUE(cmd->ExecSQL("CREATE TABLE t(k INTEGER, s)"));
    cmd->SetSQL("INSERT INTO t VALUES(?, ?)");
    // Chosen by their sequence: a long text, then a short one that could leave the end of the long
    // one behind, then a real, a NULL and again a text.
    const Param values[] = {std::string("一段比短字符串的缓冲更长的文字"), std::string("短"), 7.25, Param(),
                            std::string("")};
    int64_t k = 0;
    for (const auto& v : values) {
        // A reference to the command's own parameters, which stay from one Execute to the next.
        // resize therefore makes the two places on the first turn and changes nothing later.
        Params& p = cmd->EditParams();
        p.resize(2);
        p[0] = ++k;
        // Both the new value and the one in place must be texts. That holds for the second turn
        // alone, the short text after the long one; on the fifth the place still holds the NULL of
        // the fourth, so the whole Param is assigned.
        if (auto* text = std::get_if<std::string>(&v); text && std::holds_alternative<std::string>(p[1]))
            std::get<std::string>(p[1]).assign(*text);   // in the buffer of the text before
        else
            p[1] = v;
        ASSERT_TRUE(cmd->Execute()) << cmd->GetLastError();
    }
    auto q = con->NewQuery();
    // ifnull is needed for the fourth row: joining a NULL with || gives NULL, and group_concat
    // leaves NULLs out, so that row would vanish from the text without a trace.
    ASSERT_TRUE(q->OpenSQL("SELECT group_concat(k || ':' || typeof(s) || ':' || ifnull(s, '-'), '|') FROM t"));
    EXPECT_EQ(q->GetFields()->GetField(0)->AsString(),
              "1:text:一段比短字符串的缓冲更长的文字|2:text:短|3:real:7.25|4:null:-|5:text:");
    // The text is the same as before and still the parameters are dropped. Execute then fails, as
    // two placeholders have no value.
    cmd->SetSQL("INSERT INTO t VALUES(?, ?)");
    EXPECT_TRUE(cmd->EditParams().empty());
    EXPECT_FALSE(cmd->Execute());
}

TEST(DormathStatementReuse, AnOpenQueryKeepsItsRowsWhileItsTextRunsAgain) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    ASSERT_TRUE(con->ExecScript("CREATE TABLE t(g INTEGER, v INTEGER);"
                                "INSERT INTO t VALUES(1,10),(1,11),(1,12),(2,20),(2,21);"));
    const char* sql = "SELECT v FROM t WHERE g = ? ORDER BY v";
    auto first = con->NewQuery();
    ASSERT_TRUE(first->OpenSQL(sql, {int64_t(1)}));
    EXPECT_EQ(first->GetFields()->GetField(0)->AsInteger(), 10);
    first->Next();
    auto second = con->NewQuery();
    // Runs the same text with another value while first stands in the middle of its rows, so the
    // two queries must not share a position or a bound value.
    ASSERT_TRUE(second->OpenSQL(sql, {int64_t(2)}));
    // The rows first is walking are deleted from the table. It goes on with 11 and 12 and still
    // counts 3, since it reads its own result and not the table.
    ASSERT_TRUE(con->NewCommand()->ExecSQL("DELETE FROM t WHERE g = ?", {int64_t(1)}));
    std::vector<int64_t> rest;
    for (; !first->Eof(); first->Next()) rest.push_back(first->GetFields()->GetField(0)->AsInteger());
    EXPECT_EQ(rest, (std::vector<int64_t>{11, 12}));
    EXPECT_EQ(first->RecordCount(), 3);
    EXPECT_EQ(second->RecordCount(), 2);
    EXPECT_EQ(second->GetFields()->GetField(0)->AsInteger(), 20);
    ASSERT_TRUE(first->Open());  // the same text and value again: the rows as they are now
    EXPECT_EQ(first->RecordCount(), 0);
}

TEST(DormathStatementReuse, SchemaChangesReachStatementsRunBefore) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    auto cmd = con->NewCommand();
    auto q = con->NewQuery();
    ASSERT_TRUE(cmd->ExecSQL("CREATE TABLE t(a INTEGER)"));
    ASSERT_TRUE(cmd->ExecSQL("INSERT INTO t VALUES(?)", {int64_t(1)}));
    ASSERT_TRUE(q->OpenSQL("SELECT * FROM t"));
    EXPECT_EQ(q->GetFieldDefs()->Count(), 1);

    // Both the insert and the select have run before this, so a statement kept for their texts was
    // prepared for one column. The same select has to report two now.
    ASSERT_TRUE(cmd->ExecSQL("ALTER TABLE t ADD COLUMN b TEXT DEFAULT 'x'"));
    ASSERT_TRUE(q->OpenSQL("SELECT * FROM t")) << q->GetLastError();
    ASSERT_EQ(q->GetFieldDefs()->Count(), 2);
    EXPECT_EQ(q->GetFieldDefs()->Name(1), "b");
    EXPECT_EQ(q->GetFields()->FieldByName("b")->AsString(), "x");

    ASSERT_TRUE(cmd->ExecSQL("DROP TABLE t"));
    // The same text fails cleanly once its table is gone, and works again below after the table is
    // made anew, so a failure must not stick to the text.
    EXPECT_FALSE(q->OpenSQL("SELECT * FROM t"));
    EXPECT_NE(q->GetLastError().find("no such table"), std::string::npos) << q->GetLastError();
    EXPECT_FALSE(cmd->ExecSQL("INSERT INTO t VALUES(?)", {int64_t(2)}));

    // The column a comes back in second place. Reading it by name below finds the 3 there, where a
    // column list kept from the old table would point to c.
    ASSERT_TRUE(cmd->ExecSQL("CREATE TABLE t(c TEXT, a INTEGER, d INTEGER)"));
    ASSERT_TRUE(cmd->ExecSQL("INSERT INTO t(a) VALUES(?)", {int64_t(3)}));
    EXPECT_FALSE(cmd->ExecSQL("INSERT INTO t VALUES(?)", {int64_t(2)}));  // three columns now
    ASSERT_TRUE(q->OpenSQL("SELECT * FROM t")) << q->GetLastError();
    ASSERT_EQ(q->GetFieldDefs()->Count(), 3);
    EXPECT_EQ(q->GetFields()->FieldByName("a")->AsInteger(), 3);
}

TEST(DormathStatementReuse, ManyDifferentTextsAndClosingTheDatabase) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    auto q = con->NewQuery();
    // More distinct texts than are kept, then the first ones again.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 100; ++i) {
            // i is part of the text and round is bound, so a round runs 100 different texts and
            // the second round repeats them with another value: text 7 gives 7 first and then 8.
            ASSERT_TRUE(q->OpenSQL("SELECT ? + " + std::to_string(i), {int64_t(round)}));
            EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), round + i);
        }
    // Closes the database while statements for earlier texts may be kept. The next OpenSQL opens
    // it again by itself and has to prepare its text on the new connection.
    con->GetDatabase()->SetConnected(false);
    EXPECT_FALSE(con->GetDatabase()->GetConnected());
    ASSERT_TRUE(q->OpenSQL("SELECT ? + 1", {int64_t(5)}));
    EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), 6);
}

TEST(DormathStatementReuse, MechanismsOnOneFileKeepTheirOwnStatements) {
    testkit::ScratchDir dir;
    auto a = Open(dir);
    ASSERT_TRUE(a->NewCommand()->ExecSQL("CREATE TABLE t(v INTEGER)"));
    // A second mechanism on the file that a has open, made without a service. The key has to be
    // the k1 that Open uses by default, or b couldn't read the file.
    auto b = NewMechanism("VADIZMainCon", (dir.path() / "Data" / "main.db").string(), "k1", false);
    const char* insert = "INSERT INTO t VALUES(?)";
    ASSERT_TRUE(a->NewCommand()->ExecSQL(insert, {int64_t(1)}));
    ASSERT_TRUE(b->NewCommand()->ExecSQL(insert, {int64_t(2)}));
    // a runs its insert again after b ran the same text, so a statement kept by text alone, and
    // not by connection, would put a row through the wrong database handle.
    ASSERT_TRUE(a->NewCommand()->ExecSQL(insert, {int64_t(3)}));
    a = nullptr;  // a database closed with statements kept
    auto q = b->NewQuery();
    // The inner select sorts first, because group_concat by itself promises no order and the
    // comparison needs 1,2,3.
    ASSERT_TRUE(q->OpenSQL("SELECT group_concat(v) FROM (SELECT v FROM t ORDER BY v)"));
    EXPECT_EQ(q->GetFields()->GetField(0)->AsString(), "1,2,3");
}

// A connection shared between threads: each runs the same insert and the
// same query texts at once (a long result lets the others in between its
// rows), and each statement run takes its own values; none is reset or
// rebound under another.
TEST(Dormath, ThreadsSharingAConnectionRunTheSameTextsEachWithItsOwnValues) {
    testkit::ScratchDir dir;
    auto con = Open(dir);
    ASSERT_TRUE(con);
    ASSERT_TRUE(con->NewCommand()->ExecSQL("CREATE TABLE t(k INTEGER, v TEXT)"));
    constexpr int kThreads = 4, kRows = 300;
    // The threads count their mismatches here and the test checks the sum after they are joined,
    // so one failure doesn't end a thread halfway.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied, since the loop changes it while the threads run. The rest is taken by
        // reference, which holds because the threads are joined before con and wrong go out of
        // scope.
        threads.emplace_back([&, t] {
            // Each thread has its own command and query; the connection is what they share, and
            // with it whatever it keeps for a statement text.
            auto cmd = con->NewCommand();
            auto q = con->NewQuery();
            for (int i = 0; i < kRows; ++i) {
                // Gives each thread its own range of keys: thread 2 writes 600 to 899. A key or
                // text that strayed in from another thread is therefore seen as wrong.
                const int64_t k = int64_t(t) * kRows + i;
                if (!cmd->ExecSQL("INSERT INTO t(k, v) VALUES(?, ?)", {k, "v" + std::to_string(k)})) ++wrong;
                // Reads back on each fiftieth turn, at i = 49, 99 and so on to 299, so six times
                // in a thread while the others go on inserting.
                if (i % 50 != 49) continue;
                // Every row this thread wrote so far reads back as written.
                if (!q->OpenSQL("SELECT k, v FROM t WHERE k >= ? AND k <= ? ORDER BY k", {k - i, k})) {
                    ++wrong;
                    continue;
                }
                // k - i is the thread's first key, so the result grows each time: thread 2 at i =
                // 99 has k = 699 and expects the 100 rows from 600 to 699.
                int64_t expect = k - i;
                for (; !q->Eof(); q->Next(), ++expect) {
                    auto f = q->GetFields();
                    if (f->GetField(0)->AsInteger() != expect || f->GetField(1)->AsString() != "v" + std::to_string(expect))
                        ++wrong;
                }
                // Catches rows missing at the end, which the comparison inside the loop can't see:
                // after the last row expect must be one past k.
                if (expect != k + 1) ++wrong;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    auto q = con->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT COUNT(*), SUM(k), COUNT(DISTINCT v) FROM t"));
    const int64_t n = int64_t(kThreads) * kRows;
    EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), n);
    // The keys run from 0 to n - 1 without a gap, so with n = 1200 their sum is 1200 * 1199 / 2 =
    // 719400. With the count right as well, a key stored twice in place of another would change
    // it.
    EXPECT_EQ(q->GetFields()->GetField(1)->AsInteger(), n * (n - 1) / 2);
    // Each text is made from its own key, so fewer than n different ones would mean that a run
    // took the value of another.
    EXPECT_EQ(q->GetFields()->GetField(2)->AsInteger(), n);
}
