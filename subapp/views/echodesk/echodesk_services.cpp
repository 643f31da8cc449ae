// Echodesk's service accessors and helpers.
#include "subapp/views/echodesk/echodesk_services.h"

#include <exception>
#include <stdexcept>

#include "contracts/services/global_vars.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"

#include "contracts/values/func_params.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/pierdeck/startup_notices.h"

namespace echodesk {

namespace {

// Gives the views short helpers over the global services, so that they need not look up and test
// each service themselves. Where a service is missing, most helpers fall back to a neutral answer
// such as the default, an empty text, 0 or false. KJYWRBMCount and ShowRegionalNotice log their
// failures, while RegionCode and MemberFunctionOffered stay silent. This pointer is the slot
// DataAccess hands to the service lookup.
svc::IDataAccessService* g_echoDataAccess = nullptr;   // owned by the factory

}  // namespace

svc::Ref<svc::IDataAccessService> DataAccess() {
    return svcbase::GetService(g_echoDataAccess, "创建数据库访问接口失败！", svcbase::AccessorFailure::Log,
                               "[Echodesk.DataAccess]");
}

svc::Ref<svc::IUIService> UI() { return globalvars::GetUIService(); }

std::string TrimmedText(const QString& s) { return winsys::Trim(s.toStdString()); }

std::string MenuCode(const std::string& code) {
    // Without a menu manager the code comes back unchanged.
    auto menus = svcbase::GetMenuManager();
    return menus ? menus->MakeFuncCode(code) : code;
}

bool OpenFunc(const std::string& funcCode, const std::string& params, bool show, intptr_t parent) {
    // OpenFunction writes its answer into the string it is given, so it gets a copy and the
    // caller's params stay as they were. Without a platform manager, "ExecuteMsg" is looked up in
    // those params.
    std::string result = params;
    auto platform = globalvars::GetPlatformManager();
    if (platform && platform->OpenFunction(parent, funcCode, result)) return true;
    const std::string msg = portal::GetFuncParamsValue(result, "ExecuteMsg");
    svcbase::LogMessage("打开功能[" + funcCode + "]失败：" + msg);
    if (show && !msg.empty()) UI()->ShowMessage(msg);
    return false;
}

std::string UserValue(const std::string& section, const std::string& key, const std::string& def) {
    auto config = globalvars::GetUserConfig();
    return config ? config->ReadUserValue(section, key, def) : def;
}

void SetUserValue(const std::string& section, const std::string& key, const std::string& value) {
    // Without a user configuration the write is dropped silently, and UserValue will go on
    // returning its default.
    if (auto config = globalvars::GetUserConfig()) config->WriteUserValue(section, key, value);
}

int KJYWRBMCount(const std::string& kjywrbm) {
    try {
        auto conn = globalvars::GetGlobalVars()->GetDKDJConnection();
        dormath::Ref<dormath::IDBQuery> q;
        // q stays empty without a connection, so the single test below covers a missing
        // connection, a missing query and a failed one. All of them end in the catch, and 0 can
        // therefore mean "none" or "not readable".
        if (conn) q = conn->NewQuery();
        if (!q || !q->OpenSQL("SELECT KJYWRID FROM KJYWRXXBMFB a WHERE a.KJYWRBM = ? AND a.YXBZ = 1", {kjywrbm}))
            throw std::runtime_error(q ? q->GetLastError() : std::string("数据库连接不可用"));
        int n = 0;
        for (; !q->Eof(); q->Next()) ++n;
        return n;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Get_KJYWRBMCount]") + e.what());
        return 0;
    }
}

std::string RegionCode() {
    try {
        // Callers take the first two characters of the result; an empty string passes through that
        // substr without raising.
        auto platform = globalvars::GetPlatformManager();
        return platform ? platform->GetCurrentXZQHDM() : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

int ShowRegionalNotice(QWidget* owner, const std::string& taxOfficeCode) {
    try {
        // The entry module lies beside this one and is loaded already: the
        // load only adds a reference, kept for the module's life.
        static winsys::ModuleHandle entry = nullptr;
        std::string error;
        // Only a successful load is remembered: after a failure entry stays null and the next call
        // tries again. error stays empty when the file was not found or only the export is
        // missing, and the log line then ends without a reason.
        if (!entry) {
            const std::string folder = winsys::IncludeTrailingSlash(globalvars::GetSubAppInfo()->GetPath());
            const std::string file = winsys::FindModuleFile(winsys::ToNativePath(folder + "Pierdeck.dll"));
            entry = file.empty() ? nullptr : winsys::LoadModule(file, &error);
        }
        auto show = entry ? winsys::GetExportAs<pierdeck::TShowOnlineTipsProc>(entry, pierdeck::kShowOnlineTipsExport)
                          : nullptr;
        if (!show) {
            svcbase::LogMessage("[ShowOnlineTips]未找到主模块的公告功能" + (error.empty() ? "" : "：" + error));
            return -1;
        }
        return show(reinterpret_cast<intptr_t>(owner), taxOfficeCode.c_str());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowOnlineTips]") + e.what());
        return -1;
    }
}

bool MemberFunctionOffered() {
    try {
        auto platform = globalvars::GetPlatformManager();
        auto app = globalvars::GetSubAppInfo();
        // The running sub-application's code is put in front directly, not through MenuCode.
        // Either service missing counts as not offered.
        return platform && app && platform->CanOpenFunction(app->GetCode() + "107-00-00-00-00");
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace echodesk
