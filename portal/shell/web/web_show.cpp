// The web show routines and the exports module libraries bind by name.
#include "portal/shell/web/web_show.h"

#include "contracts/values/func_params.h"
#include "platform/winsys/log.h"

// Until the browsers are wired every routine logs that it has nothing to show with.

namespace harrowport::web {

namespace {
TWebShowSettings g_webShowLast;
}

TWebShowSettings ReadWebShowSettings(const std::string& params) {
    TWebShowSettings s;
    (void)params;
    return s;
}

const TWebShowSettings& LastWebShowSettings() { return g_webShowLast; }

QWidget* ModuleWebShowEx(QWidget*, const std::string&, const std::string&, portal::IBrowsePlugin*, intptr_t,
                         const std::string&) {
    winsys::LogLine(winsys::LogLevel::Error, "ModuleWebShowEx: 内嵌浏览器未提供");
    return nullptr;
}
QWidget* ModuleWebShow(QWidget* parent, const std::string& url, const std::string& funcNames, intptr_t moduleHandle,
                       const std::string& params) {
    return ModuleWebShowEx(parent, url, funcNames, nullptr, moduleHandle, params);
}
void ModuleIEWebShowEx(QWidget*, const std::string&, const std::string&, const TProcWebBrowserEvent*) {}
void IncMultiProcWebBrowser(QWidget*, const std::string&, bool, const TProcWebBrowserEvent*, const std::string&) {}
void ModuleWebReLoad() {}

}  // namespace harrowport::web
