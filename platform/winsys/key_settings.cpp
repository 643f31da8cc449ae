// The key settings file: reading a key, writing one into a file kept
// private, and making new random keys.
#include "platform/winsys/key_settings.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"

namespace winsys {
namespace {

constexpr const char* kKeySection = "Keys";

// The folder exists, is ours and is closed to others.
bool MakeKeyFolderPrivate(const std::string& folder) {
    if (!ForcePrivateDirectories(folder)) return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    return (st.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

// The file exists, is a regular file of ours and is closed to others; the
// writes that follow keep its permissions.
bool MakeKeyFilePrivate(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
              ((st.st_mode & 077) == 0 || ::fchmod(fd, 0600) == 0);
    ::close(fd);
    return ok;
}

}  // namespace

std::string KeySettingsFile() { return InstallRoot() + "AppComs/Main/Crypt.ini"; }

std::string ReadKeySetting(std::string_view name, std::string_view def) {
    std::string value = IniFile(KeySettingsFile()).ReadString(kKeySection, name, "");
    return value.empty() ? std::string(def) : value;
}

bool WriteKeySetting(std::string_view name, std::string_view value) {
    const std::string file = KeySettingsFile();
    if (!MakeKeyFolderPrivate(ExtractFileDir(file)) || !MakeKeyFilePrivate(file)) return false;
    return IniFile(file).WriteString(kKeySection, name, value);
}

std::string KeepKeySetting(std::string_view name, std::string_view key) {
    const std::string file = KeySettingsFile();
    if (!MakeKeyFolderPrivate(ExtractFileDir(file)) || !MakeKeyFilePrivate(file)) return {};
    return IniFile(file).WriteStringOnce(kKeySection, name, key);
}

std::string NewRandomKey() {
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr size_t kLetters = sizeof alphabet - 1;
    std::string key;
    while (key.size() < 32) {
        unsigned char bytes[64];
        ssize_t n = ::getrandom(bytes, sizeof bytes, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        // Bytes past the largest multiple of the alphabet's size are dropped,
        // so every letter is equally likely.
        for (ssize_t i = 0; i < n && key.size() < 32; ++i)
            if (bytes[i] < 256 - 256 % kLetters) key += alphabet[bytes[i] % kLetters];
    }
    return key;
}

}  // namespace winsys
