// Private per-user runtime folder and object-name escaping for the named
// objects of the Windows layer.
#include "platform/winsys/runtime_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace winsys {

namespace {

// A real folder (not a link) of this user that nobody else may enter.
bool IsPrivateFolder(const std::string& folder) {
    struct stat st{};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 07777) == 0700;
}

bool MakePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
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

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

void Refused(std::string* why, const std::string& text) {
    if (!why) return;
    if (!why->empty()) *why += "; ";
    *why += text;
}

}  // namespace

std::string RuntimeFolder(std::string* why) {
    if (why) why->clear();
    if (const char* dir = std::getenv("CORVANE_RUNTIME_DIR"); dir && *dir) {
        if (MakePrivateFolder(dir)) return dir;
        Refused(why, std::string(dir) + " is not a private folder of this user");
        return {};
    }
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
        const std::string folder = std::string(xdg) + "/corvane";
        if (IsPrivateFolder(xdg) && MakePrivateFolder(folder)) return folder;
        Refused(why, "no private folder in XDG_RUNTIME_DIR " + std::string(xdg));
    }
    const std::string home = HomeFolder();
    if (home.empty()) {
        Refused(why, "no home folder");
        return {};
    }
    if (!OnlyUserWrites(home)) {
        Refused(why, "others may write to the home folder " + home);
        return {};
    }
    const std::string folder = home + "/.corvane-run";
    if (MakePrivateFolder(folder)) return folder;
    Refused(why, folder + " is not a private folder of this user");
    return {};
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
    return out;
}

}  // namespace winsys
