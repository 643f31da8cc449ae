// Stand-in of the device's unique-disk library: it lives in Tavrin/ of the
// device folder and answers for the files at the device's root. A device
// holding Tavrin/Plova.locked cannot be opened. With CORVANE_PLOVA_LOG set,
// every call is appended to that file (name and answer), for tests.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "contracts/export.h"
#include "contracts/portal/tavrin_device.h"
#include "platform/winsys/paths.h"

namespace {

constexpr char kPlovaTag[] = "plova-session";
constexpr size_t kPlovaSelectedAt = sizeof kPlovaTag;

int PlovaNote(const char* call, int answer) {
    if (const char* log = std::getenv("CORVANE_PLOVA_LOG"); log && *log) {
        std::ofstream out(log, std::ios::app);
        out << call << "=" << answer << "\n";
    }
    return answer;
}

// The device: the folder above the one this library was loaded from.
std::string PlovaDevice() {
    std::string own = winsys::ModuleDir(reinterpret_cast<const void*>(&PlovaDevice));
    while (!own.empty() && own.back() == '/') own.pop_back();
    size_t slash = own.rfind('/');
    return slash == std::string::npos ? std::string() : own.substr(0, slash + 1);
}

bool PlovaOpen(const void* context) {
    return context && std::memcmp(context, kPlovaTag, sizeof kPlovaTag) == 0;
}
bool PlovaSelected(const void* context) {
    return PlovaOpen(context) && static_cast<const char*>(context)[kPlovaSelectedAt] == 1;
}

// Only a plain file name of the device's root is answered for.
std::string PlovaFile(const char* name) {
    std::string n = corvane::ArgString(name);
    if (n.empty() || n.find_first_of("/\\") != std::string::npos || n == "." || n == "..") return {};
    return PlovaDevice() + n;
}

}  // namespace

CORVANE_EXPORT int Plova_Init(const char*, void* context) {
    if (!context) return PlovaNote("Plova_Init", -1);
    std::string dev = PlovaDevice();
    if (dev.empty() || winsys::FileExists(dev + "Tavrin/Plova.locked")) return PlovaNote("Plova_Init", 1);
    std::memcpy(context, kPlovaTag, sizeof kPlovaTag);
    return PlovaNote("Plova_Init", 0);
}

CORVANE_EXPORT int Plova_SelectDevice(int index, void* context) {
    if (!PlovaOpen(context) || index != 0) return PlovaNote("Plova_SelectDevice", -1);
    static_cast<char*>(context)[kPlovaSelectedAt] = 1;
    return PlovaNote("Plova_SelectDevice", 0);
}

CORVANE_EXPORT int Plova_FileIsExist(const char* name, int* flag, void* context) {
    if (!flag || !PlovaSelected(context)) return PlovaNote("Plova_FileIsExist", -1);
    std::string file = PlovaFile(name);
    *flag = !file.empty() && winsys::FileExists(file) ? 1 : 0;
    return PlovaNote("Plova_FileIsExist", 0);
}

CORVANE_EXPORT int Plova_ReadFile(const char* name, const char* target, void* context) {
    std::string file = PlovaFile(name), to = corvane::ArgString(target);
    std::string bytes;
    if (!PlovaSelected(context) || file.empty() || to.empty() || !winsys::ReadFileBytes(file, bytes) ||
        !winsys::WriteFileAtomic(to, bytes))
        return PlovaNote("Plova_ReadFile", -1);
    return PlovaNote("Plova_ReadFile", 0);
}

CORVANE_EXPORT int Plova_Free(void* context) {
    if (!PlovaOpen(context)) return PlovaNote("Plova_Free", -1);
    std::memset(context, 0, portal::tavrin::kPlovaContextBytes);
    return PlovaNote("Plova_Free", 0);
}
