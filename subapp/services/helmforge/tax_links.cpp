// Accessors of the neighbouring services of the manager services.
#include "subapp/services/helmforge/tax_links.h"

#include <stdexcept>

#include "contracts/services/error_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"

namespace helmforge {

namespace {
// Owned by the factory, which clears them when it frees the services.
svc::ITaxService* g_taxService = nullptr;
svc::ITaxNsrManager* g_taxNsrManager = nullptr;
svc::IKjywrInfoManager* g_kjywrInfoManager = nullptr;
svc::IDKDJManager* g_dkdjManager = nullptr;
}

svc::Ref<svc::ITaxNsrManager> TaxNsrManager() {
    return svcbase::GetService(g_taxNsrManager, "创建纳税人管理接口失败！");
}

svc::Ref<svc::IKjywrInfoManager> GetKjywrInfoManager() {
    return svcbase::GetService(g_kjywrInfoManager, "创建扣缴义务人管理接口失败！");
}

svc::Ref<svc::IDKDJManager> GetDKDJManagerOrNone() {
    return svcbase::GetService(g_dkdjManager, "创建代扣代缴管理接口失败！", svcbase::AccessorFailure::Log,
                               "[DKDJManager]");
}

svc::Ref<svc::ITaxService> GetTaxService() {
    return svcbase::GetService(g_taxService, "创建报表管理服务接口失败！");
}

svc::Ref<svc::ITaxService> GetTaxServiceOrNone() {
    return svcbase::GetService(g_taxService, "创建报表管理服务接口失败！", svcbase::AccessorFailure::Log,
                               "[TaxService]");
}

std::vector<std::string> DeclaredMonths() {
    std::string text;
    globalvars::GetSBInfo()->GetSdyfList("yyyyMM", true, text);
    std::vector<std::string> months;
    for (auto& line : winsys::Split(winsys::ReplaceAll(text, "\r", ""), '\n'))
        if (!line.empty()) months.push_back(line);
    return months;
}

}  // namespace helmforge
