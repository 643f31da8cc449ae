// The non-wage members without a reduction: property lease (0801, 0802,
// 0803) at the chosen rate, property transfer (0901, 0902, 0905, 0906, 0907,
// 0999) from the formula dictionary or the auction's chosen rate, and
// incidental income, other income and the pension payout (1001, 9901, 9999).
#include <exception>

#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/nonwage_calc.h"
#include "subapp/services/tallyforge/nonwage_item.h"

namespace tallyforge {

using winsys::Currency;

// ---------------------------------------------------------------- lease

const svcbase::PropList& TTaxItemCCZL::StaticProps() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The column name here is the one DoVerify passes to FailRule as the field to
    // focus; rename both together.
    static const auto list = svcbase::DeriveProps<TTaxItemCCZL>(
        Inherited::StaticProps(), [](auto& b) { b.Money("YXKCSF", &TTaxItemCCZL::YXKCSF); });
    return list;
}
// No columns of its own, so the inherited list is handed on as it is.
const svcbase::PropList& TTaxItemFWCZ::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TTaxItemQTZL::StaticProps() { return Inherited::StaticProps(); }

TTaxItemCCZL::TTaxItemCCZL() { CanUseXdsl = false; }

void TTaxItemCCZL::ClearData(bool clearTag) {
    TTaxItemFGZXJ::ClearData(clearTag);
    YXKCSF = Currency();
}

int TTaxItemCCZL::GetSLList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemCCZL.GetSLList");
    // One rate per line, separated by CR LF, in percent with two decimals. DoVerify accepts these
    // same two rates, so a change here needs one there.
    list = "10.00\r\n20.00";
    selected = 0;
    return 0;
}

int TTaxItemCCZL::CalcTax_HS(const std::string&) {
    return Guard(CalcLabel(), [&] { return DoCalcHS(); });
}

void TTaxItemCCZL::SettleTax() {
    YINGKJSE = Currency::Max(Currency(), YNSE - JMSE);
    // Not floored at zero, unlike YINGKJSE. With YNSE 400, YSBSE 100 and YJSE 350 the result is
    // -50, while YINGKJSE stays 400.
    SJYNSE = YNSE - JMSE - YSBSE - YJSE;
}

void TTaxItemFWCZ::SettleTax() {
    YINGKJSE = Currency::Max(Currency(), YNSE - JMSE);
    // The tax already paid lowers what is withheld now like in every lease.
    SJYNSE = YINGKJSE - YSBSE - YJSE;
}

int TTaxItemCCZL::DoCalcHS() {
    const Currency zero;
    // Must come before the tax is taken, since it may replace SL.
    ApplyFixedRate();
    SRE = SRE_CJ;
    // The donation is not part of this base. For 5,000 the deduction is 1,000; for 4,000 exactly
    // it is still 800.
    ExpenseDeduction(SRE - YXKCSF - MSSD);
    SQKCXMHJ = YXKCSF;
    CalcZYKCJZE();
    MSXMHJ = FYKCBZ + YXKCSF + ZYKCJZE + MSSD;
    // The floor matters for small rents: SRE 500 with the flat 800 deduction would give -300, and
    // YNSSDE becomes 0.
    YNSSDE = Currency::Max(zero, SRE - MSXMHJ);
    // The rate chosen from the list (10 % or 20 %), or the one the kind fixes.
    YNSE = NwPercent2(YNSSDE, SL);
    // No quick deduction applies at a flat rate; clearing it keeps an earlier value from staying
    // on the row.
    SSKCS = zero;
    JMSE = zero;
    SettleTax();
    // Needs SJYNSE, so it follows SettleTax. For SRE 5,000 at 10 % with no other deductions or
    // payments: YNSSDE 4,000, YNSE 400, SRE_SF 4,600.
    SRE_SF = SRE - SJYNSE;
    // The deductions without the tax-free income, which MSXMHJ includes.
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemCCZL::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemCCZL.Verify");
    return Guard("TTaxItemCCZL.Verify", [&] { return DoVerify(field, params); });
}

int TTaxItemCCZL::DoVerify(std::string& field, const std::string& params) {
    const int base = VerifyFGZXJ(field, params);
    if (base == -1) return -1;
    // SRE is the copy the computation took from SRE_CJ, so the comparison is meaningful after a
    // computation. Equal amounts pass. The first failed rule ends the check.
    if (SRE < YXKCSF) return FailRule(field, svc::err::kMessage, "允许扣除的税费不能大于收入额", "YXKCSF");
    if (YXKCSF < Currency()) return FailNegative(field, "允许扣除的税费", "YXKCSF");
    if (SL != Currency::FromInt(20) && SL != Currency::FromInt(10))
        return FailRule(field, svc::err::kMessage, "[" + SDXMName() + "]税率只能为20%或者10%", "SL");
    // A 1 from the base rules survives when the rules here pass; a caller can still tell it from a
    // plain 0.
    return base == 1 ? 1 : 0;
}

