// The portal schema on the file and on a server: every table and column
// made, a second run (or one cut short, or two at once) harmless, the
// parameter store alike on both, and the server's column types.
#include <gtest/gtest.h>

#include <thread>

#include "platform/basalt/db.h"
#include "platform/basalt/db_mysql.h"
#include "portal/schema/orvix_params.h"
#include "portal/schema/portal_schema.h"
#include "portal/schema/testing/portal_backends.h"

namespace {

using portal_testing::Backend;

class PortalSchemaBoth : public portal_testing::PortalBackendTest {
protected:
    bool Exec(const std::string& sql) {
        std::string err;
        auto cmd = basalt::GetDBConnection("MainAppCon", err)->CreateCommand();
        const bool ok = cmd->Execute(sql);
        if (!ok) last_ = cmd->LastError();
        return ok;
    }
    std::string last_;
};

TEST_P(PortalSchemaBoth, EveryTableAndColumnAndASecondRunChangesNothing) {
    std::string err;
    for (auto& t : portal_schema::Tables())
        for (auto& c : t.columns)
            EXPECT_TRUE(basalt::FieldExists("MainAppCon", t.name, c.name)) << t.name << "." << c.name;
    EXPECT_EQ(basalt::GetDBType("MainAppCon", err), OnServer() ? "MYSQL" : "SQLITE3");
    ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
    // The seeds are there once.
    auto q = basalt::GetDBConnection("MainAppCon", err)->CreateQuery();
    ASSERT_TRUE(q->Open("SELECT count(*) FROM Orvix_CZYROLE WHERE CZY_DM = ?", {std::string("admin")}));
    EXPECT_EQ(q->Field(0)->AsInteger(), 1);
    ASSERT_TRUE(q->Open("SELECT count(*) FROM Orvix_ROLES"));
    EXPECT_EQ(q->Field(0)->AsInteger(), 4);
}

TEST_P(PortalSchemaBoth, AnOlderDatabaseIsCompletedInPlace) {
    std::string err;
    ASSERT_TRUE(Exec("DROP TABLE Orvix_QYGSXX")) << last_;
    ASSERT_TRUE(Exec("CREATE TABLE Orvix_QYGSXX (QYID VARCHAR(40) NOT NULL PRIMARY KEY, OTHER TEXT)")) << last_;
    ASSERT_TRUE(Exec("INSERT INTO Orvix_QYGSXX(QYID, OTHER) VALUES('1', 'kept')")) << last_;
    ASSERT_TRUE(Exec("DROP TABLE XT_YYZXB")) << last_;
    ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
    EXPECT_TRUE(basalt::FieldExists("MainAppCon", "Orvix_QYGSXX", "SWDJRQ"));
    EXPECT_TRUE(basalt::FieldExists("MainAppCon", "Orvix_QYGSXX", "OTHER")) << "columns of our own stay";
    EXPECT_TRUE(basalt::FieldExists("MainAppCon", "XT_YYZXB", "CPZY"));
    auto q = basalt::GetDBConnection("MainAppCon", err)->CreateQuery();
    ASSERT_TRUE(q->Open("SELECT OTHER FROM Orvix_QYGSXX WHERE QYID = '1'"));
    EXPECT_EQ(q->Field(0)->AsString(), "kept");
}

// A database made before role names were one role's: its later role of a
// name keeps its code beside the name, and the key is made.
TEST_P(PortalSchemaBoth, RolesOfOneNameInAnOlderDatabaseAreToldApart) {
    std::string err;
    ASSERT_TRUE(Exec("DROP INDEX UX_Orvix_ROLES_JSMC" + std::string(OnServer() ? " ON Orvix_ROLES" : ""))) << last_;
    ASSERT_TRUE(Exec("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES('GW00001', '会计'), ('GW00002', '会计')")) << last_;
    ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
    auto q = basalt::GetDBConnection("MainAppCon", err)->CreateQuery();
    ASSERT_TRUE(q->Open("SELECT JS_MC FROM Orvix_ROLES WHERE JS_DM LIKE 'GW%' ORDER BY JS_DM"));
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->Field(0)->AsString(), "会计");
    q->Next();
    EXPECT_EQ(q->Field(0)->AsString(), "会计（GW00002）");
    EXPECT_FALSE(Exec("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES('GW00003', '会计')")) << "the key refuses a third";
}

TEST_P(PortalSchemaBoth, ADatabaseOfANewerProgramIsLeftAlone) {
    std::string err;
    if (OnServer())
        ASSERT_TRUE(Exec(std::string("UPDATE Orvix_PARAMS SET CSZ = '99' WHERE CSLX = '") +
                         portal_schema::kSchemaVersionKind + "'"))
            << last_;
    else
        ASSERT_TRUE(Exec("PRAGMA user_version = 99"));
    EXPECT_FALSE(portal_schema::ApplyOnConnection("MainAppCon", err));
    EXPECT_NE(err.find("99"), std::string::npos) << err;
}

TEST_P(PortalSchemaBoth, ParametersRoundTripByKindAndKeyWhateverTheirCase) {
    std::string err;
    ASSERT_TRUE(portal_schema::OrvixParamsSet("HZ_SYNC", "913100", "it's 1", &err)) << err;
    EXPECT_EQ(portal_schema::OrvixParamsGet("hz_sync", "913100", "0"), "it's 1");
    ASSERT_TRUE(portal_schema::OrvixParamsSet("HZ_SYNC", "913100", "2", &err)) << err;
    ASSERT_TRUE(portal_schema::OrvixParamsSet("HZ_SYNC", "913100", "2", &err)) << "the same value again: " << err;
    EXPECT_EQ(portal_schema::OrvixParamsGet("HZ_SYNC", "913100", ""), "2");
    auto q = basalt::GetDBConnection("MainAppCon", err)->CreateQuery();
    ASSERT_TRUE(q->Open("SELECT count(*) FROM Orvix_PARAMS WHERE CSLX = 'HZ_SYNC'"));
    EXPECT_EQ(q->Field(0)->AsInteger(), 1) << "updated, not added";
}

