// Loading the shipped code tables into a new database.
#include "subapp/services/codedict/shipped_tables.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <type_traits>

#include "contracts/export.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

namespace fs = std::filesystem;

namespace {

// Older than any download, so that a downloaded row of a type is the newest.
constexpr const char* kShippedTime = "2000-01-01 00:00:00";

// The table name is joined into the SQL because a name cannot be bound as a parameter; the callers
// pass literals. A failed query throws instead of counting as an empty table.
bool HasRow(dormath::IDBMechanism& db, const char* table) {
    auto q = db.NewQuery();
    if (!q->OpenSQL(std::string("SELECT 1 FROM ") + table + " LIMIT 1")) throw std::runtime_error(q->GetLastError());
    return !q->Eof();
}

bool HasAnyTable(dormath::IDBMechanism& db) {
    auto q = db.NewQuery();
    if (!q->OpenSQL("SELECT 1 FROM sqlite_master WHERE type='table' LIMIT 1")) throw std::runtime_error(q->GetLastError());
    return !q->Eof();
}

// Turns a false result into an exception, so that one failed insert ends the whole load in
// LoadShippedTables.
void Exec(dormath::IDBMechanism& db, const std::string& sql, dormath::Params params) {
    auto c = db.NewCommand();
    if (!c->ExecSQL(sql, std::move(params))) throw std::runtime_error(c->GetLastError());
}

}  // namespace

// A missing folder gives an empty list, not an error. Subfolders and files with other extensions
// are passed over, and the extension is compared in lower case, so "1015.XML" counts as XML.
std::vector<ShippedTable> ReadShippedTables(const std::string& folder) {
    std::vector<ShippedTable> out;
    std::error_code ec;
    fs::path dir(winsys::ToNativePath(folder));
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::string ext = winsys::AsciiLower(e.path().extension().string());
        if (ext != ".json" && ext != ".xml") continue;
        ShippedTable t;
        t.lxid = e.path().stem().string();
        t.json = ext == ".json";
        if (!winsys::ReadFileBytes(e.path().string(), t.text)) throw std::runtime_error("cannot read " + e.path().string());
        out.push_back(std::move(t));
    }
    // Directory iteration has no specified order; sorting makes the insert order repeatable.
    std::sort(out.begin(), out.end(), [](const ShippedTable& a, const ShippedTable& b) { return a.lxid < b.lxid; });
    return out;
}

int LoadShippedTables(dormath::IDBMechanism& db, const std::string& configsPath, std::string* error) {
    svcbase::MethodTrace trace("codedict.LoadShippedTables");
    // Inside a caller's transaction nothing is committed or rolled back here, so after -1 the
    // caller must roll back.
    const bool own = !db.InTransaction();
    try {
        std::string folder = configsPath;
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
        // Reading comes before BeginTrans, so an unreadable file fails before the database is
        // touched.
        std::vector<ShippedTable> tables = ReadShippedTables(folder + "Dicts");
        if (own) db.BeginTrans();
        // The schema script also sets user_version, which marks the new database as being at the
        // current schema version.
        if (!HasAnyTable(db)) {
            std::string e;
            if (!db.ExecScript(dkdj_schema::CreateScript() + "PRAGMA user_version = " +
                                   std::to_string(dkdj_schema::CurrentVersion()) + ";",
                               &e))
                throw std::runtime_error(e.empty() ? db.GetLastError() : e);
        }
        int written = 0;
        // A single row in either table stops the whole load, so existing configuration is not
        // mixed with shipped rows.
        if (!HasRow(db, "PZB_NEW") && !HasRow(db, "PZB")) {
            for (const ShippedTable& t : tables) {
                if (t.json)
                    Exec(db, "INSERT INTO PZB_NEW (KJYWRID, LXID, GZXX, GXSJ) VALUES (0, ?, ?, ?)",
                         {t.lxid, t.text, std::string(kShippedTime)});
                else
                    Exec(db, "INSERT INTO PZB (KJYWRID, LXID, XMLWJ, GXSJ) VALUES (0, ?, ?, ?)",
                         {t.lxid, t.text, std::string(kShippedTime)});
                ++written;
            }
        }
        if (own) db.Commit();
        if (written > 0) svcbase::DebugLogFmt("装载随安装提供的编码表%d个", written);
        return written;
    } catch (const std::exception& e) {
        // The failure may have come before BeginTrans succeeded, hence the check for an open
        // transaction.
        if (own && db.InTransaction()) db.Rollback();
        trace.Fail(e.what());
        if (error) *error = e.what();
    }
    return -1;
}

}  // namespace codedict

// The hub's entry: the connection it has just opened and the
// sub-application's configuration folder.
CORVANE_EXPORT int LoadShippedCodeTables(svc::IDBMechanism* connection, const char* configsPath) {
    // No exception may leave the exported function. The row count is folded too: 12 rows written
    // or none both return 0, and a failure returns -1.
    try {
        auto m = connection ? connection->Mechanism() : dormath::Ref<dormath::IDBMechanism>();
        if (!m || !configsPath) return -1;
        return codedict::LoadShippedTables(*m, configsPath) < 0 ? -1 : 0;
    } catch (...) {
        return -1;
    }
}
// Breaks the build if the signature drifts from the pointer type in the header through which the
// hub calls it.
static_assert(std::is_same_v<decltype(&LoadShippedCodeTables), codedict::LoadShippedTablesFn>);
