// Stand-in of a crypt library named by cryptConfig.xml (never shipped): it
// enciphers and deciphers package files by certificate type, the way the
// platform manager calls such a library, so that the client and the fake
// acceptance server can exchange enciphered packages. AES-256-GCM under a
// key of the certificate type: "SCRY", 12-byte nonce, ciphertext, 16-byte tag.
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr char kCryptMagic[] = "SCRY";
constexpr size_t kCryptNonce = 12, kCryptTag = 16;

void CryptMessage(char* message, int size, const std::string& text) {
    if (!message || size <= 0) return;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(message, text.data(), n);
    message[n] = 0;
}

bool CryptRead(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

bool CryptWrite(const char* path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out.flush());
}

void CryptKey(const char* certType, unsigned char key[32]) {
    std::string seed = std::string("crypt-library stand-in key of type ") + (certType ? certType : "");
    SHA256(reinterpret_cast<const unsigned char*>(seed.data()), seed.size(), key);
}

bool CryptRun(bool encrypt, const char* certType, const std::string& in, std::string& out) {
    unsigned char key[32];
    CryptKey(certType, key);
    unsigned char nonce[kCryptNonce];
    std::string body = in;
    std::string tag(kCryptTag, '\0');
    if (encrypt) {
        if (RAND_bytes(nonce, sizeof nonce) != 1) return false;
    } else {
        if (in.size() < 4 + kCryptNonce + kCryptTag || in.compare(0, 4, kCryptMagic) != 0) return false;
        std::memcpy(nonce, in.data() + 4, kCryptNonce);
        body = in.substr(4 + kCryptNonce, in.size() - 4 - kCryptNonce - kCryptTag);
        tag = in.substr(in.size() - kCryptTag);
    }
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return false;
    std::string result(body.size() + 16, '\0');
    int len = 0, total = 0;
    bool ok = (encrypt ? EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, nonce)
                       : EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, nonce)) == 1;
    auto* dst = reinterpret_cast<unsigned char*>(result.data());
    auto* src = reinterpret_cast<const unsigned char*>(body.data());
    if (ok) ok = (encrypt ? EVP_EncryptUpdate(ctx, dst, &len, src, static_cast<int>(body.size()))
                          : EVP_DecryptUpdate(ctx, dst, &len, src, static_cast<int>(body.size()))) == 1;
    total = len;
    if (ok && !encrypt)
        ok = EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kCryptTag, tag.data()) == 1;
    if (ok) ok = (encrypt ? EVP_EncryptFinal_ex(ctx, dst + total, &len) : EVP_DecryptFinal_ex(ctx, dst + total, &len)) == 1;
    total += len;
    if (ok && encrypt) ok = EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kCryptTag, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return false;
    result.resize(total);
    out = encrypt ? std::string(kCryptMagic, 4) + std::string(reinterpret_cast<char*>(nonce), kCryptNonce) + result + tag
                  : result;
    return true;
}

int CryptFile(bool encrypt, const char* certType, const char* source, const char* target, char* message, int size) {
    std::string in, out;
    if (!source || !target || !CryptRead(source, in)) {
        CryptMessage(message, size, "源文件不存在或不能读取");
        return 0;
    }
    if (!CryptRun(encrypt, certType, in, out)) {
        CryptMessage(message, size, encrypt ? "加密失败" : "解密失败：密文不完整或证书类型不符");
        return 0;
    }
    if (!CryptWrite(target, out)) {
        CryptMessage(message, size, "目标文件不能写入");
        return 0;
    }
    CryptMessage(message, size, "");
    return 1;
}

}  // namespace

// certType, source and target are UTF-8 texts; 1 on success, 0 with the
// reason in message (size bytes, zero-ended).
extern "C" __attribute__((visibility("default"))) int EncryptFile(const char* certType, const char* source,
                                                                  const char* target, char* message, int size) {
    return CryptFile(true, certType, source, target, message, size);
}

extern "C" __attribute__((visibility("default"))) int DecryptFile(const char* certType, const char* source,
                                                                  const char* target, char* message, int size) {
    return CryptFile(false, certType, source, target, message, size);
}