// ---------------------------------------------------------------- transfer

const svcbase::PropList& TTaxItemCCZR::StaticProps() {
    static const auto list = svcbase::DeriveProps<TTaxItemCCZR>(Inherited::StaticProps(), [](auto& b) {
        b.Money("CCYZ", &TTaxItemCCZR::CCYZ).Money("YXKCSF", &TTaxItemCCZR::YXKCSF);
    });
    return list;
}
const svcbase::PropList& TTaxItemFWZR::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TTaxItemGPZR::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TTaxItemQTZR::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TTaxItemGQZR::StaticProps() {
    static const auto list = svcbase::DeriveProps<TTaxItemGQZR>(Inherited::StaticProps(), [](auto& b) {
        b.Money("QTTZDK", &TTaxItemGQZR::QTTZDK).Money("QT", &TTaxItemGQZR::QT);
    });
    return list;
}
const svcbase::PropList& TTaxItemPMSD::StaticProps() {
    static const auto list = svcbase::DeriveProps<TTaxItemPMSD>(
        Inherited::StaticProps(), [](auto& b) { b.Integer("SFTGCCYZPZ", &TTaxItemPMSD::SFTGCCYZPZ); });
    return list;
}

TTaxItemCCZR::TTaxItemCCZR() { CanUseXdsl = false; }

void TTaxItemCCZR::ClearData(bool clearTag) {
    TTaxItemFGZXJ::ClearData(clearTag);
    YXKCSF = Currency();
    CCYZ = Currency();
}

int TTaxItemCCZR::GetSLList(std::string& list, int& selected) {
    list = "20.00";
    selected = 0;
    return 0;
}

int TTaxItemCCZR::CalcTax_HS(const std::string&) {
    return Guard(CalcLabel(), [&] { return DoCalcHS(); });
}

int TTaxItemCCZR::DoCalcHS() {
    const Currency zero;
    // Runs before SRE is taken from SRE_CJ, so an override that read SRE would still see the
    // previous income.
    BeforeCalc();
    SRE = SRE_CJ;
    CalcZYKCJZE();
    MSXMHJ = YXKCSF + CCYZ + ExtraDeduction() + ZYKCJZE + MSSD;
    // A transfer at a loss is taxed on zero. With SRE 100,000, CCYZ 60,000 and YXKCSF 5,000 the
    // base is 35,000; with CCYZ 98,000 it would be -3,000 and becomes 0.
    YNSSDE = Currency::Max(zero, SRE - MSXMHJ);
    // On false the row already has the new SRE, MSXMHJ and YNSSDE, but SJYNSE, YINGKJSE and SRE_SF
    // are still the old ones, so a caller must not use them after -1.
    if (!TaxOfBase()) return -1;
    JMSE = zero;
    SJYNSE = YNSE - JMSE - YSBSE - YJSE;
    YINGKJSE = Currency::Max(zero, YNSE - JMSE);
    SRE_SF = SRE - SJYNSE;
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemCCZR::VerifyCCZR(std::string& field, const std::string& params) {
    const int base = VerifyFGZXJ(field, params);
    if (base == -1) return -1;
    if (SRE < YXKCSF) return FailRule(field, svc::err::kMessage, "允许扣除的税费不能大于收入额", "YXKCSF");
    if (YXKCSF < Currency()) return FailNegative(field, "允许扣除的税费", "YXKCSF");
    if (CCYZ > kTaxMaxAmount) return FailTooLarge(field, "财产原值", "CCYZ");
    if (CCYZ < Currency()) return FailNegative(field, "财产原值", "CCYZ");
    // The parts may each be within the limit and still add up to more, so the total is tested as
    // well.
    if (SQKCXMHJ > kTaxMaxAmount) return FailTooLarge(field, "税前扣除项目合计", "SQKCXMHJ");
    return base == 1 ? 1 : 0;
}

int TTaxItemCCZR::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemCCZR.Verify");
    return Guard("TTaxItemCCZR.Verify", [&] { return VerifyCCZR(field, params); });
}

int TTaxItemGQZR::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemGQZR.Verify");
    return Guard("TTaxItemGQZR.Verify", [&] {
        const int base = VerifyCCZR(field, params);
        // Anything but -1 is kept and returned at the end, so a 1 from the common rules is not
        // lost.
        if (base == -1) return -1;
        if (QTTZDK < Currency()) return FailRule(field, svc::err::kMessage, "[投资抵扣]不能小于零", "QTTZDK");
        return base;
    });
}

