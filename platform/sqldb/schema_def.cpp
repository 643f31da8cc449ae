// Create and completion statements of a schema written down as data.
#include "platform/sqldb/schema_def.h"

#include <set>

#include "platform/winsys/text.h"

namespace sqldb::schema {

const Table* FindTable(const std::vector<Table>& tables, const std::string& name) {
    for (auto& t : tables)
        if (winsys::SameText(t.name, name)) return &t;
    return nullptr;
}

std::string CreateTableStatement(const Table& t) {
    std::string s = "CREATE TABLE IF NOT EXISTS " + t.name + " (";
    for (size_t i = 0; i < t.columns.size(); ++i) {
        if (i) s += ", ";
        s += t.columns[i].name + " " + t.columns[i].type;
    }
    if (!t.constraints.empty()) s += ", " + t.constraints;
    return s + ")";
}

std::string CreateIndexStatement(const Index& i) {
    return std::string("CREATE ") + (i.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " + i.name + " ON " + i.table +
           " (" + i.columns + ")";
}

namespace {

// A column added to an existing table cannot carry NOT NULL without a
// default, nor a key; it keeps its type and default.
std::string AddableType(const std::string& type) {
    std::string t = winsys::ReplaceAll(type, " NOT NULL", "", true);
    if (winsys::FindText(t, "PRIMARY KEY") != std::string::npos) t = "INTEGER";
    return t;
}

}  // namespace

std::vector<std::string> CompletionStatements(
    const std::vector<Table>& tables, const std::vector<Index>& indexes,
    const std::function<std::vector<std::string>(const std::string& table)>& columnsOf) {
    std::vector<std::string> out;
    for (auto& t : tables) {
        auto have = columnsOf(t.name);
        if (have.empty()) {
            out.push_back(CreateTableStatement(t));
            continue;
        }
        std::set<std::string> names;
        for (auto& c : have) names.insert(winsys::AsciiUpper(c));
        for (auto& c : t.columns)
            if (!names.count(winsys::AsciiUpper(c.name)))
                out.push_back("ALTER TABLE " + t.name + " ADD COLUMN " + c.name + " " + AddableType(c.type));
    }
    for (auto& i : indexes) out.push_back(CreateIndexStatement(i));
    return out;
}

}  // namespace sqldb::schema
