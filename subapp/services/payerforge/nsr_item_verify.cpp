// Verification of one taxpayer record (Vieify) until the verification unit
// is part of the module: a record is then never reported as verified.
#include "subapp/services/payerforge/nsr_item.h"

namespace payerforge {

// Weak: the verification unit's definition of Vieify takes its place.
__attribute__((weak)) int TNsrItem::Vieify(std::string& prop, const std::string&) {
    prop.clear();
    GetLastError()->SetError(svc::err::kMessage, "纳税人信息校验未提供。");
    return -1;
}

}  // namespace payerforge
