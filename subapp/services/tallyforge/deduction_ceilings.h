// The ceilings of the deductible housing fund and annuity of an income
// month: applied only when the settings check them and the comprehensive
// parameters can give them.
#pragma once
#include <optional>
#include <string>

#include "platform/winsys/money.h"

namespace tallyforge {

// The month's housing-fund ceiling when the settings check it
// (CheckZFGJJSX) and the comprehensive parameters give a positive one;
// none otherwise. A ceiling that cannot be known from the data (no ceiling
// and no local average wage downloaded, as on a fresh installation) is no
// ceiling: the whole fund is deducted.
std::optional<winsys::Currency> HousingFundCeiling(const std::string& sdyf);
// The same for the annuity (CheckNJSX and the annuity ceiling).
std::optional<winsys::Currency> AnnuityCeiling(const std::string& sdyf);

}  // namespace tallyforge
