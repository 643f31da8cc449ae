// The schema of the sub-application's database: every table, column and
// index in one place, with its version and the ordered upgrade steps, and
// the routine that creates it on a new database or completes an old one in
// place.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sqldb/schema_def.h"

namespace sqldb {
class Database;
}

namespace dkdj_schema {

using Column = sqldb::schema::Column;
using Table = sqldb::schema::Table;
using Index = sqldb::schema::Index;

// A data step of an upgrade: runs once when a database of a lower version
// is brought to `version`, after the tables and columns are complete.
struct UpgradeStep {
    int version;
    std::string description;
    std::string sql;
};

// Version of this schema; stored in the database's user_version.
int CurrentVersion();
const std::vector<Table>& Tables();
const std::vector<Index>& Indexes();
const std::vector<UpgradeStep>& UpgradeSteps();
// The table of that name (ASCII case ignored), nullptr when there is none.
const Table* FindTable(const std::string& name);

// The whole script for a new database (CREATE TABLE/INDEX IF NOT EXISTS).
std::string CreateScript();
using sqldb::schema::CreateIndexStatement;
using sqldb::schema::CreateTableStatement;

// The statements that complete an existing database: missing tables,
// missing columns (ALTER TABLE ADD COLUMN) and missing indexes.
// `columnsOf` gives the columns a table has now, empty when it is absent.
std::vector<std::string> CompletionStatements(
    const std::function<std::vector<std::string>(const std::string& table)>& columnsOf);

// Brings a database to CurrentVersion() in one transaction: completes the
// tables, columns and indexes, runs the upgrade steps above the stored
// version and stores the version. A failure rolls everything back and
// raises sqldb::Error. A database of a higher version is left alone and
// raises too (an older program must not touch it).
void Apply(sqldb::Database& db);
// The version stored in the database (0 for a new one).
int StoredVersion(sqldb::Database& db);

}  // namespace dkdj_schema
