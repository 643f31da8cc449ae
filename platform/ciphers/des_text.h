// DES over byte strings under a text key, ECB with PKCS #5 padding: the
// cipher of query parameters in the module library's web requests. The key
// is the first eight bytes of the key text, filled up with zero bytes.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ciphers/des_block.h"

namespace ciphers {

// The 8-byte DES key of a key text (bytes): cut, or zero-filled.
std::array<uint8_t, 8> DesTextKey(std::string_view keyBytes);

// Byte level: pads (1..8 bytes of the pad length) and enciphers block by
// block. With `checkFinalZero`, a non-empty plain text ending in a zero
// byte raises CryptError("Error: the last char is NULL char.").
std::string DesEncryptTextBytes(std::string_view plain, std::string_view keyBytes, bool checkFinalZero = true);

// Text level: plain text and key are UTF-8, enciphered as their GBK bytes;
// the result is the raw cipher bytes.
std::string DesEncryptText(std::string_view plainText, std::string_view keyText);
// The second copy, without the final-zero check.
std::string DesEncryptTextUnchecked(std::string_view plainText, std::string_view keyText);
// DesEncryptText as two lowercase hex digits per byte.
std::string DesEncryptTextHex(std::string_view plainText, std::string_view keyText);

}  // namespace ciphers
