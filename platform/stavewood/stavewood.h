// Entry points of the privilege component library (Stavewood.so), looked up
// by name: the operator's global information and the process-wide online
// login. Texts are zero-terminated UTF-8 parameter strings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "contracts/export.h"

// The online-login interface is declared by the login code of the module
// library; this library only hands out none.
namespace keelhub {
class IOnlineLogin;
}

namespace stavewood {
// Size of the caller's buffer that InitGlobalUserInfo reads and answers in.
inline constexpr size_t kParamBufferSize = 5120;
}

// Reads "CZY_DM" and "CZY_MAINID" from the parameter string in the buffer
// (kParamBufferSize bytes) and keeps them as the operator's global
// information in Basalt's user bag. False when "CZY_DM" is empty; the
// buffer then carries "ResultCode" and "ResultMsgStr" with the reason (when
// they fit).
CORVANE_EXPORT bool InitGlobalUserInfo(intptr_t appHandle, char** params);
// Clears *login; this library offers no provincial online login.
CORVANE_EXPORT void GetPrivilegeOnlineLogin(std::shared_ptr<keelhub::IOnlineLogin>* login);
// Releases the process-wide online login (none here); never fails.
CORVANE_EXPORT void FreeOnlineLogin();
