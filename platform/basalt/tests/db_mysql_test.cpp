// Named connections on a private MariaDB server: the same reading, writing
// and refusing as on the files, transactions that keep nothing of a failed
// command, the connection test, and a stopped server reported clearly.
// Skipped with a message where the server programs are not installed.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/basalt/db.h"
#include "platform/basalt/db_mysql.h"
#include "platform/basalt/db_sql_text.h"
#include "platform/testkit/mariadb_server.h"
#include "platform/testkit/scratch.h"
#include "platform/testkit/test_certificate.h"

namespace {

using basalt::sqltext::Positional;

// Checks the MySQL side of the named connections, beginning with the text helpers that split SQL
// and turn numbered placeholders into positional ones. The BasaltMySQL fixture then gives each
// test a database of its own on a shared server, with two known rows, so tests may change data
// freely. The BasaltMySQLStopped tests start private servers because they stop, freeze or restart
// them. Tests that need a server skip when its programs are not installed.
TEST(SqlText, StatementsSplitOutsideQuotesAndComments) {
    auto parts = basalt::sqltext::SplitStatements(
        "INSERT INTO T VALUES('a;b'); -- c;d\n INSERT INTO \"X;\" VALUES(1) /* ; */ ;; ;");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], "INSERT INTO T VALUES('a;b')");
    EXPECT_EQ(parts[1], "-- c;d\n INSERT INTO \"X;\" VALUES(1) /* ; */");
    EXPECT_TRUE(basalt::sqltext::SplitStatements(" ; ; ").empty());
}

TEST(SqlText, NumberedPlaceholdersBecomePositional) {
    struct Case {
        const char* sql;
        const char* expected;
        // For each "?" of the result, the zero-based index of the value it takes. "a=?2 and b=?1
        // and c=?2" gives 1, 0, 1, so the second value is bound twice.
        std::vector<int> order;
        // How many values the caller must pass, which follows the highest number and not the count
        // of placeholders. In "a=?3 and b=?" the bare "?" continues after 3 and becomes the
        // fourth, so 4 are needed though only two are used.
        int count;
    } cases[] = {
        {"a=? and b=?", "a=? and b=?", {0, 1}, 2},
        {"a=?2 and b=?1 and c=?2", "a=? and b=? and c=?", {1, 0, 1}, 2},
        {"a=?3 and b=?", "a=? and b=?", {2, 3}, 4},
        {"a='?1' and \"b?\"=? -- ?9\n", "a='?1' and \"b?\"=? -- ?9\n", {0}, 1},
        {"a='O''Brien?' and b=?", "a='O''Brien?' and b=?", {0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        Positional p;
        std::string err;
        ASSERT_TRUE(basalt::sqltext::ToPositional(c.sql, p, err)) << err;
        EXPECT_EQ(p.sql, c.expected);
        EXPECT_EQ(p.order, c.order);
        EXPECT_EQ(p.valueCount, c.count);
    }
    Positional p;
    std::string err;
    // Placeholder numbers start at 1, so 0 is refused, as is a number far too large.
    EXPECT_FALSE(basalt::sqltext::ToPositional("a=?0", p, err));
    EXPECT_FALSE(basalt::sqltext::ToPositional("a=?99999", p, err));
    EXPECT_FALSE(err.empty());
}

TEST(MySQLHost, OnlyThisComputerGoesWithoutTls) {
    // An empty host and a socket path count as this computer too, and the name is compared
    // ignoring case.
    for (const char* local : {"", "localhost", "LocalHost", "127.0.0.1", "::1", "/run/mysqld/mysqld.sock"})
        EXPECT_TRUE(basalt::IsLocalMySQLHost(local)) << local;
    // The last entry only begins like a loopback address, so a comparison by prefix would wrongly
    // let it go without TLS.
    for (const char* remote : {"db.example.org", "10.0.0.5", "127.0.0.2x"})
        EXPECT_FALSE(basalt::IsLocalMySQLHost(remote)) << remote;
}

class BasaltMySQL : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        server_ = testkit::MariaDBServer::Shared(why);
        // Skipping here leaves out the test body, but TearDown still runs, with con_ empty.
        if (!server_) GTEST_SKIP() << why;
        std::string err;
        ASSERT_TRUE(server_->NewDatabase(account_, err)) << err;
        // Filled by position: host, port, database, user, password, TLS certificate file (none
        // here) and a wait in seconds.
        params_ = {account_.host, 0, account_.database, account_.user, account_.password, "", 5};
        ASSERT_TRUE(basalt::InitMySQLCon("MainAppCon", params_, err)) << err;
        con_ = basalt::GetDBConnection("mainappcon", err);
        ASSERT_NE(con_, nullptr);
        auto cmd = con_->CreateCommand();
        // InnoDB is named because the tests rely on rollback, which needs a transactional engine.
        // Row 2 carries the awkward values: a quote in the name, an amount given as text and a
        // number with blanks around it.
        ASSERT_TRUE(cmd->Execute(
            "CREATE TABLE T(ID BIGINT PRIMARY KEY, MC VARCHAR(20), JE DECIMAL(18,4), RATE DOUBLE, NOTE LONGTEXT) "
            "ENGINE=InnoDB;"
            "INSERT INTO T VALUES(1,'甲',1234.5678,0.1,NULL);"
            "INSERT INTO T VALUES(2,'O''Brien','12.3456',2.5,' 42 ')"))
            << cmd->LastError();
    }
    void TearDown() override {
        // Released first, since a connection object still held outlives CloseAllDBConn.
        con_.reset();
        basalt::CloseAllDBConn();
    }

    // Counts through con_, so changes of its own open transaction are included. A result without a
    // row gives -1, which cannot pass for a count of zero.
    int Count(const std::string& where = "1=1") {
        auto q = con_->CreateQuery();
        EXPECT_TRUE(q->Open("SELECT count(*) AS N FROM T WHERE " + where)) << q->LastError();
        return q->Eof() ? -1 : q->FieldByName("N")->AsInteger();
    }

    testkit::MariaDBServer* server_ = nullptr;
    testkit::MariaDBServer::Account account_;
    basalt::MySQLConParams params_;
    std::shared_ptr<basalt::IDBConnection> con_;
};

