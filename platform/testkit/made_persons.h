// Made-up persons for tests and benchmarks that need many of them: resident
// identity numbers with their MOD 11-2 check character (worked out here, not
// by the code under test) and names of Chinese characters only.
#pragma once
#include <cstdio>
#include <string>

namespace testkit {

// Unique for every i below 403,200, with a birth date in 1960-1999.
inline std::string MadeIdNumber(int i) {
    char body[32];
    std::snprintf(body, sizeof body, "110101%04d%02d%02d%03d", 1960 + i % 40, 1 + i % 12, 1 + i % 28, i / 480);
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int k = 0; k < 17; ++k) sum += (body[k] - '0') * weights[k];
    return std::string(body) + "10X98765432"[sum % 11];
}

// "张" and the number spelt out in Chinese digits.
inline std::string MadePersonName(int i) {
    static const char* digits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    std::string name = "张";
    for (char d : std::to_string(i)) name += digits[d - '0'];
    return name;
}

}  // namespace testkit
