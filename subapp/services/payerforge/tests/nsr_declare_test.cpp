// The person declaration against the fake JSON service: what J063 carries,
// what is stored before it leaves, how J064 answers are applied (accepted,
// rejected, withdrawn, still pending), and that every request's messages
// and errors reach the user.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <pugixml.hpp>

#include "platform/winsys/text.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "subapp/services/payerforge/tests/nsr_declare_fixture.h"
#include "subapp/services/svcbase/testing/thread_noting_view.h"

namespace {

using nsrdecltest::NsrDeclareTest;

class NsrDeclare : public NsrDeclareTest {
protected:
    void SetUp() override {
        NsrDeclareTest::SetUp();
        AddPerson({"A", "10", "110101199001011237", "张三"});
        AddPerson({"B", "208", "P1234567", "SMITH JOHN", 7, "840", 1});
        // A person of another agent with the same NSRID must never change.
        AddPerson({"A", "10", "110101199001011237", "张三", 8});
        for (const char* id : {"A", "B"}) AddRange(id, "202401", "999999");
        AddRange("A", "202401", "999999", 0, 1, 8);
        Start();
    }

    // The working list with B's overseas answers filled in as the forms do.
    svc::Ref<svc::INsrItems> Persons() {
        auto items = m->GetNsrItems();
        for (int i = 0; i < items->GetCount(); ++i) {
            auto p = items->GetNsrItem(i);
            if (p->GetNSRID() == "B") {
                p->SetSFWZS(1);
                p->SetXMZW("史密斯");
                p->SetJNZW(3);
                p->SetJWZW(0);
            }
        }
        return items;
    }

    // The taxML document that the last J063 request carried.
    std::string LastDocument() {
        auto requests = server_.JsonRequests(PathOf("J063"));
        if (requests.empty()) return {};
        auto body = nlohmann::json::parse(requests.back().body);
        std::string xml;
        EXPECT_TRUE(payerforge::nsrdecl::Base64Decode(body.value("data", ""), xml));
        return xml;
    }

    std::string Yblsh() { return Scalar("SELECT YBLSH FROM NSRJCXXSBB WHERE KJYWRID = 7"); }
    std::string RequestState(const std::string& yblsh) {
        return Scalar("SELECT SBZT FROM NSRJCXXSBB WHERE KJYWRID = 7 AND YBLSH = ?", {yblsh});
    }
    std::string ReportText() {
        std::ifstream f(m->GetLastError()->GetErrorMsg(), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return winsys::GbkToUtf8(s.str());
    }

    void Declare() {
        ASSERT_EQ(d->DeclareNSRJCXX(Persons().get(), nullptr), 0) << m->GetLastError()->GetErrorMsg();
    }
};

TEST_F(NsrDeclare, TheRequestCarriesEveryPersonWithItsFiftyThreeElements) {
    Declare();
    pugi::xml_document doc;
    std::string xml = LastDocument();
    ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size())) << xml;
    auto list = doc.child("taxML").child("rydjxxLb");
    std::vector<pugi::xml_node> persons;
    for (auto p : list.children("rydjxx")) persons.push_back(p);
    ASSERT_EQ(persons.size(), 2u);
    for (auto p : persons) EXPECT_EQ(std::distance(p.children().begin(), p.children().end()), 53);
    // The resident: national document code, no foreign name, unanswered domicile.
    auto a = persons[0];
    EXPECT_STREQ(a.child_value("sfzjlxDm"), "201");
    EXPECT_STREQ(a.child_value("zwxm"), "张三");
    EXPECT_STREQ(a.child_value("ywxm"), "");
    EXPECT_STREQ(a.child_value("sfjnwzsgr"), "N");
    // The overseas person: Chinese name first, the post "other" as 9, 0 as empty.
    auto b = persons[1];
    EXPECT_STREQ(b.child_value("sfzjlxDm"), "208");
    EXPECT_STREQ(b.child_value("zwxm"), "史密斯");
    EXPECT_STREQ(b.child_value("ywxm"), "SMITH JOHN");
    EXPECT_STREQ(b.child_value("jnwzsgrJnzwDm"), "9");
    EXPECT_STREQ(b.child_value("jnwzsgrJwzw"), "");
    EXPECT_STREQ(b.child_value("sfjnwzsgr"), "Y");
    EXPECT_STREQ(doc.child("taxML").child("btxx").child_value("slrDm"), "99999999999");
}

