// The company-context requests that reach a sub-application through its
// view in the container: its init and free exports (copy-data 2305, 2307)
// and its company init and free exports (2308, 2309), with the marks of the
// companies each sub-application is initialised for.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/winsys/window.h"

namespace harrowport {

class TSubAppView;

// A view module's company exports, named by the view's InitCompany and
// FreeCompany entries: (application window, the whole request text in a
// zero-terminated buffer of paramsSize bytes, which the export may rewrite)
// -> done; (application window) -> done.
using TViewInitCompanyProc = bool (*)(winsys::HWND appHandle, char* params, int32_t paramsSize);
using TViewFreeCompanyProc = bool (*)(winsys::HWND appHandle);

// The view calls its module's company init export with the request (loading
// the module first); false without module, export or success.
bool CallViewInitCompany(TSubAppView& view, std::string& params);
bool CallViewFreeCompany(TSubAppView& view);

// Where a sub-application's per-company marks are kept.
struct TSubAppCompanyMarks {
    std::function<bool(const std::string& subAppCode, const std::string& nsrsbh)> isInit;
    std::function<void(const std::string& subAppCode, const std::string& nsrsbh, bool init)> setInit;
};

// The requests by their key "SubAppCode" (and "Nsrsbh"): 0 success, -1
// failure, as the main window answers them.
// 2305: the view's init export; -1 without a view.
int InitSubAppViewRequest(const std::string& request);
// 2307: the view's free export (the view is then no longer initialised).
int FreeSubAppViewRequest(const std::string& request);
// 2308: company init of an initialised sub-application not yet initialised
// for the company; otherwise 0 when the sub-application is initialised.
int InitSubAppForCompanyRequest(const std::string& request, const TSubAppCompanyMarks& marks);
// 2309: company free of a sub-application initialised for the company.
int FreeSubAppForCompanyRequest(const std::string& request, const TSubAppCompanyMarks& marks);

}  // namespace harrowport
