// TOstrafel: the library is loaded on first use and kept; its handle is
// released when the module library unloads.
#include "portal/modules/proc/ostrafel.h"

#include <cstring>
#include <mutex>

#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "contracts/values/func_params.h"

namespace portal {

namespace {

struct Library {
    std::mutex m;
    std::string folder;
    winsys::ModuleHandle handle = nullptr;
    ~Library() {
        if (handle) winsys::FreeModule(handle);
    }
};

Library& Lib() {
    static Library lib;
    return lib;
}

void* Export(const char* name) {
    auto& lib = Lib();
    std::lock_guard<std::mutex> lk(lib.m);
    if (!lib.handle) {
        std::string error;
        lib.handle = winsys::LoadModule("Ostrafel.dll", &error, lib.folder.empty() ? winsys::ExeDir() : lib.folder);
        if (!lib.handle) {
            winsys::LogFailure("TOstrafel", name, error);
            return nullptr;
        }
    }
    return winsys::GetExport(lib.handle, name);
}

// The text in an exported-call buffer; false, logged, when it does not fit.
bool Ready(const TParamsBuffer& buf, const char* routine) {
    if (buf.Data()) return true;
    winsys::LogFailure("TOstrafel", routine, "文本过长，未调用");
    return false;
}

}  // namespace

void TOstrafel::SetLibraryFolder(const std::string& folder) {
    auto& lib = Lib();
    std::lock_guard<std::mutex> lk(lib.m);
    lib.folder = folder;
}

int TOstrafel::PluginStopWork(const std::string& productCode, int timeoutMs, bool flag, std::string& text) {
    auto fn = reinterpret_cast<PluginStopWorkFn>(Export("PluginStopWork"));
    if (!fn) return -1;
    TParamsBuffer buf(text, kExportBufferSize);
    if (!Ready(buf, "PluginStopWork")) return -1;
    int result = fn(productCode.c_str(), timeoutMs, flag ? 1 : 0, buf.Data(), static_cast<int>(buf.Size()));
    text = buf.Text();
    return result;
}

int TOstrafel::StartTask(const std::string& pluginLibPath, const std::string& pluginFilePath,
                         const std::string& taskGuid, std::string& text) {
    auto fn = reinterpret_cast<StartTaskFn>(Export("StartTask"));
    if (!fn) return -1;
    TParamsBuffer buf(text, kExportBufferSize);
    if (!Ready(buf, "StartTask")) return -1;
    int result = fn(pluginLibPath.c_str(), pluginFilePath.c_str(), taskGuid.c_str(), buf.Data(),
                    static_cast<int>(buf.Size()));
    text = buf.Text();
    return result;
}

}  // namespace portal
