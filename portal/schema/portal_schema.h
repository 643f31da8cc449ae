// The schema of the portal database (connection "MainAppCon"): every table,
// column and index in one place, and the routine that creates it on a new
// database or completes an older one in place.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sqldb/schema_def.h"

namespace portal_schema {

using Column = sqldb::schema::Column;
using Table = sqldb::schema::Table;
using Index = sqldb::schema::Index;

// Version of this schema; stored in the database's user_version.
int CurrentVersion();
const std::vector<Table>& Tables();
const std::vector<Index>& Indexes();
// Rows every portal database holds (built-in roles and the system
// account's rows); each statement leaves rows already there alone.
const std::vector<std::string>& SeedStatements(sqldb::schema::Dialect dialect = sqldb::schema::Dialect::SQLite);
// The table of that name (ASCII case ignored), nullptr when there is none.
const Table* FindTable(const std::string& name);
// Whether the table of the schema has that column (ASCII case ignored).
bool HasColumn(const std::string& table, const std::string& column);

using sqldb::schema::CreateIndexStatement;
using sqldb::schema::CreateTableStatement;

// The statements that complete an existing database: missing tables,
// missing columns (ALTER TABLE ADD COLUMN) and missing indexes. `columnsOf`
// gives the columns a table has now, empty when it is absent.
std::vector<std::string> CompletionStatements(
    const std::function<std::vector<std::string>(const std::string& table)>& columnsOf,
    sqldb::schema::Dialect dialect = sqldb::schema::Dialect::SQLite,
    const std::function<bool(const Index& index)>& indexExists = {});

// Completes the database of the named connection and stores the schema
// version. On a file ("SQLITE3") it runs in one transaction: false with the
// reason in error, and nothing changed, when a statement fails or the
// database carries a newer version than this program knows. A server
// ("MYSQL") commits each CREATE and ALTER at once, so there every missing
// piece is made on its own and the result checked afterwards: a run that
// was cut short, or that another computer ran at the same time, is
// completed by the next; the rows and the version go in one transaction.
bool ApplyOnConnection(const std::string& connectionName, std::string& error);

// The version mark of a server database: Orvix_PARAMS row (kind, key).
inline constexpr const char* kSchemaVersionKind = "OrvixSCHEMA";
inline constexpr const char* kSchemaVersionKey = "VERSION";

}  // namespace portal_schema
