// The annuity income rows: the employer's late-declared contribution (0110)
// with its two computations by period, and annuity receipts (0112, 0113)
// spread over their months.
#include "subapp/services/tallyforge/annuity_item.h"

#include <exception>

#include "contracts/services/nsr_item.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_item_wage.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/annuity_calc.h"
#include "subapp/services/tallyforge/tax_items.h"

namespace tallyforge {
namespace {

using winsys::Currency;

// The raw value counts ten-thousandths. DoVerify of the annuity receipts rejects amounts above it,
// while an amount equal to it passes.
constexpr Currency kAnnMax = Currency::FromRaw(99999999999999999LL);   // 9,999,999,999,999.9999

// Four digits as text, so comparing two years as strings orders them like numbers.
std::string AnnYear(svcbase::TDateTime d) { return svcbase::FormatDateTime("yyyy", d); }
std::string AnnMonth(svcbase::TDateTime d) { return svcbase::FormatDateTime("yyyymm", d); }

bool AnnFirstOfMonth(svcbase::TDateTime d) { return svcbase::FormatDateTime("dd", d) == "01"; }
// A day is the last of its month when the next day falls into another one, which needs no table of
// month lengths: 2008-02-28 is not, 2008-02-29 is.
bool AnnLastOfMonth(svcbase::TDateTime d) {
    return svcbase::FormatDateTime("yyyymm", d) != svcbase::FormatDateTime("yyyymm", d + 1);
}

}  // namespace

// ---------------------------------------------------------------- 0110

const svcbase::PropList& TTaxItemQYNJ::StaticProps() {
    // Built on the first call and kept for the process: the inherited properties with the three of
    // this row added.
    static const auto list = svcbase::DeriveProps<TTaxItemQYNJ>(Inherited::StaticProps(), [](auto& b) {
        using T = TTaxItemQYNJ;
        // DYGZ is described by hand because writing it has to go through SetDYGZ; the other two
        // are bound directly to their fields.
        svcbase::PropInfo dygz;
        dygz.name = "DYGZ";
        dygz.typeName = "Currency";
        dygz.kind = svcbase::TypeKind::Float;
        dygz.get = [](const svcbase::TBusinessObject& o) { return svcbase::PropValue(static_cast<const T&>(o).DYGZ); };
        dygz.set = [](svcbase::TBusinessObject& o, const svcbase::PropValue& v) {
            // A value that does not hold a Currency makes std::get throw, so the setter is not
            // called with a converted amount.
            static_cast<T&>(o).SetDYGZ(std::get<Currency>(v));
        };
        b.Custom(std::move(dygz)).Money("DYGZJCFY", &T::DYGZJCFY).Money("DNPJYNSSDE", &T::DNPJYNSSDE);
    });
    return list;
}

Currency TTaxItemQYNJ::GetSSKCSBySL(Currency ratePercent) { return AnnSSKCSBySL(ratePercent); }

// Turns an exception from the calculation, such as the ServiceError of a missing dictionary
// service, into a recorded error and -1.
int TTaxItemQYNJ::CalcTax_HS(const std::string&) {
    try {
        return DoCalcTax_HS();
    } catch (const std::exception& e) {
        RecordException("TTaxItemQYNJ.CalcTax_HS", e.what());
        return -1;
    }
}

// Works in two ways, chosen by the year of the end date: up to 2009 the whole contribution at a
// rate found through the yearly average, from 2010 on the part left after the month's unused
// deductions. Returns -1 with the tax at zero when no formula is found.
int TTaxItemQYNJ::DoCalcTax_HS() {
    const Currency zero;
    // Each run starts again from SRE_CJ, so repeating the calculation does not build on an earlier
    // result.
    SRE = SRE_CJ;
    // The part of the month's deductions that the wage does not use up.
    MSXMHJ = Currency::Max(zero, DYGZJCFY - DYGZ);
    YNSSDE = SRE;
    if (AnnYear(ZZRQ) < "2010") {
        // The whole contribution at the rate the year's average monthly
        // taxable amount earns, with the nine-bracket quick deduction.
        if (!UserChangeProp(Tag, "SL")) {
            // Skipped when the user has changed the rate, which then stands. The bracket comes
            // from DNPJYNSSDE, not from the contribution, in the month of the start date; a
            // negative average is looked up as zero.
            AnnFormula f = AnnLookupFormula("0101", Currency::Max(zero, DNPJYNSSDE), AnnMonth(QSRQ), "1");
            SL = f.ratePercent;
            if (!f.ok) {
                SSKCS = zero;
                YNSE = zero;
                SetItemError(svc::err::kMessage, f.message);
                return -1;
            }
        }
        // Derived from SL and not taken from the lookup, since a rate set by the user had no
        // lookup. A rate outside the nine brackets gets 0.
        SSKCS = GetSSKCSBySL(SL);
        // The floor matters for small amounts: 1000 at 20 percent is 200, less 375 is negative, so
        // the tax is 0.
        YNSE = Currency::Max(zero, AnnPercentTax(YNSSDE, SL, SSKCS));
    } else {
        // With deductions of 3500 and a wage of 3000, 500 are still unused: a contribution of 400
        // is taxed on 0, one of 2000 on 1500. With a wage of 4000 nothing is left over and all
        // 2000 are taxable.
        if (SRE + DYGZ <= DYGZJCFY)
            YNSSDE = zero;
        else if (DYGZ > DYGZJCFY)
            YNSSDE = SRE;
        else
            YNSSDE = SRE - (DYGZJCFY - DYGZ);
        // Here the taxable amount itself picks the bracket, in the month SDYF, and the rate found
        // replaces whatever SL held.
        AnnFormula f = AnnLookupFormula("0101", YNSSDE, SDYF, "1");
        SL = f.ratePercent;
        SSKCS = f.quickDeduction;
        if (!f.ok) {
            YNSE = zero;
            SetItemError(svc::err::kMessage, f.message);
            return -1;
        }
        YNSE = AnnRound2(f.tax);
    }
    YINGKJSE = Currency::Max(zero, YNSE - JMSE);
    // Only the tax after relief is floored at zero, not the difference: a tax of 5625 with 6000
    // already in YSBSE gives -375.
    SJYNSE = Currency::Max(zero, YNSE - JMSE) - YSBSE - YJSE;   // may be negative
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemQYNJ::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemQYNJ.Verify");
    try {
        return DoVerify(field, params);
    } catch (const std::exception& e) {
        RecordException("TTaxItemQYNJ.Verify", e.what());
        return -1;
    }
}

// Returns -1 for an error, 1 when the base check returned 1, otherwise 0. The first failed check
// ends the run and leaves its text in the row and the property name in field.
int TTaxItemQYNJ::DoVerify(std::string& field, const std::string& params) {
    const int base = TTaxItemGZXJ::Verify(field, params);
    if (base == -1) return -1;
    auto fail = [&](const std::string& text, const char* prop) {
        SetItemError(svc::err::kMessage, text);
        field = prop;
        return -1;
    };
    if (SRE <= Currency()) return fail("企业缴费额不能小于等于0，请输入！", "SRE");
    // The year of the end date governs all period checks below; the start date is then required to
    // lie in the same year.
    const std::string year = AnnYear(ZZRQ);
    if (year >= "2014")
        return fail("本报表仅适用于“补报2013年及以前年度月份的企业年金（企业缴纳部分）”的情形。", "ZZRQ");
    if (!AnnFirstOfMonth(QSRQ)) return fail("起始日期不为月初第一天，请检查！", "QSRQ");
    if (!AnnLastOfMonth(ZZRQ)) return fail("终止日期日期不为月末最后一天，请检查！", "ZZRQ");
    if (AnnYear(QSRQ) != year) return fail("项目[所得起始、终止日期]只能在一个年度以内，请检查！", "ZZRQ");
    // Before 2010 the calculation works with a yearly average, so the period must be the full
    // calendar year, 0101 to 1231.
    if (year < "2010") {
        if (svcbase::FormatDateTime("mmdd", QSRQ) != "0101")
            return fail("所得终止日期在2010年以前时，所得起始日期必须为当年1月1号，请检查！", "QSRQ");
        if (svcbase::FormatDateTime("mmdd", ZZRQ) != "1231")
            return fail("所得终止日期在2010年以前时，所得终止日期必须为当年12月31号，请检查！", "ZZRQ");
    }
    return base == 1 ? 1 : 0;
}

// Offers the rates in force in the month of the start date, for the same item "0101" that the
// calculation looks up, with the first entry selected.
int TTaxItemQYNJ::GetSLList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemQYNJ.GetSLList");
    try {
        list = svcbase::GetJSGSCodeDict()->GetSLListText("0101", AnnMonth(QSRQ));
        FormatRateList(list);
        selected = 0;
        return 0;
    } catch (const std::exception& e) {
        RecordException("TTaxItemQYNJ.GetSLList", e.what());
        return -1;
    }
}

