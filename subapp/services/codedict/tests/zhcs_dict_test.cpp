// The comprehensive parameter dictionary of both sources: amounts by income
// month, their fallbacks, validity ranges and report deadlines.
#include <gtest/gtest.h>

#include "subapp/services/codedict/tests/dict_more_fixture.h"
#include "subapp/services/codedict/zhcs_dict.h"

namespace codedict {
namespace {

// Runs the parameter dictionary over its JSON rules (TZHCSCodeDict) and its XML document
// (TZHCSCodeDict_XML), checking amounts, fallbacks, validity texts, deadlines and errors. The
// usual path is to plant rules, set the income month in env->sdyf, call UpdateDict and compare the
// getters. Plain getters answer for the month that was loaded, while the BySDYF ones take a month
// and often fall back to the loaded amount, so the month chosen before UpdateDict shapes both.
// env->kjywrid picks the rule row, and some tests change it, or the table itself, after loading to
// show what is kept and what is read again.
class ZhcsTest : public test::DictMoreTest {
protected:
    void AddRules() {
        // The wage entries overlap, so their order decides: 201901 lies in the first and second,
        // 202401 in the second and third, and 2018 in the second alone. The third has an empty end
        // date.
        AddJson("pjgzxxGz", 1, R"({"ypjgzLb":[
            {"yxqq":"20190101","yxqz":"20231231","pjgz":"6000"},
            {"yxqq":"20180101","yxqz":"20241231","pjgz":"9999"},
            {"yxqq":"20240101","yxqz":"","pjgz":"7000"}],
          "npjgzLb":[]})");
        // Only 2020 has an amount and the ratio list is empty, so other months get a computed
        // value.
        AddJson("gjjxxGz", 1, R"({"sxjeLb":[{"yxqq":"20200101","yxqz":"20201231","je":"2500.5"}],"sxblLb":[]})");
        AddJson("jcfyxxGz", 1, R"({
          "yzsfykcsLb":[{"yxqq":"20110901","yxqz":"20180930","fykcs":"3500"},
                        {"yxqq":"20181001","yxqz":"99991231","fykcs":"5000"}],
          "wzsfykcsLb":[{"yxqq":"20110901","yxqz":"20180930","fykcs":"4800"},
                        {"yxqq":"20181001","yxqz":"99991231","fykcs":"abc"}],
          "yycyfyfjjcsLb":[{"yxqq":"20110901","yxqz":"20180930","fykcs":"1300"}]})");
        // One list is empty and the other holds a matching entry of 0. The first test still
        // expects 200 and 2400, so a zero amount counts as not given.
        AddJson("syjkbxxxGz", 1, R"({"kjsdsbgbLb":[],"tdhybgbLb":[{"yxqq":"20170101","yxqz":"99991231","bqkcje":"0"}]})");
        // With no entry here, the amount is worked out from the average wage.
        AddJson("njxxGz", 1, R"({"njsxLb":[]})");
    }
};

TEST_F(ZhcsTest, LoadsTheAmountsOfTheCurrentMonthWithTheirFallbacks) {
    AddRules();
    // The month must stand before UpdateDict, because the load picks its amounts by it.
    env->sdyf = "201901";
    auto d = Make<TZHCSCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    EXPECT_EQ(d->GetDDZGPJGZ(), Yuan("6000"));         // the first matching entry wins
    EXPECT_EQ(d->GetDDZGPJGZ_YEAR(), Yuan("72000"));   // twelve months when no yearly value
    EXPECT_EQ(d->GetZYKCGJJ(), Yuan("2160"));          // 3 × 6000 × 0.12
    EXPECT_EQ(d->GetYZSFYKCS(), Yuan("5000"));
    EXPECT_EQ(d->GetWZSFYKCS(), Yuan("0"));            // "abc" is no number
    EXPECT_EQ(d->GetYYCYFYFJJCS(), Yuan("0"));         // no entry after 2018-09
    EXPECT_EQ(d->GetSYJKBXSX_KJSDSBGB(), Yuan("200"));
    EXPECT_EQ(d->GetSYJKBXSX_TDHY(), Yuan("2400"));
    EXPECT_EQ(d->GetZYKCNJBySDYF("201901"), Yuan("720"));  // 3 × 4 % × 6000
    // AddRules plants nothing for this amount or the next, and they stay at 0. The XML source
    // differs: there XSFZGED falls back to 800.
    EXPECT_EQ(d->GetBZSSD(), Yuan("0"));
    EXPECT_EQ(d->GetXSFZGED(), Yuan("0"));
}

