// TTaxItemGZXJ: what the wage family's items share, and the translation of
// an item to the figures of the plain computations and back.
#include "subapp/services/tallyforge/wage_item.h"

#include <stdexcept>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/deduction_managers.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/deduction_ceilings.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/wage_pass.h"

namespace tallyforge {

namespace {

// Called back by the plain computation when it needs the donation deduction. CalcZYKCJZE takes no
// arguments and works on the item, so the current figures must be stored there first. FromFigures
// does not copy FYKCBZ, so this is how a value changed during the computation gets into the item.
void WageItemDonation(void* data, TWageFigures& f) {
    // The cast matches FillCalcContext, which stores this as a TTaxItemGZXJ pointer. Storing a
    // pointer of a derived type there would make the cast invalid.
    auto* item = static_cast<TTaxItemGZXJ*>(data);
    item->SRE_CJ = f.SRE_CJ;
    item->SQKCXMHJ = f.SQKCXMHJ;
    item->MSSD = f.MSSD;
    item->FYKCBZ = f.FYKCBZ;
    item->CalcZYKCJZE();
    f.ZYKCJZE = item->ZYKCJZE;
}

}  // namespace

const svcbase::PropList& TTaxItemGZXJ::StaticProps() {
    // Extends the common item's list and is built once, on the first call.
    static const svcbase::PropList props = svcbase::DeriveProps<TTaxItemGZXJ>(
        TTaxItem::StaticProps(), [](svcbase::PropBuilder<TTaxItemGZXJ>& b) {
            b.Money("QTSYJKBX", &TTaxItemGZXJ::QTSYJKBX)
                .Money("QTTXF", &TTaxItemGZXJ::QTTXF)
                .Money("QTQTFY", &TTaxItemGZXJ::QTQTFY)
                .Money("QTSYYLBX", &TTaxItemGZXJ::QTSYYLBX)
                .Money("KJRYXJJLMSBF", &TTaxItemGZXJ::KJRYXJJLMSBF);
        });
    return props;
}

TTaxItemGZXJ::TTaxItemGZXJ() = default;

void TTaxItemGZXJ::ToFigures(TWageFigures& f) {
    f.SDXM = SDXM;
    f.SDYF = SDYF;
    f.SKFDFS = SKFDFS;
    f.SRE_CJ = SRE_CJ;
    f.FYKCBZ = FYKCBZ;
    f.MSSD = MSSD;
    f.JMSE = JMSE;
    f.YSBSE = YSBSE;
    f.YJSE = YJSE;
    // The figures hold this value as Currency, so it is converted from floating point; FromFigures
    // does not write it back.
    f.GZFDBL = winsys::Currency::FromDouble(GZFDBL);
    f.GZFDSE = GZFDSE;
    f.QTSYJKBX = QTSYJKBX;
    f.QTTXF = QTTXF;
    f.QTQTFY = QTQTFY;
    f.QTSYYLBX = QTSYYLBX;
    f.KJRYXJJLMSBF = KJRYXJJLMSBF;
    f.ZYKCJZE = ZYKCJZE;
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
}

// Copies results only. Inputs such as JMSE, YSBSE, YJSE and GZFDSE keep the row's own values,
// while SRE_CJ and MSSD travel both ways. A new result must be added here, or it is lost when the
// figures go out of scope.
void TTaxItemGZXJ::FromFigures(const TWageFigures& f) {
    SRE_CJ = f.SRE_CJ;
    MSSD = f.MSSD;
    ZYKCJZE = f.ZYKCJZE;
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

void TTaxItemGZXJ::FillCalcContext(TWageCalcContext& ctx, IWageRateLookup& rates) {
    // Only the address is stored, so the caller must keep the lookup alive as long as the context
    // is used.
    ctx.rates = &rates;
    auto fillMonth = [this](TWageCalcContext& c) {
        auto fund = HousingFundCeiling(SDYF);
        // Without a ceiling the amount becomes zero and the check is switched off. The flag must
        // be tested first, or the zero would read as a limit of nothing.
        c.checkZfgjjSx = fund.has_value();
        c.cxgjjYxkc = globalvars::GetSysConfig()->GetCXGJJYXKC();
        c.zfgjjCeiling = fund.value_or(winsys::Currency());
    };
    TWageCalcContext own;
    const TWageCalcContext* m = &own;
    // During a pass the month's values come from the pass, which is given fillMonth to obtain
    // them; otherwise they are looked up for this row alone.
    if (TWagePass* pass = TWagePass::Current()) m = &pass->MonthCalcContext(SDYF, fillMonth);
    else fillMonth(own);
    // The fields are copied one by one because the target already holds this row's rates pointer,
    // which assigning the whole context would overwrite.
    ctx.checkZfgjjSx = m->checkZfgjjSx;
    ctx.cxgjjYxkc = m->cxgjjYxkc;
    ctx.zfgjjCeiling = m->zfgjjCeiling;
    ctx.donation = &WageItemDonation;
    // The context now points to this item, so it must not be used after the item is gone or passed
    // on to another row.
    ctx.donationData = this;
}

// What the context takes from the month, the settings, the agent and the
// pension-insurance manager, the same for every row of the month.
void TTaxItemGZXJ::FillMonthContext(TWageVerifyContext& c) {
    auto zhcs = svcbase::GetZHCSCodeDict();
    c.R = zhcs->GetYZSFYKCSBySDYF(SDYF);
    c.N = zhcs->GetWZSFYKCSBySDYF(SDYF);
    // The first two characters of the region code: 440300 gives 44. A shorter code is taken as it
    // is.
    c.province = globalvars::GetPlatformManager()->GetRegionCode().substr(0, 2);
    auto cfg = globalvars::GetSysConfig();
    c.txfCeiling = cfg->GetZcgzxjTxfSx();
    try {
        if (auto m = WagePassSYYLBXManager()) {
            c.syylbxCeiling = m->GetSyylbxSx("SB0603", true, winsys::Currency(), winsys::Currency(), winsys::Currency());
            // Set after the call has returned, so an exception leaves the flag unset and the
            // ceiling is not taken as known.
            c.hasSyylbxCeiling = true;
        }
    } catch (const std::exception& e) {
        // Without the pension-insurance manager its warning cannot be given.
        svcbase::LogMessage(std::string("[TTaxItemGZXJ.Verify]") + e.what());
    }
    if (auto kjywr = globalvars::GetKjywrInfo()) c.njbabz = kjywr->GetNJBABZ();
    // Each ceiling is optional. Where one is missing, its check flag is false and the amount below
    // is a zero placeholder.
    const auto fund = HousingFundCeiling(SDYF), annuity = AnnuityCeiling(SDYF);
    c.checkZfgjjSx = fund.has_value();
    c.cxgjjYxkc = cfg->GetCXGJJYXKC();
    c.checkNjSx = annuity.has_value();
    c.cxnjYxkc = cfg->GetCXNJYXKC();
    c.sfnsglrj = globalvars::GetSubAppInfo()->GetSFNSGLRJ();
    c.zfgjjCeiling = fund.value_or(winsys::Currency());
    c.njCeiling = annuity.value_or(winsys::Currency());
}

void TTaxItemGZXJ::FillVerifyContext(TWageVerifyContext& c) {
    // Within a pass the whole context is replaced, so this has to come before the person's fields.
    // It assigns a copy, so those fields do not leak into the month's shared context.
    if (TWagePass* pass = TWagePass::Current())
        c = pass->MonthContext(SDYF, [this](TWageVerifyContext& m) { FillMonthContext(m); });
    else
        FillMonthContext(c);
    if (auto nsr = GetNsrItem()) {
        c.hasNsr = true;
        c.nsrSFTDHY = nsr->GetSFTDHY();
        c.nsrSFJWRY = nsr->GetSFJWRY();
        c.nsrXM = nsr->GetXM();
        c.nsrZZHM = nsr->GetZZHM();
        // Starts as the bare code of the document type. The dictionary's name replaces it if
        // found; a missing entry or a failing dictionary leaves the code in the message.
        c.nsrZZLXName = nsr->GetZZLX();
        try {
            if (auto d = svcbase::GetZZLXCodeDict()) c.nsrZZLXName = d->GetNameByCode(nsr->GetZZLX()).value_or(c.nsrZZLXName);
        } catch (const std::exception&) {
        }
    } else {
        // Without a taxpayer record the texts come from the row itself, and hasNsr is not set.
        c.nsrXM = XM;
        c.nsrZZHM = ZZHM;
        c.nsrZZLXName = ZZLX;
    }
}

int TTaxItemGZXJ::RecordFinding(int result, const TWageFinding& finding, std::string& field) {
    // The finding and the result are independent: a finding can be recorded while the result is
    // passed on unchanged. Code 0 records nothing, and an empty property name leaves the caller's
    // field as it was.
    if (finding.code != 0) SetItemError(finding.code, finding.text);
    if (!finding.prop.empty()) field = finding.prop;
    return result;
}

int TTaxItemGZXJ::CheckJCFYBZ(std::string& field) {
    try {
        TWageFigures f;
        ToFigures(f);
        TWageVerifyContext c;
        FillVerifyContext(c);
        TWageFinding finding;
        int r = CheckWageJCFYBZ(f, c, finding);
        return RecordFinding(r, finding, field);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItemGZXJ.CheckJCFYBZ]") + e.what());
        return -1;
    }
}

int TTaxItemGZXJ::Verify(std::string& field, const std::string& params) {
    try {
        int base = TTaxItem::Verify(field, params);
        // Only -1 stops here. Other base results go into VerifyWageBase, which decides the final
        // one. The figures are not copied back, so the check does not alter the row through them.
        if (base == -1) return -1;
        TWageFigures f;
        ToFigures(f);
        TWageVerifyContext c;
        FillVerifyContext(c);
        TWageVerifyTexts t;
        t.BZ = BZ;
        t.qtqtfyCaption = QtqtfyCaption;
        TWageFinding finding;
        int r = VerifyWageBase(base, f, t, c, finding);
        return RecordFinding(r, finding, field);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItemGZXJ.Verify]异常:") + e.what());
        return -1;
    }
}