// Gathers the wage figures the calculation needs from the rows handed in. An absent or empty list
// is an error, but a list without a wage row succeeds and leaves the four sums at zero.
int TTaxItemQYNJ::UpdateBasicData(svc::ITaxItems* items, const std::string& itemName) {
    svcbase::MethodTrace trace("TTaxItemQYNJ.UpdateBasicData");
    try {
        // Cleared before the list is tested, so a failed update leaves zeros and not the figures
        // of an earlier one.
        DYGZ = DYGZJCFY = FYKCBZ = YJSE = Currency();
        if (!items || items->GetCount() == 0) {
            SetItemError(2002036, "纳税人[" + XM + "]证照号码[" + ZZHM + "]的[" + itemName + "]相关信息不存在。");
            return -1;
        }
        int used = 0;
        for (int i = 0; i < items->GetCount(); ++i) {
            auto any = items->GetItem(i);
            // Two kinds of row count as wages. The second is asked for only when the first did not
            // match, so a row offering both is added once.
            svc::Ref<svc::ITaxItem> wage = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(any);
            if (!wage) wage = svc::QueryIntf<svc::ITaxItemZCGZXJ>(any);
            if (!wage) continue;
            ++used;
            DYGZ += wage->GetSRE();
            // ZYKCJZE is taken out of each row's deductions before they are added up.
            DYGZJCFY += wage->GetMSXMHJ() - wage->GetZYKCJZE();
            // Only a sum up to here; the division after the loop makes it an average, 2000 and
            // 3500 giving 2750.
            FYKCBZ += wage->GetFYKCBZ();
            YJSE += wage->GetYJSE();
        }
        // The average standard deduction of the wage rows actually summed:
        // rows of other kinds in the list have none to average.
        if (used > 0) FYKCBZ = FYKCBZ.Div(used, winsys::Rounding::HalfUp);
        // A negative wage total would enlarge the unused deductions in the calculation, so it
        // counts as zero.
        if (DYGZ < Currency()) DYGZ = Currency();
        return 0;
    } catch (const std::exception& e) {
        RecordException("TTaxItemQYNJ.UpdateBasicData", e.what());
        return -1;
    }
}

