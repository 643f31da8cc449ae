// Loading and releasing of a bound library.
#include "portal/modules/security/base_dll.h"

#include "platform/winsys/log.h"

namespace keelhub {

TBaseDll::TBaseDll(std::string fileName) : fileName_(std::move(fileName)) {}

TBaseDll::~TBaseDll() {
    if (handle_) {
        winsys::FreeModule(handle_);
        handle_ = nullptr;
    }
}

void TBaseDll::Load() {
    if (handle_ || winsys::FindModuleFile(fileName_).empty()) return;
    std::string error;
    handle_ = winsys::LoadModule(fileName_, &error);
    if (!handle_) winsys::LogFailure("TBaseDll", "Load", error);
    Bind(handle_);
}

}  // namespace keelhub
