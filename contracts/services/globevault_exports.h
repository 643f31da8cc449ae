// The creation exports of Globevault besides the five protocol exports.
// Each gives one counted reference to the caller (nullptr on failure).
#pragma once

#include "contracts/services/error_info.h"
#include "contracts/services/print_info.h"
#include "contracts/services/query_condition.h"

namespace svc::globevault {

inline constexpr const char* kNewErrorInfo = "NewErrorInfo";
inline constexpr const char* kNewQueryCondition = "NewQueryCondition";
inline constexpr const char* kNewPrintInfo = "NewPrintInfo";

using NewErrorInfoFn = IErrorInfo* (*)();
using NewQueryConditionFn = IQueryCondition* (*)();
using NewPrintInfoFn = IPrintInfo* (*)();

}  // namespace svc::globevault
