// DES after FIPS 46-3, written bit by bit from the standard's tables
// (1-based positions, bit 1 the most significant). Speed does not matter
// for the small values this library enciphers.
#include "platform/vaultra/vaultra_des.h"

namespace vaultra {
namespace {

// Turns an 8-byte key into sixteen 48-bit round keys, and puts a 64-bit block through sixteen
// rounds with them. One bit-picking routine serves the table-driven permutations of both key and
// data, and the round function adds the eight substitution boxes. A caller builds the schedule
// first and hands it to the block routine, which reads it backwards to decipher. Values sit
// right-aligned in their integers, so the widths passed along with a table must match it.
constexpr uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// Each group of four bits also takes the neighbouring bit on either side, wrapping at 32 and 1,
// which stretches 32 bits to 48.
constexpr uint8_t kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                            12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                            22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Positions 8, 16 and so on up to 64 are absent: the lowest bit of each key byte is parity and
// does not affect the result.
constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                              10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                              63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                              14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, so both key halves are back where they began after the last round.
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t kS[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// Output is filled from the top, and position p of the input lies at shift inBits - p: the first
// entry of kIP, 58, reads the bit at shift 6.
uint64_t Permute(uint64_t in, const uint8_t* table, int outBits, int inBits) {
    uint64_t out = 0;
    for (int i = 0; i < outBits; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
    return out;
}

// The inverse of a permutation table of 64 positions.
uint64_t InversePermute(uint64_t in, const uint8_t* table) {
    // Scatters where Permute gathers: the top input bit goes to shift 64 - 58 = 6 under kIP, the
    // place Permute took it from. This needs a table that names each of the 64 positions once.
    uint64_t out = 0;
    for (int i = 0; i < 64; ++i)
        if ((in >> (63 - i)) & 1u) out |= uint64_t{1} << (64 - table[i]);
    return out;
}

uint32_t F(uint32_t r, uint64_t k) {
    uint64_t x = Permute(r, kE, 48, 32) ^ k;
    uint64_t s = 0;
    for (int box = 0; box < 8; ++box) {
        unsigned six = static_cast<unsigned>((x >> (42 - 6 * box)) & 63);
        // The outer two bits choose the row and the middle four the column: 27 (011011) gives row
        // 1, column 13, which is 5 in the first box.
        unsigned row = ((six >> 4) & 2) | (six & 1), col = (six >> 1) & 15;
        s = (s << 4) | kS[box][row][col];
    }
    return static_cast<uint32_t>(Permute(s, kP, 32, 32));
}

// v must fit in 28 bits. The mask drops what the left shift pushes past them: 0x8000001 turned by
// 1 becomes 0x0000003.
uint32_t Rotl28(uint32_t v, int n) { return ((v << n) | (v >> (28 - n))) & 0x0FFFFFFFu; }

}  // namespace

RoundKeys DesSchedule(const uint8_t key[8]) {
    uint64_t k = 0;
    // The first key byte ends up most significant, so table position 1 is its top bit.
    for (int i = 0; i < 8; ++i) k = (k << 8) | key[i];
    uint64_t cd = Permute(k, kPC1, 56, 64);
    uint32_t c = static_cast<uint32_t>(cd >> 28) & 0x0FFFFFFFu, d = static_cast<uint32_t>(cd) & 0x0FFFFFFFu;
    RoundKeys keys{};
    for (int i = 0; i < 16; ++i) {
        // The turns accumulate from round to round, so the keys have to be derived in order even
        // when they are used in reverse.
        c = Rotl28(c, kShifts[i]);
        d = Rotl28(d, kShifts[i]);
        keys[i] = Permute((static_cast<uint64_t>(c) << 28) | d, kPC2, 48, 56);
    }
    return keys;
}

uint64_t DesBlock(uint64_t block, const RoundKeys& keys, bool decrypt) {
    uint64_t ip = Permute(block, kIP, 64, 64);
    uint32_t l = static_cast<uint32_t>(ip >> 32), r = static_cast<uint32_t>(ip);
    for (int i = 0; i < 16; ++i) {
        uint32_t next = l ^ F(r, keys[decrypt ? 15 - i : i]);
        l = r;
        r = next;
    }
    // The halves go back exchanged, r on top. That undoes the swap of the last round and lets the
    // same loop decipher with nothing changed but the key order.
    return InversePermute((static_cast<uint64_t>(r) << 32) | l, kIP);
}

}  // namespace vaultra
