// Reading the applications' connection files, the dialog's edits and
// storing them back.
#include "portal/modules/netconfig/db_config.h"

#include <algorithm>
#include <memory>
#include <pugixml.hpp>
#include <sstream>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db_mysql.h"
#include "platform/basalt/frame.h"
#include "platform/passtext/stored_password.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/cfg_file.h"

namespace keelhub {
namespace {

// Loads the connection files of the main frame and the enabled sub-applications into records,
// collects edits and writes them back. Reading deciphers a file, parses its XML and copies fixed
// keys into each connection's map, with a server password decoded on the way. Storing works on a
// copy of the records and on freshly loaded documents: type changes go first, then the other
// edits, the connection tests, the files, and last the caller's records. A local file's key stays
// in the XML throughout and does not enter the map.
const char* const kOwnKeys[] = {"DISPLAY", "NAME", "DBTYPE", "ENABLE", "LOCALDB"};
// SSL_CA: trusted certificates of a server on another host; TIMEOUT: the
// seconds an answer may take.
const char* const kDetailKeys[] = {"DATASOURCE", "PORT", "INITIAL_CATALOG", "USERID", "PASSWORD", "SSL_CA", "TIMEOUT"};

// Deciphers the file and parses it. A document without a DBCONFIG root is refused, so the callers
// can walk down from that node. On failure error names the file.
bool LoadDoc(const std::string& file, pugi::xml_document& doc, std::string& error) {
    std::string content, reason;
    if (!ciphers::FileDecrypt(file, content, reason)) {
        error = "数据库配置文件[" + file + "]读取失败：" + reason;
        return false;
    }
    if (!doc.load_buffer(content.data(), content.size()) || !doc.child("DBCONFIG")) {
        error = "数据库配置文件[" + file + "]格式不正确";
        return false;
    }
    return true;
}

// Gives the first DATABASE whose NAME matches, or a null node, which tests as false.
pugi::xml_node FindDatabase(pugi::xml_document& doc, const std::string& name) {
    for (pugi::xml_node d : doc.child("DBCONFIG").child("DATABASES").children("DATABASE"))
        if (winsys::SameText(d.child_value("NAME"), name)) return d;
    return {};
}

// Adds the child when it is missing, so a key that the file lacked can still be stored. An empty
// value leaves the child in place, which the LOCALKEY test in ChangeDBType relies on.
void SetChildText(pugi::xml_node parent, const char* name, const std::string& value) {
    pugi::xml_node n = parent.child(name);
    if (!n) n = parent.append_child(name);
    n.text().set(value.c_str());
}

struct TDBRecordFile {
    std::string appCode, appName, file;
};

// The file stays empty when the application has no data object or a blank DBCONFIG; such an
// application still gets a record, just without connections.
TDBRecordFile RecordOf(const basalt::SubAppInfo& info) {
    TDBRecordFile r;
    r.appCode = info.appCode;
    r.appName = info.appName;
    const std::string name = info.dataVO ? info.dataVO->getStringParameter("DBCONFIG", "") : std::string();
    if (!winsys::Trim(name).empty()) r.file = winsys::ToNativePath(basalt::GetSubAppPath(info.appCode) + name);
    return r;
}

}  // namespace

std::string TDBConnection::Value(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

bool IsServerDBType(const std::string& type) { return basalt::IsServerDBKind(type); }

bool ReadDBConnections(const std::string& file, std::vector<TDBConnection>& out, std::string& error) {
    out.clear();
    pugi::xml_document doc;
    if (!LoadDoc(file, doc, error)) return false;
    for (pugi::xml_node d : doc.child("DBCONFIG").child("DATABASES").children("DATABASE")) {
        TDBConnection c;
        // These come first because DBTYPE decides below how PASSWORD is treated.
        for (const char* key : kOwnKeys) c.values[key] = d.child_value(key);
        pugi::xml_node details = d.child("DETAILS");
        const bool server = IsServerDBType(c.values["DBTYPE"]);
        for (const char* key : kDetailKeys) {
            std::string v = details.child_value(key);
            // A local file's PASSWORD is the file's key: it stays in the file.
            if (std::string(key) == "PASSWORD") v = server ? passtext::DecodeStoredPassword(v) : std::string();
            c.values[key] = v;
        }
        out.push_back(std::move(c));
    }
    return true;
}

std::vector<TDBAppRecord> LoadDBConfigRecords() {
    std::vector<TDBRecordFile> files;
    // The main frame has to go in first: MovePortalDatabase takes the front record as the
    // portal's.
    if (const basalt::SubAppInfo* main = basalt::GetMainFrameInfo()) files.push_back(RecordOf(*main));
    for (const std::string& code : basalt::GetEnabledSubAppCodeList())
        if (const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(code)) files.push_back(RecordOf(*info));
    std::vector<TDBAppRecord> out;
    for (const TDBRecordFile& f : files) {
        TDBAppRecord r;
        r.appCode = f.appCode;
        r.appName = f.appName;
        r.configFile = f.file;
        std::string error;
        // One unreadable file does not stop the others: its record stays in the list with no
        // connections.
        if (!f.file.empty()) ReadDBConnections(f.file, r.connections, error);
        out.push_back(std::move(r));
    }
    return out;
}

// Connection name and key must match exactly, the application code by SameText. The pointer goes
// into items_, so a later Leave that adds an edit can invalidate it.
const TDBModify* TDBModifyList::Find(const std::string& appCode, const std::string& connName,
                                     const std::string& key) const {
    for (const TDBModify& m : items_)
        if (winsys::SameText(m.appCode, appCode) && m.connName == connName && m.key == key) return &m;
    return nullptr;
}

void TDBModifyList::Leave(const std::string& appCode, const std::string& connName, const std::string& key,
                          const std::string& text, const std::string& stored) {
    const std::string value = winsys::Trim(text);
    // An existing edit is kept even when the text returns to the stored value. With "3306" stored,
    // typing "3307" adds an edit, and typing "3306" again sets that edit to "3306".
    for (TDBModify& m : items_)
        if (winsys::SameText(m.appCode, appCode) && m.connName == connName && m.key == key) {
            m.value = value;
            return;
        }
    if (value != stored) items_.push_back({appCode, connName, key, value});
}

std::string DBCAFilePath(const std::string& ca) {
    if (ca.empty()) return {};
    // Rooted means a leading slash or backslash, or a colon as the second character:
    // "C:\certs\ca.pem" is taken as it is, "certs/ca.pem" is put behind the installation root.
    const bool rooted = ca[0] == '/' || ca[0] == '\\' || (ca.size() > 1 && ca[1] == ':');
    return winsys::ToNativePath(rooted ? ca : winsys::InstallRoot() + ca);
}

std::string DBDetailShown(const TDBConnection& connection, const std::string& key) {
    const std::string v = connection.Value(key);
    // A caller that looks for changes must compare with this value too, else the default put in
    // the box would count as an edit.
    if (key == "TIMEOUT" && winsys::Trim(v).empty()) return std::to_string(basalt::kDefaultMySQLTimeoutSeconds);
    return v;
}

bool CheckDBDetail(const std::string& key, const std::string& value, std::string& message) {
    message.clear();
    const std::string v = winsys::Trim(value);
    if (key == "TIMEOUT" && !v.empty()) {  // empty: the default
        // At most four digits keep the number far inside int. "300" and "0300" give 300 and pass;
        // "-5", "1.5" and "12345" fail this test, become 0 and are refused by the range check.
        const bool digits = !v.empty() && v.size() <= 4 && v.find_first_not_of("0123456789") == std::string::npos;
        const int seconds = digits ? winsys::StrToIntDef(v, 0) : 0;
        if (seconds < 1 || seconds > kMaxDBTimeoutSeconds) {
            message = "超时时间“" + v + "”不正确：请填写1至" + std::to_string(kMaxDBTimeoutSeconds) +
                      "之间的整数秒（服务器回答的等待上限，默认" +
                      std::to_string(basalt::kDefaultMySQLTimeoutSeconds) + "秒）。";
            return false;
        }
    } else if (key == "SSL_CA" && !v.empty()) {
        if (!winsys::FileExists(DBCAFilePath(v))) {
            message = "CA证书文件不存在：" + DBCAFilePath(v);
            return false;
        }
    }
    return true;
}

bool TestDBServerConnection(const TDBConnection& connection, std::string& error) {
    if (!winsys::SameText(connection.Value("DBTYPE"), "MYSQL")) return true;
    basalt::MySQLConParams params;
    params.host = connection.Value("DATASOURCE");
    // An unreadable port becomes 0, and a negative one is raised to 0 before the cast to unsigned,
    // which would turn -1 into a huge number.
    params.port = static_cast<unsigned>(std::max(0, winsys::StrToIntDef(connection.Value("PORT"), 0)));
    params.database = connection.Value("INITIAL_CATALOG");
    params.user = connection.Value("USERID");
    params.password = connection.Value("PASSWORD");
    params.caFile = DBCAFilePath(connection.Value("SSL_CA"));
    // The wait the start will allow the server.
    const int timeout = winsys::StrToIntDef(connection.Value("TIMEOUT"), 0);
    // Without a positive TIMEOUT the params keep their own default; the connect wait below takes
    // the same figure either way.
    if (timeout > 0) params.readWriteTimeoutSeconds = static_cast<unsigned>(timeout);
    params.connectTimeoutSeconds = params.readWriteTimeoutSeconds;
    return basalt::TestMySQLConnection(params, error);
}

bool CanChooseDBType(const TDBConnection& connection) { return !connection.Value("LOCALDB").empty(); }

namespace {

// A connection with a local file of its own moved to a server or back: the
// file's key (its DETAILS PASSWORD) waits under LOCALKEY while the server's
// password takes its place, and comes back with the file.
bool ChangeDBType(pugi::xml_node d, TDBConnection& conn, const std::string& type, std::string& message) {
    if (!CanChooseDBType(conn) || !(winsys::SameText(type, "SQLITE3") || winsys::SameText(type, "MYSQL"))) {
        message = "数据库连接[" + conn.Value("DISPLAY") + "]的类型不能改为[" + type + "]";
        return false;
    }
    const bool toServer = winsys::SameText(type, "MYSQL");
    if (toServer == IsServerDBType(conn.Value("DBTYPE"))) return true;
    pugi::xml_node details = d.child("DETAILS") ? d.child("DETAILS") : d.append_child("DETAILS");
    if (toServer) {
        // With PASSWORD "k1" in a SQLITE3 connection, the move to MYSQL leaves LOCALKEY "k1" and
        // an empty PASSWORD; the move back restores PASSWORD "k1" and removes LOCALKEY. A LOCALKEY
        // already there is not overwritten.
        if (!details.child("LOCALKEY")) SetChildText(details, "LOCALKEY", details.child_value("PASSWORD"));
        SetChildText(details, "PASSWORD", "");
        conn.values["PASSWORD"].clear();
    } else {
        if (!details.child("LOCALKEY")) {
            message = "数据库连接[" + conn.Value("DISPLAY") + "]没有保存本机数据库的设置，不能改用本机数据库";
            return false;
        }
        SetChildText(details, "PASSWORD", details.child_value("LOCALKEY"));
        details.remove_child("LOCALKEY");
        // The restored key is only in the document; the record holds an empty password for a local
        // file, as it does after reading.
        conn.values["PASSWORD"].clear();
    }
    SetChildText(d, "DBTYPE", toServer ? "MYSQL" : "SQLITE3");
    // The record must change together with the document, since the edits that follow ask it
    // whether the connection is a server.
    conn.values["DBTYPE"] = toServer ? "MYSQL" : "SQLITE3";
    return true;
}

}  // namespace

bool StoreDBModifications(std::vector<TDBAppRecord>& records, const std::vector<TDBModify>& given,
                          const TDBServerTest& test, std::string& message) {
    // A changed type first: the password and the rest go with the new type.
    std::vector<TDBModify> edits = given;
    // Take the edits PASSWORD "x", then DBTYPE "MYSQL" on a local connection: in that order the
    // password would be skipped as an edit of a file's key. stable_partition keeps the order of
    // the rest.
    std::stable_partition(edits.begin(), edits.end(), [](const TDBModify& m) { return m.key == "DBTYPE"; });
    // The records change only once everything is stored.
    std::vector<TDBAppRecord> work = records;
    struct Pending {
        // Points into work, which must not grow or shrink while this is in use.
        TDBAppRecord* record;
        pugi::xml_document doc;
    };
    std::vector<std::unique_ptr<Pending>> files;
    for (TDBAppRecord& r : work) {
        std::vector<const TDBModify*> mine;
        for (const TDBModify& m : edits)
            if (winsys::SameText(m.appCode, r.appCode)) mine.push_back(&m);
        if (mine.empty()) continue;
        auto p = std::make_unique<Pending>();
        p->record = &r;
        if (r.configFile.empty()) {
            message = "[" + r.appName + "]没有数据库配置文件";
            return false;
        }
        // The edits go into a freshly read document, so elements that the records do not hold
        // survive the rewrite.
        if (!LoadDoc(r.configFile, p->doc, message)) return false;
        for (const TDBModify* m : mine) {
            pugi::xml_node d = FindDatabase(p->doc, m->connName);
            auto conn = std::find_if(r.connections.begin(), r.connections.end(),
                                     [&](const TDBConnection& c) { return c.Value("NAME") == m->connName; });
            if (!d || conn == r.connections.end()) {
                message = "数据库配置文件[" + r.configFile + "]中没有连接[" + m->connName + "]";
                return false;
            }
            if (m->key == "DBTYPE") {
                if (!ChangeDBType(d, *conn, m->value, message)) return false;
                continue;
            }
            if (!CheckDBDetail(m->key, m->value, message)) {
                message = "数据库连接[" + conn->Value("DISPLAY") + "]的" + message;
                return false;
            }
            pugi::xml_node details = d.child("DETAILS") ? d.child("DETAILS") : d.append_child("DETAILS");
            const bool server = IsServerDBType(conn->Value("DBTYPE"));
            if (m->key == "PASSWORD") {
                if (!server) continue;  // a local file's key is not edited here
                const std::string coded = m->value.empty() ? std::string() : passtext::EncodeStoredPassword(m->value);
                if (!m->value.empty() && coded.empty()) {
                    message = "密码无法加密保存";
                    return false;
                }
                SetChildText(details, "PASSWORD", coded);
            } else {
                SetChildText(details, m->key.c_str(), m->value);
            }
            // The record keeps the password in plain form for the test below, while the document
            // got the coded one.
            conn->values[m->key] = m->value;
        }
        files.push_back(std::move(p));
    }
    // Every server connection that was edited answers before anything is
    // written.
    for (const auto& p : files)
        for (const TDBConnection& c : p->record->connections) {
            const std::string name = c.Value("NAME");
            const bool edited = std::any_of(edits.begin(), edits.end(), [&](const TDBModify& m) {
                return winsys::SameText(m.appCode, p->record->appCode) && m.connName == name;
            });
            std::string error;
            // The test gets the connection with its edits applied. A connection that ends up local
            // is not tested, nor is a server connection without edits.
            if (edited && IsServerDBType(c.Value("DBTYPE")) && !test(c, error)) {
                message = "数据库连接[" + c.Value("DISPLAY") + "]测试失败：" + error + "，设置未保存。";
                return false;
            }
        }
    for (const auto& p : files) {
        std::ostringstream out;
        p->doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        std::string reason;
        if (!ciphers::FileEncrypt(p->record->configFile, out.str(), reason)) {
            message = "数据库配置文件[" + p->record->configFile + "]保存失败：" + reason;
            return false;
        }
    }
    // Reached only with every file stored, so a caller that got false still has its old records.
    records = std::move(work);
    message.clear();
    return true;
}

bool MovePortalDatabase(const std::string& type, std::string& message) {
    std::vector<TDBAppRecord> records = LoadDBConfigRecords();
    if (records.empty() || records.front().configFile.empty()) {
        message = "没有门户的数据库配置文件";
        return false;
    }
    // Moves the first connection that names a LOCALDB. The type goes through as a DBTYPE edit, so
    // an unknown one is refused in ChangeDBType, and MYSQL is stored only once the server has
    // answered.
    for (const TDBConnection& c : records.front().connections)
        if (CanChooseDBType(c))
            return StoreDBModifications(records, {{records.front().appCode, c.Value("NAME"), "DBTYPE", type}},
                                        TestDBServerConnection, message);
    message = "门户的数据库连接不能改变类型";
    return false;
}

}  // namespace keelhub
