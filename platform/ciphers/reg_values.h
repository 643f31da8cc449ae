// Enciphered registry values: small texts, binary data and 32-bit numbers
// kept under the current user's "\Software\davevovev\<sub-key>" as binary
// values holding what the block-cipher library Vaultra made of them.
#pragma once
#include <cstdint>

namespace ciphers {

// Largest plain value and largest stored (enciphered) value.
constexpr int kRegValueMax = 1024;
// Largest stored form of a number.
constexpr int kRegNumberMax = 16;
// RegGetStr's caller buffer must hold this many bytes (text and its zero).
constexpr int kRegTextBuffer = kRegValueMax + 1;

// Writers: 0 written; -1 when the value is too large, cannot be enciphered
// or cannot be stored. Texts are UTF-8 and stored as their GBK bytes; a text
// longer than 1,024 UTF-8 bytes is refused, so that RegGetStr can give it back.
int RegSetStr(const char* subKey, const char* valueName, const char* text);
int RegSetBin(const char* subKey, const char* valueName, const void* data, int length);
int RegSetDWD(const char* subKey, const char* valueName, int32_t number);

// Readers (the key is created when missing): -2 when the stored value is
// larger than its buffer or not binary; -1 when it does not decipher (a
// missing value, another program's value) or the result does not fit.
// RegGetStr: 0 and the UTF-8 text in `text` (at most kRegTextBuffer bytes
// with its zero). RegGetBin: the byte count, the buffer untouched when it is
// too small. RegGetDWD: 0 and the number.
int RegGetStr(const char* subKey, const char* valueName, char* text);
int RegGetBin(const char* subKey, const char* valueName, void* buffer, int bufferSize);
int RegGetDWD(const char* subKey, const char* valueName, int32_t* number);

}  // namespace ciphers
