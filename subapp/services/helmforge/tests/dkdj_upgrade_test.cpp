// Database upgrade of the withholding system through the manager reached by
// GUID: which scripts run by the stored version, what an old database file
// gains, the version row, the statistics run and the tuning statements.
#include <cctype>
#include <fstream>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/helmforge/tests/dkdj_fixture.h"
#include "subapp/services/svcbase/date_time.h"

namespace {

namespace fs = std::filesystem;
using dkdjtest::DKDJInstallation;

class DKDJUpgrade : public DKDJInstallation {
protected:
    void SetUp() override {
        DKDJInstallation::SetUp();
        app_ = globalvars::GetSubAppInfo();
        folder_ = winsys::IncludeTrailingSlash(app_->GetDKDJUpgradePath());
        fs::create_directories(folder_);
        // Each script leaves a mark table so the test sees that it ran.
        WriteScript("DKDJUpgrade_LowVersion.dat", "CREATE TABLE T_LOW_RAN(A INTEGER)");
        WriteScript("DKDJUpgrade.dat", "CREATE TABLE T_MAIN_RAN(A INTEGER)");
        for (auto t : {"T_LOW_RAN", "T_MAIN_RAN"}) Exec(std::string("DROP TABLE IF EXISTS ") + t);
        Exec("DROP TABLE IF EXISTS sqlite_stat1");
        ASSERT_EQ(app_->GetVersion(), "3.2.100");
        globalvars::GetUserConfig()->WriteUserValue("SysConfig", "LastFXTime", "0");
    }
    void WriteScript(const std::string& name, const std::string& sql) {
        WriteEnciphered(folder_ + name, "<?xml version=\"1.0\"?><Upgrade><Sql>" + sql + "</Sql></Upgrade>");
    }
    std::string ProductCode() {
        std::string s = app_->GetProductCode();
        for (auto& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return s;
    }
    void SetVersionRow(const std::string& csm, const std::string& version) {
        Exec("INSERT OR REPLACE INTO CSB(CSLX, CSM, CSZ) VALUES('VERSION', ?, ?)", {csm, version});
    }
    bool Ran(const char* table) { return Db()->TableExists(table); }

    svc::Ref<svc::ISubAppInfo> app_;
    std::string folder_;
};

TEST_F(DKDJUpgrade, StoredVersionDecidesByNumberWhetherTheLowVersionScriptRuns) {
    struct Case {
        const char* stored;   // nullptr: no version row
        bool lowRuns;
    } cases[] = {
        {nullptr, true}, {"2.1.299", true}, {"V2.1.299", true}, {"v2.1.99", true}, {"2.1.300", false},
        {"V2.1.300", false}, {"2.1.300.1", false}, {"10.0.0", false}, {"2.2", false}, {"2.1", true},
    };
    for (auto& c : cases) {
        Exec("DELETE FROM CSB");
        for (auto t : {"T_LOW_RAN", "T_MAIN_RAN"}) Exec(std::string("DROP TABLE IF EXISTS ") + t);
        if (c.stored) SetVersionRow(ProductCode(), c.stored);
        auto m = Manager();
        EXPECT_TRUE(m->ExecuteDBUpgrade()) << (c.stored ? c.stored : "none") << m->GetLastError()->GetErrorMsg();
        EXPECT_EQ(Ran("T_LOW_RAN"), c.lowRuns) << (c.stored ? c.stored : "none");
        EXPECT_TRUE(Ran("T_MAIN_RAN")) << (c.stored ? c.stored : "none");
        EXPECT_EQ(Scalar("SELECT CSZ FROM CSB WHERE CSLX='VERSION' AND CSM=?", {ProductCode()}), app_->GetVersion());
    }
}

TEST_F(DKDJUpgrade, OldDatabaseGainsMissingTablesAndColumnsAndTheVersionRow) {
    Exec("DROP TABLE PZB_NEW");
    Exec("DROP TABLE PZB");
    Exec("CREATE TABLE PZB(KJYWRID INTEGER, LXID TEXT, XMLWJ TEXT)");
    Exec("INSERT INTO PZB(KJYWRID, LXID, XMLWJ) VALUES(7, '2001', '<kept/>')");
    Exec("DELETE FROM CSB");
    auto m = Manager();
    ASSERT_TRUE(m->ExecuteDBUpgrade()) << m->GetLastError()->GetErrorMsg();
    EXPECT_TRUE(Db()->TableExists("PZB_NEW"));
    for (auto col : {"LXSM", "MD5BM", "SYLX", "GXSJ"}) EXPECT_TRUE(Db()->FieldExists("PZB", col)) << col;
    EXPECT_EQ(Scalar("SELECT XMLWJ FROM PZB WHERE LXID='2001'"), "<kept/>");
    EXPECT_TRUE(Ran("T_LOW_RAN"));
    EXPECT_EQ(Scalar("SELECT CSZ FROM CSB WHERE CSLX='VERSION' AND CSM=?", {ProductCode()}), app_->GetVersion());
    EXPECT_EQ(Scalar("SELECT BZ FROM CSB WHERE CSLX='VERSION' AND CSM=?", {ProductCode()}),
              "[" + app_->GetName() + "]版本号");
    EXPECT_FALSE(Scalar("SELECT GXSJ FROM CSB WHERE CSLX='VERSION'").empty());
    // The deciphered scripts are gone.
    EXPECT_TRUE(TempLeftovers().empty());
}

TEST_F(DKDJUpgrade, WithSeveralProductsTheRowOfThisProductIsRead) {
    SetVersionRow(ProductCode(), "V2.1.300");
    SetVersionRow("OTHERPRODUCT", "1.0.0");
    auto m = Manager();
    ASSERT_TRUE(m->ExecuteDBUpgrade());
    EXPECT_FALSE(Ran("T_LOW_RAN"));
    EXPECT_EQ(Scalar("SELECT CSZ FROM CSB WHERE CSM='OTHERPRODUCT'"), "1.0.0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CSB WHERE CSLX='VERSION'"), "2");
}

TEST_F(DKDJUpgrade, AScriptThatFailsRecordsNoVersionAndLeavesNoPlainCopy) {
    SetVersionRow(ProductCode(), "2.1.300");
    WriteScript("DKDJUpgrade.dat", "CREATE TABLE T_MAIN_RAN(A INTEGER); THIS IS NOT SQL");
    auto m = Manager();
    EXPECT_FALSE(m->ExecuteDBUpgrade());
    EXPECT_FALSE(Ran("T_MAIN_RAN"));
    EXPECT_EQ(Scalar("SELECT CSZ FROM CSB WHERE CSLX='VERSION' AND CSM=?", {ProductCode()}), "2.1.300");
    EXPECT_TRUE(TempLeftovers().empty());

    // A script that is not enciphered with the data-file key is not run.
    std::ofstream(folder_ + "DKDJUpgrade.dat", std::ios::trunc) << "<Upgrade><Sql>CREATE TABLE T_MAIN_RAN(A)</Sql></Upgrade>";
    EXPECT_FALSE(m->ExecuteDBUpgrade());
    EXPECT_FALSE(Ran("T_MAIN_RAN"));
    EXPECT_TRUE(TempLeftovers().empty());
    // A missing low-version script stops before the main one.
    Exec("DELETE FROM CSB");
    WriteScript("DKDJUpgrade.dat", "CREATE TABLE T_MAIN_RAN(A INTEGER)");
    fs::remove(folder_ + "DKDJUpgrade_LowVersion.dat");
    EXPECT_FALSE(m->ExecuteDBUpgrade());
    EXPECT_FALSE(Ran("T_MAIN_RAN"));
}

TEST_F(DKDJUpgrade, StatisticsRunOnceInThirtyDays) {
    SetVersionRow(ProductCode(), "2.1.300");
    auto user = globalvars::GetUserConfig();
    auto daysAgo = [](int n) { return svcbase::FormatDateTime("yyyy-MM-dd", svcbase::Now() - n); };
    std::string today = daysAgo(0);
    struct Case {
        std::string last;
        bool analyzes;
    } cases[] = {{"0", true}, {daysAgo(29), false}, {daysAgo(31), true}, {"not a date", true}};
    for (auto& c : cases) {
        Exec("DROP TABLE IF EXISTS sqlite_stat1");
        Exec("DROP TABLE IF EXISTS T_MAIN_RAN");
        user->WriteUserValue("SysConfig", "LastFXTime", c.last);
        auto m = Manager();
        ASSERT_TRUE(m->ExecuteDBUpgrade()) << c.last << m->GetLastError()->GetErrorMsg();
        EXPECT_EQ(Db()->TableExists("sqlite_stat1"), c.analyzes) << c.last;
        EXPECT_EQ(user->ReadUserValue("SysConfig", "LastFXTime", ""), c.analyzes ? today : c.last) << c.last;
    }
}

class DKDJTuning : public DKDJInstallation {
protected:
    void SetUp() override {
        DKDJInstallation::SetUp();
        file_ = winsys::JoinPath(globalvars::GetSubAppInfo()->GetPath(), "AppComs/DB/Parameters.dat");
        fs::create_directories(fs::path(file_).parent_path());
        for (auto t : {"T1", "T2", "T3"}) Exec(std::string("DROP TABLE IF EXISTS ") + t);
        Exec("DELETE FROM NSRJCXXZB");
    }
    void TearDown() override {
        fs::remove(file_);
        DKDJInstallation::TearDown();
    }
    std::string file_;
};

TEST_F(DKDJTuning, LinesApplyInOrderUntilOneFailsAndOnlyACompleteRunSetsTheMark) {
    auto user = globalvars::GetUserConfig();
    user->WriteUserValue("DBParameter", "SynchronousOFF", "1");
    WriteEnciphered(file_, "CREATE TABLE T1(A)\r\nCREATE TABLE T2(A)\r\nNOT A STATEMENT\r\nCREATE TABLE T3(A)\r\n");
    user->WriteUserValue("DBParameter", "SynchronousOFF", "0");
    // A small installation is left alone while the mark is not set.
    Manager()->ReSetDatabaseParams();
    EXPECT_FALSE(Db()->TableExists("T1"));
    // A large one takes the file.
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20001) "
         "INSERT INTO NSRJCXXZB(KJYWRID, NSRID) SELECT 7, i FROM n");
    Manager()->ReSetDatabaseParams();
    EXPECT_TRUE(Db()->TableExists("T1"));
    EXPECT_TRUE(Db()->TableExists("T2"));
    EXPECT_FALSE(Db()->TableExists("T3"));
    EXPECT_EQ(user->ReadUserValue("DBParameter", "SynchronousOFF", ""), "0");
    EXPECT_TRUE(TempLeftovers().empty());

    WriteEnciphered(file_, "CREATE TABLE IF NOT EXISTS T3(A)\r\n\r\nPRAGMA cache_size = 4000\r\n");
    Manager()->ReSetDatabaseParams();
    EXPECT_TRUE(Db()->TableExists("T3"));
    EXPECT_EQ(user->ReadUserValue("DBParameter", "SynchronousOFF", ""), "1");
    // Once marked, the file applies again without the count.
    Exec("DELETE FROM NSRJCXXZB");
    Exec("DROP TABLE T3");
    Manager()->ReSetDatabaseParams();
    EXPECT_TRUE(Db()->TableExists("T3"));
    EXPECT_TRUE(TempLeftovers().empty());
}

}  // namespace
