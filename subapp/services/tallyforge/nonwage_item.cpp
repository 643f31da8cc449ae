// The non-wage base TTaxItemFGZXJ and the members whose tax is reduced or
// grossed up: labour remuneration (0401), author's remuneration (0501),
// royalties (0601) and interest and dividends (0701). Every amount is exact
// on the money type; "to cents" is the one rounding of the items.
#include "subapp/services/tallyforge/nonwage_item.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <random>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/annuity_calc.h"
#include "subapp/services/tallyforge/deduction_ceilings.h"
#include "subapp/services/tallyforge/nonwage_calc.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tax_host.h"

namespace tallyforge {

using winsys::Currency;

namespace {

// A row identifier when the host's base functions cannot give one.
std::string NwLocalUniqueID() {
    // The counter is atomic, so two threads that read the same clock tick still get different
    // second halves. The first half is random because the steady clock's start is arbitrary and
    // may repeat between runs.
    static std::atomic<uint64_t> counter{0};
    std::random_device rd;
    uint64_t a = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    uint64_t b = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^ ++counter;
    // Both halves are padded with zeros to 16 hex digits, so the identifier is 32 characters long
    // whatever the values.
    return svcbase::Format("%016llX%016llX", static_cast<unsigned long long>(a), static_cast<unsigned long long>(b));
}

// Asks the host first. No base functions, an empty answer or a standard exception all lead to the
// local identifier, so creating an item does not fail for want of a host.
std::string NwNewUniqueID() {
    try {
        if (auto f = globalvars::GetBaseFuncs()) {
            std::string id = f->CreateUniqueID();
            if (!id.empty()) return id;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItemFGZXJ.Create]") + e.what());
    }
    return NwLocalUniqueID();
}

// The rate list of the limited-rate dictionary and the index of "20.00".
int NwXdslList(const std::string& sdxm, const std::string& sdyf, std::string& list, int& selected) {
    // Without the dictionary the list is empty and the index 0, and the call still succeeds. The
    // rate looked up, 20.00, is the one the constructors of 0601 and 0701 put into XDSL, so the
    // preselected entry agrees with a new item.
    auto dict = svcbase::GetCodeDictService()->GetXDSLCodeDict();
    list = dict ? dict->GetXdslText(sdxm, sdyf).value_or("") : std::string();
    selected = dict ? dict->IndexOfXdsl("20.00", sdxm, sdyf) : 0;
    return 0;
}

// True when the limited-rate dictionary offers the rate for the item and month.
bool NwXdslAllowed(Currency rate, const std::string& sdxm, const std::string& sdyf) {
    // The lookup goes by text, so the rate is written with two decimals first: 5 becomes "5.00".
    // Without a dictionary no rate is allowed, and the verifications that ask here refuse the row.
    auto dict = svcbase::GetCodeDictService()->GetXDSLCodeDict();
    return dict && dict->IndexOfXdsl(rate.ToString(2), sdxm, sdyf) >= 0;
}

}  // namespace

// ---------------------------------------------------------------- base

const svcbase::PropList& TTaxItemFGZXJ::StaticProps() {
    // Built once, on the first call, by adding this class's property to the inherited list. The
    // derived items do the same on top of this one.
    static const auto list = svcbase::DeriveProps<TTaxItemFGZXJ>(
        Inherited::StaticProps(), [](auto& b) { b.String("WYID", &TTaxItemFGZXJ::WYID); });
    return list;
}

TTaxItemFGZXJ::TTaxItemFGZXJ() {
    // Each new item gets its own identifier on construction, before any data is loaded or entered.
    WYID = NwNewUniqueID();
    FYKCBZ = Currency();
    SL = Currency();
    checkZeroIncome_ = false;
}

// Rates the current YNSSDE for the item and month, so the calculation must have set YNSSDE before
// the call. It fills SL, SSKCS and YNSE together. On failure these three keep their old values and
// the error is set, which is why the calculations stop at once on false.
bool TTaxItemFGZXJ::LookupTax() {
    AnnFormula f = AnnLookupFormula(SDXM, YNSSDE, SDYF, "1");
    if (!f.ok) {
        SetItemError(svc::err::kMessage, f.message);
        return false;
    }
    SL = f.ratePercent;
    SSKCS = f.quickDeduction;
    YNSE = NwRound2(f.tax);
    return true;
}

void TTaxItemFGZXJ::ExpenseDeduction(Currency base) { FYKCBZ = NwExpenseDeduction(base); }

// Common exit of the verification rules: it stores the message, tells the caller through field
// which property is concerned, and hands back result. The rules that only give notice pass 1
// explicitly, which CheckReportData does not count as an error.
int TTaxItemFGZXJ::FailRule(std::string& field, int code, const std::string& text, const char* prop, int result) {
    SetItemError(code, text);
    field = prop;
    return result;
}

int TTaxItemFGZXJ::FailNegative(std::string& field, const std::string& caption, const char* prop) {
    return FailRule(field, 2002048, "项目[" + caption + "]不能小于零！", prop);
}

int TTaxItemFGZXJ::FailTooLarge(std::string& field, const std::string& caption, const char* prop) {
    return FailRule(field, 2002049, "项目[" + caption + "]数据超过了最大范围，请检查！", prop);
}

// Used for texts, so a missing name or a failing dictionary is no error: the code itself is
// returned.
std::string TTaxItemFGZXJ::SDXMName() {
    try {
        std::string name = svcbase::GetSDXMCodeDict()->CodeToName(SDXM);
        return name.empty() ? SDXM : name;
    } catch (const std::exception&) {
        return SDXM;
    }
}

// The check shared by the non-wage items, kept apart from Verify so that a derived DoVerify can
// run it within its own Guard call. A -1 from the base class ends it at once, while a 1 is held
// until the rules here have passed, so a notice does not hide a refusal. With SRE 1,000.00 an MSSD
// of 1,000.00 passes and 1,000.01 is refused.
int TTaxItemFGZXJ::VerifyFGZXJ(std::string& field, const std::string& params) {
    const int base = TTaxItem::Verify(field, params);
    if (base == -1) return -1;
    if (MSSD < Currency()) return FailRule(field, svc::err::kMessage, "[免税所得]不能小于零", "MSSD");
    if (MSSD > SRE) return FailRule(field, svc::err::kMessage, "[免税所得]不能大于[收入额]", "MSSD");
    return base == 1 ? 1 : 0;
}

int TTaxItemFGZXJ::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemFGZXJ.Verify");
    return Guard("TTaxItemFGZXJ.Verify", [&] { return VerifyFGZXJ(field, params); });
}

