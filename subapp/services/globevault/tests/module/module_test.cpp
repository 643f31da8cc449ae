// Globevault.so as the service library loads it: its classes are found by
// interface GUID, its creation exports by name, and an unknown GUID makes
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "contracts/services/column_infos.h"
#include "contracts/services/export_info.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/globevault_exports.h"
#include "contracts/services/import_info.h"
#include "contracts/services/page_info.h"
#include "contracts/services/service_factory.h"
#include "contracts/services/service_protocol.h"
#include "contracts/services/tax_plan.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/started_modules.h"

namespace {

// Globevault started through the service library from the installation folder.
class GlobevaultModule : public svctest::StartedModules {};

// Reaches the module by both of its routes. Create asks the service factory for a class by its
// interface GUID, and GetProcByName looks up a creation function by its export name. The objects
// are then checked for their starting values, which shows that they were really constructed.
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

    // The lookup gives an untyped address, and the cast supplies the signature. Nothing checks
    // that it fits the export, so the function types in the contract header must agree with the
    // module.
    auto newError = reinterpret_cast<svc::globevault::NewErrorInfoFn>(factory_->GetProcByName("NewErrorInfo"));
    auto newPrint = reinterpret_cast<svc::globevault::NewPrintInfoFn>(factory_->GetProcByName("NewPrintInfo"));
    auto newCond =
        reinterpret_cast<svc::globevault::NewQueryConditionFn>(factory_->GetProcByName("NewQueryCondition"));
    // All three are checked before the first is called, since calling a null pointer would end the
    // whole test program.
    ASSERT_TRUE(newError && newPrint && newCond);
    auto e2 = svc::Ref<svc::IErrorInfo>::Attach(newError());
    e2->SetError(1000001, "[TX.Y]boom");
    // The text for the user carries the code and drops the message given to SetError.
    EXPECT_EQ(e2->GetErrorText(), "系统处理失败，请联系服务商。错误代码[1000001]");
    auto p = svc::Ref<svc::IPrintInfo>::Attach(newPrint());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetPreview(), 0);
    auto c = svc::Ref<svc::IQueryCondition>::Attach(newCond());
    ASSERT_TRUE(c);
    // A new condition is not blank: AGE_Z starts at 300.
    EXPECT_EQ(c->GetAGE_Z(), 300);

    svc::Ref<svc::IInterface> none;
    EXPECT_FALSE(factory_->CreateService("{00000000-1111-2222-3333-444444444444}", svc::IErrorInfo::kIID, none));
    // A failed creation also leaves the caller's reference empty.
    EXPECT_FALSE(none);
}

TEST_F(GlobevaultModule, TaxPlanningEngineIsServedByItsGuid) {
    auto engine = Create<svc::ITaxPlanEngine>();
    ASSERT_TRUE(engine) << factory_->GetLastErrorMsg();
    // The five plans are there as soon as the engine is created, without a setup call.
    EXPECT_EQ(engine->GetTaxPlans()->GetCount(), 5);
    EXPECT_EQ(engine->GetFulfillLimitPlan()->GetPlanName(), "用足法定减除费用限额");
}

}  // namespace
