// The portal's parameter store: values kept by kind and key in the portal
// database's parameter table, read and written through the connection
// "MainAppCon" with bound values.
#pragma once
#include <string>

namespace portal_schema {

inline constexpr const char* kPortalConnection = "MainAppCon";

// The value of one column of the (kind, key) row; def when there is no row,
// no connection, or the column is not a column of the parameter table.
// Kind and key compare without regard to letter case.
std::string OrvixParamsGet(const std::string& kind, const std::string& key, const std::string& def,
                           const std::string& column = "CSZ");
// Stores the value (CSZ) of the (kind, key) row, adding the row when absent.
// False with the reason in error when it cannot be written.
bool OrvixParamsSet(const std::string& kind, const std::string& key, const std::string& value,
                    std::string* error = nullptr);

}  // namespace portal_schema
