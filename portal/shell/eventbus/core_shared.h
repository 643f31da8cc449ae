// The core library host: the blocks through which the modules of one process
// share records by index ("_CorvaneApplicationShared." + process id) and the
// host's fast routines ("_CorvaneFastCodeShared." + process id), and the
// loading of the core library that registers its application object there.
// The blocks are an in-process registry that modules find by name through
// the program's export "CorvaneOpenSharedBlock".
#pragma once
#include <cstdint>
#include <string>

#include "contracts/export.h"

namespace harrowport {

constexpr int kModuleSharedInitialPlaces = 10;
constexpr int kModuleSharedMaxIndex = 1024;
constexpr int kMemoryManagerSharedIndex = 0;
constexpr int kCoreSharedIndex = 2;
constexpr int kFastCodeRoutineCount = 15;

// The table a module reads from the application block.
struct TModuleSharedTable {
    // The record at the index; null below 0 or beyond the list.
    void* (*GetModuleShared)(int32_t index);
    // Ignored below 0 or at 1,024 and above; the list grows as needed.
    void (*SetModuleShared)(int32_t index, void* record);
};

// Record 0: the host's memory manager.
struct TMemoryManagerShared {
    void* (*GetMem)(size_t size);
    void (*FreeMem)(void* block);
    void* (*ReallocMem)(void* block, size_t size);
    int32_t Reserved;
};

// Record 2: what the core library needs while it loads, and where it leaves
// its application object and its finalization callback.
struct TModuleShared {
    void* Reserved0;
    int32_t Reserved1;
    uint64_t ThreadId;            // thread that loads the core library
    const char* InstallFolder;    // UTF-8, zero-terminated, owned by the host
    void* CoreApplication;        // set by the core library while it loads
    int32_t Reserved2;
    void (*Finalize)();           // set by the core library; may stay null
};

// "_CorvaneApplicationShared." / "_CorvaneFastCodeShared." + the process id
// as 8 upper-case hexadecimal digits.
std::string ApplicationSharedName(int processId);
std::string FastCodeSharedName(int processId);

// Module start: opens or creates both blocks of this process and publishes
// the fast routine table. Module end (the program's end, after
// FinalizeCoreLibrary) releases them.
void InitializeSharedBlocks();
void FinalizeSharedBlocks();
// The application block's slot (the address of the record table); null when
// it does not exist and create is false.
void** OpenApplicationShared(bool create);

// Loads the core library: the folder (macro expanded; made absolute against
// the program's folder) and the file (made absolute against the folder). The
// library must store its application object into record 2 while it loads.
// Throws std::runtime_error "file not found:<file>" for a missing file, the
// loader's error for a library that cannot load, and a message when the
// library registered no application object.
void InitializeCoreLibrary(const std::string& folder, const std::string& file);
// The same records, with the shell's own in-process core (LoadCore) as the
// application object, for an installation that ships no core library.
void InitializeOwnCore(const std::string& folder);
// Releases everything in reverse order, logging to the framework debug log;
// never throws. The program runs it at its end, before its exit routine.
void FinalizeCoreLibrary();
// The application object the core registered; null before initialization.
// A seam only tests need.
void* CoreApplicationIntf();
// Has the core's configuration object load the file (relative to the core's
// folder). The shell's own core reads it (TCoreConfiguration::LoadFromFile
// throws for a file that is not well-formed); a core library, whose
// interfaces the shell does not know, loads its configuration itself.
void LoadCoreConfiguration(const std::string& fileName);

}  // namespace harrowport

// The slot of the named block of this process, created when create is not 0;
// null when it does not exist and create is 0.
CORVANE_EXPORT void** CorvaneOpenSharedBlock(const char* name, int create);
using CorvaneOpenSharedBlockFn = void** (*)(const char* name, int create);
