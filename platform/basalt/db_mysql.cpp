// Named connections on a MariaDB/MySQL server through the C client library:
// prepared statements with bound values, rows read at once (as the file
// connections do), commands in a transaction or, inside an explicit one, a
// savepoint. The session speaks the portal's SQL: "||" joins texts, double
// quotes name columns, a backslash in a text is an ordinary character, and
// a value that does not fit its column is refused, not cut.
#include "platform/basalt/db_mysql.h"

#include <mysql.h>
#include <mysqld_error.h>
#include <errmsg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>

#include "platform/basalt/db_backend.h"
#include "platform/basalt/db_sql_text.h"
#include "platform/winsys/text.h"

namespace basalt {

namespace {

// Runs on each new connection through MYSQL_INIT_COMMAND, so a session made by a reconnect speaks
// the same SQL dialect as the first one. NO_AUTO_VALUE_ON_ZERO lets an explicit 0 be stored in an
// auto-increment column instead of being replaced by the next number.
constexpr const char* kSessionSetup =
    "SET SESSION sql_mode='PIPES_AS_CONCAT,ANSI_QUOTES,NO_BACKSLASH_ESCAPES,STRICT_ALL_TABLES,"
    "NO_ENGINE_SUBSTITUTION,NO_AUTO_VALUE_ON_ZERO'";

// mysql_library_init is not thread-safe, and mysql_init would call it implicitly, so the first
// connections of several threads could race. call_once lets one thread do it while the others
// wait.
void LibraryInit() {
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

// Also frees a handle whose connect failed: what mysql_init allocated has to be closed whether or
// not a server was reached.
struct HandleCloser {
    void operator()(MYSQL* h) const {
        if (h) mysql_close(h);
    }
};
using Handle = std::unique_ptr<MYSQL, HandleCloser>;

// A statement belongs to its connection handle. RunPrepared keeps its statement local, so it is
// closed before Run may swap the handle in Reconnect.
struct StmtCloser {
    void operator()(MYSQL_STMT* s) const {
        if (s) mysql_stmt_close(s);
    }
};
using Stmt = std::unique_ptr<MYSQL_STMT, StmtCloser>;

// Gives code and text together, as in "[1045]Access denied ...". The client keeps just the last
// error of a handle, so read it before the next call on that handle.
std::string ServerError(MYSQL* h) {
    return "[" + std::to_string(mysql_errno(h)) + "]" + mysql_error(h);
}
// Statement calls record their errors on the statement, so failures after mysql_stmt_init are read
// here and not through ServerError.
std::string StmtError(MYSQL_STMT* s) {
    return "[" + std::to_string(mysql_stmt_errno(s)) + "]" + mysql_stmt_error(s);
}

// On a connection that was open, over TLS a server that went away (or
// restarted) shows as a TLS failure rather than as a lost connection.
bool LostConnection(unsigned code) {
    // Decides both whether a statement may be tried again and whether the error text names the
    // server. Code 0, which RunPrepared leaves for a refusal made before the server was asked, is
    // not a lost connection.
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_SSL_CONNECTION_ERROR;
}

}  // namespace

std::string MySQLServerShown(const MySQLConParams& p) {
    const std::string host = winsys::Trim(p.host);
    // The local socket, the default one or a named one, has no port.
    if (host.empty() || winsys::SameText(host, "localhost")) return "localhost";
    if (host[0] == '/') return host;
    const std::string port = std::to_string(p.port ? p.port : 3306u);
    return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + port;
}

// Each cause is the rest of a sentence that begins with the server in brackets, so a new one must
// read on from there. waitSeconds is used in the no-answer text alone; callers pass the time-out
// that applied to the failed step.
std::string MySQLFailureText(const MySQLConParams& p, unsigned code, unsigned waitSeconds, const std::string& error) {
    std::string cause;
    switch (code) {
        case CR_SERVER_LOST:
        case CR_SERVER_GONE_ERROR:
            cause = "没有回答（连接中断或服务器停止响应，等待上限" + std::to_string(waitSeconds) + "秒）";
            break;
        case CR_CONNECTION_ERROR:
        case CR_CONN_HOST_ERROR:
        case CR_SOCKET_CREATE_ERROR:
        case CR_IPSOCK_ERROR: cause = "连接不上（服务器没有运行，或主机名、端口不对）"; break;
        case CR_UNKNOWN_HOST: cause = "找不到（主机名不对，或网络不通）"; break;
        case CR_SSL_CONNECTION_ERROR: cause = "的安全连接没有建立（服务器的证书不被信任，或服务器没有开启TLS）"; break;
        case ER_ACCESS_DENIED_ERROR: cause = "拒绝了用户[" + p.user + "]的登录（用户名或密码不对）"; break;
        case ER_DBACCESS_DENIED_ERROR: cause = "不允许用户[" + p.user + "]使用数据库[" + p.database + "]"; break;
        case ER_BAD_DB_ERROR: cause = "上没有数据库[" + p.database + "]"; break;
        // An unlisted code returns the error unchanged, without the server prefix. Connect looks
        // for that prefix to see whether the server still has to be named.
        default: return error;
    }
    return "数据库服务器[" + MySQLServerShown(p) + "]" + cause + "：" + error;
}

namespace {

// Connects with the settings; nullptr with the reason in error.
Handle Connect(const MySQLConParams& p, std::string& error) {
    // A new handle is set up completely before mysql_real_connect, because time-outs, character
    // set, session setup and TLS options take effect while connecting.
    LibraryInit();
    Handle h(mysql_init(nullptr));
    if (!h) {
        error = "数据库客户端初始化失败";
        return nullptr;
    }
    // A setting of 0 means the default, here 10 seconds. The connect time-out is separate from the
    // read and write time-outs below, which limit how long an established connection waits for an
    // answer.
    unsigned timeout = p.connectTimeoutSeconds ? p.connectTimeoutSeconds : 10;
    mysql_options(h.get(), MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    unsigned answer = p.readWriteTimeoutSeconds ? p.readWriteTimeoutSeconds : kDefaultMySQLTimeoutSeconds;
    mysql_options(h.get(), MYSQL_OPT_READ_TIMEOUT, &answer);
    mysql_options(h.get(), MYSQL_OPT_WRITE_TIMEOUT, &answer);
    // utf8mb4 carries four-byte characters too; MySQL's older "utf8" stops at three bytes and
    // would not take them.
    mysql_options(h.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(h.get(), MYSQL_INIT_COMMAND, kSessionSetup);
    // The server must never read this computer's files on its request.
    unsigned int noLocalFiles = 0;
    mysql_options(h.get(), MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
    // A host that begins with "/" is the path of a Unix socket. It goes to the client as the
    // socket argument, with "localhost" as the host name, since a path is no name to look up.
    const bool socketPath = !p.host.empty() && p.host[0] == '/';
    // For a server on another machine TLS is required and its certificate is checked, so the login
    // fails rather than going on unencrypted. caFile adds an authority to check against. Sockets
    // and loopback addresses connect without this demand.
    if (!IsLocalMySQLHost(p.host)) {
        my_bool on = 1;
        mysql_options(h.get(), MYSQL_OPT_SSL_ENFORCE, &on);
        mysql_options(h.get(), MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
        if (!p.caFile.empty()) mysql_options(h.get(), MYSQL_OPT_SSL_CA, p.caFile.c_str());
    }
    const char* host = socketPath || winsys::Trim(p.host).empty() ? "localhost" : p.host.c_str();
    // CLIENT_FOUND_ROWS makes an UPDATE count the rows it matched, not those whose values really
    // changed: setting a column to the value it already has in 3 rows reports 3 instead of 0.
    if (!mysql_real_connect(h.get(), host, p.user.c_str(), p.password.c_str(),
                            p.database.empty() ? nullptr : p.database.c_str(), p.port,
                            socketPath ? p.host.c_str() : nullptr, CLIENT_FOUND_ROWS)) {
        const unsigned code = mysql_errno(h.get());
        const std::string named = MySQLFailureText(p, code, timeout, ServerError(h.get()));
        // A recognised cause already starts with the server's name. The fallback text starts with
        // "[" and the code, so it cannot be mistaken for one and gets the server put before it.
        error = named.rfind("数据库服务器[", 0) == 0 ? named
                                                     : "连接数据库服务器[" + MySQLServerShown(p) + "]失败：" + named;
        return nullptr;
    }
    return h;
}

// The value a result column holds, typed as the file connections give it.
enum class ColumnKind { Integer, Float, Text };

// All integer widths share one 64-bit kind, and FLOAT and DOUBLE share double. Everything else,
// DECIMAL and the date types included, is fetched as text, so a DECIMAL such as 0.10 keeps its
// exact digits instead of passing through a double.
ColumnKind KindOf(const MYSQL_FIELD& f) {
    switch (f.type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_YEAR: return ColumnKind::Integer;
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE: return ColumnKind::Float;
        default: return ColumnKind::Text;
    }
}

// The column names are filled even when no row comes back, so an empty result still knows its
// fields. Each row has one value per column, in the same order.
struct Result {
    std::vector<std::string> columns;
    std::vector<std::vector<sqldb::Value>> rows;
    // Set once a statement has finished; Execute adds these up over the statements of one command.
    uint64_t affected = 0;
};

// Runs one statement with its values bound. Rows are kept when wanted;
// false with the reason in error (and the server's code in code).
bool RunPrepared(MYSQL* h, const std::string& sql, const std::vector<sqldb::Value>& params, bool wantRows,
                 Result& result, std::string& error, unsigned& code) {
    // Stays 0 for failures found before the server is involved, such as a wrong number of values.
    // Run then sees no lost connection and does not try again.
    code = 0;
    sqltext::Positional pos;
    // Turns the SQL into the form with "?" markers. pos.order tells for each marker which given
    // value it takes, so one value can serve several markers: order 0, 1, 0 needs two values but
    // makes three binds.
    if (!sqltext::ToPositional(sql, pos, error)) return false;
    if (!detail::ParamCountMatches(pos.valueCount, params.size(), error)) return false;
    Stmt st(mysql_stmt_init(h));
    if (!st) {
        code = mysql_errno(h);
        error = ServerError(h);
        return false;
    }
    // Reads code and text from the statement while it is still open, and returns false so that
    // each failing step can leave with it.
    auto fail = [&] {
        code = mysql_stmt_errno(st.get());
        error = StmtError(st.get());
        return false;
    };
    if (mysql_stmt_prepare(st.get(), pos.sql.data(), pos.sql.size())) return fail();

    // Both vectors get their full size before the loop because the binds keep pointers into them.
    // The binds also point straight into params, which must stay unchanged until the statement has
    // been executed.
    std::vector<MYSQL_BIND> in(pos.order.size());
    std::vector<unsigned long> inLengths(pos.order.size());
    for (size_t i = 0; i < pos.order.size(); ++i) {
        const sqldb::Value& v = params[static_cast<size_t>(pos.order[i])];
        MYSQL_BIND& b = in[i];
        std::memset(&b, 0, sizeof b);
        if (std::holds_alternative<sqldb::Null>(v)) {
            b.buffer_type = MYSQL_TYPE_NULL;
        } else if (auto* n = std::get_if<int64_t>(&v)) {
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = const_cast<int64_t*>(n);
        } else if (auto* d = std::get_if<double>(&v)) {
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = const_cast<double*>(d);
        } else {
            const auto& s = std::get<std::string>(v);
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = const_cast<char*>(s.data());
            // Text is passed with its length, so a zero byte inside a value does not end it.
            b.buffer_length = inLengths[i] = static_cast<unsigned long>(s.size());
            b.length = &inLengths[i];
        }
    }
    if (!in.empty() && mysql_stmt_bind_param(st.get(), in.data())) return fail();
    if (mysql_stmt_execute(st.get())) return fail();

    MYSQL_RES* meta = mysql_stmt_result_metadata(st.get());
    if (!meta) {
        // No metadata normally means a statement without a result set, such as an INSERT. If the
        // statement does have columns, fetching the metadata itself failed.
        if (mysql_stmt_field_count(st.get()) != 0) return fail();
        result.affected = mysql_stmt_affected_rows(st.get());
        return true;
    }
    std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> metaGuard(meta, &mysql_free_result);
    const unsigned count = mysql_num_fields(meta);
    MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    if (wantRows)
        for (unsigned i = 0; i < count; ++i) result.columns.emplace_back(fields[i].name, fields[i].name_length);

    // These buffers are shared by all rows: every fetch overwrites them, so a row's values are
    // copied out before the next fetch. They must not be resized after mysql_stmt_bind_result,
    // which keeps their addresses.
    std::vector<MYSQL_BIND> out(count);
    std::vector<unsigned long> lengths(count);
    std::vector<my_bool> nulls(count), errors(count);
    std::vector<int64_t> ints(count);
    std::vector<double> floats(count);
    std::vector<ColumnKind> kinds(count);
    for (unsigned i = 0; i < count; ++i) {
        MYSQL_BIND& b = out[i];
        std::memset(&b, 0, sizeof b);
        kinds[i] = KindOf(fields[i]);
        b.is_null = &nulls[i];
        b.error = &errors[i];
        b.length = &lengths[i];
        if (kinds[i] == ColumnKind::Integer) {
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &ints[i];
            b.is_unsigned = (fields[i].flags & UNSIGNED_FLAG) != 0;
        } else if (kinds[i] == ColumnKind::Float) {
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &floats[i];
        } else {
            // Texts are fetched column by column once their length is known.
            b.buffer_type = MYSQL_TYPE_STRING;
        }
    }
    if (mysql_stmt_bind_result(st.get(), out.data())) return fail();
    // Brings the whole result to the client, so the connection is free for the next statement and
    // the rows no longer depend on it.
    if (mysql_stmt_store_result(st.get())) return fail();
    for (;;) {
        const int rc = mysql_stmt_fetch(st.get());
        if (rc == MYSQL_NO_DATA) break;
        // 1 is the error answer. MYSQL_DATA_TRUNCATED is expected here, since text columns are
        // bound without a buffer, and therefore goes on as a normal row.
        if (rc == 1) return fail();
        // A command drops the rows of a statement that returns some, but still fetches through to
        // the end.
        if (!wantRows) continue;
        std::vector<sqldb::Value> row;
        row.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            if (nulls[i]) {
                row.emplace_back(sqldb::Null{});
            } else if (kinds[i] == ColumnKind::Integer) {
                row.emplace_back(ints[i]);
            } else if (kinds[i] == ColumnKind::Float) {
                row.emplace_back(floats[i]);
            } else {
                // The length is known now, so the text is fetched a second time into a string of
                // exactly that size. An empty text skips this and stays different from null, which
                // was handled above.
                std::string text(lengths[i], '\0');
                if (lengths[i] > 0) {
                    MYSQL_BIND one;
                    std::memset(&one, 0, sizeof one);
                    unsigned long got = 0;
                    one.buffer_type = MYSQL_TYPE_STRING;
                    one.buffer = text.data();
                    one.buffer_length = lengths[i];
                    one.length = &got;
                    if (mysql_stmt_fetch_column(st.get(), &one, i, 0)) return fail();
                }
                row.emplace_back(std::move(text));
            }
        }
        result.rows.push_back(std::move(row));
    }
    result.affected = mysql_stmt_affected_rows(st.get());
    return true;
}

class MySQLConnection;

// Holds a full copy of the rows and moves an index over them. Moving and reading fields do not
// touch the server or take the connection's lock; Open does.
class MySQLQuery final : public IDBQuery {
public:
    explicit MySQLQuery(std::shared_ptr<MySQLConnection> con) : con_(std::move(con)) {}
    bool Open(std::string_view sql, const std::vector<sqldb::Value>& params) override;
    std::string LastError() const override { return error_; }
    int RecordCount() const override { return static_cast<int>(result_.rows.size()); }
    // row_ equal to the row count means past the end. An empty result is therefore at its end at
    // once, and Next stays there however often it is called.
    bool Eof() const override { return row_ >= result_.rows.size(); }
    void Next() override {
        if (row_ < result_.rows.size()) ++row_;
    }
    int FieldCount() const override { return static_cast<int>(result_.columns.size()); }
    std::shared_ptr<IDBField> FieldByName(std::string_view name) const override {
        // When two columns carry the same name, as a join can give, the first one is taken; the
        // others can be reached by index.
        for (size_t i = 0; i < result_.columns.size(); ++i)
            if (winsys::SameText(result_.columns[i], name)) return Field(static_cast<int>(i));
        throw DBError("字段[" + std::string(name) + "]不存在");
    }
    std::shared_ptr<IDBField> Field(int index) const override {
        // The index has to be checked before Eof, because the message for a missing row reads the
        // column's name by that index.
        if (index < 0 || static_cast<size_t>(index) >= result_.columns.size())
            throw DBError("字段序号[" + std::to_string(index) + "]超出范围");
        if (Eof()) throw DBError("没有当前记录，无法读取字段[" + result_.columns[index] + "]");
        return detail::MakeField(result_.columns[index], result_.rows[row_][index]);
    }

private:
    std::shared_ptr<MySQLConnection> con_;
    Result result_;
    size_t row_ = 0;
    std::string error_;
};

class MySQLCommand final : public IDBCommand {
public:
    explicit MySQLCommand(std::shared_ptr<MySQLConnection> con) : con_(std::move(con)) {}
    bool Execute(std::string_view sql, const std::vector<sqldb::Value>& params) override;
    std::string LastError() const override { return error_; }
    int RowsAffected() const override { return rows_; }

private:
    std::shared_ptr<MySQLConnection> con_;
    std::string error_;
    int rows_ = 0;
};

// Owns one server session and lets one statement at a time use it. The public methods that talk to
// the server take mutex_; the private helpers expect it to be held already and must not lock it,
// since std::mutex cannot be taken twice by one thread.
class MySQLConnection final : public std::enable_shared_from_this<MySQLConnection>, public detail::BackendConnection {
public:
    MySQLConnection(std::string name, MySQLConParams params, Handle handle)
        : name_(std::move(name)), params_(std::move(params)), handle_(std::move(handle)) {}

    // shared_from_this needs the connection to be owned by a shared_ptr already, so create
    // connections with make_shared, as InitMySQLCon and Reopener do.
    std::shared_ptr<IDBQuery> CreateQuery() override { return std::make_shared<MySQLQuery>(shared_from_this()); }
    std::shared_ptr<IDBCommand> CreateCommand() override {
        return std::make_shared<MySQLCommand>(shared_from_this());
    }
    std::string Name() const override { return name_; }
    std::string DescriptiveName() const override {
        return name_ + "(" + params_.user + "@" + (params_.host.empty() ? "localhost" : params_.host) + "/" +
               params_.database + ")";
    }
    std::string Kind() const override { return "MYSQL"; }
    const MySQLConParams& Params() const { return params_; }
    std::function<std::shared_ptr<BackendConnection>(std::string&)> Reopener() const override {
        // Captures copies of the name and settings rather than this, so the function still works
        // after the connection it came from has been closed and released.
        return [name = name_, params = params_](std::string& error) -> std::shared_ptr<BackendConnection> {
            Handle h = Connect(params, error);
            if (!h) return nullptr;
            return std::make_shared<MySQLConnection>(name, params, std::move(h));
        };
    }

    bool BeginTrans(std::string& error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (inTransaction_) {
            error = "数据库连接[" + name_ + "]已有打开的事务";
            return false;
        }
        // A reconnect is allowed here because no transaction is open, so no earlier work can be
        // lost with the old session. The flag is set after the server has agreed.
        if (!Simple("START TRANSACTION", error, true)) return false;
        inTransaction_ = true;
        return true;
    }
    bool CommitTrans(std::string& error) override { return EndTrans("COMMIT", error); }
    bool RollbackTrans(std::string& error) override { return EndTrans("ROLLBACK", error); }

    // Asks the server's catalogue for the database the session uses. A failed query reads as
    // false, the same as a missing column, and its error text is dropped.
    bool HasColumn(const std::string& table, const std::string& column) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Result r;
        std::string error;
        return Run(
                   "SELECT 1 FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                   "TABLE_NAME = ? AND COLUMN_NAME = ?",
                   {table, column}, true, r, error) &&
               !r.rows.empty();
    }

    // One query under the connection's lock.
    bool Query(const std::string& sql, const std::vector<sqldb::Value>& params, Result& result, std::string& error) {
        std::lock_guard<std::mutex> lock(mutex_);
        return Run(sql, params, true, result, error);
    }

    // The statements in one transaction, or in a savepoint of the explicit
    // transaction; nothing of them kept when one fails.
    bool Execute(const std::vector<std::string>& statements, const std::vector<sqldb::Value>& params, int& rows,
                 std::string& error) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Inside an explicit transaction a savepoint limits a failure to this command and leaves
        // the caller's earlier work open. Outside one, the command gets its own transaction and
        // commits it.
        const bool nested = inTransaction_;
        // A CREATE or ALTER commits at once on the server and ends the
        // transaction it ran in; what follows goes into a new one (and a
        // savepoint of its own inside an explicit transaction).
        if (nested && !ServerInTransaction() && !Simple("START TRANSACTION", error, false)) return false;
        // The counter gives every call its own savepoint name on this connection: the third
        // Execute uses "corvane_sp3".
        const std::string savepoint = "corvane_sp" + std::to_string(++savepoints_);
        // Just the opening of an own transaction may reconnect, because nothing has been sent yet.
        // The later steps pass false: on a new session the statements already run would be gone,
        // and the rest would be committed without them.
        if (!Simple(nested ? "SAVEPOINT " + savepoint : std::string("START TRANSACTION"), error, !nested))
            return false;
        uint64_t changed = 0;
        for (const auto& s : statements) {
            Result r;
            if (!Run(s, params, false, r, error, false)) {
                // The rollback's own error goes into a separate string so that the caller sees why
                // the statement failed.
                std::string ignored;
                Simple(nested ? "ROLLBACK TO SAVEPOINT " + savepoint : std::string("ROLLBACK"), ignored, false);
                return false;
            }
            // For example, statements that affect 2 and 3 rows give 5. The caller's rows is
            // written after the commit or release has succeeded, so a failed command leaves it
            // untouched.
            changed += r.affected;
            // For "CREATE TABLE ...; INSERT ..." the server reports no open transaction after the
            // CREATE. A new one is started, so the INSERT runs inside it and the closing COMMIT
            // covers it.
            if (!ServerInTransaction() &&
                (!Simple("START TRANSACTION", error, false) || (nested && !Simple("SAVEPOINT " + savepoint, error, false))))
                return false;
        }
        if (!Simple(nested ? "RELEASE SAVEPOINT " + savepoint : std::string("COMMIT"), error, false)) {
            std::string ignored;
            // Within an explicit transaction no full ROLLBACK is sent, as that would also undo the
            // caller's earlier commands; ending it is left to the caller.
            if (!nested) Simple("ROLLBACK", ignored, false);
            return false;
        }
        rows = static_cast<int>(changed);
        return true;
    }

private:
    // Reads the status the server sent with its last answer, so it costs no round trip. It can
    // differ from inTransaction_, which records what the caller asked for.
    bool ServerInTransaction() const { return (handle_->server_status & SERVER_STATUS_IN_TRANS) != 0; }

    bool EndTrans(const char* sql, std::string& error) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!inTransaction_) {
            error = "数据库连接[" + name_ + "]没有打开的事务";
            return false;
        }
        // Cleared before the statement is sent, so that even when COMMIT or ROLLBACK fails, the
        // connection counts as having no explicit transaction and later statements may reconnect.
        inTransaction_ = false;
        return Simple(sql, error, false);
    }

