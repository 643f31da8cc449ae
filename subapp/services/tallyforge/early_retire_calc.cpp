// The computation of an early-retirement allowance row (0111). Every count
// of months is the same c (FTYFS, at least 1), so the deductions and the
// allowance are divided by the months they were multiplied with.
#include "subapp/services/tallyforge/early_retire_calc.h"

namespace tallyforge {

int32_t EarlyRetireMonths(int32_t ftyfs) { return ftyfs < 1 ? 1 : ftyfs; }

void EarlyRetireDonation(TEarlyRetireFigures& f, const TDonationCodes& codes) {
    if (f.YXLZJZBL == codes.full) {
        f.ZYKCJZE = f.SJJZE;
    } else if (f.YXLZJZBL == codes.ceiling30) {
        int32_t c = EarlyRetireMonths(f.FTYFS);
        Currency b = WageCent(f.SRE_CJ - (f.FYKCBZ.Mul(c) + f.MSSD + f.SQKCXMHJ));
        f.ZYKCJZE = b.raw() > 0 ? Currency::Min(WageCent(b.Mul(Currency::FromRaw(3000))), f.SJJZE) : Currency();
    }
}

int CalcEarlyRetire(TEarlyRetireFigures& f, IWageRateLookup& rates, const TDonationCodes& codes,
                    TWageCalcError& err) {
    f.QT = f.QTSYJKBX + f.QTTXF + f.QTQTFY + f.QTSYYLBX;
    f.SRE = f.SRE_CJ;
    int32_t c = EarlyRetireMonths(f.FTYFS);
    f.SQKCXMHJ = f.QT;
    EarlyRetireDonation(f, codes);
    f.MSXMHJ = f.FYKCBZ.Mul(c) + f.ZYKCJZE + f.QT + f.MSSD;
    f.YJBTE = f.SRE.Div(c);
    f.YJYNSSDE = WageCent(Currency::Max(Currency(), f.YJBTE - f.MSXMHJ.Div(c)));
    Currency tax, rate;
    std::string reason;
    if (rates.Formula(f.SDXM, f.SDYF, f.YJYNSSDE, tax, rate, f.SSKCS, reason) != 0) {
        err.code = 1;
        err.text = BonusFormulaFailure(f.SDXM, f.SDYF, reason);
        f.YNSE = Currency();
        return -1;
    }
    f.SL = rate.Mul(Currency::FromInt(100));
    f.YNSSDE = Currency::Max(Currency(), f.SRE - f.MSXMHJ);
    f.YNSE = WageCent((f.YJYNSSDE.Mul(rate) - f.SSKCS).Mul(c));
    f.YINGKJSE = Currency::Max(Currency(), f.YNSE - f.JMSE);
    f.SJYNSE = f.YNSE - f.JMSE - f.YSBSE - f.YJSE;
    f.SRE_SF = f.SRE - f.SJYNSE;
    f.KCJJCXMHJ = f.MSXMHJ - f.MSSD;
    return 0;
}

}  // namespace tallyforge
