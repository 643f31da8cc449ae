// The hub started from a copy of the installation the build lays out, with
// the service library's host services and the module's own base functions:
// a fresh installation opens (and makes) its keyed database, takes the
// schema, keeps its settings, and refuses a damaged configuration cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/service_factory.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/user_db_config.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace fs = std::filesystem;

namespace {

// One copy of the installation for the suite: the service library and its
// modules load once per process.
class FreshInstallation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new testkit::ScratchDir();
        root_ = svctest::CopyInstallationForGlobalServices(scratch_->path());
        svctest::StartGlobalServicesFrom(root_);
    }
    static void TearDownTestSuite() {
        svctest::StopGlobalServices();
        delete scratch_;
        scratch_ = nullptr;
    }
    void TearDown() override { FreshHub(); }

    // The next GetGlobalVars makes a new hub, as a new start would.
    static void FreshHub() {
        if (auto f = svcbase::GetServiceFactory()) f->UnregisterService(svc::IGlobalVars::kIID);
    }
    static svc::Ref<svc::IGlobalVars> Hub() { return globalvars::GetGlobalVars(); }
    static std::string DbFile() { return root_ + "DKDJ/Data/DKDJ.db"; }
    static std::string Dbc() { return root_ + "AppModules/VADIZ/AppComs/DB/GRSDSDB.dbc"; }

    // What the database upgrade does on a new database: every table,
    // column and index, and the schema version, in one transaction.
    static void ApplySchema(svc::IDBMechanism& con) {
        con.BeginTrans();
        std::string error;
        bool ok = con.ExecScript(dkdj_schema::CreateScript() + "PRAGMA user_version = " +
                                     std::to_string(dkdj_schema::CurrentVersion()) + ";",
                                 &error);
        if (ok) con.Commit();
        else con.Rollback();
        ASSERT_TRUE(ok) << error;
    }

    // The database key the shipped configuration names (the built-in one).
    static std::string ShippedKey() {
        std::string plain = scratch_->file("shipped-dbc.xml");
        auto hub = Hub();
        EXPECT_TRUE(hub->GetBaseFuncs()->DecryptConfigFile(Dbc(), plain, hub->GetConfigFileKey()));
        std::string text = testkit::ScratchDir::read(plain);
        fs::remove(plain);
        size_t a = text.find("Key=\""), b = a == std::string::npos ? a : text.find('"', a + 5);
        return b == std::string::npos ? std::string() : text.substr(a + 5, b - a - 5);
    }
    // The key the installation at root keeps for the database.
    static std::string KeptKey(const std::string& root) {
        return winsys::IniFile(root + "AppComs/Main/Crypt.ini").ReadString("Keys", "DKDJDBKey", "");
    }
    static bool OpensUnder(const std::string& file, const std::string& key) {
        try {
            sqldb::Database db(file, key, false);
            return true;
        } catch (const sqldb::Error&) {
            return false;
        }
    }
    // Starts the hub and runs a first statement on its connection.
    static void StartAndTouchTheDatabase() {
        FreshHub();
        auto hub = Hub();
        ASSERT_EQ(hub->Init("STARTTYPE=1;"), 0) << hub->GetErrorInfo()->GetErrorMsg();
        auto q = hub->GetDKDJConnection()->NewQuery();
        ASSERT_TRUE(q->OpenSQL("SELECT count(*) FROM sqlite_master"));
    }
    // The installation as a new one: no database, no kept keys.
    static void StartOver() {
        FreshHub();
        std::error_code ec;
        fs::remove_all(root_ + "DKDJ/Data", ec);
        fs::remove(root_ + "AppComs/Main/Crypt.ini", ec);
    }

    static inline testkit::ScratchDir* scratch_ = nullptr;
    static inline std::string root_;
};

