// DES (FIPS 46-3, single key) over 64-bit blocks, and the wide-text form the
// file cipher uses: a block is four 16-bit units, most significant bit
// first, and the key is a text of which eight units count.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ciphers {

// The sixteen 48-bit round keys of an 8-byte DES key (parity bits ignored).
using DesRoundKeys = std::array<uint64_t, 16>;
DesRoundKeys DesKeySchedule(const uint8_t key[8]);
// One block, round keys 1..16 (encrypt) or 16..1 (decrypt).
uint64_t DesCryptBlock(uint64_t block, const DesRoundKeys& keys, bool decrypt);
// Big-endian load and store of an 8-byte block.
uint64_t DesLoad(const uint8_t* p);
void DesStore(uint8_t* p, uint64_t v);
// Every whole 8-byte block of `data` through the cipher in place (ECB); a
// tail of 1 to 7 bytes is left as it is.
void DesEcbBlocks(std::string& data, const DesRoundKeys& keys, bool decrypt);

// Cuts a wide text to `count` units or fills it up with `fill` (appended
// when `append`, else put in front); an empty fill counts as one space.
std::u16string PadWideText(std::u16string_view text, std::u16string_view fill, size_t count, bool append);

// UTF-8 text -> UTF-16 units (the wide form of a key text). Invalid bytes
// become U+FFFD.
std::u16string Utf8ToWide(std::string_view utf8);

// The round keys of a wide key text: padded to eight units with "?", the
// DES key is the low byte of each unit.
class TSubKey {
public:
    explicit TSubKey(std::u16string_view keyText);
    const std::u16string& KeyText() const { return key_; }
    const std::u16string& PaddedKeyText() const { return padded_; }
    const DesRoundKeys& RoundKeys() const { return rounds_; }

private:
    std::u16string key_;
    std::u16string padded_;
    DesRoundKeys rounds_{};
};

// DES under one key text for any number of blocks; keeps nothing between blocks.
class TDes {
public:
    explicit TDes(std::u16string_view keyText);
    // Four units in (a shorter text leaves the remaining bits zero), four out.
    // The wide forms have no caller in the program today; the tests pin them
    // against the stored format.
    std::u16string EncryptWideBlock(std::u16string_view block, size_t count = 4) const;
    std::u16string DecryptWideBlock(std::u16string_view block, size_t count = 4) const;
    // The same on the 64-bit block the units make.
    uint64_t EncryptBlock(uint64_t block) const { return DesCryptBlock(block, sub_.RoundKeys(), false); }
    uint64_t DecryptBlock(uint64_t block) const { return DesCryptBlock(block, sub_.RoundKeys(), true); }
    const TSubKey& SubKey() const { return sub_; }

private:
    std::u16string Wide(std::u16string_view block, size_t count, bool decrypt) const;
    TSubKey sub_;
};

}  // namespace ciphers
