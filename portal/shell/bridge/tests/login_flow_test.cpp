// The shell side of login: the launch token, the sources of the automatic
// login text in their order, the text completed for the company selection,
// the login form as fall-back of a failed automatic choice, re-login without
// its host, and the restart arguments that never carry a password.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/basalt/process_data.h"
#include "platform/ciphers/aes_string.h"
#include "portal/shell/bridge/app_compent_mgr.h"
#include "portal/shell/bridge/login_flow.h"
#include "portal/shell/bridge/tests/bridge_test_util.h"
#include "portal/shell/instance/orvix_share_memory.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "platform/winsys/process_exit.h"

using bridgetest::BridgeInstall;
using namespace harrowport;

namespace {

std::string LoginBlockName(const std::string& tag) {
    return "ORVIXMAP-BRIDGE-" + tag + "-" + std::to_string(::getpid());
}

void SetFrameValue(const char* key, const std::string& value) {
    basalt::GetMainFrameDataVO()->setStringParameter(key, value);
}

}  // namespace

TEST(LoginTokenTest, ValidOnlyWithinAnHourAndWithAUser) {
    const int64_t now = 1765000000;
    struct Case {
        const char* name;
        std::string token;
        bool valid;
    } cases[] = {
        {"now", EncodeLoginToken("op1", "s3cret", "9144", now), true},
        {"59 minutes old", EncodeLoginToken("op1", "s3cret", "9144", now - 3540), true},
        {"one hour old", EncodeLoginToken("op1", "s3cret", "9144", now - 3600), false},
        {"an hour ahead", EncodeLoginToken("op1", "s3cret", "9144", now + 3600), false},
        {"no user", EncodeLoginToken("", "s3cret", "9144", now), false},
        {"empty", "", false},
        {"not hex", "zz-not-a-token", false},
        {"other key", ciphers::EncryptString("user=op1;pwd=x;nsrsbh=1;Time=1765000000;", "otherkey"), false},
        {"time not a number",
         ciphers::EncryptString("user=op1;pwd=x;nsrsbh=1;Time=soon;", LoginTokenKey()), false},
    };
    for (const Case& c : cases) {
        std::string user = "u", nsrsbh = "n", pwd = "p";
        EXPECT_EQ(DecodeLoginToken(c.token, user, nsrsbh, pwd, now), c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(user, "op1");
            EXPECT_EQ(nsrsbh, "9144");
            EXPECT_EQ(pwd, "s3cret");
        }
    }
}

TEST(LoginTokenTest, KeyComesFromTheSettingsWithTheSharedDefault) {
    BridgeInstall install;
    EXPECT_EQ(LoginTokenKey(), "mk52rq9;");
    winsys::IniFile(install.Root() + "AppComs/Main/Crypt.ini").WriteString("Keys", "LaunchTokenKey", "k2k2k2k2");
    EXPECT_EQ(LoginTokenKey(), "k2k2k2k2");
}

TEST(LoginTokenTest, RefreshKeepsTheContentAndMovesTheTime) {
    const std::string old = EncodeLoginToken("op1", "pw", "9144", 1000);
    const std::string fresh = RefreshTokenTime(old, 5000000);
    std::string user, nsrsbh, pwd;
    EXPECT_FALSE(DecodeLoginToken(old, user, nsrsbh, pwd, 5000000));
    ASSERT_TRUE(DecodeLoginToken(fresh, user, nsrsbh, pwd, 5000000));
    EXPECT_EQ(user + "|" + nsrsbh + "|" + pwd, "op1|9144|pw");
    EXPECT_EQ(RefreshTokenTime("garbage", 1), "");
}

