// The annual one-off bonus (0103) and foreign employees' several-month
// bonus (0104) rows: columns, key, the copy of the month's wage figures,
// and the bridge between the rows and their computations and rules.
#include "subapp/services/tallyforge/bonus_item.h"

#include <cmath>
#include <exception>
#include <tuple>

#include "contracts/services/tax_item_wage.h"
#include "contracts/services/tax_items.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace tallyforge {

// Carries two bonus rows through calculation and checking by copying their columns into plain
// figure structs, running free functions on the copy and writing results back. The family base
// calls DoCalc from its burden-mode hooks and DoVerify after the shared rules. For the annual row,
// UpdateBasicData has to run before a calculation that should count the month's wage, because the
// shortfall works from DYGZ, DYGZJCFY and FYKCBZ as they stand on the row. The foreign row has no
// such step and uses its own FYKCBZ. Both rows take rates and donation codes from dictionaries at
// the moment of calculation.
const svcbase::PropList& TTaxItemQNYCXJJ::StaticProps() {
    // The list is built once, on the first call, and shared by all rows of the class. QT is a
    // field of the family base, but it is published here because the base's own list leaves it
    // out.
    static const svcbase::PropList props = svcbase::DeriveProps<TTaxItemQNYCXJJ>(
        TBonusFamilyItem::StaticProps(), [](svcbase::PropBuilder<TTaxItemQNYCXJJ>& b) {
            b.Money("DYGZ", &TTaxItemQNYCXJJ::DYGZ)
                .Money("DYGZJCFY", &TTaxItemQNYCXJJ::DYGZJCFY)
                .Money("GZXJDYFYKCBZCE", &TTaxItemQNYCXJJ::GZXJDYFYKCBZCE)
                .Money("YGYNSE", &TTaxItemQNYCXJJ::YGYNSE)
                .Money("QT", &TTaxItemQNYCXJJ::QT)
                .Money("YXKCSF", &TTaxItemQNYCXJJ::YXKCSF)
                .Money("YGZXJSDYJCFYECE", &TTaxItemQNYCXJJ::YGZXJSDYJCFYECE);
        });
    return props;
}

TTaxItemQNYCXJJ::TTaxItemQNYCXJJ() { SDXM = "0103"; }

// The key spans the whole calendar year, so two months of one year give the same key: 202403 and
// 202411 both end in _20240101_20241231. SDYF needs at least its four year digits.
std::string TTaxItemQNYCXJJ::GetUniqueKey() {
    std::string year = SDYF.substr(0, 4);
    return GetNSRID() + "_" + SDXM + "_" + year + "0101_" + year + "1231";
}

// Works on a copy and takes back ZYKCJZE alone, so other columns the donation rule may touch stay
// unchanged on the row. An exception is logged and the previous ZYKCJZE stays; the caller gets no
// sign of it.
void TTaxItemQNYCXJJ::CalcZYKCJZE() {
    try {
        TAnnualBonusFigures f = Figures();
        AnnualBonusDonation(f, DonationCodes());
        ZYKCJZE = f.ZYKCJZE;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItemQNYCXJJ.CalcZYKCJZE]异常：") + e.what());
    }
}

int TTaxItemQNYCXJJ::UpdateBasicData(svc::ITaxItems* items, const std::string& itemName) {
    svcbase::MethodTrace trace("TTaxItemQNYCXJJ.UpdateBasicData");
    // Zeroed before the list is checked, so a failed or unmatched lookup cannot leave another
    // month's wage on the row.
    DYGZ = DYGZJCFY = FYKCBZ = winsys::Currency();
    if (!items || items->GetCount() == 0) {
        SetItemError(2002036, "纳税人[" + XM + "]证照号码[" + ZZHM + "]的[" + itemName + "]相关信息不存在。");
        return -1;
    }
    // Only the first item counts. If it is not a regular wage the method still returns 0, with the
    // three figures at zero.
    svc::Ref<svc::ITaxItem> wage = items->GetTaxItem(0);
    // A foreign employee's wage is a regular wage as far as these figures go.
    if (wage && svc::QueryIntf<svc::ITaxItemZCGZXJ>(wage)) {
        DYGZ = wage->GetSRE();
        // MSXMHJ includes the donation, which is taken out here: a total of 3000 with a donation
        // of 500 gives 2500.
        DYGZJCFY = wage->GetMSXMHJ() - wage->GetZYKCJZE();
        FYKCBZ = wage->GetFYKCBZ();
    }
    return 0;
}

