// Opening the installation's databases under the keys it keeps: the kept
// key made at first use, the one re-keying of an older file, and the clear
// refusal of a file under an unknown key.
#include "platform/sqldb/installation_key.h"

#include <filesystem>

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
