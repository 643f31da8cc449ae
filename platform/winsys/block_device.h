// What sysfs says about the block device that holds a path: whether it hangs
// on USB and whether the kernel flags it removable. Stands in for the volume
// queries of the drive choice and the installation checks.
#pragma once
#include <string>

namespace winsys {

// The sysfs folder of the block device holding the path; empty when the path
// is on no block device (tmpfs, overlay) or does not exist.
std::string BlockDeviceDir(const std::string& path);

// True when that device is attached through USB.
bool BlockDeviceOnUsb(const std::string& path);

// The device's removable flag (0 or 1, read from it or the nearest parent
// that has one); -1 when there is no device or no flag.
int BlockDeviceRemovableFlag(const std::string& path);

}  // namespace winsys
