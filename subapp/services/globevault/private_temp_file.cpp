// Private temporary files under the checked per-user runtime folder.
#include "subapp/services/globevault/private_temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <stdexcept>

#include "platform/winsys/runtime_dir.h"

namespace globevault {
namespace {

// "<runtime>/temp", made 0700; refused when it is not our own private folder.
std::string PrivateFolder() {
    std::string base = winsys::RuntimeFolder();
    if (base.empty()) return {};
    std::string folder = base + "/temp";
    // An existing entry is accepted because the folder stays between uses; the checks below decide
    // whether it may be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    // lstat does not follow a symbolic link, so a link put in the folder's place fails the
    // directory test.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    if ((st.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return {};
    return folder;
}

std::string RandomName() {
    static const char* hex = "0123456789abcdef";
    std::random_device rd;
    std::string name;
    for (int i = 0; i < 4; ++i)
        for (uint32_t v = rd(), k = 0; k < 8; ++k, v >>= 4) name.push_back(hex[v & 15]);
    return name;
}

}  // namespace

PrivateTempFile::PrivateTempFile(const std::string& ext) {
    std::string folder = PrivateFolder();
    if (folder.empty()) throw std::runtime_error("无法创建私有临时文件夹");
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string path = folder + "/" + RandomName() + ext;
        // O_EXCL makes the call fail when the name is already taken, so an existing file is never
        // opened. Only that failure leads to another name; other errors end the loop.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        // The umask may narrow the mode; the writers keep what the file has.
        bool ok = ::fchmod(fd, 0600) == 0;
        ::close(fd);
        // The destructor does not run when the constructor throws, so the file must be removed
        // here.
        if (!ok) {
            ::unlink(path.c_str());
            break;
        }
        path_ = std::move(path);
        return;
    }
    throw std::runtime_error("无法创建私有临时文件");
}

PrivateTempFile::~PrivateTempFile() { ::unlink(path_.c_str()); }

}  // namespace globevault
