// The two CA managers as the running program reaches them: the hub of a
// copy of the installation, the fake tax server for 6028, 6071 and the JSON
// services, and the stand-ins of the regional CA's service program and
// safe engine. Passwords must reach the peer in its form and no log.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/service_factory.h"
#include "contracts/services/shca_manager.h"
#include "contracts/services/sub_app_info.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/window.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace {

namespace fs = std::filesystem;

std::string Md5Hex(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), md, &n, EVP_md5(), nullptr);
    std::string hex;
    char b[3];
    // Two lower-case digits for each byte, which with the closing zero fill the three characters
    // of b. The 16 bytes of MD5 become 32 characters.
    for (unsigned i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", md[i]);
        hex += b;
    }
    return hex;
}

// Reads in binary so that line breaks arrive as stored. A file that cannot be opened gives an
// empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every file under the folder, concatenated (the logs of a run).
std::string AllText(const fs::path& folder) {
    std::string all;
    // With the error code a missing folder gives an empty walk instead of an exception. It covers
    // the opening of the folder only; an error while stepping on still throws.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file()) all += ReadAll(e.path());
    return all;
}

class InstalledCA : public ::testing::Test {
protected:
    // The order matters: the services start from the copied folder, and the script has to hold the
    // server's address before Init is called on the hub.
    void SetUp() override {
        root_ = svctest::CopyInstallationForGlobalServices(scratch_.path() / "inst");
        svctest::StartGlobalServicesFrom(root_);
        // Held by pointer so that the script can begin after the services have started and end
        // before they stop.
        portal_ = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*portal_);
        (*portal_)->SetAnswer("GetAcceptServerAddress:57", server_.Host() + "|" + server_.Path() + "|" +
                                                               std::to_string(server_.Port()) + "|5");
        hub_ = globalvars::GetGlobalVars();
        ASSERT_EQ(hub_->Init("STARTTYPE=1;"), 0) << hub_->GetErrorInfo()->GetErrorMsg();
        ASSERT_EQ(hub_->GetNetManagerJson()->Init(""), 0);
        // The agent is in place before the manager is fetched. Its numbers come back later: DJXH
        // in the JSON requests and KJYWRID 7 as the key of the stored CA password.
        auto agent = hub_->NewKjywrInfo();
        agent->SetKJYWRID(7);
        agent->SetKJYWRBM("91310000MA1TEST07");
        agent->SetDJXH("10013101000000000007");
        hub_->SetKjywrInfo(agent.get());
        ca_ = hub_->GetCAManager();
        ASSERT_TRUE(ca_);
    }
    // The references are given up before the services behind them are stopped. If SetUp ended
    // early, some of them are still empty, and resetting those does nothing.
    void TearDown() override {
        ca_.reset();
        hub_.reset();
        portal_.reset();
        svctest::StopGlobalServices();
    }
    // Asks the factory by the interface's GUID and then queries the object for the interface
    // itself. The tests call this again whenever a manager must start from the stored settings and
    // not from what an earlier one remembers.
    svc::Ref<svc::ISHCAManager> NewRegional() {
        svc::Ref<svc::IInterface> obj;
        EXPECT_TRUE(svcbase::GetServiceFactory()->CreateService(svc::GuidKey(svc::ISHCAManager::kIID),
                                                                svc::ISHCAManager::kIID, obj));
        return svc::QueryIntf<svc::ISHCAManager>(obj);
    }
    // The regional folder with the service program stand-in and its device.
    std::string InstallRegionalStandIn(const std::string& pin, int hangMs = 0) {
        // The folder is appended without a separator, so root_ must end in one.
        std::string folder = root_ + "DKDJ/AppComs/Difference/31/";
        fs::create_directories(folder);
        // Overwriting allows a second installation in the same test, for instance after the
        // program was removed.
        fs::copy_file(REGIONAL_CA_SERVICE, folder + "Sallowen", fs::copy_options::overwrite_existing);
        // The stream is a temporary that closes at the end of this statement, so the device file
        // is complete before anyone can start the program.
        std::ofstream(folder + "SallowenDevice.ini") << "[Device]\r\nPIN=" << pin
                                                      << "\r\nCAXLH=SN-0042\r\nCADate=20200101120000Z\r\nHangMs="
                                                      << hangMs << "\r\n";
        return folder;
    }
    // Both the queued answer and the recorded requests are found by this path, so the two always
    // name the same service.
    std::string Json(const std::string& service) { return "/dkdj/service/" + service; }

    // Members are destroyed in reverse order, so the scratch folder, declared first, goes last,
    // after everything that may still use its files.
    testkit::ScratchDir scratch_;
    std::string root_;
    taxfake::FakeTaxServer server_;
    std::unique_ptr<svctest::PlatformScript> portal_;
    svc::Ref<svc::IGlobalVars> hub_;
    svc::Ref<svc::ICAManager> ca_;
};

