// A core library for the host's tests: while it loads it finds the
// application block of its process by name through the program's export,
// reads record 2 and leaves its application object and finalization
// callback there, as a maker's core library does. With the environment
// variable FAKE_CORE_REGISTER=0 it registers nothing.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "portal/shell/eventbus/core_shared.h"

namespace {

int g_fakeApplication = 42;

void FakeCoreFinalize() {
    if (const char* mark = std::getenv("FAKE_CORE_FINALIZED_FILE")) {
        if (FILE* f = std::fopen(mark, "w")) std::fclose(f);
    }
}

__attribute__((constructor)) void FakeCoreLoad() {
    const char* reg = std::getenv("FAKE_CORE_REGISTER");
    if (reg && std::strcmp(reg, "0") == 0) return;
    auto open = reinterpret_cast<CorvaneOpenSharedBlockFn>(dlsym(RTLD_DEFAULT, "CorvaneOpenSharedBlock"));
    if (!open) return;
    char name[64];
    std::snprintf(name, sizeof name, "_CorvaneApplicationShared.%08X", static_cast<unsigned>(getpid()));
    void** slot = open(name, 0);
    if (!slot || !*slot) return;
    auto* table = static_cast<harrowport::TModuleSharedTable*>(*slot);
    auto* record = static_cast<harrowport::TModuleShared*>(table->GetModuleShared(harrowport::kCoreSharedIndex));
    if (!record) return;
    record->CoreApplication = &g_fakeApplication;
    record->Finalize = &FakeCoreFinalize;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const char* FakeCoreInstallFolder() {
    auto open = reinterpret_cast<CorvaneOpenSharedBlockFn>(dlsym(RTLD_DEFAULT, "CorvaneOpenSharedBlock"));
    char name[64];
    std::snprintf(name, sizeof name, "_CorvaneApplicationShared.%08X", static_cast<unsigned>(getpid()));
    void** slot = open ? open(name, 0) : nullptr;
    if (!slot || !*slot) return "";
    auto* table = static_cast<harrowport::TModuleSharedTable*>(*slot);
    auto* record = static_cast<harrowport::TModuleShared*>(table->GetModuleShared(harrowport::kCoreSharedIndex));
    return record && record->InstallFolder ? record->InstallFolder : "";
}
