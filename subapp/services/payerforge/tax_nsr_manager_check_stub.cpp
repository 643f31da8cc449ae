// Stand-in for the check of a person's new identity document until the
// identity and special-character rules it applies are in the module; it
// refuses every change with a clear message.
#include "subapp/services/payerforge/tax_nsr_manager.h"

namespace payerforge {

int TTaxNsrManager::CheckChangeZZLXZZHM(svc::INsrItem*, const std::string&, const std::string&) {
    errors_->SetError(svc::err::kUnexpected, "人员证照变更的校验功能未提供。");
    return -1;
}

}  // namespace payerforge
