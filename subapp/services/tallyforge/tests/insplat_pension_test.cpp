// The insurance platform's pension policies: the J060 answer and J061 body,
// the checks of one policy, the company's stored policies with their
// deduction state and filters, the exchanges against a fake TLS platform
// (a month reported once, even when its mark cannot be stored; the
// clean-up and the upload limited to this company), the automatic
// deduction in one transaction, and the export workbook.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

#include "contracts/services/excel_service.h"
#include "contracts/services/http_client.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/sub_app_info.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "contracts/services/debugger.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/insplat_pension.h"
#include "subapp/services/tallyforge/insplat_pension_template.h"
#include "subapp/services/tallyforge/insplat_platform.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tests/tally_mgr_fixture.h"
#include "subapp/services/testing/insplat_pension_fake.h"

namespace insplatpensiontest {
namespace {

namespace fs = std::filesystem;
using namespace tallyforge::insplat;
using winsys::Currency;

// The parse result is dereferenced without a check, so this helper takes nothing but literals that
// are valid amounts.
Currency P(const char* s) { return *Currency::Parse(s); }

// This stands in for the certificate type dictionary, so the parser can be tested without an
// installation. X201 becomes "1" and any other exchange code becomes the empty string.
std::string PensionLocalCard(const std::string& exchange) { return exchange == "X201" ? "1" : ""; }

TEST(InsplatPensionBodies, AJ060AnswerGivesPoliciesWithTheCappedDeductionAndTheMonthDefaults) {
    using taxfake::PensionPolicyRow;
    // The three rows cover a full policy, one with blank amounts and dates, and one whose amounts
    // and date are badly formed. X999 is unknown to the mapper above, so the second policy must
    // come out with an empty certificate type.
    const std::string answer = taxfake::PensionJ060Answer({
        {"L1", "156", "张三", "X201", "110101199001011234", "ZH1", "1234", "7200", "600", "500", "2018-01-01",
         "2028-12-31", "2018-11-15", "t1"},
        {"L2", "156", "李四", "X999", "110101199002021234", "ZH2", "5678", "3600", "300", "", "", "", "", "t2"},
        {"L3", "156", "王五", "X201", "110101199003031234", "ZH3", "9012", "abc", "12.34567", "x", "", "", "2019-3-1",
         ""},
    });
    std::vector<ZbxPensionPolicy> out;
    ASSERT_TRUE(ParseJ060Answer(answer, "201812", out, &PensionLocalCard));
    ASSERT_EQ(out.size(), 3u);
    // For L1, 600 + 500 is 1100, which is cut to 1000; for L2 the blank amount counts as zero and
    // 300 remains. L3 keeps 12.34567 rounded to four decimals, and its unreadable "x" adds
    // nothing. The month comes from the last date, so 2018-11-15 gives 201811 and 2019-3-1 gives
    // 201903 despite its single digits; the blank date of L2 falls back to the month passed in,
    // 201812.
    struct Want {
        const char* zzlx;
        const char* bqkcje;
        const char* ydbf;
        const char* sbkcyf;
        const char* jfqz;
    } want[] = {{"1", "1000", "600", "201811", "2028-12-31"},
                {"", "300", "300", "201812", ""},
                {"1", "12.3457", "12.3457", "201903", ""}};
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(out[i].LSID);
        EXPECT_EQ(out[i].ZZLX, want[i].zzlx);
        EXPECT_EQ(out[i].BQKCJE, P(want[i].bqkcje));
        EXPECT_EQ(out[i].YDBF, P(want[i].ydbf));
        EXPECT_EQ(out[i].SBKCYF, want[i].sbkcyf);
        EXPECT_EQ(out[i].JFQZ, want[i].jfqz);
        EXPECT_EQ(out[i].BDZT, "01");
        // Parsing leaves the taxpayer id empty. It is matched against the company's taxpayers in a
        // later step.
        EXPECT_EQ(out[i].NSRID, "");
    }
    // An annual premium of "abc" becomes zero and does not fail the whole answer.
    EXPECT_EQ(out[2].NDBF, Currency());
    EXPECT_FALSE(ParseJ060Answer("not json", "201812", out));
    // Valid JSON without a policy list counts as an empty download, unlike text that is not JSON.
    // The vector is reused from the calls before, so the check after this one also shows that no
    // policy of the first answer survives.
    EXPECT_TRUE(ParseJ060Answer(R"({"type":"SUCCESS"})", "201812", out));
    EXPECT_TRUE(out.empty());
    // February of a leap year shows that the end date is worked out from the calendar: 201602 ends
    // on the 29th.
    EXPECT_EQ(nlohmann::json::parse(BuildJ060Body("201602")),
              (nlohmann::json{{"skssqq", "2016-02-01"}, {"skssqz", "2016-02-29"}}));
}

TEST(InsplatPensionBodies, TheJ061BodyLeavesOutAZeroAnnualPremiumAndNegativeMonthlyRows) {
    // The last three amounts of a row are the annual premium, the monthly premium and the
    // deduction. The second row has a zero annual premium, the third a monthly premium of -1 that
    // must keep the row out of the body although its other amounts are positive.
    std::vector<J061Row> rows = {
        {"张三", "156", "201", "110101199001011234", "ZH1", "1234", "201812", "201812", P("12000"), P("1000"),
         P("1000")},
        {"李四", "156", "201", "110101199002021234", "ZH2", "5678", "201811", "201812", Currency(), P("83.5"),
         P("83.5")},
        {"王五", "156", "201", "110101199003031234", "ZH3", "9012", "201812", "201812", P("10"), P("-1"), P("1")},
    };
    auto j = nlohmann::json::parse(BuildJ061Body("201812", "2019-01-10 09:30:00", rows));
    EXPECT_EQ(j["pzzldm"], "BDA0610135");
    EXPECT_EQ(j["tbrsf"], "扣缴义务人");
    EXPECT_EQ(j["skssqq"], "2018-12-01");
    EXPECT_EQ(j["skssqz"], "2018-12-31");
    EXPECT_EQ(j["fbscsj"], "2019-01-10 09:30:00");
    // Three rows went in and the one with the negative monthly premium was dropped. The size is
    // asserted before the elements are read by index.
    ASSERT_EQ(j["mxsjx"].size(), 2u);
    // Amounts travel as JSON strings without padding zeros, so 12000 is "12000" and not a number
    // or "12000.00".
    EXPECT_EQ(j["mxsjx"][0]["ndbf"], "12000");
    EXPECT_EQ(j["mxsjx"][0]["bqkcje"], "1000");
    EXPECT_EQ(j["mxsjx"][0]["syylzhbh"], "ZH1");
    // A zero annual premium leaves the key out altogether; it is sent neither as "0" nor as null.
    EXPECT_FALSE(j["mxsjx"][1].contains("ndbf"));
    EXPECT_EQ(j["mxsjx"][1]["ydbf"], "83.5");
    // The month range widens to whole days: 201811 to 201812 becomes the first day of November to
    // the last day of December.
    EXPECT_EQ(j["mxsjx"][1]["sbkcyfq"], "2018-11-01");
    EXPECT_EQ(j["mxsjx"][1]["sbkcyfz"], "2018-12-31");
}

TEST(InsplatPensionBodies, APolicyPassesOnlyWithAnUndeductedIncomeRowAndValidCodes) {
    // A1 has an income row with nothing deducted yet and B2 one with 200 already deducted. The
    // policy built below carries no taxpayer id, so it can be matched to these rows by certificate
    // type and number alone.
    const std::vector<PensionIncomeRow> rows = {{"1001", "1", "A1", Currency()}, {"1002", "1", "B2", P("200")}};
    // The baseline passes all checks. A case changes one field of a fresh copy, so the field and
    // message it gets back belong to that change.
    auto good = [] {
        ZbxPensionPolicy p;
        p.ZZLX = "1";
        p.ZZHM = "A1";
        p.SYYLZHBH = "ZH000001";
        p.SBKCYF = "201812";
        p.BSJYM = "1234";
        return p;
    };
    // The changes are lambdas without captures, because they are stored as plain function
    // pointers. An empty expected field means that the policy passes. The accounts of 50 and 51
    // characters pin the limit as inclusive.
    struct Case {
        const char* what;
        void (*change)(ZbxPensionPolicy&);
        std::string field, message;
    } cases[] = {
        {"passes", [](ZbxPensionPolicy&) {}, "", ""},
        {"already deducted", [](ZbxPensionPolicy& p) { p.ZZHM = "B2"; }, "QTSYYLBX",
         "已在[正常工资薪金]所得项目中税前扣除[税延养老保险]200.00，无需进行税延养老险税优抵扣。"},
        {"no income", [](ZbxPensionPolicy& p) { p.ZZHM = "C3"; }, "QTSYYLBX",
         "未填写[正常工资薪金]所得，无需进行税延养老险税优抵扣。"},
        {"no account", [](ZbxPensionPolicy& p) { p.SYYLZHBH = ""; }, "SYYLZHBH", "【税延养老账户编码】不能为空。"},
        {"account of 50", [](ZbxPensionPolicy& p) { p.SYYLZHBH = std::string(50, 'Z'); }, "", ""},
        {"account of 51", [](ZbxPensionPolicy& p) { p.SYYLZHBH = std::string(51, 'Z'); }, "SYYLZHBH",
         "【税延养老账户编码】长度不能超过50。"},
        {"no month", [](ZbxPensionPolicy& p) { p.SBKCYF = ""; }, "SBKCYF", "【申报扣除月份】不能为空。"},
        {"no check code", [](ZbxPensionPolicy& p) { p.BSJYM = ""; }, "BSJYM", "【报税校验码】不能为空。"},
        {"letter in code", [](ZbxPensionPolicy& p) { p.BSJYM = "12A4"; }, "", ""},
        {"three digits", [](ZbxPensionPolicy& p) { p.BSJYM = "123"; }, "BSJYM", "【报税校验码】必须为四位数字。"},
        {"five digits", [](ZbxPensionPolicy& p) { p.BSJYM = "12345"; }, "BSJYM", "【报税校验码】必须为四位数字。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZbxPensionPolicy p = good();
        c.change(p);
        std::string field, message;
        // The empty expected field doubles as the expected return value. The two checks after it
        // also require that a passing policy leaves both the field and the message empty.
        EXPECT_EQ(VerifyZbxPensionPolicy(p, rows, "正常工资薪金", field, message), c.field.empty());
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(message, c.message);
    }
}

TEST(InsplatPensionBodies, DeductionStateNamesMapOnlyTheTwoStates) {
    const std::pair<std::string, std::string> pairs[] = {{"0", "未抵扣"}, {"1", "已抵扣"}, {"", ""}, {"2", ""}};
    for (const auto& [code, name] : pairs) {
        EXPECT_EQ(PensionDKZTCodeToName(code), name) << code;
        // The way back is checked for named states only: "" and "2" both give an empty name, so
        // that name cannot lead back to one code.
        if (!name.empty()) EXPECT_EQ(PensionDKZTNameToCode(name), code);
    }
    // A name outside the two states gives an empty code, so a wrong word cannot be taken for "0".
    EXPECT_EQ(PensionDKZTNameToCode("已扣除"), "");
}

class InsplatPensionDb : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        // The code is read from the dictionary, so the taxpayers and policies of these tests share
        // one certificate type and can be matched on it.
        card_ = svcbase::GetZZLXCodeDict()->NameToCode("居民身份证");
        ASSERT_FALSE(card_.empty());
        AddPerson({"1001", card_, "110101199001011234", "张三"});
        AddPerson({"1002", card_, "110101199002021234", "李四"});
        // Only 1001 gets a GH. The load test relies on this to see both a filled and an empty
        // value.
        Exec("UPDATE NSRJCXXZB SET GH='G01' WHERE KJYWRID=7 AND NSRID='1001'");
        AddPerson({"1001", card_, "110101199001011234", "张三", 8});  // the same person at agent 8
    }
    // The account is derived from the policy id, so L1 has ZHL1, which the filter test uses. The
    // amounts 0.125 and 600.125 have three decimals on purpose, to make the rounding to two
    // decimals on saving visible. The taxpayer id stays empty unless a test gives it.
    ZbxPensionPolicy Policy(const std::string& lsid, const std::string& zzhm, const std::string& xm,
                            const std::string& nsrid = "") {
        ZbxPensionPolicy p;
        p.LSID = lsid;
        p.NSRID = nsrid;
        p.XM = xm;
        p.ZZLX = card_;
        p.ZZHM = zzhm;
        p.SYYLZHBH = "ZH" + lsid;
        p.BSJYM = "1234";
        p.SBKCYF = "201812";
        p.NDBF = P("7200");
        p.YDBF = P("600");
        p.YDPJBF = P("0.125");
        p.BQKCJE = P("600.125");
        return p;
    }
    // Adds an income row of month 201812 with the given pension deduction. The table name goes
    // into the statement as text while the values are bound, so the table must be a constant of
    // the test. Without an income item the SDXM column is left out of the insert.
    void Income(const char* table, int agent, const char* nsrid, const char* amount, const char* sdxm = nullptr) {
        if (sdxm)
            Exec(std::string("INSERT INTO ") + table + "(KJYWRID, NSRID, SDYF, SDXM, QTSYYLBX) VALUES(?, ?, '201812', ?, ?)",
                 {int64_t(agent), std::string(nsrid), std::string(sdxm), std::string(amount)});
        else
            Exec(std::string("INSERT INTO ") + table + "(KJYWRID, NSRID, SDYF, QTSYYLBX) VALUES(?, ?, '201812', ?)",
                 {int64_t(agent), std::string(nsrid), std::string(amount)});
    }
    std::string card_;
};

