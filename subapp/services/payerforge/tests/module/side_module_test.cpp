// The department and person-category managers as the running module
// registers them: found by interface GUID through the service library.
#include <gtest/gtest.h>

#include "contracts/services/rylb_manager.h"
#include "contracts/services/tax_bm_manager.h"
#include "subapp/services/svcbase/testing/started_modules.h"

namespace {

class PayerforgeSideModule : public svctest::StartedModules {
protected:
    std::string ServiceConfig() const override {
        return "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Payerforge.dll\n";
    }
};

TEST_F(PayerforgeSideModule, DepartmentAndCategoryManagersAreRegisteredByGuid) {
    auto departments = Create<svc::ITaxBMManager>();
    ASSERT_TRUE(departments);
    EXPECT_TRUE(departments->GetBMItems());
    auto categories = Create<svc::IRYLBManager>();
    ASSERT_TRUE(categories);
    EXPECT_TRUE(categories->GetNSRLBItems());
}

}  // namespace
