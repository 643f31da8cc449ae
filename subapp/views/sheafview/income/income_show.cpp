// The income windows' Show exports: the withholding report's income lists
// by function code (ShowKJSB), the specific-industry wages (ShowTDHY) and
// the restricted-share transfers (ShowXSG). Each makes the main income
// window, binds the controller and answers the window under UI_HANDLE,
// bounded to the caller's buffer.
#include "subapp/views/sheafview/income/income_show.h"

#include <exception>

#include "contracts/services/base_funcs.h"
#include "contracts/services/sub_app_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/income/income_kinds.h"
#include "subapp/views/sheafview/income/income_normal_window.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview::income {

namespace {

// Creates income windows on behalf of the exports and gives each one a controller. Each export
// passes a lambda to RunShowRoutine, which builds the view, normalises the function code and
// returns null after deleting the view if setup fails. ShowKJSBView lets the function code choose
// the controller through the window's registry, while the other two name their controller class
// directly. The function code is stored on the window only after RunShowRoutine has returned it.
std::string ShowParam(const std::string& params, const std::string& key) {
    auto funcs = viewfw::BaseFuncsOrNull();
    return funcs ? funcs->GetParamValue(params, key) : std::string();
}

// Creates the controller of the named class and binds it to the host window. An unknown class, a
// failed creation or an object without the IIncomeBase interface gives null, which the caller must
// check.
template <class Kind>
svc::Ref<IIncomeBase> MakeKind(TFrmIncomeBase* host, const char* className) {
    const svc::ClassRef* cls = IncomeClassOf(className);
    if (!cls) return nullptr;
    svc::IInterface* made = cls->CreateInstance();
    if (!made) return nullptr;
    void* p = nullptr;
    made->QueryInterface(IIncomeBase::kIID, &p);
    // The creation reference is dropped here and QueryInterface's reference below, once the Ref
    // holds the object; dropping the latter earlier could destroy the controller.
    made->Release();
    if (!p) return nullptr;
    svc::Ref<IIncomeBase> ref(static_cast<IIncomeBase*>(p));
    static_cast<IIncomeBase*>(p)->Release();
    if (auto* c = dynamic_cast<TIncomeBase*>(ref.get())) c->Create(host);
    return ref;
}

}  // namespace

// Puts the running sub-application's prefix on a function code. Take running "10" and
// tax-management "20": "0304" becomes "100304" in normal mode. In tax-management mode it first
// becomes "200304", and the last step turns that into "100304" as well.
std::string NormalizeIncomeFuncCode(const std::string& code) {
    std::string running, nsgl;
    bool taxManagement = false;
    try {
        if (auto info = globalvars::GetSubAppInfo()) {
            running = info->GetCode();
            taxManagement = info->GetSFNSGLRJ();
        }
        if (auto info = globalvars::GetNsglSubAppInfo()) nsgl = info->GetCode();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[NormalizeIncomeFuncCode]") + e.what());
    }
    std::string f = code;
    // The empty check is needed because every string starts with an empty prefix, so a missing
    // sub-application would otherwise count as a match.
    const bool own = !running.empty() && f.rfind(running, 0) == 0;
    const bool other = !nsgl.empty() && f.rfind(nsgl, 0) == 0;
    if (!own && !other) f = (taxManagement ? nsgl : running) + f;
    // Runs after the prefix was added, so it also converts one added on the line above. It
    // compares two characters with the whole of nsgl and cuts two, so it applies to a
    // two-character prefix.
    if (!nsgl.empty() && f.size() >= 2 && f.compare(0, 2, nsgl) == 0) f = running + f.substr(2);
    return f;
}

TFrmIncomeNormalBase* ShowKJSBView(winsys::HWND appHandle, int32_t, char** params) {
    std::string code;
    TFrmIncomeNormalBase* window = nullptr;
    viewfw::Tfrm_DKDJCustomForm* made =
        RunShowRoutine("ShowKJSB", appHandle, params, [&](const TShowContext& context) -> viewfw::Tfrm_DKDJCustomForm* {
            // The parameter may come under either spelling; "FunCode" wins here, whereas
            // ShowOwnKind tries "funccode" first.
            code = ShowParam(context.params, "FunCode");
            if (code.empty()) code = ShowParam(context.params, "funccode");
            code = NormalizeIncomeFuncCode(code);
            svcbase::LogMessage("Param = " + context.params + ", composedFuncode = " + code);
            auto* view = new TFrmIncomeNormalBase(nullptr);
            if (!context.tavrin2 && ShowParam(context.params, "CZTFCALL") == "1") view->pnlRight1->hide();
            // Must come before InitIncomeByFuncCode, which finds the controller class in this
            // list.
            RegisterIncomeClasses(view->GetIncomeClassList());
            // A copy is passed because InitIncomeByFuncCode may replace the string with its error
            // text, which is then shown.
            std::string answer = context.params;
            if (view->InitIncomeByFuncCode(code, answer) != 0) {
                if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(answer);
                // The view was made without a parent, so nothing else would delete it on this
                // path.
                delete view;
                return nullptr;
            }
            window = view;
            return view;
        });
    if (made) made->FuncCode = code;
    // window is set inside the lambda, before RunShowRoutine has finished. Only a non-null made
    // shows that the window was really handed over.
    return made ? window : nullptr;
}

namespace {

// The specific-industry export logs the code as it came, the restricted-share
// export the code it looks up.
TFrmIncomeNormalBase* ShowOwnKind(const char* routine, const char* className, bool logGivenCode, winsys::HWND appHandle,
                                  char** params) {
    std::string code;
    TFrmIncomeNormalBase* window = nullptr;
    viewfw::Tfrm_DKDJCustomForm* made =
        RunShowRoutine(routine, appHandle, params, [&](const TShowContext& context) -> viewfw::Tfrm_DKDJCustomForm* {
            code = ShowParam(context.params, "funccode");
            if (code.empty()) code = ShowParam(context.params, "FunCode");
            if (logGivenCode) svcbase::LogMessage(code);
            code = NormalizeIncomeFuncCode(code);
            if (!logGivenCode) svcbase::LogMessage(code);
            auto* view = new TFrmIncomeNormalBase(nullptr);
            svc::Ref<IIncomeBase> controller = MakeKind<TIncomeBase>(view, className);
            // The null test stands first so that InitIncome is not called without a controller.
            if (!controller || view->InitIncome(code, controller) != 0) {
                delete view;
                return nullptr;
            }
            window = view;
            return view;
        });
    if (made) made->FuncCode = code;
    return made ? window : nullptr;
}

}  // namespace

TFrmIncomeNormalBase* ShowTDHYView(winsys::HWND appHandle, int32_t, char** params) {
    return ShowOwnKind("ShowTDHY", "TfrmYearIncome", true, appHandle, params);
}

TFrmIncomeNormalBase* ShowXSGView(winsys::HWND appHandle, int32_t, char** params) {
    return ShowOwnKind("ShowXSG", "TfrmLimitStockIncome", false, appHandle, params);
}

}  // namespace sheafview::income