TEST_F(InsplatPensionDb, ADownloadReplacesOnlyThisCompanysMonthWithTwoDecimalAmounts) {
    std::string message;
    // The other company's policy is saved first, so both later saves for this company have a
    // chance to delete it by mistake.
    ASSERT_EQ(SaveZbxPensionPolicies(8, "201812", {Policy("L8", "X", "甲")}, message), 0) << message;
    ASSERT_EQ(SaveZbxPensionPolicies(kAgent, "201812", {Policy("L1", "A", "乙"), Policy("L2", "B", "丙")}, message), 0);
    // The second save for the same company and month must replace L1 and L2, not add to them.
    ASSERT_EQ(SaveZbxPensionPolicies(kAgent, "201812", {Policy("L3", "C", "丁")}, message), 0);
    std::vector<ZbxPensionPolicy> mine;
    ASSERT_EQ(LoadZbxPensionPolicies(kAgent, "201812", {}, mine, message), 0) << message;
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].LSID, "L3");
    // Saving rounds to two decimals with the half going up: 600.125 is read back as 600.13 and
    // 0.125 as 0.13.
    EXPECT_EQ(mine[0].BQKCJE, P("600.13"));
    EXPECT_EQ(mine[0].YDPJBF, P("0.13"));
    // One row for agent 8 after three saves shows that the delete before the insert is limited to
    // the company.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB_ZBX WHERE KJYWRID=8"), "1");
    // An empty download empties this company's month.
    ASSERT_EQ(SaveZbxPensionPolicies(kAgent, "201812", {}, message), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB_ZBX WHERE KJYWRID=7"), "0");
}

