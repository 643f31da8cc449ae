// Company-context requests carried out through the container's views: the
// init and free exports of a sub-application and its per-company exports,
// with the current sub-application switched to the module's own around the
// company calls.
#include "portal/shell/frame/mainframe_company_views.h"

#include <exception>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/module.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_common.h"

namespace harrowport {

namespace {

// Makes the module's application current for the call and restores the
// previous one afterwards, whatever happens.
class CompanyViewCurApp {
public:
    explicit CompanyViewCurApp(const std::string& appCode) {
        had_ = basalt::GetCurSubAppCode(saved_);
        if (!appCode.empty()) basalt::SetCurSubAppCode(appCode);
    }
    ~CompanyViewCurApp() { basalt::SetCurSubAppCode(had_ ? saved_ : std::string()); }
    CompanyViewCurApp(const CompanyViewCurApp&) = delete;
    CompanyViewCurApp& operator=(const CompanyViewCurApp&) = delete;

private:
    std::string saved_;
    bool had_ = false;
};

TSubAppView* CompanyRequestView(const std::string& request, std::string& code) {
    code = portal::GetFuncParamsValue(request, "SubAppCode");
    return code.empty() ? nullptr : GetAppContainer().GetSubAppView(code);
}

bool CompanyViewReady(TSubAppView* view) { return view && view->Initialised; }

}  // namespace

bool CallViewInitCompany(TSubAppView& view, std::string& params) {
    if (!view.Module || !view.LoadAppMoudle()) return false;
    const std::string name = view.Entity().InitCompanyExportName;
    CompanyViewCurApp cur(view.Module->AppCode);
    cntr::Log("begin CallInitCompany  AppCode: " + view.AppCode + " initCompany: " + params);
    try {
        auto fn = name.empty() ? nullptr : winsys::GetExportAs<TViewInitCompanyProc>(view.Module->ModuleHandle, name.c_str());
        portal::TParamsBuffer buf(params, portal::kExportBufferSize);
        if (fn && buf.Data() && fn(basalt::GetMainFrameHandle(), buf.Data(), static_cast<int32_t>(buf.Size()))) {
            params = buf.Text();
            cntr::Log("end CallInitCompany  End..");
            return true;
        }
    } catch (const std::exception& e) {
        cntr::ErrorLog("CallInitCompany " + view.AppCode + ": " + e.what());
        return false;
    }
    cntr::ErrorLog("调用企业初始化方法失败，请检查。");
    return false;
}

bool CallViewFreeCompany(TSubAppView& view) {
    if (!view.Module || !view.Module->Loaded) return false;
    const std::string name = view.Entity().FreeCompanyExportName;
    CompanyViewCurApp cur(view.Module->AppCode);
    try {
        auto fn = name.empty() ? nullptr : winsys::GetExportAs<TViewFreeCompanyProc>(view.Module->ModuleHandle, name.c_str());
        return fn && fn(basalt::GetMainFrameHandle());
    } catch (const std::exception& e) {
        cntr::ErrorLog("CallFreeCompany " + view.AppCode + ": " + e.what());
        return false;
    }
}

int InitSubAppViewRequest(const std::string& request) {
    std::string code;
    TSubAppView* view = CompanyRequestView(request, code);
    if (!view) return -1;
    return view->CallInitView() ? 0 : -1;
}

int FreeSubAppViewRequest(const std::string& request) {
    std::string code;
    TSubAppView* view = CompanyRequestView(request, code);
    if (!view || !view->CallFreeView()) return -1;
    // A freed sub-application is initialised again on its next init request.
    view->Initialised = false;
    return 0;
}

int InitSubAppForCompanyRequest(const std::string& request, const TSubAppCompanyMarks& marks) {
    const std::string nsrsbh = portal::GetFuncParamsValue(request, "Nsrsbh");
    if (nsrsbh.empty()) return -1;
    std::string code;
    TSubAppView* view = CompanyRequestView(request, code);
    if (!CompanyViewReady(view)) return -1;
    if (marks.isInit && marks.isInit(code, nsrsbh)) return 0;
    std::string params = request;
    if (!CallViewInitCompany(*view, params)) return -1;
    if (marks.setInit) marks.setInit(code, nsrsbh, true);
    return 0;
}

int FreeSubAppForCompanyRequest(const std::string& request, const TSubAppCompanyMarks& marks) {
    const std::string nsrsbh = portal::GetFuncParamsValue(request, "Nsrsbh");
    if (nsrsbh.empty()) return -1;
    std::string code;
    TSubAppView* view = CompanyRequestView(request, code);
    if (!marks.isInit || !marks.isInit(code, nsrsbh)) return 0;
    if (!view || !CallViewFreeCompany(*view)) return -1;
    if (marks.setInit) marks.setInit(code, nsrsbh, false);
    return 0;
}

}  // namespace harrowport
