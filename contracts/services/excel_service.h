// IExcelService: the spreadsheet service of the hosting side. Reads .xls and
// .xlsx workbooks, writes .xlsx; other formats (.et …) are refused with a
// message. One workbook at a time; the first sheet is the active one.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/cells.h"
#include "contracts/services/interface.h"

namespace svc {

// The active sheet of the open workbook.
class IExcelSheet : public virtual IInterface {
public:
    static constexpr const char* kIID = "{2A70DF48-51B3-443B-8D25-CB0D9176E5C1}";
    virtual Ref<ICells> GetCells() = 0;
    // Widens the column to its longest text when the workbook is saved.
    virtual void AutoFitColumn(int col) = 0;
    // Before rows are filled from a template: makes room for count rows at
    // startRow (rows below move down, taking the start row's look along).
    virtual void InsertRows(int startRow, int count) = 0;
    // After the rows are filled: removes the rows fromRow..toRow (a
    // template's spare rows).
    virtual void DeleteRows(int fromRow, int toRow) = 0;
    // Gives the row the height of its tallest text when the workbook is saved.
    virtual void AutoFitRow(int row) = 0;
    // Joins the cells of the range into one (the first cell's value shows);
    // inserted and deleted rows move the range along.
    virtual void MergeCells(int col1, int row1, int col2, int row2) = 0;
    // The cell's font colour, 0xRRGGBB.
    virtual void SetFontColor(int col, int row, uint32_t rgb) = 0;
};

class IExcelService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{580C2705-B3F5-4ACA-9D8E-9A870658781E}";
    // Closes the open workbook (nothing is saved) and starts a new, empty
    // one; the error text is cleared.
    virtual void Reset() = 0;
    // Opens a workbook (.xls or .xlsx, recognised by its bytes, not its
    // name); false with GetErrorText when it cannot be read.
    virtual bool OpenFile(const std::string& fileName) = 0;
    virtual Ref<IExcelSheet> GetSheet() = 0;
    // Writes the workbook as .xlsx (whatever the name's ending) through a
    // temporary file renamed over the target; false with GetErrorText when
    // the file cannot be written.
    virtual bool SaveToFile(const std::string& fileName) = 0;
    // Why the last OpenFile or SaveToFile failed; empty after success.
    virtual std::string GetErrorText() = 0;
};

}  // namespace svc
