// The accessors of the view modules: one cached service per interface,
// found in or created through the process-wide factory, so every module
// shares one instance; plus the getters of one dictionary or one income-item
// manager through the code-dictionary and tax services.
#pragma once
#include <vector>

#include "contracts/services/column_set_manager.h"
#include "contracts/services/deduction_managers.h"
#include "contracts/services/dkdj_manager.h"
#include "contracts/services/dlb_manager.h"
#include "contracts/services/kjywr_info_manager.h"
#include "contracts/services/menu_manager.h"
#include "contracts/services/online_help_mgr.h"
#include "contracts/services/outside_managers.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "contracts/services/rylb_manager.h"
#include "contracts/services/tax_service.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/svcbase/host_accessors.h"

namespace svcbase {

// Log kind: empty after the log line "[tag]" + failure text.
svc::Ref<svc::IKjywrInfoManager> GetKjywrInfoManager();
svc::Ref<svc::IOnlineHelpMgr> GetOnlineHelpMgr();
svc::Ref<svc::IDLBManager> GetDLBManager();
svc::Ref<svc::IMenuManager> GetMenuManager();
svc::Ref<svc::IDKDJManager> GetDKDJManager();
svc::Ref<svc::IReportFillModeManager> GetReportFillModeManager();
svc::Ref<svc::IColumnSetManager> GetColumnSetManager();
svc::Ref<svc::IJMXXManager> GetJMXXManager();
svc::Ref<svc::IDataMaintainManager> GetDataMaintainManager();
svc::Ref<svc::IRYLBManager> GetRYLBManager();
svc::Ref<svc::ITaxRateStatManager> GetTaxRateStatManager();
// (GetRDCJManager is in host_accessors.h.)

// Raise kind: ServiceError with the failure text.
svc::Ref<svc::ICodeDictService> GetCodeDictService();
svc::Ref<svc::ITaxService> GetTaxService();

// Raise-with-last-error kind: the failure text followed by the factory's
// last error message.
svc::Ref<svc::ISYYLBXManager> GetSYYLBXManager();
svc::Ref<svc::ICqwjrPzxxManager> GetCqwjrPzxxManager();
svc::Ref<svc::ISYJKBXManager> GetSYJKBXManager();
svc::Ref<svc::IZBXSYJKBXManager> GetZBXSYJKBXManager();
svc::Ref<svc::IZBXZDDKManager> GetZBXZDDKManager();
svc::Ref<svc::IZBXSYYLBXManager> GetZBXSYYLBXManager();

// One dictionary each, through GetCodeDictService (whose failure reaches
// the caller).
svc::Ref<svc::IZZLXCodeDict> GetZZLXCodeDict();
svc::Ref<svc::ISDXMCodeDict> GetSDXMCodeDict();
svc::Ref<svc::IGJDQCodeDict> GetGJDQCodeDict();
svc::Ref<svc::ISYGSCodeDict> GetSYGSCodeDict();
svc::Ref<svc::IZIWUCodeDict> GetZIWUCodeDict();
svc::Ref<svc::IXELICodeDict> GetXELICodeDict();
svc::Ref<svc::IZIYECodeDict> GetZIYECodeDict();
svc::Ref<svc::IZHCSCodeDict> GetZHCSCodeDict();
svc::Ref<svc::INSRZTCodeDict> GetNSRZTCodeDict();
svc::Ref<svc::INSRXBCodeDict> GetNSRXBCodeDict();
svc::Ref<svc::IZIFDCodeDict> GetZIFDCodeDict();
svc::Ref<svc::ISIFUCodeDict> GetSIFUCodeDict();
svc::Ref<svc::IJSGSCodeDict> GetJSGSCodeDict();
svc::Ref<svc::IFollowHelpCodeDict> GetFollowHelpCodeDict();
svc::Ref<svc::IFDFSCodeDict> GetFDFSCodeDict();
svc::Ref<svc::IJZNSCodeDict> GetJZNSCodeDict();
svc::Ref<svc::IJMXXCodeDict> GetJMXXCodeDict();
svc::Ref<svc::IGPLXCodeDict> GetGPLXCodeDict();
svc::Ref<svc::IGQSRCodeDict> GetGQSRCodeDict();
svc::Ref<svc::IYXLZJZECodeDict> GetYXLZJZECodeDict();
svc::Ref<svc::IJZDZCodeDict> GetJZDZCodeDict();
svc::Ref<svc::IBanksCodeDict> GetBanksCodeDict();
svc::Ref<svc::IXTCSCodeDict> GetXTCSCodeDict();
svc::Ref<svc::IJNYWZSCodeDict> GetJNYWZSCodeDict();

// Income-item managers through GetTaxService (whose failure reaches the
// caller), as far as the tax service hands them out.
std::vector<svc::Ref<svc::ITaxItemManager>> GetTaxItemManagers();
svc::Ref<svc::ITaxItemManager> GetTaxNJLQManager();
svc::Ref<svc::ITaxItemManager> GetTaxWJRYSYJJManager();
svc::Ref<svc::ITaxItemManager> GetTaxGRFWCZSDManager();
svc::Ref<svc::ITaxItemManager> GetTaxSYYLJManager();

}  // namespace svcbase
