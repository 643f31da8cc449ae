/*
 * Wraps SQLite's C interface so that handles are released by destructors and failures of opening,
 * preparing, binding and stepping arrive as Error. A Database opens and keys the connection, and a
 * Statement borrows it by pointer, so the Database must outlive its statements. Exec and Scalar
 * build a short-lived Statement, bind by position and step it, while scripts and transaction
 * commands go straight to sqlite3_exec. Transaction picks BEGIN or a savepoint from the
 * connection's own state, which lets callers nest. RekeyFile combines these pieces with plain file
 * calls to swap in a re-enciphered copy.
 */
#include "platform/sqldb/sqldb.h"

#include <sqlcipher/sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "platform/winsys/text.h"

namespace sqldb {
namespace {

// sqlite3_errmsg tells of the latest call on the connection, so this has to run before anything
// else uses the handle. Without a handle only the general text of the code is available.
[[noreturn]] void Fail(sqlite3* db, int rc, std::string_view what) {
    std::string msg(what);
    if (db) {
        msg += ": ";
        msg += sqlite3_errmsg(db);
    } else {
        msg += ": ";
        msg += sqlite3_errstr(rc);
    }
    throw Error(rc, msg);
}

// A database holds the user's own data: a file this layer makes is 0600
// from the start (SQLite would make it readable by everyone, and gives its
// journals the database file's permissions).
void CreatePrivateFile(const std::string& path) {
    // O_EXCL leaves an existing file and its permissions alone. A failure is not reported here,
    // because the open that follows meets the same path and reports it. SQLite takes the empty
    // file for a new database.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

// Writes a private copy of a file and puts it on disk; throws Error.
void CopyToPrivateFile(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw Error(SQLITE_IOERR, "cannot read " + from);
    // The target must not exist, which is why RekeyFile unlinks it first. A copy that fails midway
    // stays behind until that unlink in the next run.
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        throw Error(SQLITE_IOERR, "cannot make " + to);
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // write may take fewer bytes than asked, so the rest is offered again from where it
        // stopped.
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w > 0) done += w;
            else if (w < 0 && errno == EINTR) continue;
            else ok = false;
        }
        if (!ok) break;
    }
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    // close can be the first to report a delayed write error, so it counts as a failed copy.
    if (::close(out) != 0) ok = false;
    if (!ok) throw Error(SQLITE_IOERR, "cannot copy " + from + " to " + to);
}

// Best effort: errors are not reported. The flags let the same routine open a folder, whose sync
// makes a rename in it last.
void SyncFileOnDisk(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Only the first statement of the text is compiled, and anything after it is ignored; several
// statements belong in ExecScript.
Statement::Statement(Database& db, std::string_view sql) : db_(&db) {
    int rc = sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) Fail(db.handle(), rc, "prepare failed");
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

// The source gives up its handle, so that only one of the two destructors finalizes it.
Statement::Statement(Statement&& o) noexcept : db_(o.db_), stmt_(o.stmt_) { o.stmt_ = nullptr; }

// SQLITE_TRANSIENT makes SQLite copy the text, so the value may be a temporary. A statement that
// has been stepped must be Reset before it is bound again, or SQLite refuses with a misuse error.
Statement& Statement::Bind(int pos, const Value& v) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<Null>(v)) rc = sqlite3_bind_null(stmt_, pos);
    else if (auto* i = std::get_if<int64_t>(&v)) rc = sqlite3_bind_int64(stmt_, pos, *i);
    else if (auto* d = std::get_if<double>(&v)) rc = sqlite3_bind_double(stmt_, pos, *d);
    else if (auto* s = std::get_if<std::string>(&v))
        rc = sqlite3_bind_text(stmt_, pos, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) Fail(db_->handle(), rc, "bind failed");
    return *this;
}

Statement& Statement::Bind(std::string_view name, const Value& v) {
    std::string n(name);
    int pos = sqlite3_bind_parameter_index(stmt_, n.c_str());
    if (pos == 0) throw Error(SQLITE_RANGE, "unknown parameter " + n);
    return Bind(pos, v);
}

// values[0] goes to position 1. Parameters beyond the list stay NULL; a value beyond the last
// parameter throws.
Statement& Statement::BindAll(const std::vector<Value>& values) {
    for (size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i + 1), values[i]);
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_->handle(), rc, "step failed");
}

