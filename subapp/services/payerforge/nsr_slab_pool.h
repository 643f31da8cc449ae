// Memory for many objects of one size, in slabs: the taxpayer records of a
// large agent are made and freed by the hundred thousand, load after load.
// Slabs stay with the pool once made, so the next load fills memory the
// process already has: memory the system hands out afresh costs a page
// fault per page, which on some machines costs more than the load itself,
// and the general heap gives freed memory back to the system.
#pragma once
#include <cstddef>
#include <mutex>
#include <new>

namespace payerforge {

class NsrSlabPool {
public:
    // Blocks of blockSize bytes, aligned for any object, slotsPerSlab to a slab.
    NsrSlabPool(size_t blockSize, size_t slotsPerSlab);
    NsrSlabPool(const NsrSlabPool&) = delete;
    NsrSlabPool& operator=(const NsrSlabPool&) = delete;
    // Frees the slabs holding no block; those still holding blocks stay (a
    // block may outlive the pool at exit).
    ~NsrSlabPool();

    size_t BlockSize() const { return blockSize_; }
    // Raises std::bad_alloc when no memory is left.
    void* Allocate();
    // A block of this pool; its slot is used again by a later Allocate.
    void Free(void* block) noexcept;
    // Slabs made so far; only the tests ask.
    size_t SlabCount();

private:
    struct Slab;
    void Unlink(Slab* s);
    void PushFront(Slab* s);

    const size_t blockSize_;
    const size_t slotSize_;
    const size_t slotsPerSlab_;
    std::mutex mutex_;
    Slab* open_ = nullptr;   // slabs with a free slot
    size_t slabs_ = 0;
};

// bytes (a multiple of 16, at most 512 KiB) of the 2 MiB regions the slabs
// are cut from, advised for huge pages; never given back. nullptr when the
// system has no region to give.
void* NsrRegionTake(size_t bytes);

// The pool of one class's objects, made on first use and never destroyed:
// objects may be released after the module's statics are gone.
template <class T>
NsrSlabPool& NsrPoolOf() {
    static NsrSlabPool* pool = new NsrSlabPool(sizeof(T), 64);
    return *pool;
}

// The class-specific operator new and delete of T: its own objects come
// from its pool; a derived class of another size from the general heap.
template <class T>
void* NsrPoolNew(size_t size) {
    NsrSlabPool& pool = NsrPoolOf<T>();
    return size == pool.BlockSize() ? pool.Allocate() : ::operator new(size);
}
template <class T>
void NsrPoolDelete(void* p, size_t size) noexcept {
    NsrSlabPool& pool = NsrPoolOf<T>();
    if (size == pool.BlockSize()) pool.Free(p);
    else ::operator delete(p);
}

}  // namespace payerforge
