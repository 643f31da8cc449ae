// The module's exports: thin wrappers over the company part's entries.
#include "subapp/views/rosterdeck/exports.h"

#include "contracts/export.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/module_start.h"
#include "subapp/views/rosterdeck/company_mgr.h"
#include "subapp/views/rosterdeck/company_part_entry.h"
#include "subapp/views/rosterdeck/params_text.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/view_wiring.h"

namespace {

// What the module handed out is taken back when it unloads. The module's
// service locator is reached first, so that it is made before this object
// and so still there when this object goes: otherwise the release finds no
// service library, and the company manager keeps callbacks into the
// unloaded module.
struct ModuleUnload {
    ModuleUnload() { svcbase::TollburyLoaded(); }
    ~ModuleUnload() { rosterdeck::ReleaseCompanyPart(); }
} g_moduleUnload;

}  // namespace

// After g_moduleUnload, which still reaches the service library when it goes.
VIEWFW_MODULE_START_BLOCK()

namespace {

void Enter(winsys::HWND appHandle) {
    if (appHandle) rosterdeck::SetAppHandle(appHandle);
    rosterdeck::WireViews();
}

}  // namespace

CORVANE_EXPORT bool ShowInitSubApp_CM(winsys::HWND appHandle, int32_t, char* params, int32_t paramsSize) {
    Enter(appHandle);
    std::string text = rosterdeck::ReadParams(params, paramsSize);
    return rosterdeck::WriteParams(rosterdeck::RunInitSubAppCM(text), params, paramsSize, "ShowInitSubApp_CM");
}

CORVANE_EXPORT bool ShowCompMgr_TL(winsys::HWND host, const char*, char*, int32_t, char*, int32_t, char* params,
                                   int32_t paramsSize) {
    Enter(host);
    std::string text = rosterdeck::ReadParams(params, paramsSize);
    // A failure leaves the caller's buffer as it was.
    if (!rosterdeck::RunShowCompMgrTL(text)) return false;
    return rosterdeck::WriteParams(text, params, paramsSize, "ShowCompMgr_TL");
}

CORVANE_EXPORT bool ShowCompMgr_CM(winsys::HWND host, const char*, char*, int32_t, char*, int32_t, char*, int32_t) {
    Enter(host);
    rosterdeck::RunShowCompMgrCM();
    return true;
}

CORVANE_EXPORT bool DepartmentInfoSetting(winsys::HWND host, const char*, char*, int32_t, char*, int32_t, char*,
                                          int32_t) {
    Enter(host);
    rosterdeck::SendShellStrMessage(1316, "");
    rosterdeck::TCompanyMgr* manager = rosterdeck::CompanyManager();
    if (!manager) return false;
    manager->DepartmentInfoSetting();
    return true;
}

CORVANE_EXPORT bool ShowCZYDataCollect_FunCode(winsys::HWND host, const char*, char*, int32_t, char*, int32_t,
                                               char*, int32_t) {
    Enter(host);
    rosterdeck::TCompanyMgr* manager = rosterdeck::CompanyManager();
    return manager && manager->ShowCollectDialog();
}
