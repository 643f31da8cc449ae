// AES (FIPS-197) with 128-, 192- and 256-bit keys over 16-byte blocks, and
// ECB runs from one stream to another with zero fill or PKCS#7 padding.
// The AES string routines are built on this; nothing else calls it directly.
#pragma once
#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string_view>

#include "platform/ciphers/crypt_error.h"

namespace ciphers {

using TAESBuffer = std::array<uint8_t, 16>;
using TAESKey128 = std::array<uint8_t, 16>;
using TAESKey192 = std::array<uint8_t, 24>;
using TAESKey256 = std::array<uint8_t, 32>;

// The key schedule of Nk key words: 4 * (Nk + 7) round-key words, loaded
// little-endian from the key bytes.
template <int Nk>
struct TAESExpandedKey {
    static constexpr int Rounds = Nk + 6;
    uint32_t w[4 * (Nk + 7)];
};
// The same schedule converted for the equivalent inverse cipher: round keys
// 1 .. Nr-1 have had the inverse column mixing applied.
template <int Nk>
struct TAESDecryptKey {
    static constexpr int Rounds = Nk + 6;
    uint32_t w[4 * (Nk + 7)];
};
using TAESExpandedKey128 = TAESExpandedKey<4>;
using TAESExpandedKey192 = TAESExpandedKey<6>;
using TAESExpandedKey256 = TAESExpandedKey<8>;
using TAESDecryptKey128 = TAESDecryptKey<4>;
using TAESDecryptKey192 = TAESDecryptKey<6>;
using TAESDecryptKey256 = TAESDecryptKey<8>;

void ExpandEncryptKey(const TAESKey128& key, TAESExpandedKey128& out);
void ExpandEncryptKey(const TAESKey192& key, TAESExpandedKey192& out);
void ExpandEncryptKey(const TAESKey256& key, TAESExpandedKey256& out);
void ExpandDecryptKey(const TAESKey128& key, TAESDecryptKey128& out);
void ExpandDecryptKey(const TAESKey192& key, TAESDecryptKey192& out);
void ExpandDecryptKey(const TAESKey256& key, TAESDecryptKey256& out);

void EncryptBlock(const TAESBuffer& in, const TAESExpandedKey128& key, TAESBuffer& out);
void EncryptBlock(const TAESBuffer& in, const TAESExpandedKey192& key, TAESBuffer& out);
void EncryptBlock(const TAESBuffer& in, const TAESExpandedKey256& key, TAESBuffer& out);
void DecryptBlock(const TAESBuffer& in, const TAESDecryptKey128& key, TAESBuffer& out);
void DecryptBlock(const TAESBuffer& in, const TAESDecryptKey192& key, TAESBuffer& out);
void DecryptBlock(const TAESBuffer& in, const TAESDecryptKey256& key, TAESBuffer& out);

// ECB from `source` to `dest`. Count rule: 0 takes the whole source from its
// start; a positive count is cut to what lies between the source's position
// and its end; a negative count takes nothing. With `padding` the last block
// carries a PKCS#7 pad (a whole pad block when the data is aligned), without
// it a partial last block is zero-filled. An empty source writes nothing.
// A short read or write raises EStreamError; bytes already written stay.
void EncryptStreamECB(std::istream& source, int64_t count, const TAESKey128& key, bool padding, std::ostream& dest);
void EncryptStreamECB(std::istream& source, int64_t count, const TAESKey192& key, bool padding, std::ostream& dest);
void EncryptStreamECB(std::istream& source, int64_t count, const TAESKey256& key, bool padding, std::ostream& dest);
void EncryptStreamECB(std::istream& source, int64_t count, const TAESExpandedKey128& key, bool padding,
                      std::ostream& dest);
void EncryptStreamECB(std::istream& source, int64_t count, const TAESExpandedKey192& key, bool padding,
                      std::ostream& dest);
void EncryptStreamECB(std::istream& source, int64_t count, const TAESExpandedKey256& key, bool padding,
                      std::ostream& dest);

// Deciphers every block; removes no padding. A count that is not a multiple
// of 16 raises EAESError("Invalid buffer size for decryption") before reading.
void DecryptStreamECB(std::istream& source, int64_t count, const TAESKey128& key, std::ostream& dest);
void DecryptStreamECB(std::istream& source, int64_t count, const TAESKey192& key, std::ostream& dest);
void DecryptStreamECB(std::istream& source, int64_t count, const TAESKey256& key, std::ostream& dest);
void DecryptStreamECB(std::istream& source, int64_t count, const TAESDecryptKey128& key, std::ostream& dest);
void DecryptStreamECB(std::istream& source, int64_t count, const TAESDecryptKey192& key, std::ostream& dest);
void DecryptStreamECB(std::istream& source, int64_t count, const TAESDecryptKey256& key, std::ostream& dest);

// One block under the first 16 bytes of a key text (a shorter text is
// filled with zero bytes): the shell's encrypt-only use of the block cipher.
// No caller in the program today (the shell's use went with its old
// store); kept beside the decipher so the tests pin the block format.
TAESBuffer AESEncryptBlock(const TAESBuffer& in, std::string_view keyText);

}  // namespace ciphers
