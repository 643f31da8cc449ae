// The non-wage items against the shipped formula file at 201812: a case
// table per code at its rate edges, both burden modes of labour and
// author's remuneration, the limited rate of royalties, the dividend base,
// the lease rates, a formula lookup that fails, the housing fund and its
// ceiling; and the restricted-share row's income, subtotal, rounding, range
// and checks.
#include <gtest/gtest.h>

#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tests/nonwage_fixture.h"

namespace nonwagetest {
namespace {

using tallyforge::TTaxItemCCZL;
using tallyforge::TTaxItemCCZR;
using tallyforge::TTaxItemFWCZ;
using tallyforge::TTaxItemGCSD;
using tallyforge::TTaxItemLGH;
using tallyforge::TTaxItemLWBC;
using tallyforge::TTaxItemORSD;
using tallyforge::TTaxItemPMSD;
using tallyforge::TTaxItemQTZL;
using tallyforge::TTaxItemSYYLJ;
using tallyforge::TTaxItemTXQSYF;
using tallyforge::TTaxItemXSG;

using NonWageItemTest = NonWageTest;

// The switch that lets a housing fund above the ceiling be deducted in full.
void SetExcessFundDeductible(bool on) {
    // The setting is stored as the text TRUE or FALSE and stays until it is written again, so
    // tests that turn it on turn it off at their end.
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "CXGJJYXKC", on ? "TRUE" : "FALSE");
}

TEST_F(NonWageItemTest, LabourRemunerationAtItsBracketEdges) {
    struct Case {
        const char *income, *fykcbz, *ynssde, *sl, *ynse;
    };
    // Up to 4,000 the expense deduction is 800, above it 20 % of the income. For 25,000.05 that is
    // 5,000.01, leaving 20,000.04; 30 % less the quick deduction of 2,000 is 4,000.012, so
    // 4,000.01. For 100,000 it is 80,000 at 40 % less 7,000, which is 25,000.
    const Case cases[] = {
        {"3000", "800", "2200", "20", "440"},
        {"4000", "800", "3200", "20", "640"},
        {"4000.01", "800.002", "3200.008", "20", "640"},
        {"10000", "2000", "8000", "20", "1600"},
        {"25000", "5000", "20000", "20", "4000"},        // 20,000 is still the 20 % band
        {"25000.05", "5000.01", "20000.04", "30", "4000.01"},
        {"30000", "6000", "24000", "30", "5200"},
        {"62500", "12500", "50000", "30", "13000"},      // 50,000 is still the 30 % band
        {"100000", "20000", "80000", "40", "25000"},
    };
    for (const auto& c : cases) {
        auto item = Row<TTaxItemLWBC>("0401", c.income);
        ASSERT_EQ(item->CalcTax(""), 0) << c.income << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->FYKCBZ, NwMoney(c.fykcbz)) << c.income;
        EXPECT_EQ(item->YNSSDE, NwMoney(c.ynssde)) << c.income;
        EXPECT_EQ(item->SL, NwMoney(c.sl)) << c.income;
        EXPECT_EQ(item->YNSE, NwMoney(c.ynse)) << c.income;
        // Nothing has been reduced or paid before on these rows, so the tax actually due equals
        // the computed tax.
        EXPECT_EQ(item->SJYNSE, NwMoney(c.ynse)) << c.income;
    }
}

TEST_F(NonWageItemTest, LabourRemunerationPaidNetGrossesUpByBand) {
    struct Case {
        const char *net, *ynssde, *ynse, *sre;
    };
    // A net of 3,360 is (3,360 − 800) / 0.8 = 3,200 taxable. From there to 21,000 it is net × 0.8
    // / 0.84, so 21,000 gives 20,000. Up to 49,500 it is (net − 2,000) × 0.8 / 0.76, so 49,500
    // gives 50,000.
    const Case cases[] = {
        {"800", "0", "0", "800"},
        {"3360", "3200", "640", "4000"},
        {"21000", "20000", "4000", "25000"},
        {"49500", "50000", "13000", "62500"},
    };
    for (const auto& c : cases) {
        auto item = Row<TTaxItemLWBC>("0401", c.net, tallyforge::kFDFS_GZQEFD);
        ASSERT_EQ(item->CalcTax(""), 0) << c.net << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->YNSSDE, NwMoney(c.ynssde)) << c.net;
        EXPECT_EQ(item->YNSE, NwMoney(c.ynse)) << c.net;
        EXPECT_EQ(item->SRE, NwMoney(c.sre)) << c.net;
        // Closes the circle: the grossed-up income less its tax must be the amount paid out, as in
        // 62,500 − 13,000 = 49,500.
        EXPECT_EQ(item->SRE - item->YNSE, NwMoney(c.net)) << c.net;
    }
}

