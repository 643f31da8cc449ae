// Enciphered configuration files: writing the format from a plain file,
// checking and deciphering it in memory or to a file, and reading a file
// straight into plain text with a message on failure.
#include "platform/ciphers/cfg_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/crypt_settings.h"
#include "platform/ciphers/des_file.h"
#include "platform/digests/md5.h"

namespace ciphers {
namespace fs = std::filesystem;

namespace {

constexpr size_t kCheckLen = 32;

// The program's temporary folder ("Temp" below the installation), created
// when missing.
std::string TempFolder() {
    std::string dir = winsys::InstallRoot() + "Temp";
    winsys::ForceDirectories(dir);
    return dir;
}

// A fresh, private intermediate file in the temporary folder. Each call has
// its own, so overlapping calls (threads or processes) never share one.
std::string NewIntermediate(const std::string& stem) {
    std::string path = TempFolder() + "/" + stem + "_XXXXXX";
    int fd = ::mkstemp(path.data());
    if (fd < 0) return {};
    ::close(fd);
    return path;
}

void RemoveQuietly(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    fs::remove(path, ec);
}

}  // namespace

bool LoadStringFromFile(const std::string& fileName, std::string& out) {
    std::string path = winsys::ToNativePath(fileName);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    return winsys::ReadFileBytes(path, out);
}

bool SaveStringToFile(const std::string& fileName, std::string_view bytes) {
    if (bytes.empty()) return false;
    try {
        std::string path = winsys::ToNativePath(fileName);
        std::string dir = winsys::ExtractFileDir(path);
        if (!dir.empty() && !winsys::ForceDirectories(dir)) return false;
        return winsys::WriteFileAtomic(path, bytes);
    } catch (...) {
        return false;
    }
}

std::string CfgCheckCode(std::string_view body) { return digests::MD5PrintUpper(digests::MD5String(body)); }

int EncryptCfgFile(const std::string& sourceFile, const std::string& destFile, std::string_view key) {
    int result = -11;
    std::string intermediate;
    try {
        if (!winsys::FileExists(sourceFile)) return 11;
        intermediate = NewIntermediate("tmpDest");
        try {
            if (intermediate.empty() || !EncryptFileEx(sourceFile, intermediate, key, false)) {
                result = 12;
            } else if (!winsys::FileExists(intermediate)) {
                result = 13;
            } else {
                std::string body;
                if (!LoadStringFromFile(intermediate, body)) {
                    result = 14;
                } else {
                    // Written whole or not at all: the old destination stays
                    // until the new one is complete.
                    result = SaveStringToFile(destFile, CfgCheckCode(body) + body) ? 0 : 14;
                }
            }
        } catch (...) {
            result = 15;
        }
    } catch (...) {
        result = -11;
    }
    RemoveQuietly(intermediate);
    return result;
}

int GetDecryptCfgMemToMem(std::string_view source, std::string_view key, std::string& dest) {
    int result = -1;
    try {
        std::string_view check = source.substr(0, std::min(kCheckLen, source.size()));
        std::string_view body = source.size() > kCheckLen ? source.substr(kCheckLen) : std::string_view();
        if (check != CfgCheckCode(body)) return 2;
        try {
            std::string plain;
            if (DecryptMemory(body, key, plain)) {
                dest = std::move(plain);
                result = 0;
            } else {
                result = 3;
            }
        } catch (...) {
            result = 6;
        }
    } catch (...) {
        result = -1;
    }
    return result;
}

int DecryptCfgFile(const std::string& sourceFile, const std::string& destFile, std::string_view key) {
    int result = -1;
    try {
        if (!winsys::FileExists(sourceFile)) return 1;
        TempFolder();
        std::string text;
        if (!LoadStringFromFile(sourceFile, text)) return -1;
        std::string_view all(text);
        std::string_view check = all.substr(0, std::min(kCheckLen, all.size()));
        std::string_view body = all.size() > kCheckLen ? all.substr(kCheckLen) : std::string_view();
        if (check != CfgCheckCode(body)) return 2;
        try {
            // Deciphered in memory and written in one step: no plain
            // intermediate file, and an empty body gives an empty file.
            std::string plain;
            if (!DecryptMemory(body, key, plain)) return 3;
            std::string path = winsys::ToNativePath(destFile);
            std::string dir = winsys::ExtractFileDir(path);
            if (!dir.empty() && !winsys::ForceDirectories(dir)) return 3;
            if (!winsys::WriteFileAtomic(path, plain)) return 3;
            result = winsys::FileExists(path) ? 0 : 4;
        } catch (...) {
            result = 6;
        }
    } catch (...) {
        result = -1;
    }
    return result;
}

int LoadEncryptedCfgFile(const std::string& fileName, std::string& plain, std::string& message) {
    try {
        std::string name = winsys::Trim(fileName);
        if (name.empty()) return 0;
        if (!winsys::FileExists(name)) {
            message = "该文件不存在！";
            return 0;
        }
        std::string text;
        if (!LoadStringFromFile(name, text)) {
            message = GetEncryptDecryptRetMsg(-1);
            return 0;
        }
        int code = GetDecryptCfgMemToMem(text, ConfigFileKey(), plain);
        if (code == 0) return 1;
        message = GetEncryptDecryptRetMsg(code);
        return 0;
    } catch (...) {
        return 0;
    }
}

bool FileDecrypt(const std::string& fileName, std::string& content, std::string& reason) {
    return FileDecrypt(fileName, content, reason, ConfigFileKey());
}

bool FileDecrypt(const std::string& fileName, std::string& content, std::string& reason, std::string_view key) {
    std::string text;
    if (!LoadStringFromFile(fileName, text)) {
        reason = winsys::FileExists(fileName) ? GetEncryptDecryptRetMsg(-1) : "该文件不存在！";
        return false;
    }
    int code = GetDecryptCfgMemToMem(text, key, content);
    if (code != 0) {
        reason = GetEncryptDecryptRetMsg(code);
        return false;
    }
    return true;
}

bool FileEncrypt(const std::string& fileName, std::string_view content, std::string& reason) {
    return FileEncrypt(fileName, content, reason, ConfigFileKey());
}

bool FileEncrypt(const std::string& fileName, std::string_view content, std::string& reason, std::string_view key) {
    try {
        TDes des(Utf8ToWide(key));
        std::string body = DesTransform(content, des, true);
        if (!SaveStringToFile(fileName, CfgCheckCode(body) + body)) {
            reason = GetEncryptDecryptRetMsg(14);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        reason = GetEncryptDecryptRetMsg(15) + e.what();
        return false;
    }
}

}  // namespace ciphers
