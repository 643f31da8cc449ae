// Mapping of stored Windows paths to files on disk, the installation and
// program folders, and whole-file reads and atomic writes.
#include "platform/winsys/paths.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/winsys/log.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/temp_files.h"
#include "platform/winsys/text.h"

namespace fs = std::filesystem;

namespace winsys {
namespace {

std::mutex g_rootMutex;
std::string g_installRoot;

std::string WithSlash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

}  // namespace

std::string ExeDir() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    return WithSlash(p.parent_path().string());
}

std::string ModuleFileName(const void* addr) {
    Dl_info info{};
    if (dladdr(addr, &info) && info.dli_fname) {
        std::error_code ec;
        fs::path p = fs::canonical(info.dli_fname, ec);
        return ec ? std::string(info.dli_fname) : p.string();
    }
    return {};
}

std::string ModuleDir(const void* addr) {
    std::string f = ModuleFileName(addr);
    if (f.empty()) return ExeDir();
    return WithSlash(fs::path(f).parent_path().string());
}

std::string InstallRoot() {
    std::lock_guard<std::mutex> lock(g_rootMutex);
    if (g_installRoot.empty()) {
        const char* home = std::getenv("CORVANE_HOME");
        g_installRoot = WithSlash(home && *home ? std::string(home) : ExeDir());
    }
    return g_installRoot;
}

void SetInstallRoot(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_rootMutex);
    g_installRoot = folder.empty() ? std::string() : WithSlash(folder);
}

std::string DriveRoot(char letter) {
    char up = static_cast<char>((letter >= 'a' && letter <= 'z') ? letter - 32 : letter);
    std::string var = std::string("CORVANE_DRIVE_") + up;
    std::string root;
    if (const char* v = std::getenv(var.c_str()); v && *v) {
        root = v;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        root = std::string(home) + "/.corvane/drive_" + static_cast<char>(up + 32);
    } else {
        // No home folder: only the checked private folder will do; a shared
        // folder such as /tmp could hold another user's plant.
        const std::string runtime = RuntimeFolder();
        if (runtime.empty()) {
            static std::once_flag logged;
            std::call_once(logged, [] {
                LogFailure("Paths", "DriveRoot", "no home folder and no private runtime folder; drive paths refused");
            });
            return kRefusedDriveRoot;
        }
        root = runtime + "/drive_" + static_cast<char>(up + 32);
    }
    std::error_code ec;
    fs::create_directories(root, ec);
    return WithSlash(root);
}

std::string SystemDrive() { return "C:"; }
std::string WindowsFolder() { return "C:\\Windows"; }

