// Reading the installation's database configurations and checking a copy
// with SQLCipher under the installation's keys.
#include "tools/drovemere/installation_databases.h"

#include <filesystem>
#include <pugixml.hpp>
#include <variant>

#include "platform/ciphers/cfg_file.h"
#include "platform/sqldb/installation_key.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace drovemere {

namespace {

namespace fs = std::filesystem;

// Finds the databases an installation is configured to use and decides whether a file may stand in
// for one of them. ConfiguredDatabases walks the folder, deciphers the configuration files and
// collects name, path and key of the local databases. OpensAsInstallationDatabase then matches a
// destination against that list by path, looks for a key that fits the copy and lets SQLite check
// it. Paths are compared in one common form, since settings and configurations may spell the same
// file differently.
std::string SamePathForm(const std::string& file) {
    std::error_code ec;
    // weakly_canonical also takes a path whose last parts do not exist, so a live file that is
    // gone can still be matched.
    auto canonical = fs::weakly_canonical(winsys::ToNativePath(file), ec);
    return ec ? winsys::ToNativePath(file) : canonical.string();
}

bool IsRooted(const std::string& path) {
    // "C:..." counts as rooted, as does a leading slash of either kind; "Data\MainApp.db" does not
    // and is taken below the installation.
    return !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
}

bool IsServerKind(const std::string& kind) {
    for (const char* k : {"MYSQL", "MSSQLSERVER", "ORACLE"})
        if (winsys::SameText(kind, k)) return true;
    return false;
}

// pugixml answers a missing child with empty text, so absent and blank look the same to the
// callers.
std::string NodeText(const pugi::xml_node& n, const char* child) { return winsys::Trim(n.child(child).text().get()); }

// The folders the database configurations lie in; the data, log and
// temporary folders hold none.
bool SkippedFolder(const fs::path& p) {
    const std::string name = p.filename().string();
    return name == "Data" || name == "Log" || name == "Temp" || name == "temp" || name == "DataBackup";
}

// Removes a checked copy's journal files that SQLite may have left.
void RemoveJournals(const std::string& copy) {
    std::error_code ec;
    for (const char* tail : {"-journal", "-wal", "-shm"}) fs::remove(copy + tail, ec);
}

}  // namespace

std::vector<ConfiguredDatabase> ConfiguredDatabases(const std::string& installFolder) {
    std::vector<ConfiguredDatabase> out;
    const std::string root = winsys::IncludeTrailingSlash(installFolder);
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) && SkippedFolder(it->path())) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec) || !winsys::SameText(it->path().extension().string(), ".dbc")) continue;
        std::string text, message;
        if (ciphers::LoadEncryptedCfgFile(it->path().string(), text, message) != 1) continue;
        pugi::xml_document doc;
        if (!doc.load_string(text.c_str())) continue;
        for (pugi::xml_node d : doc.document_element().child("DATABASES").children("DATABASE")) {
            // Only a plain "0" switches an entry off; without ENABLE it counts as in use.
            if (NodeText(d, "ENABLE") == "0") continue;
            if (IsServerKind(NodeText(d, "DBTYPE"))) continue;
            ConfiguredDatabase db;
            db.connection = NodeText(d, "NAME");
            const std::string local = NodeText(d, "LOCALDB");
            if (db.connection.empty() || local.empty()) continue;
            db.file = winsys::ToNativePath(IsRooted(local) ? local : root + local);
            // Not trimmed like the other values, as blanks could be part of the key.
            db.builtInKey = d.child("DETAILS").child("PASSWORD").text().get();
            out.push_back(std::move(db));
        }
    }
    return out;
}

bool OpensAsInstallationDatabase(const std::vector<ConfiguredDatabase>& databases, const std::string& destination,
                                 const std::string& copy, std::string& why) {
    why.clear();
    const std::string name = winsys::ExtractFileName(destination);
    const std::string wanted = SamePathForm(destination);
    const ConfiguredDatabase* db = nullptr;
    for (const auto& d : databases)
        if (SamePathForm(d.file) == wanted) db = &d;
    if (!db) {
        why = "数据库文件[" + name + "]不属于本安装任何已配置的连接";
        return false;
    }
    std::string key;
    // The key is sought for the copy, not the live file, so a backup still under the built-in key
    // is found although the live file uses the kept one.
    bool ok = sqldb::FindConnectionKey(db->connection, copy, db->builtInKey, key);
    if (ok) {
        try {
            sqldb::Database opened(copy, key, false);
            auto verdict = opened.Scalar("PRAGMA quick_check");
            ok = verdict && std::holds_alternative<std::string>(*verdict) && std::get<std::string>(*verdict) == "ok";
        } catch (const sqldb::Error&) {
            ok = false;
        }
    }
    // The database object is closed by now, so SQLite no longer needs these files. This runs after
    // a failure too, or they would stay beside the live file.
    RemoveJournals(copy);
    if (!ok) why = "备份文件中的[" + name + "]不是能用本安装的密钥打开的完好数据库（可能已损坏或是另一安装的备份）";
    return ok;
}

}  // namespace drovemere
