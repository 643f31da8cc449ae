// The CA check is found through the module library's own export
// "CACommonCheck", so this routine does not depend on how the check is built.
#include "portal/modules/login/login_ca_validate.h"

#include <dlfcn.h>

#include <exception>

#include "contracts/portal/ca_common_check.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"

namespace keelhub {
namespace {

portal::CACommonCheckFn CaValidateResolveExport() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&ValidateCACompanyRun), &info) || !info.dli_fname) return nullptr;
    void* self = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!self) return nullptr;
    auto fn = reinterpret_cast<portal::CACommonCheckFn>(::dlsym(self, "CACommonCheck"));
    ::dlclose(self);
    return fn;
}

}  // namespace

int ValidateCACompanyRun(const std::string& nsrsbh, std::string& params) {
    try {
        portal::CACommonCheckFn get = CaValidateResolveExport();
        portal::ICACommonCheck* check = nullptr;
        if (!get || !get(&check) || !check) {
            // Without the CA check nobody can say the company passed it.
            params = portal::SetFuncParamsValue(params, "ResultMsgStr",
                                                "[70018701]CA检查：模块库未提供CA检查服务（CACommonCheck）");
            return 1;
        }
        return check->CAValidateLogin(nsrsbh, params);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("ValidateCACompany err :") + e.what());
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", e.what());
        return 1;
    }
}

}  // namespace keelhub
