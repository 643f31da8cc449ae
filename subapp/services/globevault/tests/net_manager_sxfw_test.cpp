// The tax-risk platform's manager against the fake JSON service: the server
// its communication file names (read again before every post), the TLS
// switch, a file it cannot use, the answer envelope of the platform and the
// company values handed to the client beside the body.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/globevault/net_manager.h"
#include "subapp/services/globevault/tests/fake_period.h"
#include "subapp/services/globevault/tests/fakes.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace gvtest {

// The current withholding agent as the tax-risk manager reads it.
class SxfwKjywr final : public globevault::TKjywrInfo {
    SVC_CLASS(SxfwKjywr, globevault::TKjywrInfo)
public:
    // These are the values a post hands to the client beside the body; the first test compares
    // them one by one. The code and the tax number are the same text.
    SxfwKjywr() {
        SetKJYWRID(7);
        SetKJYWRBM("91310000SXFW001");
        SetSWDJZH("91310000SXFW001");
        SetDJXH("10013100000000077");
        SetZGSWJG("13101010000");
        SetKJYWRMC("税险测试有限公司");
    }
    // The inherited Init takes over the portal's current company; doing nothing here keeps the
    // values of the constructor.
    int Init() override { return 0; }
};
// The macro needs this definition for the class. Handing on the base's list means the fake adds no
// properties of its own.
const svcbase::PropList& SxfwKjywr::StaticProps() { return Inherited::StaticProps(); }

}  // namespace gvtest

namespace {

namespace fs = std::filesystem;
using taxfake::FakeTaxServer;
using taxfake::Fault;

// J060 has blanks around its path, which must be trimmed for the post to arrive. J025 has no
// JSONUrl, which gives the error for an empty address.
constexpr const char* kSxfwActions = "[J024]\nJSONUrl=/sxfw/service/J024\n[J060]\nJSONUrl=  /sxfw/service/J060  \n"
                                     "[J025]\nYBFK=0\n";

// Builds the platform's answer envelope. type decides between success and failure; the other three
// are copied into the exchange when the answer is a failure.
std::string SxfwAnswer(const std::string& type, const std::string& code, const std::string& content,
                       const std::string& cause) {
    return nlohmann::json({{"type", type}, {"code", code}, {"content", content}, {"cause", cause}}).dump();
}

// Connects the tax-risk manager of a real hub to a fake server inside the test. Each test writes
// the communication file first and then calls Started, because the manager takes the server
// address from that file. The current company and the period come from fakes registered as hub
// parts.
class SxfwNet : public gvtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        gvtest::TheWorld().portalConnection = MakeDatabase(dir.file("portal.db"), "pk");
        // The two months differ so that their uses can be told apart: the interaction log is filed
        // under 202610, the first of them.
        gvtest::FakeSBInfo::month = "202610";
        gvtest::FakeSBInfo::withholdingMonth = "202611";
        globevault::RegisterHubPart(globevault::part::kSBInfo, [] {
            return svc::Ref<svc::IInterface>(static_cast<svc::ISBInfo*>(new gvtest::FakeSBInfo()));
        });
        // Registered before any test asks for the hub, which builds the current company through
        // this factory.
        globevault::RegisterHubPart(globevault::part::kKjywrInfo, [] {
            return svc::Ref<svc::IInterface>(static_cast<svc::IKjywrInfo*>(new gvtest::SxfwKjywr()));
        });
        globevault::RegisterNetManagerParts();
        dir.write("DKDJ/Action.ini", kSxfwActions);
        server_ = std::make_unique<FakeTaxServer>();
    }
    void TearDown() override {
        server_.reset();
        globevault::RegisterHubPart(globevault::part::kSBInfo, nullptr);
        globevault::RegisterHubPart(globevault::part::kKjywrInfo, nullptr);
        HubTest::TearDown();
    }

    // Address and port are separate nodes that the client joins with a colon. Both are texts, so a
    // test can write values with blanks or in odd letter case.
    void WriteNcc(const std::string& serverIp, const std::string& port, const std::string& timeout = "5") {
        dir.write("DKDJ/AppComs/Net/SxfwCommunication.ncc",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SXFW><SERVERIP>" + serverIp + "</SERVERIP><PORT>" +
                      port + "</PORT><TIMEOUT>" + timeout + "</TIMEOUT></SXFW>");
    }
    void WriteNccFor(const FakeTaxServer& s) { WriteNcc(s.Host(), std::to_string(s.Port())); }

    // The hub's tax-risk manager, started as the hub's Init starts it.
    svc::Ref<svc::INetManager> Started() {
        auto m = GV()->GetNetManagerSxfw();
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(m);
        EXPECT_EQ(m->Init(""), 0) << m->GetLastError()->GetErrorMsg();
        return m;
    }
    // The next hub is a new one, with new clients.
    static void FreshHub() { svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID); }

    // Prepares the exchange without sending it; the action code chooses the section of Action.ini
    // and so the path.
    static svc::Ref<svc::INetInfo> Exchange(svc::INetManager* m, const std::string& code, const std::string& request) {
        auto info = m->NewNetInfo(code);
        EXPECT_TRUE(info);
        info->SetRequestText(request);
        return info;
    }
    static std::string ErrorText(svc::INetManager* m) { return m->GetLastError()->GetErrorMsg(); }

    std::unique_ptr<FakeTaxServer> server_;
};

