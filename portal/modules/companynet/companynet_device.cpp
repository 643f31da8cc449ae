// The portable tax device interface (see header).
#include "portal/modules/companynet/companynet_device.h"

#include <cstdlib>
#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "platform/digests/md5.h"

namespace keelhub {

namespace {

std::string DevSlash(std::string folder) {
    folder = winsys::ReplaceAll(folder, "\\", "/");
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// A library of a stored Windows name ("Wardlock.dll") in a folder: the file
// the loader would take ("Wardlock.so"), empty when none exists.
std::string DevLibraryIn(const std::string& folder, const std::string& storedName) {
    if (folder.empty()) return {};
    std::string path = folder + storedName;
    if (winsys::FileExists(path)) return path;
    std::string so = winsys::ChangeFileExt(path, ".so");
    return winsys::FileExists(so) ? so : std::string();
}

std::string DevIni(const std::string& file, const std::string& section, const std::string& key) {
    if (!winsys::FileExists(file)) {
        winsys::LogLine(winsys::LogLevel::Debug, "ini文件[" + file + "]不存在，无法进行相关节点值的读取。");
        return {};
    }
    try {
        return winsys::IniFile(file).ReadString(section, key, "");
    } catch (const std::exception& e) {
        winsys::LogLine(winsys::LogLevel::Debug, "读取ini文件[" + file + "]的指定节点[" + section + "][" + key +
                                                     "]值时出现异常:" + e.what());
        return {};
    }
}

std::mutex g_devLock;
std::unique_ptr<TTavrinExtInterface> g_devInstance;

int DevBufferCall(int (TTavrinExtInterface::*method)(char*), std::string& params, size_t size) {
    portal::TParamsBuffer buffer(params, size);
    if (!buffer.Data()) return -1;
    int ret = (GetTavrinExtInterface().*method)(buffer.Data());
    params = buffer.Text();
    return ret;
}

}  // namespace

std::string ConfiguredTavrinFolder() {
    if (const char* env = std::getenv("CORVANE_TAVRIN_DIR"); env && *env) return DevSlash(env);
    std::string folder = basalt::GetSysConfigParam("Tavrin", "DeviceFolder", "");
    return folder.empty() ? std::string() : DevSlash(winsys::ToNativePath(folder));
}

TTavrinPlaces DefaultTavrinPlaces() {
    TTavrinPlaces places;
    places.deviceFolder = ConfiguredTavrinFolder();
    std::string drive = winsys::SystemDrive();
    places.systemRoot = DevSlash(winsys::DriveRoot(drive.empty() ? 'C' : drive[0]));
    places.moduleFolder = winsys::ModuleDir(reinterpret_cast<const void*>(&DefaultTavrinPlaces));
    std::string fixed = basalt::GetSysConfigParam("Tavrin", "FixedRoot", "");
    places.fixedRoot = fixed.empty() ? places.systemRoot : DevSlash(winsys::ToNativePath(fixed));
    std::string resource = basalt::GetSysConfigParam("Tavrin", "ResourceFolder", "");
    places.resourceFolder = resource.empty() ? std::string() : DevSlash(winsys::ToNativePath(resource));
    return places;
}

TTavrinDevice FindTavrinDevice(const TTavrinPlaces& places) {
    TTavrinDevice device;
    const std::string& dev = places.deviceFolder;
    std::string core = dev + "Tavrin/TavrinCore.dat";
    if (dev.empty() || (!winsys::DirectoryExists(dev + "Tavrin") && !winsys::FileExists(core))) return device;
    std::string mir = winsys::FileExists(core) ? winsys::Trim(DevIni(core, "mir", "path")) : std::string();
    if (!mir.empty()) {
        std::string rel = DevSlash(mir);
        while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
        if (winsys::DirectoryExists(places.fixedRoot + rel)) device.mirrorFolder = places.fixedRoot + rel;
        device.found = true;
        return device;
    }
    device.found = places.resourceFolder.empty() || !winsys::FileExists(places.resourceFolder + "Gorsedge.dll");
    return device;
}

std::string TavrinMirrorFolderOf(const TTavrinPlaces& places, const std::string& cpbm, const std::string& zone,
                                 const std::string& mainCpbm) {
    std::string folder = places.fixedRoot + "TavrinLocalMirror/{" +
                         digests::MD5Print(digests::MD5String(winsys::Utf8ToGbk(cpbm + zone + mainCpbm))) + "}/";
    return winsys::DirectoryExists(folder) ? folder : std::string();
}

namespace {

// One session of the device's unique-disk library: loaded, opened and
// selected on construction; freed and unloaded on destruction, also after
// a failure on the way.
class DevPlovaSession {
public:
    explicit DevPlovaSession(const TTavrinPlaces& places) : context_(portal::tavrin::kPlovaContextBytes, '\0') {
        std::string file =
            places.deviceFolder.empty() ? std::string() : DevLibraryIn(places.deviceFolder + "Tavrin/", "Pipistrel.dll");
        if (file.empty()) return;
        std::string error;
        module_ = winsys::LoadModule(file, &error);
        if (!module_) {
            winsys::LogLine(winsys::LogLevel::Warn, "加载Pipistrel接口库失败[" + file + "]:" + error);
            return;
        }
        auto init = winsys::GetExportAs<portal::tavrin::PlovaInitFn>(module_, "Plova_Init");
        auto select = winsys::GetExportAs<portal::tavrin::PlovaSelectDeviceFn>(module_, "Plova_SelectDevice");
        if (!init || !select || init("", context_.data()) != 0) return;
        select(0, context_.data());
        open_ = true;
    }
    ~DevPlovaSession() {
        if (!module_) return;
        if (auto release = winsys::GetExportAs<portal::tavrin::PlovaFreeFn>(module_, "Plova_Free"))
            release(context_.data());
        winsys::FreeModule(module_);
    }
    DevPlovaSession(const DevPlovaSession&) = delete;
    DevPlovaSession& operator=(const DevPlovaSession&) = delete;

