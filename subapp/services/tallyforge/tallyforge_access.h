// The accessors of the services Tallyforge reaches in other units and
// modules. Each keeps one counted reference per module, taken once under a
// lock, and released when the module stops (the service library frees its
// services after that).
#pragma once
#include "contracts/services/data_access.h"
#include "contracts/services/deduction_managers.h"
#include "contracts/services/outside_managers.h"
#include "contracts/services/shca_manager.h"
#include "contracts/services/tax_service.h"

namespace tallyforge {

// Raise svcbase::ServiceError with the failure text (those marked + with
// the factory's last error text appended).
svc::Ref<svc::ITaxService> GetTaxService();                    // "创建报表管理服务接口失败！"
svc::Ref<svc::ISYYLBXManager> GetSYYLBXManager();              // + "创建税延养老保险管理接口失败！"
svc::Ref<svc::ICqwjrPzxxManager> GetCqwjrPzxxManager();        // + "创建重庆外籍人凭证信息管理接口失败！"
svc::Ref<svc::ISYJKBXManager> GetSYJKBXManager();              // + "创建商业健康保险管理接口失败！"
svc::Ref<svc::IZBXSYJKBXManager> GetZBXSYJKBXManager();        // + "创建中保信商业健康保险管理接口失败！"
svc::Ref<svc::IZBXZDDKManager> GetZBXZDDKManager();            // + "创建中保信自动抵扣管理接口失败！"
svc::Ref<svc::IZBXSYYLBXManager> GetZBXSYYLBXManager();        // + "创建中保信税延养老保险管理接口失败！"
// Log "[JMXXManager]" + text and answer empty.
svc::Ref<svc::IJMXXManager> GetJMXXManager();                  // "创建减免信息管理接口失败！"
// The declaration data access of the global services: raises "创建数据库访问接口失败！".
svc::Ref<svc::IDataAccessService> GetDataAccessService();
// The regional CA manager: logs "[SHCAManager]" + text and answers empty ("创建上海CA管理接口失败！").
svc::Ref<svc::ISHCAManager> GetSHCAManager();

// Shorthands through GetTaxService.
svc::Ref<svc::ITaxItemManager> GetTaxZCGZXJManager();
svc::Ref<svc::ITaxItemManager> GetTaxWJRYGZXJManager();
svc::Ref<svc::ITaxItemManager> GetTaxQNYCXJJManager();
svc::Ref<svc::ITaxItemManager> GetTaxNTYCXBCManager();
svc::Ref<svc::ITaxItemManager> GetTaxQYNJManager();
svc::Ref<svc::ITaxItemManager> GetTaxTQTXYCXBTManager();
svc::Ref<svc::ITaxItemManagers> GetTaxItemManagers();

// Drops every cached reference (module stop; tests between libraries).
void ReleaseTallyforgeAccessors();

}  // namespace tallyforge
