// Shared helpers of the stand-in libraries.
#include "platform/tasklibs/standin_common.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace standin {
namespace {

std::string Escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '=') o += "&eq%";
        else if (c == ';') o += "&lim%";
        else o += c;
    }
    return o;
}

std::string Unescape(std::string s) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&eq%", "="}, {"&lim%", ";"}}) {
        for (size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, from.size(), to);
    }
    return s;
}

std::vector<std::string> Items(const std::string& list) {
    std::vector<std::string> items;
    std::string cur;
    for (char c : list) {
        if (c == ';') {
            items.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) items.push_back(cur);
    return items;
}

bool SameName(const std::string& a, const std::string& b) {
    return winsys::AsciiUpper(a) == winsys::AsciiUpper(b);
}

}  // namespace

std::string In(const char* gbk) { return gbk ? winsys::GbkToUtf8(gbk) : std::string(); }

bool Out(const std::string& utf8, char* buffer, size_t size) {
    std::string g = winsys::Utf8ToGbk(utf8);
    if (!buffer || g.size() >= size) return false;
    std::memcpy(buffer, g.data(), g.size());
    buffer[g.size()] = '\0';
    return true;
}

std::string SetParam(const std::string& list, const std::string& name, const std::string& value) {
    std::vector<std::string> items = Items(list);
    std::string item = Escape(name) + "=" + Escape(value);
    bool done = false;
    for (auto& it : items) {
        if (!done && SameName(Unescape(it.substr(0, it.find('='))), name)) {
            it = item;
            done = true;
        }
    }
    if (!done) items.push_back(item);
    std::string out;
    for (const auto& it : items) out += it + ";";
    return out;
}

std::string GetParam(const std::string& list, const std::string& name) {
    for (const auto& it : Items(list)) {
        size_t eq = it.find('=');
        if (eq != std::string::npos && SameName(Unescape(it.substr(0, eq)), name)) return Unescape(it.substr(eq + 1));
    }
    return {};
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    winsys::ReadFileBytes(winsys::ToNativePath(path), bytes);
    return bytes;
}

std::string FolderOf(const std::string& path) { return winsys::ExtractFileDir(winsys::ToNativePath(path)); }

}  // namespace standin
