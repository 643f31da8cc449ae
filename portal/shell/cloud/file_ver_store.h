// The cloud interfaces' version store: a TFileVerMgnt behind the
// CloudVersionStore the shell's registry makes per company and
// sub-application (installed with SetCloudVersionStoreFactory).
#pragma once
#include <memory>

#include "portal/shell/cloud/cloud_service.h"

namespace cloud {

class TFileVerMgnt;

std::unique_ptr<CloudVersionStore> MakeFileVerStore();
// The backup file version store behind a store MakeFileVerStore made (its
// run's error texts, time costs and versions); nullptr for another kind.
TFileVerMgnt* FileVerMgntOf(CloudVersionStore& store);

}  // namespace cloud
