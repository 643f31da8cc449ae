// Echodesk (DKDJ/Echodesk.so): the withholding sub-application's declaration
// views. This unit holds the module's start block and its exports; each
// export runs its view's routine.
#include <cstring>
#include <string>

#include "contracts/export.h"
#include "platform/winsys/window.h"
#include "subapp/views/echodesk/frm_correct_declare.h"
#include "subapp/views/echodesk/frm_declare_feedback.h"
#include "subapp/views/echodesk/reminder.h"
#include "subapp/views/framework/module_start.h"

VIEWFW_MODULE_START_BLOCK()

// "申报及反馈" (103-02-00-00-00), a view the container puts in a tab: its
// window comes back under UI_HANDLE.
CORVANE_EXPORT void ShowDeclareAndFeedback(winsys::HWND appHandle, int32_t reserved, char** params) {
    echodesk::ShowDeclareAndFeedbackView(appHandle, reserved, params);
}

// "申报更正" (103-03-00-00-00), a view in a tab as well.
CORVANE_EXPORT void ShowCorrectDeclare(winsys::HWND appHandle, int32_t reserved, char** params) {
    echodesk::ShowCorrectDeclareView(appHandle, reserved, params);
}

// "申报提醒订阅" (103-01-01-00-00): a modal dialog, run by the container as a
// function of its own; the parameter string is the last buffer.
CORVANE_EXPORT bool ShowSBTXDY(winsys::HWND host, const char*, char*, int32_t, char*, int32_t, char* params,
                               int32_t paramsSize) {
    const std::string text = params && paramsSize > 0 ? std::string(params, strnlen(params, size_t(paramsSize)))
                                                      : std::string();
    return echodesk::ShowSBTXDYDialog(host, text);
}
