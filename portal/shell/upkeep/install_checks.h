// Installation checks of the start-up: the restart marker the upgrade tools
// leave, the kind of drive the installation runs from, the drive probes,
// the portal's inner version type and the company hooks of otherProc.xml.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace harrowport {

// What the checks ask of the system; tests replace members (empty members
// keep the system's). A "drive letter" is the folder winsys::DriveRoot maps
// it to; a removable device is a folder below one of the configured device
// folders (CORVANE_USB_FOLDERS, ':'-separated) or a block device whose sysfs
// removable flag is set or that hangs on USB.
struct TDriveProbes {
    std::function<bool(const std::string& path)> isRemovablePath;
    std::function<bool(const std::string& letter)> isUsbDrive;
    std::function<int64_t(const std::string& letter)> volumeSize;
};
// A seam only tests need; the program asks the system.
void SetDriveProbes(TDriveProbes probes);

// True when the drive of the letter is a USB storage device.
bool IsUsbDrive(const std::string& letter);
// Size of the drive's volume in bytes; 0 when it cannot be read.
int64_t GetVolumeSize(const std::string& letter);
// True when the folder or file lies on a removable device.
bool IsRemovablePath(const std::string& path);

// The start-up's installation check (created and freed per call).
class TExecInitExam {
public:
    // installFolder: with a trailing '/'; empty means the portal's folder.
    explicit TExecInitExam(std::string installFolder = {});
    // Consumes "UpdateCtrl.ini" (ReStartExe=0 stops the start) and checks the
    // drive kind of OrvixStatic.cfg's EXECDEVICETYPE ("DISK" or "USB");
    // runsFromRemovable tells whether the program runs from a removable drive.
    // When the drive kind stops the start, *refusal (if given) says why; the
    // updater's stop leaves it empty.
    bool Check(bool& runsFromRemovable, std::string* refusal = nullptr);

private:
    std::string folder_;
};
bool CheckSystemInit(bool& runsFromRemovable, std::string* refusal = nullptr);

// The inner version type 1, 2 or 3 of the installation below folder: the
// static configuration's UserType=1 gives 3, its InnerVerType 1 or 2 that
// value; else the sub-applications' entries of AppComs/Main/PortalVer.cfg
// decide (2 only when some are "2" and none "1"). configFileOf names the
// configuration file of a sub-application code (default: code + ".app").
int GetPortalVerType(const std::string& folder,
                     const std::function<std::string(const std::string& code)>& configFileOf = {});

// Calls every hook that AppComs/Main/otherProc.xml lists, for the company
// that became current. A hook library must lie inside the installation
// folder; any other path is refused and logged. Never raises.
void ExecOherProc(const std::string& companyId, const std::string& taxpayerNo);
// The hook's entry: application window, company id, taxpayer number, the
// address of a pointer to a 5,120-byte buffer; false with ResultMsgStr there.
using TOtherProcHook = bool (*)(uintptr_t appHandle, const char* qyid, const char* qysbh, char** buffer);

}  // namespace harrowport
