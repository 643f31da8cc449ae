// The declared income months of a company read straight from the
// sub-application's database, for the cloud backup's month question when the
// sub-application has not loaded that company's declaration state (at the
// portal's login the sub-application is not opened yet).
#pragma once
#include <string>
#include <vector>

#include "subapp/views/pierdeck/business_months.h"

namespace pierdeck {

// The connection the portal opens for the sub-application's database.
inline constexpr const char* kDeclarationConnection = "VADIZMainCon";

// The months ("YYYYMM", oldest first, each once) of the range that hold a
// declaration record (void ones left out) of the company with that taxpayer
// number, its department records included, read through the named
// connection the portal registered. False with the reason in error when the
// connection is missing or the query fails; an empty taxpayer number is
// refused, since it names no company.
bool StoredBusinessMonths(const std::string& connection, const std::string& nsrsbh, const MonthRange& range,
                          std::vector<std::string>& months, std::string& error);

}  // namespace pierdeck
