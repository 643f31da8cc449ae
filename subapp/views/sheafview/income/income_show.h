// The income windows' Show exports (bodies of ShowKJSB, ShowTDHY, ShowXSG).
#pragma once
#include <cstdint>
#include <string>

#include "platform/winsys/window.h"

namespace sheafview::income {

class TFrmIncomeNormalBase;

// The function code with the running sub-application's prefix: a code
// without a known prefix gets the running one's (the tax-management one's
// in that mode), and a tax-management prefix becomes the running one's.
std::string NormalizeIncomeFuncCode(const std::string& code);

// Each answers the window it handed to the caller, or null when it made
// none (menu refused, unsupported code, answer too long for the buffer).
TFrmIncomeNormalBase* ShowKJSBView(winsys::HWND appHandle, int32_t reserved, char** params);
TFrmIncomeNormalBase* ShowTDHYView(winsys::HWND appHandle, int32_t reserved, char** params);
TFrmIncomeNormalBase* ShowXSGView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview::income
