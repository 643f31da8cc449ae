// Where the account store keeps its tables: the installation's enciphered
// file, or, in an office whose portal database is on a server, that server's
// database (a connection Basalt holds under a name), so that every computer
// of the office sees the same operators and companies. The store writes its
// SQL once for both; the few places where the two dialects differ ask the
// database for their text.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqldb/sqldb.h"

namespace quorlin {

using Value = sqldb::Value;

struct Rows {
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
};

// A value as text (null: empty) and as a number (null or no number: 0).
std::string ValueText(const Value& v);
int64_t ValueInt(const Value& v);

class StoreDb {
public:
    virtual ~StoreDb() = default;
    // One statement with bound values; the rows it matched. Throws
    // std::runtime_error with the database's reason.
    virtual int Exec(const std::string& sql, const std::vector<Value>& values = {}) = 0;
    virtual Rows Query(const std::string& sql, const std::vector<Value>& values = {}) = 0;
    // The first value of the first row; nullopt without a row.
    std::optional<Value> Scalar(const std::string& sql, const std::vector<Value>& values = {});
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;

    // The text of an integer id column, comparable with a bound text.
    virtual std::string IdText(const std::string& column) const = 0;
    // The column that orders a table's rows as they were added.
    virtual std::string Added(const std::string& alias) const = 0;
    // What follows a comparison of codes that ignores letter case.
    virtual std::string NoCase() const = 0;
    virtual bool OnServer() const = 0;
};

// Begin on construction; rolled back on destruction unless committed.
class StoreTransaction {
public:
    explicit StoreTransaction(StoreDb& db) : db_(db) { db_.Begin(); }
    ~StoreTransaction() {
        if (!done_) try {
                db_.Rollback();
            } catch (...) {
            }
    }
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;
    void Commit() {
        done_ = true;
        db_.Commit();
    }

private:
    StoreDb& db_;
    bool done_ = false;
};

// The enciphered file, already open.
std::unique_ptr<StoreDb> FileStoreDb(std::unique_ptr<sqldb::Database> db);
// The server database Basalt holds under the connection name; throws
// std::runtime_error when there is no such connection or it is no server.
std::unique_ptr<StoreDb> ServerStoreDb(const std::string& connection);

}  // namespace quorlin
