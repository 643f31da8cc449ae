// Create and completion statements of a schema written down as data.
#include "platform/sqldb/schema_def.h"

#include <cctype>
#include <set>

#include "platform/winsys/text.h"

namespace sqldb::schema {

// The result points into the caller's vector, so it is valid only while that vector lives and is
// not changed. When two tables share a name, the first one wins.
const Table* FindTable(const std::vector<Table>& tables, const std::string& name) {
    for (auto& t : tables)
        if (winsys::SameText(t.name, name)) return &t;
    return nullptr;
}

namespace {

// Finds the word only where no letter, digit or underscore touches it, so that a short column name
// does not match inside a longer one. "ID" in "KJYWRID, SDYF" is found at 5, but the R before it
// rejects the hit and the search goes on from 6.
bool NamesWord(const std::string& text, const std::string& word) {
    const std::string upper = winsys::AsciiUpper(text), w = winsys::AsciiUpper(word);
    // The cast is needed because isalnum is undefined for a negative char, which a byte of UTF-8
    // text can be.
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = upper.find(w); at != std::string::npos; at = upper.find(w, at + 1)) {
        const bool before = at == 0 || !isName(upper[at - 1]);
        const bool after = at + w.size() >= upper.size() || !isName(upper[at + w.size()]);
        if (before && after) return true;
    }
    return false;
}

// Whether the column is part of a key: the table's constraints or an index.
bool IsKeyed(const Table& t, const Column& c, const std::vector<Index>& indexes) {
    if (NamesWord(t.constraints, c.name)) return true;
    for (const auto& i : indexes)
        if (winsys::SameText(i.table, t.name) && NamesWord(i.columns, c.name)) return true;
    return false;
}

// The server's form of a column type written for SQLite.
std::string MySQLType(const std::string& type, bool keyed) {
    // The added spaces let a clause at the very end of the type match the patterns below, which
    // have a space on both sides.
    std::string rest = " " + type + " ";
    const bool nocase = winsys::FindText(rest, " COLLATE NOCASE ") != std::string::npos;
    rest = winsys::ReplaceAll(rest, " COLLATE NOCASE ", " ", true);
    const bool autoIncrement = winsys::FindText(rest, " AUTOINCREMENT ") != std::string::npos;
    rest = winsys::ReplaceAll(rest, " AUTOINCREMENT ", " ", true);
    rest = winsys::Trim(rest);
    const size_t space = rest.find(' ');
    const std::string base = winsys::AsciiUpper(rest.substr(0, space));
    const std::string tail = space == std::string::npos ? std::string() : rest.substr(space);
    std::string out;
    if (base == "INTEGER" || base == "INT" || base == "BIGINT") out = "BIGINT";
    else if (base == "REAL" || base == "DOUBLE" || base == "FLOAT") out = "DOUBLE";
    else if (base == "NUMERIC" || base == "DECIMAL") out = "DECIMAL(24,4)";
    else if (base == "BLOB") out = "LONGBLOB";
    else if (base == "TEXT" || base.empty()) {
        // InnoDB cannot index a LONGTEXT without a prefix length, so a keyed text needs a bounded
        // type.
        out = keyed || nocase ? "VARCHAR(190)" : "LONGTEXT";
        out += nocase ? " COLLATE utf8mb4_general_ci" : " COLLATE utf8mb4_bin";
    } else out = base;
    if (autoIncrement) {
        // "PRIMARY KEY" stays after it: the column is the table's key.
        std::string t = winsys::ReplaceAll(tail, " PRIMARY KEY", "", true);
        // "INTEGER PRIMARY KEY AUTOINCREMENT" arrives here with the tail " PRIMARY KEY", which is
        // taken out and put back last: "BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY".
        return out + " NOT NULL AUTO_INCREMENT" + t + " PRIMARY KEY";
    }
    return out + tail;
}

}  // namespace

// Names, constraints and, for SQLite, types go in as written, unquoted. The indexes change nothing
// for SQLite; for a server they decide which text columns become VARCHAR, so the full list has to
// be passed.
std::string CreateTableStatement(const Table& t, Dialect dialect, const std::vector<Index>& indexes) {
    std::string s = "CREATE TABLE IF NOT EXISTS " + t.name + " (";
    for (size_t i = 0; i < t.columns.size(); ++i) {
        if (i) s += ", ";
        const Column& c = t.columns[i];
        s += c.name + " " + (dialect == Dialect::MySQL ? MySQLType(c.type, IsKeyed(t, c, indexes)) : c.type);
    }
    if (!t.constraints.empty()) s += ", " + t.constraints;
    s += ")";
    if (dialect == Dialect::MySQL) s += " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin";
    return s;
}

std::string CreateIndexStatement(const Index& i, Dialect dialect) {
    return std::string("CREATE ") + (i.unique ? "UNIQUE " : "") + "INDEX " +
           (dialect == Dialect::SQLite ? "IF NOT EXISTS " : "") + i.name + " ON " + i.table + " (" + i.columns + ")";
}

namespace {

// A column added to an existing table cannot carry NOT NULL without a
// default, nor a key; it keeps its type and default.
std::string AddableType(const std::string& type, Dialect dialect) {
    // NOT NULL goes even where a default follows: "INTEGER NOT NULL DEFAULT 0" becomes "INTEGER
    // DEFAULT 0". A column added later therefore accepts NULL where the same column of a new table
    // refuses it.
    std::string t = winsys::ReplaceAll(type, " NOT NULL", "", true);
    if (winsys::FindText(t, "PRIMARY KEY") != std::string::npos) t = dialect == Dialect::MySQL ? "BIGINT" : "INTEGER";
    return t;
}

}  // namespace

// Only adds: a column that is there already keeps its type, and the constraints of an existing
// table are not touched. The statements are returned, not run, and must be run in the order given.
std::vector<std::string> CompletionStatements(
    const std::vector<Table>& tables, const std::vector<Index>& indexes,
    const std::function<std::vector<std::string>(const std::string& table)>& columnsOf, Dialect dialect,
    const std::function<bool(const Index& index)>& indexExists) {
    std::vector<std::string> out;
    for (auto& t : tables) {
        auto have = columnsOf(t.name);
        // No columns means no table, so one CREATE TABLE covers all its columns and the column
        // comparison is skipped.
        if (have.empty()) {
            out.push_back(CreateTableStatement(t, dialect, indexes));
            continue;
        }
        std::set<std::string> names;
        for (auto& c : have) names.insert(winsys::AsciiUpper(c));
        for (auto& c : t.columns)
            if (!names.count(winsys::AsciiUpper(c.name))) {
                // Translation comes first, since AddableType works on the finished type and
                // reduces a translated auto-increment key to a plain BIGINT.
                const std::string type = dialect == Dialect::MySQL ? MySQLType(c.type, IsKeyed(t, c, indexes)) : c.type;
                out.push_back("ALTER TABLE " + t.name + " ADD COLUMN " + c.name + " " + AddableType(type, dialect));
            }
    }
    // Indexes come last because they may name a table or column that an earlier statement adds.
    // SQLite gets every one, as IF NOT EXISTS makes a repeat harmless; a server without
    // indexExists gets every one too.
    for (auto& i : indexes)
        if (dialect == Dialect::SQLite || !indexExists || !indexExists(i)) out.push_back(CreateIndexStatement(i, dialect));
    return out;
}

}  // namespace sqldb::schema
