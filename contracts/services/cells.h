// ICells: the cell table of a spreadsheet's sheet or of a text table, with
// columns and rows counted from 0. Reads past the table answer empty.
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svc {

class ICells : public virtual IInterface {
public:
    static constexpr const char* kIID = "{0669444E-D5A2-4B36-B34C-2F549AD99577}";
    // Rows up to and including the last row that holds a cell.
    virtual int GetRowCount() = 0;
    // Columns up to and including the widest row's last cell.
    virtual int GetColCount() = 0;
    // True when every cell of the row is empty after trimming (and for a
    // row past the table).
    virtual bool IsRowEmpty(int row) = 0;
    // The cell's text: numbers in their shortest decimal form, dates as
    // "yyyy-MM-dd" (with " hh:nn:ss" when they carry a time), Booleans as
    // "TRUE"/"FALSE". Empty for column -1 and for cells past the end.
    virtual std::string GetCellText(int col, int row) = 0;
    // Writes grow the table as needed; negative positions are ignored.
    virtual void SetCellText(int col, int row, const std::string& text) = 0;
    // A number cell (written to a workbook as a number; a text table holds
    // its shortest decimal form).
    virtual void SetCellFloat(int col, int row, double value) = 0;
    virtual void Clear() = 0;
};

}  // namespace svc
