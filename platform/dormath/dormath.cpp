// Dormath's connections, queries and commands over sqldb: a query reads its
// rows into memory when it opens, so that it can count, rewind and be walked
// after the statement has finished. The rows are packed into blocks and
// fields are views of them.
#include "platform/dormath/dormath.h"
#include "platform/dormath/dormath_cells.h"

#include <sqlcipher/sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "platform/sqldb/installation_key.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace dormath {

Param MoneyParam(winsys::Currency c) { return Param(c.ToString(4)); }

namespace {

std::atomic<int64_t> g_opens{0};

template <class I>
class Counted : public I {
public:
    int AddRef() override { return ++refs_; }
    int Release() override {
        int n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    // True while only one reference is held.
    bool Unshared() const { return refs_.load(std::memory_order_acquire) == 1; }

private:
    std::atomic<int> refs_{0};
};

template <class T, class... A>
Ref<T> Make(A&&... a) {
    return Ref<T>(new T(std::forward<A>(a)...));
}

std::string DoubleText(double d) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::optional<std::chrono::sys_seconds> ParseDateTime(std::string_view s) {
    std::string t = winsys::Trim(s);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    int n = 0;
    if (t.size() == 8 && t.find_first_not_of("0123456789") == std::string::npos) {
        y = std::stoi(t.substr(0, 4));
        mo = std::stoi(t.substr(4, 2));
        d = std::stoi(t.substr(6, 2));
    } else {
        for (char& c : t)
            if (c == '/' || c == '.') c = '-';
        int got = std::sscanf(t.c_str(), "%d-%d-%d%n %d:%d:%d", &y, &mo, &d, &n, &h, &mi, &se);
        if (got != 3 && got != 6) return std::nullopt;
        if (got == 3 && static_cast<size_t>(n) != t.size()) return std::nullopt;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59)
        return std::nullopt;
    int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    return std::chrono::sys_seconds(std::chrono::seconds(days * 86400 + h * 3600 + mi * 60 + se));
}

// One cell of a result as read: its type, its number or its text (a view
// into the result's buffer).
struct CellSlot {
    int type = SQLITE_NULL;  // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT or SQLITE_TEXT
    int64_t i = 0;
    double d = 0;
    std::string_view text;
};

// A cell's amount (see IDBValue::AsCurrency).
winsys::Currency CellCurrency(const CellSlot& cell) {
    if (cell.type == SQLITE_INTEGER) return winsys::Currency::FromInt(cell.i);
    if (cell.type == SQLITE_FLOAT) return winsys::Currency::FromDouble(cell.d);
    if (cell.type == SQLITE_TEXT) {
        std::string t = winsys::Trim(cell.text);
        if (t.empty()) return {};
        auto c = winsys::Currency::Parse(t);
        if (!c) throw Error("'" + std::string(cell.text) + "' is not a valid amount");
        return *c;
    }
    return {};
}

// A result's block, from the general heap.
struct BlockFree {
    void operator()(char* p) const noexcept { std::free(p); }
};
using Block = std::unique_ptr<char, BlockFree>;

// The rows of a result, packed one after another into blocks: per cell a
// type byte, then 8 bytes of a number or a 4-byte length and the text.
// Mostly empty rows of wide tables stay small this way. A block never moves
// once written, so a large result grows without copying what it holds; the
// blocks double from 4 KiB up to 2 MiB, so a small result stays small.
struct ResultSet {
    static constexpr size_t kFirstBlock = size_t(4) << 10;
    static constexpr size_t kLargestBlock = size_t(2) << 20;
    // A block of that many bytes. The largest blocks lie on a 2 MiB boundary
    // and the system is asked to back them with huge pages where it can: a
    // large load's result is tens of megabytes written once, and a fresh
    // 4 KiB page costs tens of microseconds on some machines, where a huge
    // page costs about as much as a few of them.
    static Block NewBlock(size_t size) {
        void* p = nullptr;
        if (size == kLargestBlock && (p = std::aligned_alloc(kLargestBlock, kLargestBlock)))
            madvise(p, kLargestBlock, MADV_HUGEPAGE);   // only advice
        if (!p) p = std::malloc(size);
        if (!p) throw std::bad_alloc();
        return Block(static_cast<char*>(p));
    }
    std::vector<std::string> names;
    std::vector<Block> blocks;
    char* tail = nullptr;  // where the next row goes in the last block
    size_t room = 0;       // bytes left there
    size_t nextBlock = kFirstBlock;
    std::vector<const char*> rowAt;  // where each row starts
    size_t Rows() const { return rowAt.size(); }
    int IndexOf(std::string_view name) const {
        for (size_t i = 0; i < names.size(); ++i)
            if (winsys::SameText(names[i], name)) return static_cast<int>(i);
        return -1;
    }
    // Room for a row of n bytes; a row larger than a block gets one of its own.
    char* Reserve(size_t n) {
        if (n > room) {
            size_t size = std::max(n, nextBlock);
            nextBlock = std::min(nextBlock * 2, kLargestBlock);
            blocks.push_back(NewBlock(size));
            tail = blocks.back().get();
            room = size;
        }
        char* p = tail;
        tail += n;
        room -= n;
        return p;
    }
    // Where each cell of the row starts.
    void CellOffsets(size_t row, std::vector<const char*>& at) const {
        at.resize(names.size());
        const char* p = rowAt[row];
        for (size_t c = 0; c < names.size(); ++c) {
            at[c] = p;
            switch (static_cast<unsigned char>(*p)) {
            case SQLITE_INTEGER: case SQLITE_FLOAT: p += 9; break;
            case SQLITE_TEXT: {
                uint32_t n = 0;
                std::memcpy(&n, p + 1, sizeof n);
                p += 5 + n;
                break;
            }
            default: p += 1; break;
            }
        }
    }
    static CellSlot Cell(const char* at) {
        CellSlot c;
        c.type = static_cast<unsigned char>(*at);
        if (c.type == SQLITE_INTEGER) {
            std::memcpy(&c.i, at + 1, sizeof c.i);
        } else if (c.type == SQLITE_FLOAT) {
            std::memcpy(&c.d, at + 1, sizeof c.d);
        } else if (c.type == SQLITE_TEXT) {
            uint32_t n = 0;
            std::memcpy(&n, at + 1, sizeof n);
            c.text = std::string_view(at + 5, n);
        }
        return c;
    }
};

// A field's value: a view of one cell that keeps its result alive, so it
// stays readable after the query moves on or closes.
class Value final : public Counted<IDBValue> {
public:
    Value(std::shared_ptr<const ResultSet> rs, const CellSlot& cell) : rs_(std::move(rs)), cell_(cell) {}
    // Points a value nobody else holds at another cell of the same result.
    void Repoint(const CellSlot& cell) { cell_ = cell; }
    bool IsNull() override { return cell_.type == SQLITE_NULL; }
    int64_t AsInteger() override {
        if (cell_.type == SQLITE_INTEGER) return cell_.i;
        if (cell_.type == SQLITE_FLOAT) return static_cast<int64_t>(cell_.d < 0 ? cell_.d - 0.5 : cell_.d + 0.5);
        if (cell_.type == SQLITE_TEXT) {
            int64_t out = 0;
            std::string t = winsys::Trim(Text());
            if (t.empty()) return 0;
            if (!winsys::TryStrToInt64(t, out))
                throw Error("'" + std::string(Text()) + "' is not a valid integer value");
            return out;
        }
        return 0;
    }
    winsys::Currency AsCurrency() override { return CellCurrency(cell_); }
    double AsFloat() override {
        if (cell_.type == SQLITE_INTEGER) return static_cast<double>(cell_.i);
        if (cell_.type == SQLITE_FLOAT) return cell_.d;
        if (cell_.type == SQLITE_TEXT) {
            double out = 0;
            std::string t = winsys::Trim(Text());
            if (t.empty()) return 0;
            if (!winsys::TryStrToFloat(t, out))
                throw Error("'" + std::string(Text()) + "' is not a valid floating point value");
            return out;
        }
        return 0;
    }
    std::chrono::sys_seconds AsDateTime() override {
        if (IsNull()) return {};
        std::string s = AsString();
        if (winsys::Trim(s).empty()) return {};
        auto t = ParseDateTime(s);
        if (!t) throw Error("'" + s + "' is not a valid date and time");
        return *t;
    }
    std::string AsString() override {
        if (cell_.type == SQLITE_INTEGER) return std::to_string(cell_.i);
        if (cell_.type == SQLITE_FLOAT) return DoubleText(cell_.d);
        if (cell_.type == SQLITE_TEXT) return std::string(Text());
        return {};
    }
    bool AsBoolean() override {
        if (cell_.type == SQLITE_TEXT) {
            std::string t = winsys::Trim(Text());
            if (winsys::SameText(t, "true")) return true;
            if (winsys::SameText(t, "false") || t.empty()) return false;
        }
        return AsInteger() != 0;
    }

private:
    std::string_view Text() const { return cell_.text; }
    std::shared_ptr<const ResultSet> rs_;  // owns the text viewed
    CellSlot cell_;
};

class FieldDefs final : public Counted<IDBFieldDefs> {
public:
    explicit FieldDefs(std::shared_ptr<const ResultSet> rs) : rs_(std::move(rs)) {}
    int Count() override { return rs_ ? static_cast<int>(rs_->names.size()) : 0; }
    std::string Name(int i) override {
        if (!rs_ || i < 0 || i >= Count()) throw Error("List index out of bounds (" + std::to_string(i) + ")");
        return rs_->names[static_cast<size_t>(i)];
    }
    int IndexOf(std::string_view name) override { return rs_ ? rs_->IndexOf(name) : -1; }

private:
    std::shared_ptr<const ResultSet> rs_;
};

// The fields of one row. The values it hands out are kept: one that nobody
// else holds any more is pointed at the next cell asked for in its column,
// so that walking many rows makes no value objects after the first row.
class Fields final : public Counted<IDBFields> {
public:
    Fields(std::shared_ptr<const ResultSet> rs, int row) : rs_(std::move(rs)), row_(row) {}
    // Moves to another row of the same result (only while nobody else holds
    // this object).
    void SetRow(int row) {
        row_ = row;
        at_.clear();
    }
    int Count() override { return rs_ ? static_cast<int>(rs_->names.size()) : 0; }
    Ref<IDBValue> GetField(int i) override {
        if (!rs_ || i < 0 || i >= Count()) throw Error("Field index out of range (" + std::to_string(i) + ")");
        return Cell(i);
    }
    Ref<IDBValue> FieldByName(std::string_view name) override {
        auto v = FindField(name);
        if (!v) throw Error("Field '" + std::string(name) + "' not found");
        return v;
    }
    Ref<IDBValue> FindField(std::string_view name) override {
        if (!rs_) return nullptr;
        int i = rs_->IndexOf(name);
        if (i < 0) return nullptr;
        return Cell(i);
    }
    // See FieldText and FieldIsNull (dormath_cells.h).
    std::string_view TextAt(int i, std::string& scratch) {
        const CellSlot cell = Slot(i);
        if (cell.type == SQLITE_TEXT) return cell.text;
        if (cell.type == SQLITE_INTEGER) scratch = std::to_string(cell.i);
        else if (cell.type == SQLITE_FLOAT) scratch = DoubleText(cell.d);
        else return {};
        return scratch;
    }
    bool NullAt(int i) { return Slot(i).type == SQLITE_NULL; }
    // All cells of the row, decoded in one walk (see RowCells); only the
    // first `limit` of them when it is smaller.
    void ReadRow(std::vector<RowCells::Cell>& out, size_t limit = SIZE_MAX) const {
        const size_t cols = std::min(rs_ ? rs_->names.size() : 0, limit);
        out.assign(cols, RowCells::Cell{});
        if (row_ < 0 || static_cast<size_t>(row_) >= (rs_ ? rs_->Rows() : 0)) return;
        const char* p = rs_->rowAt[static_cast<size_t>(row_)];
        for (size_t c = 0; c < cols; ++c) {
            RowCells::Cell& cell = out[c];
            switch (static_cast<unsigned char>(*p)) {
            case SQLITE_INTEGER:
                cell.type = RowCells::kInteger;
                std::memcpy(&cell.i, p + 1, sizeof cell.i);
                p += 9;
                break;
            case SQLITE_FLOAT:
                cell.type = RowCells::kFloat;
                std::memcpy(&cell.d, p + 1, sizeof cell.d);
                p += 9;
                break;
            case SQLITE_TEXT: {
                uint32_t n = 0;
                std::memcpy(&n, p + 1, sizeof n);
                cell.type = RowCells::kText;
                cell.text = std::string_view(p + 5, n);
                p += 5 + n;
                break;
            }
            default:
                p += 1;
                break;
            }
        }
    }
    bool IntegerAt(int i, int64_t& out) {
        const CellSlot cell = Slot(i);
        if (cell.type != SQLITE_INTEGER) return false;
        out = cell.i;
        return true;
    }

private:
    // The cell of the current row; past the last row (or on an empty
    // result) every field reads NULL.
    CellSlot Slot(int i) {
        if (!rs_ || i < 0 || i >= Count()) throw Error("Field index out of range (" + std::to_string(i) + ")");
        CellSlot cell;
        if (row_ >= 0 && static_cast<size_t>(row_) < rs_->Rows()) {
            if (at_.empty()) rs_->CellOffsets(static_cast<size_t>(row_), at_);
            cell = ResultSet::Cell(at_[static_cast<size_t>(i)]);
        }
        return cell;
    }
    Ref<IDBValue> Cell(int i) {
        const CellSlot cell = Slot(i);
        if (values_.empty()) values_.resize(rs_->names.size());
        Ref<Value>& kept = values_[static_cast<size_t>(i)];
        if (kept && kept->Unshared())
            kept->Repoint(cell);
        else
            kept = Ref<Value>(new Value(rs_, cell));
        return Ref<IDBValue>(kept.get());
    }
    std::shared_ptr<const ResultSet> rs_;
    int row_;
    std::vector<Ref<Value>> values_;  // by column
    std::vector<const char*> at_;     // where the row's cells start, once asked for
};

// The file behind a connection; opened on demand, shared by its queries.
class Mechanism;

// Texts are bound where they lie, not copied: the parameters outlive the
// statement's run, and a statement's bindings are cleared when the run
// gives it back (StatementCache::Release) or it is finalized.
int BindValue(sqlite3_stmt* st, int pos, const sqldb::Value& v) {
    if (std::holds_alternative<sqldb::Null>(v)) return sqlite3_bind_null(st, pos);
    if (auto* i = std::get_if<int64_t>(&v)) return sqlite3_bind_int64(st, pos, *i);
    if (auto* d = std::get_if<double>(&v)) return sqlite3_bind_double(st, pos, *d);
    const auto& s = std::get<std::string>(v);
    return sqlite3_bind_text(st, pos, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

// One cell of the current row as sqlite gives it, before it is packed.
struct RowCell {
    int type;
    int64_t i;
    double d;
    const unsigned char* text;
    uint32_t bytes;
};

// Appends the current row's cells to the result (blobs read as text); cells
// is scratch space kept between rows.
void AppendRow(sqlite3_stmt* st, int cols, ResultSet& rs, std::vector<RowCell>& cells) {
    cells.resize(static_cast<size_t>(cols));
    size_t size = 0;
    // The connection's lock is held for the whole row, and each cell is read
    // through one sqlite3_column_value call and the value calls, which take
    // no lock (the lock held makes them safe). sqlite3_column_value itself
    // still takes the (recursive) lock once per cell, as every
    // sqlite3_column_* call does: about a sixth of a large load's SQLite
    // time, the price of a connection shared between threads. The texts
    // read stay valid until the next step.
    sqlite3_mutex* lock = sqlite3_db_mutex(sqlite3_db_handle(st));
    sqlite3_mutex_enter(lock);
    for (int i = 0; i < cols; ++i) {
        RowCell& c = cells[static_cast<size_t>(i)];
        sqlite3_value* v = sqlite3_column_value(st, i);
        c.type = sqlite3_value_type(v);
        if (c.type == SQLITE_NULL) {
            size += 1;
        } else if (c.type == SQLITE_INTEGER) {
            c.i = sqlite3_value_int64(v);
            size += 9;
        } else if (c.type == SQLITE_FLOAT) {
            c.d = sqlite3_value_double(v);
            size += 9;
        } else {
            c.type = SQLITE_TEXT;
            c.text = sqlite3_value_text(v);
            c.bytes = static_cast<uint32_t>(sqlite3_value_bytes(v));
            size += 5 + c.bytes;
        }
    }
    sqlite3_mutex_leave(lock);
    char* out = rs.Reserve(size);
    rs.rowAt.push_back(out);
    for (const RowCell& c : cells) {
        *out++ = static_cast<char>(c.type);
        if (c.type == SQLITE_INTEGER) {
            std::memcpy(out, &c.i, sizeof c.i);
            out += sizeof c.i;
        } else if (c.type == SQLITE_FLOAT) {
            std::memcpy(out, &c.d, sizeof c.d);
            out += sizeof c.d;
        } else if (c.type == SQLITE_TEXT) {
            std::memcpy(out, &c.bytes, sizeof c.bytes);
            out += sizeof c.bytes;
            if (c.text && c.bytes > 0) std::memcpy(out, c.text, c.bytes);
            out += c.bytes;
        }
    }
}

// True when nothing but blanks, ";" and comments follows.
bool OnlyTrivia(const char* p) {
    while (*p) {
        if (*p == ';' || static_cast<unsigned char>(*p) <= ' ') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* e = std::strstr(p + 2, "*/");
            if (!e) return true;
            p = e + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Prepared statements of one connection, kept for the next run of the same
// text (preparing is the larger part of a short statement's cost). Keyed by
// the text from the statement on, so a statement of a longer text is found
// together with where the next one starts. A statement is marked in use
// while it runs: a second user of the same text at that time (another
// query, or another thread while a long result lets it in) prepares its
// own, so none is reset under another. It comes back reset; every run binds
// all its placeholders again before its first step (a count that does not
// match is refused before it), so no value of a former run is ever read,
// and its bindings are not cleared one by one. Beyond the capacity the least
// recently used one that is not in use is finalized. Every call is made
// with the connection's lock held (ConnectionLock): that lock, which each
// run takes anyway, is the cache's lock too.
class StatementCache {
    struct Node {
        std::string sql;
        sqlite3_stmt* stmt = nullptr;
        size_t length = 0;  // bytes of the text the statement covers
        bool inUse = false;
        bool dropped = false;  // cleared while in use: finalized when it comes back
    };
    using Iter = std::list<Node>::iterator;

public:
    static constexpr size_t kCapacity = 64;

    // One statement for one run: a kept one, or one of its own.
    class Lease {
    public:
        Lease(Lease&& o) noexcept
            : cache_(o.cache_), node_(o.node_), cached_(std::exchange(o.cached_, false)),
              own_(std::exchange(o.own_, nullptr)), length_(o.length_) {}
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (cached_) cache_->Release(node_);
            else if (own_) sqlite3_finalize(own_);
        }
        sqlite3_stmt* stmt() const { return cached_ ? node_->stmt : own_; }
        size_t length() const { return cached_ ? node_->length : length_; }

    private:
        friend class StatementCache;
        Lease(StatementCache* cache, Iter node) : cache_(cache), node_(node), cached_(true) {}
        Lease(sqlite3_stmt* own, size_t length) : own_(own), length_(length) {}

        StatementCache* cache_ = nullptr;
        Iter node_{};
        bool cached_ = false;
        sqlite3_stmt* own_ = nullptr;
        size_t length_ = 0;
    };

    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { Clear(); }

    // The statement at the start of the text; no statement when the text
    // holds only blanks or comments. Raises Error when it does not prepare.
    Lease Take(sqlite3* db, std::string_view text) {
        // A loop runs one text over and over: the most recent one is
        // compared before the text is hashed.
        if (!lru_.empty() && !lru_.front().inUse && lru_.front().sql == text && !lru_.front().dropped) {
            lru_.front().inUse = true;
            return Lease(this, lru_.begin());
        }
        auto it = index_.find(text);
        if (it != index_.end() && !it->second->inUse) {
            it->second->inUse = true;
            lru_.splice(lru_.begin(), lru_, it->second);
            return Lease(this, it->second);
        }
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, text.data(), static_cast<int>(text.size()), &st, &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            throw Error(sqlite3_errmsg(db));
        }
        size_t length = tail ? static_cast<size_t>(tail - text.data()) : text.size();
        if (!st) return Lease(nullptr, length);
        if (index_.count(text)) return Lease(st, length);  // in use: this run has its own
        lru_.push_front(Node{std::string(text), st, length, true, false});
        index_.emplace(lru_.front().sql, lru_.begin());
        Trim();
        return Lease(this, lru_.begin());
    }

    // Finalizes the kept statements (before the database closes); one in
    // use goes when its run ends.
    void Clear() {
        index_.clear();
        for (auto it = lru_.begin(); it != lru_.end();) {
            if (it->inUse) {
                it->dropped = true;
                ++it;
            } else {
                sqlite3_finalize(it->stmt);
                it = lru_.erase(it);
            }
        }
    }

private:
    void Release(Iter node) {
        // Reset also after a failed run: the statement stays usable (one
        // whose table changed is prepared again by its next step).
        sqlite3_reset(node->stmt);
        node->inUse = false;
        if (node->dropped) {
            sqlite3_finalize(node->stmt);
            lru_.erase(node);
        }
    }

    // Finalizes the least recently used idle statements beyond the capacity.
    void Trim() {
        for (auto it = lru_.end(); lru_.size() > kCapacity && it != lru_.begin();) {
            --it;
            if (it->inUse) continue;
            index_.erase(it->sql);
            sqlite3_finalize(it->stmt);
            it = lru_.erase(it);
        }
    }

    std::list<Node> lru_;                               // most recently used first
    std::unordered_map<std::string_view, Iter> index_;  // keys point into lru_
};

// Runs the statements of a text in order (the services send short scripts
// such as "DROP TABLE IF EXISTS t; CREATE TABLE t AS ..."). The parameters
// are bound in order across the statements. The rows of the last statement
// that yields columns become the result.
// The connection's lock held over a run of SQLite calls (none without a
// serialized connection); Yield lets other users of the connection in.
class ConnectionLock {
public:
    explicit ConnectionLock(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }
    ~ConnectionLock() { sqlite3_mutex_leave(mutex_); }
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;
    void Yield() {
        sqlite3_mutex_leave(mutex_);
        sqlite3_mutex_enter(mutex_);
    }

private:
    sqlite3_mutex* mutex_;
};

void RunText(sqlite3* db, StatementCache& cache, const std::string& sql, const Params& params, ResultSet* out,
             int* changes) {
    const char* p = sql.c_str();
    const char* end = p + sql.size();
    size_t next = 0;
    int changed = 0;
    while (p < end) {
        // The connection's lock is held from taking the statement to the
        // first step, from each row's reading to the next step, and while
        // the statement goes back: every bind, step and column call takes
        // that (recursive) lock, and taking it again while held costs far
        // less than taking it afresh, dozens of times a row in an insert of
        // many columns; the statement cache keeps to it too. Let go between
        // a result's rows, so that other users of the connection are not
        // kept waiting for a large result. (Declared before the lease, so
        // that it is held while the statement goes back.)
        ConnectionLock held(db);
        StatementCache::Lease lease = cache.Take(db, std::string_view(p, static_cast<size_t>(end - p)));
        p += lease.length();
        sqlite3_stmt* st = lease.stmt();
        if (!st) continue;  // blanks or a comment
        int n = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= n; ++i) {
            if (next >= params.size()) throw Error("too few parameters for the statement");
            if (BindValue(st, i, params[next++]) != SQLITE_OK) throw Error(sqlite3_errmsg(db));
        }
        // A surplus of parameters is refused before the last statement runs.
        if (OnlyTrivia(p) && next != params.size()) throw Error("more parameters than the statement takes");
        int before = sqlite3_total_changes(db);
        int rc = sqlite3_step(st);
        // Read after the first step: a statement prepared before a schema
        // change is prepared again there and may have other columns now.
        int cols = sqlite3_column_count(st);
        ResultSet rs;
        if (out && cols > 0) {
            for (int i = 0; i < cols; ++i) {
                const char* name = sqlite3_column_name(st, i);
                rs.names.push_back(name ? name : "");
            }
        }
        std::vector<RowCell> cells;
        while (rc == SQLITE_ROW) {
            if (out) AppendRow(st, cols, rs, cells);
            held.Yield();
            rc = sqlite3_step(st);
        }
        if (rc != SQLITE_DONE) throw Error(sqlite3_errmsg(db));
        if (cols == 0) changed += sqlite3_total_changes(db) - before;
        else if (out) *out = std::move(rs);
    }
    if (next != params.size()) throw Error("more parameters than the statement takes");
    if (changes) *changes = changed;
}

constexpr int64_t kLeastCache = int64_t(32) << 20;

// The most a connection's page cache may hold, in bytes: an eighth of the
// machine's memory.
int64_t CacheCeiling() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::max(int64_t(pages) * pageSize / 8, kLeastCache)
                                     : std::numeric_limits<int64_t>::max();
}

// The page cache of a connection, in KiB: room for the whole file and a
// quarter more for its growth, at least 32 MiB and at most the ceiling.
// Pages are only held as they are read, so a small file costs no more than
// before.
int64_t CacheKiB(const std::string& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    int64_t want = ec ? kLeastCache : static_cast<int64_t>(size) + static_cast<int64_t>(size) / 4;
    want = std::min(want, CacheCeiling());
    return std::max(want, kLeastCache) >> 10;
}

class Mechanism final : public Counted<IDBMechanism> {
public:
    Mechanism(std::string name, std::string file, std::string key, bool create)
        : name_(std::move(name)), file_(std::move(file)), key_(std::move(key)), create_(create) {}
    ~Mechanism() override { ClearStatements(); }

