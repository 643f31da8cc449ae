// Every page of the cipher's files carries its own check and is encrypted
// under a key drawn from the key text and the salt the file begins with.
// A new file made with that key and salt in raw form gives a first page the
// damaged file's other pages fit behind; the schema rows are then found by
// reading each page as the root of a table of five columns, the shape of
// the schema table, and the copy's schema is rewritten to the rows found.
#include "portal/shell/upkeep/db_salvage.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/sqldb/sqldb.h"
#include "platform/winsys/text.h"

namespace harrowport {

namespace fs = std::filesystem;

namespace {

constexpr size_t kSaltSize = 16;
constexpr size_t kKeySize = 32;
// Pages read per pass: each is one table of the copy's schema meanwhile.
constexpr int64_t kPagesPerPass = 4000;

struct TSchemaRow {
    std::string type, name, table;
    int64_t root = 0;
    std::optional<std::string> sql;
};

std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

bool IsHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

int64_t IntOf(const std::optional<sqldb::Value>& v) {
    if (!v) return 0;
    if (auto* i = std::get_if<int64_t>(&*v)) return *i;
    if (auto* t = std::get_if<std::string>(&*v)) return std::atoll(t->c_str());
    return 0;
}

void RemoveWithJournals(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(path + suffix, ec);
}

// The key derivation and page size the library makes its files with: asked
// of the library on a file of its own, as the damaged one cannot answer.
bool LibrarySettings(const std::string& probe, const std::string& key, int& kdfIter, int& pageSize,
                     const EVP_MD*& digest, std::string& error) {
    try {
        sqldb::Database db(probe, key, true);
        kdfIter = static_cast<int>(IntOf(db.Scalar("PRAGMA kdf_iter")));
        pageSize = static_cast<int>(IntOf(db.Scalar("PRAGMA cipher_page_size")));
        // Named by the library from its fourth version on; before, SHA-1.
        digest = EVP_sha1();
        const auto algorithm = db.Scalar("PRAGMA cipher_kdf_algorithm");
        if (algorithm && std::holds_alternative<std::string>(*algorithm)) {
            const std::string name = std::get<std::string>(*algorithm);
            if (name == "PBKDF2_HMAC_SHA256") digest = EVP_sha256();
            if (name == "PBKDF2_HMAC_SHA512") digest = EVP_sha512();
        }
    } catch (const sqldb::Error& e) {
        error = e.what();
    }
    RemoveWithJournals(probe);
    if (kdfIter <= 0 || pageSize < 512) {
        if (error.empty()) error = "加密参数无法取得";
        return false;
    }
    return true;
}

// The raw form of the key with the file's salt: x'<key><salt>'.
bool RawKeyWithSalt(const std::string& key, const unsigned char* salt, int kdfIter, const EVP_MD* digest,
                    std::string& raw) {
    std::string hexKey;
    if (key.size() == kKeySize * 2 + 3 && winsys::StartsText("x'", key) && key.back() == '\'' &&
        IsHex(std::string_view(key).substr(2, kKeySize * 2))) {
        hexKey = key.substr(2, kKeySize * 2);
    } else {
        unsigned char derived[kKeySize];
        if (PKCS5_PBKDF2_HMAC(key.data(), static_cast<int>(key.size()), salt, kSaltSize, kdfIter, digest, kKeySize,
                              derived) != 1)
            return false;
        hexKey = Hex(derived, kKeySize);
    }
    raw = "x'" + hexKey + Hex(salt, kSaltSize) + "'";
    return true;
}

bool CopyBytes(int from, int to, int64_t offset, int64_t count) {
    std::vector<char> buffer(1 << 16);
    while (count > 0) {
        const ssize_t n = ::pread(from, buffer.data(), std::min<int64_t>(count, buffer.size()), offset);
        if (n <= 0) return false;
        if (::write(to, buffer.data(), n) != n) return false;
        offset += n;
        count -= n;
    }
    return true;
}

// Replaces the copy's schema with rows (tables first: an index or trigger
// is read against its table).
void WriteSchema(const std::string& copy, const std::string& key, const std::vector<TSchemaRow>& rows) {
    sqldb::Database db(copy, key, false);
    db.ExecScript("PRAGMA writable_schema=ON;");
    sqldb::Transaction tx(db);
    db.Exec("DELETE FROM sqlite_master");
    for (int tables = 1; tables >= 0; --tables)
        for (const auto& r : rows) {
            if ((r.type == "table") != (tables == 1)) continue;
            db.Exec("INSERT INTO sqlite_master(type, name, tbl_name, rootpage, sql) VALUES(?, ?, ?, ?, ?)",
                    {r.type, r.name, r.table, r.root, r.sql ? sqldb::Value(*r.sql) : sqldb::Value()});
        }
    tx.Commit();
}

// A row of the schema table: its type, names, root page and statement.
std::optional<TSchemaRow> SchemaRowOf(sqldb::Statement& st, int64_t pages) {
    if (st.ColumnCount() < 5) return std::nullopt;
    TSchemaRow r;
    const sqldb::Value type = st.Get(0), name = st.Get(1), table = st.Get(2), root = st.Get(3), sql = st.Get(4);
    auto text = [](const sqldb::Value& v) { return std::get_if<std::string>(&v); };
    if (!text(type) || !text(name) || !text(table) || !std::holds_alternative<int64_t>(root)) return std::nullopt;
    r.type = *text(type);
    r.name = *text(name);
    r.table = *text(table);
    r.root = std::get<int64_t>(root);
    if (r.type != "table" && r.type != "index" && r.type != "view" && r.type != "trigger") return std::nullopt;
    if (r.name.empty() || r.table.empty() || r.root < 0 || r.root > pages) return std::nullopt;
    if (text(sql)) {
        r.sql = *text(sql);
        if (!winsys::StartsText("CREATE ", *r.sql)) return std::nullopt;
    } else if (!std::holds_alternative<sqldb::Null>(sql) || r.type != "index") {
        return std::nullopt;  // only the indexes a constraint made have no statement
    }
    if ((r.type == "table" || r.type == "index") && r.root < 2) return std::nullopt;
    return r;
}

// Reads pages [first, last] as roots of the schema table's shape and keeps
// the schema rows they hold. A page of another kind answers with a fault or
// with a row of another shape, and is left at once.
void ScanPages(const std::string& copy, const std::string& key, int64_t first, int64_t last, int64_t pages,
               std::vector<TSchemaRow>& found) {
    std::vector<TSchemaRow> probes;
    for (int64_t k = first; k <= last; ++k) {
        const std::string name = "p" + std::to_string(k);
        probes.push_back({"table", name, name, k, "CREATE TABLE " + name + "(c0, c1, c2, c3, c4)"});
    }
    WriteSchema(copy, key, probes);
    sqldb::Database db(copy, key, false);
    for (int64_t k = first; k <= last; ++k) {
        try {
            sqldb::Statement st(db, "SELECT * FROM p" + std::to_string(k));
            while (st.Step()) {
                auto row = SchemaRowOf(st, pages);
                if (!row) break;
                found.push_back(std::move(*row));
            }
        } catch (const sqldb::Error&) {
            // not a page of a table, or one that does not read
        }
    }
}

// The rows that describe one thing each: a name or a root page claimed by
// two different rows (a freed page may still hold an older copy of the
// schema) is left out, and so are indexes and triggers of tables not found.
std::vector<TSchemaRow> Consistent(const std::vector<TSchemaRow>& found) {
    auto same = [](const TSchemaRow& a, const TSchemaRow& b) {
        return a.type == b.type && a.table == b.table && a.root == b.root && a.sql == b.sql;
    };
    std::map<std::string, TSchemaRow> byName;
    std::set<std::string> conflicting;
    for (const auto& r : found) {
        const std::string key = winsys::AsciiUpper(r.name);
        auto [it, added] = byName.emplace(key, r);
        if (!added && !same(it->second, r)) conflicting.insert(key);
    }
    for (const auto& k : conflicting) byName.erase(k);
    std::map<int64_t, int> roots;
    for (const auto& [k, r] : byName)
        if (r.root > 0) ++roots[r.root];
    std::set<std::string> tables;
    std::vector<TSchemaRow> rows;
    for (const auto& [k, r] : byName)
        if (r.type == "table" && roots[r.root] == 1) tables.insert(winsys::AsciiUpper(r.name));
    for (const auto& [k, r] : byName) {
        if (r.root > 0 && roots[r.root] != 1) continue;
        if (r.type != "table" && r.type != "view" && !tables.count(winsys::AsciiUpper(r.table))) continue;
        if (r.type == "table" && !tables.count(k)) continue;
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

bool SalvageFromPages(const std::string& file, const std::string& key, const std::string& copy, std::string& copyKey,
                      std::string& error) {
    error.clear();
    copyKey.clear();
    if (key.empty()) {
        error = "文件未加密，无法按页恢复";
        return false;
    }
    int kdfIter = 0, pageSize = 0;
    const EVP_MD* digest = nullptr;
    if (!LibrarySettings(copy + "-probe", key, kdfIter, pageSize, digest, error)) return false;
    std::error_code ec;
    const auto size = static_cast<int64_t>(fs::file_size(file, ec));
    const int64_t pages = ec ? 0 : size / pageSize;
    if (pages < 2) {
        error = "文件过短，没有可恢复的数据页";
        return false;
    }
    const int from = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        error = "文件无法打开";
        return false;
    }
    unsigned char salt[kSaltSize];
    const bool saltRead = ::pread(from, salt, kSaltSize, 0) == static_cast<ssize_t>(kSaltSize);
    if (!saltRead || !RawKeyWithSalt(key, salt, kdfIter, digest, copyKey)) {
        ::close(from);
        error = "密钥无法生成";
        return false;
    }
    RemoveWithJournals(copy);
    const std::string fresh = copy + "-page1";
    bool ok = false;
    try {
        // A first page under the same key and salt, of a database as long as
        // the damaged one: its header then admits every page behind it.
        int64_t freshPages = 0;
        {
            RemoveWithJournals(fresh);
            sqldb::Database db(fresh, copyKey, true);
            db.ExecScript("CREATE TABLE d(x);");
            sqldb::Transaction tx(db);
            // Rows of many pages while far from the length, then small ones.
            while ((freshPages = IntOf(db.Scalar("PRAGMA page_count"))) < pages) {
                const int64_t missing = pages - freshPages;
                const int64_t bytes = missing > 4 ? std::min<int64_t>(missing - 2, 1024) * (pageSize / 2) : 100;
                db.Exec("INSERT INTO d VALUES(zeroblob(?))", {bytes});
            }
            tx.Commit();
        }
        const int head = ::open(fresh.c_str(), O_RDONLY | O_CLOEXEC);
        const int to = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ok = head >= 0 && to >= 0 && CopyBytes(head, to, 0, pageSize) &&
             CopyBytes(from, to, pageSize, (pages - 1) * int64_t{pageSize}) &&
             ::ftruncate(to, freshPages * int64_t{pageSize}) == 0;  // unused pages behind read as empty
        if (head >= 0) ::close(head);
        if (to >= 0) ::close(to);
        RemoveWithJournals(fresh);
        if (!ok) error = "恢复用的副本无法写入";
        std::vector<TSchemaRow> found;
        for (int64_t first = 2; ok && first <= pages; first += kPagesPerPass)
            ScanPages(copy, copyKey, first, std::min(pages, first + kPagesPerPass - 1), pages, found);
        const std::vector<TSchemaRow> rows = ok ? Consistent(found) : std::vector<TSchemaRow>{};
        if (ok && std::none_of(rows.begin(), rows.end(), [](const TSchemaRow& r) { return r.type == "table"; })) {
            error = "其余页面上也未找到可读的数据表结构";
            ok = false;
        }
        if (ok) {
            WriteSchema(copy, copyKey, rows);
            sqldb::Database check(copy, copyKey, false);  // the schema reads
        }
    } catch (const std::exception& e) {
        error = e.what();
        ok = false;
    }
    ::close(from);
    RemoveWithJournals(fresh);
    if (!ok) {
        RemoveWithJournals(copy);
        copyKey.clear();
    }
    return ok;
}

}  // namespace harrowport
