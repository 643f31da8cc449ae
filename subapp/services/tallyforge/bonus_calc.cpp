// The burden-mode computations of the annual one-off bonus (0103) and the
// foreign employees' several-month bonus (0104). Every stored amount keeps
// four decimals (ties to even); BonusCent rounds to whole cents half away
// from zero, as the host's two-place rounding does.
#include "subapp/services/tallyforge/bonus_calc.h"

namespace tallyforge {

namespace {

const Currency kBonusOne = Currency::FromInt(1);
const Currency kBonusHundred = Currency::FromInt(100);
const Currency kBonusThirty = Currency::FromRaw(3000);  // 0.3

Currency BonusMax0(Currency v) { return Currency::Max(Currency(), v); }
Currency BonusCent(Currency v) { return WageCent(v); }
// SL in percent as a fraction.
Currency BonusPct(Currency slPercent) { return slPercent.Div(kBonusHundred); }
Currency BonusShare(double gzfdbl) { return Currency::FromDouble(gzfdbl); }

// Formula(x): the item's formula for the amount; a formula that does not
// answer fails the row instead of leaving a tax at a default rate.
bool BonusFormula(const std::string& sdxm, const std::string& sdyf, IWageRateLookup& rates, Currency x,
                  Currency& sl, Currency& sskcs, Currency& tax, TWageCalcError& err) {
    Currency rate, q, t;
    std::string reason;
    if (rates.Formula(sdxm, sdyf, x, t, rate, q, reason) != 0) {
        sskcs = Currency();
        tax = Currency();
        err.code = 1;
        err.text = BonusFormulaFailure(sdxm, sdyf, reason);
        return false;
    }
    sl = rate.Mul(kBonusHundred);
    sskcs = q;
    tax = t;
    return true;
}

void BonusBracket(IWageRateLookup& rates, const std::string& sdyf, int kind, Currency x, Currency& sl,
                  Currency& sskcs) {
    rates.Bracket(kind, sdyf, x.raw() <= 0 ? kBonusOne : x, sl, sskcs);
}

// A twelfth for a bracket look-up that has no four-place rounding of its
// own: rounded up, so that an amount the least bit past twelve times a bound
// (the bounds are whole yuan) falls in the next row, as the exact twelfth does.
Currency BonusTwelfth(Currency v) { return v.Div(12, winsys::Rounding::Ceiling); }

// ---- annual one-off bonus (0103) ----

void AnnualPrelude(TAnnualBonusFigures& f) {
    f.QT = f.QTSYJKBX + f.QTTXF + f.QTQTFY + f.QTSYYLBX;
    f.YGZXJSDYJCFYECE = AnnualBonusShortfall(f.DYGZ, f.DYGZJCFY, f.FYKCBZ);
}

// The deductions every mode takes off the bonus: the other deductions, the
// allowed taxes and fees, the tax-free income, the donation and the wage
// shortfall. (The fixed-amount, share and home-country modes count the first
// three as well: an employer bearing the tax does not make them taxable.)
void AnnualDeductions(TAnnualBonusFigures& f, const TDonationCodes& codes) {
    f.SQKCXMHJ = f.QT + f.YXKCSF;
    AnnualBonusDonation(f, codes);
    f.MSXMHJ = f.SQKCXMHJ + f.MSSD + f.ZYKCJZE + f.YGZXJSDYJCFYECE;
}

// The rate and quick deduction of one twelfth of the taxable bonus, then
// the tax of the whole bonus with the quick deduction taken once.
bool AnnualTax(TAnnualBonusFigures& f, IWageRateLookup& rates, TWageCalcError& err) {
    Currency tax;
    if (!BonusFormula(f.SDXM, f.SDYF, rates, f.YNSSDE.Div(12), f.SL, f.SSKCS, tax, err)) {
        f.YNSE = Currency();
        return false;
    }
    f.YNSE = BonusCent(BonusMax0(f.YNSSDE.Mul(BonusPct(f.SL)) - f.SSKCS));
    return true;
}

void AnnualClose(TAnnualBonusFigures& f) {
    f.YINGKJSE = f.YNSE - f.JMSE;
    f.SJYNSE = f.YNSE - f.JMSE - f.YSBSE - f.YJSE;
}

int AnnualHS(TAnnualBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes, TWageCalcError& err) {
    AnnualDeductions(f, codes);
    f.YNSSDE = BonusMax0(f.SRE_CJ - f.MSXMHJ);
    if (!AnnualTax(f, rates, err)) return -1;
    f.YINGKJSE = f.YNSE - f.JMSE;
    f.SJYNSE = BonusMax0(f.YNSE - f.JMSE) - f.YSBSE - f.YJSE;
    f.SRE = f.SRE_CJ;
    f.SRE_SF = f.SRE - f.SJYNSE;
    f.KCJJCXMHJ = f.MSXMHJ - f.MSSD;
    return 0;
}

int AnnualBHS(TAnnualBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes) {
    Currency c = Currency::Max(-f.FYKCBZ, Currency::Min(Currency(), f.DYGZ - f.DYGZJCFY));
    f.GZXJDYFYKCBZCE = c;
    f.SQKCXMHJ = f.QT + f.YXKCSF;
    AnnualBonusDonation(f, codes);
    // The tax authority checks a bonus paid net of tax by its own procedure:
    // the rate of the net twelfth in the tax-exclusive table, one gross-up,
    // the tax of the gross. The gross less that tax need not give back the
    // net; the declared tax must be the authority's, not an exact inverse.
    Currency n = f.SRE_CJ + c - f.ZYKCJZE - f.MSSD - f.SQKCXMHJ;
    BonusBracket(rates, f.SDYF, 2, BonusTwelfth(n), f.SL, f.SSKCS);
    f.SRE = f.SQKCXMHJ + f.MSSD + f.ZYKCJZE + ((n - f.SSKCS).Div(kBonusOne - BonusPct(f.SL)) - c);
    f.MSXMHJ = f.SQKCXMHJ + f.MSSD + f.ZYKCJZE - c;
    f.YNSSDE = BonusMax0(f.SRE - f.MSXMHJ);
    BonusBracket(rates, f.SDYF, 3, BonusTwelfth(f.YNSSDE), f.SL, f.SSKCS);
    f.YNSE = BonusCent(f.YNSSDE.Mul(BonusPct(f.SL)) - f.SSKCS);
    if (f.YNSE.IsZero()) f.SRE = f.SRE_CJ;
    AnnualClose(f);
    f.SRE_SF = f.SRE - f.SJYNSE;
    f.SRE_BHS = f.SRE - f.YNSE;
    f.KCJJCXMHJ = f.MSXMHJ - f.MSSD;
    return 0;
}

int AnnualDEFD(TAnnualBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes, TWageCalcError& err) {
    AnnualDeductions(f, codes);
    f.YNSSDE = BonusMax0(f.SRE_CJ + f.GZFDSE - f.MSXMHJ);
    if (!AnnualTax(f, rates, err)) return -1;
    AnnualClose(f);
    f.SRE = f.SRE_CJ + f.GZFDSE;
    f.SRE_SF = f.SRE - f.SJYNSE;
    return 0;
}

int AnnualBLFD(TAnnualBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes, TWageCalcError& err) {
    AnnualDeductions(f, codes);
    Currency share = BonusShare(f.GZFDBL);
    Currency a = BonusMax0(f.SRE_CJ - f.MSXMHJ).Div(12);
    BonusBracket(rates, f.SDYF, 2, a, f.SL, f.SSKCS);
    Currency divisor = kBonusOne - share.Mul(BonusPct(f.SL));
    f.YNSSDE = BonusCent(BonusMax0((f.SRE_CJ - f.MSXMHJ - f.SSKCS.Mul(share)).Div(divisor)));
    // The tax is brought to whole cents like every other mode's.
    if (!AnnualTax(f, rates, err)) return -1;
    AnnualClose(f);
    f.SRE = f.YNSSDE + f.MSXMHJ;
    f.SRE_SF = f.SRE - f.SJYNSE;
    return 0;
}

int AnnualFDCG(TAnnualBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes, TWageCalcError& err) {
    AnnualDeductions(f, codes);
    Currency b = f.SRE_CJ - f.MSXMHJ;
    Currency a = BonusMax0(f.SRE_CJ - f.YGYNSE - f.MSXMHJ).Div(12);
    BonusBracket(rates, f.SDYF, 2, a, f.SL, f.SSKCS);
    Currency g = (f.SRE_CJ - f.YGYNSE - f.MSXMHJ - f.SSKCS).Div(kBonusOne - BonusPct(f.SL));
    f.YNSSDE = BonusMax0(Currency::Max(b, g));
    if (!AnnualTax(f, rates, err)) return -1;
    AnnualClose(f);
    f.SRE = f.YNSSDE + f.MSXMHJ;
    f.SRE_SF = f.SRE - f.SJYNSE;
    return 0;
}

// ---- foreign employees' several-month bonus (0104) ----

void ForeignBonusDonation(TForeignBonusFigures& f, const TDonationCodes& codes) {
    if (f.YXLZJZBL == codes.full) {
        f.ZYKCJZE = f.SJJZE;
    } else if (f.YXLZJZBL == codes.ceiling30) {
        Currency base = f.SRE_CJ - (f.SQKCXMHJ + f.MSSD + f.FYKCBZ);
        f.ZYKCJZE = base.raw() <= 0 ? Currency() : Currency::Min(f.SJJZE, BonusCent(base.Mul(kBonusThirty)));
    }
}

// The formula on the whole amount; the tax at whole cents.
bool ForeignTax(TForeignBonusFigures& f, IWageRateLookup& rates, TWageCalcError& err) {
    Currency tax;
    if (!BonusFormula(f.SDXM, f.SDYF, rates, f.YNSSDE, f.SL, f.SSKCS, tax, err)) {
        f.YNSE = Currency();
        return false;
    }
    f.YNSE = BonusCent(tax);
    return true;
}

// T1-T4: the deductions after the tax, the tax to withhold, the net pay.
void ForeignTail(TForeignBonusFigures& f, const TDonationCodes& codes, bool setMsxmhj) {
    ForeignBonusDonation(f, codes);
    if (setMsxmhj) f.MSXMHJ = f.ZYKCJZE + f.MSSD;
    f.YINGKJSE = BonusMax0(f.YNSE - f.JMSE);
    f.SJYNSE = f.YNSE - f.JMSE - f.YSBSE - f.YJSE;
}

// G: the amount after tax grossed up at the bracket it reaches.
Currency ForeignGrossUp(TForeignBonusFigures& f, IWageRateLookup& rates, Currency a) {
    BonusBracket(rates, f.SDYF, 2, a, f.SL, f.SSKCS);
    return (a - f.SSKCS).Div(kBonusOne - BonusPct(f.SL));
}

int ForeignHS(TForeignBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes, TWageCalcError& err) {
    f.SRE = f.SRE_CJ;
    f.SQKCXMHJ = f.QT + f.YXKCSF;
    ForeignBonusDonation(f, codes);
    f.MSXMHJ = f.MSSD + f.ZYKCJZE + f.SQKCXMHJ;
    f.YNSSDE = BonusMax0(f.SRE - f.MSXMHJ);
    if (!ForeignTax(f, rates, err)) return -1;
    f.YINGKJSE = BonusMax0(f.YNSE - f.JMSE);
    f.SJYNSE = BonusMax0(f.YNSE - f.JMSE - f.YSBSE - f.YJSE);
    f.SRE_SF = f.SRE - f.SJYNSE;
    f.KCJJCXMHJ = f.MSXMHJ - f.MSSD;
    return 0;
}

int ForeignBHS(TForeignBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes, TWageCalcError& err) {
    Currency p = f.SRE_CJ + f.YGYNSE;
    Currency g = ForeignGrossUp(f, rates, BonusMax0(f.SRE_CJ));
    f.YNSSDE = Currency::Max(p, g);
    f.SRE = f.YNSSDE;
    if (!ForeignTax(f, rates, err)) return -1;
    ForeignTail(f, codes, true);
    f.SRE_SF = f.SRE - f.SJYNSE;
    f.KCJJCXMHJ = f.MSXMHJ - f.MSSD;
    return 0;
}

int ForeignDEFD(TForeignBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes, TWageCalcError& err) {
    f.SRE = f.SRE_CJ + f.GZFDSE;
    f.YNSSDE = BonusMax0(f.SRE);
    if (!ForeignTax(f, rates, err)) return -1;
    ForeignTail(f, codes, true);
    f.SRE_SF = f.SRE - f.SJYNSE;
    return 0;
}

int ForeignBLFD(TForeignBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes, TWageCalcError& err) {
    Currency a = BonusMax0(f.SRE_CJ);
    Currency share = BonusShare(f.GZFDBL);
    BonusBracket(rates, f.SDYF, 2, a, f.SL, f.SSKCS);
    f.YNSSDE = (a - f.SSKCS.Mul(share)).Div(kBonusOne - BonusPct(f.SL).Mul(share));
    f.SRE = f.YNSSDE;
    if (!ForeignTax(f, rates, err)) return -1;
    ForeignTail(f, codes, true);
    f.SRE_SF = f.SRE - f.SJYNSE;
    return 0;
}

int ForeignFDCG(TForeignBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes, TWageCalcError& err) {
    Currency g = ForeignGrossUp(f, rates, BonusMax0(f.SRE_CJ - f.YGYNSE));
    f.YNSSDE = Currency::Max(f.SRE_CJ, g);
    f.SRE = f.YNSSDE;
    if (!ForeignTax(f, rates, err)) return -1;
    ForeignTail(f, codes, true);
    f.SRE_SF = f.SRE - f.SJYNSE;
    return 0;
}

}  // namespace

std::string BonusFormulaFailure(const std::string& sdxm, const std::string& sdyf, const std::string& reason) {
    return "计税公式查询失败：所得项目[" + sdxm + "]所得月份[" + sdyf + "]" +
           (reason.empty() ? std::string() : "，" + reason);
}

Currency AnnualBonusShortfall(Currency dygz, Currency dygzjcfy, Currency fykcbz) {
    if (dygzjcfy - fykcbz > dygz) return fykcbz;
    return BonusMax0(dygzjcfy - dygz);
}

void AnnualBonusDonation(TAnnualBonusFigures& f, const TDonationCodes& codes) {
    if (f.YXLZJZBL == codes.full) {
        f.ZYKCJZE = f.SJJZE;
    } else if (f.YXLZJZBL == codes.ceiling30) {
        if (f.SJJZE.raw() <= 0) {
            f.ZYKCJZE = Currency();
            return;
        }
        Currency base = f.SRE_CJ - (f.SQKCXMHJ + f.MSSD + f.YGZXJSDYJCFYECE);
        f.ZYKCJZE = base.raw() <= 0 ? Currency() : Currency::Min(f.SJJZE, BonusCent(base.Mul(kBonusThirty)));
    }
}

int CalcAnnualBonus(TAnnualBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes,
                    TWageCalcError& err) {
    if (f.SKFDFS == kSkfdfsSFSR || f.SKFDFS == kSkfdfsYNSE) return 0;
    AnnualPrelude(f);
    switch (f.SKFDFS) {
    case kSkfdfsHS: return AnnualHS(f, rates, codes, err);
    case kSkfdfsBHS: return AnnualBHS(f, rates, codes);
    case kSkfdfsDEFD: return AnnualDEFD(f, rates, codes, err);
    case kSkfdfsBLFD: return AnnualBLFD(f, rates, codes, err);
    case kSkfdfsFDCGYJZGSK: return AnnualFDCG(f, rates, codes, err);
    default:
        err.code = 1;
        err.text = "雇主负担方式[" + std::to_string(f.SKFDFS) + "]不正确。";
        return -1;
    }
}

int CalcForeignBonus(TForeignBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes,
                     TWageCalcError& err) {
    if (f.SKFDFS == kSkfdfsSFSR || f.SKFDFS == kSkfdfsYNSE) return 0;
    f.QT = f.QTSYJKBX + f.QTTXF + f.QTQTFY + f.QTSYYLBX;
    switch (f.SKFDFS) {
    case kSkfdfsHS: return ForeignHS(f, rates, codes, err);
    case kSkfdfsBHS: return ForeignBHS(f, rates, codes, err);
    case kSkfdfsDEFD: return ForeignDEFD(f, rates, codes, err);
    case kSkfdfsBLFD: return ForeignBLFD(f, rates, codes, err);
    case kSkfdfsFDCGYJZGSK: return ForeignFDCG(f, rates, codes, err);
    default:
        err.code = 1;
        err.text = "雇主负担方式[" + std::to_string(f.SKFDFS) + "]不正确。";
        return -1;
    }
}

}  // namespace tallyforge