// ---------------------------------------------------------------- 0401

const svcbase::PropList& TTaxItemLWBC::StaticProps() {
    static const auto list = svcbase::DeriveProps<TTaxItemLWBC>(Inherited::StaticProps(), [](auto& b) {
        using T = TTaxItemLWBC;
        b.Money("YXKCSF", &T::YXKCSF)
            .Money("QT", &T::QT)
            .Money("YLBX", &T::YLBX)
            .Money("YLOBX", &T::YLOBX)
            .Money("SYBX", &T::SYBX)
            .Money("ZFGJJ", &T::ZFGJJ)
            .Money("ZYKCZFGJJ", &T::ZYKCZFGJJ)
            .Money("QTSYJKBX", &T::QTSYJKBX)
            .Money("QTTXF", &T::QTTXF)
            .Money("QTQTFY", &T::QTQTFY)
            .Money("QTSYYLBX", &T::QTSYYLBX);
    });
    return list;
}

TTaxItemLWBC::TTaxItemLWBC() { CanUseXdsl = false; }

void TTaxItemLWBC::ClearData(bool clearTag) {
    TTaxItemFGZXJ::ClearData(clearTag);
    YXKCSF = Currency();
}

int TTaxItemLWBC::GetSLList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemLWBC.GetSLList");
    // A fixed list that does not depend on the month; index 0 preselects 20.00.
    list = "20.00\r\n30.00\r\n40.00";
    selected = 0;
    return 0;
}

