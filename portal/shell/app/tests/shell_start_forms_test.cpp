// The program started in each of the forms a launcher, an updater or the
// other frame code's portal uses, from a copy of the installation with the
// real module library: the operator and company on the command line, the
// launch token and its file, the restart with the password file, silent
// mode, the hand-over to the running copy, and the login handed over by the
// other frame code's portal. The outcome is read from the portal's own login
// record (logged in as whom, which company); no password reaches a log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/winsys/paths.h"
#include "portal/common/param_list.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/shell/app/tests/shell_run.h"
#include "portal/shell/bridge/login_flow.h"

namespace {

using shelltest::kRightPassword;
using shelltest::LoginInstall;
using shelltest::Md5Hex;
using shelltest::ShellInstall;
namespace fs = std::filesystem;

constexpr char kFirstNsrsbh[] = "91110108MA01C4HN0X";
constexpr char kSecondNsrsbh[] = "91440300MA5START02";
constexpr char kLoopBegins[] = "Harrowport.MessageLoop begin";

// The installation's stores with admin's password and the companies of an
// agency: two, so a start must name its company or the selection opens, or
// only the second one, which every start takes.
class StartInstall : public LoginInstall {
public:
    bool Prepare(bool bothCompanies = true) {
        if (!MakeStores(kRightPassword)) return false;
        // The installation's edition keeps the companies of an agency.
        const std::string agency = AddAgency("91110108MA01B7WD7N", "联合税务代理");
        if (bothCompanies) AddCompany(kFirstNsrsbh, "第一商贸", "1101", agency);
        AddCompany(kSecondNsrsbh, "第二商贸", "4403", agency);
        return true;
    }
    // The installation also offers the portal in frame A02 (the portal's
    // own record again, for that frame), on the same data.
    bool AddFrameA02() {
        const std::string oldRoot = winsys::InstallRoot();
        winsys::SetInstallRoot(Root());
        std::string application, mirova, reason;
        bool ok = ciphers::FileDecrypt(Root() + "AppComs/Main/application.app", application, reason) &&
                  ciphers::FileDecrypt(Root() + "AppComs/Main/Mirova.app", mirova, reason);
        const size_t end = application.find("</APPLICATION>");
        const size_t frame = mirova.find("<BASEAPPFRAMECODE>A01<");
        ok = ok && end != std::string::npos && frame != std::string::npos;
        if (ok) {
            application.insert(end, "<MAINAPP><APPNAME>Harrowport</APPNAME><APPFRAMECODE>A02</APPFRAMECODE>"
                                    "<BASEAPPCONFIG>MirovaA02.app</BASEAPPCONFIG><VERSION>3.1.0.1</VERSION></MAINAPP>");
            mirova.replace(frame, 22, "<BASEAPPFRAMECODE>A02<");
            ok = ciphers::FileEncrypt(Root() + "AppComs/Main/application.app", application, reason) &&
                 ciphers::FileEncrypt(Root() + "AppComs/Main/MirovaA02.app", mirova, reason);
        }
        winsys::SetInstallRoot(oldRoot);
        return ok;
    }
};

struct Outcome {
    bool reachedLoop = false;
    bool formShown = false;
    std::string user, nsrsbh;
    std::string log;
};

// Starts the program, reads its login record once its loop runs, and waits
// for its normal end. The program closes only when the test has read the
// record (or after two minutes), so a busy machine cannot close it first.
Outcome RunToLoop(StartInstall& install, const std::vector<std::string>& args, const std::string& frameCode = "A01") {
    Outcome o;
    install.ClearLog();
    const std::string closeFile = install.Scratch() + "/close-now";
    std::error_code ignored;
    fs::remove(closeFile, ignored);
    pid_t pid = install.Start(args, 120000, {"CORVANE_TEST_CLOSE_FILE=" + closeFile});
    o.reachedLoop = install.WaitForLog(kLoopBegins, 60000);
    std::string record;
    for (int waited = 0; o.reachedLoop && waited < 30000; waited += 100) {
        record = install.Record(frameCode);
        if (!portal::GetParamListValue(record, "User").empty()) break;
        ::usleep(100 * 1000);
    }
    o.user = portal::GetParamListValue(record, "User");
    o.nsrsbh = portal::GetParamListValue(record, "nsrsbh");
    std::ofstream(closeFile) << "close";
    const auto end = ShellInstall::Wait(pid, 60000);
    EXPECT_FALSE(end.timedOut);
    o.log = install.Log();
    o.formShown = o.log.find("Tfrm_Login.FormShow") != std::string::npos;
    return o;
}

TEST(ShellStartFormsTest, CommandLineLogsTheOperatorIntoTheNamedCompany) {
    StartInstall install;
    ASSERT_TRUE(install.Prepare()) << install.Log();
    const std::string digest = Md5Hex(kRightPassword);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string nsrsbh;
    } cases[] = {
        {"operator, password and company",
         {"FrameCode=A01", std::string("CZY_DM=admin;PWD=") + kRightPassword + ";Qysbh=" + kSecondNsrsbh},
         kSecondNsrsbh},
        {"one argument, password as stored",
         {std::string("FrameCode=A01;CZY_DM=admin;PWD=") + digest + ";PwdCrypted=1;Qysbh=" + kSecondNsrsbh},
         kSecondNsrsbh},
    };
    for (const auto& c : cases) {
        const Outcome o = RunToLoop(install, c.args);
        ASSERT_TRUE(o.reachedLoop) << c.name << "\n" << o.log;
        EXPECT_FALSE(o.formShown) << c.name;
        EXPECT_EQ(o.user, "admin") << c.name << "\n" << o.log;
        EXPECT_EQ(o.nsrsbh, c.nsrsbh) << c.name;
        EXPECT_TRUE(install.FilesHolding(kRightPassword).empty()) << c.name;
        EXPECT_TRUE(install.FilesHolding(digest).empty()) << c.name;
    }
    // Without a company the operator is in and chooses among the agency's
    // companies (the unattended run closes the selection, which ends the start).
    install.ClearLog();
    auto chosen = install.Run({"FrameCode=A01", std::string("CZY_DM=admin;PWD=") + kRightPassword}, 1500, {}, 60000);
    EXPECT_FALSE(chosen.timedOut);
    const std::string log = install.Log();
    EXPECT_EQ(log.find("Tfrm_Login.FormShow"), std::string::npos) << log;
    EXPECT_NE(log.find("16 LoadLoginForm consume："), std::string::npos) << log;
    EXPECT_NE(log.find("Harrowport.TestDismiss:keelhub::Tfrm_CompanySelect"), std::string::npos) << log;
    EXPECT_TRUE(install.FilesHolding(kRightPassword).empty());