TEST_F(InsplatPensionDb, TheDeductionStateFollowsThisCompanysIncomeRowsAndTheFiltersMatchAnywhere) {
    std::string message;
    AddPerson({"1003", card_, "110101199003031234", "王五"});
    AddPerson({"1004", card_, "110101199004041234", "赵六"});
    // L1 is stored under a three-character name with the searched character in the middle, so the
    // name filter has to match inside the name. The taxpayer ids are given here because the
    // deduction state is looked up through them.
    ASSERT_EQ(SaveZbxPensionPolicies(kAgent, "201812",
                                     {Policy("L1", "110101199001011234", "张三丰", "1001"),
                                      Policy("L2", "110101199002021234", "李四", "1002"),
                                      Policy("L3", "110101199003031234", "王五", "1003"),
                                      Policy("L4", "110101199004041234", "赵六", "1004")},
                                     message),
              0);
    Income("ZCGZXJMXB", kAgent, "1001", "200");          // deducted
    Income("ZCGZXJMXB", 8, "1002", "300");               // another company's income does not count
    Income("FGZXJB", kAgent, "1003", "100", "0402");     // only labour remuneration counts
    Income("FGZXJB", kAgent, "1004", "100", "0401");     // deducted
    // The condition's fields are name, account, check code and deduction state, and an empty one
    // does not filter. "HL" sits inside ZHL1 to ZHL4 and matches all four. "%" must match nothing:
    // taken as a wildcard it would return every policy, so the filter has to treat it as an
    // ordinary character.
    struct Case {
        ZbxPensionCondition cond;
        std::vector<std::string> lsids;
    } cases[] = {
        {{}, {"L1", "L2", "L3", "L4"}},
        {{"", "", "", "1"}, {"L1", "L4"}},
        {{"", "", "", "0"}, {"L2", "L3"}},
        {{"三", "", "", ""}, {"L1"}},
        {{"", "HL", "", ""}, {"L1", "L2", "L3", "L4"}},
        {{"", "L2", "", "0"}, {"L2"}},
        {{"", "", "%", ""}, {}},
    };
    for (const auto& c : cases) {
        std::vector<ZbxPensionPolicy> out;
        ASSERT_EQ(LoadZbxPensionPolicies(kAgent, "201812", c.cond, out, message), 0) << message;
        // The ids are compared as a list, so the order of the loaded policies is part of what is
        // checked.
        std::vector<std::string> got;
        for (const auto& p : out) got.push_back(p.LSID);
        EXPECT_EQ(got, c.lsids) << c.cond.XM << "|" << c.cond.SYYLZHBH << "|" << c.cond.BSJYM << "|" << c.cond.DKZT;
    }
    std::vector<ZbxPensionPolicy> all;
    ASSERT_EQ(LoadZbxPensionPolicies(kAgent, "201812", {}, all, message), 0);
    // GH is not set by the saved policies. It comes from the taxpayer's record, and a taxpayer
    // without one gives an empty text.
    EXPECT_EQ(all[0].GH, "G01");
    EXPECT_EQ(all[1].GH, "");
}

TEST_F(InsplatPensionDb, TheTaxpayerIdFillTouchesOnlyThisCompanysRowsFromItsOwnTaxpayers) {
    std::string message;
    // This policy is saved without a taxpayer id, which is what the fill looks for.
    ASSERT_EQ(SaveZbxPensionPolicies(kAgent, "201812", {Policy("L1", "110101199001011234", "张三")}, message), 0);
    // Agent 8 has a taxpayer with this same certificate, so a fill that forgot the company would
    // find an id for this row too.
    Exec("INSERT INTO SYYLBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, ZZLX, ZZHM) VALUES(8, '201812', 'L8', '', ?, "
         "'110101199001011234')", {card_});
    // Agent 9 has no taxpayer here and its id is NULL, not empty. Reading "<null>" back shows that
    // the row was not touched, not even to turn NULL into an empty text.
    Exec("INSERT INTO SYYLBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, ZZLX, ZZHM) VALUES(9, '201812', 'L9', NULL, ?, "
         "'110101199001011234')", {card_});
    ASSERT_EQ(FillZbxPensionNsrIds(kAgent, message), 0) << message;
    EXPECT_EQ(Scalar("SELECT NSRID FROM SYYLBXMXB_ZBX WHERE LSID='L1'"), "1001");
    EXPECT_EQ(Scalar("SELECT NSRID FROM SYYLBXMXB_ZBX WHERE LSID='L8'"), "");
    EXPECT_EQ(Scalar("SELECT NSRID FROM SYYLBXMXB_ZBX WHERE LSID='L9'"), "<null>");
}

TEST_F(InsplatPensionDb, TheUploadRowsNameAPersonOnceEvenWhenAnotherCompanyHasTheSameTaxpayerId) {
    // Taxpayer 1001 exists at agents 7 and 8. A join on the taxpayer id without the company would
    // return this row twice.
    Exec("INSERT INTO SYYLBXMXB(KJYWRID, SYYLZHBH, SDYF, NSRID, BBLB, BSJYM, SBKCYF_Q, SBKCYF_Z, NDBF, YDBF, "
         "BQKCJE, SJLY) VALUES(7, 'ZH1', '201812', '1001', 'SB0603', '1234', '201812', '201812', 0, 600, 600, 0)");
    // This row is of form SB0611, and the upload takes the SB0603 rows, so it must not appear in
    // the result.
    Exec("INSERT INTO SYYLBXMXB(KJYWRID, SYYLZHBH, SDYF, NSRID, BBLB, BSJYM, SBKCYF_Q, SBKCYF_Z, NDBF, YDBF, "
         "BQKCJE, SJLY) VALUES(7, 'ZH2', '201812', '1002', 'SB0611', '1234', '201812', '201812', 0, 600, 600, 0)");
    std::vector<J061Row> rows;
    std::string message;
    ASSERT_EQ(LoadJ061Rows(kAgent, "201812", rows, message), 0) << message;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ZJHM, "110101199001011234");
    EXPECT_EQ(rows[0].SYYLZHBH, "ZH1");
}

