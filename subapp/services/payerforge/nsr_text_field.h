// One text field of a taxpayer record in the room of a pointer: empty costs
// nothing, up to seven bytes are kept in place, longer texts in a block of
// their own. A record has some eighty text fields, most of them empty or
// short, and a large agent's load holds hundreds of thousands of records, so
// the record's size is what the load spends its memory and time on.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace payerforge {

// The text without the bytes up to blank at either end, as winsys::Trim
// makes it, without a copy.
inline std::string_view NsrTrimmedView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}

class NsrTextField {
public:
    NsrTextField() noexcept = default;
    NsrTextField(std::string_view s) { Set(s); }
    NsrTextField(const std::string& s) { Set(s); }
    NsrTextField(const char* s) { Set(s); }
    NsrTextField(const NsrTextField& other) { Set(other.view()); }
    NsrTextField(NsrTextField&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
    ~NsrTextField() { Release(); }

    NsrTextField& operator=(const NsrTextField& other) { return Assign(other.view()); }
    NsrTextField& operator=(NsrTextField&& other) noexcept {
        if (this != &other) {
            Release();
            bits_ = other.bits_;
            other.bits_ = 0;
        }
        return *this;
    }
    NsrTextField& operator=(std::string_view s) { return Assign(s); }
    NsrTextField& operator=(const std::string& s) { return Assign(s); }
    NsrTextField& operator=(const char* s) { return Assign(s); }

    std::string_view view() const noexcept {
        if (bits_ == 0) return {};
        if (bits_ & 1) return {reinterpret_cast<const char*>(&bits_) + 1, static_cast<size_t>((bits_ & 0xff) >> 1)};
        const char* block = reinterpret_cast<const char*>(bits_);
        uint32_t n;
        std::memcpy(&n, block, sizeof n);
        return {block + sizeof n, n};
    }
    operator std::string() const { return std::string(view()); }
    bool empty() const noexcept { return bits_ == 0; }
    size_t size() const noexcept { return view().size(); }
    void clear() noexcept {
        Release();
        bits_ = 0;
    }

    friend bool operator==(const NsrTextField& a, const NsrTextField& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const NsrTextField& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const NsrTextField& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const NsrTextField& a, const char* b) noexcept { return a.view() == b; }

private:
    static_assert(std::endian::native == std::endian::little, "the kept bytes follow the tag byte");
    static_assert(sizeof(uintptr_t) == 8);
    static constexpr size_t kInPlace = 7;

    NsrTextField& Assign(std::string_view s) {
        // s may view this very text: the new value is made before the old goes.
        NsrTextField made(s);
        Release();
        bits_ = made.bits_;
        made.bits_ = 0;
        return *this;
    }
    void Set(std::string_view s);
    void Release() noexcept;

    // 0: empty; low bit set: the length times two plus one in the low byte
    // and the bytes after it; otherwise the address of a block of its own
    // (from the text blocks up to 64 bytes, from malloc beyond; either way
    // the low bit is clear): the length as four bytes, then the bytes and a
    // closing zero.
    uintptr_t bits_ = 0;
};

}  // namespace payerforge
