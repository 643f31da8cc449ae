// Vaultra's block routines, called by name from other modules. Result 0 is
// success. The output length is in and out: the caller sets it to the size
// of its output buffer, and gets back the number of bytes written.
#pragma once
#include <cstdint>

#include "contracts/export.h"

namespace vaultra {

// Algorithm numbers this library knows.
constexpr int kTripleDesCbc = 4;

// Results other than 0.
constexpr int kBadArgument = 1;     // null pointer, negative length, key or vector of the wrong size
constexpr int kUnknownAlgorithm = 2;
constexpr int kOutputTooSmall = 3;
constexpr int kBadCipherText = 4;   // not whole blocks, or the pad is not a pad

}  // namespace vaultra

// Enciphers inLen bytes (Triple-DES EDE with a 24-byte key, CBC from the
// 8-byte vector, PKCS#7 pad): the output is inLen rounded up to the next
// whole 8 bytes (a full pad block when already whole).
CORVANE_EXPORT int Plova_EncryptBlock(const uint8_t* key, int keyLen, const uint8_t* iv, int algorithm,
                                      const uint8_t* in, int inLen, uint8_t* out, int* outLen);
// Deciphers and removes the pad: gives back exactly the enciphered bytes.
CORVANE_EXPORT int Plova_DecryptBlock(int algorithm, const uint8_t* key, int keyLen, const uint8_t* iv,
                                      uint8_t* out, int* outLen, const uint8_t* in, int inLen);
