// Shell exports, the message-centre exchange and the entry's accessors.
#include "subapp/views/pierdeck/shell_bindings.h"

#include <cstdio>
#include <random>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/module.h"
#include "platform/winsys/window.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"

namespace pierdeck {
namespace {

using IncMultiProcWebBrowserFn = void (*)(intptr_t, const char* url, intptr_t, const char* params, intptr_t, intptr_t);
using GetFunNavigationFn = void (*)(void** guide, void* form, void* text, bool newInstance);

constexpr const char* kInnerMsgKey = "innnerMsgParamUUID";

// A fresh identifier in a GUID's text form without braces (36 characters,
// within the 40 the shell reads), from the system's random source.
std::string NewInnerMsgId() {
    std::random_device random;
    char text[40];
    unsigned v[8];
    for (unsigned& x : v) x = random() & 0xFFFF;
    std::snprintf(text, sizeof text, "%04X%04X-%04X-%04X-%04X-%04X%04X%04X", v[0], v[1], v[2], (v[3] & 0x0FFF) | 0x4000,
                  (v[4] & 0x3FFF) | 0x8000, v[5], v[6], v[7]);
    return text;
}

FunNavigationSource& NavigationSource() {
    static FunNavigationSource source;
    return source;
}

}  // namespace

bool IncMultiProcWebBrowser(const std::string& url, const std::string& displayParams) {
    auto fn = winsys::GetExportAs<IncMultiProcWebBrowserFn>(winsys::ProgramModule(), "IncMultiProcWebBrowser");
    if (!fn) return false;
    fn(0, url.c_str(), 0, displayParams.c_str(), 0, 0);
    return true;
}

svc::Ref<portal::IFunctionNavInterface> GetFunNavigation(uintptr_t form) {
    if (FunNavigationSource& source = NavigationSource())
        return svc::Ref<portal::IFunctionNavInterface>::Attach(source(form));
    auto fn = winsys::GetExportAs<GetFunNavigationFn>(winsys::ProgramModule(), "GetFunNavigation");
    if (!fn) return {};
    void* guide = nullptr;
    // A new guide comes with one reference, which the holder gives back.
    fn(&guide, reinterpret_cast<void*>(form), nullptr, true);
    return svc::Ref<portal::IFunctionNavInterface>::Attach(static_cast<portal::IFunctionNavInterface*>(guide));
}

void SetFunNavigationSource(FunNavigationSource source) { NavigationSource() = std::move(source); }

intptr_t SendInnerMsg(uint32_t code, std::string& params) {
    const std::string id = NewInnerMsgId();
    params = portal::SetFuncParamsValue(params, kInnerMsgKey, id);
    winsys::HWND target = basalt::GetMainFrameHandle();
    if (!target || !winsys::IsWindow(target)) target = winsys::FindWindow("Tfrm_MainFrame", "");
    intptr_t result = -1;
    if (target) {
        // The block carries the text and its terminating zero.
        result = winsys::SendCopyData(target, 0, code, std::string_view(params.c_str(), params.size() + 1));
    }
    // The shell's answer (none: empty) is what the caller reads back; the
    // parameters it sent are not an answer.
    if (portal::TDataVO* user = basalt::GetUserInfoVO()) {
        params = user->getStringParameter(id, "");
        if (user->FindParameter(id)) user->delParameter(id);
        params = portal::DeleteFuncParamsKeyValue(params, kInnerMsgKey);
    }
    return result;
}

svc::Ref<svc::ICZYManager> GetCZYManager() {
    static svc::ICZYManager* cache = nullptr;
    return svcbase::GetService(cache, "创建操作员信息管理单元出错。", svcbase::AccessorFailure::Log);
}

svc::Ref<svc::IDKDJCompanyManager> DKDJCompanyManager() {
    static svc::IDKDJCompanyManager* cache = nullptr;
    return svcbase::GetService(cache, "创建代扣代缴系统管理接口失败！", svcbase::AccessorFailure::Log);
}

svc::Ref<svc::ISHCAManager> SHCAManager() {
    static svc::ISHCAManager* cache = nullptr;
    return svcbase::GetService(cache, "创建上海CA管理接口失败！", svcbase::AccessorFailure::Log, "[SHCAManager]");
}

}  // namespace pierdeck
