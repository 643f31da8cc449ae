// The insurance platform exchange: the J059 body per CA type, the J024
// amounts, the J025 body, the policy checks, the credential and policy rows
// (one company's only, all or nothing, the credential sealed), and the
// exchanges against a fake TLS server (plain addresses refused, the password
// digest kept out of every log).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "contracts/services/ca_manager.h"
#include "contracts/services/http_client.h"
#include "contracts/services/net_manager.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/tallyforge/insplat_exchange.h"
#include "subapp/services/tallyforge/insplat_platform.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace insplattest {
namespace {

namespace fs = std::filesystem;
using namespace tallyforge::insplat;
using winsys::Currency;

// Dereferences the parse result unchecked, so the literal must be a valid amount.
Currency M(const char* s) { return *Currency::Parse(s); }

// Runs BuildSfpzRequest over the CA types. 0006 sends the password digest, 0014 adds the
// enciphered proof as cafile, 0013 and 0023 send the proof as data, and 0013 names the serial
// number too. With an empty or unknown type the body has no rzfs and carries just the encoded
// djxh.
TEST(InsplatBodies, TheCredentialRequestCarriesWhatTheCaTypeProvesIdentityWith) {
    const std::string djxh = "10013100000000077";
    const std::string b64Djxh = InsplatBase64(djxh);
    struct Case {
        std::string caType;
        std::string rzfs;      // "" = absent
        // Whether the body must contain each of these keys; a key the type does not use has to be
        // absent, not empty.
        bool sbmm, cafile, caxlh;
        std::string data;
    } cases[] = {
        {"0006", "0001", true, false, false, b64Djxh},
        {"0014", "0014", false, true, false, b64Djxh},
        {"0013", "0013", false, false, true, InsplatBase64("ENC")},
        {"0023", "0023", false, false, false, InsplatBase64("ENC")},
        {"", "", false, false, false, b64Djxh},
        {"0099", "", false, false, false, b64Djxh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caType);
        // The input is filled completely for each type. A key that is absent from the body is
        // therefore left out because of the type and not because its value was empty.
        SfpzRequestInput in{"LSH1", djxh, "91310000MA1TEST07", c.caType, "0123456789abcdef0123456789abcdef", "ENC", "SN9"};
        std::string body, message;
        ASSERT_TRUE(BuildSfpzRequest(in, body, message)) << message;
        auto j = nlohmann::json::parse(body);
        EXPECT_EQ(j["yblsh"], "LSH1");
        EXPECT_EQ(j["djxh"], djxh);
        EXPECT_EQ(j["nsrsbh"], "91310000MA1TEST07");
        // Folds an absent rzfs into "", the way the table writes it.
        EXPECT_EQ(j.contains("rzfs") ? j["rzfs"].get<std::string>() : "", c.rzfs);
        EXPECT_EQ(j.contains("sbmm"), c.sbmm);
        if (c.sbmm) EXPECT_EQ(j["sbmm"], "0123456789abcdef0123456789abcdef");
        EXPECT_EQ(j.contains("cafile"), c.cafile);
        EXPECT_EQ(j.contains("caxlh"), c.caxlh);
        EXPECT_EQ(j["data"], c.data);
    }
    // The loop's expectations are made with InsplatBase64 itself, so a literal pins down the
    // encoding once.
    EXPECT_EQ(b64Djxh, "MTAwMTMxMDAwMDAwMDAwNzc=");
    // A certificate type without its encrypted proof is refused.
    std::string body, message;
    // The sixth value, the enciphered proof, is empty here. Type 0014 cannot do without it, and
    // the builder has to return false with a message for the clerk.
    EXPECT_FALSE(BuildSfpzRequest({"L", djxh, "X", "0014", "", "", ""}, body, message));
    EXPECT_EQ(message, "系统异常，加密失败。");
}

// The scheme is recognised after leading blanks and in either letter case. An address without a
// scheme, or an empty one, counts as plain.
TEST(InsplatBodies, OnlyTlsAddressesAreUsed) {
    EXPECT_TRUE(InsplatAddressHasTls("https://127.0.0.1:8443"));
    EXPECT_TRUE(InsplatAddressHasTls("  HTTPS://platform.example"));
    EXPECT_FALSE(InsplatAddressHasTls("http://127.0.0.1"));
    EXPECT_FALSE(InsplatAddressHasTls("127.0.0.1"));
    EXPECT_FALSE(InsplatAddressHasTls(""));
}

TEST(InsplatBodies, PolicyAmountsAreRoundedToFourDecimalsAndNonNumbersCountZero) {
    const std::string answer = R"({"type":"SUCCESS","data":[
        {"sxclsjid":"L1","xm":"张三","zjlx":"201","zjhm":"110101199001011234","ssyhm":"201800000000000011",
         "ndbf":"2400","ydbf":200,"ndkdkbf":"abc","ydkdkbf":"12.3456789","bdsxrq":"2018-01-01","sjxgsj":"t"}]})";
    std::vector<ZbxPolicy> out;
    ASSERT_TRUE(ParseJ024Answer(answer, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].YDKDKBF, M("12.3457"));
    // The answer has no key for the current deduction; the parser takes it from the monthly
    // deductible amount. BDZT below is likewise set by the parser.
    EXPECT_EQ(out[0].BQKCJE, M("12.3457"));
    EXPECT_EQ(out[0].YDBF, M("200"));
    EXPECT_EQ(out[0].NDKDKBF, Currency());
    EXPECT_EQ(out[0].BDZT, "01");
    // An array or a text that is no JSON is a failure, but SUCCESS without data is a valid empty
    // answer. The vector is reused across the calls, so that last one must leave no policy of the
    // first answer in it.
    EXPECT_FALSE(ParseJ024Answer("[1,2]", out));
    EXPECT_FALSE(ParseJ024Answer("not json", out));
    EXPECT_TRUE(ParseJ024Answer(R"({"type":"SUCCESS"})", out));
    EXPECT_TRUE(out.empty());
}

