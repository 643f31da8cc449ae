// The lock files behind the named objects (named_lock.h).
#include "platform/winsys/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/winsys/runtime_dir.h"

namespace winsys::namedlock {

int OpenLockFile(const std::string& path) { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); }

bool Flock(int fd, int op) {
    while (::flock(fd, op) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

std::string BasePath(std::string_view kind, std::string_view name, std::string* error) {
    if (name.empty()) {
        if (error) *error = std::string(kind) + " name is empty";
        return {};
    }
    const std::string folder = RuntimeFolder();
    if (folder.empty()) {
        if (error) *error = "no private runtime folder";
        return {};
    }
    return folder + "/" + std::string(kind) + "-" + EscapeObjectName(name);
}

int OpenExistence(const std::string& base, bool mustExist, bool& existed, std::string* error,
                  const std::function<void(bool existed)>& underGuard) {
    const std::string guardFile = base + ".guard", existsFile = base + ".exists";
    int guard = OpenLockFile(guardFile);
    if (guard < 0 || !Flock(guard, LOCK_EX)) {
        if (error) *error = "cannot lock " + guardFile;
        if (guard >= 0) ::close(guard);
        return -1;
    }
    int fd = OpenLockFile(existsFile);
    if (fd >= 0) {
        // Under the guard nobody else converts locks, so an exclusive try
        // tells whether any other handle is open.
        existed = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (mustExist && !existed) {
            ::close(fd);
            fd = -1;
            if (error) *error = "no object of that name";
        } else if (!Flock(fd, LOCK_SH)) {
            ::close(fd);
            fd = -1;
            if (error) *error = "cannot lock " + existsFile;
        } else if (underGuard) {
            underGuard(existed);
        }
    } else if (error) {
        *error = "cannot open " + existsFile;
    }
    ::close(guard);
    return fd;
}

}  // namespace winsys::namedlock
