// Keyed message authentication (HMAC, RFC 2104) over any algorithm of the
// hash class family, chosen by its THashAlgorithm value. Key, message and
// result are raw byte strings.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/digests/hash_class.h"
#include "platform/digests/md_hashes.h"
#include "platform/digests/sha_hashes.h"

namespace digests {

// Raised for an algorithm value that names no class ("Algorithm not supported").
class EHashError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The class of an algorithm value, or null for a value outside 0..7.
const THashClass* HashClassOf(THashAlgorithm algorithm);

// The code cut to `outputLength` bytes, or followed by zero bytes up to it.
// An output length of 0 or less gives an empty result.
std::string HMAC(THashAlgorithm algorithm, std::string_view key, int32_t outputLength,
                 std::string_view message);

void HMACBuffer(const void* key, int32_t keyLength, const void* message, int32_t messageLength,
                THashAlgorithm algorithm, void* output, int32_t outputLength);

// Leaves `hash` holding the inner hash after the key pad.
void HMACInner(const void* key, int32_t keyLength, THash& hash);
// Finishes the code from `hash` (after the message) into the output area.
void HMACOuter(const void* key, int32_t keyLength, THash& hash, void* output, int32_t outputLength);

}  // namespace digests
