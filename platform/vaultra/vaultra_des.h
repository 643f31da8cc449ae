// The DES core of the block-cipher library (FIPS 46-3): key schedule and one
// 64-bit block, on which its Triple-DES modes are built.
#pragma once
#include <array>
#include <cstdint>

namespace vaultra {

using RoundKeys = std::array<uint64_t, 16>;
RoundKeys DesSchedule(const uint8_t key[8]);
uint64_t DesBlock(uint64_t block, const RoundKeys& keys, bool decrypt);

}  // namespace vaultra
