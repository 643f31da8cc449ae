// Reading a statement's rows for a pack and mapping declared types.
#include "portal/shell/cloud/sql_pack_query.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace cloud {

TFieldDataType FieldTypeOfDeclared(const std::string& declared) {
    std::string d;
    // The cast to unsigned char is needed because toupper is undefined for a negative char, which
    // a non-ASCII byte can be.
    for (char c : declared) d += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto starts = [&](const char* p) { return d.rfind(p, 0) == 0; };
    if (starts("INTEGER") || starts("INT")) return TFieldDataType::fdtInteger;
    if (starts("NUMERIC") || starts("DECIMAL")) return TFieldDataType::fdtCurrency;
    if (starts("REAL") || starts("DOUBLE") || starts("FLOAT")) return TFieldDataType::fdtFloat;
    // Must come before DATE: "datetime" also begins with "DATE" and would otherwise lose its time
    // part as fdtDate.
    if (starts("DATETIME")) return TFieldDataType::fdtDateTime;
    if (starts("DATE")) return TFieldDataType::fdtDate;
    if (starts("BLOB")) return TFieldDataType::fdtBlob;
    if (starts("BOOL")) return TFieldDataType::fdtBoolean;
    return TFieldDataType::fdtString;
}

SqlPackQuery::SqlPackQuery(sqldb::Database& db, std::string_view sql, const std::vector<sqldb::Value>& params,
                           const std::function<std::string(const std::string& column)>& declaredTypeOf) {
    sqldb::Statement st(db, sql);
    st.BindAll(params);
    for (int i = 0; i < st.ColumnCount(); ++i) {
        names_.push_back(st.ColumnName(i));
        types_.push_back(FieldTypeOfDeclared(declaredTypeOf ? declaredTypeOf(names_.back()) : std::string()));
    }
    // Copies all rows out, because the statement ends with the constructor while First, Next and
    // Cell go on reading.
    while (st.Step()) {
        std::vector<sqldb::Value> row;
        for (int i = 0; i < st.ColumnCount(); ++i) row.push_back(st.Get(i));
        rows_.push_back(std::move(row));
    }
}

bool SqlPackQuery::IsNull(int i) const { return std::holds_alternative<sqldb::Null>(Cell(i)); }

std::string SqlPackQuery::AsText(int i) const {
    const auto& v = Cell(i);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    if (auto* f = std::get_if<double>(&v)) {
        std::ostringstream os;
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", not
        // "0.30000000000000004".
        os.precision(15);
        os << *f;
        return os.str();
    }
    return {};
}

bool SqlPackQuery::AsBoolean(int i) const {
    // Goes through AsText, so the number 0, the real 0.0 (printed as "0") and NULL (empty text)
    // all read as false.
    std::string t = AsText(i);
    return !(t.empty() || t == "0" || t == "false" || t == "False");
}

DateTimeValue SqlPackQuery::AsDateTime(int i) const {
    std::string t = AsText(i);
    DateTimeValue d;
    int n = std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                        &d.second);
    if (n >= 3) return d;
    // The failed date format may have filled fields already: "12:30:00" puts 12 into year before
    // the missing "-" stops it. Clearing d keeps that out of the time result.
    d = {};
    n = std::sscanf(t.c_str(), "%2d:%2d:%2d", &d.hour, &d.minute, &d.second);
    // Two fields are enough, since the seconds are optional: "12:30" is accepted.
    if (n >= 2) return d;
    throw PackError("不是日期时间：" + t);
}

}  // namespace cloud
