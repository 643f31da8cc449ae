// Exports of the add-company guide and the company forms: ShowGuideProc,
// EditUserInfoEx, ShowComapnayInfoProc, ShowCompanyMgrProc and
// ShowCompanyMgrProcEx. Results go back into the caller's buffer only within
// its agreed size; a result that does not fit is refused, never cut.
#include <cstdint>
#include <exception>
#include <string>

#include <QWidget>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/winsys/window.h"
#include "portal/modules/admin/admin_page.h"
#include "portal/modules/guide/company_info_form.h"
#include "portal/modules/guide/company_manage_form.h"
#include "portal/modules/guide/guide_entry.h"

namespace {

// The buffer ShowGuideProc's callers hand over (ShowGuideWithParams).
constexpr size_t kGuideBufferSize = 1000;

// The module library opens the guide for the company selection.
struct GuideHookInstaller {
    GuideHookInstaller() { keelhub::InstallGuideHook(); }
    ~GuideHookInstaller() { portal::SetShowGuideHook(nullptr); }
};
const GuideHookInstaller kGuideHookInstaller;

}  // namespace

CORVANE_EXPORT bool ShowGuideProc(uint32_t appHandle, char* buffer) {
    try {
        return keelhub::ShowGuideProcBuffer(appHandle, buffer, kGuideBufferSize);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[ShowGuideProc]") + e.what());
        return false;
    }
}

// 0 when the user data was saved ("Modifyed" = "1" in the buffer) and when
// the guide was cancelled (buffer unchanged); -1 when it failed.
CORVANE_EXPORT int EditUserInfoEx(void*, void*, char** buffer) {
    try {
        return keelhub::EditUserInfoBuffer(0, buffer ? *buffer : nullptr, portal::kExportBufferSize);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[EditUserInfoEx]") + e.what());
        return -1;
    }
}

CORVANE_EXPORT bool ShowComapnayInfoProc(const char* qyid, int readOnly) {
    try {
        return keelhub::ShowCompanyInfoForm(corvane::ArgString(qyid), readOnly != 0);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[ShowComapnayInfoProc]") + e.what());
        return false;
    }
}

// The company management page in a tab of the main window (function
// "单位管理"), handed over through the caller's buffer like the other pages.
CORVANE_EXPORT void ShowCompanyMgrProc(winsys::HWND, int32_t, char** params) {
    try {
        keelhub::HandOverAdminPage(keelhub::ShowCompanyManageForm(nullptr), params ? *params : nullptr,
                                   portal::kExportBufferSize);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[ShowCompanyMgrProc]") + e.what());
    }
}

CORVANE_EXPORT void ShowCompanyMgrProcEx(winsys::HWND, void* parent, void*, void*, void*, void*, void*, void*,
                                         void*) {
    try {
        keelhub::PlaceAdminPage(keelhub::ShowCompanyManageForm(nullptr), static_cast<QWidget*>(parent));
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[ShowCompanyMgrProcEx]") + e.what());
    }
}
