// Building the create statements from the table list and completing the
// portal database in place through its named connection.
#include "portal/schema/portal_schema.h"

#include "platform/basalt/db.h"
#include "platform/winsys/text.h"

namespace portal_schema {

int CurrentVersion() { return 1; }

const Table* FindTable(const std::string& name) { return sqldb::schema::FindTable(Tables(), name); }

bool HasColumn(const std::string& table, const std::string& column) {
    const Table* t = FindTable(table);
    if (!t) return false;
    for (auto& c : t->columns)
        if (winsys::SameText(c.name, column)) return true;
    return false;
}

namespace {

using sqldb::schema::Dialect;

std::vector<std::string> ColumnsOf(basalt::IDBConnection& con, const std::string& table, Dialect dialect) {
    std::vector<std::string> cols;
    auto q = con.CreateQuery();
    if (dialect == Dialect::MySQL) {
        if (!q->Open("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                     "TABLE_NAME = ? ORDER BY ORDINAL_POSITION",
                     {table}))
            return cols;
        for (; !q->Eof(); q->Next()) cols.push_back(q->Field(0)->AsString());
        return cols;
    }
    if (!q->Open("PRAGMA table_info(" + table + ")")) return cols;
    for (; !q->Eof(); q->Next()) cols.push_back(q->FieldByName("name")->AsString());
    return cols;
}

bool ServerIndexExists(basalt::IDBConnection& con, const Index& index) {
    auto q = con.CreateQuery();
    return q->Open("SELECT 1 FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                   "AND INDEX_NAME = ?",
                   {index.table, index.name}) &&
           !q->Eof();
}

// A role name is one role's (a unique key): a database made before the key
// gives each later role of a name its code beside the name, so the key can
// be made; a new database has nothing to rename.
std::vector<std::string> BeforeUniqueRoleNames(basalt::IDBConnection& con, Dialect dialect) {
    if (ColumnsOf(con, "Orvix_ROLES", dialect).empty()) return {};
    return {"UPDATE Orvix_ROLES SET JS_MC = JS_MC || '（' || JS_DM || '）' WHERE JS_DM NOT IN "
            "(SELECT k FROM (SELECT MIN(JS_DM) AS k FROM Orvix_ROLES GROUP BY JS_MC) AS firsts)"};
}

std::vector<std::string> Missing(basalt::IDBConnection& con, Dialect dialect) {
    return CompletionStatements([&](const std::string& t) { return ColumnsOf(con, t, dialect); }, dialect,
                                [&](const Index& i) { return ServerIndexExists(con, i); });
}

std::string NewerVersion(int stored) {
    return "数据库结构版本[" + std::to_string(stored) + "]高于本程序的版本[" + std::to_string(CurrentVersion()) + "]";
}

bool CompleteOnServer(basalt::IDBConnection& con, std::string& error);

// Two computers that start at once complete the schema one after the
// other, so the built-in rows go in once (the server's named lock, held by
// this session until released or disconnected).
bool ApplyOnServer(basalt::IDBConnection& con, std::string& error) {
    const std::string lockName = "CONCAT(DATABASE(), '.portal_schema')";
    auto q = con.CreateQuery();
    if (!q->Open("SELECT GET_LOCK(" + lockName + ", 120)") || q->Eof() || q->Field(0)->AsInteger() != 1) {
        error = q->LastError().empty() ? "数据库结构正由另一台计算机补全，请稍后再试" : q->LastError();
        return false;
    }
    const bool ok = CompleteOnServer(con, error);
    q->Open("SELECT RELEASE_LOCK(" + lockName + ")");
    return ok;
}

bool CompleteOnServer(basalt::IDBConnection& con, std::string& error) {
    if (!ColumnsOf(con, "Orvix_PARAMS", Dialect::MySQL).empty()) {
        auto q = con.CreateQuery();
        if (!q->Open("SELECT CSZ FROM Orvix_PARAMS WHERE CSLX = ? AND CSM = ?", {kSchemaVersionKind, kSchemaVersionKey})) {
            error = q->LastError();
            return false;
        }
        const int stored = q->Eof() ? 0 : q->Field(0)->AsInteger();
        if (stored > CurrentVersion()) {
            error = NewerVersion(stored);
            return false;
        }
    }
    // Each piece on its own: a failure may be another computer having made
    // it a moment ago, which the check below tells apart.
    std::string firstFailure;
    std::vector<std::string> steps = Missing(con, Dialect::MySQL);
    if (!steps.empty()) {
        auto before = BeforeUniqueRoleNames(con, Dialect::MySQL);
        steps.insert(steps.begin(), before.begin(), before.end());
    }
    for (const auto& s : steps) {
        auto cmd = con.CreateCommand();
        if (!cmd->Execute(s) && firstFailure.empty()) firstFailure = cmd->LastError();
    }
    const auto still = Missing(con, Dialect::MySQL);
    if (!still.empty()) {
        error = firstFailure.empty() ? "数据库结构未能补全：" + still.front() : firstFailure;
        return false;
    }
    // The rows and the version mark in one transaction (constants of our own).
    std::string script;
    for (auto& s : SeedStatements(Dialect::MySQL)) script += s + ";\n";
    const std::string mark = std::string(" WHERE CSLX = '") + kSchemaVersionKind + "' AND CSM = '" + kSchemaVersionKey + "'";
    script += "DELETE FROM Orvix_PARAMS" + mark + ";\n";
    script += std::string("INSERT INTO Orvix_PARAMS(CSLX, CSM, CSZ) VALUES('") + kSchemaVersionKind + "', '" +
              kSchemaVersionKey + "', '" + std::to_string(CurrentVersion()) + "')";
    auto cmd = con.CreateCommand();
    if (!cmd->Execute(script)) {
        error = cmd->LastError();
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> CompletionStatements(
    const std::function<std::vector<std::string>(const std::string& table)>& columnsOf, Dialect dialect,
    const std::function<bool(const Index& index)>& indexExists) {
    return sqldb::schema::CompletionStatements(Tables(), Indexes(), columnsOf, dialect, indexExists);
}

bool ApplyOnConnection(const std::string& connectionName, std::string& error) {
    auto con = basalt::GetDBConnection(connectionName, error);
    if (!con) return false;
    if (basalt::GetDBType(connectionName, error) == "MYSQL") return ApplyOnServer(*con, error);
    auto q = con->CreateQuery();
    if (!q->Open("PRAGMA user_version") || q->Eof()) {
        error = q->LastError();
        return false;
    }
    int stored = q->Field(0)->AsInteger();
    if (stored > CurrentVersion()) {
        error = NewerVersion(stored);
        return false;
    }
    std::string script;
    for (auto& s : BeforeUniqueRoleNames(*con, Dialect::SQLite)) script += s + ";\n";
    for (auto& s : CompletionStatements([&](const std::string& t) { return ColumnsOf(*con, t, Dialect::SQLite); }))
        script += s + ";\n";
    for (auto& s : SeedStatements()) script += s + ";\n";
    script += "PRAGMA user_version = " + std::to_string(CurrentVersion()) + ";";
    // One command: its statements run in one transaction and a failure
    // leaves nothing of them.
    auto cmd = con->CreateCommand();
    if (!cmd->Execute(script)) {
        error = cmd->LastError();
        return false;
    }
    return true;
}

}  // namespace portal_schema
