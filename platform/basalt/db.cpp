// Named connections over SQLCipher files: a registry of open databases, query
// objects that read their rows at once (so the row count is known and no
// statement stays open) and command objects that run changes in a transaction.
#include "platform/basalt/db.h"
#include "platform/basalt/db_sqlite.h"

#include <sqlcipher/sqlite3.h>

#include "platform/basalt/db_backend.h"

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>

#include "platform/sqldb/installation_key.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace basalt {
namespace {

// Opens databases under connection names and runs SQL on them through reference-counted objects.
// InitADOCon or a reopener fills the registry, GetDBConnection hands out a shared connection, and
// the queries and commands it creates keep that connection alive. Statements on one connection
// take turns on its mutex, while separate mutexes guard the registry, the configured lists with
// the file keys, and the failure watch. Opening also records the key used for the file, which
// BackupDatabaseFile looks up later. Opening and running report failure through the result and an
// error text, while reading a field throws DBError.
struct Connection;

// Text form of a value for AsString. NULL and an empty string both give "", so callers that must
// tell them apart need IsNull.
std::string ValueText(const sqldb::Value& v) {
    if (std::holds_alternative<sqldb::Null>(v)) return {};
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) {
        char buf[40];
        // Fifteen significant digits hide binary noise: 0.1 gives "0.1" where seventeen digits
        // would give "0.10000000000000001". A whole number loses its point, so 2.0 gives "2". The
        // longest result is far below the 40 bytes of the buffer.
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    return std::get<std::string>(v);
}

using detail::ParamCountMatches;

// One value of one row together with its column name. It owns copies of both, so it stays valid
// after the query moves on, is opened again or is destroyed.
class Field final : public IDBField {
public:
    Field(std::string name, sqldb::Value value) : name_(std::move(name)), value_(std::move(value)) {}

    std::string Name() const override { return name_; }
    bool IsNull() const override { return std::holds_alternative<sqldb::Null>(value_); }
    std::string AsString() const override { return ValueText(value_); }

    // Integers, doubles and text are all brought to int64_t first, so the single range check at
    // the end covers each source. NULL reads as 0.
    int AsInteger() const override {
        int64_t n = 0;
        if (std::holds_alternative<sqldb::Null>(value_)) return 0;
        if (auto* i = std::get_if<int64_t>(&value_)) n = *i;
        else if (auto* d = std::get_if<double>(&value_)) n = RoundDouble(*d);
        else {
            std::string t = winsys::Trim(std::get<std::string>(value_));
            double f = 0;
            // Whole numbers in text are tried as integers first, which keeps every digit. Only
            // other text goes through double, so "2.5" becomes 2 and "3.5" becomes 4, and text
            // that is no number throws.
            if (winsys::TryStrToInt64(t, n)) {
            } else if (winsys::TryStrToFloat(t, f)) {
                n = RoundDouble(f);
            } else {
                throw DBError("字段[" + name_ + "]的值[" + t + "]不是有效的整数");
            }
        }
        // A stored 3000000000 fits int64_t but exceeds the int maximum of 2147483647, so it throws
        // here instead of being cut by the cast.
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            throw DBError("字段[" + name_ + "]的值[" + std::to_string(n) + "]超出整数范围");
        return static_cast<int>(n);
    }

