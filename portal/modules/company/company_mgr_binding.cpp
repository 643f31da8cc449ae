// The process-wide binding of the company exports by name, with the one
// cached company service.
#include "portal/modules/company/company_mgr_binding.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/log.h"
#include "platform/winsys/paths.h"
#include "portal/modules/company/company_service.h"

namespace keelhub {

namespace {

std::unique_ptr<TCompanyMgrBinding> g_cbBinding;

// Both buffers are the caller's, of the agreed export size.
using CbCheckUpgradeFn = int (*)(char** answer, char** message);
using CbUpgradeAppFn = int (*)(char** buffer);

}  // namespace

TCompanyMgrBinding::TCompanyMgrBinding(const std::string& libraryPath) : path_(libraryPath) {
    std::string error;
    module_ = winsys::LoadModule(winsys::ToNativePath(path_), &error);
    if (!module_) basalt::WriteDebugLog("装载DLL[" + path_ + "] 出现异常，请检查，LastErr:" + error);
}

TCompanyMgrBinding::~TCompanyMgrBinding() {
    if (service_) service_->Release();
    if (module_) winsys::FreeModule(module_);
}

void* TCompanyMgrBinding::Export(const std::string& name) const {
    return module_ ? winsys::GetExport(module_, name.c_str()) : nullptr;
}

ICompanyInterface* TCompanyMgrBinding::CallNewCompanyMgrService() {
    if (service_) return service_;
    if (!module_) {
        basalt::WriteDebugLog("装载DLL[" + path_ + "] 出现异常，请检查，LastErr:" + std::to_string(errno));
        return nullptr;
    }
    auto fn = reinterpret_cast<NewCompanyMgrServiceFn>(Export("NewCompanyMgrService"));
    if (!fn) {
        basalt::WriteDebugLog("DLL[" + path_ + "] 未找到相关的导出方法[NewCompanyMgrService]");
        return nullptr;
    }
    service_ = fn();
    if (!service_)
        basalt::WriteDebugLog("调用 DLL[" + path_ + "] 导出方法[NewCompanyMgrService]，返回值为 Nil,请检查。");
    return service_;
}

int TCompanyMgrBinding::CallCheckUpgrade(char* answer, size_t answerSize, char* message, size_t messageSize) {
    auto fn = reinterpret_cast<CbCheckUpgradeFn>(Export("CheckUpgrade"));
    if (!fn) {
        if (message && messageSize) portal::WriteResultText("升级检查未提供", message, messageSize);
        return -1;
    }
    return fn(&answer, &message);
}

int TCompanyMgrBinding::CallUpgradeApp(char* buffer, size_t bufferSize) {
    auto fn = reinterpret_cast<CbUpgradeAppFn>(Export("UpgradeApp"));
    if (!fn) {
        if (buffer && bufferSize)
            portal::WriteResultText(portal::SetFuncParamsValue("", "ResultMsgStr", "升级程序未提供"), buffer,
                                    bufferSize);
        return -1;
    }
    return fn(&buffer);
}

TCompanyMgrBinding& GetCompanyMgrBinding() {
    if (!g_cbBinding) {
        std::string path = basalt::GetAppPath() + "Modules/Keelhub.so";
        if (!winsys::FileExists(path)) path = basalt::GetAppPath() + "Modules/Fellwick.so";
        g_cbBinding = std::make_unique<TCompanyMgrBinding>(path);
    }
    return *g_cbBinding;
}

void FreeCompanyMgrBinding() { g_cbBinding.reset(); }

}  // namespace keelhub
