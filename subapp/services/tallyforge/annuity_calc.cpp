// Formula lookups and exact tax arithmetic of the stock-option and annuity
// items.
#include "subapp/services/tallyforge/annuity_calc.h"

#include "subapp/services/svcbase/view_accessors.h"

namespace tallyforge {

using winsys::Currency;

// The dictionary fills se, sl and sskcs and reports success with 0. On failure only the default
// percentage and the message are set, while rate, quick deduction and tax stay 0; callers must
// therefore look at ok before using the tax.
AnnFormula AnnLookupFormula(const std::string& sdxm, Currency amount, const std::string& month,
                            const std::string& mode) {
    AnnFormula f;
    auto dict = svcbase::GetJSGSCodeDict();
    Currency se, sl, sskcs;
    if (dict->GetSeSlSskcs(sdxm, se, amount, sl, sskcs, month, mode, "") == 0) {
        f.ok = true;
        f.rate = sl;
        f.ratePercent = sl.Mul(Currency::FromInt(100));
        f.quickDeduction = sskcs;
        f.tax = se;
        return f;
    }
    f.ratePercent = dict->GetDefaultSL(sdxm, month).Mul(Currency::FromInt(100));
    // The dictionary may have no error object; the message then ends with a full stop instead of
    // the reason.
    std::string why = dict->GetLastError() ? dict->GetLastError()->GetErrorMsg() : std::string();
    f.message = "所得项目[" + sdxm + "]在[" + month + "]月份没有适用于金额[" + amount.ToString(2) + "]的税率" +
                (why.empty() ? std::string("。") : "：" + why);
    return f;
}

Currency AnnRound2(Currency v) { return v.RoundTo(2, winsys::Rounding::HalfUp); }

namespace {
// num / kScale² as money rounded to cents (num in raw × raw units).
Currency AnnCentsOfSquare(__int128 num) {
    // num carries the scale twice, so dividing by kScale × 100 leaves whole cents; the × 100 below
    // turns cents back into raw units of four decimals.
    constexpr __int128 kCentDen = static_cast<__int128>(Currency::kScale) * 100;
    return Currency::FromRaw(static_cast<int64_t>(winsys::RoundQuotient(num, kCentDen, winsys::Rounding::HalfUp)) * 100);
}
}  // namespace

// Rounds once, after the multiplication: 12 months of 3000 at 0.1 less 105 give 12 × 195 =
// 2340.00. A quick deduction above the tax gives a negative result, which the caller has to cut
// off.
Currency AnnMonthsTax(int months, Currency share, Currency rate, Currency quickDeduction) {
    // raw result = months × (share.raw × rate.raw − qd.raw × kScale) / kScale
    __int128 perMonth = static_cast<__int128>(share.raw()) * rate.raw() -
                        static_cast<__int128>(quickDeduction.raw()) * Currency::kScale;
    return AnnCentsOfSquare(perMonth * months);
}

// Takes the rate as 20, not 0.2: 30000 at 20 less 375 gives 5625.00.
Currency AnnPercentTax(Currency amount, Currency ratePercent, Currency quickDeduction) {
    // amount × percent / 100: raw = a.raw × p.raw / (100 × kScale)
    __int128 num = static_cast<__int128>(amount.raw()) * ratePercent.raw() -
                   static_cast<__int128>(quickDeduction.raw()) * Currency::kScale * 100;
    constexpr __int128 kDen = static_cast<__int128>(Currency::kScale) * 100 * 100;
    return Currency::FromRaw(static_cast<int64_t>(winsys::RoundQuotient(num, kDen, winsys::Rounding::HalfUp)) * 100);
}

// Needs the percentage, too: 20 finds 375, but 0.2 matches no row and gives 0.
Currency AnnSSKCSBySL(Currency ratePercent) {
    struct Row {
        int rate, sskcs;
    };
    static constexpr Row kNine[] = {{5, 0},      {10, 25},     {15, 125},    {20, 375},   {25, 1375},
                                    {30, 3375},  {35, 6375},   {40, 10375},  {45, 15375}};
    for (const Row& r : kNine)
        if (ratePercent == Currency::FromInt(r.rate)) return Currency::FromInt(r.sskcs);
    return {};
}

}  // namespace tallyforge
