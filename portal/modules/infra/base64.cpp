// Base64 coding. Encoding is OpenSSL's; decoding is ours, because the
// callers rely on its result codes, its filtering and on the partial result
// of a failed decode, which no library offers.
#include "portal/modules/infra/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace portal {
namespace {

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    return t;
}

constexpr auto kDecode = MakeDecodeTable();

int Value(char c) { return kDecode[static_cast<unsigned char>(c)]; }

void AppendGroup(std::string& out, int a, int b, int c, int d, int bytes) {
    uint32_t v = (static_cast<uint32_t>(a) << 18) | (static_cast<uint32_t>(b) << 12) |
                 (static_cast<uint32_t>(c) << 6) | static_cast<uint32_t>(d);
    out += static_cast<char>((v >> 16) & 0xFF);
    if (bytes > 1) out += static_cast<char>((v >> 8) & 0xFF);
    if (bytes > 2) out += static_cast<char>(v & 0xFF);
}

}  // namespace

int TBase64::Encode(std::string_view bytes, std::string& out) const {
    out = Base64EncodeStr(bytes);
    return kOk;
}

std::string TBase64::Filter(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c == '=' || Value(c) >= 0) out += c;
    return out;
}

int TBase64::Decode(std::string_view text, std::string& out) const {
    out.clear();
    std::string filtered;
    if (FilterInput) {
        filtered = Filter(text);
        text = filtered;
    }
    if (text.size() % 4 != 0) return kBadLength;
    out.reserve(text.size() / 4 * 3);
    for (size_t g = 0; g < text.size(); g += 4) {
        bool last = g + 4 == text.size();
        const char* c = text.data() + g;
        if (!last) {
            for (int k = 0; k < 4; ++k) {
                if (c[k] == '=') return kEarlyPadding;
                if (Value(c[k]) < 0) return kBadCharacter;
            }
            AppendGroup(out, Value(c[0]), Value(c[1]), Value(c[2]), Value(c[3]), 3);
            continue;
        }
        if (Value(c[0]) < 0 || Value(c[1]) < 0) return kBadCharacter;
        if (c[2] == '=') {
            if (c[3] != '=') return kBadPadding;
            AppendGroup(out, Value(c[0]), Value(c[1]), 0, 0, 1);
        } else if (Value(c[2]) < 0) {
            return kBadCharacter;
        } else if (c[3] == '=') {
            AppendGroup(out, Value(c[0]), Value(c[1]), Value(c[2]), 0, 2);
        } else if (Value(c[3]) < 0) {
            return kBadCharacter;
        } else {
            AppendGroup(out, Value(c[0]), Value(c[1]), Value(c[2]), Value(c[3]), 3);
        }
    }
    return kOk;
}

std::string Base64DecryptStr(std::string_view text) {
    TBase64 coder;
    std::string out;
    coder.Decode(text, out);
    return out;
}

std::string Base64EncodeStr(std::string_view bytes) {
    // OpenSSL takes an int length: large inputs go in chunks of whole groups.
    constexpr size_t kChunk = 3u << 20;
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    size_t written = 0;
    for (size_t at = 0; at < bytes.size(); at += kChunk) {
        size_t n = std::min(kChunk, bytes.size() - at);
        int w = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                                reinterpret_cast<const unsigned char*>(bytes.data() + at), static_cast<int>(n));
        written += w > 0 ? static_cast<size_t>(w) : 0;
    }
    out.resize(written);
    return out;
}

std::string Base64DecodeFast(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return {};
    size_t len = text.size() / 4 * 3;
    if (text[text.size() - 2] == '=') len -= 2;
    else if (text.back() == '=') len -= 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    auto v = [](char c) { int x = Value(c); return x < 0 ? 0 : x; };
    for (size_t g = 0; g < text.size(); g += 4)
        AppendGroup(out, v(text[g]), v(text[g + 1]), v(text[g + 2]), v(text[g + 3]), 3);
    out.resize(len);
    return out;
}

}  // namespace portal
