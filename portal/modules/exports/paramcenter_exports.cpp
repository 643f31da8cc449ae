// Keelhub's exports of the parameter setting centre: ShowFrmParamConfigCenter
// for callers that hand the centre's parameters in a buffer of the agreed
// export size, and ShowParamConfigCenterFunc, the routine the function file
// names for "01010-01-09". Both answer the centre's parameter string in the
// caller's buffer; a string that does not fit empties it (logged).
// No exception crosses the module boundary.
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/winsys/window.h"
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
