// The withholding-system manager's exchanges with the acceptance server,
// reached by GUID and run against the fake server: the rule-file update
// list 6021 and its storage in PZB, the agent-information download 6002,
// identity verification 6046, and the server's faults.
#include <filesystem>
#include <fstream>

#include <pugixml.hpp>

#include "contracts/services/tax_service.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"
#include "subapp/services/helmforge/dkdj_request_xml.h"
#include "subapp/services/helmforge/tests/dkdj_fixture.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace {

namespace fs = std::filesystem;
using taxfake::FakeTaxServer;
using taxfake::Fault;
using taxfake::FormAnswer;
using taxfake::ZipEntry;

// The current company's code. It also fills several code attributes of the served records, so a
// record built with it is taken as the company's own.
constexpr const char* kCode = "91310000TEST00007X";

std::string Gbk(const std::string& utf8) { return winsys::Utf8ToGbk(utf8); }

// A rule file of one type, as the server sends it (GBK).
ZipEntry RuleFile(const std::string& id, const std::string& name) {
    // Id and name go into the head, from which they reach LXID and LXSM in PZB. RuleFile("1002",
    // "税率表") becomes the entry r1002.xml.
    return {"r" + id + ".xml", Gbk("<?xml version=\"1.0\" encoding=\"GBK\"?><GZWJ><HEAD><LxID>" + id +
                                   "</LxID><Wjsm>" + name + "</Wjsm></HEAD><BODY>规则" + id + "</BODY></GZWJ>")};
}

// Date and digest mark are derived from the id: "1002" gives the day 02, so GXSJ is 2024-03-02
// 10:00:00 and MD5BM is m1002. Ids need four characters and a last digit from 1 to 9 to give a
// valid date.
ZipEntry UpdateList(const std::vector<std::string>& ids) {
    std::string rows;
    for (auto& id : ids) rows += "<ROWS LXID=\"" + id + "\" GXSJ=\"2024-03-0" + id.substr(3) + " 10:00:00\" MD5BM=\"m" + id + "\" />";
    return {"gxlb.xml", Gbk("<?xml version=\"1.0\" encoding=\"GBK\"?><DZSBB><QQGXLBXX><RECORD>" + rows +
                            "</RECORD></QQGXLBXX></DZSBB>")};
}

// The basic data of one registration, as the server sends it (GBK).
std::string BasicData(const std::string& name = "上海测试有限公司") {
    // The ROW stands inside JCXX here, while ServeAgentRecord puts it straight under SB_KJYWRJBXX.
    // The tests have both shapes read.
    return Gbk("<?xml version=\"1.0\" encoding=\"GBK\"?><DATA><SB_KJYWRJBXX><BTXX/><JCXX><ROW KJYWRBM=\"" +
               std::string(kCode) + "\" NSRBM_NEW=\"" + kCode + "\" SWDJZH=\"" + kCode + "\" KJYWRMC=\"" + name +
               "\" DJXH=\"10013100000000777\" SB_KJYWRJBXX_SWJGBM=\"13101000000\" SFSS=\"0\" /></JCXX>"
               "</SB_KJYWRJBXX></DATA>");
}

class DkdjNet : public dkdjtest::DKDJInstallation {
protected:
    void SetUp() override {
        DKDJInstallation::SetUp();
        server = std::make_unique<FakeTaxServer>();
        ASSERT_TRUE(platform);
        // The address is given as host, path, port and time limit, parted by bars. The limit is 5
        // here; the timeout test sets it to 1.
        platform->SetAnswer("GetAcceptServerAddress:57",
                            server->Host() + "|" + server->Path() + "|" + std::to_string(server->Port()) + "|5");
        // The portal's name 测试 differs on purpose from the agent's 上海测试有限公司, so a request shows
        // which of the two it took.
        platform->SetPortalCompanies({"QYID=1001;QYSBH=" + std::string(kCode) + ";QYMC=测试"});
        platform->SetCurrentCompanyId("1001");
        auto agent = globalvars::GetKjywrInfo();
        agent->SetKJYWRMC("上海测试有限公司");
        agent->SetSWDJZH(kCode);
        // Mode 1 marks an agent registered through the server. With 0, registered from a file, the
        // identity check sends no request.
        agent->SetSBMS(1);
    }
    void TearDown() override {
        server.reset();
        DKDJInstallation::TearDown();
    }

    // A registration through the tax server of the current company.
    int Download() {
        // Returns the manager's result and keeps its message in lastError, so a failed assertion
        // can print the reason. One call sends both the agent query 6002 and the rule query 6021.
        auto m = Manager();
        auto infos = m->NewRevenueInfos();
        infos->SetRegMode(0);
        int r = m->GetRevenueInfos(infos.get(), nullptr, "", nullptr);
        lastError = m->GetLastError()->GetErrorMsg();
        return r;
    }
    // The requests are copied out, so the result stays usable after the server's list is cleared
    // or grows.
    std::vector<taxfake::Request> Requests(const std::string& code) {
        std::vector<taxfake::Request> out;
        for (auto& r : server->FormRequests())
            if (r.Field("ACTION_CODE") == code) out.push_back(r);
        return out;
    }
    // Files of that name left in the sub-application's temporary folder.
    static size_t TempFilesNamed(const std::string& name) {
        // A folder that is unset or doesn't exist counts as holding none; the recursive iterator
        // would throw on it.
        std::string t = globalvars::GetSubAppInfo()->GetTempPath();
        if (t.empty() || !fs::exists(t)) return 0;
        size_t n = 0;
        for (auto& e : fs::recursive_directory_iterator(t))
            if (e.path().filename() == name) ++n;
        return n;
    }
    // qyjbxx.zip as the server sends it: the entries zipped and enciphered
    // with the installation's data-file key.
    // The server's answer of the agent's record (6002: former code, new code, registration and its
    // replacement mark) and of one rule file (6021).
    void ServeAgentRecord(const std::string& oldCode, const std::string& newCode, const std::string& djxh, int ghbz) {
        std::string data = Gbk("<?xml version=\"1.0\" encoding=\"GBK\"?><DATA><SB_KJYWRJBXX><BTXX/><ROW KJYWRBM=\"" +
                               oldCode + "\" NSRBM_NEW=\"" + newCode + "\" SWDJZH=\"" + newCode +
                               "\" KJYWRMC=\"新名称\" DJXH=\"" + djxh + "\" DJXHHZBZ=\"" + std::to_string(ghbz) +
                               "\" /></SB_KJYWRJBXX></DATA>");
        FormAnswer info;
        info.files = {EncipheredBasicData({{"jbxx.xml", data}})};
        // SetAnswer keeps serving the same answer for its code until it is replaced. QueueAnswer,
        // used for the faults, covers one request and then gives way to it.
        server->SetAnswer("6002", info);
        FormAnswer rules;
        rules.files = {UpdateList({"1001"}), RuleFile("1001", "所得项目")};
        server->SetAnswer("6021", rules);
    }
    ZipEntry EncipheredBasicData(const std::vector<ZipEntry>& entries) {
        std::string plain = dir.file("plain.zip"), sealed = dir.file("sealed.dat");
        // The stream is a temporary and is closed at the end of this statement, so the zip is
        // complete on disk before EncryptDataFile reads it.
        std::ofstream(plain, std::ios::binary) << taxfake::MakeZip(entries);
        auto gv = globalvars::GetGlobalVars();
        // The same key source is used here as by the installation under test. With another key the
        // manager could not decipher the archive, and the tests would fail for the wrong reason.
        EXPECT_TRUE(gv->GetBaseFuncs()->EncryptDataFile(plain, sealed, 0, gv->GetDataFileKey()));
        std::ifstream in(sealed, std::ios::binary);
        // The entry name is fixed, because the download looks for the basic data under qyjbxx.zip
        // whatever the archive holds.
        return {"qyjbxx.zip", std::string(std::istreambuf_iterator<char>(in), {})};
    }

