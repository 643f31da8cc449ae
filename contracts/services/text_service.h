// ITextService: the text-table service of the hosting side. A text table is
// a file of lines, one row each, its cells separated by TAB characters; it
// is read as UTF-8 when it is valid UTF-8 (with or without a byte-order
// mark), else as GBK, and written as GBK.
#pragma once
#include <string>

#include "contracts/services/cells.h"
#include "contracts/services/interface.h"

namespace svc {

class ITextService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{95BC65E1-024A-480A-B40D-EAF20780236E}";
    // Starts a new, empty table (releasing the data); the error text is cleared.
    virtual void Reset() = 0;
    // Reads the file into the table; false with GetErrorText when it cannot.
    virtual bool OpenFile(const std::string& fileName) = 0;
    virtual Ref<ICells> GetCells() = 0;
    // Writes the table through a temporary file renamed over the target;
    // false with GetErrorText when it cannot be written (or a cell has no
    // GBK form).
    virtual bool SaveToFile(const std::string& fileName) = 0;
    virtual std::string GetErrorText() = 0;
};

}  // namespace svc