// Type 0018 is announced as itself only when the portal parameter SFCAYH is 1, and otherwise as
// 0004. The same manager is asked in every round, so it has to fetch the portal's answers anew
// each time.
TEST_F(InstalledCA, TheAnnouncedEncryptionTypeFollowsTheCertificateType) {
    struct Case {
        const char* cert;
        const char* sfcayh;
        const char* announced;
    };
    const Case cases[] = {{"0006", "", "0004"}, {"0011", "", "0004"}, {"0017", "", "0004"},
                          {"0018", "0", "0004"}, {"0018", "1", "0018"}, {"0013", "", "0013"}};
    for (const auto& c : cases) {
        (*portal_)->SetAnswer("GetCertType", c.cert);
        (*portal_)->SetAnswer("GetPlatformParam:SFCAYH", c.sfcayh);
        EXPECT_EQ(ca_->GetCertType(), c.cert);
        EXPECT_EQ(ca_->GetEncryptType(), c.announced) << c.cert << "/" << c.sfcayh;
    }
}

// A password needs at least two kinds of characters and a fitting length: eight letters fail,
// while letters with digits or with a sign pass. Seven characters are too few and 21 too many.
// Chinese characters mixed with letters pass, but not alone.
TEST_F(InstalledCA, PasswordRule) {
    const std::pair<const char*, int> cases[] = {
        {"abcdefgh", -1}, {"abcd1234", 0}, {"abcdefg!", 0}, {"1234567!", 0},
        {"abc1234", -1},  {"abcdefghij1234567890x", -1},   {"密码密码abcd", 0}, {"密码密码密码", -1}};
    for (const auto& [password, expected] : cases) {
        // Declared inside the loop, so a text can only come from this call. A refusal must give a
        // reason, and a pass must give none.
        std::string message;
        EXPECT_EQ(ca_->CheckPasswordRule(password, message), expected) << password;
        EXPECT_EQ(message.empty(), expected == 0) << password;
    }
}

TEST_F(InstalledCA, DeclarationPasswordGoesAsItsDigestAndIntoNoLog) {
    const std::string password = "Sbmm#2024x";
    struct Case {
        const char* ggcwdm;
        int result;
        bool stillNeedsVerify;
    };
    // The server's codes 1 and 2 have results of their own, 2 and 3; another failure such as 9001
    // becomes -1.
    for (const Case& c : {Case{"1", 2, true}, Case{"2", 3, true}, Case{"9001", -1, true}, Case{"0", 0, false}}) {
        taxfake::FormAnswer a;
        a.ggcwdm = c.ggcwdm;
        a.ggcwxx = "答复";
        server_.QueueAnswer("6028", a);
        // Set again in each round, so the flag read afterwards is the work of this call. Only the
        // answer 0 may clear it.
        ca_->SetNeedVerify(true);
        std::string message;
        EXPECT_EQ(ca_->VerifySbmm(password, message), c.result) << c.ggcwdm;
        EXPECT_EQ(ca_->GetNeedVerify(), c.stillNeedsVerify) << c.ggcwdm;
        EXPECT_EQ(message.empty(), c.result == 0) << c.ggcwdm;
    }
    auto forms = server_.FormRequests();
    // One request for each of the four cases, so nothing was sent twice after a refusal. ASSERT
    // protects the indexing that follows.
    ASSERT_EQ(forms.size(), 4u);
    EXPECT_EQ(forms[0].Field("SBMM"), Md5Hex(password));
    // Searches the installation and the program's own log folder, since logs may be written to
    // either.
    std::string logs = AllText(root_) + AllText(winsys::ExtractFileDir(winsys::LogFilePath("Tollbury")));
    EXPECT_EQ(logs.find(password), std::string::npos);
    // The digest must stay out too, because it is what the server takes in place of the password.
    EXPECT_EQ(logs.find(Md5Hex(password)), std::string::npos);
}