// The paid housing fund counts in full among the deductions; the deductible
// part is shown beside it (the ceiling, unless the excess may be deducted).
TEST_F(NonWageItemTest, LabourRemunerationDeductsThePaidHousingFundAndShowsTheDeductiblePart) {
    auto cfg = globalvars::GetSysConfig();
    SetAverageWage("6000");
    struct Case {
        bool check, excess;
        const char *zfgjj, *zykczfgjj;
    };
    // An average wage of 6,000 gives a ceiling of 2,160, so 3,160 lies 1,000 above it. The
    // deductible part is cut to 2,160 only with the check on and the excess not deductible; a fund
    // at or below the ceiling passes unchanged.
    const Case cases[] = {
        {false, false, "3160", "3160"}, {true, false, "3160", "2160"}, {true, true, "3160", "3160"},
        {true, false, "2160", "2160"},  {true, false, "1000", "1000"},
    };
    for (const auto& c : cases) {
        cfg->SetCheckZFGJJSX(c.check);
        SetExcessFundDeductible(c.excess);
        // Both burden modes run through the same cases, because how the tax is borne must not
        // change the deductible part or the sum of the deductions.
        for (int mode : {0, int(tallyforge::kFDFS_GZQEFD)}) {
            auto item = Row<TTaxItemLWBC>("0401", "50000", mode);
            item->ZFGJJ = NwMoney(c.zfgjj);
            item->YLBX = NwMoney("100");
            ASSERT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
            const std::string what = std::string(c.zfgjj) + (c.check ? " check" : "") + (c.excess ? " excess" : "") +
                                     " mode " + std::to_string(mode);
            EXPECT_EQ(item->ZYKCZFGJJ, NwMoney(c.zykczfgjj)) << what;
            // The sum takes the fund as paid, not the deductible part: with 3,160 paid and 2,160
            // deductible it is still 3,160 + 100 = 3,260.
            EXPECT_EQ(item->SQKCXMHJ, NwMoney(c.zfgjj) + NwMoney("100")) << what;
            // The 20 % can be read straight off the income only when the income includes the tax:
            // 50,000 − 100 − 3,160 = 46,740, and 20 % of that is 9,348.
            if (mode == 0)
                EXPECT_EQ(item->FYKCBZ, (NwMoney("49900") - NwMoney(c.zfgjj)).Mul(NwMoney("0.2"))) << what;
        }
    }
    // The loop changed settings that are reached through global getters, so both are switched off
    // again once the cases are done.
    cfg->SetCheckZFGJJSX(false);
    SetExcessFundDeductible(false);
}

// In the tax-management software verification lowers a housing fund above
// the ceiling to the ceiling, says so and computes the row again; outside
// it the excess is refused and the row stays as it is.
TEST_F(NonWageItemTest, VerifyingInTaxManagementModeLowersTheHousingFundToTheCeiling) {
    auto cfg = globalvars::GetSysConfig();
    cfg->SetCheckZFGJJSX(true);
    SetAverageWage("6000");
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "97");   // the tax-management edition
    ASSERT_TRUE(globalvars::GetSubAppInfo()->GetSFNSGLRJ());
    // The ceiling is rounded to the cent because the row's fund and the warning text are compared
    // with it in that form.
    const winsys::Currency ceiling = svcbase::GetZHCSCodeDict()->GetZYKCGJJBySDYF("201812").RoundTo(2, winsys::Rounding::HalfUp);
    ASSERT_EQ(ceiling, NwMoney("2160"));
    // A reference row that had the ceiling as its fund from the start. The lowered row must end up
    // with the same deduction and tax.
    auto atCeiling = Row<TTaxItemLWBC>("0401", "50000");
    atCeiling->ZFGJJ = ceiling;
    ASSERT_EQ(atCeiling->CalcTax(""), 0);

    auto item = Row<TTaxItemLWBC>("0401", "50000");
    item->ZFGJJ = ceiling + NwMoney("1000");
    ASSERT_EQ(item->CalcTax(""), 0);
    // Makes the later comparison mean something: with 3,160 deducted the tax is 9,241.60, with
    // 2,160 it is 9,481.60. If the two were already equal here, the test could not show that
    // Verify computes the row again.
    ASSERT_NE(item->YNSE, atCeiling->YNSE);   // the full fund was deducted
    std::string field;
    // Verify answers 1 for a warning, -1 for a refusal and 0 when there is nothing to report. In
    // this mode it also changes the row, so amounts read before the call are out of date after it.
    EXPECT_EQ(item->Verify(field, ""), 1) << item->GetLastError()->GetErrorMsg();
    EXPECT_EQ(field, "ZFGJJ");
    EXPECT_EQ(item->GetLastError()->GetErrorCode(), 1);
    EXPECT_EQ(item->GetLastError()->GetErrorMsg(), "您填写的公积金已超过本地可扣除上限2160.00元，系统将按照上限值为您扣除，请注意。");
    EXPECT_EQ(item->ZFGJJ, ceiling);
    EXPECT_EQ(item->SQKCXMHJ, ceiling);
    EXPECT_EQ(item->FYKCBZ, atCeiling->FYKCBZ);
    EXPECT_EQ(item->YNSE, atCeiling->YNSE);
    EXPECT_EQ(item->SJYNSE, atCeiling->SJYNSE);
    // The fund now equals the ceiling, which is allowed, so a second verification neither warns
    // nor lowers anything.
    EXPECT_EQ(item->Verify(field, ""), 0) << item->GetLastError()->GetErrorMsg();

    // A computation that fails after the fund was lowered is reported.
    auto broken = Row<TTaxItemLWBC>("0401", "50000");
    broken->ZFGJJ = ceiling + NwMoney("1000");
    ASSERT_EQ(broken->CalcTax(""), 0);
    // The code is changed only after the first computation has succeeded, so that the computation
    // inside Verify is the one that fails.
    broken->SetSDXM("0499");   // a code the formula file does not know
    EXPECT_EQ(broken->Verify(field, ""), -1);
    EXPECT_EQ(broken->GetLastError()->GetErrorMsg(), "算税错误，请重试。");
    EXPECT_EQ(field, "ZFGJJ");

    // With the run mode emptied the same excess takes the other path: Verify refuses it and must
    // leave both the fund and the computed tax untouched.
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "");
    auto refused = Row<TTaxItemLWBC>("0401", "50000");
    refused->ZFGJJ = ceiling + NwMoney("1000");
    ASSERT_EQ(refused->CalcTax(""), 0);
    const winsys::Currency ynse = refused->YNSE;
    EXPECT_EQ(refused->Verify(field, ""), -1);
    EXPECT_EQ(field, "ZFGJJ");
    EXPECT_EQ(refused->ZFGJJ, ceiling + NwMoney("1000"));
    EXPECT_EQ(refused->YNSE, ynse);
    // With the excess deductible it is only a warning, and the row stays.
    SetExcessFundDeductible(true);
    // The message is the shorter one, without the announcement that the ceiling will be applied,
    // because the fund stays at 3,160.
    EXPECT_EQ(refused->Verify(field, ""), 1);
    EXPECT_EQ(refused->GetLastError()->GetErrorMsg(), "您填写的公积金已超过本地可扣除上限2160.00元，请注意。");
    EXPECT_EQ(refused->ZFGJJ, ceiling + NwMoney("1000"));
    SetExcessFundDeductible(false);
    cfg->SetCheckZFGJJSX(false);
}

