// The sub-application that owns this module library: found from the module
// lists of the sub-application records by this library's file, else the
// current sub-application; and numbered messages in its name.
#pragma once
#include <string>

#include "platform/basalt/frame.h"

namespace portal {

// Full file name of this module library.
std::string GetCurModuleFileName();
std::string GetModuleSubAppCode();
// Empty without a code.
std::string GetModuleSubAppPath();
// Null without a code or record.
basalt::SubAppInfo* GetModuleSubAppInfo();
TDataVO* GetModuleSubAppVo();
int InforMsg(int msgNo, const std::string& params, int style);
void GetMsg(int msgNo, const std::string& params, int style, std::string& text);

}  // namespace portal
