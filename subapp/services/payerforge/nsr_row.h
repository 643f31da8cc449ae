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
public:
    // Maps the query's columns to the taxpayer record's properties once.
    explicit TNsrRowReader(dormath::IDBQuery* query);
    // Fills the record from the query's current row (a record made by
    // this module, TNsrItem).
    void Read(svc::INsrItem* item);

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
    };
    dormath::IDBQuery* query_;
    std::vector<Column> columns_;
    dormath::RowCells cells_;   // of the current row
};

// Fills a change record from the current row of QueryNsrBDInfo.
void NsrReadBDRow(dormath::IDBQuery* query, svc::INsrBDItem* item);

// The rows of QueryNsrBDInfo as new change records, the columns found once.
class TNsrBDRowReader {
public:
    explicit TNsrBDRowReader(dormath::IDBQuery* query);
    std::string NSRID();   // of the current row
    // The same as a view, valid while the query keeps its result.
    std::string_view NSRIDText();
    svc::Ref<svc::INsrBDItem> Read();

private:
    dormath::IDBQuery* query_;
    int nsrid_, sdyf_, bdyf_, sfcjlsgl_, sfgd_, sfgy_, nsrzt_, sfwzs_;
    std::string scratch_;     // a number cell's text
    dormath::RowCells cells_;   // of the current row
};

}  // namespace payerforge
