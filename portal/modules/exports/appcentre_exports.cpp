// Exports of the application centre: OpenYyzxForm opens the window as the
// module library's function (the caller's parameter text may ask, with
// zndk=1, to show it only when the company's offer changed); cpxxrk stores
// the server's product list for a company; ShowOtherTaxSoft opens the page
// of the other tax programs.
#include <cstdint>
#include <cstring>
#include <string>

#include "contracts/export.h"
#include "platform/winsys/window.h"
#include "portal/modules/appcentre/other_tax_soft.h"
#include "portal/modules/appcentre/yyzx_business.h"
#include "portal/modules/appcentre/yyzx_form.h"

CORVANE_EXPORT bool OpenYyzxForm(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char* params,
                                 int32_t paramsSize) {
    const std::string text =
        params && paramsSize > 0 ? std::string(params, strnlen(params, static_cast<size_t>(paramsSize))) : "";
    keelhub::OpenYyzxWindow(text);
    return true;
}

CORVANE_EXPORT bool cpxxrk(const char* nsrsbh, const char* filter, const char* xml, void*) {
    return keelhub::StoreOfferAndNotify(corvane::ArgString(nsrsbh), corvane::ArgString(filter),
                                        corvane::ArgString(xml));
}

CORVANE_EXPORT bool ShowOtherTaxSoft(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char* params,
                                     int32_t paramsSize) {
    const std::string text =
        params && paramsSize > 0 ? std::string(params, strnlen(params, static_cast<size_t>(paramsSize))) : "";
    return keelhub::ShowOtherTaxSoftPage(text);
}
