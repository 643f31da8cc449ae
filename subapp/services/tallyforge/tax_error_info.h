// The error information of Tallyforge's objects: the global services'
// NewErrorInfo when the module runs beside them, else a local one with the
// same behaviour (one number and one text, the last set).
#pragma once
#include "contracts/services/error_info.h"

namespace tallyforge {

svc::Ref<svc::IErrorInfo> NewTaxErrorInfo();

}  // namespace tallyforge
