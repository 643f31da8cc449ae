// File and folder routines of the shell.
#include "portal/shell/pubroutines/shell_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"

namespace fs = std::filesystem;

namespace harrowport {
namespace {

bool MaskMatches(std::string_view mask, std::string_view name) {
    // '*' any run, '?' one character; letters compare ignoring case.
    size_t m = 0, n = 0, starM = std::string_view::npos, starN = 0;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // "*.*" also matches a name without a dot, as the system's listing does.
    if (m < mask.size() && mask.substr(m) == ".*") return true;
    return m == mask.size();
}

std::string FileExtOf(std::string_view name) {
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string WithSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + "/";
}

}  // namespace

void SearchFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list,
                 bool clearList) {
    std::string m = mask.empty() ? "*.*" : mask;
    std::string ext = FileExtOf(m);
    if (clearList) list.clear();
    std::error_code ec;
    std::string native = winsys::ToNativePath(folder);
    if (!fs::is_directory(native, ec)) return;
    bool exactExt = !ext.empty() && ext != ".*" && ext.find('*') == std::string::npos;
    for (fs::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (it->is_directory(ec2)) continue;
        std::string name = it->path().filename().string();
        if (!MaskMatches(m, name)) continue;
        if (exactExt && winsys::AsciiLower(FileExtOf(name)) != winsys::AsciiLower(ext)) continue;
        list.push_back(WithSlash(folder) + name);
    }
}

bool ClearFolderContents(const std::string& folder) {
    // Walks by path; the process's current directory is left alone.
    std::error_code ec;
    fs::path root(winsys::ToNativePath(folder));
    if (!fs::is_directory(fs::symlink_status(root, ec))) return false;
    fs::directory_iterator it(root, ec);
    if (ec) return false;
    bool sawEntry = false;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        sawEntry = true;
        std::error_code ec2;
        const fs::path p = it->path();
        if (fs::is_directory(fs::symlink_status(p, ec2))) {
            ClearFolderContents(p.string());
            fs::remove(p, ec2);
        } else {
            fs::remove(p, ec2);  // a link is removed, never followed
        }
    }
    if (!sawEntry) fs::remove(root, ec);
    return true;
}

bool DeleteFolder(const std::string& folder) {
    if (folder.empty()) return false;
    if (!ClearFolderContents(folder)) return false;
    std::error_code ec;
    std::string native = winsys::ToNativePath(folder);
    if (!fs::exists(native, ec)) return true;  // removed as the empty folder
    return fs::remove(native, ec) && !ec;
}

int ResetFolder(const std::string& folder) {
    DeleteFolder(folder);
    std::error_code ec;
    fs::create_directories(winsys::ToNativePath(folder), ec);
    return 1;
}

void ReadFileText(const std::string& fileName, std::string& text) {
    text.clear();
    std::ifstream in(winsys::ToNativePath(fileName), std::ios::binary);
    if (!in) return;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return;
    text = ss.str();
}

void GetShellTempDir(std::string& folder) {
    std::string base = winsys::ExeDir();
    std::error_code ec;
    std::string temp = base + "KVPXTemp/";
    fs::create_directories(temp, ec);
    if (fs::is_directory(temp, ec)) {
        folder = temp;
        return;
    }
    folder = base + "Temp/";
}

std::string XmlEscape(const std::string& s) {
    // The markup characters as HTML has them, then the line breaks and tabs
    // as references (an attribute would fold them into blanks).
    std::string kept;
    kept.reserve(s.size());
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\r' || c == '\t') kept += c;
    return winsys::XmlAttrEscaped(kept, "&#39;");
}

}  // namespace harrowport
