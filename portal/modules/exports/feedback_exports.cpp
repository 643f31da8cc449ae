// The feedback page export BrowseTuCaoWebProc, run by the container as the
// WEB function "01004-02-01": the address goes into the URL buffer, the
// second buffer is emptied and the browser's options replace the parameter
// text; the container then opens the page.
#include <cstdint>

#include "contracts/export.h"
#include "platform/winsys/window.h"
#include "portal/modules/feedback/feedback_page.h"

CORVANE_EXPORT bool BrowseTuCaoWebProc(winsys::HWND, const char*, char* url, int32_t urlSize, char* second,
                                       int32_t secondSize, char* params, int32_t paramsSize) {
    if (urlSize <= 0 || secondSize <= 0 || paramsSize <= 0) return false;
    return keelhub::BrowseTuCaoWebBuffers(keelhub::GatherFeedbackFacts(), keelhub::SyncFeedbackTime, url,
                                          static_cast<size_t>(urlSize), second, static_cast<size_t>(secondSize),
                                          params, static_cast<size_t>(paramsSize)) == 1;
}
