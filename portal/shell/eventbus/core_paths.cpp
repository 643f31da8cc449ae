// Path and text helpers of the core library host.
#include "portal/shell/eventbus/core_paths.h"

#include <cstdlib>

#include "platform/winsys/keystore.h"
#include "platform/winsys/text.h"

namespace harrowport {
namespace {

bool IsDelim(char c) { return c == '\\' || c == '/'; }

bool SameDriveText(const std::string& a, const std::string& b) {
    return a.size() >= 2 && b.size() >= 2 && a[1] == ':' && b[1] == ':' &&
           winsys::SameText(a.substr(0, 1), b.substr(0, 1));
}

std::string ShellFolderValue(winsys::Hive hive, const std::string& name) {
    auto v = winsys::keystore::ReadString(hive, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", name);
    return v ? *v : std::string();
}

// "HKEY_CURRENT_USER\Software\X@Value" → the value's text; empty when any
// part is missing or the root is not one of the known roots.
std::string KeyStoreReference(const std::string& ref) {
    size_t at = ref.rfind('@');
    size_t slash = ref.find('\\');
    if (at == std::string::npos || slash == std::string::npos || slash > at) return {};
    winsys::Hive hive;
    std::string root = ref.substr(0, slash);
    if (root.rfind("HKEY_", 0) != 0 && root.rfind("hkey_", 0) != 0) return {};
    if (!winsys::HiveFromName(root, hive)) return {};
    auto v = winsys::keystore::ReadString(hive, ref.substr(slash + 1, at - slash - 1), ref.substr(at + 1));
    return v ? *v : std::string();
}

}  // namespace

bool ExpandPathMacro(std::string& path) {
    if (path.size() < 2 || path[0] != '%') return false;
    size_t close = path.find('%', 1);
    if (close == std::string::npos) return false;
    std::string rest = path.substr(close + 1);
    for (const auto& name : SplitByChars(path.substr(1, close - 1), "|")) {
        std::string value;
        if (const char* env = std::getenv(name.c_str()); env && *env) value = env;
        if (value.empty()) value = ShellFolderValue(winsys::Hive::CurrentUser, name);
        if (value.empty()) value = ShellFolderValue(winsys::Hive::LocalMachine, name);
        if (value.empty()) value = KeyStoreReference(name);
        if (!value.empty()) {
            path = value + rest;
            return true;
        }
    }
    return false;
}

std::string StripLeadingDelimiters(const std::string& path) {
    size_t i = 0;
    while (i < path.size() && IsDelim(path[i])) ++i;
    return path.substr(i);
}

std::string StripTrailingDelimiters(const std::string& path) {
    size_t n = path.size();
    while (n > 0 && IsDelim(path[n - 1])) --n;
    return path.substr(0, n);
}

size_t FirstDelimiterPos(const std::string& path) {
    for (size_t i = 0; i < path.size(); ++i)
        if (IsDelim(path[i])) return i + 1;
    return 0;
}

size_t LastDelimiterPos(const std::string& path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsDelim(path[i - 1])) return i;
    return 0;
}

std::string ParentFolder(const std::string& path) {
    std::string p = StripTrailingDelimiters(path);
    size_t pos = LastDelimiterPos(p);
    return StripTrailingDelimiters(pos == 0 ? std::string() : p.substr(0, pos - 1));
}

std::string CombinePath(const std::string& baseIn, const std::string& relativeIn) {
    std::string base = TrimControl(baseIn);
    std::string rel = TrimControl(relativeIn);
    if (base.empty() || rel.empty()) return {};
    // A path on the base's own drive below the base is made relative to it.
    if (SameDriveText(base, rel)) {
        std::string b = StripTrailingDelimiters(base);
        if (rel.size() > b.size() && winsys::SameText(rel.substr(0, b.size()), b) && IsDelim(rel[b.size()]))
            rel = rel.substr(b.size());
    }
    base = StripTrailingDelimiters(base);
    rel = StripLeadingDelimiters(rel);
    size_t sepPos = FirstDelimiterPos(base);
    std::string sep = sepPos ? std::string(1, base[sepPos - 1]) : std::string();
    while (rel == ".." || (rel.size() > 2 && rel.compare(0, 2, "..") == 0 && IsDelim(rel[2]))) {
        rel = StripLeadingDelimiters(rel.substr(2));
        base = ParentFolder(base);
    }
    return base + sep + rel;
}

bool IsAbsolutePath(const std::string& path) {
    if (path.size() <= 2) return !path.empty() && path[0] == '/';
    return path[1] == ':' || path.compare(0, 2, "\\\\") == 0 || path[0] == '/';
}

std::string TrimControl(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
    return text.substr(b, e - b);
}

std::string CopyText(const std::string& text, int start, int count) {
    if (start < 1) start = 1;
    if (count <= 0 || static_cast<size_t>(start) > text.size()) return {};
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

std::vector<std::string> SplitByChars(const std::string& text, const std::string& chars) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (chars.find(c) != std::string::npos) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace harrowport