TEST(InsplatBodies, TheUploadLeavesOutAZeroAnnualPremiumAndNegativeMonthlyRows) {
    // Three rows, of which two are sent. The first is complete, the second has a zero annual
    // premium and goes without ndbf, and the third has a monthly premium of -1 and is dropped.
    std::vector<J025Row> rows = {
        {"张三", "156", "201", "110101199001011234", "201800000000000011", "2018-01-01 00:00:00", M("1200"), M("100"),
         M("100")},
        {"李四", "156", "201", "110101199002021234", "201800000000000021", "2018-02-01", Currency(), M("12.5"),
         M("12.5")},
        {"王五", "156", "201", "110101199003031234", "201800000000000031", "2018-02-01", M("10"), M("-1"), M("1")},
    };
    auto j = nlohmann::json::parse(BuildJ025Body("201812", "2019-01-10 09:30:00", rows));
    EXPECT_EQ(j["pzzldm"], "BDA0610135");
    // The month 201812 is turned into its first and last day.
    EXPECT_EQ(j["skssqq"], "2018-12-01");
    EXPECT_EQ(j["skssqz"], "2018-12-31");
    EXPECT_EQ(j["fbscsj"], "2019-01-10 09:30:00");
    ASSERT_EQ(j["mxsjx"].size(), 2u);
    EXPECT_EQ(j["mxsjx"][0]["ndbf"], "1200");
    // The row held "2018-01-01 00:00:00"; just the date part is sent.
    EXPECT_EQ(j["mxsjx"][0]["bdsxrq"], "2018-01-01");
    EXPECT_FALSE(j["mxsjx"][1].contains("ndbf"));
    EXPECT_EQ(j["mxsjx"][1]["ydbf"], "12.5");
    // 2016 is a leap year, so the last day has to come from the calendar and not from a fixed 28.
    EXPECT_EQ(nlohmann::json::parse(BuildJ024Body("201602"))["skssqz"], "2016-02-29");
}

TEST(InsplatBodies, APolicyPassesOnlyWhenItsPayeeHasAnUndeductedIncomeRowAndItsValuesHoldTheRules) {
    // Two income rows are known: document A1 with nothing deducted yet, and B2 with 150 already
    // deducted. Any other document number, such as C3, has no income.
    const std::vector<DeductIncomeRow> rows = {{"1001", "1", "A1", Currency()}, {"1002", "1", "B2", M("150")}};
    // Builds a policy that passes all checks. Each failing case spoils it in one respect, so the
    // reported field can only come from that change.
    auto good = [] {
        ZbxPolicy p;
        p.ZZLX = "1";
        p.ZZHM = "A1";
        p.SYSBM = "201500000000000001";
        p.BDSXRQ = "2018-01-01";
        p.NDBF = M("2400");
        p.YDBF = M("200");
        p.BQKCJE = M("200");
        return p;
    };
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(ZbxPolicy&);
        // An empty field means that the policy must pass; the loop derives the expected return
        // value from it.
        std::string field, message;
    } cases[] = {
        {"passes", [](ZbxPolicy&) {}, "", ""},
        {"already deducted", [](ZbxPolicy& p) { p.ZZHM = "B2"; }, "QTSYJKBX",
         "已在[正常工资薪金]所得项目中税前扣除[商业健康保险]150.00，无需进行商业健康险税优抵扣。"},
        {"no income", [](ZbxPolicy& p) { p.ZZHM = "C3"; }, "QTSYJKBX", "未填写[正常工资薪金]所得，无需进行商业健康险税优抵扣。"},
        {"empty code", [](ZbxPolicy& p) { p.SYSBM = ""; }, "SYSBM", "税优识别码不能为空。"},
        {"2014", [](ZbxPolicy& p) { p.SYSBM = "201400000000000001"; }, "SYSBM", "税优识别码不符合规则，请修改。"},
        {"17 chars", [](ZbxPolicy& p) { p.SYSBM = "20150000000000001"; }, "SYSBM", "税优识别码不符合规则，请修改。"},
        {"ends in 2", [](ZbxPolicy& p) { p.SYSBM = "201500000000000002"; }, "SYSBM", "税优识别码不符合规则，请修改。"},
        {"no date", [](ZbxPolicy& p) { p.BDSXRQ = ""; }, "BDSXRQ", "保单生效日期不能为空，请补充。"},
        {"negative annual", [](ZbxPolicy& p) { p.NDBF = M("-1"); }, "NDBF", "项目[年度保费]不能小于等于零！"},
        {"zero deduction", [](ZbxPolicy& p) { p.BQKCJE = Currency(); }, "BQKCJE", "项目[本期扣除金额]不能小于等于零！"},
        {"monthly above annual",
         [](ZbxPolicy& p) {
             // 1,300 a month against 1,200 a year fails. Both amounts are set here because the
             // passing policy has 2,400 a year.
             p.NDBF = M("1200");
             p.YDBF = M("1300");
         },
         "YDBF", "月度保费不能大于年度保费，请修改。"},
        {"monthly equal annual",
         [](ZbxPolicy& p) {
             // The limit itself is allowed: a monthly premium equal to the annual one passes.
             p.NDBF = M("1200");
             p.YDBF = M("1200");
         },
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a new policy each time, so that no change carries over into the next case.
        ZbxPolicy p = good();
        c.change(p);
        std::string field, message;
        EXPECT_EQ(VerifyZbxPolicy(p, rows, "正常工资薪金", field, message), c.field.empty());
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(message, c.message);
    }
}

