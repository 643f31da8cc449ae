// Globevault.so as the service library loads it: its classes are found by
// interface GUID, its creation exports by name, and an unknown GUID makes
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "subapp/services/intf/column_infos.h"
#include "subapp/services/intf/export_info.h"
#include "subapp/services/intf/global_vars.h"
#include "subapp/services/intf/globevault_exports.h"
#include "subapp/services/intf/import_info.h"
#include "subapp/services/intf/page_info.h"
#include "subapp/services/intf/service_factory.h"
#include "subapp/services/intf/service_protocol.h"
#include "subapp/services/svcbase/service_locator.h"

namespace {

// The installation folder: where the platform libraries this test links live.
std::string Dist() { return winsys::ModuleDir(reinterpret_cast<const void*>(&winsys::LoadModule)); }

class GlobevaultModule : public ::testing::Test {
protected:
    void SetUp() override {
        // As the sub-application's entry module does: load the library and
        // publish its factory for the modules.
        ASSERT_TRUE(svcbase::LoadTollbury(Dist() + "DKDJ/Tollbury.so"));
        factory_ = svcbase::GetServiceFactory();
        ASSERT_TRUE(factory_);
        ASSERT_TRUE(factory_->Initialize(Dist() + "DKDJ/", "[Services]\nModule=GSCORE\\Globevault.dll\n", nullptr))
            << factory_->GetLastErrorMsg();
    }
    void TearDown() override {
        factory_.reset();
        svcbase::UnloadTollbury();
    }
    template <class T>
    svc::Ref<T> Create() {
        svc::Ref<svc::IInterface> obj;
        if (!factory_->CreateService(svc::GuidKey(T::kIID), T::kIID, obj)) return {};
        return svc::QueryIntf<T>(obj);
    }

    svc::Ref<svc::IServiceFactory> factory_;
};

TEST_F(GlobevaultModule, ClassesByGuidAndExportsByName) {
    auto e = Create<svc::IErrorInfo>();
    ASSERT_TRUE(e) << factory_->GetLastErrorMsg();
    EXPECT_EQ(e->GetErrorCode(), 0);
    EXPECT_TRUE(Create<svc::IColumnInfo>());
    auto cols = Create<svc::IColumnInfos>();
    ASSERT_TRUE(cols);
    EXPECT_EQ(cols->GetCount(), 0);
    EXPECT_TRUE(Create<svc::IPageInfo>());
    EXPECT_TRUE(Create<svc::IImportInfo>());
    EXPECT_TRUE(Create<svc::IExportInfo>());
    EXPECT_TRUE(Create<svc::IGlobalVars>()) << factory_->GetLastErrorMsg();

    auto newError = reinterpret_cast<svc::globevault::NewErrorInfoFn>(factory_->GetProcByName("NewErrorInfo"));
    auto newPrint = reinterpret_cast<svc::globevault::NewPrintInfoFn>(factory_->GetProcByName("NewPrintInfo"));
    auto newCond =
        reinterpret_cast<svc::globevault::NewQueryConditionFn>(factory_->GetProcByName("NewQueryCondition"));
    ASSERT_TRUE(newError && newPrint && newCond);
    auto e2 = svc::Ref<svc::IErrorInfo>::Attach(newError());
    e2->SetError(1000001, "[TX.Y]boom");
    EXPECT_EQ(e2->GetErrorText(), "系统处理失败，请联系服务商。错误代码[1000001]");
    auto p = svc::Ref<svc::IPrintInfo>::Attach(newPrint());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetPreview(), 0);
    auto c = svc::Ref<svc::IQueryCondition>::Attach(newCond());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetAGE_Z(), 300);

    svc::Ref<svc::IInterface> none;
    EXPECT_FALSE(factory_->CreateService("{00000000-1111-2222-3333-444444444444}", svc::IErrorInfo::kIID, none));
    EXPECT_FALSE(none);
}

}  // namespace