    // A statement without values or rows. A lost connection is made again
    // once when allowed (only where no transaction is open) and when the
    // server did not simply stay silent: a server that does not answer
    // fails the statement after one time-out, naming the server.
    bool Simple(const std::string& sql, std::string& error, bool mayReconnect) {
        const auto start = std::chrono::steady_clock::now();
        if (!mysql_real_query(handle_.get(), sql.data(), sql.size())) return true;
        const unsigned code = mysql_errno(handle_.get());
        if (mayReconnect && LostConnection(code) && !WaitedOut(start)) {
            if (!Reconnect(error)) return false;
            if (!mysql_real_query(handle_.get(), sql.data(), sql.size())) return true;
        }
        // Reads the error from handle_ again, because a successful Reconnect has replaced the
        // handle since the first attempt.
        error = Named(mysql_errno(handle_.get()), ServerError(handle_.get()));
        return false;
    }

    bool Run(const std::string& sql, const std::vector<sqldb::Value>& params, bool wantRows, Result& result,
             std::string& error, bool mayReconnect = true) {
        unsigned code = 0;
        const auto start = std::chrono::steady_clock::now();
        if (RunPrepared(handle_.get(), sql, params, wantRows, result, error, code)) return true;
        // Repeating is allowed when the caller permits it, no explicit transaction is open, the
        // connection was lost and the failure came quickly. Execute passes mayReconnect as false
        // for its statements, so a change is not sent twice.
        if (!(mayReconnect && !inTransaction_ && LostConnection(code)) || WaitedOut(start)) {
            error = Named(code, error);
            return false;
        }
        std::string reason;
        if (!Reconnect(reason)) {
            error = reason;
            return false;
        }
        // The failed attempt may already have stored columns and some rows; without the reset the
        // second run would append to them.
        result = Result{};
        if (RunPrepared(handle_.get(), sql, params, wantRows, result, error, code)) return true;
        error = Named(code, error);
        return false;
    }

