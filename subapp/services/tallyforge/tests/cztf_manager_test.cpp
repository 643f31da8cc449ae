// Tests of the fiscal payroll manager: the month's figure read, saved and
// corrected (one row per agent, month and flag), and the 6064 download
// against the fake acceptance server: the request's persons, its private
// short-lived file, and the reply rows taken all or nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_cztf_manager.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/cztf_manager.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace {

using winsys::Currency;

// The parse result is dereferenced without a check, so the text must be a well-formed amount, such
// as "1234.5".
Currency Money(const char* text) { return *Currency::Parse(text); }

// Base for the manager tests: each one gets a fresh manager on the fixture's database with 201812
// as the current withholding month. The download tests below build on it.
class CztfTest : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        // Set before the manager is created. Calls that pass an empty month are expected to land
        // on this 201812.
        globalvars::GetSBInfo()->SetKJYF("201812");
        m = new tallyforge::TTaxCZTFManager();
    }
    void TearDown() override {
        // Drops the manager's reference before the base fixture is taken down, so the manager does
        // not outlive the surroundings it was created in.
        m = {};
        TallyDbTest::TearDown();
    }
    // The column is spliced into the SQL text, so it must be a column name or expression; agent
    // and month are bound. Only rows with CBBZ=0 are looked at, so a row saved under another flag
    // would not be found here.
    std::string Stored(const std::string& column, int agent = kAgent, const std::string& month = "201812") {
        return Scalar("SELECT " + column + " FROM CZTFYSBSEB WHERE KJYWRID=? AND SDYF=? AND CBBZ=0",
                      {int64_t(agent), month});
    }
    // Counts across months and flags on purpose: a save that inserted a second row under a wrong
    // key would still show up as 2.
    int Rows(int agent = kAgent) {
        return std::stoi(Scalar("SELECT COUNT(*) FROM CZTFYSBSEB WHERE KJYWRID=?", {int64_t(agent)}));
    }
    // A unit paid through fiscal unified payroll counts as an
    // administrative institution.
    void DetailMode() { globalvars::GetKjywrInfo()->SetSFTFDW(1); }

    svc::Ref<tallyforge::TTaxCZTFManager> m;
};

TEST_F(CztfTest, MonthWithoutRowReadsZeroAndTheSaveInsertsWithTheCurrentMonths) {
    EXPECT_EQ(m->Init(), 0);
    EXPECT_FALSE(m->GetHasRecord());
    EXPECT_EQ(m->GetDYYSBSE(), Currency());
    // An empty month, agent -1 and an empty withholding month stand for the current ones. The
    // checks below find the row under kAgent and 201812 with KJYF 201812, although none of these
    // was passed.
    ASSERT_EQ(m->SaveDYYSBSE("", 0, Money("1234.5"), -1, ""), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Stored("KJYF"), "201812");
    // Compared as amounts, not as text, because the column may give back 1234.5 or 1234.50 for the
    // same value.
    EXPECT_EQ(Money(Stored("DYYSBSE").c_str()), Money("1234.50"));
    EXPECT_EQ(m->GetDYYSBSE(), Money("1234.50"));
    EXPECT_EQ(m->GetDYYSBSEFromCZTFB("201812", 0), Money("1234.50"));
    EXPECT_TRUE(m->GetHasRecord());
}

// A save that no read of the month preceded updates the month's one row.
TEST_F(CztfTest, SaveWithoutReadUpdatesTheExistingRowAndKeepsItsWithholdingMonth) {
    Exec("INSERT INTO CZTFYSBSEB(DYYSBSE, KJYWRID, SDYF, CBBZ, KJYF) VALUES(10, 7, '201812', 0, '201901')");
    Exec("INSERT INTO CZTFYSBSEB(DYYSBSE, KJYWRID, SDYF, CBBZ, KJYF) VALUES(99, 8, '201812', 0, '201901')");
    // Agent 7 is named here and left at -1 in the next save, and both must reach the same row. The
    // withholding month 201812 passed here is not written by an update: the row keeps its 201901.
    ASSERT_EQ(m->SaveDYYSBSE("201812", 0, Money("20"), 7, "201812"), 0);
    ASSERT_EQ(m->SaveDYYSBSE("201812", 0, Money("30"), -1, ""), 0);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Money(Stored("DYYSBSE").c_str()), Money("30"));
    EXPECT_EQ(Stored("KJYF"), "201901");
    EXPECT_EQ(Money(Stored("DYYSBSE", 8).c_str()), Money("99"));  // another agent's row stays
}

