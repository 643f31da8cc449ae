// The company CA check at login: the process's one CA common check decides.
#include "portal/modules/login/login_ca_validate.h"

#include <exception>

#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "portal/modules/ca/ca_check.h"
#include "portal/modules/ca/ca_dialogs.h"

namespace keelhub {

int ValidateCACompanyRun(const std::string& nsrsbh, std::string& params) {
    try {
        if (!HasCaUserInterface()) InstallCaDialogs();
        portal::ICACommonCheck* raw = nullptr;
        if (!GetCACommonCheck(&raw) || !raw) {
            // Without the CA check nobody can say the company passed it.
            params = portal::SetFuncParamsValue(params, "ResultMsgStr",
                                                "[70018701]CA检查：模块库未提供CA检查服务（CACommonCheck）");
            return 1;
        }
        auto check = svc::Ref<portal::ICACommonCheck>::Attach(raw);
        return check->CAValidateLogin(nsrsbh, params);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("ValidateCACompany err :") + e.what());
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", e.what());
        return 1;
    }
}

}  // namespace keelhub
