// Reading the user's text data file, splitting its header, and the tabbed
// copy of a "~~" file.
#include "subapp/views/sheafview/importer/import_text_file.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"

namespace sheafview {

namespace {

// The copies made and not yet removed: only these may be deleted.
std::mutex g_copiesLock;
// Reads a text data file into UTF-8 lines, splits a header line into fields, and manages the
// temporary tabbed copies. WriteTabbedImportCopy enters a copy's name in this set once the file is
// written, and DropImportCopy deletes a file only if its name is found here. Both take
// g_copiesLock while they touch the set.
std::set<std::string> g_copies;

}  // namespace

bool ReadImportTextLines(const std::string& fileName, std::vector<std::string>& lines) {
    lines.clear();
    std::string bytes;
    if (!winsys::ReadFileBytes(winsys::ToNativePath(fileName), bytes)) return false;
    // A byte-order mark settles the encoding and is cut off, or it would become part of the first
    // heading. Without one, bytes that are not valid UTF-8 are converted from GBK.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    else if (!winsys::IsValidUtf8(bytes)) bytes = winsys::GbkToUtf8(bytes);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        // A line break at the very end adds no further line: "a\r\nb\r\n" gives two. Empty lines
        // in between are kept.
        start = end + 1;
    }
    return true;
}

bool IsBlankImportLine(const std::string& line) {
    return winsys::Trim(winsys::ReplaceAll(line, "\t", "")).empty();
}

std::vector<std::string> SplitImportHeader(const std::string& line, char delimiter) {
    std::vector<std::string> out;
    const size_t n = line.size();
    // The delimiter never counts as blank. Otherwise skipping blanks would swallow empty columns
    // of a tabbed header, where "a\t\tb" has to give three fields.
    auto blank = [&](size_t i) { return i < n && static_cast<unsigned char>(line[i]) <= ' ' && line[i] != delimiter; };
    size_t p = 0;
    while (blank(p)) ++p;
    if (p >= n) return out;
    while (true) {
        std::string field;
        while (blank(p)) ++p;
        if (p < n && line[p] == '"') {
            ++p;
            while (p < n) {
                if (line[p] == '"') {
                    if (p + 1 < n && line[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    // Whatever follows the closing quote up to the next delimiter is dropped: with
                    // a comma, "a""b"x,c gives a"b and c.
                    ++p;
                    break;
                }
                field += line[p++];
            }
            while (p < n && !(delimiter && line[p] == delimiter) && !(!delimiter && blank(p))) ++p;
        } else {
            size_t from = p;
            if (delimiter) {
                while (p < n && line[p] != delimiter) ++p;
            } else {
                while (p < n && !blank(p)) ++p;
            }
            field = winsys::TrimRight(line.substr(from, p - from));
        }
        out.push_back(std::move(field));
        if (delimiter) {
            if (p >= n) break;
            ++p;   // past the delimiter; one at the very end gives an empty last field
        } else {
            while (blank(p)) ++p;
            if (p >= n) break;
        }
    }
    return out;
}

std::string WriteTabbedImportCopy(const std::vector<std::string>& lines) {
    std::string text = "\xEF\xBB\xBF";
    for (const auto& line : lines) text += winsys::ReplaceAll(line, "~~", "\t") + "\r\n";
    std::string copy = globalvars::GetBaseFuncs()->GetTempFileName(".txt");
    if (!winsys::WriteFileAtomic(winsys::ToNativePath(copy), text)) {
        // The error code keeps a failed removal from throwing in place of the error below.
        std::error_code ec;
        std::filesystem::remove(winsys::ToNativePath(copy), ec);
        throw std::runtime_error("无法写入临时文件[" + copy + "]。");
    }
    std::lock_guard lock(g_copiesLock);
    g_copies.insert(copy);
    return copy;
}

bool DropImportCopy(const std::string& fileName) {
    if (fileName.empty()) return false;
    {
        std::lock_guard lock(g_copiesLock);
        // Erasing the name claims the deletion, so of two calls for one copy only the first goes
        // on. True means the name was recorded; a removal that fails is not reported.
        if (g_copies.erase(fileName) == 0) return false;
    }
    std::error_code ec;
    std::filesystem::remove(winsys::ToNativePath(fileName), ec);
    return true;
}

}  // namespace sheafview
