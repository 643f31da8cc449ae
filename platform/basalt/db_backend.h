// Inside Basalt only: what a database backend (the SQLCipher files, a
// MariaDB/MySQL server) offers the named-connection registry beyond the
// public connection interface, and the pieces both backends share.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/basalt/db.h"

namespace basalt::detail {

class BackendConnection : public IDBConnection {
public:
    // The kind as the portal's settings name it: "SQLITE3", "MYSQL".
    virtual std::string Kind() const = 0;
    // An explicit transaction; false with the reason when one is already
    // open (begin) or none is (commit, rollback).
    virtual bool BeginTrans(std::string& error) = 0;
    virtual bool CommitTrans(std::string& error) = 0;
    virtual bool RollbackTrans(std::string& error) = 0;
    // Whether the table has the column (ASCII case ignored).
    virtual bool HasColumn(const std::string& table, const std::string& column) = 0;
    // Opens the same database again as a new connection of the same name
    // (file and key, or server and login); nullptr with the reason.
    virtual std::function<std::shared_ptr<BackendConnection>(std::string& error)> Reopener() const = 0;
};

// Registers the connection under the name (ASCII case ignored), replacing an
// earlier one of that name.
void RegisterConnection(const std::string& name, std::shared_ptr<BackendConnection> connection);

// Tells the statement failure watch, if any.
void ReportStatementFailure(std::string_view kind, std::string_view sql, const std::string& error);

// A field holding a copy of one value of the current row.
std::shared_ptr<IDBField> MakeField(std::string name, sqldb::Value value);

// True when the statement takes exactly as many values as are given; else
// the refusal text in error.
bool ParamCountMatches(int placeholders, size_t given, std::string& error);

}  // namespace basalt::detail
