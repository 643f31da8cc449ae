#include <gtest/gtest.h>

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
