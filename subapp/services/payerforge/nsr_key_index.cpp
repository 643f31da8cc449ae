// The taxpayer lists' flat key index (see nsr_key_index.h).
#include "subapp/services/payerforge/nsr_key_index.h"

namespace payerforge {

namespace {
char KeyIndexFold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

uint64_t NsrKeyHash(std::string_view key) {
    // FNV-1a over the folded bytes, then a finalizer that spreads the low
    // bits the table uses.
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : key) {
        h ^= static_cast<unsigned char>(KeyIndexFold(c));
        h *= 0x100000001b3ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

bool NsrSameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (KeyIndexFold(a[i]) != KeyIndexFold(b[i])) return false;
    return true;
}

void NsrKeyIndex::Clear() {
    slots_.clear();
    mask_ = 0;
    count_ = 0;
}

void NsrKeyIndex::Insert(uint64_t hash, int position) {
    // At most half full: the probe chains stay short.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = hash & mask_;
    while (slots_[i].position >= 0) i = (i + 1) & mask_;
    slots_[i] = Slot{hash, position};
    ++count_;
}

void NsrKeyIndex::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.position < 0) continue;
        size_t i = s.hash & mask_;
        while (slots_[i].position >= 0) i = (i + 1) & mask_;
        slots_[i] = s;
    }
}

}  // namespace payerforge
