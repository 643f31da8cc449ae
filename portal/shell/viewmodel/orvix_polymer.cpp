// Binding and calling the module library's view-model exports. A failure
// inside an export (a module built before it caught its own) gives the same
// answer as an unbound export, never an exception in the shell.
#include "portal/shell/viewmodel/orvix_polymer.h"

#include <cstring>
#include <exception>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/partner_apps.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace harrowport {
namespace {

constexpr const char* kPolymerModuleCode = "01021";

// The longest prefix of at most maxBytes that ends on a UTF-8 character.
size_t Utf8Prefix(const std::string& s, size_t maxBytes) {
    if (s.size() <= maxBytes) return s.size();
    size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

template <class Intf, class Call>
svc::Ref<Intf> CallGetter(bool bound, const char* method, Call call) {
    if (!bound) return {};
    Intf* out = nullptr;
    try {
        call(&out);
    } catch (const std::exception& e) {
        winsys::LogFailure("TOrvixPolymer", method, e.what());
        return {};
    } catch (...) {
        winsys::LogFailure("TOrvixPolymer", method, "unknown error");
        return {};
    }
    return svc::Ref<Intf>::Attach(out);
}

}  // namespace

TOrvixPolymer::TOrvixPolymer(const std::string& moduleFile, const std::string& folder) {
    std::string error;
    winsys::ModuleHandle h = winsys::LoadModule(moduleFile, &error, folder);
    if (!h) {
        bindError_ = error.empty() ? "模块库[" + moduleFile + "]未能加载" : error;
        return;
    }
    std::string missing;
    auto bind = [&](auto& slot, const char* name) {
        using Fn = std::remove_reference_t<decltype(slot)>;
        slot = winsys::GetExportAs<Fn>(h, name);
        if (!slot) missing += missing.empty() ? name : std::string(",") + name;
    };
    bind(exports_.initVelquartParams, portal::kInitVelquartParams);
    bind(exports_.getVelquartChildViews, portal::kGetVelquartChildViews);
    bind(exports_.getVelquartNavbarView, portal::kGetVelquartNavbarView);
    bind(exports_.getOtherTaxView, portal::kGetOtherTaxView);
    bind(exports_.getVelquartMenuBarView, portal::kGetVelquartMenuBarView);
    bind(exports_.getVelquartMenusView, portal::kGetVelquartMenusView);
    bind(exports_.getSysProcess, portal::kGetSysProcess);
    if (!missing.empty()) bindError_ = "模块库[" + moduleFile + "]未提供导出函数：" + missing;
}

TOrvixPolymer::TOrvixPolymer(PolymerExports exports) : exports_(exports) {}

int TOrvixPolymer::InitVelquartParams(const std::string& params) {
    if (!exports_.initVelquartParams) return -1;
    char* buffer = nullptr;
    if (!portal::PlovaGetMem(buffer, kParamsBufferSize) || !buffer) return -1;
    std::memcpy(buffer, params.data(), Utf8Prefix(params, kParamsBufferSize - 1));
    int result = -1;
    try {
        result = exports_.initVelquartParams(&buffer);
    } catch (const std::exception& e) {
        winsys::LogFailure("TOrvixPolymer", "InitVelquartParams", e.what());
    } catch (...) {
        winsys::LogFailure("TOrvixPolymer", "InitVelquartParams", "unknown error");
    }
    portal::PlovaFreeMem(buffer);
    return result;
}

svc::Ref<portal::IChildViews> TOrvixPolymer::GetVelquartChildViews(const std::string& fileName) {
    auto fn = exports_.getVelquartChildViews;
    return CallGetter<portal::IChildViews>(fn != nullptr, "GetVelquartChildViews",
                                           [&](portal::IChildViews** out) { fn(out, fileName.c_str()); });
}

svc::Ref<portal::INavigatorViewModel> TOrvixPolymer::GetVelquartNavbarView(const std::string& fileName) {
    auto fn = exports_.getVelquartNavbarView;
    return CallGetter<portal::INavigatorViewModel>(fn != nullptr, "GetVelquartNavbarView",
                                                   [&](portal::INavigatorViewModel** out) { fn(out, fileName.c_str()); });
}

svc::Ref<portal::INavigatorViewModel> TOrvixPolymer::GetOtherTaxView(const std::string& fileName) {
    auto fn = exports_.getOtherTaxView;
    return CallGetter<portal::INavigatorViewModel>(fn != nullptr, "GetOtherTaxView",
                                                   [&](portal::INavigatorViewModel** out) { fn(out, fileName.c_str()); });
}

svc::Ref<portal::IMenuBarViewModel> TOrvixPolymer::GetVelquartMenuBarView(const std::string& fileName) {
    auto fn = exports_.getVelquartMenuBarView;
    return CallGetter<portal::IMenuBarViewModel>(fn != nullptr, "GetVelquartMenuBarView",
                                                 [&](portal::IMenuBarViewModel** out) { fn(out, fileName.c_str()); });
}

svc::Ref<portal::IMenusViewModel> TOrvixPolymer::GetVelquartMenusView(const std::string& folder,
                                                                       const std::string& channelId) {
    auto fn = exports_.getVelquartMenusView;
    return CallGetter<portal::IMenusViewModel>(
        fn != nullptr, "GetVelquartMenusView",
        [&](portal::IMenusViewModel** out) { fn(out, folder.c_str(), channelId.c_str()); });
}

svc::Ref<portal::ISysProcess> TOrvixPolymer::GetSysProcess(const std::string& fileName) {
    auto fn = exports_.getSysProcess;
    return CallGetter<portal::ISysProcess>(fn != nullptr, "GetSysProcess", [&](portal::ISysProcess** out) {
        fn(out, fileName.empty() ? nullptr : fileName.c_str());
    });
}

std::string PolymerModuleFile() {
    if (const basalt::SubAppInfo* app = basalt::GetpSubAppInfo(basalt::GetFrameAppCode())) {
        for (const auto& m : app->modules)
            if (m.moduleCode == kPolymerModuleCode && !m.fileName.empty()) return m.fileName;
    }
    return winsys::InstallRoot() + "Modules/Keelhub.dll";
}

TOrvixPolymer& GetPolymer() {
    static TOrvixPolymer polymer(PolymerModuleFile(), winsys::InstallRoot() + "Modules");
    return polymer;
}

}  // namespace harrowport
