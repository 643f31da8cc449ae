// The choice of the local drive with the most free space, on which default
// backup folders are placed. Here a "drive" is a writable folder root: the
// user's home folder and the mount points of local disks the user may write
// to; removable and USB-attached disks are never chosen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace keelhub {

struct TDriverInfo {
    std::string root;     // with a trailing '/'
    int64_t freeBytes = 0;
};

// What the choice asks of the system; tests replace it.
struct DriveQueries {
    std::function<std::vector<std::string>()> logicalDrives;   // roots, in the system's order
    std::function<bool(const std::string& root)> isFixed;      // a local, non-removable disk
    std::function<bool(const std::string& root)> isUsb;        // its device hangs on USB
    std::function<int64_t(const std::string& root)> freeBytes; // 0 when the query fails
};
// A seam only tests need; empty members keep the system's.
void SetDriveQueries(DriveQueries queries);
DriveQueries SystemDriveQueries();

// Every root the system offers, sorted.
std::vector<std::string> GetLogicalDriveList();
// Among the roots, the fixed, non-USB one with the most free bytes; on equal
// free space the earlier wins. Empty when none qualifies.
std::string GetMaxFreeFixedDrive(const std::vector<std::string>& roots);
bool IsUsbDrive(const std::string& root);
int64_t GetDriveFreeBytes(const std::string& root);
// GetMaxFreeFixedDrive of GetLogicalDriveList; the user's home folder when
// no drive qualifies, so callers can always append a sub-folder.
std::string GetMaxFreeDriveRoot();

}  // namespace keelhub
