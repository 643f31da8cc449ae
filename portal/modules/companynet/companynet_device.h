// The portable tax device interface: finds the device's guard library (the
// shared device API library when new enough, else the guard library of the
// device's mirror or of the module's own folder), binds its exports by name
// and forwards calls. Here the device is a folder configured as such
// ([Tavrin] DeviceFolder of the system configuration, or the environment
// variable CORVANE_TAVRIN_DIR); nothing is ever started from the device and
// no folder above the module's is searched.
#pragma once
#include <memory>
#include <string>

#include "contracts/portal/tavrin_device.h"
#include "platform/winsys/module.h"

namespace keelhub {

// Where the device and its libraries are looked for.
struct TTavrinPlaces {
    std::string deviceFolder;   // the removable partition ("" when none)
    std::string systemRoot;     // holds Corvane/CommonFiles/Setupwell/
    std::string moduleFolder;   // the module library's folder
    std::string fixedRoot;      // where TavrinLocalMirror/ folders live
    std::string resourceFolder; // the read-only resource partition ("" when none)
};
// The places of this process (configuration, program folder).
TTavrinPlaces DefaultTavrinPlaces();

// The device's mirror folder from Tavrin/TavrinCore.dat [mir] path, on the
// fixed root; "found" when the device has Tavrin/ and either a mirror or no
// resource partition.
struct TTavrinDevice {
    bool found = false;
    std::string mirrorFolder;  // with '/', or empty
};
TTavrinDevice FindTavrinDevice(const TTavrinPlaces& places);
// TavrinLocalMirror/{md5(cpbm+zone+mainCpbm)}/ on the fixed root when that
// folder exists, else empty (mainCpbm joins only when not empty).
std::string TavrinMirrorFolderOf(const TTavrinPlaces& places, const std::string& cpbm, const std::string& zone,
                                 const std::string& mainCpbm);
// Whether the device holds "Up4t5.ini", asked through the device's
// unique-disk library (Tavrin/Pipistrel); the library is unloaded again
// whatever the answer. False without the library.
bool TavrinUp4t5Exists(const TTavrinPlaces& places);
// The device's earlier zone code and main product code: Up4t5.ini copied
// through the library into the module folder, its [info] OldZoneCode and
// OldMainAppCpbm. Read together once and kept until ClearTavrinOldValues
// (the module's unload); false when they cannot be read.
struct TTavrinOldValues {
    std::string zoneCode, mainAppCpbm;
};
bool TavrinOldValues(const TTavrinPlaces& places, TTavrinOldValues& values);
void ClearTavrinOldValues();
// The local mirror root from Tavrin/TavrinStatic.cfg [TavrinInfo] Cpbm,
// ZoneCode, MainAppCpbm: the mirror of those; for a device that carries
// Up4t5.ini, the portal mirrors of the "13" zones and of the old values
// (with their Apps/..._USB/ folders); empty when none exists.
std::string LocalMirrorRoot(const TTavrinPlaces& places);

// A library file's version: the FileVersion= line of "<file>.ver" beside it
// (our stand-in for the version resource), cut to three parts; "" when none.
std::string LibraryFileVersion(const std::string& file);
// The guard library to load: Oxbane (version at least 6.1.0, compared
// numerically), the mirror's, the module folder's, the local mirror root's.
// Empty when none exists; nothing is started and parents are not searched.
std::string LocateGuardLibrary(const TTavrinPlaces& places);

class TTavrinExtInterface {
public:
    explicit TTavrinExtInterface(TTavrinPlaces places);
    ~TTavrinExtInterface();
    TTavrinExtInterface(const TTavrinExtInterface&) = delete;
    TTavrinExtInterface& operator=(const TTavrinExtInterface&) = delete;

    // Loads the library when not loaded (retried by every call).
    bool Load();
    bool Loaded() const { return module_ != nullptr; }
    const std::string& LibraryFile() const { return file_; }

    // Calls an export of kGuardExports by name with its arguments; -1 when
    // the library or the export is missing or the count does not match.
    int Call(const char* exportName, void* a = nullptr, void* b = nullptr, void* c = nullptr, void* d = nullptr,
             void* e = nullptr);

    int GetTavrinVersion(char* buffer) { return Call("GetTavrinVersion", buffer); }
    int GetTavrinLocalMirrorPath(char* buffer) { return Call("GetTavrinLocalMirrorPath", buffer); }
    int GetTavrinAddTaxpayer(char* params) { return Call("TavrinAddTaxpayer", params); }
    int GetTavrinDelTaxpayer(char* params) { return Call("TavrinDelTaxpayer", params); }
    int GetTavrinGetTaxpayer(char* params) { return Call("TavrinGetTaxpayer", params); }
    int GetTavrinModifyTaxpayer(char* params) { return Call("TavrinModifyTaxpayer", params); }
    int ChangTavrinCompanyInfo(char* params) { return Call("ChangTavrinCompanyInfo", params); }
    int GetTavrinAppsInfo(char* buffer) { return Call("TavrinAppsInfo", buffer); }
    int GetTavrinIsInsert() { return Call("TavrinIsInsert"); }

private:
    TTavrinPlaces places_;
    std::string file_;
    winsys::ModuleHandle module_ = nullptr;
};

// The process's one instance (created on first use); tests replace it.
TTavrinExtInterface& GetTavrinExtInterface();
void SetTavrinExtInterface(std::unique_ptr<TTavrinExtInterface> instance);
void FreeTavrinExtInterface();
// The device's folder from the environment (CORVANE_TAVRIN_DIR) or the
// system configuration ([Tavrin] DeviceFolder); empty when none.
std::string ConfiguredTavrinFolder();
// Lets OrvixLib's device version reader ask this interface (undone when the
// module library unloads).
void InstallTavrinVersionReader();
void RemoveTavrinVersionReader();

// Plain routines over the instance with the parameter-string buffers of the
// agreed sizes: the answer code, the reply text in params.
int TavrinGetTaxpayer(std::string& params, size_t bufferSize);
int TavrinAddTaxpayer(std::string& params);
int TavrinDelTaxpayer(std::string& params);
int TavrinLocalMirrorPath(std::string& params);
int TavrinVersion(std::string& params);

}  // namespace keelhub
