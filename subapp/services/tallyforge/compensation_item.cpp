// The internal-retirement (0107) and contract-termination (0108)
// compensation rows: columns, month key, deduction lists, and the bridge to
// their computations and rules.
#include "subapp/services/tallyforge/compensation_item.h"

#include <exception>

#include "contracts/services/nsr_item.h"
#include "contracts/services/kjywr_info.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace tallyforge {

namespace {

// An amount as the entry view lists it: two decimals, half up.
std::string CompListAmount(winsys::Currency v) { return v.ToString(2, winsys::Rounding::HalfUp); }

}  // namespace

// Extends the bonus family's properties with the insurance amounts that 0107 and 0108 share; both
// derive their own lists from this one. The local static is built once, on first use, and by then
// the base list has been built by the call inside it.
const svcbase::PropList& TInsuranceFamilyItem::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TInsuranceFamilyItem>(
        TBonusFamilyItem::StaticProps(), [](svcbase::PropBuilder<TInsuranceFamilyItem>& b) {
            b.Money("YLBX", &TInsuranceFamilyItem::YLBX)
                .Money("YLOBX", &TInsuranceFamilyItem::YLOBX)
                .Money("SYBX", &TInsuranceFamilyItem::SYBX)
                .Money("ZFGJJ", &TInsuranceFamilyItem::ZFGJJ)
                .Money("ZYKCZFGJJ", &TInsuranceFamilyItem::ZYKCZFGJJ)
                .Money("QT", &TInsuranceFamilyItem::QT);
        });
    return props;
}

// Spans the single month in SDYF, whereas the annual bonus keys span a year. Together with
// taxpayer and code it lets a person have one such row for each month.
std::string TInsuranceFamilyItem::MonthKey() { return BonusMonthFirstDay(SDYF) + "_" + BonusMonthLastDay(SDYF); }

// Fills list with the selectable deductions, one per line, and selected with a zero-based index.
// With a standard of 3500 and a crew addition of 1300, a crew member gets "3500.00" and "4800.00"
// with the second selected; others get just the first.
int TInsuranceFamilyItem::FykcbzList(std::string& list, int& selected, bool crewForForeign) {
    try {
        auto zhcs = svcbase::GetZHCSCodeDict();
        // Without the dictionary both amounts are zero, so the list still has an entry, "0.00",
        // and the method still succeeds.
        winsys::Currency r = zhcs ? zhcs->GetYZSFYKCS() : winsys::Currency();
        winsys::Currency crew = zhcs ? zhcs->GetYYCYFYFJJCS() : winsys::Currency();
        list = CompListAmount(r);
        selected = 0;
        auto nsr = GetNsrItem();
        // crewForForeign lets a caller offer the raised amount to foreign persons too. Both
        // callers here pass false, so only SFTDHY counts for them.
        if (nsr && (nsr->GetSFTDHY() || (crewForForeign && nsr->GetSFJWRY()))) {
            list += "\r\n" + CompListAmount(r + crew);
            selected = 1;
        }
        return 0;
    } catch (const std::exception& e) {
        RecordException(std::string(ClassName()) + ".GetFYKCBZList", e.what());
        return -1;
    }
}

// Leaves FYKCBZ as it was when the taxpayer record or the dictionary is missing, rather than
// setting it to zero.
void TInsuranceFamilyItem::StandardByResidence() {
    auto nsr = GetNsrItem();
    auto zhcs = svcbase::GetZHCSCodeDict();
    if (!nsr || !zhcs) return;
    FYKCBZ = nsr->GetSFJWRY() ? zhcs->GetWZSFYKCS() : zhcs->GetYZSFYKCS();
}

// ---- 0107 ----

const svcbase::PropList& TTaxItemNTYCXBC::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TTaxItemNTYCXBC>(
        TInsuranceFamilyItem::StaticProps(), [](svcbase::PropBuilder<TTaxItemNTYCXBC>& b) {
            b.Money("DYGZ", &TTaxItemNTYCXBC::DYGZ)
                .Money("DYGZJCFY", &TTaxItemNTYCXBC::DYGZJCFY)
                .Money("YJBCE", &TTaxItemNTYCXBC::YJBCE)
                .Integer("FTYFS", &TTaxItemNTYCXBC::FTYFS)
                .Money("YYNSSDE", &TTaxItemNTYCXBC::YYNSSDE)
                .Money("YXKCSF", &TTaxItemNTYCXBC::YXKCSF)
                .Money("QTNJ", &TTaxItemNTYCXBC::QTNJ);
        });
    return props;
}

// The code goes into the unique key and, through Figures, into the rate lookup, so it has to be
// set before either is used.
TTaxItemNTYCXBC::TTaxItemNTYCXBC() { SDXM = "0107"; }

std::string TTaxItemNTYCXBC::GetUniqueKey() { return GetNSRID() + "_" + SDXM + "_" + MonthKey(); }

int TTaxItemNTYCXBC::UpdateBasicData(svc::ITaxItems*, const std::string&) {
    svcbase::MethodTrace trace("TTaxItemNTYCXBC.UpdateBasicData");
    return 0;
}