    // NULL reads as 0 and numeric text is parsed after trimming. Integers beyond 2^53 may lose
    // their last digits, as a double cannot hold them all.
    double AsFloat() const override {
        if (std::holds_alternative<sqldb::Null>(value_)) return 0;
        if (auto* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
        if (auto* d = std::get_if<double>(&value_)) return *d;
        std::string t = winsys::Trim(std::get<std::string>(value_));
        double f = 0;
        if (!winsys::TryStrToFloat(t, f)) throw DBError("字段[" + name_ + "]的值[" + t + "]不是有效的数值");
        return f;
    }

    // Each stored type has its own conversion, so an integer amount does not pass through double
    // on its way. NULL gives a default Currency, and text that Parse rejects throws.
    winsys::Currency AsCurrency() const override {
        if (std::holds_alternative<sqldb::Null>(value_)) return {};
        if (auto* i = std::get_if<int64_t>(&value_)) return winsys::Currency::FromInt(*i);
        if (auto* d = std::get_if<double>(&value_)) return winsys::Currency::FromDouble(*d);
        std::string t = winsys::Trim(std::get<std::string>(value_));
        auto c = winsys::Currency::Parse(t);
        if (!c) throw DBError("字段[" + name_ + "]的值[" + t + "]不是有效的金额");
        return *c;
    }

private:
    // Variant-to-integer conversion rounds halves to even.
    int64_t RoundDouble(double d) const {
        // The limit lies just under the int64_t maximum of about 9.223e18, so the cast below is
        // defined. NaN and infinity are refused first, because a comparison with NaN is false and
        // would let it through.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            throw DBError("字段[" + name_ + "]的值超出整数范围");
        // nearbyint follows the current rounding mode. Halves go to the even neighbour in the
        // default mode, so 2.5 gives 2 and -1.5 gives -2.
        return static_cast<int64_t>(std::nearbyint(d));
    }

    std::string name_;
    sqldb::Value value_;
};

// A registered SQLite connection that owns its database handle. It must be held by a shared_ptr,
// since CreateQuery and CreateCommand call shared_from_this to give each object a share in it.
struct Connection : std::enable_shared_from_this<Connection>, detail::BackendConnection {
    Connection(std::string n, std::string f, std::string k, std::unique_ptr<sqldb::Database> d)
        : name(std::move(n)), file(std::move(f)), configuredKey(std::move(k)), db(std::move(d)) {}

    std::shared_ptr<IDBQuery> CreateQuery() override;
    std::shared_ptr<IDBCommand> CreateCommand() override;
    std::string Name() const override { return name; }
    std::string DescriptiveName() const override { return name + "(" + winsys::ExtractFileName(file) + ")"; }
    std::string Kind() const override { return "SQLITE3"; }
    std::function<std::shared_ptr<BackendConnection>(std::string&)> Reopener() const override;
    bool BeginTrans(std::string& error) override { return TransControl(error, "BEGIN", false); }
    bool CommitTrans(std::string& error) override { return TransControl(error, "COMMIT", true); }
    bool RollbackTrans(std::string& error) override { return TransControl(error, "ROLLBACK", true); }
    // A failed lookup counts as a missing column, so the caller cannot tell an error from an
    // absent one.
    bool HasColumn(const std::string& table, const std::string& column) override {
        std::lock_guard<std::mutex> lock(mutex);
        try {
            return db->ColumnExists(table, column);
        } catch (const sqldb::Error&) {
            return false;
        }
    }

    // Runs BEGIN, COMMIT or ROLLBACK, checking the state first.
    bool TransControl(std::string& error, const char* sql, bool wantOpen) {
        std::lock_guard<std::mutex> lock(mutex);
        if (db->InTransaction() != wantOpen) {
            error = wantOpen ? "数据库连接[" + name + "]没有打开的事务" : "数据库连接[" + name + "]已有打开的事务";
            return false;
        }
        try {
            db->ExecScript(sql);
            return true;
        } catch (const sqldb::Error& e) {
            error = e.what();
            return false;
        }
    }

    std::string name;
    std::string file;
    // The key of the configuration, as the first opening was given it.
    std::string configuredKey;
    std::unique_ptr<sqldb::Database> db;
    std::mutex mutex;  // one statement at a time on the handle
};

// Holds a complete result in memory. The connection is locked only while Open runs, so walking the
// rows does not block other statements and needs no open cursor.
class Query final : public IDBQuery {
public:
    explicit Query(std::shared_ptr<Connection> con) : con_(std::move(con)) {}