    svctest::PlatformScript platform;
    svctest::UIScript ui;
    std::unique_ptr<FakeTaxServer> server;
    std::string lastError;
    testkit::ScratchDir dir;
};

// Checks the form itself: names and order of the fields, the place of the file part, and the XML
// inside the package. The vectors are compared in order, so moving a field fails the test as much
// as dropping one.
TEST_F(DkdjNet, RuleUpdateListGoesOutInThePeersFormat) {
    FormAnswer rules;
    rules.files = {UpdateList({"1001"}), RuleFile("1001", "所得项目")};
    server->SetAnswer("6021", rules);
    ASSERT_EQ(Download(), 0) << lastError;
    auto sent = Requests("6021");
    ASSERT_EQ(sent.size(), 1u);
    const auto& req = sent.front();
    EXPECT_EQ(req.FieldNames(),
              (std::vector<std::string>{"HAS_BODY", "IS_CRYPT", "SJJMFS", "IS_COMPRESS", "ACTION_CODE", "SENDER",
                                        "XJHZBZ", "ZZDJXH", "CREATE_DATE", "CPBM", "RESERVE", "SBMM", "NEWSBMM",
                                        "WYSBH", "ZYXX", "RESUME", "RESUME_BEGIN", "TAG", "DJXHHZBZ", "YBFK",
                                        "VERSION", "ZIPFILENAME"}));
    // The size is asserted first, because the next line indexes from the end and would run out of
    // range with fewer than two parts.
    ASSERT_GE(req.partNames.size(), 2u);
    EXPECT_EQ(req.partNames[req.partNames.size() - 2], "DATA");
    EXPECT_EQ(req.partNames.back(), "ZIPFILENAME");
    EXPECT_EQ(req.Field("IS_CRYPT"), "0");
    EXPECT_EQ(req.Field("SENDER"), kCode);
    // The package lists one GBK XML file with the update list of the
    // twenty-one types.
    ASSERT_EQ(req.entries.size(), 1u) << taxfake::ListZip(req.entries);
    EXPECT_EQ(fs::path(req.entries[0].name).extension(), ".xml");
    const std::string& bytes = req.entries[0].data;
    // A find at position 0 means "starts with". The declaration has a blank before its closing
    // mark, unlike the declarations the server's own files carry here.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GBK\" ?>", 0), 0u);
    // The portal's current company name, in GBK.
    EXPECT_NE(bytes.find(Gbk("BTXX KJYWRBM=\"" + std::string(kCode) + "\" KJYWRMC=\"测试\"")), std::string::npos);
    EXPECT_EQ(fs::path(req.Field("ZIPFILENAME")).extension(), ".zip");
    pugi::xml_document doc;
    // The text is turned into UTF-8 first and the parser is told so, because pugixml has no GBK
    // decoding of its own.
    std::string utf8 = winsys::GbkToUtf8(bytes);
    ASSERT_TRUE(doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8));
    auto list = doc.child("DZSBB").child("QQGXLBXX");
    EXPECT_STREQ(list.child("BTXX").attribute("WJLX").value(), "29");
    std::vector<std::string> ids;
    for (auto r : list.child("RECORD").children("ROWS")) ids.push_back(r.attribute("LXID").value());
    // The order counts and is not numeric: 1012 comes after 1014, and 1017 after 1025. Sorting the
    // list would fail this comparison.
    EXPECT_EQ(ids, (std::vector<std::string>{"1001", "1002", "1005", "1007", "1011", "1013", "1014", "1012", "1015",
                                             "1016", "1023", "1024", "1025", "1017", "1026", "1027", "1028", "1029",
                                             "1030", "1031", "1032"}));
}

// One rule type is put together from two entries: the name and the XML come from the rule file,
// the digest mark and the time from its row in the update list. The second download then has to
// send those stored values back.
TEST_F(DkdjNet, AnswersRuleFilesLandInPZBAndTheHeldVersionsGoOutNextTime) {
    FormAnswer rules;
    rules.files = {UpdateList({"1001", "1002"}), RuleFile("1001", "所得项目"), RuleFile("1002", "税率表")};
    server->SetAnswer("6021", rules);
    ASSERT_EQ(Download(), 0) << lastError;
    EXPECT_EQ(lastError, "信息获取成功。");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB WHERE KJYWRID = 7"), "2");
    EXPECT_EQ(Scalar("SELECT LXSM FROM PZB WHERE KJYWRID = 7 AND LXID = '1002'"), "税率表");
    EXPECT_EQ(Scalar("SELECT MD5BM FROM PZB WHERE KJYWRID = 7 AND LXID = '1001'"), "m1001");
    EXPECT_NE(Scalar("SELECT XMLWJ FROM PZB WHERE KJYWRID = 7 AND LXID = '1001'").find("<LxID>1001</LxID>"),
              std::string::npos);
    // The second query states the versions now held.
    server->ClearRequests();
    ASSERT_EQ(Download(), 0) << lastError;
    auto sent = Requests("6021");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].entries.size(), 1u);
    EXPECT_NE(sent[0].entries[0].data.find("LXID=\"1002\" GXSJ=\"2024-03-02 10:00:00\" MD5BM=\"m1002\""),
              std::string::npos);
}

