// Loading Keelhub by file name and resolving its exports by name.
#include "subapp/views/rosterdeck/keelhub_binding.h"

#include <mutex>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"

namespace rosterdeck {
namespace {

std::mutex g_bindingLock;
// Freed by FreeCompanyMgrBinding, not by the module's statics at exit.
TKeelhubBinding* g_binding = nullptr;

}  // namespace

TKeelhubBinding::TKeelhubBinding(std::string libraryPath) : path_(std::move(libraryPath)) {
    if (path_.empty() || winsys::FindModuleFile(path_).empty()) return;
    std::string why;
    module_ = winsys::LoadModule(path_, &why);
    if (!module_) {
        svcbase::LogMessage("[TCompanyMgr.Create]" + why);
        return;
    }
    Bind();
}

TKeelhubBinding::~TKeelhubBinding() {
    Unbind();
    if (module_) winsys::FreeModule(module_);
    module_ = nullptr;
}

void TKeelhubBinding::Bind() {
    for (size_t i = 0; i < kExports.size(); ++i) procs_[i] = winsys::GetExport(module_, kExports[i]);
}

void TKeelhubBinding::Unbind() { procs_.fill(nullptr); }

void* TKeelhubBinding::Export(const std::string& name) const {
    for (size_t i = 0; i < kExports.size(); ++i)
        if (name == kExports[i]) return procs_[i];
    return nullptr;
}

svc::Ref<portal::ICACommonCheck> TKeelhubBinding::CACommonCheck() const {
    auto fn = reinterpret_cast<portal::CACommonCheckFn>(Export("CACommonCheck"));
    if (!fn) return {};
    portal::ICACommonCheck* check = nullptr;
    if (!fn(&check) || !check) return {};
    // The export hands over one counted reference.
    return svc::Ref<portal::ICACommonCheck>::Attach(check);
}

std::string KeelhubLibraryPath(const std::string& programFolder) {
    std::string modules = winsys::IncludeTrailingSlash(programFolder) + "Modules/";
    std::string keelhub = modules + "Keelhub.dll";
    if (!winsys::FindModuleFile(keelhub).empty()) return keelhub;
    return modules + "Fellwick.dll";
}

TKeelhubBinding& GetCompanyMgrBinding() {
    std::lock_guard l(g_bindingLock);
    if (!g_binding) g_binding = new TKeelhubBinding(KeelhubLibraryPath(winsys::ExeDir()));
    return *g_binding;
}

void FreeCompanyMgrBinding() {
    std::lock_guard l(g_bindingLock);
    delete g_binding;
    g_binding = nullptr;
}

svc::Ref<portal::ICACommonCheck> CACommonCheck() { return GetCompanyMgrBinding().CACommonCheck(); }

}  // namespace rosterdeck
