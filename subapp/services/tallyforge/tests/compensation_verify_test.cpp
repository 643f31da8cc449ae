// The verification rules of the bonus, compensation, allowance and
// specific-industry rows: findings, their codes, texts and properties.
#include <gtest/gtest.h>

#include "subapp/services/tallyforge/compensation_verify.h"
#include "subapp/services/tallyforge/industry_wage_verify.h"

namespace tallyforge {
namespace {

using winsys::Currency;

Currency VC(const char* text) { return *Currency::Parse(text); }

TEST(CompensationVerifyTest, ForeignBonusDaysInCountryMustBeHalfDaysWithinThePeriod) {
    struct {
        double jnts;
        int result;
        const char* text;
    } cases[] = {
        {29.5, 0, ""},
        {30, -1, "项目[当月境内工作天数]不能大于或等于当月天数！"},
        {0, -1, "项目[当月境内工作天数]不能小于等于0！"},
        {10.25, -1, "项目[当月境内工作天数]必须为0.5的倍数！请检查！"},
        {10.509, 0, ""},  // only two decimals count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jnts);
        TForeignBonusFigures f;
        f.SRE = VC("1000");
        TWageFinding out;
        EXPECT_EQ(VerifyForeignBonus(0, f, c.jnts, 30, out), c.result);
        EXPECT_EQ(out.text, c.text);
        if (c.result < 0) {
            EXPECT_EQ(out.prop, "JNTS");
        }
    }
    // Tax-free income above the bonus warns before the tax reduction is looked at.
    TForeignBonusFigures f;
    f.SRE = VC("100");
    f.MSSD = VC("200");
    f.JMSE = VC("5");
    TWageFinding out;
    EXPECT_EQ(VerifyForeignBonus(0, f, 1, 30, out), 1);
    EXPECT_EQ(out.text, "请注意：\r\n[免税所得]大于了[当月取得数月奖金额]。");
}

TEST(CompensationVerifyTest, AnnualBonusRefusesNegativeAllowedTaxesAndFees) {
    TAnnualBonusFigures f;
    f.YXKCSF = VC("-0.01");
    TWageFinding out;
    EXPECT_EQ(VerifyAnnualBonus(0, f, out), -1);
    EXPECT_EQ(out.code, 2002048);
    EXPECT_EQ(out.prop, "YXKCSF");
    f.YXKCSF = Currency();
    EXPECT_EQ(VerifyAnnualBonus(1, f, out), 1);
    EXPECT_EQ(VerifyAnnualBonus(-1, f, out), -1);
}

// Above the housing-fund ceiling: a warning when an excess may be deducted
// or the system deducts only the ceiling, else a refusal; the row is read only.
TEST(CompensationVerifyTest, InternalRetireHousingFundAboveCeilingByMode) {
    struct {
        bool cxgjj, sfnsglrj;
        int result;
        const char* text;
    } cases[] = {
        {true, false, 1, "您填写的公积金已超过本地可扣除上限2000.00元，请注意。"},
        {false, true, 1, "您填写的公积金已超过本地可扣除上限2000.00元，系统将按照上限值为您扣除，请注意。"},
        {false, false, -1,
         "您填写的公积金已超过本地可扣除上限2000.00元，按政策规定只能按上限标准扣除，请修改。"
         "并请确认填写的收入额是否已包含单位缴纳公积金超过上限部分。"},
    };
    for (const auto& c : cases) {
        TInternalRetireFigures f;
        f.FTYFS = 12;
        f.SRE = VC("50000");
        f.ZFGJJ = VC("2000.01");
        TWageVerifyContext ctx;
        ctx.checkZfgjjSx = true;
        ctx.cxgjjYxkc = c.cxgjj;
        ctx.sfnsglrj = c.sfnsglrj;
        ctx.zfgjjCeiling = VC("2000");
        TWageFinding out;
        EXPECT_EQ(VerifyInternalRetire(0, f, ctx, out), c.result);
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.prop, "ZFGJJ");
    }
}

TEST(CompensationVerifyTest, InternalRetireMonthsAndAnnuityFiling) {
    struct {
        int ftyfs;
        const char* qtnj;
        int result;
        const char* text;
        const char* prop;
    } cases[] = {
        {999, "0", 0, "", ""},
        {1000, "0", -1, "项目[分摊月份数]超过有效范围[999]！", "FTYFS"},
        {0, "0", -1, "项目[分摊月份数]不能小于等于0，请检查！", "FTYFS"},
        // annuity without the agent's annuity filing fails before any range check
        {0, "0.01", -1, "系统未获取到本单位的年金申报资格，请到主管税务\r\n机关备案后重新获取税务局信息。", "QTNJ"},
    };
    for (const auto& c : cases) {
        TInternalRetireFigures f;
        f.FTYFS = c.ftyfs;
        f.QTNJ = VC(c.qtnj);
        f.QT = f.QTNJ;
        f.SRE = VC("50000");
        TWageVerifyContext ctx;
        TWageFinding out;
        EXPECT_EQ(VerifyInternalRetire(0, f, ctx, out), c.result) << c.ftyfs;
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.prop, c.prop);
    }
}