// The old row for 1001 is there to be replaced. The trigger refuses 1002 alone, so finding 'old'
// again shows that work already done on the other type was undone too.
TEST_F(DkdjNet, ARuleFileThatFailsToStoreTakesTheWholeSetBack) {
    Exec("INSERT INTO PZB(KJYWRID, LXID, LXSM, XMLWJ, MD5BM, SYLX, GXSJ) VALUES(7, '1001', '旧', 'old', 'old', 1, "
         "'2020-01-01 00:00:00')");
    Exec("CREATE TRIGGER T_FAIL_1002 BEFORE INSERT ON PZB WHEN NEW.LXID = '1002' BEGIN SELECT RAISE(ABORT, 'no'); END");
    FormAnswer rules;
    rules.files = {UpdateList({"1001", "1002"}), RuleFile("1001", "所得项目"), RuleFile("1002", "税率表")};
    server->SetAnswer("6021", rules);
    EXPECT_NE(Download(), 0);
    EXPECT_NE(lastError, "信息获取成功。");
    // The server's answer stays the same, so with the trigger gone the next download must succeed
    // without any repair in between.
    Exec("DROP TRIGGER T_FAIL_1002");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB WHERE KJYWRID = 7"), "1");
    EXPECT_EQ(Scalar("SELECT MD5BM FROM PZB WHERE KJYWRID = 7 AND LXID = '1001'"), "old");
    // The next attempt stores the set.
    ASSERT_EQ(Download(), 0) << lastError;
    // The times are compared as text. '2020-01-01 00:00:00' sorts before '2021' and the new 2024
    // times after it, so a count of 2 also proves that the old 1001 row was replaced.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB WHERE KJYWRID = 7 AND GXSJ > '2021'"), "2");
}

// The faulty answers carry good files, so each failure comes from the transport fault and not from
// the content.
TEST_F(DkdjNet, ServerFaultsLeaveNothingHalfSavedAndTheNextAttemptWorks) {
    for (Fault fault : {Fault::Status500, Fault::GarbledZip, Fault::TruncatedZip, Fault::DropConnection}) {
        // Emptied in each round, so that the count of 0 speaks for the fault just served.
        Exec("DELETE FROM PZB");
        FormAnswer bad;
        bad.fault = fault;
        bad.files = {UpdateList({"1001"}), RuleFile("1001", "所得项目")};
        // The fault is used up by one request, so it doesn't reach the good download after the
        // loop.
        server->QueueAnswer("6021", bad);
        EXPECT_NE(Download(), 0) << static_cast<int>(fault);
        EXPECT_FALSE(lastError.empty()) << static_cast<int>(fault);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB"), "0") << static_cast<int>(fault);
    }
    FormAnswer good;
    good.files = {UpdateList({"1001"}), RuleFile("1001", "所得项目")};
    server->SetAnswer("6021", good);
    ASSERT_EQ(Download(), 0) << lastError;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB"), "1");
}

// With no answer set for 6002, the fake server's own default is used. The stored name changes to
// the one the current agent holds from SetUp, while DJXH stays empty because no basic data
// arrived.
TEST_F(DkdjNet, AgentInformationThatIsCurrentSavesNothing) {
    // The 6002 answer carries the head file alone: the agent is current.
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC) VALUES(7, ?, '旧名称')", {std::string(kCode)});
    FormAnswer rules;
    rules.files = {UpdateList({"1001"}), RuleFile("1001", "所得项目")};
    server->SetAnswer("6021", rules);
    ASSERT_EQ(Download(), 0) << lastError;
    ASSERT_EQ(Requests("6002").size(), 1u);
    EXPECT_NE(Requests("6002")[0].Field("TAG").find("QYXGXX=Y"), std::string::npos);
    EXPECT_EQ(Scalar("SELECT KJYWRMC FROM KJYWRXXB WHERE KJYWRID = 7"), "上海测试有限公司");
    EXPECT_EQ(Scalar("SELECT DJXH FROM KJYWRXXB WHERE KJYWRID = 7"), "");
}

// Covers the way there and back: the agent's name goes out inside XML, the enciphered archive
// comes in, and its ROW overwrites the agent that was handed in.
TEST_F(DkdjNet, DownloadDeciphersTheBasicDataWithTheDataFileKey) {
    FormAnswer answer;
    // A head file stands before jbxx.xml in the archive, so the basic data has to be found by more
    // than its position.
    answer.files = {EncipheredBasicData({{"SB_HEAD.xml", "<x/>"}, {"jbxx.xml", BasicData()}})};
    server->SetAnswer("6002", answer);
    auto agent = globalvars::GetGlobalVars()->NewKjywrInfo();
    agent->SetKJYWRBM(kCode);
    // Ampersand, angle brackets and quotes each break an attribute value unless they are escaped.
    agent->SetKJYWRMC("A&B<\"公司\">");
    auto m = Manager();
    ASSERT_EQ(m->DownLoadKjywrInfo(agent.get(), 0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(agent->GetDJXH(), "10013100000000777");
    EXPECT_EQ(agent->GetKJYWRMC(), "上海测试有限公司");
    // ZGSWJG is filled from the attribute SB_KJYWRJBXX_SWJGBM, so the two names do not match.
    EXPECT_EQ(agent->GetZGSWJG(), "13101000000");
    // The served attribute is SFSS="0" and the agent then answers true, so "0" means yes in this
    // field.
    EXPECT_TRUE(agent->GetSFSS());
    // The served ROW has no XJHZBZ attribute. The agent in the identity test, which has not been
    // through a download, sends "N" for it.
    EXPECT_EQ(agent->GetXJHZBZ(), "Y");
    // The request carried the name escaped; the peer reads it back intact.
    auto sent = Requests("6002");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].entries.size(), 1u);
    std::string utf8 = winsys::GbkToUtf8(sent[0].entries[0].data);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8)) << utf8;
    auto btxx = doc.child("DZSBB").child("QQKJYWRXX").child("BTXX");
    EXPECT_STREQ(btxx.attribute("KJYWRMC").value(), "A&B<\"公司\">");
    EXPECT_STREQ(btxx.attribute("WJLX").value(), "25");
    EXPECT_EQ(sent[0].Field("TAG").rfind("QYXGXX=Y;", 0), 0u);
    // The deciphered archive and its unpacked files are gone again.
    EXPECT_EQ(TempFilesNamed("jbxx.xml"), 0u);
}

// The cases stop at different steps: no archive, one that doesn't unpack, one that can't be
// deciphered, and one whose companion file is no XML. The agent must come out of each with the
// values it went in with.
TEST_F(DkdjNet, FailedDownloadsLeaveTheRecordHandedInWhole) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> files;
        const char* error;
    };
    // In the second case jbxx.xml itself is valid, yet the entry named ../x makes the whole
    // archive fail. In the last one the basic data is fine, so the agent may not be filled until
    // the related information has been read too.
    std::vector<Case> cases = {
        {"header alone", {}, "获取企业信息失败。"},
        {"zip entry leaving its folder",
         {EncipheredBasicData({{"../x", "owned"}, {"jbxx.xml", BasicData()}})},
         "解压缩企业信息文件失败。"},
        {"not enciphered", {{"qyjbxx.zip", "plain bytes"}}, "解析企业信息文件失败。"},
        {"related information no XML",
         {EncipheredBasicData({{"jbxx.xml", BasicData()}}), {"qyxgxx.xml", "not <xml"}},
         "当前获取的企业信息异常"},
    };
    for (auto& c : cases) {
        FormAnswer answer;
        answer.files = c.files;
        server->SetAnswer("6002", answer);
        auto agent = globalvars::GetGlobalVars()->NewKjywrInfo();
        agent->SetKJYWRBM(kCode);
        agent->SetKJYWRMC("原名称");
        agent->SetDJXH("");
        auto m = Manager();
        EXPECT_EQ(m->DownLoadKjywrInfo(agent.get(), 0, nullptr), -1) << c.what;
        // The text is searched and not compared whole, so a message may say more around it. It
        // ties the failure to the expected step.
        EXPECT_NE(m->GetLastError()->GetErrorMsg().find(c.error), std::string::npos)
            << c.what << ": " << m->GetLastError()->GetErrorMsg();
        EXPECT_EQ(agent->GetKJYWRMC(), "原名称") << c.what;
        EXPECT_EQ(agent->GetDJXH(), "") << c.what;
    }
    // Unpacking ../x into the temporary folder would have put a file of that name in its parent,
    // which is the place looked at here.
    EXPECT_FALSE(fs::exists(fs::path(globalvars::GetSubAppInfo()->GetTempPath()).parent_path() / "x"));
}

