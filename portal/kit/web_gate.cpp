// Loading the library of the embedded browsers once, from the folder this
// library was loaded from (the program folder of an installation).
#include "portal/kit/web_gate.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"

namespace kit {
namespace {

std::once_flag g_webGateOnce;
const TWebGateTable* g_webGate = nullptr;

std::string OwnFolder() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&WebGate), &info) || !info.dli_fname) return {};
    return winsys::ExtractFileDir(info.dli_fname);
}

void LoadWebGate() {
    const std::string file = winsys::JoinPath(OwnFolder(), kWebGateLibrary);
    std::string error;
    winsys::ModuleHandle module = winsys::LoadModule(file, &error);
    using TEntry = const TWebGateTable* (*)();
    auto entry = module ? winsys::GetExportAs<TEntry>(module, kWebGateEntry) : nullptr;
    if (!entry) {
        winsys::LogFailure("WebGate", "Load", file + (error.empty() ? std::string(" 无入口") : " " + error));
        return;
    }
    // Kept for the process: its pages and widgets run its code to the end.
    g_webGate = entry();
}

}  // namespace

const TWebGateTable* WebGate() {
    std::call_once(g_webGateOnce, LoadWebGate);
    return g_webGate;
}

bool WebGateLoaded() { return g_webGate != nullptr; }

}  // namespace kit