TEST_F(BasaltMySQL, RegistersAsMySQLAndNamesNoPassword) {
    std::string err;
    EXPECT_EQ(basalt::GetDBType("MainAppCon", err), "MYSQL");
    EXPECT_NE(con_->DescriptiveName().find(account_.database), std::string::npos);
    // The descriptive name ends up in logs and messages, so it may show the database but not the
    // password.
    EXPECT_EQ(con_->DescriptiveName().find(account_.password), std::string::npos);
    EXPECT_TRUE(basalt::FieldExists("MainAppCon", "T", "rate"));
    EXPECT_FALSE(basalt::FieldExists("MainAppCon", "T", "NOPE"));
    // A missing table answers false just like a missing column.
    EXPECT_FALSE(basalt::FieldExists("MainAppCon", "NOPE", "ID"));
}

TEST_F(BasaltMySQL, QueryReadsRowsAsEachType) {
    auto q = con_->CreateQuery();
    // MySQL itself knows only the bare "?", so the numbered form has to be translated before the
    // server sees it.
    ASSERT_TRUE(q->Open("SELECT ID, MC, JE, RATE, NOTE FROM T WHERE ID >= ?1 ORDER BY ID", {int64_t{1}}))
        << q->LastError();
    EXPECT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldCount(), 5);
    EXPECT_EQ(q->FieldByName("mc")->AsString(), "甲");
    EXPECT_EQ(q->FieldByName("ID")->AsString(), "1");
    EXPECT_EQ(q->FieldByName("JE")->AsCurrency().ToString(4), "1234.5678");
    EXPECT_DOUBLE_EQ(q->Field(3)->AsFloat(), 0.1);
    EXPECT_TRUE(q->FieldByName("NOTE")->IsNull());
    // A null reads as empty text, so only IsNull tells it from a stored empty string.
    EXPECT_EQ(q->FieldByName("NOTE")->AsString(), "");
    q->Next();
    EXPECT_EQ(q->FieldByName("MC")->AsString(), "O'Brien");
    EXPECT_EQ(q->FieldByName("RATE")->AsInteger(), 2);  // halves to even, as on the files
    // The stored text is ' 42 '; blanks around a number are ignored.
    EXPECT_EQ(q->FieldByName("NOTE")->AsInteger(), 42);
    EXPECT_THROW(q->FieldByName("NOPE"), basalt::DBError);
    q->Next();
    EXPECT_TRUE(q->Eof());
    // Past the last row there is nothing to read, and access throws instead of repeating the
    // previous row.
    EXPECT_THROW(q->Field(0), basalt::DBError);
}

