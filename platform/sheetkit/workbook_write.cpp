// The .xlsx writer: one sheet "Sheet1", texts and numbers as the cell table
// holds them, fitted column widths measured in GBK bytes (a CJK character
// is about two Latin characters wide).
#include "platform/sheetkit/workbook_write.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

#include "platform/winsys/paths.h"
#include "platform/winsys/temp_files.h"
#include "platform/winsys/text.h"

namespace sheetkit {

bool WriteWorkbook(const std::string& fileName, CellTable& table, const std::set<int>& autoFitColumns,
                   std::string& error) {
    error.clear();
    std::string path = winsys::ToNativePath(fileName);
    std::string tmp;
    int fd = winsys::CreateTemporaryBeside(path, tmp);
    if (fd < 0) {
        error = "无法写入文件[" + fileName + "]。";
        return false;
    }
    ::close(fd);
    // Rows are written in order, so each row goes straight to the sheet's
    // file with its texts inline instead of being held as a tree of cells
    // and a shared-string table until the close.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(tmp.c_str(), &options);
    if (!book) {
        std::remove(tmp.c_str());
        error = "无法写入文件[" + fileName + "]。";
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    auto& rows = table.Rows();
    std::vector<size_t> widths(static_cast<size_t>(table.GetColCount()), 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const SheetCell& cell = rows[r][c];
            if (cell.isNumber) {
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), cell.number, nullptr);
            } else if (!cell.text.empty()) {
                std::string text = winsys::IsValidUtf8(cell.text) ? cell.text : winsys::GbkToUtf8(cell.text);
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), text.c_str(), nullptr);
            }
            if (autoFitColumns.count(static_cast<int>(c)))
                widths[c] = std::max(widths[c], winsys::GbkLength(cell.text));
        }
    }
    for (int c : autoFitColumns) {
        if (c < 0 || static_cast<size_t>(c) >= widths.size()) continue;
        double w = std::min<double>(static_cast<double>(widths[c]) + 2.0, 80.0);
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), w, nullptr);
    }
    lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        std::remove(tmp.c_str());
        error = std::string("无法写入文件[") + fileName + "]：" + lxw_strerror(rc);
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "无法写入文件[" + fileName + "]。";
        return false;
    }
    return true;
}

}  // namespace sheetkit
