// Keelhub's module entry exports: the library hosted by the shell's
// container as the frame's welcome view.
#include "contracts/export.h"
#include "portal/modules/welcome/welcome_view.h"

CORVANE_EXPORT bool InitSubApp(winsys::HWND appHandle, int32_t) { return keelhub::WelcomeInitSubApp(appHandle); }
CORVANE_EXPORT int32_t ShowFrmView(winsys::HWND appHandle, winsys::HWND containerHandle, char* params,
                                   int32_t paramsSize) {
    return keelhub::WelcomeShowFrmView(appHandle, containerHandle, params, paramsSize);
}
CORVANE_EXPORT bool FreeDLLProc(winsys::HWND appHandle, int32_t) { return keelhub::WelcomeFreeDLLProc(appHandle); }
