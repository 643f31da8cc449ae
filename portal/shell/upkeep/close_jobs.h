// Data-keeping jobs of the shell's close and end: the automatic backup of
// the local databases through the module library, the device records, and
// the removal of temporary folders; with three small file routines.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harrowport {

// Facilities of the runtime package and the portable device that the jobs
// ask for; the shell installs what it has (tests replace them). Empty
// members: not silent, no fifth-generation device, and no device tool,
// device data or CA backup and no company sync (their calls then fail with
// a logged message).
struct TCloseJobsEnv {
    std::function<bool()> isSilenceMode;
    std::function<bool()> isRunAtTavrin5;
    std::function<int(char* buffer, size_t size)> tavrinRunRepairTool;
    std::function<int(int mode)> orvixDataBackup;
    // The device guard library's TavrinAppCABack(window, reply buffer).
    std::function<int(uint64_t window, char* buffer, size_t size)> tavrinAppCABack;
    // The current company into the maker's common data (parameter text).
    std::function<void(const std::string& params)> syncCompanyToQoxCommon;
    // The module library's company service: the tax numbers of the companies
    // of the current company's agency (personal: of its individual agent),
    // and a company's former tax number (empty when it has none).
    std::function<std::vector<std::string>(bool personal)> agencyCompanyNumbers;
    std::function<std::string(const std::string& nsrsbh)> formerNsrsbh;
    // Codes of the installation's micro-portal applications in table order.
    std::function<std::vector<std::string>()> microPortalAppCodes;
};
void SetCloseJobsEnv(TCloseJobsEnv env);

// The automatic database backup at close: in the portable frames (A02, A03,
// or A01 on a fifth-generation device with the device panel on) the device
// data backup; otherwise, on a fixed disk with the backup switched on, the
// module library's "BackupAppDBOnAuto". Its result (0 written, -1 not).
int DoAutoBackupOnClose();
// The first sub-application (then the portal) whose UseAutoBackupLocalDB is
// "1" or "2" decides with its user's AutoDBBackup; off in silent mode.
bool IsAutoBackupEnabled();
// True when the running program's folder is not on a removable device.
bool IsFixedDiskProgram();
// UserConfig/AgencyType is "1" in the user configuration of the first
// micro-portal application that holds a value for it, else of the current
// micro portal.
bool IsAgencyType();
// Device jobs of the close: they act only when the portal runs from the
// portable device. WriteHZXXIni records "former=current" tax numbers in
// [HXQYXX] of "HZXX.ini" in the portal's user folder for the companies of
// the edition (the current one; the agency's; the individual agent's);
// WriteSubAppVerInfo writes each sub-application's installed version into
// its user configuration's [upgradeinfo] Version unless that holds a version
// as high or higher (only for sub-applications whose CheckEnv is "1").
void WriteHZXXIni();
void WriteSubAppVerInfo();
void BackUpMirrorToPrivate();
// The close's CA backup of the portable device (first or fourth generation):
// the guard library's TavrinAppCABack with the main window, its answer
// logged; off the device only "未运行TavrinAppCABack" is logged.
void TavrinAppCABackOnClose(uint64_t mainWindow);
// The shell's signal that it ended in order: with the flag, the company is
// synchronised to the maker's common data ("RecordLoginNsr=0") and the named
// event kSafeExitEventName is set for the maker's programs that wait on it;
// on the maker's own device the device mirror is backed up in any case.
void SignalSafeExit(bool flag);
inline constexpr char kSafeExitEventName[] = "KVPX30_SafeExit";
// The installation runs from the maker's own device: EXECDEVICETYPE of the
// static configuration is the device's marker (case ignored).
bool IsMakerDevice();

// Start-up: "Corvane/OrvixPortalTemp/" and "Corvane/KVPXTemp/" on the system
// drive. Close and end: "OrvixPortalTemp/", "KVPXTemp/" and "task_temp/"
// below the program's folder. Each is removed only when it exists.
void ClearCorvaneTempDir();
void ClearOrvixportalTempDir();

// 1 when the file does not exist; else whether it could be deleted (a
// read-only file is made writable first).
int DeleteFileForce(const std::string& fileName);
// Creates the file's folder when missing and writes the text's bytes;
// errors are swallowed.
void WriteFileText(const std::string& fileName, const std::string& text);

}  // namespace harrowport