// The current agent and the one handed in differ in mode and code, so each field below shows which
// of them the request was built from.
TEST_F(DkdjNet, IdentityVerificationAsksAboutTheAgentGiven) {
    // The current agent was registered from a file; the one verified through
    // the server.
    globalvars::GetKjywrInfo()->SetSBMS(0);
    auto agent = globalvars::GetGlobalVars()->NewKjywrInfo();
    agent->SetKJYWRBM("91440000OTHER0001");
    agent->SetDJXH("10014400000000001");
    agent->SetZGSWJG("14401000000");
    agent->SetDJXHGHBZ(2);
    agent->SetSBMS(1);
    auto m = Manager();
    ASSERT_EQ(m->IdentityVerify(agent.get(), 0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    auto sent = Requests("6046");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("SENDER"), "91440000OTHER0001");
    EXPECT_EQ(sent[0].Field("ZZDJXH"), "10014400000000001");
    // The request renames two values: ZGSWJG goes out as SWJGDM, and DJXHGHBZ, 2 here, as
    // DJXHHZBZ.
    EXPECT_EQ(sent[0].Field("SWJGDM"), "14401000000");
    EXPECT_EQ(sent[0].Field("DJXHHZBZ"), "2");
    EXPECT_EQ(sent[0].Field("XJHZBZ"), "N");
    // The query is made of form fields alone and carries no package.
    EXPECT_FALSE(sent[0].hasData);
    // An agent registered from a file is not asked about.
    agent->SetSBMS(0);
    EXPECT_EQ(m->IdentityVerify(agent.get(), 0, nullptr), 0);
    // The count is still the one from before, so the 0 returned for mode 0 came without asking the
    // server.
    EXPECT_EQ(Requests("6046").size(), 1u);
}

// The answer's code decides and not its text: all four cases send the same message, and 9001 and
// 8001 fail while 2 and 0 pass. The password check 6028 treats 2 as a refusal, so the two cannot
// share one rule.
TEST_F(DkdjNet, IdentityVerificationFailsOnTheServersRefusal) {
    struct Case {
        const char* code;
        int result;
    } cases[] = {{"9001", -1}, {"8001", -1}, {"2", 0}, {"0", 0}};
    auto agent = globalvars::GetGlobalVars()->NewKjywrInfo();
    agent->SetKJYWRBM(kCode);
    agent->SetSBMS(1);
    for (auto& c : cases) {
        FormAnswer answer;
        answer.ggcwdm = c.code;
        answer.ggcwxx = "身份验证未通过";
        server->SetAnswer("6046", answer);
        auto m = Manager();
        // Clears what the case before left, so the message found below must have been set by this
        // one.
        m->GetLastError()->Clear();
        EXPECT_EQ(m->IdentityVerify(agent.get(), 0, nullptr), c.result) << c.code;
        if (c.result != 0)
            EXPECT_NE(m->GetLastError()->GetErrorMsg().find("身份验证未通过"), std::string::npos) << c.code;
    }
}

}  // namespace

namespace {

// The company to be registered, distinct from kCode, so a mix-up with the current company shows in
// the senders and in the tables.
constexpr const char* kOther = "91320000REG000002";

// The basic data of another company (GBK).
std::string OtherBasicData() {
    // The first piece is made a std::string because a literal and the pointer kOther can't be
    // joined with a plus sign.
    return Gbk(std::string("<?xml version=\"1.0\" encoding=\"GBK\"?><DATA><SB_KJYWRJBXX><BTXX/><ROW KJYWRBM=\"") +
               kOther + "\" NSRBM_NEW=\"" + kOther + "\" SWDJZH=\"" + kOther +
               "\" KJYWRMC=\"江苏注册有限公司\" DJXH=\"10013200000000002\" /></SB_KJYWRJBXX></DATA>");
}

// Registers a second company while company 7 is current. Both queries get good answers in SetUp,
// and a test that wants a failure replaces the answer of one code and leaves the other as it is.
class DkdjRegister : public DkdjNet {
protected:
    void SetUp() override {
        DkdjNet::SetUp();
        FormAnswer info;
        info.files = {EncipheredBasicData({{"jbxx.xml", OtherBasicData()}})};
        server->SetAnswer("6002", info);
        FormAnswer rules;
        rules.files = {UpdateList({"1001"}), RuleFile("1001", "所得项目")};
        server->SetAnswer("6021", rules);
    }
    // Describes a registration through the tax server, with mode 0. The password is empty unless
    // given, as it matters just for the tests that switch its check on.
    svc::Ref<svc::IDKDJRegInfo> Source(const std::string& password = "") {
        auto source = Manager()->NewDKDJRegInfo();
        source->SetRegMode(0);
        source->SetAgentCode(kOther);
        source->SetAgentName("江苏注册有限公司");
        source->SetSBMM(password);
        return source;
    }
    // Switches the password check of registrations on or off.
    static void SetRegCheckSBMM(bool on) {
        auto info = globalvars::GetSubAppInfo();
        info->ReadSysConfig("SysConfig", "IsRegCheckSBMM", "0");   // makes the store on first use
        info->WriteSysConfig("SysConfig", "IsRegCheckSBMM", on ? "1" : "0");
        // Reads the setting back through the configuration object. A failing ASSERT leaves this
        // helper alone, and the calling test goes on.
        ASSERT_EQ(globalvars::GetSysConfig()->GetisRegCheckSBMM(), on);
    }
    // Every file under the installation copy whose bytes hold the text.
    std::vector<std::string> FilesHolding(const std::string& text) {
        // Compares raw bytes, so a text stored in another encoding isn't found; the password test
        // searches for both forms. Shared libraries are skipped.
        std::vector<std::string> found;
        for (auto& e : fs::recursive_directory_iterator(root_)) {
            if (!e.is_regular_file() || e.path().extension() == ".so") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            if (bytes.find(text) != std::string::npos) found.push_back(e.path().string());
        }
        return found;
    }
};

TEST_F(DkdjRegister, ANewCompanyGetsTheNextIdAndTheCurrentCompanyStays) {
    // The next id is taken from this table: its highest is 4, so the new company gets 5, although
    // the current company already has the id 7 in memory.
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(4, 'X4', 1)");
    auto m = Manager();
    ASSERT_TRUE(m->RegisteCompany(Source().get(), nullptr, svc::TRunType::rtRun)) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT KJYWRID FROM KJYWRXXBMFB WHERE KJYWRBM = ?", {std::string(kOther)}), "5");
    EXPECT_EQ(Scalar("SELECT DJXH FROM KJYWRXXB WHERE KJYWRBM = ?", {std::string(kOther)}), "10013200000000002");
    // The rule files are stored under the new company's id, not under that of the company which is
    // current again afterwards.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB WHERE KJYWRID = 5"), "1");
    // Registered while running: the company current before is current again.
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRID(), 7);
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), kCode);
}

