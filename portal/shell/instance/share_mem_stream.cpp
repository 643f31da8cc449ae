// The shared-memory stream over winsys' private shared memory, and its lock.
#include "portal/shell/instance/share_mem_stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/winsys/runtime_dir.h"

namespace harrowport {

namespace {

// The block of that name among the processes that share the runtime folder,
// where its lock lives: processes that locked apart (another runtime
// folder) wrote over each other's records in one block, and the block's
// first creator took its name along when it ended while others still wrote
// to it.
std::string ScopedBlockName(std::string_view name, const std::string& folder) {
    if (folder.empty()) return std::string(name);
    uint64_t hash = 14695981039346656037ull;  // FNV-1a: the same in every program
    for (unsigned char c : folder) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(hash));
    return std::string(name) + suffix;
}

}  // namespace

std::string ShareMemBlockName(std::string_view name) { return ScopedBlockName(name, winsys::RuntimeFolder()); }

TShareMemStream::TShareMemStream(std::string_view name, int64_t size, int64_t highSize, uint32_t /*access*/)
    : name_(name) {
    const std::string folder = winsys::RuntimeFolder();
    const int64_t want = (highSize << 32) + size;
    if (want > 0) {
        bool existed = false;
        shm_ = winsys::SharedMemory::Create(ScopedBlockName(name, folder), static_cast<size_t>(want), &existed,
                                            &error_);
        if (shm_) {
            memory_ = static_cast<uint8_t*>(shm_->Data());
            capacity_ = want;
            existed_ = existed;
            if (existed) {
                size_ = FirstZero();
            } else {
                std::memset(memory_, 0, static_cast<size_t>(capacity_));
            }
        }
    }
    if (!folder.empty()) lockPath_ = folder + "/" + winsys::EscapeObjectName(name_) + ".lock";
}

TShareMemStream::~TShareMemStream() {
    memory_ = nullptr;
    capacity_ = 0;
    position_ = 0;
}

int64_t TShareMemStream::FirstZero() const {
    if (!memory_) return 0;
    const int64_t z = IndexOfByte(0, 0);
    return z < 0 ? capacity_ : z;
}

int64_t TShareMemStream::IndexOfByte(uint8_t value, int64_t from) const {
    if (!memory_ || from < 0 || from >= capacity_) return -1;
    const void* p = std::memchr(memory_ + from, value, static_cast<size_t>(capacity_ - from));
    return p ? static_cast<const uint8_t*>(p) - memory_ : -1;
}

int64_t TShareMemStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t next = 0;
    switch (origin) {
        case soBeginning: next = offset; break;
        case soCurrent: next = position_ + offset; break;
        case soEnd:
            size_ = FirstZero();
            next = size_ - offset - 1;
            break;
    }
    if (next < 0) return -1;
    position_ = next;
    if (position_ > size_) size_ = position_;
    return position_;
}

void TShareMemStream::SetSize(int64_t n) {
    if (n != size_) size_ = n;
    if (position_ >= n) position_ = n - 1;
}

int64_t TShareMemStream::Read(void* buffer, int64_t count) {
    if (position_ < 0 || count < 0 || !memory_) return 0;
    const int64_t n = std::min(count, capacity_ - position_);
    if (n <= 0) return 0;
    std::memcpy(buffer, memory_ + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

bool TShareMemStream::ReadString(std::string& text, int64_t count) {
    if (!memory_ || position_ < 0 || count < 0 || position_ + count > capacity_) return false;
    text.assign(reinterpret_cast<const char*>(memory_ + position_), static_cast<size_t>(count));
    position_ += count;
    return true;
}

bool TShareMemStream::ReadAllText(std::string& text) {
    text.clear();
    size_ = FirstZero();
    position_ = 0;
    return ReadString(text, size_);
}

int64_t TShareMemStream::Write(const void* buffer, int64_t count) {
    if (position_ < 0 || count < 0) return 0;
    // The text is zero-terminated: a write that fills the last byte would
    // leave none, and the block would read back empty.
    if (!memory_ || position_ + count >= capacity_) throw EShareMemRange();
    if (position_ == 0) std::memset(memory_, 0, static_cast<size_t>(capacity_));
    if (position_ + count > size_) size_ = position_ + count;
    std::memcpy(memory_ + position_, buffer, static_cast<size_t>(count));
    position_ += count;
    return count;
}

TShareMemStream::TLock::TLock(const TShareMemStream& s) {
    if (s.lockPath_.empty()) return;
    fd_ = ::open(s.lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

TShareMemStream::TLock::~TLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

}  // namespace harrowport