// Adds the persons the policy tables refer to. The id type code is looked up once and kept in
// card_, so that taxpayers and policies carry the same code and can be matched by document.
class InsplatDb : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        card_ = svcbase::GetZZLXCodeDict()->NameToCode("居民身份证");
        // An empty code would be written to persons and policies alike, and the matching tests
        // would then prove nothing about the id type.
        ASSERT_FALSE(card_.empty());
        AddPerson({"1001", card_, "110101199001011234", "张三"});
        AddPerson({"1002", card_, "110101199002021234", "李四"});
        AddPerson({"8001", card_, "110101199001011234", "张三", 8});  // the same person at agent 8
    }
    // Builds a policy with fixed amounts. lsid must not be empty: its first letter is cut off and
    // the rest goes into SYSBM, so L1 and L2 get different codes. Without an nsrid the policy is
    // one whose taxpayer is still to be found.
    ZbxPolicy Policy(const std::string& lsid, const std::string& zzhm, const std::string& nsrid = "") {
        ZbxPolicy p;
        p.LSID = lsid;
        p.NSRID = nsrid;
        p.XM = "张三";
        p.ZZLX = card_;
        p.ZZHM = zzhm;
        p.SYSBM = "20180000000000" + lsid.substr(1) + "01";
        p.NDBF = M("2400");
        p.YDBF = M("200");
        p.BQKCJE = M("12.3457");
        p.BDSXRQ = "2018-01-01";
        return p;
    }
    std::string card_;
};

TEST_F(InsplatDb, ACredentialIsKeptSealedOneRowPerCompanyMonthAndKind) {
    std::string message;
    // The values are company, month, credential, kind, SFSC and SCSJ.
    SfpzInfo a{kAgent, "201812", "PZ-SECRET-1", 0, 0, ""};
    ASSERT_EQ(SaveSfpzInfo(a, message), 0) << message;
    a.SFPZ = "PZ-SECRET-2";
    // Same company, month and kind as before, so this save replaces the row. The next one differs
    // in kind and gets a row of its own.
    ASSERT_EQ(SaveSfpzInfo(a, message), 0) << message;
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-PENSION", 1, 0, ""}, message), 0) << message;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZBXSFPZXXB WHERE KJYWRID=7 AND PZLX=0"), "1");
    // Looks for the clear text in the stored column; the load below has to give it back unsealed.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZBXSFPZXXB WHERE SFPZ LIKE '%PZ-SECRET%' OR SFPZ LIKE '%PZ-PENSION%'"), "0");
    SfpzInfo back;
    ASSERT_EQ(LoadSfpzInfo(kAgent, "201812", 0, back, message), 0) << message;
    EXPECT_EQ(back.SFPZ, "PZ-SECRET-2");
    SfpzInfo none;
    // No stored credential is not an error: the load returns 0 and leaves SFPZ empty, so callers
    // have to test the text and not just the result.
    ASSERT_EQ(LoadSfpzInfo(kAgent, "201901", 0, none, message), 0);
    EXPECT_EQ(none.SFPZ, "");
    // No temporary file of the sealing stays behind.
    for (const auto& e : fs::recursive_directory_iterator(root_))
        EXPECT_FALSE(e.path().extension() == ".~sp" || e.path().extension() == ".~ss") << e.path();
}

TEST_F(InsplatDb, AFailedCredentialInsertKeepsTheOldCredential) {
    std::string message;
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "OLD", 0, 0, ""}, message), 0) << message;
    // The trigger refuses only a row with SCSJ 'X', which the second save carries. OLD has to be
    // readable afterwards, so whatever the save had removed before the refused insert must be
    // undone.
    Exec("CREATE TRIGGER insplat_refuse BEFORE INSERT ON ZBXSFPZXXB WHEN NEW.SCSJ = 'X' BEGIN SELECT RAISE(ABORT, "
         "'refused'); END");
    EXPECT_EQ(SaveSfpzInfo({kAgent, "201812", "NEW", 0, 1, "X"}, message), -1);
    EXPECT_EQ(message, "执行数据库操作失败，请联系服务商。");
    SfpzInfo back;
    ASSERT_EQ(LoadSfpzInfo(kAgent, "201812", 0, back, message), 0);
    EXPECT_EQ(back.SFPZ, "OLD");
}

TEST_F(InsplatDb, TheTaxpayerIdFillTouchesOnlyThisCompanysRowsFromItsOwnTaxpayers) {
    std::string message;
    ASSERT_EQ(SaveZbxPolicies(kAgent, "201812", {Policy("L1", "110101199001011234")}, message), 0) << message;
    // This row would find a match: company 8 has taxpayer 8001 with the same document. It must
    // stay empty because the fill is run for kAgent.
    Exec("INSERT INTO SYJKBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, ZZLX, ZZHM) VALUES(8, '201812', 'L8', '', ?, "
         "'110101199001011234')", {card_});
    Exec("INSERT INTO SYJKBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, ZZLX, ZZHM) VALUES(9, '201812', 'L9', NULL, ?, "
         "'110101199001011234')", {card_});
    // The policy L1 must get 1001, the id in its own company, and not 8001, which belongs to the
    // same document at company 8.
    ASSERT_EQ(FillZbxNsrIds(kAgent, message), 0) << message;
    EXPECT_EQ(Scalar("SELECT NSRID FROM SYJKBXMXB_ZBX WHERE LSID='L1'"), "1001");
    EXPECT_EQ(Scalar("SELECT NSRID FROM SYJKBXMXB_ZBX WHERE LSID='L8'"), "");
    // Scalar shows NULL as "<null>", which tells a row left untouched from one set to an empty
    // text.
    EXPECT_EQ(Scalar("SELECT NSRID FROM SYJKBXMXB_ZBX WHERE LSID='L9'"), "<null>");
}