    std::string GetDBType() override { return "SQLITE"; }
    std::string GetName() override { return name_; }
    Ref<IDBDatabase> GetDatabase() override;
    Ref<IDBQuery> NewQuery(int) override;
    Ref<IDBCommand> NewCommand(int) override;

    bool TableExists(std::string_view table) override {
        return Guard([&](sqldb::Database& db) { return db.TableExists(table); });
    }
    bool FieldExists(std::string_view table, std::string_view column) override {
        return Guard([&](sqldb::Database& db) { return db.ColumnExists(table, column); });
    }
    void BeginTrans() override { Run("BEGIN IMMEDIATE;"); }
    void Commit() override {
        Run("COMMIT;");
        FitCache();
    }
    void Rollback() override {
        if (db_ && db_->InTransaction()) Run("ROLLBACK;");
    }
    bool InTransaction() override { return db_ && db_->InTransaction(); }
    bool ExecScript(std::string_view sql, std::string* error) override {
        try {
            Db().ExecScript(sql);
            return true;
        } catch (const std::exception& e) {
            lastError_ = e.what();
            if (error) *error = lastError_;
            return false;
        }
    }
    std::string GetLastError() override { return lastError_; }

    // Opens the file when it is closed; raises Error.
    sqldb::Database& Db() {
        if (!db_) {
            try {
                // A database that may be made gets its folder too (a fresh
                // installation ships none).
                if (create_) winsys::ForcePrivateDirectories(std::filesystem::path(file_).parent_path().string());
                // key_ is the configured (built-in) key; the installation's
                // own key of the connection takes its place.
                db_ = sqldb::OpenConnectionDatabase(name_, file_, key_, create_);
                g_opens.fetch_add(1, std::memory_order_relaxed);
                cacheKiB_ = 0;
                FitCache();
            } catch (const sqldb::Error& e) {
                lastError_ = e.what();
                throw Error(e.what());
            }
        }
        return *db_;
    }
    void Close() {
        if (db_ && db_->InTransaction()) {
            try { db_->ExecScript("ROLLBACK;"); } catch (...) {}
        }
        ClearStatements();
        db_.reset();
    }
    bool Connected() const { return db_ != nullptr; }
    const std::string& File() const { return file_; }

