// The company manager's requests to the tax authority against the fake
// acceptance server: the company information 6002 behind a start by another
// program and the new taxpayer number it carries into the company tables,
// the ticket switch of Beijing and Zhejiang, and the HTTP client's settings.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/winsys/text.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/tests/roster_fixture.h"

namespace rostertest {
namespace {

using taxfake::FormAnswer;
using taxfake::ZipEntry;
using CompanyInformation = RosterFixture;
using TicketSwitch = RosterFixture;
using HttpClientSettings = RosterFixture;

constexpr const char* kOld = "91440300OLDN0031";
constexpr const char* kNew = "91440300NEWN0031";
constexpr const char* kDjxh = "10114403000031";

std::string Gbk(const std::string& utf8) { return winsys::Utf8ToGbk(utf8); }

// jbxx.xml as the tax authority writes it (GBK).
std::string BasicInfo(const std::string& kjywrbm, const std::string& swdjzh, const std::string& djxh) {
    return Gbk("<?xml version=\"1.0\" encoding=\"GBK\"?><DATA><SB_KJYWRJBXX><BTXX/><JCXX><ROW KJYWRBM=\"" + kjywrbm +
               "\" SWDJZH=\"" + swdjzh + "\" DJXH=\"" + djxh + "\" KJYWRMC=\"换号公司\"/></JCXX></SB_KJYWRJBXX></DATA>");
}

class CompanyInformationFixture : public RosterFixture {
protected:
    // The 6002 answer: qyjbxx.zip (zipped entries, enciphered with the
    // data-file key) beside the head file.
    void Answer6002(const std::vector<ZipEntry>& entries) {
        FormAnswer a;
        a.files = {Enciphered("qyjbxx.zip", taxfake::MakeZip(entries))};
        server_.QueueAnswer("6002", a);
    }
    void SeedOldCompany() {
        ASSERT_TRUE(RegisterByCode(kOld, "换号公司", kDjxh)) << Manager()->GetLastError()->GetErrorMsg();
        server_.ClearRequests();
    }
    std::vector<std::vector<std::string>> Codes() {
        return {Rows("SELECT KJYWRBM FROM KJYWRXXB ORDER BY KJYWRID")[0],
                Rows("SELECT KJYWRBM FROM KJYWRXXBMFB ORDER BY KJYWRID")[0]};
    }
};

using CompanyInfo = CompanyInformationFixture;

TEST_F(CompanyInfo, StartWithAnUnknownNumberAsksTheTaxAuthorityAndMovesTheCompanyToItsNewNumber) {
    SeedOldCompany();
    Answer6002({{"jbxx.xml", BasicInfo(kOld, kNew, kDjxh)}});

    ASSERT_TRUE(Mgr()->UpdateNSRSBHWhenThirdPartCall(kNew)) << ::testing::PrintToString(Messages());
    EXPECT_EQ(Codes(), (std::vector<std::vector<std::string>>{{kNew}, {kNew}}));

    auto sent = FormRequests("6002");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("SENDER"), kNew);
    EXPECT_EQ(sent[0].Field("TAG").rfind("QYXGXX=Y", 0), 0u) << sent[0].Field("TAG");
    EXPECT_EQ(sent[0].Field("XJHZBZ"), "N");
    ASSERT_EQ(sent[0].entries.size(), 1u);
    std::string request = winsys::GbkToUtf8(sent[0].entries[0].data);
    EXPECT_NE(request.find("<BTXX KJYWRBM=\"" + std::string(kNew) + "\" KJYWRMC=\"\" SWDJZH=\"" + kNew + "\""),
              std::string::npos)
        << request;
    EXPECT_NE(request.find("WJLX=\"25\""), std::string::npos) << request;
    // The portal was switched to the company as the database knew it.
    EXPECT_EQ(CallsNamed("SwitchPortalCompany").size(), 1u);
    EXPECT_TRUE(TempLeftovers().empty()) << ::testing::PrintToString(TempLeftovers());
}

TEST_F(CompanyInfo, AStartByAnotherProgramWithANumberNoCompanyHoldsAsksTheTaxAuthority) {
    SeedOldCompany();
    // An answer for another registration: nothing matches, the number stays
    // unknown and the start goes on to register it (which fails here).
    Answer6002({{"jbxx.xml", BasicInfo("91440300OTHER0099", "91440300OTHER0099", "999")}});
    EXPECT_FALSE(Mgr()->DoLogInByThirdPart(kNew));
    auto sent = FormRequests("6002");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].Field("SENDER"), kNew);
    EXPECT_EQ(sent[0].Field("TAG").rfind("QYXGXX=Y", 0), 0u) << sent[0].Field("TAG");
    EXPECT_EQ(Codes(), (std::vector<std::vector<std::string>>{{kOld}, {kOld}}));
}

