// The neighbouring services the manager services reach by GUID: the tax
// service facade, the taxpayer and agent managers, the withholding-system
// manager, and the declared income months of the current agent.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/services/db_mechanism.h"
#include "contracts/services/dkdj_manager.h"
#include "contracts/services/kjywr_info_manager.h"
#include "contracts/services/tax_nsr_manager.h"
#include "contracts/services/tax_service.h"

namespace helmforge {

// Raises svcbase::ServiceError "创建报表管理服务接口失败！" when there is none.
svc::Ref<svc::ITaxService> GetTaxService();
// The same, empty (and logged) when no module offers it.
svc::Ref<svc::ITaxService> GetTaxServiceOrNone();
// Each raises svcbase::ServiceError with its text when there is none.
svc::Ref<svc::ITaxNsrManager> TaxNsrManager();
svc::Ref<svc::IKjywrInfoManager> GetKjywrInfoManager();
// Logs "[DKDJManager]" and the reason, and gives none, when there is none.
svc::Ref<svc::IDKDJManager> GetDKDJManagerOrNone();
// The current agent's declared income months ("yyyyMM"), newest first.
std::vector<std::string> DeclaredMonths();

}  // namespace helmforge