TEST_F(ZhcsTest, MonthLookupsFollowTheValidityRanges) {
    AddRules();
    // 201901 is also the fallback for months outside every range: its loaded amounts are 5000, 0
    // and 0, which is what 201108 gets below.
    env->sdyf = "201901";
    auto d = Make<TZHCSCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    struct Case {
        const char* month;
        const char* yzs;
        const char* wzs;
        const char* yycy;
    } cases[] = {
        {"201108", "5000", "0", "0"},        // before every range: the loaded amounts
        {"201109", "3500", "4800", "1300"},  // the 2011-09 era
        {"201809", "3500", "4800", "1300"},
        {"201810", "5000", "0", "0"},        // the 2018-10 era
        {"202512", "5000", "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d->GetYZSFYKCSBySDYF(c.month), Yuan(c.yzs)) << c.month;
        EXPECT_EQ(d->GetWZSFYKCSBySDYF(c.month), Yuan(c.wzs)) << c.month;
        EXPECT_EQ(d->GetYYCYFYFJJCSBySDYF(c.month), Yuan(c.yycy)) << c.month;
    }
    // 202312 is the last month of the first entry and also lies in the second; the first in the
    // list wins.
    EXPECT_EQ(d->GetDDZGPJGZBySDYF("202312"), Yuan("6000"));
    // The first entry has ended, so the second, valid to the end of 2024, answers although the
    // third also starts in this month.
    EXPECT_EQ(d->GetDDZGPJGZBySDYF("202401"), Yuan("9999"));
    EXPECT_EQ(d->GetDDZGPJGZBySDYF("202501"), Yuan("6000"));  // the open end never matches: current value
    // A matching entry gives its amount as it stands; the wage formula is not applied to it.
    EXPECT_EQ(d->GetZYKCGJJBySDYF("202006"), Yuan("2500.5"));
    // No entry holds 2021, so the result is 3 × 6000 × 0.12 again.
    EXPECT_EQ(d->GetZYKCGJJBySDYF("202106"), Yuan("2160"));
    // The wage of the month asked for is used, 9999, and not the loaded 6000, which would give
    // 720.
    EXPECT_EQ(d->GetZYKCNJBySDYF("202401"), Yuan("1199.88"));  // 3 × 4 % × 9999
}

TEST_F(ZhcsTest, CurrentMonthAnswersTheLoadedValueWhateverTheConfigurationSaysNow) {
    AddRules();
    env->sdyf = "201901";
    auto d = Make<TZHCSCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    // The rule disappears after the load, so a right answer for 201901 can only come from the
    // stored amount.
    env->con->NewCommand()->ExecSQL("DELETE FROM PZB_NEW WHERE LXID='pjgzxxGz'");
    EXPECT_EQ(d->GetDDZGPJGZBySDYF("201901"), Yuan("6000"));
    // Another month needs the rule list, which the load did not keep for the lookups. A list that
    // cannot be read gives 0, whereas a readable list without a match gives the loaded amount.
    EXPECT_EQ(d->GetDDZGPJGZBySDYF("202001"), Yuan("0"));  // no configuration: logged, 0
}

// The month lookups read a rule list once; an update of the dictionary reads
// it again, and another agent reads its own.
TEST_F(ZhcsTest, MonthLookupsFollowARuleChangeAfterTheNextUpdateAndTheAgent) {
    AddRules();
    // The row of the second id differs in its amount, 3600, so the answer tells which row was
    // read.
    AddJson("jcfyxxGz", 2, R"({"yzsfykcsLb":[{"yxqq":"20110901","yxqz":"20180930","fykcs":"3600"}],
      "wzsfykcsLb":[],"yycyfyfjjcsLb":[]})");
    env->sdyf = "201901";
    auto d = Make<TZHCSCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    // This first lookup reads the list of id 1 and keeps it.
    EXPECT_EQ(d->GetYZSFYKCSBySDYF("201809"), Yuan("3500"));
    // The quotes are part of the replaced text, so just the value "3500" changes, and the id in
    // the condition leaves row 2 alone.
    ASSERT_TRUE(env->con->NewCommand()->ExecSQL(
        "UPDATE PZB_NEW SET GZXX=REPLACE(GZXX, '\"3500\"', '\"3700\"') WHERE LXID='jcfyxxGz' AND KJYWRID=1"));
    EXPECT_EQ(d->GetYZSFYKCSBySDYF("201809"), Yuan("3500"));  // kept until the next update
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetYZSFYKCSBySDYF("201809"), Yuan("3700"));
    // No update follows: the changed id alone makes the next lookup turn to the other row.
    env->kjywrid = 2;
    EXPECT_EQ(d->GetYZSFYKCSBySDYF("201809"), Yuan("3600"));
}

