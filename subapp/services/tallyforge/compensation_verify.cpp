// The verification rules of the bonus, compensation and allowance rows.
// A row above the housing-fund ceiling is never changed here: in the
// tax-management mode the computation deducts only the ceiling, and the
// rule reports it as a warning.
#include "subapp/services/tallyforge/compensation_verify.h"

#include "subapp/services/tallyforge/tax_host.h"

namespace tallyforge {

namespace {

// Checks the figures of bonus, compensation and allowance rows and reports the first finding it
// meets. Each row kind's main rule takes the result of the base check and returns -1 for a
// refusal, 1 for a warning and 0 when nothing was found, with the message, code and column in out.
// CompFind fills out for all of them; an empty prop leaves the column already in out untouched,
// and its code is separate from the result. Nothing is stored between calls, so the order of the
// tests alone decides which finding the user sees.
int CompFind(TWageFinding& out, int32_t code, const std::string& text, const std::string& prop, int result = -1) {
    out.code = code;
    out.text = text;
    if (!prop.empty()) out.prop = prop;
    return result;
}

// Above the largest amount, then below zero; false with the finding.
bool CompRange(Currency v, const char* caption, const char* prop, TWageFinding& out) {
    if (v > kCompMaxAmount) {
        CompFind(out, 2002049, std::string("项目[") + caption + "]数据超过了最大范围，请检查！", prop);
        return false;
    }
    if (v.raw() < 0) {
        CompFind(out, 2002048, std::string("项目[") + caption + "]不能小于零！", prop);
        return false;
    }
    return true;
}

// For figures that have no upper limit in these rules; zero is accepted.
bool CompNotNegative(Currency v, const char* caption, const char* prop, TWageFinding& out) {
    if (v.raw() >= 0) return true;
    CompFind(out, 2002048, std::string("项目[") + caption + "]不能小于零！", prop);
    return false;
}

// The housing-fund ceiling: 0 when the fund is within it (or the check is
// off), else the result of the finding (1 warning, -1 refusal).
int CompHousingFund(Currency zfgjj, const TWageVerifyContext& c, TWageFinding& out) {
    // With the check off, the ceiling is not looked at, whatever its value. A fund exactly at the
    // ceiling passes.
    if (!c.checkZfgjjSx) return 0;
    Currency ceiling = WageCent(c.zfgjjCeiling);
    if (zfgjj <= ceiling) return 0;
    std::string amount = TaxFormatAmount(2, ceiling);
    // The order of the two flags matters: both lead to a warning, but cxgjjYxkc wins and its text
    // does not announce that the deduction will be cut to the ceiling. With neither flag set the
    // same excess is refused.
    if (c.cxgjjYxkc) return CompFind(out, 1, "您填写的公积金已超过本地可扣除上限" + amount + "元，请注意。", "ZFGJJ", 1);
    if (c.sfnsglrj)
        return CompFind(out, 1, "您填写的公积金已超过本地可扣除上限" + amount + "元，系统将按照上限值为您扣除，请注意。",
                        "ZFGJJ", 1);
    return CompFind(out, 1,
                    "您填写的公积金已超过本地可扣除上限" + amount +
                        "元，按政策规定只能按上限标准扣除，请修改。并请确认填写的收入额是否已包含单位缴纳公积金超过上限部分。",
                    "ZFGJJ", -1);
}

const char* const kCompNjbaText = "系统未获取到本单位的年金申报资格，请到主管税务\r\n机关备案后重新获取税务局信息。";

// Accepts 1 to 999 months. The text for zero is passed in because the callers word it differently.
int CompMonths(int32_t ftyfs, const char* zeroText, TWageFinding& out) {
    if (ftyfs <= 0) return CompFind(out, 1, zeroText, "FTYFS");
    if (ftyfs > 999) return CompFind(out, 1, "项目[分摊月份数]超过有效范围[999]！", "FTYFS");
    return 0;
}

}  // namespace

int VerifyAnnualBonus(int baseResult, const TAnnualBonusFigures& f, TWageFinding& out) {
    // The base check has already refused, so out is left as it was and its finding stays the one
    // reported.
    if (baseResult < 0) return -1;
    if (!CompNotNegative(f.YXKCSF, "允许扣除的税费", "YXKCSF", out)) return -1;
    // A warning from the base check is kept, since no rule here found anything worse.
    return baseResult == 1 ? 1 : 0;
}

int VerifyForeignBonus(int baseResult, const TForeignBonusFigures& f, double jnts, int32_t periodDays,
                       TWageFinding& out) {
    if (baseResult < 0) return -1;
    // The days worked must stay below the days of the period: with 30 days, 29.5 passes and 30 is
    // refused. Testing for a positive value first sends zero and negative input to the message
    // below, even if periodDays is 0.
    if (jnts > 0 && jnts >= periodDays)
        return CompFind(out, 1, "项目[当月境内工作天数]不能大于或等于当月天数！", "JNTS");
    if (jnts <= 0) return CompFind(out, 1, "项目[当月境内工作天数]不能小于等于0！", "JNTS");
    if (f.MSSD > kCompMaxAmount) return CompFind(out, 2002049, "项目[免税所得]数据超过了最大范围，请检查！", "MSSD");
    if (!CompNotNegative(f.MSSD, "免税所得", "MSSD", out)) return -1;
    if (!CompNotNegative(f.YXKCSF, "允许扣除的税费", "YXKCSF", out)) return -1;
    if (!CompNotNegative(f.QT, "其他", "QT", out)) return -1;
    if (f.MSSD > f.SRE) return CompFind(out, 1, "请注意：\r\n[免税所得]大于了[当月取得数月奖金额]。", "", 1);
    // Only the first two decimals count for the half-day rule.
    auto hundredths = static_cast<int64_t>(jnts * 100 + 1e-9);
    // Hundredths divisible by 50 are half days: 10.5 gives 1050 and passes, while 10.25 gives
    // 1025, leaves 25 and is refused.
    if (hundredths % 50 != 0) return CompFind(out, 1, "项目[当月境内工作天数]必须为0.5的倍数！请检查！", "JNTS");
    if (f.JMSE > f.YNSE) return CompFind(out, 1, "[减免税额]不能大于[应纳税额]", "JMSE");
    return baseResult == 1 ? 1 : 0;
}

int VerifyInternalRetire(int baseResult, const TInternalRetireFigures& f, const TWageVerifyContext& c,
                         TWageFinding& out) {
    if (baseResult < 0) return -1;
    // Any positive annuity needs njbabz to be 1. A negative one passes this test and is refused by
    // the range check that follows.
    if (f.QTNJ.raw() > 0 && c.njbabz != 1) return CompFind(out, 1, kCompNjbaText, "QTNJ");
    // The chain stops at the first column that fails, so out describes that one and later columns
    // cannot overwrite it.
    if (!CompRange(f.YLBX, "基本养老保险费", "YLBX", out) || !CompRange(f.YLOBX, "基本医疗保险费", "YLOBX", out) ||
        !CompRange(f.SYBX, "失业保险费", "SYBX", out) || !CompRange(f.ZFGJJ, "住房公积金", "ZFGJJ", out) ||
        !CompRange(f.QTNJ, "年金", "QTNJ", out) || !CompRange(f.QT, "其他", "QT", out) ||
        !CompRange(f.MSSD, "免税所得", "MSSD", out))
        return -1;
    if (CompMonths(f.FTYFS, "项目[分摊月份数]不能小于等于0，请检查！", out) < 0) return -1;
    if (!CompNotNegative(f.YXKCSF, "允许扣除的税费", "YXKCSF", out)) return -1;
    // Both a warning and a refusal end the verification here.
    if (int r = CompHousingFund(f.ZFGJJ, c, out); r != 0) return r;
    if (c.checkNjSx) {
        Currency ceiling = WageCent(c.njCeiling);
        if (f.QTNJ > ceiling) {
            std::string amount = TaxFormatAmount(2, ceiling);
            // cxnjYxkc decides whether the same excess is a warning or a refusal; an annuity equal
            // to the ceiling is accepted.
            if (c.cxnjYxkc) return CompFind(out, 1, "您填写的【年金】已超过本地缴存上限[" + amount + "]，请注意。", "QTNJ", 1);
            return CompFind(out, 1, "您填写的【年金】已超过本地缴存上限[" + amount + "]，请修改。", "QTNJ", -1);
        }
    }
    // The sum covers the same columns as the message names, so QTNJ is not in it. Deductions equal
    // to the income pass; more than the income is only a warning.
    if (f.SRE < f.YLBX + f.YLOBX + f.SYBX + f.ZFGJJ + f.YXKCSF + f.QT + f.MSSD)
        return CompFind(out, 1,
                        "请注意：\r\n[基本养老保险费+基本医疗保险费+失业保险费+住房公积金+允许扣除税费+其他+免税所得]大于[含税收入额]。",
                        "", 1);
    return baseResult == 1 ? 1 : 0;
}

int VerifyTerminationYears(const TTerminationFigures& f, TWageFinding& out) {
    if (f.SJGZNXS.raw() <= 0) return CompFind(out, 1, "项目[实际工作年限数]不能小于等于0，请检查！", "SJGZNXS");
    if (f.SJGZNXS > Currency::FromInt(12)) return CompFind(out, 1, "项目[实际工作年限数]不能大于12，请检查！", "SJGZNXS");
    // Currency holds four decimals in its raw value, so 5000 is half a year. 2.5 years is 25000
    // and passes; 2.75 is 27500, leaves 2500 and is refused.
    if (f.SJGZNXS.raw() % 5000 != 0)
        return CompFind(out, 1, "项目[实际工作年限数]只能为0.5的倍数，请检查！", "SJGZNXS");
    return 0;
}

int VerifyTermination(int baseResult, const TTerminationFigures& f, const TWageVerifyContext& c,
                      const TCompVerifyContext& k, TWageFinding& out) {
    // Runs even before the base result is looked at, so an invalid number of years replaces a
    // finding the base check may have left in out.
    if (VerifyTerminationYears(f, out) < 0) return -1;
    if (baseResult < 0) return -1;
    // With an average wage of 60000 the tax-free amount may reach 180000 exactly; one cent more is
    // refused. Province "31" skips this limit.
    if (k.province != "31" && f.MSSD > k.averageWage.Mul(3)) return CompFind(out, 1, "超出免税所得上限！", "MSSD");
    if (!CompRange(f.YLBX, "基本养老保险费", "YLBX", out) || !CompRange(f.YLOBX, "基本医疗保险费", "YLOBX", out) ||
        !CompRange(f.SYBX, "失业保险费", "SYBX", out) || !CompRange(f.ZFGJJ, "住房公积金", "ZFGJJ", out) ||
        !CompRange(f.QT, "其它", "QT", out))
        return -1;
    if (!CompNotNegative(f.YXKCSF, "允许扣除的税费", "YXKCSF", out)) return -1;
    if (int r = CompHousingFund(f.ZFGJJ, c, out); r != 0) return r;
    // YXKCSF is checked above but does not enter this sum or its message, unlike in the
    // internal-retirement rule.
    if (f.SRE < f.YLBX + f.YLOBX + f.SYBX + f.ZFGJJ + f.QT + f.MSSD)
        return CompFind(out, 1,
                        "请注意：\r\n基本养老保险费+基本医疗保险费+失业保险费+住房公积金+其他+免税所得大于了一次性收入补偿额。",
                        "", 1);
    return baseResult == 1 ? 1 : 0;
}

int VerifyEarlyRetire(int baseResult, const TEarlyRetireFigures& f, const TWageVerifyContext& c,
                      const TCompVerifyContext& k, TWageFinding& out) {
    if (baseResult < 0) return -1;
    if (CompMonths(f.FTYFS, "项目[分摊月份数]不能小于等于为0，请检查！", out) < 0) return -1;
    // The limit applies only if all three flags are set; otherwise JMSE is not compared with
    // anything. A JMSE equal to the limit passes.
    if (k.needSetJmse && c.hasNsr && k.nsrSFCJLSGL && f.JMSE > k.jmseLimit)
        return CompFind(out, 1,
                        "纳税人[" + c.nsrXM + "]的[本年累计减免税额]超过残疾烈属孤老的限额[" +
                            k.jmseLimit.ToPlainString() + "]元。",
                        "JMSE");
    return baseResult == 1 ? 1 : 0;
}

std::string TerminationYearsList() {
    std::string text = "－请选择－";
    // Runs from 0.5 (raw 5000) to 12 (raw 120000), the same range and step that
    // VerifyTerminationYears accepts, so both must change together. The prompt takes position 0,
    // which makes an entry's position its number of half years: 2.5 years is entry 5.
    for (int half = 1; half <= 24; ++half) text += "," + Currency::FromRaw(half * 5000).ToString(2);
    return text;
}

}  // namespace tallyforge
