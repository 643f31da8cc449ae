// The taxpayer record's compact text field (see nsr_text_field.h).
#include "subapp/services/payerforge/nsr_text_field.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

#include <mutex>

#include "subapp/services/payerforge/nsr_slab_pool.h"

namespace payerforge {

namespace {

// Blocks of texts up to 64 bytes with their length (most names, numbers and
// times of a record), by size class of 16 bytes, cut from the regions the
// record slabs come from and kept for the next text of the class when let
// go: a large agent's load makes millions of them, and each fresh page of
// the general heap costs a page fault. A block's class follows from the
// length it holds, so it needs no header.
class NsrTextBlocks {
public:
    static constexpr size_t kStep = 16, kClasses = 4, kLargest = kStep * kClasses;
    static constexpr size_t kPiece = size_t(64) << 10;   // taken from a region at a time

    static size_t ClassOf(size_t bytes) { return (bytes - 1) / kStep; }

    // Raises std::bad_alloc when the system has no memory left.
    void* Take(size_t cls) {
        std::lock_guard lock(mutex_);
        if (void* p = free_[cls]) {
            free_[cls] = *static_cast<void**>(p);
            return p;
        }
        const size_t size = (cls + 1) * kStep;
        if (room_ < size) {
            void* piece = NsrRegionTake(kPiece);
            if (!piece) throw std::bad_alloc();
            next_ = static_cast<char*>(piece);
            room_ = kPiece;
        }
        void* p = next_;
        next_ += size;
        room_ -= size;
        return p;
    }
    void Give(void* p, size_t cls) noexcept {
        std::lock_guard lock(mutex_);
        *static_cast<void**>(p) = free_[cls];
        free_[cls] = p;
    }

private:
    std::mutex mutex_;
    void* free_[kClasses] = {};
    char* next_ = nullptr;
    size_t room_ = 0;
};

// Never destroyed: records may be let go after the module's statics are.
NsrTextBlocks& TextBlocks() {
    static auto* blocks = new NsrTextBlocks();
    return *blocks;
}

}  // namespace

void NsrTextField::Set(std::string_view s) {
    bits_ = 0;
    if (s.empty()) return;
    if (s.size() <= kInPlace) {
        uintptr_t kept = 0;
        std::memcpy(reinterpret_cast<char*>(&kept) + 1, s.data(), s.size());
        bits_ = kept | (static_cast<uintptr_t>(s.size()) << 1) | 1;
        return;
    }
    if (s.size() > std::numeric_limits<uint32_t>::max() - 8) throw std::length_error("text too long for a record field");
    const auto n = static_cast<uint32_t>(s.size());
    const size_t bytes = sizeof n + n + 1;
    char* block = bytes <= NsrTextBlocks::kLargest ? static_cast<char*>(TextBlocks().Take(NsrTextBlocks::ClassOf(bytes)))
                                                   : static_cast<char*>(std::malloc(bytes));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, &n, sizeof n);
    std::memcpy(block + sizeof n, s.data(), n);
    block[sizeof n + n] = '\0';
    bits_ = reinterpret_cast<uintptr_t>(block);
}

void NsrTextField::Release() noexcept {
    if (bits_ == 0 || (bits_ & 1)) return;
    char* block = reinterpret_cast<char*>(bits_);
    uint32_t n;
    std::memcpy(&n, block, sizeof n);
    const size_t bytes = sizeof n + n + 1;
    if (bytes <= NsrTextBlocks::kLargest) TextBlocks().Give(block, NsrTextBlocks::ClassOf(bytes));
    else std::free(block);
}

}  // namespace payerforge