TEST_F(NonWageItemTest, AuthorsRemunerationReducesTheTaxByThirtyPercent) {
    struct Case {
        const char *income, *ljsre, *fykcbz, *ynse, *jmse, *sjynse;
    };
    // Earlier income for the same work joins the base: 4,000 + 1,000 = 5,000, less 20 % is 4,000,
    // taxed at 800. The reduction is 30 % of that, 240, which leaves 560. An income of 800 is used
    // up by the deduction.
    const Case cases[] = {
        {"4000", "0", "800", "640", "192", "448"},
        {"4000", "1000", "1000", "800", "240", "560"},
        {"800", "0", "800", "0", "0", "0"},
    };
    for (const auto& c : cases) {
        auto item = Row<TTaxItemGCSD>("0501", c.income);
        item->LJSRE = NwMoney(c.ljsre);
        ASSERT_EQ(item->CalcTax(""), 0) << c.income << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->FYKCBZ, NwMoney(c.fykcbz)) << c.income;
        EXPECT_EQ(item->YNSE, NwMoney(c.ynse)) << c.income;
        EXPECT_EQ(item->JMSE, NwMoney(c.jmse)) << c.income;
        EXPECT_EQ(item->SJYNSE, NwMoney(c.sjynse)) << c.income;
    }
}

// Author's remuneration paid net: the net amount, the income already
// received for the same work, and what the gross-up gives.
struct AuthorNetCase {
    const char *net, *ljsre, *ynssde, *ynse, *jmse, *fykcbz, *sre;
};
// A total up to 3,552 grosses up as (total − 800) / 0.86, above it as total × 0.8 / 0.888. For
// 10,000 that is 9,009.01 taxable, 1,801.80 tax and 540.54 reduction, so the income is 10,000 +
// 1,801.80 − 540.54 = 11,261.26. Earlier income counts towards the total: 2,860 + 500 falls in the
// first band, 3,000 + 1,000 in the second.
const AuthorNetCase kAuthorNetCases[] = {
    {"3000", "0", "2558.14", "511.63", "153.49", "800", "3358.14"},
    {"3360", "0", "2976.74", "595.35", "178.61", "800", "3776.74"},
    {"3552", "0", "3200", "640", "192", "800", "4000"},          // the gross reaches 4,000.00 here
    {"8880", "0", "8000", "1600", "480", "2000", "10000"},
    {"10000", "0", "9009.01", "1801.8", "540.54", "2252.252", "11261.26"},
    {"50000", "0", "45045.05", "9009.01", "2702.7", "11261.262", "56306.31"},
    {"800", "0", "0", "0", "0", "800", "800"},
    {"2860", "500", "2976.74", "595.35", "178.61", "800", "3276.74"},
    {"3000", "1000", "3603.6", "720.72", "216.22", "900.9", "3504.5"},
};

TEST_F(NonWageItemTest, AuthorsRemunerationPaidNetGrossesUpAtTheReducedRate) {
    for (const auto& c : kAuthorNetCases) {
        auto item = Row<TTaxItemGCSD>("0501", c.net, tallyforge::kFDFS_GZQEFD);
        item->LJSRE = NwMoney(c.ljsre);
        ASSERT_EQ(item->CalcTax(""), 0) << c.net << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->YNSSDE, NwMoney(c.ynssde)) << c.net;
        EXPECT_EQ(item->YNSE, NwMoney(c.ynse)) << c.net;
        EXPECT_EQ(item->JMSE, NwMoney(c.jmse)) << c.net;
        EXPECT_EQ(item->FYKCBZ, NwMoney(c.fykcbz)) << c.net;
        EXPECT_EQ(item->SRE, NwMoney(c.sre)) << c.net;
        // The payee keeps exactly the net amount.
        EXPECT_EQ(item->SRE - (item->YNSE - item->JMSE), NwMoney(c.net)) << c.net;
    }
}