// ---------------------------------------------------------------- 0112, 0113

const svcbase::PropList& TTaxItemQYNJLQ::StaticProps() {
    // Plain field bindings throughout: setting one of these properties runs no further code of the
    // row.
    static const auto list = svcbase::DeriveProps<TTaxItemQYNJLQ>(Inherited::StaticProps(), [](auto& b) {
        using T = TTaxItemQYNJLQ;
        b.Bool("SFYCXLQ", &T::SFYCXLQ)
            .Money("YWSJFE", &T::YWSJFE)
            .Money("QBJFE", &T::QBJFE)
            .Integer("FTYFS", &T::FTYFS)
            .Money("QT", &T::QT);
    });
    return list;
}

// The 0113 row publishes exactly the list of the 0112 row; a property of its own would need a list
// derived here.
const svcbase::PropList& TTaxItemZYNJLQ::StaticProps() { return TTaxItemQYNJLQ::StaticProps(); }

void TTaxItemQYNJLQ::ClearData(bool clearTag) {
    TTaxItemGZXJ::ClearData(clearTag);
    SFYCXLQ = false;
}

int TTaxItemQYNJLQ::CalcTax_HS(const std::string&) {
    try {
        return DoCalcTax_HS();
    } catch (const std::exception& e) {
        RecordException("TTaxItemQYNJLQ.CalcTax_HS", e.what());
        return -1;
    }
}