TEST_F(BasaltMySQL, PortalSqlMeansTheSameAsOnTheFiles) {
    auto q = con_->CreateQuery();
    // "||" joins texts, a backslash is an ordinary character, double quotes
    // name a column.
    ASSERT_TRUE(q->Open("SELECT \"MC\" || '\\' || ? AS J FROM T WHERE ID = 2", {std::string("x")})) << q->LastError();
    // The C++ literal '\\' reaches the server as a single backslash in quotes. With MySQL's
    // default modes it would escape the closing quote, "||" would mean OR and "MC" would be a
    // text, so the connection must run with other SQL modes.
    EXPECT_EQ(q->FieldByName("J")->AsString(), "O'Brien\\x");
    auto cmd = con_->CreateCommand();
    // A value too long for its column is refused, not cut.
    EXPECT_FALSE(cmd->Execute("UPDATE T SET MC = ? WHERE ID = 1", {std::string(30, 'a')}));
    // 30 characters do not fit VARCHAR(20). A server outside strict mode would store the first 20
    // with a warning, so row 1 must be seen to hold its old text.
    EXPECT_EQ(Count("MC = '甲'"), 1);
    // An update that changes nothing still counts the row it found.
    ASSERT_TRUE(cmd->Execute("UPDATE T SET MC = MC WHERE ID = ?", {int64_t{1}}));
    // MySQL by default reports rows changed, which would be 0 for MC = MC; here rows found are
    // reported, as SQLite does.
    EXPECT_EQ(cmd->RowsAffected(), 1);
}

TEST_F(BasaltMySQL, QueryRefusesBadSqlAndTrailingStatements) {
    auto q = con_->CreateQuery();
    EXPECT_FALSE(q->Open("SELEC * FROM T"));
    EXPECT_NE(q->LastError().find("syntax"), std::string::npos);
    EXPECT_FALSE(q->Open("SELECT 1; DELETE FROM T"));
    // Both rows are still there, so the DELETE behind the SELECT did not run. One closing
    // semicolon, as in the next query, is accepted.
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(q->Open("SELECT count(*) AS N FROM T;"));
}

TEST_F(BasaltMySQL, CommandRunsWholeOrNotAtAll) {
    auto cmd = con_->CreateCommand();
    ASSERT_TRUE(cmd->Execute("UPDATE T SET MC = ? WHERE ID = ?", {std::string("乙'"), int64_t{1}}));
    EXPECT_EQ(cmd->RowsAffected(), 1);
    // The DELETE succeeds and the INSERT fails, so the command has to undo its first statement;
    // the count of 2 below shows it did.
    EXPECT_FALSE(cmd->Execute("DELETE FROM T; INSERT INTO NOPE VALUES(1)"));
    EXPECT_NE(cmd->LastError().find("NOPE"), std::string::npos);
    EXPECT_EQ(Count(), 2);
    // The value fits the first statement, yet values together with several statements are refused
    // as a whole.
    EXPECT_FALSE(cmd->Execute("DELETE FROM T WHERE ID=?; DELETE FROM T", {int64_t{1}}));
    // Contains no statement at all, which counts as a failure and not as an empty success.
    EXPECT_FALSE(cmd->Execute("  ; "));
    // The doubled quote in the SQL stands for the single one passed as a value above, so that text
    // was stored unchanged and survived the refused commands.
    EXPECT_EQ(Count("MC = '乙'''"), 1);
    EXPECT_TRUE(cmd->Execute("INSERT INTO T(ID) VALUES(3); INSERT INTO T(ID) VALUES(4);"));
    // The count adds up over the statements: 1 + 1.
    EXPECT_EQ(cmd->RowsAffected(), 2);
}

TEST_F(BasaltMySQL, ValuesThatDoNotMatchThePlaceholdersAreRefused) {
    struct Case {
        const char* sql;
        std::vector<sqldb::Value> params;
    } cases[] = {
        {"INSERT INTO T(ID) VALUES(?),(?)", {int64_t{10}}},
        {"INSERT INTO T(ID) VALUES(?)", {int64_t{10}, int64_t{11}}},
        {"INSERT INTO T(ID, MC) VALUES(10, ?)", {}},
        {"INSERT INTO T(ID) VALUES(10); INSERT INTO T(ID) VALUES(?)", {}},
    };
    auto cmd = con_->CreateCommand();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_FALSE(cmd->Execute(c.sql, c.params));
        EXPECT_FALSE(cmd->LastError().empty());
    }
    // In the last case the first INSERT has all it needs; the unchanged count shows that it was
    // not kept either.
    EXPECT_EQ(Count(), 2);
}

