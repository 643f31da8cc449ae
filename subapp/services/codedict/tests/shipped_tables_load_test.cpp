// The code tables the installation ships are written into the configuration
// tables of a new database in one transaction, once, and the dictionaries
// answer from them.
#include <gtest/gtest.h>

#include <filesystem>

#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/codedict/tests/dict_fixture.h"
#include "subapp/services/codedict/zhcs_dict.h"
#include "subapp/services/codedict/zzlx_code_dict.h"

namespace codedict {
namespace {

namespace fs = std::filesystem;

// Runs LoadShippedTables on SQLite databases and compares its result with the rows it leaves
// behind. It returns the number of files written, 0 if the database already holds configuration,
// and -1 on failure, after which both tables must be empty. JSON files become rows of PZB_NEW and
// XML files rows of PZB, one row each. The expected counts are taken from the folder itself, so
// they follow when a table is added there.
class LoadShippedTablesTest : public test::DictTest {
protected:
    static std::string Configs() { return testkit::DistDir() + "/DKDJ/Configs/"; }
    // The extension is compared with its dot, so callers pass ".json" and not "json". Subfolders
    // are not searched.
    static int Files(const char* ext) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(Configs() + "Dicts"))
            if (e.path().extension() == ext) ++n;
        return n;
    }
    static int Rows(dormath::IDBMechanism& db, const std::string& table) {
        auto q = db.NewQuery();
        // EXPECT and not ASSERT, since ASSERT can only be used in functions returning void.
        // COUNT(*) yields one row even for an empty table, so field 0 can be read directly.
        EXPECT_TRUE(q->OpenSQL("SELECT COUNT(*) FROM " + table));
        return static_cast<int>(q->GetFields()->GetField(0)->AsInteger());
    }
};

TEST_F(LoadShippedTablesTest, EveryTableLoadsOnceAndTheDictionariesAnswerFromIt) {
    ASSERT_FALSE(testkit::DistDir().empty());
    std::string error;
    int json = Files(".json"), xml = Files(".xml");
    // With an empty folder the comparisons below would pass as 0 == 0.
    ASSERT_GT(json, 0);
    EXPECT_EQ(LoadShippedTables(*env->con, Configs(), &error), json + xml) << error;
    EXPECT_EQ(Rows(*env->con, "PZB_NEW"), json);
    EXPECT_EQ(Rows(*env->con, "PZB"), xml);
    // The database has its configuration now: a second start writes nothing.
    EXPECT_EQ(LoadShippedTables(*env->con, Configs(), &error), 0) << error;
    EXPECT_EQ(Rows(*env->con, "PZB_NEW"), json);
    EXPECT_EQ(Rows(*env->con, "PZB"), xml);

    env->sdyf = "201901";
    svc::Ref<TZHCSCodeDict> zhcs(new TZHCSCodeDict());
    ASSERT_EQ(zhcs->UpdateDict(0), 0) << zhcs->GetLastError()->GetErrorMsg();
    EXPECT_EQ(zhcs->GetYZSFYKCS(), winsys::Currency::FromInt(5000));
    // 201201 lies in the 3500 period although the current month 201901 gives 5000, so the earlier
    // periods were loaded as well.
    EXPECT_EQ(zhcs->GetYZSFYKCSBySDYF("201201"), winsys::Currency::FromInt(3500));
    svc::Ref<TZHCSCodeDict_XML> zhcsXml(new TZHCSCodeDict_XML());
    ASSERT_EQ(zhcsXml->UpdateDict(0), 0) << zhcsXml->GetLastError()->GetErrorMsg();
    EXPECT_EQ(zhcsXml->GetYZSFYKCSBySDYF("201201"), winsys::Currency::FromInt(3500));
    svc::Ref<TZZLXCodeDict> zzlx(new TZZLXCodeDict());
    ASSERT_EQ(zzlx->UpdateDict(0), 0);
    EXPECT_EQ(zzlx->GetName10(), "居民身份证");
}

TEST_F(LoadShippedTablesTest, AFailureWritesNoTable) {
    // Refuses a single row only. Tables written before it in the same run must disappear again,
    // which is what the counts of 0 below prove.
    ASSERT_TRUE(env->con->ExecScript(
        "CREATE TRIGGER NO_ZZLX BEFORE INSERT ON PZB_NEW WHEN NEW.LXID='zzlxGz' BEGIN SELECT RAISE(ABORT,'refused'); END;"));
    std::string error;
    EXPECT_EQ(LoadShippedTables(*env->con, Configs(), &error), -1);
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    EXPECT_FALSE(env->con->InTransaction());
    EXPECT_EQ(Rows(*env->con, "PZB_NEW"), 0);
    // The trigger sits on PZB_NEW alone; PZB is empty too because both tables share one
    // transaction.
    EXPECT_EQ(Rows(*env->con, "PZB"), 0);
}

TEST_F(LoadShippedTablesTest, DownloadedConfigurationIsLeftAsItIs) {
    // One row in PZB_NEW is enough to count as configured. Nothing is merged in, and PZB stays
    // empty although it had no rows.
    AddJson("zzlxGz", 7, R"({"zzlxLb":[]})");
    std::string error;
    EXPECT_EQ(LoadShippedTables(*env->con, Configs(), &error), 0) << error;
    EXPECT_EQ(Rows(*env->con, "PZB_NEW"), 1);
    EXPECT_EQ(Rows(*env->con, "PZB"), 0);
}

TEST_F(LoadShippedTablesTest, ABrandNewDatabaseGetsTheSchemaWithTheTables) {
    // The file is new and has no tables, so the loader has to create the schema before it can
    // insert a row.
    auto fresh = dormath::NewMechanism("VADIZMainCon", dir.file("fresh.db"), "", true);
    std::string error;
    EXPECT_EQ(LoadShippedTables(*fresh, Configs(), &error), Files(".json") + Files(".xml")) << error;
    for (const auto& t : dkdj_schema::Tables()) EXPECT_TRUE(fresh->TableExists(t.name)) << t.name;
    auto q = fresh->NewQuery();
    ASSERT_TRUE(q->OpenSQL("PRAGMA user_version"));
    // user_version is the number SQLite keeps in the database file; it must match the current
    // schema version.
    EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), dkdj_schema::CurrentVersion());
}

}  // namespace
}  // namespace codedict
