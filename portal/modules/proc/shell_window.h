// Talking to the shell from the module library: window messages to the
// shell's main window, shell exports called by name in the running program,
// and function execution through Basalt with a large parameter buffer.
#pragma once
#include <cstdint>
#include <string>

#include "platform/winsys/window.h"

namespace portal {

// Message the main window answers by running a routine on its own thread.
constexpr uint32_t WM_RUN_MAIN_THREAD_PROC = winsys::WM_USER + 342;  // 1366
// Key of the reply GUID of an inner message with reply.
inline constexpr const char* kInnerMsgParamUUID = "innnerMsgParamUUID";
// Buffer size of ExecuteFuncStr / ExecuteFuncExStr.
constexpr size_t kExecuteFuncBufferSize = 102400;

// The shell's main window: Basalt's handle, else the first window of class
// "Tfrm_MainFrame"; 0 when none.
winsys::HWND ShellMainWindow();
// The application window of this process (WPARAM of DLLSendMsgStr); the
// shell sets it at start, 0 until then.
winsys::HWND ApplicationWindow();
void SetApplicationWindow(winsys::HWND hwnd);

void DLLSendMsg(uint32_t msg);
// The message result; -1 without main window.
intptr_t DLLSendMsgEx(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam);
void DLLSendMsgStr(uint32_t msgId, const std::string& text);
// Inner message with reply: params goes to the main window and comes back
// as the reply it stored in the user-information bag (empty when none).
intptr_t DLLSendMsgStrEx(uint32_t msgId, std::string& params);

using MainThreadProc = intptr_t (*)(void* args);
// Runs the routine on the main window's thread and answers its result; -1
// without main window.
intptr_t DLLRunMainThreadProc(MainThreadProc proc, void* args);

// Restores the window when minimised and makes it the foreground window;
// true when it is in front at the end.
bool ForceForegroundWindow(winsys::HWND hwnd);

// Signatures of the shell exports the module library calls by name.
using IncMultiProcWebBrowserFn = void (*)(void* parent, const char* url, bool useIE, void* eventHandler,
                                          const char* options);
using GetFunNavigationFn = void (*)(void** guide, void* loginForm, void* data, bool createNew);

// 1 after calling the shell's "IncMultiProcWebBrowser", 0 when it is missing.
int CallIncMultiProcWebBrowser(void* parent, const std::string& url, bool useIE, void* eventHandler,
                               const std::string& options);
// The function-guide interface from the shell's "GetFunNavigation"; null
// when the export is missing.
void* CallGetFunNavigation(void* loginForm, void* data, bool createNew);

// Basalt's ExecuteFunc / ExecuteFuncEx with the parameter string in a
// 102,400-byte buffer; the buffer's text becomes the new parameter string.
// A parameter string that does not fit is refused (false / -1), not cut.
bool ExecuteFuncStr(void* control, const std::string& funcCode, std::string& params);
int ExecuteFuncExStr(const std::string& module, const std::string& funcCode, std::string& params);

}  // namespace portal
