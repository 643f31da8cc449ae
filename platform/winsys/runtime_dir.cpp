// Private per-user runtime folder and object-name escaping for the named
// objects of the Windows layer.
#include "platform/winsys/runtime_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace winsys {

namespace {

bool MakePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st{};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    // Someone else's folder, one others may enter or write to, or a link
    // could be used to plant or read sockets, lock files and temporaries;
    // refuse it rather than repair it.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 07777) == 0700;
}

}  // namespace

std::string RuntimeFolder() {
    if (const char* dir = std::getenv("CORVANE_RUNTIME_DIR"); dir && *dir) {
        return MakePrivateFolder(dir) ? std::string(dir) : std::string();
    }
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
        std::string folder = std::string(xdg) + "/corvane";
        if (MakePrivateFolder(folder)) return folder;
    }
    std::string folder = "/tmp/corvane-" + std::to_string(::getuid());
    return MakePrivateFolder(folder) ? folder : std::string();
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
