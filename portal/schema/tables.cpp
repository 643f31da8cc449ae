// The tables, columns and indexes of the portal database. Keys and codes
// are TEXT compared without regard to letter case, as the portal's settings
// and sections name them in either case.
#include "portal/schema/portal_schema.h"

namespace portal_schema {

namespace {
constexpr const char* K = "TEXT COLLATE NOCASE NOT NULL";  // key columns
constexpr const char* T = "TEXT";
}  // namespace

const std::vector<Table>& Tables() {
    static const std::vector<Table> tables = {
        // Portal parameters: kind, key, value; the database upgrade keeps
        // its run marks here (kind "OrvixUPDATE", key = section name).
        {"Orvix_PARAMS", {{"CSLX", K}, {"CSM", K}, {"CSZ", T}, {"BZ", T}, {"GXSJ", T}}, "PRIMARY KEY (CSLX, CSM)"},
        // A company's national-tax row; SWDJRQ is the column whose absence
        // tells the upgrade that the database predates its sections.
        {"Orvix_QYGSXX", {{"QYID", K}, {"SWDJRQ", T}}, "PRIMARY KEY (QYID)"},
    };
    return tables;
}

const std::vector<Index>& Indexes() {
    static const std::vector<Index> indexes = {};
    return indexes;
}

}  // namespace portal_schema