// sqlite3_reset only repeats the error of the last step, which Step has already thrown. It keeps
// the bound values, so they are cleared separately and every parameter must be bound anew.
void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// Rows are stepped over and dropped. The count is that of the connection's latest INSERT, UPDATE
// or DELETE, so after any other statement it is left over from an earlier one.
int Statement::Exec() {
    while (Step()) {
    }
    return sqlite3_changes(db_->handle());
}

int Statement::ColumnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::ColumnName(int i) const {
    const char* n = sqlite3_column_name(stmt_, i);
    return n ? n : "";
}

int Statement::ColumnIndex(std::string_view name) const {
    for (int i = 0; i < ColumnCount(); ++i)
        if (winsys::SameText(ColumnName(i), name)) return i;
    return -1;
}

bool Statement::IsNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
int64_t Statement::Int(int i) const { return sqlite3_column_int64(stmt_, i); }
double Statement::Double(int i) const { return sqlite3_column_double(stmt_, i); }

// The text is fetched before its length, since the conversion to text settles the length. NULL and
// an empty text both give "", so only IsNull tells them apart, and it must be asked first: the
// type is undefined after a conversion.
std::string Statement::Text(int i) const {
    const unsigned char* t = sqlite3_column_text(stmt_, i);
    int n = sqlite3_column_bytes(stmt_, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}

Value Statement::Get(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL: return Null{};
    case SQLITE_INTEGER: return Int(i);
    case SQLITE_FLOAT: return Double(i);
    // Value has no form for a blob, so its bytes come back as a string and would be bound as text.
    default: return Text(i);
    }
}

namespace {
// SQLite counts the memory it holds under one process-wide lock taken at
// every allocation and release, thousands of times in a save of many rows;
// nothing here reads those counts. Set before the library's first use (it
// is refused, harmlessly, once the library has started).
void ConfigureLibraryOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}
}  // namespace

Database::Database(const std::string& path, const std::string& key, bool create) : path_(path) {
    ConfigureLibraryOnce();
    if (!create && !std::filesystem::exists(path)) throw Error(SQLITE_CANTOPEN, "database file not found: " + path);
    // This must come before sqlite3_open_v2, which would otherwise make the file with its own
    // permissions. An empty path and ":memory:" have no file of that name.
    if (create && !path.empty() && path != ":memory:") CreatePrivateFile(path);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message belongs to the handle and is copied before the close. The destructor does
        // not run when a constructor throws, so each failure here closes the handle itself.
        std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(rc, "cannot open database " + path + ": " + msg);
    }
    // A lock held by another connection is waited for up to 5 seconds before a call fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    if (!key.empty()) {
        // The key has to be set before the first read. Success here does not mean that the key is
        // right.
        rc = sqlite3_key(db_, key.data(), static_cast<int>(key.size()));
        if (rc != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw Error(rc, "cannot key database " + path);
        }
    }
    // A wrong key (or a file that is no database) shows on the first read.
    rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(rc, "cannot read database " + path + ": " + msg);
    }
    // SQLite keeps this setting per connection, not in the file, so each open has to make it.
    sqlite3_exec(db_, "PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
}

Database::~Database() {
    // Unlike sqlite3_close, this does not refuse while a statement is unfinalized; the connection
    // then goes away with the last one.
    if (db_) sqlite3_close_v2(db_);
}

// Stops at the first failing statement. Those before it stay in effect unless the caller has a
// transaction open.
void Database::ExecScript(std::string_view sql) {
    std::string s(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw Error(rc, msg);
    }
}

int Database::Exec(std::string_view sql, const std::vector<Value>& params) {
    Statement st(*this, sql);
    st.BindAll(params);
    return st.Exec();
}

// nullopt means no row; a row whose first column is NULL gives a Value holding Null.
std::optional<Value> Database::Scalar(std::string_view sql, const std::vector<Value>& params) {
    Statement st(*this, sql);
    st.BindAll(params);
    if (!st.Step()) return std::nullopt;
    return st.Get(0);
}

int64_t Database::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
std::string Database::LastError() const { return db_ ? sqlite3_errmsg(db_) : ""; }