TTaxItemPMSD::TTaxItemPMSD() { SFTGCCYZPZ = 0; }

int TTaxItemPMSD::GetSLList(std::string& list, int& selected) {
    list = "3.00\r\n2.00\r\n20.00";
    selected = 0;
    return 0;
}

int TTaxItemPMSD::UpdateBasicData(svc::ITaxItems*, const std::string&) {
    if (SFTGCCYZPZ == 0) {
        // Without a voucher neither amount may be deducted, and Verify would reject a positive
        // one.
        SetCCYZ(Currency());
        YXKCSF = Currency();
        // 20 is not allowed without a voucher, so it falls to 3. A chosen 2 or 3 is left alone.
        if (SL == Currency::FromInt(20)) SL = Currency::FromInt(3);
    } else if (SFTGCCYZPZ == 1) {
        SL = Currency::FromInt(20);
    }
    return 0;
}

bool TTaxItemPMSD::TaxOfBase() {
    // Takes SL as it stands on the row, without a lookup, so this step does not stop the
    // computation with false.
    YNSE = NwPercent2(YNSSDE, SL);
    SSKCS = Currency();
    return true;
}

int TTaxItemPMSD::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemPMSD.Verify");
    return Guard("TTaxItemPMSD.Verify", [&] {
        const int base = VerifyCCZR(field, params);
        if (base == -1) return -1;
        const Currency three = Currency::FromInt(3), two = Currency::FromInt(2), twenty = Currency::FromInt(20);
        // Limits SL to three values first, so the later test for the flag 0 can fail on 20 alone.
        if (SL != three && SL != two && SL != twenty)
            return FailRule(field, svc::err::kMessage, "[" + SDXMName() + "]税率只能为3%或者2%或者20%", "SL");
        if (SFTGCCYZPZ != 0 && SL != twenty)
            return FailRule(field, svc::err::kMessage, "提供财产原值凭证时[税率]只能为20%", "SL");
        if (SFTGCCYZPZ == 0) {
            // Testing for positive amounts is enough here, because VerifyCCZR has already turned
            // negative ones away.
            if (CCYZ > Currency())
                return FailRule(field, svc::err::kMessage, "不提供财产原值凭证时不允许填写[财产原值]", "CCYZ");
            if (YXKCSF > Currency())
                return FailRule(field, svc::err::kMessage, "不提供财产原值凭证时不允许填写[允许扣除的税费]", "YXKCSF");
            if (SL != two && SL != three)
                return FailRule(field, svc::err::kMessage, "不提供财产原值凭证时[税率]只能为2%或者3%", "SL");
        }
        return base;
    });
}

// ---------------------------------------------------------------- incidental, other, pension payout

const svcbase::PropList& TTaxItemORSD::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TTaxItemQTSD::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TTaxItemSYYLJ::StaticProps() { return Inherited::StaticProps(); }

TTaxItemORSD::TTaxItemORSD() { CanUseXdsl = false; }

int TTaxItemORSD::GetSLList(std::string& list, int& selected) {
    list = RateList();
    selected = 0;
    return 0;
}

int TTaxItemORSD::CalcTax_HS(const std::string&) {
    return Guard(Label(false), [&] {
        const Currency zero;
        SRE = SRE_CJ;
        CalcZYKCJZE();
        // This kind has no costs or expense deduction: only the donation and the tax-free income
        // lower the base. With SRE 10,000 and MSSD 1,000, YNSSDE is 9,000.
        MSXMHJ = ZYKCJZE + MSSD;
        YNSSDE = Currency::Max(zero, SRE - MSXMHJ);
        if (!TaxOfBase()) return -1;
        JMSE = zero;
        SJYNSE = YNSE - JMSE - YSBSE - YJSE;
        YINGKJSE = Currency::Max(zero, YNSE - JMSE);
        SRE_SF = SRE - SJYNSE;
        KCJJCXMHJ = MSXMHJ - MSSD;
        return 0;
    });
}

bool TTaxItemSYYLJ::TaxOfBase() {
    // Overwrites whatever rate the row had, so SL and YNSE agree afterwards: YNSSDE 9,000 gives
    // 900.
    SL = Currency::FromInt(10);
    YNSE = NwPercent2(YNSSDE, SL);
    return true;
}

int TTaxItemORSD::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace(Label(true));
    // The shared rules are the whole verification for the three kinds, and their answer goes out
    // unchanged. SL is not tested against RateList here.
    return Guard(Label(true), [&] { return VerifyFGZXJ(field, params); });
}

}  // namespace tallyforge
