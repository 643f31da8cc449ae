// Slabs of same-size blocks (see nsr_slab_pool.h). Each slot starts with
// the address of its slab, so a block finds its way back without a search.
#include "subapp/services/payerforge/nsr_slab_pool.h"

#include <new>

namespace payerforge {

namespace {
constexpr size_t kSlabAlign = alignof(std::max_align_t);
constexpr size_t SlabRoundUp(size_t n) { return (n + kSlabAlign - 1) / kSlabAlign * kSlabAlign; }
}  // namespace

struct NsrSlabPool::Slab {
    Slab* prev = nullptr;
    Slab* next = nullptr;
    void* free = nullptr;   // slots given back, linked through their first bytes
    size_t used = 0;        // blocks handed out
    size_t fresh = 0;       // slots never handed out yet, from the end of the used part
    bool open = false;      // in the list of slabs with room
    char* Slots() { return reinterpret_cast<char*>(this) + SlabRoundUp(sizeof(Slab)); }
};

NsrSlabPool::NsrSlabPool(size_t blockSize, size_t slotsPerSlab)
    : blockSize_(blockSize), slotSize_(SlabRoundUp(sizeof(Slab*)) + SlabRoundUp(blockSize)),
      slotsPerSlab_(slotsPerSlab ? slotsPerSlab : 1) {}

NsrSlabPool::~NsrSlabPool() {
    std::lock_guard lock(mutex_);
    for (Slab* s = open_; s;) {
        Slab* next = s->next;
        if (s->used == 0) ::operator delete(s);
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
        void* raw = ::operator new(SlabRoundUp(sizeof(Slab)) + slotSize_ * slotsPerSlab_);
        Slab* s = new (raw) Slab();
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
