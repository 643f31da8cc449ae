// Reading taxpayers and their change records from the rows of the load
// statements: each column goes to the record's property of the same name,
// converted by the property's type.
#pragma once
#include <vector>

#include "contracts/services/nsr_bd_item.h"
#include "contracts/services/nsr_item.h"
#include "platform/dormath/dormath.h"
#include "subapp/services/svcbase/business_object.h"

namespace payerforge {

class TNsrRowReader {
public:
    // Maps the query's columns to the taxpayer record's properties once.
    explicit TNsrRowReader(dormath::IDBQuery* query);
    // Fills the record from the query's current row (a record made by
    // this module, TNsrItem).
    void Read(svc::INsrItem* item);

private:
    enum class Kind { Text, Date, Money, Number };
    struct Column {
        int field;
        const svcbase::PropInfo* prop;
        Kind kind;
    };
    dormath::IDBQuery* query_;
    std::vector<Column> columns_;
};

// Fills a change record from the current row of QueryNsrBDInfo.
void NsrReadBDRow(dormath::IDBQuery* query, svc::INsrBDItem* item);

// The rows of QueryNsrBDInfo as new change records, the columns found once.
class TNsrBDRowReader {
public:
    explicit TNsrBDRowReader(dormath::IDBQuery* query);
    std::string NSRID();   // of the current row
    svc::Ref<svc::INsrBDItem> Read();

private:
    dormath::IDBQuery* query_;
    int nsrid_, sdyf_, bdyf_, sfcjlsgl_, sfgd_, sfgy_, nsrzt_, sfwzs_;
};

}  // namespace payerforge
