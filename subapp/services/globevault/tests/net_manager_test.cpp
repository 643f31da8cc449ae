// The network managers against the fake acceptance server and JSON
// service: the wire format as the server saw it, the answer package, the
// asynchronous polling with the waits recorded instead of slept, the server
// faults, TLS, and the secrets kept out of the exchange logs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "contracts/services/net_errors.h"
#include "contracts/services/rdcj_manager.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/waiting.h"
#include "subapp/services/globevault/ca_manager.h"
#include "subapp/services/globevault/file_keys.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/globevault/net_info.h"
#include "subapp/services/globevault/net_manager.h"
#include "subapp/services/globevault/net_package.h"
#include "subapp/services/globevault/regional_ca_manager.h"
#include "contracts/services/service_factory.h"
#include "subapp/services/globevault/tests/fake_period.h"
#include "subapp/services/globevault/tests/fakes.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace gvtest {

// The current withholding agent as the network manager reads it.
class NetKjywr final : public globevault::TKjywrInfo {
    SVC_CLASS(NetKjywr, globevault::TKjywrInfo)
public:
    // KJYWRBM and SWDJZH hold the same text, so the SENDER field and the X-NSRSBH header show it
    // whichever of the two they are read from. The DJXH and ZGSWJG values come back as ZZDJXH and
    // SWJGDM in the posted form, which the field test compares literally.
    NetKjywr() {
        SetKJYWRID(3);
        SetKJYWRBM("91310000NET0001");
        SetSWDJZH("91310000NET0001");
        SetDJXH("10013100000000001");
        SetZGSWJG("13100000000");
    }
    // Reports success without reading a database, so the values set in the constructor stand for
    // the whole test.
    int Init() override { return 0; }
};
// The fake adds no properties of its own and hands on its base's list. The two fakes below do the
// same.
const svcbase::PropList& NetKjywr::StaticProps() { return Inherited::StaticProps(); }

// The usage-statistics collector, keeping what it is handed.
class RecordingRDCJ final : public svcbase::TBusinessObject, public virtual svc::IRDCJManager {
    SVC_CLASS(RecordingRDCJ, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IRDCJManager)
public:
    // Appends without merging, so a key reported twice shows up as two entries. The integer
    // argument is dropped and no test can check it.
    void Record(const std::string& key, const std::string& value, int) override { records.emplace_back(key, value); }
    std::vector<std::pair<std::string, std::string>> records;
};
const svcbase::PropList& RecordingRDCJ::StaticProps() { return Inherited::StaticProps(); }

// A CA manager whose encryption succeeds or fails as told, counting the
// events raised around it.
class EventCA final : public svcbase::TBusinessObject, public virtual svc::ICAManager {
    SVC_CLASS(EventCA, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ICAManager)
public:
    std::string GetCertType() override { return "0004"; }
    // On success the target is a byte copy of the source, so the "enciphered" package that reaches
    // the server is still the plain one. An existing target is overwritten, and a copy error comes
    // back as false through the error_code instead of an exception. Only the switched-off case
    // fills in a message.
    bool Encrypt(const std::string& source, const std::string& target, std::string& message) override {
        if (!succeed) {
            message = "加密设备未就绪";
            return false;
        }
        std::error_code ec;
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
        return !ec;
    }
    // Both events capture this, so the object has to outlive whoever holds the returned function.
    // The test that uses it keeps a Ref for that reason.
    CAEvent GetOnAfterEncrypt() override { return [this](svc::IInterface*) { ++after; }; }
    CAEvent GetOnBeforeEncrypt() override { return [this](svc::IInterface*) { ++before; }; }
    bool succeed = true;
    int before = 0, after = 0;
};
const svcbase::PropList& EventCA::StaticProps() { return Inherited::StaticProps(); }

}  // namespace gvtest

namespace {

namespace fs = std::filesystem;
using taxfake::Fault;
using taxfake::FakeTaxServer;
using taxfake::FormAnswer;

// Fixture for the form and the JSON manager. SetUp puts the fake parts in place and starts a plain
// server; Manager() and Json() then make their manager on first use and keep it. Resetting
// manager_ or json_ is the way to get a freshly initialised one, and a test that changes the
// portal values or the limits between cases does so. Waits go into waits_ instead of passing in
// real time.
class NetManager : public gvtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        gvtest::TheWorld().portalConnection = MakeDatabase(dir.file("portal.db"), "pk");
        // These are static members and so shared by every FakeSBInfo that the factory below makes.
        // Setting them here gives each test the same two months, and the two differ so that one
        // cannot pass for the other.
        gvtest::FakeSBInfo::month = "202610";
        gvtest::FakeSBInfo::withholdingMonth = "202611";
        globevault::RegisterHubPart(globevault::part::kSBInfo, [] {
            return svc::Ref<svc::IInterface>(static_cast<svc::ISBInfo*>(new gvtest::FakeSBInfo()));
        });
        globevault::RegisterHubPart(globevault::part::kKjywrInfo, [] {
            return svc::Ref<svc::IInterface>(static_cast<svc::IKjywrInfo*>(new gvtest::NetKjywr()));
        });
        globevault::RegisterNetManagerParts();
        StartServer(false, false, "http://127.0.0.1");
    }
    // The managers go before the server and before the parts they were made with. Clearing the
    // platform drops the address function, which in some tests refers to a local variable of the
    // test body. The CA part is registered again because some tests remove or replace it, and the
    // next test expects the real one. The base class cleans up last.
    void TearDown() override {
        manager_.reset();
        json_.reset();
        server_.reset();
        globevault::SetNetPlatform({});
        globevault::RegisterHubPart(globevault::part::kSBInfo, nullptr);
        globevault::RegisterHubPart(globevault::part::kKjywrInfo, nullptr);
        globevault::RegisterCAManagerPart();
        HubTest::TearDown();
    }

    // A fresh server; host is the address text the portal hands over.
    void StartServer(bool https, bool untrusted, const std::string& host, int timeout = 5) {
        // Both managers are dropped first, so the next Manager() or Json() call makes and
        // initialises one against the new server.
        manager_.reset();
        json_.reset();
        server_ = std::make_unique<FakeTaxServer>(https, untrusted);
        int port = server_->Port();
        std::string path = server_->Path();
        globevault::NetPlatform p;
        // The values are captured by copy, so the function stays valid after StartServer returns
        // and even after server_ is destroyed. The action code it is called with is ignored: the
        // same address serves each of them.
        p.serverAddress = [host, port, path, timeout](const std::string&) {
            globevault::NetServerAddress a;
            a.found = true;
            a.host = host;
            a.path = path;
            a.port = port;
            a.timeout = timeout;
            return a;
        };
        globevault::SetNetPlatform(p);
        // The HTTP clients belong to the hub and are not remade with the server, so the CA file
        // has to be set each time. The empty text for a plain server removes the file of an
        // earlier TLS server.
        GV()->GetHttpClient()->SetCAFile(https ? server_->CAFile() : "");
        GV()->GetHttpClientJson()->SetCAFile(https ? server_->CAFile() : "");
    }

    void WriteActionIni(const std::string& text) { dir.write("DKDJ/Action.ini", text); }

    // The wait handler is installed before Init and records the milliseconds, so a poll interval
    // of 5 seconds costs the test no time. Tests of the real waiter therefore make their own
    // TNetManager. Init is checked with EXPECT because the ASSERT macros return without a value
    // and cannot be used in a function that returns one.
    svc::INetManager* Manager() {
        if (!manager_) {
            manager_ = svc::Ref<svc::INetManager>(static_cast<svc::INetManager*>(new globevault::TNetManager()));
            manager_->SetWaitHandler([this](int ms) { waits_.push_back(ms); });
            EXPECT_EQ(manager_->Init(""), 0) << manager_->GetLastError()->GetErrorMsg();
        }
        return manager_.get();
    }
    // The counterpart for the JSON manager. It records into the same waits_, so a test that uses
    // both managers sees their waits in one sequence.
    svc::INetManager* Json() {
        if (!json_) {
            json_ = svc::Ref<svc::INetManager>(static_cast<svc::INetManager*>(new globevault::TNetManagerJson()));
            json_->SetWaitHandler([this](int ms) { waits_.push_back(ms); });
            EXPECT_EQ(json_->Init(""), 0) << json_->GetLastError()->GetErrorMsg();
        }
        return json_.get();
    }

    // An exchange of the action with one GBK request file.
    svc::Ref<svc::INetInfo> Exchange(const std::string& code) {
        // The record comes from Manager(), so this call also makes the manager if there is none
        // yet. Its head already carries the settings of the action, such as IS_CRYPT, which is why
        // Action.ini and the platform must be set before Exchange is called.
        auto info = Manager()->NewNetInfo(code);
        EXPECT_TRUE(info);
        // The literal is UTF-8 in the source and is converted before it is written, so the bytes
        // on disk agree with the GBK encoding the XML declares.
        std::string xml = winsys::Utf8ToGbk(
            "<?xml version=\"1.0\" encoding=\"GBK\"?><DZSBB><BTXX><WJLX>29</WJLX></BTXX><RECORD>规则</RECORD></DZSBB>");
        std::string file = dir.write("req/Request_" + code + ".xml", xml);
        auto item = info->GetRequestFiles()->NewItem();
        item->SetFileName("Request_" + code + ".xml");
        item->SetFilePath(file);
        info->GetRequestFiles()->Add(item.get());
        // This is only the name sent as the form's last field. The package itself is built by the
        // post from the request files.
        info->GetHead()->SetZIPFILENAME("Request_" + code + ".zip");
        return info;
    }

    // Useful after a success too: a post that returns 0 can leave the server's own message here,
    // as the test of the answer files expects.
    static std::string ErrorText(svc::INetManager* m) { return m->GetLastError()->GetErrorMsg(); }

    // Keeps the order of the list, so a comparison with a vector checks the order of the files as
    // well as their names.
    static std::vector<std::string> Names(svc::INetFileItems* files) {
        std::vector<std::string> n;
        for (int i = 0; i < files->GetCount(); ++i) n.push_back(files->GetItem(i)->GetFileName());
        return n;
    }

    std::unique_ptr<FakeTaxServer> server_;
    svc::Ref<svc::INetManager> manager_, json_;
    // Milliseconds in the order of the calls. StartServer does not clear them, so a test that
    // loops over cases clears them itself.
    std::vector<int> waits_;
};

