// Small helpers shared by the cipher tests: hex conversion and random bytes
// from a fixed seed, so every run sees the same inputs.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace crypttest {

inline std::string FromHex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

inline std::string ToHex(std::string_view bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(d[c >> 4]);
        out.push_back(d[c & 15]);
    }
    return out;
}

inline std::string RandomBytes(std::mt19937& gen, size_t n) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(byte(gen));
    return s;
}

// The installation folder the build laid out: CORVANE_DIST, or the "dist"
// folder beside the test programs' folder when the variable is not passed on.
inline std::string DistFolder() {
    std::string dist = testkit::DistDir();
    return dist.empty() ? winsys::ExeDir() + "../dist/" : winsys::IncludeTrailingSlash(dist);
}

}  // namespace crypttest
