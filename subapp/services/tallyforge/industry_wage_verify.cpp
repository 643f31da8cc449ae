// The verification of a specific-industry wage row (0106).
#include "subapp/services/tallyforge/industry_wage_verify.h"

#include "subapp/services/tallyforge/compensation_verify.h"
#include "subapp/services/tallyforge/tax_host.h"

namespace tallyforge {

namespace {

// Fills the finding and hands back the result, so a caller can record and return in one statement.
// An empty prop leaves out.prop as it was. The default -1 rejects the row; callers that only warn
// pass 1.
int IndustryFind(TWageFinding& out, int32_t code, const std::string& text, const std::string& prop, int result = -1) {
    out.code = code;
    out.text = text;
    if (!prop.empty()) out.prop = prop;
    return result;
}

// Both bounds are inclusive: zero and exactly kCompMaxAmount pass. On false the finding is already
// filled, so the caller only returns -1; in the || chains below the first amount that fails stops
// the rest and keeps its own text.
bool IndustryRange(Currency v, const char* caption, const char* prop, TWageFinding& out) {
    if (v > kCompMaxAmount) {
        IndustryFind(out, 2002049, std::string("项目[") + caption + "]数据超过了最大范围，请检查！", prop);
        return false;
    }
    if (v.raw() < 0) {
        IndustryFind(out, 2002048, std::string("项目[") + caption + "]不能小于零！", prop);
        return false;
    }
    return true;
}

std::string IndustryPerson(const TWageVerifyContext& c) {
    return "姓名：" + c.nsrXM + "  证照类型：" + c.nsrZZLXName + "  证照号码：" + c.nsrZZHM;
}

}  // namespace

// Returns -1 for an error, 1 for a warning and 0 for a clean row. Checks run in a fixed order and
// nearly all return at once, so out describes the first one that fires.
int VerifyIndustryWage(int baseResult, const TIndustryWageFigures& f, const std::string& bz,
                       const TWageVerifyContext& c, TWageFinding& out) {
    // The shared rules have already failed the row; out is not touched here, so whatever finding
    // the caller holds stays.
    if (baseResult < 0) return -1;
    if (f.QTNJ.raw() > 0 && c.njbabz != 1)
        return IndustryFind(out, 1, "系统未获取到本单位的年金申报资格，请到主管税务\r\n机关备案后重新获取税务局信息。", "QTNJ");
    if (f.QSYFQ < 1 || f.QSYFQ > 12) return IndustryFind(out, 1, "[清算月份起]不是一个合法的月份，请检查。", "QSYFQ");
    if (f.QSYFZ < 1 || f.QSYFZ > 12) return IndustryFind(out, 1, "[清算月份止]不是一个合法的月份，请检查。", "QSYFZ");
    // Equal months are accepted, so a settlement of a single month passes.
    if (f.QSYFQ > f.QSYFZ) return IndustryFind(out, 1, "[清算月份起]不能大于了[清算月份止]。", "QSYFQ");
    if (!IndustryRange(f.YLBX, "基本养老保险费", "YLBX", out) || !IndustryRange(f.YLOBX, "基本医疗保险费", "YLOBX", out) ||
        !IndustryRange(f.SYBX, "失业保险费", "SYBX", out) || !IndustryRange(f.ZFGJJ, "住房公积金", "ZFGJJ", out) ||
        !IndustryRange(f.QTNJ, "年金", "QTNJ", out) || !IndustryRange(f.QTSYJKBX, "商业健康保险费", "QTSYJKBX", out))
        return -1;
    if (f.QTSYYLBX > kCompMaxAmount)
        return IndustryFind(out, 1, "项目[税延养老保险费]数据超过了最大范围，请检查！", "QTSYYLBX");
    if (f.QTSYYLBX.raw() < 0) return IndustryFind(out, 1, "项目[税延养老保险费]不能小于零！", "QTSYYLBX");
    // The ceiling is monthly and grows with FTYFS: 300 a month over 6 months allows 1800.00, and
    // 1800.01 is refused. FTYFS is taken from the figures, not derived again from the two months.
    if (f.QTTXF > c.txfCeiling.Mul(f.FTYFS))
        return IndustryFind(out, 1, "[通讯费]超出本地缴存上限[" + c.txfCeiling.ToString(2) + " * 分摊月份数]，请修改",
                            "QTTXF");
    if (f.QTTXF.raw() < 0) return IndustryFind(out, 2002048, "项目[通讯费]不能小于零！", "QTTXF");
    if (!IndustryRange(f.QTQTFY, "其他扣除", "QTQTFY", out) || !IndustryRange(f.QT, "其他", "QT", out) ||
        !IndustryRange(f.MSSD, "免税所得", "MSSD", out))
        return -1;
    if (f.FYKCBZ.raw() < 0) return IndustryFind(out, 2002048, "项目[年减除费用]不能小于零！", "FYKCBZ");
    // First the amount must be one of the two permitted standards; the block below then narrows
    // which of them this person may use.
    if (f.YPJFYKCBZ != c.R && f.YPJFYKCBZ != c.N)
        return IndustryFind(out, 1, "减除费用不符合规定(" + c.R.ToPlainString() + "或者" + c.N.ToPlainString() + ")！",
                            "YPJFYKCBZ");
    if (c.hasNsr) {
        std::string who = "姓名[" + c.nsrXM + "] 证照类型[" + c.nsrZZLXName + "] 证照号码[" + c.nsrZZHM + "]";
        if (c.nsrSFJWRY && f.YPJFYKCBZ != c.N)
            return IndustryFind(out, 1, who + " 为境外人员 减除费用只能为 [" + c.N.ToPlainString() + "]元。", "YPJFYKCBZ");
        // A domestic person with nsrSFTDHY set is exempt from this rule and may carry either
        // standard.
        if (!c.nsrSFJWRY && !c.nsrSFTDHY && f.YPJFYKCBZ != c.R)
            return IndustryFind(out, 1, who + " 为境内人员 减除费用只能为 [" + c.R.ToPlainString() + "]元。", "YPJFYKCBZ");
    }
    if (f.YJSE.raw() < 0) return IndustryFind(out, 2002048, "项目[已缴税额]不能小于零！", "YJSE");
    if (f.YJSE > kCompMaxAmount) return IndustryFind(out, 2002049, "项目[已缴税额]数据超过了最大范围，请检查！", "YJSE");
    if (f.QTQTFY.raw() > 0 && bz.empty())
        return IndustryFind(out, 1,
                            "根据政策要求，你已填写[其他扣除]金额：" + f.QTQTFY.ToString(2) +
                                "，请在[备注]栏目填写具体扣除项目名称！",
                            "BZ");
    if (c.checkZfgjjSx) {
        // This ceiling already covers all the settlement months, so it is not multiplied by FTYFS.
        // Both sides are rounded half-even to cents before comparing: 1000.005 becomes 1000.00 and
        // does not exceed 1000.00.
        Currency ceiling = c.zfgjjCeiling.RoundTo(2, winsys::Rounding::HalfEven);
        if (f.ZFGJJ.RoundTo(2, winsys::Rounding::HalfEven) > ceiling) {
            out.code = 1;
            out.text = "住房公积金超过[" + std::to_string(f.QSYFQ) + "月]至[" + std::to_string(f.QSYFZ) +
                       "月]本地缴存上限累计额[" + TaxFormatAmount(2, WageCent(c.zfgjjCeiling)) + "]，请注意。";
            // The same excess is a warning when cxgjjYxkc is set and an error otherwise.
            return c.cxgjjYxkc ? 1 : -1;
        }
    }
    if (c.checkNjSx) {
        // Unlike the housing fund, this ceiling is for one month, so it is multiplied first and
        // brought to cents afterwards.
        Currency ceiling = WageCent(c.njCeiling.Mul(f.FTYFS));
        if (f.QTNJ > ceiling) {
            std::string amount = TaxFormatAmount(2, ceiling);
            if (c.cxnjYxkc) return IndustryFind(out, 1, "您填写的【年金】已超过本地缴存上限[" + amount + "]，请注意。", "QTNJ", 1);
            return IndustryFind(out, 1, "您填写的【年金】已超过本地缴存上限[" + amount + "]，请修改。", "QTNJ", -1);
        }
    }
    // 200 a month: 6 months allow 1200, and only an amount above that warns.
    Currency health = Currency::FromInt(200).Mul(f.FTYFS);
    if (f.QTSYJKBX > health)
        return IndustryFind(out, 1000001,
                            IndustryPerson(c) + "你填写的【商业健康保险费】超过上限[" + health.ToString(2) +
                                "]元，请确认是否已正确填写？",
                            "QTSYJKBX", 1);
    // Remembers the pension warning without returning, so that the total check below still runs.
    // If that check fires too, its code and text replace this one's.
    bool warned = false;
    if (c.hasSyylbxCeiling && f.QTSYYLBX > c.syylbxCeiling) {
        IndustryFind(out, 1000001,
                     IndustryPerson(c) + "当前纳税人本年度税延养老保险费扣除上限为" + c.syylbxCeiling.ToString(2) +
                         "，您填写的值已超上限，请注意。",
                     "QTSYYLBX", 1);
        warned = true;
    }
    // A total equal to the income passes. QTNJ, QTSYJKBX, QTSYYLBX, QTTXF and QTQTFY are not part
    // of this sum.
    if (f.YLBX + f.YLOBX + f.SYBX + f.ZFGJJ + f.QT + f.MSSD > f.SRE) {
        out.code = 1;
        out.text = "请注意：\r\n[基本养老保险费+基本医疗保险费+失业保险费+住房公积金+其它+免税所得]大于了[全年收入额]。";
        return 1;
    }
    // The condition is (baseResult == 1 || warned), so a warning from the shared rules survives
    // even when nothing was found here.
    return baseResult == 1 || warned ? 1 : 0;
}

}  // namespace tallyforge
