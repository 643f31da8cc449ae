// The view modules' own versions of the shell routines their base forms
// call. Here they are bound to the program's runtime (Basalt and the kit's
// message sink) in the same process, so a message to the shell reaches the
// main window and a form requested off the GUI thread is built on it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/winsys/window.h"

class QWidget;

namespace viewfw {

// Runs the procedure on the GUI thread (waiting when wait is set); 0.
int DLLRunMainThreadProc(const std::function<void()>& proc, bool wait);
// A numbered message (and its text) for the shell's main window.
void DLLSendMsgStr(uint32_t msg, const std::string& text);
void DLLSendMsg(uint32_t msg);
// The shell's main window; 0 when there is none.
winsys::HWND GetMainFrameHandle();
// A value of the users' common configuration (section, key); the default
// when absent.
void GetUserConfigParam(const std::string& section, const std::string& key, const std::string& def,
                        std::string& value);
// The program folder with a trailing separator.
std::string GetAppPath();
// The function code the shell is opening; empty when none.
std::string GetCurFuncCode();
// The shell's main window as a widget; null when none.
QWidget* GetCurParentForm();

}  // namespace viewfw
