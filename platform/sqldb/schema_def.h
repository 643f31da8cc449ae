// A database schema written down as data: tables with their columns and
// constraints, and indexes. Each database of the system keeps its one schema
// as such lists; these routines turn them into the statements that create a
// new database or complete an older one in place.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sqldb::schema {

struct Column {
    std::string name;
    std::string type;  // SQL type with its constraints ("INTEGER NOT NULL DEFAULT 0")
};

struct Table {
    Table(std::string n, std::vector<Column> c, std::string k = {})
        : name(std::move(n)), columns(std::move(c)), constraints(std::move(k)) {}
    std::string name;
    std::vector<Column> columns;
    std::string constraints;  // table constraints ("PRIMARY KEY (KJYWRID)"), may be empty
};

struct Index {
    std::string name;
    std::string table;
    std::string columns;  // "KJYWRID, SDYF"
    bool unique = false;
};

// The table of that name (ASCII case ignored), nullptr when there is none.
const Table* FindTable(const std::vector<Table>& tables, const std::string& name);

// The schemas are written in SQLite's types; a MariaDB/MySQL server gets
// their translation: a text that is a key (named in the table's constraints
// or an index, or compared without case) becomes VARCHAR(190), which four
// keys of utf8mb4 still fit an InnoDB key; other texts LONGTEXT; texts
// compare by their bytes unless COLLATE NOCASE says otherwise; INTEGER is
// BIGINT, REAL DOUBLE, AUTOINCREMENT AUTO_INCREMENT; tables are InnoDB.
enum class Dialect { SQLite, MySQL };

std::string CreateTableStatement(const Table& t, Dialect dialect = Dialect::SQLite,
                                 const std::vector<Index>& indexes = {});
// On a server the index is made only when missing (MySQL knows no
// "IF NOT EXISTS" there).
std::string CreateIndexStatement(const Index& i, Dialect dialect = Dialect::SQLite);

// The statements that complete an existing database: missing tables,
// missing columns (ALTER TABLE ADD COLUMN) and missing indexes.
// `columnsOf` gives the columns a table has now, empty when it is absent.
// For a server, `indexExists` says which indexes are there already.
std::vector<std::string> CompletionStatements(
    const std::vector<Table>& tables, const std::vector<Index>& indexes,
    const std::function<std::vector<std::string>(const std::string& table)>& columnsOf,
    Dialect dialect = Dialect::SQLite,
    const std::function<bool(const Index& index)>& indexExists = {});

}  // namespace sqldb::schema
