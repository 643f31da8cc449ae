// Private per-user runtime folder and object-name escaping for the named
// objects of the Windows layer.
#include "platform/winsys/runtime_dir.h"

#include <cstdint>
#include <cstdio>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace winsys {

namespace {

// A real folder (not a link) of this user that nobody else may enter.
bool IsPrivateFolder(const std::string& folder) {
    struct stat st{};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 07777) == 0700;
}

// create: make the folder when it is missing; else only a folder that is
// there already counts.
bool PrivateFolderThere(const std::string& folder, bool create) {
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // Someone else's folder, one others may enter or write to, or a link
    // could be used to plant or read sockets, lock files and temporaries;
    // refuse it rather than repair it.
    return IsPrivateFolder(folder);
}

// A folder of this user that only the user may change: nobody else can
// rename or replace what is made inside it.
bool OnlyUserWrites(const std::string& folder) {
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void Refused(std::string* why, const std::string& text) {
    if (!why) return;
    if (!why->empty()) *why += "; ";
    *why += text;
}

using EnvLookup = std::function<std::string(const char* name)>;

// The folder a process with that environment uses (see RuntimeFolder).
std::string ResolveRuntimeFolder(const EnvLookup& env, bool create, std::string* why) {
    if (const std::string dir = env("CORVANE_RUNTIME_DIR"); !dir.empty()) {
        if (PrivateFolderThere(dir, create)) return dir;
        Refused(why, dir + " is not a private folder of this user");
        return {};
    }
    if (const std::string xdg = env("XDG_RUNTIME_DIR"); !xdg.empty()) {
        const std::string folder = xdg + "/corvane";
        if (IsPrivateFolder(xdg) && PrivateFolderThere(folder, create)) return folder;
        Refused(why, "no private folder in XDG_RUNTIME_DIR " + xdg);
    }
    std::string home = env("HOME");
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    if (home.empty()) {
        Refused(why, "no home folder");
        return {};
    }
    if (!OnlyUserWrites(home)) {
        Refused(why, "others may write to the home folder " + home);
        return {};
    }
    const std::string folder = home + "/.corvane-run";
    if (PrivateFolderThere(folder, create)) return folder;
    Refused(why, folder + " is not a private folder of this user");
    return {};
}

// The same folder under two spellings ("/run/user/1000/" and "/run/user/1000").
std::string CanonicalFolder(const std::string& folder) {
    if (folder.empty()) return {};
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return {};
    std::string out(real);
    std::free(real);
    return out;
}

}  // namespace

std::string RuntimeFolder(std::string* why) {
    if (why) why->clear();
    return ResolveRuntimeFolder(
        [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value ? value : "");
        },
        true, why);
}

std::string RuntimeFolderOf(ProcessId pid) {
    if (pid <= 0) return {};
    // Only a process of this user; its environment is the one it started
    // with, which decided its folder.
    const std::string proc = "/proc/" + std::to_string(pid);
    struct stat st{};
    if (::stat(proc.c_str(), &st) != 0 || st.st_uid != ::getuid()) return {};
    std::ifstream in(proc + "/environ", std::ios::binary);
    if (!in) return {};
    const std::string block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Empty while a program is only being started: unknown, not the defaults.
    if (block.empty()) return {};
    auto lookup = [&block](const char* name) {
        const std::string prefix = std::string(name) + "=";
        for (size_t at = 0; at < block.size();) {
            size_t end = block.find('\0', at);
            if (end == std::string::npos) end = block.size();
            if (block.compare(at, prefix.size(), prefix) == 0)
                return block.substr(at + prefix.size(), end - at - prefix.size());
            at = end + 1;
        }
        return std::string();
    };
    return CanonicalFolder(ResolveRuntimeFolder(lookup, false, nullptr));
}

bool SharesRuntimeFolder(ProcessId pid) {
    const std::string mine = CanonicalFolder(RuntimeFolder());
    return !mine.empty() && RuntimeFolderOf(pid) == mine;
}

std::string EscapeObjectName(std::string_view name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        if (plain && !(c == '.' && out.empty())) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    // Object names may be as long as Windows allows (260 characters, three
    // bytes each in UTF-8, each escaped to three characters): the file name
    // with its prefixes and endings stays well below 255 bytes.
    constexpr size_t kLongest = 160, kKept = 120;
    if (out.size() <= kLongest) return out;
    size_t keep = kKept;
    while (keep > 0 && (out[keep - 1] == '%' || (keep > 1 && out[keep - 2] == '%'))) --keep;
    uint64_t digest = 0xcbf29ce484222325ull;  // FNV-1a
    for (unsigned char c : name) digest = (digest ^ c) * 0x100000001b3ull;
    char tail[24];
    std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(digest));
    return out.substr(0, keep) + tail;
}

}  // namespace winsys
