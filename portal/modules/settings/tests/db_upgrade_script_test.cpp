// The portal database's upgrade at start-up: the schema is created, the
// script's sections run once each in one transaction with their run marks,
// a failing section is rolled back and stops the rest, and a missing marker
// column makes every section run again.
#include "portal/modules/settings/db_upgrade_script.h"

#include "portal/modules/settings/tests/settings_test_env.h"
#include "portal/schema/orvix_params.h"
#include "portal/schema/testing/portal_backends.h"

namespace {

class UpgradeScriptTest : public settingstest::SettingsEnv {
protected:
    void Script(const std::string& text) { dir_.write("AppComs/DB/MainDBUpScript.ini", text); }
    std::string Mark(const std::string& section) {
        return portal_schema::OrvixParamsGet(keelhub::kUpdateMarkKind, section, "");
    }
};

TEST_F(UpgradeScriptTest, WithoutConnectionItFailsAndWithoutScriptItOnlyCreatesTheSchema) {
    std::string err;
    EXPECT_FALSE(keelhub::UpdateOrvixData(err));
    EXPECT_EQ(err, "[MainAppCon]数据库连接未初始化！");

    OpenPortalDb();
    EXPECT_TRUE(keelhub::UpdateOrvixData(err)) << err;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PARAMS"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYGSXX WHERE SWDJRQ IS NULL"), "0");
}

TEST_F(UpgradeScriptTest, SectionsRunOnceInOrderAndAreMarked) {
    OpenPortalDb();
    Script("[SQLITE3]\n1=S1\n2=\n3=S2\n"
           "[S1]\n;c=ignored\nA=CREATE TABLE T1(X TEXT)\nB=INSERT INTO T1 VALUES('it''s')\nBor=never run\n"
           "C=   \n"
           "[S2]\nA=INSERT INTO T1 VALUES('two')\n");
    std::string err;
    ASSERT_TRUE(keelhub::UpdateOrvixData(err)) << err;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T1"), "2");
    EXPECT_EQ(Scalar("SELECT X FROM T1 WHERE rowid = 1"), "it's");
    EXPECT_EQ(Mark("S1"), "1");
    EXPECT_EQ(Mark("s2"), "1") << "marks are found whatever the letter case";

    // A marked section is skipped even when its statements changed.
    Script("[SQLITE3]\n1=S1\n[S1]\nA=INSERT INTO T1 VALUES('again')\n");
    ASSERT_TRUE(keelhub::UpdateOrvixData(err)) << err;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T1"), "2");
}

TEST_F(UpgradeScriptTest, AFailingSectionRollsBackStopsTheRestAndRunsAgainNextTime) {
    OpenPortalDb();
    Exec("CREATE TABLE T1(X TEXT)");
    Script("[SQLITE3]\n1=Bad\n2=Later\n"
           "[Bad]\nA=INSERT INTO T1 VALUES('kept?')\nB=INSERT INTO NOPE VALUES(1)\n"
           "[Later]\nA=INSERT INTO T1 VALUES('later')\n");
    std::string err;
    EXPECT_FALSE(keelhub::UpdateOrvixData(err));
    EXPECT_NE(err.find("NOPE"), std::string::npos) << err;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T1"), "0") << "the section's first statement is rolled back";
    EXPECT_EQ(Mark("Bad"), "");
    EXPECT_EQ(Mark("Later"), "") << "no later section runs";

    // The alternative of the failing line repairs it on the next start.
    Script("[SQLITE3]\n1=Bad\n2=Later\n"
           "[Bad]\nA=INSERT INTO T1 VALUES('kept')\nB=INSERT INTO NOPE VALUES(1)\nBOR=INSERT INTO T1 VALUES('alt')\n"
           "[Later]\nA=INSERT INTO T1 VALUES('later')\nB=SELECT broken(\nbOr=true\n");
    ASSERT_TRUE(keelhub::UpdateOrvixData(err)) << err;
    EXPECT_EQ(Scalar("SELECT group_concat(X, ',') FROM T1"), "kept,alt,later");
    EXPECT_EQ(Mark("Later"), "1") << "an alternative \"true\" lets the section go on";
}

