// The burden-mode computations of regular and foreign employees' wages over
// plain figures. Every stored amount keeps four decimals; Cent rounds to
// whole cents half away from zero.
#include "subapp/services/tallyforge/wage_calc.h"

#include <cmath>

#include "subapp/services/codedict/code_dict_intf.h"

namespace tallyforge {

namespace {

const Currency kWageOne = Currency::FromInt(1);
const Currency kWageHundred = Currency::FromInt(100);

// A default Currency is zero, so negative amounts become zero and others pass unchanged.
Currency WageMax0(Currency v) { return Currency::Max(Currency(), v); }

// SL in percent as a fraction.
Currency WagePct(Currency slPercent) { return slPercent.Div(kWageHundred, winsys::Rounding::HalfUp); }

// Each product is rounded on its own, so chained calls round more than once and their order can
// change the last decimal.
Currency WageMul(Currency a, Currency b) { return a.Mul(b, winsys::Rounding::HalfUp); }
Currency WageDiv(Currency a, Currency b) { return a.Div(b, winsys::Rounding::HalfUp); }

// Steps 1-3 of every hook: other deductions, the deductible housing fund
// and the deductions before tax. The deductions count the housing fund only
// up to its deductible part: what lies above the ceiling is taxable income.
void WageDeductionSteps(TWageFigures& f, const TWageCalcContext& ctx) {
    // QT has to be settled first because the sum of the deductions below includes it.
    f.QT = f.QTSYJKBX + f.QTTXF + f.QTQTFY + f.QTNJ + f.QTSYYLBX;
    // The ceiling counts when the check is on and cxgjjYxkc is off. A fund of 3000 under a ceiling
    // of 2500 gives a deductible 2500, and the other 500 stays in the taxable income.
    if (ctx.checkZfgjjSx && !ctx.cxgjjYxkc) {
        Currency c = WageCent(ctx.zfgjjCeiling);
        f.ZYKCZFGJJ = f.ZFGJJ < c ? f.ZFGJJ : c;
    } else {
        f.ZYKCZFGJJ = f.ZFGJJ;
    }
    f.SQKCXMHJ = f.YLBX + f.YLOBX + f.SYBX + f.QT + f.YXKCSF + f.ZYKCZFGJJ;
}

// Steps 4-5: the deductible donation and the total of the deductions.
void WageTotalSteps(TWageFigures& f, const TWageCalcContext& ctx) {
    // The donation rule runs after the deductions before tax are known and before the total, which
    // adds the ZYKCJZE it sets.
    if (ctx.donation) ctx.donation(ctx.donationData, f);
    f.MSXMHJ = f.MSSD + f.SQKCXMHJ + f.FYKCBZ + f.ZYKCJZE;
}

// Needs SRE and SJYNSE to be final. It takes off the whole ZFGJJ, not the deductible part, since
// the full contribution leaves the pay.
Currency WageNetPay(const TWageFigures& f) {
    return f.SRE - f.YLBX - f.YLOBX - f.SYBX - f.NJGRBF - f.ZFGJJ - f.SJYNSE;
}

// F(x): the item's formula. A formula that does not answer fails the row
// rather than leaving a tax of 0 behind a success.
bool WageFormula(TWageFigures& f, const TWageCalcContext& ctx, Currency x, bool centTax, TWageCalcError& err) {
    Currency tax, rate, sskcs;
    std::string reason;
    if (ctx.rates->Formula(f.SDXM, f.SDYF, x, tax, rate, sskcs, reason) != 0) {
        // Clears the old tax so that a failed row does not show it. Amounts written by earlier
        // steps stay, so the row is partly recomputed when the error is returned.
        f.SSKCS = Currency();
        f.YNSE = Currency();
        err.code = 1;
        err.text = "计税公式查询失败：所得项目[" + f.SDXM + "]所得月份[" + f.SDYF + "]" +
                   (reason.empty() ? std::string() : "，" + reason);
        return false;
    }
    // The formula answers with a fraction and SL holds percent: 0.2 becomes 20, the same unit that
    // Bracket delivers.
    f.SL = WageMul(rate, kWageHundred);
    f.SSKCS = sskcs;
    f.YNSE = centTax ? WageCent(tax) : tax;
    return true;
}

void WageBracket(TWageFigures& f, const TWageCalcContext& ctx, int kind, Currency x) {
    // An amount of zero or less is looked up as 1, so the table is asked for a positive amount.
    ctx.rates->Bracket(kind, f.SDYF, x.raw() <= 0 ? kWageOne : x, f.SL, f.SSKCS);
}

// Shared ending: a tax of 500 with relief 50, YSBSE 100 and YJSE 200 gives YINGKJSE 450 and SJYNSE
// 150. SJYNSE is not floored here and can turn negative when more was paid before.
void WageClose(TWageFigures& f) {
    f.YINGKJSE = f.YNSE - f.JMSE;
    f.SJYNSE = f.YNSE - f.JMSE - f.YSBSE - f.YJSE;
}

int WageHS(TWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err) {
    f.SRE = f.SRE_CJ;
    f.YNSSDE = WageMax0(f.SRE - f.MSXMHJ);
    if (!WageFormula(f, ctx, f.YNSSDE, true, err)) return -1;
    f.YINGKJSE = f.YNSE - f.JMSE;
    // The floor covers the tax less the relief, not the earlier payments: tax 100, relief 150 and
    // YJSE 30 give 0 - 30 = -30.
    f.SJYNSE = WageMax0(f.YNSE - f.JMSE) - f.YSBSE - f.YJSE;
    f.SRE_SF = WageNetPay(f);
    f.KCJJCXMHJ = f.MSXMHJ - f.MSSD;
    // Rounded last, so the formula above works on the unrounded income.
    f.YNSSDE = WageCent(f.YNSSDE);
    return 0;
}

// The entered pay is after tax, so the taxable income Y solves Y - (Y * rate - quick deduction) =
// x. With x 5000, a rate of 20 percent and a quick deduction of 555, Y is (5000 - 555) / 0.8 =
// 5556.25 and the tax is 1111.25 - 555 = 556.25.
int WageBHS(TWageFigures& f, const TWageCalcContext& ctx) {
    Currency x = WageMax0(f.SRE_CJ - f.MSXMHJ);
    WageBracket(f, ctx, 2, x);
    f.YNSSDE = WageDiv(x - f.SSKCS, kWageOne - WagePct(f.SL));
    f.YNSE = WageCent(WageMul(f.YNSSDE, WagePct(f.SL)) - f.SSKCS);
    WageClose(f);
    // The gross pay is the entered pay plus the tax the employer carries, so SRE_BHS two steps
    // later comes back to the entered pay.
    f.SRE = f.SRE_CJ + f.YNSE;
    f.SRE_SF = WageNetPay(f);
    f.SRE_BHS = f.SRE - f.YNSE;
    f.KCJJCXMHJ = f.MSXMHJ - f.MSSD;
    f.YNSSDE = WageCent(f.YNSSDE);
    return 0;
}

int WageDEFD(TWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err) {
    // The fixed amount borne by the employer is itself income, so it joins the pay before the
    // formula is asked.
    f.YNSSDE = WageMax0(f.SRE_CJ + f.GZFDSE - f.MSXMHJ);
    if (!WageFormula(f, ctx, f.YNSSDE, true, err)) return -1;
    WageClose(f);
    // Uses the taxable income before it is rounded to cents, which is why that rounding waits
    // until the end.
    f.SRE = f.YNSSDE + f.MSXMHJ;
    f.SRE_SF = WageNetPay(f);
    f.YNSSDE = WageCent(f.YNSSDE);
    return 0;
}

// The employer's share b of the tax adds to the income, giving Y = (x - b * quick deduction) / (1
// - b * rate). With x 5000, b 0.5, 20 percent and 555, Y is 4722.5 / 0.9 = 5247.2222, and half of
// its tax of 494.4444 is the 247.2222 added to x. GZFDBL is thus a fraction, not a percentage.
int WageBLFD(TWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err) {
    Currency x = f.SRE_CJ - f.MSXMHJ;
    WageBracket(f, ctx, 2, x);
    Currency share = WageMul(f.GZFDBL, WagePct(f.SL));
    f.YNSSDE = WageMax0(WageDiv(x - WageMul(f.GZFDBL, f.SSKCS), kWageOne - share));
    // The bracket's rate and quick deduction served the gross-up; the formula now replaces both
    // with those for the grossed-up income.
    if (!WageFormula(f, ctx, f.YNSSDE, true, err)) return -1;
    WageClose(f);
    f.SRE = f.YNSSDE + f.MSXMHJ;
    f.SRE_SF = WageNetPay(f);
    f.YNSSDE = WageCent(f.YNSSDE);
    return 0;
}

int WageSFSR(TWageFigures& f, const TWageCalcContext& ctx) {
    // The three insurance amounts are missing because they cancel out: they are absent from the
    // net pay and deductible as well. The housing fund counts by its part above the ceiling: 3000
    // paid with 2500 deductible adds 500.
    Currency x = WageMax0(f.SRE_CJ + f.ZFGJJ + f.NJGRBF - f.ZYKCZFGJJ - f.FYKCBZ - f.YXKCSF - f.QT - f.MSSD);
    WageBracket(f, ctx, 2, x);
    f.YNSSDE = WageDiv(x - f.SSKCS, kWageOne - WagePct(f.SL));
    f.YNSE = WageCent(WageMul(f.YNSSDE, WagePct(f.SL)) - f.SSKCS);
    WageClose(f);
    // Rebuilds the gross pay from the net by adding back what was withheld, so WageClose must
    // already have set SJYNSE.
    f.SRE = f.SRE_CJ + f.YLBX + f.YLOBX + f.SYBX + f.ZFGJJ + f.SJYNSE + f.NJGRBF;
    f.SRE_SF = f.SRE_CJ;
    f.SRE_BHS = f.SRE - f.YNSE;
    f.YNSSDE = WageCent(f.YNSSDE);
    return 0;
}

// Works backwards from the tax: income = (tax + quick deduction) / rate. A tax of 556.25 at 20
// percent with 555 gives 1111.25 / 0.2 = 5556.25. The table is therefore read with kind 1, by tax,
// and a negative entry counts as 0.
int WageYNSE(TWageFigures& f, const TWageCalcContext& ctx) {
    f.YNSE = WageMax0(f.YNSE);
    WageBracket(f, ctx, 1, f.YNSE);
    f.YNSE = WageCent(f.YNSE);
    f.YNSSDE = WageCent(WageDiv(f.SSKCS + f.YNSE, WagePct(f.SL)));
    f.SRE = f.YNSSDE + f.MSXMHJ;
    f.SJYNSE = f.YNSE - f.JMSE - f.YSBSE - f.YJSE;
    f.SRE_SF = WageNetPay(f);
    f.SRE_BHS = f.SRE - f.YNSE;
    f.YINGKJSE = f.YNSE - f.JMSE;
    return 0;
}

// ---- foreign employees ----

bool ForeignYearsAre(double years, double code) { return std::fabs(years - code) < 0.000001; }

// The order matters: MSSD is rebuilt from the allowances before the total adds it, replacing the
// value in the row. DYTS is needed later by the apportionment.
void ForeignPrepare(TForeignWageFigures& f, const TWageCalcContext& ctx) {
    WageDeductionSteps(f, ctx);
    CalcForeignMSSD(f);
    WageTotalSteps(f, ctx);
    CalcForeignDYTS(f);
}

bool ForeignParts(TForeignWageFigures& f, TWageCalcError& err) {
    if (!CalcForeignSREParts(f)) {
        // Without pay there is nothing to split: a row not yet filled in
        // computes to nothing whichever formula it will get.
        if (f.JNSDJNZF.IsZero() && f.JWSDJNZF.IsZero() && f.JNSDJWZF.IsZero() && f.JWSDJWZF.IsZero()) {
            // Clears parts left from an earlier computation. The resulting zero pay also lets the
            // ratio step answer 1 without asking for a formula.
            f.SRE_JN_CJ = Currency();
            f.SRE_JW_CJ = Currency();
            f.SRE_CJ = Currency();
            return true;
        }
        err.code = 1;
        err.text = "项目[适用公式]不在选择范围【0, 1, 2, 3, 4】内，请检查！";
        return false;
    }
    f.SRE_CJ = f.SRE_JN_CJ + f.SRE_JW_CJ;
    return true;
}

// S: the domestic and foreign parts of SRE.
void ForeignSplit(TForeignWageFigures& f) {
    // Splits SRE in the proportion of the entered parts, and the foreign part takes the remainder
    // so that both add up exactly. Entered 6000 and 4000 with SRE 11000.01 give 6600.01 and
    // 4400.00. Both SRE and SRE_CJ must be set before the call.
    if (f.SRE_CJ.raw() > 0) {
        f.SRE_JN = WageCent(Currency::FromDouble(f.SRE.ToDouble() * f.SRE_JN_CJ.ToDouble() / f.SRE_CJ.ToDouble()));
        f.SRE_JW = f.SRE - f.SRE_JN;
    } else {
        f.SRE_JN = Currency();
        f.SRE_JW = Currency();
    }
}

bool ForeignApportion(TForeignWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err) {
    double ratio = 1;
    if (!CalcForeignYnseRatio(f, ctx, ratio, err)) return false;
    // A tax of 556.25 with a ratio of 0.5 gives 278.125, stored as 278.13. From here on YNSE is
    // the apportioned tax, no longer the tax on the whole pay.
    f.YNSE = WageCent(Currency::FromDouble(f.YNSE.ToDouble() * ratio));
    return true;
}

void ForeignClose(TForeignWageFigures& f, bool floorSjynse) {
    f.YINGKJSE = f.YNSE - f.JMSE;
    f.SJYNSE = f.YNSE - f.JMSE - f.YSBSE - f.YJSE;
    // This floor comes after the earlier payments are taken off: tax 100 with 130 already paid
    // gives 0 here and -30 without the flag.
    if (floorSjynse) f.SJYNSE = WageMax0(f.SJYNSE);
    f.SRE_SF = WageNetPay(f);
    f.KCJJCXMHJ = f.MSXMHJ - f.MSSD;
}

int ForeignHS(TForeignWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err) {
    // The pay parts come first, so a rejected formula leaves the deductions untouched and SRE_CJ
    // is ready when the donation rule runs.
    if (!ForeignParts(f, err)) return -1;
    ForeignPrepare(f, ctx);
    f.SRE_JN = f.SRE_JN_CJ;
    f.SRE_JW = f.SRE_JW_CJ;
    f.SRE = f.SRE_JN + f.SRE_JW;
    f.YNSSDE = WageMax0(f.SRE - f.MSXMHJ);
    if (!WageFormula(f, ctx, f.YNSSDE, false, err)) return -1;
    if (!ForeignApportion(f, ctx, err)) return -1;
    ForeignClose(f, true);
    return 0;
}

// The employer pays the tax on top of the pay. The taxable income is the
// whole pay grossed up by the tax on the whole pay, so the gross income adds
// that tax too (before apportionment): SRE less the deductions stays the
// taxable income.
int ForeignBHS(TForeignWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err) {
    ForeignPrepare(f, ctx);
    if (!ForeignParts(f, err)) return -1;
    Currency x = WageMax0(f.SRE_CJ - f.MSXMHJ);
    WageBracket(f, ctx, 2, x);
    f.YNSSDE = WageCent(WageMax0(WageDiv(x - f.SSKCS, kWageOne - WagePct(f.SL))));
    if (!WageFormula(f, ctx, f.YNSSDE, false, err)) return -1;
    if (!ForeignApportion(f, ctx, err)) return -1;
    // Recomputes the tax on the whole pay from SL and SSKCS because YNSE is already apportioned.
    // With a full tax of 556.25, SRE grows by 556.25 even if a ratio of 0.5 cut YNSE to 278.13.
    f.SRE = f.SRE_CJ + WageMul(f.YNSSDE, WagePct(f.SL)) - f.SSKCS;
    ForeignSplit(f);
    ForeignClose(f, false);
    return 0;
}

int ForeignBLFD(TForeignWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err) {
    ForeignPrepare(f, ctx);
    if (!ForeignParts(f, err)) return -1;
    Currency x = WageMax0(f.SRE_CJ - f.MSXMHJ);
    WageBracket(f, ctx, 2, x);
    Currency share = WageMul(f.GZFDBL, WagePct(f.SL));
    f.YNSSDE = WageCent(WageMax0(WageDiv(x - WageMul(f.GZFDBL, f.SSKCS), kWageOne - share)));
    if (!WageFormula(f, ctx, f.YNSSDE, true, err)) return -1;
    if (!ForeignApportion(f, ctx, err)) return -1;
    // Adds the employer's share of the tax before apportionment: with a tax of 494.444 and a share
    // of 0.5 the gross rises by 247.222.
    f.SRE = f.SRE_CJ + WageMul(WageMul(f.YNSSDE, WagePct(f.SL)) - f.SSKCS, f.GZFDBL);
    ForeignSplit(f);
    ForeignClose(f, false);
    return 0;
}

int ForeignDEFD(TForeignWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err) {
    ForeignPrepare(f, ctx);
    if (!ForeignParts(f, err)) return -1;
    // The gross is known at once in this mode, so the split and the taxable income can both be
    // taken from it before the formula runs.
    f.SRE = f.SRE_CJ + f.GZFDSE;
    ForeignSplit(f);
    f.YNSSDE = WageMax0(f.SRE - f.MSXMHJ);
    if (!WageFormula(f, ctx, f.YNSSDE, false, err)) return -1;
    if (!ForeignApportion(f, ctx, err)) return -1;
    ForeignClose(f, false);
    return 0;
}

int ForeignFDCG(TForeignWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err) {
    ForeignPrepare(f, ctx);
    // The parts are formed directly, without reading SYGS, in the same way as CalcForeignSREParts
    // does for formulas 2 to 4.
    f.SRE_JN_CJ = f.JNSDJNZF + f.JNSDJWZF + f.JWSDJNZF;
    f.SRE_JW_CJ = f.JWSDJWZF;
    f.SRE_CJ = f.SRE_JN_CJ + f.SRE_JW_CJ;
    Currency y0 = f.SRE_CJ - f.MSXMHJ;
    // The employee is left with the pay less the home-country tax, so that amount is what gets
    // grossed up.
    Currency x = WageMax0(y0 - f.YGYNSE);
    WageBracket(f, ctx, 2, x);
    Currency g = WageDiv(x - f.SSKCS, kWageOne - WagePct(f.SL));
    // With y0 10000, YGYNSE 1000, 20 percent and 555, g is (9000 - 555) / 0.8 = 10556.25; its tax
    // of 1556.25 exceeds the home tax by the 556.25 added. With YGYNSE 2000, g is 9306.25, below
    // y0, so the employer bears nothing and y0 stands.
    f.YNSSDE = WageCent(WageMax0(Currency::Max(g, y0)));
    f.SRE = f.MSXMHJ + f.YNSSDE;
    ForeignSplit(f);
    if (!WageFormula(f, ctx, f.YNSSDE, true, err)) return -1;
    if (!ForeignApportion(f, ctx, err)) return -1;
    ForeignClose(f, false);
    return 0;
}

}  // namespace

int TDictWageRates::Formula(const std::string& sdxm, const std::string& sdyf, Currency x, Currency& tax,
                            Currency& rate, Currency& sskcs, std::string& reason) {
    // Without a dictionary the call fails with a reason, which WageFormula turns into a failed
    // row.
    if (!dict_) {
        reason = "计税公式字典未提供";
        return -1;
    }
    int r = dict_->GetSeSlSskcs(sdxm, tax, x, rate, sskcs, sdyf, "1", "");
    if (r != 0) {
        // The dictionary may have no error object, in which case the reason stays empty and
        // WageFormula leaves it out of the message.
        auto e = dict_->GetLastError();
        reason = e ? e->GetErrorMsg() : std::string();
    }
    return r;
}

void TDictWageRates::Bracket(int kind, const std::string& sdyf, Currency x, Currency& slPercent, Currency& sskcs) {
    if (!dict_) {
        slPercent = Currency();
        sskcs = Currency();
        return;
    }
    dict_->GetSlSskcs(kind, sdyf, x, slPercent, sskcs);
}

// 2.345 becomes 2.35 and -2.345 becomes -2.35.
Currency WageCent(Currency x) { return x.RoundTo(2, winsys::Rounding::HalfUp); }

int32_t WageDaysOfMonth(const std::string& sdyf) {
    // Characters after the sixth are ignored, so a full date such as 20240215 is read as 202402
    // and gives 29.
    if (sdyf.size() < 6) return 0;
    int y = 0, m = 0;
    for (int i = 0; i < 6; ++i) {
        if (sdyf[i] < '0' || sdyf[i] > '9') return 0;
        (i < 4 ? y : m) = (i < 4 ? y : m) * 10 + (sdyf[i] - '0');
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    // The century rule makes February 2000 and 2024 count 29 days but February 1900 only 28.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDays[m - 1];
}

int CalcRegularWage(TWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err) {
    if (!ctx.rates) {
        err.code = 1;
        err.text = "计税公式字典未提供";
        return -1;
    }
    // Modes are sifted before the first step writes, so a mode without a computation leaves even
    // the deduction totals unchanged.
    switch (f.SKFDFS) {
        case kSkfdfsHS:
        case kSkfdfsBHS:
        case kSkfdfsDEFD:
        case kSkfdfsBLFD:
        case kSkfdfsSFSR:
        case kSkfdfsYNSE: break;
        default: return 0;  // no computation of its own: the amounts stay as they are
    }
    WageDeductionSteps(f, ctx);
    WageTotalSteps(f, ctx);
    switch (f.SKFDFS) {
        case kSkfdfsHS: return WageHS(f, ctx, err);
        case kSkfdfsBHS: return WageBHS(f, ctx);
        case kSkfdfsDEFD: return WageDEFD(f, ctx, err);
        case kSkfdfsBLFD: return WageBLFD(f, ctx, err);
        case kSkfdfsSFSR: return WageSFSR(f, ctx);
        case kSkfdfsYNSE: return WageYNSE(f, ctx);
        default: return 0;
    }
}

void CalcForeignMSSD(TForeignWageFigures& f) {
    f.MSSD = f.ZFBT + f.HSBT + f.XYF + f.BQF + f.CCBT + f.TQF + f.YYPXF + f.ZNJYF + f.QTFY + f.KJRYXJJLMSBF;
}

// A malformed month leaves 0 here, which CalcForeignYnseRatio reports as an error once there is
// pay.
void CalcForeignDYTS(TForeignWageFigures& f) { f.DYTS = WageDaysOfMonth(f.SDYF); }

bool CalcForeignSREParts(TForeignWageFigures& f) {
    switch (f.SYGS) {
        case 0:
        case 1:
            // Under formulas 0 and 1 the two JWSD amounts stay out of the pay altogether; formulas
            // 2 to 4 count all four amounts.
            f.SRE_JN_CJ = f.JNSDJNZF + f.JNSDJWZF;
            f.SRE_JW_CJ = Currency();
            return true;
        case 2:
        case 3:
        case 4:
            f.SRE_JN_CJ = f.JNSDJNZF + f.JNSDJWZF + f.JWSDJNZF;
            f.SRE_JW_CJ = f.JWSDJWZF;
            return true;
        default: return false;
    }
}

bool CalcForeignYnseRatio(const TForeignWageFigures& f, const TWageCalcContext& ctx, double& ratio,
                          TWageCalcError& err) {
    ratio = 1;
    // Zero pay is answered before the days are checked, which also keeps the divisions by cj below
    // from dividing by zero.
    if (f.SRE_CJ.IsZero()) return true;
    auto none = [&err]() {
        err.code = 1;
        err.text = "找不到对应的计算公式，请检查！";
        return false;
    };
    if (f.DYTS == 0) return none();
    const double d = f.DYTS;
    const double cj = f.SRE_CJ.ToDouble();
    const double inDays = f.JNTS / d;
    // Takes off the part paid from abroad for the days abroad: 4000 of 10000 paid abroad and 15 of
    // 30 days away give 1 - 0.4 * 0.5 = 0.8.
    const double abroadShare = 1 - (f.JNSDJWZF + f.JWSDJWZF).ToDouble() / cj * f.JWTS / d;
    const double paidHere = (f.JNSDJNZF + f.JWSDJNZF).ToDouble() / cj;
    if (ctx.fillModeKeyEmpty) {
        switch (f.SYGS) {
            // Share paid here times share of days here: 5000 of 10000 and 15 of 30 days give 0.25.
            case 0: ratio = f.JNSDJNZF.ToDouble() / cj * inDays; return true;
            case 1: ratio = inDays; return true;
            case 2: ratio = abroadShare; return true;
            case 3: ratio = 1; return true;
            case 4: ratio = paidHere; return true;
            default: return none();
        }
    }
    // The residence rules below cover persons whose SFYZS is 0; another value ends in the error.
    if (f.SFYZS != 0) return none();
    const double days = f.BNLJJZTS;
    // ZHJZNS is matched as a code with a small tolerance, not as a range: 0, 1, 5 and 6 have a
    // rule, and 2, for example, ends in the error.
    const bool shortStay = ForeignYearsAre(f.ZHJZNS, 0) || ForeignYearsAre(f.ZHJZNS, 5);
    const double limit = ctx.treaty ? 183 : 90;
    if (ForeignYearsAre(f.ZHJZNS, 1)) {
        ratio = abroadShare;  // rule 5
        return true;
    }
    if (ForeignYearsAre(f.ZHJZNS, 6)) {
        ratio = 1;  // rule 8
        return true;
    }
    if (!shortStay) return none();
    // The limit itself still belongs to this group. A stay of 120 days falls here under a treaty,
    // where the limit is 183, and in the next group without one, where it is 90.
    if (days <= limit) {
        // rules 1, 2 (not senior) and 9, 10 (senior)
        ratio = ctx.senior ? paidHere : f.SRE_JN_CJ.ToDouble() / cj * inDays;
        return true;
    }
    // For codes 0 and 5 a count of 365 days or more matches no rule and fails.
    if (days < 365) {
        // rules 3, 4 (not senior) and 6, 7 (senior)
        ratio = ctx.senior ? abroadShare : inDays;
        return true;
    }
    return none();
}

int CalcForeignWage(TForeignWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err) {
    if (!ctx.rates) {
        err.code = 1;
        err.text = "计税公式字典未提供";
        return -1;
    }
    switch (f.SKFDFS) {
        case kSkfdfsHS: return ForeignHS(f, ctx, err);
        case kSkfdfsBHS: return ForeignBHS(f, ctx, err);
        case kSkfdfsDEFD: return ForeignDEFD(f, ctx, err);
        case kSkfdfsBLFD: return ForeignBLFD(f, ctx, err);
        case kSkfdfsFDCGYJZGSK: return ForeignFDCG(f, ctx, err);
        // Modes 5 and 6 use the MSSD already in the row, since ForeignPrepare does not run, and
        // their tax is not apportioned. An unknown mode returns 0 with the row unchanged.
        default: return CalcRegularWage(f, ctx, err);
    }
}

}  // namespace tallyforge