// IsCrypt has to be switched off by name because its default is "1", and an enciphered package
// needs a CA manager with a certificate type. There is no YBFK entry, so one post makes one
// request.
constexpr const char* kPlainActions = "[6021]\nIsCrypt=0\n[6002]\nIsCrypt=0\n[6012]\nIsCrypt=0\n";

TEST_F(NetManager, TheServerReceivesTheFieldsInOrderAndTheGbkFilesZippedAsData) {
    WriteActionIni(kPlainActions);
    auto info = Exchange("6021");
    info->GetHead()->SetSBMM("0123456789abcdef0123456789abcdef");
    info->GetHead()->SetSBPCH("P1");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());

    auto requests = server_->FormRequests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    // The comparison is exact, in order and in number. NEWSBMM is in the list although the test
    // never sets it, so such fields travel empty, while CAXLH is left out as long as it has no
    // value.
    std::vector<std::string> expected{"HAS_BODY", "IS_CRYPT", "SJJMFS", "IS_COMPRESS", "ACTION_CODE", "SENDER",
                                      "XJHZBZ", "ZZDJXH", "CREATE_DATE", "CPBM", "RESERVE", "SBMM", "NEWSBMM",
                                      "WYSBH", "ZYXX", "RESUME", "RESUME_BEGIN", "SBPCH", "SWJGDM", "TAG",
                                      "DJXHHZBZ", "YBFK", "VERSION", "ZIPFILENAME"};
    EXPECT_EQ(r.FieldNames(), expected);
    auto parts = r.partNames;
    // The guard comes first because the size is unsigned: with fewer than two parts, size() - 2
    // would wrap round to a huge index.
    ASSERT_GE(parts.size(), 2u);
    EXPECT_EQ(parts[parts.size() - 2], "DATA");
    EXPECT_EQ(parts.back(), "ZIPFILENAME");
    EXPECT_EQ(r.Field("ACTION_CODE"), "6021");
    EXPECT_EQ(r.Field("IS_CRYPT"), "0");
    EXPECT_EQ(r.Field("SENDER"), "91310000NET0001");
    EXPECT_EQ(r.Field("ZZDJXH"), "10013100000000001");
    EXPECT_EQ(r.Field("SWJGDM"), "13100000000");
    EXPECT_EQ(r.Field("XJHZBZ"), "N");
    EXPECT_EQ(r.Field("SBMM"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(r.Field("RESUME"), "0");
    EXPECT_EQ(r.Field("TAG"), "reqsource=Quellmark;");
    // A plain request says it wants its answer at once.
    EXPECT_EQ(r.Field("YBFK"), "N");
    // The serial belongs to polling. A plain request has none, and the field is absent rather than
    // empty.
    EXPECT_FALSE(r.HasField("YBLSH"));
    // The client text as the server has always read it, not the company's number.
    EXPECT_EQ(r.Header("X-Client-Info"), "TaxId=06\r\nVersion=");
    // As "unzip -l" lists it: one GBK XML under its own name.
    ASSERT_TRUE(r.hasData);
    ASSERT_EQ(r.entries.size(), 1u) << taxfake::ListZip(r.entries);
    EXPECT_EQ(r.entries[0].name, "Request_6021.xml");
    // The search is for the GBK bytes, so it succeeds only if the file went into the package
    // without being converted on the way.
    EXPECT_NE(r.entries[0].data.find(winsys::Utf8ToGbk("规则")), std::string::npos);
    EXPECT_NE(r.entries[0].data.find("encoding=\"GBK\""), std::string::npos);
}

TEST_F(NetManager, PackagesWithoutBodyOrCompression) {
    WriteActionIni("[6071]\nIsCrypt=0\nHasBody=0\n[6058]\nIsCrypt=0\nIsCompress=0\n");
    // No body: every text field and ZIPFILENAME, no DATA, no package file.
    auto info = Exchange("6071");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
    ASSERT_EQ(server_->FormRequests().size(), 1u);
    // A copy and not a reference, so it stays usable after the list it came from is gone and after
    // ClearRequests.
    auto r = server_->FormRequests()[0];
    EXPECT_FALSE(r.hasData);
    EXPECT_EQ(r.partNames.back(), "ZIPFILENAME");
    EXPECT_EQ(r.Field("HAS_BODY"), "0");
    // Uncompressed: one file goes as it is; two cannot go at all.
    server_->ClearRequests();
    info = Exchange("6058");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
    ASSERT_EQ(server_->FormRequests().size(), 1u);
    // With IsCompress=0 the DATA part equals the file on disk byte for byte, with no zip around
    // it.
    EXPECT_EQ(server_->FormRequests()[0].data, testkit::ScratchDir::read(dir.file("req/Request_6058.xml")));
    server_->ClearRequests();
    info = Exchange("6058");
    auto second = info->GetRequestFiles()->NewItem();
    second->SetFilePath(dir.write("req/second.xml", "<x/>"));
    info->GetRequestFiles()->Add(second.get());
    // The second file makes the post fail with -1 while the package is being put together, so the
    // server sees no form at all.
    EXPECT_EQ(Manager()->HttpPost(info.get()), -1);
    EXPECT_EQ(ErrorText(Manager()), "系统异常，请求报文必须进行压缩！");
    EXPECT_TRUE(server_->FormRequests().empty());
    // No request package is left behind in the work folder.
    for (const auto& e : fs::recursive_directory_iterator(winsys::ToNativePath(GV()->GetSubAppInfo()->GetTempPath())))
        EXPECT_NE(e.path().filename().string().rfind("Request_", 0), 0u) << e.path();
}

TEST_F(NetManager, TheFeedbackQueryAnswerCarriesThePackageDigest) {
    WriteActionIni("[6032]\nIsCrypt=0\n");
    FormAnswer a;
    // The package is built here and handed over raw, so the test knows the exact bytes the server
    // sends and can compute the digest over the same ones.
    a.rawPackage = taxfake::MakeZip({{"FK.xml", "<fk/>"}, {"SB_HEAD.xml", "<H><GGCW><GGCWDM>0</GGCWDM><GGCWXX>ok</GGCWXX></GGCW></H>"}});
    server_->SetAnswer("6032", a);
    auto info = Exchange("6032");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
    std::string md5 = info->GetResponseHead()->GetZYXX();
    EXPECT_EQ(md5.size(), 32u);
    std::string file = dir.write("pkg.zip", a.rawPackage);
    // Ties ZYXX to the package as received, before it is unpacked. The checks around it fix the
    // form: 32 lower-case hexadecimal digits.
    EXPECT_EQ(md5, globevault::FileMD5Hex(file));
    EXPECT_EQ(md5.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The known MD5 of zero bytes: an empty file gives a real digest, not an empty text or an
    // error.
    EXPECT_EQ(globevault::FileMD5Hex(dir.write("empty", "")), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(NetManager, TheTagGetsItsClosingSemicolonAndTheRequestSourceUnlessItHasOne) {
    WriteActionIni(kPlainActions);
    // An empty tag has nothing to close, so it gets no leading semicolon. "A=1" first gets its ";"
    // and then the source. A tag that already names a reqsource is sent as it stands, without a
    // second one.
    struct Case {
        std::string tag, sent;
    } cases[] = {{"", "reqsource=Quellmark;"},
                 {"A=1", "A=1;reqsource=Quellmark;"},
                 {"reqsource=Mine;", "reqsource=Mine;"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        server_->ClearRequests();
        auto info = Exchange("6021");
        info->GetHead()->SetTAG(c.tag);
        EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
        ASSERT_EQ(server_->FormRequests().size(), 1u);
        EXPECT_EQ(server_->FormRequests()[0].Field("TAG"), c.sent);
    }
}

TEST_F(NetManager, RequestSourceFollowsThePortalValues) {
    struct Case {
        globevault::NetPlatformValues v;
        // The cases fix the precedence. "13" in the first value beats "A02" in the third, which
        // decides only when it stands alone, and "TAVRIN2" in the first beats "tamlo20" in the
        // second. An unknown second value such as "x" adds no suffix, and the flag alone gives the
        // same source as "tamlo20".
        std::string source;
    } cases[] = {{{"13", "", "A02", "", false}, "Quellmark.SJXT"},
                 {{"", "", "A02", "", false}, "Quellmark.TAMLO11"},
                 {{"", "x", "", "", false}, "Quellmark"},
                 {{"TAVRIN2", "tamlo20", "", "", false}, "Quellmark.XINSB2"},
                 {{"", "tamlo20", "", "", false}, "Quellmark.TAMLO20"},
                 {{"", "", "", "", true}, "Quellmark.TAMLO20"}};
    for (const auto& c : cases) EXPECT_EQ(globevault::RequestSource(c.v), c.source) << c.v.runMode << c.v.entryMark;
}

TEST_F(NetManager, TheAnswerFilesArriveWithoutTheHeadFileAndAreNamedAfterTheRequest) {
    WriteActionIni(kPlainActions);
    FormAnswer a;
    a.ggcwdm = "0";
    a.ggcwxx = "处理成功";
    a.files = {{"PZ_1001.xml", "<a/>"}, {"PZ_1002.xml", "<b/>"}};
    a.head["ACTION_CODE"] = "9999";  // the peer's own code must not name the saved answer
    server_->SetAnswer("6021", a);
    auto info = Exchange("6021");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 0);
    // Result 0 still sets the error text: the server's code and message are kept for the caller
    // after a success too.
    EXPECT_EQ(ErrorText(Manager()), "局端服务器处理结果如下：\r\n[0]处理成功");
    auto files = info->GetResponseFiles();
    // SB_HEAD.xml travels in the same package but is taken out of the list, so a caller sees only
    // the files that are content.
    EXPECT_EQ(Names(files.get()), (std::vector<std::string>{"PZ_1001.xml", "PZ_1002.xml"}));
    EXPECT_EQ(testkit::ScratchDir::read(files->GetItem(1)->GetFilePath()), "<b/>");
    EXPECT_EQ(info->GetResponseHead()->GetACTION_CODE(), "9999");
    std::string temp = GV()->GetSubAppInfo()->GetTempPath();
    bool own = false, peers = false;
    // Looks for both names, since finding the right one would not show that the other is missing.
    // The saved answer carries the code of the request, 6021, although the answer's head says
    // 9999.
    for (const auto& e : fs::directory_iterator(winsys::ToNativePath(temp))) {
        std::string n = e.path().filename().string();
        own = own || n.rfind("Response_6021_", 0) == 0;
        peers = peers || n.rfind("Response_9999_", 0) == 0;
    }
    EXPECT_TRUE(own);
    EXPECT_FALSE(peers);
}

TEST_F(NetManager, HeadFileProblemsGiveTheirResults) {
    WriteActionIni(kPlainActions);
    // A result of -1 marks an answer the manager could not use, and a positive result is the
    // server's own code. Without a head file the text depends on the action: 6012 sends the user
    // to fetch the feedback, because the declaration may already have arrived, while 6021 says to
    // try again later.
    struct Case {
        std::string code;
        FormAnswer answer;
        int result;
        std::string text;
    };
    FormAnswer noHead;
    noHead.withHeadFile = false;
    FormAnswer notXml;
    notXml.headXml = "not xml at all <";
    FormAnswer noGgcw;
    noGgcw.headXml = "<SB_HEAD><OTHER/></SB_HEAD>";
    // The code here is a single space and the message is filled in. Blank counts as no code, so
    // the case must fail exactly like a missing one and must not pass for a success.
    FormAnswer emptyCode;
    emptyCode.headXml = "<SB_HEAD><GGCW><GGCWDM> </GGCWDM><GGCWXX>已受理</GGCWXX></GGCW></SB_HEAD>";
    FormAnswer noMessage;
    noMessage.headXml = "<SB_HEAD><GGCW><GGCWDM>1</GGCWDM></GGCW></SB_HEAD>";
    // The message has to come out as UTF-8 for the comparison to hold, so the case checks the
    // conversion along with the code.
    FormAnswer gbkHead;
    gbkHead.headXml = winsys::Utf8ToGbk(
        "<?xml version=\"1.0\" encoding=\"GBK\"?><SB_HEAD><GGCW><GGCWDM>3001</GGCWDM><GGCWXX>密码错误</GGCWXX></GGCW></SB_HEAD>");
    Case cases[] = {
        // Without a head file nothing says the declaration was accepted.
        {"6012", noHead, -1, "当前网络不稳定，请检查网络后，点击【获取反馈】按钮，获取申报结果。"},
        {"6021", noHead, -1, "当前网络不稳定，请检查网络并稍后重试。"},
        {"6021", notXml, -1, "局端反馈的头文件不合法，不是合法的XML文件！"},
        // Only a code says what the server did with the request.
        {"6021", noGgcw, -1, "局端反馈的头文件不合法，没有处理结果代码！"},
        {"6012", noGgcw, -1, "局端反馈的头文件不合法，没有处理结果代码！"},
        {"6012", emptyCode, -1, "局端反馈的头文件不合法，没有处理结果代码！"},
        {"6021", noMessage, -1, "局端反馈的头文件不合法， 没有错误提示信息！"},
        {"6021", gbkHead, 3001, "局端服务器处理结果如下：\r\n[3001]密码错误"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new manager for each case, so the expected text cannot be one left from the case
        // before.
        manager_.reset();
        server_->SetAnswer(c.code, c.answer);
        auto info = Exchange(c.code);
        EXPECT_EQ(Manager()->HttpPost(info.get()), c.result);
        EXPECT_EQ(ErrorText(Manager()), c.text);
    }
}

TEST_F(NetManager, PollingSubmitsOnceAndPollsWithTheSubmitSerial) {
    // YBFKSJ is in seconds and shows up as a wait of 5000 ms. YBQQCS counts the submission too: 2
    // means one submission and one poll, hence two requests and a single wait.
    WriteActionIni("[6021]\nIsCrypt=1\nYBFK=1\nYBFKSJ=5\nYBQQCS=2\n");
    FormAnswer fk;
    fk.files = {{"PZ.xml", "<x/>"}};
    server_->QueueAnswer("6021", FormAnswer{});
    server_->QueueAnswer("6021", fk);
    auto info = Exchange("6021");
    // Overrides the IsCrypt=1 of Action.ini for this exchange alone. The poll is checked for "0"
    // as well, because it must carry the value of the exchange and not go back to the file.
    info->GetHead()->SetIS_CRYPT("0");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
    auto r = server_->FormRequests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Field("YBFK"), "N");
    // The submission already carries the serial the manager made. The poll repeats the same one,
    // which is how the server can match the two.
    EXPECT_FALSE(r[0].Field("YBLSH").empty());
    EXPECT_EQ(r[1].Field("YBFK"), "Y");
    EXPECT_EQ(r[1].Field("IS_CRYPT"), "0");
    EXPECT_EQ(r[1].Field("YBLSH"), r[0].Field("YBLSH"));
    EXPECT_EQ(waits_, std::vector<int>{5000});
    EXPECT_EQ(Names(info->GetResponseFiles().get()), std::vector<std::string>{"PZ.xml"});
}

TEST_F(NetManager, AFirstAnswerOf9001EndsWithoutPolling) {
    // Polling is configured with one poll to spare, so the single request and the empty wait list
    // below come from the 9001 code and not from the settings.
    WriteActionIni("[6021]\nIsCrypt=0\nYBFK=1\nYBFKSJ=5\nYBQQCS=2\n");
    FormAnswer a;
    a.ggcwdm = "9001";
    a.ggcwxx = "系统繁忙";
    server_->QueueAnswer("6021", a);
    auto info = Exchange("6021");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 9001);
    EXPECT_EQ(server_->FormRequests().size(), 1u);
    EXPECT_TRUE(waits_.empty());
    EXPECT_EQ(ErrorText(Manager()), "局端服务器处理结果如下：\r\n[9001]系统繁忙");
}

TEST_F(NetManager, ADeclarationPostedInBeijingOrShanghaiReportsItsSendTimeAsAJsonRecord) {
    WriteActionIni(kPlainActions);
    // A configured count with quotes and braces stays one text value.
    ASSERT_TRUE(GV()->GetSubAppInfo()->WriteUserConfig("XNCJ", "KJBGBCount", "12\",\"Ret\":\"失败\"}"));
    svc::Ref<gvtest::RecordingRDCJ> rdcj(new gvtest::RecordingRDCJ());
    auto factory = svcbase::GetServiceFactory();
    factory->UnregisterService(svc::IRDCJManager::kIID);
    // The inner cast picks the service interface, and the outer one hands its IInterface to the
    // factory. The test's own Ref keeps the recorder alive for as long as it is registered.
    factory->RegisterService(svc::IRDCJManager::kIID,
                             static_cast<svc::IInterface*>(static_cast<svc::IRDCJManager*>(rdcj.get())));
    struct Case {
        std::string area, code;
        bool reported;
    };
    // Both conditions are needed: the area must be one of the two cities and the action must be
    // 6012. 110105 is a district of Beijing, so the leading digits decide and not the full code.
    // The last two cases each break one of the conditions.
    const Case cases[] = {
        {"310000", "6012", true}, {"110105", "6012", true}, {"440300", "6012", false}, {"310000", "6021", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area + " " + c.code);
        rdcj->records.clear();
        globevault::NetPlatform p;
        auto address = [port = server_->Port(), path = server_->Path()](const std::string&) {
            globevault::NetServerAddress a;
            a.found = true;
            a.host = "http://127.0.0.1";
            a.path = path;
            a.port = port;
            a.timeout = 5;
            return a;
        };
        p.serverAddress = address;
        // The area is copied into the function, so it does not depend on the loop variable that
        // held it.
        p.values = [area = c.area] {
            globevault::NetPlatformValues v;
            v.areaCode = area;
            return v;
        };
        globevault::SetNetPlatform(p);
        manager_.reset();
        auto info = Exchange(c.code);
        EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
        if (!c.reported) {
            EXPECT_TRUE(rdcj->records.empty());
            continue;
        }
        ASSERT_EQ(rdcj->records.size(), 1u);
        EXPECT_EQ(rdcj->records[0].first, "sendTime");
        // With exceptions turned off, text that is not JSON gives a discarded value. The is_object
        // check then fails and prints the record, where a throw would only end the test.
        auto j = nlohmann::json::parse(rdcj->records[0].second, nullptr, false);
        ASSERT_TRUE(j.is_object()) << rdcj->records[0].second;
        // The configured count contains quotes and a second "Ret". Pasted in unescaped, it would
        // break the object or replace "Ret"; five members with "Ret" still reporting success show
        // that it stayed one value.
        EXPECT_EQ(j.size(), 5u);
        EXPECT_EQ(j.value("Type", ""), "sendTime");
        EXPECT_EQ(j.value("ReportName", ""), "扣缴报告表");
        EXPECT_EQ(j.value("Ret", ""), "成功");
        EXPECT_EQ(j.value("Count", ""), "12\",\"Ret\":\"失败\"}");
        ASSERT_TRUE(j.contains("Time"));
        EXPECT_TRUE(j["Time"].is_number_integer());
        EXPECT_GE(j["Time"].get<long long>(), 0);
    }
    // Ends the registration before the test's Ref to the recorder goes away.
    factory->UnregisterService(svc::IRDCJManager::kIID);
}

TEST_F(NetManager, PollIntervalsAndCountsFromActionIni) {
    // An interval of 0 still calls the waiter, with 0 ms. Text that is no number falls back to 5
    // seconds. A count of 0 still submits once and never polls. With interval 2 and count 3 there
    // is one submission and two polls, each after 2000 ms.
    struct Case {
        std::string ybfksj, ybqqcs;
        std::vector<int> waits;
        size_t requests;
    } cases[] = {{"0", "2", {0}, 2}, {"abc", "2", {5000}, 2}, {"1", "0", {}, 1}, {"2", "3", {2000, 2000}, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ybfksj + "/" + c.ybqqcs);
        // The file is rewritten while the manager stays the same, so the settings have to be taken
        // up by the next exchange and not fixed when the manager was made.
        WriteActionIni("[6021]\nIsCrypt=0\nYBFK=1\nYBFKSJ=" + c.ybfksj + "\nYBQQCS=" + c.ybqqcs + "\n");
        server_->ClearRequests();
        waits_.clear();
        // Every answer says "still working" (a code), so each poll is sent.
        FormAnswer busy;
        busy.ggcwdm = "1";
        server_->SetAnswer("6021", busy);
        auto info = Exchange("6021");
        Manager()->HttpPost(info.get());
        EXPECT_EQ(waits_, c.waits);
        EXPECT_EQ(server_->FormRequests().size(), c.requests);
    }
}

TEST_F(NetManager, AZeroIntervalWithTheClockWaiterReturnsAtOnce) {
    WriteActionIni("[6021]\nIsCrypt=0\nYBFK=1\nYBFKSJ=0\nYBQQCS=2\n");
    // Made here without a wait handler, so the post goes through the manager's own clock waiter.
    // Exchange still builds its record with the fixture's manager; only the post uses this one.
    auto m = svc::Ref<svc::INetManager>(static_cast<svc::INetManager*>(new globevault::TNetManager()));
    ASSERT_EQ(m->Init(""), 0);
    auto info = Exchange("6021");
    EXPECT_EQ(m->HttpPost(info.get()), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(server_->FormRequests().size(), 2u);
}

TEST_F(NetManager, TheClockWaiterMovesTheSharedProgressViewEachSecond) {
    WriteActionIni("[6021]\nIsCrypt=0\nYBFK=1\nYBFKSJ=1\nYBQQCS=2\n");
    svctest::UIScript ui;
    ASSERT_TRUE(ui);
    // The view is taken from the UI service and never passed to the manager, so the waiter has to
    // find it there by itself. Position 40 gives the step something to cover, and the wait lasts a
    // real second.
    auto view = GV()->GetUIService()->GetProgressView();
    view->Show("获取反馈", 100, "");
    view->SetPosition(40);
    auto m = svc::Ref<svc::INetManager>(static_cast<svc::INetManager*>(new globevault::TNetManager()));
    ASSERT_EQ(m->Init(""), 0);
    auto info = Exchange("6021");
    EXPECT_EQ(m->HttpPost(info.get()), 0) << m->GetLastError()->GetErrorMsg();
    view->Close();
    // One second's wait: one step of (100 - 40) / 1.
    auto shown = ui->Shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "position|100"), shown.end());
}

TEST_F(NetManager, EachServerFaultLeavesNoAnswerAndAClearErrorAndTheNextAttemptWorks) {
    WriteActionIni(kPlainActions);
    // The client gives up after 1 second and the faulty server answers after 2.5, so the timeout
    // case ends on the client's side. The short limit also keeps the loop quick.
    StartServer(false, false, "http://127.0.0.1", 1);
    server_->SetTimeoutDelayMs(2500);
    for (Fault f : {Fault::Timeout, Fault::Status500, Fault::GarbledZip, Fault::TruncatedZip, Fault::DropConnection}) {
        SCOPED_TRACE(static_cast<int>(f));
        FormAnswer bad;
        bad.fault = f;
        bad.files = {{"PZ.xml", std::string(4096, 'p')}};
        FormAnswer good;
        good.files = {{"PZ.xml", "<ok/>"}};
        // The two answers are queued one behind the other and the same exchange is posted twice.
        // The first attempt must leave nothing in it that could spoil or be mixed with the second.
        server_->QueueAnswer("6021", bad);
        server_->QueueAnswer("6021", good);
        auto info = Exchange("6021");
        int r = Manager()->HttpPost(info.get());
        EXPECT_NE(r, 0);
        EXPECT_FALSE(ErrorText(Manager()).empty());
        // Both the file list and the response head stay empty after a failure, so a caller cannot
        // take half of a bad answer for a result.
        EXPECT_EQ(info->GetResponseFiles()->GetCount(), 0);
        EXPECT_EQ(info->GetResponseHead()->GetHAS_BODY(), "");
        EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
        EXPECT_EQ(Names(info->GetResponseFiles().get()), std::vector<std::string>{"PZ.xml"});
    }
}

TEST_F(NetManager, AnAnswerEntryLeavingItsFolderIsRefused) {
    WriteActionIni(kPlainActions);
    FormAnswer a;
    // The harmless entry stands first, so it may already be unpacked when the second is met. The
    // refusal has to cover the whole package and take "ok.xml" away again.
    a.files = {{"ok.xml", "<a/>"}, {"../escaped.xml", "<evil/>"}};
    server_->SetAnswer("6021", a);
    auto info = Exchange("6021");
    gvtest::LogCapture log;
    EXPECT_EQ(Manager()->HttpPost(info.get()), -1);
    EXPECT_EQ(ErrorText(Manager()), "系统异常，解压缩失败！");
    // The log names the entry that was refused.
    EXPECT_NE(log.Text().find("压缩包中的文件名不安全：../escaped.xml"), std::string::npos) << log.Text();
    EXPECT_EQ(info->GetResponseFiles()->GetCount(), 0);
    std::string temp = winsys::ToNativePath(GV()->GetSubAppInfo()->GetTempPath());
    // Searches the whole scratch folder, because "../" would put the file beside the answer's
    // folder and not inside it.
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string(), "escaped.xml") << e.path();
    for (const auto& e : fs::recursive_directory_iterator(temp))
        EXPECT_NE(e.path().filename().string(), "ok.xml") << "a refused package leaves nothing";
}

// A hostile or intercepted answer must not fill the memory or the disk:
// neither as it arrives nor once unpacked.
TEST_F(NetManager, AnAnswerBeyondTheLimitIsRefusedAsItArrivesAndUnpacked) {
    WriteActionIni(kPlainActions);
    dir.write("DKDJ/SysConfig.ini", "[NetWork]\r\nMaxAnswerMB=1\r\n");
    // Random bytes do not deflate: the answer itself is 2 MiB.
    std::string noise(2 << 20, '\0');
    // A xorshift generator with a fixed start gives the same bytes in each run. The start must not
    // be zero: the shifts and XORs would keep it zero, and the text would then compress to almost
    // nothing.
    uint32_t x = 2463534242u;
    for (char& c : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    // The limit is 1 MB and the two cases exceed it at different points. 2 MiB of noise is too
    // long on the wire, so the transfer fails. 3 MiB of the same letter shrinks to a few
    // kilobytes, arrives in full and is stopped only while it is unpacked.
    struct Case {
        const char* what;
        taxfake::ZipEntry file;
        std::string text;
    } cases[] = {
        {"arrives too long", {"big.dat", noise}, "与税务局受理服务器通信失败"},
        {"unpacks too long", {"bomb.xml", std::string(3 << 20, 'A')}, "系统异常，解压缩失败！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh manager per case, so its error text belongs to this case.
        manager_.reset();
        FormAnswer a;
        a.files = {c.file};
        server_->SetAnswer("6021", a);
        auto info = Exchange("6021");
        EXPECT_NE(Manager()->HttpPost(info.get()), 0);
        EXPECT_NE(ErrorText(Manager()).find(c.text), std::string::npos) << ErrorText(Manager());
        EXPECT_EQ(info->GetResponseFiles()->GetCount(), 0);
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            EXPECT_NE(e.path().filename().string(), c.file.name) << "nothing of it stays";
    }
    // Within the limit the same kind of answer is taken.
    manager_.reset();
    FormAnswer fine;
    // 512 << 10 is 524288 bytes, half the limit, in the same repetitive form as the refused file.
    // The refusal thus depends on the size and not on how well the content compresses.
    fine.files = {{"fine.xml", std::string(512 << 10, 'A')}};
    server_->SetAnswer("6021", fine);
    auto info = Exchange("6021");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
    EXPECT_EQ(Names(info->GetResponseFiles().get()), std::vector<std::string>{"fine.xml"});
}

TEST_F(NetManager, AFailedPostCarriesAnErrorText) {
    WriteActionIni(kPlainActions);
    StartServer(false, false, "http://127.0.0.1", 1);
    FormAnswer down;
    down.fault = Fault::Status500;
    server_->QueueAnswer("6021", down);
    auto info = Exchange("6021");
    int r = Manager()->HttpPost(info.get());
    // The HTTP status is added to a base, so the caller can still read 500 from the result and
    // tell it from the codes the tax server gives in a head file.
    EXPECT_EQ(r, svc::httperr::kHttpStatusBase + 500);
    EXPECT_NE(ErrorText(Manager()).find("与税务局受理服务器通信失败"), std::string::npos) << ErrorText(Manager());
}

TEST_F(NetManager, APortalProxyCarriesTheRequests) {
    WriteActionIni(kPlainActions);
    // The fake server stands in as the proxy; the server address itself
    // leads nowhere, so only the proxy can deliver.
    int proxyPort = server_->Port();
    globevault::NetPlatform p;
    p.serverAddress = [](const std::string&) {
        globevault::NetServerAddress a;
        a.found = true;
        a.host = "http://127.0.0.1";
        a.port = 1;
        a.path = "sbservice";
        a.timeout = 5;
        return a;
    };
    p.proxy = [proxyPort] {
        globevault::NetProxy x;
        x.enabled = true;
        x.mode = 0;
        x.server = "127.0.0.1";
        x.port = proxyPort;
        return x;
    };
    globevault::SetNetPlatform(p);
    // No manager exists at this point. Exchange makes the first one, so it is initialised with the
    // proxy already in the platform.
    auto info = Exchange("6021");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
    auto r = server_->FormRequests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Field("ACTION_CODE"), "6021");
}

TEST_F(NetManager, AnUnreachableServerSendsNothing) {
    WriteActionIni(kPlainActions);
    server_.reset();
    globevault::NetPlatform p;
    p.serverAddress = [](const std::string&) {
        globevault::NetServerAddress a;
        a.found = true;
        a.host = "http://127.0.0.1";
        a.port = 1;
        a.path = "x";
        a.timeout = 2;
        return a;
    };
    globevault::SetNetPlatform(p);
    auto info = Exchange("6021");
    // A server that cannot be reached gives -1 with its own text, unlike the status result of a
    // server that answers with an error. The error object holds code 1 beside it.
    EXPECT_EQ(Manager()->HttpPost(info.get()), -1);
    EXPECT_EQ(ErrorText(Manager()), "连接税务局受理服务器失败！");
    EXPECT_EQ(Manager()->GetLastError()->GetErrorCode(), 1);
}

TEST_F(NetManager, HttpsInAnyLetterCaseGoesOverVerifiedTls) {
    WriteActionIni(kPlainActions);
    // URL schemes do not depend on letter case. If an upper-case form were taken for plain HTTP,
    // the request would not get through to a server that speaks only TLS.
    for (const char* host : {"https://127.0.0.1", "HTTPS://127.0.0.1", "Https://127.0.0.1"}) {
        SCOPED_TRACE(host);
        StartServer(true, false, host);
        auto info = Exchange("6021");
        EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
        EXPECT_EQ(server_->FormRequests().size(), 1u);
    }
    // A certificate the trusted authority did not sign is refused.
    StartServer(true, true, "https://127.0.0.1");
    // The client has an authority file to check against, so the refusal below comes from the
    // signature and not from a missing file.
    GV()->GetHttpClient()->SetCAFile(server_->CAFile());
    auto info = Exchange("6021");
    EXPECT_EQ(Manager()->HttpPost(info.get()), -1);
    EXPECT_EQ(ErrorText(Manager()), "连接税务局受理服务器失败！");
    // The refusal comes during the connection, before the form with its company data is sent.
    EXPECT_TRUE(server_->FormRequests().empty());
}

TEST_F(NetManager, DeclarationPasswordsNeverReachALog) {
    WriteActionIni(kPlainActions);
    gvtest::LogCapture log;
    auto info = Exchange("6021");
    info->GetHead()->SetSBMM("c0ffeec0ffeec0ffeec0ffeec0ffee11");
    info->GetHead()->SetNEWSBMM("newSecretPassword77");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 0);
    // Shows that the password did travel. Without this check a password dropped before sending
    // would also be absent from the logs.
    EXPECT_EQ(server_->FormRequests()[0].Field("NEWSBMM"), "newSecretPassword77");
    int logs = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        if (!e.is_regular_file()) continue;
        std::string text = testkit::ScratchDir::read(e.path().string());
        if (e.path().string().find("NetworkInteraction") != std::string::npos) ++logs;
        // Searches for a part of the password only, so a shortened copy is found as well.
        EXPECT_EQ(text.find("c0ffeec0ffee"), std::string::npos) << e.path();
        EXPECT_EQ(text.find("newSecretPassword77"), std::string::npos) << e.path();
    }
    // Without files the loop above would pass with nothing looked at. This makes sure the exchange
    // really was logged.
    EXPECT_GE(logs, 2);
    EXPECT_EQ(log.Text().find("newSecretPassword77"), std::string::npos);
}

