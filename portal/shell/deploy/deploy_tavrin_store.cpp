// The shell's binding of the device's package store (see header).
#include "portal/shell/deploy/deploy_tavrin_store.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "contracts/portal/tavrin_device.h"
#include "platform/basalt/config.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace harrowport::deploy {

namespace {

using portal::tavrin::kAppPackageBufferBytes;

// Binds the deployment's two device hooks, and other lookups by name, to the guard library of the
// portable device. The library is located and loaded on the first request for an export, not when
// the hooks are installed, and the attempt is made once per library object. The hooks share that
// object, so the module stays loaded until the last copy of them is gone. Requests and replies
// pass through fixed-size, zero-filled character buffers.
std::string StoreSlash(std::string folder) {
    folder = winsys::ReplaceAll(folder, "\\", "/");
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// One loaded guard library, held while any hook uses it.
class TTavrinStoreLibrary {
public:
    explicit TTavrinStoreLibrary(std::string file) : file_(std::move(file)) {}
    ~TTavrinStoreLibrary() {
        if (module_) winsys::FreeModule(module_);
    }
    void* Export(const char* name) {
        std::lock_guard<std::mutex> lock(m_);
        // Set before the attempt, so a missing library is searched for and logged once; later
        // calls return null at once.
        if (!module_ && !tried_) {
            tried_ = true;
            if (file_.empty())
                file_ = LocateTavrinStoreLibrary(ConfiguredTavrinDeviceFolder(), winsys::InstallRoot());
            std::string error;
            if (!file_.empty()) module_ = winsys::LoadModule(file_, &error);
            if (!module_)
                winsys::LogLine(winsys::LogLevel::Warn, "Tavrin接口库未提供[" + file_ + "]" + error);
        }
        return module_ ? winsys::GetExport(module_, name) : nullptr;
    }

private:
    std::mutex m_;
    std::string file_;
    bool tried_ = false;
    winsys::ModuleHandle module_ = nullptr;
};

std::string StoreReply(const std::vector<char>& buffer) {
    // Stops at the buffer's end if the library left no zero byte.
    size_t n = 0;
    while (n < buffer.size() && buffer[n]) ++n;
    return std::string(buffer.data(), n);
}

}  // namespace

std::string ConfiguredTavrinDeviceFolder() {
    // The environment variable wins over the configuration, and an empty value counts as unset.
    if (const char* env = std::getenv("CORVANE_TAVRIN_DIR"); env && *env) return StoreSlash(env);
    const std::string folder = basalt::GetSysConfigParam("Tavrin", "DeviceFolder", "");
    return folder.empty() ? std::string() : StoreSlash(winsys::ToNativePath(folder));
}

std::string LocateTavrinStoreLibrary(const std::string& deviceFolder, const std::string& programFolder) {
    // Order decides: the device's folder before the installation's, and within a folder the .so
    // before the .dll.
    std::vector<std::string> folders;
    if (!deviceFolder.empty()) folders.push_back(StoreSlash(deviceFolder) + "Tavrin/");
    if (!programFolder.empty()) folders.push_back(StoreSlash(programFolder) + "Modules/Tavrin/");
    for (const std::string& folder : folders)
        for (const char* name : {"Wardlock.so", "Wardlock.dll"})
            if (winsys::FileExists(folder + name)) return folder + name;
    return {};
}

TTavrinGuardLookup MakeTavrinGuardLookup(const std::string& library) {
    // A function pointer from this lookup is valid only while some copy of the lookup lives, since
    // the last one frees the module.
    auto lib = std::make_shared<TTavrinStoreLibrary>(library);
    return [lib](const char* name) { return lib->Export(name); };
}

void InstallTavrinStore(TDeployEnv& env, const std::string& library) {
    auto lib = std::make_shared<TTavrinStoreLibrary>(library);
    // A hook that is already set is kept, so a caller can put its own in place first.
    if (!env.tavrinExistApp) {
        env.tavrinExistApp = [lib](const std::string& appId, std::string& reply) {
            // Cleared before the lookup, so a missing library leaves no old answer behind.
            reply.clear();
            auto fn = reinterpret_cast<portal::tavrin::Fn3>(lib->Export("TavrinExistApp"));
            if (!fn) return 0;
            std::vector<char> buffer(kAppPackageBufferBytes, '\0');
            // The export takes writable pointers, hence local copies.
            std::string id = appId, none;
            const int result = fn(id.data(), none.data(), buffer.data());
            reply = StoreReply(buffer);
            return result;
        };
    }
    if (!env.tavrinAddApp) {
        env.tavrinAddApp = [lib](const std::string& params) {
            auto fn = reinterpret_cast<portal::tavrin::Fn4>(lib->Export("TavrinAddApp"));
            // Parameters must be shorter than the buffer so that a terminating zero remains.
            if (!fn || params.size() >= kAppPackageBufferBytes) return -1;
            std::vector<char> buffer(kAppPackageBufferBytes, '\0');
            std::copy(params.begin(), params.end(), buffer.begin());
            const int result = fn(nullptr, nullptr, nullptr, buffer.data());
            // The same buffer carries the request in and the failure text out.
            if (result != 0) winsys::LogLine(winsys::LogLevel::Warn, "TavrinAddApp: " + StoreReply(buffer));
            return result;
        };
    }
}

}  // namespace harrowport::deploy
