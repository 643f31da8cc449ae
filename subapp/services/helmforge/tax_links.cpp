// Accessors of the neighbouring services of the manager services.
#include "subapp/services/helmforge/tax_links.h"

#include <stdexcept>

#include "contracts/services/error_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"

namespace helmforge {

namespace {
svc::ITaxService* g_taxService = nullptr;   // owned by the factory
}

svc::Ref<svc::ITaxService> GetTaxService() {
    return svcbase::GetService(g_taxService, "创建报表管理服务接口失败！");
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
