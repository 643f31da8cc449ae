// The SQLite database behind a named connection, for the few callers that
// work on the database itself rather than through queries and commands.
#pragma once
#include "platform/basalt/db.h"

namespace basalt {

// The database of a connection registered here (the cloud backup's version
// store uses it, on the main thread); nullptr for a connection of another
// kind. It stays open as long as the connection is held.
sqldb::Database* SqliteDatabaseOf(const IDBConnection& connection);

}  // namespace basalt
