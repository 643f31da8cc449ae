// Verification of one taxpayer record (Vieify): the rules of the record's
// properties, with the messages the views show.
#include "subapp/services/payerforge/nsr_item.h"

namespace payerforge {

// The record's rules land with the verification unit; until then a record
// is never reported as verified.
int TNsrItem::Vieify(std::string& prop, const std::string&) {
    prop.clear();
    GetLastError()->SetError(svc::err::kMessage, "纳税人信息校验未提供。");
    return -1;
}

}  // namespace payerforge