    bool Open(std::string_view sql, const std::vector<sqldb::Value>& params) override {
        if (Run(sql, params)) return true;
        // Called after Run has returned and released the connection mutex. That mutex is not
        // recursive, so a watch that runs a statement on the same connection would deadlock if
        // this were called under it.
        detail::ReportStatementFailure("SQLITE3", sql, error_);
        return false;
    }

    std::string LastError() const override { return error_; }
    int RecordCount() const override { return static_cast<int>(rows_.size()); }
    // An empty result is at its end from the start, as row_ and the size are both 0.
    bool Eof() const override { return row_ >= rows_.size(); }
    void Next() override {
        if (row_ < rows_.size()) ++row_;
    }
    int FieldCount() const override { return static_cast<int>(columns_.size()); }

private:
    bool Run(std::string_view sql, const std::vector<sqldb::Value>& params) {
        // The previous result goes first, so a refused statement leaves no old rows behind for
        // RecordCount or Field.
        columns_.clear();
        rows_.clear();
        row_ = 0;
        error_.clear();
        std::lock_guard<std::mutex> lock(con_->mutex);
        try {
            const char* tail = nullptr;
            sqlite3_stmt* raw = nullptr;
            // A trial preparation that yields the parameter count and the end of the first
            // statement. It is finalized at once, and the statement that is run gets prepared
            // again below. The length is passed along because a string_view need not end in a zero
            // byte.
            int rc = sqlite3_prepare_v2(con_->db->handle(), sql.data(), static_cast<int>(sql.size()), &raw, &tail);
            int placeholders = raw ? sqlite3_bind_parameter_count(raw) : 0;
            if (raw) sqlite3_finalize(raw);
            if (rc != SQLITE_OK) {
                error_ = sqlite3_errmsg(con_->db->handle());
                return false;
            }
            if (!ParamCountMatches(placeholders, params.size(), error_)) return false;
            // A second statement after the first would be dropped unseen.
            if (tail && !winsys::Trim(std::string_view(tail, sql.data() + sql.size() - tail)).empty() &&
                !OnlySemicolons(std::string_view(tail, sql.data() + sql.size() - tail))) {
                error_ = "查询只能包含一条SQL语句";
                return false;
            }
            sqldb::Statement st(*con_->db, sql);
            st.BindAll(params);
            for (int i = 0; i < st.ColumnCount(); ++i) columns_.push_back(st.ColumnName(i));
            while (st.Step()) {
                std::vector<sqldb::Value> row;
                row.reserve(columns_.size());
                for (int i = 0; i < st.ColumnCount(); ++i) row.push_back(st.Get(i));
                rows_.push_back(std::move(row));
            }
            return true;
        } catch (const sqldb::Error& e) {
            // An error midway through the rows discards those already read, so a failed Open does
            // not look like a short result.
            columns_.clear();
            rows_.clear();
            error_ = e.what();
            return false;
        }
    }

public:

    std::shared_ptr<IDBField> FieldByName(std::string_view name) const override {
        // The first matching column wins. When a join returns two columns called "id", the second
        // can be reached only by its index.
        for (size_t i = 0; i < columns_.size(); ++i)
            if (winsys::SameText(columns_[i], name)) return Field(static_cast<int>(i));
        throw DBError("字段[" + std::string(name) + "]不存在");
    }

    std::shared_ptr<IDBField> Field(int index) const override {
        // The index is checked before the row, because the message for a missing row reads
        // columns_[index].
        if (index < 0 || static_cast<size_t>(index) >= columns_.size())
            throw DBError("字段序号[" + std::to_string(index) + "]超出范围");
        if (Eof()) throw DBError("没有当前记录，无法读取字段[" + columns_[index] + "]");
        // The qualified name is needed, since inside this class Field means the method.
        return std::make_shared<basalt::Field>(columns_[index], rows_[row_][index]);
    }

private:
    // Blanks and control characters count as empty here as well. The cast to unsigned keeps UTF-8
    // bytes above 127 from turning negative and passing as blanks.
    static bool OnlySemicolons(std::string_view s) {
        for (char c : s)
            if (c != ';' && static_cast<unsigned char>(c) > ' ') return false;
        return true;
    }

