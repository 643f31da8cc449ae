// Hexadecimal text of raw bytes, two digits per byte, high nibble first: the
// one encoder behind the digest texts, the AES texts and the DES hex form.
#pragma once
#include <string>
#include <string_view>

namespace digests {

// Lowercase digits unless `upper` is set.
std::string BytesToHex(std::string_view bytes, bool upper = false);

}  // namespace digests
