// Building the create script from the table list, completing an existing
// database in place and recording the schema version.
#include "contracts/dkdj_schema/schema.h"

#include "platform/sqldb/sqldb.h"
#include "platform/winsys/text.h"

namespace dkdj_schema {

// Raise it together with a new upgrade step: Apply skips steps above this number and refuses
// databases that store a higher one.
int CurrentVersion() { return 1; }

// Step 1 has empty SQL, so Apply runs nothing for it.
const std::vector<UpgradeStep>& UpgradeSteps() {
    // Data steps in version order. Tables, columns and indexes need no step:
    // the completion adds whatever a database lacks.
    static const std::vector<UpgradeStep> steps = {
        {1, "initial schema", ""},
    };
    return steps;
}

const Table* FindTable(const std::string& name) { return sqldb::schema::FindTable(Tables(), name); }

std::string CreateScript() {
    std::string s;
    // Tables come first because an index can only be created on a table that exists.
    for (auto& t : Tables()) s += CreateTableStatement(t) + ";\n";
    for (auto& i : Indexes()) s += CreateIndexStatement(i) + ";\n";
    return s;
}

std::vector<std::string> CompletionStatements(
    const std::function<std::vector<std::string>(const std::string& table)>& columnsOf) {
    return sqldb::schema::CompletionStatements(Tables(), Indexes(), columnsOf);
}

int StoredVersion(sqldb::Database& db) {
    auto v = db.Scalar("PRAGMA user_version");
    // A missing or non-integer value counts as version 0, the value SQLite gives a new database.
    if (!v) return 0;
    if (auto* i = std::get_if<int64_t>(&*v)) return static_cast<int>(*i);
    return 0;
}

namespace {

// SQLite returns no rows for a table that does not exist, so the result is empty, which the
// completion takes as absent.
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
    // The full list is built before its first statement runs, so the columns are read from the
    // database as it was.
    for (auto& s : CompletionStatements([&](const std::string& t) { return ColumnsOf(db, t); }))
        db.ExecScript(s);
    for (auto& step : UpgradeSteps())
        if (step.version > stored && step.version <= CurrentVersion() && !step.sql.empty())
            db.ExecScript(step.sql);
    // user_version is part of the database file and takes part in the transaction, so a failure
    // before Commit also restores the old number.
    db.ExecScript("PRAGMA user_version = " + std::to_string(CurrentVersion()));
    tx.Commit();
}

}  // namespace dkdj_schema
