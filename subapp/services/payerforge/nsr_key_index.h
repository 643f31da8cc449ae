// A taxpayer list's look-up by one key: the list positions filed under the
// key's hash in one flat table (open addressing), so that filing a person
// costs no allocation; key texts are compared only where the hashes agree.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace payerforge {

// The hash of a key text; letters hash alike in either case.
uint64_t NsrKeyHash(std::string_view key);
// Key texts are equal but for the case of their letters.
bool NsrSameKey(std::string_view a, std::string_view b);

class NsrKeyIndex {
public:
    void Clear();
    void Insert(uint64_t hash, int position);
    // Room for that many positions in all, so that filing them grows nothing.
    void Reserve(size_t count);
    // The largest position filed under hash for which same(position) holds
    // (the person filed last); -1 when there is none.
    template <class Same>
    int Find(uint64_t hash, Same&& same) const {
        if (slots_.empty()) return -1;
        int found = -1;
        const uint32_t kept = static_cast<uint32_t>(hash);
        for (size_t i = kept & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.position < 0) return found;
            if (s.hash == kept && s.position > found && same(s.position)) found = s.position;
        }
    }

private:
    struct Slot {
        // The hash's low half: it places the slot (a table never has more
        // slots than it tells apart) and spares most key comparisons; a
        // slot of eight bytes keeps a large list's index small.
        uint32_t hash = 0;
        int position = -1;   // -1: empty
    };
    void Grow();
    void Rebuild(size_t slots);
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace payerforge