    std::shared_ptr<Connection> con_;
    std::vector<std::string> columns_;
    std::vector<std::vector<sqldb::Value>> rows_;
    size_t row_ = 0;
    std::string error_;
};

// Runs one or more changing statements as a unit: they are committed together or not at all.
// Parameters are accepted only with a single statement.
class Command final : public IDBCommand {
public:
    explicit Command(std::shared_ptr<Connection> con) : con_(std::move(con)) {}

    bool Execute(std::string_view sql, const std::vector<sqldb::Value>& params) override {
        if (Run(sql, params)) return true;
        detail::ReportStatementFailure("SQLITE3", sql, error_);
        return false;
    }

    std::string LastError() const override { return error_; }
    int RowsAffected() const override { return rows_; }

private:
    bool Run(std::string_view sql, const std::vector<sqldb::Value>& params) {
        error_.clear();
        // Reset before anything can fail, so RowsAffected gives 0 after a refused command and not
        // the count of the previous one.
        rows_ = 0;
        std::lock_guard<std::mutex> lock(con_->mutex);
        sqlite3* h = con_->db->handle();
        try {
            // Opened before the first statement is prepared. Leaving the block without reaching
            // Commit undoes the statements that have already run, whether by return or by
            // exception.
            sqldb::Transaction tx(*con_->db);
            std::string text(sql);
            const char* p = text.c_str();
            const char* end = p + text.size();
            int statements = 0;
            int changed = 0;
            while (p < end) {
                sqlite3_stmt* raw = nullptr;
                const char* tail = nullptr;
                int rc = sqlite3_prepare_v2(h, p, static_cast<int>(end - p), &raw, &tail);
                if (rc != SQLITE_OK) {
                    error_ = sqlite3_errmsg(h);
                    if (raw) sqlite3_finalize(raw);
                    return false;  // the transaction rolls back
                }
                // Moves to the text after the statement just prepared, so a script is worked
                // through one statement at a time. Later statements are prepared only after
                // earlier ones ran, so they can use a table created before them.
                p = tail ? tail : end;
                if (!raw) continue;  // blanks or a lone ";"
                ++statements;
                if (!params.empty() && statements > 1) {
                    sqlite3_finalize(raw);
                    error_ = "带参数的命令只能包含一条SQL语句";
                    return false;
                }
                // A value short would be stored as NULL, one too many silently dropped.
                if (!ParamCountMatches(sqlite3_bind_parameter_count(raw), statements == 1 ? params.size() : 0,
                                       error_)) {
                    sqlite3_finalize(raw);
                    return false;
                }
                if (statements == 1 && !params.empty()) {
                    for (size_t i = 0; i < params.size(); ++i) rc = Bind(raw, static_cast<int>(i + 1), params[i]);
                    if (rc != SQLITE_OK) {
                        error_ = sqlite3_errmsg(h);
                        sqlite3_finalize(raw);
                        return false;
                    }
                }
                // Rows a statement may return are stepped over and dropped, as it has to reach
                // SQLITE_DONE to finish its work.
                do {
                    rc = sqlite3_step(raw);
                } while (rc == SQLITE_ROW);
                if (rc != SQLITE_DONE) {
                    error_ = sqlite3_errmsg(h);
                    sqlite3_finalize(raw);
                    return false;
                }
                changed += sqlite3_changes(h);
                // The raw statement has no owner that would free it, so each way out of the loop
                // body has to finalize it. This also leaves none open when the transaction
                // commits.
                sqlite3_finalize(raw);
            }
            // Text made of blanks, comments or semicolons prepares to nothing. It is reported as
            // an error so that it does not pass for a change that affected no rows.
            if (statements == 0) {
                error_ = "SQL语句为空";
                return false;
            }
            tx.Commit();
            // Set after Commit, so a commit that throws still leaves the count at 0.
            rows_ = changed;
            return true;
        } catch (const sqldb::Error& e) {
            error_ = e.what();
            return false;
        }
    }

