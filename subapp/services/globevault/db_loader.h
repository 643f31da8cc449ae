// Loading of the database service library Dormath, once per process.
#pragma once
#include <string>

#include "platform/dormath/dormath.h"

namespace globevault {

// A new database service from "<appFolder>Dormath.dll" (Dormath.so here);
// empty when the library or its export "NewDBService" is missing, with the
// reason in *error.
dormath::Ref<dormath::IDBService> LoadDBService(const std::string& appFolder, std::string* error);

}  // namespace globevault