// The agent query still gets a good answer and the rule query is refused. Neither company table
// may keep a row, and company 7 must be current again.
TEST_F(DkdjRegister, AFailedRegistrationLeavesNoCompanyBehind) {
    FormAnswer refused;
    refused.ggcwdm = "9001";
    refused.ggcwxx = "服务暂停";
    server->SetAnswer("6021", refused);
    auto m = Manager();
    EXPECT_FALSE(m->RegisteCompany(Source().get(), nullptr, svc::TRunType::rtRun));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJYWRXXBMFB WHERE KJYWRBM = ?", {std::string(kOther)}), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJYWRXXB WHERE KJYWRBM = ?", {std::string(kOther)}), "0");
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRID(), 7);
}

TEST_F(DkdjRegister, ARegisteredCodeIsRefused) {
    // YXBZ 1 marks a company in use, which blocks its code. The same rows with YXBZ 0 stand for a
    // removed company and can be registered again, as the password tests do.
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(3, ?, 1)", {std::string(kOther)});
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, YXBZ) VALUES(3, ?, '已注册', 1)", {std::string(kOther)});
    auto m = Manager();
    EXPECT_FALSE(m->RegisteCompany(Source().get(), nullptr, svc::TRunType::rtRun));
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "纳税人识别号【" + std::string(kOther) + "】已在本机注册过，不允许重复注册。");
    // No agent query went out, so the local check comes before any talk with the server.
    EXPECT_TRUE(Requests("6002").empty());
}

TEST_F(DkdjRegister, PasswordGoesOutAsABareDigestAndIsNeverLogged) {
    SetRegCheckSBMM(true);
    // A company removed earlier is registered again: its record comes back.
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(3, ?, 0)", {std::string(kOther)});
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, YXBZ) VALUES(3, ?, '旧名', 0)", {std::string(kOther)});
    // The Chinese characters have different bytes in UTF-8 and GBK. The digest therefore depends
    // on the encoding, and the files have to be searched for both.
    const std::string password = "申报Pw#7731";
    auto m = Manager();
    bool ok = m->RegisteCompany(Source(password).get(), nullptr, svc::TRunType::rtRun);
    // The result is kept and the check switched off before the first ASSERT, which would otherwise
    // leave the setting on when it fails.
    SetRegCheckSBMM(false);
    ASSERT_TRUE(ok) << m->GetLastError()->GetErrorMsg();
    auto sent = Requests("6028");
    ASSERT_FALSE(sent.empty());
    std::string digest = sent[0].Field("SBMM");
    // The MD5 digest of the password's GBK bytes, 32 lower-case hexadecimal
    // digits, and the request spoke for the company being registered.
    EXPECT_EQ(digest, helmforge::SBMMDigest(password));
    EXPECT_EQ(sent[0].Field("SENDER"), kOther);
    // The row with id 3 goes from YXBZ 0 back to 1, so the company returns under its old id and
    // gets no new one.
    EXPECT_EQ(Scalar("SELECT YXBZ FROM KJYWRXXBMFB WHERE KJYWRID = 3"), "1");
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), kCode);
    // The clear text in both encodings and the digest as well must be absent from the
    // installation's files, logs and database included where they lie under that folder.
    EXPECT_TRUE(FilesHolding(password).empty());
    EXPECT_TRUE(FilesHolding(winsys::Utf8ToGbk(password)).empty());
    EXPECT_TRUE(FilesHolding(digest).empty());
}

// The agent and rule answers are good, so the refusal of 6028 is the one cause. The removed
// company keeps YXBZ 0 and the current one stays.
TEST_F(DkdjRegister, ARefusedPasswordStopsTheRegistration) {
    SetRegCheckSBMM(true);
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(3, ?, 0)", {std::string(kOther)});
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, YXBZ) VALUES(3, ?, '旧名', 0)", {std::string(kOther)});
    FormAnswer refused;
    refused.ggcwdm = "2";
    refused.ggcwxx = "申报密码错误";
    server->SetAnswer("6028", refused);
    auto m = Manager();
    bool ok = m->RegisteCompany(Source("wrong").get(), nullptr, svc::TRunType::rtRun);
    SetRegCheckSBMM(false);
    EXPECT_FALSE(ok);
    EXPECT_NE(m->GetLastError()->GetErrorMsg().find("申报密码错误"), std::string::npos);
    EXPECT_EQ(Scalar("SELECT YXBZ FROM KJYWRXXBMFB WHERE KJYWRID = 3"), "0");
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), kCode);
}

}  // namespace

