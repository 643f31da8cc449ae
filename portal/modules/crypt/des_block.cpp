// DES after FIPS 46-3: the permutation tables as the standard prints them
// (1-based, bit 1 the most significant), with the S-boxes and P merged into
// one lookup table per S-box.
#include "portal/modules/crypt/des_block.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace keelhub {
namespace {

constexpr uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr uint8_t kFP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                             38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                             36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                             34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                              10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                              63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                              14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7,  2,  13, 12, 0,  5,  10, 3,  13, 4,  7,  15, 2,
     8,  14, 12, 0,  1,  10, 6,  9,  11, 5,  0,  14, 7,  11, 10, 4,  13, 1,  5,  8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1,  3,  15, 4,  2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7,  0,  9,  3,  4,
     6,  10, 2,  8,  5,  14, 12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12,
     5,  10, 14, 7,  1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2,  8,  5,  11, 12, 4,  15, 13, 8,  11, 5,  6,  15,
     0,  3,  4,  7,  2,  12, 1,  10, 14, 9,  10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14,
     5,  2,  8,  4,  3,  15, 0,  6,  10, 1,  13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5,  0,  15, 10, 3,  9,  8,  6,  4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
     9,  5,  6,  1,  13, 14, 0,  11, 3,  8,  9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10,
     1,  13, 11, 6,  4,  3,  2,  12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6,  1,  13, 0,  11, 7,  4,  9,
     1,  10, 14, 3,  5,  12, 2,  15, 8,  6,  1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8,
     0,  5,  9,  2,  6,  11, 13, 8,  1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,  1,  15, 13, 8,  10, 3,
     7,  4,  12, 5,  6,  11, 0,  14, 9,  2,  7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13,
     15, 3,  5,  8,  2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Output bit i (1-based, most significant first) of an `outBits` result is
// input bit table[i-1] of an `inBits` value.
uint64_t Permute(uint64_t in, const uint8_t* table, int outBits, int inBits) {
    uint64_t out = 0;
    for (int i = 0; i < outBits; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
    return out;
}

struct SpTable {
    uint32_t sp[8][64];
    SpTable() {
        for (int box = 0; box < 8; ++box) {
            for (int v = 0; v < 64; ++v) {
                int row = ((v >> 4) & 2) | (v & 1);
                int col = (v >> 1) & 15;
                uint64_t s = static_cast<uint64_t>(kS[box][row * 16 + col]) << (28 - 4 * box);
                sp[box][v] = static_cast<uint32_t>(Permute(s, kP, 32, 32));
            }
        }
    }
};

const SpTable& Sp() {
    static const SpTable table;
    return table;
}

// The expansion E takes, for S-box i, the six bits 4i .. 4i+5 of R (bit 0
// being bit 32): a window over R rotated right by one and laid twice.
uint32_t F(uint32_t r, uint64_t k) {
    uint32_t rot = (r >> 1) | (r << 31);
    uint64_t twice = (static_cast<uint64_t>(rot) << 32) | rot;
    const SpTable& t = Sp();
    uint32_t out = 0;
    for (int box = 0; box < 8; ++box) {
        unsigned six = static_cast<unsigned>(((twice >> (58 - 4 * box)) ^ (k >> (42 - 6 * box))) & 63);
        out |= t.sp[box][six];
    }
    return out;
}

uint32_t Rotl28(uint32_t v, int n) { return ((v << n) | (v >> (28 - n))) & 0x0FFFFFFFu; }

}  // namespace

uint64_t DesLoad(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

void DesStore(uint8_t* p, uint64_t v) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<uint8_t>(v);
        v >>= 8;
    }
}

void DesEcbBlocks(std::string& data, const DesRoundKeys& keys, bool decrypt) {
    const size_t whole = data.size() / 8 * 8;
    for (size_t i = 0; i < whole; i += 8) {
        uint8_t* p = reinterpret_cast<uint8_t*>(data.data() + i);
        DesStore(p, DesCryptBlock(DesLoad(p), keys, decrypt));
    }
}

