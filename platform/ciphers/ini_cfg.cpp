// Enciphered INI files: decipher into a private temporary INI file, let the
// INI routines read or write it, encipher it back over the stored file.
#include "platform/ciphers/ini_cfg.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"

namespace ciphers {
namespace fs = std::filesystem;

namespace {

// A private folder "tmpini_<yyyymmddnnsszzz>_XXXXXX" below "Temp" of the
// stored file's folder: the plain INI copy inside it is readable by the
// current user only, and each call has its own.
class PlainCopy {
public:
    explicit PlainCopy(const std::string& storedFile) {
        std::string temp = winsys::JoinPath(winsys::ExtractFileDir(winsys::ToNativePath(storedFile)), "Temp");
        if (!winsys::ForceDirectories(temp)) return;
        auto now = std::chrono::system_clock::now();
        std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm tm{};
        localtime_r(&t, &tm);
        int ms = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_min, tm.tm_sec, ms);
        std::string pattern = temp + "/tmpini_" + stamp + "_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        dir_ = pattern;
        file_ = dir_ + "/plain.tmp";
        // Made 0600 before anything is written: the writer keeps an own
        // private file's mode, so the plain text is never readable by others.
        int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            std::error_code ec;
            fs::remove_all(dir_, ec);
            dir_.clear();
            return;
        }
        ::close(fd);
    }
    ~PlainCopy() {
        if (dir_.empty()) return;
        DeleteTempFile(file_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    PlainCopy(const PlainCopy&) = delete;
    PlainCopy& operator=(const PlainCopy&) = delete;

    bool Ok() const { return !dir_.empty(); }
    const std::string& File() const { return file_; }

private:
    std::string dir_, file_;
};

}  // namespace

void WriteWholeFile(const std::string& fileName, std::string_view bytes) {
    try {
        std::string path = winsys::ToNativePath(fileName);
        std::string dir = winsys::ExtractFileDir(path);
        if (!dir.empty()) winsys::ForceDirectories(dir);
        winsys::WriteFileAtomic(path, bytes);
    } catch (...) {
    }
}

bool DeleteTempFile(const std::string& fileName) {
    std::string path = winsys::ToNativePath(fileName);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    return fs::remove(path, ec);
}

bool WriteIniValue(const std::string& iniFile, std::string_view section, std::string_view name,
                   std::string_view value) {
    return winsys::IniFile(iniFile).WriteString(section, name, value);
}

bool WriteEncryptedIniValue(const std::string& storedFile, std::string_view section, std::string_view name,
                            std::string_view value) {
    std::string plain;
    if (winsys::FileExists(storedFile)) {
        std::string message;
        // A stored file we cannot read is kept rather than replaced by a
        // file holding only the new value.
        if (LoadEncryptedCfgFile(storedFile, plain, message) != 1) return false;
    }
    PlainCopy copy(storedFile);
    if (!copy.Ok()) return false;
    WriteWholeFile(copy.File(), plain);
    if (!WriteIniValue(copy.File(), section, name, value)) return false;
    return EncryptCfgFile(copy.File(), storedFile, ConfigFileKey()) == 0;
}

bool ReadEncryptedIniSection(const std::string& storedFile, std::string_view section,
                             std::vector<std::string>* lines) {
    if (!winsys::FileExists(storedFile)) return false;
    std::vector<std::string> own;
    std::vector<std::string>& list = lines ? *lines : own;
    list.clear();
    std::string plain, message;
    if (LoadEncryptedCfgFile(storedFile, plain, message) != 1) return false;
    PlainCopy copy(storedFile);
    if (!copy.Ok()) return false;
    WriteWholeFile(copy.File(), plain);
    for (const auto& [key, value] : winsys::IniFile(copy.File()).ReadSectionValues(section))
        list.push_back(key + "=" + value);
    return !list.empty();
}

}  // namespace ciphers