TEST_F(NetManager, ExchangeLogsAndTheirFoldersAreTheUsersAlone) {
    WriteActionIni(kPlainActions);
    // A mask of 022 would let new files become 0644 and new folders 0755. The narrow modes
    // expected below therefore have to be set by the program and cannot come from the environment.
    const mode_t oldMask = ::umask(022);
    auto info = Exchange("6021");
    // The result is kept and checked only after the mask is restored. A failing ASSERT returns at
    // once and would otherwise leave the changed mask to the tests that follow.
    const int answer = Manager()->HttpPost(info.get());
    ::umask(oldMask);
    ASSERT_EQ(answer, 0);
    int logs = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        const std::string p = e.path().string();
        if (p.find("NetworkInteraction") == std::string::npos) continue;
        struct stat st {};
        ::stat(p.c_str(), &st);
        if (e.is_regular_file()) ++logs;
        // st_mode also holds the file type; 07777 keeps just the permission and special bits.
        // Folders need the execute bit to be entered, hence 0700 for them and 0600 for files.
        EXPECT_EQ(st.st_mode & 07777, e.is_directory() ? 0700u : 0600u) << p;
    }
    EXPECT_GE(logs, 2);
}

TEST_F(NetManager, AnEncipheredPackageWithoutTheCAManagerFailsBeforeSending) {
    // Takes the part away, so the hub has no CA manager to offer. TearDown registers it again.
    globevault::RegisterHubPart(globevault::part::kCAManager, nullptr);
    WriteActionIni("[6021]\nYBFK=0\n");  // IsCrypt at its default "1"
    auto info = Exchange("6021");
    EXPECT_EQ(info->GetHead()->GetIS_CRYPT(), "1");
    EXPECT_EQ(Manager()->HttpPost(info.get()), -1);
    EXPECT_NE(ErrorText(Manager()).find("CA管理对象未提供"), std::string::npos) << ErrorText(Manager());
    EXPECT_TRUE(server_->FormRequests().empty());
}

