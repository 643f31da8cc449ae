// The shell's DES string cipher: byte strings enciphered under a text key
// (its first eight bytes, zero-filled), ECB with PKCS #5 padding. Used for
// the browser login string and other short values the shell hands out.
#pragma once
#include <string>
#include <string_view>

namespace harrowport {

// Text level: plain text and key are UTF-8, enciphered as their GBK bytes;
// the result is the raw cipher bytes. A plain text whose last byte is zero
// raises ciphers::CryptError("Error: the last char is NULL char.").
std::string DesEncryptText(std::string_view plainText, std::string_view keyText);
// Deciphers whole 8-byte blocks (a final incomplete block is ignored), then
// removes trailing bytes of value 0 to 8; the result as UTF-8.
std::string DesDecryptText(std::string_view cipher, std::string_view keyText);
// Byte level of the same, for callers that hold GBK bytes already.
std::string DesDecryptTextBytes(std::string_view cipher, std::string_view keyBytes);

// The name under which the shell's services offer the enciphering.
inline std::string DesEncryptStr(std::string_view plainText, std::string_view keyText) {
    return DesEncryptText(plainText, keyText);
}

}  // namespace harrowport
