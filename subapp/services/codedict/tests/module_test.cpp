// The dictionaries as Globevault.so carries them: the dictionary service and
// the host base functions are found by interface GUID through the service
// library, and a dictionary whose data is missing still comes back, empty.
#include <gtest/gtest.h>

#include <string>

#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "contracts/services/base_funcs.h"
#include "contracts/services/service_factory.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/started_modules.h"

namespace {

// Globevault started through the service library from the installation folder.
class CodeDictModule : public svctest::StartedModules {};

TEST_F(CodeDictModule, ServiceAndBaseFunctionsAreRegistered) {
    auto funcs = Create<svc::IBaseFuncs>();
    ASSERT_TRUE(funcs) << factory_->GetLastErrorMsg();
    EXPECT_EQ(funcs->GetPriorMonth("201901"), "201812");
    auto service = Create<svc::ICodeDictService>();
    ASSERT_TRUE(service) << factory_->GetLastErrorMsg();
    auto fdfs = service->GetFDFSCodeDict();
    ASSERT_TRUE(fdfs);
    EXPECT_EQ(fdfs->GetNameByCode("6"), "应纳税额");
    EXPECT_EQ(service->GetFDFSCodeDict().get(), fdfs.get());
    // Without a running sub-application there is no formula file to read.
    auto jsgs = service->GetJSGSCodeDict();
    ASSERT_TRUE(jsgs);
    winsys::Currency se, sl, q;
    EXPECT_EQ(jsgs->GetSeSlSskcs("0101", se, winsys::Currency::FromInt(5000), sl, q, "201901", "1", ""), -1);
    EXPECT_EQ(jsgs->GetLastError()->GetErrorCode(), 2000008);
}

}  // namespace
