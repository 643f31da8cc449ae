// Exports of the application centre: OpenYyzxForm opens the page as the
// module library's form function, OpenYyzxFormEx inside a host's control
// (the caller's parameter text may ask, with zndk=1, to show it only when
// the company's offer changed); cpxxrk stores
// the server's product list for a company; ShowOtherTaxSoft opens the page
// of the other tax programs.
#include <cstdint>
#include <cstring>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "portal/kit/hosted_pages.h"
#include "platform/winsys/window.h"
#include "portal/modules/appcentre/other_tax_soft.h"
#include "portal/modules/appcentre/yyzx_business.h"
#include "portal/modules/appcentre/yyzx_form.h"

// A form function: the page goes to the container under UI_HANDLE.
CORVANE_EXPORT void OpenYyzxForm(winsys::HWND, int32_t, char** params) {
    keelhub::OpenYyzxPage(params ? *params : nullptr, portal::kExportBufferSize);
}

// The page inside a host's control, given by its window handle; the six
// values between are not read.
CORVANE_EXPORT void OpenYyzxFormEx(winsys::HWND, winsys::HWND parent, void*, void*, void*, void*, void*, void*,
                                   char** params) {
    keelhub::PlaceYyzxPage(kit::WidgetOfHandle(parent), params && *params ? std::string(*params) : std::string());
}

CORVANE_EXPORT bool cpxxrk(const char* nsrsbh, const char* filter, const char* xml, void*) {
    return keelhub::StoreOfferAndNotify(corvane::ArgString(nsrsbh), corvane::ArgString(filter),
                                        corvane::ArgString(xml));
}

CORVANE_EXPORT void ShowOtherTaxSoft(winsys::HWND, int32_t, char** params) {
    keelhub::ShowOtherTaxSoftPage(params ? *params : nullptr, portal::kExportBufferSize);
}
