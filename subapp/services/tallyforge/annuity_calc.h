// Tax arithmetic shared by the stock-option and annuity items: the formula
// lookup of an income item and month (a failed lookup fails the row with a
// message instead of leaving a silent zero tax), the tax of n monthly
// shares and the rounding to cents, all exact on the money type.
#pragma once
#include <string>

#include "platform/winsys/money.h"

namespace tallyforge {

struct AnnFormula {
    bool ok = false;
    winsys::Currency rate;             // a fraction (0.2)
    winsys::Currency ratePercent;      // in percent (20); the default rate when the lookup failed
    winsys::Currency quickDeduction;   // 0 when the lookup failed
    winsys::Currency tax;              // the dictionary's tax of the amount
    std::string message;               // why the lookup failed
};

// The formula of the income item in force in the month for the amount
// (mode "1", or "19" for a rate read as a number).
AnnFormula AnnLookupFormula(const std::string& sdxm, winsys::Currency amount, const std::string& month,
                            const std::string& mode);
// Rounded half away from zero to two decimals.
winsys::Currency AnnRound2(winsys::Currency v);
// round2(months × (share × rate − quick deduction)), exact before rounding.
winsys::Currency AnnMonthsTax(int months, winsys::Currency share, winsys::Currency rate,
                              winsys::Currency quickDeduction);
// round2(amount × ratePercent / 100 − quick deduction), exact before rounding.
winsys::Currency AnnPercentTax(winsys::Currency amount, winsys::Currency ratePercent,
                               winsys::Currency quickDeduction);
// The quick deduction of the nine-bracket table (before 2011-09) of an
// exact rate in percent; 0 for any other rate.
winsys::Currency AnnSSKCSBySL(winsys::Currency ratePercent);

}  // namespace tallyforge
