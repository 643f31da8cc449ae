// The installation's local databases as its database configuration files
// (".dbc", enciphered XML) name them, and the check a restore makes of a
// database copy before it replaces the live file: the copy opens with a key
// the installation holds for that database, as the database layer opens it.
#pragma once
#include <string>
#include <vector>

namespace drovemere {

struct ConfiguredDatabase {
    std::string connection;   // "MainAppCon", "VADIZMainCon", ...
    std::string file;         // native path of the database file
    std::string builtInKey;   // the configuration's key (PASSWORD)
};

// The SQLite databases that the ".dbc" files below the installation folder
// name; a relative LOCALDB is below the folder. Server connections and
// unreadable configuration files are left out.
std::vector<ConfiguredDatabase> ConfiguredDatabases(const std::string& installFolder);

// Whether copy, meant to replace the live database file destination, opens
// under a key the installation holds for destination's connection (its own
// kept key, else the built-in one) and passes SQLite's quick check. False
// with the reason (never a key), also when destination is no configured
// database.
bool OpensAsInstallationDatabase(const std::vector<ConfiguredDatabase>& databases, const std::string& destination,
                                 const std::string& copy, std::string& why);

}  // namespace drovemere
