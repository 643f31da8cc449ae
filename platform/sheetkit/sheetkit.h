// The spreadsheet (IExcelService) and text-table (ITextService) services of
// the hosting side; the service library registers their classes.
#pragma once
#include "contracts/services/class_ref.h"

namespace sheetkit {

const svc::ClassRef* ExcelServiceClass();
const svc::ClassRef* TextServiceClass();

}  // namespace sheetkit