TEST_F(FreshInstallation, OpensAndMakesTheKeyedDatabaseAndTakesTheSchema) {
    ASSERT_FALSE(fs::exists(DbFile()));
    auto hub = Hub();
    ASSERT_EQ(hub->Init("STARTTYPE=1;"), 0) << hub->GetErrorInfo()->GetErrorMsg();
    EXPECT_EQ(hub->GetSubAppInfo()->GetCode(), "57");
    auto con = hub->GetDKDJConnection();
    ASSERT_TRUE(con);
    EXPECT_EQ(con->GetDBType(), "SQLITE");
    EXPECT_TRUE(fs::exists(DbFile()));
    ApplySchema(*con);
    for (auto& t : dkdj_schema::Tables()) EXPECT_TRUE(con->TableExists(t.name)) << t.name;

    // The services' statements run on it.
    EXPECT_EQ(hub->DoCheckDKDJReged("91310000MA1FL00000"), 3);
    EXPECT_EQ(hub->GetErrorInfo()->GetErrorCode(), 2000003);
    auto userDb = hub->GetUserDBConfig();
    userDb->SetConfigParam(1, "SFJZSBMM", "是否记住申报密码", "0", "1");
    EXPECT_EQ(userDb->GetConfigParam(1, "SFJZSBMM", "0", "0"), "1");

    // The system settings start from their defaults in a new enciphered store.
    auto cfg = hub->GetSysConfig();
    EXPECT_EQ(cfg->GetPageSize(), 1000);
    cfg->SetPageSize(300);
    std::string dat = testkit::ScratchDir::read(root_ + "DKDJ/SysConfig.dat");
    EXPECT_FALSE(dat.empty());
    EXPECT_EQ(dat.find("PageSize"), std::string::npos);

    // The file is keyed: without the key it does not open.
    EXPECT_THROW(sqldb::Database(DbFile(), ""), sqldb::Error);

    // A second start finds the same database with its schema and settings.
    FreshHub();
    auto again = Hub();
    ASSERT_EQ(again->Init("STARTTYPE=1;"), 0) << again->GetErrorInfo()->GetErrorMsg();
    auto q = again->GetDKDJConnection()->NewQuery();
    ASSERT_TRUE(q->OpenSQL("PRAGMA user_version"));
    EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), dkdj_schema::CurrentVersion());
    EXPECT_EQ(again->GetUserDBConfig()->GetConfigParam(1, "SFJZSBMM", "0", "0"), "1");
    EXPECT_EQ(again->GetSysConfig()->GetPageSize(), 300);
}

TEST_F(FreshInstallation, ShippedFilesDecipherWithTheKeysTheHubHandsOut) {
    auto hub = Hub();
    auto funcs = hub->GetBaseFuncs();
    ASSERT_TRUE(funcs);
    std::string plain = scratch_->file("dbc.xml");
    ASSERT_TRUE(funcs->DecryptConfigFile(Dbc(), plain, hub->GetConfigFileKey()));
    std::string text = testkit::ScratchDir::read(plain);
    EXPECT_NE(text.find("Name=\"VADIZMainCon\""), std::string::npos);
    EXPECT_NE(text.find("Create=\"1\""), std::string::npos);
    // The data files of the installation are enciphered with the data-file key.
    std::string jsgs = root_ + "DKDJ/Configs/JSGSConfig.dat";
    if (fs::exists(jsgs)) {
        EXPECT_TRUE(funcs->DecryptDataFile(jsgs, scratch_->file("jsgs.xml"), 0, hub->GetDataFileKey()));
    }
    EXPECT_EQ(hub->GetDataFileKey(), "wqtn7318");
    EXPECT_EQ(hub->GetConfigFileKey(), "QmtrUV73HARBOR");
}

