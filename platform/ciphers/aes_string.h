// AES over short texts: a value and a key text give uppercase hexadecimal
// text, either PKCS#7-padded or zero-filled behind an 8-byte length. Kept
// passwords and declaration passwords are stored in this form.
#pragma once
#include <string>
#include <string_view>

namespace ciphers {

// Key size: the first 16, 24 or 32 bytes of the key text count (a shorter
// text is filled with zero bytes). Any other value enciphers nothing.
enum TKeyBit { kb128 = 0, kb192 = 1, kb256 = 2 };
// Accepted for the callers' sake; both routines always run ECB.
enum TCrypyMode { cmECB = 0, cmCBC = 1 };

// Byte level. Enciphered text: with `padding`, hex of the ECB ciphertext of
// the value plus its PKCS#7 pad (empty for an empty value); without it, hex
// of the value's length as 8 little-endian bytes followed by the ECB
// ciphertext of the zero-filled value.
std::string EncryptBytes(std::string_view value, std::string_view key, bool padding, int keyBit = kb128,
                         TCrypyMode mode = cmECB);
// Reverses EncryptBytes. Raises EConvertError for text that is not hex,
// EAESError when the cipher part is not whole blocks (or a stored length
// does not fit the deciphered bytes), EStreamError when the length is
// missing. A wrong key raises nothing and gives other bytes.
std::string DecryptBytes(std::string_view hexText, std::string_view key, bool padding, int keyBit = kb128,
                         TCrypyMode mode = cmECB);

// Text level: value and key are UTF-8 texts, enciphered as their GBK bytes
// (the form stored values were always made of); the deciphered bytes come
// back as UTF-8. Errors as DecryptBytes.
std::string EncryptString(std::string_view value, std::string_view key, bool padding = true,
                          int keyBit = kb128, TCrypyMode mode = cmECB);
std::string DecryptString(std::string_view hexText, std::string_view key, bool padding = true,
                          int keyBit = kb128, TCrypyMode mode = cmECB);

}  // namespace ciphers
