// The device library wrapper and the local database repair. The repair
// never writes into the damaged file: it builds a sound copy beside it and
// gives it the file's name only after the copy passed its check, the
// damaged file kept under a second name.
#include "portal/shell/upkeep/orvix_io_dll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/basalt/db.h"
#include "platform/basalt/db_mysql.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/sqldb/installation_key.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/upkeep/db_salvage.h"

namespace harrowport {

namespace fs = std::filesystem;

namespace {

// The library's answers for a file that is no database (a first page that
// fails its check) and for a damaged one.
constexpr int kNotADatabase = 26;
constexpr int kCorrupt = 11;

std::mutex g_ioDllMutex;
std::unique_ptr<TOrvixIODll> g_ioDll;
std::mutex g_standInMutex;
TConnectionTextStandIn g_connectionStandIn;

bool IsLocalFileKind(const std::string& kind) {
    return winsys::SameText(kind, "MSACCESS") || winsys::SameText(kind, "SQLITE3");
}

// "ok" or the first problem PRAGMA integrity_check reports; a page that
// cannot even be read is a problem too.
std::string IntegrityText(sqldb::Database& db) {
    try {
        sqldb::Statement st(db, "PRAGMA integrity_check");
        return st.Step() ? st.Text(0) : std::string("no answer");
    } catch (const sqldb::Error& e) {
        return e.what();
    }
}

bool SyncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

struct TSchemaEntry {
    std::string type, name, sql;
};

// Copies the rows of one table that can be read; false when reading stopped
// early at a damaged page.
bool CopyTableRows(sqldb::Database& from, sqldb::Database& to, const std::string& table, int64_t& rows) {
    sqldb::Statement select(from, "SELECT * FROM " + sqldb::QuoteIdentifier(table));
    std::string marks;
    for (int i = 0; i < select.ColumnCount(); ++i) marks += i ? ",?" : "?";
    sqldb::Statement insert(to, "INSERT INTO " + sqldb::QuoteIdentifier(table) + " VALUES(" + marks + ")");
    while (true) {
        try {
            if (!select.Step()) return true;
        } catch (const sqldb::Error&) {
            return false;
        }
        std::vector<sqldb::Value> values;
        for (int i = 0; i < select.ColumnCount(); ++i) values.push_back(select.Get(i));
        try {
            insert.Reset();
            insert.BindAll(values);
            insert.Exec();
            ++rows;
        } catch (const sqldb::Error&) {
            // A row the recovered schema refuses (a duplicate from a damaged
            // index) is left out rather than ending the recovery.
        }
    }
}

bool RecoverInto(sqldb::Database& from, const std::string& target, const std::string& key, TRepairReport& report,
                 std::string& error) {
    std::vector<TSchemaEntry> schema;
    try {
        sqldb::Statement st(from, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL");
        while (st.Step()) schema.push_back({st.Text(0), st.Text(1), st.Text(2)});
    } catch (const sqldb::Error& e) {
        error = std::string("数据库结构无法读取：") + e.what();
        return false;
    }
    sqldb::Database to(target, key, true);
    {
        sqldb::Transaction tx(to);
        for (const auto& e : schema) {
            if (e.type != "table" || winsys::StartsText("sqlite_", e.name)) continue;
            to.ExecScript(e.sql);
            int64_t rows = 0;
            bool whole = false;
            try {
                whole = CopyTableRows(from, to, e.name, rows);
            } catch (const sqldb::Error&) {
                whole = false;
            }
            report.rowsRecovered += rows;
            (whole ? report.tablesRecovered : report.tablesPartial)++;
            if (!whole) report.partialTables.push_back(e.name);
        }
        // AUTOINCREMENT counters, so that numbers of deleted rows are not
        // handed out again.
        if (to.TableExists("sqlite_sequence")) {
            try {
                sqldb::Statement seq(from, "SELECT name, seq FROM sqlite_sequence");
                while (seq.Step()) {
                    const sqldb::Value name = seq.Get(0), value = seq.Get(1);
                    if (to.Exec("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?", {value, name}) == 0)
                        to.Exec("INSERT INTO sqlite_sequence(name, seq) VALUES(?, ?)", {name, value});
                }
            } catch (const sqldb::Error&) {
                // the counters follow the rows recovered
            }
        }
        for (const auto& e : schema) {
            if (e.type == "table") continue;
            try {
                to.ExecScript(e.sql);
            } catch (const sqldb::Error& ex) {
                LogDebugText("RepairSQLiteFile: " + e.name + " 未能重建：" + ex.what());
            }
        }
        // The schema version the program upgrades from (unknown when the
        // header was lost: the program then completes the schema itself).
        if (!report.fromPages) {
            try {
                const int64_t version = std::get<int64_t>(from.Scalar("PRAGMA user_version").value());
                to.ExecScript("PRAGMA user_version = " + std::to_string(version) + ";");
            } catch (const std::exception&) {
                LogDebugText("RepairSQLiteFile: 数据库版本号未能读取");
            }
        }
        tx.Commit();
    }
    std::string check = IntegrityText(to);
    if (check != "ok") {
        error = "修复后的数据库检查未通过：" + check;
        return false;
    }
    return true;
}

void RemoveDbFile(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(path + suffix, ec);
}

// A second name for the damaged file ("<file>.damaged-<date>-<time>", a
// count added when taken), a copy where the file system has no links.
bool KeepAside(const std::string& path, std::string& keptAs, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    for (int n = 1; n < 100; ++n) {
        keptAs = path + ".damaged-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        if (fs::exists(keptAs, ec)) continue;
        fs::create_hard_link(path, keptAs, ec);
        if (!ec) return true;
        ec.clear();
        if (fs::copy_file(path, keptAs, ec) && SyncFile(keptAs)) return true;
        fs::remove(keptAs, ec);
        break;
    }
    error = "损坏的数据库文件无法另存，未替换：" + ec.message();
    keptAs.clear();
    return false;
}

std::function<void(const std::string&)>& RepairNotice() {
    static std::function<void(const std::string&)> notice;
    return notice;
}

}  // namespace

// --- device library -----------------------------------------------------------

TOrvixIODll::TOrvixIODll(std::string libraryPath) : TBaseDll(std::move(libraryPath)) { Load(); }

TOrvixIODll::~TOrvixIODll() { Unload(); }

void TOrvixIODll::BindEntryPoints(winsys::ModuleHandle h) {
    TBaseDll::BindEntryPoints(h);
    const std::pair<TEntry*, const char*> entries[] = {
        {&ISRunAtTavrin, "ISRunAtTavrin"},
        {&GetSubAppUserPath, "GetSubAppUserPath"},
        {&GetSubAppADOConStrProc, "GetSubAppADOConStr"},
        {&GetUpdateRequestInfo, "GetUpdateRequestInfo"},
        {&SupportXZB, "SupportXZB"},
        {&ExistNsr, "ExistNsr"},
        {&GetSubAppDBPathLst, "GetSubAppDBPathLst"},
        {&GetAppInfos, "GetAppInfos"},
        {&GetAppDBLists, "GetAppDBLists"},
        {&GetOrvixPortalSoftType, "GetOrvixPortalSoftType"},
        {&GetLoginToken, "GetLoginToken"},
        {&OpenApp, "OpenApp"},
    };
    for (const auto& [slot, name] : entries) *slot = Resolve(h, name);
}

void TOrvixIODll::ClearEntryPoints() {
    for (TEntry* slot : {&ISRunAtTavrin, &GetSubAppUserPath, &GetSubAppADOConStrProc, &GetUpdateRequestInfo,
                         &SupportXZB, &ExistNsr, &GetSubAppDBPathLst, &GetAppInfos, &GetAppDBLists,
                         &GetOrvixPortalSoftType, &GetLoginToken, &OpenApp})
        *slot = nullptr;
    TBaseDll::ClearEntryPoints();
}

bool TOrvixIODll::GetSubAppADOConStr(const std::string& productCode, const std::string& text,
                                     std::string& connection) {
    const std::string key = productCode + text;
    if (auto it = cache_.find(key); it != cache_.end()) {
        connection = it->second;
        return true;
    }
    auto fn = reinterpret_cast<TGetSubAppADOConStr>(GetSubAppADOConStrProc);
    if (!fn) {
        TConnectionTextStandIn standIn;
        {
            std::lock_guard<std::mutex> lock(g_standInMutex);
            standIn = g_connectionStandIn;
        }
        if (standIn && standIn(productCode, text, connection)) return true;
        SetLastError(Unbound("GetSubAppADOConStr"));
        return false;
    }
    std::vector<char> buffer(kConStrBufferSize, '\0');
    char* p = buffer.data();
    bool ok = fn(productCode.c_str(), text.c_str(), &p);
    buffer.back() = '\0';
    connection = buffer.data();
    if (ok) cache_[key] = connection;
    return ok;
}

void SetConnectionTextStandIn(TConnectionTextStandIn standIn) {
    std::lock_guard<std::mutex> lock(g_standInMutex);
    g_connectionStandIn = std::move(standIn);
}

TOrvixIODll* GetOrvixIODll(const std::string& libraryPath) {
    std::lock_guard<std::mutex> lock(g_ioDllMutex);
    if (!g_ioDll)
        g_ioDll = std::make_unique<TOrvixIODll>(libraryPath.empty() ? orvix::GetAppPath() + "Modules/Vantorel.dll"
                                                                    : libraryPath);
    return g_ioDll.get();
}

void FreeOrvixIODll() {
    std::lock_guard<std::mutex> lock(g_ioDllMutex);
    g_ioDll.reset();
}

// --- local database repair -----------------------------------------------------

bool GetAccessDbInfo(const std::string& appCode, std::string& dbFile, std::string& dbType, std::string& title,
                     std::string& password) {
    const auto* info = basalt::GetpSubAppInfo(appCode);
    if (!info) return false;
    title = info->appName;
    std::vector<std::string> names, captions, kinds, paths;
    std::string message;
    if (basalt::GetADOConNamePath(appCode, names, captions, kinds, paths, message) && !kinds.empty())
        dbType = kinds.front();
    if (!IsLocalFileKind(dbType)) return false;
    std::string connection;
    if (!GetOrvixIODll()->GetSubAppADOConStr(info->productCode, appCode, connection)) return false;
    dbFile = portal::GetParamListValue(connection, "Data Source");
    password = portal::GetParamListValue(connection, "JET OLEDB:Database Password");
    return true;
}

void SetRepairNotice(std::function<void(const std::string&)> notice) { RepairNotice() = std::move(notice); }

bool RepairAccessDb(const std::string& appCode, std::string& error) {
    error.clear();
    std::string file, type, title, password;
    if (!GetAccessDbInfo(appCode, file, type, title, password) || !winsys::FileExists(file)) {
        if (basalt::IsServerDBKind(type))
            error = "[" + title + "]的数据库保存在数据库服务器上，由服务器自行备份和修复，本程序只修复本机的数据库文件。";
        return false;
    }
    auto tell = [](const std::string& text) {
        if (RepairNotice())
            RepairNotice()(text);
        else
            LogDebugText(text);
    };
    // The connection text names the built-in key; the file is under the key
    // the installation keeps for the connection once it was opened.
    std::vector<std::string> names, captions, kinds, paths;
    std::string message, key = password;
    if (basalt::GetADOConNamePath(appCode, names, captions, kinds, paths, message) && !names.empty())
        sqldb::FindConnectionKey(names.front(), winsys::ToNativePath(file), password, key);
    TRepairReport report;
    // The clerk hears of a damaged database only once the file is found
    // damaged: a file that is locked, unreachable or sound is not.
    if (!RepairSQLiteFile(file, key, error, &report, [&] {
            tell("检测到[" + title + "]数据库已损坏，系统将尝试进行修复，如果仍有问题请联系软件服务商。");
        }))
        return false;
    if (!report.wasSound) tell(RepairSummary(title, report));
    return true;
}

bool OpenRepairingAccessDb(const std::string& appCode, const std::function<bool()>& open, std::string& error) {
    error.clear();
    if (open()) return true;
    if (!RepairAccessDb(appCode, error)) return false;
    return open();
}

bool RepairSQLiteFile(const std::string& file, const std::string& key, std::string& error, TRepairReport* report,
                      const std::function<void()>& beforeRepair) {
    TRepairReport local;
    TRepairReport& r = report ? *report : local;
    r = {};
    error.clear();
    const std::string path = winsys::ToNativePath(file);
    if (!winsys::FileExists(path)) {
        error = "数据库文件[" + file + "]不存在";
        return false;
    }
    const std::string target = path + ".repair";
    const std::string salvage = path + ".salvage";
    std::error_code ec;
    std::unique_ptr<sqldb::Database> opened;
    try {
        opened = std::make_unique<sqldb::Database>(path, key, false);
    } catch (const std::exception& e) {
        // The first page holds the header and the schema's root: the rest
        // is read from the other pages when they still hold the schema. A
        // file that is busy or cannot be reached is not damaged.
        const auto* refused = dynamic_cast<const sqldb::Error*>(&e);
        const int code = refused ? refused->code() & 0xff : 0;
        std::string salvageKey, why = "文件未损坏，无需修复";
        const bool damaged = code == kNotADatabase || code == kCorrupt;
        if (damaged && beforeRepair) beforeRepair();
        if (!damaged || !SalvageFromPages(path, key, salvage, salvageKey, why)) {
            error = "数据库文件[" + winsys::ExtractFileName(path) + "]无法读取，未能修复，文件保持原样（" + e.what() +
                    "；" + why + "）";
            return false;
        }
        r.fromPages = true;
        try {
            opened = std::make_unique<sqldb::Database>(salvage, salvageKey, false);
        } catch (const std::exception& again) {
            RemoveDbFile(salvage);
            error = "数据库文件[" + winsys::ExtractFileName(path) + "]无法读取，未能修复，文件保持原样（" +
                    again.what() + "）";
            return false;
        }
    }
    try {
        {
            sqldb::Database& from = *opened;
            if (!r.fromPages && IntegrityText(from) == "ok") {
                r.wasSound = true;
                return true;
            }
            if (!r.fromPages && beforeRepair) beforeRepair();
            RemoveDbFile(target);
            const bool recovered = RecoverInto(from, target, key, r, error);
            opened.reset();
            RemoveDbFile(salvage);
            if (!recovered) {
                RemoveDbFile(target);
                return false;
            }
        }
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) ::chmod(target.c_str(), st.st_mode & 0777);
        if (!SyncFile(target)) {
            error = "修复后的数据库无法写入磁盘";
            RemoveDbFile(target);
            return false;
        }
        // The damaged file stays beside, under a name of its own, before the
        // recovered one takes its name: what could not be read is not lost.
        if (!KeepAside(path, r.keptAs, error)) {
            RemoveDbFile(target);
            return false;
        }
        // A journal left beside the damaged file would be applied to the new one.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(path + suffix, ec);
        fs::rename(target, path, ec);
        if (ec) {
            error = "修复后的数据库无法替换原文件：" + ec.message();
            RemoveDbFile(target);
            return false;
        }
        SyncFile(winsys::ExtractFileDir(path));
        LogDebugText("RepairSQLiteFile: " + file + " 已修复，损坏的原文件保存为" + r.keptAs);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        opened.reset();
        RemoveDbFile(salvage);
        RemoveDbFile(target);
        return false;
    }
}

std::string RepairSummary(const std::string& title, const TRepairReport& report) {
    std::string text = "[" + title + "]数据库已修复：恢复数据表" +
                       std::to_string(report.tablesRecovered + report.tablesPartial) + "个，数据" +
                       std::to_string(report.rowsRecovered) + "条。";
    if (report.fromPages) text += "数据库文件头已损坏，数据表结构从其余页面找回，未找回结构的数据表无法恢复。";
    if (!report.partialTables.empty()) {
        std::string names;
        for (const auto& t : report.partialTables) names += (names.empty() ? "" : "、") + t;
        text += "以下数据表只恢复了部分数据：" + names + "。";
    }
    if (!report.keptAs.empty()) text += "损坏的原文件已保存为[" + winsys::ExtractFileName(report.keptAs) + "]。";
    return text;
}

}  // namespace harrowport