TEST_F(CompanyInfo, AnswersThatCannotBeUsedChangeNothingAndSayWhy) {
    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
        const char* message;
    } cases[] = {
        {"no withholding agent part",
         {{"jbxx.xml", Gbk("<?xml version=\"1.0\" encoding=\"GBK\"?><DATA><OTHER><BTXX/><ROW KJYWRBM=\"" +
                           std::string(kOld) + "\" SWDJZH=\"" + kNew + "\" DJXH=\"" + kDjxh +
                           "\"/></OTHER></DATA>")}},
         "规则文件信息不正确：未找到扣缴义务人信息文件。"},
        {"a part without its head",
         {{"jbxx.xml", Gbk("<?xml version=\"1.0\" encoding=\"GBK\"?><DATA><SB_KJYWRJBXX><JCXX><ROW KJYWRBM=\"" +
                           std::string(kOld) + "\" SWDJZH=\"" + kNew + "\" DJXH=\"" + kDjxh +
                           "\"/></JCXX></SB_KJYWRJBXX></DATA>")}},
         "规则文件信息不正确：未找到扣缴义务人信息文件。"},
        {"no jbxx.xml", {{"other.xml", "<x/>"}}, "获取企业信息失败。"},
        {"an entry climbing out of its folder", {{"../jbxx.xml", BasicInfo(kOld, kNew, kDjxh)}},
         "解压缩企业信息文件失败。"},
        {"no XML", {{"jbxx.xml", "not xml at all"}}, "当前获取的企业信息异常，无法保存，请联系主管税务机关处理。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SeedOldCompany();
        Answer6002(c.entries);
        EXPECT_FALSE(Mgr()->UpdateNSRSBHWhenThirdPartCall(kNew));
        EXPECT_EQ(Codes(), (std::vector<std::vector<std::string>>{{kOld}, {kOld}}));
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_FALSE(fs::exists(fs::path(temp_).parent_path() / "jbxx.xml"));
        EXPECT_TRUE(TempLeftovers().empty()) << ::testing::PrintToString(TempLeftovers());
    }
}