    // Runs one statement; fills a result set when asked to.
    bool RunStatement(const std::string& sql, const Params& params, ResultSet* out, int* changes,
                      std::string& error) {
        try {
            auto& db = Db();
            RunText(db.handle(), statements_, sql, params, out, changes);
            if (changes && (writes_.fetch_add(1, std::memory_order_relaxed) & (kWritesPerCacheLook - 1)) == 0)
                GrowCacheWhileWriting(db.handle());
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            lastError_ = error;
            return false;
        }
    }

private:
    template <class F>
    bool Guard(F f) {
        try {
            return f(Db());
        } catch (const std::exception& e) {
            lastError_ = e.what();
            return false;
        }
    }
    void Run(const char* sql) {
        try {
            Db().ExecScript(sql);
        } catch (const sqldb::Error& e) {
            lastError_ = e.what();
            throw Error(e.what());
        }
    }

    // Keeps the decrypted pages of the whole file (see CacheKiB), so that
    // loading the same tables again decrypts nothing again; the stored file
    // is unchanged by this. A cache smaller than the tables a load reads
    // holds none of them by the time the next load comes. Set when the file
    // opens, grown after a commit made it larger and while a transaction
    // fills it (GrowCacheWhileWriting); never shrunk.
    void FitCache() {
        if (db_) GrowCache(db_->handle(), CacheKiB(file_));
    }
    void GrowCache(sqlite3* h, int64_t kib) {
        ConnectionLock held(h);
        if (kib <= cacheKiB_) return;
        cacheKiB_ = kib;
        const std::string pragma = "PRAGMA cache_size=-" + std::to_string(kib) + ";";
        sqlite3_exec(h, pragma.c_str(), nullptr, nullptr, nullptr);
    }