// First step of both calculations: derives ZYKCZFGJJ, QT and SQKCXMHJ from the entered parts. The
// later steps and DoVerify read these totals, so after a change to a part the row has to be
// calculated again.
void TTaxItemLWBC::Prepare() {
    const auto fund = HousingFundCeiling(SDYF);
    if (!fund) {
        ZYKCZFGJJ = ZFGJJ;
    } else {
        const Currency ceiling = NwRound2(*fund);
        // With a ceiling of 3,000.00 and 3,500.00 paid, ZYKCZFGJJ becomes 3,000.00, or 3,500.00
        // when the GetCXGJJYXKC setting is on. SQKCXMHJ below takes the 3,500.00 in both cases.
        ZYKCZFGJJ = (ZFGJJ < ceiling || globalvars::GetSysConfig()->GetCXGJJYXKC()) ? ZFGJJ : ceiling;
    }
    // QT is the sum of its four parts and overwrites whatever it held. It has to be formed before
    // SQKCXMHJ, which includes it.
    QT = QTSYJKBX + QTTXF + QTQTFY + QTSYYLBX;
    // The paid fund enters in full (ZYKCZFGJJ only shows the deductible
    // part): a fund above the ceiling is refused by the verification, or
    // lowered to the ceiling there in the tax-management software.
    SQKCXMHJ = YLBX + YLOBX + SYBX + ZFGJJ + QT + YXKCSF;
}

int TTaxItemLWBC::CalcTax_HS(const std::string&) {
    return Guard("TTaxItemLWBC.CalcTax_HS", [&] { return DoCalcHS(); });
}