TEST_F(CompanyInfo, TheNewNumberReachesBothCompanyTablesOrNeither) {
    SeedOldCompany();
    // The second table refuses the change.
    ASSERT_TRUE(Exec("CREATE TRIGGER refuse BEFORE UPDATE ON KJYWRXXBMFB BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Answer6002({{"jbxx.xml", BasicInfo(kOld, kNew, kDjxh)}});
    EXPECT_FALSE(Mgr()->UpdateNSRSBHWhenThirdPartCall(kNew));
    EXPECT_EQ(Codes(), (std::vector<std::vector<std::string>>{{kOld}, {kOld}}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"更换扣缴义务人税号失败。"});
    EXPECT_TRUE(CallsNamed("SwitchPortalCompany").empty()) << "the portal stays with its company";
}

TEST_F(CompanyInfo, TheRegistrationNumberOfTheAnswerIsAValueNotPartOfTheStatement) {
    SeedOldCompany();
    // A registration number that would select every company were it
    // spliced into the statement.
    Answer6002({{"jbxx.xml", BasicInfo(kOld, kNew, "none' OR '1'='1")}});
    EXPECT_TRUE(Mgr()->UpdateNSRSBHWhenThirdPartCall(kNew));
    EXPECT_EQ(Codes(), (std::vector<std::vector<std::string>>{{kOld}, {kOld}}));
}

TEST_F(CompanyInfo, ARowForAnotherNumberIsSkipped) {
    SeedOldCompany();
    Answer6002({{"jbxx.xml", BasicInfo("91440300ELSE0001", "91440300ELSE0002", kDjxh)}});
    EXPECT_TRUE(Mgr()->UpdateNSRSBHWhenThirdPartCall(kNew));
    EXPECT_EQ(Codes(), (std::vector<std::vector<std::string>>{{kOld}, {kOld}}));
}

// ---- the ticket switch ----

// The switch's answer package: its files zipped, as the server sends them.
FormAnswer SwitchAnswer(const std::vector<ZipEntry>& files) {
    FormAnswer a;
    a.withHeadFile = false;
    a.files = files;
    return a;
}

ZipEntry BeijingHead(const std::string& code, const std::string& text, const std::string& nsrsbh) {
    return {"sb_head.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SB_HEAD><GGCW><GGCWDM>" + code +
                               "</GGCWDM><GGCWXX>" + text + "</GGCWXX></GGCW><NSRSBH>" + nsrsbh +
                               "</NSRSBH></SB_HEAD>"};
}

TEST_F(TicketSwitch, BeijingTicketGoesOutEncipheredWithTheClientMarkAndTheAnswerGivesTheNumber) {
    Answer("GetCurrentXZQHDM", "1100");
    Answer("GetStartParam:ticket", "TK-<&>-1");
    server_.QueueAnswer("6058", SwitchAnswer({BeijingHead("7000", "成功", "91110000BJTK0001")}));
    std::string nsrsbh;
    Mgr()->FetchNSRSBHByParam(nsrsbh);
    EXPECT_EQ(nsrsbh, "91110000BJTK0001") << ::testing::PrintToString(Messages());
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("CurrentNsrsbh_BJ", "CurrentNsrsbh", ""), nsrsbh);

    auto sent = FormRequests("6058");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("GSClient"), "1");
    EXPECT_EQ(sent[0].Field("cpbm"), globalvars::GetSubAppInfo()->GetProductCode());
    ASSERT_TRUE(sent[0].hasData);
    // The package is enciphered with the data-file key and holds the request
    // file with the ticket.
    std::vector<ZipEntry> entries;
    ASSERT_TRUE(taxfake::ReadZip(Deciphered(sent[0].data, 0), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "TaxMLBw_BJDS_JY_6058_Request_V1.0.xml");
    EXPECT_NE(entries[0].data.find("<ticket>TK-&lt;&amp;&gt;-1</ticket>"), std::string::npos) << entries[0].data;
    EXPECT_TRUE(TempLeftovers().empty()) << ::testing::PrintToString(TempLeftovers());
}

TEST_F(TicketSwitch, BeijingStartThatNamesTheNumberNeverAsksTheTaxAuthority) {
    Answer("GetCurrentXZQHDM", "11");
    Answer("GetStartParam:nsrsbh", "91110000GIVEN0001");
    Answer("GetStartParam:ticket", "TK-2");
    std::string nsrsbh;
    Mgr()->FetchNSRSBHByParam(nsrsbh);
    EXPECT_EQ(nsrsbh, "91110000GIVEN0001");
    EXPECT_TRUE(server_.FormRequests().empty());
}

TEST_F(TicketSwitch, RefusedSwitchAnswersLeaveTheNumberEmptyAndSayWhy) {
    struct Case {
        const char* name;
        FormAnswer answer;
        const char* message;
    } cases[] = {
        {"error action code", [] {
             FormAnswer a = SwitchAnswer({BeijingHead("7000", "成功", "91110000BJTK0001")});
             a.head["ACTION_CODE"] = "9999";
             return a;
         }(), "局端反馈信息错误！"},
        {"refusal of the tax authority", SwitchAnswer({BeijingHead("8001", "票据已失效", "")}), "票据已失效"},
        {"answer file missing", SwitchAnswer({{"other.xml", "<x/>"}}), "局端反馈文件缺失。"},
        {"package entry climbing out", SwitchAnswer({{"../sb_head.xml", "<x/>"}}), "系统异常，解压缩失败！"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Answer("GetCurrentXZQHDM", "1100");
        Answer("GetStartParam:ticket", "TK-3");
        server_.QueueAnswer("6058", c.answer);
        std::string nsrsbh = "before";
        Mgr()->FetchNSRSBHByParam(nsrsbh);
        EXPECT_EQ(nsrsbh, "");
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(TempLeftovers().empty()) << ::testing::PrintToString(TempLeftovers());
    }
}

TEST_F(TicketSwitch, ZhejiangAccountRequestIsTheUsersAloneWhileItTravelsAndGoneAfterwards) {
    Answer("GetCurrentXZQHDM", "3300");
    std::vector<std::string> seen;
    server_.SetFormResponder("6071", [&](const taxfake::Request&) {
        // Runs while the client waits for the answer.
        for (auto& e : fs::recursive_directory_iterator(temp_)) {
            struct stat st {};
            if (e.is_regular_file() && ::stat(e.path().c_str(), &st) == 0)
                seen.push_back(e.path().filename().string() + " " + std::to_string(st.st_mode & 0777));
        }
        return SwitchAnswer({{"jyjg.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><yhdlxxcx><rtncode>0"
                                          "</rtncode><yhxxlb><yhxx><nsrsbh>91330000ZJAC0001</nsrsbh></yhxx></yhxxlb>"
                                          "</yhdlxxcx></root>"}});
    });
    auto manager = rosterdeck::DKDJManager();
    auto info = manager->NewSwitchInfo();
    info->SetFirstText("clerk");
    info->SetSecondText("S3cret<pw>");
    std::string nsrsbh;
    Mgr()->SwitchInfoToNSRSBH(info.get(), false, nsrsbh);
    EXPECT_EQ(nsrsbh, "91330000ZJAC0001") << ::testing::PrintToString(Messages());
    ASSERT_FALSE(seen.empty());
    for (auto& s : seen) EXPECT_EQ(s.substr(s.size() - 4), " 384") << s;   // 0600
    EXPECT_TRUE(TempLeftovers().empty()) << ::testing::PrintToString(TempLeftovers());
    auto sent = FormRequests("6071");
    ASSERT_EQ(sent.size(), 1u);
    std::vector<ZipEntry> entries;
    ASSERT_TRUE(taxfake::ReadZip(Deciphered(sent[0].data, 0), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].data.find("<name>clerk</name><password>S3cret&lt;pw&gt;</password><mobile></mobile>"),
              std::string::npos);
}

// ---- the HTTP client ----

TEST_F(HttpClientSettings, AddressesBeginningWithHttpsInAnyLetterCaseUseTLS) {
    struct Case {
        const char* host;
        bool tls;
    } cases[] = {{"https://127.0.0.1", true}, {"HTTPS://127.0.0.1", true}, {" Https://127.0.0.1", true},
                 {"http://127.0.0.1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        Answer("GetAcceptServerAddress:57", std::string(c.host) + "| sbservice |443|10");
        Mgr()->SetNetParam();
        auto client = globalvars::GetHttpClient();
        EXPECT_EQ(client->GetUseTLS(), c.tls);
        EXPECT_EQ(client->GetServerUrl(), winsys::Trim(c.host) + ":443/sbservice");
    }
}

}  // namespace
}  // namespace rostertest