TEST_F(NetManager, AnEncipheredPackageGoesToTheCAManagerWhichNeedsACertificateType) {
    WriteActionIni("[6021]\nYBFK=0\n");  // IsCrypt at its default "1"
    auto info = Exchange("6021");
    // The real CA manager is in place here but no certificate type has been set. Its own text has
    // to reach the caller, and the package must not be sent in the clear instead.
    EXPECT_EQ(Manager()->HttpPost(info.get()), -1);
    EXPECT_EQ(ErrorText(Manager()), "加密类型没有设置！");
    EXPECT_TRUE(server_->FormRequests().empty());
}

TEST_F(NetManager, OnlyAnEncipheredPackageIsAnnouncedAfterwardsAndTheClientKeepsItsTag) {
    WriteActionIni("[6021]\nYBFK=0\n");  // IsCrypt at its default "1"
    // The plain pointer is for setting and reading the counters; the Ref owns the object. The
    // factory function holds a copy of that Ref and returns the same object at each call, so the
    // counters seen here are those of the object the manager uses.
    auto* ca = new gvtest::EventCA();
    svc::Ref<svc::ICAManager> keep(ca);
    globevault::RegisterHubPart(globevault::part::kCAManager, [keep] {
        return svc::Ref<svc::IInterface>(static_cast<svc::ICAManager*>(keep.get()));
    });
    GV()->GetHttpClient()->SetTransactionTag("TAG-1");
    struct Case {
        bool succeed;
        int result;
        int after;
    };
    // The event before is raised in both cases, the one after only when the encryption succeeded.
    // The failing case runs first and sends nothing, which leaves one request in total after the
    // loop.
    for (const Case& c : {Case{false, -1, 0}, Case{true, 0, 1}}) {
        ca->succeed = c.succeed;
        ca->before = ca->after = 0;
        auto info = Exchange("6021");
        EXPECT_EQ(Manager()->HttpPost(info.get()), c.result) << ErrorText(Manager());
        EXPECT_EQ(ca->before, 1) << c.succeed;
        EXPECT_EQ(ca->after, c.after) << c.succeed;
        // The client is shared through the hub, so a tag set by others has to be the same after
        // the post, whether it failed or not.
        EXPECT_EQ(GV()->GetHttpClient()->GetTransactionTag(), "TAG-1") << c.succeed;
    }
    EXPECT_EQ(server_->FormRequests().size(), 1u);
}

