// Drive roots from the mount table, their kind from sysfs (removable flag,
// USB in the device path) and their free space from statvfs.
#include "portal/modules/settings/drive_choice.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/winsys/block_device.h"
#include "platform/winsys/text.h"

namespace keelhub {

namespace {

std::mutex g_driveMutex;
DriveQueries g_queries;

std::string Home() {
    const char* h = std::getenv("HOME");
    return winsys::IncludeTrailingSlash(h && *h ? h : "/tmp");
}

// Mount points of block-device file systems this user may write to, and the
// home folder.
std::vector<std::string> SystemDrives() {
    std::set<std::string> roots{Home()};
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream in(line);
        std::string dev, dir;
        in >> dev >> dir;
        if (dev.rfind("/dev/", 0) != 0) continue;
        if (::access(dir.c_str(), W_OK) != 0) continue;
        roots.insert(winsys::IncludeTrailingSlash(dir));
    }
    return {roots.begin(), roots.end()};
}

// No block device (tmpfs, overlay) or no flag counts as local.
bool SystemIsFixed(const std::string& root) { return winsys::BlockDeviceRemovableFlag(root) != 1; }

bool SystemIsUsb(const std::string& root) { return winsys::BlockDeviceOnUsb(root); }

int64_t SystemFree(const std::string& root) {
    struct statvfs st {};
    if (::statvfs(root.c_str(), &st) != 0) return 0;
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

DriveQueries CurrentDriveQueries() {
    std::lock_guard<std::mutex> lock(g_driveMutex);
    DriveQueries q = SystemDriveQueries();
    if (g_queries.logicalDrives) q.logicalDrives = g_queries.logicalDrives;
    if (g_queries.isFixed) q.isFixed = g_queries.isFixed;
    if (g_queries.isUsb) q.isUsb = g_queries.isUsb;
    if (g_queries.freeBytes) q.freeBytes = g_queries.freeBytes;
    return q;
}

}  // namespace

DriveQueries SystemDriveQueries() { return {SystemDrives, SystemIsFixed, SystemIsUsb, SystemFree}; }

void SetDriveQueries(DriveQueries queries) {
    std::lock_guard<std::mutex> lock(g_driveMutex);
    g_queries = std::move(queries);
}

std::vector<std::string> GetLogicalDriveList() { return CurrentDriveQueries().logicalDrives(); }
bool IsUsbDrive(const std::string& root) { return CurrentDriveQueries().isUsb(root); }
int64_t GetDriveFreeBytes(const std::string& root) { return CurrentDriveQueries().freeBytes(root); }

std::string GetMaxFreeFixedDrive(const std::vector<std::string>& roots) {
    DriveQueries q = CurrentDriveQueries();
    std::vector<TDriverInfo> drives;
    for (const auto& r : roots)
        if (q.isFixed(r) && !q.isUsb(r)) drives.push_back({r, q.freeBytes(r)});
    if (drives.empty()) return {};
    const TDriverInfo* best = &drives[0];
    for (const auto& d : drives)
        if (d.freeBytes > best->freeBytes) best = &d;
    return best->root;
}

std::string GetMaxFreeDriveRoot() {
    std::string root = GetMaxFreeFixedDrive(GetLogicalDriveList());
    return root.empty() ? Home() : root;
}

}  // namespace keelhub
