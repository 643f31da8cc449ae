// The workbook the build-time template generators write: one sheet, a bold
// caption format and a close that says on stderr why a file could not be
// written. Header-only, for the small generator programs that link
// libxlsxwriter themselves.
#pragma once
#include <xlsxwriter.h>

#include <cstdio>
#include <string>
#include <utility>

namespace sheetkit {

class TemplateBook {
public:
    // Opens path with one sheet of the given name; ok() is false (and the
    // reason printed) when the file cannot be made.
    TemplateBook(std::string path, const char* sheetName) : path_(std::move(path)) {
        book_ = workbook_new(path_.c_str());
        if (!book_) {
            std::fprintf(stderr, "cannot create %s\n", path_.c_str());
            return;
        }
        sheet_ = workbook_add_worksheet(book_, sheetName);
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
    }
    ~TemplateBook() {
        if (book_) workbook_close(book_);
    }
    TemplateBook(const TemplateBook&) = delete;
    TemplateBook& operator=(const TemplateBook&) = delete;

    bool ok() const { return book_ != nullptr; }
    lxw_workbook* book() { return book_; }
    lxw_worksheet* sheet() { return sheet_; }
    lxw_format* bold() { return bold_; }

    // A text cell; format null for a plain one.
    void Text(int row, int col, const std::string& text, lxw_format* format = nullptr) {
        worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), text.c_str(), format);
    }
    // A bold caption in a column set to width characters.
    void Caption(int row, int col, const std::string& text, double width) {
        worksheet_set_column(sheet_, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width, nullptr);
        Text(row, col, text, bold_);
    }
    // A row of bold captions from column 0, every column width wide.
    template <typename Captions>
    void CaptionRow(int row, const Captions& captions, double width) {
        int col = 0;
        for (const auto& c : captions) Caption(row, col++, std::string(c), width);
    }

    // Writes the file; false (and the reason printed) when it cannot.
    bool Close() {
        lxw_workbook* book = book_;
        book_ = nullptr;
        if (!book) return false;
        lxw_error err = workbook_close(book);
        if (err == LXW_NO_ERROR) return true;
        std::fprintf(stderr, "cannot write %s: %s\n", path_.c_str(), lxw_strerror(err));
        return false;
    }

private:
    std::string path_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
};

}  // namespace sheetkit
