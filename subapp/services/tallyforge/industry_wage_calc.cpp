// The yearly computation of a specific-industry wage row (0106).
#include "subapp/services/tallyforge/industry_wage_calc.h"

#include "subapp/services/tallyforge/bonus_calc.h"

namespace tallyforge {

namespace {

// Averages the year's income after deductions over the settlement months, looks up the rate for
// that average and multiplies its tax back. Taxable amounts are floored at zero here, while SJYNSE
// may go negative when more was already paid than is due.
Currency IndustryMax0(Currency v) { return Currency::Max(Currency(), v); }

}  // namespace

int CalcIndustryWage(TIndustryWageFigures& f, IWageRateLookup& rates, TWageCalcError& err) {
    f.SRE = f.SRE_CJ;
    f.QT = f.QTSYJKBX + f.QTTXF + f.QTQTFY + f.QTNJ + f.QTSYYLBX;
    f.FTYFS = f.QSYFZ - f.QSYFQ + 1;
    f.SQKCXMHJ = f.YLBX + f.YLOBX + f.SYBX + f.ZFGJJ + f.QT;
    f.MSXMHJ = f.SQKCXMHJ + f.MSSD;
    f.FYKCBZ = f.YPJFYKCBZ.Mul(f.FTYFS);
    // FYKCBZ is left out because the monthly YPJFYKCBZ comes off after averaging: 120000 over 12
    // months less 5000 gives 5000.
    Currency base = f.SRE - f.MSXMHJ - f.ZYKCJZE;
    Currency monthly = f.FTYFS > 0 ? base.Div(f.FTYFS) : base;
    Currency beforeDonation = f.SRE - f.MSXMHJ - f.FYKCBZ;
    f.ZYKCJZE_SX = beforeDonation.raw() > 0 ? beforeDonation.Mul(Currency::FromRaw(3000)) : Currency();
    f.YNSSDE = IndustryMax0(f.SRE - f.MSXMHJ - f.ZYKCJZE - f.FYKCBZ);
    // From here MSXMHJ includes FYKCBZ and the donation; the formulas above need it without them.
    f.MSXMHJ = f.MSXMHJ + f.FYKCBZ + f.ZYKCJZE;
    f.KCJJCXMHJ = f.MSXMHJ - f.MSSD;
    f.YYNSSDE = IndustryMax0(WageCent(monthly - f.YPJFYKCBZ));
    Currency tax, rate;
    std::string reason;
    if (rates.Formula(f.SDXM, f.SDYF, f.YYNSSDE, tax, rate, f.SSKCS, reason) != 0) {
        err.code = 1;
        err.text = BonusFormulaFailure(f.SDXM, f.SDYF, reason);
        f.YPJYNSE = Currency();
        f.YNSE = Currency();
        return -1;
    }
    f.SL = rate.Mul(Currency::FromInt(100));
    // The tax of the average month, whole cents, times the months.
    f.YPJYNSE = WageCent(f.YYNSSDE.Mul(rate) - f.SSKCS);
    f.YNSE = WageCent(f.YPJYNSE.Mul(f.FTYFS));
    f.SJYNSE = f.YNSE - f.JMSE - f.YSBSE - f.YJSE;
    return 0;
}

}  // namespace tallyforge
