// Exact arithmetic of the non-wage and restricted-share items: rounding to
// cents, percentages, the expense deduction, the gross-up of a net payment
// and the reduced bases, all on the money type without floating point.
#pragma once
#include <cstdint>

#include "platform/winsys/money.h"

namespace tallyforge {

// Half away from zero to two decimals (the items' one rounding to cents).
winsys::Currency NwRound2(winsys::Currency v);
// amount × percent / 100, to cents.
winsys::Currency NwPercent2(winsys::Currency amount, winsys::Currency percent);
// amount × num / den kept with four decimals (ties to even).
winsys::Currency NwScale(winsys::Currency amount, int64_t num, int64_t den);
// 20 % of base above 4,000.00, else 800.00.
winsys::Currency NwExpenseDeduction(winsys::Currency base);
// Labour remuneration paid net: the taxable income of the net amount g
// after pre-tax deductions, with the deductible donation z (bands 800,
// 3,360, 21,000, 49,500; each bound belongs to the lower band).
winsys::Currency NwLabourGrossUp(winsys::Currency g, winsys::Currency z);
// Author's remuneration paid net: the payer bears the tax left after the
// 30 % reduction, 14 % of the taxable income, so t grosses up at that rate:
// (t − 800 − z) / 0.86 while the gross stays at or below 4,000.00, else
// 0.8 × (t − 0.14 z) / 0.888 − z.
winsys::Currency NwAuthorGrossUp(winsys::Currency t, winsys::Currency z);
// max(0, tax − rate × base / 100) to cents: the reduction down to a limited rate.
winsys::Currency NwReductionToRate(winsys::Currency tax, winsys::Currency base, winsys::Currency ratePercent);
// The taxed part of a listed company's dividend by the holding period:
// 1 (up to a month) all of it, 2 to 12 half, 13 (more than a year) a
// quarter; no period (0) or one outside 1..13 taxes all of it.
winsys::Currency NwDividendBase(winsys::Currency base, int months);

}  // namespace tallyforge
