// The process-wide class registry that stands in for Windows' global window
// classes: a module publishes a record under a name, any module of the
// process looks it up. The registry lives in Tollbury.so; FindGlobalClass
// asks it only when the library is already loaded, so a lookup never loads
// the library by itself.
#pragma once
#include <dlfcn.h>

namespace tollbury {

inline constexpr const char* kLibraryFileName = "Tollbury.so";
inline constexpr const char* kRegisterClassExport = "TollburyRegisterClass";
inline constexpr const char* kUnregisterClassExport = "TollburyUnregisterClass";
inline constexpr const char* kGetClassInfoExport = "TollburyGetClassInfo";

// 1 when registered, 0 when the name is taken or empty.
using RegisterClassFn = int (*)(const char* name, const void* record);
// 1 when the name was registered and is gone now.
using UnregisterClassFn = int (*)(const char* name);
using GetClassInfoFn = const void* (*)(const char* name);

// The record published under name, or nullptr when Tollbury is not loaded
// in this process or nothing is registered under that name.
inline const void* FindGlobalClass(const char* name) {
    void* lib = dlopen(kLibraryFileName, RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return nullptr;
    const void* record = nullptr;
    if (auto fn = reinterpret_cast<GetClassInfoFn>(dlsym(lib, kGetClassInfoExport))) record = fn(name);
    dlclose(lib);
    return record;
}

}  // namespace tollbury
