// The module's service accessors and shell calls.
#include "subapp/views/rosterdeck/roster_services.h"

#include <atomic>

#include "platform/basalt/frame.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace rosterdeck {
namespace {

// Gives the company views their service managers and carries text messages to the shell's main
// window. Three managers have their cache pointer here, which each accessor passes to the shared
// GetService; the other two are forwarded to svcbase. The window handle set by SetAppHandle is
// later used as the sender of the messages.
svc::IDKDJCompanyManager* g_companyService = nullptr;
svc::ISHCAManager* g_shca = nullptr;
svc::ICZYManager* g_czy = nullptr;
std::atomic<winsys::HWND> g_appHandle{0};

}  // namespace

svc::Ref<svc::IDKDJCompanyManager> DKDJCompanyManager() {
    return svcbase::GetService(g_companyService, "创建企业管理接口失败！", svcbase::AccessorFailure::Log,
                               "[DKDJCompanyManager]");
}

svc::Ref<svc::ISHCAManager> SHCAManager() {
    return svcbase::GetService(g_shca, "创建上海CA管理接口失败！", svcbase::AccessorFailure::Log, "[SHCAManager]");
}

svc::Ref<svc::IDKDJManager> DKDJManager() { return svcbase::GetDKDJManager(); }

svc::Ref<svc::IKjywrInfoManager> KjywrInfoManager() { return svcbase::GetKjywrInfoManager(); }

// Names no failure mode, unlike the two accessors above, and so raises an error instead of logging
// one.
svc::Ref<svc::ICZYManager> CZYManager() { return svcbase::GetService(g_czy, "创建操作员信息管理单元出错。"); }

std::string ErrorText(svc::IErrorInfo* error) { return error ? error->GetErrorMsg() : std::string(); }

winsys::HWND AppHandle() { return g_appHandle.load(); }
void SetAppHandle(winsys::HWND handle) { g_appHandle = handle; }

void SendShellStrMessage(uint32_t msgId, const std::string& text) {
    winsys::HWND main = basalt::GetMainFrameHandle();
    // The window is looked up by class name only when the frame gives no handle.
    if (!main) main = winsys::FindWindow("Tfrm_MainFrame", "");
    if (!main) return;
    // The length includes the terminating zero, which c_str() guarantees: "abc" is sent as 4
    // bytes.
    winsys::SendCopyData(main, AppHandle(), msgId, std::string_view(text.c_str(), text.size() + 1));
}

}  // namespace rosterdeck
