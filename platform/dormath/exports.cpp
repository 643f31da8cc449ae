// The exports of Dormath.so that the sub-application loads by name.
#include "platform/dormath/dormath.h"
#include "contracts/export.h"

// Hands out a new database service with one counted reference for the caller.
CORVANE_EXPORT void NewDBService(dormath::IDBService** service) {
    if (!service) return;
    *service = nullptr;
    try {
        *service = dormath::NewService().Detach();
    } catch (...) {
        *service = nullptr;
    }
}
