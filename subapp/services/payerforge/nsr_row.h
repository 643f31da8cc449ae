// Reading taxpayers and their change records from the rows of the load
// statements: each column goes to the record's property of the same name,
// converted by the property's type.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "contracts/services/nsr_bd_item.h"
#include "contracts/services/nsr_item.h"
#include "platform/dormath/dormath.h"
#include "platform/dormath/dormath_cells.h"
#include "subapp/services/payerforge/nsr_text_field.h"
#include "subapp/services/svcbase/business_object.h"

namespace payerforge {

class TNsrItem;

class TNsrRowReader {
private:
    // Field: a text kept in the record as it is, written directly;
    // Trimmed: one the record keeps trimmed, written directly so.
    // Ruled: one whose setter has a rule of its own, run on the text.
    enum class Kind { Field, Trimmed, Ruled, Text, Date, Money, Number };
    struct Column {
        int field;
        const svcbase::PropInfo* prop;
        Kind kind;
        NsrTextField TNsrItem::*member = nullptr;   // of Kind::Field and Kind::Trimmed
        // The record's field a number, flag, date or amount is written to
        // directly; none where the property's setter has to run.
        int TNsrItem::*integer = nullptr;
        bool TNsrItem::*flag = nullptr;
        double TNsrItem::*date = nullptr;
        winsys::Currency TNsrItem::*money = nullptr;
        void (TNsrItem::*put)(std::string_view) = nullptr;   // of Kind::Ruled
        bool overseasOnly = false;   // a side-table value, taken for an overseas person only
    };

public:
    // Maps the query's columns to the taxpayer record's properties once.
    explicit TNsrRowReader(dormath::IDBQuery* query);
    // The same for rows held apart from their query (no current row: Fill).
    explicit TNsrRowReader(dormath::IDBFieldDefs* defs);
    // Fills the record from the query's current row (a record made by
    // this module, TNsrItem).
    void Read(svc::INsrItem* item);
    // Fills the record from the cells of one row, as Read does.
    void Fill(svc::INsrItem* item, dormath::RowCells& cells);

    // The statement's column of a property, found once for the readers
    // below; nullptr when the statement has none.
    using PropColumn = const Column*;
    PropColumn ColumnFor(std::string_view prop) const;
    static int ColumnIndex(PropColumn c);
    // What a record filled from these cells would hold in that property,
    // read without making the record: a text kept as it is or trimmed, a
    // number or flag written directly. False when the statement has no
    // such column or only the property's setter could tell; the caller
    // then makes the record and asks it.
    bool TextOf(dormath::RowCells& cells, PropColumn c, std::string_view& out) const;
    // The same into out, the staff number's rule (no blanks inside) too.
    bool TextOf(dormath::RowCells& cells, PropColumn c, std::string& out) const;
    bool IntegerOf(dormath::RowCells& cells, PropColumn c, int& out) const;
    // The date as Fill writes it; unset when the statement has no such
    // column or the cell is NULL or empty, which leaves the new record's.
    bool DateOf(dormath::RowCells& cells, PropColumn c, double& out, bool& unset) const;

private:
    void MapColumns(dormath::IDBFieldDefs* defs);
    void Fill(svc::INsrItem* item, dormath::RowCells& cells, dormath::IDBFields* fields);
    static double DateText(std::string_view text);

    dormath::IDBQuery* query_ = nullptr;
    // Whether the row's person is an overseas person, whose side-table
    // values are taken; false without an SFJWRY column.
    bool Overseas(dormath::RowCells& cells) const;

    std::vector<Column> columns_;
    int sfjwry_ = -1;              // the SFJWRY column
    bool anyOverseasOnly_ = false;
    dormath::RowCells cells_;   // of the current row
};

// Fills a change record from the current row of QueryNsrBDInfo.
void NsrReadBDRow(dormath::IDBQuery* query, svc::INsrBDItem* item);

// The rows of QueryNsrBDInfo as new change records, the columns found once.
class TNsrBDRowReader {
public:
    explicit TNsrBDRowReader(dormath::IDBQuery* query);
    // The same for rows held apart from their query (Make and the cells'
    // readers only).
    explicit TNsrBDRowReader(dormath::IDBFieldDefs* defs);
    std::string NSRID();   // of the current row
    // The same as a view, valid while the query keeps its result.
    std::string_view NSRIDText();
    svc::Ref<svc::INsrBDItem> Read();
    // A change record from the cells of one row, as Read makes it.
    svc::Ref<svc::INsrBDItem> Make(dormath::RowCells& cells) const;
    // What Make's record would hold, read from the cells.
    std::string_view NSRIDOf(dormath::RowCells& cells) const { return cells.Text(nsrid_); }
    std::string_view SDYFOf(dormath::RowCells& cells) const { return cells.Text(sdyf_); }
    std::string_view BDYFOf(dormath::RowCells& cells) const { return cells.Text(bdyf_); }
    int NSRZTOf(dormath::RowCells& cells) const { return Number(cells, nsrzt_, 0); }
    bool SFGYOf(dormath::RowCells& cells) const { return Number(cells, sfgy_, 0) != 0; }

private:
    void MapColumns(dormath::IDBFieldDefs* defs);
    static int Number(dormath::RowCells& cells, int column, int def);
    dormath::IDBQuery* query_ = nullptr;
    int nsrid_, sdyf_, bdyf_, sfcjlsgl_, sfgd_, sfgy_, nsrzt_, sfwzs_;
    std::string scratch_;     // a number cell's text
    dormath::RowCells cells_;   // of the current row
};

}  // namespace payerforge