// Calculates from an income that includes the tax. The order matters: Prepare supplies the
// deductions, they fix the base of the expense deduction, and only the full total gives the YNSSDE
// that LookupTax rates. With SRE_CJ 10,000.00 and nothing else entered, FYKCBZ is 2,000.00 and
// YNSSDE 8,000.00.
int TTaxItemLWBC::DoCalcHS() {
    const Currency zero;
    SRE = SRE_CJ;
    Prepare();
    ExpenseDeduction(SRE - SQKCXMHJ - MSSD);
    CalcZYKCJZE();
    MSXMHJ = SQKCXMHJ + ZYKCJZE + FYKCBZ + MSSD;
    // Deductions can exceed the income: 500.00 still gets the flat 800.00, and the taxable amount
    // is then held at zero.
    YNSSDE = Currency::Max(zero, SRE - MSXMHJ);
    if (!LookupTax()) return -1;
    // YINGKJSE leaves out what has already been paid and SJYNSE takes it off. With YNSE 1,600.00,
    // JMSE 100.00 and YSBSE 500.00 they are 1,500.00 and 1,000.00.
    YINGKJSE = Currency::Max(zero, YNSE - JMSE);
    SJYNSE = Currency::Max(zero, YNSE - JMSE - YSBSE - YJSE);
    SRE_SF = SRE - SJYNSE;
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemLWBC::CalcTax_BHS(const std::string&) {
    return Guard("TTaxItemLWBC.CalcTax_BHS", [&] { return DoCalcBHS(); });
}

int TTaxItemLWBC::DoCalcBHS() {
    const Currency zero;
    Prepare();
    const Currency g = SRE_CJ - SQKCXMHJ - MSSD;
    // The ratio is put in place before CalcZYKCJZE runs. Without the dictionary YXLZJZBL keeps the
    // value it had.
    if (auto ratios = svcbase::GetYXLZJZECodeDict()) YXLZJZBL = ratios->GetLZBLCode_HH();
    CalcZYKCJZE();
    YNSSDE = Currency::Max(zero, NwLabourGrossUp(g, ZYKCJZE));
    if (!LookupTax()) return -1;
    SRE = SRE_CJ + YNSE;
    // The deduction is taken from the gross income, so it has to wait until SRE is known. In the
    // example it is 2,000.00, and 10,000.00 less 2,000.00 is the 8,000.00 found above.
    ExpenseDeduction(SRE - SQKCXMHJ - MSSD);
    MSXMHJ = SQKCXMHJ + FYKCBZ + ZYKCJZE + MSSD;
    YINGKJSE = Currency::Max(zero, YNSE - JMSE);
    SJYNSE = YNSE - JMSE - YSBSE - YJSE;
    SRE_SF = SRE - SJYNSE;
    SRE_BHS = SRE - YNSE;
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemLWBC::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemLWBC.Verify");
    return Guard("TTaxItemLWBC.Verify", [&] { return DoVerify(field, params); });
}

// The rules run in a fixed order and the first that applies ends the call, so the caller learns
// one finding at a time. They compare calculated amounts such as YNSE, QT and SQKCXMHJ with
// entered ones, so the row must have been calculated beforehand.
int TTaxItemLWBC::DoVerify(std::string& field, const std::string& params) {
    const int base = VerifyFGZXJ(field, params);
    if (base == -1) return -1;
    const Currency zero;
    // Accepts zero up to and including kTaxMaxAmount. Otherwise the error and field are already
    // set and the result is not zero, so the callers only need to return.
    auto range = [&](Currency v, const char* caption, const char* prop) {
        if (v > kTaxMaxAmount) return FailTooLarge(field, caption, prop);
        if (v < zero) return FailNegative(field, caption, prop);
        return 0;
    };
    if (range(YLBX, "基本养老保险费", "YLBX")) return -1;
    if (range(YLOBX, "基本医疗保险费", "YLOBX")) return -1;
    if (range(SYBX, "失业保险费", "SYBX")) return -1;
    if (range(ZFGJJ, "住房公积金", "ZFGJJ")) return -1;
    if (YXKCSF < zero) return FailNegative(field, "允许扣除的税费", "YXKCSF");
    if (YNSE < JMSE) return FailRule(field, svc::err::kMessage, "[减免税额]不能大于[应纳税额]", "JMSE");
    auto cfg = globalvars::GetSysConfig();
    // Already paid tax is limited only where the configuration lets the user edit it; without a
    // configuration the rule is skipped.
    if (cfg && cfg->GetCanEditLWBCYSBSE() && YSBSE > YNSE - JMSE)
        return FailRule(field, svc::err::kMessage, "已扣缴税额不能大于应扣缴税额", "SRE_CJ");
    if (range(QTSYJKBX, "商业健康保险", "QTSYJKBX")) return -1;
    if (QTSYYLBX > kTaxMaxAmount)
        return FailRule(field, svc::err::kMessage, "项目[税延养老保险费]数据超过了最大范围，请检查！", "QTSYYLBX");
    if (QTSYYLBX < zero) return FailRule(field, svc::err::kMessage, "项目[税延养老保险费]不能小于零！", "QTSYYLBX");
    // The limit comes from the configuration and is itself allowed: only an amount above it is
    // refused.
    if (cfg && QTTXF > cfg->GetZcgzxjTxfSx())
        return FailRule(field, svc::err::kMessage,
                        "[通讯费]超出本地缴存上限[" + cfg->GetZcgzxjTxfSx().ToString(2) + "]，请修改", "QTTXF");
    if (QTTXF < zero) return FailNegative(field, "其他扣除", "QTTXF");
    if (range(QTQTFY, "其他扣除", "QTQTFY")) return -1;
    if (range(QT, "其它", "QT")) return -1;
    if (SRE < SQKCXMHJ)
        return FailRule(field, svc::err::kMessage,
                        "[基本养老保险费+基本医疗保险费+失业保险费+住房公积金+允许扣除的税费+其他]大于[含税收入额]",
                        "SRE_CJ");
    // The remark is trimmed first, so blanks alone do not count as the required explanation.
    if (QTQTFY > zero && winsys::Trim(BZ).empty())
        return FailRule(field, svc::err::kMessage,
                        "根据政策要求，你已填写[其他扣除]金额：" + QTQTFY.ToString(2) +
                            "，请在[备注]栏目填写具体扣除项目名称！",
                        "BZ");
    // A fund above the ceiling has three outcomes: a notice when the setting allows the excess, a
    // correction with a notice when the sub-application reports GetSFNSGLRJ, and otherwise a
    // refusal. A fund equal to the ceiling passes, and without a ceiling there is nothing to
    // compare.
    if (const auto fund = HousingFundCeiling(SDYF)) {
        const Currency ceiling = NwRound2(*fund);
        if (ZFGJJ > ceiling) {
            const std::string limit = ceiling.ToString(2);
            if (cfg->GetCXGJJYXKC())
                return FailRule(field, svc::err::kMessage, "您填写的公积金已超过本地可扣除上限" + limit + "元，请注意。",
                                "ZFGJJ", 1);
            // The tax-management software lowers the fund to the ceiling, as
            // it says, and computes the row again.
            auto app = globalvars::GetSubAppInfo();
            if (app && app->GetSFNSGLRJ()) {
                // Here the verification changes the item itself. With a ceiling of 3,000.00 and
                // 3,500.00 entered, ZFGJJ becomes 3,000.00 and the new calculation lowers SQKCXMHJ
                // by 500.00, so a caller that shows the row has to read it again afterwards.
                ZFGJJ = ceiling;
                if (CalcTax("") != 0) return FailRule(field, svc::err::kMessage, "算税错误，请重试。", "ZFGJJ");
                return FailRule(field, svc::err::kMessage,
                                "您填写的公积金已超过本地可扣除上限" + limit + "元，系统将按照上限值为您扣除，请注意。",
                                "ZFGJJ", 1);
            }
            return FailRule(field, svc::err::kMessage,
                            "您填写的公积金已超过本地可扣除上限" + limit +
                                "元，按政策规定只能按上限标准扣除，请修改。并请确认填写的收入额是否已包含单位缴纳公积金超过上限部分。",
                            "ZFGJJ");
        }
    }
    auto who = [&] {
        std::string type = ZZLX;
        // The type's name only serves the message, so a dictionary failure is swallowed and the
        // raw code is shown.
        try {
            type = svcbase::GetZZLXCodeDict()->GetNameByCode(GetZZLX()).value_or(GetZZLX());
        } catch (const std::exception&) {
        }
        return "姓名：" + GetXM() + "  证照类型：" + type + "  证照号码：" + GetZZHM();
    };
    // Exactly 200.00 passes. This rule and the pension one below only give notice; they stand
    // behind the refusals because returning 1 also ends the checks.
    if (QTSYJKBX > Currency::FromInt(200))
        return FailRule(field, svc::err::kUnexpected,
                        who() + "你填写的【商业健康保险费】超过上限[200.00]元，请确认是否已正确填写？", "QTSYJKBX", 1);
    // The pension ceiling is optional help: with no manager the comparison is left out, and an
    // exception from it is logged and does not refuse the row.
    try {
        if (auto pension = GetSYYLBXManager()) {
            const Currency ceiling = pension->GetSyylbxSx("SB0603", true, zero, zero, zero);
            if (QTSYYLBX > ceiling)
                return FailRule(field, svc::err::kUnexpected,
                                who() + "税延养老保险费每月最多允许扣除" + ceiling.ToString(2) +
                                    "元，您填写的值已超上限，请注意。",
                                "QTSYYLBX", 1);
        }
    } catch (const std::exception& e) {
        // Without the pension-insurance manager its warning cannot be given.
        svcbase::LogMessage(std::string("[TTaxItemLWBC.Verify]") + e.what());
    }
    // No rule here applied, so a notice from the shared check is still passed on.
    return base == 1 ? 1 : 0;
}

// ---------------------------------------------------------------- 0501

const svcbase::PropList& TTaxItemGCSD::StaticProps() {
    static const auto list = svcbase::DeriveProps<TTaxItemGCSD>(Inherited::StaticProps(), [](auto& b) {
        b.Money("YXKCSF", &TTaxItemGCSD::YXKCSF).Money("LJSRE", &TTaxItemGCSD::LJSRE);
    });
    return list;
}

TTaxItemGCSD::TTaxItemGCSD() { CanUseXdsl = false; }

void TTaxItemGCSD::ClearData(bool clearTag) {
    TTaxItemFGZXJ::ClearData(clearTag);
    YXKCSF = Currency();
}

int TTaxItemGCSD::GetSLList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemGCSD.GetSLList");
    list = "20.00";
    selected = 0;
    return 0;
}