TEST_F(NsrDeclare, PersonsAndRequestAreStoredAsAwaitingFeedbackAndTheWorkFileIsGone) {
    Declare();
    std::string yblsh = Yblsh();
    ASSERT_NE(yblsh, "<none>");
    EXPECT_EQ(nlohmann::json::parse(server_.JsonRequests(PathOf("J063")).back().body).value("yblsh", ""), yblsh);
    EXPECT_EQ(RequestState(yblsh), "1");
    for (const char* id : {"A", "B"}) {
        EXPECT_EQ(PersonText(id, "SBZT"), "1") << id;
        EXPECT_EQ(PersonText(id, "WYSBH"), yblsh) << id;
    }
    EXPECT_EQ(PersonText("A", "SBZT", 8), "0");
    EXPECT_FALSE(std::filesystem::exists(globalvars::GetSubAppInfo()->GetTempPath() + "TaxMLBw_GSGL_SB_00380.xml"));
}

TEST_F(NsrDeclare, AFailedPostLeavesTheRequestPendingForTheFeedbackRun) {
    server_.QueueJson(PathOf("J063"), {taxfake::Fault::Status500, ""});
    EXPECT_EQ(d->DeclareNSRJCXX(Persons().get(), nullptr), -1);
    EXPECT_FALSE(m->GetLastError()->GetErrorMsg().empty());
    EXPECT_EQ(RequestState(Yblsh()), "1");
    EXPECT_EQ(PersonText("A", "SBZT"), "1");
}

TEST_F(NsrDeclare, AnEmptyListIsRefusedWithoutText) {
    EXPECT_EQ(d->DeclareNSRJCXX(m->NewNsrItems().get(), nullptr), -1);
    EXPECT_EQ(d->DeclareNSRJCXX(nullptr, nullptr), -1);
    EXPECT_TRUE(m->GetLastError()->GetErrorMsg().empty());
    EXPECT_TRUE(server_.JsonRequests(PathOf("J063")).empty());
}

TEST_F(NsrDeclare, CheckRulesReportEachFailedRuleInOrder) {
    struct Case {
        const char* what;
        bool sfcjlsgl, sfgl, overseas;
        int sfwzs;
        const char* zzlx;
        const char* xmzw;
        std::vector<const char*> rules;   // the rule texts expected, in order
    };
    const Case cases[] = {
        {"disabled flag with lonely elderly", true, true, false, 1, "10", "", {}},
        {"disabled flag with none of the three", true, false, false, 1, "10", "", {"[是否残疾]"}},
        {"overseas, unanswered, no Chinese name", false, false, true, -1, "210", "", {"[是否境内无住所]", "[姓名（中文）]"}},
        {"overseas passport without Chinese name", false, false, true, 0, "208", "", {}},
        {"overseas permit with Chinese name", false, false, true, 0, "210", "李", {}},
    };
    for (const auto& c : cases) {
        auto items = m->NewNsrItems();
        auto p = m->NewNsrItem();
        p->SetXM("某人");
        p->SetZZLX(c.zzlx);
        p->SetZZHM("X1");
        p->SetSFCJLSGL(c.sfcjlsgl);
        p->SetSFGL(c.sfgl);
        p->SetSFJWRY(c.overseas);
        p->SetSFWZS(c.sfwzs);
        p->SetXMZW(c.xmzw);
        items->AddNsr(p.get());
        std::string messages;
        EXPECT_EQ(d->CheckDataBeforeDeclare(items.get(), messages), c.rules.empty() ? 0 : -1) << c.what;
        size_t at = 0;
        for (const char* rule : c.rules) {
            size_t found = messages.find(rule, at);
            EXPECT_NE(found, std::string::npos) << c.what << ": " << rule;
            at = found == std::string::npos ? at : found;
        }
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), static_cast<long>(c.rules.size())) << c.what;
    }
}

