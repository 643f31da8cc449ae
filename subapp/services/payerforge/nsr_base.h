// Small rules the taxpayer records share: parameter texts of a record's
// Tag, the birth date and sex an 18-digit resident identity number gives
// (its other form is the base functions', svcbase/identity_number.h),
// stepping yyyymm month texts, new identifier texts, and the current agent
// and income month of the global services.
#pragma once
#include <string>

#include "contracts/services/error_info.h"

namespace payerforge {

// "KEY=value;" pairs; keys compared without letter case. "=" and ";" in a
// value are written as "&eq%" and "&lim%", as the host's parameter texts do.
std::string NsrGetParam(const std::string& params, const std::string& key);
std::string NsrSetParam(const std::string& params, const std::string& key, const std::string& value);

// "yyyy-MM-dd" of an 18-digit number; "" when it has not 18 characters.
std::string NsrBirthDateOfSFZ(const std::string& number18);
// 1 male (odd 17th digit), 2 female, -1 when unreadable.
int NsrSexOfSFZ(const std::string& number18);

// The neighbouring month of a yyyymm text; std::invalid_argument when the
// text is no month.
std::string NsrPrevMonth(const std::string& month);
std::string NsrNextMonth(const std::string& month);

// A fresh identifier (32 hexadecimal digits); never the same twice.
std::string NsrNewIDText();

// The current withholding agent's KJYWRID; std::runtime_error without one.
int NsrCurrentKJYWRID();
// The current income month ("yyyymm") of the global services; empty when
// they are not reachable.
std::string NsrCurrentSDYF();

// A new error list of the global services; a plain local one when they are
// not loaded, so that records work on their own as well.
svc::Ref<svc::IErrorInfo> NsrNewErrorInfo();
// Logs "[Class.Method]" + message and records it with code 1000001.
void NsrLogError(svc::IErrorInfo* error, const std::string& label, const std::string& message);

}  // namespace payerforge
