#include "platform/cloudstore/cloud_codec.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "contracts/values/func_params.h"
#include "platform/cloudstore/skyrest_api.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"

namespace cloudstore {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void PutHex(std::string& out, unsigned v) {
    out += kHex[(v >> 4) & 15];
    out += kHex[v & 15];
}

bool HexToBytes(std::string_view hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int v = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = hex[i + k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        out += static_cast<char>(v);
    }
    return true;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

bool Aes128Ecb(bool encrypt, std::string_view key, std::string_view in, std::string& out) {
    if (key.size() != 16) return false;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr,
                                  reinterpret_cast<const unsigned char*>(key.data()), nullptr, encrypt ? 1 : 0) != 1)
        return false;
    out.assign(in.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1)
        return false;
    out.resize(static_cast<size_t>(n1 + n2));
    return true;
}

std::string StripSlashes(std::string_view p) {
    std::string s = winsys::ReplaceAll(p, "\\", "/");
    size_t b = s.find_first_not_of('/');
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of('/');
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string BuildParamText(const ParamList& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        out += name;
        out += '=';
        out += portal::EncodeFuncParamsValue(value);
        out += ';';
    }
    return out;
}

void ResponseList::Parse(std::string_view text) {
    entries_.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) entries_.push_back(portal::DecodeFuncParamsValue(text.substr(start, end - start)));
        start = end + 1;
    }
}

std::string ResponseList::Value(std::string_view name) const {
    for (const auto& e : entries_) {
        size_t eq = e.find('=');
        if (eq != std::string::npos && winsys::SameText(std::string_view(e).substr(0, eq), name)) return e.substr(eq + 1);
    }
    return {};
}

bool ResponseList::Has(std::string_view name) const {
    for (const auto& e : entries_) {
        size_t eq = e.find('=');
        if (eq != std::string::npos && winsys::SameText(std::string_view(e).substr(0, eq), name)) return true;
    }
    return false;
}

std::string TokenKey() {
    std::string key = winsys::ReadKeySetting(kTokenKeySetting, kDefaultTokenKey);
    if (key.size() != 16) {
        winsys::LogLine(winsys::LogLevel::Warn, "[cloudstore.TokenKey] 设置 CloudTokenKey 不是16个字符，使用内置值");
        key = std::string(kDefaultTokenKey);
    }
    return key;
}

std::string ScrambleToken(std::string_view key, uint8_t start, std::string_view plain) {
    std::string out;
    out.reserve(2 + 2 * plain.size());
    unsigned r = start;
    PutHex(out, r);
    size_t k = 0;
    for (unsigned char b : plain) {
        r = (r + b) % kTokenModulus;
        if (!key.empty()) {
            r ^= static_cast<unsigned char>(key[k]);
            k = (k + 1) % key.size();
        }
        PutHex(out, r);
    }
    return out;
}

std::string MakeClientToken(std::string_view key) {
    unsigned char start = 0;
    if (RAND_bytes(&start, 1) != 1) start = static_cast<unsigned char>(std::rand());
    return ScrambleToken(key, start, std::string(kTokenCompanyText) + winsys::LocalTimeText());
}

bool UnscrambleToken(std::string_view key, std::string_view token, std::string& plain) {
    std::string bytes;
    if (token.size() < 2 || !HexToBytes(token, bytes)) return false;
    plain.clear();
    unsigned prev = static_cast<unsigned char>(bytes[0]);
    size_t k = 0;
    for (size_t i = 1; i < bytes.size(); ++i) {
        unsigned c = static_cast<unsigned char>(bytes[i]);
        unsigned r = c;
        if (!key.empty()) {
            r ^= static_cast<unsigned char>(key[k]);
            k = (k + 1) % key.size();
        }
        plain += static_cast<char>((r + kTokenModulus - prev) % kTokenModulus);
        prev = c;
    }
    return true;
}

std::string EncipherStorageKey(std::string_view storageKey, std::string_view tokenKey) {
    if (storageKey.empty()) return {};
    const size_t cols = kStorageKeyColumns;
    std::string grid(storageKey);
    if (grid.size() % cols) grid.append(cols - grid.size() % cols, kStorageKeyFiller);
    const size_t rows = grid.size() / cols;
    std::string read;
    read.reserve(grid.size());
    for (size_t c = 0; c < cols; ++c)
        for (size_t r = 0; r < rows; ++r) read += grid[r * cols + c];
    std::string cipher;
    if (!Aes128Ecb(true, tokenKey, read, cipher)) return {};
    std::string out;
    for (unsigned char b : cipher) PutHex(out, b);
    return out;
}

bool DecipherStorageKey(std::string_view enciphered, std::string_view tokenKey, std::string& storageKey) {
    storageKey.clear();
    if (enciphered.empty()) return true;
    std::string cipher, read;
    if (!HexToBytes(enciphered, cipher) || !Aes128Ecb(false, tokenKey, cipher, read)) return false;
    const size_t cols = kStorageKeyColumns;
    if (read.size() % cols) return false;
    const size_t rows = read.size() / cols;
    std::string grid(read.size(), '\0');
    for (size_t c = 0; c < cols; ++c)
        for (size_t r = 0; r < rows; ++r) grid[r * cols + c] = read[c * rows + r];
    while (!grid.empty() && grid.back() == kStorageKeyFiller) grid.pop_back();
    storageKey = grid;
    return true;
}

std::string StoreFolder(std::string_view folder) {
    std::string s = StripSlashes(folder);
    return s.empty() ? "/" : "/" + s + "/";
}

std::string StoreFilePath(std::string_view path) {
    std::string s = StripSlashes(path);
    size_t slash = s.rfind('/');
    if (slash == std::string::npos) return "/" + s;
    return StoreFolder(s.substr(0, slash)) + s.substr(slash + 1);
}

}  // namespace cloudstore