TEST_F(NetManager, TheRegionalCertificateThatPassedTheIdentityCheckGoesWithEveryRequest) {
    WriteActionIni(kPlainActions);
    auto factory = svcbase::GetServiceFactory();
    ASSERT_TRUE(factory);
    // No regional CA manager yet: no number, no field.
    EXPECT_EQ(Manager()->HttpPost(Exchange("6021").get()), 0) << ErrorText(Manager());
    auto regional = svc::Ref<svc::ISHCAManager>(new globevault::TSHCAManager());
    factory->RegisterService(svc::ISHCAManager::kIID, regional.get());
    // Made, but no certificate checked: still none.
    EXPECT_EQ(Manager()->HttpPost(Exchange("6021").get()), 0) << ErrorText(Manager());
    regional->SetVerifiedCANumber("SN-0042");
    auto info = Exchange("6021");
    // The number is already in the head when the exchange is created, so the certificate has to be
    // checked before that and not merely before the post.
    EXPECT_EQ(info->GetHead()->GetCAXLH(), "SN-0042");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
    factory->UnregisterService(svc::ISHCAManager::kIID);

    auto forms = server_->FormRequests();
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_FALSE(forms[0].HasField("CAXLH"));
    EXPECT_FALSE(forms[1].HasField("CAXLH"));
    EXPECT_EQ(forms[2].Field("CAXLH"), "SN-0042");
    // In its place among the fields that go only when they are not empty.
    auto names = forms[2].FieldNames();
    // Gives the position in the list, or the list's size for a name that is not there. The order
    // checks below rest on these positions.
    auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_EQ(at("CAXLH"), at("SWJGDM") + 1);
    EXPECT_LT(at("CAXLH"), at("TAG"));
}