TEST_F(InstalledCA, TheJsonPasswordServicesSendDigestsAndReadTheirAnswers) {
    server_.QueueJson(Json("J030"), {taxfake::Fault::None,
                                     taxfake::JsonEnvelope("SUCCESS", "", "", "", R"({"mmzt":"1"})")});
    bool isSet = false;
    std::string message;
    EXPECT_EQ(ca_->CheckSFSZSBMM(isSet, message, nullptr), 0) << message;
    // Comes from the field mmzt in the answer's data; the variable started as false, so the call
    // must have written it.
    EXPECT_TRUE(isSet);

    server_.QueueJson(Json("J031"), {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", "")});
    EXPECT_EQ(ca_->ChangeSBMM("old#Pass1", "new#Pass2", nullptr, message), 0) << message;
    // Checked before back() is used, which needs at least one request.
    ASSERT_EQ(server_.JsonRequests(Json("J031")).size(), 1u);
    auto body = nlohmann::json::parse(server_.JsonRequests(Json("J031")).back().body);
    // With a default value a missing field compares as an empty string and fails the check, where
    // direct access would end in an exception or worse.
    EXPECT_EQ(body.value("oldsbmm", ""), Md5Hex("old#Pass1"));
    EXPECT_EQ(body.value("newsbmm", ""), Md5Hex("new#Pass2"));
    EXPECT_EQ(body.value("djxh", ""), "10013101000000000007");

    server_.QueueJson(Json("J031"), {taxfake::Fault::None,
                                     taxfake::JsonEnvelope("ERROR", "10043", "原密码错误", "", "")});
    EXPECT_EQ(ca_->ChangeSBMM("old#Pass1", "new#Pass2", nullptr, message), -1);
    // The caller gets the server's text alone, without the code 10043, so it can be shown as it
    // is.
    EXPECT_EQ(message, "原密码错误");

    server_.QueueJson(Json("J039"), {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", "")});
    ca_->SetNeedVerify(true);
    EXPECT_EQ(ca_->Verify_JSWT("jswt#Pass3", message), 0) << message;
    // Success with this password lifts the need to verify, just as the declaration password does.
    EXPECT_FALSE(ca_->GetNeedVerify());
    ASSERT_EQ(server_.JsonRequests(Json("J039")).size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(server_.JsonRequests(Json("J039")).back().body).value("password", ""),
              Md5Hex("jswt#Pass3"));
}

TEST_F(InstalledCA, TheOnlineUserCheckLeavesNoRequestFileBehind) {
    taxfake::FormAnswer a;
    // This answer names its file in capitals and the refusal further down in small letters; both
    // must be recognised.
    a.files.push_back({"JYJG.XML", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><yhdlxxcx><rtncode>1</rtncode>"
                                   "<yhxxlb><yhxx><nsrsbh>91310000MA1TEST07</nsrsbh></yhxx></yhxxlb></yhdlxxcx></taxML>"});
    server_.QueueAnswer("6071", a);
    std::string message;
    EXPECT_EQ(ca_->Verify_ZJWSYH("wsuser", "Online#Pass9", message), 0) << message;
    // On success the message is not an error text but carries the user's data as name and value.
    EXPECT_NE(message.find("NSRSBH=91310000MA1TEST07"), std::string::npos) << message;
    auto forms = server_.FormRequests();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].Field("ACTION_CODE"), "6071");
    // The request went enciphered: the password is not in the package as sent.
    EXPECT_EQ(forms[0].data.find("Online#Pass9"), std::string::npos);
    // The path is converted to the platform's form first, since the directory walk needs one it
    // can open.
    std::string temp = winsys::ToNativePath(hub_->GetSubAppInfo()->GetTempPath());
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(temp, ec)) {
        EXPECT_EQ(e.path().filename().string().find("6071_Request"), std::string::npos) << e.path();
        EXPECT_EQ(e.path().filename().string().find("Request_6071"), std::string::npos) << e.path();
    }
    // Covers the whole installation with its logs, not just the names of the request files looked
    // for above.
    EXPECT_EQ(AllText(root_).find("Online#Pass9"), std::string::npos);

    taxfake::FormAnswer refused;
    refused.files.push_back({"jyjg.xml", "<taxML><yhdlxxcx><rtncode>0</rtncode><rtnmesg> 用户不存在 </rtnmesg>"
                                         "</yhdlxxcx></taxML>"});
    server_.QueueAnswer("6071", refused);
    EXPECT_EQ(ca_->Verify_ZJWSYH("wsuser", "Online#Pass9", message), -1);
    // The blanks around the text in rtnmesg are removed before it is passed on.
    EXPECT_EQ(message, "用户不存在");
    // An answer without a file is a failure of its own with a fixed text, and must not be taken
    // for a successful check.
    server_.QueueAnswer("6071", taxfake::FormAnswer{});
    EXPECT_EQ(ca_->Verify_ZJWSYH("wsuser", "Online#Pass9", message), -1);
    EXPECT_EQ(message, "局端反馈文件缺失。");
}

// The two entries try both ways out: a relative path that climbs up by two dots, and an absolute
// one. The library really exists in that place, so a refusal cannot be explained by a missing
// file.
TEST_F(InstalledCA, ACryptLibraryIsTakenOnlyFromInsideTheApplicationFolder) {
    // A library outside the folder is named; nothing may be loaded from it.
    fs::path outside = scratch_.path() / "elsewhere";
    fs::create_directories(outside);
    fs::copy_file(REGIONAL_CA_ENGINE, outside / "crypt.so");
    std::string config = root_ + "DKDJ/AppComs/crypt/";
    fs::create_directories(config);
    std::ofstream(config + "cryptConfig.xml")
        << "<CRYPTS><CRYPT><NAME>0011</NAME><LIBPATH>..\\elsewhere\\crypt.so</LIBPATH></CRYPT>"
           "<CRYPT><NAME>0012</NAME><LIBPATH>" << (outside / "crypt.so").string() << "</LIBPATH></CRYPT></CRYPTS>";
    // A fresh manager reads the configuration at its start.
    svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID);
    hub_ = globalvars::GetGlobalVars();
    ASSERT_EQ(hub_->Init("STARTTYPE=1;"), 0);
    for (const char* type : {"0011", "0012"}) {
        (*portal_)->SetAnswer("GetCertType", type);
        ca_ = hub_->GetCAManager();
        // Confirms that the manager works with the intended entry; with another type the refusal
        // below would prove nothing.
        ASSERT_EQ(ca_->GetCertType(), type);
        std::string a, b, c;
        EXPECT_FALSE(ca_->SelectRevenueFile(a, b, c)) << type;
        // On Linux this file lists everything mapped into the process, so a loaded library would
        // show up with its path even if the manager reported a failure.
        std::ifstream maps("/proc/self/maps");
        std::string text((std::istreambuf_iterator<char>(maps)), {});
        EXPECT_EQ(text.find((outside / "crypt.so").string()), std::string::npos) << type;
    }
}

