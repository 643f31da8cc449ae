// The filters of the backup runs as SQL with bound values: our
// configuration's conditions with their macros ("@nsrsbh", "@kjny",
// "@kjyear", "@kjmonth", "@nsrid") as named parameters, and the conditions
// of sub tables derived from them, whose value lists come from the parent
// table's rows and are bound too. Each filter also keeps the text packs carry.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqldb/sqldb.h"
#include "portal/shell/cloud/data_pack.h"

namespace cloud {

struct TTableItem;

// Names of the backup are compared in lower case; "-" stands for no value.
inline std::string LowerName(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
inline bool IsUnset(const std::string& s) { return s.empty() || s == "-"; }

struct BoundFilter {
    std::string text;                  // as packs carry it (value lists quoted)
    std::string sql;                   // the same with "?" for the value lists
    std::vector<std::string> values;   // in the order of the "?"
    bool empty() const { return text.empty(); }
};

// The macro values by slot: taxpayer number, month "YYYYMM", its year, its
// month of year, the taxpayer ID.
using MacroValues = std::vector<std::string>;

// The values to bind, in the statement's parameter order, for sql made of
// a filter: each "?" takes the next of listValues, each macro its slot
// (NULL when the slot is missing). Raises CloudDataError for a parameter
// that is no macro of ours.
std::vector<sqldb::Value> BindFilter(const std::string& sql, const MacroValues& macros,
                                     const std::vector<std::string>& listValues);
// Whether the sql uses a macro (so its value decides the statement).
bool FilterUsesMacro(const std::string& sql, const std::string& macro);

struct SubFilters {
    BoundFilter filter;
    BoundFilter restoreFilter;  // empty when the parent has none
};
// The conditions of a sub table: its one link field in the parent's rows
// that the parent's condition selects, and its group fields in the values
// the parent table of the pack holds.
SubFilters MakeSubFilters(TDataPackJSON& pack, TDBTable& parentTable, const TTableItem& sub, const BoundFilter& parentFilter,
                          const BoundFilter& parentRestoreFilter);

// OtherParam: the values joined by "`", and back.
std::string JoinMacroText(const std::vector<std::string>& values);
std::vector<std::string> SplitMacroText(const std::string& text);

// The declared SQL type of a column of our schema's table (empty when unknown).
std::function<std::string(const std::string& column)> DeclaredTypes(const std::string& table);

}  // namespace cloud
