// Base64 (RFC 4648 alphabet, "=" padding): a coder object that filters and
// validates its input with result codes, and fast table-driven routines.
// Texts here are bytes.
#pragma once
#include <string>
#include <string_view>

#include "contracts/values/object.h"

namespace portal {

class TBase64 : public TObject {
public:
    // Decode results.
    enum : int {
        kOk = 0,
        kBadCharacter = 2,   // outside the alphabet where data is required
        kBadLength = 3,      // not a multiple of 4 (after filtering)
        kEarlyPadding = 4,   // "=" before the last group
        kBadPadding = 5,     // third character "=", fourth not
    };

    // When set, Decode first drops every character that is neither in the
    // alphabet nor "=".
    bool FilterInput = true;

    int Encode(std::string_view bytes, std::string& out) const;
    // On an error, out holds the bytes of the whole groups before it.
    int Decode(std::string_view text, std::string& out) const;
    static std::string Filter(std::string_view text);
};

// Decodes with filtering; the result code is not reported.
std::string Base64DecryptStr(std::string_view text);
std::string Base64EncodeStr(std::string_view bytes);
// Decodes without validation: a length of 0 or not a multiple of 4 gives an
// empty result; characters outside the alphabet count as zero bits.
std::string Base64DecodeFast(std::string_view text);

}  // namespace portal
