// DES file and memory cipher: ECB over whole blocks with the tail kept, on
// files (written through a temporary file so a failure keeps the old one)
// and on byte strings.
#include "platform/ciphers/des_file.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/winsys/paths.h"
#include "platform/ciphers/crypt_error.h"

namespace ciphers {
namespace fs = std::filesystem;

std::string DesTransform(std::string_view data, const TDes& des, bool encrypt) {
    std::string out(data);
    DesEcbBlocks(out, des.SubKey().RoundKeys(), !encrypt);
    return out;
}

TFileDES::TFileDES(const std::string& sourceFile, int direction, std::string_view key, const std::string& destFile)
    : source_(winsys::ToNativePath(sourceFile)), dest_(winsys::ToNativePath(destFile)), direction_(direction) {
    usable_ = PrepareFiles();
    if (usable_) key_ = Utf8ToWide(key);
}

TFileDES::TFileDES(std::string_view key, int direction) : key_(Utf8ToWide(key)), direction_(direction) {}

bool TFileDES::PrepareFiles() {
    try {
        std::error_code ec;
        if (!fs::is_regular_file(source_, ec)) return false;
        // Only the last level of the destination's folder is made, as the
        // stored callers expect; a name without a folder part is refused.
        std::string dir = winsys::ExtractFileDir(dest_);
        if (dir.empty()) return false;
        if (!fs::is_directory(dir, ec)) {
            if (::mkdir(dir.c_str(), 0777) != 0 && !fs::is_directory(dir, ec)) return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool TFileDES::RunFile(bool encrypt) {
    std::string input;
    if (!winsys::ReadFileBytes(source_, input)) throw CryptError("Cannot open file \"" + source_ + "\"");
    TDes des(key_);
    if (!winsys::WriteFileAtomic(dest_, DesTransform(input, des, encrypt)))
        throw CryptError("Cannot create file \"" + dest_ + "\"");
    return usable_;
}

bool TFileDES::RunEncrypt() {
    if (!usable_ || direction_ != kEncrypt) return false;
    return RunFile(true);
}

bool TFileDES::RunDecrypt() {
    if (!usable_ || direction_ != kDecrypt) return false;
    return RunFile(false);
}

bool TFileDES::RunDecryptMemory(std::string_view input, std::string& output) {
    if (!usable_ || direction_ != kDecrypt) return false;
    TDes des(key_);
    output = DesTransform(input, des, false);
    return usable_;
}

namespace {

// True when both names lead to one file on disk (same device and inode),
// whatever their spelling: letter case, doubled separators, "..", links.
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {}, sb {};
    if (::stat(winsys::ToNativePath(a).c_str(), &sa) != 0) return false;
    if (::stat(winsys::ToNativePath(b).c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool EncryptFile(const std::string& sourceFile, const std::string& destFile, std::string_view key) {
    if (SameFile(sourceFile, destFile)) return false;
    return TFileDES(sourceFile, TFileDES::kEncrypt, key, destFile).RunEncrypt();
}

bool DecryptFile(const std::string& sourceFile, const std::string& destFile, std::string_view key) {
    if (SameFile(sourceFile, destFile)) return false;
    return TFileDES(sourceFile, TFileDES::kDecrypt, key, destFile).RunDecrypt();
}

bool DecryptMemory(std::string_view input, std::string_view key, std::string& output) {
    return TFileDES(key, TFileDES::kDecrypt).RunDecryptMemory(input, output);
}

namespace {

bool FileEx(const std::string& src, const std::string& dst, std::string_view key, bool replace, bool encrypt) {
    // The names are compared as files: another spelling of the source must
    // not be taken for a second file, which would be deleted after the run.
    bool same = SameFile(src, dst);
    if (same && !replace) return false;
    if (same) {
        // In place: the file is replaced by its transformed bytes in one
        // rename, so no moment exists where neither old nor new is on disk.
        TFileDES run(src, encrypt ? TFileDES::kEncrypt : TFileDES::kDecrypt, key, src);
        return encrypt ? run.RunEncrypt() : run.RunDecrypt();
    }
    bool ok = encrypt ? EncryptFile(src, dst, key) : DecryptFile(src, dst, key);
    if (ok && replace) {
        std::error_code ec;
        ok = fs::remove(winsys::ToNativePath(src), ec);
    }
    return ok;
}

}  // namespace

bool EncryptFileEx(const std::string& sourceFile, const std::string& destFile, std::string_view key, bool replace) {
    return FileEx(sourceFile, destFile, key, replace, true);
}

bool DecryptFileEx(const std::string& sourceFile, const std::string& destFile, std::string_view key, bool replace) {
    return FileEx(sourceFile, destFile, key, replace, false);
}

std::string GetEncryptDecryptRetMsg(int code) {
    switch (code) {
        case 1: return "没有传入解密源文件数据。";
        case 2: return "解密源文件时校验码检查不一致。";
        case 3: return "解密源文件时失败。";
        case 4: return "解密源文件时失败，解密输出数据为空。";
        case 5: return "解密源文件时出现错误。";
        case 11: return "没有传入加密源文件数据。";
        case 12: return "加密源文件时失败。";
        case 13: return "加密源文件时失败，加密输出数据为空。";
        case 14: return "加密源文件时失败，加密输出数据读取错误。";
        case 15: return "加密源文件时出现错误。";
        case -11: return "加密源文件过程中出现错误。";
        case -1: return "解密源文件失败。";
        default: return "";
    }
}

}  // namespace ciphers
