// Upcrane's database layer over SQLCipher.
#include "tools/upgrade/sqlite_layer.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/sqldb/installation_key.h"

namespace upcrane {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

[[noreturn]] void NotNumeric() { throw ESQLiteException("Not an Integer or numeric field"); }

bool TextAsInt32(const std::string& text, int64_t& out) {
    int32_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return false;
    out = v;
    return true;
}

bool TextAsDouble(const std::string& text, double& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

void BindValues(sqlite3_stmt* stmt, const std::vector<sqldb::Value>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        int pos = static_cast<int>(i) + 1;
        const auto& v = values[i];
        if (std::holds_alternative<int64_t>(v)) sqlite3_bind_int64(stmt, pos, std::get<int64_t>(v));
        else if (std::holds_alternative<double>(v)) sqlite3_bind_double(stmt, pos, std::get<double>(v));
        else if (std::holds_alternative<std::string>(v)) {
            const auto& s = std::get<std::string>(v);
            sqlite3_bind_text(stmt, pos, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        } else sqlite3_bind_null(stmt, pos);
    }
}

}  // namespace

int ColumnKindOfDeclaredType(const std::string& declared) {
    std::string t = Lower(declared);
    if (Has(t, "int") || Has(t, "bool")) return 1;
    if (Has(t, "numeric") || Has(t, "float") || Has(t, "double")) return 2;
    if (Has(t, "money") || Has(t, "currency") || Has(t, "real")) return 2;
    if (Has(t, "date") || Has(t, "time")) return 3;
    if (Has(t, "blob")) return 4;
    return 3;
}

std::string SQLiteErrorCodeText(int code) {
    static const char* const kTexts[] = {
        "Successful result",
        "SQL error or missing database",
        "An internal logic error in SQLite",
        "Access permission denied",
        "Callback routine requested an abort",
        "The database file is locked",
        "A table in the database is locked",
        "A malloc() failed",
        "Attempt to write a readonly database",
        "Operation terminated by sqlite3_interrupt()",
        "Some kind of disk I/O error occurred",
        "The database disk image is malformed",
        "(Internal Only) Table or record not found",
        "Insertion failed because database is full",
        "Unable to open the database file",
        "Database lock protocol error",
        "Database is empty",
        "The database schema changed",
        "Too much data for one row of a table",
        "Abort due to contraint violation",
        "Data type mismatch",
        "Library used incorrectly",
        "Uses OS features not supported on host",
        "Authorization denied",
        "Auxiliary database format error",
        "2nd parameter to sqlite3_bind out of range",
        "File opened that is not a database file",
    };
    if (code >= 0 && code <= 26) return kTexts[code];
    if (code == 100) return "sqlite3_step() has another row ready";
    if (code == 101) return "sqlite3_step() has finished executing";
    return "Unknown SQLite Error Code \"" + std::to_string(code) + "\"";
}

// ---- TSQLiteTable ----

std::string TSQLiteTable::ColumnName(int column) const {
    if (column < 0 || column >= ColumnCount()) throw ESQLiteException("Field not found in dataset: " + std::to_string(column));
    return names_[static_cast<size_t>(column)];
}

int TSQLiteTable::ColumnOfName(const std::string& name) const {
    if (names_.empty()) throw ESQLiteException("Field " + name + " Not found. Empty dataset");
    std::string up = Upper(name);
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == up) return static_cast<int>(i);
    throw ESQLiteException("Field not found in dataset: " + name);
}

int TSQLiteTable::ColumnKind(int column) const {
    if (column < 0 || column >= ColumnCount()) throw ESQLiteException("Field not found in dataset: " + std::to_string(column));
    return kinds_[static_cast<size_t>(column)];
}

const TSQLiteTable::Cell& TSQLiteTable::At(int column) const {
    if (AtEnd()) throw ESQLiteException("Table is at End of File");
    if (column < 0 || column >= ColumnCount()) throw ESQLiteException("Field not found in dataset: " + std::to_string(column));
    return cells_[static_cast<size_t>(row_) * names_.size() + static_cast<size_t>(column)];
}

bool TSQLiteTable::CellIsNull(int column) const { return std::holds_alternative<std::monostate>(At(column)); }

