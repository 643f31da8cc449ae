// File, folder, INI, text and date helpers of the module library.
#include "portal/modules/infra/file_utils.h"

#include <filesystem>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/shell_utils.h"

namespace fs = std::filesystem;

namespace portal {

bool SaveStrToFile(std::string_view fileName, std::string_view text) {
    std::string path = winsys::ToNativePath(fileName);
    std::string dir = winsys::ExtractFileDir(path);
    if (!dir.empty()) ForceFolders(dir);
    return winsys::WriteFileAtomic(path, text);
}

bool WriteTextFile(std::string_view fileName, std::string_view text) { return SaveStrToFile(fileName, text); }

std::string LoadStrFromFile(std::string_view fileName) {
    std::string path = winsys::ToNativePath(fileName);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {};
    std::string out;
    return winsys::ReadFileBytes(path, out) ? out : std::string();
}

std::string ReadTextFile(std::string_view fileName) { return LoadStrFromFile(fileName); }

bool ForceDeleteFile(std::string_view fileName) {
    std::string path = winsys::ToNativePath(fileName);
    std::error_code ec;
    auto st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st)) return true;
    if (fs::is_directory(st)) return false;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow, ec);
    return fs::remove(path, ec) && !ec;
}

void DeleteFolder(std::string_view folder) { DeleteFolderTree(folder); }

void ForceFolders(std::string_view folder) {
    if (folder.empty()) return;
    std::error_code ec;
    fs::create_directories(winsys::ToNativePath(folder), ec);
}

bool IsDirectory(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::is_directory(winsys::ToNativePath(path), ec);
}

std::string IncludePathEnd(std::string_view path) {
    std::string t = winsys::Trim(path);
    if (t.empty() || t.back() == '\\' || t.back() == '/') return t;
    return t + "\\";
}

std::string GetModuleFileNameStr() {
    return winsys::ModuleFileName(reinterpret_cast<const void*>(&GetModuleFileNameStr));
}

std::string GetLibraryPath() { return winsys::ModuleDir(reinterpret_cast<const void*>(&GetModuleFileNameStr)); }

std::string IniReadString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view def) {
    return winsys::IniFile(file).ReadString(section, key, def);
}

bool IniWriteString(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value) {
    return winsys::IniFile(file).WriteString(section, key, value);
}

std::string FastReplace(std::string_view search, std::string_view replacement, std::string_view text) {
    if (search.empty() || text.empty()) return std::string(text);
    size_t count = 0;
    for (size_t p = text.find(search); p != std::string_view::npos; p = text.find(search, p + search.size()))
        ++count;
    if (count == 0) return std::string(text);
    std::string out;
    out.reserve(text.size() - count * search.size() + count * replacement.size());
    size_t from = 0;
    for (size_t p = text.find(search); p != std::string_view::npos; p = text.find(search, from)) {
        out.append(text.substr(from, p - from));
        out.append(replacement);
        from = p + search.size();
    }
    out.append(text.substr(from));
    return out;
}

int PosFrom(std::string_view search, std::string_view text, int start) {
    if (search.empty() || text.empty() || start < 1) return 0;
    if (static_cast<size_t>(start) > text.size() || search.size() > text.size() - static_cast<size_t>(start) + 1)
        return 0;
    size_t p = text.find(search, static_cast<size_t>(start - 1));
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int DateToInt(TDateTime date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    return y * 10000 + m * 100 + d;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

std::string GetWindowsFolder() { return winsys::WindowsFolder(); }

std::string GetCorvaneFolder() { return GetWindowsFolder().substr(0, 2) + "\\corvane"; }

std::string GetCorvaneFolderPath() { return GetCorvaneFolder() + "\\"; }

}  // namespace portal
