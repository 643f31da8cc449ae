// Helpers shared by the hash tests: hex conversion, OpenSSL reference
// digests and HMACs, and deterministic random bytes.
#pragma once
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <random>
#include <string>

namespace hashtest {

// Iterates as unsigned char because a byte of 0x80 or more could be negative as a plain char and
// index before the digit table. 0xaf gives "af".
inline std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Reads two digits per byte; an odd digit at the end is dropped.
inline std::string Unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Takes one draw per byte, so the data depends on the seed and on the order of earlier calls.
inline std::string RandomBytes(std::mt19937& rng, size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = char(rng());
    return s;
}

inline std::string OpenSslDigest(const char* name, const std::string& data) {
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    // An empty result tells the caller that this OpenSSL lacks the algorithm.
    if (md == nullptr) return {};
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), out, &len, md, nullptr);
    // A fetched EVP_MD is owned here and must be released.
    EVP_MD_free(md);
    return std::string(reinterpret_cast<char*>(out), len);
}

// Returns the full-length code, or an empty string when the digest cannot be fetched. The global
// HMAC is named with a leading :: to keep it apart from the family's own function.
inline std::string OpenSslHmac(const char* name, const std::string& key, const std::string& data) {
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (md == nullptr) return {};
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    ::HMAC(md, key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
           data.size(), out, &len);
    EVP_MD_free(md);
    return std::string(reinterpret_cast<char*>(out), len);
}

}  // namespace hashtest