TEST_F(InstalledCA, WithoutACryptLibraryTheRevenueFileIsChosenInAnOpenDialog) {
    svctest::UIScript ui;
    ASSERT_TRUE(ui);
    // Chosen: the file is the path and the text shown.
    ui->QueueText("/media/usb/pzb.zip");
    std::string path, shown, message;
    // One text is queued, so the first dialog uses it up and the second, finding none, counts as
    // cancelled.
    EXPECT_TRUE(ca_->SelectRevenueFile(path, shown, message));
    EXPECT_EQ(path, "/media/usb/pzb.zip");
    EXPECT_EQ(shown, "/media/usb/pzb.zip");
    EXPECT_EQ(message, "");
    // Cancelled: nothing chosen, the texts stay.
    path = shown = "before";
    EXPECT_FALSE(ca_->SelectRevenueFile(path, shown, message));
    EXPECT_EQ(path, "before");
    EXPECT_EQ(ui->Shown(), (std::vector<std::string>{"open|选择配置表信息导入文件|/media/usb/pzb.zip",
                                                     "open|选择配置表信息导入文件|<cancel>"}));
}

// ---- the regional CA manager ----

TEST_F(InstalledCA, WithoutTheRegionalCAThePasswordIsASetting) {
    // The settings are written before the manager is created, so it starts without the CA. Any
    // password is then accepted, and the number comes from FakeCANumber.
    hub_->GetSubAppInfo()->WriteSysConfig("SysConfig", "UseCA", "False");
    hub_->GetSubAppInfo()->WriteSysConfig("SysConfig", "FakeCANumber", "FAKE-SN");
    auto m = NewRegional();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetCAPassword(), "90572946");
    EXPECT_EQ(m->VeryPassWord("anything"), 0);
    EXPECT_EQ(m->GetCANumber(), "FAKE-SN");
    // The parameter file belongs to the exchange with the service program, so its absence shows
    // that the program was not called.
    EXPECT_FALSE(fs::exists(root_ + "DKDJ/AppComs/Difference/31/CAParam.ini"));

    // The password for this mode can be set in the ini file; a new manager picks it up.
    winsys::IniFile(root_ + "DKDJ/GSCORE/Globevault.ini").WriteString("Keys", "NoCAPassword", "12345678");
    EXPECT_EQ(NewRegional()->GetCAPassword(), "12345678");
}