    // A wrong password lets nobody in: the form opens.
    install.ClearLog();
    pid_t pid = install.Start({"FrameCode=A01", "CZY_DM=admin;PWD=Wrong#1;Qysbh=" + std::string(kSecondNsrsbh)}, 0);
    EXPECT_TRUE(install.WaitForLog("Tfrm_Login.FormShow", 40000)) << install.Log();
    ::kill(pid, SIGKILL);
    ShellInstall::Wait(pid, 5000);
    EXPECT_EQ(install.Log().find("16 LoadLoginForm consume："), std::string::npos);
    EXPECT_TRUE(install.FilesHolding("Wrong#1").empty());
}

TEST(ShellStartFormsTest, LaunchTokenAndItsFileLogTheirOperatorIn) {
    StartInstall install;
    ASSERT_TRUE(install.Prepare()) << install.Log();
    // The token is enciphered under the installation's launch-token key.
    const std::string oldRoot = winsys::InstallRoot();
    winsys::SetInstallRoot(install.Root());
    const std::string token =
        harrowport::EncodeLoginToken("admin", kRightPassword, kSecondNsrsbh, harrowport::LoginUnixNow());
    const std::string stale =
        harrowport::EncodeLoginToken("admin", kRightPassword, kSecondNsrsbh, harrowport::LoginUnixNow() - 7200);
    winsys::SetInstallRoot(oldRoot);
    const std::string tokenFile = install.Scratch() + "/launch token.txt";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool viaFile;
        bool loggedIn;
    } cases[] = {
        {"token", {"FrameCode=A01", "Token=" + token + ";NeedSelect=0"}, false, true},
        {"token file", {"FrameCode=A01", "TokenPath=" + install.Scratch() + "/launch%20token.txt;NeedSelect=0"}, true,
         true},
        {"token of two hours ago", {"FrameCode=A01", "Token=" + stale + ";NeedSelect=0"}, false, false},
    };
    for (const auto& c : cases) {
        // A launcher may end the file with a line break.
        if (c.viaFile) std::ofstream(tokenFile) << token << "\n";
        if (!c.loggedIn) {
            install.ClearLog();
            pid_t pid = install.Start(c.args, 0);
            EXPECT_TRUE(install.WaitForLog("Tfrm_Login.FormShow", 40000)) << c.name << "\n" << install.Log();
            ::kill(pid, SIGKILL);
            ShellInstall::Wait(pid, 5000);
            continue;
        }
        const Outcome o = RunToLoop(install, c.args);
        ASSERT_TRUE(o.reachedLoop) << c.name << "\n" << o.log;
        EXPECT_FALSE(o.formShown) << c.name;
        EXPECT_EQ(o.user, "admin") << c.name;
        EXPECT_EQ(o.nsrsbh, kSecondNsrsbh) << c.name;
        EXPECT_TRUE(install.FilesHolding(kRightPassword).empty()) << c.name;
        EXPECT_TRUE(install.FilesHolding(token).empty()) << c.name;
        if (c.viaFile) {
            EXPECT_FALSE(fs::exists(tokenFile)) << "the token file is read once and removed";
        }
    }
}

