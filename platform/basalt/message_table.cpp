// Reading of the message table file and filling of message placeholders;
// the installation's table is kept once read.
#include "platform/basalt/message_table.h"

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace basalt {
namespace {

// Turns the message file into a map from number to text and fills a text's placeholders on
// request. InstalledMessageText ties this together: under one lock it loads the table if needed
// and looks the number up, then fills its own copy of the text after the lock is released. Escapes
// are resolved once, while LoadFromText stores the lines, and placeholders at each lookup.
std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            if (s[i + 1] == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            // Taking both characters of the pair keeps the second backslash from starting a new
            // escape: the five characters a\\nb give a\nb with a literal backslash and n, not a
            // line break.
            if (s[i + 1] == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

struct InstalledTable {
    std::mutex m;
    std::string root;  // installation folder the table was read from
    bool loaded = false;
    TMessageTable table;
};

InstalledTable& Installed() {
    static InstalledTable t;
    return t;
}

}  // namespace

bool TMessageTable::LoadFromFile(const std::string& file, std::string& error) {
    std::string bytes;
    if (!winsys::ReadFileBytes(winsys::ToNativePath(file), bytes)) {
        error = "没有找到提示信息文件[" + file + "]";
        return false;
    }
    // Both failures return before LoadFromText, so the texts loaded earlier stay in place.
    if (!winsys::IsValidUtf8(bytes)) {
        error = "提示信息文件[" + file + "]不是UTF-8文本";
        return false;
    }
    LoadFromText(bytes);
    return true;
}

void TMessageTable::LoadFromText(std::string_view text) {
    texts_.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    for (const std::string& raw : winsys::Split(text, '\n')) {
        std::string line = winsys::TrimRight(raw);  // also drops the CR of CR LF
        std::string head = winsys::TrimLeft(line);
        if (head.empty() || head[0] == ';' || head[0] == '#') continue;
        size_t eq = head.find('=');
        if (eq == std::string::npos) continue;
        int64_t no = 0;
        // The range check comes before the cast to int, so a number such as 4294967297 is skipped
        // rather than narrowed to 1.
        if (!winsys::TryStrToInt64(winsys::Trim(head.substr(0, eq)), no) || no < 0 || no > INT32_MAX) continue;
        // The first '=' splits the line and blanks after it are kept: "12= a=b" stores " a=b"
        // under 12.
        texts_[static_cast<int>(no)] = Unescape(head.substr(eq + 1));
    }
}

std::optional<std::string> TMessageTable::Text(int msgNo) const {
    auto it = texts_.find(msgNo);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

std::string FillMessageParams(std::string_view text, std::string_view params) {
    std::vector<std::string> values;
    if (!params.empty()) values = winsys::Split(params, kMessageParamSeparator);
    size_t next = 0;
    std::string out;
    out.reserve(text.size() + params.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == 's') {
                if (next < values.size()) out += values[next];
                // The position advances even when no value is left, and inserted values are not
                // scanned again: "%s-%s" with the single value "%s" gives "%s-".
                ++next;
                ++i;
                continue;
            }
            if (text[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::optional<std::string> InstalledMessageText(int msgNo, std::string_view params) {
    const std::string root = winsys::InstallRoot();
    std::optional<std::string> text;
    {
        auto& t = Installed();
        std::lock_guard<std::mutex> lk(t.m);
        if (!t.loaded || t.root != root) {
            t.root = root;
            t.loaded = true;
            std::string error;
            if (!t.table.LoadFromFile(root + kMessageTableFile, error)) {
                // A failed load can leave the previous folder's texts in the table, so it is
                // emptied here. loaded stays true, so the file is not tried again until the folder
                // changes.
                t.table = TMessageTable();
                winsys::LogFailure("Basalt", "InstalledMessageText", error);
            }
        }
        text = t.table.Text(msgNo);
    }
    if (!text) return std::nullopt;
    return FillMessageParams(*text, params);
}

}  // namespace basalt