TEST(AutoLoginTest, TokenFileIsReadOnceDeletedAndItsAccountUsed) {
    BridgeInstall install;
    const std::string file = install.Root() + "launch token.txt";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs((EncodeLoginToken("op9", "pw9", "91440300X", LoginUnixNow()) + "\r\n").c_str(), f);
        std::fclose(f);
    }
    SetFrameValue("DLCS_TokenPath", install.Root() + "launch%20token.txt");
    SetFrameValue("DLCS_CZY_DM", "fallback");
    TOrvixShareMemory shm(install.Root(), "A01", LoginBlockName("token"));
    TAutoLoginValues v;
    std::string p = BuildAutoLoginParams(v, &shm);
    EXPECT_EQ(p, "pamCZY_DM=op9;CanAutoLogin=1;pamPWD=pw9;pamPwdCrypted=;pamIgnorelogin=1");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(basalt::GetMainFrameDataVO()->getStringParameter("DLCS_User", ""), "op9");
    CompleteSelectCompanyParams(p, v);
    EXPECT_EQ(p, "pamCZY_DM=op9;CanAutoLogin=1;pamPWD=pw9;pamPwdCrypted=;pamIgnorelogin=1"
                 ";pamQysbh=91440300X;pamtraceNsrsbh=1;pamIgnorelogin=1;pamIsFirst=1");

    // The file is gone: the start parameters count now.
    p = BuildAutoLoginParams(v, &shm);
    EXPECT_EQ(p, "pamCZY_DM=fallback;CanAutoLogin=1;pamPWD=;pamPwdCrypted=0;pamIgnorelogin=");
}