TEST_F(InstalledCA, TheStoredCAPasswordIsSealedAndReadBack) {
    hub_->GetSubAppInfo()->WriteSysConfig("SysConfig", "UseCA", "True");
    std::string folder = InstallRegionalStandIn("Pin#7788");
    auto m = NewRegional();
    // The check comes before the save because it supplies the password and the certificate number
    // that SavePassWord stores.
    ASSERT_EQ(m->VeryPassWord("Pin#7788"), 0) << m->GetLastError()->GetErrorMsg();
    ASSERT_EQ(m->SavePassWord(), 0) << m->GetLastError()->GetErrorMsg();
    auto q = hub_->GetDKDJConnection()->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT CAPSD, CAXLH FROM SHCAXXB WHERE KJYWRID = 7"));
    ASSERT_FALSE(q->Eof());
    // Only the absence of the plain text is tested, not the sealed form; that it can be opened
    // again is shown by the new manager below.
    EXPECT_EQ(q->GetFields()->FieldByName("CAPSD")->AsString().find("Pin#7788"), std::string::npos);
    EXPECT_EQ(q->GetFields()->FieldByName("CAXLH")->AsString(), "SN-0042");
    // The query is closed before the next save writes to the same table.
    q->Close();
    // A second save updates the one row; a fresh manager reads the password back.
    ASSERT_EQ(m->SavePassWord(), 0);
    ASSERT_TRUE(q->OpenSQL("SELECT COUNT(*) FROM SHCAXXB WHERE KJYWRID = 7"));
    EXPECT_EQ(q->GetFields()->GetField(0)->AsString(), "1");
    // This manager was given no password, so it can only have come from the stored row.
    EXPECT_EQ(NewRegional()->GetCAPassword(), "Pin#7788");
    // The parameter file keeps no PIN once the program has ended.
    std::string ini = ReadAll(folder + "CAParam.ini");
    EXPECT_EQ(ini.find("Pin#7788"), std::string::npos) << ini;
    struct stat st {};
    ASSERT_EQ(::stat((folder + "CAParam.ini").c_str(), &st), 0);
    // Only the owner may read or write the file, because the PIN passes through it while the
    // program runs.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(InstalledCA, AnswersOfTheCAServiceProgram) {
    hub_->GetSubAppInfo()->WriteSysConfig("SysConfig", "UseCA", "True");
    std::string folder = InstallRegionalStandIn("Pin#1");
    auto m = NewRegional();
    // A wrong PIN: the program's message (with its line break) and last code.
    EXPECT_EQ(m->VeryPassWord("wrong"), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "CA密码错误\r\n请重试");
    // The code has its highest bit set and is negative as a signed number, so it is compared as
    // unsigned.
    EXPECT_EQ(static_cast<unsigned>(m->GetLastCode()), 0x82040037u);
    // A Return "0" left by that call would not make the next one succeed:
    // the program stand-in is removed, so only a stale answer could.
    winsys::IniFile(folder + "CAParam.ini").WriteString("CONFIG", "Return", "0");
    fs::remove(folder + "Sallowen");
    EXPECT_EQ(m->VeryPassWord("Pin#1"), -1);
    // The missing program is reported as such, rather than as a wrong password.
    EXPECT_NE(m->GetLastError()->GetErrorMsg().find("不存在"), std::string::npos);
    // Exit code 7 with Return "0" is a success; the number and date come back.
    InstallRegionalStandIn("Pin#1");
    EXPECT_EQ(m->VeryPassWord("Pin#1"), 0);
    EXPECT_EQ(m->GetCANumber(), "SN-0042");
    std::string calls = ReadAll(folder + "SallowenCalls.log");
    EXPECT_NE(calls.find("3 pin=yes"), std::string::npos) << calls;
    EXPECT_NE(calls.find("2 pin=yes"), std::string::npos) << calls;
}