DesRoundKeys DesKeySchedule(const uint8_t key[8]) {
    uint64_t cd = Permute(DesLoad(key), kPC1, 56, 64);
    uint32_t c = static_cast<uint32_t>(cd >> 28) & 0x0FFFFFFFu, d = static_cast<uint32_t>(cd) & 0x0FFFFFFFu;
    DesRoundKeys keys{};
    for (int i = 0; i < 16; ++i) {
        c = Rotl28(c, kShifts[i]);
        d = Rotl28(d, kShifts[i]);
        keys[i] = Permute((static_cast<uint64_t>(c) << 28) | d, kPC2, 48, 56);
    }
    return keys;
}

uint64_t DesCryptBlock(uint64_t block, const DesRoundKeys& keys, bool decrypt) {
    uint64_t ip = Permute(block, kIP, 64, 64);
    uint32_t l = static_cast<uint32_t>(ip >> 32), r = static_cast<uint32_t>(ip);
    for (int i = 0; i < 16; ++i) {
        uint32_t next = l ^ F(r, keys[decrypt ? 15 - i : i]);
        l = r;
        r = next;
    }
    return Permute((static_cast<uint64_t>(r) << 32) | l, kFP, 64, 64);
}

std::u16string PadWideText(std::u16string_view text, std::u16string_view fill, size_t count, bool append) {
    std::u16string f = fill.empty() ? std::u16string(u" ") : std::u16string(fill);
    std::u16string out(text);
    if (out.size() >= count) return out.substr(0, count);
    while (out.size() < count) out = append ? out + f : f + out;
    return append ? out.substr(0, count) : out.substr(out.size() - count);
}

std::u16string Utf8ToWide(std::string_view utf8) {
    std::u16string out;
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    std::string in(utf8);
    char* src = in.data();
    size_t srcLeft = in.size();
    std::string buf(in.size() * 4 + 8, '\0');
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // An invalid or cut sequence: one replacement character, skip one byte.
        if (dstLeft < 2) break;
        *dst++ = static_cast<char>(0xFD);
        *dst++ = static_cast<char>(0xFF);
        dstLeft -= 2;
        ++src;
        --srcLeft;
    }
    iconv_close(cd);
    size_t bytes = buf.size() - dstLeft;
    for (size_t i = 0; i + 1 < bytes; i += 2)
        out.push_back(static_cast<char16_t>(static_cast<uint8_t>(buf[i]) | static_cast<uint8_t>(buf[i + 1]) << 8));
    return out;
}

TSubKey::TSubKey(std::u16string_view keyText) : key_(keyText), padded_(PadWideText(keyText, u"?", 8, true)) {
    uint8_t key[8];
    for (int i = 0; i < 8; ++i) key[i] = static_cast<uint8_t>(padded_[static_cast<size_t>(i)] & 0xFF);
    rounds_ = DesKeySchedule(key);
}

TDes::TDes(std::u16string_view keyText) : sub_(keyText) {}

std::u16string TDes::Wide(std::u16string_view block, size_t count, bool decrypt) const {
    uint64_t in = 0;
    size_t n = std::min({count, block.size(), size_t{4}});
    for (size_t i = 0; i < n; ++i) in |= static_cast<uint64_t>(static_cast<uint16_t>(block[i])) << (48 - 16 * i);
    uint64_t out = DesCryptBlock(in, sub_.RoundKeys(), decrypt);
    std::u16string result(4, u'\0');
    for (size_t i = 0; i < 4; ++i) result[i] = static_cast<char16_t>((out >> (48 - 16 * i)) & 0xFFFF);
    return result;
}

std::u16string TDes::EncryptWideBlock(std::u16string_view block, size_t count) const {
    return Wide(block, count, false);
}
std::u16string TDes::DecryptWideBlock(std::u16string_view block, size_t count) const {
    return Wide(block, count, true);
}

}  // namespace keelhub
