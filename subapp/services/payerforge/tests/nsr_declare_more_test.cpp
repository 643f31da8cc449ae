// The registration lookups (J057, J075), the pre-declaration checks and the
// batch changes of the taxpayer manager: every failing person reported,
// unknown states leaving stored ones alone, and request numbers and batch
// values written to this agent's rows only, all or nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "contracts/services/sub_app_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/payerforge/tests/nsr_declare_fixture.h"
#include "subapp/services/svcbase/testing/thread_noting_view.h"

namespace {

using nsrdecltest::NsrDeclareTest;

class NsrDeclareMore : public NsrDeclareTest {
protected:
    void SetUp() override {
        NsrDeclareTest::SetUp();
        AddPerson({"A", "10", "110101199001011237", "张三"});
        AddPerson({"B", "10", "110101199001021231", "李四"});
        AddPerson({"C", "10", "110101199001031234", "王五"});
        AddPerson({"A", "10", "110101199001011237", "张三", 8});
        for (const char* id : {"A", "B", "C"}) AddRange(id, "202401", "999999");
        AddRange("A", "202401", "999999", 0, 1, 8);
        Start();
        b = svc::QueryIntf<svc::ITaxNsrBatch>(m);
        ASSERT_TRUE(b);
    }
    void TearDown() override {
        b.reset();
        NsrDeclareTest::TearDown();
    }
    svc::Ref<svc::INsrItems> Only(std::initializer_list<const char*> ids) {
        auto all = m->GetNsrItems();
        auto out = m->NewNsrItems();
        for (const char* id : ids) out->AddNsr(all->GetNsrItem(all->IndexOfNSRID(id)).get());
        return out;
    }
    std::string Report() {
        std::ifstream f(m->GetLastError()->GetErrorMsg(), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return winsys::GbkToUtf8(s.str());
    }
    svc::Ref<svc::ITaxNsrBatch> b;
};

// ---- batch changes ----

TEST_F(NsrDeclareMore, RequestNumbersChangeOnlyThisAgentsRows) {
    ASSERT_EQ(b->UpdateWYSBH(Only({"A"}).get(), "W-1", nullptr), 0);
    EXPECT_EQ(PersonText("A", "WYSBH"), "W-1");
    EXPECT_EQ(PersonText("A", "WYSBH", 8), "<null>");
    ASSERT_EQ(b->UpdateGXBZByWYSBH("W-1", 5, nullptr), 0);
    EXPECT_EQ(PersonText("A", "GXBZ"), "5");
    EXPECT_EQ(PersonText("A", "GXBZ", 8), "1");
}

TEST_F(NsrDeclareMore, AFailedRequestNumberStampLeavesEveryRowAsItWas) {
    Exec("CREATE TRIGGER refuse_c BEFORE UPDATE OF WYSBH ON NSRJCXXZB WHEN NEW.NSRID = 'C' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(b->UpdateWYSBH(Only({"A", "B", "C"}).get(), "W-2", nullptr), -1);
    for (const char* id : {"A", "B", "C"}) EXPECT_EQ(PersonText(id, "WYSBH"), "<null>") << id;
    EXPECT_EQ(b->UpdateWYSBH(m->NewNsrItems().get(), "W-3", nullptr), 0);
}

TEST_F(NsrDeclareMore, JobNumbersAreNumberedOnPastTakenOnes) {
    AddPerson({"D", "10", "110101199001041230", "赵六"});
    Exec("UPDATE NSRJCXXZB SET GH = 'A008' WHERE NSRID = 'D'");
    Exec("UPDATE NSRJCXXZB SET SBZT = 2 WHERE KJYWRID = 7");
    AddRange("D", "202401", "999999");
    m.reset();
    d.reset();
    b.reset();
    Start();
    b = svc::QueryIntf<svc::ITaxNsrBatch>(m);
    ASSERT_EQ(b->PLXGSX(Only({"A", "B", "C"}).get(), "GH", "A007", 0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(PersonText("A", "GH"), "A007");
    EXPECT_EQ(PersonText("B", "GH"), "A009");
    EXPECT_EQ(PersonText("C", "GH"), "A010");
    EXPECT_EQ(PersonText("A", "SBZT"), "0");   // to be declared again
    EXPECT_EQ(PersonText("A", "GH", 8), "<null>");

    // Refusals change nothing.
    EXPECT_EQ(b->PLXGSX(Only({"A", "B"}).get(), "GH", "ABC", 0, nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kUnexpected);
    EXPECT_EQ(b->PLXGSX(Only({"A"}).get(), "NOSUCHFIELD", "1", 0, nullptr), -1);
    EXPECT_EQ(PersonText("A", "GH"), "A007");
    EXPECT_EQ(PersonText("B", "GH"), "A009");
}

// ---- lookups ----

TEST_F(NsrDeclareMore, TheWhiteListCheckReportsEveryPersonNotFound) {
    server_.QueueJson(PathOf("J057"), {taxfake::Fault::None,
                                       taxfake::JsonEnvelope("SUCCESS", "", "", "", R"([{"nsrsbh":"S1"}])")});
    server_.QueueJson(PathOf("J057"), {taxfake::Fault::None, taxfake::JsonEnvelope("ERROR", "1", "查无李四", "", "")});
    server_.QueueJson(PathOf("J057"), {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", "[]")});
    auto items = Only({"A", "B", "C"});
    EXPECT_EQ(d->VerifySFZYCRYInfo(items.get(), nullptr), -1);
    std::string errors = m->GetLastError()->GetErrorMsg();
    EXPECT_NE(errors.find("姓名:李四"), std::string::npos) << errors;
    EXPECT_NE(errors.find("查无李四"), std::string::npos) << errors;
    EXPECT_NE(errors.find("姓名:王五"), std::string::npos) << errors;
    EXPECT_NE(errors.find("该人员未做登记"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("张三"), std::string::npos) << errors;
    EXPECT_EQ(items->GetNsrItem(0)->GetTagParam("sfbmd"), "Y");
    auto body = nlohmann::json::parse(server_.JsonRequests(PathOf("J057"))[0].body);
    EXPECT_EQ(body.value("zjzlDm", ""), "201");
    EXPECT_EQ(body.value("zjhm", ""), "110101199001011237");
}

TEST_F(NsrDeclareMore, TheWhiteListCheckNamesAPersonTheServiceRefusesWithoutAReason) {
    server_.QueueJson(PathOf("J057"), {taxfake::Fault::None, taxfake::JsonEnvelope("ERROR", "1", "", "", "")});
    server_.QueueJson(PathOf("J057"), {taxfake::Fault::None,
                                       taxfake::JsonEnvelope("SUCCESS", "", "", "", R"([{"nsrsbh":"S2"}])")});
    EXPECT_EQ(d->VerifySFZYCRYInfo(Only({"A", "B"}).get(), nullptr), -1);
    std::string errors = m->GetLastError()->GetErrorMsg();
    EXPECT_NE(errors.find("姓名:张三,居民身份证号码:110101199001011237,验证信息:"), std::string::npos)
        << "the refused person was left out of the error: '" << errors << "'";
    EXPECT_EQ(errors.find("李四"), std::string::npos) << errors;
}

TEST_F(NsrDeclareMore, ASearchTakesTheNumberOnlyFromExactlyOnePerson) {
    auto a = Only({"A"})->GetNsrItem(0);
    server_.QueueJson(PathOf("J057"), {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "",
                                                                                   R"([{"nsrsbh":"S1"},{"nsrsbh":"S2"}])")});
    EXPECT_EQ(d->SearchNSRInfo(a.get(), "", nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "未从局端查询到该人员的登记信息，请尝试在申报成功后再查询。");
    server_.QueueJson(PathOf("J057"),
                      {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", R"([{"nsrsbh":"S1"}])")});
    EXPECT_EQ(d->SearchNSRInfo(a.get(), "", nullptr), 0);
    EXPECT_EQ(a->GetNSRSBH(), "S1");
}

TEST_F(NsrDeclareMore, IdentityResultsTakeAnEmptyOrUnknownStateAsAFailedCheck) {
    Exec("UPDATE NSRJCXXZB SET RZZT = 2, ZZRDJXH = 'OLD' WHERE KJYWRID = 7");
    Exec("UPDATE NSRJCXXZB SET ZZRDJXH = NULL WHERE KJYWRID = 7 AND NSRID = 'C'");
    m.reset();
    d.reset();
    b.reset();
    Start();
    auto response = [](const char* zjhm, const char* sfyzzt) {
        return std::string("<zrrxxBatchResponse><sfzjlxDm>201</sfzjlxDm><sfzjhm>") + zjhm + "</sfzjhm><djxh>DJ" + zjhm +
               "</djxh><zrrdah>DA</zrrdah><nsrsbh>S</nsrsbh><sfyzzt>" + sfyzzt + "</sfyzzt></zrrxxBatchResponse>";
    };
    QueueTaxML("J075", "<taxML><zrrxxBatchResponses>" + response("110101199001011237", "") +
                           response("110101199001021231", "0") + response("110101199001031234", "7") +
                           "</zrrxxBatchResponses></taxML>");
    ASSERT_EQ(d->GetIdentityVerifyResult(Only({"A", "B", "C"}).get(), nullptr), 0)
        << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(PersonText("A", "RZZT"), "3") << "an empty state was stored as 验证中 before";
    EXPECT_EQ(PersonText("B", "RZZT"), "1");
    EXPECT_EQ(PersonText("C", "RZZT"), "3");
    EXPECT_EQ(PersonText("A", "ZZRDJXH"), "DJ110101199001011237");
    EXPECT_EQ(PersonText("A", "RZZT", 8), "0");
    // The query named every person, the unregistered one with an empty number.
    auto body = nlohmann::json::parse(server_.JsonRequests(PathOf("J075")).back().body);
    std::string xml;
    ASSERT_TRUE(payerforge::nsrdecl::Base64Decode(body.value("data", ""), xml));
    EXPECT_NE(xml.find("<djxh>OLD</djxh>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<djxh></djxh>"), std::string::npos) << xml;
    EXPECT_FALSE(std::filesystem::exists(globalvars::GetSubAppInfo()->GetTempPath() + "TaxMLBw_GSGL_SB_00381.xml"));
}

TEST_F(NsrDeclareMore, AnIdentityResultErrorAnswerStoresNothingAndFillsTheBarBeforeItCloses) {
    Exec("UPDATE NSRJCXXZB SET RZZT = 1 WHERE KJYWRID = 7");
    m.reset();
    d.reset();
    b.reset();
    Start();
    QueueError("J075", "1", "系统繁忙，请稍后再试");
    svctest::ThreadNotingView view;
    EXPECT_EQ(d->GetIdentityVerifyResult(Only({"A", "B"}).get(), &view), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "系统繁忙，请稍后再试");
    EXPECT_EQ(PersonText("A", "RZZT"), "1");
    EXPECT_EQ(view.shows, 1);
    EXPECT_FALSE(view.showing);
    EXPECT_EQ(view.position, 100) << "the bar closed where the exchange stopped";
}

TEST_F(NsrDeclareMore, AnIdentityResultWithoutItsResponseListChangesNothingAndSaysWhy) {
    Exec("UPDATE NSRJCXXZB SET RZZT = 1 WHERE KJYWRID = 7");
    m.reset();
    d.reset();
    b.reset();
    Start();
    QueueTaxML("J075", "<taxML><bsjg>0</bsjg></taxML>");
    EXPECT_EQ(d->GetIdentityVerifyResult(Only({"A"}).get(), nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "没有找到人员信息查询反馈报文") << "the view would show an empty message";
    EXPECT_EQ(PersonText("A", "RZZT"), "1");
}

// ---- pre-declaration checks ----

TEST_F(NsrDeclareMore, UnregisteredNormalPersonsBlockTheDeclaration) {
    Exec("UPDATE NSRJCXXZB SET ZZRDJXH = 'DJ' WHERE NSRID = 'B'");
    Exec("UPDATE NSRJCXXBDB SET NSRZT = 1 WHERE NSRID = 'C'");
    m.reset();
    d.reset();
    b.reset();
    Start();
    EXPECT_EQ(d->CheckErrorData(), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kReportFile);
    std::string report = Report();
    EXPECT_NE(report.find("以下【1】位人员未完成报送登记"), std::string::npos) << report;
    EXPECT_NE(report.find("姓名：【张三】"), std::string::npos) << report;
    EXPECT_EQ(report.find("李四"), std::string::npos) << report;
    EXPECT_EQ(report.find("王五"), std::string::npos) << report;
}

TEST_F(NsrDeclareMore, ContactWarningsNameWhatIsMissing) {
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "CheckWarningSBData", "1");
    Exec("UPDATE NSRJCXXZB SET LXDH = '1380013800', LXDZ = '上海' WHERE NSRID = 'A'");
    Exec("UPDATE NSRJCXXZB SET LXDH = '', LXDZ = '  ' WHERE NSRID = 'B'");
    Exec("UPDATE NSRJCXXZB SET LXDH = '13800138000', LXDZ = '上海' WHERE NSRID = 'C'");
    m.reset();
    d.reset();
    b.reset();
    Start();
    EXPECT_EQ(d->CheckWarningData(), -1);
    std::string report = Report();
    EXPECT_NE(report.find("姓名[张三] 证照类型[居民身份证] 证照号码[110101199001011237]：存在联系电话为空或不正确;"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("姓名[李四]"), std::string::npos) << report;
    EXPECT_NE(report.find("存在联系地址和联系电话均为空或不正确;"), std::string::npos) << report;
    EXPECT_EQ(report.find("王五"), std::string::npos) << report;
}

}  // namespace
