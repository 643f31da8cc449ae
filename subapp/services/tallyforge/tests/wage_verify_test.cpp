// The verification rules of the wage family: the deduction standard, the
// shared rules of other deductions, regular wages with their ceilings, and
// foreign employees' wages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "subapp/services/tallyforge/tests/wage_rates_fixture.h"
#include "subapp/services/tallyforge/wage_verify.h"

namespace tallyforge::test {
namespace {

// Feeds the wage rules hand-built figures and contexts, without a database or server. A test
// usually starts from Ctx2011() and Row(), overwrites the few fields its rule reads, calls one
// check and compares the return value with the finding: 0 passes, 1 warns and -1 fails, while the
// finding carries text, code, property and caps. The ceilings and standards set here are the
// boundaries that the tables below step over by a cent, so changing one shifts expected results
// and message texts in several tests.
TWageVerifyContext Ctx2011() {
    TWageVerifyContext c;
    c.R = WageC("3500");
    c.N = WageC("4800");
    c.province = "31";
    c.txfCeiling = WageC("300");
    c.hasSyylbxCeiling = true;
    c.syylbxCeiling = WageC("1000");
    c.njbabz = 1;
    return c;
}

// The income of 10,000.00 leaves room for the deductions used below, so the warning about
// deductions above the income appears only where a test lowers SRE. Amounts not set here keep the
// defaults of TWageFigures.
TWageFigures Row(const char* sdxm, const char* fykcbz) {
    TWageFigures f;
    f.SDXM = sdxm;
    f.SDYF = "201709";
    f.FYKCBZ = WageC(fykcbz);
    f.SRE = WageC("10000");
    return f;
}

// A text that begins with a blank is only the tail of the message: the loop puts the person's
// description in front of it. The expected return value is derived from the text as well, 0 for an
// empty one and -1 otherwise.
struct JcfybzCase {
    const char* sdxm;
    const char* fykcbz;
    const char* province;
    bool hasNsr, sftdhy, sfjwry;
    const char* text;  // empty: passes
};

// The same amount changes its outcome with code, province and person: 4800 under "0101" fails for
// a domestic person but passes once the specific industry flag is set. Province "54" widens the
// list, so 7900 passes there while 7000 still fails, with the five amounts in the message.
TEST(WageVerify, DeductionStandardFollowsTheCodeAndThePerson) {
    const char* person = "姓名[张三] 证照类型[居民身份证] 证照号码[110101199001011234]";
    const JcfybzCase cases[] = {
        {"0101", "0", "31", true, false, false, ""},
        {"0101", "3500", "31", true, false, false, ""},
        {"0101", "4000", "31", false, false, false, "减除费用不符合规定(3500或者4800)！"},
        {"0101", "7900", "54", false, false, false, ""},
        {"0101", "7000", "54", false, false, false, "减除费用不符合规定(3500, 4800, 7500, 7900, 8300)！"},
        {"0101", "4800", "31", true, false, false, " 为境内人员 减除费用只能为 [0或者3500]元。"},
        {"0101", "4800", "31", true, true, false, ""},  // specific industry
        {"0108", "0", "31", false, false, false, "减除费用不符合规定(3500或者4800)！"},
        {"0108", "3500", "31", true, false, true, " 为境外人员 减除费用只能为 [4800]元。"},
        {"0111", "4800", "31", true, false, false, " 为境内人员 减除费用只能为 [3500]元。"},
        {"0107", "4800", "31", true, false, false, "非特定行业的人员费用扣除标准为：3500.00元"},
        {"0107", "4800", "31", true, true, false, ""},
        {"0401", "1", "31", true, false, false, ""},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so that a province or person flag of one case can't leak into
        // the next.
        TWageVerifyContext ctx = Ctx2011();
        ctx.province = c.province;
        ctx.hasNsr = c.hasNsr;
        ctx.nsrSFTDHY = c.sftdhy;
        ctx.nsrSFJWRY = c.sfjwry;
        // The identity is filled in even where hasNsr is false. Those rows expect the message
        // without the person's description, which shows that the flag, not the name, decides.
        ctx.nsrXM = "张三";
        ctx.nsrZZLXName = "居民身份证";
        ctx.nsrZZHM = "110101199001011234";
        TWageFinding out;
        int r = CheckWageJCFYBZ(Row(c.sdxm, c.fykcbz), ctx, out);
        std::string expected = c.text;
        if (!expected.empty() && expected[0] == ' ') expected = person + expected;
        EXPECT_EQ(r, expected.empty() ? 0 : -1) << c.sdxm << " " << c.fykcbz;
        EXPECT_EQ(out.text, expected) << c.sdxm << " " << c.fykcbz;
        // The property is compared only on failure; a passing row makes no statement about it.
        if (r == -1) {
            EXPECT_EQ(out.prop, "FYKCBZ");
        }
    }
}

// From 2018-10 both standards are 5,000: a domestic person's 5,000 is the
// standard for persons with a domicile, not a foreigner's.
TEST(WageVerify, EqualStandardsAcceptTheDomesticAmount) {
    TWageVerifyContext ctx = Ctx2011();
    // In the table above an amount equal to N is refused for a domestic person. Here it equals R
    // too, so the match with R has to win.
    ctx.R = ctx.N = WageC("5000");
    ctx.hasNsr = true;
    TWageFinding out;
    EXPECT_EQ(CheckWageJCFYBZ(Row("0101", "5000"), ctx, out), 0) << out.text;
}

// Boundary pairs show that a ceiling itself is allowed: 200 passes and 200.01 warns. The codes
// differ by kind: 1000001 for a ceiling warning, 2002048 for a negative amount, 2002049 for one
// out of range. A negative QTSYYLBX is the exception and reports code 1.
TEST(WageVerify, SharedRulesOfOtherDeductions) {
    struct Case {
        const char* sdxm;
        const char* prop;  // the amount set
        const char* value;
        int result;
        int code;
        const char* findingProp;
    };
    const Case cases[] = {
        {"0101", "QTSYJKBX", "200", 0, 0, ""},
        {"0101", "QTSYJKBX", "200.01", 1, 1000001, "QTSYJKBX"},
        {"0101", "QTSYJKBX", "-0.01", -1, 2002048, "QTSYJKBX"},
        {"0101", "QTSYJKBX", "10000000000000", -1, 2002049, "QTSYJKBX"},
        {"0101", "QTTXF", "300.01", -1, 1, "QTTXF"},
        {"0106", "QTTXF", "300.01", 0, 0, ""},  // no ceiling for specific industries
        {"0101", "QTTXF", "-1", -1, 2002048, "QTTXF"},
        {"0101", "QTQTFY", "0.01", -1, 1, "BZ"},  // needs a remark
        {"0101", "QTSYYLBX", "1000", 0, 0, ""},
        {"0101", "QTSYYLBX", "1000.01", 1, 1000001, "QTSYYLBX"},
        {"0106", "QTSYYLBX", "1000.01", 0, 0, ""},
        {"0101", "QTSYYLBX", "-1", -1, 1, "QTSYYLBX"},
    };
    for (const auto& c : cases) {
        TWageFigures f = Row(c.sdxm, "3500");
        // The name picks the field to fill. A name not listed in the chain falls through to
        // QTSYYLBX, so a new property in the table needs its own branch.
        std::string p = c.prop;
        Currency v = WageC(c.value);
        (p == "QTSYJKBX" ? f.QTSYJKBX : p == "QTTXF" ? f.QTTXF : p == "QTQTFY" ? f.QTQTFY : f.QTSYYLBX) = v;
        TWageFinding out;
        // The texts are default-constructed and hold no remark, which is why 0.01 in QTQTFY fails
        // and the finding names BZ instead of the amount.
        int r = VerifyWageBase(0, f, TWageVerifyTexts{}, Ctx2011(), out);
        EXPECT_EQ(r, c.result) << c.sdxm << " " << c.prop << " " << c.value;
        EXPECT_EQ(out.code, c.code) << c.prop << " " << c.value << " " << out.text;
        EXPECT_EQ(out.prop, c.findingProp) << c.prop << " " << c.value;
    }
}

// Both amounts are too high, 200.01 against 200 and 2000 against 1000. The finding names only the
// first, so a mere warning already ends this check.
TEST(WageVerify, HealthInsuranceWarningStopsTheLaterRules) {
    TWageFigures f = Row("0101", "3500");
    f.QTSYJKBX = WageC("200.01");
    f.QTSYYLBX = WageC("2000");
    TWageVerifyContext ctx = Ctx2011();
    ctx.nsrXM = "李四";
    TWageFinding out;
    EXPECT_EQ(VerifyWageBase(0, f, TWageVerifyTexts{}, ctx, out), 1);
    EXPECT_EQ(out.prop, "QTSYJKBX");
    EXPECT_NE(out.text.find("超过上限[200.00]元"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("姓名：李四"), std::string::npos);
}

// The figures hold two faults at once, an annuity without the filing flag and a negative pension
// premium, so the property reported reveals which rule runs first.
TEST(WageVerify, RegularWageRangesAndAnnuityFiling) {
    TWageVerifyContext ctx = Ctx2011();
    TWageFinding out;
    TWageFigures f = Row("0101", "3500");
    f.QTNJ = WageC("0.01");
    f.YLBX = WageC("-1");
    ctx.njbabz = 0;
    EXPECT_EQ(VerifyRegularWage(0, f, ctx, out), -1);
    EXPECT_EQ(out.prop, "QTNJ");  // before any range check
    EXPECT_NE(out.text.find("年金申报资格"), std::string::npos);

    // With the flag set the unchanged figures get past the filing rule, and the negative premium
    // comes to light.
    ctx.njbabz = 1;
    out = {};
    EXPECT_EQ(VerifyRegularWage(0, f, ctx, out), -1);
    EXPECT_EQ(out.code, 2002048);
    EXPECT_EQ(out.text, "项目[基本养老保险费]不能小于零！");
    EXPECT_EQ(out.prop, "YLBX");

    // The finding still holds the previous result; the assertions depend on the check overwriting
    // code and text.
    f.YLBX = WageC("10000000000000");
    EXPECT_EQ(VerifyRegularWage(0, f, ctx, out), -1);
    EXPECT_EQ(out.code, 2002049);
    EXPECT_EQ(out.text, "项目[基本养老保险费]数据超过了最大范围，请检查！");

    TWageFigures g = Row("0101", "-1");
    EXPECT_EQ(VerifyRegularWage(0, g, ctx, out), -1);
    EXPECT_EQ(out.text, "项目[减除费用]不能小于零！");
}

// At the housing fund ceiling: equal passes; a cent above fails, or warns
// when the excess may be deducted, or in the tax-management software warns
// and lowers the fund to the ceiling.
TEST(WageVerify, HousingFundCeilingFailsWarnsOrCaps) {
    struct Case {
        const char* zfgjj;
        bool cxgjj, sfnsglrj;
        int result;
        const char* textPart;
    };
    // The last two rows show that either switch turns the failure into a warning, but only the
    // tax-management one also yields a cap.
    const Case cases[] = {
        {"2000", false, false, 0, ""},
        {"2000.01", false, false, -1, "按政策规定只能按上限标准扣除，请修改。"},
        {"2000.01", true, false, 1, "您填写的公积金已超过本地可扣除上限2000.00元，请注意。"},
        {"2000.01", false, true, 1, "系统将按照上限值为您扣除"},
    };
    for (const auto& c : cases) {
        TWageVerifyContext ctx = Ctx2011();
        ctx.checkZfgjjSx = true;
        // The fraction of a cent is deliberate for the expectations: the message shows 2000.00 and
        // the cap equals 2000, so the ceiling is rounded to two decimals before use.
        ctx.zfgjjCeiling = WageC("2000.004");
        ctx.cxgjjYxkc = c.cxgjj;
        ctx.sfnsglrj = c.sfnsglrj;
        TWageFigures f = Row("0101", "3500");
        f.ZFGJJ = WageC(c.zfgjj);
        TWageFinding out;
        EXPECT_EQ(VerifyRegularWage(0, f, ctx, out), c.result) << c.zfgjj;
        // An empty part is found at position 0, so for the passing row this line tests nothing;
        // its result of 0 carries the case.
        EXPECT_NE(out.text.find(c.textPart), std::string::npos) << out.text;
        if (c.result != 0) {
            EXPECT_EQ(out.prop, "ZFGJJ");
        }
        if (c.sfnsglrj) {
            ASSERT_EQ(out.caps.size(), 1u);
            EXPECT_EQ(out.caps[0].first, "ZFGJJ");
            EXPECT_EQ(out.caps[0].second, WageC("2000"));
        } else {
            EXPECT_TRUE(out.caps.empty());
        }
    }
}

TEST(WageVerify, BothCeilingsExceededGiveOneCombinedWarning) {
    TWageVerifyContext ctx = Ctx2011();
    ctx.checkZfgjjSx = ctx.cxgjjYxkc = ctx.checkNjSx = ctx.cxnjYxkc = true;
    ctx.zfgjjCeiling = WageC("2000");
    ctx.njCeiling = WageC("500");
    TWageFigures f = Row("0101", "3500");
    f.ZFGJJ = WageC("2100");
    f.QTNJ = WageC("600");
    // QT repeats the annuity, and the recomputation in the next test keeps the two equal in the
    // same way.
    f.QT = f.QTNJ;
    TWageFinding out;
    EXPECT_EQ(VerifyRegularWage(0, f, ctx, out), 1);
    // The texts are joined with a line break, but there is one property only, and the later rule,
    // the annuity, sets it.
    EXPECT_EQ(out.prop, "QTNJ");
    EXPECT_EQ(out.text,
              "您填写的公积金已超过本地可扣除上限2000.00元，请注意。\r\n您填写的【年金】已超过本地缴存上限[500.00]，请注意。");

    // Without the excess switch the annuity must be corrected; the
    // tax-management software lowers it to the ceiling instead (it refused before).
    ctx.cxnjYxkc = false;
    out = {};
    // The housing fund is still above its ceiling, yet its warning is gone from the text: a
    // failure replaces the warnings gathered before it.
    EXPECT_EQ(VerifyRegularWage(0, f, ctx, out), -1);
    EXPECT_EQ(out.text, "您填写的【年金】已超过本地缴存上限[500.00]，请修改。");
    ctx.sfnsglrj = true;
    out = {};
    EXPECT_EQ(VerifyRegularWage(0, f, ctx, out), 1);
    EXPECT_EQ(out.prop, "QTNJ");
    EXPECT_EQ(out.text, "您填写的公积金已超过本地可扣除上限2000.00元，请注意。\r\n"
                        "您填写的【年金】已超过本地缴存上限[500.00]，系统将按照上限值为您扣除，请注意。");
    // The housing fund gets no cap although the tax-management switch is on, because cxgjjYxkc is
    // still true and the excess may be deducted.
    ASSERT_EQ(out.caps.size(), 1u);
    EXPECT_EQ(out.caps[0].first, "QTNJ");
    EXPECT_EQ(out.caps[0].second, WageC("500"));
}

// In the tax-management software each capped deduction is computed again at once: a failed
// computation of the housing fund ends the check there, naming the housing fund, before the
// annuity is looked at; the later rules read the figures the computation left.
TEST(WageVerify, CappedDeductionsAreComputedAgainWhereTheyAreFound) {
    TWageVerifyContext ctx = Ctx2011();
    ctx.checkZfgjjSx = ctx.checkNjSx = ctx.sfnsglrj = true;
    ctx.zfgjjCeiling = WageC("2000");
    ctx.njCeiling = WageC("500");
    TWageFigures f = Row("0101", "3500");
    f.SRE = WageC("10000");
    f.ZFGJJ = WageC("2100");
    f.QTNJ = WageC("600");
    f.QT = f.QTNJ;

    std::vector<std::string> computed;
    TWageFinding out;
    // The callback stands for the computation. It notes the property it was called for, and
    // returning false reports that the computation failed.
    EXPECT_EQ(VerifyRegularWage(0, f, ctx, out,
                                [&](const std::string& prop, Currency, TWageFigures&) {
                                    computed.push_back(prop);
                                    return false;
                                }),
              -1);
    EXPECT_EQ(computed, std::vector<std::string>{"ZFGJJ"});
    EXPECT_EQ(out.text, "算税错误，请重试。");
    EXPECT_EQ(out.prop, "ZFGJJ");
    EXPECT_EQ(out.code, 1);

    // The housing fund computes, the annuity does not.
    computed.clear();
    out = {};
    // The figures can be used again because the callbacks so far have left them alone; both
    // amounts are still above their ceilings.
    EXPECT_EQ(VerifyRegularWage(0, f, ctx, out,
                                [&](const std::string& prop, Currency, TWageFigures&) {
                                    computed.push_back(prop);
                                    return prop == "ZFGJJ";
                                }),
              -1);
    EXPECT_EQ(computed, (std::vector<std::string>{"ZFGJJ", "QTNJ"}));
    EXPECT_EQ(out.text, "算税错误，请重试。");
    EXPECT_EQ(out.prop, "QTNJ");

    // Both compute; the income the computation left is below the deductions.
    out = {};
    EXPECT_EQ(VerifyRegularWage(0, f, ctx, out,
                                [&](const std::string& prop, Currency cap, TWageFigures& g) {
                                    (prop == "ZFGJJ" ? g.ZFGJJ : g.QTNJ) = cap;
                                    g.QT = g.QTNJ;
                                    // After capping, the deductions are 2000 + 500 = 2500, above
                                    // this 2400 but far below the original 10,000. The third part
                                    // of the warning therefore appears only if the check goes on
                                    // with the figures changed here.
                                    g.SRE = WageC("2400");
                                    return true;
                                }),
              1);
    EXPECT_EQ(out.text, "您填写的公积金已超过本地可扣除上限2000.00元，系统将按照上限值为您扣除，请注意。\r\n"
                        "您填写的【年金】已超过本地缴存上限[500.00]，系统将按照上限值为您扣除，请注意。\r\n"
                        "请注意：\r\n[基本养老保险费+基本医疗保险费+失业保险费+住房公积金+允许扣除税费+其他+免税所得]"
                        "大于[含税收入额]。");
}

// 600 + 400.01 is one cent above the income of 1000 and warns; 600 + 400 equals it and passes. The
// standard deduction of 3500 is not part of the sum, or the second call would warn too.
TEST(WageVerify, DeductionsAboveTheIncomeWarn) {
    TWageFigures f = Row("0101", "3500");
    f.SRE = WageC("1000");
    f.YLBX = WageC("600");
    f.MSSD = WageC("400.01");
    TWageFinding out;
    EXPECT_EQ(VerifyRegularWage(0, f, Ctx2011(), out), 1);
    EXPECT_EQ(out.code, 1);
    EXPECT_NE(out.text.find("大于[含税收入额]"), std::string::npos);
    f.MSSD = WageC("400");
    out = {};
    EXPECT_EQ(VerifyRegularWage(0, f, Ctx2011(), out), 0);
}

TEST(WageVerify, ForeignWageFormulaDaysAndReduction) {
    struct Case {
        int32_t sygs;
        double jnts, jwts;
        const char* mssd;
        const char* jmse;
        int result;
        const char* text;
    };
    // November has 30 days, so 20 + 10 passes and 20 + 11 fails, with a slightly different wording
    // under formula 2. The reduction may reach the tax of 90, and 90.01 fails.
    const Case cases[] = {
        {3, 20, 10, "0", "0", 0, ""},
        {-1, 0, 0, "0", "0", -1, "项目[适用公式]不在选择范围【0, 1, 2, 3, 4】内，请检查！"},
        {5, 0, 0, "0", "0", -1, "项目[适用公式]不在选择范围【0, 1, 2, 3, 4】内，请检查！"},
        {-4, 0, 0, "0", "0", -1, "项目[适用公式]不在选择范围【0, 1, 2, 3, 4】内，请检查！"},
        {0, -1, 0, "0", "0", -1, "境内工作天数不能小于0！"},
        {0, 20, 11, "0", "0", -1, "项目[境内、境外工作天数]不能大于当月天数！"},
        {2, 20, 11, "0", "0", -1, "项目[境内、境外工作天数]之和不能大于当月天数！"},
        {0, 20, 10, "10000.01", "99", 1, "请注意：\r\n[免税所得]大于了[收入总额]。"},
        {0, 20, 10, "0", "90.01", -1, "[减免税额]不能大于[应纳税额]"},
    };
    for (const auto& c : cases) {
        TForeignWageFigures f;
        f.SDYF = "201811";  // 30 days
        f.SRE = WageC("10000");
        f.YNSE = WageC("90");
        f.SYGS = c.sygs;
        f.JNTS = c.jnts;
        f.JWTS = c.jwts;
        f.MSSD = WageC(c.mssd);
        // In the row with exempt income of 10000.01 the reduction of 99 is above the tax as well,
        // yet only the warning is expected: that warning ends the check before the reduction is
        // compared.
        f.JMSE = WageC(c.jmse);
        TWageFinding out;
        EXPECT_EQ(VerifyForeignWage(0, f, Ctx2011(), out), c.result) << c.sygs << " " << c.jnts;
        EXPECT_EQ(out.text, c.text);
    }
}

// The index counts from 0 with 不减除 as entry 0, so 1 selects 3500.00 and 2 selects 4800.00 for the
// foreign person. The 1300 passed in is not in the list and doesn't gain an entry.
TEST(WageVerify, StandardDeductionListAndRateList) {
    TWageVerifyContext ctx = Ctx2011();
    int index = -1;
    EXPECT_EQ(WageFykcbzList(ctx, WageC("1300"), index), "不减除\r\n3500.00");
    EXPECT_EQ(index, 1);
    ctx.hasNsr = true;
    ctx.nsrSFJWRY = true;
    ctx.province = "54";
    EXPECT_EQ(WageFykcbzList(ctx, WageC("1300"), index),
              "不减除\r\n3500.00\r\n4800.00\r\n7500.00\r\n7900.00\r\n8300.00");
    EXPECT_EQ(index, 2);
    // Entries are trimmed and brought to two decimals, so "00" becomes 0.00 and " 3" becomes 3.00;
    // the line break at the end yields no empty entry.
    EXPECT_EQ(FormatWageRateList("00\r\n 3\r\n10\r\n"), "0.00\r\n3.00\r\n10.00");
}

}  // namespace
}  // namespace tallyforge::test