    // A transaction that writes more pages than the cache holds (the first
    // save of many persons into a small file) would have SQLite write pages
    // out before the commit and read and decipher them again when the next
    // rows reach them, over and over as the tables grow: the cache grows as
    // it fills instead, doubled once three quarters are in use, up to the
    // ceiling. Looked at every kWritesPerCacheLook writing statements.
    static constexpr uint32_t kWritesPerCacheLook = 256;
    void GrowCacheWhileWriting(sqlite3* h) {
        if (sqlite3_get_autocommit(h)) return;   // no transaction open
        int used = 0, highest = 0;
        if (sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) != SQLITE_OK) return;
        ConnectionLock held(h);
        const int64_t kib = cacheKiB_;
        if (int64_t(used) < kib * 1024 / 4 * 3) return;
        GrowCache(h, std::min(kib * 2, CacheCeiling() >> 10));
    }

    // The kept statements go, under the connection's lock (see StatementCache).
    void ClearStatements() {
        if (!db_) {
            statements_.Clear();
            return;
        }
        ConnectionLock held(db_->handle());
        statements_.Clear();
    }

    std::string name_, file_, key_;
    bool create_;
    std::unique_ptr<sqldb::Database> db_;
    int64_t cacheKiB_ = 0;   // under the connection's lock once open
    std::atomic<uint32_t> writes_{0};
    StatementCache statements_;  // of db_; emptied before it closes
    std::string lastError_;
};

class DatabaseHandle final : public Counted<IDBDatabase> {
public:
    explicit DatabaseHandle(Mechanism* m) : m_(m) {}
    void SetConnected(bool on) override {
        if (on) m_->Db();
        else m_->Close();
    }
    bool GetConnected() override { return m_->Connected(); }
    std::string FileName() override { return m_->File(); }

private:
    Ref<Mechanism> m_;
};

class Query final : public Counted<IDBQuery> {
public:
    explicit Query(Mechanism* m) : m_(m) {}
    std::string GetSQL() override { return sql_; }
    std::string GetLastError() override { return error_; }
    int RecordCount() override { return rs_ ? static_cast<int>(rs_->Rows()) : 0; }
    Ref<IDBFieldDefs> GetFieldDefs() override { return Make<FieldDefs>(rs_); }
    Ref<IDBFields> GetFields() override {
        if (!rs_) throw Error("Dataset not in active state");
        // The fields of the former row are reused (with their values) when
        // the caller has let go of them.
        if (fields_ && fields_->Unshared())
            fields_->SetRow(row_);
        else
            fields_ = Make<Fields>(rs_, row_);
        return Ref<IDBFields>(fields_.get());
    }
    void SetSQL(std::string_view sql) override {
        Close();
        sql_.assign(sql);
        params_.clear();
    }
    void SetParams(Params p) override { params_ = std::move(p); }
    bool Open() override {
        Close();
        auto rs = std::make_shared<ResultSet>();
        if (!m_->RunStatement(sql_, params_, rs.get(), nullptr, error_)) return false;
        error_.clear();
        rs_ = std::move(rs);
        row_ = 0;
        return true;
    }
    bool OpenSQL(std::string_view sql, Params params) override {
        SetSQL(sql);
        params_ = std::move(params);
        return Open();
    }
    // The result as it is now (nullptr when closed), for HeldRows.
    const std::shared_ptr<const ResultSet>& Result() const { return rs_; }
    bool Active() override { return rs_ != nullptr; }
    bool Eof() override { return !rs_ || static_cast<size_t>(row_) >= rs_->Rows(); }
    void First() override { row_ = 0; }
    void Next() override {
        if (rs_ && static_cast<size_t>(row_) < rs_->Rows()) ++row_;
    }
    void Close() override {
        fields_ = nullptr;
        rs_.reset();
        row_ = 0;
    }

private:
    Ref<Mechanism> m_;
    std::string sql_, error_;
    Params params_;
    std::shared_ptr<const ResultSet> rs_;
    Ref<Fields> fields_;  // of rs_, handed out last
    int row_ = 0;
};

class Command final : public Counted<IDBCommand> {
public:
    explicit Command(Mechanism* m) : m_(m) {}
    std::string GetLastError() override { return error_; }
    void SetSQL(std::string_view sql) override {
        // A loop gives the same text row after row: kept, not copied again.
        if (sql_ != sql) sql_.assign(sql);
        params_.clear();
    }
    void SetParams(Params p) override { params_ = std::move(p); }
    Params& EditParams() override { return params_; }
    bool Execute() override {
        rows_ = 0;
        if (!m_->RunStatement(sql_, params_, nullptr, &rows_, error_)) return false;
        error_.clear();
        return true;
    }
    bool ExecSQL(std::string_view sql, Params params) override {
        SetSQL(sql);
        params_ = std::move(params);
        return Execute();
    }
    int RowsAffected() override { return rows_; }

private:
    Ref<Mechanism> m_;
    std::string sql_, error_;
    Params params_;
    int rows_ = 0;
};

Ref<IDBDatabase> Mechanism::GetDatabase() { return Make<DatabaseHandle>(this); }
Ref<IDBQuery> Mechanism::NewQuery(int) { return Make<Query>(this); }
Ref<IDBCommand> Mechanism::NewCommand(int) { return Make<Command>(this); }

}  // namespace

