// A view module for the container's tests: counts its init, show and free
// calls, shows a small form into the container's host form (or fails when
// "FailShow=1" is asked) and keeps a plain pointer to it, and offers one
// function export that answers with a URL for web functions.
#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "contracts/export.h"
#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/window.h"

namespace {
int g_inits = 0, g_shows = 0, g_frees = 0, g_funcs = 0, g_companyInits = 0, g_companyFrees = 0;
std::string g_lastCompanyParams;
QWidget* g_form = nullptr;
winsys::HWND g_formHandle = 0;

bool FakeWriteBack(char* buffer, int32_t size, const std::string& text) {
    if (!buffer || text.size() + 1 > static_cast<size_t>(size)) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}
}  // namespace

// The external system's login as the module library offers it: the clerk
// may go on when FAKE_3RD_CONTINUE is "1".
CORVANE_EXPORT bool Login3rdPartSysEx(winsys::HWND, void*, char* buffer, int32_t size) {
    std::string text(buffer, strnlen(buffer, size));
    const char* flag = std::getenv("FAKE_3RD_CONTINUE");
    text = portal::SetFuncParamsValue(text, "continue", flag && std::string(flag) == "1" ? "1" : "0");
    return FakeWriteBack(buffer, size, text);
}

CORVANE_EXPORT bool InitSubApp(winsys::HWND, int32_t) {
    ++g_inits;
    return true;
}

CORVANE_EXPORT int32_t ShowFrmView(winsys::HWND, winsys::HWND container, char* params, int32_t size) {
    ++g_shows;
    std::string text(params, strnlen(params, size));
    if (portal::GetFuncParamsValue(text, "FailShow") == "1") return 0;
    if (!g_form) {
        g_form = new QWidget();
        g_form->setObjectName("FakeViewForm");
        g_formHandle = winsys::CreateWindowHandle("TFakeView", "fake", [](winsys::HWND, uint32_t, winsys::WPARAM,
                                                                        winsys::LPARAM) { return winsys::LRESULT{0}; });
        g_form->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(g_formHandle));
    }
    // As every view module does, the form is shown into the container's host
    // form; the shell's tab takes it from there.
    for (QWidget* w : QApplication::allWidgets()) {
        const QVariant v = w->property(portal::kWidgetHandleProperty);
        if (w != g_form && v.isValid() && v.toULongLong() == container && g_form->parentWidget() != w)
            g_form->setParent(w);
    }
    g_form->show();
    text = portal::SetFuncParamsValue(text, portal::kHostedFormHandleKey, std::to_string(g_formHandle));
    return FakeWriteBack(params, size, text) ? 1 : 0;
}

// A show as the sub-application's views answer it: the form's handle under
// UI_HANDLE only. Its form records the embedding message it gets.
std::string g_embedRecord;
QWidget* g_uiForm = nullptr;
winsys::HWND g_uiFormHandle = 0;

CORVANE_EXPORT int32_t FakeShowUiHandle(winsys::HWND, winsys::HWND, char* params, int32_t size) {
    ++g_shows;
    if (!g_uiForm) {
        g_uiForm = new QWidget();
        g_uiForm->setObjectName("FakeUiHandleForm");
        g_uiFormHandle = winsys::CreateWindowHandle(
            "TFakeUiView", "fake", [](winsys::HWND, uint32_t msg, winsys::WPARAM w, winsys::LPARAM l) {
                if (msg != portal::kEmbedViewMsg) return winsys::LRESULT{0};
                const auto* size = reinterpret_cast<const int32_t*>(w);
                g_embedRecord += (size ? std::to_string(size[0]) + "x" + std::to_string(size[1]) : std::string("0")) +
                                 "|" + std::to_string(l) + ";";
                return winsys::LRESULT{1};
            });
        g_uiForm->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(g_uiFormHandle));
    }
    std::string text(params, strnlen(params, size));
    text = portal::SetFuncParamsValue(text, portal::kViewFormHandleKey, std::to_string(g_uiFormHandle));
    return FakeWriteBack(params, size, text) ? 1 : 0;
}

CORVANE_EXPORT const char* FakeEmbedRecord() { return g_embedRecord.c_str(); }

// A form function as the view modules' Show exports are: the caller's
// pointer to its parameter buffer of the agreed size, the form under
// UI_HANDLE; "FailForm=1" makes no form, "WithholdForm=1" none either and
// answers that it chose so. Each call makes a new form.
std::string g_formParams;
CORVANE_EXPORT void FakeShowForm(winsys::HWND, int32_t, char** params) {
    std::string text(*params, strnlen(*params, portal::kExportBufferSize));
    g_formParams = text;
    if (portal::GetFuncParamsValue(text, "FailForm") == "1") return;
    if (portal::GetFuncParamsValue(text, "WithholdForm") == "1") {
        FakeWriteBack(*params, int32_t(portal::kExportBufferSize),
                      portal::SetFuncParamsValue(text, portal::kFormWithheldKey, "1"));
        return;
    }
    auto* form = new QWidget();
    form->setObjectName("FakeFunctionForm");
    const winsys::HWND h = winsys::CreateWindowHandle(
        "TFakeFormView", "fake", [](winsys::HWND, uint32_t, winsys::WPARAM, winsys::LPARAM) { return winsys::LRESULT{1}; });
    form->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(h));
    FakeWriteBack(*params, int32_t(portal::kExportBufferSize),
                  portal::SetFuncParamsValue(text, portal::kViewFormHandleKey, std::to_string(h)));
}

CORVANE_EXPORT const char* FakeFormParams() { return g_formParams.c_str(); }

