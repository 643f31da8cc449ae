// Exports of the message history: ShowHistoryMessage and ShowMessageInfo,
// run by the container as the functions "01011-01-01" and "01011-01-02"
// (the container's function form; the parameter buffer carries the
// caller's parameter text). Each answers true once its window was shown;
// the history window has no OK command, so closing it is no failure.
#include <cstdint>
#include <cstring>
#include <string>

#include "contracts/export.h"
#include "platform/winsys/window.h"
#include "portal/modules/msghistory/history_message_form.h"

namespace {

std::string HistoryParams(const char* params, int32_t size) {
    if (!params || size <= 0) return {};
    return std::string(params, strnlen(params, static_cast<size_t>(size)));
}

}  // namespace

CORVANE_EXPORT bool ShowHistoryMessage(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char* params,
                                       int32_t paramsSize) {
    bool shown = false;
    keelhub::ShowHistoryMessageText(HistoryParams(params, paramsSize), &shown);
    return shown;
}

CORVANE_EXPORT bool ShowMessageInfo(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char* params,
                                    int32_t paramsSize) {
    return keelhub::ShowMessageInfoText(HistoryParams(params, paramsSize)) == 0;
}