TEST_F(SxfwNet, APostGoesToTheServicePathOfTheFileServerAndHandsTheCompanyValuesOver) {
    WriteNccFor(*server_);
    std::string answer = SxfwAnswer("SUCCESS", "", "", "");
    // This answer serves both posts below, unlike QueueJson, which the failure tests use to give
    // each case its own answer.
    server_->SetJson("/sxfw/service/J060", {Fault::None, answer});
    auto m = Started();
    EXPECT_EQ(GV()->GetHttpClientSxfw()->GetServerUrl(), server_->BaseUrl());
    // The tax-risk platform has a client separate from the general JSON one, so its address and
    // TLS switch do not touch the other's traffic.
    EXPECT_NE(GV()->GetHttpClientSxfw().get(), GV()->GetHttpClientJson().get());
    const std::string request = R"({"bdh":"P2026001","je":"1200.00","xm":"张三"})";
    // Two posts with different sfpz values show that the second replaces the shared value and does
    // not add another.
    for (const char* sfpz : {"PZ-1", "PZ-2"}) {
        auto info = Exchange(m.get(), "J060", request);
        info->GetHead()->SetSFPZ(sfpz);
        ASSERT_EQ(m->HttpPost(info.get()), 0) << ErrorText(m.get());
        EXPECT_EQ(info->GetResponseText(), answer);
        // Each value once, the latest post's.
        auto values = svcbase::GetServiceFactory()->GetSharedValues();
        const std::pair<const char*, std::string> expected[] = {{"sfpz", sfpz},
                                                                {"qydjxh", "10013100000000077"},
                                                                {"nsrsbh", "91310000SXFW001"},
                                                                {"nsrmc", "税险测试有限公司"},
                                                                {"zgswjg", "13101010000"}};
        for (const auto& [name, value] : expected) {
            int n = 0;
            // Names are compared without regard to case, so an entry repeated in other letters
            // would also be counted and fail the check.
            for (int i = 0; i < values->Count(); ++i) n += winsys::SameText(values->NameAt(i), name);
            EXPECT_EQ(n, 1) << name;
            EXPECT_EQ(values->Value(name), value) << name;
        }
    }
    auto sent = server_->JsonRequests("/sxfw/service/J060");
    ASSERT_EQ(sent.size(), 2u);
    // The body arrives exactly as given: the company values travel beside it and are not merged
    // into the JSON.
    EXPECT_EQ(sent[0].body, request);
    EXPECT_TRUE(fs::is_directory(dir.path() / "DKDJ/Logs/NetworkInteraction/202610/J060"));
}