TEST_F(NsrDeclare, ACheckFailureSendsNothingAndNamesTheReportFile) {
    auto items = Persons();
    items->GetNsrItem(1)->SetSFWZS(-1);
    EXPECT_EQ(d->DeclareNSRJCXX(items.get(), nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kReportFile);
    EXPECT_NE(ReportText().find("SMITH JOHN"), std::string::npos);
    EXPECT_TRUE(server_.JsonRequests(PathOf("J063")).empty());
    EXPECT_EQ(Yblsh(), "<none>");
}

TEST_F(NsrDeclare, TheWorkFileIsPrivateWhileItExists) {
    std::string path;
    {
        payerforge::nsrdecl::TaxMLWorkFile f("probe.xml");
        path = f.path();
        f.Append("<taxML/>");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        f.Close();
        EXPECT_EQ(f.ReadAll(), "<taxML/>");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// ---- feedback ----

// A person added in the session, then sent and registered, is the record of
// the manager's lists when asked for by its identifier (an income list's
// rows ask so for each of theirs), with what the feedback stored.
TEST_F(NsrDeclare, APersonAddedAndRegisteredInTheSessionIsFoundByIdInMemory) {
    auto added = m->NewNsrItems();
    auto p = m->NewNsrItem();
    p->SetZZLX("10");
    p->SetZZHM("110101199203031232");
    p->SetXM("王五");
    p->SetGJ("156");
    p->SetNSRID("C");
    p->SetSFWZS(1);
    if (auto bd = p->GetNsrBDItems()) {
        auto range = bd->NewBDItem();
        range->SetSDYF("202401");
        range->SetBDYF("999999");
        range->SetSFGY(true);
        bd->AddBDItem(range.get());
    }
    added->AddNsr(p.get());
    ASSERT_EQ(m->SaveObjects(added.get(), "SAVETYPE=INSERT;", nullptr, false), 0) << m->GetLastError()->GetErrorMsg();
    Declare();
    QueueTaxML("J064", FeedbackXml("1", "", {{"201", "110101199203031232", "DJ003", "00", "", "0", "", ""}}));
    d->FeedBackNSRJCXX(nullptr);
    ASSERT_EQ(PersonText("C", "ZZRDJXH"), "DJ003");
    svc::Ref<svc::INsrItem> found;
    m->GetNsrItemByNsrid("C", found);
    ASSERT_TRUE(found);
    auto all = m->GetAllNsrItems();
    EXPECT_EQ(found.get(), all->GetNsrItem(all->IndexOfNSRID("C")).get()) << "not the manager's own record";
    EXPECT_EQ(found->GetZZRDJXH(), "DJ003");
    EXPECT_EQ(found->GetSBZT(), 2);
    m->GetNsrItemByNsrid("", found);
    EXPECT_FALSE(found) << "nobody has an empty identifier";
}

TEST_F(NsrDeclare, AnAcceptedAnswerStoresTheRegistrationAndClosesTheRequest) {
    Declare();
    std::string yblsh = Yblsh();
    QueueTaxML("J064", FeedbackXml("1", "", {{"201", "110101199001011237", "DJ001", "00", "", "0", "", ""},
                                             {"208", "P1234567", "DJ002", "01", "", "9", "证件不符", ""}}));
    EXPECT_EQ(d->FeedBackNSRJCXX(nullptr), -1);   // a report of the persons is shown
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kReportFile);
    EXPECT_EQ(nlohmann::json::parse(server_.JsonRequests(PathOf("J064")).back().body).value("yblsh", ""), yblsh);
    EXPECT_EQ(RequestState(yblsh), "3");
    EXPECT_EQ(PersonText("A", "SBZT"), "2");
    EXPECT_EQ(PersonText("A", "ZZRDJXH"), "DJ001");
    EXPECT_EQ(PersonText("A", "RZZT"), "1");
    EXPECT_EQ(PersonText("B", "SBZT"), "3");
    EXPECT_EQ(PersonText("B", "FKXX"), "证件不符");
    EXPECT_EQ(PersonText("B", "RZZT"), "4");   // verified, but not by a resident card
    EXPECT_EQ(PersonText("A", "ZZRDJXH", 8), "<null>");   // the other agent's row is untouched
    std::string report = ReportText();
    EXPECT_NE(report.find("报送成功"), std::string::npos);
    EXPECT_NE(report.find("失败原因： 证件不符"), std::string::npos);
    // The loaded list follows what was stored.
    svc::Ref<svc::INsrItem> a;
    m->FindNsrItem("10", "110101199001011237", a);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetSBZT(), 2);
    EXPECT_EQ(a->GetZZRDJXH(), "DJ001");
}

TEST_F(NsrDeclare, AnswerStatesOfOnePerson) {
    struct Case {
        const char* jdjg;
        const char* djjg;
        const char* sfyzzt;
        const char* sbzt;
        const char* rzzt;   // A starts with RZZT 0
        const char* fkxx;
    };
    const Case cases[] = {
        {"00", "", "1", "2", "2", ""},
        {"", "1", "0", "2", "1", ""},
        {"99", "0", "5", "3", "3", "登记失败"},
        {"02", "1", "", "3", "0", "校验失败"},
    };
    for (const auto& c : cases) {
        Exec("UPDATE NSRJCXXZB SET SBZT = 0, RZZT = 0, FKXX = '' WHERE KJYWRID = 7");
        Exec("DELETE FROM NSRJCXXSBB");
        m.reset();
        d.reset();
        Start();
        auto items = m->NewNsrItems();
        items->AddNsr(Persons()->GetNsrItem(0).get());
        ASSERT_EQ(d->DeclareNSRJCXX(items.get(), nullptr), 0);
        QueueTaxML("J064", FeedbackXml("1", "", {{"201", "110101199001011237", "DJ", c.jdjg, c.djjg, c.sfyzzt,
                                                  "校验失败", "登记失败"}}));
        d->FeedBackNSRJCXX(nullptr);
        EXPECT_EQ(PersonText("A", "SBZT"), c.sbzt) << c.jdjg << "/" << c.djjg;
        EXPECT_EQ(PersonText("A", "RZZT"), c.rzzt) << c.jdjg << "/" << c.sfyzzt;
        EXPECT_EQ(PersonText("A", "FKXX"), c.fkxx) << c.jdjg;
    }
}

TEST_F(NsrDeclare, Error10043WithdrawsTheRequestAnd10042KeepsItPending) {
    Declare();
    std::string yblsh = Yblsh();
    QueueError("J064", "10042", "正在处理");
    EXPECT_EQ(d->FeedBackNSRJCXX(nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "正在处理");
    EXPECT_EQ(RequestState(yblsh), "1");
    EXPECT_EQ(PersonText("A", "SBZT"), "1");

    QueueError("J064", "10043", "请求已作废");
    EXPECT_EQ(d->FeedBackNSRJCXX(nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "请求已作废");
    EXPECT_EQ(RequestState(yblsh), "4");
    for (const char* id : {"A", "B"}) EXPECT_EQ(PersonText(id, "SBZT"), "0") << id;
    EXPECT_EQ(PersonText("A", "WYSBH"), yblsh);

    EXPECT_EQ(d->FeedBackNSRJCXX(nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "系统未检测到有待反馈的人员，无需获取反馈。");
}

TEST_F(NsrDeclare, EveryRequestsMessagesAndErrorsAreKept) {
    // Three pending requests: one per person, and a third of A again.
    auto items = Persons();
    for (int i : {0, 1, 0}) {
        auto one = m->NewNsrItems();
        one->AddNsr(items->GetNsrItem(i).get());
        ASSERT_EQ(d->DeclareNSRJCXX(one.get(), nullptr), 0);
    }
    QueueTaxML("J064", FeedbackXml("2", "第一次请求正在受理", {}, false));
    QueueError("J064", "10042", "第二次请求正在处理");
    QueueTaxML("J064", FeedbackXml("2", "第三次请求正在受理", {}, false));
    EXPECT_EQ(d->FeedBackNSRJCXX(nullptr), -1);
    ASSERT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kReportFile);
    std::string report = ReportText();
    EXPECT_NE(report.find("第一次请求正在受理"), std::string::npos) << report;
    EXPECT_NE(report.find("第二次请求正在处理"), std::string::npos) << report;
    EXPECT_NE(report.find("第三次请求正在受理"), std::string::npos) << report;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSRJCXXSBB WHERE SBZT = 1"), "3");

    QueueError("J064", "10042", "甲在处理");
    QueueError("J064", "10042", "乙在处理");
    QueueError("J064", "10042", "丙在处理");
    EXPECT_EQ(d->FeedBackNSRJCXX(nullptr), -1);
    std::string errors = m->GetLastError()->GetErrorMsg();
    for (const char* t : {"甲在处理", "乙在处理", "丙在处理"}) EXPECT_NE(errors.find(t), std::string::npos) << errors;
}

TEST_F(NsrDeclare, AMalformedAnswerIsAnErrorOfThatRequest) {
    Declare();
    server_.QueueJson(PathOf("J064"),
                      {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", "\"bm90IHhtbA==\"")});
    EXPECT_EQ(d->FeedBackNSRJCXX(nullptr), -1);
    EXPECT_EQ(RequestState(Yblsh()), "1");
    server_.QueueJson(PathOf("J064"), {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", "null")});
    EXPECT_EQ(d->FeedBackNSRJCXX(nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "没有找到人员信息反馈报文");
    EXPECT_EQ(RequestState(Yblsh()), "1");
}

// ---- storing and logging ----

TEST_F(NsrDeclare, WithAShowingViewTheSendAndItsFeedbackStoreTheSameAndTouchTheViewOnlyHere) {
    svctest::ThreadNotingView view;
    ASSERT_EQ(d->DeclareNSRJCXX(Persons().get(), &view), 0) << m->GetLastError()->GetErrorMsg();
    const std::string yblsh = Yblsh();
    for (const char* id : {"A", "B"}) EXPECT_EQ(PersonText(id, "SBZT"), "1") << id;
    QueueTaxML("J064", FeedbackXml("1", "", {{"201", "110101199001011237", "DJ001", "00", "", "0", "", ""},
                                             {"208", "P1234567", "DJ002", "01", "", "9", "证件不符", ""}}));
    EXPECT_EQ(d->FeedBackNSRJCXX(&view), -1);   // the report of the persons
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kReportFile);
    EXPECT_EQ(RequestState(yblsh), "3");
    EXPECT_EQ(PersonText("A", "ZZRDJXH"), "DJ001");
    EXPECT_EQ(PersonText("B", "FKXX"), "证件不符");
    svc::Ref<svc::INsrItem> b;
    m->FindNsrItem("208", "P1234567", b);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetSBZT(), 3);
    EXPECT_EQ(b->GetZZRDJXH(), "DJ002");
    EXPECT_EQ(view.shows, 2);
    EXPECT_FALSE(view.showing);
    EXPECT_EQ(view.foreign.load(), 0);
}

TEST_F(NsrDeclare, APersonNamedTwiceInAnAnswerTakesItsLastState) {
    Declare();
    QueueTaxML("J064", FeedbackXml("1", "", {{"201", "110101199001011237", "DJ001", "00", "", "0", "", ""},
                                             {"201", "110101199001011237", "DJ009", "02", "", "1", "校验失败", ""}}));
    d->FeedBackNSRJCXX(nullptr);
    EXPECT_EQ(PersonText("A", "SBZT"), "3");
    EXPECT_EQ(PersonText("A", "ZZRDJXH"), "DJ009");
    EXPECT_EQ(PersonText("A", "FKXX"), "校验失败");
    EXPECT_EQ(PersonText("A", "RZZT"), "2");
}

TEST_F(NsrDeclare, APersonWithoutARowOfThisAgentStoresNothingAndItsNameStaysOutOfTheLog) {
    auto items = m->NewNsrItems();
    auto persons = Persons();
    for (int i = 0; i < persons->GetCount(); ++i) items->AddNsr(persons->GetNsrItem(i).get());
    auto stranger = m->NewNsrItem();
    stranger->SetNSRID("Z");
    stranger->SetZZLX("10");
    stranger->SetZZHM("110101198505051234");
    stranger->SetXM("欧阳无名");
    stranger->SetGJ("156");
    stranger->SetSFWZS(1);
    items->AddNsr(stranger.get());
    payertest::LogTail log;
    EXPECT_EQ(d->DeclareNSRJCXX(items.get(), nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kDatabase);
    EXPECT_EQ(Yblsh(), "<none>");
    EXPECT_EQ(PersonText("A", "SBZT"), "0");
    EXPECT_EQ(Persons()->GetNsrItem(0)->GetSBZT(), 0) << "the loaded record keeps its state";
    EXPECT_TRUE(server_.JsonRequests(PathOf("J063")).empty());
    const std::string text = log.Text();
    EXPECT_NE(text.find("StoreDeclareState"), std::string::npos) << text;
    EXPECT_EQ(text.find("欧阳无名"), std::string::npos) << text;
}

TEST_F(NsrDeclare, TheExchangeLogsHoldNeitherThePersonsDocumentNorItsFeedback) {
    Declare();
    const std::string sent = nlohmann::json::parse(server_.JsonRequests(PathOf("J063")).back().body).value("data", "");
    std::vector<Fk> answer = {{"201", "110101199001011237", "DJ001", "00", "", "0", "", ""}};
    // Persons the agent does not have make the answer's document long.
    for (int i = 0; i < 6; ++i) answer.push_back({"201", "11010119900101" + std::to_string(1000 + i), "DJX", "00", "", "0", "", ""});
    const std::string taxml = FeedbackXml("1", "", answer);
    QueueTaxML("J064", taxml);
    d->FeedBackNSRJCXX(nullptr);
    ASSERT_EQ(PersonText("A", "ZZRDJXH"), "DJ001");
    const std::string received = payerforge::nsrdecl::Base64Encode(taxml);
    ASSERT_GT(sent.size(), 1024u);
    ASSERT_GT(received.size(), 1024u);
    const std::string logs = globalvars::GetSubAppInfo()->GetPath() + "/Logs/NetworkInteraction";
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(logs)) {
        if (!e.is_regular_file()) continue;
        ++files;
        std::ifstream f(e.path(), std::ios::binary);
        std::ostringstream text;
        text << f.rdbuf();
        EXPECT_EQ(text.str().find(sent.substr(0, 64)), std::string::npos) << e.path();
        EXPECT_EQ(text.str().find(received.substr(0, 64)), std::string::npos) << e.path();
        EXPECT_LT(text.str().size(), 4096u) << e.path();
    }
    EXPECT_GE(files, 4) << "a request and an answer of each exchange";
}

}  // namespace