TEST_F(NetManager, AnEncipheredAnswerIsDecipheredWithTheDataFileKey) {
    WriteActionIni("[6032]\nIsCrypt=0\n");
    std::string zip = taxfake::MakeZip(
        {{"FK.xml", "<fk/>"}, {"SB_HEAD.xml", "<H><GGCW><GGCWDM>0</GGCWDM><GGCWXX>ok</GGCWXX></GGCW></H>"}});
    FormAnswer a;
    // The fake cipher is a marker, the key and a line break in front of the plain package. The key
    // used here is the default data file key, as the answer must be deciphered with it.
    a.rawPackage = "FAKECIPHER:" + std::string(globevault::kDefaultDataFileKey) + "\n" + zip;
    // The request itself went out with IsCrypt=0. It is the head of the answer that says whether
    // the answer is enciphered and how.
    a.head = {{"IS_CRYPT", "1"}, {"SJJMFS", "0004"}};
    server_->SetAnswer("6032", a);
    auto info = Exchange("6032");
    EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
    EXPECT_EQ(Names(info->GetResponseFiles().get()), std::vector<std::string>{"FK.xml"});
}

TEST_F(NetManager, TheHubMakesBothDeclarationManagersAndTheJsonManager) {
    auto hub = GV();
    auto a = hub->GetNetManager();
    auto b = hub->GetNetManagerEx();
    auto j = hub->GetNetManagerJson();
    ASSERT_TRUE(a && b && j);
    EXPECT_NE(a.get(), b.get());
    // Both pointers are brought to the common interface before they are compared, so the
    // comparison is between addresses of the same type.
    EXPECT_NE(static_cast<svc::INetManager*>(a.get()), static_cast<svc::INetManager*>(j.get()));
}

TEST_F(NetManager, TheInstallationSendsTheCompanyServicesUnenciphered) {
    winsys::IniFile ini(gvtest::Dist() + "DKDJ/Action.ini");
    // The fallback is "1", the opposite of what is expected, so an entry missing from the
    // installed file fails the test just as a wrong one does. The line below uses an empty
    // fallback in the same way.
    for (const char* code : {"6021", "6002", "6046", "6028"}) EXPECT_EQ(ini.ReadString(code, "IsCrypt", "1"), "0") << code;
    for (const char* code : {"J034", "J035", "J036", "J042"}) EXPECT_FALSE(ini.ReadString(code, "JSONUrl", "").empty()) << code;
}

// ---- JSON services ----------------------------------------------------------------

constexpr const char* kJsonActions = "[J034]\nJSONUrl=/dkdj/service/J034\n[J042]\nJSONUrl=/dkdj/service/J042\nYBFK=1\n"
                                     "YBFKSJ=2\nYBQQCS=3\n[J036]\nJSONUrl=/dkdj/service/J036\n[J099]\nYBFK=0\n";

svc::Ref<svc::INetInfo> JsonExchange(svc::INetManager* m, const std::string& code, const std::string& request) {
    auto info = m->NewNetInfo(code);
    info->SetRequestText(request);
    return info;
}

std::string Envelope(const std::string& code, const std::string& msg) {
    // The outer status is SUCCESS for each code, so it is the code alone that decides whether
    // polling goes on, ends well or fails.
    return taxfake::JsonEnvelope("SUCCESS", code, msg, "", "");
}