bool Database::TableExists(std::string_view table) {
    return Scalar("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE",
                  {std::string(table)}).has_value();
}

bool Database::ColumnExists(std::string_view table, std::string_view column) {
    // This SQLite has no table-valued pragmas; the name is quoted as an identifier.
    Statement st(*this, "PRAGMA table_info(" + QuoteIdentifier(table) + ")");
    int nameCol = st.ColumnIndex("name");
    while (st.Step())
        if (winsys::SameText(st.Text(nameCol), column)) return true;
    return false;
}

void Database::Rekey(const std::string& key) {
    int rc = sqlite3_rekey(db_, key.data(), static_cast<int>(key.size()));
    if (rc != SQLITE_OK) Fail(db_, rc, "rekey failed");
}

// SQLite ends a transaction by itself after some errors, such as a full disk, so this asks the
// connection instead of keeping a flag.
bool Database::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

void RekeyFile(const std::string& path, const std::string& oldKey, const std::string& newKey) {
    const std::string copy = path + ".rekey";
    ::unlink(copy.c_str());  // a copy an interrupted run left
    {
        // Opening proves the old key, and its first read also rolls back a journal left by a
        // crash, before the bytes are copied.
        Database from(path, oldKey, false);
        // Writers wait while the bytes are copied.
        from.ExecScript("BEGIN IMMEDIATE;");
        CopyToPrivateFile(path, copy);
        from.ExecScript("ROLLBACK;");
    }
    try {
        {
            Database to(copy, oldKey, false);
            to.Rekey(newKey);
        }
        {
            // A fresh connection proves that the new key opens what is really in the file.
            Database check(copy, newKey, false);
            auto result = check.Scalar("PRAGMA quick_check;");
            if (!result || !std::holds_alternative<std::string>(*result) || std::get<std::string>(*result) != "ok")
                throw Error(SQLITE_CORRUPT, "re-keyed copy of " + path + " does not check");
        }
        // The copy must be on disk before it takes the name, or a power loss could leave the name
        // on incomplete data.
        SyncFileOnDisk(copy, O_RDONLY);
        if (::rename(copy.c_str(), path.c_str()) != 0) throw Error(SQLITE_IOERR, "cannot replace " + path);
    } catch (...) {
        ::unlink(copy.c_str());
        throw;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name such as "a.db" has no parent path, so the current folder is synced.
    SyncFileOnDisk(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
}

Transaction::Transaction(Database& db) : db_(db) {
    if (db_.InTransaction()) {
        // Numbers unique in the process give nested transactions different names (sp1, sp2), so a
        // rollback reaches its own savepoint.
        static std::atomic<unsigned> counter{0};
        savepoint_ = "sp" + std::to_string(++counter);
        db_.ExecScript("SAVEPOINT " + savepoint_ + ";");
    } else {
        // IMMEDIATE takes the write lock at once, so a wait for another writer happens here and
        // not at a later write.
        db_.ExecScript("BEGIN IMMEDIATE;");
    }
}

Transaction::~Transaction() {
    if (!done_) {
        // An exception leaving a destructor would end the program, so a failed rollback is
        // dropped.
        try { Rollback(); } catch (...) {}
    }
}

void Transaction::Commit() {
    if (done_) return;
    // done_ is set only after success, so a COMMIT that throws is still rolled back by the
    // destructor. Releasing a savepoint makes nothing final; the outer transaction decides.
    db_.ExecScript(savepoint_.empty() ? "COMMIT;" : "RELEASE " + savepoint_ + ";");
    done_ = true;
}

void Transaction::Rollback() {
    if (done_) return;
    // Set first, so that the destructor does not try a failed rollback again.
    done_ = true;
    // ROLLBACK TO undoes the changes but keeps the savepoint open; RELEASE then removes it.
    if (savepoint_.empty()) db_.ExecScript("ROLLBACK;");
    else db_.ExecScript("ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_ + ";");
}

std::string QuoteLiteral(std::string_view text) {
    return "'" + winsys::ReplaceAll(text, "'", "''") + "'";
}

// A quote inside the name is doubled: a"b becomes "a""b".
std::string QuoteIdentifier(std::string_view name) {
    return "\"" + winsys::ReplaceAll(name, "\"", "\"\"") + "\"";
}

}  // namespace sqldb
