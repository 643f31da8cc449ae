// Slabs of same-size blocks (see nsr_slab_pool.h). Each slot starts with
// the address of its slab, so a block finds its way back without a search.
#include "subapp/services/payerforge/nsr_slab_pool.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace payerforge {

namespace {
constexpr size_t kSlabAlign = alignof(std::max_align_t);
constexpr size_t SlabRoundUp(size_t n) { return (n + kSlabAlign - 1) / kSlabAlign * kSlabAlign; }

// Slabs are cut from regions of 2 MiB that the system is asked to back with
// huge pages where it can: a load of a large agent fills tens of megabytes
// of records at once, and a fresh 4 KiB page costs tens of microseconds on
// some machines, where a huge page costs about as much as a few of them.
// Regions are never given back, as slabs are not; a slab larger than a
// quarter of a region comes from the general heap.
class NsrSlabRegions {
public:
    static constexpr size_t kRegion = size_t(2) << 20;
    static constexpr size_t kLargestSlab = kRegion / 4;

    // bytes of a slab, a multiple of kSlabAlign; nullptr when the system
    // has no region to give (the caller takes the heap).
    void* Take(size_t bytes) {
        std::lock_guard lock(mutex_);
        if (bytes > room_) {
            char* region = NewRegion();
            if (!region) return nullptr;
            next_ = region;
            room_ = kRegion;
        }
        void* p = next_;
        next_ += bytes;
        room_ -= bytes;
        return p;
    }

private:
    // Twice the size is mapped so that an aligned region lies inside; the
    // rest is unmapped again.
    static char* NewRegion() {
        void* raw = mmap(nullptr, 2 * kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) return nullptr;
        char* start = static_cast<char*>(raw);
        char* region = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(raw) + kRegion - 1) & ~(kRegion - 1));
        if (region > start) munmap(start, static_cast<size_t>(region - start));
        if (char* end = start + 2 * kRegion; end > region + kRegion)
            munmap(region + kRegion, static_cast<size_t>(end - (region + kRegion)));
        // Only advice: without huge pages the region works as any memory.
        madvise(region, kRegion, MADV_HUGEPAGE);
        return region;
    }

    std::mutex mutex_;
    char* next_ = nullptr;
    size_t room_ = 0;
};

// Never destroyed: records may be let go after the module's statics are.
NsrSlabRegions& SlabRegions() {
    static auto* regions = new NsrSlabRegions();
    return *regions;
}
}  // namespace

struct NsrSlabPool::Slab {
    Slab* prev = nullptr;
    Slab* next = nullptr;
    void* free = nullptr;   // slots given back, linked through their first bytes
    size_t used = 0;        // blocks handed out
    size_t fresh = 0;       // slots never handed out yet, from the end of the used part
    bool open = false;      // in the list of slabs with room
    bool fromHeap = false;  // not cut from a region: freed with the pool
    char* Slots() { return reinterpret_cast<char*>(this) + SlabRoundUp(sizeof(Slab)); }
};

void* NsrRegionTake(size_t bytes) {
    return bytes <= NsrSlabRegions::kLargestSlab ? SlabRegions().Take(SlabRoundUp(bytes)) : nullptr;
}

NsrSlabPool::NsrSlabPool(size_t blockSize, size_t slotsPerSlab)
    : blockSize_(blockSize), slotSize_(SlabRoundUp(sizeof(Slab*)) + SlabRoundUp(blockSize)),
      slotsPerSlab_(slotsPerSlab ? slotsPerSlab : 1) {}

NsrSlabPool::~NsrSlabPool() {
    std::lock_guard lock(mutex_);
    for (Slab* s = open_; s;) {
        Slab* next = s->next;
        if (s->used == 0 && s->fromHeap) ::operator delete(s);
        s = next;
    }
    open_ = nullptr;
}

void NsrSlabPool::Unlink(Slab* s) {
    if (s->prev) s->prev->next = s->next;
    else open_ = s->next;
    if (s->next) s->next->prev = s->prev;
    s->prev = s->next = nullptr;
    s->open = false;
}

void NsrSlabPool::PushFront(Slab* s) {
    s->prev = nullptr;
    s->next = open_;
    if (open_) open_->prev = s;
    open_ = s;
    s->open = true;
}

void* NsrSlabPool::Allocate() {
    std::lock_guard lock(mutex_);
    if (!open_) {
        const size_t bytes = SlabRoundUp(sizeof(Slab)) + slotSize_ * slotsPerSlab_;
        void* raw = bytes <= NsrSlabRegions::kLargestSlab ? SlabRegions().Take(bytes) : nullptr;
        const bool fromHeap = raw == nullptr;
        if (fromHeap) raw = ::operator new(bytes);
        Slab* s = new (raw) Slab();
        s->fromHeap = fromHeap;
        s->fresh = slotsPerSlab_;
        ++slabs_;
        PushFront(s);
    }
    Slab* s = open_;
    char* slot;
    if (s->free) {
        slot = static_cast<char*>(s->free);
        s->free = *reinterpret_cast<void**>(slot);
    } else {
        slot = s->Slots() + (slotsPerSlab_ - s->fresh) * slotSize_;
        --s->fresh;
    }
    ++s->used;
    if (!s->free && s->fresh == 0) Unlink(s);
    *reinterpret_cast<Slab**>(slot) = s;
    return slot + SlabRoundUp(sizeof(Slab*));
}

void NsrSlabPool::Free(void* block) noexcept {
    if (!block) return;
    char* slot = static_cast<char*>(block) - SlabRoundUp(sizeof(Slab*));
    std::lock_guard lock(mutex_);
    Slab* s = *reinterpret_cast<Slab**>(slot);
    *reinterpret_cast<void**>(slot) = s->free;
    s->free = slot;
    --s->used;
    if (!s->open) PushFront(s);
}

size_t NsrSlabPool::SlabCount() {
    std::lock_guard lock(mutex_);
    return slabs_;
}

}  // namespace payerforge