// A net payment grossed up and then computed as a tax-inclusive income
// gives the same tax back and leaves the payee exactly the net amount (the
// taxable income may differ by the cent the gross-up rounded). A net of
// 3,360.00 grosses up to 3,776.74: grossing it up as if the whole 20 % were
// borne (to 4,000.00) would leave the payee 3,552.00 once the 30 % reduction
// is applied.
TEST_F(NonWageItemTest, AuthorsRemunerationPaidNetComputesBackToTheNetAmount) {
    for (const auto& c : kAuthorNetCases) {
        auto net = Row<TTaxItemGCSD>("0501", c.net, tallyforge::kFDFS_GZQEFD);
        net->LJSRE = NwMoney(c.ljsre);
        ASSERT_EQ(net->CalcTax(""), 0) << c.net << net->GetLastError()->GetErrorMsg();
        // The second row takes the grossed-up income in the default burden mode. It needs the same
        // earlier income as the first, since that decides the band and the deduction.
        auto gross = Row<TTaxItemGCSD>("0501", c.sre);
        gross->LJSRE = NwMoney(c.ljsre);
        ASSERT_EQ(gross->CalcTax(""), 0) << c.sre << gross->GetLastError()->GetErrorMsg();
        EXPECT_EQ(gross->YNSE, net->YNSE) << c.net;
        EXPECT_EQ(gross->JMSE, net->JMSE) << c.net;
        EXPECT_EQ(gross->SJYNSE, net->SJYNSE) << c.net;
        // For the net of 10,000 the gross row has 11,261.26 − 2,252.252 = 9,009.008 while the net
        // row holds 9,009.01. The taxes still agree because they are rounded to the cent.
        EXPECT_LE((gross->YNSSDE - net->YNSSDE).Abs(), NwMoney("0.01")) << c.net;
        EXPECT_EQ(gross->SRE - gross->SJYNSE, NwMoney(c.net)) << c.net;
    }
}

TEST_F(NonWageItemTest, RoyaltiesReduceTheTaxToTheLimitedRate) {
    struct Case {
        const char *xdsl, *jmse, *sjynse;
    };
    // 10,000 less 20 % leaves 8,000, taxed at 1,600. A limited rate of 10 % allows only 800, so
    // the other 800 becomes the reduction; a limit of 20 % equals the normal rate and reduces
    // nothing.
    for (const Case& c : {Case{"10", "800", "800"}, Case{"20", "0", "1600"}}) {
        auto item = Row<TTaxItemTXQSYF>("0601", "10000");
        item->XDSL = NwMoney(c.xdsl);
        ASSERT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->FYKCBZ, NwMoney("2000"));
        EXPECT_EQ(item->YNSE, NwMoney("1600"));
        EXPECT_EQ(item->JMSE, NwMoney(c.jmse)) << c.xdsl;
        EXPECT_EQ(item->SJYNSE, NwMoney(c.sjynse)) << c.xdsl;
    }
    // The limited-rate dictionary offers 10 % for royalties in that month.
    auto offered = Row<TTaxItemTXQSYF>("0601", "10000");
    offered->XDSL = NwMoney("10");
    ASSERT_EQ(offered->CalcTax(""), 0);
    std::string offeredField;
    // Only a refusal counts as a failure here; a warning, which answers 1, would be accepted.
    EXPECT_NE(offered->Verify(offeredField, ""), -1) << offered->GetLastError()->GetErrorMsg();
    auto item = Row<TTaxItemTXQSYF>("0601", "10000");
    item->XDSL = NwMoney("13");
    // The computation accepts 13 %. Whether a limited rate is one of those offered is decided by
    // Verify, so a successful CalcTax does not mean that the row is valid.
    ASSERT_EQ(item->CalcTax(""), 0);
    std::string field;
    EXPECT_EQ(item->Verify(field, ""), -1);
    EXPECT_EQ(item->GetLastError()->GetErrorMsg(), "税率不合法，请修改！");
    EXPECT_EQ(field, "XDSL");
}

// A listed company's dividend is taxed by the months held, in every income
// month: all up to a month, half up to a year, a quarter beyond; no period
// or one outside the choices taxes all of it. A rural credit cooperative
// is taxed on half when the configuration says so, whatever the period.
TEST_F(NonWageItemTest, DividendsOfAListedCompanyAreTaxedByTheMonthsHeld) {
    auto cfg = globalvars::GetSysConfig();
    struct Case {
        bool listed;
        const char* month;
        int months;
        bool coop, coopHalf;
        const char *ynssde, *ynse;   // of 10,000 at 20 %
        int cgyfsAfter;
    };
    // Held 13 months, 10,000 is taxed on a quarter: 2,500 at 20 % is 500. A period of 14 is not
    // one of the choices and taxes everything. The cooperative's half replaces the quarter but
    // needs both the row's mark and the setting; with the mark alone the months decide.
    const Case cases[] = {
        {true, "201812", 0, false, false, "10000", "2000", 0},
        {true, "201812", 1, false, false, "10000", "2000", 1},
        {true, "201812", 2, false, false, "5000", "1000", 2},
        {true, "201812", 12, false, false, "5000", "1000", 12},
        {true, "201812", 13, false, false, "2500", "500", 13},
        {true, "201812", 14, false, false, "10000", "2000", 14},
        {true, "201212", 1, false, false, "10000", "2000", 1},
        {true, "201508", 13, false, false, "2500", "500", 13},
        {true, "201812", 13, true, true, "5000", "1000", 13},
        {true, "201812", 13, true, false, "2500", "500", 13},
        {false, "201812", 13, false, false, "10000", "2000", 0},   // the period is cleared first
        {false, "201812", 13, true, true, "5000", "1000", 0},
    };
    for (const auto& c : cases) {
        // The listed mark belongs to the withholding agent and not to the row, so it is set for
        // each case before the row is computed.
        SetAgent(kAgent, "91310000MA1TEST07")->SetSFSS(c.listed);
        cfg->SetNCXYSJB(c.coopHalf);
        auto item = Row<TTaxItemLGH>("0701", "10000");
        item->SetSDYF(c.month);
        item->CGYFS = c.months;
        item->NCXYS = c.coop;
        ASSERT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
        const std::string what = std::string(c.listed ? "listed " : "") + c.month + " " + std::to_string(c.months) +
                                 (c.coop ? " coop" : "");
        EXPECT_EQ(item->YNSSDE, NwMoney(c.ynssde)) << what;
        EXPECT_EQ(item->YNSE, NwMoney(c.ynse)) << what;
        EXPECT_EQ(item->SJYNSE, NwMoney(c.ynse)) << what;
        // The computation writes to the period as well: an agent that is not listed has its 13
        // months set to 0, while a listed one keeps even a value outside the choices.
        EXPECT_EQ(item->CGYFS, c.cgyfsAfter) << what;
    }
    cfg->SetNCXYSJB(false);
}

