// The five service-module protocol exports, for a module's exports file:
// put SVCBASE_PROTOCOL_EXPORTS() there once. The unit's state is finalised
// with the module's static objects when it unloads.
#pragma once
#include <cstddef>
#include <cstdint>

#include "contracts/export.h"
#include "subapp/services/svcbase/service_module.h"

#define SVCBASE_PROTOCOL_EXPORTS()                                                                   \
    CORVANE_EXPORT const svc::ClassRef* GetServiceClass_50F165E61988(const char* name, char* errorBuf, \
                                                                     size_t bufSize) {                \
        return svcbase::ProtocolGetServiceClass(name, errorBuf, bufSize);                             \
    }                                                                                                 \
    CORVANE_EXPORT void ServicesInit_50F165E61988(const char* startText) {                            \
        svcbase::ProtocolServicesInit(startText);                                                     \
    }                                                                                                 \
    CORVANE_EXPORT void ServicesFinal_50F165E61988() { svcbase::ProtocolServicesFinal(); }            \
    CORVANE_EXPORT void SetAppHandle_50F165E61988(intptr_t appHandle) {                               \
        svcbase::ProtocolSetAppHandle(appHandle);                                                     \
    }                                                                                                 \
    CORVANE_EXPORT void SetServiceFactory_50F165E61988(intptr_t factory) {                            \
        svcbase::ProtocolSetServiceFactory(factory);                                                  \
    }
