// Exact arithmetic of the non-wage and restricted-share items.
#include "subapp/services/tallyforge/nonwage_calc.h"

#include "subapp/services/tallyforge/annuity_calc.h"
#include "subapp/services/tallyforge/tax_host.h"

namespace tallyforge {

using winsys::Currency;

namespace {

constexpr int64_t kNwScale = Currency::kScale;

// num / den (in raw units) kept with four decimals, ties to even.
Currency NwRawQuotient(__int128 num, __int128 den) {
    // The products are formed in 128 bits because two raw amounts multiplied can exceed 64; the
    // quotient must fit 64 bits again, and den must not be zero.
    return Currency::FromRaw(static_cast<int64_t>(winsys::RoundQuotient(num, den, winsys::Rounding::HalfEven)));
}

}  // namespace

Currency NwRound2(Currency v) { return v.RoundTo(2, kTaxRounding); }

Currency NwPercent2(Currency amount, Currency percent) { return AnnPercentTax(amount, percent, Currency()); }

Currency NwScale(Currency amount, int64_t num, int64_t den) {
    return NwRawQuotient(static_cast<__int128>(amount.raw()) * num, den);
}

Currency NwExpenseDeduction(Currency base) {
    // At exactly 4,000.00 both rules give 800.00, so there is no jump at the bound. A zero or
    // negative base also gets 800.00.
    if (base > Currency::FromInt(4000)) return NwScale(base, 2, 10);
    return Currency::FromInt(800);
}

// Solves the tax formula backwards; from the third band on the divisor is 1 − 0.8 × rate. For g =
// 8,400.00 and z = 0 the result is 8,000.00: tax at 20 % is 1,600.00, the gross 10,000.00, and 80
// % of it is 8,000.00 again. A large z can make the result negative, which the caller cuts to
// zero.
Currency NwLabourGrossUp(Currency g, Currency z) {
    const __int128 gr = g.raw(), zr = z.raw();
    if (g <= Currency::FromInt(800)) return Currency();
    if (g <= Currency::FromInt(3360)) return NwRawQuotient(10 * (gr - 800 * kNwScale - zr), 8);
    const Currency net = g - z;
    if (net <= Currency::FromInt(21000)) return NwRawQuotient(80 * gr - 100 * zr, 84);
    if (net <= Currency::FromInt(49500)) return NwRawQuotient(80 * (gr - 2000 * kNwScale) - 100 * zr, 76);
    return NwRawQuotient(80 * (gr - 7000 * kNwScale) - 100 * zr, 68);
}

Currency NwAuthorGrossUp(Currency t, Currency z) {
    const __int128 tr = t.raw(), zr = z.raw();
    // The gross reaches 4,000.00 at t = 3,552.00 + 0.14 z.
    const __int128 edge = 3552 * kNwScale * 100 + 14 * zr;
    // Both formulas meet at the edge: t = 3,552.00 with z = 0 gives 3,200.00 either way.
    if (tr * 100 <= edge) return NwRawQuotient(100 * (tr - 800 * kNwScale - zr), 86);
    return NwRawQuotient(800 * tr - 1000 * zr, 888);
}

Currency NwReductionToRate(Currency tax, Currency base, Currency ratePercent) {
    // tax − rate × base / 100 in units of raw / (kScale × 100)
    const __int128 num = static_cast<__int128>(tax.raw()) * kNwScale * 100 -
                         static_cast<__int128>(ratePercent.raw()) * base.raw();
    if (num <= 0) return Currency();
    const __int128 cents = static_cast<__int128>(kNwScale) * 100 * 100;
    // The quotient is in whole cents, and the factor 100 turns it into raw units. Tax 200.00 on
    // base 1,000.00 with a rate of 10 gives 100.00.
    return Currency::FromRaw(static_cast<int64_t>(winsys::RoundQuotient(num, cents, kTaxRounding)) * 100);
}

Currency NwDividendBase(Currency base, int months) {
    if (months >= 2 && months <= 12) return NwScale(base, 1, 2);
    if (months == 13) return NwScale(base, 1, 4);
    return base;
}

}  // namespace tallyforge
