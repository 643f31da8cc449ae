// Payerforge.so as the service library loads it, beside Globevault: the
// load line names the module, and the taxpayer accessors hand out one
// cached manager or, without one, log their failure and give nothing.
#include <gtest/gtest.h>

#include <atomic>

#include "contracts/services/service_factory.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/testing/started_modules.h"

// A stand-in taxpayer manager that counts its instances (external linkage on purpose).
namespace payertest {
class FakeNsrManager final : public svcbase::TBusinessObject, public virtual svc::ITaxNsrManager {
    SVC_CLASS(FakeNsrManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxNsrManager)
public:
    FakeNsrManager() { ++made; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return {}; }
    int Init(int, svc::IProgressView*) override { return 0; }
    void Clear() override {}
    int ChangeBLSDYF(const std::string&) override { return 0; }
    static inline std::atomic<int> made{0};
};
inline const svcbase::PropList& FakeNsrManager::StaticProps() { return Inherited::StaticProps(); }
}  // namespace payertest

namespace {

class PayerforgeModule : public svctest::StartedModules {
protected:
    std::string ServiceConfig() const override {
        return "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Payerforge.dll\n";
    }
    void SetUp() override {
        tail_ = std::make_unique<payertest::LogTail>();
        StartedModules::SetUp();
    }
    std::unique_ptr<payertest::LogTail> tail_;
};

TEST_F(PayerforgeModule, LoadLineNamesTheModuleAndItsBase) {
    std::string log = tail_->Text();
    auto at = log.find("Payerforge.so 基址：");
    ASSERT_NE(at, std::string::npos) << log;
    auto start = log.rfind('\n', at) + 1;
    EXPECT_NE(log.substr(start, at - start).find("加载模块："), std::string::npos) << log.substr(start, at - start);
}

class NsrAccessors : public svctest::StartedModules {};

TEST_F(NsrAccessors, WithoutTheManagersTheyLogAndGiveNothing) {
    payertest::LogTail tail;
    EXPECT_FALSE(nsraccess::TaxBMManager());
    EXPECT_FALSE(nsraccess::TaxNsrManager());
    std::string log = tail.Text();
    EXPECT_NE(log.find("[TaxBMManager]创建纳税人管理接口失败！"), std::string::npos) << log;
    EXPECT_NE(log.find("[TaxNsrManager]创建纳税人管理接口失败！"), std::string::npos) << log;
}

TEST_F(NsrAccessors, TaxNsrManagerIsCreatedOnceAndCached) {
    svcbase::RegisterServiceClass(svc::ITaxNsrManager::kIID, svc::ClassOf<payertest::FakeNsrManager>());
    const int before = payertest::FakeNsrManager::made;
    auto first = nsraccess::TaxNsrManager();
    auto second = nsraccess::TaxNsrManager();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(payertest::FakeNsrManager::made - before, 1);
    first.reset();
    second.reset();
    svcbase::UnregisterServiceClass(svc::ITaxNsrManager::kIID);
}

}  // namespace