TEST_F(InsplatDb, APolicyDownloadReplacesOnlyThisCompanysMonth) {
    std::string message;
    // Company 8 is saved first, so that both later saves for kAgent have the chance to hit its
    // row.
    ASSERT_EQ(SaveZbxPolicies(8, "201812", {Policy("L8", "X")}, message), 0);
    ASSERT_EQ(SaveZbxPolicies(kAgent, "201812", {Policy("L1", "A"), Policy("L2", "B")}, message), 0);
    // A save replaces the month as a whole: L1 and L2 go although the new list does not name them.
    ASSERT_EQ(SaveZbxPolicies(kAgent, "201812", {Policy("L3", "C")}, message), 0);
    std::vector<ZbxPolicy> mine;
    ASSERT_EQ(LoadZbxPolicies(kAgent, "201812", mine, message), 0);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].LSID, "L3");
    // The four decimals must survive the way into the table and back.
    EXPECT_EQ(mine[0].BQKCJE, M("12.3457"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB_ZBX WHERE KJYWRID=8"), "1");
}

TEST_F(InsplatDb, TheUploadSendsAPersonOnceEvenWhenAnotherCompanyHasTheSameTaxpayerId) {
    // The same taxpayer id at agent 8 (ids are per company).
    AddPerson({"1001", card_, "110101199001011234", "张三", 8});
    // Joined to the taxpayers by NSRID alone, this row would come out twice, once per company. The
    // expected count of one shows that the company is part of the join.
    Exec("INSERT INTO SYJKBXMXB(KJYWRID, SYSBM, SDYF, NSRID, BBLB, NDBF, YDBF, BQKCJE, BDSXRQ, SJLY) VALUES(7, "
         "'201800000000000011', '201812', '1001', 'SB0603', 2400, 200, 200, '2018-01-01', 0)");
    // This row belongs to report SB0611 and is not among the rows to send.
    Exec("INSERT INTO SYJKBXMXB(KJYWRID, SYSBM, SDYF, NSRID, BBLB, NDBF, YDBF, BQKCJE, BDSXRQ, SJLY) VALUES(7, "
         "'201800000000000021', '201812', '1002', 'SB0611', 2400, 200, 200, '2018-01-01', 0)");
    std::vector<J025Row> rows;
    std::string message;
    ASSERT_EQ(LoadJ025Rows(kAgent, "201812", rows, message), 0) << message;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ZJHM, "110101199001011234");
}

