// The MD5 compression function of RFC 1321, shared by the MD5 unit and the
// MD5 member of the hash class family (not part of either public interface).
#pragma once
#include <cstdint>

namespace keelhub::detail {

// Compresses one 64-byte block (little-endian words) into the state A..D.
void MD5Transform(uint32_t state[4], const uint8_t block[64]);

}  // namespace keelhub::detail
