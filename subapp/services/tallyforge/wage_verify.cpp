// The verification rules of the wage family over plain figures. A finding
// names the property to correct; warnings return 1 and let the save go on
// once the user confirms.
#include "subapp/services/tallyforge/wage_verify.h"

#include "subapp/services/tallyforge/tax_host.h"

#include <cstdio>
#include <cstdlib>

namespace tallyforge {

namespace {

// Checks the figures of one wage row against fixed limits and the settings in the context,
// answering with a result code and a TWageFinding. VerifyWageBase, VerifyRegularWage and
// VerifyForeignWage form a chain: each takes the result of the step before, hands a -1 straight
// back, and never turns an incoming 1 into 0, so an earlier warning is not lost. An error ends the
// function that finds it. The finding has one slot for code, text and property, so a later finding
// replaces an earlier one unless the texts are joined on purpose. The last two functions only
// build CR LF separated text lists and take no part in the chain.
const Currency kWageVerifyMax = Currency::FromRaw(99999999999999999);  // 9,999,999,999,999.9999
const Currency kWageHealthWarn = Currency::FromInt(200);
constexpr int32_t kWageErrTooLarge = 2002049;
constexpr int32_t kWageErrNegative = 2002048;
constexpr int32_t kWageWarnCode = 1000001;
constexpr const char* kWageCrLf = "\r\n";

// Replaces every %s in format with the same text and copies all other characters, a lone percent
// sign included. Looking at p[1] stays inside the string because the terminating zero follows the
// last character.
std::string WageFmt(const char* format, const std::string& a) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += a;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// A warning that follows a pending one goes on its own line.
void WageAppendLine(std::string& pending, bool hasPending, const std::string& text) {
    if (hasPending) pending.append(kWageCrLf).append(text);
    else pending = text;
}

std::string WageTwoDecimals(Currency v) { return TaxFormatAmount(2, v); }

// Returns -1 so that an error can be reported and returned in one statement. Warnings use it too,
// but ignore that value and return 1 themselves.
int WageFind(TWageFinding& out, int32_t code, std::string text, const std::string& prop) {
    out.code = code;
    out.text = std::move(text);
    if (!prop.empty()) out.prop = prop;
    return -1;
}

// Above the maximum (2002049) or below zero (2002048) with the caption.
bool WageRange(Currency v, const char* caption, const char* prop, bool checkMax, TWageFinding& out) {
    // The maximum itself passes. Columns called with checkMax false are tested for a negative
    // value only.
    if (checkMax && v > kWageVerifyMax) {
        WageFind(out, kWageErrTooLarge, WageFmt("项目[%s]数据超过了最大范围，请检查！", caption), prop);
        return false;
    }
    if (v.raw() < 0) {
        WageFind(out, kWageErrNegative, WageFmt("项目[%s]不能小于零！", caption), prop);
        return false;
    }
    return true;
}

std::string WagePerson(const TWageVerifyContext& c) {
    return "姓名：" + c.nsrXM + "  证照类型：" + c.nsrZZLXName + "  证照号码：" + c.nsrZZHM;
}

std::string WagePersonBrackets(const TWageVerifyContext& c) {
    return "姓名[" + c.nsrXM + "] 证照类型[" + c.nsrZZLXName + "] 证照号码[" + c.nsrZZHM + "]";
}

}  // namespace

int CheckWageJCFYBZ(const TWageFigures& f, const TWageVerifyContext& c, TWageFinding& out) {
    const Currency d = f.FYKCBZ;
    // Built before the item is known because three of the item branches share this text.
    const std::string rn = "减除费用不符合规定(" + c.R.ToPlainString() + "或者" + c.N.ToPlainString() + ")！";
    auto fail = [&out](std::string text) { return WageFind(out, 1, std::move(text), "FYKCBZ"); };
    if (f.SDXM == "0101") {
        // For 0101 a zero means no deduction and passes. With R 3500 and N 4800, the values 0,
        // 3500 and 4800 pass everywhere, 7500 passes in province 54 only, and 5000 is refused in
        // both cases.
        if (!d.IsZero() && d != c.R && d != c.N) {
            if (c.province != "54") return fail(rn);
            if (d != Currency::FromInt(7500) && d != Currency::FromInt(7900) && d != Currency::FromInt(8300))
                return fail("减除费用不符合规定(" + c.R.ToPlainString() + ", " + c.N.ToPlainString() +
                            ", 7500, 7900, 8300)！");
        }
        // Needs an attached taxpayer; without one the amount alone decides. The d != c.R part
        // matters in a month where R and N are equal: the shared amount must not be refused as N.
        if (c.hasNsr && !c.nsrSFTDHY && d == c.N && d != c.R)
            return fail(WagePersonBrackets(c) + " 为境内人员 减除费用只能为 [0或者" + c.R.ToPlainString() + "]元。");
        return 0;
    }
    if (f.SDXM == "0108" || f.SDXM == "0111") {
        // Unlike 0101, a zero gets no exemption here: the row must carry R or N.
        if (d != c.R && d != c.N) return fail(rn);
        if (c.hasNsr && c.nsrSFJWRY && d != c.N)
            return fail(WagePersonBrackets(c) + " 为境外人员 减除费用只能为 [" + c.N.ToPlainString() + "]元。");
        // By elimination, a taxpayer with nsrSFTDHY set and nsrSFJWRY not set may carry either R
        // or N.
        if (c.hasNsr && !c.nsrSFJWRY && !c.nsrSFTDHY && d != c.R)
            return fail(WagePersonBrackets(c) + " 为境内人员 减除费用只能为 [" + c.R.ToPlainString() + "]元。");
        return 0;
    }
    if (f.SDXM == "0107") {
        if (d != c.R && d != c.N) return fail(rn);
        if (c.hasNsr && !c.nsrSFTDHY && d != c.R)
            return fail("非特定行业的人员费用扣除标准为：" + WageTwoDecimals(c.R) + "元");
        if (c.hasNsr && c.nsrSFTDHY && d != c.R && d != c.N)
            return fail("特定行业的人员费用扣除标准为：" + WageTwoDecimals(c.R) + "元或" + WageTwoDecimals(c.N) + "元");
        return 0;
    }
    // Any other income item has no rule here and passes with whatever FYKCBZ it holds.
    return 0;
}

int VerifyWageBase(int baseResult, const TWageFigures& f, const TWageVerifyTexts& t, const TWageVerifyContext& c,
                   TWageFinding& out) {
    // The finding is left untouched, so what the caller recorded for the earlier error still
    // stands.
    if (baseResult == -1) return -1;
    if (CheckWageJCFYBZ(f, c, out) == -1) return -1;
    if (!WageRange(f.QTSYJKBX, "商业健康保险费", "QTSYJKBX", true, out)) return -1;
    // Written out instead of calling WageRange because these two findings carry code 1, not the
    // 2002049 and 2002048 that WageRange reports.
    if (f.QTSYYLBX > kWageVerifyMax)
        return WageFind(out, 1, "项目[税延养老保险费]数据超过了最大范围，请检查！", "QTSYYLBX");
    if (f.QTSYYLBX.raw() < 0) return WageFind(out, 1, "项目[税延养老保险费]不能小于零！", "QTSYYLBX");
    // Item 0106 is exempt from the ceiling but not from the test for a negative value that
    // follows.
    if (f.SDXM != "0106" && f.QTTXF > c.txfCeiling) {
        char text[160];
        std::snprintf(text, sizeof text, "[通讯费]超出本地缴存上限[%f]，请修改", c.txfCeiling.ToDouble());
        return WageFind(out, 1, text, "QTTXF");
    }
    if (f.QTTXF.raw() < 0) return WageFind(out, kWageErrNegative, "项目[通讯费]不能小于零！", "QTTXF");
    if (!WageRange(f.QTQTFY, t.qtqtfyCaption.c_str(), "QTQTFY", true, out)) return -1;
    // Negative amounts were refused just above, so this asks for a remark exactly when something
    // is deducted. The finding names BZ, the field to fill in, not the amount.
    if (f.QTQTFY.raw() > 0 && t.BZ.empty())
        return WageFind(out, 1,
                        "根据政策要求，你已填写[其他扣除]金额：" + WageTwoDecimals(f.QTQTFY) +
                            "，请在[备注]栏目填写具体扣除项目名称！",
                        "BZ");
    bool warned = false;
    // Exactly 200 passes and 200.01 warns. The return comes at once, so the pension ceiling below
    // is not looked at in that pass.
    if (f.QTSYJKBX > kWageHealthWarn) {
        WageFind(out, kWageWarnCode,
                 WagePerson(c) + "你填写的【商业健康保险费】超过上限[" + WageTwoDecimals(kWageHealthWarn) +
                     "]元，请确认是否已正确填写？",
                 "QTSYJKBX");
        return 1;
    }
    // hasSyylbxCeiling false means the ceiling is not known; the comparison is then skipped
    // instead of being made against a default value.
    if (f.SDXM != "0106" && c.hasSyylbxCeiling && f.QTSYYLBX > c.syylbxCeiling) {
        WageFind(out, kWageWarnCode,
                 WagePerson(c) + "税延养老保险费每月最多允许扣除" + WageTwoDecimals(c.syylbxCeiling) +
                     "元，您填写的值已超上限，请注意。",
                 "QTSYYLBX");
        warned = true;
    }
    return (baseResult == 1 || warned) ? 1 : 0;
}

int VerifyRegularWage(int baseResult, const TWageFigures& f, const TWageVerifyContext& c, TWageFinding& out,
                      const TWageCapRecompute& recompute) {
    if (baseResult == -1) return -1;
    if (f.QTNJ.raw() > 0 && c.njbabz != 1)
        return WageFind(out, 1,
                        "系统未获取到本单位的年金申报资格，请到主管税务\r\n机关备案后重新获取税务局信息。",
                        "QTNJ");
    struct RangeRow {
        Currency v;
        const char* caption;
        const char* prop;
        bool checkMax;
    };
    // The order of the table decides which column is reported when several are out of range, as
    // the loop stops at the first. FYKCBZ and YXKCSF have no upper limit here.
    const RangeRow rows[] = {
        {f.YLBX, "基本养老保险费", "YLBX", true}, {f.YLOBX, "基本医疗保险费", "YLOBX", true},
        {f.SYBX, "失业保险费", "SYBX", true},     {f.ZFGJJ, "住房公积金", "ZFGJJ", true},
        {f.QT, "其他", "QT", true},               {f.QTNJ, "年金", "QTNJ", true},
        {f.MSSD, "免税所得", "MSSD", true},       {f.FYKCBZ, "减除费用", "FYKCBZ", false},
        {f.YXKCSF, "允许扣除的税费", "YXKCSF", false},
    };
    for (const RangeRow& r : rows)
        if (!WageRange(r.v, r.caption, r.prop, r.checkMax, out)) return -1;

    bool warned = false;
    std::string pending;  // a warning text that later warnings extend
    TWageFigures g = f;   // the figures as the capped deductions leave them
    // The row takes the ceiling and is computed again before the next rule reads it.
    auto capTo = [&](const char* prop, Currency value) {
        // Recorded before the recomputation, so the entry is in out.caps even when recompute then
        // fails.
        out.caps.emplace_back(prop, value);
        if (recompute) return recompute(prop, value, g);
        // QT contains the annuity, so it falls by the same excess, and this must run before QTNJ
        // is overwritten. With QTNJ 1000, QT 1500 and a ceiling of 800, QT becomes 1300 and QTNJ
        // 800.
        if (std::string(prop) == "QTNJ") g.QT = g.QT - (g.QTNJ - value);
        (std::string(prop) == "ZFGJJ" ? g.ZFGJJ : g.QTNJ) = value;
        return true;
    };
    if (c.checkZfgjjSx) {
        // One rounded value serves for the comparison, the message and the cap, so the user reads
        // the same ceiling that is applied.
        Currency cap = WageCent(c.zfgjjCeiling);
        if (f.ZFGJJ > cap) {
            const std::string s = WageTwoDecimals(cap);
            // The order of the branches sets the priority: permission to exceed wins and leaves
            // the figure alone, then comes capping, and only without both is the row refused.
            if (c.cxgjjYxkc) {
                pending = WageFmt("您填写的公积金已超过本地可扣除上限%s元，请注意。", s);
            } else if (c.sfnsglrj) {
                // The row takes the ceiling, as it says.
                pending = WageFmt("您填写的公积金已超过本地可扣除上限%s元，系统将按照上限值为您扣除，请注意。", s);
                if (!capTo("ZFGJJ", cap)) return WageFind(out, 1, "算税错误，请重试。", "ZFGJJ");
            } else {
                return WageFind(out, 1,
                                WageFmt("您填写的公积金已超过本地可扣除上限%s元，按政策规定只能按上限标准扣除，请修改。"
                                        "并请确认填写的收入额是否已包含单位缴纳公积金超过上限部分。",
                                        s),
                                "ZFGJJ");
            }
            // The return value is dropped because this is a warning. The code is 1, as for errors
            // here, so a caller must tell the two apart by the function's result.
            WageFind(out, 1, pending, "ZFGJJ");
            warned = true;
        }
    }
    if (c.checkNjSx) {
        Currency cap = WageCent(c.njCeiling);
        if (f.QTNJ > cap) {
            const std::string s = WageTwoDecimals(cap);
            // The annuity counts in full in the computation, so without the excess switch it
            // must be corrected by the user, unless the tax-management software caps it.
            if (c.cxnjYxkc) {
                WageAppendLine(pending, warned, WageFmt("您填写的【年金】已超过本地缴存上限[%s]，请注意。", s));
            } else if (c.sfnsglrj) {
                WageAppendLine(pending, warned,
                               WageFmt("您填写的【年金】已超过本地缴存上限[%s]，系统将按照上限值为您扣除，请注意。", s));
                if (!capTo("QTNJ", cap)) return WageFind(out, 1, "算税错误，请重试。", "QTNJ");
            } else {
                // This error text replaces a pending housing-fund warning instead of being joined
                // to it.
                return WageFind(out, 1, WageFmt("您填写的【年金】已超过本地缴存上限[%s]，请修改。", s), "QTNJ");
            }
            // When both ceilings are exceeded, the text holds both lines, but the property named
            // is now QTNJ.
            WageFind(out, 1, pending, "QTNJ");
            warned = true;
        }
    }
    // Reads g, not f, so a capped figure counts at its ceiling: with SRE 5000, YLBX 400 and ZFGJJ
    // 4800 the sum of 5200 would warn, but capped to 3000 it is 3400 and passes. QTNJ is absent
    // from the sum because QT already includes it. An equal sum passes.
    if (g.SRE < g.YLBX + g.YLOBX + g.SYBX + g.ZFGJJ + g.QT + g.MSSD + g.YXKCSF) {
        const char* text = "请注意：\r\n[基本养老保险费+基本医疗保险费+失业保险费+住房公积金+允许扣除税费+其他+免税所得]大于[含税收入额]。";
        WageAppendLine(pending, warned, text);
        out.code = 1;
        out.text = pending;
        warned = true;
    }
    return (baseResult == 1 || warned) ? 1 : 0;
}

int VerifyForeignWage(int regularResult, const TForeignWageFigures& f, const TWageVerifyContext& c,
                      TWageFinding& out) {
    if (regularResult == -1) return -1;
    bool known = false;
    std::string codes;
    // One pass both looks for the code and builds the list shown in the refusal. With an empty
    // sygsCodes no formula is accepted.
    for (int32_t code : c.sygsCodes) {
        known = known || code == f.SYGS;
        codes += (codes.empty() ? "" : ", ") + std::to_string(code);
    }
    if (!known) return WageFind(out, 1, "项目[适用公式]不在选择范围【" + codes + "】内，请检查！", "SYGS");
    struct RangeRow {
        Currency v;
        const char* caption;
        const char* prop;
    };
    const RangeRow rows[] = {
        {f.JNSDJNZF, "境内所得境内支付", "JNSDJNZF"}, {f.JWSDJNZF, "境外所得境内支付", "JWSDJNZF"},
        {f.JNSDJWZF, "境内所得境外支付", "JNSDJWZF"}, {f.JWSDJWZF, "境外所得境外支付", "JWSDJWZF"},
        {f.ZFBT, "住房补贴", "ZFBT"},                 {f.HSBT, "伙食补贴", "HSBT"},
        {f.XYF, "洗衣费", "XYF"},                     {f.BQF, "搬迁费", "BQF"},
        {f.CCBT, "出差补贴", "CCBT"},                 {f.TQF, "探亲费", "TQF"},
        {f.YYPXF, "语言培训费", "YYPXF"},             {f.ZNJYF, "子女教育经费", "ZNJYF"},
        {f.QTFY, "免税所得>其他费用", "QTFY"},
    };
    for (const RangeRow& r : rows)
        if (!WageRange(r.v, r.caption, r.prop, true, out)) return -1;
    if (f.JNTS < 0) return WageFind(out, 1, "境内工作天数不能小于0！", "JNTS");
    if (f.JWTS < 0) return WageFind(out, 1, "境外工作天数不能小于0！", "JWTS");
    // The limit follows the row's own month. In a month of 30 days, 20 and 10 pass while 20 and 11
    // are refused. Negative counts are refused first, otherwise one could offset an excess in the
    // other.
    const int32_t days = WageDaysOfMonth(f.SDYF);
    if (f.JNTS + f.JWTS > days)
        return WageFind(out, 1,
                        (f.SYGS == 2 || f.SYGS == 3) ? "项目[境内、境外工作天数]之和不能大于当月天数！"
                                                     : "项目[境内、境外工作天数]不能大于当月天数！",
                        "JNTS");
    if (f.MSSD > f.SRE) {
        out.code = 1;
        out.text = "请注意：\r\n[免税所得]大于了[收入总额]。";
        return 1;
    }
    if (f.JMSE > f.YNSE) return WageFind(out, 1, "[减免税额]不能大于[应纳税额]", "JMSE");
    return regularResult == 1 ? 1 : 0;
}

std::string WageFykcbzList(const TWageVerifyContext& c, Currency crewExtra, int& defaultIndex) {
    auto line = [](Currency v) { return v.ToString(2, winsys::Rounding::HalfUp); };
    std::string list = "不减除\r\n";
    list.append(line(c.R));
    // The index counts lines from zero. With R 3500 and crewExtra 1300 the lines are the
    // no-deduction entry, 3500.00 and 4800.00, and a qualifying taxpayer gets index 2.
    defaultIndex = 1;
    if (c.hasNsr && (c.nsrSFTDHY || c.nsrSFJWRY)) {
        list.append(kWageCrLf).append(line(c.R + crewExtra));
        defaultIndex = 2;
    }
    // Appended last so that defaultIndex still points at its line. These are the three extra
    // amounts that CheckWageJCFYBZ accepts for 0101 in this province.
    if (c.province == "54") list.append("\r\n7500.00\r\n7900.00\r\n8300.00");
    return list;
}

std::string FormatWageRateList(const std::string& lines) {
    std::string out;
    size_t pos = 0;
    while (pos <= lines.size()) {
        size_t end = lines.find('\n', pos);
        if (end == std::string::npos) end = lines.size();
        std::string item = lines.substr(pos, end - pos);
        size_t a = item.find_first_not_of(" \t\r");
        size_t b = item.find_last_not_of(" \t\r");
        // Must move on before the blank-line test, or the continue would read the same line
        // forever. At the end of the text, end equals the size, so pos passes it and the loop
        // stops.
        pos = end + 1;
        if (a == std::string::npos) continue;
        item = item.substr(a, b - a + 1);
        char buf[64];
        // The small addition lifts values whose binary form lies just under a half: 1.005 would
        // print as 1.00 and now gives 1.01. Text that is not a number becomes 0.00.
        std::snprintf(buf, sizeof buf, "%.2f", std::strtod(item.c_str(), nullptr) + 0.00001);
        if (!out.empty()) out.append(kWageCrLf);
        out += buf;
    }
    return out;
}

}  // namespace tallyforge