// A failed statement is logged with the statement and the database's reason.
TEST_F(InsplatDb, AFailedStatementIsLoggedWithItsStatement) {
    Exec("DROP TABLE ZBXSFPZXXB");
    Exec("DROP TABLE SYJKBXMXB_ZBX");
    // Opened after the tables are dropped, so the text holds what the calls below write.
    payertest::LogTail log;
    std::string message;
    SfpzInfo info;
    EXPECT_EQ(LoadSfpzInfo(kAgent, "201812", kSfpzHealth, info, message), -1);
    // Fails at its first step: the save reads the old SFSC and SCSJ before it writes, and that
    // SELECT is the statement the log has to show.
    EXPECT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ", kSfpzHealth, 0, ""}, message), -1);
    std::vector<ZbxPolicy> out;
    EXPECT_EQ(LoadZbxListing(kAgent, "201812", DefaultZbxIncomeTables(), {}, out, message), -1);
    // An empty list still runs the DELETE, since saving means replacing the month's rows.
    EXPECT_EQ(SaveZbxPolicies(kAgent, "201812", {}, message), -1);
    const std::string text = log.Text();
    // The lines are matched to the letter. The one from LoadObjects has no brackets and a
    // full-width colon, unlike the other three.
    for (const char* line : {"[TZBXZDDKManager.LoadCurSFPZInfo] SQL ERROR:SELECT * FROM ZBXSFPZXXB WHERE",
                             "[TZBXZDDKManager.SaveSFPZInfo] SQL ERROR:SELECT SFSC, SCSJ FROM ZBXSFPZXXB",
                             "TZBXSYJKBXManager.LoadObjects Execute SQL ERROR：SELECT A.*",
                             "[TZBXSYJKBXManager.SaveObjects] SQL ERROR:DELETE FROM SYJKBXMXB_ZBX"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_NE(text.find(", Reason:"), std::string::npos) << text;
}

// The exchanges against a fake TLS server playing both services.
class InsplatNet : public InsplatDb {
protected:
    // Puts up the server, the settings files and the platform answers first, and initialises the
    // two network managers last, since their set-up depends on these.
    void SetUp() override {
        InsplatDb::SetUp();
        // true makes it a TLS server; the plain one in the address test is built without it.
        server_ = std::make_unique<taxfake::FakeTaxServer>(true);
        {
            // The inner block closes the file before the network managers are initialised.
            std::ofstream ini(root_ + "DKDJ/Action.ini");
            ini << "[J059]\r\nJSONUrl=/dkdj/json/J059\r\n[J024]\r\nJSONUrl=/sxfw/J024\r\n[J025]\r\nJSONUrl=/sxfw/J025\r\n";
        }
        fs::create_directories(root_ + "DKDJ/AppComs/Net");
        WriteNcc(server_->Host());
        auto agent = globalvars::GetKjywrInfo();
        // These company values go into the J059 request: the DJXH as djxh and, in base64, as data.
        agent->SetDJXH("10013100000000077");
        agent->SetSWDJZH("91310000MA1TEST07");
        agent->SetKJYWRMC("测试公司");
        platform_ = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*platform_);
        (*platform_)->SetAnswer("GetAcceptServerAddress:" + globalvars::GetSubAppInfo()->GetCode(),
                                server_->Host() + "||" + std::to_string(server_->Port()) + "|10");
        (*platform_)->SetAnswer("GetCertType", "0006");
        // Both network managers need their own Init, and both HTTP clients need the fake server's
        // CA file, as its certificate is vouched for by nothing else.
        ASSERT_EQ(globalvars::GetNetManagerJson()->Init(""), 0);
        globalvars::GetHttpClientJson()->SetCAFile(server_->CAFile());
        ASSERT_EQ(globalvars::GetNetManagerSxfw()->Init(""), 0);
        globalvars::GetHttpClientSxfw()->SetCAFile(server_->CAFile());
    }
    // Drops the script and the server before the base class removes the database and the folder.
    void TearDown() override {
        platform_.reset();
        server_.reset();
        InsplatDb::TearDown();
    }
    // Writes the address of the policy service. The host is a parameter so that a test can put a
    // plain address in its place; the port stays that of server_.
    void WriteNcc(const std::string& host) {
        std::ofstream f(root_ + "DKDJ/AppComs/Net/SxfwCommunication.ncc");
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SXFW><SERVERIP>" << host << "</SERVERIP><PORT>"
          << server_->Port() << "</PORT><TIMEOUT>5</TIMEOUT></SXFW>";
    }
    // Every file under the folder, concatenated.
    static std::string AllText(const std::string& folder) {
        std::string all;
        // A folder that does not exist gives an empty text, in which a search for a secret finds
        // nothing. The tests therefore first look for "J059", to show that something was written
        // at all.
        if (!fs::exists(folder)) return all;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            if (!e.is_regular_file()) continue;
            // Read as raw bytes, so that the text is found in any kind of file as it was written.
            std::ifstream f(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << f.rdbuf();
            all += ss.str();
        }
        return all;
    }
    std::unique_ptr<svctest::PlatformScript> platform_;
    std::unique_ptr<taxfake::FakeTaxServer> server_;
};

TEST_F(InsplatNet, TheCredentialDownloadSendsThePasswordDigestAndKeepsItOutOfLogsAndExchangeRecords) {
    const std::string digest = "5f4dcc3b5aa765d61d8327deb882cf99";
    // The last argument is JSON text, so the credential carries its own quotes.
    server_->SetJson("/dkdj/json/J059", {taxfake::Fault::None,
                                         taxfake::JsonEnvelope("SUCCESS", "", "", "", "\"SFPZ-TOKEN-1\"")});
    std::string message;
    ASSERT_EQ(DownLoadSFPZInfo(digest, kSfpzHealth, message), 0) << message;
    auto sent = server_->JsonRequests("/dkdj/json/J059");
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(sent[0].body);
    EXPECT_EQ(body["rzfs"], "0001");
    EXPECT_EQ(body["sbmm"], digest);
    EXPECT_EQ(body["data"], InsplatBase64("10013100000000077"));
    EXPECT_FALSE(body.contains("cafile"));
    SfpzInfo back;
    ASSERT_EQ(LoadSfpzInfo(kAgent, "201812", kSfpzHealth, back, message), 0);
    EXPECT_EQ(back.SFPZ, "SFPZ-TOKEN-1");
    // Searches the whole installation folder and not just the log, because exchange records are
    // written there too.
    const std::string written = AllText(root_);
    EXPECT_NE(written.find("J059"), std::string::npos);  // the exchange record exists
    EXPECT_EQ(written.find(digest), std::string::npos);
}

TEST_F(InsplatNet, TheRegionalCertificatesCredentialRequestNamesTheCertificatesSerialNumber) {
    // The regional certificate (type "0013") proves the company with the
    // enciphered file as "data" and names its certificate by serial number.
    const std::string crypt = root_ + "DKDJ/AppComs/crypt/";
    // Puts an encryption library where the configuration for 0013 says it is, so that the proof
    // can really be made.
    fs::create_directories(crypt);
    fs::copy_file(CRYPT_STANDIN_LIB, crypt + "SoftCrypt.so", fs::copy_options::overwrite_existing);
    std::ofstream(crypt + "cryptConfig.xml")
        << "<CRYPTS><CRYPT><NAME>0013</NAME><LIBPATH>DKDJ\\AppComs\\crypt\\SoftCrypt.so</LIBPATH></CRYPT></CRYPTS>";
    (*platform_)->SetAnswer("GetCertType", "0013");
    auto info = globalvars::GetSubAppInfo();
    info->WriteSysConfig("SysConfig", "UseCA", "False");
    // The number set here must come back as caxlh in the request.
    info->WriteSysConfig("SysConfig", "FakeCANumber", "SN-3100-0042");
    server_->SetJson("/dkdj/json/J059", {taxfake::Fault::None,
                                         taxfake::JsonEnvelope("SUCCESS", "", "", "", "\"SFPZ-TOKEN-3\"")});
    std::string message;
    ASSERT_EQ(DownLoadSFPZInfo("", kSfpzHealth, message), 0) << message;
    auto sent = server_->JsonRequests("/dkdj/json/J059");
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(sent[0].body);
    EXPECT_EQ(body["rzfs"], "0013");
    EXPECT_EQ(body["caxlh"], "SN-3100-0042");
    // The exact cipher text is not fixed; it is enough that data is no longer the merely encoded
    // DJXH.
    EXPECT_NE(body["data"], InsplatBase64("10013100000000077"));
    EXPECT_FALSE(body.contains("cafile"));
}

// A J059 that brings nothing back, or nothing the service could have meant,
// tells the clerk that no answer came, and stores no credential.
TEST_F(InsplatNet, ACredentialDownloadWithoutAnAnswerSaysNoAnswerCame) {
    auto zddk = svcbase::GetZBXZDDKManager();
    ASSERT_TRUE(zddk);
    // Two ways of getting no usable answer: an HTTP error status, and a successful response whose
    // body is not JSON. Both must give the same message, from the free function as well as from
    // the manager.
    for (const taxfake::JsonAnswer& answer :
         {taxfake::JsonAnswer{taxfake::Fault::Status500, ""}, taxfake::JsonAnswer{taxfake::Fault::None, "<html>busy</html>"}}) {
        server_->SetJson("/dkdj/json/J059", answer);
        std::string message;
        EXPECT_EQ(DownLoadSFPZInfo("5f4dcc3b5aa765d61d8327deb882cf99", kSfpzHealth, message), -1);
        EXPECT_EQ(message, "网络异常，未收到局端反馈信息，请稍后重试。");
        tallytest::RecordingProgressView view;
        EXPECT_EQ(zddk->DownLoadSFPZInfo("5f4dcc3b5aa765d61d8327deb882cf99", kSfpzHealth, &view), -1);
        EXPECT_EQ(zddk->GetLastError()->GetErrorMsg(), "网络异常，未收到局端反馈信息，请稍后重试。");
        EXPECT_EQ(zddk->GetLastError()->GetErrorCode(), svc::err::kMessage);
    }
    // Counted after all four attempts, so none of them may have left a row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZBXSFPZXXB"), "0");
}

TEST_F(InsplatNet, TheCredentialManagersDownloadShowsItsProgressAndEndsIt) {
    server_->SetJson("/dkdj/json/J059", {taxfake::Fault::None,
                                         taxfake::JsonEnvelope("SUCCESS", "", "", "", "\"SFPZ-TOKEN-2\"")});
    auto zddk = svcbase::GetZBXZDDKManager();
    ASSERT_TRUE(zddk);
    tallytest::RecordingProgressView view;
    ASSERT_EQ(zddk->DownLoadSFPZInfo("5f4dcc3b5aa765d61d8327deb882cf99", kSfpzHealth, &view), 0)
        << zddk->GetLastError()->GetErrorMsg();
    // The caption is shown once. The view must also be closed at the end, or the clerk would be
    // left with an open progress window.
    EXPECT_EQ(view.captions, std::vector<std::string>{"正在下载身份凭证信息，请稍等"});
    EXPECT_EQ(view.max, 100);
    EXPECT_FALSE(view.showing);
}

TEST_F(InsplatNet, TheIssuedCredentialStaysOutOfLogsAndExchangeRecords) {
    // The credential comes back under the answer's generic key "data"; the
    // exchange record of a later request of another service keeps its data.
    server_->SetJson("/dkdj/json/J059", {taxfake::Fault::None,
                                         taxfake::JsonEnvelope("SUCCESS", "", "", "", "\"CRED-7Q2XK9-SECRET\"")});
    std::string message;
    ASSERT_EQ(DownLoadSFPZInfo("5f4dcc3b5aa765d61d8327deb882cf99", kSfpzHealth, message), 0) << message;
    SfpzInfo back;
    ASSERT_EQ(LoadSfpzInfo(kAgent, "201812", kSfpzHealth, back, message), 0);
    ASSERT_EQ(back.SFPZ, "CRED-7Q2XK9-SECRET");
    // This answer also has a key "data". If the credential were hidden by the key alone, J024's
    // record would lose its content as well, so the hiding has to depend on the service.
    server_->SetJson("/sxfw/J024", {taxfake::Fault::None, R"({"type":"SUCCESS","data":[]})"});
    std::vector<ZbxPolicy> items;
    ASSERT_EQ(DownLoadSYJKBXXX(items, message), 0) << message;
    const std::string written = AllText(root_);
    EXPECT_NE(written.find("J059"), std::string::npos);
    EXPECT_NE(written.find("\"data\":[]"), std::string::npos);  // J024's record is whole
    EXPECT_EQ(written.find("CRED-7Q2XK9-SECRET"), std::string::npos);
}

TEST_F(InsplatNet, PoliciesDownloadWithTheCredentialAndFillTheCompanysTable) {
    std::string message;
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-7", kSfpzHealth, 0, ""}, message), 0);
    // The platform uses its own id type codes. The answer must carry the mapped code, so that the
    // download can map it back and find the taxpayer.
    const std::string zjlx = svcbase::GetZZLXCodeDict()->MapToExchangeCode(card_);
    ASSERT_FALSE(zjlx.empty());
    std::string data = R"([
        {"sxclsjid":"L1","gj":"156","xm":"张三","zjlx":"ZJLX","zjhm":"110101199001011234","ssyhm":"201800000000000011",
         "ndbf":"2400","ydbf":"200","ndkdkbf":"2400","ydkdkbf":"12.3456789","bdsxrq":"2018-01-01","sjxgsj":"t1"},
        {"sxclsjid":"L2","gj":"156","xm":"李四","zjlx":"ZJLX","zjhm":"110101199002021234","ssyhm":"201800000000000021",
         "ndbf":"1200","ydbf":"100","ndkdkbf":"1200","ydkdkbf":"100","bdsxrq":"2018-02-01","sjxgsj":"t2"}])";
    // Puts the mapped code in both places. The loop ends when no ZJLX is left, so the code itself
    // must not contain that text.
    for (size_t at; (at = data.find("ZJLX")) != std::string::npos;) data.replace(at, 4, zjlx);
    server_->SetJson("/sxfw/J024", {taxfake::Fault::None,
                                    nlohmann::json{{"type", "SUCCESS"}, {"data", nlohmann::json::parse(data)}}.dump()});
    std::vector<ZbxPolicy> items;
    ASSERT_EQ(DownLoadSYJKBXXX(items, message), 0) << message;
    ASSERT_EQ(items.size(), 2u);
    auto sent = server_->JsonRequests("/sxfw/J024");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(sent[0].body)["skssqq"], "2018-12-01");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB_ZBX WHERE KJYWRID=7 AND SDYF='201812'"), "2");
    EXPECT_EQ(Scalar("SELECT BQKCJE FROM SYJKBXMXB_ZBX WHERE LSID='L1'"), "12.3457");
    // The answer has no taxpayer id; it is found through the document, within the company.
    EXPECT_EQ(Scalar("SELECT NSRID FROM SYJKBXMXB_ZBX WHERE LSID='L1'"), "1001");
}