// The tuple holds copies taken before the base class clears the row, so the order of these three
// steps matters. FYKCBZ is not among them and comes out with what the base leaves, normally the
// month's default standard deduction.
void TTaxItemQNYCXJJ::ClearData(bool clearTag) {
    // The wage figures and the bonus's own columns survive a clear.
    auto keep = std::make_tuple(DYGZ, DYGZJCFY, GZXJDYFYKCBZCE, YGYNSE, QT, YXKCSF, YGZXJSDYJCFYECE);
    TBonusFamilyItem::ClearData(clearTag);
    std::tie(DYGZ, DYGZJCFY, GZXJDYFYKCBZCE, YGYNSE, QT, YXKCSF, YGZXJSDYJCFYECE) = keep;
}

// Computed columns are copied in as well as entered ones. Burden modes that compute nothing then
// hand the same values back through Store, instead of overwriting the row with zeros. A new column
// used by the calculation has to be added here, and in Store too if it is a result.
TAnnualBonusFigures TTaxItemQNYCXJJ::Figures() {
    TAnnualBonusFigures f;
    f.SDXM = SDXM;
    f.SDYF = SDYF;
    f.SKFDFS = SKFDFS;
    f.SRE_CJ = SRE_CJ;
    f.MSSD = MSSD;
    f.JMSE = JMSE;
    f.YSBSE = YSBSE;
    f.YJSE = YJSE;
    f.GZFDSE = GZFDSE;
    f.GZFDBL = GZFDBL;
    f.YXKCSF = YXKCSF;
    f.SJJZE = SJJZE;
    f.YGYNSE = YGYNSE;
    f.YXLZJZBL = YXLZJZBL;
    f.QTSYJKBX = QTSYJKBX;
    f.QTTXF = QTTXF;
    f.QTQTFY = QTQTFY;
    f.QTSYYLBX = QTSYYLBX;
    f.DYGZ = DYGZ;
    f.DYGZJCFY = DYGZJCFY;
    f.FYKCBZ = FYKCBZ;
    f.ZYKCJZE = ZYKCJZE;
    f.QT = QT;
    f.YGZXJSDYJCFYECE = YGZXJSDYJCFYECE;
    f.GZXJDYFYKCBZCE = GZXJDYFYKCBZCE;
    f.SQKCXMHJ = SQKCXMHJ;
    f.MSXMHJ = MSXMHJ;
    f.KCJJCXMHJ = KCJJCXMHJ;
    f.SRE = SRE;
    f.SRE_SF = SRE_SF;
    f.SRE_BHS = SRE_BHS;
    f.YNSSDE = YNSSDE;
    f.SL = SL;
    f.SSKCS = SSKCS;
    f.YNSE = YNSE;
    f.YINGKJSE = YINGKJSE;
    f.SJYNSE = SJYNSE;
    return f;
}

// Writes back the results only; entered columns such as SRE_CJ, GZFDSE and the wage figures are
// left out. ZYKCJZE is included because the calculation sets it, except under the mixed ratio,
// where the entered value comes back unchanged.
void TTaxItemQNYCXJJ::Store(const TAnnualBonusFigures& f) {
    ZYKCJZE = f.ZYKCJZE;
    QT = f.QT;
    YGZXJSDYJCFYECE = f.YGZXJSDYJCFYECE;
    GZXJDYFYKCBZCE = f.GZXJDYFYKCBZCE;
    SQKCXMHJ = f.SQKCXMHJ;
    MSXMHJ = f.MSXMHJ;
    KCJJCXMHJ = f.KCJJCXMHJ;
    SRE = f.SRE;
    SRE_SF = f.SRE_SF;
    SRE_BHS = f.SRE_BHS;
    YNSSDE = f.YNSSDE;
    SL = f.SL;
    SSKCS = f.SSKCS;
    YNSE = f.YNSE;
    YINGKJSE = f.YINGKJSE;
    SJYNSE = f.SJYNSE;
}

