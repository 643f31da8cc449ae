// The portable tax device's guard library (Wardlock, or the shared device API
// library Oxbane) and its device-information library (Brindle) as the module
// library binds them by name: the export names with their argument counts,
// and the buffer sizes both sides rely on. Every argument is a pointer-sized
// value (text, buffer or callback); a buffer's reply is a zero-terminated
// parameter string that never exceeds the size given here.
#pragma once
#include <array>
#include <cstddef>

namespace portal::tavrin {

// Replies written into caller buffers stay within these sizes.
inline constexpr size_t kVersionBufferBytes = 255;
inline constexpr size_t kParamBufferBytes = 10240;
inline constexpr size_t kTaxpayerListBufferBytes = 20480;
inline constexpr size_t kSnBufferBytes = 10240;
// The package store's exchange buffer: TavrinExistApp(AppId, "", buffer)
// answers 1 and "AppPath", "AppVersion", "MD5" into it when the device holds
// the package (0 when not); TavrinAddApp(0, 0, 0, buffer) takes "AppId",
// "AppVersion", "AppPath" from it and answers 0 when stored.
inline constexpr size_t kAppPackageBufferBytes = 1048576;

// The value the portable device's installation writes under EXECDEVICETYPE
// of the static configuration: the maker's own device.
inline constexpr char kDeviceTypeMarker[] = "TAVRINUSBKEY";

using Fn0 = int (*)();
using Fn1 = int (*)(void*);
using Fn2 = int (*)(void*, void*);
using Fn3 = int (*)(void*, void*, void*);
using Fn4 = int (*)(void*, void*, void*, void*);
using Fn5 = int (*)(void*, void*, void*, void*, void*);

struct ExportSpec {
    const char* name;
    int arity;
};

// The guard library's 45 exports, in the order the interface binds them.
inline constexpr std::array<ExportSpec, 45> kGuardExports = {{
    {"TavrinSetAppRun", 1},
    {"TavrinAppsInfo", 1},
    {"TavrinAppsDBList", 1},
    {"TavrinAppInitToLocal", 3},
    {"TavrinAppRuning", 3},
    {"TavrinAppReset", 3},
    {"TavrinAppDataBack", 2},
    {"TavrinAppDataRecover", 2},
    {"TavrinPullOut", 2},
    {"TavrinAppCABack", 2},
    {"TavrinAppCARecover", 3},
    {"TavrinAppWireless", 1},
    {"TavrinAppWIFI", 1},
    {"TavrinControlShow", 3},
    {"TavrinControlShowNew", 1},
    {"TavrinSpecBaseSynLoaclMirror", 2},
    {"TavrinNeedBaseSync", 1},
    {"TavrinSTARZipUpdate", 1},
    {"TavrinRunBsSoft", 1},
    {"TavrinUDiskMonit", 3},
    {"GetTavrin5Sign", 0},
    {"GetTavrinVersion", 1},
    {"GetTavrinUserDataPath", 2},
    {"GetTavrinLocalAppPath", 2},
    {"GetTavrinLocalMirrorPath", 1},
    {"ChangTavrinCompanyInfo", 1},
    {"GetTavrinCBSDevice", 1},
    {"GetTavrinSerialNumber", 1},
    {"TavrinSyncLocalDataToPub", 2},
    {"TavrinAddLocalDBFileIndex", 1},
    {"TavrinDataBaseRunMode", 1},
    {"TavrinRunRepairTool", 1},
    {"TavrinRemovableDisk", 1},
    {"TavrinIsInsert", 0},
    {"TavrinStartup", 0},
    {"TavrinInsertUpdateEvent", 0},
    {"TavrinExistUpdate", 0},
    {"TavrinExistApp", 3},
    {"TavrinAddApp", 4},
    {"TavrinInstallApp", 5},
    {"TavrinAppMirrorPath", 1},
    {"TavrinAddTaxpayer", 1},
    {"TavrinDelTaxpayer", 1},
    {"TavrinGetTaxpayer", 1},
    {"TavrinModifyTaxpayer", 1},
}};

// Brindle: GetTavrinSN(buffer of kSnBufferBytes) -> 0 and a JSON object
// whose "info" array's first element carries "pid" and "sn".
using GetTavrinSNFn = int (*)(char* buffer);

// Pipistrel, the device's unique-disk library (Tavrin/ of the device): a
// session over a zero-filled context of kPlovaContextBytes. Plova_Init(text,
// context) answers 0 when the device can be opened; Plova_SelectDevice(index,
// context); Plova_FileIsExist(name, &flag, context) sets flag 1 when the
// device's file exists; Plova_ReadFile(name, target file, context) copies it;
// Plova_Free(context) ends the session. 0 is success.
inline constexpr size_t kPlovaContextBytes = 1024;
using PlovaInitFn = int (*)(const char* text, void* context);
using PlovaSelectDeviceFn = int (*)(int index, void* context);
using PlovaFileIsExistFn = int (*)(const char* name, int* flag, void* context);
using PlovaReadFileFn = int (*)(const char* name, const char* target, void* context);
using PlovaFreeFn = int (*)(void* context);

}  // namespace portal::tavrin