TEST_F(NetManager, JsonPollingEndsOnAnEmptyCodeOrRunsOutInProgress) {
    WriteActionIni(kJsonActions);
    // 10042 means still in progress, and an empty code ends the polling with success. YBQQCS=3
    // includes the submission, so after two polls that both say 10042 the result is -1 with the
    // server's text. Another code such as 30001 stops at the first poll. The text "null" counts as
    // empty, so the message sent with it is not reported.
    struct Case {
        std::vector<std::string> feedback;
        int result;
        std::string text;
        size_t polls;
    } cases[] = {{{"10042", ""}, 0, "", 2},
                 {{"10042", "10042"}, -1, "处理中", 2},
                 {{"30001", ""}, -1, "失败了", 1},
                 {{"null"}, 0, "", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        server_->ClearRequests();
        waits_.clear();
        for (const auto& code : c.feedback)
            server_->QueueJson(FakeTaxServer::kSynfkPath,
                               {Fault::None, Envelope(code, code == "10042" ? "处理中" : code.empty() ? "" : "失败了")});
        auto info = JsonExchange(Json(), "J042", R"({"djxh":"1","swjgdm":"2","hqkzxx":"Y"})");
        EXPECT_EQ(Json()->HttpPost(info.get()), c.result);
        EXPECT_EQ(ErrorText(Json()), c.text);
        auto submit = server_->JsonRequests("/dkdj/service/J042");
        ASSERT_EQ(submit.size(), 1u);
        auto sent = nlohmann::json::parse(submit[0].body);
        EXPECT_EQ(sent["djxh"], "1");
        // The request given by the test has no yblsh. The manager adds the serial to the body it
        // submits and keeps the caller's own fields beside it.
        std::string yblsh = sent["yblsh"];
        EXPECT_FALSE(yblsh.empty());
        auto polls = server_->JsonRequests(FakeTaxServer::kSynfkPath);
        ASSERT_EQ(polls.size(), c.polls);
        // Compares the whole object, so a poll may carry the serial and nothing else from the
        // submission.
        for (const auto& p : polls) EXPECT_EQ(nlohmann::json::parse(p.body), nlohmann::json({{"yblsh", yblsh}}));
        // One wait of 2000 ms goes before each poll, including the first, so there are as many
        // waits as polls.
        EXPECT_EQ(waits_, std::vector<int>(c.polls, 2000));
    }
}

// With no acceptance server address set (a new installation) nothing is
// sent and both managers name the cause and where the clerk sets it; once
// the address is set, the managers made before use it at their next request.
TEST_F(NetManager, WithoutAnAddressNothingIsSentAndTheAddressSetLaterIsUsedAtTheNextRequest) {
    WriteActionIni(std::string(kPlainActions) + kJsonActions);
    bool set = false;
    const int port = server_->Port();
    const std::string path = server_->Path();
    globevault::NetPlatform p;
    // "set" is captured by reference, so changing it later alters the answer without installing a
    // new platform. Both managers stay the same objects throughout the test.
    p.serverAddress = [&set, port, path](const std::string&) {
        globevault::NetServerAddress a;
        a.found = set;
        if (set) {
            a.host = "http://127.0.0.1";
            a.port = port;
            a.path = path;
            a.timeout = 5;
        }
        return a;
    };
    globevault::SetNetPlatform(p);
    auto form = Exchange("6021");
    EXPECT_EQ(Manager()->HttpPost(form.get()), -1);
    EXPECT_EQ(ErrorText(Manager()), svc::err::kNoAcceptServerText);
    auto json = JsonExchange(Json(), "J034", R"({"nsrsbh":"1"})");
    EXPECT_EQ(Json()->HttpPost(json.get()), -1);
    EXPECT_EQ(ErrorText(Json()), svc::err::kNoAcceptServerText);
    // The declaration and the void test the connection first: it names the cause too.
    EXPECT_NE(Manager()->TestConnection(), 0);
    EXPECT_EQ(ErrorText(Manager()), svc::err::kNoAcceptServerText);
    // Looks at requests of either kind, not just forms, so a connection test that reached the
    // server would show as well.
    EXPECT_TRUE(server_->Requests().empty());

    set = true;
    form = Exchange("6021");
    EXPECT_EQ(Manager()->HttpPost(form.get()), 0) << ErrorText(Manager());
    json = JsonExchange(Json(), "J034", R"({"nsrsbh":"1"})");
    EXPECT_EQ(Json()->HttpPost(json.get()), 0) << ErrorText(Json());
    EXPECT_EQ(server_->FormRequests().size(), 1u);
    EXPECT_EQ(server_->JsonRequests("/dkdj/service/J034").size(), 1u);
}

TEST_F(NetManager, JsonAnswersAndRequestsThatCannotBeUsed) {
    WriteActionIni(kJsonActions);
    struct Case {
        std::string code, request;
        taxfake::JsonAnswer answer;
        std::string text;
        std::string errorCode;
    } cases[] = {
        {"J034", R"({"nsrsbh":"1"})", {Fault::GarbledZip, ""}, "局端返回信息有误。", ""},
        {"J034", R"({"nsrsbh":"1"})", {Fault::None, taxfake::JsonEnvelope("FAIL", "E01", "纳税人不存在", "r", "")},
         "纳税人不存在", "E01"},
        {"J034", R"({"nsrsbh":"1"})", {Fault::Status500, ""}, "系统异常，请稍后再试！", ""},
        {"J034", R"([1,2])", {}, "JSON请求字符串不合法！", ""},
        {"J099", R"({})", {}, "JSON请求配置地址为空！", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Only a request that is sent needs an answer. The array is refused before sending, and
        // J099 has no address, so an answer queued for them would stay behind and be given to a
        // later request.
        if (c.code == "J034" && c.request[0] == '{') server_->QueueJson("/dkdj/service/J034", c.answer);
        auto info = JsonExchange(Json(), c.code, c.request);
        EXPECT_EQ(Json()->HttpPost(info.get()), -1);
        EXPECT_EQ(ErrorText(Json()), c.text);
        // Only an answer in which the server itself reports a failure fills the code of the
        // record. Local and transport failures leave it empty and speak through the error text.
        EXPECT_EQ(info->GetErrorCode(), c.errorCode);
    }
    // A good answer after the failures.
    server_->QueueJson("/dkdj/service/J034", {Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "",
                                                                                  R"({"qylist":[{"jcxx":{}}]})")});
    // A platform credential in the shared values travels under its own name.
    svcbase::GetServiceFactory()->GetSharedValues()->Remove("sfpz");
    svcbase::GetServiceFactory()->GetSharedValues()->Add("sfpz", "PZ-7");
    auto info = JsonExchange(Json(), "J034", R"({"nsrsbh":"1","djxh":"","hqkzxx":"Y"})");
    EXPECT_EQ(Json()->HttpPost(info.get()), 0) << ErrorText(Json());
    // The shared values are not part of this test's fixture, so the credential is taken out again
    // once it has been sent.
    svcbase::GetServiceFactory()->GetSharedValues()->Remove("sfpz");
    EXPECT_NE(info->GetResponseText().find("qylist"), std::string::npos);
    // The company's values travel beside the body, each once, replaced per post.
    auto sent = server_->JsonRequests("/dkdj/service/J034");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().Header("X-NSRSBH"), "91310000NET0001");
    EXPECT_EQ(sent.back().Header("X-DJXH"), "10013100000000001");
    EXPECT_EQ(sent.back().Header("X-REQSOURCE"), "Quellmark");
    EXPECT_EQ(sent.back().Header("sfpz"), "PZ-7");
    auto values = svcbase::GetServiceFactory()->GetSharedValues();
    int n = 0;
    // Adds one for each entry of that name. After several posts through the same manager there
    // must still be exactly one, so each post replaces the value and does not add another.
    for (int i = 0; i < values->Count(); ++i) n += values->NameAt(i) == "REQSOURCE";
    EXPECT_EQ(n, 1);
}

// The JSON services' answers are bounded like the form answers.
TEST_F(NetManager, AJsonAnswerBeyondTheLimitIsRefused) {
    WriteActionIni(kJsonActions);
    dir.write("DKDJ/SysConfig.ini", "[NetWork]\r\nMaxAnswerMB=1\r\n");
    // Builds a well-formed envelope of a chosen size. The answers on both sides of the limit thus
    // differ only in their padding.
    auto answer = [](size_t padding) {
        return taxfake::JsonAnswer{Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "",
                                                                      R"({"qylist":[],"pad":")" +
                                                                          std::string(padding, 'A') + "\"}")};
    };
    server_->QueueJson("/dkdj/service/J034", answer(2 << 20));
    auto info = JsonExchange(Json(), "J034", R"({"nsrsbh":"1"})");
    EXPECT_EQ(Json()->HttpPost(info.get()), -1);
    EXPECT_EQ(ErrorText(Json()), "系统异常，请稍后再试！");
    // The text for the user is the same as for a server error, so the client's error code is what
    // shows that the size was the reason.
    EXPECT_EQ(GV()->GetHttpClientJson()->GetLastErrorCode(), svc::httperr::kTooLarge);
    EXPECT_TRUE(info->GetResponseText().empty());
    // Within the limit the same answer is taken.
    server_->QueueJson("/dkdj/service/J034", answer(512 << 10));
    info = JsonExchange(Json(), "J034", R"({"nsrsbh":"1"})");
    EXPECT_EQ(Json()->HttpPost(info.get()), 0) << ErrorText(Json());
    EXPECT_NE(info->GetResponseText().find("qylist"), std::string::npos);
}

TEST_F(NetManager, TheJsonPasswordNeverReachesALog) {
    WriteActionIni(kJsonActions);
    gvtest::LogCapture log;
    auto info = JsonExchange(Json(), "J036", R"({"name":"clerk","password":"Sup3rSecretPw","mobile":""})");
    EXPECT_EQ(Json()->HttpPost(info.get()), 0) << ErrorText(Json());
    auto sent = server_->JsonRequests("/dkdj/service/J036");
    ASSERT_EQ(sent.size(), 1u);
    // The server received the password unchanged, so its absence from the logs is not due to its
    // being removed from the request.
    EXPECT_EQ(nlohmann::json::parse(sent[0].body)["password"], "Sup3rSecretPw");
    int logs = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        if (!e.is_regular_file()) continue;
        if (e.path().string().find("NetworkInteraction") != std::string::npos) ++logs;
        EXPECT_EQ(testkit::ScratchDir::read(e.path().string()).find("Sup3rSecretPw"), std::string::npos) << e.path();
    }
    EXPECT_GE(logs, 2);
    EXPECT_EQ(log.Text().find("Sup3rSecretPw"), std::string::npos);
}


