// The database connections of the portal and of every enabled
// sub-application as the connection settings dialog shows and edits them:
// read from each application's enciphered connection file, the edits kept
// per (application, connection, key), and a confirm that stores them back
// into the files after the server connections they name were tested.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace keelhub {

// One connection: "DISPLAY", "NAME", "DBTYPE", "ENABLE", "LOCALDB" and, from its
// DETAILS, "DATASOURCE", "PORT", "INITIAL_CATALOG", "USERID", "PASSWORD",
// "SSL_CA" (a certificate file, absolute or under the installation) and
// "TIMEOUT" (seconds).
// The password of a server type is held deciphered here and stored only
// enciphered; the key of a local database file is never read into it.
struct TDBConnection {
    std::map<std::string, std::string> values;
    std::string Value(const std::string& key) const;
};

struct TDBAppRecord {
    std::string appCode, appName;
    std::string configFile;  // the connection file on disk; empty when none
    std::vector<TDBConnection> connections;
};

// The main frame's record first, then every enabled sub-application's.
std::vector<TDBAppRecord> LoadDBConfigRecords();
// The connections of one connection file; false with the reason in error.
bool ReadDBConnections(const std::string& file, std::vector<TDBConnection>& out, std::string& error);

// "MYSQL", "MSSQLSERVER" and "ORACLE" reach a server; the others are local
// files ("SQLITE3" plays the role of "MSACCESS").
bool IsServerDBType(const std::string& type);

struct TDBModify {
    std::string appCode, connName, key, value;
};

// Edits of the open dialog, at most one per (application, connection, key).
class TDBModifyList {
public:
    const TDBModify* Find(const std::string& appCode, const std::string& connName, const std::string& key) const;
    // The leave handling of a box: an existing edit takes the text, else a
    // text that differs from the stored value becomes a new edit.
    void Leave(const std::string& appCode, const std::string& connName, const std::string& key,
               const std::string& text, const std::string& stored);
    const std::vector<TDBModify>& Items() const { return items_; }

private:
    std::vector<TDBModify> items_;
};

// The longest wait for a server's answer the settings take.
inline constexpr int kMaxDBTimeoutSeconds = 300;

// The certificate file a stored SSL_CA names (a relative one lies under
// the installation); empty for none.
std::string DBCAFilePath(const std::string& ca);
// The value the dialog shows for the key: the stored one, or for an unset
// TIMEOUT the default seconds.
std::string DBDetailShown(const TDBConnection& connection, const std::string& key);
// Whether the value may be stored under the key: TIMEOUT empty (the
// default) or a whole number of seconds from 1 to kMaxDBTimeoutSeconds,
// SSL_CA empty or an existing file.
// False with the message.
bool CheckDBDetail(const std::string& key, const std::string& value, std::string& message);

// Tests a server connection with the values it would be stored with
// (Basalt's MariaDB/MySQL connection test); false with the reason. Only
// "MYSQL" is tested; the other types are kept as settings.
using TDBServerTest = std::function<bool(const TDBConnection& connection, std::string& error)>;
bool TestDBServerConnection(const TDBConnection& connection, std::string& error);

// Whether the connection may be moved between its local file and a server
// (the portal's own database, which names a file of its own, LOCALDB).
bool CanChooseDBType(const TDBConnection& connection);

// Applies the edits to the records' connections and writes every changed
// connection file (enciphered, through a temporary file renamed over it),
// each connection of type "MYSQL" tested first; an edit of "DBTYPE"
// ("SQLITE3" or "MYSQL", only where CanChooseDBType) moves the connection
// between its file and a server, the file's key kept aside meanwhile.
// Nothing is written when a test fails or a file cannot be read; false with
// the message then.
bool StoreDBModifications(std::vector<TDBAppRecord>& records, const std::vector<TDBModify>& edits,
                          const TDBServerTest& test, std::string& message);

// The portal's own database moved to type ("SQLITE3": this computer's
// file; "MYSQL": the server its settings name, which must answer); false
// with the message.
bool MovePortalDatabase(const std::string& type, std::string& message);

}  // namespace keelhub
