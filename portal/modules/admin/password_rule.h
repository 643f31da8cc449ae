// The password rule of the login password: a minimum length in bytes of
// the GBK text and a minimum number of character classes (digits, ASCII
// letters, the thirty special characters); any other character fails it.
#pragma once
#include <string>

namespace keelhub {

// The rule every caller of this system applies: 8 bytes, 2 classes.
inline constexpr int kPasswordMinLength = 8;
inline constexpr int kPasswordMinKinds = 2;

// kindCount: -1 when too short, 4 when a character of no class was met,
// otherwise the number of classes found. An empty password is too short.
bool CheckPasswordStrength(const std::string& password, int minKinds, int minLength, int& kindCount);
bool PasswordFitsRule(const std::string& password);

}  // namespace keelhub