TEST(CompensationVerifyTest, TerminationYearsComeBeforeEveryOtherRule) {
    struct {
        const char* years;
        int result;
        const char* text;
    } cases[] = {
        {"12", 0, ""},
        {"2.5", 0, ""},
        {"12.5", -1, "项目[实际工作年限数]不能大于12，请检查！"},
        {"2.3", -1, "项目[实际工作年限数]只能为0.5的倍数，请检查！"},
        {"0", -1, "项目[实际工作年限数]不能小于等于0，请检查！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.years);
        TTerminationFigures f;
        f.SJGZNXS = VC(c.years);
        f.SRE = VC("10000");
        TWageVerifyContext ctx;
        TCompVerifyContext k;
        k.averageWage = VC("20000");
        TWageFinding out;
        // A failing shared rule is hidden behind a wrong number of years.
        int base = c.result < 0 ? -1 : 0;
        EXPECT_EQ(VerifyTermination(base, f, ctx, k, out), c.result);
        EXPECT_EQ(out.text, c.text);
    }
}

TEST(CompensationVerifyTest, TerminationTaxFreeIncomeUpToThreeAverageWagesExceptShanghai) {
    TTerminationFigures f;
    f.SJGZNXS = VC("2");
    f.SRE = VC("100000");
    f.MSSD = VC("60000");
    TWageVerifyContext ctx;
    TCompVerifyContext k;
    k.averageWage = VC("20000");
    TWageFinding out;
    EXPECT_EQ(VerifyTermination(0, f, ctx, k, out), 0);
    f.MSSD = VC("60000.01");
    EXPECT_EQ(VerifyTermination(0, f, ctx, k, out), -1);
    EXPECT_EQ(out.text, "超出免税所得上限！");
    EXPECT_EQ(out.prop, "MSSD");
    k.province = "31";
    TWageFinding none;
    EXPECT_EQ(VerifyTermination(0, f, ctx, k, none), 0);
}

TEST(CompensationVerifyTest, EarlyRetireMonthsAndReductionLimit) {
    TEarlyRetireFigures f;
    f.FTYFS = 1000;
    TWageVerifyContext ctx;
    TCompVerifyContext k;
    TWageFinding out;
    EXPECT_EQ(VerifyEarlyRetire(0, f, ctx, k, out), -1);
    EXPECT_EQ(out.text, "项目[分摊月份数]超过有效范围[999]！");
    f.FTYFS = 0;
    EXPECT_EQ(VerifyEarlyRetire(0, f, ctx, k, out), -1);
    EXPECT_EQ(out.text, "项目[分摊月份数]不能小于等于为0，请检查！");
    f.FTYFS = 12;
    f.JMSE = VC("500");
    ctx.hasNsr = true;
    ctx.nsrXM = "张三";
    k.nsrSFCJLSGL = true;
    k.jmseLimit = VC("470");
    EXPECT_EQ(VerifyEarlyRetire(0, f, ctx, k, out), 0);  // only with NeedSetJMSE
    k.needSetJmse = true;
    EXPECT_EQ(VerifyEarlyRetire(0, f, ctx, k, out), -1);
    EXPECT_EQ(out.text, "纳税人[张三]的[本年累计减免税额]超过残疾烈属孤老的限额[470]元。");
    EXPECT_EQ(out.prop, "JMSE");
}

TEST(CompensationVerifyTest, TerminationYearsListHasHalfYearsUpToTwelve) {
    std::string list = TerminationYearsList();
    EXPECT_EQ(list.rfind("－请选择－,0.50,1.00,1.50", 0), 0u);
    EXPECT_EQ(list.substr(list.size() - 12), ",11.50,12.00");
}

class IndustryVerifyTest : public ::testing::Test {
protected:
    TIndustryWageFigures f = [] {
        TIndustryWageFigures v;
        v.SRE = VC("100000");
        v.FTYFS = 6;
        v.YPJFYKCBZ = VC("5000");
        return v;
    }();
    TWageVerifyContext ctx = [] {
        TWageVerifyContext c;
        c.R = VC("5000");
        c.N = VC("4800");
        c.txfCeiling = VC("570");
        c.nsrXM = "李四";
        c.nsrZZLXName = "居民身份证";
        c.nsrZZHM = "110101199001011234";
        return c;
    }();
    TWageFinding out;
};

TEST_F(IndustryVerifyTest, SettlementMonthsAndCommunicationFeeCeiling) {
    struct {
        int q, z;
        const char *txf, *text, *prop;
    } cases[] = {
        {0, 6, "0", "[清算月份起]不是一个合法的月份，请检查。", "QSYFQ"},
        {1, 13, "0", "[清算月份止]不是一个合法的月份，请检查。", "QSYFZ"},
        {7, 6, "0", "[清算月份起]不能大于了[清算月份止]。", "QSYFQ"},
        {1, 6, "3420", "", ""},
        {1, 6, "3420.01", "[通讯费]超出本地缴存上限[570.00 * 分摊月份数]，请修改", "QTTXF"},
    };
    for (const auto& c : cases) {
        TIndustryWageFigures g = f;
        g.QSYFQ = c.q;
        g.QSYFZ = c.z;
        g.QTTXF = VC(c.txf);
        g.QT = g.QTTXF;
        TWageFinding o;
        EXPECT_EQ(VerifyIndustryWage(0, g, "", ctx, o), *c.text ? -1 : 0) << c.q << "-" << c.z << " " << c.txf;
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.prop, c.prop);
    }
}

