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

std::vector<std::string> ColumnsOf(basalt::IDBConnection& con, const std::string& table) {
    std::vector<std::string> cols;
    auto q = con.CreateQuery();
    if (!q->Open("PRAGMA table_info(" + table + ")")) return cols;
    for (; !q->Eof(); q->Next()) cols.push_back(q->FieldByName("name")->AsString());
    return cols;
}

}  // namespace

std::vector<std::string> CompletionStatements(
    const std::function<std::vector<std::string>(const std::string& table)>& columnsOf) {
    return sqldb::schema::CompletionStatements(Tables(), Indexes(), columnsOf);
}

bool ApplyOnConnection(const std::string& connectionName, std::string& error) {
    auto con = basalt::GetDBConnection(connectionName, error);
    if (!con) return false;
    auto q = con->CreateQuery();
    if (!q->Open("PRAGMA user_version") || q->Eof()) {
        error = q->LastError();
        return false;
    }
    int stored = q->Field(0)->AsInteger();
    if (stored > CurrentVersion()) {
        error = "数据库结构版本[" + std::to_string(stored) + "]高于本程序的版本[" + std::to_string(CurrentVersion()) + "]";
        return false;
    }
    std::string script;
    for (auto& s : CompletionStatements([&](const std::string& t) { return ColumnsOf(*con, t); })) script += s + ";\n";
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