// Finds the taxable amount, spreads it over FTYFS months, takes the rate for one month's share and
// multiplies that month's tax by the months again. The deductions are totalled first because both
// ways to the taxable amount subtract them.
int TTaxItemQYNJLQ::DoCalcTax_HS() {
    const Currency zero;
    QT = QTSYJKBX + QTTXF + QTQTFY + QTSYYLBX;
    SRE = SRE_CJ;
    SQKCXMHJ = QT;
    // Has to come before the next sum, which reads ZYKCJZE.
    CalcZYKCJZE();
    MSXMHJ = MSSD + QT + ZYKCJZE;
    // Without deductions, 60000 received at once with 12000 already taxed leaves 48000. Otherwise
    // the taxed part counts as a share: 5000 received, 20000 of 100000 taxed, leaves 4000. A QBJFE
    // of zero or less is caught beforehand, as it is the divisor.
    if (SFYCXLQ) {
        // The balance received at once: the already-taxed contributions come off as an amount.
        YNSSDE = Currency::Max(zero, SRE - YWSJFE - MSXMHJ);
    } else if (QBJFE <= zero) {
        YNSSDE = zero;
    } else {
        // SRE × (1 − YWSJFE / QBJFE) − MSXMHJ, exact before the cents.
        __int128 num = static_cast<__int128>(SRE.raw()) * (QBJFE.raw() - YWSJFE.raw()) -
                       static_cast<__int128>(MSXMHJ.raw()) * QBJFE.raw();
        // num is raw × raw, so dividing by the raw QBJFE gives raw units again; deductions above
        // the income end at zero.
        YNSSDE = num <= 0 ? zero : Currency::FromRaw(static_cast<int64_t>(winsys::RoundQuotient(num, QBJFE.raw(), winsys::Rounding::HalfUp)));
    }
    YNSSDE = AnnRound2(YNSSDE);
    // A month count below 1 gives a share of zero and avoids the division: the calculation does
    // not rely on Verify having checked FTYFS. 48000 over 12 months gives 4000.
    const Currency monthly = FTYFS >= 1 ? YNSSDE.Div(FTYFS, winsys::Rounding::HalfUp) : zero;
    AnnFormula f = AnnLookupFormula("0101", monthly, SDYF, "1");
    SL = f.ratePercent;
    SSKCS = f.quickDeduction;
    if (!f.ok) {
        YNSE = zero;
        SetItemError(svc::err::kMessage, f.message);
        return -1;
    }
    // At a rate of 0.1 with a quick deduction of 105, a share of 4000 over 12 months comes to 12 ×
    // 295 = 3540.
    YNSE = Currency::Max(zero, AnnMonthsTax(FTYFS, monthly, f.rate, f.quickDeduction));
    YINGKJSE = Currency::Max(zero, YNSE - JMSE);
    // Unlike in the 0110 row the whole difference is floored, so tax already paid in excess shows
    // as 0 and does not raise SRE_SF.
    SJYNSE = Currency::Max(zero, YNSE - JMSE - YSBSE - YJSE);
    SRE_SF = SRE - SJYNSE;
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemQYNJLQ::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemQYNJLQ.Verify");
    try {
        return DoVerify(field, params);
    } catch (const std::exception& e) {
        RecordException("TTaxItemQYNJLQ.Verify", e.what());
        return -1;
    }
}