    unsigned AnswerTimeout() const {
        return params_.readWriteTimeoutSeconds ? params_.readWriteTimeoutSeconds : kDefaultMySQLTimeoutSeconds;
    }
    // Whether the failed attempt took the whole time-out (the server
    // stayed silent): no second wait on a new connection then.
    bool WaitedOut(std::chrono::steady_clock::time_point start) const {
        // The half second allows for a time-out that fires slightly early. With a 10 second limit,
        // a failure after 9.5 seconds or more counts as silence, while a connection the server has
        // closed fails at once and is tried again.
        return std::chrono::steady_clock::now() - start >= std::chrono::seconds(AnswerTimeout()) - std::chrono::milliseconds(500);
    }
    // A lost server named as the cause of the failure.
    std::string Named(unsigned code, const std::string& error) const {
        if (!LostConnection(code)) return error;
        // On a session that was already open, a TLS error means the connection broke, so it is
        // described as a lost server rather than as a certificate problem.
        return MySQLFailureText(params_, code == CR_SSL_CONNECTION_ERROR ? CR_SERVER_LOST : code, AnswerTimeout(),
                                error);
    }

    bool Reconnect(std::string& error) {
        // A new connection waits no longer for the server than an answer may.
        MySQLConParams p = params_;
        // With a connect time-out of 10 and an answer time-out of 5 the reconnect waits at most 5.
        // The change is made on a copy, so params_ keeps the configured values.
        p.connectTimeoutSeconds = std::min(p.connectTimeoutSeconds ? p.connectTimeoutSeconds : 10u, AnswerTimeout());
        // The old handle is replaced after the new one is connected. When the connect fails,
        // handle_ still holds a valid object that later calls can use and get an error from.
        Handle fresh = Connect(p, error);
        if (!fresh) return false;
        handle_ = std::move(fresh);
        return true;
    }

