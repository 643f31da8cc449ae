// The computations of the internal-retirement (0107) and contract-termination
// (0108) compensations. Stored amounts keep four decimals; whole cents are
// the host's two-place rounding (half away from zero).
#include "subapp/services/tallyforge/compensation_calc.h"

namespace tallyforge {

namespace {

const Currency kCompHundred = Currency::FromInt(100);
const Currency kCompThirty = Currency::FromRaw(3000);  // 0.3

Currency CompMax0(Currency v) { return Currency::Max(Currency(), v); }

bool CompFormula(const std::string& sdxm, const std::string& sdyf, IWageRateLookup& rates, Currency x,
                 Currency& rate, Currency& sskcs, TWageCalcError& err) {
    Currency tax;
    std::string reason;
    if (rates.Formula(sdxm, sdyf, x, tax, rate, sskcs, reason) != 0) {
        err.code = 1;
        err.text = BonusFormulaFailure(sdxm, sdyf, reason);
        return false;
    }
    return true;
}

}  // namespace

Currency DeductibleHousingFund(Currency zfgjj, const THousingFundRule& rule) {
    if (!rule.check || rule.excessOk) return zfgjj;
    Currency c = WageCent(rule.ceiling);
    return zfgjj < c ? zfgjj : c;
}

Currency CommonDonation(int32_t yxlzjzbl, Currency sjjze, Currency sreCj, Currency sqkcxmhj, Currency mssd,
                        Currency standard, Currency current, const TDonationCodes& codes) {
    if (yxlzjzbl == codes.full) return sjjze;
    if (yxlzjzbl != codes.ceiling30) return current;
    Currency base = sreCj - (sqkcxmhj + mssd + standard);
    if (base.raw() <= 0) return Currency();
    return Currency::Min(sjjze, WageCent(base.Mul(kCompThirty)));
}

int CalcInternalRetire(TInternalRetireFigures& f, IWageRateLookup& rates, const THousingFundRule& fund,
                       const TDonationCodes& codes, TWageCalcError& err) {
    f.SRE = f.SRE_CJ + f.DYGZ;
    f.QT = f.QTSYJKBX + f.QTTXF + f.QTQTFY + f.QTNJ + f.QTSYYLBX;
    f.ZYKCZFGJJ = DeductibleHousingFund(f.ZFGJJ, fund);
    // The fund above the ceiling is taxable income, so only its deductible
    // part is deducted.
    f.SQKCXMHJ = f.YLBX + f.YLOBX + f.SYBX + f.ZYKCZFGJJ + f.YXKCSF + f.QT;
    f.ZYKCJZE = CommonDonation(f.YXLZJZBL, f.SJJZE, f.SRE_CJ, f.SQKCXMHJ, f.MSSD, f.FYKCBZ, f.ZYKCJZE, codes);
    f.MSXMHJ = f.MSSD + f.SQKCXMHJ + f.FYKCBZ + f.ZYKCJZE;
    f.KCJJCXMHJ = f.SQKCXMHJ + f.FYKCBZ + f.ZYKCJZE;
    f.YNSSDE = CompMax0(f.SRE - f.MSSD - f.KCJJCXMHJ);
    f.YJBCE = f.FTYFS > 0 ? WageCent(f.SRE_CJ.Div(f.FTYFS)) : f.SRE_CJ;
    f.YYNSSDE = CompMax0(f.YJBCE + f.DYGZ - f.FYKCBZ);
    Currency rate;
    if (!CompFormula(f.SDXM, f.SDYF, rates, f.YYNSSDE, rate, f.SSKCS, err)) {
        f.YNSE = Currency();
        return -1;
    }
    f.SL = rate.Mul(kCompHundred);
    // The rate of the monthly amount applies to the month's whole taxable income.
    if (f.YYNSSDE.raw() > 0) {
        f.YNSE = CompMax0(WageCent(f.YNSSDE.Mul(rate) - f.SSKCS));
    } else {
        f.YNSSDE = Currency();
        f.YNSE = Currency();
    }
    f.YINGKJSE = CompMax0(f.YNSE - f.JMSE);
    // The tax already paid on the month's wage is withheld there, not twice.
    f.SJYNSE = CompMax0(f.YINGKJSE - f.YSBSE - f.YJSE);
    f.SRE_SF = f.SRE - f.SJYNSE;
    return 0;
}

int CalcTermination(TTerminationFigures& f, IWageRateLookup& rates, const THousingFundRule& fund,
                    const TDonationCodes& codes, TWageCalcError& err) {
    f.QT = f.QTSYJKBX + f.QTTXF + f.QTQTFY + f.QTSYYLBX;
    f.SRE = f.SRE_CJ;
    f.ZYKCZFGJJ = DeductibleHousingFund(f.ZFGJJ, fund);
    f.SQKCXMHJ = f.YLBX + f.YLOBX + f.SYBX + f.ZYKCZFGJJ + f.QT + f.YXKCSF;
    f.ZYKCJZE = CommonDonation(f.YXLZJZBL, f.SJJZE, f.SRE_CJ, f.SQKCXMHJ, f.MSSD, f.FYKCBZ, f.ZYKCJZE, codes);
    Currency n = f.SJGZNXS;
    // The standard deduction counts once for every year of work.
    f.MSXMHJ = f.SQKCXMHJ + f.MSSD + f.FYKCBZ.Mul(n) + f.ZYKCJZE;
    Currency rest = f.SRE - f.SQKCXMHJ - f.MSSD;
    Currency x = rest - f.ZYKCJZE;
    Currency m;
    if (rest.raw() > 0 && n.raw() != 0) m = CompMax0(x.Div(n) - f.FYKCBZ);
    Currency rate;
    if (!CompFormula(f.SDXM, f.SDYF, rates, m, rate, f.SSKCS, err)) {
        f.YNSE = Currency();
        return -1;
    }
    f.SL = rate.Mul(kCompHundred);
    // N × ((x / N − FYKCBZ) × r − q) = x × r − N × (FYKCBZ × r + q): the
    // same tax without a rounded quotient in between.
    Currency total;
    if (n.raw() != 0) total = x.Mul(rate) - n.Mul(f.FYKCBZ.Mul(rate) + f.SSKCS);
    f.YNSE = WageCent(CompMax0(total));
    f.YNSSDE = CompMax0(f.SRE - f.MSXMHJ);
    f.YINGKJSE = CompMax0(f.YNSE - f.JMSE);
    f.SJYNSE = CompMax0(f.YNSE - f.JMSE - f.YSBSE - f.YJSE);
    f.SRE_SF = f.SRE - f.SQKCXMHJ - f.SJYNSE;
    f.KCJJCXMHJ = f.MSXMHJ - f.MSSD;
    return 0;
}

}  // namespace tallyforge