int64_t DatabaseOpenCount() { return g_opens.load(std::memory_order_relaxed); }

// The fields of this library's queries are read in place; any others
// through their values.
std::string_view FieldText(IDBFields* fields, int index, std::string& scratch) {
    if (typeid(*fields) == typeid(Fields)) return static_cast<Fields*>(fields)->TextAt(index, scratch);
    scratch = fields->GetField(index)->AsString();
    return scratch;
}

bool FieldIsNull(IDBFields* fields, int index) {
    if (typeid(*fields) == typeid(Fields)) return static_cast<Fields*>(fields)->NullAt(index);
    return fields->GetField(index)->IsNull();
}

bool FieldInteger(IDBFields* fields, int index, int64_t& out) {
    // Another library's fields tell no cell type: the caller reads the text.
    if (typeid(*fields) != typeid(Fields)) return false;
    return static_cast<Fields*>(fields)->IntegerAt(index, out);
}

void RowCells::Read(IDBFields* fields) {
    if (typeid(*fields) == typeid(Fields)) {
        static_cast<Fields*>(fields)->ReadRow(cells_);
        return;
    }
    const int n = fields->Count();
    cells_.assign(static_cast<size_t>(n), Cell{});
    texts_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto v = fields->GetField(i);
        if (v->IsNull()) continue;
        texts_[static_cast<size_t>(i)] = v->AsString();
        cells_[static_cast<size_t>(i)].type = kText;
        cells_[static_cast<size_t>(i)].text = texts_[static_cast<size_t>(i)];
    }
}

