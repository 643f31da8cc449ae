// Stand-ins for the taxpayer manager's export until its own file
// (tax_nsr_manager_export.cpp) replaces this one: the export refuses with a
// clear message; the column definitions, which every Init needs, load.
#include <filesystem>
#include <stdexcept>

#include "contracts/services/sub_app_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {
namespace {
constexpr const char* kNsrExportMissing = "人员信息的导出功能未提供。";
}

int TTaxNsrManager::ExprotObjects(svc::IExportInfo*, svc::IProgressView*) {
    errors_->SetError(svc::err::kUnexpected, kNsrExportMissing);
    return -1;
}
int TTaxNsrManager::DoExprotObjects(svc::IExportInfo*, svc::IProgressView*) {
    errors_->SetError(svc::err::kUnexpected, kNsrExportMissing);
    return -1;
}
void TTaxNsrManager::FilterExportItems(svc::IExportInfo*) {}

int TTaxNsrManager::DoInitColumnInfos() {
    svcbase::MethodTrace trace("TTaxNsrManager.DoInitColumnInfos");
    try {
        columns_->Clear();
        const std::string path = globalvars::GetSubAppInfo()->GetColumnInfoPath() + "NSRJCXXB_ZGJ.dat";
        if (!std::filesystem::exists(path)) throw std::runtime_error("系统缺少文件，请联系软件供应商。");
        return columns_->Init(path) ? 0 : -1;
    } catch (const std::exception& e) {
        svcbase::LogMessage("[TTaxNsrManager.DoInitColumnInfos]" + std::string(e.what()));
        return -1;
    }
}

}  // namespace payerforge