// In detail mode the read always finds the sum; the save still stores the
// entered value (it used to "update" a row that was not there and succeed).
TEST_F(CztfTest, DetailModeReadsTheDetailSumAndItsSaveIsStored) {
    // Switched on before Init, which then has to take the figure from the detail tables instead of
    // CZTFYSBSEB.
    DetailMode();
    ASSERT_TRUE(globalvars::GetSysConfig()->GetIsCZTFMXMS());
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDYF, SDXM, YSBSE) VALUES(7, '1001', '201812', '0101', 100.25)");
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDYF, SDXM, YSBSE) VALUES(7, '1002', '201812', '0101', 50)");
    Exec("INSERT INTO QNYCXSR(KJYWRID, NSRID, SDYF, SDXM, YSBSE) VALUES(7, '1001', '201812', '0103', 9.75)");
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDYF, SDXM, YSBSE) VALUES(8, '1001', '201812', '0101', 1000)");
    ASSERT_EQ(m->Init(), 0);
    EXPECT_TRUE(m->GetHasRecord());
    // The sum runs over both detail tables and over the items 0101 and 0103: 100.25 + 50 + 9.75 =
    // 160. The 1000 of agent 8 must stay out.
    EXPECT_EQ(m->GetDYYSBSE(), Money("160"));
    EXPECT_EQ(m->GetHistoryDYYSBSE("201811", 0), Currency());  // no detail rows: 0

    // GetHasRecord is true at this point although CZTFYSBSEB holds no row, so that flag cannot
    // decide between insert and update. The save has to insert, which the row count of 1 and the
    // direct read of the table confirm.
    ASSERT_EQ(m->SaveDYYSBSE("", 0, Money("77.7"), -1, ""), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(m->GetDYYSBSEFromCZTFB("201812", 0), Money("77.70"));
}

TEST_F(CztfTest, SaveForAnotherMonthKeepsTheCachedFigureAndMarksTheCurrentReport) {
    ASSERT_EQ(m->Init(), 0);
    ASSERT_EQ(m->SaveDYYSBSE("201811", 0, Money("5"), -1, ""), 0);
    // The cached figure belongs to the current month, so the 5 saved for 201811 must not replace
    // its zero.
    EXPECT_EQ(m->GetDYYSBSE(), Currency());
    EXPECT_EQ(Money(Stored("DYYSBSE", kAgent, "201811").c_str()), Money("5"));
    // The row's income month is 201811, but its withholding month is filled with the current one,
    // 201812.
    EXPECT_EQ(Stored("KJYF", kAgent, "201811"), "201812");
    // The refresh mark goes on the report of 201812, the current month, not on that of the month
    // just saved.
    EXPECT_EQ(Scalar("SELECT GXBZ FROM SBCB WHERE KJYWRID=7 AND SDYF='201812' AND SDXM='0101'"), "1");
}

TEST_F(CztfTest, RefreshSwitchOffSavesWithoutMarkingTheReportButACorrectionMarksIt) {
    const std::string flag = "SELECT GXBZ FROM SBCB WHERE KJYWRID=7 AND SDYF='201812' AND SDXM='0101'";
    // The switch governs SaveDYYSBSE only: with it still off, the correction below sets the mark
    // all the same.
    m->SetRefreshSBStatus(false);
    ASSERT_EQ(m->SaveDYYSBSE("", 0, Money("5"), -1, ""), 0);
    EXPECT_NE(Scalar(flag), "1");
    ASSERT_EQ(m->SaveDYYSBSE_BG(1, "", Money("6"), 0, -1, ""), 0);
    EXPECT_EQ(Scalar(flag), "1");
}

