// Private temporaries named after their writing process, and the removal of
// those whose writer has ended without cleaning up (killed mid-write).
#include "platform/winsys/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>
#include <set>

namespace winsys {
namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The writing process's id in a temporary's name; 0 when the name is not ours.
pid_t OwnerPid(const char* name) {
    const size_t prefixLen = sizeof(kTempFilePrefix) - 1;
    if (std::strncmp(name, kTempFilePrefix, prefixLen) != 0) return 0;
    const char* p = name + prefixLen;
    long pid = 0;
    const char* start = p;
    while (*p >= '0' && *p <= '9' && p - start < 9) pid = pid * 10 + (*p++ - '0');
    if (p == start || *p != '.') return 0;
    return static_cast<pid_t>(pid);
}

bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

int CreateTemporaryBeside(const std::string& target, std::string& tmpPath) {
    const std::string folder = FolderOf(target);
    const std::string name = target.substr(target.find_last_of('/') + 1);
    RemoveStaleTemporariesOnce(folder);
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The target's name last, so a leftover shows what was being written.
        tmpPath = (folder == "/" ? std::string() : folder) + "/" + kTempFilePrefix + std::to_string(::getpid()) +
                  "." + std::to_string(++counter) + "." + std::to_string(random() % 1000000) + "." + name;
        // Private from the first byte on, whatever the umask: a deciphered
        // text may be written here.
        int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (::fchmod(fd, 0600) == 0) return fd;
            const int err = errno;
            ::close(fd);
            ::unlink(tmpPath.c_str());
            errno = err;
            return -1;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

namespace {

// False when the folder cannot be read (it may not exist yet).
bool RemoveStale(const std::string& folder, size_t& removed) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return false;
    const int dfd = ::dirfd(d);
    const pid_t self = ::getpid();
    while (dirent* e = ::readdir(d)) {
        const pid_t pid = OwnerPid(e->d_name);
        if (pid <= 0 || pid == self || ProcessRuns(pid)) continue;
        struct stat st{};
        // Only our own plain files; anything else of that name is left alone.
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::getuid())
            continue;
        if (::unlinkat(dfd, e->d_name, 0) == 0) ++removed;
    }
    ::closedir(d);
    return true;
}

}  // namespace

size_t RemoveStaleTemporaries(const std::string& folder) {
    size_t removed = 0;
    RemoveStale(folder, removed);
    return removed;
}

void RemoveStaleTemporariesOnce(const std::string& folder) {
    static std::mutex m;
    static std::set<std::string> done;
    {
        std::lock_guard<std::mutex> lock(m);
        if (!done.insert(folder).second) return;
    }
    size_t removed = 0;
    if (!RemoveStale(folder, removed)) {
        // Not there yet: look again once it is.
        std::lock_guard<std::mutex> lock(m);
        done.erase(folder);
    }
}

}  // namespace winsys
