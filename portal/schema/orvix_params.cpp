// Reading and writing rows of the portal's parameter table.
#include "portal/schema/orvix_params.h"

#include "platform/basalt/db.h"
#include "platform/winsys/log.h"
#include "portal/schema/portal_schema.h"

namespace portal_schema {

namespace {
// Reads and writes single parameter rows found by CSLX and CSM. Each call gets the portal
// connection by name and binds its values; failures come back as the default or as false with a
// reason.
constexpr const char* kTable = "Orvix_PARAMS";

}  // namespace

std::string OrvixParamsGet(const std::string& kind, const std::string& key, const std::string& def,
                           const std::string& column) {
    // The column name goes into the SQL text, so only the table's own
    // columns are taken.
    if (!HasColumn(kTable, column)) return def;
    std::string error;
    auto con = basalt::GetDBConnection(kPortalConnection, error);
    if (!con) return def;
    auto q = con->CreateQuery();
    // A failed query and an absent row both give the default, so callers cannot tell them apart.
    if (!q->Open("SELECT " + column + " FROM " + kTable + " WHERE CSLX = ? AND CSM = ?", {kind, key}) || q->Eof())
        return def;
    return q->Field(0)->AsString();
}

bool OrvixParamsSet(const std::string& kind, const std::string& key, const std::string& value, std::string* error) {
    std::string err;
    auto con = basalt::GetDBConnection(kPortalConnection, err);
    if (con) {
        auto cmd = con->CreateCommand();
        std::string now = winsys::LocalTimeText();
        if (cmd->Execute(std::string("UPDATE ") + kTable + " SET CSZ = ?, GXSJ = ? WHERE CSLX = ? AND CSM = ?",
                         {value, now, kind, key})) {
            // No row affected means there is nothing to update yet, so the INSERT below adds it.
            if (cmd->RowsAffected() > 0) return true;
            if (cmd->Execute(std::string("INSERT INTO ") + kTable + "(CSLX, CSM, CSZ, GXSJ) VALUES(?, ?, ?, ?)",
                             {kind, key, value, now}))
                return true;
        }
        // Holds the error of whichever statement failed last; without a connection, err keeps the
        // connection's reason.
        err = cmd->LastError();
    }
    if (error) *error = err;
    return false;
}

}  // namespace portal_schema