int TTaxItemGCSD::CalcTax_HS(const std::string&) {
    return Guard("TTaxItemGCSD.CalcTax_HS", [&] { return DoCalcHS(); });
}

// Taxes this payment together with the earlier income in LJSRE, then takes off the tax already
// paid. With SRE_CJ 3,000.00 and LJSRE 2,000.00 the deduction is 1,000.00 and YNSSDE 4,000.00. A
// tax of 800.00 gives JMSE 240.00 and YINGKJSE 560.00, from which YSBSE and YJSE are subtracted.
// SRE itself stays this payment alone.
int TTaxItemGCSD::DoCalcHS() {
    const Currency zero;
    SRE = SRE_CJ;
    ExpenseDeduction(SRE + LJSRE - MSSD);
    FYKCBZ = NwRound2(FYKCBZ);
    CalcZYKCJZE();
    MSXMHJ = FYKCBZ + ZYKCJZE + MSSD;
    YNSSDE = Currency::Max(zero, SRE + LJSRE - MSXMHJ);
    if (!LookupTax()) return -1;
    // The reduction is derived from YNSE on each calculation, so a value entered in JMSE does not
    // survive one.
    JMSE = NwPercent2(YNSE, Currency::FromInt(30));
    YINGKJSE = Currency::Max(zero, YNSE - JMSE);
    SJYNSE = Currency::Max(zero, YNSE - JMSE - YSBSE - YJSE);
    SRE_SF = SRE - SJYNSE;
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemGCSD::CalcTax_BHS(const std::string&) {
    return Guard("TTaxItemGCSD.CalcTax_BHS", [&] { return DoCalcBHS(); });
}

// The net counterpart of DoCalcHS, at a flat 20 % without LookupTax. With t = 4,440.00 and no
// donation, YNSSDE is 4,000.00, YNSE 800.00 and JMSE 240.00, so the payer bears 560.00. The gross
// is then 5,000.00, and less its 20 % deduction it gives 4,000.00 again.
int TTaxItemGCSD::DoCalcBHS() {
    const Currency zero;
    SL = Currency::FromInt(20);
    if (auto ratios = svcbase::GetYXLZJZECodeDict()) YXLZJZBL = ratios->GetLZBLCode_HH();
    CalcZYKCJZE();
    // The payer bears the tax due after the 30 % reduction, 14 % of the
    // taxable income: the net amount grosses up at that rate.
    const Currency t = SRE_CJ + LJSRE - MSSD;
    // Rounded to cents before the tax is taken, so that YNSE is 20 % of the amount actually stored
    // in the row.
    YNSSDE = NwRound2(Currency::Max(zero, NwAuthorGrossUp(t, ZYKCJZE)));
    YNSE = NwPercent2(YNSSDE, SL);
    JMSE = NwPercent2(YNSE, Currency::FromInt(30));
    const Currency borne = YNSE - JMSE;
    const Currency gross = t + borne;
    // The deduction uses the gross of all income, LJSRE included and MSSD taken off, while SRE
    // below grows only from this payment.
    ExpenseDeduction(gross);
    SRE = SRE_CJ + borne;
    MSXMHJ = FYKCBZ + ZYKCJZE + MSSD;
    YINGKJSE = Currency::Max(zero, YNSE - JMSE);
    SJYNSE = Currency::Max(zero, YNSE - JMSE - YSBSE - YJSE);
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemGCSD::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemGCSD.Verify");
    return Guard("TTaxItemGCSD.Verify", [&] { return DoVerify(field, params); });
}

// The item's own rules come before the shared ones, so their message wins when both apply. With
// YNSE 800.00 and JMSE 240.00 a YSBSE of 560.00 is accepted and 560.01 is refused.
int TTaxItemGCSD::DoVerify(std::string& field, const std::string& params) {
    const Currency zero;
    if (YXKCSF > kTaxMaxAmount) return FailTooLarge(field, "允许扣除的税费", "YXKCSF");
    if (YXKCSF < zero) return FailNegative(field, "允许扣除的税费", "YXKCSF");
    if (YSBSE < zero) return FailNegative(field, "累计已纳税额", "YSBSE");
    if (YNSE < JMSE) return FailRule(field, svc::err::kMessage, "[减免税额]不能大于[应纳税额]", "JMSE");
    if (YSBSE > YNSE - JMSE)
        return FailRule(field, svc::err::kMessage, "[累计已纳税额]不能大于[应纳税额] - [减免税额]", "YSBSE");
    if (LJSRE < zero) return FailNegative(field, "累计收入额", "LJSRE");
    const int base = VerifyFGZXJ(field, params);
    if (base == -1) return -1;
    return base == 1 ? 1 : 0;
}

// ---------------------------------------------------------------- 0601

const svcbase::PropList& TTaxItemTXQSYF::StaticProps() {
    static const auto list = svcbase::DeriveProps<TTaxItemTXQSYF>(Inherited::StaticProps(), [](auto& b) {
        b.Money("YXKCSF", &TTaxItemTXQSYF::YXKCSF).Money("XDSL", &TTaxItemTXQSYF::XDSL);
    });
    return list;
}

TTaxItemTXQSYF::TTaxItemTXQSYF() {
    CanUseXdsl = true;
    SL = Currency::FromInt(20);
    // Starts equal to the full rate, so a new item has no reduction until a lower rate is chosen.
    XDSL = Currency::FromInt(20);
}

void TTaxItemTXQSYF::ClearData(bool clearTag) {
    TTaxItemFGZXJ::ClearData(clearTag);
    YXKCSF = Currency();
}

int TTaxItemTXQSYF::GetSLList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemTXQSYF.GetSLList");
    return Guard("TTaxItemTXQSYF.GetSLList", [&] { return NwXdslList(SDXM, SDYF, list, selected); });
}

