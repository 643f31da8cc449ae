// A fresh installation started from a copy of the folder the build lays out:
// the first start of its new database loads the code tables it ships, so
// the dictionaries answer from them; a second start loads nothing again.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/service_factory.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace fs = std::filesystem;

namespace {

// The suite shares one copied installation, because copying and starting it is done once in
// SetUpTestSuite. The first test needs that copy without a database and leaves one behind; the
// second works on a database file of its own, so it does not depend on what the first one left.
class FreshDatabase : public ::testing::Test {
protected:
    // The install root returned by the copy is kept as a prefix: the tests append relative paths
    // to it directly, so it has to end in a separator.
    static void SetUpTestSuite() {
        scratch_ = new testkit::ScratchDir();
        root_ = svctest::CopyInstallationForGlobalServices(scratch_->path());
        svctest::StartGlobalServicesFrom(root_);
    }
    static void TearDownTestSuite() {
        // The registered services are dropped before the library they were started with is
        // unloaded, and the folder goes last, once nothing should be using its files.
        if (auto f = svcbase::GetServiceFactory()) {
            f->UnregisterService(svc::ICodeDictService::kIID);
            f->UnregisterService(svc::IGlobalVars::kIID);
        }
        svcbase::UnloadTollbury();
        // The install root is process-wide; left alone it would point later suites at a deleted
        // folder.
        winsys::SetInstallRoot("");
        delete scratch_;
        scratch_ = nullptr;
    }

    // A new start: a new hub and a new dictionary service.
    static svc::Ref<svc::IGlobalVars> Start() {
        // Without dropping both registrations the second start could be answered by the hub and
        // dictionaries of the first, and the test would prove nothing about reloading.
        if (auto f = svcbase::GetServiceFactory()) {
            f->UnregisterService(svc::ICodeDictService::kIID);
            f->UnregisterService(svc::IGlobalVars::kIID);
        }
        auto hub = globalvars::GetGlobalVars();
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value. The hub is
        // returned even after a failed Init, and the message tells why.
        EXPECT_EQ(hub->Init("STARTTYPE=1;"), 0) << hub->GetErrorInfo()->GetErrorMsg();
        return hub;
    }
    static svc::Ref<svc::ICodeDictService> Dictionaries() {
        return svc::QueryIntf<svc::ICodeDictService>(svcbase::CreateServiceObject(svc::ICodeDictService::kIID));
    }
    // `ext` includes the dot, as path::extension() returns it. Counting the folder's own files
    // lets the tests follow the shipped set without a fixed number.
    static int Files(const char* ext) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(root_ + "DKDJ/Configs/Dicts"))
            if (e.path().extension() == ext) ++n;
        return n;
    }
    static int Rows(svc::IDBMechanism& con, const std::string& table) {
        auto q = con.NewQuery();
        EXPECT_TRUE(q->OpenSQL("SELECT COUNT(*) FROM " + table));
        return static_cast<int>(q->GetFields()->GetField(0)->AsInteger());
    }

    static inline testkit::ScratchDir* scratch_ = nullptr;
    static inline std::string root_;
};

TEST_F(FreshDatabase, FirstStartLoadsTheShippedTablesAndTheDictionariesAnswer) {
    // If the copy already held a database, the start below would not be a first one.
    ASSERT_FALSE(fs::exists(root_ + "DKDJ/Data/DKDJ.db"));
    auto hub = Start();
    auto con = hub->GetDKDJConnection();
    ASSERT_TRUE(con);
    // One row is expected for each shipped file: JSON files fill PZB_NEW, XML files fill PZB.
    EXPECT_EQ(Rows(*con, "PZB_NEW"), Files(".json"));
    EXPECT_EQ(Rows(*con, "PZB"), Files(".xml"));

    auto dicts = Dictionaries();
    ASSERT_TRUE(dicts);
    auto zhcs = dicts->GetZHCSCodeDict();
    ASSERT_TRUE(zhcs);
    // Two months with different answers show that the value is chosen by month and not just read
    // from the newest table: 5000 for 2019-01, 3500 for 2012-01.
    EXPECT_EQ(zhcs->GetYZSFYKCSBySDYF("201901"), winsys::Currency::FromInt(5000));
    EXPECT_EQ(zhcs->GetYZSFYKCSBySDYF("201201"), winsys::Currency::FromInt(3500));
    auto zzlx = dicts->GetZZLXCodeDict();
    ASSERT_TRUE(zzlx);
    EXPECT_EQ(zzlx->GetNameByCode("10").value_or(""), "居民身份证");

    // The second start finds its configuration and writes nothing again.
    auto again = Start();
    auto con2 = again->GetDKDJConnection();
    // Loading again would add rows, so counts equal to the number of files show that the second
    // start left the tables alone.
    EXPECT_EQ(Rows(*con2, "PZB_NEW"), Files(".json"));
    EXPECT_EQ(Rows(*con2, "PZB"), Files(".xml"));
    EXPECT_EQ(Dictionaries()->GetZHCSCodeDict()->GetYZSFYKCSBySDYF("201901"), winsys::Currency::FromInt(5000));
}

TEST_F(FreshDatabase, ANewDatabaseThePortalHandsOverGetsTheShippedTablesToo) {
    // The portal opened a new database of the sub-application (schema only)
    // and hands it over under the connection's name: start type 0.
    const std::string file = root_ + "portal_new.db";
    {
        // The inner block closes this handle before the same file is opened again through the
        // connection below.
        sqldb::Database db(file, "k");
        dkdj_schema::Apply(db);
    }
    auto conn = dormath::NewMechanism("VADIZMainCon", file, "k", false);
    // The hub must be a new one, because the connection has to be in place before its Init runs.
    if (auto f = svcbase::GetServiceFactory()) {
        f->UnregisterService(svc::ICodeDictService::kIID);
        f->UnregisterService(svc::IGlobalVars::kIID);
    }
    auto hub = globalvars::GetGlobalVars();
    // Init looks for the connection under this name, so the hand-over comes between creating the
    // hub and initialising it.
    svc::QueryIntf<tollbury::IHostConnections>(hub->GetPlatformManager())
        ->SetConnection("VADIZMainCon", svc::WrapDBMechanism(conn).get());
    ASSERT_EQ(hub->Init(""), 0) << hub->GetErrorInfo()->GetErrorMsg();
    // An empty parameter string gives start type 0, the start in which the hub takes over a
    // connection instead of opening its own.
    ASSERT_EQ(hub->GetStartType(), "0");
    auto con = hub->GetDKDJConnection();
    ASSERT_TRUE(con);
    EXPECT_EQ(Rows(*con, "PZB_NEW"), Files(".json"));
    EXPECT_EQ(Dictionaries()->GetZZLXCodeDict()->GetNameByCode("10").value_or(""), "居民身份证");
    // Takes the connection back out, so the platform manager does not keep this test's database
    // for later users.
    svc::QueryIntf<tollbury::IHostConnections>(hub->GetPlatformManager())->SetConnection("VADIZMainCon", nullptr);
}

}  // namespace
