// The core library host: shared blocks, shared records and the core library.
#include "portal/shell/eventbus/core_shared.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "portal/shell/eventbus/core_host.h"
#include "portal/shell/eventbus/core_paths.h"
#include "portal/shell/eventbus/framework_debug_log.h"

namespace harrowport {
namespace {

// Named blocks of this process: each holds one address, as the 4-byte
// mappings held one.
std::mutex g_blockMutex;
std::map<std::string, void*>& SharedBlocks() {
    static auto* blocks = new std::map<std::string, void*>;
    return *blocks;
}

std::mutex g_recordMutex;
std::vector<void*>* g_recordList = nullptr;

void* CoreGetModuleShared(int32_t index) {
    std::lock_guard<std::mutex> lk(g_recordMutex);
    if (!g_recordList || index < 0 || static_cast<size_t>(index) >= g_recordList->size()) return nullptr;
    return (*g_recordList)[static_cast<size_t>(index)];
}

void CoreSetModuleShared(int32_t index, void* record) {
    std::lock_guard<std::mutex> lk(g_recordMutex);
    if (index < 0 || index >= kModuleSharedMaxIndex) return;
    if (!g_recordList) g_recordList = new std::vector<void*>(kModuleSharedInitialPlaces, nullptr);
    if (static_cast<size_t>(index) >= g_recordList->size()) g_recordList->resize(static_cast<size_t>(index) + 1);
    (*g_recordList)[static_cast<size_t>(index)] = record;
}

void* HostGetMem(size_t size) { return std::malloc(size); }
void HostFreeMem(void* block) { std::free(block); }
void* HostReallocMem(void* block, size_t size) { return std::realloc(block, size); }

int CharUpper(int c) { return std::toupper(c); }
int CharLower(int c) { return std::tolower(c); }

struct CoreHostState {
    void** appSlot = nullptr;
    void** fastSlot = nullptr;
    TModuleSharedTable* table = nullptr;
    void** fastTable = nullptr;
    TMemoryManagerShared* memoryRecord = nullptr;
    TModuleShared* coreRecord = nullptr;
    std::string installFolder;
    winsys::ModuleHandle coreLibrary = nullptr;
    void* coreApplication = nullptr;
    bool ownCore = false;
};
CoreHostState g_coreHost;

std::string HexPid(int processId) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(processId));
    return buf;
}

// Steps shared by both ways of starting the core: the folder made absolute,
// the record table published, records 0 and 2 stored.
std::string PrepareCoreRecords(const std::string& folderIn) {
    std::string folder = folderIn;
    if (!folder.empty() && folder[0] == '%') ExpandPathMacro(folder);
    if (!winsys::DirectoryExists(folder) || !IsAbsolutePath(folder))
        folder = CombinePath(winsys::ExeDir(), folder);
    if (!g_coreHost.appSlot) g_coreHost.appSlot = OpenApplicationShared(true);
    if (!g_coreHost.table) {
        g_coreHost.table = new TModuleSharedTable{&CoreGetModuleShared, &CoreSetModuleShared};
        *g_coreHost.appSlot = g_coreHost.table;
    }
    {
        std::lock_guard<std::mutex> lk(g_recordMutex);
        if (!g_recordList) g_recordList = new std::vector<void*>;
        g_recordList->assign(kModuleSharedInitialPlaces, nullptr);
    }
    delete g_coreHost.memoryRecord;
    g_coreHost.memoryRecord = new TMemoryManagerShared{&HostGetMem, &HostFreeMem, &HostReallocMem, 0};
    CoreSetModuleShared(kMemoryManagerSharedIndex, g_coreHost.memoryRecord);
    g_coreHost.installFolder = folder;
    delete g_coreHost.coreRecord;
    g_coreHost.coreRecord = new TModuleShared{};
    g_coreHost.coreRecord->ThreadId = std::hash<std::thread::id>{}(std::this_thread::get_id());
    g_coreHost.coreRecord->InstallFolder = g_coreHost.installFolder.c_str();
    CoreSetModuleShared(kCoreSharedIndex, g_coreHost.coreRecord);
    return folder;
}

}  // namespace

std::string ApplicationSharedName(int processId) { return "_CorvaneApplicationShared." + HexPid(processId); }
std::string FastCodeSharedName(int processId) { return "_CorvaneFastCodeShared." + HexPid(processId); }

void** OpenApplicationShared(bool create) {
    return CorvaneOpenSharedBlock(ApplicationSharedName(winsys::CurrentProcessId()).c_str(), create ? 1 : 0);
}

void InitializeSharedBlocks() {
    if (!g_coreHost.appSlot) g_coreHost.appSlot = OpenApplicationShared(true);
    if (g_coreHost.fastSlot) return;
    g_coreHost.fastSlot = CorvaneOpenSharedBlock(FastCodeSharedName(winsys::CurrentProcessId()).c_str(), 1);
    // The move routine first, then the string routines of this system.
    g_coreHost.fastTable = new void* [kFastCodeRoutineCount] {
        reinterpret_cast<void*>(&std::memmove), reinterpret_cast<void*>(&std::memcmp),
            reinterpret_cast<void*>(&std::strcmp), reinterpret_cast<void*>(&std::strncmp),
            reinterpret_cast<void*>(&std::strlen), reinterpret_cast<void*>(&std::strcpy),
            reinterpret_cast<void*>(&std::strncpy), reinterpret_cast<void*>(&std::memcpy),
            reinterpret_cast<void*>(&CharUpper), reinterpret_cast<void*>(&CharLower),
            reinterpret_cast<void*>(static_cast<const char* (*)(const char*, const char*)>(&std::strstr)), reinterpret_cast<void*>(static_cast<const char* (*)(const char*, int)>(&std::strchr)),
            reinterpret_cast<void*>(static_cast<const char* (*)(const char*, int)>(&std::strrchr)),
            reinterpret_cast<void*>(&std::memset), reinterpret_cast<void*>(static_cast<const void* (*)(const void*, int, size_t)>(&std::memchr))
    };
    *g_coreHost.fastSlot = g_coreHost.fastTable;
}