int TTaxItemTXQSYF::CalcTax_HS(const std::string&) {
    return Guard("TTaxItemTXQSYF.CalcTax_HS", [&] { return DoCalcHS(); });
}

// Taxes at 20 % first and then expresses the limited rate as a reduction in JMSE. With SRE_CJ
// 10,000.00 and no other entries, YNSSDE is 8,000.00 and YNSE 1,600.00; an XDSL of 10 gives JMSE
// 800.00 and leaves 800.00. With XDSL at 20 the reduction is zero.
int TTaxItemTXQSYF::DoCalcHS() {
    const Currency zero;
    SRE = SRE_CJ;
    ExpenseDeduction(SRE - MSSD - YXKCSF);
    SQKCXMHJ = YXKCSF;
    CalcZYKCJZE();
    MSXMHJ = FYKCBZ + YXKCSF + ZYKCJZE + MSSD;
    YNSSDE = Currency::Max(zero, SRE - MSXMHJ);
    SL = Currency::FromInt(20);
    YNSE = NwPercent2(YNSSDE, SL);
    // The rate is flat, so a quick deduction left from an earlier state is cleared.
    SSKCS = zero;
    JMSE = NwReductionToRate(YNSE, YNSSDE, XDSL);
    YINGKJSE = Currency::Max(zero, YNSE - JMSE);
    SJYNSE = Currency::Max(zero, YNSE - JMSE - YSBSE - YJSE);
    SRE_SF = SRE - SJYNSE;
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemTXQSYF::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemTXQSYF.Verify");
    return Guard("TTaxItemTXQSYF.Verify", [&] { return DoVerify(field, params); });
}