TEST_F(BasaltMySQL, ExplicitTransactionKeepsOrDropsEverything) {
    std::string err;
    auto cmd = con_->CreateCommand();
    ASSERT_TRUE(basalt::DBBeginTrans("MainAppCon", err)) << err;
    // Transactions do not nest: the second begin is refused and the first stays open, as the
    // following INSERT and rollback show.
    EXPECT_FALSE(basalt::DBBeginTrans("MainAppCon", err));
    ASSERT_TRUE(cmd->Execute("INSERT INTO T(ID) VALUES(?)", {int64_t{5}}));
    // A failing command inside leaves what ran before it in the transaction.
    EXPECT_FALSE(cmd->Execute("INSERT INTO T(ID) VALUES(6); INSERT INTO T(ID) VALUES(5)"));
    // Row 5 was inserted before the failing command and stays. That command inserted 6, then broke
    // on the duplicate 5, so its 6 is undone and one row of the two remains.
    EXPECT_EQ(Count("ID IN (5, 6)"), 1);
    ASSERT_TRUE(basalt::DBRollbackTrans("MainAppCon", err)) << err;
    EXPECT_EQ(Count(), 2);
    // The rollback ended the transaction, so there is nothing left to commit.
    EXPECT_FALSE(basalt::DBCommitTrans("MainAppCon", err));
    ASSERT_TRUE(basalt::DBBeginTrans("MainAppCon", err));
    ASSERT_TRUE(cmd->Execute("INSERT INTO T(ID) VALUES(7)"));
    ASSERT_TRUE(basalt::DBCommitTrans("MainAppCon", err)) << err;
    EXPECT_EQ(Count(), 3);
    // A CREATE commits at once on a server; what follows it still belongs
    // to the transaction and goes with its rollback.
    ASSERT_TRUE(basalt::DBBeginTrans("MainAppCon", err));
    // The implicit commit ends the server's transaction. For row 9 to vanish with the rollback,
    // the connection must have a new transaction running after the CREATE.
    ASSERT_TRUE(cmd->Execute("CREATE TABLE U(ID INT)")) << cmd->LastError();
    ASSERT_TRUE(cmd->Execute("INSERT INTO T(ID) VALUES(9)")) << cmd->LastError();
    ASSERT_TRUE(basalt::DBRollbackTrans("MainAppCon", err)) << err;
    EXPECT_EQ(Count("ID = 9"), 0);
    // The table outlives the rollback here, unlike on an SQLite file, where CREATE TABLE is rolled
    // back too.
    EXPECT_TRUE(basalt::FieldExists("MainAppCon", "U", "ID"));
    // A failing command keeps nothing of what followed its own CREATE.
    ASSERT_TRUE(basalt::DBBeginTrans("MainAppCon", err));
    EXPECT_FALSE(cmd->Execute("CREATE TABLE U2(ID INT); INSERT INTO T(ID) VALUES(10); INSERT INTO NOPE VALUES(1)"));
    ASSERT_TRUE(basalt::DBRollbackTrans("MainAppCon", err)) << err;
    // Row 10 was inserted after the implicit commit and before the failure, so it must be gone
    // although the CREATE could not be undone.
    EXPECT_EQ(Count("ID = 10"), 0);
}

TEST_F(BasaltMySQL, TwoConnectionsSeeEachOthersCommits) {
    std::string err;
    ASSERT_TRUE(basalt::InitMySQLCon("Second", params_, err)) << err;
    auto other = basalt::GetDBConnection("Second", err);
    ASSERT_TRUE(other->CreateCommand()->Execute("INSERT INTO T(ID, MC) VALUES(8, '张三')"));
    // con_ has no transaction open at this point; under InnoDB's repeatable read an open one could
    // go on reading its older snapshot and miss the row.
    EXPECT_EQ(Count("MC = '张三'"), 1);
}

