// The Dormath loader: an already loaded library is reused. The library stays
// loaded until the process ends, since connections made by it may live as
// long as their last holder.
#include "subapp/services/globevault/db_loader.h"

#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"

namespace globevault {
namespace {
winsys::ModuleHandle gLib = nullptr;
dormath::NewDBServiceFn gNew = nullptr;
}  // namespace

dormath::Ref<dormath::IDBService> LoadDBService(const std::string& appFolder, std::string* error) {
    if (!gNew) {
        std::string path = winsys::JoinPath(appFolder, "Dormath.dll");
        if (!gLib) gLib = winsys::LoadModule(path, error);
        if (!gLib) return {};
        gNew = winsys::GetExportAs<dormath::NewDBServiceFn>(gLib, "NewDBService");
        if (!gNew) {
            if (error) *error = "Dormath.dll: NewDBService";
            return {};
        }
    }
    dormath::IDBService* raw = nullptr;
    gNew(&raw);
    return dormath::Ref<dormath::IDBService>::Adopt(raw);
}

}  // namespace globevault
