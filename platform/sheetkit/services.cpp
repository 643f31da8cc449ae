// The spreadsheet and text-table services over the cell table: one open
// workbook or table per service object.
#include <set>

#include "contracts/services/excel_service.h"
#include "contracts/services/text_service.h"
#include "platform/sheetkit/cell_table.h"
#include "platform/sheetkit/sheetkit.h"
#include "platform/sheetkit/text_table.h"
#include "platform/sheetkit/workbook_read.h"
#include "platform/sheetkit/workbook_write.h"

namespace sheetkit {
namespace {

// Puts a sheet over a cell table and a service over that sheet, or over a bare table for text
// files, and passes reading and writing on to free functions that get the error text to fill in.
// Cell edits go straight to the table, while the columns to fit are kept beside it and handed over
// on saving. Resetting or opening a file swaps in a new sheet or table, so one fetched earlier is
// no longer what the service fills or saves.
class TExcelSheet final : public tollbury::Object<svc::IExcelSheet> {
public:
    TExcelSheet() : cells_(new CellTable()) {}
    svc::Ref<svc::ICells> GetCells() override { return svc::Ref<svc::ICells>(cells_.get()); }
    void AutoFitColumn(int col) override {
        // Negative columns are dropped, and the set keeps a repeated one once.
        if (col >= 0) fit_.insert(col);
    }
    void InsertRows(int startRow, int count) override { cells_->InsertRows(startRow, count); }
    void DeleteRows(int fromRow, int toRow) override { cells_->DeleteRows(fromRow, toRow); }
    // Rows without a set height take their tallest text's height in every
    // spreadsheet program; nothing to record.
    void AutoFitRow(int) override {}
    void MergeCells(int col1, int row1, int col2, int row2) override { cells_->MergeCells(col1, row1, col2, row2); }
    void SetFontColor(int col, int row, uint32_t rgb) override { cells_->SetFontColor(col, row, rgb); }

    CellTable& Table() { return *cells_; }
    const std::set<int>& FitColumns() const { return fit_; }

private:
    svc::Ref<CellTable> cells_;
    std::set<int> fit_;
};

class TExcelService final : public tollbury::Object<svc::IExcelService> {
public:
    static std::string_view StaticClassName() { return "TExcelService"; }
    // Going through Reset sets sheet_ from the start, so a workbook can be built and saved without
    // opening a file.
    TExcelService() { Reset(); }
    void Reset() override {
        sheet_ = svc::Ref<TExcelSheet>(new TExcelSheet());
        error_.clear();
    }
    bool OpenFile(const std::string& fileName) override {
        // The reset comes first, so the previous workbook's cells, fit columns and message are
        // gone even when the read fails.
        Reset();
        return ReadWorkbook(fileName, sheet_->Table(), error_);
    }
    svc::Ref<svc::IExcelSheet> GetSheet() override { return svc::Ref<svc::IExcelSheet>(sheet_.get()); }
    bool SaveToFile(const std::string& fileName) override {
        return WriteWorkbook(fileName, sheet_->Table(), sheet_->FitColumns(), error_);
    }
    std::string GetErrorText() override { return error_; }

private:
    svc::Ref<TExcelSheet> sheet_;
    std::string error_;
};

class TTextService final : public tollbury::Object<svc::ITextService> {
public:
    static std::string_view StaticClassName() { return "TTextService"; }
    TTextService() { Reset(); }
    void Reset() override {
        cells_ = svc::Ref<CellTable>(new CellTable());
        error_.clear();
    }
    bool OpenFile(const std::string& fileName) override {
        // Reading starts from a new table, so two files' rows never mix.
        Reset();
        return ReadTextTable(fileName, *cells_, error_);
    }
    svc::Ref<svc::ICells> GetCells() override { return svc::Ref<svc::ICells>(cells_.get()); }
    // Saving does not reset, so the same cells can be edited further and saved again.
    bool SaveToFile(const std::string& fileName) override { return WriteTextTable(fileName, *cells_, error_); }
    std::string GetErrorText() override { return error_; }

private:
    svc::Ref<CellTable> cells_;
    std::string error_;
};

}  // namespace

const svc::ClassRef* ExcelServiceClass() { return svc::ClassOf<TExcelService>(); }
const svc::ClassRef* TextServiceClass() { return svc::ClassOf<TTextService>(); }

}  // namespace sheetkit
