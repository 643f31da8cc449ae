// The shared part of the bonus, compensation, specific-industry and
// early-retirement rows: their other deductions, the family's rules, the
// month's defaults and the values their computations read from settings and
// dictionaries.
#include "subapp/services/tallyforge/bonus_item_base.h"

#include <exception>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/deduction_ceilings.h"
#include "subapp/services/tallyforge/wage_pass.h"

namespace tallyforge {

// Supplies the wage-family rows with one route for calculation and one for verification, leaving
// the item-specific part to the virtual DoCalc and DoVerify. Each burden-mode hook ends in
// RunCalc, which turns errors and exceptions into a recorded item error and -1. Verification runs
// TTaxItem's rules, then the shared wage rules on SharedFigures and VerifyContext, then the item's
// own. Settings and dictionaries are fetched anew for each run, and a service that is not
// available leaves the defaults of the struct being filled.
const svcbase::PropList& TBonusFamilyItem::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TBonusFamilyItem>(
        TTaxItem::StaticProps(), [](svcbase::PropBuilder<TBonusFamilyItem>& b) {
            b.Money("QTSYJKBX", &TBonusFamilyItem::QTSYJKBX)
                .Money("QTTXF", &TBonusFamilyItem::QTTXF)
                .Money("QTQTFY", &TBonusFamilyItem::QTQTFY)
                .Money("QTSYYLBX", &TBonusFamilyItem::QTSYYLBX)
                .Money("KJRYXJJLMSBF", &TBonusFamilyItem::KJRYXJJLMSBF);
        });
    return props;
}

TBonusFamilyItem::TBonusFamilyItem() { checkZeroIncome_ = true; }

// "440300" gives "44". A missing platform manager or an exception gives an empty string, so
// callers need no handling of their own.
std::string BonusProvinceCode() {
    try {
        auto pm = globalvars::GetPlatformManager();
        std::string region = pm ? pm->GetRegionCode() : std::string();
        return region.substr(0, 2);
    } catch (const std::exception&) {
        return {};
    }
}

// "202402" gives "20240201"; anything after the sixth character is dropped.
std::string BonusMonthFirstDay(const std::string& sdyf) { return sdyf.substr(0, 6) + "01"; }

// With 29 days for "202402" the result is "20240229". The padding keeps the day at two digits.
std::string BonusMonthLastDay(const std::string& sdyf) {
    int32_t days = WageDaysOfMonth(sdyf);
    return sdyf.substr(0, 6) + (days < 10 ? "0" : "") + std::to_string(days);
}

int TBonusFamilyItem::RunCalc(const char* hook) {
    try {
        TWageCalcError err;
        if (DoCalc(err) == 0) return 0;
        // A failure without a code is recorded as 1, so that the error on the row does not carry
        // code 0.
        SetItemError(err.code == 0 ? 1 : err.code, err.text);
        return -1;
    } catch (const std::exception& e) {
        // The hook name serves only this record, to show which burden mode was running; the
        // calculation reads the mode from the row.
        RecordException(std::string(ClassName()) + "." + hook, e.what());
        return -1;
    }
}

// Fills only the columns the shared rules need; the rest of TWageFigures keeps its defaults. It is
// virtual so that an item can present its columns differently to those rules.
TWageFigures TBonusFamilyItem::SharedFigures() {
    TWageFigures f;
    f.SDXM = SDXM;
    f.SDYF = SDYF;
    f.SKFDFS = SKFDFS;
    f.SRE_CJ = SRE_CJ;
    f.SRE = SRE;
    f.FYKCBZ = FYKCBZ;
    f.MSSD = MSSD;
    f.QTSYJKBX = QTSYJKBX;
    f.QTTXF = QTTXF;
    f.QTQTFY = QTQTFY;
    f.QTSYYLBX = QTSYYLBX;
    f.KJRYXJJLMSBF = KJRYXJJLMSBF;
    f.QT = QT;
    return f;
}

