// Shared business objects of the global-services module. The export
// addresses are asked of the factory once per module.
#include "subapp/services/svcbase/shared_objects.h"

#include "contracts/services/globevault_exports.h"
#include "subapp/services/svcbase/accessor.h"

namespace svcbase {

svc::Ref<svc::IErrorInfo> CreateErrorInfo() {
    // The cast must match the export's real signature, since nothing checks it at run time. A null
    // address ends in an empty reference on the next line instead of a call through null.
    auto fn = reinterpret_cast<svc::globevault::NewErrorInfoFn>(GetServiceProc(svc::globevault::kNewErrorInfo));
    return fn ? svc::Ref<svc::IErrorInfo>::Attach(fn()) : svc::Ref<svc::IErrorInfo>();
}

svc::Ref<svc::IPrintInfo> CreatePrintInfo() {
    auto fn = reinterpret_cast<svc::globevault::NewPrintInfoFn>(GetServiceProc(svc::globevault::kNewPrintInfo));
    return fn ? svc::Ref<svc::IPrintInfo>::Attach(fn()) : svc::Ref<svc::IPrintInfo>();
}

// The interface type is all that these four pass on, so it alone picks the object and no export
// signature is involved.
svc::Ref<svc::IColumnInfos> CreateColumnInfos() { return CreateServiceObject<svc::IColumnInfos>(); }
svc::Ref<svc::IPageInfo> CreatePageInfo() { return CreateServiceObject<svc::IPageInfo>(); }
svc::Ref<svc::IImportInfo> CreateImportInfo() { return CreateServiceObject<svc::IImportInfo>(); }
svc::Ref<svc::IExportInfo> CreateExportInfo() { return CreateServiceObject<svc::IExportInfo>(); }

}  // namespace svcbase