// As in the 0110 row, -1 is an error and 1 a warning that lets the row pass; here the month count
// can add a warning of its own.
int TTaxItemQYNJLQ::DoVerify(std::string& field, const std::string& params) {
    const int base = TTaxItemGZXJ::Verify(field, params);
    if (base == -1) return -1;
    auto fail = [&](int code, const std::string& text, const char* prop) {
        SetItemError(code, text);
        field = prop;
        return -1;
    };
    const Currency zero;
    if (SRE <= zero) return fail(svc::err::kMessage, "年金领取收入额不能小于等于0，请检查！", "SRE");
    if (SRE > kAnnMax) return fail(2002049, "项目[年金领取收入额]数据超过了最大范围，请检查！", "SRE");
    if (QBJFE <= zero) return fail(svc::err::kMessage, "全部缴费额不能小于等于0，请检查！", "QBJFE");
    if (QBJFE > kAnnMax) return fail(2002049, "项目[全部缴费额]数据超过了最大范围，请检查！", "QBJFE");
    if (YWSJFE > kAnnMax) return fail(2002049, "项目[已完税缴费额]数据超过了最大范围，请检查！", "YWSJFE");
    if (YWSJFE < zero) return fail(2002048, "项目[已完税缴费额]不能小于零！", "YWSJFE");
    // Compares with YNSE as it stands; this method does not calculate the tax itself.
    if (JMSE > YNSE) return fail(svc::err::kMessage, "[减免税额]不能大于[应纳税额]", "JMSE");
    // Together with the checks for a positive QBJFE and a YWSJFE not below zero, this keeps the
    // taxed share used by the calculation between 0 and 1.
    if (YWSJFE > QBJFE) return fail(svc::err::kMessage, "已完税缴费额不能大于全部缴费额，请检查！", "YWSJFE");
    bool warned = false;
    if (SFYCXLQ) {
        const std::string text =
            "当选择一次性领取余额时，分摊月份数只能填写1或者12。\r\n“分摊月份数为12”仅适用于个人出国定居或死亡后继承的情形。";
        if (FTYFS != 1 && FTYFS != 12) return fail(svc::err::kMessage, text, "FTYFS");
        // 12 is accepted, but the text and field are set and the result becomes 1, so the caller
        // can show the condition tied to it.
        if (FTYFS == 12) {
            SetItemError(svc::err::kMessage, text);
            field = "FTYFS";
            warned = true;
        }
    } else if (FTYFS < 1 || FTYFS > 12) {
        return fail(svc::err::kMessage, "分摊月份数只能填1至12的数字。", "FTYFS");
    }
    // The limit applies only when the configuration asks for it and the taxpayer is flagged by
    // GetSFCJLSGL. Without a configuration or taxpayer object the check is skipped; relief equal
    // to the limit passes.
    auto config = globalvars::GetSysConfig();
    if (config && config->GetNeedSetJMSE()) {
        auto nsr = GetNsrItem();
        const Currency limit = config->GetCJLSGLJMSE();
        if (nsr && nsr->GetSFCJLSGL() && JMSE > limit)
            return fail(svc::err::kMessage,
                        "纳税人[" + nsr->GetXM() + "]的[本年累计减免税额]超过残疾烈属孤老的限额[" +
                            limit.ToPlainString() + "]元。",
                        "JMSE");
    }
    // || binds tighter than ?:, so either warning, the base's or the one for 12 months, gives 1.
    return base == 1 || warned ? 1 : 0;
}

}  // namespace tallyforge