// The download's taxpayer lookup and the upload's mark: a failed statement
// is logged with the statement and the database's reason, not with the
// person the statement was for.
TEST_F(InsplatNet, TheDownloadsAndTheUploadsFailedStatementsAreLoggedWithTheStatement) {
    std::string message;
    // Saved before the table is dropped, as the download needs a credential to get as far as the
    // taxpayer lookup.
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-7", kSfpzHealth, 0, ""}, message), 0);
    const std::string zjlx = svcbase::GetZZLXCodeDict()->MapToExchangeCode(card_);
    ASSERT_FALSE(zjlx.empty());
    nlohmann::json policy = {{"sxclsjid", "L1"}, {"gj", "156"},   {"xm", "张三"},
                             {"zjlx", zjlx},     {"zjhm", "110101199001011234"},
                             {"ssyhm", "201800000000000011"}, {"ydkdkbf", "100"}};
    server_->SetJson("/sxfw/J024",
                     {taxfake::Fault::None, nlohmann::json{{"type", "SUCCESS"}, {"data", {policy}}}.dump()});
    Exec("DROP TABLE NSRJCXXZB");
    payertest::LogTail log;
    std::vector<ZbxPolicy> items;
    EXPECT_EQ(DownLoadSYJKBXXX(items, message), -1);
    EXPECT_EQ(message, "执行数据库操作失败，请联系服务商。");
    // Refuses updates only. The credential row stays readable, so both calls fail at the UPDATE
    // that the log is checked for.
    Exec("CREATE TRIGGER refuse_mark BEFORE UPDATE ON ZBXSFPZXXB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    int mark = 0;
    EXPECT_EQ(ClaimUpload(kAgent, "201812", kSfpzHealth, mark, message), -1);
    EXPECT_EQ(RecordUploadAnswer(kAgent, "201812", kSfpzHealth, true, message), -1);
    const std::string text = log.Text();
    for (const char* line : {"[TZBXSYJKBXManager.DownLoadSYJKBXXX] SQL ERROR:SELECT NSRID, GH FROM NSRJCXXZB",
                             "[TZBXZDDKManager.ClaimUpload] SQL ERROR:UPDATE ZBXSFPZXXB SET SFSC=? WHERE",
                             "[TZBXZDDKManager.RecordUploadAnswer] SQL ERROR:UPDATE ZBXSFPZXXB SET SFSC=?, SCSJ=?"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // "refused" is the text the trigger raises; it shows that the database's own reason reaches
    // the log.
    EXPECT_NE(text.find(", Reason:refused"), std::string::npos) << text;
    // The lookup was made with this person's document, which is why the log must be checked for
    // both name and number.
    EXPECT_EQ(text.find("张三"), std::string::npos) << text;
    EXPECT_EQ(text.find("110101199001011234"), std::string::npos) << text;
}

TEST_F(InsplatNet, TheManagersDownloadShowsItsProgressAndEndsItAlsoOnFailure) {
    std::string message;
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-7", kSfpzHealth, 0, ""}, message), 0);
    server_->SetJson("/sxfw/J024", {taxfake::Fault::None, R"({"type":"SUCCESS","data":[]})"});
    auto manager = svcbase::GetZBXSYJKBXManager();
    ASSERT_TRUE(manager);
    tallytest::RecordingProgressView view;
    svc::Ref<svc::IZBXSYJKBXItems> items;
    ASSERT_EQ(manager->DownLoadSYJKBXXX(items, &view), 0) << manager->GetLastError()->GetErrorMsg();
    EXPECT_EQ(view.captions, std::vector<std::string>{"正在下载保单信息，请稍等"});
    EXPECT_EQ(view.max, 100);
    // The four stops of a complete download. The failed one below stops at 10, because its answer
    // cannot be read.
    EXPECT_EQ(view.positions, (std::vector<int>{10, 50, 60, 100}));
    EXPECT_FALSE(view.showing);
    server_->SetJson("/sxfw/J024", {taxfake::Fault::None, "<html>busy</html>"});
    // A second view, since the first still holds the positions of the successful run.
    tallytest::RecordingProgressView failed;
    EXPECT_EQ(manager->DownLoadSYJKBXXX(items, &failed), -1);
    EXPECT_EQ(failed.positions, std::vector<int>{10});
    EXPECT_FALSE(failed.showing);
}

TEST_F(InsplatNet, APlainServerAddressIsRefusedBeforeAnythingIsSent) {
    // The scheme in front of the host makes the policy service's address a plain one.
    WriteNcc("http://127.0.0.1");
    std::vector<ZbxPolicy> items;
    std::string message;
    EXPECT_EQ(DownLoadSYJKBXXX(items, message), -1);
    EXPECT_NE(message.find("https"), std::string::npos);
    // The credential service gets its address from the platform and not from the file, so it needs
    // a plain server and another Init of its own.
    taxfake::FakeTaxServer plain;
    (*platform_)->SetAnswer("GetAcceptServerAddress:" + globalvars::GetSubAppInfo()->GetCode(),
                            plain.Host() + "||" + std::to_string(plain.Port()) + "|10");
    ASSERT_EQ(globalvars::GetNetManagerJson()->Init(""), 0);
    EXPECT_EQ(DownLoadSFPZInfo("5f4dcc3b5aa765d61d8327deb882cf99", kSfpzHealth, message), -1);
    // Neither server may have seen a request: the refusal has to come before connecting, not after
    // a failed handshake.
    EXPECT_TRUE(server_->Requests().empty());
    EXPECT_TRUE(plain.Requests().empty());
}

TEST_F(InsplatNet, TheUploadReportsTheMonthsPoliciesWithIncomeRowsAndMarksTheCredentialUploaded) {
    std::string message;
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-7", kSfpzHealth, 0, ""}, message), 0);
    // Nothing to report: no request.
    ASSERT_EQ(UpLoadSYJKBXXX("2019-01-10 09:30:00", message), 0) << message;
    EXPECT_TRUE(server_->JsonRequests("/sxfw/J025").empty());
    // Gives 1001 an income row in the month, which makes its policy reportable.
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, SRE, QTSYJKBX) VALUES(7, '1001', '0101', '201812', "
         "10000, 200)");
    Exec("INSERT INTO SYJKBXMXB(KJYWRID, SYSBM, SDYF, NSRID, BBLB, NDBF, YDBF, BQKCJE, BDSXRQ, SJLY) VALUES(7, "
         "'201800000000000011', '201812', '1001', 'SB0603', 0, 200, 200, '2018-01-01', 0)");
    // 1002 has no income row in the month: the policy row goes, unreported.
    Exec("INSERT INTO SYJKBXMXB(KJYWRID, SYSBM, SDYF, NSRID, BBLB, NDBF, YDBF, BQKCJE, BDSXRQ, SJLY) VALUES(7, "
         "'201800000000000021', '201812', '1002', 'SB0603', 1200, 100, 100, '2018-01-01', 0)");
    server_->SetJson("/sxfw/J025", {taxfake::Fault::None, R"({"type":"SUCCESS"})"});
    // Two policy rows are stored but one is sent: 1001 has income. Its annual premium is 0, so
    // ndbf is left out of the body.
    ASSERT_EQ(UpLoadSYJKBXXX("2019-01-10 09:30:00", message), 0) << message;
    auto sent = server_->JsonRequests("/sxfw/J025");
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(sent[0].body);
    EXPECT_EQ(body["fbscsj"], "2019-01-10 09:30:00");
    ASSERT_EQ(body["mxsjx"].size(), 1u);
    EXPECT_EQ(body["mxsjx"][0]["ssyhm"], "201800000000000011");
    EXPECT_FALSE(body["mxsjx"][0].contains("ndbf"));
    // The upload also deletes the policy row of a person without income, and must leave that of
    // 1001 in place.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB WHERE NSRID='1002'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB WHERE NSRID='1001'"), "1");
    SfpzInfo back;
    ASSERT_EQ(LoadSfpzInfo(kAgent, "201812", kSfpzHealth, back, message), 0);
    // Marking the upload sets SFSC and the time SCSJ in the same row, and must not disturb the
    // sealed credential.
    EXPECT_EQ(back.SFSC, 1);
    EXPECT_EQ(back.SFPZ, "PZ-7");
    EXPECT_FALSE(back.SCSJ.empty());
}

// The proof of identity is made the way every encryption is: the CA
// manager's hooks around it, its two caller values reset first; a failed
// encryption is logged under both steps and sends nothing.
TEST_F(InsplatNet, TheCredentialsEncryptionRunsTheCAManagersHooksAndResetsItsCallerValues) {
    (*platform_)->SetAnswer("GetCertType", "0014");
    auto ca = globalvars::GetCAManager();
    ASSERT_TRUE(ca);
    int before = 0, after = 0;
    // The hooks count into local variables by reference.
    ca->SetOnBeforeEncrypt([&](svc::IInterface*) { ++before; });
    ca->SetOnAfterEncrypt([&](svc::IInterface*) { ++after; });
    // Values other than zero, so that the zeros expected later can only come from a reset.
    ca->SetUserValue(5);
    ca->SetUserValue2(6);
    payertest::LogTail log;
    std::string message;
    // The fixture sets up no encryption library for type 0014, so the proof cannot be made and the
    // download ends before the request.
    EXPECT_EQ(DownLoadSFPZInfo("", kSfpzHealth, message), -1);
    // Takes the hooks out again before the counters go out of scope; a later encryption would
    // otherwise call into variables that no longer exist.
    ca->SetOnBeforeEncrypt({});
    ca->SetOnAfterEncrypt({});
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);  // only a finished encryption is announced
    EXPECT_EQ(ca->GetUserValue(), 0);
    EXPECT_EQ(ca->GetUserValue2(), 0);
    EXPECT_FALSE(message.empty());
    EXPECT_NE(log.Text().find("[TZBXZDDKManager.BuildSFPZRequest] 获取CA加密文件失败。"), std::string::npos)
        << log.Text();
    EXPECT_TRUE(server_->JsonRequests("/dkdj/json/J059").empty());
}

// A manager hands on the number of the failure it copies with its text: the
// network manager's, or a statement's, not a flattened ordinary message.
TEST_F(InsplatNet, TheManagersKeepTheErrorNumberOfTheFailureTheyHandOn) {
    std::string message;
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-7", kSfpzHealth, 0, ""}, message), 0);
    auto manager = svcbase::GetZBXSYJKBXManager();
    auto zddk = svcbase::GetZBXZDDKManager();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(zddk);
    svc::Ref<svc::IZBXSYJKBXItems> items;
    // An HTTP error keeps the network manager's own number. An error the service itself reports is
    // an ordinary message, and its content is shown, not its cause.
    struct Case {
        taxfake::JsonAnswer answer;
        int code;
        const char* text;
    } cases[] = {
        {{taxfake::Fault::Status500, ""}, svc::kNetAnswerUnknown, "系统异常，请稍后再试！"},
        {{taxfake::Fault::None, R"({"type":"ERROR","code":"E9","content":"保单查询失败","cause":"x"})"},
         svc::err::kMessage, "保单查询失败"},
    };
    for (const auto& c : cases) {
        server_->SetJson("/sxfw/J024", c.answer);
        EXPECT_EQ(manager->DownLoadSYJKBXXX(items, nullptr), -1) << c.text;
        EXPECT_EQ(manager->GetLastError()->GetErrorCode(), c.code) << c.text;
        EXPECT_EQ(manager->GetLastError()->GetErrorMsg(), c.text);
    }
    // The credential's table cannot be read or written: a statement failed.
    server_->SetJson("/dkdj/json/J059", {taxfake::Fault::None,
                                         taxfake::JsonEnvelope("SUCCESS", "", "", "", "\"SFPZ-TOKEN-2\"")});
    // From here on the download and the upload fail when they read the credential. The credential
    // download does get its answer and fails when it stores it. All three must report a database
    // error.
    Exec("DROP TABLE ZBXSFPZXXB");
    EXPECT_EQ(manager->DownLoadSYJKBXXX(items, nullptr), -1);
    EXPECT_EQ(manager->GetLastError()->GetErrorCode(), svc::err::kDatabase);
    EXPECT_EQ(manager->GetLastError()->GetErrorMsg(), "执行数据库操作失败，请联系服务商。");
    EXPECT_EQ(manager->UpLoadSYJKBXXX("2019-01-10 09:30:00", nullptr), -1);
    EXPECT_EQ(manager->GetLastError()->GetErrorCode(), svc::err::kDatabase);
    tallytest::RecordingProgressView view;
    EXPECT_EQ(zddk->DownLoadSFPZInfo("5f4dcc3b5aa765d61d8327deb882cf99", kSfpzHealth, &view), -1);
    EXPECT_EQ(zddk->GetLastError()->GetErrorCode(), svc::err::kDatabase);
    EXPECT_EQ(zddk->GetLastError()->GetErrorMsg(), "执行数据库操作失败，请联系服务商。");
}

}  // namespace
}  // namespace insplattest
