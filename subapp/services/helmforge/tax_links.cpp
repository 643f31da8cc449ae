// Accessors of the neighbouring services of the manager services.
#include "subapp/services/helmforge/tax_links.h"

#include <stdexcept>

#include "contracts/services/error_info.h"
#include "subapp/services/svcbase/accessor.h"

namespace helmforge {

namespace {
svc::ITaxService* g_taxService = nullptr;   // owned by the factory
}

svc::Ref<svc::ITaxService> GetTaxService() {
    return svcbase::GetService(g_taxService, "创建报表管理服务接口失败！");
}

std::vector<std::string> DeclaredMonths(svc::IDBMechanism* conn, int64_t kjywrid) {
    auto q = conn->NewQuery();
    if (!q->OpenSQL("SELECT DISTINCT SDYF FROM SBZB WHERE KJYWRID = ? ORDER BY SDYF DESC", {kjywrid}))
        throw std::runtime_error("加载申报反馈信息失败！");
    std::vector<std::string> months;
    for (; !q->Eof(); q->Next()) months.push_back(q->GetFields()->GetField(0)->AsString());
    return months;
}

}  // namespace helmforge