// A failed statement of the download, its save or the upload is logged with
// the statement and the database's reason, never with a person's values.
TEST_F(InsplatPensionDb, AFailedStatementIsLoggedWithTheStatementAndTheDatabasesReasonOnly) {
    std::string message;
    std::vector<ZbxPensionPolicy> items = {Policy("L1", "110101199001011234", "张三")};
    // The trigger makes the insert fail with a text of its own, which can then be looked for in
    // the log as the database's reason.
    Exec("CREATE TRIGGER pension_refuse_policy BEFORE INSERT ON SYYLBXMXB_ZBX BEGIN SELECT RAISE(ABORT, 'refused'); "
         "END");
    payertest::LogTail log;
    EXPECT_EQ(SaveZbxPensionPolicies(kAgent, "201812", items, message), -1);
    EXPECT_EQ(message, "执行数据库操作失败，请联系服务商。");
    // A missing table makes the reading statements fail, since a trigger cannot refuse a SELECT.
    // The tables are dropped one at a time, each just before the call that needs it.
    Exec("DROP TABLE SYYLBXMXB");
    std::vector<J061Row> rows;
    EXPECT_EQ(LoadJ061Rows(kAgent, "201812", rows, message), -1);
    Exec("DROP TABLE NSRJCXXZB");
    EXPECT_EQ(MatchZbxPensionTaxpayers(kAgent, items, message), -1);
    const std::string text = log.Text();
    // The expected lines stop before the values begin. That the values are absent is checked
    // separately, by name and certificate number, because the failing insert did carry both.
    for (const char* line : {"[TZBXSYYLBXManager.SaveObjects] SQL ERROR:INSERT INTO SYYLBXMXB_ZBX(KJYWRID",
                             "[TZBXSYYLBXManager.UpLoadSYYLBXXX] SQL ERROR:SELECT t1.NDBF",
                             "[TZBXSYYLBXManager.DownLoadSYYLBXXX] SQL ERROR:SELECT NSRID, GH, ZZLX, ZZHM FROM NSRJCXXZB"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_NE(text.find(", Reason:refused"), std::string::npos) << text;
    EXPECT_EQ(text.find("张三"), std::string::npos) << text;
    EXPECT_EQ(text.find("110101199001011234"), std::string::npos) << text;
}

TEST_F(InsplatPensionDb, PrintHandsThePoliciesToTheReportPrinterWithItsDefinition) {
    const std::vector<ZbxPensionPolicy> items = {Policy("L1", "A1", "张三"), Policy("L2", "B2", "李四")};
    const std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
    // The definition file is deleted from this folder next, so the test stops here unless the
    // folder lies inside its own installation copy.
    ASSERT_EQ(reports.rfind(root_, 0), 0u) << reports;
    fs::create_directories(reports);
    fs::remove(reports + "rpt_zbxsyylbx.xml");
    svctest::PlatformScript script;
    ASSERT_TRUE(script);
    // The scripted printer answers "1" for success; the later text answer is handed on as the
    // error message.
    script->SetAnswer("PrintReport", "1");
    std::string message;
    EXPECT_EQ(PrintZbxPensionPolicies(items, message), -1);
    EXPECT_EQ(message, "配置文件[rpt_zbxsyylbx.xml]未找到。");
    // The missing definition is found before the printer is called, even though the script would
    // have answered with success.
    EXPECT_TRUE(script->Calls().empty());
    fs::copy_file(svctest::LaidOutInstallation() + "DKDJ/Report/rpt_zbxsyylbx.xml", reports + "rpt_zbxsyylbx.xml");
    ASSERT_EQ(PrintZbxPensionPolicies(items, message), 0) << message;
    script->SetAnswer("PrintReport", "打印机未就绪");
    EXPECT_EQ(PrintZbxPensionPolicies(items, message), -1);
    EXPECT_EQ(message, "打印机未就绪");
    auto calls = script->Calls();
    // Three prints lead to two calls: the one without a definition did not reach the printer,
    // while the one the printer refused did.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "PrintReport|nsrjcxxNJXX.rav|rpt_zbxsyylbx.xml|PrinterSet.xml|kjywrmc=;nsrsbh=;sdyf=201812|2");
}

// The exchanges against a fake TLS platform.
class InsplatPensionNet : public InsplatPensionDb {
protected:
    // The order matters. The base makes the installation copy under root_, the server must run
    // before its address and port can be written, and the configuration files must be in place
    // before the net manager is initialised.
    void SetUp() override {
        InsplatPensionDb::SetUp();
        server_ = std::make_unique<taxfake::FakeTaxServer>(true);
        {
            // The block ends the stream's life, so the file is flushed and closed before Init
            // reads the configuration.
            std::ofstream ini(root_ + "DKDJ/Action.ini");
            ini << taxfake::PensionActionIni();
        }
        fs::create_directories(root_ + "DKDJ/AppComs/Net");
        WriteNcc(server_->Host());
        auto agent = globalvars::GetKjywrInfo();
        agent->SetDJXH("10013100000000077");
        agent->SetSWDJZH("91310000MA1TEST07");
        agent->SetKJYWRMC("测试公司");
        platform_ = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*platform_);
        ASSERT_EQ(globalvars::GetNetManagerSxfw()->Init(""), 0);
        // The fake server has its own certificate authority, which the client must be given or the
        // TLS connection to it fails.
        globalvars::GetHttpClientSxfw()->SetCAFile(server_->CAFile());
        // The answers have to carry the exchange code that maps back to card_. Were it empty, a
        // known certificate type could not be told from an unknown one, hence the check that
        // follows.
        zjlx_ = svcbase::GetZZLXCodeDict()->MapToExchangeCode(card_);
        ASSERT_FALSE(zjlx_.empty());
    }
    // The script and the server go before the base fixture, in the reverse order of the set-up.
    void TearDown() override {
        platform_.reset();
        server_.reset();
        InsplatPensionDb::TearDown();
    }
    // The host is a parameter so that a test can put in another address while keeping the server's
    // port. Opening the file empties it, so a second call replaces the settings.
    void WriteNcc(const std::string& host) {
        std::ofstream f(root_ + "DKDJ/AppComs/Net/SxfwCommunication.ncc");
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SXFW><SERVERIP>" << host << "</SERVERIP><PORT>"
          << server_->Port() << "</PORT><TIMEOUT>5</TIMEOUT></SXFW>";
    }
    // A deduction row of the month (SB0603).
    void Deduction(int agent, const char* nsrid, const char* account, const char* ndbf) {
        // The month, the premiums of 600 and the form are fixed; the annual premium is the part
        // that varies, as "0" must drop out of the upload's body. A test that needs another month
        // or a negative premium writes its own insert.
        Exec("INSERT INTO SYYLBXMXB(KJYWRID, SYYLZHBH, SDYF, NSRID, BBLB, BSJYM, SBKCYF_Q, SBKCYF_Z, NDBF, YDBF, "
             "BQKCJE, SJLY) VALUES(?, ?, '201812', ?, 'SB0603', '1234', '201812', '201812', ?, 600, 600, 0)",
             {int64_t(agent), std::string(account), std::string(nsrid), std::string(ndbf)});
    }
    std::unique_ptr<svctest::PlatformScript> platform_;
    std::unique_ptr<taxfake::FakeTaxServer> server_;
    std::string zjlx_;
};

TEST_F(InsplatPensionNet, PoliciesDownloadWithThePensionCredentialAndFillTheCompanysTable) {
    std::string message;
    // A credential of the other kind is stored for the same company and month, so using the wrong
    // one would show in the request's header.
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-HEALTH", kSfpzHealth, 0, ""}, message), 0);
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-PENSION", kSfpzPension, 0, ""}, message), 0);
    // L1 carries a known certificate type and no date; L2 an unknown type. One download thus shows
    // a matched and an unmatched policy.
    server_->SetJson(taxfake::kPensionJ060Path,
                     {taxfake::Fault::None,
                      taxfake::PensionJ060Answer(
                          {{"L1", "156", "张三", zjlx_, "110101199001011234", "ZH1", "1234", "7200", "600", "500", "",
                            "", "", "t1"},
                           {"L2", "156", "某人", "UNKNOWN", "110101199002021234", "ZH2", "5678", "", "300", "", "", "",
                            "", "t2"}})});
    std::vector<ZbxPensionPolicy> items;
    ASSERT_EQ(DownLoadSYYLBXXX(items, message), 0) << message;
    ASSERT_EQ(items.size(), 2u);
    auto sent = server_->JsonRequests(taxfake::kPensionJ060Path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("sfpz"), "PZ-PENSION");
    // The body covers the month in hand, 201812, up to its last day.
    EXPECT_EQ(nlohmann::json::parse(sent[0].body)["skssqz"], "2018-12-31");
    // The deduction is 600 + 500 cut to 1000, and the month is the default for a missing date.
    // Joining the values with || gives NULL if one of them is NULL, so this also shows that all
    // three are filled.
    EXPECT_EQ(Scalar("SELECT NSRID || '/' || BQKCJE || '/' || SBKCYF FROM SYYLBXMXB_ZBX WHERE LSID='L1' AND KJYWRID=7"),
              "1001/1000/201812");
    // An unknown certificate type finds no taxpayer.
    EXPECT_EQ(Scalar("SELECT ZZLX || '/' || NSRID FROM SYYLBXMXB_ZBX WHERE LSID='L2'"), "/");
    // The caller's list is completed along with the table: GH was not part of the platform's
    // answer.
    EXPECT_EQ(items[0].GH, "G01");

    // An answer that is not JSON leaves the stored download as it was.
    server_->SetJson(taxfake::kPensionJ060Path, {taxfake::Fault::None, "<html>busy</html>"});
    // The answer has to be parsed before the old rows are deleted. In the other order a busy page
    // would wipe the two stored policies.
    EXPECT_EQ(DownLoadSYYLBXXX(items, message), -1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB_ZBX WHERE KJYWRID=7"), "2");
}

TEST_F(InsplatPensionNet, TheManagersDownloadShowsItsProgressAndEndsIt) {
    std::string message;
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-PENSION", kSfpzPension, 0, ""}, message), 0);
    // A download without policies is still a success and must run through all the progress steps
    // to 100.
    server_->SetJson(taxfake::kPensionJ060Path, {taxfake::Fault::None, taxfake::PensionJ060Answer({})});
    auto manager = svcbase::GetZBXSYYLBXManager();
    ASSERT_TRUE(manager);
    tallytest::RecordingProgressView view;
    svc::Ref<svc::IZBXSYYLBXItems> items;
    ASSERT_EQ(manager->DownLoadSYYLBXXX(items, &view), 0) << manager->GetLastError()->GetErrorMsg();
    EXPECT_EQ(view.captions, std::vector<std::string>{"正在下载保单信息，请稍等"});
    EXPECT_EQ(view.max, 100);
    EXPECT_EQ(view.positions, (std::vector<int>{10, 50, 60, 100}));
    // The view must be closed at the end, or the progress window would stay open after the
    // download.
    EXPECT_FALSE(view.showing);
}

// The manager hands on the number of the failure it copies with its text.
TEST_F(InsplatPensionNet, TheManagerKeepsTheErrorNumberOfTheFailureItHandsOn) {
    std::string message;
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-PENSION", kSfpzPension, 0, ""}, message), 0);
    auto manager = svcbase::GetZBXSYYLBXManager();
    ASSERT_TRUE(manager);
    svc::Ref<svc::IZBXSYYLBXItems> items;
    // The server's failure comes first, while the credential table still exists, so the request is
    // really sent and the network error is the one handed on.
    server_->SetJson(taxfake::kPensionJ060Path, {taxfake::Fault::Status500, ""});
    EXPECT_EQ(manager->DownLoadSYYLBXXX(items, nullptr), -1);
    EXPECT_EQ(manager->GetLastError()->GetErrorCode(), svc::kNetAnswerUnknown);
    EXPECT_EQ(manager->GetLastError()->GetErrorMsg(), "系统异常，请稍后再试！");
    // Without its table the credential cannot be read, and the same manager must now report the
    // database's number in place of the network's.
    Exec("DROP TABLE ZBXSFPZXXB");
    EXPECT_EQ(manager->DownLoadSYYLBXXX(items, nullptr), -1);
    EXPECT_EQ(manager->GetLastError()->GetErrorCode(), svc::err::kDatabase);
    EXPECT_EQ(manager->GetLastError()->GetErrorMsg(), "执行数据库操作失败，请联系服务商。");
    // The month has no deduction rows, yet the upload fails: the credential table is read before
    // an empty month can end it with success.
    EXPECT_EQ(manager->UpLoadSYYLBXXX("2019-01-10 09:30:00", nullptr), -1);
    EXPECT_EQ(manager->GetLastError()->GetErrorCode(), svc::err::kDatabase);
}

TEST_F(InsplatPensionNet, APlainPlatformAddressIsRefusedBeforeAnythingIsSent) {
    // The file is rewritten after the net manager was initialised, and the calls below must still
    // notice the plain address.
    WriteNcc("http://127.0.0.1");
    std::vector<ZbxPensionPolicy> items;
    std::string message;
    EXPECT_EQ(DownLoadSYYLBXXX(items, message), -1);
    EXPECT_NE(message.find("https"), std::string::npos);
    // The upload needs a deduction row with income behind it. Without one it would have nothing to
    // report, and its refusal would prove less.
    Deduction(kAgent, "1001", "ZH1", "0");
    Income("ZCGZXJMXB", kAgent, "1001", "600");
    EXPECT_EQ(UpLoadSYYLBXXX("2019-01-10 09:30:00", message), -1);
    // Requests() is asked without a path, so a request of another kind, such as one for a
    // credential, would be noticed as well.
    EXPECT_TRUE(server_->Requests().empty());
}

// Rows with a negative monthly premium are not reported, and an empty
// list of rows is never sent: such a month sends nothing.
TEST_F(InsplatPensionNet, AMonthWhoseEveryDeductionRowHasANegativePremiumSendsNothing) {
    std::string message;
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-PENSION", kSfpzPension, 0, ""}, message), 0);
    // With income in the month the clean-up keeps the deduction row, so the negative premium is
    // the reason that nothing is sent.
    Income("ZCGZXJMXB", kAgent, "1001", "600");
    Exec("INSERT INTO SYYLBXMXB(KJYWRID, SYYLZHBH, SDYF, NSRID, BBLB, BSJYM, SBKCYF_Q, SBKCYF_Z, NDBF, YDBF, BQKCJE, "
         "SJLY) VALUES(7, 'ZH1', '201812', '1001', 'SB0603', '1234', '201812', '201812', 0, -100, 600, 0)");
    server_->SetJson(taxfake::kPensionJ061Path, taxfake::PensionJ061Accepted());
    ASSERT_EQ(UpLoadSYYLBXXX("2019-01-10 09:30:00", message), 0) << message;
    EXPECT_TRUE(server_->JsonRequests(taxfake::kPensionJ061Path).empty());
    SfpzInfo back;
    ASSERT_EQ(LoadSfpzInfo(kAgent, "201812", kSfpzPension, back, message), 0);
    // The month stays unreported, so a later upload can still send it once there are rows to
    // report.
    EXPECT_EQ(back.SFSC, 0);
}

// The upload's body is made under its own name in the trace.
TEST_F(InsplatPensionNet, TheUploadsBodyIsTracedFromEntryToExitUnderItsOwnName) {
    auto debugger = svcbase::GetDebugger();
    ASSERT_TRUE(debugger);
    debugger->SetDebugOn(true);
    // The debugger is shared by the whole program. The destructor turns it off even when an ASSERT
    // leaves the test early.
    struct Off {
        svc::Ref<svc::IDebugger> d;
        ~Off() { d->SetDebugOn(false); }
    } off{debugger};
    std::string message;
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-PENSION", kSfpzPension, 0, ""}, message), 0);
    Income("ZCGZXJMXB", kAgent, "1001", "600");
    Deduction(kAgent, "1001", "ZH1", "0");
    server_->SetJson(taxfake::kPensionJ061Path, taxfake::PensionJ061Accepted());
    payertest::LogTail log;
    ASSERT_EQ(UpLoadSYYLBXXX("2019-01-10 09:30:00", message), 0) << message;
    // The trace lines are worth checking only for an upload that really built and sent a body.
    EXPECT_EQ(server_->JsonRequests(taxfake::kPensionJ061Path).size(), 1u);
    const std::string text = log.Text();
    EXPECT_NE(text.find("Enter GenerateData"), std::string::npos) << text;
    EXPECT_NE(text.find("Leave GenerateData"), std::string::npos) << text;
}

TEST_F(InsplatPensionNet, TheUploadReportsTheMonthOnceAndCleansOnlyThisCompanysRowsWithoutIncome) {
    std::string message;
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-PENSION", kSfpzPension, 0, ""}, message), 0);
    // Nothing to report: no request, the credential unchanged.
    ASSERT_EQ(UpLoadSYYLBXXX("2019-01-10 09:30:00", message), 0) << message;
    // No rows means no request, and the mark read back below stays 0, so the same month can be
    // uploaded once rows exist.
    EXPECT_TRUE(server_->JsonRequests(taxfake::kPensionJ061Path).empty());
    SfpzInfo back;
    ASSERT_EQ(LoadSfpzInfo(kAgent, "201812", kSfpzPension, back, message), 0);
    EXPECT_EQ(back.SFSC, 0);

    // Of the five rows below, two are income rows and three test the company limit or the
    // clean-up. ZH9 has income at its own company, so nothing but the company number can keep it
    // out of the body. ZH8 has none, so a clean-up across companies would delete it.
    Income("ZCGZXJMXB", kAgent, "1001", "600");
    Deduction(kAgent, "1001", "ZH1", "0");        // sent, without "ndbf"
    Deduction(kAgent, "1002", "ZH2", "7200");     // no income this month: cleaned up
    Deduction(8, "1002", "ZH8", "7200");          // another company's row stays
    Income("ZCGZXJMXB", 8, "1001", "600");
    Deduction(8, "1001", "ZH9", "7200");          // never sent with this company's month
    server_->SetJson(taxfake::kPensionJ061Path, taxfake::PensionJ061Accepted());
    ASSERT_EQ(UpLoadSYYLBXXX("2019-01-10 09:30:00", message), 0) << message;
    auto sent = server_->JsonRequests(taxfake::kPensionJ061Path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("sfpz"), "PZ-PENSION");
    auto body = nlohmann::json::parse(sent[0].body);
    EXPECT_EQ(body["fbscsj"], "2019-01-10 09:30:00");
    ASSERT_EQ(body["mxsjx"].size(), 1u);
    EXPECT_EQ(body["mxsjx"][0]["syylzhbh"], "ZH1");
    // The body carries the platform's code for the certificate type, not the program's own code
    // stored with the taxpayer.
    EXPECT_EQ(body["mxsjx"][0]["zjlx"], zjlx_);
    EXPECT_FALSE(body["mxsjx"][0].contains("ndbf"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB WHERE KJYWRID=7 AND NSRID='1002'"), "0");
    // Both rows of agent 8 are left, ZH8 without income and ZH9 with it.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB WHERE KJYWRID=8"), "2");
    ASSERT_EQ(LoadSfpzInfo(kAgent, "201812", kSfpzPension, back, message), 0);
    // An accepted answer sets the mark to 1 and stores the time, while the credential itself is
    // kept.
    EXPECT_EQ(back.SFSC, 1);
    EXPECT_EQ(back.SFPZ, "PZ-PENSION");
    EXPECT_FALSE(back.SCSJ.empty());

    // A second accepted declaration of the month sends nothing again.
    ASSERT_EQ(UpLoadSYYLBXXX("2019-01-11 10:00:00", message), 0) << message;
    // The mark of the month stops the second upload. The call still returns 0, because a month
    // already reported is not an error.
    EXPECT_EQ(server_->JsonRequests(taxfake::kPensionJ061Path).size(), 1u);
}

TEST_F(InsplatPensionNet, AnUploadOfTheAcceptedDeclarationsMonthReportsThatMonthWithItsCredential) {
    std::string message;
    // Only November has a credential here, while the month in hand is December. A call that took
    // the month in hand would miss both this credential and the rows of ZH11.
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201811", "PZ-NOV", kSfpzPension, 0, ""}, message), 0);
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDYF, QTSYYLBX) VALUES(7, '1001', '201811', 600)");
    Exec("INSERT INTO SYYLBXMXB(KJYWRID, SYYLZHBH, SDYF, NSRID, BBLB, BSJYM, SBKCYF_Q, SBKCYF_Z, NDBF, YDBF, BQKCJE, "
         "SJLY) VALUES(7, 'ZH11', '201811', '1001', 'SB0603', '1234', '201811', '201811', 0, 600, 600, 0)");
    Deduction(kAgent, "1001", "ZH12", "0");  // the month in hand, 201812
    Income("ZCGZXJMXB", kAgent, "1001", "600");
    server_->SetJson(taxfake::kPensionJ061Path, taxfake::PensionJ061Accepted());
    ASSERT_EQ(UpLoadSYYLBXXX(kAgent, "201811", "2018-12-10 09:30:00", message), 0) << message;
    auto sent = server_->JsonRequests(taxfake::kPensionJ061Path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("sfpz"), "PZ-NOV");
    auto body = nlohmann::json::parse(sent[0].body);
    // The period, the rows and the credential must come from the month passed in. The December row
    // ZH12 also qualifies for an upload, so its absence shows that it was kept out by month.
    EXPECT_EQ(body["skssqq"], "2018-11-01");
    ASSERT_EQ(body["mxsjx"].size(), 1u);
    EXPECT_EQ(body["mxsjx"][0]["syylzhbh"], "ZH11");
    SfpzInfo back;
    ASSERT_EQ(LoadSfpzInfo(kAgent, "201811", kSfpzPension, back, message), 0);
    EXPECT_EQ(back.SFSC, 1);
}

TEST_F(InsplatPensionNet, AnUploadIsNotSentWithoutItsMarkNorSentAgainWhenItsAnswerCannotBeStored) {
    // The last field is the number of requests the first upload may make. The first trigger
    // refuses just the final mark of 1, so the earlier mark goes in and the request is sent. The
    // second pair refuses inserts and updates alike, so no mark can be set by either way and
    // nothing may be sent.
    struct Case {
        const char* what;
        const char* month;
        const char* triggers;
        size_t sent;
    } cases[] = {
        // The platform takes it; the month stays marked posted and is not sent twice.
        {"the answer cannot be recorded", "201812",
         "CREATE TRIGGER pension_refuse_upd BEFORE UPDATE ON ZBXSFPZXXB WHEN NEW.SFSC = 1 BEGIN SELECT "
         "RAISE(ABORT, 'refused'); END",
         1},
        // Nothing goes out that could not be marked.
        {"no mark goes in at all", "201811",
         "CREATE TRIGGER pension_refuse_ins BEFORE INSERT ON ZBXSFPZXXB BEGIN SELECT RAISE(ABORT, 'refused'); END; "
         "CREATE TRIGGER pension_refuse_upd BEFORE UPDATE ON ZBXSFPZXXB BEGIN SELECT RAISE(ABORT, 'refused'); END",
         0},
    };
    server_->SetJson(taxfake::kPensionJ061Path, taxfake::PensionJ061Accepted());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases use different months, so the mark left by the first one does not affect the
        // second.
        SetMonth(c.month);
        std::string message;
        // The credential is saved before the triggers exist, since the second pair would refuse
        // it.
        ASSERT_EQ(SaveSfpzInfo({kAgent, c.month, "PZ-PENSION", kSfpzPension, 0, ""}, message), 0);
        Exec(std::string("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDYF, QTSYYLBX) VALUES(7, '1001', '") + c.month +
             "', 600)");
        Exec(std::string("INSERT INTO SYYLBXMXB(KJYWRID, SYYLZHBH, SDYF, NSRID, BBLB, BSJYM, SBKCYF_Q, SBKCYF_Z, "
                         "NDBF, YDBF, BQKCJE, SJLY) VALUES(7, 'ZH1', '") +
             c.month + "', '1001', 'SB0603', '1234', '" + c.month + "', '" + c.month + "', 0, 600, 600, 0)");
        // ExecScript is used because the second case holds two statements in one text.
        ASSERT_TRUE(conn_->ExecScript(c.triggers)) << conn_->GetLastError();
        // Requests of the previous case must not count in this one.
        server_->ClearRequests();
        EXPECT_EQ(UpLoadSYYLBXXX("2019-01-10 09:30:00", message), -1);
        EXPECT_EQ(server_->JsonRequests(taxfake::kPensionJ061Path).size(), c.sent);
        // The first case creates one trigger and the second two, so the drop has to accept a
        // missing one.
        Exec("DROP TRIGGER IF EXISTS pension_refuse_ins");
        Exec("DROP TRIGGER IF EXISTS pension_refuse_upd");
        // Read back from the database, as a later run of the program would.
        EXPECT_EQ(UpLoadSYYLBXXX("2019-01-10 09:30:00", message), c.sent ? -1 : 0) << message;
        // Both cases end at one request. In the first the stored mark blocks a second sending,
        // which gives -1 and 1 + 0 requests. In the second no mark was left behind, so the retry
        // goes through and gives 0 + 1.
        EXPECT_EQ(server_->JsonRequests(taxfake::kPensionJ061Path).size(), 1u);
    }
}

// The automatic deduction against the regular-wage manager.
class InsplatPensionDeduct : public tallytest::TallyMgrTest {
protected:
    void SetUp() override {
        TallyMgrTest::SetUp();
        // An ASSERT in the base set-up returns from the base method alone, so without this check
        // the code below would run on a half-made fixture.
        if (HasFatalFailure()) return;
        auto service = tallyforge::GetTaxService();
        ASSERT_TRUE(service);
        wage_ = svc::Ref<svc::ITaxItemManager>(service->GetTaxZCGZXJManager());
        // The concrete class is needed for methods outside the interface. The raw pointer owns
        // nothing and is valid as long as wage_ holds the manager.
        wageMgr_ = dynamic_cast<tallyforge::TTaxItemManager*>(wage_.get());
        ASSERT_TRUE(wageMgr_);
        // 1001 earns 10,000 in the month: (10,000 - 5,000) × 10 % - 210 = 290.
        svc::Ref<svc::ITaxItem> item;
        ASSERT_EQ(wageMgr_->NewTaxItem(item, "0101"), 0) << wageMgr_->GetLastError()->GetErrorMsg();
        ASSERT_EQ(wageMgr_->UpdateNsrInfo("1001", item.get(), true), 0);
        item->SetSRE_CJ(P("10000"));
        item->SetFYKCBZ(P("5000"));
        // The tax is calculated before the item is saved, so the stored row starts with a real
        // amount that the deduction can then lower.
        ASSERT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
        auto list = wageMgr_->CreateTaxItems();
        list->AddTaxItem(item.get());
        ASSERT_EQ(wageMgr_->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0)
            << wageMgr_->GetLastError()->GetErrorMsg();
        // The starting tax is pinned here, so a later 190 or an unchanged 290 can be put down to
        // the deduction.
        ASSERT_EQ(WageColumn("YNSE"), "290");
    }
    void TearDown() override {
        // The raw pointer is cleared first, then the reference is released, and both happen before
        // the base takes down what the manager works on.
        wageMgr_ = nullptr;
        wage_ = nullptr;
        TallyMgrTest::TearDown();
    }
    std::string WageColumn(const char* column) {
        // Adding 0.0 makes the database treat the column as a number, so the comparison does not
        // depend on how the amount was stored.
        return Scalar(std::string("SELECT ") + column + " + 0.0 FROM ZCGZXJMXB WHERE KJYWRID=7 AND NSRID='1001'");
    }
    // A stored policy of 张三 without taxpayer id, as a download leaves it
    // when the taxpayer was added afterwards.
    ZbxPensionPolicy Stored(const std::string& lsid, const char* amount) {
        // The monthly premium and the deduction get the same amount and the third premium stays
        // zero. A test can therefore add up the deductions directly from the amounts it passes.
        ZbxPensionPolicy p;
        p.LSID = lsid;
        p.XM = "张三";
        p.ZZLX = "10";
        p.ZZHM = "110101199001011234";
        p.SYYLZHBH = "ZH" + lsid;
        p.BSJYM = "1234";
        p.SBKCYF = "201812";
        p.NDBF = P("12000");
        p.YDBF = P(amount);
        p.BQKCJE = P(amount);
        return p;
    }
    svc::Ref<svc::ITaxItemManager> wage_;
    tallyforge::TTaxItemManager* wageMgr_ = nullptr;
};

TEST_F(InsplatPensionDeduct, TwoPoliciesOfAPayeeRaiseItsIncomeRowUpToTheCapAndAreRecordedOnce) {
    // 600 and 700 are each below the cap, but together they make 1300, so the income row must stop
    // at 1000.
    std::vector<ZbxPensionPolicy> chosen = {Stored("L1", "600"), Stored("L2", "700")};
    std::string message;
    ASSERT_EQ(SaveZbxPensionPolicies(kAgent, "201812", chosen, message), 0) << message;
    // Another company's policy without taxpayer id stays as it is.
    Exec("INSERT INTO SYYLBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, ZZLX, ZZHM) VALUES(8, '201812', 'L8', '', '10', "
         "'110101199001011234')");
    PensionDeductResult result;
    // The chosen policies have no taxpayer id. The deduction must find 1001 by the certificate, or
    // there would be no income row to raise.
    ASSERT_EQ(ImportSYYLBXToDKDJ(chosen, "0101", result, message), 0) << message << result.report;
    // The count is of policies, not payees: both belong to one person, and the report text also
    // says 2.
    EXPECT_EQ(result.passed, 2);
    EXPECT_NE(result.report.find("本次需自动扣除2人，其中成功2人，失败0人。"), std::string::npos);
    EXPECT_EQ(WageColumn("QTSYYLBX"), "1000");
    // (10,000 - 5,000 - 1,000) × 10 % - 210 = 190.
    EXPECT_EQ(WageColumn("YNSE"), "190");
    // Each policy gets its own deduction record, although both were added to a single income row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB WHERE KJYWRID=7 AND SDYF='201812' AND BBLB='SB0603' AND "
                     "NSRID='1001' AND SJLY=0"),
              "2");
    EXPECT_EQ(Scalar("SELECT LSID || '/' || SBKCYF_Q || '/' || SBKCYF_Z FROM SYYLBXMXB WHERE SYYLZHBH='ZHL1'"),
              "L1/201812/201812");
    EXPECT_EQ(Scalar("SELECT NSRID FROM SYYLBXMXB_ZBX WHERE LSID='L8'"), "");

    // The policies now count as deducted, and a second run refuses them.
    std::vector<ZbxPensionPolicy> open;
    // State "0" selects policies not yet deducted. The state is worked out from the income row, so
    // raising that row is enough to take both out of the list.
    ASSERT_EQ(LoadZbxPensionPolicies(kAgent, "201812", {"", "", "", "0"}, open, message), 0);
    EXPECT_TRUE(open.empty());
    PensionDeductResult again;
    ASSERT_EQ(ImportSYYLBXToDKDJ(chosen, "0101", again, message), 0) << message;
    // The refusal quotes 1000.00, the capped amount now on the income row. Refused policies are
    // counted as failed while the call itself still returns 0, and neither the row nor the records
    // change.
    EXPECT_EQ(again.passed, 0);
    EXPECT_EQ(again.failed, 2);
    EXPECT_NE(again.report.find("已在[正常工资薪金]所得项目中税前扣除[税延养老保险]1000.00，无需进行税延养老险税优抵扣。"),
              std::string::npos)
        << again.report;
    EXPECT_EQ(WageColumn("QTSYYLBX"), "1000");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB"), "2");
}