TEST_F(FreshInstallation, ADamagedOrMissingConfigurationFailsInitAndMakesNoDatabase) {
    std::error_code ec;
    fs::remove_all(root_ + "DKDJ/Data", ec);
    std::string shipped = testkit::ScratchDir::read(Dbc());
    struct Restore {
        std::string file, bytes;
        ~Restore() { winsys::WriteFileAtomic(file, bytes); }
    } restore{Dbc(), shipped};

    // Enciphered with another key, cut short, missing: each fails the open
    // test with the hub's connection error, and no database file appears.
    std::string damaged = shipped;
    damaged[damaged.size() / 2] ^= 0x5A;
    for (const std::string& bytes : {damaged, shipped.substr(0, shipped.size() / 2), std::string()}) {
        if (bytes.empty()) fs::remove(Dbc());
        else ASSERT_TRUE(winsys::WriteFileAtomic(Dbc(), bytes));
        FreshHub();
        auto hub = Hub();
        std::string temp = scratch_->file("temp") + "/";
        fs::create_directories(temp);
        hub->GetBaseFuncs()->SetTempPath(temp, 1);
        EXPECT_EQ(hub->Init("STARTTYPE=1;"), -1);
        EXPECT_EQ(hub->GetErrorInfo()->GetErrorCode(), 2000001);
        EXPECT_EQ(hub->GetErrorInfo()->GetErrorMsg(), "连接代扣代缴数据库失败！");
        EXPECT_FALSE(hub->GetInited());
        EXPECT_FALSE(fs::exists(DbFile()));
        try {
            hub->GetDKDJConnection();
            ADD_FAILURE() << "no connection expected";
        } catch (const std::exception& e) {
            std::string msg = e.what();
            EXPECT_TRUE(msg.find("解析数据库配置文件[") == 0 || msg.find("数据库配置文件[") == 0) << msg;
        }
        // Nothing of the configuration is left behind in the temporary folder.
        EXPECT_TRUE(fs::is_empty(temp));
    }
}

// A first start gives the database a key of the installation's own, kept
// in a file only the user reads; another installation's first start makes
// another key.
TEST_F(FreshInstallation, FirstStartKeysTheDatabaseWithAKeyOfTheInstallationsOwn) {
    StartOver();
    const std::string shipped = ShippedKey();
    ASSERT_FALSE(shipped.empty());
    StartAndTouchTheDatabase();
    const std::string key = KeptKey(root_);
    ASSERT_EQ(key.size(), 32u);
    EXPECT_NE(key, shipped);
    EXPECT_TRUE(OpensUnder(DbFile(), key));
    EXPECT_FALSE(OpensUnder(DbFile(), shipped));
    struct stat st {};
    ASSERT_EQ(::stat((root_ + "AppComs/Main/Crypt.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second installation copied from the same build.
    const std::string other = svctest::CopyInstallationForGlobalServices(scratch_->path() / "other");
    StartAndTouchTheDatabase();
    const std::string otherKey = KeptKey(other);
    winsys::SetInstallRoot(root_);
    basalt::SetSubAppPath("57", root_ + "DKDJ/");
    FreshHub();
    ASSERT_EQ(otherKey.size(), 32u);
    EXPECT_NE(otherKey, key);
    EXPECT_NE(otherKey, shipped);
    EXPECT_TRUE(OpensUnder(other + "DKDJ/Data/DKDJ.db", otherKey));
}

// An older installation's database, under the shipped key, still opens with
// its data and is moved to a key of the installation's own once.
TEST_F(FreshInstallation, OlderDatabaseUnderTheShippedKeyOpensAndIsRekeyedOnce) {
    StartOver();
    const std::string shipped = ShippedKey();
    fs::create_directories(root_ + "DKDJ/Data");
    {
        sqldb::Database db(DbFile(), shipped, true);
        db.ExecScript("CREATE TABLE OLDMARK(V TEXT); INSERT INTO OLDMARK VALUES('from the older installation');");
    }
    StartAndTouchTheDatabase();
    const std::string key = KeptKey(root_);
    ASSERT_EQ(key.size(), 32u);
    EXPECT_FALSE(OpensUnder(DbFile(), shipped));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "after the re-keying" : "the next start");
        auto q = Hub()->GetDKDJConnection()->NewQuery();
        ASSERT_TRUE(q->OpenSQL("SELECT V FROM OLDMARK"));
        EXPECT_EQ(q->GetFields()->GetField(0)->AsString(), "from the older installation");
        EXPECT_TRUE(OpensUnder(DbFile(), key));
        StartAndTouchTheDatabase();
        EXPECT_EQ(KeptKey(root_), key);
    }
    EXPECT_FALSE(fs::exists(DbFile() + ".rekey"));
}

}  // namespace