int TTaxItemGZXJ::GetSLList(std::string& list, int& selected) {
    try {
        list = svcbase::GetJSGSCodeDict()->GetSLListText(SDXM, SDYF);
        FormatRateList(list);
        // The first entry is preselected, whatever rate the row holds now.
        selected = 0;
        return 0;
    } catch (const std::exception& e) {
        RecordException("TTaxItemGZXJ.GetSLList", e.what());
        return -1;
    }
}

void TTaxItemGZXJ::ClearData(bool clearTag) {
    // Saved before the base clears the row, and restored before the default rate is looked up by
    // this code.
    const std::string code = SDXM;
    TTaxItem::ClearData(clearTag);
    SDXM = code;  // the item's own code stays: the month's defaults follow from it
    // The dictionary gives a fraction and the row holds a percentage: 0.03 becomes 3.
    SL = svcbase::GetJSGSCodeDict()->GetDefaultSL(SDXM, SDYF).Mul(winsys::Currency::FromInt(100));
    auto zhcs = svcbase::GetZHCSCodeDict();
    FYKCBZ = zhcs->GetYZSFYKCSBySDYF(SDYF);
    // The supplement is added on top of the standard set just before, so the order matters.
    // Without an agent record, or without the SFTDHY mark, the plain standard stays.
    if (auto kjywr = globalvars::GetKjywrInfo(); kjywr && kjywr->GetSFTDHY())
        FYKCBZ += zhcs->GetYYCYFYFJJCSBySDYF(SDYF);
}

}  // namespace tallyforge
