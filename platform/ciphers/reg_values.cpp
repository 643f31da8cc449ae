// Enciphered registry values: the plain bytes go through Vaultra's block
// routines (loaded by name once per process) and are stored as binary
// values in the key store that stands in for the registry.
#include "platform/ciphers/reg_values.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/winsys/keystore.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/crypt_settings.h"

namespace ciphers {
namespace {

constexpr int kAlgorithm = 4;
constexpr int kKeyLen = 24;
constexpr const char* kRoot = "\\Software\\davevovev\\";

using EncryptFn = int (*)(const uint8_t*, int, const uint8_t*, int, const uint8_t*, int, uint8_t*, int*);
using DecryptFn = int (*)(int, const uint8_t*, int, const uint8_t*, uint8_t*, int*, const uint8_t*, int);

struct VaultraBinding {
    EncryptFn encrypt = nullptr;
    DecryptFn decrypt = nullptr;
};

// Bound at first use and kept for the life of the module; a failed attempt
// is retried on the next call (the library may be installed meanwhile).
VaultraBinding Vaultra() {
    static std::mutex mutex;
    static VaultraBinding binding;
    std::lock_guard<std::mutex> lock(mutex);
    if (binding.encrypt && binding.decrypt) return binding;
    std::string error;
    winsys::ModuleHandle h = winsys::LoadModule("Vaultra.dll", &error);
    if (!h) {
        winsys::LogFailure("TRegValues", "LoadVaultra", error);
        return binding;
    }
    binding.encrypt = winsys::GetExportAs<EncryptFn>(h, "Plova_EncryptBlock");
    binding.decrypt = winsys::GetExportAs<DecryptFn>(h, "Plova_DecryptBlock");
    return binding;
}

struct Params {
    uint8_t key[kKeyLen];
    uint8_t iv[8];
    Params() {
        std::memset(key, RegistryKeyByte(), sizeof key);
        std::memset(iv, RegistryIvByte(), sizeof iv);
    }
};

std::string KeyPath(const char* subKey) { return std::string(kRoot) + (subKey ? subKey : ""); }

bool Encipher(const uint8_t* plain, int length, int capacity, std::string& out) {
    VaultraBinding v = Vaultra();
    if (!v.encrypt || length < 0 || length > kRegValueMax) return false;
    std::vector<uint8_t> buffer(kRegValueMax, 0);  // zero-filled working copy of the plain bytes
    if (length > 0) std::memcpy(buffer.data(), plain, static_cast<size_t>(length));
    std::vector<uint8_t> cipher(static_cast<size_t>(capacity), 0);
    int outLen = capacity;
    Params p;
    if (v.encrypt(p.key, kKeyLen, p.iv, kAlgorithm, buffer.data(), length, cipher.data(), &outLen) != 0) return false;
    if (outLen < 0 || outLen > capacity) return false;
    out.assign(reinterpret_cast<const char*>(cipher.data()), static_cast<size_t>(outLen));
    return true;
}

bool Decipher(const std::string& stored, std::vector<uint8_t>& plain) {
    VaultraBinding v = Vaultra();
    if (!v.decrypt) return false;
    plain.assign(kRegValueMax, 0);
    int outLen = kRegValueMax;
    Params p;
    const uint8_t* in = reinterpret_cast<const uint8_t*>(stored.data());
    if (v.decrypt(kAlgorithm, p.key, kKeyLen, p.iv, plain.data(), &outLen, in, static_cast<int>(stored.size())) != 0)
        return false;
    if (outLen < 0 || outLen > kRegValueMax) return false;
    plain.resize(static_cast<size_t>(outLen));
    return true;
}

int Store(const char* subKey, const char* valueName, const uint8_t* plain, int length, int capacity) {
    try {
        std::string cipher;
        if (!Encipher(plain, length, capacity, cipher)) return -1;
        // A value that could not be stored is a failure, not a success.
        return winsys::keystore::WriteBinary(winsys::Hive::CurrentUser, KeyPath(subKey), valueName ? valueName : "",
                                             cipher)
                   ? 0
                   : -1;
    } catch (...) {
        return -1;
    }
}

// Reads the stored bytes: 0, or -2 for a value larger than `capacity` or not binary.
int Load(const char* subKey, const char* valueName, int capacity, std::string& stored) {
    try {
        std::string path = KeyPath(subKey);
        winsys::keystore::CreateKey(winsys::Hive::CurrentUser, path);
        auto value = winsys::keystore::ReadValue(winsys::Hive::CurrentUser, path, valueName ? valueName : "");
        stored.clear();
        if (!value) return 0;  // a missing value reads as no bytes
        if (value->type != winsys::RegValueType::Binary) return -2;
        if (value->bytes.size() > static_cast<size_t>(capacity)) return -2;
        stored = value->bytes;
        return 0;
    } catch (...) {
        return -2;
    }
}

}  // namespace

int RegSetStr(const char* subKey, const char* valueName, const char* text) {
    if (!text) return -1;
    // RegGetStr hands the text back as UTF-8 in a kRegTextBuffer buffer; a
    // text whose UTF-8 form would not fit there could be written but never read.
    if (std::strlen(text) + 1 > static_cast<size_t>(kRegTextBuffer)) return -1;
    std::string gbk = winsys::Utf8ToGbk(text);
    return Store(subKey, valueName, reinterpret_cast<const uint8_t*>(gbk.data()), static_cast<int>(gbk.size()),
                 kRegValueMax);
}

int RegSetBin(const char* subKey, const char* valueName, const void* data, int length) {
    if (length < 0 || (length > 0 && !data)) return -1;
    return Store(subKey, valueName, static_cast<const uint8_t*>(data), length, kRegValueMax);
}

int RegSetDWD(const char* subKey, const char* valueName, int32_t number) {
    uint8_t bytes[4];
    uint32_t u = static_cast<uint32_t>(number);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(u >> (8 * i));
    return Store(subKey, valueName, bytes, 4, kRegNumberMax);
}

int RegGetStr(const char* subKey, const char* valueName, char* text) {
    if (!text) return -1;
    std::string stored;
    if (int r = Load(subKey, valueName, kRegValueMax, stored)) return r;
    std::vector<uint8_t> plain;
    if (!Decipher(stored, plain)) return -1;
    std::string gbk(reinterpret_cast<const char*>(plain.data()), plain.size());
    gbk = gbk.substr(0, gbk.find('\0'));
    std::string utf8 = winsys::GbkToUtf8(gbk);
    // The caller's buffer holds kRegTextBuffer bytes; a text whose UTF-8 form
    // would not fit is refused rather than cut.
    if (utf8.size() + 1 > static_cast<size_t>(kRegTextBuffer)) return -1;
    std::memcpy(text, utf8.c_str(), utf8.size() + 1);
    return 0;
}

int RegGetBin(const char* subKey, const char* valueName, void* buffer, int bufferSize) {
    std::string stored;
    if (int r = Load(subKey, valueName, kRegValueMax, stored)) return r;
    std::vector<uint8_t> plain;
    if (!Decipher(stored, plain)) return -1;
    if (bufferSize < 0 || plain.size() > static_cast<size_t>(bufferSize)) return -1;
    if (!plain.empty()) {
        if (!buffer) return -1;
        std::memcpy(buffer, plain.data(), plain.size());
    }
    return static_cast<int>(plain.size());
}

int RegGetDWD(const char* subKey, const char* valueName, int32_t* number) {
    if (!number) return -1;
    std::string stored;
    if (int r = Load(subKey, valueName, kRegNumberMax, stored)) return r;
    std::vector<uint8_t> plain;
    if (!Decipher(stored, plain) || plain.size() != 4) return -1;
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | plain[static_cast<size_t>(i)];
    *number = static_cast<int32_t>(u);
    return 0;
}

}  // namespace ciphers
