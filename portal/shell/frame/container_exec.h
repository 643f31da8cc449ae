// Function execution by function code: the entry points that menus, the
// main window and the program's function runner call, and the main window's
// hooks on the views the container hosts.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/basalt/frame.h"
#include "platform/winsys/window.h"

namespace harrowport {

// The portal's function that shows the frame's welcome view (its main view).
inline constexpr const char* kWelcomeFuncCode = "02099-01-01";

// Answers of ExecuteDiffAppsFunc.
inline constexpr int kExecDone = 0;
inline constexpr int kExecRefused = -1;

// Finds the function's sub-application, loads and activates its view (init
// and show exports when asked), then runs the function in the view's host
// form. 0 when done (also when there was only the view to activate), -1 when
// refused or failed; an unknown code logs "warning.. 未找到功能点[<code>],对应的文件 ,请检查."
// and answers -1. params comes back merged with the function's answer.
int ExecuteDiffAppsFunc(const std::string& appCode, const std::string& funcCode, bool forceInit, bool show,
                        std::string& params);
// Runs a function in the current host form without activating a view.
bool ExecuteFuncInPlace(const std::string& appCode, const std::string& funcCode, std::string& params);
// Executes by code as a menu entry does: the function's own application, its
// view shown. 0 / -1 as ExecuteDiffAppsFunc.
int ExecuteFunction(const std::string& funcCode, std::string& params);
// A runner for basalt::SetFunctionRunner over an execution by code (0 done,
// -1 refused, as ExecuteFunction): the routines run the code with the
// parameter string of the caller's buffer, which receives the answer only
// when it fits whole. The routine's name ("ExecuteFunc", "ExecuteFuncEx",
// "ExecuteFuncS") is handed on for the execution's log lines; the
// application code is ExecuteFuncS's, empty for the other two.
using TFuncCodeExecution = std::function<int(const char* routine, const std::string& appCode,
                                             const std::string& funcCode, std::string& params)>;
basalt::FunctionRunner FunctionRunnerOver(TFuncCodeExecution execute);

// The function codes of an application, one per line, into the buffer when
// they fit; answers the size they need (for the module library's lister).
int32_t ContainerFuncLister(const char* appCode, char* buffer, int32_t size);
// Hands ContainerFuncLister to the module library the portal's record names
// (its "SetSubAppFuncListerProc"); false, logged, when it offers none.
bool InstallModuleLibraryFuncLister();

// Main-window hooks: a view's tab opened (true, its form's handle) or
// closed (false, 0); closing only marks the view closed.
void SetSubAppViewForm(const std::string& appCode, const std::string& childViewID, bool open, winsys::HWND form);
// Calls every view's free export (company change, re-login, close); false
// when one of them failed.
bool FreeSubAppViews();

}  // namespace harrowport