// A wait runner as a program with a window runs it: the work on a worker
// thread; the user's cancel comes cancelAfterMs after the start (never when
// negative).
class WindowLikeRunner {
public:
    // The runner is set for the whole program and captures this, so the object must stay in place
    // while transfers run. Its destructor clears the runner, which also means that two of these
    // must not overlap: the end of one would switch off the other.
    explicit WindowLikeRunner(int cancelAfterMs) {
        winsys::SetWaitRunner([this, cancelAfterMs](const std::string& caption, const winsys::WaitingWork& work) {
            captions.push_back(caption);
            // Both flags are shared between the two threads and therefore atomic. The worker may
            // hold references to them because it is joined before this function returns.
            std::atomic<bool> cancel{false}, done{false};
            std::thread worker([&] {
                work(cancel);
                done = true;
            });
            auto start = std::chrono::steady_clock::now();
            // Cancelling is only a request: the loop sets the flag and goes on waiting until the
            // work has ended by itself. Work that ignored the flag would keep the caller here to
            // its natural end.
            while (!done) {
                if (cancelAfterMs >= 0 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(cancelAfterMs))
                    cancel = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            worker.join();
            return cancel.load();
        });
    }
    ~WindowLikeRunner() { winsys::SetWaitRunner({}); }
    std::vector<std::string> captions;
};

// The exchange's record that notes the thread its answer was put in on.
class AnswerThreadNotingInfo final : public globevault::TNetInfo {
public:
    // Notes the calling thread and then stores the text as usual, so the exchange behaves like an
    // ordinary one.
    void SetResponseText(const std::string& v) override {
        setOn = std::this_thread::get_id();
        TNetInfo::SetResponseText(v);
    }
    std::thread::id setOn;
};

// An answer of megabytes (a hundred thousand persons' feedback is fifteen)
// is read and put into the exchange's record beside the window, where the
// program's runner puts waiting work; a small one here, without it.
TEST_F(NetManager, AMegabyteJsonAnswerIsReadAndKeptBesideTheWindow) {
    WriteActionIni(kJsonActions);
    WindowLikeRunner runner(-1);
    // 16 KiB and 3 << 19, which is 1572864 bytes or 1.5 MiB, lie on either side of the 1 MiB the
    // test takes as the border. The small answer must be handled on the calling thread, the large
    // one on the worker.
    for (const size_t padding : {size_t(16) << 10, size_t(3) << 19}) {
        SCOPED_TRACE(padding);
        server_->QueueJson("/dkdj/service/J034",
                           {Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "",
                                                               R"({"qylist":[],"pad":")" + std::string(padding, 'A') +
                                                                   "\"}")});
        // The pointer is kept to read setOn, which the interface does not offer; the Ref below
        // owns the object.
        auto* own = new AnswerThreadNotingInfo();
        svc::Ref<svc::INetInfo> info(static_cast<svc::INetInfo*>(own));
        // This record is made by hand and has no settings of an action. It borrows the head of an
        // exchange made by the manager, which is bound to J034.
        info->SetHead(JsonExchange(Json(), "J034", "{}")->GetHead().get());
        info->SetRequestText(R"({"nsrsbh":"1"})");
        runner.captions.clear();
        ASSERT_EQ(Json()->HttpPost(info.get()), 0) << ErrorText(Json());
        EXPECT_NE(info->GetResponseText().find("qylist"), std::string::npos);
        EXPECT_EQ(info->GetResponseText().size() > padding, true);
        const bool beside = padding >= (size_t(1) << 20);
        EXPECT_EQ(own->setOn != std::this_thread::get_id(), beside);
        // Counts this caption alone, because the transfer itself also runs through the runner and
        // adds its own.
        EXPECT_EQ(std::count(runner.captions.begin(), runner.captions.end(), "正在读取税务局的应答，请稍候……"),
                  beside ? 1 : 0);
    }
}

// Lists files and folders directly in the folder whose names begin with "Response_". With the
// error_code a folder that does not exist gives an empty list and no exception.
std::vector<std::string> ResponseEntries(const std::string& temp) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(winsys::ToNativePath(temp), ec))
        if (e.path().filename().string().rfind("Response_", 0) == 0) found.push_back(e.path().filename().string());
    return found;
}

TEST_F(NetManager, EveryTransferWaitsThroughTheProgramsRunnerAndACancelEndsASlowAnswerAtOnce) {
    WriteActionIni(kPlainActions);
    {
        // The block ends this runner before the next is made; its destructor would otherwise clear
        // the later one.
        WindowLikeRunner runner(-1);
        auto info = Exchange("6021");
        EXPECT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
        // The connection test and the post.
        EXPECT_EQ(runner.captions.size(), 2u);
    }
    // The answer would take 20 seconds and the client's own limit is 5, while the cancel comes 300
    // ms into a wait. Ending in under 5 seconds therefore shows that the cancel stopped the
    // transfer, not the answer or the timeout.
    server_->SetAnswerDelayMs(20000);
    WindowLikeRunner runner(300);
    auto info = Exchange("6021");
    auto start = std::chrono::steady_clock::now();
    EXPECT_NE(Manager()->HttpPost(info.get()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(ErrorText(Manager()), "已取消与税务局受理服务器的通信。");
    EXPECT_EQ(GV()->GetHttpClient()->GetLastErrorCode(), svc::httperr::kCancelled);
    EXPECT_EQ(info->GetResponseFiles()->GetCount(), 0);
    // The JSON client's transfers wait the same way.
    server_->SetAnswerDelayMs(0);
    WriteActionIni(kJsonActions);
    // Only the captions of the JSON post are counted from here. It makes one wait where the form
    // post makes two.
    runner.captions.clear();
    auto json = JsonExchange(Json(), "J034", R"({"nsrsbh":"1"})");
    EXPECT_EQ(Json()->HttpPost(json.get()), 0) << ErrorText(Json());
    EXPECT_EQ(runner.captions.size(), 1u);
}

TEST_F(NetManager, ACancelledWaitBetweenSubmissionAndPollEndsWithoutPolling) {
    // The 20-second interval leaves the cancel plenty of room: it comes 200 ms into the wait, and
    // the test allows 10 seconds in all. The post must return well before the interval is over.
    WriteActionIni("[6021]\nIsCrypt=0\nYBFK=1\nYBFKSJ=20\nYBQQCS=3\n");
    FormAnswer processing;
    processing.ggcwdm = "7001";
    server_->QueueAnswer("6021", processing);
    // Uses the clock waiter, since the fixture's manager would only note the 20 seconds and go on
    // to poll with nothing to cancel.
    auto m = svc::Ref<svc::INetManager>(static_cast<svc::INetManager*>(new globevault::TNetManager()));
    ASSERT_EQ(m->Init(""), 0);
    WindowLikeRunner runner(200);
    auto info = Exchange("6021");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m->HttpPost(info.get()), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "已取消等待税务局受理服务器的处理结果。");
    // Just the submission: the cancelled wait is not followed by a poll.
    EXPECT_EQ(server_->FormRequests().size(), 1u);
}

TEST_F(NetManager, TheSavedAnswerGoesOnceReadAndItsUnpackedFilesGoWithTheAnswer) {
    WriteActionIni("[6021]\nIsCrypt=0\n[6032]\nIsCrypt=0\n");
    const std::string temp = GV()->GetSubAppInfo()->GetTempPath();
    FormAnswer a;
    a.files = {{"PZ.xml", "<a/>"}};
    server_->SetAnswer("6021", a);
    auto info = Exchange("6021");
    ASSERT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
    // While the answer is held its files are there; the saved package is not.
    const std::string file = info->GetResponseFiles()->GetItem(0)->GetFilePath();
    EXPECT_EQ(testkit::ScratchDir::read(file), "<a/>");
    auto held = ResponseEntries(temp);
    // The one entry is the folder of unpacked files. The saved package, which has ".dat" in its
    // name, is already gone at this point.
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].find(".dat"), std::string::npos) << held[0];
    // Lets go of the last reference to the exchange, and the unpacked files are deleted with it.
    // Whoever needs a file longer has to keep the exchange or copy the file.
    info = {};
    EXPECT_TRUE(ResponseEntries(temp).empty());
    EXPECT_FALSE(fs::exists(winsys::ToNativePath(file)));
    // An enciphered answer leaves neither copy; a failed one nothing at all.
    std::string zip = taxfake::MakeZip(
        {{"FK.xml", "<fk/>"}, {"SB_HEAD.xml", "<H><GGCW><GGCWDM>0</GGCWDM><GGCWXX>ok</GGCWXX></GGCW></H>"}});
    FormAnswer sealed;
    sealed.rawPackage = "FAKECIPHER:" + std::string(globevault::kDefaultDataFileKey) + "\n" + zip;
    sealed.head = {{"IS_CRYPT", "1"}, {"SJJMFS", "0004"}};
    server_->SetAnswer("6032", sealed);
    info = Exchange("6032");
    ASSERT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
    // An enciphered answer needs a second, deciphered copy on disk. One entry left means that
    // neither the received package nor that copy remains beside the unpacked folder.
    EXPECT_EQ(ResponseEntries(temp).size(), 1u);
    info = {};
    for (Fault f : {Fault::GarbledZip, Fault::TruncatedZip}) {
        FormAnswer bad;
        bad.fault = f;
        bad.files = {{"PZ.xml", std::string(4096, 'p')}};
        server_->QueueAnswer("6021", bad);
        info = Exchange("6021");
        EXPECT_NE(Manager()->HttpPost(info.get()), 0);
        // Checked while the exchange is still held, so the clean-up after a failure must happen in
        // the post itself and not when the exchange is released.
        EXPECT_TRUE(ResponseEntries(temp).empty()) << static_cast<int>(f);
    }
}

TEST_F(NetManager, WithDeleteNetFileFalseTheAnswerStaysForInspection) {
    WriteActionIni(kPlainActions);
    auto values = svcbase::GetServiceFactory()->GetSharedValues();
    values->Remove("DeleteNetFile");
    // The switch is a shared value in text form, not a setting of the exchange. The old entry is
    // removed first so that only one of that name exists.
    values->Add("DeleteNetFile", "FALSE");
    const std::string temp = GV()->GetSubAppInfo()->GetTempPath();
    auto info = Exchange("6021");
    ASSERT_EQ(Manager()->HttpPost(info.get()), 0) << ErrorText(Manager());
    info = {};
    // Two entries outlive the released exchange: the saved package and the folder with its
    // unpacked files.
    EXPECT_EQ(ResponseEntries(temp).size(), 2u);
    // Takes the switch out again, so that later exchanges clean up after themselves as usual.
    values->Remove("DeleteNetFile");
}

}  // namespace
