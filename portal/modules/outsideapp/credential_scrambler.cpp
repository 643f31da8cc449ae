#include "portal/modules/outsideapp/credential_scrambler.h"

#include <cstdint>
#include <random>

#include "platform/winsys/text.h"

namespace keelhub {
namespace {

// Shared with the reading program; never change one side alone.
constexpr const char* kPrefix = "TRWKPA5839";
constexpr const char* kSeparator = "#$%&*";
constexpr int kMarkers[10] = {2, 6, 11, 15, 21, 27, 33, 40, 47, 54};
constexpr uint16_t kSeed = 0x5A3C, kMultiplier = 29, kAddend = 113;

bool IsMarker(int pos) {
    for (int m : kMarkers)
        if (m == pos) return true;
    return false;
}

}  // namespace

std::string EncodeHead(std::string_view head) {
    std::mt19937 rng(std::random_device{}());
    auto digit = [&](char from) { return static_cast<char>(from + rng() % ('9' - from + 1)); };
    std::string block;
    size_t j = 0;
    for (int pos = 1; pos <= 60;) {
        if (IsMarker(pos)) {
            if (j < head.size()) {
                const unsigned v = static_cast<unsigned char>(head[j]);
                block += static_cast<char>('0' + v / 100);
                block += static_cast<char>('0' + v / 10 % 10);
                block += static_cast<char>('0' + v % 10);
                pos += 3;
            } else {
                block += digit('3');
                ++pos;
            }
            ++j;
        } else {
            block += digit('0');
            ++pos;
        }
    }
    return block;
}

std::string XorScramble(std::string_view bytes) {
    uint16_t state = kSeed;
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        const unsigned char x = static_cast<unsigned char>(b ^ (state >> 8));
        out += static_cast<char>(x == 0 ? b : x);
        state = static_cast<uint16_t>((state + x) * kMultiplier + kAddend);
    }
    return HexText(out);
}

std::string HexText(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) out += {digits[b >> 4], digits[b & 15]};
    return out;
}

std::string ScrambleCredential(std::string_view text) {
    const std::string bytes = winsys::Utf8ToGbk(text);
    const std::string_view all(bytes);
    const std::string_view head = all.substr(0, 10);
    const std::string_view tail = all.size() > 10 ? all.substr(10) : std::string_view();
    return XorScramble(std::string(kPrefix) + EncodeHead(head) + kSeparator + std::string(tail));
}

}  // namespace keelhub
