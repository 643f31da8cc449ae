// Creation of the shared business objects of the global-services module:
// error lists and print descriptions through its exports, column lists,
// paging, import and export descriptions through the factory by GUID.
// Each answers an empty reference when the object cannot be made.
#pragma once
#include "contracts/services/column_infos.h"
#include "contracts/services/error_info.h"
#include "contracts/services/export_info.h"
#include "contracts/services/import_info.h"
#include "contracts/services/page_info.h"
#include "contracts/services/print_info.h"

namespace svcbase {

svc::Ref<svc::IErrorInfo> CreateErrorInfo();
svc::Ref<svc::IPrintInfo> CreatePrintInfo();
svc::Ref<svc::IColumnInfos> CreateColumnInfos();
svc::Ref<svc::IPageInfo> CreatePageInfo();
svc::Ref<svc::IImportInfo> CreateImportInfo();
svc::Ref<svc::IExportInfo> CreateExportInfo();

}  // namespace svcbase
