// The module's service classes, registered under their interface GUIDs when
// the service library starts the module (and removed, last first, when it
// ends it). The print description is made only by its export.
#include "subapp/services/globevault/column_info.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/globevault/global_vars.h"
#include "subapp/services/globevault/kjywr_info_manager.h"
#include "subapp/services/globevault/page_info.h"
#include "subapp/services/globevault/param_infos.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {
namespace {
svcbase::ServiceUnit<svc::IErrorInfo, TErrorInfo> gErrorInfo;
svcbase::ServiceUnit<svc::IColumnInfo, TColumnInfo> gColumnInfo;
svcbase::ServiceUnit<svc::IColumnInfos, TColumnInfos> gColumnInfos;
svcbase::ServiceUnit<svc::IPageInfo, TPageInfo> gPageInfo;
svcbase::ServiceUnit<svc::IImportInfo, TImportInfo> gImportInfo;
svcbase::ServiceUnit<svc::IExportInfo, TExportInfo> gExportInfo;
svcbase::ServiceUnit<svc::IGlobalVars, TGlobalVars> gGlobalVars;
svcbase::ServiceUnit<svc::IKjywrInfoManager, TKjywrInfoManager> gKjywrInfoManager;
}  // namespace
}  // namespace globevault