int TTaxItemNTYCXBC::GetFYKCBZList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemNTYCXBC.GetFYKCBZList");
    return FykcbzList(list, selected, false);
}

// Copies the row into the plain structure that both the computation and the verification work on.
// A new input must be added here as well, or the formulas would see its default of zero.
// CalcInternalRetire computes QT, SRE and YNSE anew, so their copied values matter only to
// DoVerify.
TInternalRetireFigures TTaxItemNTYCXBC::Figures() {
    TInternalRetireFigures f;
    f.SDXM = SDXM;
    f.SDYF = SDYF;
    f.SRE_CJ = SRE_CJ;
    f.DYGZ = DYGZ;
    f.FYKCBZ = FYKCBZ;
    f.MSSD = MSSD;
    f.JMSE = JMSE;
    f.YSBSE = YSBSE;
    f.YJSE = YJSE;
    f.SJJZE = SJJZE;
    f.YXKCSF = YXKCSF;
    f.YXLZJZBL = YXLZJZBL;
    f.FTYFS = FTYFS;
    f.YLBX = YLBX;
    f.YLOBX = YLOBX;
    f.SYBX = SYBX;
    f.ZFGJJ = ZFGJJ;
    f.QTNJ = QTNJ;
    f.QTSYJKBX = QTSYJKBX;
    f.QTTXF = QTTXF;
    f.QTQTFY = QTQTFY;
    f.QTSYYLBX = QTSYYLBX;
    // Both input and result: for a donation code that is neither full nor limited to 30 %,
    // CommonDonation returns the current value. Without this copy an entered amount would turn
    // into zero.
    f.ZYKCJZE = ZYKCJZE;
    f.QT = QT;
    f.SRE = SRE;
    f.YNSE = YNSE;
    return f;
}

int TTaxItemNTYCXBC::DoCalc(TWageCalcError& err) {
    // For any other SKFDFS the row keeps its amounts and the call still counts as a success.
    if (SKFDFS != kSkfdfsHS) return 0;
    TInternalRetireFigures f = Figures();
    TDictWageRates rates(svcbase::GetJSGSCodeDict().get());
    // A compensation of 60000 over 24 months with a wage of 4000 and a standard of 3500 gives 2500
    // + 4000 - 3500 = 3000 for choosing the rate. With no other deductions, that rate applies to
    // 64000 - 3500 = 60500. The copies below also run after a failure, so the row then shows zero
    // tax instead of the previous amount.
    int r = CalcInternalRetire(f, rates, HousingFundRule(), DonationCodes(), err);
    SRE = f.SRE;
    QT = f.QT;
    ZYKCZFGJJ = f.ZYKCZFGJJ;
    SQKCXMHJ = f.SQKCXMHJ;
    ZYKCJZE = f.ZYKCJZE;
    MSXMHJ = f.MSXMHJ;
    KCJJCXMHJ = f.KCJJCXMHJ;
    YNSSDE = f.YNSSDE;
    YJBCE = f.YJBCE;
    YYNSSDE = f.YYNSSDE;
    SL = f.SL;
    SSKCS = f.SSKCS;
    YNSE = f.YNSE;
    YINGKJSE = f.YINGKJSE;
    SJYNSE = f.SJYNSE;
    SRE_SF = f.SRE_SF;
    return r;
}

// Adds the one insurance amount that 0107 has and the shared family figures do not carry.
TWageFigures TTaxItemNTYCXBC::SharedFigures() {
    TWageFigures f = TInsuranceFamilyItem::SharedFigures();
    f.QTNJ = QTNJ;
    return f;
}

// Judges the amounts as they stand in the row, without recalculating. The base result is passed
// along for VerifyInternalRetire to take into account.
int TTaxItemNTYCXBC::DoVerify(int baseResult, TWageFinding& out) {
    return VerifyInternalRetire(baseResult, Figures(), VerifyContext(), out);
}

// ---- 0108 ----

const svcbase::PropList& TTaxItemJCLDHTYCXBC::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TTaxItemJCLDHTYCXBC>(
        TInsuranceFamilyItem::StaticProps(), [](svcbase::PropBuilder<TTaxItemJCLDHTYCXBC>& b) {
            b.Money("SJGZNXS", &TTaxItemJCLDHTYCXBC::SJGZNXS).Money("YXKCSF", &TTaxItemJCLDHTYCXBC::YXKCSF);
        });
    return props;
}

TTaxItemJCLDHTYCXBC::TTaxItemJCLDHTYCXBC() {
    SDXM = "0108";
    // Read once when the row is created and used later by DoVerify, so a row keeps the province it
    // started with.
    province_ = BonusProvinceCode();
}

std::string TTaxItemJCLDHTYCXBC::GetUniqueKey() { return GetNSRID() + "_" + SDXM + "_" + MonthKey(); }

// The choices do not depend on the taxpayer, and the first one is preselected.
int TTaxItemJCLDHTYCXBC::GetSJGZNXSList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemJCLDHTYCXBC.GetSJGZNXSList");
    list = TerminationYearsList();
    selected = 0;
    return 0;
}