// The program would run for 60 seconds and the limit is set to 300 ms. The bound of 30 seconds is
// wide enough for a slow machine, yet cannot be met by waiting for the program to finish.
TEST_F(InstalledCA, AHangingCAServiceProgramIsEnded) {
    hub_->GetSubAppInfo()->WriteSysConfig("SysConfig", "UseCA", "True");
    std::string folder = InstallRegionalStandIn("Pin#1", 60000);
    winsys::IniFile settings(root_ + "DKDJ/GSCORE/Globevault.ini");
    settings.WriteString("RegionalCA", "TimeoutMs", "300");
    auto m = NewRegional();
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(m->VeryPassWord("Pin#1"), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_NE(m->GetLastError()->GetErrorMsg().find("超时"), std::string::npos);
    settings.WriteString("RegionalCA", "TimeoutMs", "");
    // No stand-in of this folder is left running.
    bool running = false;
    // Each process has a link here to its executable. Entries that are no process or may not be
    // read set the error code and are skipped. The prefix is the scratch folder of this test, so
    // programs of other runs do not count.
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::error_code ec;
        auto exe = fs::read_symlink(e.path() / "exe", ec);
        if (!ec && exe.string().rfind(folder, 0) == 0) running = true;
    }
    EXPECT_FALSE(running);
}

TEST_F(InstalledCA, TheWaitForTheCAServiceProgramKeepsTheWindowThreadsEventsRunning) {
    hub_->GetSubAppInfo()->WriteSysConfig("SysConfig", "UseCA", "True");
    InstallRegionalStandIn("Pin#1", 700);
    auto m = NewRegional();
    // Starts at 1, a value that is neither success nor failure, so the -1 expected below also
    // proves that the handler ran.
    int rounds = 0, nested = 1;
    std::string nestedMessage;
    // The hook refers to local variables of this test, so it has to be removed before they go out
    // of scope; that is done right after the call.
    winsys::SetPendingEventsHook([&] {
        // An event handler asking for the CA meanwhile is refused at once.
        if (rounds++ == 0) {
            // Only the first round asks. The counter has already moved on by then, so events
            // handled during the nested call cannot start another one.
            nested = m->VeryPassWord("Other#2");
            // Read at once, because the outer call may replace the last error before it returns.
            nestedMessage = m->GetLastError()->GetErrorMsg();
        }
    });
    EXPECT_EQ(m->VeryPassWord("Pin#1"), 0) << m->GetLastError()->GetErrorMsg();
    winsys::SetPendingEventsHook({});
    // About every 100 ms during the program's 700 ms.
    EXPECT_GE(rounds, 4);
    EXPECT_EQ(nested, -1);
    EXPECT_EQ(nestedMessage, "CA服务程序正在运行，请稍后再试。");
    // The refused call left the running call's answer and PIN alone.
    EXPECT_EQ(m->GetCANumber(), "SN-0042");
}

// Walks through the order a caller must keep: load the engine by Init, set the PIN, then open the
// session. Without the engine the session fails with a message of its own.
TEST_F(InstalledCA, TheSafeEngineOpensASessionWithTheStoredPassword) {
    hub_->GetSubAppInfo()->WriteSysConfig("SysConfig", "UseCA", "True");
    auto m = NewRegional();
    EXPECT_FALSE(m->InitialSession());
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "OrvixSafeEngine未加载。");
    // A failed Init leaves the manager usable, as the next call on the same object loads the
    // engine.
    EXPECT_EQ(m->Init(root_ + "missing.so"), -1);
    ASSERT_EQ(m->Init(REGIONAL_CA_ENGINE), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_TRUE(m->GetEngineLoaded());
    m->SetPIN("wrong");
    EXPECT_FALSE(m->InitialSession());
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "CA密码不正确。");
    // After a refusal a new PIN is enough; the engine does not have to be loaded again.
    m->SetPIN("11111111");
    EXPECT_TRUE(m->InitialSession()) << m->GetLastError()->GetErrorMsg();
}

}  // namespace