TWageVerifyContext TBonusFamilyItem::VerifyContext() {
    TWageVerifyContext c;
    if (auto zhcs = svcbase::GetZHCSCodeDict()) {
        c.R = zhcs->GetYZSFYKCS();
        c.N = zhcs->GetWZSFYKCS();
    }
    c.province = BonusProvinceCode();
    if (auto cfg = globalvars::GetSysConfig()) {
        // Both ceilings depend on the income month. A month without one gives an empty optional,
        // which switches that check off below; the zero ceiling stored with it is then only a
        // filler, not a limit of zero.
        const auto fund = HousingFundCeiling(SDYF), annuity = AnnuityCeiling(SDYF);
        c.txfCeiling = cfg->GetZcgzxjTxfSx();
        c.checkZfgjjSx = fund.has_value();
        c.zfgjjCeiling = fund.value_or(winsys::Currency());
        c.cxgjjYxkc = cfg->GetCXGJJYXKC();
        c.checkNjSx = annuity.has_value();
        c.njCeiling = annuity.value_or(winsys::Currency());
        c.cxnjYxkc = cfg->GetCXNJYXKC();
    }
    if (auto agent = globalvars::GetKjywrInfo()) c.njbabz = agent->GetNJBABZ();
    if (auto app = globalvars::GetSubAppInfo()) c.sfnsglrj = app->GetSFNSGLRJ();
    if (auto syylbx = WagePassSYYLBXManager()) {
        c.hasSyylbxCeiling = true;
        // The ceiling is looked up with the row's current SRE, so the row should be calculated
        // before it is verified.
        c.syylbxCeiling = syylbx->GetSyylbxSx("SB0603", true, SRE, {}, {});
    }
    c.nsrXM = GetXM();
    c.nsrZZHM = GetZZHM();
    std::string zzlx = GetZZLX();
    c.nsrZZLXName = zzlx;
    // Falls back to the raw code when the dictionary is missing or has no name for it.
    if (auto dict = svcbase::GetZZLXCodeDict()) c.nsrZZLXName = dict->GetNameByCode(zzlx).value_or(zzlx);
    if (auto nsr = GetNsrItem()) {
        c.hasNsr = true;
        c.nsrSFTDHY = nsr->GetSFTDHY();
        c.nsrSFJWRY = nsr->GetSFJWRY();
    }
    return c;
}

// Without system settings the rule keeps its defaults. With them, the check is on only if the
// month has a ceiling.
THousingFundRule TBonusFamilyItem::HousingFundRule() {
    THousingFundRule rule;
    if (auto cfg = globalvars::GetSysConfig()) {
        const auto fund = HousingFundCeiling(SDYF);
        rule.check = fund.has_value();
        rule.ceiling = fund.value_or(winsys::Currency());
        rule.excessOk = cfg->GetCXGJJYXKC();
    }
    return rule;
}

// If the dictionary cannot be had, the defaults 1 and 0 of TDonationCodes apply.
TDonationCodes TBonusFamilyItem::DonationCodes() {
    TDonationCodes codes;
    if (auto dict = svcbase::GetYXLZJZECodeDict()) {
        codes.full = dict->GetLZBLCode_100();
        codes.ceiling30 = dict->GetLZBLCode_30();
    }
    return codes;
}

int TBonusFamilyItem::VerifyFamily(std::string& field, const std::string& params) {
    int base = TTaxItem::Verify(field, params);
    // A failure in TTaxItem's rules ends the run here, so its finding is not overwritten by a
    // later one.
    if (base < 0) return -1;
    try {
        TWageVerifyContext c = VerifyContext();
        TWageVerifyTexts texts;
        texts.BZ = BZ;
        texts.qtqtfyCaption = qtqtfyCaption_;
        TWageFinding out;
        int r = VerifyWageBase(base, SharedFigures(), texts, c, out);
        // The item's rules run only if the shared ones did not fail. They get the same finding
        // object, so they can replace a finding the shared rules left with result 1.
        if (r >= 0) r = DoVerify(r, out);
        // Depends on the text and not on r, so a finding with result 1 is recorded too. The field
        // keeps its value when the finding names no column.
        if (!out.text.empty()) SetItemError(out.code, out.text);
        if (!out.prop.empty()) field = out.prop;
        return r;
    } catch (const std::exception& e) {
        RecordException(std::string(ClassName()) + ".Verify", e.what());
        return -1;
    }
}

int TBonusFamilyItem::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace(std::string(ClassName()) + ".Verify");
    return VerifyFamily(field, params);
}

int TBonusFamilyItem::GetSLList(std::string& list, int& selected) {
    try {
        auto dict = svcbase::GetJSGSCodeDict();
        // Without a dictionary an empty text is formatted and the call still returns 0.
        list = FormatWageRateList(dict ? dict->GetSLListText(SDXM, SDYF) : std::string());
        selected = 0;
        return 0;
    } catch (const std::exception& e) {
        RecordException(std::string(ClassName()) + ".GetSLList", e.what());
        return -1;
    }
}

void TBonusFamilyItem::ClearData(bool clearTag) {
    // The base clears first, so that the defaults set below are what remains on the row.
    TTaxItem::ClearData(clearTag);
    // The row holds the rate as a percentage: 0.03 becomes 3.
    if (auto dict = svcbase::GetJSGSCodeDict()) SL = dict->GetDefaultSL(SDXM, SDYF).Mul(Currency::FromInt(100));
    if (auto zhcs = svcbase::GetZHCSCodeDict()) {
        FYKCBZ = zhcs->GetYZSFYKCS();
        auto agent = globalvars::GetKjywrInfo();
        // An addition on top of the standard, not a replacement: 5000 with an addition of 1300
        // gives 6300. It depends on the agent's flag, not on the taxpayer's.
        if (agent && agent->GetSFTDHY()) FYKCBZ += zhcs->GetYYCYFYFJJCS();
    }
}

}  // namespace tallyforge
