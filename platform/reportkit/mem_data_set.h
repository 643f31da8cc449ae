// The in-memory data set of the report printing (IMemDataSet): typed
// fields, records appended and posted, read back by the print engine.
#pragma once
#include <string>

#include "contracts/services/mem_data_set.h"

namespace reportkit {

svc::Ref<svc::IMemDataSet> NewMemDataSet();

// A day number counted from 30 December 1899 as "yyyy-MM-dd"; empty for 0.
std::string DayNumberText(double day);

}  // namespace reportkit