std::string TSQLiteTable::CellAsText(int column) const {
    const Cell& c = At(column);
    switch (ColumnKind(column)) {
        case 1: return std::to_string(CellAsInteger(column));
        case 2: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.15g", CellAsDouble(column));
            return buf;
        }
        case 3: return std::holds_alternative<std::string>(c) ? std::get<std::string>(c) : std::string();
        case 4: return CellAsStreamText(column);
        default: return {};
    }
}

std::string TSQLiteTable::CellAsTextOrEmpty(int column) const {
    return CellIsNull(column) ? std::string() : CellAsText(column);
}

int64_t TSQLiteTable::CellAsInteger(int column) const {
    const Cell& c = At(column);
    if (std::holds_alternative<std::monostate>(c)) return 0;
    switch (ColumnKind(column)) {
        case 1:
            if (auto* i = std::get_if<int64_t>(&c)) return *i;
            if (auto* d = std::get_if<double>(&c)) return static_cast<int64_t>(std::trunc(*d));
            break;
        case 2:
            if (auto* d = std::get_if<double>(&c)) return static_cast<int64_t>(std::trunc(*d));
            if (auto* i = std::get_if<int64_t>(&c)) return *i;
            break;
        case 3: {
            int64_t v = 0;
            if (auto* s = std::get_if<std::string>(&c); s && TextAsInt32(*s, v)) return v;
            break;
        }
        default: break;
    }
    NotNumeric();
}

double TSQLiteTable::CellAsDouble(int column) const {
    const Cell& c = At(column);
    if (std::holds_alternative<std::monostate>(c)) return 0;
    switch (ColumnKind(column)) {
        case 1:
        case 2:
            if (auto* i = std::get_if<int64_t>(&c)) return static_cast<double>(*i);
            if (auto* d = std::get_if<double>(&c)) return *d;
            break;
        case 3: {
            double v = 0;
            if (auto* s = std::get_if<std::string>(&c); s && TextAsDouble(*s, v)) return v;
            break;
        }
        default: break;
    }
    NotNumeric();
}

std::optional<std::string> TSQLiteTable::CellAsStream(int column) const {
    const Cell& c = At(column);
    if (std::holds_alternative<std::monostate>(c)) return std::nullopt;
    if (ColumnKind(column) != 4) throw ESQLiteException("Not a Blob field");
    const auto* s = std::get_if<std::string>(&c);
    if (!s || s->empty()) return std::nullopt;
    return *s;
}

std::string TSQLiteTable::CellAsStreamText(int column) const {
    auto s = CellAsStream(column);
    return s ? *s : std::string();
}

bool TSQLiteTable::MoveNext() {
    if (AtEnd()) return false;
    ++row_;
    return true;
}
bool TSQLiteTable::MovePrevious() {
    if (AtStart()) return false;
    --row_;
    return true;
}
bool TSQLiteTable::MoveToFirst() {
    if (rows_ < 1) return false;
    row_ = 0;
    return true;
}
bool TSQLiteTable::MoveToLast() {
    if (rows_ < 1) return false;
    row_ = rows_ - 1;
    return true;
}
bool TSQLiteTable::MoveToRow(int row) {
    if (row < 0 || row >= rows_) return false;
    row_ = row;
    return true;
}

// ---- TSQLiteDatabase ----

TSQLiteDatabase::~TSQLiteDatabase() {
    try {
        CloseDatabase();
    } catch (...) {
    }
}

void TSQLiteDatabase::SetDatabaseFile(const std::string& file) {
    if (file != file_ && db_) CloseDatabase();
    file_ = file;
}

void TSQLiteDatabase::OpenDatabase() {
    if (db_) return;
    try {
        if (!keySetting_.empty()) {
            db_ = sqldb::OpenWithKeySetting(keySetting_, file_, key_, false);
        } else if (!connection_.empty()) {
            std::string key;
            if (!sqldb::FindConnectionKey(connection_, file_, key_, key))
                throw sqldb::Error(SQLITE_NOTADB, "the database opens with none of its keys");
            db_ = std::make_unique<sqldb::Database>(file_, key, false);
        } else {
            db_ = std::make_unique<sqldb::Database>(file_, key_, false);
        }
        if (!db_) throw sqldb::Error(SQLITE_CANTOPEN, "unknown error");
        for (const char* pragma : {"PRAGMA synchronous=NORMAL", "PRAGMA temp_store=MEMORY", "PRAGMA cache_size=8192"})
            db_->ExecScript(pragma);
    } catch (const sqldb::Error& e) {
        db_.reset();
        throw ESQLiteException("Failed to open database \"" + file_ + "\" : " + e.what());
    }
}