TEST_F(NonWageItemTest, LeaseTaxesAtTheRateTheRowHoldsButOtherLeasesAtTwentyPercent) {
    struct Case {
        const char* code;
        const char* rate;
        const char* ynse;
    };
    // After the deduction of 800 the taxable income is 3,200, which gives 320 at 10 % and 640 at
    // 20 %. Code 0803 gives 640 for either rate because it does not use the rate the row came
    // with.
    const Case cases[] = {{"0801", "10", "320"}, {"0801", "20", "640"}, {"0802", "10", "320"},
                          {"0803", "10", "640"}, {"0803", "20", "640"}};
    for (const auto& c : cases) {
        svc::Ref<TTaxItemCCZL> item;
        if (std::string(c.code) == "0801") item = Row<TTaxItemCCZL>(c.code, "4000");
        else if (std::string(c.code) == "0802") item = Row<TTaxItemFWCZ>(c.code, "4000");
        else item = Row<TTaxItemQTZL>(c.code, "4000");
        // For 0801 and 0802 the rate is an input, so it has to be on the row before CalcTax runs.
        item->SL = NwMoney(c.rate);
        ASSERT_EQ(item->CalcTax(""), 0);
        EXPECT_EQ(item->FYKCBZ, NwMoney("800")) << c.code;
        EXPECT_EQ(item->YNSSDE, NwMoney("3200")) << c.code;
        EXPECT_EQ(item->YNSE, NwMoney(c.ynse)) << c.code << " " << c.rate;
        if (std::string(c.code) == "0803") EXPECT_EQ(item->SL, NwMoney("20")) << "the row shows the rate it was taxed at";
        std::string field;
        EXPECT_NE(item->Verify(field, ""), -1) << c.code << item->GetLastError()->GetErrorMsg();
    }
    auto wrong = Row<TTaxItemCCZL>("0801", "4000");
    wrong->SL = NwMoney("15");
    // A rate of 15 % computes without an error and is refused only by Verify, which allows 10 %
    // and 20 %.
    ASSERT_EQ(wrong->CalcTax(""), 0);
    std::string field;
    EXPECT_EQ(wrong->Verify(field, ""), -1);
    EXPECT_EQ(wrong->GetLastError()->GetErrorMsg(), "[财产租赁所得]税率只能为20%或者10%");
}

TEST_F(NonWageItemTest, HouseRentSubtractsTheTaxAlreadyPaid) {
    for (const char* code : {"0801", "0802"}) {
        // Both branches of the conditional must have one type, so the house rent row is converted
        // to a reference of its base class.
        svc::Ref<TTaxItemCCZL> item = std::string(code) == "0801" ? Row<TTaxItemCCZL>(code, "4000")
                                                                  : svc::Ref<TTaxItemCCZL>(Row<TTaxItemFWCZ>(code, "4000"));
        item->SL = NwMoney("10");
        item->YJSE = NwMoney("100");
        ASSERT_EQ(item->CalcTax(""), 0);
        // 4,000 − 800 = 3,200 at 10 % is 320, and the 100 already paid leaves 220.
        EXPECT_EQ(item->SJYNSE, NwMoney("220")) << code;
    }
}

TEST_F(NonWageItemTest, TransferIncidentalAndOtherIncomeAtTheirRates) {
    struct Case {
        const char *code, *income, *cost, *ynssde, *ynse;
    };
    // A cost equal to the income leaves nothing to tax, and the five cents of code 9901 give a tax
    // of exactly one cent.
    const Case cases[] = {
        {"0901", "10000", "4000", "6000", "1200"},
        {"0901", "4000", "4000", "0", "0"},
        {"1001", "1000", "0", "1000", "200"},
        {"9901", "0.05", "0", "0.05", "0.01"},
    };
    for (const auto& c : cases) {
        svc::Ref<tallyforge::TTaxItemFGZXJ> item;
        if (std::string(c.code) == "0901") {
            // The cost is set through the concrete type before the row is passed on as the common
            // base type that the checks below use.
            auto t = Row<TTaxItemCCZR>(c.code, c.income);
            t->CCYZ = NwMoney(c.cost);
            item = t;
        } else if (std::string(c.code) == "1001") {
            item = Row<TTaxItemORSD>(c.code, c.income);
        } else {
            item = Row<tallyforge::TTaxItemQTSD>(c.code, c.income);
        }
        ASSERT_EQ(item->CalcTax(""), 0) << c.code << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->YNSSDE, NwMoney(c.ynssde)) << c.code;
        EXPECT_EQ(item->YNSE, NwMoney(c.ynse)) << c.code;
        EXPECT_EQ(item->SL, NwMoney("20")) << c.code;
    }
}

