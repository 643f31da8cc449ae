// The service library started as the sub-application's entry starts it:
// Tollbury loads the global-services stand-in and Helmforge from the
// installation folder; services cross module boundaries through the factory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/dormath/dormath.h"
#include "platform/testkit/scratch.h"
#include "subapp/services/helmforge/app_manager.h"
#include "contracts/services/db_mechanism.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/tests/spy_factory.h"

// Interface of the test stand-in module (external linkage on purpose).
namespace probevault {
class IProbeCaller : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{4D2B8E61-93A7-4C0F-B1E5-7A6C2D9F3E80}";
    virtual int RunUpgrade(const std::string& script, svc::IInterface* connection, std::string& error) = 0;
};
// A service that no module registers.
class IMissing : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{83611DD0-DC6C-4766-9618-7C5AA392495D}";
};
}  // namespace probevault

namespace {

// The installation's sub-application folder: the environment's, else this build's.
std::string DkdjDir() {
    const char* d = std::getenv("CORVANE_DIST");
    return std::string(d && *d ? d : HELMFORGE_DIST_DIR) + "/DKDJ";
}

class ServiceStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(svcbase::LoadTollbury(DkdjDir() + "/Tollbury.dll"));
        auto f = svcbase::GetServiceFactory();
        ASSERT_TRUE(f);
        std::string config = "[Services]\nModule=" HELMFORGE_FIXTURE_DIR "/Probevault.dll\nModule=GSCORE\\Helmforge.dll\n";
        ASSERT_TRUE(f->Initialize(DkdjDir(), config, nullptr)) << f->GetLastErrorMsg();
    }
    static void TearDownTestSuite() { svcbase::UnloadTollbury(); }

    svc::Ref<svc::IDBMechanism> NewDatabase() {
        auto m = dormath::NewMechanism("VADIZMainCon", scratch_.file("dkdj.db"), "", true);
        return svc::WrapDBMechanism(m);
    }
    std::string Script(const std::string& sql) {
        std::string file = scratch_.file("upgrade.xml");
        std::ofstream(file) << "<?xml version=\"1.0\"?><Upgrade><Sql>" << sql << "</Sql></Upgrade>";
        return file;
    }
    static int Version(svc::IDBMechanism& db) {
        auto q = db.NewQuery();
        EXPECT_TRUE(q->OpenSQL("PRAGMA user_version"));
        return static_cast<int>(q->GetFields()->GetField(0)->AsInteger());
    }

    testkit::ScratchDir scratch_;
};

TEST_F(ServiceStart, ServiceOfOneModuleIsCreatedAndUsedFromAnother) {
    static probevault::IProbeCaller* cache = nullptr;
    auto caller = svcbase::GetService(cache, "创建测试服务接口失败！");
    ASSERT_TRUE(caller);
    auto db = NewDatabase();
    std::string error;
    // Probevault's service reaches Helmforge's upgrade service by GUID.
    ASSERT_EQ(caller->RunUpgrade(Script("CREATE TABLE T_PROBE(A INTEGER)"), db.get(), error), 0) << error;
    EXPECT_TRUE(db->TableExists("KJYWRXXB"));
    EXPECT_TRUE(db->TableExists("T_PROBE"));
    EXPECT_EQ(Version(*db), dkdj_schema::CurrentVersion());
    // A second upgrade of a complete database changes nothing and succeeds.
    EXPECT_EQ(caller->RunUpgrade(Script(""), db.get(), error), 0) << error;
}

TEST_F(ServiceStart, FailedScriptLeavesTheDatabaseAsItWas) {
    auto up = helmforge::GetDBUpgradeService();
    auto db = NewDatabase();
    EXPECT_EQ(up->Execute(Script("CREATE TABLE T1(A INTEGER); INSERT INTO NO_SUCH_TABLE VALUES(1)"), db.get()), -1);
    EXPECT_NE(up->GetLastErrorMsg().find("NO_SUCH_TABLE"), std::string::npos) << up->GetLastErrorMsg();
    EXPECT_FALSE(db->TableExists("KJYWRXXB"));
    EXPECT_FALSE(db->TableExists("T1"));
    EXPECT_EQ(up->Execute(scratch_.file("missing.xml"), db.get()), -1);
    EXPECT_EQ(up->Execute(Script("SELECT 1"), nullptr), -1);
}

