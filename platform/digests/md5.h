// MD5 message digest (RFC 1321) over bytes, buffers and files, with the text
// forms the module library uses: lowercase hex for passwords and request data,
// uppercase hex as the check code of enciphered configuration files.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace digests {

// Running state of one digest: state words A..D, the bit count (low word
// first) and the bytes of the current block not yet compressed.
struct MD5Context {
    uint32_t state[4];
    uint32_t count[2];
    uint8_t buffer[64];
};

// The state words written little-endian in the order A, B, C, D.
using MD5Digest = std::array<uint8_t, 16>;

void MD5Init(MD5Context& context);
void MD5Update(MD5Context& context, const void* data, uint32_t length);
// Finishes the digest, then wipes the whole context.
void MD5Final(MD5Context& context, MD5Digest& digest);

// Digest of the bytes the text holds, without a terminating zero. Where a
// file or peer wants the digest of the local-code-page (GBK) form, pass
// winsys::Utf8ToGbk(text).
MD5Digest MD5String(std::string_view text);
// Digest of a file's contents; a file that cannot be opened or mapped gives
// the digest of empty input. Stored Windows paths are accepted.
// No caller in the program today (files are digested as they are read);
// kept with the family, a seam for tests.
MD5Digest MD5File(const std::string& fileName);
// 32 hex digits, lowercase, bytes in digest order.
std::string MD5Print(const MD5Digest& digest);
// The same in uppercase: the check-code form.
std::string MD5PrintUpper(const MD5Digest& digest);
// Lowercase hex MD5 of the text's UTF-8 bytes. Texts are UTF-8 inside the
// system, so this is the digest of the text as it stands (never of its GBK form).
std::string MD5Utf8Hex(std::string_view text);

}  // namespace digests