winsys::Currency RowCells::Currency(int index) const {
    const Cell& c = At(index);
    CellSlot cell;
    switch (c.type) {
        case kInteger: cell.type = SQLITE_INTEGER; cell.i = c.i; break;
        case kFloat: cell.type = SQLITE_FLOAT; cell.d = c.d; break;
        case kText: cell.type = SQLITE_TEXT; cell.text = c.text; break;
        case kNull: break;
    }
    return CellCurrency(cell);
}

HeldRows HeldRows::Of(IDBQuery* query) {
    HeldRows held;
    if (!query || typeid(*query) != typeid(Query)) return held;
    const auto& rs = static_cast<Query*>(query)->Result();
    if (!rs) return held;
    held.fields_ = Make<Fields>(rs, 0);
    held.defs_ = Make<dormath::FieldDefs>(rs);
    held.count_ = static_cast<int>(rs->Rows());
    return held;
}

void HeldRows::Read(int row, RowCells& cells, int columns) const {
    if (!fields_) throw Error("No rows held");
    // The hold's own fields object, which nobody else is given, moves.
    auto* fields = static_cast<Fields*>(fields_.get());
    fields->SetRow(row);
    fields->ReadRow(cells.cells_, columns < 0 ? SIZE_MAX : static_cast<size_t>(columns));
}

std::string_view RowCells::NumberText(const Cell& c) {
    switch (c.type) {
    case kInteger: scratch_ = std::to_string(c.i); return scratch_;
    case kFloat: scratch_ = DoubleText(c.d); return scratch_;
    default: return {};
    }
}

void RowCells::OutOfRange(int index) { throw Error("Field index out of range (" + std::to_string(index) + ")"); }

Ref<IDBMechanism> NewMechanism(std::string name, std::string file, std::string key, bool create) {
    return Ref<IDBMechanism>(new Mechanism(std::move(name), std::move(file), std::move(key), create));
}

}  // namespace dormath
