// The public key is read as JSEncrypt reads it: PEM armour optional, Base64
// (either alphabet) or hexadecimal, SubjectPublicKeyInfo or PKCS#1
// RSAPublicKey. Enciphering is OpenSSL's PKCS#1 v1.5 with fresh random padding.
#include "platform/digests/js_rsa.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include "platform/winsys/log.h"

namespace digests {
namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

// The key text without "-----BEGIN ...-----"/"-----END ...-----" lines and
// without white space.
std::string Unarmor(const std::string& text) {
    std::string body;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        if (line.find("-----") == std::string_view::npos) {
            for (char c : line)
                if (!std::isspace(static_cast<unsigned char>(c))) body += c;
        }
        pos = end + 1;
    }
    return body;
}

std::optional<std::vector<unsigned char>> DecodeHex(const std::string& s) {
    if (s.empty() || s.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> out;
    for (size_t i = 0; i < s.size(); i += 2) {
        auto nib = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int hi = nib(s[i]), lo = nib(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return out;
}

std::optional<std::vector<unsigned char>> DecodeBase64(std::string s) {
    for (char& c : s) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
    }
    size_t pad = 0;
    while (!s.empty() && s.back() == '=') {
        s.pop_back();
        ++pad;
    }
    if (s.empty() || pad > 2) return std::nullopt;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/') return std::nullopt;
    size_t rem = s.size() % 4;
    if (rem == 1) return std::nullopt;
    size_t missing = rem == 0 ? 0 : 4 - rem;
    s.append(missing, '=');
    std::vector<unsigned char> out(s.size() / 4 * 3 + 1);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(s.data()), int(s.size()));
    if (n < 0) return std::nullopt;
    out.resize(size_t(n) - missing);
    return out;
}

PkeyPtr ReadPublicKey(const std::string& keyText) {
    std::string body = Unarmor(keyText);
    std::optional<std::vector<unsigned char>> der = DecodeHex(body);
    if (!der) der = DecodeBase64(body);
    if (!der || der->empty()) return nullptr;
    const unsigned char* p = der->data();
    PkeyPtr key(d2i_PUBKEY(nullptr, &p, long(der->size())));
    if (!key) {
        p = der->data();
        key.reset(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, long(der->size())));
    }
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) return nullptr;
    return key;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

}  // namespace

TJsRsa::TJsRsa(void* /*parentWindow*/, std::string pageFilePath, std::string publicKey,
               std::string sourceText)
    : fPageFile(std::move(pageFilePath)), fSourceText(std::move(sourceText)), fKey(std::move(publicKey)) {}

TJsRsa::~TJsRsa() {
    // The source text is usually a password.
    if (!fSourceText.empty()) OPENSSL_cleanse(fSourceText.data(), fSourceText.size());
}

void TJsRsa::WaitResult(std::string& cipherText) {
    cipherText.clear();
    PkeyPtr key = ReadPublicKey(fKey);
    if (!key) {
        winsys::LogFailure("TJsRsa", "WaitResult", "the public key is not an RSA public key");
        return;
    }
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    size_t outLen = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(fSourceText.data());
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_encrypt(ctx.get(), nullptr, &outLen, in, fSourceText.size()) <= 0) {
        winsys::LogFailure("TJsRsa", "WaitResult", "the RSA cipher could not be set up");
        return;
    }
    std::vector<unsigned char> out(outLen);
    if (EVP_PKEY_encrypt(ctx.get(), out.data(), &outLen, in, fSourceText.size()) <= 0) {
        winsys::LogFailure("TJsRsa", "WaitResult", "the text is too long for the key");
        return;
    }
    out.resize(outLen);
    cipherText = Base64(out);
}

}  // namespace digests
