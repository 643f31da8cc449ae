// File and path utilities shared by the shell and the module library.
#include "portal/common/shell_utils.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/winsys/ini_file.h"

namespace fs = std::filesystem;

namespace portal {
namespace {

void RemoveTree(const fs::path& dir) {
    std::error_code ec;
    // Entries of a folder without write permission cannot be removed.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    std::vector<fs::path> children;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        children.push_back(it->path());
    for (const auto& child : children) {
        std::error_code cec;
        if (fs::is_directory(fs::symlink_status(child, cec))) {
            RemoveTree(child);
        } else {
            fs::remove(child, cec);
        }
    }
    fs::remove(dir, ec);
}

}  // namespace

bool IniKeyExists(std::string_view iniFile, std::string_view section, std::string_view key) {
    if (!winsys::FileExists(iniFile)) return false;
    return winsys::IniFile(iniFile).ValueExists(section, key);
}

std::string GetExePath() { return winsys::ExeDir(); }

std::string GetFileMD5(std::string_view file) {
    std::ifstream in(winsys::ToNativePath(file), std::ios::binary);
    if (!in) return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return {};
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        std::streamsize n = in.gcount();
        if (n > 0 && EVP_DigestUpdate(ctx.get(), buf, static_cast<size_t>(n)) != 1) return {};
    }
    if (in.bad()) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1) return {};
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

void DeleteFolderTree(std::string_view folder) {
    if (folder.empty()) return;
    fs::path dir = winsys::ToNativePath(folder);
    std::error_code ec;
    auto st = fs::symlink_status(dir, ec);
    if (ec || !fs::is_directory(st)) return;
    RemoveTree(dir);
}

}  // namespace portal
