// The start block's log line.
#include "subapp/views/framework/module_start.h"

#include <dlfcn.h>

#include <cstdio>

#include "subapp/services/svcbase/service_module.h"

namespace viewfw {

// Finds the loaded library that holds an address through dladdr and logs its file name and load
// base. When the address is null or belongs to no library, the text is empty and nothing is
// logged.
std::string ModuleLoadedText(const void* addressInModule) {
    Dl_info info{};
    if (!addressInModule || dladdr(addressInModule, &info) == 0 || !info.dli_fname) return {};
    char base[32];
    // Pads to at least two digits.
    std::snprintf(base, sizeof base, "%.2llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(info.dli_fbase)));
    return std::string("加载模块：") + info.dli_fname + " 基址：" + base;
}

void LogModuleLoaded(const void* addressInModule) {
    const std::string text = ModuleLoadedText(addressInModule);
    if (!text.empty()) svcbase::LogMessage(text);
}

}  // namespace viewfw
