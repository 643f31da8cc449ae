// The exports of the company part (DKDJ/Rosterdeck.so) as their callers
// bind them by name: Pierdeck's start calls ShowInitSubApp_CM; the shell's
// container calls the others as function exports of the sub-application
// (portal::TViewFuncProc: host form, function code, URL, second and
// parameter buffers, each with its size).
#pragma once
#include <cstdint>

#include "contracts/portal/view_module_exports.h"
#include "platform/winsys/window.h"

namespace rosterdeck {

// ShowInitSubApp_CM (application window, an ignored integer, the caller's
// parameter-string buffer and its size): runs the company login when
// "ExecuteType=1" asks for it (or neither the portal-login nor the
// tax-management mode is on) and writes the string back with
// "ExecuteRet=True"/"False" and, on failure, "returncode=1"; every other key
// of the caller's string stays. An answer that does not fit paramsSize bytes
// is refused: the buffer then holds an empty text and the result is false.
using TShowInitSubAppCMProc = bool (*)(winsys::HWND appHandle, int32_t reserved, char* params, int32_t paramsSize);
inline constexpr const char* kShowInitSubAppCM = "ShowInitSubApp_CM";
// The buffer Pierdeck hands over.
inline constexpr int32_t kShowInitSubAppBufferSize = 4096;

// Function exports (portal::TViewFuncProc), true when the function ran:
// ShowCompMgr_TL answers "ChannelCanVisible" ("1"/"0") in the parameter
// buffer; ShowCompMgr_CM opens the company list and logs into the company
// picked; DepartmentInfoSetting opens the department settings;
// ShowCZYDataCollect_FunCode the filer data collection (its result).
inline constexpr const char* kShowCompMgrTL = "ShowCompMgr_TL";
inline constexpr const char* kShowCompMgrCM = "ShowCompMgr_CM";
inline constexpr const char* kDepartmentInfoSetting = "DepartmentInfoSetting";
inline constexpr const char* kShowCZYDataCollectFunCode = "ShowCZYDataCollect_FunCode";

}  // namespace rosterdeck
