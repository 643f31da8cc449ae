// The view modules' accessors: one shared instance per GUID, found when
// another module registered it, and each failure kind with its own text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/winsys/log.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace svcprobe {
// Stands in for a data-maintenance service of another module.
class TDataMaintainProbe : public svcbase::TBusinessObject, public virtual svc::IDataMaintainManager {
    SVC_CLASS(TDataMaintainProbe, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IDataMaintainManager)
public:
    // Counts constructions for the whole process and is never reset, so a test has to compare with
    // a count taken beforehand, not with a fixed number.
    TDataMaintainProbe() { ++created; }
    static inline int created = 0;
};
// The probe adds no properties of its own and passes on the inherited list.
const svcbase::PropList& TDataMaintainProbe::StaticProps() { return Inherited::StaticProps(); }
}  // namespace svcprobe

namespace {

// CORVANE_DIST takes precedence; when it is unset or set to an empty text, the directory compiled
// in as SVCBASE_DIST_DIR is used.
std::string ViewDist() {
    const char* d = std::getenv("CORVANE_DIST");
    return d && *d ? d : SVCBASE_DIST_DIR;
}

// Reads the whole log in binary, so the size of one result can serve as a byte offset into a later
// one. A log that does not exist yet gives an empty string, which makes that offset 0.
std::string ViewLogText() {
    std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class ViewAccessors : public ::testing::Test {
protected:
    void SetUp() override {
        svcbase::FinalizeServiceModule();
        // A failed ASSERT in SetUp keeps the test body from running, so no test works without the
        // library; TearDown still runs.
        ASSERT_TRUE(svcbase::LoadTollbury(ViewDist() + "/DKDJ/Tollbury.dll"));
    }
    void TearDown() override {
        // Finalizing comes before unloading, while the library is still there for whatever the
        // finalization calls in it.
        svcbase::FinalizeServiceModule();
        svcbase::UnloadTollbury();
    }
};

TEST_F(ViewAccessors, FirstCallCreatesAndRegistersLaterCallsShareIt) {
    // Makes the probe the class behind the interface for the scope of this test. Without it
    // GetDataMaintainManager comes back empty, as the last test expects.
    svcbase::ServiceUnit<svc::IDataMaintainManager, svcprobe::TDataMaintainProbe> unit;
    svcbase::ProtocolServicesInit("");
    int before = svcprobe::TDataMaintainProbe::created;
    auto first = svcbase::GetDataMaintainManager();
    ASSERT_TRUE(first);
    EXPECT_EQ(svcbase::GetDataMaintainManager().get(), first.get());
    // Two accessor calls by now, one construction: the second call was answered with the instance
    // of the first.
    EXPECT_EQ(svcprobe::TDataMaintainProbe::created, before + 1);
    auto f = svcbase::GetServiceFactory();
    EXPECT_TRUE(f->FindService(svc::IDataMaintainManager::kIID));   // registered for every other module
    // The test lets go of its own reference before the factory is told to drop the service, so it
    // holds nothing past the unregistration.
    first = nullptr;
    f->UnregisterService(svc::IDataMaintainManager::kIID);
}

TEST_F(ViewAccessors, InstanceAnotherModuleRegisteredIsTakenNotASecondOne) {
    auto* theirs = new svcprobe::TDataMaintainProbe();
    // A counted reference is taken at once, so the probe stays alive for the test whatever the
    // factory does with its registration.
    svc::Ref<svc::IInterface> held(static_cast<svc::IDataMaintainManager*>(theirs));
    auto f = svcbase::GetServiceFactory();
    f->RegisterService(svc::IDataMaintainManager::kIID, held.get());
    // Taken after the probe above was built by hand, so an unchanged count further down means the
    // accessor constructed nothing.
    int before = svcprobe::TDataMaintainProbe::created;
    auto found = svcbase::GetDataMaintainManager();
    ASSERT_TRUE(found);
    // The cast turns the class pointer into the interface pointer the accessor returns; the two
    // may differ in address because the class has several bases.
    EXPECT_EQ(found.get(), static_cast<svc::IDataMaintainManager*>(theirs));
    EXPECT_EQ(svcprobe::TDataMaintainProbe::created, before);
    found = nullptr;
    f->UnregisterService(svc::IDataMaintainManager::kIID);
}

// With nothing registered, every accessor fails by its kind with its text.
TEST_F(ViewAccessors, UnregisteredServicesFailByKindWithTheirText) {
    // One value for each AccessorFailure kind; it selects the checks in the loop below.
    enum Kind { kLog, kRaise, kRaiseLast };
    struct Case {
        const char* name;
        // The accessors return different Ref types, so each is wrapped to give a bool and they can
        // share one table.
        std::function<bool()> call;   // true when something came back
        Kind kind;
        std::string text;
        std::string tag;
    };
    // SDXMCodeDict and TaxNJLQManager carry the texts of the code-dictionary and tax services,
    // because those getters fail while fetching the service behind them. The tag is filled in for
    // the log kind alone; the raising kinds put none in their message.
    const Case cases[] = {
        {"KjywrInfoManager", [] { return bool(svcbase::GetKjywrInfoManager()); }, kLog,
         "创建扣缴义务人信息管理接口失败！", "[TKjywrInfoManager]"},
        {"OnlineHelpMgr", [] { return bool(svcbase::GetOnlineHelpMgr()); }, kLog, "创建在线帮助管理接口失败！",
         "[OnlineHelpMgr]"},
        {"DLBManager", [] { return bool(svcbase::GetDLBManager()); }, kLog, "创建代理版管理接口失败！",
         "[DLBManager]"},
        {"DKDJManager", [] { return bool(svcbase::GetDKDJManager()); }, kLog, "创建打扣代缴系统管理接口失败！",
         "[DKDJManager]"},
        {"ReportFillModeManager", [] { return bool(svcbase::GetReportFillModeManager()); }, kLog,
         "创建填写报表模式管理接口失败！", "[ReportFillModeManager]"},
        {"DataMaintainManager", [] { return bool(svcbase::GetDataMaintainManager()); }, kLog,
         "创建数据维护管理接口失败！", "[DataMaintainManager]"},
        {"RYLBManager", [] { return bool(svcbase::GetRYLBManager()); }, kLog, "创建人员类别设置管理接口失败！",
         "[RYLBManager]"},
        {"TaxRateStatManager", [] { return bool(svcbase::GetTaxRateStatManager()); }, kLog,
         "创建分项目分税率统计管理接口失败！", "[TaxRateStatManager]"},
        {"CodeDictService", [] { return bool(svcbase::GetCodeDictService()); }, kRaise, "创建编码字典访问接口失败！", ""},
        {"SDXMCodeDict", [] { return bool(svcbase::GetSDXMCodeDict()); }, kRaise, "创建编码字典访问接口失败！", ""},
        {"TaxService", [] { return bool(svcbase::GetTaxService()); }, kRaise, "创建报表管理服务接口失败！", ""},
        {"TaxNJLQManager", [] { return bool(svcbase::GetTaxNJLQManager()); }, kRaise, "创建报表管理服务接口失败！", ""},
        {"SYYLBXManager", [] { return bool(svcbase::GetSYYLBXManager()); }, kRaiseLast,
         "创建税延养老保险管理接口失败！", ""},
        {"CqwjrPzxxManager", [] { return bool(svcbase::GetCqwjrPzxxManager()); }, kRaiseLast,
         "创建重庆外籍人凭证信息管理接口失败！", ""},
        {"SYJKBXManager", [] { return bool(svcbase::GetSYJKBXManager()); }, kRaiseLast,
         "创建商业健康保险管理接口失败！", ""},
        {"ZBXSYJKBXManager", [] { return bool(svcbase::GetZBXSYJKBXManager()); }, kRaiseLast,
         "创建中保信商业健康保险管理接口失败！", ""},
        {"ZBXZDDKManager", [] { return bool(svcbase::GetZBXZDDKManager()); }, kRaiseLast,
         "创建中保信自动抵扣管理接口失败！", ""},
        {"ZBXSYYLBXManager", [] { return bool(svcbase::GetZBXSYYLBXManager()); }, kRaiseLast,
         "创建中保信税延养老保险管理接口失败！", ""},
    };
    auto f = svcbase::GetServiceFactory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows from case to case and run to run. Searching from this offset on keeps a
        // line written earlier from satisfying the check.
        size_t logStart = ViewLogText().size();
        if (c.kind == kLog) {
            EXPECT_FALSE(c.call());
            // Tag and text must follow each other with nothing between, as in
            // "[DLBManager]创建代理版管理接口失败！".
            EXPECT_NE(ViewLogText().substr(logStart).find(c.tag + c.text), std::string::npos);
            EXPECT_FALSE(c.call());   // the cache stayed empty: tried and logged again
            continue;
        }
        try {
            c.call();
            // Reached when the accessor returned instead of throwing; without it a missing
            // exception would pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const svcbase::ServiceError& e) {
            // Read after the throw, so the factory still holds the message left by the failing
            // call.
            std::string want = c.text + (c.kind == kRaiseLast ? f->GetLastErrorMsg() : std::string());
            EXPECT_EQ(std::string(e.what()), want);
            // Guards against an empty last error: then the expected text would equal the plain
            // failure text and the case could not be told from kRaise.
            if (c.kind == kRaiseLast) EXPECT_GT(want.size(), c.text.size());
        }
    }
}

}  // namespace