namespace {

using DkdjPortal = DkdjNet;

// Reads one value from a text of key=value pairs parted by semicolons. In
// QYID=1001;QYSBH=X;QYMC=测试 the key QYSBH is found at 10, its value starts at 16 and ends before
// the next semicolon.
std::string PortalValue(const std::string& company, const std::string& key) {
    std::string k = key + "=";
    size_t p = company.find(k);
    // A missing key and an empty value both give an empty string. The key is found anywhere in the
    // text, so it has to be given in full: "ID" would match inside QYID.
    if (p == std::string::npos) return {};
    size_t e = company.find(';', p);
    // The last pair has no semicolon after it, and its value runs to the end of the text.
    return company.substr(p + k.size(), e == std::string::npos ? std::string::npos : e - p - k.size());
}

// The check does more than look: it writes the agent's own spelling of the number into the portal.
// The unchanged QYID and the lack of add and delete calls show that the entry was edited, not
// replaced.
TEST_F(DkdjPortal, ANumberInAnotherLetterCaseIsChangedInPlace) {
    std::string lower = winsys::AsciiLower(kCode);
    platform->SetPortalCompanies({"QYID=1001;QYSBH=" + lower + ";QYMC=测试"});
    // Drops the calls made during setup, so those searched below belong to the lookup.
    platform->ClearCalls();
    auto agent = globalvars::GetKjywrInfo();
    std::string id;
    auto m = Manager();
    EXPECT_TRUE(m->IsExistCompanyInOrvixportal(agent.get(), id));
    EXPECT_EQ(id, kCode);
    auto companies = platform->PortalCompanies();
    ASSERT_EQ(companies.size(), 1u);
    EXPECT_EQ(PortalValue(companies[0], "QYID"), "1001");
    EXPECT_EQ(PortalValue(companies[0], "QYSBH"), kCode);
    for (auto& call : platform->Calls()) {
        EXPECT_EQ(call.find("AddPortalCompany"), std::string::npos) << call;
        EXPECT_EQ(call.find("DeleteCompany"), std::string::npos) << call;
    }
}

// The portal holds kCode alone. The new code is found through the former code at first, not found
// once that is cleared, and found by itself after the company has been added.
TEST_F(DkdjPortal, AMissingCompanyIsFoundByItsFormerCodeOrAdded) {
    platform->SetAnswer("GetRegionCode", "3100");
    auto agent = globalvars::GetGlobalVars()->NewKjywrInfo();
    agent->SetKJYWRBM("91310000NEW000009");
    agent->SetKJYWRBM_OLD(kCode);
    auto m = Manager();
    std::string id;
    EXPECT_TRUE(m->IsExistCompanyInOrvixportal(agent.get(), id));
    agent->SetKJYWRBM_OLD("");
    EXPECT_FALSE(m->IsExistCompanyInOrvixportal(agent.get(), id));
    ASSERT_TRUE(m->AddCompanyToOrvixportal(agent.get())) << m->GetLastError()->GetErrorMsg();
    auto companies = platform->PortalCompanies();
    ASSERT_EQ(companies.size(), 2u);
    // The added company stands behind the one from SetUp, hence index 1.
    EXPECT_EQ(PortalValue(companies[1], "QYSBH"), "91310000NEW000009");
    EXPECT_TRUE(m->IsExistCompanyInOrvixportal(agent.get(), id));
}

TEST_F(DkdjPortal, EnteringACompanyMakesItCurrentAndTimesTheRetrieval) {
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ, SBMS) VALUES(7, ?, 1, 1)", {std::string(kCode)});
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, SBMS, YXBZ) VALUES(7, ?, '上海测试有限公司', 1, 1)",
         {std::string(kCode)});
    auto gv = globalvars::GetGlobalVars();
    auto agent = gv->NewKjywrInfo();
    agent->SetKJYWRID(7);
    ASSERT_EQ(agent->UpdateByKJYWRID(), 0);
    // The id 99 is a value the entry has to overwrite. Without it the 7 expected below could be
    // left from the setup.
    gv->GetKjywrInfo()->SetKJYWRID(99);
    // Emptied first, so that a value found afterwards must have been written by this entry.
    gv->GetUserConfig()->WriteUserValue("XNCJ", "EnterCompany", "");
    // The retrieval fails (the server refuses): the entry goes on.
    FormAnswer refused;
    refused.fault = Fault::Status500;
    server->SetAnswer("6002", refused);
    auto m = Manager();
    EXPECT_TRUE(m->EnterCompany(agent.get(), 1, nullptr, {})) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(gv->GetKjywrInfo()->GetKJYWRID(), 7);
    // The need for a download is cleared although the retrieval failed.
    EXPECT_FALSE(gv->GetKjywrInfo()->GetNeedDownLoad());
    EXPECT_FALSE(gv->GetUserConfig()->ReadUserValue("XNCJ", "EnterCompany", "").empty());
}

// The row has YXBZ 0, which counts as removed: the code is known here but can't be entered.
TEST_F(DkdjPortal, ChangingToARemovedCompanyFailsAndKeepsTheCurrentOne) {
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(3, ?, 0)", {std::string(kOther)});
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, YXBZ) VALUES(3, ?, '旧名', 0)", {std::string(kOther)});
    auto m = Manager();
    EXPECT_EQ(m->ChangeCompany(kOther), -1);
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRID(), 7);
    EXPECT_FALSE(m->GetLastError()->GetErrorMsg().empty());
}