// The first argument is the correction number and ends up in XZCS. The second call finds the row
// of the first and overwrites both amount and number, hence one row reading 2/201812.
TEST_F(CztfTest, CorrectionInsertsOnceThenUpdatesWithTheCorrectionNumber) {
    ASSERT_EQ(m->Init(), 0);
    ASSERT_EQ(m->SaveDYYSBSE_BG(1, "", Money("12.34"), 0, -1, ""), 0) << m->GetLastError()->GetErrorMsg();
    ASSERT_EQ(m->SaveDYYSBSE_BG(2, "", Money("56.78"), 0, -1, ""), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CZTFYSBSEBBG WHERE KJYWRID=7"), "1");
    EXPECT_EQ(Scalar("SELECT XZCS || '/' || KJYF FROM CZTFYSBSEBBG WHERE KJYWRID=7"), "2/201812");
    EXPECT_EQ(m->GetDYYSBSE(), Money("56.78"));
    // Corrections live in CZTFYSBSEBBG; the ordinary table must not gain a row from them.
    EXPECT_EQ(Rows(), 0);
}

TEST_F(CztfTest, ReadFailureGivesZeroAndItsMessageAndGetDYYSBSERaises) {
    // With the table renamed, the manager's statements on CZTFYSBSEB fail, which gives a database
    // error without touching the connection.
    Exec("ALTER TABLE CZTFYSBSEB RENAME TO CZTFYSBSEB_GONE");
    // A failed read returns the same zero as a month without a row. Only GetLastError tells the
    // two apart, so callers have to look at it.
    EXPECT_EQ(m->GetDYYSBSEFromCZTFB("201812", 0), Currency());
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 2002038);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "获取企业财政统发信息出错。");
    try {
        m->GetDYYSBSE();
        // Reached only if nothing was thrown. ADD_FAILURE records the failure and goes on, so the
        // test still reaches the save below, which reports the same trouble by returning -1
        // instead of throwing.
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "获取企业财政统发信息出错。");
    }
    EXPECT_EQ(m->SaveDYYSBSE("", 0, Money("1"), -1, ""), -1);
}

// ---- The download ----

class CztfDownloadTest : public CztfTest {
protected:
    // Points the manager at the in-process server through the scripted platform answer. That
    // answer is keyed by the application's code, so the base SetUp has to run first. The second
    // person's name contains XML special characters, to exercise escaping in the request and in
    // the reply.
    void SetUp() override {
        CztfTest::SetUp();
        platform_ = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*platform_);
        (*platform_)->SetAnswer("GetAcceptServerAddress:" + globalvars::GetSubAppInfo()->GetCode(),
                                server_.Host() + "||" + std::to_string(server_.Port()) + "|10");
        globalvars::GetKjywrInfo()->SetDJXH("10113100000012345");
        AddPerson({"1001", "10", "110101199001011234", "张三"});
        AddPerson({"1002", "10", "110101199002021234", "李<&>四"});
        AddPerson({"1003", "10", "110101199003031234", "王五"});
        // Only one of them has a regular-wage row: the request names all three.
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDYF, SDXM, YSBSE) VALUES(7, '1001', '201812', '0101', 1)");
    }
    void TearDown() override {
        platform_.reset();
        CztfTest::TearDown();
    }
    // One reply row. The defaults describe a row that is taken, so a test gives name and document
    // number and changes just the field it is about. Clearing withSyjkx leaves that element out,
    // which makes the row malformed.
    struct Row {
        std::string xm, zzhm, sfmxsb = "1", sdxm = "0101", sre = "8000.00", ykjse = "100.00", ybtse = "-20.50";
        bool withSyjkx = true;
    };
    // Works character by character, so the ampersand of an entity it has just written is not
    // escaped again. The bytes of Chinese characters in UTF-8 never equal one of the three special
    // characters and pass through unchanged.
    static std::string Escaped(const std::string& text) {
        std::string out;
        for (char c : text) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
        return out;
    }
    // Builds the detail file for the given rows. The end date sdqjz is left empty on purpose: the
    // items are still expected to end on the last day of the month.
    static std::string Reply(const std::vector<Row>& rows) {
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><dkdjmxlb>";
        for (const auto& r : rows) {
            s += "<dkdjmx><sfmxsb>" + r.sfmxsb + "</sfmxsb><nsrxm>" + Escaped(r.xm) + "</nsrxm><sfzjlxDm>201</sfzjlxDm>"
                 "<sfzjhm>" + r.zzhm + "</sfzjhm><sdxmdm>" + r.sdxm + "</sdxmdm><sdqjq>20181201</sdqjq>"
                 "<sdqjz></sdqjz><sre>" + r.sre + "</sre>";
            // These amounts are written as 0 rather than left out, since a missing element can
            // make the manager reject the whole reply, as the syjkx case shows.
            for (const char* z : {"mssdje", "ylbxje", "yilbxje", "sybxje", "zfgjjje", "ccyzje", "yxkcdfye",
                                  "sqkcxmqtje", "sqkcxmjehj", "jcfye", "zykcdjze", "ynssde", "sl1", "sskcs", "ynse",
                                  "jmse", "yingkjse", "nj"})
                s += std::string("<") + z + ">0</" + z + ">";
            s += "<ykjse>" + r.ykjse + "</ykjse><ybtse>" + r.ybtse + "</ybtse><bz>备注</bz>";
            if (r.withSyjkx) s += "<syjkx>0</syjkx>";
            s += "</dkdjmx>";
        }
        return s + "</dkdjmxlb></taxML>";
    }
    void Answer(const std::string& khddkdj) {
        taxfake::FormAnswer a;
        a.files = {{"khddkdj.xml", khddkdj}};
        server_.SetAnswer("6064", a);
    }
    // The request's envelope as the server received it.
    std::string SentEnvelope() {
        // Returns the first match, so a test that makes a second exchange must clear the recorded
        // requests before it asks again. An empty string means that no such request arrived.
        for (const auto& r : server_.FormRequests())
            if (r.Field("ACTION_CODE") == "6064")
                for (const auto& e : r.entries)
                    if (e.name.find("00351") != std::string::npos) return e.data;
        return {};
    }
    // Runs xmllint --xpath on the text; its output.
    std::string XPath(const std::string& xml, const std::string& expr) {
        // The same file is overwritten on each call. The temporary stream closes at the end of its
        // statement, so the text is on disk before xmllint starts.
        std::string file = dir.file("x.xml");
        std::ofstream(file, std::ios::binary) << xml;
        // The expression stands in single quotes for the shell, so it must use double quotes
        // itself. Error output is merged in, so a parse error appears in the failed assertion
        // instead of an empty result.
        std::string cmd = "xmllint --xpath '" + expr + "' " + file + " 2>&1";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            pclose(p);
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }
    // Must stay in step with the path the manager writes its request to, because the tests only
    // check that nothing is left there.
    std::string RequestPath() {
        return globalvars::GetSubAppInfo()->GetTempPath() + "TaxMLBw_GSGL_SB_00351_Request_V1.0.xml";
    }

    std::unique_ptr<svctest::PlatformScript> platform_;
    taxfake::FakeTaxServer server_;
};

