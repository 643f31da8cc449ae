// The company list of an online login, turned from its JSON form into the
// portal's fixed-size company records.
#pragma once
#include <string_view>

#include "contracts/values/company_records.h"

namespace portal {

// Empties list, then fills one zero-filled record per element of a JSON
// array, from the keys "sQYSBH", "sQYDJXH", "sQYMC", "sFDDBRMC", "sBSY",
// "sBSYLXHM", "sJYDXZQHDM", "sYYDZ", "sHYDM" and "sZONECODE" (each cut to its
// field's GBK width). False, with the list empty, for text that is not a
// JSON array.
bool JsonToCompanyAllInfoList(std::string_view json, TCompanyAllInfoList& list);

}  // namespace portal
