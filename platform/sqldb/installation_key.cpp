// Opening the installation's databases under the keys it keeps: the kept
// key made at first use, the one re-keying of an older file, the clear
// refusal of a file under an unknown key, and the kept derivation of a key.
#include "platform/sqldb/installation_key.h"

#include <openssl/evp.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/winsys/file_lock.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"

namespace sqldb {
namespace {

struct ConnectionKey {
    const char* connection;
    const char* setting;
};
constexpr ConnectionKey kConnectionKeys[] = {
    {"MainAppCon", "MainAppDBKey"},
    {"VADIZMainCon", "DKDJDBKey"},
};

bool IsMemory(const std::string& file) { return file.empty() || file == ":memory:"; }

bool OpensWith(const std::string& file, const std::string& key) {
    try {
        Database db(file, key, false);
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::string FileName(const std::string& file) { return std::filesystem::path(file).filename().string(); }

// The kept key of the setting, made and kept first when there is none; the
// built-in key when none can be kept.
std::string KeptOrNewKey(std::string_view setting, const std::string& builtInKey) {
    std::string key = winsys::ReadKeySetting(setting, "");
    if (!key.empty()) return key;
    const std::string fresh = winsys::NewRandomKey();
    if (!fresh.empty()) key = winsys::KeepKeySetting(setting, fresh);
    if (key.empty()) {
        winsys::LogLine(winsys::LogLevel::Warn, "[InstallationKey]密钥设置文件无法私有写入，" + std::string(setting) +
                                                    "沿用内置密钥：" + winsys::KeySettingsFile());
        return builtInKey;
    }
    return key;
}

// The refusal of a file that no key of the installation opens.
Error Unopenable(const std::string& file, const Error& cause) {
    return Error(cause.code(), "数据库文件[" + FileName(file) + "]不能用本安装的密钥打开，文件保持原样（" +
                                   cause.what() + "）");
}

std::unique_ptr<Database> Open(const std::string& file, const std::string& key, bool create, std::string* usedKey) {
    auto db = std::make_unique<Database>(file, key, create);
    if (usedKey) *usedKey = key;
    return db;
}

// ---- the kept derivation ----
//
// A file opens under a key text through the codec's key derivation (64,000
// rounds of PBKDF2-HMAC-SHA1 over the file's salt, tens of milliseconds),
// at every open. For a kept key the derived key is kept too, beside it and
// as private ("<setting>Derived": the file's salt, a digest of the key
// text and the derived key, in hexadecimal), and the file opens under that
// raw key without deriving: derived once per file and key, not at every
// start. Whoever may read the kept key may derive the same, so keeping it
// exposes nothing more. A derivation that does not open the file (another
// salt after the file was replaced, a file under another key) is no worse
// than none: the key text decides as before.
constexpr int kCodecKdfRounds = 64000;
constexpr size_t kCodecSaltBytes = 16, kCodecKeyBytes = 32, kKeyDigestBytes = 8;
std::atomic<int64_t> g_derivations{0};

std::string DerivedSettingName(std::string_view setting) { return std::string(setting) + "Derived"; }

std::string Hex(const unsigned char* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The salt at the start of an enciphered file, in hexadecimal; empty when
// the file is shorter.
std::string SaltOf(const std::string& file) {
    unsigned char salt[kCodecSaltBytes];
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(salt), sizeof salt)) return {};
    return Hex(salt, sizeof salt);
}

// The first bytes of the key text's SHA-256, which tell whether a kept
// derivation is of this key.
std::string KeyDigest(const std::string& key) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(key.data(), key.size(), md, &n, EVP_sha256(), nullptr) != 1 || n < kKeyDigestBytes) return {};
    return Hex(md, kKeyDigestBytes);
}

// The codec's derivation of the key text over the salt (hexadecimal).
std::string Derive(const std::string& key, const std::string& saltHex) {
    g_derivations.fetch_add(1, std::memory_order_relaxed);
    unsigned char salt[kCodecSaltBytes], out[kCodecKeyBytes];
    for (size_t i = 0; i < kCodecSaltBytes; ++i) {
        unsigned v = 0;
        if (std::sscanf(saltHex.c_str() + 2 * i, "%2x", &v) != 1) return {};
        salt[i] = static_cast<unsigned char>(v);
    }
    if (PKCS5_PBKDF2_HMAC_SHA1(key.data(), static_cast<int>(key.size()), salt, sizeof salt, kCodecKdfRounds,
                               sizeof out, out) != 1)
        return {};
    return Hex(out, sizeof out);
}

// Opens the existing file under the derivation of the kept key, kept or
// made now (and kept); null when that does not open it.
std::unique_ptr<Database> OpenDerived(std::string_view setting, const std::string& file, const std::string& key,
                                      std::string* usedKey) {
    const std::string salt = SaltOf(file), digest = KeyDigest(key);
    if (salt.empty() || digest.empty()) return nullptr;
    const std::string name = DerivedSettingName(setting);
    const std::string kept = winsys::ReadKeySetting(name, ""), keptFor = salt + digest;
    const bool fresh = kept.size() != keptFor.size() + 2 * kCodecKeyBytes || kept.compare(0, keptFor.size(), keptFor) != 0;
    const std::string derived = fresh ? Derive(key, salt) : kept.substr(keptFor.size());
    if (derived.empty()) return nullptr;
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(file, "x'" + derived + "'", false);
    } catch (const Error&) {
        return nullptr;
    }
    if (fresh) winsys::WriteKeySetting(name, keptFor + derived);
    // Copies and checks of the file key it with the key text, as before.
    if (usedKey) *usedKey = key;
    return db;
}

}  // namespace