// A dialog export: the given text is kept and a modal dialog
// ("FakeFunctionDialog") runs until something closes it.
std::string g_dialogParams;
CORVANE_EXPORT void FakeShowDialog(winsys::HWND, int32_t, char** params) {
    g_dialogParams.assign(*params, strnlen(*params, portal::kExportBufferSize));
    QDialog dialog;
    dialog.setObjectName("FakeFunctionDialog");
    dialog.exec();
}
static_assert(std::is_same_v<decltype(&FakeShowDialog), portal::TViewFormFuncProc>);
CORVANE_EXPORT const char* FakeDialogParams() { return g_dialogParams.c_str(); }

// A page export: a labelled page inside the panel of that handle; none when
// the panel is not found.
int g_pageApp = 0;
CORVANE_EXPORT void FakeShowPage(winsys::HWND app, winsys::HWND panel, intptr_t, intptr_t, intptr_t, intptr_t,
                                 intptr_t, intptr_t, intptr_t) {
    g_pageApp = static_cast<int>(app);
    for (QWidget* w : QApplication::allWidgets()) {
        const QVariant v = w->property(portal::kWidgetHandleProperty);
        if (!v.isValid() || v.toULongLong() != panel) continue;
        auto* page = new QWidget(w);
        page->setObjectName("FakePage");
        return;
    }
}
static_assert(std::is_same_v<decltype(&FakeShowPage), portal::TViewPageFuncProc>);
// A page export that places nothing.
CORVANE_EXPORT void FakeShowNoPage(winsys::HWND, winsys::HWND, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                                   intptr_t, intptr_t) {}

// A show that also names the channel to select ("DefNavSelFun").
CORVANE_EXPORT int32_t FakeShowDefNav(winsys::HWND app, winsys::HWND host, char* params, int32_t size) {
    if (ShowFrmView(app, host, params, size) != 1) return 0;
    const std::string text(params, strnlen(params, size));
    return FakeWriteBack(params, size, portal::SetFuncParamsValue(text, "DefNavSelFun", "VZ-RUN")) ? 1 : 0;
}

// A web view's show: the page's address (naming the child view asked for)
// and the functions the page may call; "FailShow=1" answers no page.
CORVANE_EXPORT bool FakeShowWeb(winsys::HWND, winsys::HWND, const char* childViewId, char* url, int32_t urlSize,
                                char* funcs, int32_t funcsSize, char* params, int32_t paramsSize) {
    ++g_shows;
    const std::string text(params, strnlen(params, paramsSize));
    if (portal::GetFuncParamsValue(text, "FailShow") == "1") return false;
    return FakeWriteBack(url, urlSize, std::string("https://vz.example/main?view=") + childViewId) &&
           FakeWriteBack(funcs, funcsSize, "VzQuery,VzSave") &&
           FakeWriteBack(params, paramsSize, portal::SetFuncParamsValue(text, "WebShown", "1"));
}
static_assert(std::is_same_v<decltype(&FakeShowWeb), portal::TViewWebShowProc>);

CORVANE_EXPORT bool FreeDLLProc(winsys::HWND, int32_t) {
    ++g_frees;
    return true;
}

// FUNC_NAME "FakeRun": answers "Ran=<code>" and, for web codes, a URL.
CORVANE_EXPORT bool FakeRun(winsys::HWND, const char* funcCode, char* url, int32_t urlSize, char* second,
                            int32_t secondSize, char* params, int32_t paramsSize) {
    ++g_funcs;
    const std::string code = corvane::ArgString(funcCode);
    std::string text(params, strnlen(params, paramsSize));
    if (portal::GetFuncParamsValue(text, "FailRun") == "1") {
        FakeWriteBack(params, paramsSize, portal::SetFuncParamsValue(text, "ExecuteMsg", "failed on purpose"));
        return false;
    }
    // The whole parameter text arrived: its length comes back.
    text = portal::SetFuncParamsValue(text, "ParamsLength", std::to_string(std::string(params, strnlen(params, paramsSize)).size()));
    text = portal::SetFuncParamsValue(text, "Ran", code);
    if (code.rfind("WEB", 0) == 0) {
        FakeWriteBack(url, urlSize, "corvane://app/" + code + ".html");
        FakeWriteBack(second, secondSize, "funcA,funcB");
    }
    return FakeWriteBack(params, paramsSize, text);
}

// Company exports (named by the view configuration): counted; the init
// keeps its parameters and fails for "FailCompany=1".
CORVANE_EXPORT bool FakeInitCompany(winsys::HWND, char* params, int32_t size) {
    ++g_companyInits;
    g_lastCompanyParams.assign(params, strnlen(params, size));
    return portal::GetFuncParamsValue(g_lastCompanyParams, "FailCompany") != "1";
}

CORVANE_EXPORT bool FakeFreeCompany(winsys::HWND, int32_t) {
    ++g_companyFrees;
    return true;
}

CORVANE_EXPORT const char* FakeLastCompanyParams() { return g_lastCompanyParams.c_str(); }

// The module keeps a plain pointer to its form and reads through it.
CORVANE_EXPORT const char* FakeFormName() {
    static std::string name;
    name = g_form ? g_form->objectName().toStdString() : std::string();
    return name.c_str();
}

CORVANE_EXPORT int FakeCounts(int which) {
    switch (which) {
        case 0: return g_inits;
        case 1: return g_shows;
        case 2: return g_frees;
        case 4: return g_companyInits;
        case 5: return g_companyFrees;
        default: return g_funcs;
    }
}

CORVANE_EXPORT void FakeReset() {
    g_inits = g_shows = g_frees = g_funcs = g_companyInits = g_companyFrees = 0;
    g_lastCompanyParams.clear();
    g_embedRecord.clear();
}
