// The Show exports' shared steps, bounded to the caller's 5,120 bytes.
#include "subapp/views/framework/show_routine.h"

#include <cstring>
#include <exception>

#include "contracts/services/base_funcs.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/view_services.h"

namespace viewfw {

namespace {

// The application window the module's views belong to: the last non-zero
// one a Show export was handed.
winsys::HWND g_showAppHandle = 0;

// Without the base functions service, presence is judged by the value itself, so a key with an
// empty value counts as absent; with the service, HasParam decides.
std::string ParamValue(const std::string& params, const std::string& key, bool* present = nullptr) {
    if (auto funcs = viewfw::BaseFuncsOrNull()) {
        if (present) *present = funcs->HasParam(params, key);
        return funcs->GetParamValue(params, key);
    }
    const std::string value = portal::GetFuncParamsValue(params, key);
    if (present) *present = !value.empty();
    return value;
}

// Chooses its writer by the same test as ParamValue, so strings are read and written by the same
// implementation.
std::string WithParam(const std::string& params, const std::string& key, const std::string& value) {
    if (auto funcs = viewfw::BaseFuncsOrNull()) return funcs->SetParamValue(params, key, value);
    return portal::SetFuncParamsValue(params, key, value);
}

// The menu manager's answer; a manager that cannot be had lets the view open,
// as its own failures do.
bool MenuUse(const std::string& params) {
    auto menus = svcbase::GetMenuManager();
    return !menus || menus->IsMenuUse(params);
}

}  // namespace

std::string ReadShowParams(const char* buffer) {
    // strnlen stops at the size limit, so a buffer without a terminating zero yields at most 5,120
    // characters.
    return buffer ? std::string(buffer, strnlen(buffer, kShowParamsSize)) : std::string();
}

bool CopyShowParams(const std::string& text, char* buffer) {
    // The added 1 is the terminating zero: the longest text that fits has 5,119 bytes.
    if (!buffer || text.size() + 1 > kShowParamsSize) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

viewfw::Tfrm_DKDJCustomForm* RunShowRoutine(const char* routine, winsys::HWND appHandle, char** params,
                                           const TViewMaker& make) {
    const std::string name = routine ? routine : "Show";
    svcbase::MethodTrace trace(name);
    // Declared outside the try so that the handler can free a view that a later step failed on;
    // while it is still null, delete does nothing.
    viewfw::Tfrm_DKDJCustomForm* view = nullptr;
    try {
        if (!params || !*params) {
            trace.Fail("参数缓冲区为空");
            return nullptr;
        }
        TShowContext context;
        context.routine = name;
        context.params = ReadShowParams(*params);
        svcbase::LogMessage(name + " 参数：" + context.params);
        // A refusal by the menu manager returns null without trace.Fail, so it is not recorded as
        // a failure.
        if (!MenuUse(context.params)) return nullptr;
        bool hasMainFrame = false;
        const std::string mainFrame = winsys::Trim(ParamValue(context.params, "MainFrameHandle", &hasMainFrame));
        // A zero handle keeps the earlier one: after a call with 100, a call with 0 still gives
        // the view 100. A call refused above changes nothing.
        if (appHandle) g_showAppHandle = appHandle;
        context.appHandle = g_showAppHandle;
        context.tavrin2 = viewfw::IsTavrin2Mode();
        view = make ? make(context) : nullptr;
        if (!view) {
            trace.Fail("视图未能创建");
            return nullptr;
        }
        if (context.tavrin2) view->pnlRight1->hide();
        // std::stoll throws on text that is not a number; the handler then frees the view and
        // answers null. A blank value leaves MainFrameHandle as the view was made with.
        if (hasMainFrame && !mainFrame.empty()) view->MainFrameHandle = std::stoll(mainFrame);
        view->FuncCode = viewfw::ViewFuncCode(ParamValue(context.params, "funccode"));
        // Set before Handle is read, since Qt may recreate the native window when its flags
        // change, and the caller would get a stale handle.
        view->setWindowFlag(Qt::FramelessWindowHint, true);
        const std::string answer = WithParam(context.params, viewfw::kViewHandleKey, std::to_string(view->Handle()));
        // The copy is the last step and the only write to the caller's buffer, so each earlier
        // exit leaves it as it was.
        if (!CopyShowParams(answer, *params)) {
            trace.Fail("参数超出缓冲区（" + std::to_string(kShowParamsSize) + "字节），视图未交给容器");
            delete view;
            return nullptr;
        }
        return view;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        delete view;
        return nullptr;
    }
}

}  // namespace viewfw
