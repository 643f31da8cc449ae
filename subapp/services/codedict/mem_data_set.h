// TMemDataSet: the in-memory print data set the base functions hand out
// (named, typed fields; records appended, filled and posted in turn).
#pragma once
#include "contracts/services/mem_data_set.h"

namespace codedict {

// A new, empty data set with one reference held by the result.
svc::Ref<svc::IMemDataSet> NewMemDataSetObject();

}  // namespace codedict
