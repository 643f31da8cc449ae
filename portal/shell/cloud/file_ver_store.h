// The cloud interfaces' version store: a TFileVerMgnt behind the
// CloudVersionStore the shell's registry makes per company and
// sub-application (installed with SetCloudVersionStoreFactory).
#pragma once
#include <memory>

#include "portal/shell/cloud/cloud_service.h"

namespace cloud {

std::unique_ptr<CloudVersionStore> MakeFileVerStore();

}  // namespace cloud
