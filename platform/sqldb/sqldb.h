// SQLCipher access: a database opened with a key, prepared statements with
// bound parameters (values never pasted into SQL), and transactions that
// roll back unless committed.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sqldb {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }
private:
    int code_;
};

using Null = std::monostate;
using Value = std::variant<Null, int64_t, double, std::string>;

class Database;

class Statement {
public:
    Statement(Database& db, std::string_view sql);  // throws Error
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&&) noexcept;

    // 1-based positions, or names (":name", "@name", "$name").
    Statement& Bind(int pos, const Value& v);
    Statement& Bind(std::string_view name, const Value& v);
    Statement& BindAll(const std::vector<Value>& values);
    // Steps once; true when a row is ready.
    bool Step();
    void Reset();
    // Runs to completion; returns the rows changed.
    int Exec();

    int ColumnCount() const;
    std::string ColumnName(int i) const;
    // Column index by name ignoring ASCII case; -1 when absent.
    int ColumnIndex(std::string_view name) const;
    bool IsNull(int i) const;
    int64_t Int(int i) const;
    double Double(int i) const;
    std::string Text(int i) const;
    Value Get(int i) const;

private:
    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Database {
public:
    // Opens (creating when allowed) the file; with a non-empty key the codec
    // is keyed and the key checked by reading the schema. Throws Error on a
    // missing file (create=false), an unreadable file or a wrong key. A file
    // made here is readable by the user alone (0600), and so are its
    // journals; its folder must exist.
    Database(const std::string& path, const std::string& key = {}, bool create = true);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }

    // Runs one or more statements without parameters (schema scripts).
    void ExecScript(std::string_view sql);
    // Runs one statement with bound parameters; returns rows changed.
    int Exec(std::string_view sql, const std::vector<Value>& params = {});
    // First column of the first row, or nullopt when there is no row.
    std::optional<Value> Scalar(std::string_view sql, const std::vector<Value>& params = {});
    int64_t LastInsertRowId() const;
    std::string LastError() const;
    bool TableExists(std::string_view table);
    bool ColumnExists(std::string_view table, std::string_view column);
    // Changes the key of an open database (empty key: plain text).
    void Rekey(const std::string& key);

    bool InTransaction() const;

private:
    sqlite3* db_ = nullptr;
    std::string path_;
};

// Moves a database file from one key to another without risking it: a
// private copy beside it ("<file>.rekey") is re-keyed and checked, then
// renamed over the file, so an interruption leaves either the old file
// under the old key or the new file under the new key. Throws Error (the
// file untouched) when the old key does not open it or any step fails. The
// file must not be open elsewhere for writing.
void RekeyFile(const std::string& path, const std::string& oldKey, const std::string& newKey);

// Begin on construction; rolls back on destruction unless Commit ran.
// Nested use inside an open transaction becomes a savepoint.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void Commit();
    void Rollback();

private:
    Database& db_;
    std::string savepoint_;
    bool done_ = false;
};

// Quotes a text as an SQL literal ('O''Brien'); for the few places where a
// literal must be built (never for values from outside where binding works).
// No code of the program needs one today: every value is bound; only the
// tests call it.
std::string QuoteLiteral(std::string_view text);
// Quotes an identifier ("col") for names from our own column definitions.
std::string QuoteIdentifier(std::string_view name);

}  // namespace sqldb