INSTANTIATE_TEST_SUITE_P(Both, PortalSchemaBoth, portal_testing::BothBackends(), portal_testing::BackendName);

class PortalSchemaServer : public portal_testing::PortalBackendTest {};

TEST_P(PortalSchemaServer, ARunCutShortOrTwoAtOnceEndComplete) {
    std::string err;
    // A run cut short after some of its CREATEs and ALTERs (each committed
    // at once on a server).
    auto con = basalt::GetDBConnection("MainAppCon", err);
    ASSERT_TRUE(con->CreateCommand()->Execute("DROP TABLE Orvix_ROLES; DROP INDEX IX_Orvix_QYGSXX_NSRSBH ON Orvix_QYGSXX"));
    ASSERT_TRUE(con->CreateCommand()->Execute("ALTER TABLE Orvix_QYDSXX DROP COLUMN GXBZ"));
    ASSERT_TRUE(con->CreateCommand()->Execute("DELETE FROM Orvix_CZYROLE"));
    // Two computers start at once on that database.
    ASSERT_TRUE(basalt::InitMySQLCon("Other", db_.server, err)) << err;
    bool first = false, second = false;
    std::string e1, e2;
    std::thread a([&] { first = portal_schema::ApplyOnConnection("MainAppCon", e1); });
    std::thread b([&] { second = portal_schema::ApplyOnConnection("Other", e2); });
    a.join();
    b.join();
    EXPECT_TRUE(first) << e1;
    EXPECT_TRUE(second) << e2;
    EXPECT_TRUE(basalt::FieldExists("MainAppCon", "Orvix_QYDSXX", "GXBZ"));
    auto q = con->CreateQuery();
    ASSERT_TRUE(q->Open("SELECT count(*) FROM Orvix_ROLES"));
    EXPECT_EQ(q->Field(0)->AsInteger(), 4);
    ASSERT_TRUE(q->Open("SELECT count(*) FROM Orvix_CZYROLE WHERE CZY_DM = 'admin'"));
    EXPECT_EQ(q->Field(0)->AsInteger(), 1) << "the built-in rows went in once";
    ASSERT_TRUE(q->Open("SELECT count(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                        "AND INDEX_NAME = 'IX_Orvix_QYGSXX_NSRSBH'"));
    EXPECT_GE(q->Field(0)->AsInteger(), 1);
}

TEST_P(PortalSchemaServer, KeysCompareWithoutCaseAndTextsByTheirBytes) {
    std::string err;
    auto con = basalt::GetDBConnection("MainAppCon", err);
    auto cmd = con->CreateCommand();
    ASSERT_TRUE(cmd->Execute("INSERT INTO Orvix_PARAMS(CSLX, CSM, CSZ) VALUES('K', 'a', 'Abc')"));
    EXPECT_FALSE(cmd->Execute("INSERT INTO Orvix_PARAMS(CSLX, CSM, CSZ) VALUES('k', 'A', 'x')"))
        << "the key compares without case, as on the file";
    auto q = con->CreateQuery();
    ASSERT_TRUE(q->Open("SELECT count(*) FROM Orvix_PARAMS WHERE CSZ = 'abc'"));
    EXPECT_EQ(q->Field(0)->AsInteger(), 0) << "a plain text compares by its bytes, as on the file";
    // A long text fits a plain text column.
    ASSERT_TRUE(cmd->Execute("UPDATE Orvix_PARAMS SET CSZ = ? WHERE CSLX = 'K'", {std::string(100000, 'x')}));
}

INSTANTIATE_TEST_SUITE_P(Server, PortalSchemaServer, ::testing::Values(Backend::MySQL), portal_testing::BackendName);

TEST(PortalSchemaServerTypes, TheServerGetsTypesItCanKey) {
    using sqldb::schema::Dialect;
    const auto* t = portal_schema::FindTable("Orvix_CZY3RD");
    ASSERT_NE(t, nullptr);
    std::string s = portal_schema::CreateTableStatement(*t, Dialect::MySQL, portal_schema::Indexes());
    EXPECT_NE(s.find("CZY_DM VARCHAR(190) COLLATE utf8mb4_general_ci NOT NULL"), std::string::npos) << s;
    EXPECT_NE(s.find("A3RD_PWD LONGTEXT COLLATE utf8mb4_bin"), std::string::npos) << s;
    EXPECT_NE(s.find("ENGINE=InnoDB"), std::string::npos) << s;
    s = portal_schema::CreateTableStatement(*portal_schema::FindTable("Orvix_PRMSMAP"), Dialect::MySQL,
                                            portal_schema::Indexes());
    EXPECT_NE(s.find("PRMS_DM BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY"), std::string::npos) << s;
    EXPECT_NE(s.find("DYDM VARCHAR(190) COLLATE utf8mb4_bin"), std::string::npos) << "an indexed text: " << s;
    EXPECT_EQ(s.find("AUTOINCREMENT"), std::string::npos) << s;
    // The file keeps the types as written.
    EXPECT_NE(portal_schema::CreateTableStatement(*t).find("CZY_DM TEXT COLLATE NOCASE NOT NULL"), std::string::npos);
}

}  // namespace