int TTaxItemQNYCXJJ::DoCalc(TWageCalcError& err) {
    TAnnualBonusFigures f = Figures();
    TDictWageRates rates(svcbase::GetJSGSCodeDict().get());
    int r = CalcAnnualBonus(f, rates, DonationCodes(), err);
    // Stored whatever r is, so values set before a failure reach the row as well. An exception
    // skips this line and leaves the row as it was; RunCalc in the base catches it.
    Store(f);
    return r;
}

int TTaxItemQNYCXJJ::DoVerify(int baseResult, TWageFinding& out) {
    return VerifyAnnualBonus(baseResult, Figures(), out);
}

// ---- 0104 ----

const svcbase::PropList& TTaxItemWJRYSYJJ::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TTaxItemWJRYSYJJ>(
        TBonusFamilyItem::StaticProps(), [](svcbase::PropBuilder<TTaxItemWJRYSYJJ>& b) {
            b.Money("JNTS", &TTaxItemWJRYSYJJ::JNTS)
                .Money("YGYNSE", &TTaxItemWJRYSYJJ::YGYNSE)
                .Money("QT", &TTaxItemWJRYSYJJ::QT)
                .Money("YXKCSF", &TTaxItemWJRYSYJJ::YXKCSF);
        });
    return props;
}

TTaxItemWJRYSYJJ::TTaxItemWJRYSYJJ() { SDXM = "0104"; }

// Same principle as the annual row's snapshot, with computed columns included so that an
// uncomputed mode changes nothing.
TForeignBonusFigures TTaxItemWJRYSYJJ::Figures() {
    TForeignBonusFigures f;
    f.SDXM = SDXM;
    f.SDYF = SDYF;
    f.SKFDFS = SKFDFS;
    f.SRE_CJ = SRE_CJ;
    f.FYKCBZ = FYKCBZ;
    f.MSSD = MSSD;
    f.JMSE = JMSE;
    f.YSBSE = YSBSE;
    f.YJSE = YJSE;
    f.GZFDSE = GZFDSE;
    f.GZFDBL = GZFDBL;
    f.YXKCSF = YXKCSF;
    f.SJJZE = SJJZE;
    f.YGYNSE = YGYNSE;
    f.YXLZJZBL = YXLZJZBL;
    f.QTSYJKBX = QTSYJKBX;
    f.QTTXF = QTTXF;
    f.QTQTFY = QTQTFY;
    f.QTSYYLBX = QTSYYLBX;
    f.ZYKCJZE = ZYKCJZE;
    f.QT = QT;
    f.SQKCXMHJ = SQKCXMHJ;
    f.MSXMHJ = MSXMHJ;
    f.KCJJCXMHJ = KCJJCXMHJ;
    f.SRE = SRE;
    f.SRE_SF = SRE_SF;
    f.YNSSDE = YNSSDE;
    f.SL = SL;
    f.SSKCS = SSKCS;
    f.YNSE = YNSE;
    f.YINGKJSE = YINGKJSE;
    f.SJYNSE = SJYNSE;
    return f;
}

int TTaxItemWJRYSYJJ::DoCalc(TWageCalcError& err) {
    TForeignBonusFigures f = Figures();
    TDictWageRates rates(svcbase::GetJSGSCodeDict().get());
    int r = CalcForeignBonus(f, rates, DonationCodes(), err);
    // Only results are written back. FYKCBZ is an input here and is not touched.
    ZYKCJZE = f.ZYKCJZE;
    QT = f.QT;
    SQKCXMHJ = f.SQKCXMHJ;
    MSXMHJ = f.MSXMHJ;
    KCJJCXMHJ = f.KCJJCXMHJ;
    SRE = f.SRE;
    SRE_SF = f.SRE_SF;
    YNSSDE = f.YNSSDE;
    SL = f.SL;
    SSKCS = f.SSKCS;
    YNSE = f.YNSE;
    YINGKJSE = f.YINGKJSE;
    SJYNSE = f.SJYNSE;
    return r;
}

int TTaxItemWJRYSYJJ::DoVerify(int baseResult, TWageFinding& out) {
    // The days of the income period, both ends included.
    int32_t days = static_cast<int32_t>(std::floor(ZZRQ) - std::floor(QSRQ)) + 1;
    return VerifyForeignBonus(baseResult, Figures(), JNTS.ToDouble(), days, out);
}

}  // namespace tallyforge
