// An flock on a lock file, for read-modify-write steps that processes (and
// separate holders in one process) take in turns. The lock file is made
// 0600 and never followed through a link; closing it gives the lock up, and
// the kernel drops it when a process dies.
#pragma once
#include <string>

namespace winsys {

class FileLock {
public:
    // Waits for the lock on lockFile: exclusive, or shared among readers.
    // Not ok when the file cannot be opened (an empty path, a folder that is
    // not writable, a link) or locked.
    explicit FileLock(const std::string& lockFile, bool exclusive = true);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace winsys