TEST_F(BasaltMySQL, ConnectionTestAnswersAndRefusesWrongSettings) {
    std::string msg;
    EXPECT_TRUE(basalt::TestMySQLConnection(params_, msg)) << msg;
    EXPECT_NE(msg.find("MariaDB"), std::string::npos);
    auto wrong = params_;
    wrong.password = "not-" + params_.password;
    EXPECT_FALSE(basalt::TestMySQLConnection(wrong, msg));
    // The server's own words are kept in the message, while the password that was tried must not
    // appear in it.
    EXPECT_NE(msg.find("Access denied"), std::string::npos);
    EXPECT_EQ(msg.find(wrong.password), std::string::npos);
    wrong = params_;
    // The login itself is right here; a missing database name alone makes the test fail.
    wrong.database = "";
    EXPECT_FALSE(basalt::TestMySQLConnection(wrong, msg));
    EXPECT_FALSE(msg.empty());
}

TEST(BasaltMySQLStopped, AStoppedServerIsReportedAndAReturnedOneServesAgain) {
    // A server of its own, because stopping the shared one would break the tests that use it.
    testkit::MariaDBServer server;
    std::string err;
    if (!server.Start(err)) {
        // Only missing programs are a reason to skip; a server that is installed but does not
        // start is a failure.
        if (err.find("not installed") != std::string::npos) GTEST_SKIP() << err;
        FAIL() << err;
    }
    testkit::MariaDBServer::Account a;
    ASSERT_TRUE(server.NewDatabase(a, err)) << err;
    basalt::MySQLConParams p{a.host, 0, a.database, a.user, a.password, "", 5};
    ASSERT_TRUE(basalt::InitMySQLCon("Stopped", p, err)) << err;
    auto con = basalt::GetDBConnection("Stopped", err);
    ASSERT_TRUE(con->CreateCommand()->Execute("CREATE TABLE K(ID INT PRIMARY KEY)"));
    server.Stop();
    auto q = con->CreateQuery();
    EXPECT_FALSE(q->Open("SELECT * FROM K"));
    EXPECT_FALSE(q->LastError().empty());
    // A new registration must fail too, naming the host but not the password.
    EXPECT_FALSE(basalt::InitMySQLCon("Stopped2", p, err));
    EXPECT_NE(err.find(a.host), std::string::npos);
    EXPECT_EQ(err.find(a.password), std::string::npos);
    // Started again, the same connection object reaches it once more.
    ASSERT_TRUE(server.Start(err)) << err;
    // Uses the query object created before the stop, so the connection behind it has to reconnect
    // by itself.
    EXPECT_TRUE(q->Open("SELECT * FROM K")) << q->LastError();
    basalt::CloseAllDBConn();
}

// A server reached as host and port that cannot be used is named so, with
// the cause in Chinese and the client library's own text after it: one that
// does not answer (its process held) after the connection's wait, at a
// statement or at a new connection, one that is not there, one that refuses
// the password.
TEST(BasaltMySQLStopped, AServerThatCannotBeUsedIsNamedByHostAndPortWithTheCauseInChinese) {
    testkit::MariaDBServer server;
    // Must come before Start. Over TCP the server has a host and port that the messages can name,
    // where a socket has only a path.
    server.ListenOnLoopback();
    std::string err;
    if (!server.Start(err)) {
        if (err.find("not installed") != std::string::npos) GTEST_SKIP() << err;
        FAIL() << err;
    }
    testkit::MariaDBServer::Account a;
    ASSERT_TRUE(server.NewDatabase(a, err)) << err;
    basalt::MySQLConParams p{a.tcpHost, a.port, a.database, a.user, a.password, "", 2, 2};
    ASSERT_TRUE(basalt::InitMySQLCon("Loopback", p, err)) << err;
    // The start that every expected message shares, with the port this server was given.
    const std::string named = "数据库服务器[127.0.0.1:" + std::to_string(a.port) + "]";

    auto wrong = p;
    wrong.password = "not-" + p.password;
    EXPECT_FALSE(basalt::InitMySQLCon("Refused", wrong, err));
    // rfind with position 0 yields 0 only if the text starts with the expected words, so this pins
    // the beginning of the message; 1045 is MySQL's code for a refused login.
    EXPECT_EQ(err.rfind(named + "拒绝了用户[" + a.user + "]的登录（用户名或密码不对）：[1045]", 0), 0u) << err;
    EXPECT_EQ(err.find(wrong.password), std::string::npos);

    // A held process keeps its port but answers nothing, so only the time limit ends the calls
    // below.
    ASSERT_TRUE(server.Freeze(err)) << err;
    // A statement of the open connection is named the same way.
    auto con = basalt::GetDBConnection("Loopback", err);
    ASSERT_TRUE(con) << err;
    auto q = con->CreateQuery();
    EXPECT_FALSE(q->Open("SELECT 1"));
    EXPECT_EQ(q->LastError().rfind(named + "没有回答（连接中断或服务器停止响应，等待上限2秒）：[", 0), 0u) << q->LastError();
    std::string silent;
    const auto start = std::chrono::steady_clock::now();
    const bool connected = basalt::InitMySQLCon("Silent", p, silent);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Let go before the results are checked, so that the server is running again whatever they
    // are.
    server.Thaw();
    EXPECT_FALSE(connected);
    EXPECT_EQ(silent.rfind(named + "没有回答（连接中断或服务器停止响应，等待上限2秒）：[", 0), 0u) << silent;
    // The limit is 2 seconds; staying below 4 also shows that two such waits do not add up.
    EXPECT_LT(waited, std::chrono::seconds(4)) << "the wait is the connection's";

    // Now nothing listens on the port, which has to be told apart from a server that is silent.
    server.Stop();
    EXPECT_FALSE(basalt::InitMySQLCon("Gone", p, err));
    EXPECT_EQ(err.rfind(named + "连接不上（服务器没有运行，或主机名、端口不对）：[", 0), 0u) << err;
    basalt::CloseAllDBConn();
}