int TTaxItemTXQSYF::DoVerify(std::string& field, const std::string& params) {
    const int base = VerifyFGZXJ(field, params);
    if (base == -1) return -1;
    if (SRE < YXKCSF) return FailRule(field, svc::err::kMessage, "允许扣除的税费不能大于收入额", "YXKCSF");
    if (YXKCSF < Currency()) return FailNegative(field, "允许扣除的税费", "YXKCSF");
    if (YNSE < JMSE) return FailRule(field, svc::err::kMessage, "[减免税额]不能大于[应纳税额]", "JMSE");
    // The rate must be one the dictionary offers for this item and month, so a row copied to
    // another month can fail here with an unchanged rate.
    if (!NwXdslAllowed(XDSL, SDXM, SDYF)) return FailRule(field, svc::err::kMessage, "税率不合法，请修改！", "XDSL");
    return base == 1 ? 1 : 0;
}

// ---------------------------------------------------------------- 0701

const svcbase::PropList& TTaxItemLGH::StaticProps() {
    static const auto list = svcbase::DeriveProps<TTaxItemLGH>(Inherited::StaticProps(), [](auto& b) {
        b.Integer("CGYFS", &TTaxItemLGH::CGYFS).Bool("NCXYS", &TTaxItemLGH::NCXYS).Money("XDSL", &TTaxItemLGH::XDSL);
    });
    return list;
}

TTaxItemLGH::TTaxItemLGH() {
    CanUseXdsl = true;
    SL = Currency::FromInt(20);
    XDSL = Currency::FromInt(20);
}

void TTaxItemLGH::ClearData(bool clearTag) {
    TTaxItemFGZXJ::ClearData(clearTag);
    // Zero is the "not chosen" entry of the month list, and NwDividendBase taxes the whole amount
    // for it.
    CGYFS = 0;
    NCXYS = false;
}

int TTaxItemLGH::GetSLList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemLGH.GetSLList");
    return Guard("TTaxItemLGH.GetSLList", [&] { return NwXdslList(SDXM, SDYF, list, selected); });
}

// The position in the list is the value of CGYFS: 0 is the prompt, 1 to 12 are months, and 13
// means more than twelve. NwDividendBase relies on the same numbers, so entries must not be
// inserted or reordered.
int TTaxItemLGH::GetCGYFSList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemLGH.GetCGYFSList");
    list = "－请选择－";
    for (int m = 1; m <= 12; ++m) list += "\r\n" + std::to_string(m) + "个月";
    list += "\r\n12个月以上";
    selected = 0;
    return 0;
}