TEST_F(SxfwNet, HttpsInAnyLetterCaseSwitchesTheClientToVerifiedTls) {
    FakeTaxServer tls(true);
    struct Case {
        std::string serverIp;
        bool useTls;
    } cases[] = {{"https://127.0.0.1", true},
                 {"  https://127.0.0.1 ", true},
                 {"HTTPS://127.0.0.1", true},
                 {"Https://127.0.0.1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverIp);
        FreshHub();
        WriteNcc(c.serverIp, std::to_string(tls.Port()));
        auto client = GV()->GetHttpClientSxfw();
        // The test authority has to be known to the client before the first post, or the server's
        // certificate would not verify.
        client->SetCAFile(tls.CAFile());
        auto m = Started();
        EXPECT_EQ(client->GetUseTLS(), c.useTls);
        EXPECT_EQ(client->GetServerUrl(), winsys::Trim(c.serverIp) + ":" + std::to_string(tls.Port()));
        auto info = Exchange(m.get(), "J024", R"({"bdh":"1"})");
        EXPECT_EQ(m->HttpPost(info.get()), 0) << ErrorText(m.get());
    }
    // One request for each of the four spellings.
    EXPECT_EQ(tls.JsonRequests("/sxfw/service/J024").size(), 4u);
    // A plain address stays plain.
    FreshHub();
    WriteNccFor(*server_);
    Started();
    EXPECT_FALSE(GV()->GetHttpClientSxfw()->GetUseTLS());
    // A certificate the trusted authority did not sign is refused before anything is sent.
    FakeTaxServer untrusted(true, true);
    FreshHub();
    WriteNcc("https://127.0.0.1", std::to_string(untrusted.Port()));
    GV()->GetHttpClientSxfw()->SetCAFile(tls.CAFile());
    auto m = Started();
    auto info = Exchange(m.get(), "J024", R"({"bdh":"1"})");
    EXPECT_EQ(m->HttpPost(info.get()), -1);
    // The refused certificate surfaces as an ordinary connection failure; the text does not say
    // that the certificate was the reason.
    EXPECT_EQ(ErrorText(m.get()), "连接税险服务器失败！");
    EXPECT_TRUE(untrusted.Requests().empty());
}

TEST_F(SxfwNet, ACommunicationFileThatCannotBeUsedLeavesTheServerUnsetAndThePostFailsAtTheConnectionTest) {
    // The first and third files name the running server correctly, so only the flaw in the file
    // keeps the post from reaching it.
    const std::string port = std::to_string(server_->Port());
    struct Case {
        std::string file;  // empty: no file
        std::string logged;
    } cases[] = {
        {"<SXFW><SERVERIP>http://127.0.0.1</SERVERIP><PORT>" + port + "</PORT><TIMEOUT>abc</TIMEOUT></SXFW>",
         "[TNetManagerSXFW.SetNetParam]'abc'"},
        {"<SXFW><SERVERIP>http://127.0.0.1</SERVERIP><PORT>80x</PORT><TIMEOUT>5</TIMEOUT></SXFW>",
         "[TNetManagerSXFW.SetNetParam]'80x'"},
        {"<SXFW><SERVERIP>http://127.0.0.1</SERVERIP><PORT>" + port + "</PORT></SXFW>",
         "[TNetManagerSXFW.SetNetParam]没有节点TIMEOUT"},
        {"not xml at all", "[TNetManagerSXFW.SetNetParam] 解析税险服务网络配置文件失败！"},
        {"", "[TNetManagerSXFW.SetNetParam] 税险服务网络配置文件不存在！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        FreshHub();
        // Removed first, because the last case needs the file to be absent and not left over from
        // the case before.
        fs::remove(dir.path() / "DKDJ/AppComs/Net/SxfwCommunication.ncc");
        if (!c.file.empty()) dir.write("DKDJ/AppComs/Net/SxfwCommunication.ncc", c.file);
        // The capture opens before the manager starts, since the problem with the file is logged
        // during Init.
        gvtest::LogCapture log;
        auto m = Started();
        // A bad file does not fail Init and sets no error. It is logged, the address stays empty,
        // and the failure appears with the first post.
        EXPECT_EQ(m->GetLastError()->GetErrorCode(), 0) << ErrorText(m.get());
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
        EXPECT_EQ(GV()->GetHttpClientSxfw()->GetServerUrl(), "");
        EXPECT_FALSE(GV()->GetHttpClientSxfw()->GetUseTLS());
        auto info = Exchange(m.get(), "J024", R"({"bdh":"1"})");
        EXPECT_EQ(m->HttpPost(info.get()), -1);
        EXPECT_EQ(m->GetLastError()->GetErrorCode(), 1);
        EXPECT_EQ(ErrorText(m.get()), "连接税险服务器失败！");
    }
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(SxfwNet, ACommunicationFileThatWentBadNeverFallsBackToTheServerOfTheLastGoodOne) {
    const std::string port = std::to_string(server_->Port());
    const std::string cases[] = {
        "",   // the file is gone
        "not xml at all",
        "<SXFW><SERVERIP>http://127.0.0.1</SERVERIP><PORT>" + port + "</PORT><TIMEOUT>abc</TIMEOUT></SXFW>",
        "<SXFW><SERVERIP>http://127.0.0.1</SERVERIP><TIMEOUT>5</TIMEOUT></SXFW>",
    };
    for (const auto& file : cases) {
        SCOPED_TRACE(file);
        FreshHub();
        server_->ClearRequests();
        // Each round begins with a good file and a successful post, so the client really holds an
        // address that it could fall back to.
        WriteNccFor(*server_);
        auto m = Started();
        auto info = Exchange(m.get(), "J024", R"({"bdh":"1"})");
        ASSERT_EQ(m->HttpPost(info.get()), 0) << ErrorText(m.get());
        // The same manager goes on without a new Init, so it has to notice the change through its
        // own reading before the post.
        fs::remove(dir.path() / "DKDJ/AppComs/Net/SxfwCommunication.ncc");
        if (!file.empty()) dir.write("DKDJ/AppComs/Net/SxfwCommunication.ncc", file);
        info = Exchange(m.get(), "J024", R"({"bdh":"2"})");
        EXPECT_EQ(m->HttpPost(info.get()), -1);
        EXPECT_EQ(ErrorText(m.get()), "连接税险服务器失败！");
        EXPECT_EQ(GV()->GetHttpClientSxfw()->GetServerUrl(), "");
        // The count stays at the one post made with the good file; the second body did not reach
        // the old server.
        EXPECT_EQ(server_->JsonRequests("/sxfw/service/J024").size(), 1u);
    }
}

TEST_F(SxfwNet, AnEditedCommunicationFileTakesEffectAtTheNextPost) {
    FakeTaxServer second;
    WriteNccFor(*server_);
    auto m = Started();
    auto info = Exchange(m.get(), "J024", R"({"bdh":"1"})");
    EXPECT_EQ(m->HttpPost(info.get()), 0) << ErrorText(m.get());
    // Neither hub nor manager is renewed: the rewritten file alone moves the next post to the
    // second server.
    WriteNccFor(second);
    info = Exchange(m.get(), "J024", R"({"bdh":"2"})");
    EXPECT_EQ(m->HttpPost(info.get()), 0) << ErrorText(m.get());
    EXPECT_EQ(server_->JsonRequests("/sxfw/service/J024").size(), 1u);
    ASSERT_EQ(second.JsonRequests("/sxfw/service/J024").size(), 1u);
    EXPECT_EQ(second.JsonRequests("/sxfw/service/J024")[0].body, R"({"bdh":"2"})");
}

TEST_F(SxfwNet, AFailedAnswerFillsTheExchangeAndTheError) {
    WriteNccFor(*server_);
    // The success mark is matched exactly, so a lower-case "success" is a failure, and so is an
    // answer without a type. A numeric code 500 is taken over as the text "500", and a null or
    // absent cause becomes an empty text.
    struct Case {
        std::string answer, code, content, cause;
    } cases[] = {
        {SxfwAnswer("FAIL", "E100", "保单不存在", "查无此单"), "E100", "保单不存在", "查无此单"},
        {R"({"type":"success","code":500,"content":"小写的成功不算","cause":null})", "500", "小写的成功不算", ""},
        {R"({"code":"E2","content":"没有类型"})", "E2", "没有类型", ""},
    };
    auto m = Started();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        server_->QueueJson("/sxfw/service/J024", {Fault::None, c.answer});
        auto info = Exchange(m.get(), "J024", R"({"bdh":"1"})");
        EXPECT_EQ(m->HttpPost(info.get()), -1);
        // The manager's own code is 1 whatever the platform reports; the platform's code is found
        // in the exchange alone.
        EXPECT_EQ(m->GetLastError()->GetErrorCode(), 1);
        EXPECT_EQ(ErrorText(m.get()), c.content);
        EXPECT_EQ(info->GetErrorCode(), c.code);
        EXPECT_EQ(info->GetErrorMessage(), c.content);
        EXPECT_EQ(info->GetReason(), c.cause);
        EXPECT_EQ(info->GetResponseText(), c.answer);
    }
}

TEST_F(SxfwNet, RequestsAndAnswersThatCannotBeUsed) {
    WriteNccFor(*server_);
    // sent is the number of requests expected to reach the server: 0 where the manager refuses
    // before sending, 1 where the fault lies in the answer.
    struct Case {
        std::string code, request;
        taxfake::JsonAnswer answer;
        std::string text;
        size_t sent;
    } cases[] = {
        {"J025", R"({"bdh":"1"})", {}, "JSON请求配置地址为空！", 0},
        {"J024", R"([1,2])", {}, "JSON请求字符串不合法！", 0},
        {"J024", "{bdh:1", {}, "JSON请求字符串不合法！", 0},
        {"J024", R"({"bdh":"1"})", {Fault::GarbledZip, ""}, "税险系统返回信息有误。", 1},
        {"J024", R"({"bdh":"1"})", {Fault::None, R"(["SUCCESS"])"}, "税险系统返回信息有误。", 1},
        {"J024", R"({"bdh":"1"})", {Fault::Status500, ""}, "系统异常，请稍后再试！", 1},
    };
    auto m = Started();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        server_->ClearRequests();
        // An answer is queued only when a request will fetch it; one left over could be served to
        // a later case.
        if (c.sent) server_->QueueJson("/sxfw/service/J024", c.answer);
        auto info = Exchange(m.get(), c.code, c.request);
        EXPECT_EQ(m->HttpPost(info.get()), -1);
        // A request that went out and brought nothing usable may be held
        // by the platform: its failure says so.
        EXPECT_EQ(m->GetLastError()->GetErrorCode(), c.sent ? svc::kNetAnswerUnknown : 1);
        EXPECT_EQ(ErrorText(m.get()), c.text);
        // ["SUCCESS"] is valid JSON but not an object, so it counts as unusable and its text is
        // not kept in the exchange either.
        EXPECT_EQ(info->GetResponseText(), "");
        EXPECT_EQ(server_->JsonRequests("/sxfw/service/J024").size(), c.sent);
    }
}

TEST_F(SxfwNet, TheHubStartsTheTaxRiskManagerAtThePortalsStart) {
    WriteNccFor(*server_);
    auto hub = GV();
    // No test code calls the manager's Init here: starting the hub has to do it, and the server
    // URL below shows that the file was read.
    ASSERT_EQ(hub->Init(""), 0) << hub->GetErrorInfo()->GetErrorMsg();
    EXPECT_EQ(hub->GetHttpClientSxfw()->GetServerUrl(), server_->BaseUrl());
    auto m = hub->GetNetManagerSxfw();
    // The hub gives the same manager at each call, so the post below goes through the one started
    // with the hub.
    EXPECT_EQ(m.get(), hub->GetNetManagerSxfw().get());
    auto info = Exchange(m.get(), "J024", R"({"bdh":"1"})");
    EXPECT_EQ(m->HttpPost(info.get()), 0) << ErrorText(m.get());
}

}  // namespace
