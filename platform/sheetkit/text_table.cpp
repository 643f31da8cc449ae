// Text tables on disk, see text_table.h.
#include "platform/sheetkit/text_table.h"

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace sheetkit {

bool ReadTextTable(const std::string& fileName, CellTable& table, std::string& error) {
    table.Clear();
    error.clear();
    std::string bytes;
    if (!winsys::ReadFileBytes(winsys::ToNativePath(fileName), bytes)) {
        error = "无法读取文件[" + fileName + "]。";
        return false;
    }
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    else if (!winsys::IsValidUtf8(bytes)) bytes = winsys::GbkToUtf8(bytes);
    auto& rows = table.Rows();
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<SheetCell> row;
        size_t p = 0;
        while (true) {
            size_t tab = line.find('\t', p);
            SheetCell cell;
            cell.text = std::string(line.substr(p, tab == std::string_view::npos ? std::string_view::npos : tab - p));
            row.push_back(std::move(cell));
            if (tab == std::string_view::npos) break;
            p = tab + 1;
        }
        rows.push_back(std::move(row));
        start = end + 1;
    }
    return true;
}

bool WriteTextTable(const std::string& fileName, CellTable& table, std::string& error) {
    error.clear();
    std::string out;
    for (auto& row : table.Rows()) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) out += '\t';
            std::string text = row[c].text;
            for (char& ch : text)
                if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
            std::string gbk = winsys::Utf8ToGbk(text);
            if (winsys::GbkToUtf8(gbk) != text) {
                error = "内容[" + text + "]含有无法保存为文本文件的字符。";
                return false;
            }
            out += gbk;
        }
        out += "\r\n";
    }
    if (!winsys::WriteFileAtomic(winsys::ToNativePath(fileName), out)) {
        error = "无法写入文件[" + fileName + "]。";
        return false;
    }
    return true;
}

}  // namespace sheetkit