TEST_F(ZhcsTest, AMissingRuleStopsTheLoadAndLeavesTheLaterAmountsAtZero) {
    // There is no yearly list here, and the wage still loads.
    AddJson("pjgzxxGz", 1, R"({"ypjgzLb":[{"yxqq":"20190101","yxqz":"20191231","pjgz":"6000"}]})");
    // An object without any list is readable, so this step passes and falls back to the formula.
    AddJson("gjjxxGz", 1, R"({})");
    // Text that does not parse is what stops the load, at the third step.
    AddJson("jcfyxxGz", 1, "not json");
    env->sdyf = "201906";
    auto d = Make<TZHCSCodeDict>();
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
    // rfind with position 0 tests for a prefix; what follows the method name is left unchecked.
    EXPECT_EQ(d->GetLastError()->GetErrorMsg().rfind("[TZHCSCodeDict.DoUpdateDict_Jcfyxx]", 0), 0u);
    EXPECT_EQ(d->GetDDZGPJGZ(), Yuan("6000"));
    EXPECT_EQ(d->GetZYKCGJJ(), Yuan("2160"));  // neither amount nor ratio: 3 × wage × 0.12
    EXPECT_EQ(d->GetYZSFYKCS(), Yuan("0"));
    // The fallback of 2400 belongs to a step that is never reached, so the amount stays 0 instead
    // of taking it.
    EXPECT_EQ(d->GetSYJKBXSX_TDHY(), Yuan("0"));
}

TEST_F(ZhcsTest, ValidityOfTheAverageWage) {
    AddRules();
    env->sdyf = "201901";
    auto d = Make<TZHCSCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    std::string q, z;
    // 202006 lies in the first two entries; both texts come from the first, as the amount does.
    d->GetDDZGPJGZ_YXQQ("202006", q);
    d->GetDDZGPJGZ_YXQZ("202006", z);
    EXPECT_EQ(q, "20190101");
    EXPECT_EQ(z, "20231231");
    d->GetDDZGPJGZ_YXQQ("201001", q);  // none matches: the last entry's texts
    EXPECT_EQ(q, "20240101");
}

TEST_F(ZhcsTest, ValidityWithoutConfigurationIsTheCurrentYearAndAnError) {
    // No rule is planted and UpdateDict is not called, so the query itself has to report the
    // error.
    auto d = Make<TZHCSCodeDict>();
    std::string q;
    d->GetDDZGPJGZ_YXQQ("202006", q);
    // The year depends on the clock, so the test checks the length and the fixed "0101" part only.
    ASSERT_EQ(q.size(), 8u);
    EXPECT_EQ(q.substr(4), "0101");
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
}

