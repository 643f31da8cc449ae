// Keelhub's company information exports: the Show...Proc routines the host
// and the function file name for the company information view, the tax
// clerk and agency pages, and the mobile number confirmation the shell runs
// after start (function 01004-01-16-00-02). No exception crosses the module boundary.
#include <QDate>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/winsys/window.h"
#include "portal/modules/companyinfo/agency_page.h"
#include "portal/modules/companyinfo/company_info_form.h"
#include "portal/modules/companyinfo/contact_update.h"
#include "portal/modules/companyinfo/phone_confirm.h"
#include "portal/modules/companyinfo/tax_clerk_page.h"

namespace {

template <class F>
void InfoGuard(const char* name, F&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[") + name + "]" + e.what());
    }
}

std::string GivenParams(char** params) { return params && *params ? std::string(*params) : std::string(); }

}  // namespace

CORVANE_EXPORT void ShowComapnayInfoInnerProc(winsys::HWND, int32_t, char** params) {
    InfoGuard("ShowComapnayInfoInnerProc", [&] {
        keelhub::HandOverAdminPage(keelhub::CreateCompanyInfoForm(GivenParams(params)), params ? *params : nullptr,
                                   portal::kExportBufferSize);
    });
}

CORVANE_EXPORT void ShowComapnayInfoInnerProcEx(winsys::HWND, void* parent, void*, void*, void*, void*, void*, void*,
                                                char** params) {
    InfoGuard("ShowComapnayInfoInnerProcEx", [&] {
        keelhub::PlaceAdminPage(keelhub::CreateCompanyInfoForm(GivenParams(params)), static_cast<QWidget*>(parent));
        if (params && *params) {
            std::string answer = portal::SetFuncParamsValue("", "width", "625");
            answer = portal::SetFuncParamsValue(answer, "height", "400");
            std::string error;
            portal::WriteResultText(answer, *params, portal::kExportBufferSize, &error);
        }
    });
}

// The company's view as a dialog (function 01004-01-16-00-00, 单位管理's
// 修改): returns once the clerk has closed it.
CORVANE_EXPORT void ShowCompanyInfoDialogProc(winsys::HWND, int32_t, char** params) {
    InfoGuard("ShowCompanyInfoDialogProc", [&] { keelhub::RunCompanyInfoDialog(GivenParams(params)); });
}

// The tax clerk's page.
CORVANE_EXPORT void ShowBsyxxszProc(winsys::HWND, int32_t, char** params) {
    InfoGuard("ShowBsyxxszProc", [&] {
        keelhub::HandOverAdminPage(keelhub::CreateTaxClerkPage(), params ? *params : nullptr, portal::kExportBufferSize);
    });
}

CORVANE_EXPORT void ShowBsyxxszProcEx(winsys::HWND, void* parent, void*, void*, void*, void*, void*, void*, void*) {
    InfoGuard("ShowBsyxxszProcEx",
              [&] { keelhub::PlaceAdminPage(keelhub::CreateTaxClerkPage(), static_cast<QWidget*>(parent)); });
}

// The agency settings page.
CORVANE_EXPORT void ShowGljgszProc(winsys::HWND, int32_t, char** params) {
    InfoGuard("ShowGljgszProc", [&] {
        keelhub::HandOverAdminPage(keelhub::CreateAgencyPage(), params ? *params : nullptr, portal::kExportBufferSize);
    });
}

CORVANE_EXPORT void ShowGljgszProcEx(winsys::HWND, void* parent, void*, void*, void*, void*, void*, void*, void*) {
    InfoGuard("ShowGljgszProcEx",
              [&] { keelhub::PlaceAdminPage(keelhub::CreateAgencyPage(), static_cast<QWidget*>(parent)); });
}

// The mobile number confirmation, run as a function of the function file
// (its arguments are not read).
CORVANE_EXPORT bool PhoneVerifyProcess(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char*, int32_t) {
    InfoGuard("PhoneVerifyProcess", [] { keelhub::RunPhoneVerify(QDate::currentDate(), nullptr); });
    return true;
}

// The monthly contact confirmation of the company of "nsrsbh": started in
// the background, the call returns at once. The shell calls it by name each
// time a company is loaded.
CORVANE_EXPORT void PopContactToRevenue(winsys::HWND, char** params) {
    InfoGuard("PopContactToRevenue",
              [&] { keelhub::StartContactPop(portal::GetFuncParamsValue(GivenParams(params), "nsrsbh")); });
}
