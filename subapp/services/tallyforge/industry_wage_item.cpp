// The specific-industry wage row (0106): columns, defaults, the settlement
// months' ceilings and the bridge to its computation and rules.
#include "subapp/services/tallyforge/industry_wage_item.h"

#include <cstdio>
#include <exception>
#include <tuple>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/deduction_ceilings.h"
#include "subapp/services/tallyforge/wage_pass.h"

namespace tallyforge {

// Stores a yearly settlement row and connects it to CalcIndustryWage and VerifyIndustryWage
// through the copy made by Figures(). The taxpayer determines the monthly deduction YPJFYKCBZ, and
// QSYFQ to QSYFZ determine the month count, from which DoCalc derives the yearly FYKCBZ. DoVerify
// adds ceilings for the settled year, which it takes from QSRQ and not from the income month.
const svcbase::PropList& TTaxItemTDHY::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TTaxItemTDHY>(
        TInsuranceFamilyItem::StaticProps(), [](svcbase::PropBuilder<TTaxItemTDHY>& b) {
            b.Money("YYNSSDE", &TTaxItemTDHY::YYNSSDE)
                .Integer("QSYFQ", &TTaxItemTDHY::QSYFQ)
                .Integer("QSYFZ", &TTaxItemTDHY::QSYFZ)
                .Integer("FTYFS", &TTaxItemTDHY::FTYFS)
                .Money("YPJYNSE", &TTaxItemTDHY::YPJYNSE)
                .Money("YPJFYKCBZ", &TTaxItemTDHY::YPJFYKCBZ)
                .Money("QTNJ", &TTaxItemTDHY::QTNJ);
        });
    return props;
}

TTaxItemTDHY::TTaxItemTDHY() {
    SDXM = "0106";
    FYKCBZ = winsys::Currency();
}

// The six amounts in keep are saved before the base class clears the row and restored last, so
// they survive the clearing. The settlement months go back to the full year, 1 to 12.
void TTaxItemTDHY::ClearData(bool clearTag) {
    auto keep = std::make_tuple(QTSYJKBX, QTTXF, QTQTFY, QTNJ, YPJYNSE, YPJFYKCBZ);
    TInsuranceFamilyItem::ClearData(clearTag);
    QSYFQ = 1;
    QSYFZ = 12;
    FTYFS = 12;
    MSSD = MSXMHJ = QT = SQKCXMHJ = SYBX = YLBX = YLOBX = YYNSSDE = ZFGJJ = ZYKCZFGJJ = winsys::Currency();
    std::tie(QTSYJKBX, QTTXF, QTQTFY, QTNJ, YPJYNSE, YPJFYKCBZ) = keep;
}

// Sets the monthly amount; the yearly FYKCBZ follows at the next calculation.
void TTaxItemTDHY::DoNsrItemChanged() {
    auto nsr = GetNsrItem();
    auto zhcs = svcbase::GetZHCSCodeDict();
    if (nsr && zhcs) YPJFYKCBZ = nsr->GetSFJWRY() ? zhcs->GetWZSFYKCS() : zhcs->GetYZSFYKCS();
}

// Multiplies by the stored FTYFS, which DoCalc brings into line with QSYFQ and QSYFZ: 5000 over 12
// months gives 60000.
double TTaxItemTDHY::GetFykcbzYear() {
    svcbase::MethodTrace trace("TTaxItemTDHY.GetFykcbzYear");
    return YPJFYKCBZ.Mul(FTYFS).ToDouble();
}

double TTaxItemTDHY::GetZfgjjSxYear(const std::string& year, int m1, int m2) {
    svcbase::MethodTrace trace("TTaxItemTDHY.GetZfgjjSxYear");
    winsys::Currency sum;
    try {
        for (int m = m1; m <= m2; ++m) {
            char month[8];
            std::snprintf(month, sizeof month, "%02d", m);
            auto ceiling = HousingFundCeiling(year + month);
            // One unknown month voids the whole sum, since a total that is short by a month would
            // be too low a ceiling. Twelve known months of 3000 give 36000.
            if (!ceiling) return 0;
            sum += *ceiling;
        }
    } catch (const std::exception& e) {
        RecordException("TTaxItemTDHY.GetZfgjjSxYear", e.what());
    }
    return sum.ToDouble();
}

