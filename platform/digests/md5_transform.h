// The MD5 compression function of RFC 1321 (OpenSSL's), shared by the MD5
// unit and the MD5 member of the hash class family (not part of either
// public interface).
#pragma once
#include <cstddef>
#include <cstdint>

namespace digests::detail {

// Compresses one 64-byte block (little-endian words) into the state A..D.
void MD5Transform(uint32_t state[4], const uint8_t block[64]);
// The same for `count` consecutive blocks, in one run of OpenSSL's MD5.
void MD5Blocks(uint32_t state[4], const uint8_t* blocks, size_t count);

}  // namespace digests::detail
