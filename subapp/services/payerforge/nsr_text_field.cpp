// The taxpayer record's compact text field (see nsr_text_field.h).
#include "subapp/services/payerforge/nsr_text_field.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

namespace payerforge {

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
    char* block = static_cast<char*>(std::malloc(sizeof n + n + 1));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, &n, sizeof n);
    std::memcpy(block + sizeof n, s.data(), n);
    block[sizeof n + n] = '\0';
    bits_ = reinterpret_cast<uintptr_t>(block);
}

void NsrTextField::Release() noexcept {
    if (bits_ != 0 && !(bits_ & 1)) std::free(reinterpret_cast<char*>(bits_));
}

}  // namespace payerforge