TEST_F(CztfDownloadTest, RequestNamesEveryRegularWageTaxpayerAndLeavesNoFileBehind) {
    Answer(Reply({{"张三", "110101199001011234"}}));
    svc::Ref<svc::ITaxItems> items;
    ASSERT_EQ(m->GetCZTFSBData(items, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    std::string envelope = SentEnvelope();
    ASSERT_FALSE(envelope.empty());
    EXPECT_EQ(XPath(envelope, "string(//*[local-name()=\"tran_id\"])"), "SWZJ.GSGL.SB.CXBTFDWDKDJXX") << envelope;
    // The inner document travels as escaped text inside the body element. Taking its string value
    // removes one level of escaping, and the result is then parsed as a document of its own.
    std::string taxml = XPath(envelope, "string(//*[local-name()=\"body\"])");
    ASSERT_NE(taxml.find("<taxML"), std::string::npos) << taxml;
    EXPECT_EQ(XPath(taxml, "count(//*[local-name()=\"zrrmx\"])"), "3");
    EXPECT_EQ(XPath(taxml, "string(//*[local-name()=\"zrrmx\"][2]/*[local-name()=\"zrrxm\"])"), "李<&>四");
    EXPECT_EQ(XPath(taxml, "string(//*[local-name()=\"zrrmx\"][1]/*[local-name()=\"sfzjlxDm\"])"), "201");
    EXPECT_EQ(XPath(taxml, "string(//*[local-name()=\"btfdwdjxh\"])"), "10113100000012345");
    // The period is the whole of the current month: 201812 becomes its first and last day.
    EXPECT_EQ(XPath(taxml, "concat(//*[local-name()=\"skssqq\"],\"/\",//*[local-name()=\"skssqz\"])"),
              "2018-12-01/2018-12-31");
    EXPECT_FALSE(std::filesystem::exists(winsys::ToNativePath(RequestPath())));
}

TEST_F(CztfDownloadTest, RequestNamespacesAreTheInstallationsAndWithoutThemNothingIsSent) {
    Answer(Reply({{"张三", "110101199001011234"}}));
    const std::string ini = globalvars::GetSubAppInfo()->GetPath() + "Action.ini";
    auto funcs = globalvars::GetBaseFuncs();
    // The other tests match by local-name() and so do not depend on these values; here the root
    // elements of both the envelope and the inner document are checked for them.
    funcs->WriteIniString(ini, "6064", "ServiceNamespace", "http://tax.example/spec/");
    funcs->WriteIniString(ini, "6064", "DataNamespace", "http://tax.example/dataspec/");
    svc::Ref<svc::ITaxItems> items;
    ASSERT_EQ(m->GetCZTFSBData(items, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    std::string envelope = SentEnvelope();
    EXPECT_EQ(XPath(envelope, "namespace-uri(/*)"), "http://tax.example/spec/") << envelope;
    std::string taxml = XPath(envelope, "string(//*[local-name()=\"body\"])");
    EXPECT_EQ(XPath(taxml, "namespace-uri(/*)"), "http://tax.example/dataspec/") << taxml;

    // A deployment without them sends nothing.
    server_.ClearRequests();
    // Only one of the two is blanked: a single missing namespace is enough to stop the request.
    // The requests were cleared before, so the emptiness checked below is that of this second
    // call.
    funcs->WriteIniString(ini, "6064", "DataNamespace", "");
    EXPECT_EQ(m->GetCZTFSBData(items, nullptr), -1);
    EXPECT_NE(m->GetLastError()->GetErrorMsg().find("命名空间未配置"), std::string::npos)
        << m->GetLastError()->GetErrorMsg();
    EXPECT_TRUE(server_.FormRequests().empty());
    EXPECT_FALSE(std::filesystem::exists(winsys::ToNativePath(RequestPath())));
}

TEST_F(CztfDownloadTest, RequestFileIsPrivate) {
    std::string file = dir.file("req.xml");
    // Builds the file directly, because the full download has removed its request file by the time
    // it returns.
    ASSERT_EQ(m->DoBuildXML(file), 0) << m->GetLastError()->GetErrorMsg();
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask strips the file type bits, leaving the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CztfDownloadTest, UnknownPersonIsReportedAndTheOthersBecomeItems) {
    Answer(Reply({{"张三", "110101199001011234"}, {"赵六", "110101199009091234"}, {"王五", "110101199003031234"}}));
    svc::Ref<svc::ITaxItems> items;
    // Success does not mean that each row was taken. The person unknown to the database is
    // skipped, and only error code 1 with its message tells the caller so.
    ASSERT_EQ(m->GetCZTFSBData(items, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->GetCount(), 2);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(),
              "【姓名：赵六，证照类型：居民身份证，证照号码：110101199009091234】 【人员信息采集】中没有该纳税人信息！");
    auto first = svc::QueryIntf<svc::ITaxItemZCGZXJ>(items->GetItem(0));
    ASSERT_TRUE(first);
    // The item's tax is the sum of ykjse and ybtse: 100.00 + (-20.50) = 79.50.
    EXPECT_EQ(first->GetYSBSE(), Money("79.50"));
    EXPECT_EQ(first->GetSRE_CJ(), Money("8000"));
    EXPECT_EQ(first->GetNSRID(), "1001");
    EXPECT_EQ(first->GetSDYF(), "201812");
    EXPECT_EQ(svcbase::FormatDateTime("yyyy-MM-dd", first->GetQSRQ()), "2018-12-01");
    // The reply gave no end date, so this one comes from the month.
    EXPECT_EQ(svcbase::FormatDateTime("yyyy-MM-dd", first->GetZZRQ()), "2018-12-31");
    // Self-borne tax and the mixed donation ratio, by their dictionaries' codes.
    EXPECT_EQ(first->GetSKFDFS(), svcbase::GetFDFSCodeDict()->GetSelfBorneCode());
    EXPECT_EQ(first->GetYXLZJZBL(), svcbase::GetYXLZJZECodeDict()->GetMixedRatioCode());
    // The skipped second row leaves no gap: the third reply row becomes item 1.
    EXPECT_EQ(svc::QueryIntf<svc::ITaxItem>(items->GetItem(1))->GetNSRID(), "1003");
}

// Three different reasons for leaving a row out, in one reply. The call still returns 0 with an
// empty list, and the messages follow the order of the reply, separated by line breaks.
TEST_F(CztfDownloadTest, RowsNotTakenAreListedOneLineEach) {
    Row flag{"张三", "110101199001011234"};
    flag.sfmxsb = "0";
    Row item{"王五", "110101199003031234"};
    item.sdxm = "0103";
    Row word{"李<&>四", "110101199002021234"};
    word.sre = "八千";  // no number: an error, not 0
    Answer(Reply({flag, item, word}));
    svc::Ref<svc::ITaxItems> items;
    ASSERT_EQ(m->GetCZTFSBData(items, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(items->GetCount(), 0);
    std::string text = m->GetLastError()->GetErrorMsg();
    EXPECT_NE(text.find("【姓名：张三，证照类型：居民身份证，证照号码：110101199001011234】是否明细申报标记错误。\r\n"
                        "【姓名：王五，证照类型：居民身份证，证照号码：110101199003031234】所得项目[0103]错误。\r\n"
                        "【姓名：李<&>四，证照类型：居民身份证，证照号码：110101199002021234】 根据下载报文新增工资信息失败!"),
              std::string::npos)
        << text;
    // The value that could not be read is quoted in the message, so the clerk can find it.
    EXPECT_NE(text.find("八千"), std::string::npos);
}

TEST_F(CztfDownloadTest, MalformedRowLeavesNoItemsAtAll) {
    Row bad{"王五", "110101199003031234"};
    bad.withSyjkx = false;
    // The good row comes first, so an item could already have been built when the bad one is met;
    // it must not survive.
    Answer(Reply({{"张三", "110101199001011234"}, bad}));
    svc::Ref<svc::ITaxItems> items;
    EXPECT_EQ(m->GetCZTFSBData(items, nullptr), -1);
    // Even on failure the caller gets a list object, an empty one.
    ASSERT_TRUE(items);
    EXPECT_EQ(items->GetCount(), 0);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "报文明细数据格式不正确");
}

TEST_F(CztfDownloadTest, ReplyWithoutDetailFileIsNotFound) {
    // An answer without files, as opposed to a file with an empty list, which the table below
    // covers with a different message.
    server_.SetAnswer("6064", taxfake::FormAnswer{});
    svc::Ref<svc::ITaxItems> items;
    EXPECT_EQ(m->GetCZTFSBData(items, nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "未查询到本月贵单位的申报信息，请确认财政局是否已经申报。");
    EXPECT_FALSE(std::filesystem::exists(winsys::ToNativePath(RequestPath())));
}

TEST_F(CztfDownloadTest, ReplyFileTable) {
    struct Case {
        const char* name;
        std::string content;
        const char* message;
    };
    // In order: well-formed but without the dkdjmxlb list, the list present but empty, XML that
    // breaks off, and a file under a name the manager does not expect.
    const Case cases[] = {
        {"khddkdj.xml", "<a><b/></a>", "报文格式不正确"},
        {"khddkdj.xml", "<a><dkdjmxlb/></a>", "未下载到财政申报数据，可能以下原因："},
        {"khddkdj.xml", "<a><dkdjmxlb>", "载入下载文件出错，请联系税局确认文件是否正确"},
        {"other.xml", "<a/>", "下载文件名称请确认是否正确！"},
    };
    for (const auto& c : cases) {
        taxfake::FormAnswer a;
        a.files = {{c.name, c.content}};
        server_.SetAnswer("6064", a);
        svc::Ref<svc::ITaxItems> items;
        EXPECT_EQ(m->GetCZTFSBData(items, nullptr), -1) << c.name << c.content;
        // rfind with position 0 tests for a prefix: the message must begin with the given text and
        // may go on with details.
        EXPECT_EQ(m->GetLastError()->GetErrorMsg().rfind(c.message, 0), 0u)
            << c.content << ": " << m->GetLastError()->GetErrorMsg();
    }
}

TEST_F(CztfDownloadTest, AgentWithoutTaxpayersDoesNotAsk) {
    // The three persons were added for the agent of the fixture, so agent 9 has none. The call
    // must fail before anything is sent, with its own error code.
    SetAgent(9, "91310000MA1TEST09");
    svc::Ref<svc::ITaxItems> items;
    EXPECT_EQ(m->GetCZTFSBData(items, nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 1000003);
    EXPECT_TRUE(server_.FormRequests().empty());
}

}  // namespace
