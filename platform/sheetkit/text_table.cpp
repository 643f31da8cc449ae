// Text tables on disk, see text_table.h.
#include "platform/sheetkit/text_table.h"

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace sheetkit {

// Turns a text file into table cells and back, with the whole file held in memory in both
// directions. Reading settles the encoding first, then cuts lines and cells out of the UTF-8
// bytes. Writing builds all the output before it touches the disk, so a refused cell leaves an
// existing file as it was.
bool ReadTextTable(const std::string& fileName, CellTable& table, std::string& error) {
    table.Clear();
    error.clear();
    std::string bytes;
    if (!winsys::ReadFileBytes(winsys::ToNativePath(fileName), bytes)) {
        error = "无法读取文件[" + fileName + "]。";
        return false;
    }
    // Bytes after a mark are taken as UTF-8 without the validity check.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    else if (!winsys::IsValidUtf8(bytes)) bytes = winsys::GbkToUtf8(bytes);
    int row = 0;
    size_t start = 0;
    // A final line break adds no row: "a\nb\n" gives two rows, as does "a\nb".
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t p = 0;
        for (int col = 0;; ++col) {
            size_t tab = line.find('\t', p);
            // The cell table counts columns in 16 bits; no text table is that wide.
            if (col <= 0xFFFF)
                table.PutText(col, row, line.substr(p, tab == std::string_view::npos ? std::string_view::npos : tab - p));
            if (tab == std::string_view::npos) break;
            p = tab + 1;
        }
        ++row;
        start = end + 1;
    }
    table.Settle();
    return true;
}

bool WriteTextTable(const std::string& fileName, CellTable& table, std::string& error) {
    error.clear();
    std::string out;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        size_t n = 0;
        const Cell* cells = table.RowCells(r, n);
        // Width comes from the last cell, so cells must ascend by column; columns 0 and 3 give
        // width 4, with two blanks between.
        const int width = n ? cells[n - 1].col + 1 : 0;
        for (int c = 0, i = 0; c < width; ++c) {
            if (c) out += '\t';
            std::string text;
            // i moves on only at a match; a repeated column would stall it and blank the rest of
            // the row.
            if (static_cast<size_t>(i) < n && cells[i].col == c) text = table.Text(cells[i++]);
            for (char& ch : text)
                if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
            std::string gbk = winsys::Utf8ToGbk(text);
            // Converting back exposes characters GBK lost.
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
