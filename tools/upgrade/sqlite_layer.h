// Upcrane's access to the installation's enciphered SQLite databases: a
// database object that opens a file under its key (the installation's kept
// key or a named connection's), runs statements with bound values and
// transactions, and reads query results into memory as a table of typed
// cells. Failures raise ESQLiteException with the texts the tool logs.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/sqldb/sqldb.h"

namespace upcrane {

class ESQLiteException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Column kinds of a result: 1 integer, 2 numeric, 3 text, 4 blob; a column
// without declared type takes the first row's storage class (5: null).
int ColumnKindOfDeclaredType(const std::string& declared);
// "SQL error or missing database" and the other texts of SQLite's result
// codes 0-26, 100 and 101; "Unknown SQLite Error Code \"<n>\"" otherwise.
std::string SQLiteErrorCodeText(int code);

class TSQLiteDatabase;

// The rows of one query, held in memory, with a current row.
class TSQLiteTable {
public:
    using Cell = std::variant<std::monostate, int64_t, double, std::string>;

    bool AtEnd() const { return row_ >= rows_; }
    bool AtStart() const { return row_ < 1; }
    int ColumnCount() const { return static_cast<int>(names_.size()); }
    int CurrentRow() const { return row_; }
    int RowTotal() const { return rows_; }
    std::string ColumnName(int column) const;
    // Resolves a name (ASCII case ignored); raises "Field not found in
    // dataset: <name>", or "Field <name> Not found. Empty dataset" when the
    // result has no columns.
    int ColumnOfName(const std::string& name) const;
    int ColumnKind(int column) const;
    int ColumnKind(const std::string& name) const { return ColumnKind(ColumnOfName(name)); }

    // Every read at the end raises "Table is at End of File"; a read goes by
    // the column's kind, not by the cell.
    std::string CellAsText(int column) const;
    std::string CellAsTextOrEmpty(int column) const;
    int64_t CellAsInteger(int column) const;
    double CellAsDouble(int column) const;
    // Nothing for NULL; raises "Not a Blob field" for other kinds.
    std::optional<std::string> CellAsStream(int column) const;
    std::string CellAsStreamText(int column) const;
    bool CellIsNull(int column) const;

    std::string CellAsText(const std::string& name) const { return CellAsText(ColumnOfName(name)); }
    std::string CellAsTextOrEmpty(const std::string& name) const { return CellAsTextOrEmpty(ColumnOfName(name)); }
    int64_t CellAsInteger(const std::string& name) const { return CellAsInteger(ColumnOfName(name)); }
    double CellAsDouble(const std::string& name) const { return CellAsDouble(ColumnOfName(name)); }
    std::optional<std::string> CellAsStream(const std::string& name) const { return CellAsStream(ColumnOfName(name)); }
    std::string CellAsStreamText(const std::string& name) const { return CellAsStreamText(ColumnOfName(name)); }
    bool CellIsNull(const std::string& name) const { return CellIsNull(ColumnOfName(name)); }

    bool MoveNext();
    bool MovePrevious();
    bool MoveToFirst();
    bool MoveToLast();
    bool MoveToRow(int row);

private:
    friend class TSQLiteDatabase;
    const Cell& At(int column) const;

    std::vector<Cell> cells_;
    std::vector<std::string> names_;
    std::vector<int> kinds_;
    int rows_ = 0;
    int row_ = 0;
};

using ISQLiteResult = std::shared_ptr<TSQLiteTable>;

class TSQLiteDatabase {
public:
    TSQLiteDatabase() = default;
    ~TSQLiteDatabase();
    TSQLiteDatabase(const TSQLiteDatabase&) = delete;
    TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;

    // A different file closes an open connection first.
    void SetDatabaseFile(const std::string& file);
    const std::string& DatabaseFile() const { return file_; }
    // The key a file opens with. With a key setting (the installation's
    // "AccountDBKey", say) the key kept there opens the file and this key is
    // the built-in one that older files carry; with a connection name
    // ("VADIZMainCon") the connection's kept key or this one, whichever opens
    // it, without changing the file.
    void SetDatabaseKey(const std::string& key) { key_ = key; }
    void SetKeySetting(const std::string& setting) { keySetting_ = setting; }
    void SetConnectionName(const std::string& connection) { connection_ = connection; }

    // Raises "Failed to open database "<file>" : <reason>". The journal
    // stays on disk, so an interrupted write never leaves a damaged file.
    void OpenDatabase();
    // Rolls back an open transaction, then closes.
    void CloseDatabase();
    bool HasConnection() const { return db_ != nullptr; }

    // One statement; values are bound to its "?" places.
    void RunStatement(const std::string& sql, const std::vector<sqldb::Value>& values = {});
    ISQLiteResult RunQuery(const std::string& sql, const std::vector<sqldb::Value>& values = {});

    // kind 1 deferred, 2 immediate, 3 exclusive, other plain; raises
    // "Transaction already open" when one is open.
    void OpenTransaction(int kind = 0);
    void CommitWork();
    void RollbackWork();
    bool InTransaction() const { return inTransaction_; }

private:
    [[noreturn]] void Raise(const std::string& message, const std::string& sql) const;

    std::unique_ptr<sqldb::Database> db_;
    bool inTransaction_ = false;
    std::string key_;
    std::string keySetting_;
    std::string connection_;
    std::string file_;
};

}  // namespace upcrane
