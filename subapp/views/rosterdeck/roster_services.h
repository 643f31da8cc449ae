// The services the company part reaches, each through the module's one
// cached accessor (found or created through the service factory), and the
// small shell calls its entries make.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/czy_manager.h"
#include "contracts/services/dkdj_company_manager.h"
#include "contracts/services/dkdj_manager.h"
#include "contracts/services/kjywr_info_manager.h"
#include "contracts/services/shca_manager.h"
#include "platform/winsys/window.h"
#include "subapp/views/framework/view_routines.h"

namespace rosterdeck {

// The message of an error object; "" for none.
std::string ErrorText(svc::IErrorInfo* error);

// Each gives nothing, after the log line "[Name]" and the reason, when the
// service cannot be had.
svc::Ref<svc::IDKDJCompanyManager> DKDJCompanyManager();
svc::Ref<svc::ISHCAManager> SHCAManager();
svc::Ref<svc::IDKDJManager> DKDJManager();
svc::Ref<svc::IKjywrInfoManager> KjywrInfoManager();
// Raises svcbase::ServiceError "创建操作员信息管理单元出错。" when it cannot be had.
svc::Ref<svc::ICZYManager> CZYManager();

// The application window the shell handed to the last export (the sender of
// the messages below); 0 until one came.
winsys::HWND AppHandle();
void SetAppHandle(winsys::HWND handle);

// Sends the text with its terminating zero to the shell's main window as
// copy-data with that identifier; nothing when there is no main window.
void SendShellStrMessage(uint32_t msgId, const std::string& text);

// Posts 0x5451 with the code to the sub-application's main view when its
// window is known (the view framework's routine).
inline constexpr uint32_t kMainViewMessage = viewfw::kMainViewMsg;
using viewfw::PostMainViewMessage;

}  // namespace rosterdeck
