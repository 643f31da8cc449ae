// The scrambled form in which an outside user's code and password reach a
// sub-application's user configuration ([3rdlogin] username, userpass): a
// prefix, a block of digits carrying the first ten bytes between random
// fillers, a separator and the rest, run through a byte key stream and
// written as upper-case hexadecimal. The reading program knows the same
// constants; this side only scrambles.
#pragma once
#include <string>
#include <string_view>

namespace keelhub {

// The whole scrambling of a UTF-8 text (its GBK bytes).
std::string ScrambleCredential(std::string_view text);
// The 60-character digit block of up to ten bytes.
std::string EncodeHead(std::string_view head);
// The key stream over the bytes, as hexadecimal.
std::string XorScramble(std::string_view bytes);
std::string HexText(std::string_view bytes);

}  // namespace keelhub