int TTaxItemJCLDHTYCXBC::GetFYKCBZList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemJCLDHTYCXBC.GetFYKCBZList");
    if (FykcbzList(list, selected, false) != 0) return -1;
    auto nsr = GetNsrItem();
    auto zhcs = svcbase::GetZHCSCodeDict();
    // A foreign person gets a single choice, WZSFYKCS, which replaces the whole list including any
    // crew entry. The index must go back to 0, because the shared list may have left it at 1.
    if (nsr && nsr->GetSFJWRY() && zhcs) {
        list = CompListAmount(zhcs->GetWZSFYKCS());
        selected = 0;
    }
    return 0;
}

// Serves the check of the years, the computation and the final verification alike. As with 0107,
// ZYKCJZE must be copied because the donation rule may return it unchanged.
TTerminationFigures TTaxItemJCLDHTYCXBC::Figures() {
    TTerminationFigures f;
    f.SDXM = SDXM;
    f.SDYF = SDYF;
    f.SRE_CJ = SRE_CJ;
    f.FYKCBZ = FYKCBZ;
    f.MSSD = MSSD;
    f.JMSE = JMSE;
    f.YSBSE = YSBSE;
    f.YJSE = YJSE;
    f.SJJZE = SJJZE;
    f.YXKCSF = YXKCSF;
    f.YXLZJZBL = YXLZJZBL;
    f.SJGZNXS = SJGZNXS;
    f.YLBX = YLBX;
    f.YLOBX = YLOBX;
    f.SYBX = SYBX;
    f.ZFGJJ = ZFGJJ;
    f.QTSYJKBX = QTSYJKBX;
    f.QTTXF = QTTXF;
    f.QTQTFY = QTQTFY;
    f.QTSYYLBX = QTSYYLBX;
    f.ZYKCJZE = ZYKCJZE;
    f.QT = QT;
    f.SRE = SRE;
    return f;
}

int TTaxItemJCLDHTYCXBC::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemJCLDHTYCXBC.Verify");
    TWageFinding out;
    // The years come first because CalcTermination divides by them. A finding here ends the check
    // with its own field and text, and the family's rules are not run.
    if (VerifyTerminationYears(Figures(), out) != 0) {
        SetItemError(out.code, out.text);
        field = out.prop;
        return -1;
    }
    return VerifyFamily(field, params);
}

int TTaxItemJCLDHTYCXBC::DoCalc(TWageCalcError& err) {
    // As with 0107, another SKFDFS leaves the row untouched and returns success.
    if (SKFDFS != kSkfdfsHS) return 0;
    TTerminationFigures f = Figures();
    f.QT = f.QTSYJKBX + f.QTTXF + f.QTQTFY + f.QTSYYLBX;
    // QT and SRE are stored before the taxpayer check, so they match the row's inputs even when
    // the calculation then fails.
    QT = f.QT;
    SRE = SRE_CJ;
    // The standard deduction follows the taxpayer's residence: without the
    // record the tax cannot be right, so the row fails with the reason. A
    // row with no compensation yet (a new one) has no tax to get wrong.
    if (!GetNsrItem() && !SRE_CJ.IsZero()) {
        err.code = 1;
        err.text = "纳税人[" + GetXM() + "]证照号码[" + GetZZHM() + "]的纳税人信息不存在，无法计算税款。";
        return -1;
    }
    TDictWageRates rates(svcbase::GetJSGSCodeDict().get());
    // For 100000 over 10 years with a standard of 3500 and no other deductions, the rate is looked
    // up for 10000 - 3500 = 6500. If the lookup answers 20 % and 555, the tax is 20000 - 10 × (700
    // + 555) = 7450, the same as 10 × 745.
    int r = CalcTermination(f, rates, HousingFundRule(), DonationCodes(), err);
    ZYKCZFGJJ = f.ZYKCZFGJJ;
    SQKCXMHJ = f.SQKCXMHJ;
    ZYKCJZE = f.ZYKCJZE;
    MSXMHJ = f.MSXMHJ;
    KCJJCXMHJ = f.KCJJCXMHJ;
    YNSSDE = f.YNSSDE;
    SL = f.SL;
    SSKCS = f.SSKCS;
    // Also reached after a failed rate lookup; YNSE is then zero, so no earlier tax is left
    // standing in the row.
    YNSE = f.YNSE;
    YINGKJSE = f.YINGKJSE;
    SJYNSE = f.SJYNSE;
    SRE_SF = f.SRE_SF;
    return r;
}

int TTaxItemJCLDHTYCXBC::DoVerify(int baseResult, TWageFinding& out) {
    TCompVerifyContext k;
    k.province = province_;
    // Without the dictionary averageWage keeps its default, and VerifyTermination is called all
    // the same.
    if (auto zhcs = svcbase::GetZHCSCodeDict()) k.averageWage = zhcs->GetNPJGZ();
    return VerifyTermination(baseResult, Figures(), VerifyContext(), k, out);
}

}  // namespace tallyforge