void TSQLiteDatabase::CloseDatabase() {
    if (!db_) return;
    if (inTransaction_) {
        inTransaction_ = false;
        sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    db_.reset();
}

void TSQLiteDatabase::Raise(const std::string& message, const std::string& sql) const {
    int code = db_ ? sqlite3_errcode(db_->handle()) : 0;
    if (code == 0) throw ESQLiteException(message);
    std::string m = sqlite3_errmsg(db_->handle());
    throw ESQLiteException((message.empty() ? m : message) + ".\rError [" + std::to_string(code) + "]: " +
                           SQLiteErrorCodeText(code) + ".\r\"" + sql + "\": " + m);
}

void TSQLiteDatabase::RunStatement(const std::string& sql, const std::vector<sqldb::Value>& values) {
    if (!db_) throw ESQLiteException("Database is not open");
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_->handle(), sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK ||
        !stmt) {
        sqlite3_finalize(stmt);
        Raise("Error executing SQL", sql);
    }
    BindValues(stmt, values);
    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    // The connection keeps the step's error after the statement is gone.
    if (rc != SQLITE_DONE) Raise("", sql);
}

ISQLiteResult TSQLiteDatabase::RunQuery(const std::string& sql, const std::vector<sqldb::Value>& values) {
    if (!db_) throw ESQLiteException("Database is not open");
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_->handle(), sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        Raise("Error executing SQL", sql);
    }
    if (!stmt) Raise("Could not prepare SQL statement", sql);
    struct Finalizer {
        sqlite3_stmt* s;
        ~Finalizer() { sqlite3_finalize(s); }
    } fin{stmt};
    BindValues(stmt, values);
    auto table = std::make_shared<TSQLiteTable>();
    int rc = sqlite3_step(stmt);
    int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        table->names_.push_back(Upper(name ? name : ""));
        const char* declared = sqlite3_column_decltype(stmt, i);
        table->kinds_.push_back(declared ? ColumnKindOfDeclaredType(declared) : sqlite3_column_type(stmt, i));
    }
    while (rc != SQLITE_DONE) {
        if (rc == SQLITE_BUSY) throw ESQLiteException("Could not prepare SQL statement.\r\"" + sql + "\": SQLite is Busy");
        if (rc != SQLITE_ROW) {
            sqlite3_reset(stmt);
            Raise("Could not retrieve data", sql);
        }
        ++table->rows_;
        for (int i = 0; i < columns; ++i) {
            if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
                table->cells_.emplace_back(std::monostate{});
                continue;
            }
            switch (table->kinds_[static_cast<size_t>(i)]) {
                case 1: table->cells_.emplace_back(static_cast<int64_t>(sqlite3_column_int64(stmt, i))); break;
                case 2: table->cells_.emplace_back(sqlite3_column_double(stmt, i)); break;
                case 4: {
                    const void* p = sqlite3_column_blob(stmt, i);
                    int n = sqlite3_column_bytes(stmt, i);
                    table->cells_.emplace_back(std::string(static_cast<const char*>(p), p ? static_cast<size_t>(n) : 0));
                    break;
                }
                default: {
                    const unsigned char* p = sqlite3_column_text(stmt, i);
                    int n = sqlite3_column_bytes(stmt, i);
                    table->cells_.emplace_back(std::string(reinterpret_cast<const char*>(p), p ? static_cast<size_t>(n) : 0));
                }
            }
        }
        rc = sqlite3_step(stmt);
    }
    table->row_ = 0;
    return table;
}

void TSQLiteDatabase::OpenTransaction(int kind) {
    if (inTransaction_) throw ESQLiteException("Transaction already open");
    const char* begin = kind == 1   ? "BEGIN DEFERRED TRANSACTION"
                        : kind == 2 ? "BEGIN IMMEDIATE TRANSACTION"
                        : kind == 3 ? "BEGIN EXCLUSIVE TRANSACTION"
                                    : "BEGIN TRANSACTION";
    RunStatement(begin);
    inTransaction_ = true;
}

void TSQLiteDatabase::CommitWork() {
    RunStatement("COMMIT");
    inTransaction_ = false;
}

void TSQLiteDatabase::RollbackWork() {
    inTransaction_ = false;
    RunStatement("ROLLBACK");
}

}  // namespace upcrane
