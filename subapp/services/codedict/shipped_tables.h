// The code tables the installation ships (DKDJ/Configs/Dicts) loaded into
// the configuration tables of a new database, as the configuration download
// would fill them: JSON rule lists into PZB_NEW, XML tables into PZB.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/db_mechanism.h"

namespace codedict {

struct ShippedTable {
    std::string lxid;  // the type id: the file name without its extension
    bool json = false;
    std::string text;
};

// The tables of a folder, ordered by file name; raises when one cannot be read.
std::vector<ShippedTable> ReadShippedTables(const std::string& folder);

// In one transaction: a database without any table first gets the schema
// (what the database upgrade gives a new one), then, when neither PZB_NEW
// nor PZB holds a row, every table of <configsPath>Dicts/ is written as an
// agent-independent row (KJYWRID 0). The number of rows written (0 when
// the database already has configuration rows), or -1 with the reason in
// *error and the database as it was.
int LoadShippedTables(dormath::IDBMechanism& db, const std::string& configsPath, std::string* error = nullptr);

// The routine as the hub reaches it across the module boundary.
inline constexpr const char* kLoadShippedTables = "LoadShippedCodeTables";
using LoadShippedTablesFn = int (*)(svc::IDBMechanism* connection, const char* configsPath);

}  // namespace codedict