    bool FileIsExist(const char* name) {
        auto fn = open_ ? winsys::GetExportAs<portal::tavrin::PlovaFileIsExistFn>(module_, "Plova_FileIsExist")
                        : nullptr;
        int flag = 0;
        return fn && fn(name, &flag, context_.data()) == 0 && flag != 0;
    }
    bool ReadFile(const char* name, const std::string& target) {
        auto fn = open_ ? winsys::GetExportAs<portal::tavrin::PlovaReadFileFn>(module_, "Plova_ReadFile") : nullptr;
        return fn && fn(name, target.c_str(), context_.data()) == 0;
    }

private:
    winsys::ModuleHandle module_ = nullptr;
    std::string context_;
    bool open_ = false;
};

constexpr const char* kDevUp4t5 = "Up4t5.ini";
constexpr const char* kDevPortalCpbm = "07040100030000";

std::mutex g_devOldLock;
bool g_devOldRead = false;
TTavrinOldValues g_devOld;

bool DevStartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool TavrinUp4t5Exists(const TTavrinPlaces& places) {
    DevPlovaSession session(places);
    return session.FileIsExist(kDevUp4t5);
}

bool TavrinOldValues(const TTavrinPlaces& places, TTavrinOldValues& values) {
    std::lock_guard<std::mutex> lock(g_devOldLock);
    if (!g_devOldRead) {
        std::string copy = DevSlash(places.moduleFolder) + kDevUp4t5;
        {
            DevPlovaSession session(places);
            if (!session.ReadFile(kDevUp4t5, copy)) return false;
        }
        g_devOld.zoneCode = DevIni(copy, "info", "OldZoneCode");
        g_devOld.mainAppCpbm = DevIni(copy, "info", "OldMainAppCpbm");
        g_devOldRead = true;
    }
    values = g_devOld;
    return true;
}

void ClearTavrinOldValues() {
    std::lock_guard<std::mutex> lock(g_devOldLock);
    g_devOldRead = false;
    g_devOld = {};
}

std::string LocalMirrorRoot(const TTavrinPlaces& places) {
    std::string cfg = places.deviceFolder.empty() ? std::string() : places.deviceFolder + "Tavrin/TavrinStatic.cfg";
    if (cfg.empty() || !winsys::FileExists(cfg)) return {};
    const std::string cpbm = DevIni(cfg, "TavrinInfo", "Cpbm"), zone = DevIni(cfg, "TavrinInfo", "ZoneCode"),
                      mainCpbm = DevIni(cfg, "TavrinInfo", "MainAppCpbm");
    std::string folder = TavrinMirrorFolderOf(places, cpbm, zone, mainCpbm);
    if (!folder.empty()) return folder;
    // A device that was moved from an earlier portal keeps its applications
    // in that portal's mirror.
    const bool moved = TavrinUp4t5Exists(places);
    if (moved && DevStartsWith(zone, "13")) {
        folder = TavrinMirrorFolderOf(places, kDevPortalCpbm, zone, mainCpbm);
        if (folder.empty()) folder = TavrinMirrorFolderOf(places, kDevPortalCpbm, "130013", mainCpbm);
        if (!folder.empty()) return folder + "Apps/OrvixPORTAL1.2_USB/";
    }
    TTavrinOldValues old;
    if (moved && TavrinOldValues(places, old)) {
        folder = TavrinMirrorFolderOf(places, kDevPortalCpbm, old.zoneCode, old.mainAppCpbm);
        if (!folder.empty()) {
            const bool guangdong = DevStartsWith(zone, "44") && !DevStartsWith(zone, "4403");
            return folder + (guangdong ? "Apps/OrvixPORTALGD_USB/" : "Apps/OrvixPORTAL3.0_USB/");
        }
    }
    return TavrinMirrorFolderOf(places, cpbm, zone, mainCpbm);
}

std::string LibraryFileVersion(const std::string& file) {
    std::string text;
    std::string ver = winsys::ChangeFileExt(file, "") + ".ver";
    if (!winsys::ReadFileBytes(ver, text)) return {};
    size_t at = text.find("FileVersion=");
    if (at == std::string::npos) return {};
    std::string value = text.substr(at + 12);
    value = winsys::Trim(value.substr(0, value.find_first_of("\r\n")));
    // The first three parts.
    size_t dots = 0, i = 0;
    for (; i < value.size(); ++i)
        if (value[i] == '.' && ++dots == 3) break;
    return value.substr(0, i);
}

std::string LocateGuardLibrary(const TTavrinPlaces& places) {
    std::string oxbane = DevLibraryIn(places.systemRoot + "Corvane/CommonFiles/Setupwell/", "Oxbane.dll");
    if (!oxbane.empty()) {
        std::string version = LibraryFileVersion(oxbane);
        if (!NormalizeVersion(version).empty() && CompareVersion(version, "6.1.0") >= 0) return oxbane;
    }
    TTavrinDevice device = FindTavrinDevice(places);
    if (device.found) {
        std::string file = DevLibraryIn(device.mirrorFolder.empty() ? std::string() : device.mirrorFolder + "Tavrin/",
                                        "Wardlock.dll");
        if (!file.empty()) return file;
    }
    // The module's own folder only: a library planted in a folder above the
    // installation is never loaded.
    for (const std::string& candidate :
         {DevLibraryIn(places.moduleFolder + "Tavrin/", "Wardlock.dll"),
          DevLibraryIn(places.moduleFolder, "Wardlock.dll")})
        if (!candidate.empty()) return candidate;
    std::string root = LocalMirrorRoot(places);
    if (!root.empty()) {
        std::string file = DevLibraryIn(root + "Tavrin/", "Wardlock.dll");
        if (file.empty()) file = DevLibraryIn(root, "Wardlock.dll");
        if (!file.empty()) return file;
    }
    // No launcher or AUTORUN.INF entry is started from the device: a missing
    // guard library just leaves the device unavailable until the next call.
    return {};
}

TTavrinExtInterface::TTavrinExtInterface(TTavrinPlaces places) : places_(std::move(places)) { Load(); }

TTavrinExtInterface::~TTavrinExtInterface() {
    if (module_) winsys::FreeModule(module_);
}

bool TTavrinExtInterface::Load() {
    if (module_) return true;
    file_ = LocateGuardLibrary(places_);
    if (file_.empty()) return false;
    std::string error;
    module_ = winsys::LoadModule(file_, &error);
    if (!module_) winsys::LogLine(winsys::LogLevel::Warn, "加载Tavrin接口库失败[" + file_ + "]:" + error);
    return module_ != nullptr;
}

int TTavrinExtInterface::Call(const char* exportName, void* a, void* b, void* c, void* d, void* e) {
    using namespace portal::tavrin;
    int arity = -1;
    for (const auto& spec : kGuardExports)
        if (std::string_view(spec.name) == exportName) arity = spec.arity;
    if (arity < 0 || !Load()) return -1;
    void* fn = winsys::GetExport(module_, exportName);
    if (!fn) return -1;
    switch (arity) {
        case 0: return reinterpret_cast<Fn0>(fn)();
        case 1: return reinterpret_cast<Fn1>(fn)(a);
        case 2: return reinterpret_cast<Fn2>(fn)(a, b);
        case 3: return reinterpret_cast<Fn3>(fn)(a, b, c);
        case 4: return reinterpret_cast<Fn4>(fn)(a, b, c, d);
        case 5: return reinterpret_cast<Fn5>(fn)(a, b, c, d, e);
    }
    return -1;
}

TTavrinExtInterface& GetTavrinExtInterface() {
    std::lock_guard<std::mutex> lock(g_devLock);
    if (!g_devInstance) g_devInstance = std::make_unique<TTavrinExtInterface>(DefaultTavrinPlaces());
    return *g_devInstance;
}

void SetTavrinExtInterface(std::unique_ptr<TTavrinExtInterface> instance) {
    std::lock_guard<std::mutex> lock(g_devLock);
    g_devInstance = std::move(instance);
}

void FreeTavrinExtInterface() {
    SetTavrinExtInterface(nullptr);
    ClearTavrinOldValues();
}

int TavrinGetTaxpayer(std::string& params, size_t bufferSize) {
    return DevBufferCall(&TTavrinExtInterface::GetTavrinGetTaxpayer, params, bufferSize);
}
int TavrinAddTaxpayer(std::string& params) {
    return DevBufferCall(&TTavrinExtInterface::GetTavrinAddTaxpayer, params, portal::tavrin::kParamBufferBytes);
}
int TavrinDelTaxpayer(std::string& params) {
    return DevBufferCall(&TTavrinExtInterface::GetTavrinDelTaxpayer, params, portal::tavrin::kParamBufferBytes);
}
int TavrinLocalMirrorPath(std::string& params) {
    return DevBufferCall(&TTavrinExtInterface::GetTavrinLocalMirrorPath, params, portal::tavrin::kParamBufferBytes);
}
int TavrinVersion(std::string& params) {
    return DevBufferCall(&TTavrinExtInterface::GetTavrinVersion, params, portal::tavrin::kVersionBufferBytes);
}

void InstallTavrinVersionReader() {
    orvix::SetTavrinVersionReader([](std::string& params) { return TavrinVersion(params); });
}

void RemoveTavrinVersionReader() { orvix::SetTavrinVersionReader(nullptr); }

}  // namespace keelhub
