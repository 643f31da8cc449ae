// Per-company state of the hosted sub-applications: the marks of the company
// cache, and the requests that call a view's init, free and company exports
// by application code.
#include "portal/shell/frame/container_company.h"

#include "contracts/values/func_params.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/text.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_common.h"

namespace harrowport {

namespace {

std::string CompanyMarkKey(const std::string& appCode) { return winsys::AsciiUpper(winsys::Trim(appCode)); }

// The application's main view, made when the application can be loaded.
TSubAppView* CompanyRequestView(const std::string& appCode) {
    if (winsys::Trim(appCode).empty()) return nullptr;
    TAppContainer& c = GetAppContainer();
    if (TSubAppView* v = c.GetSubAppView(appCode)) return v;
    return c.GetSubAppInfo(appCode) ? c.CreateSubAppView(appCode, "") : nullptr;
}

}  // namespace

bool TSubAppCompanyMarks::IsSubAppInit(const std::string& appCode) const {
    return init_.count(CompanyMarkKey(appCode)) > 0;
}

void TSubAppCompanyMarks::SetRealSubAppInitFlag(const std::string& appCode, bool init) {
    if (init) init_.insert(CompanyMarkKey(appCode));
    else init_.erase(CompanyMarkKey(appCode));
}

bool TSubAppCompanyMarks::IsSubAppCompanyInit(const std::string& appCode, const std::string& nsrsbh) const {
    return companies_.count({CompanyMarkKey(appCode), nsrsbh}) > 0;
}

void TSubAppCompanyMarks::SetSubAppCompanyInit(const std::string& appCode, const std::string& nsrsbh, bool init) {
    if (init) companies_.insert({CompanyMarkKey(appCode), nsrsbh});
    else companies_.erase({CompanyMarkKey(appCode), nsrsbh});
}

void TSubAppCompanyMarks::DropCompany(const std::string& nsrsbh) {
    for (auto it = companies_.begin(); it != companies_.end();)
        it = it->second == nsrsbh ? companies_.erase(it) : std::next(it);
}

void TSubAppCompanyMarks::DropSubApp(const std::string& appCode) {
    const std::string key = CompanyMarkKey(appCode);
    init_.erase(key);
    for (auto it = companies_.begin(); it != companies_.end();)
        it = it->first == key ? companies_.erase(it) : std::next(it);
}

void TSubAppCompanyMarks::Clear() {
    init_.clear();
    companies_.clear();
}

TSubAppCompanyMarks& GetSubAppCompanyMarks() {
    static TSubAppCompanyMarks marks;
    return marks;
}

std::string GetCurNsrsbh() {
    portal::TDataVO* vo = basalt::GetCompanyInfoVO();
    return vo ? winsys::Trim(vo->getStringParameter("QYSBH", "")) : std::string();
}

int ContainerInitSubAppView(const std::string& request) {
    TSubAppView* v = CompanyRequestView(portal::GetFuncParamsValue(request, "SubAppCode"));
    return v && v->CallInitView() ? 0 : -1;
}

int ContainerFreeSubAppView(const std::string& request) {
    TSubAppView* v = CompanyRequestView(portal::GetFuncParamsValue(request, "SubAppCode"));
    if (!v) return -1;
    // A view that was never initialised has nothing to free.
    return v->FreeView() ? 0 : -1;
}

int ContainerInitSubAppForCompany(const std::string& request) {
    const std::string nsrsbh = portal::GetFuncParamsValue(request, "Nsrsbh");
    const std::string app = portal::GetFuncParamsValue(request, "SubAppCode");
    if (nsrsbh.empty()) return -1;
    TSubAppCompanyMarks& marks = GetSubAppCompanyMarks();
    if (!marks.IsSubAppInit(app)) return -1;
    if (marks.IsSubAppCompanyInit(app, nsrsbh)) return 0;
    TSubAppView* v = CompanyRequestView(app);
    std::string params = request;
    if (!v || !v->CallInitCompany(params)) return -1;
    marks.SetSubAppCompanyInit(app, nsrsbh, true);
    return 0;
}

int ContainerFreeSubAppForCompany(const std::string& request) {
    const std::string nsrsbh = portal::GetFuncParamsValue(request, "Nsrsbh");
    const std::string app = portal::GetFuncParamsValue(request, "SubAppCode");
    if (nsrsbh.empty()) return -1;
    TSubAppCompanyMarks& marks = GetSubAppCompanyMarks();
    if (!marks.IsSubAppCompanyInit(app, nsrsbh)) return 0;
    TSubAppView* v = CompanyRequestView(app);
    if (!v || !v->CallFreeCompany()) return -1;
    marks.SetSubAppCompanyInit(app, nsrsbh, false);
    return 0;
}

}  // namespace harrowport