TEST_F(InsplatPensionDeduct, AFailedDeductionRecordLeavesTheIncomeRowUntouched) {
    std::vector<ZbxPensionPolicy> chosen = {Stored("L1", "300")};
    std::string message;
    ASSERT_EQ(SaveZbxPensionPolicies(kAgent, "201812", chosen, message), 0) << message;
    // The income row accepts its update here and just the deduction record is refused, so the test
    // fails if the two are written in separate transactions.
    Exec("CREATE TRIGGER pension_refuse_record BEFORE INSERT ON SYYLBXMXB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    PensionDeductResult result;
    EXPECT_EQ(ImportSYYLBXToDKDJ(chosen, "0101", result, message), -1);
    EXPECT_EQ(message, "执行数据库操作失败，请联系服务商。");
    // Both the deduction and the tax calculated from it must be back at their values before the
    // run.
    EXPECT_EQ(WageColumn("QTSYYLBX"), "0");
    EXPECT_EQ(WageColumn("YNSE"), "290");
}

TEST_F(InsplatPensionDeduct, TheManagerReportsAFailedDeductionRecordAsAFailedStatement) {
    std::vector<ZbxPensionPolicy> chosen = {Stored("L1", "300")};
    std::string message;
    ASSERT_EQ(SaveZbxPensionPolicies(kAgent, "201812", chosen, message), 0) << message;
    Exec("CREATE TRIGGER pension_refuse_record BEFORE INSERT ON SYYLBXMXB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto manager = svcbase::GetZBXSYYLBXManager();
    ASSERT_TRUE(manager);
    svc::Ref<svc::IZBXSYYLBXItems> items;
    // The policies are read back through the manager, since ImportToDKDJ takes the manager's own
    // list type.
    ASSERT_EQ(manager->LoadObjects(items, nullptr, nullptr), 0) << manager->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 1);
    // The log is watched from here on, so the lines checked below come from the import and not
    // from the preparation.
    payertest::LogTail log;
    EXPECT_EQ(manager->ImportToDKDJ(items.get(), "0101", nullptr), -1);
    // The manager has to hand on the database's error number along with the text, so that a caller
    // can tell this failure from a plain message.
    EXPECT_EQ(manager->GetLastError()->GetErrorCode(), svc::err::kDatabase);
    EXPECT_EQ(manager->GetLastError()->GetErrorMsg(), "执行数据库操作失败，请联系服务商。");
    // The log names the statement that failed, and why.
    EXPECT_NE(log.Text().find("[TZBXSYYLBXManager.ImportToSYYLMXB] SQL ERROR:INSERT INTO SYYLBXMXB("),
              std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("refused"), std::string::npos) << log.Text();
    EXPECT_EQ(WageColumn("QTSYYLBX"), "0");
}

// The income-item manager's save answers 0 and reports the row it could
// not write: the deduction is undone, no record stands for an amount the
// income row lacks, the clerk is told whose row failed instead of counts
// that call the payee deducted, and nothing of the payee is logged.
TEST_F(InsplatPensionDeduct, AnIncomeRowTheSaveRefusesUndoesTheDeductionAndIsTold) {
    std::vector<ZbxPensionPolicy> chosen = {Stored("L1", "300")};
    std::string message;
    ASSERT_EQ(SaveZbxPensionPolicies(kAgent, "201812", chosen, message), 0) << message;
    // The income row was inserted in the set-up and the trigger refuses updates, so the row exists
    // and fails at the moment the deduction is written to it.
    Exec("CREATE TRIGGER pension_refuse_row BEFORE UPDATE ON ZCGZXJMXB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto manager = svcbase::GetZBXSYYLBXManager();
    ASSERT_TRUE(manager);
    svc::Ref<svc::IZBXSYYLBXItems> items;
    ASSERT_EQ(manager->LoadObjects(items, nullptr, nullptr), 0) << manager->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 1);
    payertest::LogTail log;
    EXPECT_EQ(manager->ImportToDKDJ(items.get(), "0101", nullptr), -1);
    // This failure carries the number for a message, not the one for a failed statement, because
    // its text is meant for the clerk and names the payee.
    EXPECT_EQ(manager->GetLastError()->GetErrorCode(), svc::err::kMessage);
    EXPECT_EQ(manager->GetLastError()->GetErrorMsg(), "更新纳税人[张三]的[正常工资薪金]明细数据出错，请检查！");
    EXPECT_EQ(log.Text().find("张三"), std::string::npos) << log.Text();
    EXPECT_EQ(WageColumn("QTSYYLBX"), "0");
    EXPECT_EQ(WageColumn("YNSE"), "290");
    // No record may remain. A record without its amount on the income row would be reported by a
    // later upload.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB"), "0");
}

TEST_F(InsplatPensionDeduct, TheExportFillsRowsBelowTheHeadingsWithPremiumsAsNumbers) {
    // These policies are not stored first, as the export works on the list it is given. The
    // premium of 83.5 is there to test a fraction in the workbook.
    std::vector<ZbxPensionPolicy> items = {Stored("L1", "600"), Stored("L2", "83.5"), Stored("L3", "1000")};
    items[0].GH = "G01";
    items[0].GJ = "156";
    items[1].DKZT = "1";
    items[2].DKZT = "0";
    fs::create_directories(root_ + "DKDJ/Misc/Template");
    // The template is copied into the test's own installation, because the last step deletes it.
    // An existing copy is overwritten so the test does not depend on what was there.
    fs::copy_file(svctest::LaidOutInstallation() + "DKDJ/Misc/Template/" + kZbxPensionExportTemplate,
                  root_ + "DKDJ/Misc/Template/" + kZbxPensionExportTemplate, fs::copy_options::overwrite_existing);
    const std::string file = root_ + "pension_export.xlsx";
    std::string message;
    ASSERT_EQ(ExportZbxPensionPolicies(items, file, message), 0) << message;
    auto excel = globalvars::GetExcelService();
    // The Excel service is shared with the export, so it is reset before the file is opened for
    // reading and again after the checks.
    excel->Reset();
    ASSERT_TRUE(excel->OpenFile(file));
    auto cells = excel->GetSheet()->GetCells();
    EXPECT_EQ(cells->GetCellText(1, 0), "姓名");   // the template's headings stay
    // Cells are addressed by column and then row, both from zero. Row 0 holds the headings, so the
    // first policy is in row 1.
    EXPECT_EQ(cells->GetCellText(0, 1), "G01");
    EXPECT_EQ(cells->GetCellText(1, 1), "张三");
    // The workbook shows the name of the certificate type, not the stored code "10".
    EXPECT_EQ(cells->GetCellText(3, 1), "居民身份证");
    EXPECT_EQ(cells->GetCellText(5, 2), "ZHL2");
    EXPECT_EQ(cells->GetCellText(7, 2), "83.5");
    EXPECT_EQ(cells->GetCellText(13, 2), "已抵扣");
    EXPECT_EQ(cells->GetCellText(13, 3), "未抵扣");
    // One heading row and three policies make four rows; a larger count would mean leftovers from
    // the template.
    EXPECT_EQ(cells->GetRowCount(), 4);
    excel->Reset();
    // Another reader sees the premiums as numbers.
    const std::string script = root_ + "pension_export.py";
    {
        std::ofstream py(script);
        // openpyxl counts from one, so its row 3 and column 8 are the cell (7, 2) read above. Text
        // cells would come back as 'str'. It gives whole numbers as int, which is why a float and
        // two ints are expected.
        py << "import openpyxl\nws = openpyxl.load_workbook(r'" << file << "').active\n"
           << "print([type(ws.cell(row=3, column=c).value).__name__ for c in (8, 9, 10)], ws.cell(row=3, column=8).value)\n";
    }
    const std::string out = root_ + "pension_export.out";
    // Errors of the script go into the same file as its output. The step needs python3 at this
    // path with openpyxl installed, and fails without them.
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' > '" + out + "' 2>&1").c_str()), 0);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "['float', 'int', 'int'] 83.5");

    // A folder that does not exist: the reason is given.
    EXPECT_EQ(ExportZbxPensionPolicies(items, root_ + "no/such/dir/x.xlsx", message), -1);
    // Only the start of the message is compared, as the reason after it depends on the system.
    // This case runs while the template still exists, so the export gets as far as writing the
    // file.
    EXPECT_EQ(message.rfind("写文件失败，失败原因：", 0), 0u) << message;
    // Without the template.
    const std::string templ = globalvars::GetSubAppInfo()->GetTemplatesPath() + kZbxPensionExportTemplate;
    ASSERT_EQ(templ.rfind(root_, 0), 0u) << templ;  // this test's own installation copy
    fs::remove(templ);
    // The output file is still there from the first export, but the call must fail all the same
    // when its template is gone.
    EXPECT_EQ(ExportZbxPensionPolicies(items, file, message), -1);
    EXPECT_EQ(message, "导出失败，模板文件不存在。");
}

}  // namespace
}  // namespace insplatpensiontest
