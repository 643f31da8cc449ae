// Basalt's process-wide value bags: the user-information, company-information
// and main-frame bags that every module of the process reads and writes.
// Each is created on first use and freed when the library unloads, unless
// the shell has installed a bag of its own.
#pragma once
#include "contracts/values/data_vo.h"

namespace basalt {

portal::TDataVO* GetUserInfoVO();
portal::TDataVO* GetCompanyInfoVO();
portal::TDataVO* GetMainFrameDataVO();

// Installs the shell's own bag in place of Basalt's (the caller keeps owning
// it and must reset it with nullptr before freeing it). A bag Basalt created
// earlier is freed; nullptr goes back to a bag created on next use.
void SetUserInfoVO(portal::TDataVO* vo);
void SetCompanyInfoVO(portal::TDataVO* vo);
void SetMainFrameDataVO(portal::TDataVO* vo);

}  // namespace basalt
