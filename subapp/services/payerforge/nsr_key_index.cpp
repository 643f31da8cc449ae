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
    const uint32_t kept = static_cast<uint32_t>(hash);
    size_t i = kept & mask_;
    while (slots_[i].position >= 0) i = (i + 1) & mask_;
    slots_[i] = Slot{kept, position};
    ++count_;
}

void NsrKeyIndex::Reserve(size_t count) {
    size_t slots = slots_.empty() ? 64 : slots_.size();
    while (count * 2 > slots) slots *= 2;
    if (slots > slots_.size()) Rebuild(slots);
}

void NsrKeyIndex::Grow() { Rebuild(slots_.empty() ? 64 : slots_.size() * 2); }

void NsrKeyIndex::Rebuild(size_t slots) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(slots, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.position < 0) continue;
        size_t i = s.hash & mask_;
        while (slots_[i].position >= 0) i = (i + 1) & mask_;
        slots_[i] = s;
    }
}

}  // namespace payerforge
