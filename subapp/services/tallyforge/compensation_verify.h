// The verification rules of the compensation, allowance and bonus rows
// (0103, 0104, 0107, 0108, 0111) after the wage family's shared rules, as
// plain functions: they read the row and what the dictionaries and settings
// answered, and never change the row.
#pragma once

#include <cstdint>
#include <string>

#include "subapp/services/tallyforge/bonus_calc.h"
#include "subapp/services/tallyforge/compensation_calc.h"
#include "subapp/services/tallyforge/early_retire_calc.h"
#include "subapp/services/tallyforge/wage_verify.h"

namespace tallyforge {

// The largest amount an item accepts (9,999,999,999,999.9999).
inline constexpr Currency kCompMaxAmount = Currency::FromRaw(99999999999999999LL);

// What the compensation rules need besides TWageVerifyContext.
struct TCompVerifyContext {
    std::string province;   // first two characters of the region code
    Currency averageWage;   // the local average annual wage (NPJGZ)
    // Early-retirement allowance: NeedSetJMSE, the yearly limit CJLSGLJMSE
    // and the attached taxpayer's SFCJLSGL flag and name.
    bool needSetJmse = false;
    Currency jmseLimit;
    bool nsrSFCJLSGL = false;
};

// 0103: -1, or the wage base's result (0 or 1).
int VerifyAnnualBonus(int baseResult, const TAnnualBonusFigures& f, TWageFinding& out);
// 0104: days worked in the country in the month against the days of the
// income period (QSRQ to ZZRQ, both included).
int VerifyForeignBonus(int baseResult, const TForeignBonusFigures& f, double jnts, int32_t periodDays,
                       TWageFinding& out);
// 0107.
int VerifyInternalRetire(int baseResult, const TInternalRetireFigures& f, const TWageVerifyContext& c,
                         TWageFinding& out);
// 0108: the years of work are checked before the shared rules, whose result
// comes through `base` (called only when the years pass).
int VerifyTerminationYears(const TTerminationFigures& f, TWageFinding& out);
int VerifyTermination(int baseResult, const TTerminationFigures& f, const TWageVerifyContext& c,
                      const TCompVerifyContext& k, TWageFinding& out);
// 0111.
int VerifyEarlyRetire(int baseResult, const TEarlyRetireFigures& f, const TWageVerifyContext& c,
                      const TCompVerifyContext& k, TWageFinding& out);

// The comma text of the years-of-work choices of 0108.
std::string TerminationYearsList();

}  // namespace tallyforge