TEST_F(IndustryVerifyTest, MonthlyStandardDeductionFollowsResidence) {
    ctx.hasNsr = true;
    f.YPJFYKCBZ = ctx.N;  // a resident without the specific-industry flag
    EXPECT_EQ(VerifyIndustryWage(0, f, "", ctx, out), -1);
    EXPECT_EQ(out.text, "姓名[李四] 证照类型[居民身份证] 证照号码[110101199001011234] 为境内人员 减除费用只能为 [5000]元。");
    ctx.nsrSFTDHY = true;
    TWageFinding none;
    EXPECT_EQ(VerifyIndustryWage(0, f, "", ctx, none), 0);
    ctx.nsrSFJWRY = true;
    f.YPJFYKCBZ = ctx.R;
    EXPECT_EQ(VerifyIndustryWage(0, f, "", ctx, out), -1);
    EXPECT_NE(out.text.find("为境外人员 减除费用只能为 [4800]元。"), std::string::npos);
    f.YPJFYKCBZ = VC("3500");
    EXPECT_EQ(VerifyIndustryWage(0, f, "", ctx, out), -1);
    EXPECT_EQ(out.text, "减除费用不符合规定(5000或者4800)！");
}

TEST_F(IndustryVerifyTest, CeilingsOverTheSettlementMonths) {
    // Health insurance: 200 × 6 = 1,200 passes, a cent more warns.
    f.QTSYJKBX = VC("1200");
    f.QT = f.QTSYJKBX;
    EXPECT_EQ(VerifyIndustryWage(0, f, "", ctx, out), 0);
    f.QTSYJKBX = VC("1200.01");
    EXPECT_EQ(VerifyIndustryWage(0, f, "", ctx, out), 1);
    EXPECT_EQ(out.code, 1000001);
    EXPECT_EQ(out.prop, "QTSYJKBX");
    f.QTSYJKBX = Currency();
    // Housing fund above the accumulated ceiling: names no property.
    ctx.checkZfgjjSx = true;
    ctx.zfgjjCeiling = VC("12000");
    f.ZFGJJ = VC("12000.01");
    TWageFinding fund;
    EXPECT_EQ(VerifyIndustryWage(0, f, "", ctx, fund), -1);
    EXPECT_EQ(fund.text, "住房公积金超过[1月]至[12月]本地缴存上限累计额[12000.00]，请注意。");
    EXPECT_EQ(fund.prop, "");
    ctx.cxgjjYxkc = true;
    EXPECT_EQ(VerifyIndustryWage(0, f, "", ctx, fund), 1);
    f.ZFGJJ = Currency();
    // Pension insurance above the yearly ceiling warns and verification goes on.
    ctx.hasSyylbxCeiling = true;
    ctx.syylbxCeiling = VC("6000");
    f.QTSYYLBX = VC("6000.01");
    f.QT = f.QTSYYLBX;
    EXPECT_EQ(VerifyIndustryWage(0, f, "", ctx, out), 1);
    EXPECT_EQ(out.prop, "QTSYYLBX");
    EXPECT_NE(out.text.find("扣除上限为6000.00"), std::string::npos);
    // ... and a later finding of the deductions above the income replaces its text.
    f.MSSD = VC("100000");
    EXPECT_EQ(VerifyIndustryWage(0, f, "", ctx, out), 1);
    EXPECT_EQ(out.text, "请注意：\r\n[基本养老保险费+基本医疗保险费+失业保险费+住房公积金+其它+免税所得]大于了[全年收入额]。");
}

}  // namespace
}  // namespace tallyforge
