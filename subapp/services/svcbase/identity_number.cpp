// Resident identity number forms (see identity_number.h).
#include "subapp/services/svcbase/identity_number.h"

#include <algorithm>

#include "platform/winsys/text.h"

namespace svcbase {

namespace {
// Trimmed as winsys::Trim does, without a copy: the numbers of every
// person saved pass through here.
std::string_view TrimmedNumber(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}

// all_of is true for an empty range, so emptiness is tested apart.
bool IdentityDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

// Needs digits only, since each character's distance from '0' feeds the table index. A 1 followed
// by sixteen zeros sums to 7, 7 % 11 is 7, and kChars[7] is '5'.
char SFZCheckChar(std::string_view first17) {
    static const int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char kChars[] = "10X98765432";
    int sum = 0;
    for (size_t i = 0; i < 17 && i < first17.size(); ++i) sum += (first17[i] - '0') * kWeights[i];
    return kChars[sum % 11];
}

bool IsSFZShape18(std::string_view s) {
    return s.size() == 18 && IdentityDigits(s.substr(0, 17)) &&
           ((s[17] >= '0' && s[17] <= '9') || s[17] == 'X' || s[17] == 'x');
}

std::string SFZ15To18(std::string_view number) {
    const std::string_view n = TrimmedNumber(number);
    if (n.size() != 15 || !IdentityDigits(n)) return "";
    std::string out;
    out.reserve(18);
    out.append(n.substr(0, 6)).append("19").append(n.substr(6));
    // out holds 6 + 2 + 9 = 17 digits here, just the length the check sum covers.
    out += SFZCheckChar(out);
    return out;
}

std::string SFZ18To15(std::string_view number) {
    const std::string_view n = TrimmedNumber(number);
    if (!IsSFZShape18(n)) return "";
    std::string out;
    out.reserve(15);
    // Leaves out the century at positions 6 and 7 and the check character at 17, which keeps 6 + 9
    // = 15 digits.
    out.append(n.substr(0, 6)).append(n.substr(8, 9));
    return out;
}

}  // namespace svcbase
