// The neighbouring services the manager services reach by GUID: the tax
// service facade, and the declared income months of an agent.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/services/db_mechanism.h"
#include "contracts/services/tax_service.h"

namespace helmforge {

// Raises svcbase::ServiceError "创建报表管理服务接口失败！" when there is none.
svc::Ref<svc::ITaxService> GetTaxService();
// The agent's declared income months ("yyyyMM"), newest first.
std::vector<std::string> DeclaredMonths(svc::IDBMechanism* conn, int64_t kjywrid);

}  // namespace helmforge
