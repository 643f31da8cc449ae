// Named connections to a MariaDB or MySQL server (connection kind "MYSQL"),
// for offices where several clerks' computers share one portal database.
// The connection behaves as the SQLCipher files do: bound values, a command
// that runs whole or not at all (InnoDB), text in UTF-8 (utf8mb4), SQL as the
// portal writes it (numbered placeholders, "||" joining texts, double-quoted
// names). A server on another host is reached only over TLS with its
// certificate checked. The password goes to the server and nowhere else.
#pragma once
#include <string>

namespace basalt {

// The time-out of a server's answer unless the connection's settings name
// another ("TIMEOUT" beside the host and port).
inline constexpr unsigned kDefaultMySQLTimeoutSeconds = 5;

struct MySQLConParams {
    // A host name or address; "localhost" or empty is this computer's
    // server over its default local socket, and a text starting with "/"
    // names the local socket itself.
    std::string host;
    unsigned port = 3306;   // 0: the default
    std::string database;   // the catalogue (INITIAL_CATALOG)
    std::string user;
    std::string password;
    // Trusted certificates for the server's (PEM); empty: the system's.
    std::string caFile;
    unsigned connectTimeoutSeconds = 10;
    // How long one answer of the server, or one write to it, may take
    // before the statement fails naming the server (a stopped server or a
    // pulled cable never answers).
    unsigned readWriteTimeoutSeconds = kDefaultMySQLTimeoutSeconds;
};

// Whether the connection kind is a database server ("MYSQL", "MSSQLSERVER",
// "ORACLE", any letter case): its data source (the configured path) is a
// host or service name, never a file, and the server keeps its own backups.
bool IsServerDBKind(const std::string& kind);

// Whether the host is this computer (no TLS needed on the local socket or
// the loopback address).
bool IsLocalMySQLHost(const std::string& host);

// Connects and registers the connection under the name (ASCII case
// ignored), replacing an earlier one of that name. False with the reason in
// error (the server's own message, never the password).
bool InitMySQLCon(const std::string& name, const MySQLConParams& params, std::string& error);

// Registers a second connection under the name to the server and database
// of the registered "MYSQL" connection like, with its settings (which stay
// inside this library). False with the reason in error.
bool InitMySQLConLike(const std::string& name, const std::string& like, std::string& error);

// The server as messages name it: "host:port" over the network, else the
// local socket's path or "localhost".
std::string MySQLServerShown(const MySQLConParams& params);

// A failure to reach the server or to be let in, in the clerk's words: the
// server named, the cause, then the client library's own text (error) after
// a colon; waitSeconds is the wait that ran out for a server that did not
// answer. Any other failure (a refused statement) is error as it stands.
std::string MySQLFailureText(const MySQLConParams& params, unsigned code, unsigned waitSeconds,
                             const std::string& error);

// The connection test of the database settings dialog: connects with the
// settings (TLS as above), opens the database, asks the server's version
// and disconnects. True with a short confirmation naming the version in
// message; false with the reason there (never the password).
bool TestMySQLConnection(const MySQLConParams& params, std::string& message);

}  // namespace basalt