std::string ToNativePath(std::string_view stored) {
    std::string s(stored);
    for (char& c : s) if (c == '\\') c = '/';
    std::string base;
    std::string rest = s;
    if (s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) {
        base = DriveRoot(s[0]);
        rest = s.substr(2);
        while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    } else if (!stored.empty() && stored.front() == '\\' && !(stored.size() > 1 && stored[1] == '\\')) {
        // "\Corvane\common\x": the root of the current (system) drive.
        base = DriveRoot('C');
        rest = s.substr(1);
    } else if (!s.empty() && s.front() == '/') {
        base = "/";
        rest = s.substr(1);
    }
    // Walk the components and match letter case against what exists.
    fs::path cur = base.empty() ? fs::path() : fs::path(base);
    std::vector<std::string> parts = Split(rest, '/', false);
    // A path that exists as written is its own match: one look instead of
    // one for each of its folders (most paths the program opens exist).
    fs::path asWritten = cur;
    for (const auto& part : parts) asWritten /= part;
    std::error_code whole;
    bool matching = true;
    if (!parts.empty() && fs::exists(asWritten, whole)) {
        cur = asWritten;
        parts.clear();
    }
    for (const auto& part : parts) {
        fs::path dir = cur.empty() ? fs::path(".") : cur;
        fs::path exact = cur / part;
        std::error_code ec;
        if (matching && !fs::exists(exact, ec) && part != "." && part != "..") {
            bool found = false;
            if (fs::is_directory(dir, ec)) {
                for (const auto& e : fs::directory_iterator(dir, ec)) {
                    if (SameText(e.path().filename().string(), part)) {
                        cur = cur / e.path().filename();
                        found = true;
                        break;
                    }
                }
            }
            if (!found) {
                matching = false;
                cur = exact;
            }
        } else {
            cur = exact;
        }
    }
    std::string out = cur.string();
    if (out.empty()) out = base;
    if (!s.empty() && s.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string f(folder);
    while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
    if (f.back() != '/' && f.back() != '\\') f += '/';
    return f + std::string(name);
}

std::string ExtractFileName(std::string_view path) {
    size_t p = path.find_last_of("/\\");
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileDir(std::string_view path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::string(path) + std::string(ext);
    return std::string(path.substr(0, dot)) + std::string(ext);
}

bool FileExists(std::string_view p) {
    std::error_code ec;
    return fs::is_regular_file(ToNativePath(p), ec);
}

bool DirectoryExists(std::string_view p) {
    std::error_code ec;
    return fs::is_directory(ToNativePath(p), ec);
}

bool ForceDirectories(std::string_view p) {
    std::error_code ec;
    std::string n = ToNativePath(p);
    fs::create_directories(n, ec);
    return fs::is_directory(n, ec);
}

bool ForcePrivateDirectories(std::string_view p) {
    const fs::path target = fs::path(ToNativePath(p)).lexically_normal();
    fs::path made;
    for (const fs::path& part : target) {
        made /= part;
        if (part.empty() || part == made.root_path()) continue;
        // mkdir sets the mode itself (under the creation mask, which only
        // takes bits away), so a new folder is never open to others.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    std::error_code ec;
    return fs::is_directory(target, ec);
}

namespace {

// The mode a new file gets under the process's file-creation mask.
mode_t UsualNewFileMode() {
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    return 0666 & ~mask;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    // The replacement keeps the permissions of the file it replaces only
    // when that file is our own and nobody else may write it; a file that
    // may have been planted (another owner, writable by others, a link or
    // anything else) is replaced by a private one. A new file gets the
    // usual permissions.
    struct stat old {};
    mode_t mode = 0600;
    if (::lstat(path.c_str(), &old) != 0) {
        if (errno != ENOENT) return false;
        mode = UsualNewFileMode();
    } else if (S_ISREG(old.st_mode) && old.st_uid == ::getuid() && (old.st_mode & 022) == 0) {
        mode = old.st_mode & 0777;
    }
    // The text is written to a private temporary first; it gets its final
    // permissions only once it is whole.
    std::string tmp;
    int fd = CreateTemporaryBeside(path, tmp);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else ok = false;
    }
    if (ok && mode != 0600) ok = ::fchmod(fd, mode) == 0;
    // On disk before it takes the old file's place, so a crash leaves one of the two whole.
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

// Read straight into the text, sized by the file's length at the start (a
// workbook of several megabytes went through a growing stream buffer and
// was copied out of it); read on to the end in case the file is longer.
bool ReadFileBytes(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    std::string bytes;
    const bool stated = ::fstat(fd, &st) == 0;
    // A folder reads as empty, as it always has for the callers.
    if (stated && S_ISDIR(st.st_mode)) {
        ::close(fd);
        out.clear();
        return true;
    }
    if (stated && S_ISREG(st.st_mode) && st.st_size > 0) bytes.resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    bool ok = true;
    char more[16384];
    for (;;) {
        // Into the text while it has room; past the length the file had,
        // through a small buffer (most often only to find the end).
        const bool room = have < bytes.size();
        ssize_t n = room ? ::read(fd, bytes.data() + have, bytes.size() - have) : ::read(fd, more, sizeof more);
        if (n > 0) {
            if (!room) bytes.append(more, static_cast<size_t>(n));
            have += static_cast<size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    if (!ok) return false;
    bytes.resize(have);
    out = std::move(bytes);
    return true;
}

bool IsPathInside(std::string_view folder, std::string_view path) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(ToNativePath(folder), ec);
    if (ec) return false;
    fs::path p = ToNativePath(path);
    if (p.is_relative()) p = base / p;
    fs::path full = fs::weakly_canonical(p, ec);
    if (ec) return false;
    auto b = base.lexically_normal();
    auto f = full.lexically_normal();
    auto mismatch = std::mismatch(b.begin(), b.end(), f.begin(), f.end());
    if (mismatch.first != b.end()) {
        // A trailing empty component of the base ("dir/") is not a mismatch.
        return mismatch.first->empty() && std::next(mismatch.first) == b.end();
    }
    return true;
}

}  // namespace winsys
