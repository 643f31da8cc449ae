// The grid's column list as the owning view fills it, with each column's
// footer settings (what its summary cell shows and how it is formatted).
#pragma once
#include <QFont>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

namespace viewfw {

class TVSTColumn;

class TVSTFooterColumn {
public:
    std::string DisplayFormat;        // empty: the default format of the value
    TVSTColumn* Column = nullptr;     // the grid column it belongs to
    uint8_t SummaryType = 0;          // 0 none, 1 sum, 2 minimum, 3 maximum, 4 record count, 5 average
    uint8_t Alignment = 0;            // 0 left, 1 right, 2 centre

    void Assign(const TVSTFooterColumn& source);
};

class TVSTColumn {
public:
    TVSTColumn();
    ~TVSTColumn();

    bool Fixed = false;               // frozen at the left (only an unbroken leading run is)
    bool ReadOnly = false;            // left out of batch editing
    std::string Tag;
    int Width = 120;
    std::string PropName;             // the property read for the cell; the header hint
    std::string Caption;
    uint8_t Alignment = 0;            // 0 left, 1 right, 2 centre
    vcl::TColor Color = vcl::clWindow;
    std::unique_ptr<TVSTFooterColumn> Footer;
    bool Visible = true;
    uint8_t SortType = 0;             // 0 numbers, 1 text without case, 2 owner's OnCompare, 3+ not sortable
    uint8_t DataType = 0;             // 0 text, 1 number, 2 amount, 3 yes/no
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    bool Editable = false;
    void* Data = nullptr;             // the describing column info; not owned

    // Created on first use.
    QFont& Font();
    bool HasFont() const { return font_ != nullptr; }
    void Assign(TVSTColumn& source);

private:
    std::unique_ptr<QFont> font_;
};

// The footer settings of the columns, in the columns' order; not owned.
using TVSTFooterColumns = std::vector<TVSTFooterColumn*>;

class TVSTColumns {
public:
    TVSTColumn* Add();
    void Clear();
    int Count() const { return int(items_.size()); }
    // nullptr outside the list.
    TVSTColumn* GetColumn(int index) const;
    TVSTColumn* operator[](int index) const { return GetColumn(index); }
    // The first column whose caption equals the text exactly, -1 when none.
    int IndexOfCaption(const std::string& caption) const;
    int IndexOf(const TVSTColumn* column) const;
    // Read from the columns at each call: a view may give a column a new
    // footer after adding it, and a list kept aside would then point at the
    // footer it replaced.
    TVSTFooterColumns FooterColumns() const;

private:
    std::vector<std::unique_ptr<TVSTColumn>> items_;
};

}  // namespace viewfw
