// Basalt's named database connections: the process registers each database
// file (with its key) under a name such as "MainAppCon", and module code runs
// SQL on it by name through small query and command objects.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqldb/sqldb.h"
#include "platform/winsys/money.h"

namespace basalt {

// A field value that cannot be read as the asked type, or a column that the
// result does not have.
class DBError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One column of the current row of a query. The value is a copy taken when
// the field was asked for; it stays valid while the caller holds the field.
class IDBField {
public:
    virtual ~IDBField() = default;
    virtual std::string Name() const = 0;
    virtual bool IsNull() const = 0;
    // Null reads as "", 0, 0.0 and zero. A text that is no number throws
    // DBError from the numeric readers.
    virtual std::string AsString() const = 0;
    virtual int AsInteger() const = 0;
    virtual double AsFloat() const = 0;
    virtual winsys::Currency AsCurrency() const = 0;
};

// The rows of one SELECT, read forward.
class IDBQuery {
public:
    virtual ~IDBQuery() = default;
    // Runs the SQL (one statement) with its values bound; false with
    // LastError set when it fails. Any earlier rows are dropped first.
    virtual bool Open(std::string_view sql, const std::vector<sqldb::Value>& params = {}) = 0;
    virtual std::string LastError() const = 0;
    virtual int RecordCount() const = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    virtual int FieldCount() const = 0;
    // The column of the current row; throws DBError for an unknown column or
    // when there is no current row.
    virtual std::shared_ptr<IDBField> FieldByName(std::string_view name) const = 0;
    virtual std::shared_ptr<IDBField> Field(int index) const = 0;
};

// A statement that changes data.
class IDBCommand {
public:
    virtual ~IDBCommand() = default;
    // Runs the SQL; several statements separated by ";" run in one
    // transaction (values can then not be bound). False with LastError set
    // when it fails, and nothing of it is kept.
    virtual bool Execute(std::string_view sql, const std::vector<sqldb::Value>& params = {}) = 0;
    virtual std::string LastError() const = 0;
    virtual int RowsAffected() const = 0;
};

class IDBConnection {
public:
    virtual ~IDBConnection() = default;
    virtual std::shared_ptr<IDBQuery> CreateQuery() = 0;
    virtual std::shared_ptr<IDBCommand> CreateCommand() = 0;
    // The registered name.
    virtual std::string Name() const = 0;
    // Name and database file for log lines (never the key).
    virtual std::string DescriptiveName() const = 0;
};

// Opens the database file with its key and registers it under the name
// (names compare without regard to ASCII case), replacing an earlier one of
// that name. With create, a missing file is created. False with the reason in
// error when the file cannot be opened or the key is wrong. For the
// installation's own databases ("MainAppCon", "VADIZMainCon") key is the
// built-in one: the file opens under the key the installation keeps
// (sqldb::OpenConnectionDatabase).
bool InitADOCon(const std::string& name, const std::string& file, const std::string& key,
                std::string& error, bool create = false);

// The connection registered under the name; nullptr with the reason in error
// when there is none.
std::shared_ptr<IDBConnection> GetDBConnection(const std::string& name, std::string& error);

// Forgets every connection. Query and command objects still held keep their
// database open until they are released.
void CloseAllDBConn();

// What CloseAllDBConnForReopen closed: how to open each connection again.
struct TClosedDBConnections {
    struct Entry {
        std::string name;
        std::function<bool(std::string& error)> reopen;
    };
    std::vector<Entry> entries;
};
// Closes every connection like CloseAllDBConn (a file copied meanwhile is
// not written to) and answers how to open them again.
TClosedDBConnections CloseAllDBConnForReopen();
// Opens again each closed connection that no other took the name of
// meanwhile; false with the names and reasons of those that did not open.
bool ReopenDBConnections(const TClosedDBConnections& closed, std::string& error);

// The database kind of a registered connection as the portal's settings name
// it ("SQLITE3" for the SQLCipher files registered here); empty with the
// reason in error when there is no such connection.
std::string GetDBType(const std::string& name, std::string& error);
// Whether the connection's table has the column (ASCII case ignored); false
// also when the connection or the table is missing.
bool FieldExists(const std::string& name, const std::string& table, const std::string& column);
// An explicit transaction on a connection: commands run meanwhile take part
// in it (each as a savepoint of its own). False with the reason in error when
// the connection is missing, a transaction is already open (begin) or none is
// open (commit, rollback).
bool DBBeginTrans(const std::string& name, std::string& error);
bool DBCommitTrans(const std::string& name, std::string& error);
bool DBRollbackTrans(const std::string& name, std::string& error);

// One configured connection of an application (the portal or a
// sub-application), as the application's connection configuration lists it.
// The key stays inside this library: it is used only to open the file.
struct ADOConInfo {
    std::string name;     // "MainAppCon", "VADIZMainCon", ...
    std::string caption;  // text shown for the connection
    std::string kind;     // "SQLITE3", "MSACCESS", "MYSQL", ...
    std::string path;     // database file
    std::string key;
};
// Replaces the connection list of an application code (ASCII case ignored).
void RegisterADOConNamePath(const std::string& appCode, std::vector<ADOConInfo> connections);
// Forgets every registered list; a seam for tests, which start each case
// without the lists an earlier one registered.
void ClearADOConNamePaths();
// Fills the four parallel lists with the application's connections; false
// with a message when the code has no connection list.
bool GetADOConNamePath(const std::string& appCode, std::vector<std::string>& names,
                       std::vector<std::string>& captions, std::vector<std::string>& kinds,
                       std::vector<std::string>& paths, std::string& message);

// Records the key a database file is opened with (InitADOCon does), so that
// a copy of the file can be keyed alike; the key is never handed out.
void RememberConnectionKey(const std::string& file, const std::string& key);

// Copies a database file through SQLite's online backup into a new file at
// target (an existing one is replaced), keyed with the same key: the key the
// connection opened on the file used, else the key that opens it of those of
// the configured connection (sqldb::FindConnectionKey). The copy is
// checked with PRAGMA integrity_check. False with the reason in error (never
// the key); a partial target is removed.
bool BackupDatabaseFile(const std::string& source, const std::string& target, std::string& error);

// Whether copy (a backup's copy of the configured database file `file`)
// opens with a key the installation holds for the file's connection: its
// own key, or the built-in key that the next open moves to its own. False
// with the reason in error (never the key), also when the file belongs to
// no configured connection.
bool CopyOpensWithConnectionKey(const std::string& file, const std::string& copy, std::string& error);

// Told of every statement a connection refuses (its kind, "SQLITE3" or
// "MYSQL", the SQL and the reason), beside the caller's own error: the tests
// that run the portal on both backends fail on a statement whose text one of
// them cannot take. An empty watch tells nobody.
using StatementFailureWatch =
    std::function<void(const std::string& kind, const std::string& sql, const std::string& error)>;
// A seam for tests: the both-backend fixtures fail a test on a refused
// statement; the program only logs it.
void SetStatementFailureWatch(StatementFailureWatch watch);

// Appends one line for the connection to the database debug log
// ("<Log>/DBDebug_<YYYYMM>.log").
void WriteDBDebugLog(std::string_view connectionName, std::string_view text);

}  // namespace basalt