// A connection over TLS (the server taken for another computer's) comes
// back after its server restarts, as a plain one does: the first write after
// the restart goes through. With the server gone the write fails naming the
// server and what happened, in Chinese.
TEST(BasaltMySQLStopped, ATlsConnectionComesBackAfterItsServerRestarts) {
    testkit::ScratchDir dir;
    const std::string cert = dir.file("server.pem"), key = dir.file("server.key");
    // Issued for the address the client connects to, since the certificate's name is checked
    // against it.
    ASSERT_TRUE(testkit::MakeLocalCertificate(cert, key, "127.0.0.2"));
    testkit::MariaDBServer server;
    server.ListenWithTls(cert, key);
    std::string err;
    if (!server.Start(err)) {
        if (err.find("not installed") != std::string::npos) GTEST_SKIP() << err;
        FAIL() << err;
    }
    testkit::MariaDBServer::Account a;
    ASSERT_TRUE(server.NewDatabase(a, err)) << err;
    ASSERT_FALSE(basalt::IsLocalMySQLHost(a.tcpHost));
    basalt::MySQLConParams p{a.tcpHost, a.port, a.database, a.user, a.password, cert, 5, 5};
    ASSERT_TRUE(basalt::InitMySQLCon("Office", p, err)) << err;
    auto con = basalt::GetDBConnection("Office", err);
    ASSERT_TRUE(con) << err;
    auto q = con->CreateQuery();
    ASSERT_TRUE(q->Open("SELECT VARIABLE_VALUE AS V FROM information_schema.SESSION_STATUS "
                        "WHERE VARIABLE_NAME='Ssl_version'"))
        << q->LastError();
    ASSERT_FALSE(q->Eof());
    // The server reports an empty Ssl_version for a plain connection.
    EXPECT_NE(q->FieldByName("V")->AsString(), "") << "the connection goes over TLS";
    auto cmd = con->CreateCommand();
    ASSERT_TRUE(cmd->Execute("CREATE TABLE K(ID INT PRIMARY KEY)")) << cmd->LastError();
    ASSERT_TRUE(cmd->Execute("INSERT INTO K VALUES(1)")) << cmd->LastError();

    server.Stop();
    ASSERT_TRUE(server.Start(err)) << err;
    // Nothing is called between the restart and this write, so the write itself has to notice the
    // dead connection, reconnect over TLS and go through.
    EXPECT_TRUE(cmd->Execute("INSERT INTO K VALUES(2)")) << cmd->LastError();
    ASSERT_TRUE(q->Open("SELECT count(*) AS N FROM K")) << q->LastError();
    // Rows 1 and 2: the repeated attempt neither lost nor doubled the insert.
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 2);

    server.Stop();
    EXPECT_FALSE(cmd->Execute("INSERT INTO K VALUES(3)"));
    const std::string named = "数据库服务器[127.0.0.2:" + std::to_string(a.port) + "]";
    // The message has to begin with the server's name, and the next check keeps the password out
    // of it.
    EXPECT_EQ(cmd->LastError().rfind(named, 0), 0u) << cmd->LastError();
    EXPECT_EQ(cmd->LastError().find(a.password), std::string::npos);
    basalt::CloseAllDBConn();
}

}  // namespace
