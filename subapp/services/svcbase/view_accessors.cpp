// The view modules' accessors, each with its uncounted cache variable that
// the factory clears when it frees the service.
#include "subapp/services/svcbase/view_accessors.h"

#include "subapp/services/svcbase/accessor.h"

namespace svcbase {
namespace {
// Owned by the factory; never released here.
svc::IKjywrInfoManager* g_viewKjywrInfoManager = nullptr;
// No IID is passed to GetService, so the interface comes from the type of the variable. A new
// accessor therefore needs its own variable of its own interface type.
svc::IOnlineHelpMgr* g_viewOnlineHelpMgr = nullptr;
// The dictionaries themselves have no cache here; each dictionary getter below goes through this
// one service.
svc::ICodeDictService* g_viewCodeDictService = nullptr;
svc::IDLBManager* g_viewDLBManager = nullptr;
svc::IMenuManager* g_viewMenuManager = nullptr;
svc::IDKDJManager* g_viewDKDJManager = nullptr;
svc::IReportFillModeManager* g_viewReportFillModeManager = nullptr;
// Likewise serves the income-item getters at the end, which keep no pointers of their own.
svc::ITaxService* g_viewTaxService = nullptr;
svc::ISYYLBXManager* g_viewSYYLBXManager = nullptr;
svc::ICqwjrPzxxManager* g_viewCqwjrPzxxManager = nullptr;
svc::IColumnSetManager* g_viewColumnSetManager = nullptr;
svc::ISYJKBXManager* g_viewSYJKBXManager = nullptr;
svc::IJMXXManager* g_viewJMXXManager = nullptr;
svc::IDataMaintainManager* g_viewDataMaintainManager = nullptr;
svc::IRYLBManager* g_viewRYLBManager = nullptr;
svc::ITaxRateStatManager* g_viewTaxRateStatManager = nullptr;
svc::IZBXSYJKBXManager* g_viewZBXSYJKBXManager = nullptr;
svc::IZBXZDDKManager* g_viewZBXZDDKManager = nullptr;
svc::IZBXSYYLBXManager* g_viewZBXSYYLBXManager = nullptr;

// With Log the caller gets an empty Ref and has to test it before use. The other two kinds throw
// ServiceError, so a Ref that does come back can be used directly.
constexpr AccessorFailure kViewLog = AccessorFailure::Log;
constexpr AccessorFailure kViewRaise = AccessorFailure::Raise;
constexpr AccessorFailure kViewRaiseLast = AccessorFailure::RaiseWithLastError;
}  // namespace

// On failure "[TKjywrInfoManager]" and the text are logged as one piece and the Ref is empty. The
// cache stays null, so the next call tries again and logs again.
svc::Ref<svc::IKjywrInfoManager> GetKjywrInfoManager() {
    return GetService(g_viewKjywrInfoManager, "创建扣缴义务人信息管理接口失败！", kViewLog, "[TKjywrInfoManager]");
}
svc::Ref<svc::IOnlineHelpMgr> GetOnlineHelpMgr() {
    return GetService(g_viewOnlineHelpMgr, "创建在线帮助管理接口失败！", kViewLog, "[OnlineHelpMgr]");
}
// Must stay a raising accessor: the dictionary getters below use its result with -> and make no
// test. Under the log kind a missing service would hand them an empty Ref.
svc::Ref<svc::ICodeDictService> GetCodeDictService() {
    return GetService(g_viewCodeDictService, "创建编码字典访问接口失败！", kViewRaise);
}
svc::Ref<svc::IDLBManager> GetDLBManager() {
    return GetService(g_viewDLBManager, "创建代理版管理接口失败！", kViewLog, "[DLBManager]");
}
// Log kind: a missing menu service is reported in the log and does not interrupt the caller by an
// exception.
svc::Ref<svc::IMenuManager> GetMenuManager() {
    return GetService(g_viewMenuManager, "创建菜单管理接口失败！", kViewLog, "[MenuManager]");
}
svc::Ref<svc::IDKDJManager> GetDKDJManager() {
    return GetService(g_viewDKDJManager, "创建打扣代缴系统管理接口失败！", kViewLog, "[DKDJManager]");
}
svc::Ref<svc::IReportFillModeManager> GetReportFillModeManager() {
    return GetService(g_viewReportFillModeManager, "创建填写报表模式管理接口失败！", kViewLog,
                      "[ReportFillModeManager]");
}
// Raises for the same reason as GetCodeDictService: the income-item getters at the end call
// straight through the result.
svc::Ref<svc::ITaxService> GetTaxService() {
    return GetService(g_viewTaxService, "创建报表管理服务接口失败！", kViewRaise);
}
// The exception text is this message followed by the factory's last error, so it also tells why
// the creation failed. No tag is passed, as nothing is logged under this kind.
svc::Ref<svc::ISYYLBXManager> GetSYYLBXManager() {
    return GetService(g_viewSYYLBXManager, "创建税延养老保险管理接口失败！", kViewRaiseLast);
}
svc::Ref<svc::ICqwjrPzxxManager> GetCqwjrPzxxManager() {
    return GetService(g_viewCqwjrPzxxManager, "创建重庆外籍人凭证信息管理接口失败！", kViewRaiseLast);
}
svc::Ref<svc::IColumnSetManager> GetColumnSetManager() {
    return GetService(g_viewColumnSetManager, "创建列设置管理接口失败！", kViewLog, "[ColumnSetManager]");
}
svc::Ref<svc::ISYJKBXManager> GetSYJKBXManager() {
    return GetService(g_viewSYJKBXManager, "创建商业健康保险管理接口失败！", kViewRaiseLast);
}
svc::Ref<svc::IJMXXManager> GetJMXXManager() {
    return GetService(g_viewJMXXManager, "创建减免信息管理接口失败！", kViewLog, "[JMXXManager]");
}
// Returns the instance another module registered with the factory if there is one, and creates and
// registers one otherwise. Both paths end in the same shared object for later callers.
svc::Ref<svc::IDataMaintainManager> GetDataMaintainManager() {
    return GetService(g_viewDataMaintainManager, "创建数据维护管理接口失败！", kViewLog, "[DataMaintainManager]");
}
svc::Ref<svc::IRYLBManager> GetRYLBManager() {
    return GetService(g_viewRYLBManager, "创建人员类别设置管理接口失败！", kViewLog, "[RYLBManager]");
}
svc::Ref<svc::ITaxRateStatManager> GetTaxRateStatManager() {
    return GetService(g_viewTaxRateStatManager, "创建分项目分税率统计管理接口失败！", kViewLog,
                      "[TaxRateStatManager]");
}
// Has its own interface and cache, apart from GetSYJKBXManager; the two failure texts differ only
// by 中保信, so the message tells which of them failed.
svc::Ref<svc::IZBXSYJKBXManager> GetZBXSYJKBXManager() {
    return GetService(g_viewZBXSYJKBXManager, "创建中保信商业健康保险管理接口失败！", kViewRaiseLast);
}
svc::Ref<svc::IZBXZDDKManager> GetZBXZDDKManager() {
    return GetService(g_viewZBXZDDKManager, "创建中保信自动抵扣管理接口失败！", kViewRaiseLast);
}
svc::Ref<svc::IZBXSYYLBXManager> GetZBXSYYLBXManager() {
    return GetService(g_viewZBXSYYLBXManager, "创建中保信税延养老保险管理接口失败！", kViewRaiseLast);
}

// The free function and the service's method share one name, so a single argument serves for both.
// GetSDXMCodeDict, for example, becomes GetCodeDictService()->GetSDXMCodeDict(). The temporary Ref
// lasts to the end of the expression and so holds the service during the call.
#define SVCBASE_DICT_GETTER(Intf, Name) \
    svc::Ref<svc::Intf> Name() { return GetCodeDictService()->Name(); }
// A further dictionary needs a line here, a declaration in the header and a method of that same
// name on ICodeDictService.
SVCBASE_DICT_GETTER(IZZLXCodeDict, GetZZLXCodeDict)
SVCBASE_DICT_GETTER(ISDXMCodeDict, GetSDXMCodeDict)
SVCBASE_DICT_GETTER(IGJDQCodeDict, GetGJDQCodeDict)
SVCBASE_DICT_GETTER(ISYGSCodeDict, GetSYGSCodeDict)
SVCBASE_DICT_GETTER(IZIWUCodeDict, GetZIWUCodeDict)
SVCBASE_DICT_GETTER(IXELICodeDict, GetXELICodeDict)
SVCBASE_DICT_GETTER(IZIYECodeDict, GetZIYECodeDict)
SVCBASE_DICT_GETTER(IZHCSCodeDict, GetZHCSCodeDict)
SVCBASE_DICT_GETTER(INSRZTCodeDict, GetNSRZTCodeDict)
SVCBASE_DICT_GETTER(INSRXBCodeDict, GetNSRXBCodeDict)
SVCBASE_DICT_GETTER(IZIFDCodeDict, GetZIFDCodeDict)
SVCBASE_DICT_GETTER(ISIFUCodeDict, GetSIFUCodeDict)
SVCBASE_DICT_GETTER(IJSGSCodeDict, GetJSGSCodeDict)
SVCBASE_DICT_GETTER(IFollowHelpCodeDict, GetFollowHelpCodeDict)
SVCBASE_DICT_GETTER(IFDFSCodeDict, GetFDFSCodeDict)
SVCBASE_DICT_GETTER(IJZNSCodeDict, GetJZNSCodeDict)
SVCBASE_DICT_GETTER(IJMXXCodeDict, GetJMXXCodeDict)
SVCBASE_DICT_GETTER(IGPLXCodeDict, GetGPLXCodeDict)
SVCBASE_DICT_GETTER(IGQSRCodeDict, GetGQSRCodeDict)
SVCBASE_DICT_GETTER(IYXLZJZECodeDict, GetYXLZJZECodeDict)
SVCBASE_DICT_GETTER(IJZDZCodeDict, GetJZDZCodeDict)
SVCBASE_DICT_GETTER(IBanksCodeDict, GetBanksCodeDict)
SVCBASE_DICT_GETTER(IXTCSCodeDict, GetXTCSCodeDict)
SVCBASE_DICT_GETTER(IJNYWZSCodeDict, GetJNYWZSCodeDict)
#undef SVCBASE_DICT_GETTER

std::vector<svc::Ref<svc::ITaxItemManager>> GetTaxItemManagers() { return GetTaxService()->GetTaxItemManagers(); }
// Asks the tax service anew on each call and returns what it hands out. If the service cannot be
// had, its ServiceError leaves from here before the method is called.
svc::Ref<svc::ITaxItemManager> GetTaxNJLQManager() { return GetTaxService()->GetTaxNJLQManager(); }
svc::Ref<svc::ITaxItemManager> GetTaxWJRYSYJJManager() { return GetTaxService()->GetTaxWJRYSYJJManager(); }
svc::Ref<svc::ITaxItemManager> GetTaxGRFWCZSDManager() { return GetTaxService()->GetTaxGRFWCZSDManager(); }
svc::Ref<svc::ITaxItemManager> GetTaxSYYLJManager() { return GetTaxService()->GetTaxSYYLJManager(); }

}  // namespace svcbase