TEST_F(ZhcsTest, ReportDeadlines) {
    // BBZL ties a row to a report: 1 serves SB0603, 2 serves SB0611 and 3 serves SB0636. The first
    // two rows differ in the deadline alone, which makes document order visible.
    AddXml("1026", 1, R"(<Root><Record>
        <Row BBZL="1" SBQX="20240115" SKSQ_Q="20231201" SKSQ_Z="20231231"/>
        <Row BBZL="1" SBQX="20240116" SKSQ_Q="20231201" SKSQ_Z="20231231"/>
        <Row BBZL="2" SBQX="20240331" SKSQ_Q="20230101" SKSQ_Z="20231231"/>
        <Row BBZL="3" SBQX="20240120" SKSQ_Q="20240101" SKSQ_Z="20240131"/></Record></Root>)");
    auto d = Make<TZHCSCodeDict>();
    d->Clear();
    std::string out;
    env->sdyf = "202312";
    d->GetSBQX("SB0603", out);
    EXPECT_EQ(out, "20240115");  // the first passing row in document order
    // The report name is matched without regard to letter case.
    d->GetSBQX("sb0611", out);
    EXPECT_EQ(out, "20240331");
    env->sdyf = "202401";
    d->GetSBQX("SB0611", out);   // January still uses the year before
    EXPECT_EQ(out, "20240331");
    d->GetSBQX("SB0636", out);
    EXPECT_EQ(out, "20240120");
    // No row of kind 1 covers January 2024, so the text left by the query before must be emptied.
    d->GetSBQX("SB0603", out);
    EXPECT_EQ(out, "");
}

TEST_F(ZhcsTest, NoDeadlineTableStopsFurtherQueriesUntilClear) {
    auto d = Make<TZHCSCodeDict>();
    d->Clear();
    // The starting text shows that a failed query empties the output instead of leaving it alone.
    std::string out = "x";
    d->GetSBQX("SB0603", out);
    EXPECT_EQ(out, "");
    // The table now exists, but the failed attempt is remembered: the next query stays empty, and
    // Clear lets the one after it read the table.
    AddXml("1026", 1, R"(<Root><Record><Row BBZL="1" SBQX="20240115" SKSQ_Q="20231201" SKSQ_Z="20231231"/></Record></Root>)");
    env->sdyf = "202312";
    d->GetSBQX("SB0603", out);
    EXPECT_EQ(out, "");
    d->Clear();
    d->GetSBQX("SB0603", out);
    EXPECT_EQ(out, "20240115");
}

// Document of the XML source, used by three tests. Rows carry a start, an end and a value, and a
// list may carry a DEFAULT for months without a usable row. Amounts that have no element here,
// such as XSFZGED, must come from fallbacks.
const char* kXml = R"(<ZHCS>
  <BZSSD>12.5</BZSSD>
  <DDZGPJGZ_LIST>
    <ROW QSRQ="20190101" ZZRQ="20191231" VALUE="6000"/>
    <ROW QSRQ="20200101" ZZRQ="20201231" VALUE="6500"/>
  </DDZGPJGZ_LIST>
  <GJJBL_LIST><ROW QSRQ="20000101" ZZRQ="20991231" VALUE="0.12"/></GJJBL_LIST>
  <YZSFYKCS_LIST DEFAULT="5000"><ROW QSRQ="20110901" ZZRQ="20180930" VALUE="3500"/></YZSFYKCS_LIST>
  <WZSFYKCS_LIST DEFAULT="5000"><ROW QSRQ="20110901" ZZRQ="20180930" VALUE="x"/></WZSFYKCS_LIST>
</ZHCS>)";

