// The exports of Tallyforge.so: the five service-module protocol routines
// through which the service library starts and stops the module, and the
// load line written when the library is loaded.
#include <cstdint>
#include <cstdio>

#include "platform/winsys/paths.h"
#include "subapp/services/svcbase/protocol_exports.h"
#include "subapp/services/svcbase/service_module.h"

SVCBASE_PROTOCOL_EXPORTS()

namespace {
// The load line: the module's file and its base address.
struct TallyforgeLoadLine {
    TallyforgeLoadLine() {
        const void* self = reinterpret_cast<const void*>(&ServicesInit_50F165E61988);
        char base[32];
        std::snprintf(base, sizeof base, "%02llX",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(self)));
        svcbase::LogMessage("加载模块：" + winsys::ModuleFileName(self) + " 基址：" + base);
    }
} gTallyforgeLoadLine;
}  // namespace
