// The start block of a view module: when the library loads it logs
// "加载模块：<file> 基址：<base address in hexadecimal>". The module places
// VIEWFW_MODULE_START_BLOCK() once in one of its units, after any static
// object whose destructor still calls the service library: the log makes
// the module's service-library locator at that point, and statics go in the
// reverse order they were made.
#pragma once
#include <string>

namespace viewfw {

// The line for the module that holds the address ("" when it is not known).
std::string ModuleLoadedText(const void* addressInModule);
// Logs it.
void LogModuleLoaded(const void* addressInModule);

}  // namespace viewfw

#define VIEWFW_MODULE_START_BLOCK()                                                    \
    namespace {                                                                        \
    struct TViewModuleStart {                                                          \
        TViewModuleStart() { ::viewfw::LogModuleLoaded(reinterpret_cast<const void*>(this)); } \
    } gViewModuleStart;                                                                \
    }
