// A stream over the named shared-memory block that holds one zero-terminated
// text. The block is private to this user (0600); writers of the whole text
// hold the block's lock, so two instances cannot overwrite each other.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/winsys/shared_memory.h"

namespace harrowport {

// Raised by a write that does not fit the block with its terminating zero.
class EShareMemRange : public std::runtime_error {
public:
    EShareMemRange() : std::runtime_error("write over common memory range") {}
};

// The shared-memory block's name behind the stream's name: one block per
// runtime folder (where its lock lives), so only processes that lock alike
// share it. A seam for tests, which look at the block the stream opened.
std::string ShareMemBlockName(std::string_view name);

class TShareMemStream {
public:
    enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

    // Opens the block, creating it zero-filled. Access bits are kept for the
    // callers' sake: the block is always mapped read-write for this user.
    TShareMemStream(std::string_view name, int64_t size, int64_t highSize = 0, uint32_t access = 2);
    ~TShareMemStream();
    TShareMemStream(const TShareMemStream&) = delete;
    TShareMemStream& operator=(const TShareMemStream&) = delete;

    int64_t IndexOfByte(uint8_t value, int64_t from) const;
    int64_t Seek(int64_t offset, TSeekOrigin origin);
    void SetSize(int64_t n);
    int64_t Read(void* buffer, int64_t count);
    bool ReadString(std::string& text, int64_t count);
    // The stored bytes up to the first zero.
    bool ReadAllText(std::string& text);
    // Raises EShareMemRange when position + count leaves no room for the
    // terminating zero; nothing is written then.
    int64_t Write(const void* buffer, int64_t count);
    int64_t WriteBytes(std::string_view bytes) { return Write(bytes.data(), static_cast<int64_t>(bytes.size())); }
    void WriteString(std::string_view text) { WriteBytes(text); }

    bool Mapped() const { return memory_ != nullptr; }
    bool AlreadyExisted() const { return existed_; }
    int64_t Size() const { return size_; }
    int64_t Capacity() const { return capacity_; }
    int64_t Position() const { return position_; }
    const std::string& LastError() const { return error_; }

    // Holds the block's cross-process lock (a file lock in the private
    // runtime folder) for a read-change-write of the whole text.
    class TLock {
    public:
        explicit TLock(const TShareMemStream& s);
        ~TLock();
        TLock(const TLock&) = delete;
        TLock& operator=(const TLock&) = delete;
        bool Held() const { return fd_ >= 0; }

    private:
        int fd_ = -1;
    };

private:
    int64_t FirstZero() const;

    std::unique_ptr<winsys::SharedMemory> shm_;
    uint8_t* memory_ = nullptr;
    int64_t size_ = 0, capacity_ = 0, position_ = 0;
    bool existed_ = false;
    std::string name_, error_;
    std::string lockPath_;
};

}  // namespace harrowport