    std::string name_;
    MySQLConParams params_;
    Handle handle_;
    std::mutex mutex_;  // one statement at a time on the handle
    // Set by BeginTrans and cleared by EndTrans, under mutex_. While it is true, commands use
    // savepoints and lost connections are not replaced.
    bool inTransaction_ = false;
    unsigned savepoints_ = 0;
};

bool MySQLQuery::Open(std::string_view sql, const std::vector<sqldb::Value>& params) {
    // Rows and position are reset before the SQL is looked at, so a query that is refused does not
    // go on showing the rows of an earlier Open.
    result_ = Result{};
    row_ = 0;
    error_.clear();
    auto statements = sqltext::SplitStatements(sql);
    if (statements.size() != 1) {
        error_ = statements.empty() ? "SQL语句为空" : "查询只能包含一条SQL语句";
        return false;
    }
    if (con_->Query(statements[0], params, result_, error_)) return true;
    result_ = Result{};
    // The watch hears of statements that failed in the connection; an empty text or several
    // statements are refused above without a report.
    detail::ReportStatementFailure("MYSQL", sql, error_);
    return false;
}

bool MySQLCommand::Execute(std::string_view sql, const std::vector<sqldb::Value>& params) {
    error_.clear();
    rows_ = 0;
    auto statements = sqltext::SplitStatements(sql);
    if (statements.empty()) {
        error_ = "SQL语句为空";
        return false;
    }
    // The values belong to one statement's placeholders, and with several statements it would be
    // unclear which one takes them.
    if (!params.empty() && statements.size() > 1) {
        error_ = "带参数的命令只能包含一条SQL语句";
        return false;
    }
    if (con_->Execute(statements, params, rows_, error_)) return true;
    detail::ReportStatementFailure("MYSQL", sql, error_);
    return false;
}

}  // namespace

// Case and surrounding spaces do not matter: " mysql " is a server kind, "SQLITE3" is not.
bool IsServerDBKind(const std::string& kind) {
    const std::string k = winsys::AsciiUpper(winsys::Trim(kind));
    return k == "MYSQL" || k == "MSSQLSERVER" || k == "ORACLE";
}

bool IsLocalMySQLHost(const std::string& host) {
    const std::string h = winsys::AsciiLower(winsys::Trim(host));
    return h.empty() || h[0] == '/' || h == "localhost" || h == "127.0.0.1" || h == "::1";
}

bool InitMySQLCon(const std::string& name, const MySQLConParams& params, std::string& error) {
    error.clear();
    if (winsys::Trim(name).empty()) {
        error = "数据库连接名称为空";
        return false;
    }
    if (winsys::Trim(params.database).empty()) {
        error = "数据库连接[" + name + "]没有指定数据库名称";
        return false;
    }
    // Connects before registering, so when the server cannot be reached an earlier connection of
    // the same name stays in place.
    Handle h = Connect(params, error);
    if (!h) return false;
    detail::RegisterConnection(name, std::make_shared<MySQLConnection>(name, params, std::move(h)));
    return true;
}

bool InitMySQLConLike(const std::string& name, const std::string& like, std::string& error) {
    // The cast gives nullptr both when no connection was found and when the name belongs to
    // another backend. The text for the second case is filled in if the lookup left no reason.
    auto con = std::dynamic_pointer_cast<MySQLConnection>(GetDBConnection(like, error));
    if (!con) {
        if (error.empty()) error = "数据库连接[" + like + "]不是服务器连接";
        return false;
    }
    return InitMySQLCon(name, con->Params(), error);
}

// Tries the settings without registering anything; the handle closes when the function returns.
// message carries the server's version on success and the reason on failure.
bool TestMySQLConnection(const MySQLConParams& params, std::string& message) {
    message.clear();
    if (winsys::Trim(params.database).empty()) {
        message = "请填写数据库名称";
        return false;
    }
    Handle h = Connect(params, message);
    if (!h) return false;
    Result r;
    unsigned code = 0;
    // Goes straight to RunPrepared, without the retry in MySQLConnection. VERSION() is a text
    // column, so its value can be read as std::string below.
    if (!RunPrepared(h.get(), "SELECT VERSION()", {}, true, r, message, code) || r.rows.empty()) {
        if (message.empty()) message = "数据库服务器没有回答";
        return false;
    }
    message = "连接成功，服务器版本：" + std::get<std::string>(r.rows[0][0]);
    return true;
}

}  // namespace basalt