TEST_F(NonWageItemTest, PropertyTransfersDeductCostFeesAndInvestmentBeforeTwentyPercent) {
    struct Case {
        const char *code, *income, *cost, *fees, *investment, *ynssde, *ynse;
    };
    // For 0906 the investment is deducted as well: 100,000 − 50,000 − 1,000 − 9,000 = 40,000. With
    // 50,000 and 60,000 to deduct the base stops at zero instead of going to −10,000. The tax is
    // rounded to the cent: 10,000.03 gives 2,000.006 and so 2,000.01.
    const Case cases[] = {
        {"0902", "500000", "300000", "10000", "0", "190000", "38000"},
        {"0902", "300000", "300000", "0", "0", "0", "0"},            // nothing left to tax
        {"0906", "100000", "50000", "1000", "9000", "40000", "8000"},
        {"0906", "100000", "50000", "0", "60000", "0", "0"},
        {"0907", "10000.03", "0", "0", "0", "10000.03", "2000.01"},
        {"0999", "10000.02", "0", "0", "0", "10000.02", "2000"},     // 2,000.004 to the cent
        {"0999", "8000", "5000", "1000", "0", "2000", "400"},
    };
    for (const auto& c : cases) {
        svc::Ref<TTaxItemCCZR> item;
        const std::string code = c.code;
        if (code == "0902") item = Row<tallyforge::TTaxItemFWZR>(c.code, c.income);
        else if (code == "0906") item = Row<tallyforge::TTaxItemGQZR>(c.code, c.income);
        else if (code == "0907") item = Row<tallyforge::TTaxItemGPZR>(c.code, c.income);
        else item = Row<tallyforge::TTaxItemQTZR>(c.code, c.income);
        item->CCYZ = NwMoney(c.cost);
        item->YXKCSF = NwMoney(c.fees);
        // The cast succeeds only for the equity row, the one here that takes an investment
        // deduction. The table holds 0 in that column for the other codes.
        if (auto equity = dynamic_cast<tallyforge::TTaxItemGQZR*>(item.get())) equity->QTTZDK = NwMoney(c.investment);
        ASSERT_EQ(item->CalcTax(""), 0) << c.code << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->YNSSDE, NwMoney(c.ynssde)) << c.code << " " << c.income;
        EXPECT_EQ(item->YNSE, NwMoney(c.ynse)) << c.code << " " << c.income;
        EXPECT_EQ(item->SL, NwMoney("20")) << c.code;
    }
}

TEST_F(NonWageItemTest, AuctionTaxesAtTheRateItsVoucherAllows) {
    auto item = Row<TTaxItemPMSD>("0905", "10000");
    item->SL = NwMoney("20");
    item->CCYZ = NwMoney("100");
    item->SFTGCCYZPZ = 0;
    // UpdateBasicData fits the rate and the cost to the voucher mark and has to run before
    // CalcTax. Without a voucher the 20 % turns into 3 % and the cost of 100 is cleared, so the
    // tax is 3 % of the full 10,000.
    ASSERT_EQ(item->UpdateBasicData(nullptr, ""), 0);
    EXPECT_EQ(item->SL, NwMoney("3"));
    EXPECT_EQ(item->CCYZ, winsys::Currency());
    ASSERT_EQ(item->CalcTax(""), 0);
    EXPECT_EQ(item->YNSE, NwMoney("300"));
    item->SFTGCCYZPZ = 1;
    // The cost is entered again because the step without a voucher cleared it. With the voucher
    // the tax is 20 % of 10,000 − 4,000, which is 1,200.
    item->CCYZ = NwMoney("4000");
    ASSERT_EQ(item->UpdateBasicData(nullptr, ""), 0);
    EXPECT_EQ(item->SL, NwMoney("20"));
    ASSERT_EQ(item->CalcTax(""), 0);
    EXPECT_EQ(item->YNSE, NwMoney("1200"));
    // The fields are set by hand without UpdateBasicData, which would clear the cost. That lets
    // the contradiction reach Verify, where a single cent of cost is enough for a refusal.
    item->SFTGCCYZPZ = 0;
    item->SL = NwMoney("3");
    item->CCYZ = NwMoney("0.01");
    std::string field;
    EXPECT_EQ(item->Verify(field, ""), -1);
    EXPECT_EQ(item->GetLastError()->GetErrorMsg(), "不提供财产原值凭证时不允许填写[财产原值]");
}

TEST_F(NonWageItemTest, PensionPayoutIsTaxedAtTenPercent) {
    auto item = Row<TTaxItemSYYLJ>("9999", "1234.56");
    ASSERT_EQ(item->CalcTax(""), 0);
    EXPECT_EQ(item->SL, NwMoney("10"));
    EXPECT_EQ(item->YNSE, NwMoney("123.46"));
    // The tax-free income comes off before the rate: 1,234.56 − 308.64 = 925.92, and 10 % of that
    // is 92.592, so 92.59.
    item->MSSD = NwMoney("308.64");
    ASSERT_EQ(item->CalcTax(""), 0);
    EXPECT_EQ(item->YNSSDE, NwMoney("925.92"));
    EXPECT_EQ(item->YNSE, NwMoney("92.59"));
}

TEST_F(NonWageItemTest, AFailedFormulaLookupStopsTheComputationWithAMessage) {
    // No formula of incidental income is in force in 1990.
    auto item = Row<TTaxItemORSD>("1001", "1000");
    item->SetSDYF("199001");
    // A marker value: if the failed computation had touched the tax, the 7 would be gone. The row
    // must keep its earlier amounts when no formula is found.
    item->YNSE = NwMoney("7");
    EXPECT_EQ(item->CalcTax(""), -1);
    EXPECT_NE(item->GetLastError()->GetErrorMsg().find("1001"), std::string::npos)
        << item->GetLastError()->GetErrorMsg();
    EXPECT_EQ(item->YNSE, NwMoney("7"));
    auto labour = Row<TTaxItemLWBC>("0401", "3000");
    labour->SetSDXM("0499");   // a code the formula file does not know
    EXPECT_EQ(labour->CalcTax(""), -1);
    EXPECT_FALSE(labour->GetLastError()->GetErrorMsg().empty());
}

