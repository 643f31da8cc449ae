// Building the create script from the table list, completing an existing
// database in place and recording the schema version.
#include "subapp/services/schema/schema.h"

#include <set>

#include "platform/sqldb/sqldb.h"
#include "platform/winsys/text.h"

namespace dkdj_schema {

int CurrentVersion() { return 1; }

const std::vector<UpgradeStep>& UpgradeSteps() {
    // Data steps in version order. Tables, columns and indexes need no step:
    // the completion adds whatever a database lacks.
    static const std::vector<UpgradeStep> steps = {
        {1, "initial schema", ""},
    };
    return steps;
}

const Table* FindTable(const std::string& name) {
    for (auto& t : Tables())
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

std::string CreateScript() {
    std::string s;
    for (auto& t : Tables()) s += CreateTableStatement(t) + ";\n";
    for (auto& i : Indexes()) s += CreateIndexStatement(i) + ";\n";
    return s;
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
    const std::function<std::vector<std::string>(const std::string& table)>& columnsOf) {
    std::vector<std::string> out;
    for (auto& t : Tables()) {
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
    for (auto& i : Indexes()) out.push_back(CreateIndexStatement(i));
    return out;
}

int StoredVersion(sqldb::Database& db) {
    auto v = db.Scalar("PRAGMA user_version");
    if (!v) return 0;
    if (auto* i = std::get_if<int64_t>(&*v)) return static_cast<int>(*i);
    return 0;
}

namespace {

std::vector<std::string> ColumnsOf(sqldb::Database& db, const std::string& table) {
    std::vector<std::string> cols;
    sqldb::Statement st(db, "PRAGMA table_info(" + sqldb::QuoteIdentifier(table) + ")");
    int nameCol = st.ColumnIndex("name");
    while (st.Step()) cols.push_back(st.Text(nameCol));
    return cols;
}

}  // namespace

void Apply(sqldb::Database& db) {
    int stored = StoredVersion(db);
    if (stored > CurrentVersion())
        throw sqldb::Error(1, "the database has schema version " + std::to_string(stored) +
                                  ", newer than this program's " + std::to_string(CurrentVersion()));
    sqldb::Transaction tx(db);
    for (auto& s : CompletionStatements([&](const std::string& t) { return ColumnsOf(db, t); }))
        db.ExecScript(s);
    for (auto& step : UpgradeSteps())
        if (step.version > stored && step.version <= CurrentVersion() && !step.sql.empty())
            db.ExecScript(step.sql);
    db.ExecScript("PRAGMA user_version = " + std::to_string(CurrentVersion()));
    tx.Commit();
}

}  // namespace dkdj_schema
