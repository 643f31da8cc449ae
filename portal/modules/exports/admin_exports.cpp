// Keelhub's administration exports: the operator routines other modules call
// by name (AddOperator, EditOperator, DelOperator, GetOperatorList, over the
// 2,368-byte operator record and a TOperatorInfoList) and the Show...Proc
// routines the function file names for the administration pages. No
// exception crosses the module boundary.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/modules/admin/forced_password.h"
#include "portal/modules/admin/log_form.h"
#include "portal/modules/admin/operator_admin.h"
#include "portal/modules/admin/operator_form.h"
#include "portal/modules/admin/operator_info_form.h"
#include "portal/modules/admin/password_change.h"
#include "portal/modules/admin/privilege_window.h"

namespace {

template <class F>
bool AdminGuard(const char* name, F&& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[") + name + "]" + e.what());
        return false;
    }
}

}  // namespace

CORVANE_EXPORT bool AddOperator(void* record) {
    return AdminGuard("AddOperator", [&] { return keelhub::AddOperatorRun(static_cast<keelhub::TOperatorInfo*>(record)); });
}

CORVANE_EXPORT bool EditOperator(void* record) {
    return AdminGuard("EditOperator",
                      [&] { return keelhub::EditOperatorRun(static_cast<keelhub::TOperatorInfo*>(record)); });
}

CORVANE_EXPORT bool DelOperator(const char* code) {
    return AdminGuard("DelOperator", [&] { return keelhub::DelOperatorRun(corvane::ArgString(code)); });
}

CORVANE_EXPORT bool GetOperatorList(void* list) {
    return AdminGuard("GetOperatorList",
                      [&] { return keelhub::GetOperatorListRun(static_cast<keelhub::TOperatorInfoList*>(list)); });
}

CORVANE_EXPORT void ShowOperatorMgrProc(winsys::HWND, int32_t, char** params) {
    AdminGuard("ShowOperatorMgrProc", [&] {
        keelhub::HandOverAdminPage(keelhub::ShowOperatorMgrForm(nullptr), params ? *params : nullptr,
                                   portal::kExportBufferSize);
        return true;
    });
}

CORVANE_EXPORT void ShowOperatorMgrProcEx(winsys::HWND, void* parent, void*, void*, void*, void*, void*, void*,
                                          void*) {
    AdminGuard("ShowOperatorMgrProcEx", [&] {
        keelhub::PlaceAdminPage(keelhub::ShowOperatorMgrForm(nullptr), static_cast<QWidget*>(parent));
        return true;
    });
}

// The log viewer: one page at a time through the function, the last one
// made kept; a closed page is gone (it frees itself).
namespace {
QPointer<keelhub::Tfrm_Log> g_logPage;
}

CORVANE_EXPORT void ShowLogMgrProc(winsys::HWND, int32_t, char** params) {
    AdminGuard("ShowLogMgrProc", [&] {
        if (!g_logPage) g_logPage = keelhub::CreateLogForm(nullptr);
        keelhub::HandOverAdminPage(g_logPage, params ? *params : nullptr, portal::kExportBufferSize);
        return true;
    });
}

CORVANE_EXPORT void ShowLogMgrProcEx(winsys::HWND, void* parent, void*, void*, void*, void*, void*, void*, void*) {
    AdminGuard("ShowLogMgrProcEx", [&] {
        g_logPage = keelhub::CreateLogForm(nullptr);
        keelhub::PlaceAdminPage(g_logPage, static_cast<QWidget*>(parent));
        return true;
    });
}

// The privilege assignment of a role (parameter JS_DM, may be empty); a page
// whose company list cannot be read is not shown.
CORVANE_EXPORT void ShowPrivilegeAssignInnerProc(winsys::HWND, int32_t, char** params) {
    AdminGuard("ShowPrivilegeAssignInnerProc", [&] {
        const std::string given = params && *params ? std::string(*params) : std::string();
        auto* page = keelhub::CreatePrivilegeWindow(portal::GetFuncParamsValue(given, "JS_DM"));
        if (page) keelhub::HandOverAdminPage(page, params ? *params : nullptr, portal::kExportBufferSize);
        return page != nullptr;
    });
}

CORVANE_EXPORT void ShowPrivilegeAssignInnerProcEx(winsys::HWND, void* parent, void*, void*, void*, void*, void*,
                                                   void*, char** params) {
    AdminGuard("ShowPrivilegeAssignInnerProcEx", [&] {
        const std::string given = params && *params ? std::string(*params) : std::string();
        auto* page = keelhub::CreatePrivilegeWindow(portal::GetFuncParamsValue(given, "JS_DM"));
        if (page) keelhub::PlaceAdminPage(page, static_cast<QWidget*>(parent));
        return page != nullptr;
    });
}

// The own password change; ConfigCenterHandle names the parameter centre
// that opened it.
CORVANE_EXPORT void ShowOperatorModifyPwdProc(winsys::HWND, int32_t, char** params) {
    AdminGuard("ShowOperatorModifyPwdProc", [&] {
        const std::string given = params && *params ? std::string(*params) : std::string();
        const auto centre = static_cast<winsys::HWND>(
            winsys::StrToInt64Def(portal::GetFuncParamsValue(given, "ConfigCenterHandle"), 0));
        keelhub::HandOverAdminPage(keelhub::CreateModifyPwdForm(centre), params ? *params : nullptr,
                                   portal::kExportBufferSize);
        return true;
    });
}

CORVANE_EXPORT void ShowOperatorModifyPwdProcEx(winsys::HWND, void* parent, void*, void*, void*, void*, void*, void*,
                                                char** params) {
    AdminGuard("ShowOperatorModifyPwdProcEx", [&] {
        const std::string given = params && *params ? std::string(*params) : std::string();
        const auto centre = static_cast<winsys::HWND>(
            winsys::StrToInt64Def(portal::GetFuncParamsValue(given, "ConfigCenterHandle"), 0));
        keelhub::PlaceAdminPage(keelhub::CreateModifyPwdForm(centre), static_cast<QWidget*>(parent));
        if (params && *params) {
            std::string answer = portal::SetFuncParamsValue("", "width", "436");
            answer = portal::SetFuncParamsValue(answer, "height", "324");
            answer = portal::SetFuncParamsValue(answer, "canResize", "0");
            answer = portal::SetFuncParamsValue(answer, "caption", "修改密码");
            std::string error;
            portal::WriteResultText(answer, *params, portal::kExportBufferSize, &error);
        }
        return true;
    });
}

// The logged-in operator's own personal information.
CORVANE_EXPORT void ShowOperatorProc(winsys::HWND, int32_t, char** params) {
    AdminGuard("ShowOperatorProc", [&] {
        keelhub::HandOverAdminPage(keelhub::CreateOperatorInfoForm(), params ? *params : nullptr,
                                   portal::kExportBufferSize);
        return true;
    });
}

CORVANE_EXPORT void ShowOperatorProcEx(winsys::HWND, void* parent, void*, void*, void*, void*, void*, void*, void*) {
    AdminGuard("ShowOperatorProcEx", [&] {
        keelhub::PlaceAdminPage(keelhub::CreateOperatorInfoForm(), static_cast<QWidget*>(parent));
        return true;
    });
}

// The forced password change after login; false when three attempts ended
// without a new password (the caller ends the login).
CORVANE_EXPORT bool DoCheckPwdEx(uint32_t) {
    return AdminGuard("DoCheckPwdEx", [] { return keelhub::DoCheckPwdRun(); });
}