TEST_F(ZhcsTest, XmlSourceAmountsAndFallbacks) {
    AddXml("1016", 1, kXml);
    // March 2020 selects the second wage row, 6500, from which the yearly 12 × 6500 = 78000
    // follows.
    env->sdyf = "202003";
    auto d = Make<TZHCSCodeDict_XML>();
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    EXPECT_EQ(d->GetBZSSD(), Yuan("12.5"));
    EXPECT_EQ(d->GetDDZGPJGZ(), Yuan("6500"));
    EXPECT_EQ(d->GetDDZGPJGZ_YEAR(), Yuan("78000"));
    EXPECT_EQ(d->GetZYKCGJJ(), Yuan("2340"));  // 6500 × 3 × 0.12
    EXPECT_EQ(d->GetXSFZGED(), Yuan("800"));
    EXPECT_EQ(d->GetYZSFYKCS(), Yuan("5000"));  // the list's default
    EXPECT_EQ(d->GetSYJKBXSX_KJSDSBGB(), Yuan("200"));
    EXPECT_EQ(d->GetSYJKBXSX_TDHY(), Yuan("2400"));
    // 3 × 4 % × 6500, the same formula as with the JSON source.
    EXPECT_EQ(d->GetZYKCNJBySDYF("202003"), Yuan("780"));
    EXPECT_EQ(d->GetDDZGPJGZBySDYF("201906"), Yuan("6000"));
    // The month lies before both rows, so the loaded 6500 answers.
    EXPECT_EQ(d->GetDDZGPJGZBySDYF("201806"), Yuan("6500"));
    EXPECT_EQ(d->GetYZSFYKCSBySDYF("201501"), Yuan("3500"));
    EXPECT_EQ(d->GetWZSFYKCSBySDYF("201501"), Yuan("5000"));  // a bad VALUE keeps the default
    std::string q;
    d->GetDDZGPJGZ_YXQQ("201906", q);
    EXPECT_EQ(q, "20190101");
    d->GetDDZGPJGZ_YXQQ("201806", q);
    EXPECT_EQ(q, "20200101");  // the last row examined
}

TEST_F(ZhcsTest, XmlSourceFailures) {
    auto d = Make<TZHCSCodeDict_XML>();
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 2000005);
    EXPECT_EQ(d->GetLastError()->GetErrorMsg(), "编码字典[综合参数]配置文件不存在！");
    // After a failed load the month lookups give 0.
    EXPECT_EQ(d->GetDDZGPJGZBySDYF("201001"), Yuan("0"));
    EXPECT_EQ(d->GetZYKCGJJBySDYF("201001"), Yuan("0"));
    // The elements are left open, so parsing fails, and the error code differs from that of an
    // absent document.
    AddXml("1016", 1, "<ZHCS><BZSSD>");
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
}

TEST_F(ZhcsTest, XmlSourceWithoutRootElementIsABadConfiguration) {
    env->sdyf = "202003";
    AddXml("1016", 1, kXml);
    auto d = Make<TZHCSCodeDict_XML>();
    // With this document loaded, 201906 would answer 6000; the 0 expected at the end therefore
    // shows that it is gone.
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    // A declaration and a comment, no element: the text has no root.
    AddXml("1016", 2, R"(<?xml version="1.0"?><!-- 综合参数 -->)");
    // The next update reads the second document, which parses but has no element, and this has an
    // error code of its own.
    env->kjywrid = 2;
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 2000006);
    EXPECT_EQ(d->GetLastError()->GetErrorMsg(), "编码字典[综合参数]配置文件解析出错，请检查您的配置信息是否正确！");
    // The rootless document replaced the earlier one: other months answer 0.
    EXPECT_EQ(d->GetDDZGPJGZBySDYF("201906"), Yuan("0"));
}

TEST_F(ZhcsTest, WithoutAnIncomeMonthLoadsAndDeadlinesFailWithTheCallersError) {
    // Rules, document and deadline table are all present, so the empty month is the one thing that
    // can make the calls fail.
    AddRules();
    AddXml("1016", 1, kXml);
    AddXml("1026", 1, R"(<Root><Record><Row BBZL="1" SBQX="20240115" SKSQ_Q="20231201" SKSQ_Z="20231231"/></Record></Root>)");
    env->sdyf = "";  // no declaration period yet
    // Taking the base class lets the same checks run on both sources, with the name telling them
    // apart in a failure.
    auto check = [&](TZHCSCodeDictBase& d, const char* source) {
        EXPECT_EQ(d.UpdateDict(0), -1) << source;
        EXPECT_EQ(d.GetLastError()->GetErrorCode(), kErrNoMonth) << source;
        EXPECT_EQ(d.GetLastError()->GetErrorMsg(), kNoMonthText) << source;
        d.Clear();
        std::string out = "x";
        d.GetSBQX("SB0603", out);
        EXPECT_EQ(out, "") << source;
        EXPECT_EQ(d.GetLastError()->GetErrorCode(), kErrNoMonth) << source;
    };
    check(*Make<TZHCSCodeDict>(), "JSON");
    check(*Make<TZHCSCodeDict_XML>(), "XML");
}

}  // namespace
}  // namespace codedict
