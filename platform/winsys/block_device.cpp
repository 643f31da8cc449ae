// Block-device facts from /sys/dev/block.
#include "platform/winsys/block_device.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>

namespace winsys {

std::string BlockDeviceDir(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    std::error_code ec;
    auto dir = std::filesystem::canonical(
        "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev)), ec);
    return ec ? std::string() : dir.string();
}

bool BlockDeviceOnUsb(const std::string& path) { return BlockDeviceDir(path).find("/usb") != std::string::npos; }

int BlockDeviceRemovableFlag(const std::string& path) {
    std::string dir = BlockDeviceDir(path);
    if (dir.empty()) return -1;
    // A partition has no flag of its own: its disk, a parent folder, has it.
    for (std::filesystem::path p = dir; p.has_relative_path(); p = p.parent_path()) {
        std::ifstream f(p / "removable");
        int flag = 0;
        if (f >> flag) return flag != 0 ? 1 : 0;
        if (p.parent_path() == p) break;
    }
    return -1;
}

}  // namespace winsys