// Two blocks with the same code and different offices and numbers make the choice necessary. The
// chosen registration has to fill the agent, and a cancelled confirmation has to lead back to the
// chooser.
TEST_F(DkdjPortal, SeveralRegistrationsAreChosenAndConfirmed) {
    auto row = [](const std::string& office, const std::string& djxh) {
        return "<SB_KJYWRJBXX><BTXX/><ROW KJYWRBM=\"" + std::string(kOther) + "\" NSRBM_NEW=\"" + kOther +
               "\" SWDJZH=\"" + kOther + "\" KJYWRMC=\"江苏\" SB_KJYWRJBXX_SWJGMC=\"" + office + "\" DJXH=\"" + djxh +
               "\" ZGSWSKFJ_MC=\"分局\" /></SB_KJYWRJBXX>";
    };
    FormAnswer answer;
    answer.files = {EncipheredBasicData(
        {{"jbxx.xml", Gbk("<?xml version=\"1.0\" encoding=\"GBK\"?><DATA>" + row("甲局", "D1") + row("乙局", "D2") +
                          "</DATA>")}})};
    server->SetAnswer("6002", answer);
    auto agent = globalvars::GetGlobalVars()->NewKjywrInfo();
    agent->SetKJYWRBM(kOther);
    int asked = 0;
    svc::ChooseCompanyEvent chooser = [&](const std::vector<svc::Ref<svc::IKjywrInfo>>& list,
                                          svc::Ref<svc::IKjywrInfo>& chosen) {
        ++asked;
        // ASSERT works in here because the lambda returns nothing. It also guards the index in the
        // next line.
        ASSERT_EQ(list.size(), 2u);
        chosen = list[1];
    };
    // The first confirmation is cancelled: the chooser is asked again.
    ui->QueueAnswer(svc::kAnswerCancel);
    ui->QueueAnswer(svc::kAnswerOK);
    auto m = Manager();
    ASSERT_EQ(m->DownLoadKjywrInfoEx(agent.get(), 0, nullptr, chooser), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(agent->GetDJXH(), "D2");
    EXPECT_EQ(agent->GetZGSWJGMC(), "乙局");
    // Without a chooser the download refuses to pick one.
    auto other = globalvars::GetGlobalVars()->NewKjywrInfo();
    other->SetKJYWRBM(kOther);
    EXPECT_EQ(m->DownLoadKjywrInfo(other.get(), 0, nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "报验户选择启动异常，请联系服务提供商。");
}

}  // namespace

namespace {

// A type needs both a row in the list that counts and a rule file. 1002 has its file but stands in
// the earlier list, 1005 is listed without a file, and so 1001 alone is left.
TEST_F(DkdjNet, OnlyTypesWithARuleFileAreStoredAndTheLastUpdateListCounts) {
    FormAnswer rules;
    // The first list names 1002, the last one 1001 and 1005; 1005 comes
    // without its rule file.
    ZipEntry first = UpdateList({"1002"});
    // The two lists need different names in one archive. By name gxlb.xml sorts before gxlb0.xml,
    // so "last" means the order of the entries and not that of the names.
    first.name = "gxlb0.xml";
    rules.files = {first, UpdateList({"1001", "1005"}), RuleFile("1001", "所得项目"), RuleFile("1002", "税率表")};
    server->SetAnswer("6021", rules);
    ASSERT_EQ(Download(), 0) << lastError;
    // GROUP_CONCAT joins the ids of all rows, so one more stored type would show up in the text.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(LXID) FROM PZB WHERE KJYWRID = 7"), "1001");
}

// The rule file is good, but without a list nothing says which types are to be stored, so the
// whole answer fails.
TEST_F(DkdjNet, AnAnswerWithoutUpdateListStoresNothing) {
    FormAnswer rules;
    rules.files = {RuleFile("1001", "所得项目")};
    server->SetAnswer("6021", rules);
    EXPECT_NE(Download(), 0);
    EXPECT_EQ(lastError, "更新列表反馈文件不存在！");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB"), "0");
}

}  // namespace

namespace {

// Tests which received record may overwrite the current company. Each case gives what the company
// holds and what the server sends, and expects either the saved new values or an error with the
// old ones kept.
TEST_F(DkdjNet, ReceivedAgentInformationMustBelongToTheCurrentCompany) {
    struct Case {
        const char* what;
        const char* currentDjxh;
        int currentGhbz;
        std::string oldCode, newCode, djxh;
        int ghbz;
        int error;   // 0: saved
    };
    // While D1 is held, D2 is taken if its mark is 1 and its former code is ours; otherwise the
    // error is 2001012. With no registration held, a matching former code is enough even with the
    // mark 0, and foreign codes give 2001011.
    std::vector<Case> cases = {
        {"other registration, no replacement", "D1", 0, kCode, kCode, "D2", 0, 2001012},
        {"replaced registration of this code", "D1", 0, kCode, "91310000NEWCODE01", "D2", 1, 0},
        {"replaced registration of another code", "D1", 0, "X", "Y", "D2", 1, 2001012},
        {"no registration yet, other codes", "", 0, "X", "Y", "D9", 0, 2001011},
        {"no registration yet, former code matches", "", 0, kCode, "91310000NEWCODE01", "D9", 0, 0},
    };
    for (auto& c : cases) {
        // A case that succeeds changes the stored code and number, so the tables and the current
        // agent are rebuilt before the next one.
        Exec("DELETE FROM KJYWRXXB");
        Exec("DELETE FROM KJYWRXXBMFB");
        Exec("DELETE FROM PZB");
        auto current = globalvars::GetKjywrInfo();
        current->SetKJYWRID(7);
        current->SetKJYWRMC("上海测试有限公司");
        current->SetKJYWRBM(kCode);
        current->SetSWDJZH(kCode);
        current->SetDJXH(c.currentDjxh);
        current->SetDJXHGHBZ(c.currentGhbz);
        ASSERT_EQ(current->SaveKjywrInfo(), 0) << current->GetErrorInfo()->GetErrorMsg();
        ServeAgentRecord(c.oldCode, c.newCode, c.djxh, c.ghbz);
        int r = Download();
        auto m = Manager();
        if (c.error == 0) {
            EXPECT_EQ(r, 0) << c.what << ": " << lastError;
            EXPECT_EQ(Scalar("SELECT KJYWRBM FROM KJYWRXXB WHERE KJYWRID = 7"), c.newCode) << c.what;
            EXPECT_EQ(Scalar("SELECT DJXH FROM KJYWRXXB WHERE KJYWRID = 7"), c.djxh) << c.what;
        } else {
            EXPECT_NE(r, 0) << c.what;
            // The code is read from the manager after Download has returned, so the error has to
            // outlast that call.
            EXPECT_EQ(m->GetLastError()->GetErrorCode(), c.error) << c.what << ": " << lastError;
            EXPECT_EQ(Scalar("SELECT KJYWRMC FROM KJYWRXXB WHERE KJYWRID = 7"), "上海测试有限公司") << c.what;
            // Rule files were served as well, so a count of 0 shows that a refused agent record
            // keeps the rules from being stored too.
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB"), "0") << c.what;
        }
    }
}

// The served record replaces D1 by D2 and changes the code, so the portal's number has to change
// with it. The portal's answer "0" means done; with "-1" the whole download fails.
TEST_F(DkdjNet, ATaxNumberThePortalDoesNotTakeFailsTheDownload) {
    const std::string newCode = "91310000NEWCODE01";
    for (const char* answer : {"0", "-1"}) {
        SCOPED_TRACE(answer);
        Exec("DELETE FROM KJYWRXXB");
        Exec("DELETE FROM KJYWRXXBMFB");
        auto current = globalvars::GetKjywrInfo();
        current->SetKJYWRID(7);
        current->SetKJYWRBM(kCode);
        current->SetSWDJZH(kCode);
        current->SetDJXH("D1");
        current->SetDJXHGHBZ(0);
        ASSERT_EQ(current->SaveKjywrInfo(), 0) << current->GetErrorInfo()->GetErrorMsg();
        ServeAgentRecord(kCode, newCode, "D2", 1);
        platform->SetAnswer("StartChangeNsrsbhTool", answer);
        platform->ClearCalls();
        const int r = Download();
        std::vector<std::string> asked;
        // The bar is part of the prefix, so the match covers the complete call name. The single
        // entry asserted below means that a refusal isn't tried again.
        for (auto& call : platform->Calls())
            if (call.rfind("StartChangeNsrsbhTool|", 0) == 0) asked.push_back(call);
        ASSERT_EQ(asked.size(), 1u);
        // The old number comes first, then the new one. The blank at the end belongs to the
        // expected argument.
        EXPECT_EQ(asked[0], "StartChangeNsrsbhTool|" + std::string(kCode) + "|" + newCode + "|ignoreNgHzErr=1 ");
        if (std::string(answer) == "0") {
            EXPECT_EQ(r, 0) << lastError;
        } else {
            // Reported as a success before, while the portal kept the old number.
            EXPECT_EQ(r, -1);
            EXPECT_EQ(Manager()->GetLastError()->GetErrorCode(), 2000018) << lastError;
            EXPECT_EQ(lastError, "回写企业信息失败！");
        }
        platform->ClearAnswer("StartChangeNsrsbhTool");
    }
}

}  // namespace

namespace {

// The limit is 1 and the server holds its answer back for 2500 ms, so the client must give up
// first. The files themselves are good, which leaves the delay as the one cause.
TEST_F(DkdjNet, AServerThatDoesNotAnswerInTimeLeavesNothingSaved) {
    platform->SetAnswer("GetAcceptServerAddress:57",
                        server->Host() + "|" + server->Path() + "|" + std::to_string(server->Port()) + "|1");
    server->SetTimeoutDelayMs(2500);
    FormAnswer slow;
    slow.fault = Fault::Timeout;
    slow.files = {UpdateList({"1001"}), RuleFile("1001", "所得项目")};
    server->QueueAnswer("6021", slow);
    EXPECT_NE(Download(), 0);
    EXPECT_FALSE(lastError.empty());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB"), "0");
    FormAnswer good;
    good.files = {UpdateList({"1001"}), RuleFile("1001", "所得项目")};
    server->SetAnswer("6021", good);
    ASSERT_EQ(Download(), 0) << lastError;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB"), "1");
}

}  // namespace

namespace {

// The tax service's list of income-item managers, counting how often it was
// emptied.
class CountingManagerList final : public svcbase::TBusinessObject, public virtual svc::ITaxItemManagers {
    // An empty list with just enough behind it to be served: lookups find nothing and changes are
    // ignored. Clear is counted because the test below asks about nothing else.
    SVC_CLASS(CountingManagerList, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxItemManagers)
public:
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    int GetCount() override { return 0; }
    // With a count of 0 no index is valid. Throwing makes a caller that fetches an item regardless
    // fail at once, where a null reference might pass unnoticed.
    svc::Ref<svc::ITaxItemManager> GetItem(int) override { throw std::out_of_range("empty"); }
    svc::Ref<svc::ITaxItemManager> GetItemBySDXM(const std::string&) override { return {}; }
    void SetItem(int, svc::ITaxItemManager*) override {}
    void SetItemBySDXM(const std::string&, svc::ITaxItemManager*) override {}
    svcbase::TBusinessObject* GetObject() override { return this; }
    void Clear() override { ++clears; }
    void Delete(int) override {}
    void Exchange(int, int) override {}
    svc::Ref<svc::ITaxItemManager> First() override { throw std::out_of_range("empty"); }
    int IndexOf(svc::ITaxItemManager*) override { return -1; }
    int IndexOfSDXMName(const std::string&) override { return -1; }
    int IndexOfBBLB(const std::string&) override { return -1; }
    int IndexOfTableName(const std::string&) override { return -1; }
    int IndexOfSDXM(const std::string&) override { return -1; }
    svc::Ref<svc::ITaxItems> NewTaxItems() override { return {}; }
    int ReInitAll(int) override { return 0; }
    int Add(svc::ITaxItemManager*) override { return -1; }
    void Insert(int, svc::ITaxItemManager*) override {}
    svc::Ref<svc::ITaxItemManager> Last() override { throw std::out_of_range("empty"); }
    int Remove(svc::ITaxItemManager*) override { return -1; }
    int clears = 0;

private:
    svc::Ref<svc::IErrorInfo> error_ = svcbase::CreateErrorInfo();
};
const svcbase::PropList& CountingManagerList::StaticProps() { return Inherited::StaticProps(); }

// A tax service without any item manager that still hands out its list, which is the part needed
// to see the list being emptied.
class ListOnlyTaxService final : public svcbase::TBusinessObject, public virtual svc::ITaxService {
    SVC_CLASS(ListOnlyTaxService, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxService)
public:
    std::vector<svc::Ref<svc::ITaxItemManager>> GetTaxItemManagers() override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetManagerByIID(const std::string&) override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxNJLQManager() override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxWJRYSYJJManager() override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxGRFWCZSDManager() override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxSYYLJManager() override { return {}; }
    svc::Ref<svc::ITaxItemManagers> GetTaxItemManagerList() override { return list; }
    // Has to stay above list, which is initialised from it and holds the reference. The raw
    // pointer gives the test access to the counter.
    CountingManagerList* counting = new CountingManagerList();
    svc::Ref<svc::ITaxItemManagers> list{counting};
};
const svcbase::PropList& ListOnlyTaxService::StaticProps() { return Inherited::StaticProps(); }

// Another company entered while the sub-application runs brings its own
// rules: the income-item managers the old rules enabled are not kept.
TEST_F(DkdjNet, StoredRulesHaveTheIncomeItemManagersMadeAnew) {
    auto* tax = new ListOnlyTaxService();
    // Keeps the service alive until the test ends, as the test reads its counter through the raw
    // pointer.
    svc::Ref<svc::ITaxService> hold(tax);
    auto factory = svcbase::GetServiceFactory();
    factory->RegisterService(svc::ITaxService::kIID, static_cast<svc::IInterface*>(tax));
    // Takes the service out of the factory on every way out of the test, a failed ASSERT included.
    // It is declared after hold, so it runs before that reference is dropped.
    struct Unregister {
        ~Unregister() { svcbase::GetServiceFactory()->UnregisterService(svc::ITaxService::kIID); }
    } unregister;
    // Rules that are not stored leave the managers as they are.
    FormAnswer none;
    // A rule file without an update list fails the download, as nothing is stored then.
    none.files = {RuleFile("1001", "所得项目")};
    server->QueueAnswer("6021", none);
    EXPECT_NE(Download(), 0);
    EXPECT_EQ(tax->counting->clears, 0);
    FormAnswer rules;
    rules.files = {UpdateList({"1001"}), RuleFile("1001", "所得项目")};
    server->SetAnswer("6021", rules);
    ASSERT_EQ(Download(), 0) << lastError;
    // One download that stores rules empties the list once. Together with the 0 above, this ties
    // the emptying to rules that were stored.
    EXPECT_EQ(tax->counting->clears, 1);
}

}  // namespace

namespace {

// What the service library's log gained since the mark.
class LogSince {
public:
    LogSince() : start_(Read().size()) {}
    std::string Text() const {
        std::string all = Read();
        // A log that has not grown, or is shorter than at the mark, gives an empty text; substr
        // would throw for a start behind the end.
        return all.size() > start_ ? all.substr(start_) : std::string();
    }

private:
    static std::string Read() {
        std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    size_t start_;
};

// A registration's trace, and the frame caption's, show where they began and
// ended, also when they fail at once.
TEST_F(DkdjRegister, RegistrationsAreTracedFromEntryToExit) {
    auto debugger = svcbase::GetDebugger();
    ASSERT_TRUE(debugger);
    debugger->SetDebugOn(true);
    // Switches debugging off at the end of the scope, also when the test fails half-way. It holds
    // its own reference, so the debugger is still there when this runs.
    struct Off {
        svc::Ref<svc::IDebugger> d;
        ~Off() { d->SetDebugOn(false); }
    } off{debugger};
    // Made after debugging is on, so the calls below write behind the mark.
    LogSince log;
    auto m = Manager();
    auto empty = m->NewDKDJRegInfo();
    // The registration data is fresh and has no code, so the call is refused before it needs the
    // server.
    EXPECT_FALSE(m->RegisteCompany(empty.get(), nullptr, svc::TRunType::rtRun));
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "注册时未传入纳税人识别号。");
    auto odd = m->NewDKDJRegInfo();
    // Mode 7 is one the registration does not accept, which makes it return -1.
    odd->GetRegRevenueInfos()->SetRegMode(7);
    EXPECT_EQ(m->RegisterDKDJWithCallback(odd.get(), nullptr, nullptr), -1);
    m->RefreshFrameCompanyInfo();
    std::string text = log.Text();
    for (const char* name : {"TDKDJManager.RegisteCompany", "TDKDJManager.RegisterDKDJWithCallback",
                             "TDKDJManager.RefreshFrameCompanyInfo"}) {
        EXPECT_NE(text.find(std::string("Enter ") + name), std::string::npos) << name;
        EXPECT_NE(text.find(std::string("Leave ") + name), std::string::npos) << name;
    }
}

}  // namespace