TEST_F(NonWageItemTest, TaxFreeIncomeIsCheckedAndEveryRowHasItsOwnKey) {
    auto a = Row<TTaxItemORSD>("1001", "1000");
    auto b = Row<TTaxItemORSD>("1001", "1000");
    EXPECT_FALSE(a->GetWYID().empty());
    EXPECT_NE(a->GetUniqueKey(), b->GetUniqueKey());
    EXPECT_EQ(a->GetUniqueKey(), a->GetWYID());
    EXPECT_FALSE(a->GetNeedHistoryData());
    // One cent more tax-free income than income. The computation stops the taxable income at zero
    // instead of −0.01, so the excess shows only in Verify; the second row proves that an equal
    // amount is accepted.
    a->MSSD = NwMoney("1000.01");
    ASSERT_EQ(a->CalcTax(""), 0);
    EXPECT_EQ(a->YNSSDE, winsys::Currency());
    std::string field;
    EXPECT_EQ(a->Verify(field, ""), -1);
    EXPECT_EQ(field, "MSSD");
    b->MSSD = NwMoney("1000");
    ASSERT_EQ(b->CalcTax(""), 0);
    EXPECT_NE(b->Verify(field, ""), -1) << b->GetLastError()->GetErrorMsg();
}

// ---------------------------------------------------------------- 0904

TEST_F(NonWageItemTest, RestrictedSharesTaxTheIncomeAfterTheSubtotal) {
    auto item = Row<TTaxItemXSG>("0904", "0");
    item->ZRGS = 1000;
    item->MGJSJG = NwMoney("12.3456");
    // The income is computed here and replaces the 0 the row was made with: 1,000 × 12.3456 =
    // 12,345.60. The subtotal is 15 % of it, 1,851.84, leaving 10,493.76, and 20 % of that is
    // 2,098.752, so 2,098.75.
    ASSERT_EQ(item->CalcTax(""), 0);
    EXPECT_EQ(item->SRE_CJ, NwMoney("12345.6"));
    EXPECT_EQ(item->SRE, NwMoney("12345.6"));
    EXPECT_EQ(item->YZSFHJ, NwMoney("1851.84"));
    EXPECT_EQ(item->YNSSDE, NwMoney("10493.76"));
    EXPECT_EQ(item->SL, NwMoney("20"));
    EXPECT_EQ(item->YNSE, NwMoney("2098.75"));
    EXPECT_EQ(item->SJYNSE, NwMoney("2098.75"));
    EXPECT_EQ(item->GetPropTextByName("MGJSJG"), "12.3456");
    // A known cost basis replaces the 15 %.
    item->XSGYZ = NwMoney("20000");
    item->MGJSJG = NwMoney("100");
    // Now 1,000 × 100 = 100,000 less the cost basis of 20,000 leaves 80,000, taxed at 16,000.
    ASSERT_EQ(item->CalcTax(""), 0);
    EXPECT_EQ(item->YZSFHJ, NwMoney("20000"));
    EXPECT_EQ(item->YNSE, NwMoney("16000"));
    EXPECT_EQ(item->KCJJCXMHJ, NwMoney("20000"));
}

// Shares and price are multiplied before anything is checked: a product or
// sum beyond the money range stops the computation with an error instead
// of wrapping into an income that the checks would let through.
TEST_F(NonWageItemTest, RestrictedSharesBeyondTheMoneyRangeAreRefused) {
    struct Case {
        int shares;
        const char *price, *xsgyz, *hlsf, *mssd;
        const char* sre;   // nullptr: refused
    };
    // The money range ends a little above 922,337,203,685,477. So 9,223,372 shares at 100,000,000
    // still fit and one share more does not. In the rows with a cost basis the product fits, but
    // adding or subtracting the other amounts goes past the range on either side.
    const Case cases[] = {
        {18446745, "100000000", "0", "0", "0", nullptr},   // would wrap to 92,629,044.8384
        {-18446745, "100000000", "0", "0", "0", nullptr},
        {9223373, "100000000", "0", "0", "0", nullptr},
        {9223372, "100000000", "0", "0", "0", "922337200000000"},   // still fits
        {2147483647, "99999999999.9999", "0", "0", "0", nullptr},
        {1, "10", "900000000000000", "900000000000000", "0", nullptr},
        {1, "10", "900000000000000", "0", "900000000000000", nullptr},
        {-1, "900000000000000", "1", "0", "900000000000000", nullptr},
        {1000, "12.3456", "0", "0", "0", "12345.6"},
    };
    for (const auto& c : cases) {
        auto item = Row<TTaxItemXSG>("0904", "0");
        // A marker income that differs from every product in the table, so a refused row shows
        // whether the computation had already written to it.
        item->SRE_CJ = NwMoney("1.5");
        item->ZRGS = c.shares;
        item->MGJSJG = NwMoney(c.price);
        item->XSGYZ = NwMoney(c.xsgyz);
        item->HLSF = NwMoney(c.hlsf);
        item->MSSD = NwMoney(c.mssd);
        const std::string what = std::to_string(c.shares) + " × " + c.price;
        if (c.sre) {
            EXPECT_EQ(item->CalcTax(""), 0) << what << item->GetLastError()->GetErrorMsg();
            EXPECT_EQ(item->SRE_CJ, NwMoney(c.sre)) << what;
            continue;
        }
        EXPECT_EQ(item->CalcTax(""), -1) << what;
        EXPECT_EQ(item->GetLastError()->GetErrorCode(), svc::err::kUnexpected) << what;
        // rfind with position 0 matches only at the very start, so the message must open with this
        // prefix while the text after it is left open.
        EXPECT_EQ(item->GetLastError()->GetErrorMsg().rfind("[TTaxItemXSG.CalcTax_HS]", 0), 0u)
            << what << ": " << item->GetLastError()->GetErrorMsg();
        // Checked only where shares times price itself is out of range. In the other refused rows
        // the product is valid and a later sum fails, so nothing is claimed about the income.
        if (c.xsgyz == std::string("0") && c.mssd == std::string("0"))
            EXPECT_EQ(item->SRE_CJ, NwMoney("1.5")) << what << ": the amounts keep what they had";
    }
}

