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
    struct Column {
        int field;
        const svcbase::PropInfo* prop;
    };
    dormath::IDBQuery* query_;
    std::vector<Column> columns_;
};

// Fills a change record from the current row of QueryNsrBDInfo.
void NsrReadBDRow(dormath::IDBQuery* query, svc::INsrBDItem* item);

}  // namespace payerforge
