// The service-module protocol: the five exports that every service module
// carries and the service library calls, in this order: SetAppHandle,
// SetServiceFactory, ServicesInit, (GetServiceClass …), ServicesFinal.
// And the two exports of the service library that its loader binds, with the
// name of the process-wide class that publishes them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace svc {
class ClassRef;
class IServiceFactory;
}

namespace svc::protocol {

inline constexpr const char* kGetServiceClass = "GetServiceClass_50F165E61988";
inline constexpr const char* kServicesInit = "ServicesInit_50F165E61988";
inline constexpr const char* kServicesFinal = "ServicesFinal_50F165E61988";
inline constexpr const char* kSetAppHandle = "SetAppHandle_50F165E61988";
inline constexpr const char* kSetServiceFactory = "SetServiceFactory_50F165E61988";

// Looks a service name (GUID text) up in the shared class list. The error
// text goes into errorBuf (zero-terminated, never past bufSize, never cut in
// the middle of a character); nullptr result on failure.
using GetServiceClassFn = const ClassRef* (*)(const char* name, char* errorBuf, size_t bufSize);
// Start text: key=value pairs separated by ";" (SERVICEDLL=<library path>).
using ServicesInitFn = void (*)(const char* startText);
using ServicesFinalFn = void (*)();
using SetAppHandleFn = void (*)(intptr_t appHandle);
using SetServiceFactoryFn = void (*)(intptr_t factory);

// Exports of the service library itself.
inline constexpr const char* kServiceFactory = "ServiceFactory";
inline constexpr const char* kFreeServiceFactory = "FreeServiceFactory";
// Receives the factory with one reference for the caller.
using ServiceFactoryFn = void (*)(IServiceFactory** out);
using FreeServiceFactoryFn = void (*)();

// The record that the process-wide class carries: the two routines above.
struct FactoryRecord {
    ServiceFactoryFn serviceFactory = nullptr;
    FreeServiceFactoryFn freeServiceFactory = nullptr;
};

// Name of the process-wide class through which every module finds the
// service library's factory.
inline constexpr const char* kTollburyClassName = "_com.corvane.servcie.tollburyclass";

}  // namespace svc::protocol