// By index every floating value but a date has four decimals; by name only
// the per-share price does.
TEST_F(NonWageItemTest, RestrictedShareTextsOfFloatingValues) {
    auto item = Row<TTaxItemXSG>("0904", "0");
    item->MGJSJG = NwMoney("12.3456");
    item->XSGYZ = NwMoney("20000");
    item->SetGZFDBL(0.12345);
    item->SetQSRQ(svcbase::EncodeDate(2018, 12, 1));
    struct Case {
        const char *prop, *byIndex, *byName;
    };
    // The same value reads differently by the two routes: 0.12345 is 0.1235 by index and 0.12 by
    // name. The share count is an integer and has no decimals either way, and the date keeps its
    // own form.
    const Case cases[] = {
        {"MGJSJG", "12.3456", "12.3456"},
        {"XSGYZ", "20000.0000", "20000.00"},
        {"GZFDBL", "0.1235", "0.12"},
        {"QSRQ", "2018-12-01", "2018-12-01"},
        {"ZRGS", "0", "0"},
    };
    for (const auto& c : cases) {
        const int index = item->IndexOfProp(c.prop);
        ASSERT_GE(index, 0) << c.prop;
        EXPECT_EQ(item->GetPropText(index), c.byIndex) << c.prop;
        EXPECT_EQ(item->GetPropTextByName(c.prop), c.byName) << c.prop;
    }
}

TEST_F(NonWageItemTest, RestrictedSharesRoundTheSubtotalAlikeForGainsAndLosses) {
    struct Case {
        int shares;
        const char *price, *yzsfhj;
    };
    // 15 % of ±0.0367 is ±0.005505: a cent either way.
    const Case cases[] = {{1, "0.0367", "0.01"}, {-1, "0.0367", "-0.01"}, {1, "0.0333", "0"},
                          {-1, "0.0333", "0"},  {1, "10000.1", "1500.02"}};
    for (const auto& c : cases) {
        auto item = Row<TTaxItemXSG>("0904", "0");
        item->ZRGS = c.shares;
        item->MGJSJG = NwMoney(c.price);
        ASSERT_EQ(item->CalcTax(""), 0);
        // 15 % of 0.0333 is 0.004995, just under half a cent, and gives 0 for either sign. 15 % of
        // 10,000.1 is 1,500.015, exactly half a cent, and goes up to 1,500.02.
        EXPECT_EQ(item->YZSFHJ, NwMoney(c.yzsfhj)) << c.shares << " × " << c.price;
    }
}

TEST_F(NonWageItemTest, RestrictedShareChecksStopAtTheFirstFailingRule) {
    struct Case {
        const char *zqzh, *gpdm, *message, *field;
    };
    // A letter in the stock code is allowed. A code with a leading blank has six characters, so it
    // passes the length rule and fails on the character; six blanks count as empty. Blanks are not
    // trimmed, as the account with one at its end shows.
    const Case cases[] = {
        {"A12345", "60051A", "", ""},
        {"A12345", "60051", "股票代码长度必须为6位！", "GPDM"},
        {"A12345", " 60051", "股票代码不能含有除英文字母和数字外的字符！", "GPDM"},
        {"A12345", "      ", "股票代码不能为空，且长度必须为6位！", "GPDM"},
        {"A12345 ", "600519", "证券帐户号不能含有除英文字母和数字外的字符！", "ZQZH"},
        {"", "600519", "证券帐户号不能为空！", "ZQZH"},
    };
    for (const auto& c : cases) {
        auto item = Row<TTaxItemXSG>("0904", "0");
        item->ZRGS = 100;
        item->MGJSJG = NwMoney("10");
        item->GPMC = "测试股份";
        item->ZQZH = c.zqzh;
        item->GPDM = c.gpdm;
        // The negative cost basis makes each case end in -1, so the return value alone proves
        // nothing. The message and the field tell which rule stopped the check.
        item->XSGYZ = NwMoney("-1");   // reported only when the rules before it pass
        ASSERT_EQ(item->CalcTax(""), 0);
        std::string field;
        int r = item->Verify(field, "");
        EXPECT_EQ(r, -1) << c.gpdm;
        // An empty message in the table stands for account and stock codes that pass their own
        // rules, so the complaint must then be about the cost basis.
        if (std::string(c.message).empty()) {
            EXPECT_EQ(item->GetLastError()->GetErrorMsg(), "项目[限售股原值]不能小于零！");
            EXPECT_EQ(field, "XSGYZ");
        } else {
            EXPECT_EQ(item->GetLastError()->GetErrorMsg(), c.message) << "[" << c.gpdm << "]";
            EXPECT_EQ(field, c.field);
        }
    }
}

}  // namespace
}  // namespace nonwagetest