// The updater's restart passes the operator and the stored password in a
// private file; a restart under another operator passes the operator alone,
// whose password the login then asks for.
TEST(ShellStartFormsTest, RestartArgumentsLogTheirOperatorIn) {
    StartInstall install;
    ASSERT_TRUE(install.Prepare(false)) << install.Log();
    const std::string pwdFile = install.Scratch() + "/restart.pwd";
    std::ofstream(pwdFile) << Md5Hex(kRightPassword);
    ::chmod(pwdFile.c_str(), 0600);
    const Outcome o = RunToLoop(install, {"FrameCode=A01", "CZY_DM=admin;PwdFile=" + pwdFile});
    ASSERT_TRUE(o.reachedLoop) << o.log;
    EXPECT_FALSE(o.formShown);
    EXPECT_EQ(o.user, "admin");
    EXPECT_EQ(o.nsrsbh, kSecondNsrsbh);
    EXPECT_FALSE(fs::exists(pwdFile));
    EXPECT_TRUE(install.FilesHolding(Md5Hex(kRightPassword)).empty());

    install.ClearLog();
    pid_t pid = install.Start({"FrameCode=A01", "CZY_DM=admin"}, 0);
    EXPECT_TRUE(install.WaitForLog("Tfrm_Login.FormShow", 40000)) << install.Log();
    ::kill(pid, SIGKILL);
    ShellInstall::Wait(pid, 5000);
    EXPECT_NE(install.Log().find("LoadLoginForm silent login of [admin] failed"), std::string::npos)
        << install.Log();
}