TEST(AutoLoginTest, RestartPasswordFileIsTakenOnlyWhenPrivateAndThenRemoved) {
    struct Case {
        const char* name;
        std::filesystem::perms perms;
        std::string expected;
    } cases[] = {
        {"private file", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
         "pamCZY_DM=admin;CanAutoLogin=1;pamPWD=STORED;pamPwdCrypted=1;pamIgnorelogin="},
        {"readable by others",
         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::others_read,
         "pamCZY_DM=admin;CanAutoLogin=1;pamPWD=;pamPwdCrypted=1;pamIgnorelogin="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeInstall install;
        const std::string file = install.Root() + "restart.pwd";
        { std::ofstream(file) << "STORED"; }
        std::filesystem::permissions(file, c.perms);
        SetFrameValue("DLCS_CZY_DM", "admin");
        SetFrameValue("DLCS_PwdFile", file);
        SetFrameValue("DLCS_PwdCrypted", "1");
        TOrvixShareMemory shm(install.Root(), "A01", LoginBlockName("pwdfile"));
        TAutoLoginValues v;
        EXPECT_EQ(BuildAutoLoginParams(v, &shm), c.expected);
        // A taken file is gone; a refused one is left alone.
        EXPECT_EQ(std::filesystem::exists(file), c.expected.find("STORED") == std::string::npos);
    }
}

TEST(AutoLoginTest, SourcesInTheirOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> frame;
        std::string expected;  // the text for the company selection
    } cases[] = {
        {"stale token falls back to the start parameters",
         {{"DLCS_Token", EncodeLoginToken("op1", "pw", "1", LoginUnixNow() - 7200)},
          {"DLCS_CZY_DM", "op2"}, {"DLCS_PWD", "ENC"}, {"DLCS_PwdCrypted", "1"}, {"DLCS_Qysbh", "Q2"},
          {"DLCS_traceNsrsbh", "T2"}},
         "pamCZY_DM=op2;CanAutoLogin=1;pamPWD=ENC;pamPwdCrypted=1;pamIgnorelogin="
         ";pamQysbh=Q2;pamtraceNsrsbh=T2;pamIgnorelogin=;pamIsFirst=1"},
        {"token with selection switched off",
         {{"DLCS_Token", EncodeLoginToken("op1", "pw", "N1", LoginUnixNow())}, {"DLCS_NeedSelect", "0"}},
         "pamCZY_DM=op1;CanAutoLogin=1;pamPWD=pw;pamPwdCrypted=;pamIgnorelogin=1"
         ";pamQysbh=N1;pamtraceNsrsbh=0;pamIgnorelogin=1;pamIsFirst=1"},
        {"no number: the server's",
         {{"DLCS_CZY_DM", "op3"}, {"DLCS_SvrQysbh", "S3"}, {"DLCS_SvrTraceNsrsbh", "ST"}},
         "pamCZY_DM=op3;CanAutoLogin=1;pamPWD=;pamPwdCrypted=0;pamIgnorelogin="
         ";pamQysbh=S3;pamtraceNsrsbh=ST;pamIgnorelogin=;pamIsFirst=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeInstall install;
        for (const auto& [key, value] : c.frame) SetFrameValue(key, value);
        TOrvixShareMemory shm(install.Root(), "A01", LoginBlockName("order"));
        TAutoLoginValues v;
        std::string p = BuildAutoLoginParams(v, &shm);
        CompleteSelectCompanyParams(p, v);
        EXPECT_EQ(p, c.expected);
    }
}

// A02 started beside a logged-in A01 takes its operator through the one-time
// token, never a password, and hands the module library's grant for that
// operator on; the token works once, no grant means no hand-over, and the
// setting stops it.
TEST(AutoLoginTest, OtherFramePortalHandsOverItsOperatorOnceWithoutPassword) {
    BridgeInstall install;
    SetFrameValue("DLCS_CZY_DM", "fallback");
    const std::string block = LoginBlockName("other");
    TOrvixShareMemory a01(install.Root(), "A01", block);
    TOrvixShareMemory a02(install.Root(), "A02", block);
    ASSERT_TRUE(a01.WriteLoginRecord({"op5", "91440300A01", 77}));
    std::vector<std::string> asked;
    auto issuer = [&](const std::string& user) {
        asked.push_back(user);
        return "g-" + user;
    };

    TAutoLoginValues v;
    std::string p = BuildAutoLoginParams(v, &a02, issuer);
    EXPECT_EQ(p, "pamCZY_DM=op5;CanAutoLogin=1;pamPWD=;pamPwdCrypted=1;pamIgnorelogin=;pamOtherFrameLogin=1;"
                 "pamAutoLoginGrant=g-op5");
    EXPECT_EQ(asked, std::vector<std::string>{"op5"});
    CompleteSelectCompanyParams(p, v);
    EXPECT_NE(p.find(";pamQysbh=91440300A01;"), std::string::npos) << p;

    p = BuildAutoLoginParams(v, &a02, issuer);
    EXPECT_EQ(p, "pamCZY_DM=fallback;CanAutoLogin=1;pamPWD=;pamPwdCrypted=0;pamIgnorelogin=");

    // A record naming an operator without a token offers no login.
    ASSERT_TRUE(a01.SetOrvixShareMapParam("User", "intruder"));
    p = BuildAutoLoginParams(v, &a02, issuer);
    EXPECT_EQ(p.rfind("pamCZY_DM=fallback;", 0), 0u) << p;

    // Without the module library's grant the operator is not handed over.
    ASSERT_TRUE(a01.WriteLoginRecord({"op5", "91440300A01", 77}));
    p = BuildAutoLoginParams(v, &a02, [](const std::string&) { return std::string(); });
    EXPECT_EQ(p, "pamCZY_DM=fallback;CanAutoLogin=1;pamPWD=;pamPwdCrypted=0;pamIgnorelogin=");

    ASSERT_TRUE(a01.WriteLoginRecord({"op5", "91440300A01", 77}));
    install.SysConfig("SysCofig", "AutoLoginFromOtherProcess", "0");
    p = BuildAutoLoginParams(v, &a02, issuer);
    EXPECT_EQ(p.rfind("pamCZY_DM=fallback;", 0), 0u) << p;
    EXPECT_TRUE(a01.RemoveOwnRecord()) << "the token file goes with the record";
}

TEST(AutoLoginTest, MicroPortalFixedAccountSkipsTheLoginForm) {
    BridgeInstall install;
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P1", "micro", "MP1"});
    const std::string ini = install.Root() + "AppComs/MP1/SysConfig.ini";
    std::filesystem::create_directories(install.Root() + "AppComs/MP1");
    winsys::IniFile(ini).WriteString("individuation", "LoginIgnore", "1");
    winsys::IniFile(ini).WriteString("individuation", "LoginUser", "fix1");
    winsys::IniFile(ini).WriteString("individuation", "LoginPwd", "fixpw");
    winsys::IniFile(ini).WriteString("individuation", "Loginnsrsbh", "FN1");
    SetFrameValue("DLCS_CZY_DM", "fallback");
    TOrvixShareMemory shm(install.Root(), "A01", LoginBlockName("fixed"));
    TAutoLoginValues v;
    std::string p = BuildAutoLoginParams(v, &shm);
    CompleteSelectCompanyParams(p, v);
    EXPECT_EQ(p, "pamCZY_DM=fix1;CanAutoLogin=1;pamPWD=fixpw;pamPwdCrypted=;pamIgnorelogin=1"
                 ";pamQysbh=FN1;pamtraceNsrsbh=1;pamIgnorelogin=1;pamIsFirst=1");
    winsys::IniFile(ini).WriteString("individuation", "LoginIgnore", "0");
    p = BuildAutoLoginParams(v, &shm);
    EXPECT_EQ(p.rfind("pamCZY_DM=fallback;", 0), 0u) << p;
    basalt::SetMicroPortalInfo(std::nullopt);
}

TEST(FrameLoadSelectCompanyTest, FailedAutomaticChoiceFallsBackToTheLoginForm) {
    struct Case {
        const char* name;
        const char* ignore;
        const char* hideLoginForm;
        std::vector<std::string> calls;
    } cases[] = {
        {"not automatic", "", "0", {"LoadSelectCompanyForm"}},
        {"automatic, login form hidden", "1", "1", {"LoadSelectCompanyForm"}},
        {"automatic: login form between bounded rounds", "1", "0",
         {"LoadSelectCompanyForm", "LoadLoginForm", "LoadSelectCompanyForm", "LoadLoginForm",
          "LoadSelectCompanyForm", "LoadLoginForm", "LoadSelectCompanyForm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeInstall install;
        install.SysConfig("SysCofig", "HideLoginForm", c.hideLoginForm);
        ::setenv("CORVANE_KEELHUB_FAIL", "LoadSelectCompanyForm", 1);
        FreeAppCompentMgr();
        std::string p = std::string("pamCZY_DM=op1;pamIgnorelogin=") + c.ignore + ";pamIsFirst=1", error;
        EXPECT_FALSE(FrameLoadSelectCompany(p, error));
        EXPECT_NE(error.find("录制模块拒绝"), std::string::npos) << error;
        std::vector<std::string> names;
        for (const std::string& line : install.Calls()) names.push_back(line.substr(0, line.find('\t')));
        EXPECT_EQ(names, c.calls);
        FreeAppCompentMgr();
    }
}

// A selection refused because the installation is unfit ends the start: the
// login form is not offered again, even to an automatic login.
TEST(FrameLoadSelectCompanyTest, AnUnfitInstallationsRefusalEndsWithoutASecondLogin) {
    BridgeInstall install;
    install.SysConfig("SysCofig", "HideLoginForm", "0");
    ::setenv("CORVANE_KEELHUB_FAIL", "LoadSelectCompanyForm", 1);
    ::setenv("CORVANE_KEELHUB_FAIL_ENDS", "1", 1);
    FreeAppCompentMgr();
    std::string p = "pamCZY_DM=op1;pamIgnorelogin=1;pamIsFirst=1", error;
    EXPECT_FALSE(FrameLoadSelectCompany(p, error));
    EXPECT_EQ(portal::GetFuncParamsValue(p, "LoginEndsProgram"), "1") << p;
    std::vector<std::string> names;
    for (const std::string& line : install.Calls()) names.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(names, std::vector<std::string>{"LoadSelectCompanyForm"});
    FreeAppCompentMgr();
}

TEST(FrameLoadSelectCompanyTest, LoginFormThenSelectionSucceeds) {
    BridgeInstall install;
    FreeAppCompentMgr();
    std::string p = "pamCZY_DM=op1;pamIgnorelogin=1;pamIsFirst=1", error;
    ASSERT_TRUE(FrameLoadSelectCompany(p, error)) << error;
    EXPECT_NE(p.find("QYID=1"), std::string::npos) << p;
    FreeAppCompentMgr();
}

TEST(ReLoginTest, WithoutItsHostNothingHappensAndTheTimeIsSet) {
    BridgeInstall install;
    SetReLoginHost(nullptr);
    std::string request = "pamQysbh=9144";
    EXPECT_FALSE(ReLogin(request, true, false, false));
    EXPECT_NE(request.find("LogOutSystemTime="), std::string::npos) << request;
    EXPECT_TRUE(install.Calls().empty());
}

TEST(RestartTest, ArgumentsNeverCarryAPasswordOrToken) {
    const std::string token = EncodeLoginToken("op1", "tokenpw", "1", LoginUnixNow());
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> expected;
    } cases[] = {
        {"operator given with password", {"CZY_DM=op1;PWD=s3cret;PwdCrypted=1;", "FrameCode=A01"},
         {"CZY_DM=op1", "FrameCode=A01"}},
        {"token and lower-case password", {"Token=" + token + ";", "pwd=abc;FrameCode=A01;"},
         {"FrameCode=A01", "CZY_DM=cur"}},
        {"nothing given", {}, {"CZY_DM=cur"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> out = BuildRestartArguments(c.args, "cur");
        EXPECT_EQ(out, c.expected);
        for (const std::string& a : out) {
            EXPECT_EQ(a.find("s3cret"), std::string::npos);
            EXPECT_EQ(a.find(token), std::string::npos);
        }
    }
}

namespace {

// Records what re-login asked of the main window and frame.
class FakeReLoginHost : public IReLoginHost {
public:
    std::vector<std::string> steps;
    int answer = 6;
    bool resetOk = true;
    int InforMsg(int msgNo, const std::string&) override {
        steps.push_back("InforMsg " + std::to_string(msgNo));
        return answer;
    }
    void ShowError(const std::string& text) override { steps.push_back("ShowError " + text); }
    void PublishSplash() override { steps.push_back("PublishSplash"); }
    void SplashText(const std::string&) override { steps.push_back("SplashText"); }
    void CloseSplash() override { steps.push_back("CloseSplash"); }
    void ClearInitDone() override { steps.push_back("ClearInitDone"); }
    void FreeCompanyObjects() override { steps.push_back("FreeCompanyObjects"); }
    void SendModulesMessage(int msg, const std::string&) override { steps.push_back("Send " + std::to_string(msg)); }
    void ExecOherProc(const std::string& qyid, const std::string&) override { steps.push_back("ExecOherProc " + qyid); }
    void CloseMainFrameQuietly() override { steps.push_back("CloseMainFrameQuietly"); }
    void TerminateApplication() override { steps.push_back("TerminateApplication"); }
    int LoginMode() override { return 0; }
    int TPSessionKind() override { return -1; }
    bool AgencyVerExist() override { return false; }
    std::string CurCompanyId() override { return "1"; }
    void AfterCompanyChange() override { steps.push_back("AfterCompanyChange"); }
    bool ResetMainFrameContext(std::string&) override {
        steps.push_back("ResetMainFrameContext");
        return resetOk;
    }
    void WriteLoginRecord() override { steps.push_back("WriteLoginRecord"); }
    void StampLastLogin() override { steps.push_back("StampLastLogin"); }
    bool InitMainFrame(bool firstStart, std::string&) override {
        steps.push_back(std::string("InitMainFrame ") + (firstStart ? "first" : "again"));
        return true;
    }
    void SetPendingLocateParams(const std::string& params) override { steps.push_back("Pending " + params); }
    void StartDefaultLoadTimer(int ms) override { steps.push_back("Timer " + std::to_string(ms)); }
    void ReleaseInstanceMutex() override { steps.push_back("ReleaseInstanceMutex"); }
};

struct HostGuard {
    explicit HostGuard(IReLoginHost* h) { SetReLoginHost(h); }
    ~HostGuard() {
        SetReLoginHost(nullptr);
        FreeAppCompentMgr();
    }
};

}  // namespace

TEST(ReLoginTest, ReLoginRunsLoginSelectionAndRebuildsTheMainFrame) {
    BridgeInstall install;
    FakeReLoginHost host;
    HostGuard guard(&host);
    FreeAppCompentMgr();
    basalt::GetCompanyInfoVO()->setStringParameter("QYID", "7");
    std::string request = "pamCZY_DM=op2;pamQysbh=Q2;inParam=func&eq%1";
    ASSERT_TRUE(ReLogin(request, true, false, true));
    const std::vector<std::string> expected = {
        "InforMsg 101002", "PublishSplash", "FreeCompanyObjects", "ClearInitDone", "Send 1316",
        "ExecOherProc 1", "AfterCompanyChange", "ResetMainFrameContext", "StampLastLogin", "WriteLoginRecord",
        "SplashText", "InitMainFrame again", "CloseSplash", "Pending func=1", "Timer 100"};
    // The new login's time is stored for the next login's welcome line.
    EXPECT_EQ(host.steps, expected);
    std::vector<std::string> names;
    for (const std::string& line : install.Calls()) names.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(names, (std::vector<std::string>{"LoadLoginForm", "LoadSelectCompanyForm", "InitGlobalCompanyInfo"}));
    EXPECT_NE(request.find("LogOutSystemTime="), std::string::npos);
}

// A selection refused because the installation is unfit, at a re-login or
// a company switch, ends the program after the clerk was told why.
TEST(ReLoginTest, AnUnfitInstallationsRefusedSelectionEndsTheProgram) {
    for (const bool reLogin : {true, false}) {
        SCOPED_TRACE(reLogin ? "re-login" : "company switch");
        BridgeInstall install;
        FakeReLoginHost host;
        HostGuard guard(&host);
        ::setenv("CORVANE_KEELHUB_FAIL", "LoadSelectCompanyForm", 1);
        ::setenv("CORVANE_KEELHUB_FAIL_ENDS", "1", 1);
        FreeAppCompentMgr();
        std::string request = "pamCZY_DM=op2;pamQysbh=Q2";
        EXPECT_FALSE(ReLogin(request, reLogin, false, false));
        ASSERT_GE(host.steps.size(), 3u);
        const std::vector<std::string> last(host.steps.end() - 3, host.steps.end());
        EXPECT_EQ(last[0].rfind("ShowError ", 0), 0u) << last[0];
        EXPECT_EQ(last[1], "CloseMainFrameQuietly");
        EXPECT_EQ(last[2], "TerminateApplication");
    }
}

TEST(ReLoginTest, CancelledOrSameCompanyChangesNothing) {
    {
        BridgeInstall install;
        FakeReLoginHost host;
        host.answer = 7;  // No
        HostGuard guard(&host);
        std::string request = "pamQysbh=Q2";
        EXPECT_FALSE(ReLogin(request, true, false, true));
        EXPECT_EQ(host.steps, std::vector<std::string>{"InforMsg 101002"});
        EXPECT_TRUE(install.Calls().empty());
    }
    {
        // The selection hands back the company already open (the operator
        // has no other one): the clerk is told so, no tab is closed and no
        // company set-up runs.
        BridgeInstall install;
        FakeReLoginHost host;
        HostGuard guard(&host);
        basalt::SetAppVerTypeCode("10");
        basalt::GetCompanyInfoVO()->setStringParameter("QYID", "1");
        std::string request = "pamQysbh=Q2";
        EXPECT_FALSE(ReLogin(request, false, false, false));
        EXPECT_EQ(host.steps, (std::vector<std::string>{"ClearInitDone", "CloseSplash",
                                                        "ShowError 当前操作员没有可切换的其他企业！"}));
        EXPECT_NE(request.find("LogOutSystemTime="), std::string::npos);
        std::vector<std::string> names;
        for (const std::string& line : install.Calls()) names.push_back(line.substr(0, line.find('\t')));
        EXPECT_EQ(names, std::vector<std::string>{"LoadSelectCompanyForm"});
        basalt::SetAppVerTypeCode("");
    }
}

// The restart starts the program with arguments that name the operator but
// carry no password, releases the instance mutex first and ends through the
// exit routine; a "No" changes nothing.
TEST(RestartTest, RestartAsOperatorStartsTheProgramWithoutPassword) {
    BridgeInstall install;
    const std::string out = install.Root() + "args.txt";
    const std::string program = install.Root() + "fake_program.sh";
    {
        std::FILE* f = std::fopen(program.c_str(), "wb");
        std::fprintf(f, "#!/bin/sh\nprintf '%%s\\n' \"$@\" > '%s.part' && mv '%s.part' '%s'\n", out.c_str(),
                     out.c_str(), out.c_str());
        std::fclose(f);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    SetShellArguments({"FrameCode=A01", "CZY_DM=op1;PWD=s3cret;PwdCrypted=1"});
    std::vector<int> exits;
    winsys::SetExitHook([&exits](int code) { exits.push_back(code); });
    FakeReLoginHost host;
    HostGuard guard(&host);

    host.answer = 7;
    EXPECT_FALSE(RestartAsOperator("CZY_DM=op2;CZY_MC=Two", program));
    EXPECT_EQ(host.steps, std::vector<std::string>{"InforMsg 101002"});
    EXPECT_TRUE(exits.empty());

    host.answer = 6;
    host.steps.clear();
    ASSERT_TRUE(RestartAsOperator("CZY_DM=op2;CZY_MC=Two", program));
    EXPECT_EQ(host.steps, (std::vector<std::string>{"InforMsg 101002", "ReleaseInstanceMutex"}));
    EXPECT_EQ(exits, std::vector<int>{-1});
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) ::usleep(10000);
    EXPECT_EQ(testkit::ScratchDir::read(out), "FrameCode=A01\nCZY_DM=op1\n");
    winsys::SetExitHook({});
    SetShellArguments({});
}
