// The early-retirement allowance row (0111): columns, month key, deduction
// list and the bridge to its computation and rules.
#include "subapp/services/tallyforge/early_retire_item.h"

#include <exception>

#include "contracts/services/nsr_item.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace tallyforge {

// Holds the columns of an early-retirement row and lends them to plain functions for the
// arithmetic and the checks. Figures() copies the columns into a struct; DoCalc runs
// CalcEarlyRetire on that copy and writes the results back, CalcZYKCJZE refreshes just the
// donation, and DoVerify hands a fresh copy to VerifyEarlyRetire. A new input column must be added
// to Figures() as well, or the calculation sees its default.
const svcbase::PropList& TTaxItemTQTXYCXBT::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TTaxItemTQTXYCXBT>(
        TBonusFamilyItem::StaticProps(), [](svcbase::PropBuilder<TTaxItemTQTXYCXBT>& b) {
            b.Money("YJBTE", &TTaxItemTQTXYCXBT::YJBTE)
                .Integer("FTYFS", &TTaxItemTQTXYCXBT::FTYFS)
                .Money("YJYNSSDE", &TTaxItemTQTXYCXBT::YJYNSSDE)
                .Money("QT", &TTaxItemTQTXYCXBT::QT);
        });
    return props;
}

TTaxItemTQTXYCXBT::TTaxItemTQTXYCXBT() { SDXM = "0111"; }

std::string TTaxItemTQTXYCXBT::GetUniqueKey() {
    return GetNSRID() + "_" + SDXM + "_" + BonusMonthFirstDay(SDYF) + "_" + BonusMonthLastDay(SDYF);
}

// SQKCXMHJ and ZYKCJZE are results but go in too: EarlyRetireDonation reads the first for its 30 %
// ceiling and leaves the second unchanged for a donation code that is neither of its two.
TEarlyRetireFigures TTaxItemTQTXYCXBT::Figures() {
    TEarlyRetireFigures f;
    f.SDXM = SDXM;
    f.SDYF = SDYF;
    f.SRE_CJ = SRE_CJ;
    f.FYKCBZ = FYKCBZ;
    f.MSSD = MSSD;
    f.JMSE = JMSE;
    f.YSBSE = YSBSE;
    f.YJSE = YJSE;
    f.SJJZE = SJJZE;
    f.YXLZJZBL = YXLZJZBL;
    f.FTYFS = FTYFS;
    f.QTSYJKBX = QTSYJKBX;
    f.QTTXF = QTTXF;
    f.QTQTFY = QTQTFY;
    f.QTSYYLBX = QTSYYLBX;
    f.ZYKCJZE = ZYKCJZE;
    f.QT = QT;
    f.SQKCXMHJ = SQKCXMHJ;
    f.SRE = SRE;
    return f;
}

// Uses the SQKCXMHJ already in the row. With income 100000, FYKCBZ 5000 over 12 months, SQKCXMHJ
// 4000 and no MSSD, the base is 36000 and the ceiling 10800.
void TTaxItemTQTXYCXBT::CalcZYKCJZE() {
    try {
        TEarlyRetireFigures f = Figures();
        EarlyRetireDonation(f, DonationCodes());
        ZYKCJZE = f.ZYKCJZE;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItemTQTXYCXBT.CalcZYKCJZE]异常：") + e.what());
    }
}

// Amounts are separated by CRLF and selected is a zero-based index: 3500 with a supplement of 1300
// gives "3500.00" and "4800.00", the second selected. Without the dictionary the amounts are 0.00.
int TTaxItemTQTXYCXBT::GetFYKCBZList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemTQTXYCXBT.GetFYKCBZList");
    try {
        auto zhcs = svcbase::GetZHCSCodeDict();
        winsys::Currency r = zhcs ? zhcs->GetYZSFYKCS() : winsys::Currency();
        list = r.ToString(2);
        selected = 0;
        auto nsr = GetNsrItem();
        if (nsr && (nsr->GetSFTDHY() || nsr->GetSFJWRY())) {
            list += "\r\n" + (r + (zhcs ? zhcs->GetYYCYFYFJJCS() : winsys::Currency())).ToString(2);
            selected = 1;
        }
        return 0;
    } catch (const std::exception& e) {
        RecordException("TTaxItemTQTXYCXBT.GetFYKCBZList", e.what());
        return -1;
    }
}

// If the taxpayer or the dictionary is unavailable, the previous FYKCBZ stays.
void TTaxItemTQTXYCXBT::DoNsrItemChanged() {
    auto nsr = GetNsrItem();
    auto zhcs = svcbase::GetZHCSCodeDict();
    if (nsr && zhcs) FYKCBZ = nsr->GetSFJWRY() ? zhcs->GetWZSFYKCS() : zhcs->GetYZSFYKCS();
}

int TTaxItemTQTXYCXBT::DoCalc(TWageCalcError& err) {
    if (SKFDFS != kSkfdfsHS) return 0;
    TEarlyRetireFigures f = Figures();
    TDictWageRates rates(svcbase::GetJSGSCodeDict().get());
    // The results are copied back even when this fails, so a failed row shows YNSE 0 instead of an
    // old tax. For 240000 over 24 months with FYKCBZ 5000 and no other deductions, YJBTE is 10000
    // and YJYNSSDE 5000.
    int r = CalcEarlyRetire(f, rates, DonationCodes(), err);
    QT = f.QT;
    SRE = f.SRE;
    SQKCXMHJ = f.SQKCXMHJ;
    ZYKCJZE = f.ZYKCJZE;
    MSXMHJ = f.MSXMHJ;
    KCJJCXMHJ = f.KCJJCXMHJ;
    YJBTE = f.YJBTE;
    YJYNSSDE = f.YJYNSSDE;
    YNSSDE = f.YNSSDE;
    SL = f.SL;
    SSKCS = f.SSKCS;
    YNSE = f.YNSE;
    YINGKJSE = f.YINGKJSE;
    SJYNSE = f.SJYNSE;
    SRE_SF = f.SRE_SF;
    return r;
}

int TTaxItemTQTXYCXBT::DoVerify(int baseResult, TWageFinding& out) {
    TCompVerifyContext k;
    if (auto cfg = globalvars::GetSysConfig()) {
        k.needSetJmse = cfg->GetNeedSetJMSE();
        k.jmseLimit = cfg->GetCJLSGLJMSE();
    }
    if (auto nsr = GetNsrItem()) k.nsrSFCJLSGL = nsr->GetSFCJLSGL();
    return VerifyEarlyRetire(baseResult, Figures(), VerifyContext(), k, out);
}

}  // namespace tallyforge