TEST_F(ServiceStart, UpgradeServiceIsCachedUntilTheFactoryFreesIt) {
    auto first = helmforge::GetDBUpgradeService();
    auto second = helmforge::GetDBUpgradeService();
    EXPECT_EQ(first.get(), second.get());
    auto f = svcbase::GetServiceFactory();
    first = nullptr;
    second = nullptr;
    f->UnregisterService(svc::IDBUpgradeService::kIID);
    auto third = helmforge::GetDBUpgradeService();   // made anew
    ASSERT_TRUE(third);
    EXPECT_TRUE(f->FindService(svc::IDBUpgradeService::kIID));
}

TEST_F(ServiceStart, UpgradeServiceThatCannotBeMadeRaisesAndIsTriedAgain) {
    auto f = svcbase::GetServiceFactory();
    f->UnregisterService(svc::IDBUpgradeService::kIID);
    // Take the class away for a moment: the factory cannot make the service.
    auto list = svcbase::GetServiceClassList();
    const std::string name = svc::GuidKey(svc::IDBUpgradeService::kIID);
    int at = list->IndexOf(name);
    ASSERT_GE(at, 0);
    const svc::ClassRef* cls = list->ClassAt(at);
    list->Delete(at);
    try {
        helmforge::GetDBUpgradeService();
        ADD_FAILURE() << "no exception";
    } catch (const svcbase::ServiceError& e) {
        EXPECT_STREQ(e.what(), "创建数据库升级接口失败！");
    }
    list->Add(name, cls);
    auto up = helmforge::GetDBUpgradeService();   // the cache stayed empty: asked again
    ASSERT_TRUE(up);
    EXPECT_EQ(svc::QueryIntf<svc::IDBUpgradeService>(f->FindService(svc::IDBUpgradeService::kIID)).get(), up.get());
}

TEST_F(ServiceStart, UnknownGuidFailsCleanlyByTheAccessorsKind) {
    static probevault::IMissing* cache = nullptr;
    EXPECT_FALSE(svcbase::GetService(cache, "创建重庆外籍人凭证信息管理接口失败！", svcbase::AccessorFailure::Log, "[CqwjrPzxxManager]"));
    try {
        svcbase::GetService(cache, "创建商业健康保险管理接口失败！", svcbase::AccessorFailure::RaiseWithLastError);
        FAIL();
    } catch (const svcbase::ServiceError& e) {
        EXPECT_STREQ(e.what(), "创建商业健康保险管理接口失败！{83611DD0-DC6C-4766-9618-7C5AA392495D}服务不存在或尚未注册！");
    }
    EXPECT_EQ(cache, nullptr);
}

TEST_F(ServiceStart, AppManagerBaseAnswersSuccessWithAnEmptyErrorList) {
    svc::Ref<svc::IAppManager> m(new helmforge::TAppManager());
    EXPECT_EQ(m->InitSubApp(), 0);
    EXPECT_EQ(m->ShowFrmView(), 0);
    EXPECT_EQ(m->FreeDLLProc(), 0);
    ASSERT_TRUE(m->GetLastError());   // made by the global-services module's export
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "");
    EXPECT_TRUE(m->GetFlag());
    m->SetFlag(false);
    EXPECT_FALSE(m->GetFlag());
    EXPECT_TRUE(svc::QueryIntf<svc::IBusinessObject>(m));
}

// The same modules started by a library that this test publishes itself,
// so that the module's locator reaches the factory through a counting spy.
TEST(UpgradeAccessor, SecondCallAsksTheFactoryNothing) {
    svcbase::UnloadTollbury();
    auto lib = std::make_unique<svctest::SpiedLibrary>(DkdjDir() + "/Tollbury.so");
    std::string config = "Module=" HELMFORGE_FIXTURE_DIR "/Probevault.dll\nModule=GSCORE\\Helmforge.dll\n";
    ASSERT_TRUE(lib->Real()->Initialize(DkdjDir(), config, nullptr)) << lib->Real()->GetLastErrorMsg();
    auto& spy = lib->Spy();
    auto first = helmforge::GetDBUpgradeService();
    ASSERT_TRUE(first);
    const int calls = spy.calls, obtained = spy.obtained;
    auto second = helmforge::GetDBUpgradeService();
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(spy.calls, calls);
    EXPECT_EQ(spy.obtained, obtained);
    first = nullptr;
    second = nullptr;
    lib.reset();   // frees the service and clears the cache
    EXPECT_FALSE(svcbase::TollburyLoaded());
}

}  // namespace