    // Positions count from 1, as SQLite numbers its parameters, while the vector of values counts
    // from 0.
    static int Bind(sqlite3_stmt* st, int pos, const sqldb::Value& v) {
        if (std::holds_alternative<sqldb::Null>(v)) return sqlite3_bind_null(st, pos);
        if (auto* i = std::get_if<int64_t>(&v)) return sqlite3_bind_int64(st, pos, *i);
        if (auto* d = std::get_if<double>(&v)) return sqlite3_bind_double(st, pos, *d);
        const auto& s = std::get<std::string>(v);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes. The explicit length keeps
        // text with embedded zero bytes whole.
        return sqlite3_bind_text(st, pos, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }

    std::shared_ptr<Connection> con_;
    std::string error_;
    int rows_ = 0;
};

std::shared_ptr<IDBQuery> Connection::CreateQuery() { return std::make_shared<Query>(shared_from_this()); }
std::shared_ptr<IDBCommand> Connection::CreateCommand() { return std::make_shared<Command>(shared_from_this()); }

// Guards the registry map alone. Databases are opened outside it, so a slow opening does not hold
// up lookups of other connections.
std::mutex g_dbMutex;
std::map<std::string, std::shared_ptr<detail::BackendConnection>> g_connections;  // upper-case name

}  // namespace

namespace detail {

// Writes error only on a mismatch: two placeholders with three values give false and a message
// naming both counts.
bool ParamCountMatches(int placeholders, size_t given, std::string& error) {
    if (static_cast<size_t>(placeholders) == given) return true;
    error = "SQL语句需要" + std::to_string(placeholders) + "个参数，提供了" + std::to_string(given) + "个";
    return false;
}

// Gives code outside this file a way to create the Field class, which the unnamed namespace hides.
std::shared_ptr<IDBField> MakeField(std::string name, sqldb::Value value) {
    return std::make_shared<basalt::Field>(std::move(name), std::move(value));
}

void RegisterConnection(const std::string& name, std::shared_ptr<BackendConnection> connection) {
    std::lock_guard<std::mutex> lock(g_dbMutex);
    // A connection already registered under the name is replaced. Queries and commands created
    // from the old one keep it open until they are released.
    g_connections[winsys::AsciiUpper(name)] = std::move(connection);
}

}  // namespace detail

bool InitADOCon(const std::string& name, const std::string& file, const std::string& key, std::string& error,
                bool create) {
    error.clear();
    if (winsys::Trim(name).empty()) {
        error = "数据库连接名称为空";
        return false;
    }
    std::string path = winsys::ToNativePath(file);
    std::unique_ptr<sqldb::Database> db;
    std::string used;
    try {
        // key is the configured (built-in) key; the installation's own key
        // of the connection takes its place.
        db = sqldb::OpenConnectionDatabase(name, path, key, create, &used);
    } catch (const sqldb::Error& e) {
        error = e.what();
        return false;
    }
    // Stores the key the opening reported back, which may differ from the configured one passed
    // in.
    RememberConnectionKey(file, used);
    // Registered only after a successful opening, so a failed call leaves an earlier connection of
    // this name in place.
    detail::RegisterConnection(name, std::make_shared<Connection>(name, path, key, std::move(db)));
    return true;
}

std::function<std::shared_ptr<detail::BackendConnection>(std::string&)> Connection::Reopener() const {
    // Captures copies and not the connection itself, so holding the reopener does not keep the
    // database open. The configured key is passed again, so the choice of key is made anew, and
    // create is false because the file is expected to exist.
    return [name = name, file = file, key = configuredKey](std::string& error) -> std::shared_ptr<BackendConnection> {
        std::string used;
        try {
            auto db = sqldb::OpenConnectionDatabase(name, file, key, false, &used);
            RememberConnectionKey(file, used);
            return std::make_shared<Connection>(name, file, key, std::move(db));
        } catch (const sqldb::Error& e) {
            error = e.what();
            return nullptr;
        }
    };
}

std::shared_ptr<IDBConnection> GetDBConnection(const std::string& name, std::string& error) {
    error.clear();
    std::lock_guard<std::mutex> lock(g_dbMutex);
    auto it = g_connections.find(winsys::AsciiUpper(name));
    if (it == g_connections.end()) {
        error = "数据库连接[" + name + "]不存在";
        return nullptr;
    }
    return it->second;
}

// Gives null for a connection of another backend. The pointer is borrowed: it is valid while the
// connection lives, and using it does not take the connection's mutex.
sqldb::Database* SqliteDatabaseOf(const IDBConnection& connection) {
    auto* c = dynamic_cast<const Connection*>(&connection);
    return c ? c->db.get() : nullptr;
}

void CloseAllDBConn() {
    std::map<std::string, std::shared_ptr<detail::BackendConnection>> old;
    {
        std::lock_guard<std::mutex> lock(g_dbMutex);
        // The swap empties the registry under the lock, and the connections are released when old
        // goes out of scope, after the lock is gone. A database closes only once no query, command
        // or caller still shares its connection.
        old.swap(g_connections);
    }
}

// Takes the connections out of the registry and returns what is needed to open them again. The
// registry's shares end on return, so the files can be worked on between this call and
// ReopenDBConnections, provided nobody else still holds a connection.
TClosedDBConnections CloseAllDBConnForReopen() {
    std::map<std::string, std::shared_ptr<detail::BackendConnection>> old;
    {
        std::lock_guard<std::mutex> lock(g_dbMutex);
        old.swap(g_connections);
    }
    TClosedDBConnections closed;
    for (const auto& [key, connection] : old) {
        auto reopener = connection->Reopener();
        const std::string name = connection->Name();
        closed.entries.push_back({name, [name, reopener](std::string& error) {
                                      // Opened before g_dbMutex is taken. If the name is already
                                      // in use by then, the new connection is dropped and the
                                      // entry still counts as reopened.
                                      auto again = reopener(error);
                                      if (!again) return false;
                                      std::lock_guard<std::mutex> lock(g_dbMutex);
                                      // One opened meanwhile under the name stays.
                                      g_connections.emplace(winsys::AsciiUpper(name), std::move(again));
                                      return true;
                                  }});
    }
    return closed;
}

// A failing entry does not stop the rest: each one is tried and the reasons are joined into one
// text. An empty list succeeds.
bool ReopenDBConnections(const TClosedDBConnections& closed, std::string& error) {
    error.clear();
    for (const auto& entry : closed.entries) {
        std::string why;
        if (entry.reopen(why)) continue;
        error += (error.empty() ? "" : "；") + std::string("数据库连接[") + entry.name + "]无法重新打开：" + why;
    }
    return error.empty();
}

namespace {

std::mutex g_conListMutex;  // guards the two maps below
std::map<std::string, std::vector<ADOConInfo>> g_conLists;  // upper-case application code
// Entries stay when connections are closed, so a file can still be backed up with its key between
// closing and reopening.
std::map<std::string, std::string> g_fileKeys;               // database file -> key of its connection

std::shared_ptr<detail::BackendConnection> FindConnection(const std::string& name, std::string& error) {
    return std::dynamic_pointer_cast<detail::BackendConnection>(GetDBConnection(name, error));
}

// Different spellings must lead to one map key: "data/x/../a.db" and "data/a.db" give the same
// name. weakly_canonical also accepts a file that does not exist yet, and on an error the native
// path serves instead.
std::string FileKeyName(const std::string& file) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(winsys::ToNativePath(file), ec);
    return ec ? winsys::ToNativePath(file) : canonical.string();
}

// The configured connection whose database is the file; false when none is.
bool ConfiguredConnectionOf(const std::string& file, ADOConInfo& connection) {
    const std::string name = FileKeyName(file);
    std::lock_guard<std::mutex> lock(g_conListMutex);
    // Lists are searched in the order of their upper-case application codes, and the first match
    // wins. The entry is copied out so that the caller can use it after the lock is released.
    for (const auto& [_, list] : g_conLists)
        for (const auto& c : list)
            if (!c.path.empty() && FileKeyName(c.path) == name) {
                connection = c;
                return true;
            }
    return false;
}

std::string NotConfigured(const std::string& file) {
    return "数据库文件[" + winsys::ExtractFileName(file) + "]不属于任何已配置的连接";
}

// The key the file is opened with: that of a connection opened on the file,
// else the one that opens it of those of its configured connection. False
// with the reason in error (never the key).
bool KeyOfFile(const std::string& file, std::string& key, std::string& error) {
    {
        std::lock_guard<std::mutex> lock(g_conListMutex);
        auto it = g_fileKeys.find(FileKeyName(file));
        if (it != g_fileKeys.end()) {
            key = it->second;
            return true;
        }
    }
    ADOConInfo c;
    // The block above has ended its lock by now, which is required because ConfiguredConnectionOf
    // takes the same non-recursive mutex.
    if (!ConfiguredConnectionOf(file, c)) {
        error = NotConfigured(file);
        return false;
    }
    if (sqldb::FindConnectionKey(c.name, winsys::ToNativePath(file), c.key, key)) return true;
    error = "数据库文件[" + winsys::ExtractFileName(file) + "]不能用本安装的密钥打开";
    return false;
}

}  // namespace

void RememberConnectionKey(const std::string& file, const std::string& key) {
    std::lock_guard<std::mutex> lock(g_conListMutex);
    g_fileKeys[FileKeyName(file)] = key;
}

std::string GetDBType(const std::string& name, std::string& error) {
    auto con = FindConnection(name, error);
    return con ? con->Kind() : std::string();
}

// An unknown connection also gives false, and its error text is dropped.
bool FieldExists(const std::string& name, const std::string& table, const std::string& column) {
    std::string error;
    auto con = FindConnection(name, error);
    return con && con->HasColumn(table, column);
}

bool DBBeginTrans(const std::string& name, std::string& error) {
    auto con = FindConnection(name, error);
    // When the name is unknown, GetDBConnection has already filled error and the short circuit
    // leaves that text in place. The same holds for commit and rollback below.
    return con && con->BeginTrans(error);
}
bool DBCommitTrans(const std::string& name, std::string& error) {
    auto con = FindConnection(name, error);
    return con && con->CommitTrans(error);
}
bool DBRollbackTrans(const std::string& name, std::string& error) {
    auto con = FindConnection(name, error);
    return con && con->RollbackTrans(error);
}

void RegisterADOConNamePath(const std::string& appCode, std::vector<ADOConInfo> connections) {
    std::lock_guard<std::mutex> lock(g_conListMutex);
    // Replaces the application's whole list, so a caller has to pass all of its connections each
    // time.
    g_conLists[winsys::AsciiUpper(appCode)] = std::move(connections);
}

// A seam for tests: forgets every application's connection list between cases.
void ClearADOConNamePaths() {
    std::lock_guard<std::mutex> lock(g_conListMutex);
    g_conLists.clear();
}

// Fills four parallel lists in which one index describes one connection. They are cleared first,
// so an unknown application leaves them empty, and the connection's key is not among the results.
bool GetADOConNamePath(const std::string& appCode, std::vector<std::string>& names,
                       std::vector<std::string>& captions, std::vector<std::string>& kinds,
                       std::vector<std::string>& paths, std::string& message) {
    names.clear();
    captions.clear();
    kinds.clear();
    paths.clear();
    message.clear();
    std::lock_guard<std::mutex> lock(g_conListMutex);
    auto it = g_conLists.find(winsys::AsciiUpper(appCode));
    if (it == g_conLists.end()) {
        message = "应用[" + appCode + "]没有数据库连接配置";
        return false;
    }
    for (const auto& c : it->second) {
        names.push_back(c.name);
        captions.push_back(c.caption);
        kinds.push_back(c.kind);
        paths.push_back(c.path);
    }
    return true;
}

bool CopyOpensWithConnectionKey(const std::string& file, const std::string& copy, std::string& error) {
    error.clear();
    ADOConInfo c;
    // The configuration is looked up by the original file, because the copy's path belongs to no
    // connection. The keys are then tried on the copy, and the one found is not handed out.
    if (!ConfiguredConnectionOf(file, c)) {
        error = NotConfigured(file);
        return false;
    }
    std::string key;
    if (sqldb::FindConnectionKey(c.name, winsys::ToNativePath(copy), c.key, key)) return true;
    error = "数据库[" + winsys::ExtractFileName(file) + "]的副本不能用本安装的密钥打开";
    return false;
}

bool BackupDatabaseFile(const std::string& source, const std::string& target, std::string& error) {
    error.clear();
    std::string key;
    if (!KeyOfFile(source, key, error)) return false;
    std::error_code ec;
    // An existing target is removed first, so the backup starts from a new file and not from one
    // that may carry another key.
    std::filesystem::remove(target, ec);
    bool ok = false;
    try {
        sqldb::Database from(winsys::ToNativePath(source), key, false);
        sqldb::Database to(target, key, true);
        sqlite3_backup* b = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
        if (!b) {
            // SQLite stores an error of sqlite3_backup_init in the destination handle, so the
            // message is read from there.
            error = sqlite3_errmsg(to.handle());
        } else {
            int rc;
            do {
                // Copies up to 256 pages a step. SQLITE_OK means that pages remain, so 1000 pages
                // take four steps. Busy or locked is retried after 20 ms without a limit on the
                // attempts.
                rc = sqlite3_backup_step(b, 256);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(b);
            if (rc != SQLITE_DONE) {
                error = sqlite3_errstr(rc);
            } else {
                // A finished copy counts as a backup only if the check answers exactly "ok". A
                // missing or non-text answer becomes an empty verdict and fails.
                auto check = to.Scalar("PRAGMA integrity_check");
                std::string verdict = check && std::holds_alternative<std::string>(*check)
                                          ? std::get<std::string>(*check)
                                          : std::string();
                if (verdict == "ok") ok = true;
                else error = "备份副本未通过完整性检查：" + verdict;
            }
        }
    } catch (const sqldb::Error& e) {
        error = e.what();
    }
    // Both databases went out of scope with the try block, so the target is closed before it is
    // deleted. No partial or failed copy is meant to remain.
    if (!ok) std::filesystem::remove(target, ec);
    return ok;
}

namespace {
std::mutex g_watchLock;
StatementFailureWatch g_watch;
}  // namespace

// A seam for tests: the both-backend fixtures watch every refused statement.
void SetStatementFailureWatch(StatementFailureWatch watch) {
    std::lock_guard<std::mutex> lock(g_watchLock);
    // An empty function turns reporting off, as ReportStatementFailure tests it before the call.
    g_watch = std::move(watch);
}

void detail::ReportStatementFailure(std::string_view kind, std::string_view sql, const std::string& error) {
    StatementFailureWatch watch;
    {
        std::lock_guard<std::mutex> lock(g_watchLock);
        // The watch is copied under the lock and called outside it, so it may itself set another
        // watch without a deadlock.
        watch = g_watch;
    }
    if (watch) watch(std::string(kind), std::string(sql), error);
}

void WriteDBDebugLog(std::string_view connectionName, std::string_view text) {
    winsys::LogLineTo("DBDebug", winsys::LogLevel::Debug, "[" + std::string(connectionName) + "]" + std::string(text));
}

}  // namespace basalt
