// Keelhub's exports of the parameter setting centre: ShowFrmParamConfigCenter
// for callers that hand the centre's parameters in a buffer of the agreed
// export size, and ShowParamConfigCenterFunc, the routine the function file
// names for "01010-01-09". Both answer the centre's parameter string in the
// caller's buffer; a string that does not fit empties it (logged).
// OpenCloudConfig and OpenCloudConfigEx show the shell's cloud backup
// settings page: handed to a container, or placed in the centre's panel
// (the page function the centre's menu runs).
// No exception crosses the module boundary.
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/winsys/window.h"
#include "contracts/portal/view_module_exports.h"
#include "portal/modules/paramcenter/cloud_config_page.h"
#include "portal/modules/paramcenter/param_center_form.h"

namespace {

bool RunCentre(char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    try {
        const std::string out = keelhub::ShowParamCenter(std::string(buffer, strnlen(buffer, size)));
        std::string error;
        if (!portal::WriteResultText(out, buffer, size, &error))
            basalt::WriteDebugLog("ShowFrmParamConfigCenter: " + error);
        return true;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("ShowFrmParamConfigCenter err: ") + e.what());
        return false;
    }
}

}  // namespace

CORVANE_EXPORT void ShowFrmParamConfigCenter(winsys::HWND, void*, char** buffer) {
    if (buffer) RunCentre(*buffer, portal::kExportBufferSize);
}

CORVANE_EXPORT bool ShowParamConfigCenterFunc(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char* params,
                                              int32_t paramsSize) {
    return paramsSize > 0 && RunCentre(params, static_cast<size_t>(paramsSize));
}

CORVANE_EXPORT void OpenCloudConfig(winsys::HWND, intptr_t host, char** params) {
    try {
        keelhub::OpenCloudConfigForHost(static_cast<uintptr_t>(host), params ? *params : nullptr,
                                        portal::kExportBufferSize);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("OpenCloudConfig err: ") + e.what());
    }
}

CORVANE_EXPORT void OpenCloudConfigEx(winsys::HWND, winsys::HWND parent, intptr_t, intptr_t, intptr_t, intptr_t,
                                      intptr_t, intptr_t, intptr_t) {
    try {
        keelhub::OpenCloudConfigInPanel(parent);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("OpenCloudConfigEx err: ") + e.what());
    }
}
static_assert(std::is_same_v<decltype(&OpenCloudConfigEx), portal::TViewPageFuncProc>);