// A second start with "SyncSvr" hands its first argument to the running
// copy, which ends the sender and carries the request out; a silent start
// asks before it closes a running client (unattended, the question is
// declined and the silent start ends).
TEST(ShellStartFormsTest, SecondStartHandsItsRequestToTheRunningCopyOrAsksInSilentMode) {
    ShellInstall install;
    // The running copy has no close timer: it is there however slowly the
    // later starts come up; the test ends it.
    pid_t first = install.Start({"FrameCode=A01"}, 0);
    ASSERT_TRUE(install.WaitForLog(kLoopBegins, 120000)) << install.Log();

    const pid_t second = install.Start({"FrameCode=A01;SyncSvr=1;PWD=Geheim-77"}, 1500);
    const auto handed = ShellInstall::Wait(second, 120000);
    EXPECT_FALSE(handed.timedOut);
    EXPECT_TRUE(install.WaitForLog("killProcess=" + std::to_string(second), 60000)) << install.Log();
    EXPECT_TRUE(install.WaitForLog("End  Recive CONST_WM_USER_RELOCATE_OPERATE_ACTION", 60000)) << install.Log();
    EXPECT_NE(install.Log("Corvane").find("CheckAppIsRun: SendCopyDataMsgStr"), std::string::npos);

    const auto silent = install.Run({"FrameCode=A01;silence=1"}, 1500, {}, 120000);
    EXPECT_FALSE(silent.timedOut);
    EXPECT_EQ(silent.exitCode, 0) << "the silent start ends by itself, never by a signal from another start";
    EXPECT_NE(install.Log().find("ConfirmMsgBox:您正在使用本地客户端，使用汇算清缴风险守护工具会关闭本地客户端"),
              std::string::npos)
        << install.Log();
    EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << "the running client stays";
    const std::string debug = install.Log();
    EXPECT_EQ(debug.find(kLoopBegins, debug.find(kLoopBegins) + 1), std::string::npos)
        << "a later start reached its own message loop:\n" << debug;

    ::kill(first, SIGKILL);
    ShellInstall::Wait(first, 5000);
    for (const std::string& file : install.LogFiles())
        EXPECT_EQ(testkit::ScratchDir::read(install.Root() + "Log/" + file).find("Geheim-77"), std::string::npos)
            << file;
}

// A portal of frame code A02 started beside a logged-in A01 portal of the
// same installation takes that portal's operator and company without a
// password and without the form; only once.
TEST(ShellStartFormsTest, OtherFrameCodePortalLogsInItsOperatorWithoutPassword) {
    StartInstall install;
    ASSERT_TRUE(install.Prepare()) << install.Log();
    ASSERT_TRUE(install.AddFrameA02());
    install.ClearLog();
    // The A01 portal has no close timer: it runs until the test ends it.
    pid_t a01 = install.Start(
        {"FrameCode=A01", std::string("CZY_DM=admin;PWD=") + kRightPassword + ";Qysbh=" + kSecondNsrsbh}, 0);
    ASSERT_TRUE(install.WaitForLog(kLoopBegins, 120000)) << install.Log();
    ASSERT_EQ(portal::GetParamListValue(install.Record("A01"), "User"), "admin");

    const size_t before = install.Log().size();
    pid_t a02 = install.Start({"FrameCode=A02"}, 4000);
    bool reached = false;
    for (int waited = 0; waited < 60000 && !reached; waited += 50) {
        reached = install.Log().find(kLoopBegins, before) != std::string::npos;
        if (!reached) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string record = install.Record("A02");
    ShellInstall::Wait(a02, 30000);
    const std::string log = install.Log().substr(before);
    ASSERT_TRUE(reached) << log;
    EXPECT_NE(log.find("LoadLoginForm other-frame login of [admin]"), std::string::npos) << log;
    EXPECT_EQ(log.find("Tfrm_Login.FormShow"), std::string::npos) << log;
    EXPECT_EQ(portal::GetParamListValue(record, "User"), "admin");
    EXPECT_EQ(portal::GetParamListValue(record, "nsrsbh"), kSecondNsrsbh);

    // The token was used up: a second A02 start asks for the password.
    const size_t again = install.Log().size();
    pid_t form = install.Start({"FrameCode=A02"}, 0);
    bool formShown = false;
    for (int waited = 0; waited < 40000 && !formShown; waited += 50) {
        formShown = install.Log().find("Tfrm_Login.FormShow", again) != std::string::npos;
        if (!formShown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(formShown) << install.Log().substr(again);
    ::kill(form, SIGKILL);
    ShellInstall::Wait(form, 5000);
    ::kill(a01, SIGKILL);
    ShellInstall::Wait(a01, 5000);
    EXPECT_TRUE(install.FilesHolding(kRightPassword).empty());
}

}  // namespace
