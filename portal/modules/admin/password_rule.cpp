// The password rule (see password_rule.h).
#include "portal/modules/admin/password_rule.h"

#include <string_view>

#include "platform/winsys/text.h"

namespace keelhub {

// Checks a password in two passes: first the length of its GBK form in bytes, then each byte of
// its own text, where a class counts once, at its first appearance. PasswordFitsRule runs this
// with the fixed minimums and drops the count: "abcd1234" passes with 8 bytes and 2 classes,
// "abcdefgh" fails with 1.
bool CheckPasswordStrength(const std::string& password, int minKinds, int minLength, int& kindCount) {
    static constexpr std::string_view kSpecial = "!@#$%^&*()?><,.|\\+_=-~\":/[]{}'";
    kindCount = 0;
    const std::string gbk = winsys::Utf8ToGbk(password);
    if (password.empty() || static_cast<int>(gbk.size()) < minLength) {
        kindCount = -1;
        return false;
    }
    bool digit = false, letter = false, special = false;
    for (unsigned char c : password) {
        bool* kind = nullptr;
        if (c >= '0' && c <= '9') kind = &digit;
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) kind = &letter;
        else if (c < 0x80 && kSpecial.find(static_cast<char>(c)) != std::string_view::npos) kind = &special;
        if (!kind) {
            // Only three classes exist, so 4 can't be mistaken for a real count.
            kindCount = 4;
            return false;
        }
        if (!*kind) {
            *kind = true;
            ++kindCount;
        }
    }
    return kindCount >= minKinds;
}

bool PasswordFitsRule(const std::string& password) {
    int kinds = 0;
    return CheckPasswordStrength(password, kPasswordMinKinds, kPasswordMinLength, kinds);
}

}  // namespace keelhub