std::string ConnectionKeySetting(std::string_view connection) {
    for (const auto& c : kConnectionKeys)
        if (winsys::SameText(connection, c.connection)) return c.setting;
    return {};
}

std::unique_ptr<Database> OpenWithKeySetting(std::string_view setting, const std::string& file,
                                             const std::string& builtInKey, bool create, std::string* usedKey) {
    // A file configured without key is not enciphered, and stays so.
    if (IsMemory(file) || builtInKey.empty()) return Open(file, builtInKey, create, usedKey);
    const std::string key = KeptOrNewKey(setting, builtInKey);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Open(file, key, create, usedKey);
    if (key != builtInKey)
        if (auto db = OpenDerived(setting, file, key, usedKey)) return db;
    try {
        return Open(file, key, false, usedKey);
    } catch (const Error& first) {
        if (key == builtInKey) throw Unopenable(file, first);
        // One opener at a time, in any process, moves a file to the kept
        // key: two re-keyings of one file at once would each rename a copy
        // over it, and what one opener wrote after the first rename would be
        // lost. Without the lock file (a folder that is not writable)
        // nothing is serialised.
        winsys::FileLock lock(file + ".rekey.lock");
        // An opener that held the lock before may have moved it meanwhile.
        if (OpensWith(file, key)) return Open(file, key, false, usedKey);
        try {
            RekeyFile(file, builtInKey, key);
            winsys::LogLine(winsys::LogLevel::Info, "[InstallationKey]数据库已改用本安装的密钥：" + FileName(file));
        } catch (const Error&) {
            // Under neither key, or re-keyed meanwhile by an opener that
            // could not take the lock: the kept key decides, and the file
            // stays as it is.
            if (OpensWith(file, key)) return Open(file, key, false, usedKey);
            throw Unopenable(file, first);
        }
        return Open(file, key, false, usedKey);
    }
}

std::unique_ptr<Database> OpenConnectionDatabase(std::string_view connection, const std::string& file,
                                                 const std::string& builtInKey, bool create, std::string* usedKey) {
    const std::string setting = ConnectionKeySetting(connection);
    if (setting.empty()) return Open(file, builtInKey, create, usedKey);
    return OpenWithKeySetting(setting, file, builtInKey, create, usedKey);
}

int64_t KeptKeyDerivationCount() { return g_derivations.load(std::memory_order_relaxed); }

bool FindConnectionKey(std::string_view connection, const std::string& file, const std::string& builtInKey,
                       std::string& key) {
    std::error_code ec;
    if (IsMemory(file) || !std::filesystem::exists(file, ec)) return false;
    const std::string setting = ConnectionKeySetting(connection);
    const std::string kept = setting.empty() ? std::string() : winsys::ReadKeySetting(setting, "");
    for (const std::string* candidate : {&kept, &builtInKey}) {
        if (candidate->empty() && candidate == &kept) continue;
        if (OpensWith(file, *candidate)) {
            key = *candidate;
            return true;
        }
    }
    return false;
}

}  // namespace sqldb