TEST_F(UpgradeScriptTest, AMissingMarkerColumnMakesEverySectionRunAgain) {
    OpenPortalDb();
    Script("[SQLITE3]\n1=S1\n[S1]\nA=INSERT INTO Orvix_PARAMS(CSLX, CSM, CSZ) VALUES('RUNS', hex(randomblob(4)), 'x')\n");
    std::string err;
    ASSERT_TRUE(keelhub::UpdateOrvixData(err)) << err;
    ASSERT_TRUE(keelhub::UpdateOrvixData(err)) << err;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PARAMS WHERE CSLX = 'RUNS'"), "1");

    // An old database: the table without the marker column.
    Exec("DROP TABLE Orvix_QYGSXX");
    Exec("CREATE TABLE Orvix_QYGSXX (QYID TEXT)");
    ASSERT_TRUE(keelhub::UpdateOrvixData(err)) << err;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PARAMS WHERE CSLX = 'RUNS'"), "2");
    EXPECT_TRUE(basalt::FieldExists("MainAppCon", "Orvix_QYGSXX", "SWDJRQ")) << "the schema completes the old table";
}

TEST_F(UpgradeScriptTest, ASectionRunsOnItsOwnConnectionWhileItsMarkGoesToThePortal) {
    OpenPortalDb();
    std::string other = dir_.file("Data/other.db");
    std::string err;
    ASSERT_TRUE(basalt::InitADOCon("OtherCon", other, "k2", err, true)) << err;
    Script("[SQLITE3]\n1=OnOther\n[OnOther]\nConName=OtherCon\nA=CREATE TABLE ONLYTHERE(X)\n");
    ASSERT_TRUE(keelhub::UpdateOrvixData(err)) << err;
    EXPECT_TRUE(basalt::FieldExists("OtherCon", "ONLYTHERE", "X"));
    EXPECT_FALSE(basalt::FieldExists("MainAppCon", "ONLYTHERE", "X"));
    EXPECT_EQ(Mark("OnOther"), "1");
}

TEST_F(UpgradeScriptTest, AnExceptionDuringASectionIsAFailureAndLeavesNoTransactionOpen) {
    OpenPortalDb();
    Script("[SQLITE3]\n1=S1\n[S1]\nA=CREATE TABLE T9(X)\n");
    keelhub::SetUpgradeSectionObserver([](const std::string&) { throw std::runtime_error("磁盘错误"); });
    std::string err;
    EXPECT_FALSE(keelhub::UpdateOrvixData(err));
    keelhub::SetUpgradeSectionObserver({});
    EXPECT_EQ(err, "磁盘错误");
    EXPECT_EQ(Mark("S1"), "");
    ASSERT_TRUE(basalt::DBBeginTrans("MainAppCon", err)) << "the section's transaction was closed: " << err;
    ASSERT_TRUE(basalt::DBRollbackTrans("MainAppCon", err));

    ASSERT_TRUE(keelhub::UpdateOrvixData(err)) << err;
    EXPECT_EQ(Mark("S1"), "1");
}

}  // namespace

namespace {

// The same upgrade on the file and on a server: each takes the sections its
// type lists ("SQLITE3" or "MYSQL"), and a second start runs none again.
class UpgradeScriptBoth : public settingstest::SettingsEnv,
                          public ::testing::WithParamInterface<portal_testing::Backend> {
protected:
    void SetUp() override {
        SettingsEnv::SetUp();
        std::string why;
        bool skipped = false;
        if (portal_testing::OpenPortalDatabase(GetParam(), dir_.str(), db_, why, skipped)) return;
        if (skipped) GTEST_SKIP() << why;
        FAIL() << why;
    }
    portal_testing::PortalDatabase db_;
};

TEST_P(UpgradeScriptBoth, EachTypeRunsItsOwnSectionsOnce) {
    dir_.write("AppComs/DB/MainDBUpScript.ini",
               "[SQLITE3]\n1=FileOnly\n[MYSQL]\n1=ServerOnly\n"
               "[FileOnly]\nA=CREATE TABLE T_FILE(X TEXT)\n"
               "[ServerOnly]\nA=CREATE TABLE T_SERVER(X VARCHAR(20)) ENGINE=InnoDB\n"
               "B=INSERT INTO T_SERVER VALUES('it''s')\n");
    std::string err;
    ASSERT_TRUE(keelhub::UpdateOrvixData(err)) << err;
    const bool server = GetParam() == portal_testing::Backend::MySQL;
    EXPECT_EQ(basalt::FieldExists("MainAppCon", "T_SERVER", "X"), server);
    EXPECT_EQ(basalt::FieldExists("MainAppCon", "T_FILE", "X"), !server);
    EXPECT_EQ(portal_schema::OrvixParamsGet(keelhub::kUpdateMarkKind, server ? "ServerOnly" : "FileOnly", ""), "1");
    // The next start: the marked section does not run again (its CREATE
    // would fail on the table it made).
    ASSERT_TRUE(keelhub::UpdateOrvixData(err)) << err;
    if (server) EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_SERVER"), "1");
}

INSTANTIATE_TEST_SUITE_P(Both, UpgradeScriptBoth, portal_testing::BothBackends(), portal_testing::BackendName);

}  // namespace