int32_t TTaxItemLGH::StrToCGYFS(const std::string& text) {
    int n = StrToYFS(winsys::Trim(text));
    // Results are held within 0 to 13, the positions of the list: 24 months become 13, and a
    // negative result becomes 0.
    return n < 0 ? 0 : (n > 13 ? 13 : n);
}

std::string TTaxItemLGH::CGYFSToStr(int32_t months) { return YFSToStr(months); }

int TTaxItemLGH::CalcTax_HS(const std::string&) {
    return Guard("TTaxItemLGH.CalcTax_HS", [&] { return DoCalcHS(); });
}

// There is no expense deduction here: the income less donation and exempt part is cut by the
// holding period and then taxed at 20 %. For 10,000.00 in a case where the period counts, CGYFS 6
// leaves 5,000.00 and a YNSE of 1,000.00, and CGYFS 13 leaves 2,500.00 and 500.00.
int TTaxItemLGH::DoCalcHS() {
    const Currency zero;
    SRE = SRE_CJ;
    CalcZYKCJZE();
    MSXMHJ = ZYKCJZE + MSSD;
    YNSSDE = Currency::Max(zero, SRE - MSXMHJ);
    auto agent = globalvars::GetKjywrInfo();
    // The holding period counts only when the agent reports GetSFSS. Otherwise the field itself is
    // set to 0, so the full amount is taxed and the entered months are gone after the calculation.
    if (!agent || !agent->GetSFSS()) CGYFS = 0;
    auto cfg = globalvars::GetSysConfig();
    // When both the item's flag and the setting are on, the amount is halved and the holding
    // period is not applied, so the two cuts do not add up.
    if (NCXYS && cfg && cfg->GetNCXYSJB())
        YNSSDE = NwScale(YNSSDE, 1, 2);
    else
        YNSSDE = NwDividendBase(YNSSDE, CGYFS);
    SL = Currency::FromInt(20);
    // Halving can leave a part of a cent: 100.01 becomes 50.005 and is rounded to 50.01. Tax and
    // reduction are both taken from this rounded base.
    YNSSDE = NwRound2(YNSSDE);
    YNSE = NwPercent2(YNSSDE, SL);
    // Measured on the base already cut: with 5,000.00 left and an XDSL of 10, the reduction is
    // 500.00 of the 1,000.00 tax.
    JMSE = NwReductionToRate(YNSE, YNSSDE, XDSL);
    SJYNSE = YNSE - JMSE - YSBSE - YJSE;
    YINGKJSE = Currency::Max(zero, YNSE - JMSE);
    SRE_SF = SRE - SJYNSE;
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemLGH::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemLGH.Verify");
    return Guard("TTaxItemLGH.Verify", [&] { return DoVerify(field, params); });
}

int TTaxItemLGH::DoVerify(std::string& field, const std::string& params) {
    const int base = VerifyFGZXJ(field, params);
    if (base == -1) return -1;
    if (CGYFS < 0) return FailRule(field, svc::err::kMessage, "持股月份数不能小于0！", "CGYFS");
    if (CGYFS > 999) return FailRule(field, svc::err::kMessage, "持股月份数超过有效范围[999]！", "CGYFS");
    if (!NwXdslAllowed(XDSL, SDXM, SDYF)) return FailRule(field, svc::err::kMessage, "税率不合法，请修改！", "XDSL");
    // For this one document number the dictionary's other rates are refused as well, although the
    // check above accepted them.
    if (GetZZHM() == "NCXYS0000000000" && XDSL != Currency::FromInt(20))
        return FailRule(field, svc::err::kMessage, "农村信用社的协定税率固定20.00%，请修改！", "XDSL");
    auto agent = globalvars::GetKjywrInfo();
    // Given as a notice and placed last, after all refusals. DoCalcHS sets the months to 0 under
    // the same condition, so it shows for months entered since the last calculation.
    if ((!agent || !agent->GetSFSS()) && CGYFS != 0)
        return FailRule(field, svc::err::kMessage, "提示：“持股月份数”仅适用于上市公司申报股息利息红利所得时填写。",
                        "CGYFS", 1);
    return base == 1 ? 1 : 0;
}

}  // namespace tallyforge