void FinalizeSharedBlocks() {
    FrameworkDebugLog("Dispose(MemoryManagerShared) begin.");
    std::lock_guard<std::mutex> lk(g_blockMutex);
    SharedBlocks().erase(ApplicationSharedName(winsys::CurrentProcessId()));
    SharedBlocks().erase(FastCodeSharedName(winsys::CurrentProcessId()));
    delete g_coreHost.table;
    delete[] g_coreHost.fastTable;
    g_coreHost.table = nullptr;
    g_coreHost.fastTable = nullptr;
    g_coreHost.appSlot = nullptr;
    g_coreHost.fastSlot = nullptr;
    std::lock_guard<std::mutex> rk(g_recordMutex);
    delete g_recordList;
    g_recordList = nullptr;
}

void InitializeCoreLibrary(const std::string& folderIn, const std::string& fileIn) {
    std::string folder = PrepareCoreRecords(folderIn);
    std::string file = fileIn;
    if (!winsys::FileExists(file) || !IsAbsolutePath(file)) file = CombinePath(folder, file);
    if (file.empty() || !winsys::FileExists(file)) throw std::runtime_error("file not found:" + file);
    std::string error;
    winsys::ModuleHandle lib = winsys::LoadModule(winsys::ToNativePath(file), &error);
    if (!lib) throw std::runtime_error(error.empty() ? "load failed:" + file : error);
    g_coreHost.coreLibrary = lib;
    if (!g_coreHost.coreRecord->CoreApplication)
        throw std::runtime_error("core library registered no application object:" + file);
    g_coreHost.coreApplication = g_coreHost.coreRecord->CoreApplication;
    g_coreHost.ownCore = false;
}

void InitializeOwnCore(const std::string& folderIn) {
    const std::string folder = PrepareCoreRecords(folderIn);
    LoadCore();
    CoreApplication()->Configuration().SetFolder(folder);
    g_coreHost.coreRecord->CoreApplication = CoreApplication();
    g_coreHost.coreApplication = CoreApplication();
    g_coreHost.ownCore = true;
}

void FinalizeCoreLibrary() {
    FrameworkDebugLog("Corvane_Application_HostInitializer.Finalize begin");
    try {
        g_coreHost.coreApplication = nullptr;
        if (g_coreHost.ownCore) UnloadCore();
        g_coreHost.ownCore = false;
        FrameworkDebugLog("Free interface end.");
    } catch (const std::exception& e) {
        FrameworkDebugLog(std::string("异常错误：") + e.what());
    }
    try {
        if (g_coreHost.coreRecord) {
            g_coreHost.coreRecord->CoreApplication = nullptr;
            if (g_coreHost.coreRecord->Finalize) {
                FrameworkDebugLog("CoreShared.Finalize begin;");
                g_coreHost.coreRecord->Finalize();
                FrameworkDebugLog("CoreShared.Finalize end;");
            }
        }
    } catch (const std::exception& e) {
        FrameworkDebugLog(std::string("异常错误：") + e.what());
    }
    try {
        if (g_coreHost.coreLibrary) {
            FrameworkDebugLog("FreeLibrary(CoreLibHandle, 0);");
            winsys::FreeModule(g_coreHost.coreLibrary);
            FrameworkDebugLog("FreeLibrary end.");
            g_coreHost.coreLibrary = nullptr;
        }
    } catch (const std::exception& e) {
        FrameworkDebugLog(std::string("异常错误：") + e.what());
    }
    FrameworkDebugLog("Dispose(MemoryManagerShared) begin.");
    CoreSetModuleShared(kMemoryManagerSharedIndex, nullptr);
    delete g_coreHost.memoryRecord;
    g_coreHost.memoryRecord = nullptr;
    FrameworkDebugLog("Dispose(CoreShared) begin.");
    CoreSetModuleShared(kCoreSharedIndex, nullptr);
    delete g_coreHost.coreRecord;
    g_coreHost.coreRecord = nullptr;
    {
        std::lock_guard<std::mutex> lk(g_recordMutex);
        if (g_recordList) g_recordList->clear();
    }
    FrameworkDebugLog("Corvane_Application_HostInitializer.Finalize end");
}

void* CoreApplicationIntf() { return g_coreHost.coreApplication; }

void LoadCoreConfiguration(const std::string& fileName) {
    if (g_coreHost.ownCore && CoreApplication()) CoreApplication()->Configuration().LoadFromFile(fileName);
}

}  // namespace harrowport

CORVANE_EXPORT void** CorvaneOpenSharedBlock(const char* name, int create) {
    using namespace harrowport;
    if (!name || !*name) return nullptr;
    std::lock_guard<std::mutex> lk(g_blockMutex);
    auto& blocks = SharedBlocks();
    auto it = blocks.find(name);
    if (it == blocks.end()) {
        if (!create) return nullptr;
        it = blocks.emplace(name, nullptr).first;
    }
    return &it->second;
}
