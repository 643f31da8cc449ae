// Resident identity numbers (GB 11643) in their 15- and 18-digit forms: the
// one conversion the base functions and the taxpayer records share.
#pragma once
#include <string>
#include <string_view>

namespace svcbase {

// The MOD 11-2 check character of the first 17 digits.
char SFZCheckChar(std::string_view first17);
// 18 characters: 17 digits and a digit or X (either case).
bool IsSFZShape18(std::string_view number);

// The other form of a number, blanks around it ignored; "" when the text is
// not of the form converted from. The 18-digit form gets the "19" century
// and the check character.
std::string SFZ15To18(std::string_view number);
std::string SFZ18To15(std::string_view number);

}  // namespace svcbase