TIndustryWageFigures TTaxItemTDHY::Figures() {
    TIndustryWageFigures f;
    f.SDXM = SDXM;
    f.SDYF = SDYF;
    f.SRE_CJ = SRE_CJ;
    f.MSSD = MSSD;
    f.JMSE = JMSE;
    f.YSBSE = YSBSE;
    f.YJSE = YJSE;
    f.SJJZE = SJJZE;
    f.ZYKCJZE = ZYKCJZE;
    f.QSYFQ = QSYFQ;
    f.QSYFZ = QSYFZ;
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
    f.YPJFYKCBZ = YPJFYKCBZ;
    f.QT = QT;
    f.SQKCXMHJ = SQKCXMHJ;
    f.MSXMHJ = MSXMHJ;
    f.FYKCBZ = FYKCBZ;
    f.SRE = SRE;
    f.YNSE = YNSE;
    return f;
}

// FTYFS is recomputed from QSYFQ and QSYFZ, so a value set directly is replaced here. After a
// failed formula the copy-back still runs and leaves YPJYNSE and YNSE at 0.
int TTaxItemTDHY::DoCalc(TWageCalcError& err) {
    if (SKFDFS != kSkfdfsHS) return 0;
    TIndustryWageFigures f = Figures();
    TDictWageRates rates(svcbase::GetJSGSCodeDict().get());
    int r = CalcIndustryWage(f, rates, err);
    SRE = f.SRE;
    QT = f.QT;
    FTYFS = f.FTYFS;
    SQKCXMHJ = f.SQKCXMHJ;
    MSXMHJ = f.MSXMHJ;
    FYKCBZ = f.FYKCBZ;
    ZYKCJZE_SX = f.ZYKCJZE_SX;
    YNSSDE = f.YNSSDE;
    KCJJCXMHJ = f.KCJJCXMHJ;
    YYNSSDE = f.YYNSSDE;
    SL = f.SL;
    SSKCS = f.SSKCS;
    YPJYNSE = f.YPJYNSE;
    YNSE = f.YNSE;
    SJYNSE = f.SJYNSE;
    return r;
}

// Blanks the three amounts in the returned copy; the columns keep their values, and Figures()
// still passes them to VerifyIndustryWage.
TWageFigures TTaxItemTDHY::SharedFigures() {
    TWageFigures f = TInsuranceFamilyItem::SharedFigures();
    f.QTSYJKBX = f.QTTXF = f.QTQTFY = winsys::Currency();
    return f;
}

int TTaxItemTDHY::DoVerify(int baseResult, TWageFinding& out) {
    TWageVerifyContext c = VerifyContext();
    int qsYear = 0, month = 0, day = 0, h = 0, mi = 0, s = 0;
    svcbase::DecodeDateTime(QSRQ, qsYear, month, day, h, mi, s);
    // The settlement months' ceilings, when every one of them is known.
    const double fundYear = GetZfgjjSxYear(std::to_string(qsYear), QSYFQ, QSYFZ);
    // A sum of 0 switches the fund check off, so an unchecked or unknown ceiling is not mistaken
    // for a ceiling of zero.
    c.checkZfgjjSx = fundYear > 0;
    c.zfgjjCeiling = winsys::Currency::FromDouble(fundYear);
    // Reset first, so that without a manager no ceiling set by VerifyContext() remains in force.
    c.hasSyylbxCeiling = false;
    if (auto syylbx = WagePassSYYLBXManager()) {
        c.hasSyylbxCeiling = true;
        // Looked up with the computed SRE, so the row should be calculated before it is verified.
        c.syylbxCeiling = syylbx->GetSyylbxSx("SB0611", true, SRE, {}, {});
    }
    return VerifyIndustryWage(baseResult, Figures(), BZ, c, out);
}

}  // namespace tallyforge
