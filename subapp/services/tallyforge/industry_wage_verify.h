// The verification of a specific-industry wage row (0106) after the wage
// family's shared rules: settlement months, ranges, the monthly standard
// deduction and the ceilings multiplied out over the settlement months. A
// plain function that never changes the row.
#pragma once

#include <cstdint>
#include <string>

#include "subapp/services/tallyforge/industry_wage_calc.h"
#include "subapp/services/tallyforge/wage_verify.h"

namespace tallyforge {

// c.zfgjjCeiling is the housing-fund ceiling accumulated over the
// settlement months; c.njCeiling the month's annuity ceiling; c.syylbxCeiling
// the yearly pension-insurance ceiling of "SB0611"; c.nsrXM, c.nsrZZLXName
// and c.nsrZZHM name the person in the warnings (the taxpayer's, else the
// row's own).
int VerifyIndustryWage(int baseResult, const TIndustryWageFigures& f, const std::string& bz,
                       const TWageVerifyContext& c, TWageFinding& out);

}  // namespace tallyforge
