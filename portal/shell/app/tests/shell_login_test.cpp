// The program with the real module library logging an operator in: a
// remembered login with the right password passes the login step, a wrong
// one opens the login form instead, the fixed account's ignore-login flag
// does not replace the password check, and no password or token is left in the
// logs or temporary files of those runs. With a company in the account store
// the start goes on through the company selection to the main frame.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <QColor>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sqldb/sqldb.h"
#include "platform/winsys/ini_file.h"
#include "portal/modules/crypt/aes_string.h"
#include "portal/shell/app/tests/shell_run.h"

namespace {

using shelltest::ShellInstall;
namespace fs = std::filesystem;

constexpr char kRightPassword[] = "Right#4711";
// The portal database's key as the installation's connection file names it.
constexpr char kPortalDbKey[] = "Mirova-Portal-2026";

std::string Md5Hex(const std::string& text) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), d, &n, EVP_md5(), nullptr);
    std::string hex;
    char b[3];
    for (unsigned int i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", d[i]);
        hex += b;
    }
    return hex;
}

class LoginInstall : public ShellInstall {
public:
    LoginInstall() : ShellInstall(true) {}

    // The login skin offers remember and automatic login, and the user
    // configuration remembers admin with this password.
    void RememberAdmin(const std::string& password) {
        SetIni("AppComs/Main/AppComs/Skins/SysSkin.ini", "[loginview]\nShowRememberLogin=1\nShowAutoLogin=1\n");
        SetIni("AppComs/Main/UserConfig.ini",
               "[LoginInfo]\nRemember=1\nAutoLogin=1\nCode=admin\nPwd=" +
                   keelhub::EncryptString(password, "%^&7790QEKT", true, keelhub::kb128, keelhub::cmECB) + "\n");
    }
    // The key the installation's first run made for its account store.
    std::string AccountDbKey() const {
        return winsys::IniFile(Root() + "AppComs/Main/Crypt.ini").ReadString("Keys", "AccountDBKey", "");
    }
    // The account store made by a first run, admin's password set.
    void SetAdminPassword(const std::string& password) {
        sqldb::Database db(Root() + "Data/OrvixAccount.db", AccountDbKey(), false);
        db.Exec("UPDATE UC_Account SET password=? WHERE account='admin'", {Md5Hex(password)});
    }
    // A company in the account store and its row in the portal database, as
    // the add-company guide leaves them; answers its QYID.
    std::string AddCompany(const std::string& nsrsbh, const std::string& name, const std::string& region) {
        std::string qyid;
        {
            sqldb::Database db(Root() + "Data/OrvixAccount.db", AccountDbKey(), false);
            db.Exec("INSERT INTO UC_COMPANY(nsrsbh,qymc,qytype,ssdxzqhdm) VALUES(?,?,'10',?)", {nsrsbh, name, region});
            qyid = std::to_string(db.LastInsertRowId());
        }
        sqldb::Database portalDb(Root() + "Data/MainApp.db", kPortalDbKey, false);
        portalDb.Exec("INSERT INTO Orvix_QYKZXX(QYID,QYSBH,QYMC,XZQHDM) VALUES(?,?,?,?)",
                      {std::stoll(qyid), nsrsbh, name, region});
        return qyid;
    }
    // Every file of the logs and temporary folders holding the text.
    std::vector<std::string> FilesHolding(const std::string& text) const {
        std::vector<std::string> found;
        for (const char* folder : {"Log", "Temp", "OrvixPortalTemp", "KVPXTemp", "task_temp"}) {
            std::error_code ec;
            for (const auto& e : fs::recursive_directory_iterator(Root() + folder, ec)) {
                if (!e.is_regular_file()) continue;
                if (testkit::ScratchDir::read(e.path().string()).find(text) != std::string::npos)
                    found.push_back(e.path().string());
            }
        }
        return found;
    }
};

TEST(ShellLoginTest, RememberedRightPasswordPassesTheLoginStepAndAWrongOneOpensTheForm) {
    LoginInstall install;
    install.RememberAdmin(kRightPassword);
    // First run: the store is new and admin's password is not the remembered
    // one, so the silent login fails and the form opens.
    pid_t pid = install.Start({"FrameCode=A01"}, 0);
    EXPECT_TRUE(install.WaitForLog("Tfrm_Login.FormShow", 40000)) << install.Log();
    ::kill(pid, SIGKILL);
    ShellInstall::Wait(pid, 5000);
    EXPECT_EQ(install.Log().find("16 LoadLoginForm consume："), std::string::npos) << install.Log();

    install.SetAdminPassword(kRightPassword);
    // Past the login the start goes on to the company guide (the store has
    // no company yet); the test ends the program there.
    pid = install.Start({"FrameCode=A01"}, 0);
    EXPECT_TRUE(install.WaitForLog("16 LoadLoginForm consume：", 40000)) << install.Log();
    ::kill(pid, SIGKILL);
    ShellInstall::Wait(pid, 5000);
    const std::string log = install.Log();
    // The login form did not open this time.
    EXPECT_EQ(log.find("Tfrm_Login.FormShow", log.find("16 LoadLoginForm consume：")), std::string::npos);

    EXPECT_TRUE(install.FilesHolding(kRightPassword).empty()) << install.FilesHolding(kRightPassword)[0];
    EXPECT_TRUE(install.FilesHolding(Md5Hex(kRightPassword)).empty());
}

TEST(ShellLoginTest, AfterTheLoginTheStoredCompanyBecomesCurrentAndTheMainFrameOpens) {
    LoginInstall install;
    install.RememberAdmin(kRightPassword);
    // A first run makes the account store and the portal database.
    pid_t pid = install.Start({"FrameCode=A01"}, 0);
    ASSERT_TRUE(install.WaitForLog("Tfrm_Login.FormShow", 40000)) << install.Log();
    ::kill(pid, SIGKILL);
    ShellInstall::Wait(pid, 5000);
    install.SetAdminPassword(kRightPassword);
    const std::string qyid = install.AddCompany("91110108MA01TEST9X", "O'Neil 商贸", "1101");
    fs::remove_all(install.Root() + "Log");
    fs::create_directories(install.Root() + "Log");

    const std::string snapshot = install.Root() + "main_window.png";
    auto r = install.Run({"FrameCode=A01"}, 1500, {"CORVANE_TEST_SNAPSHOT=" + snapshot}, 60000);
    ASSERT_FALSE(r.timedOut) << install.Log();
    const std::string log = install.Log();
    size_t at = 0;
    for (const char* line : {"16 LoadLoginForm consume：", "19 FrameLoadSelectCompany consume：",
                             "21 InitGlobalCompanyInfo consume：", "30 InitMainFrame consume：",
                             "Harrowport.MessageLoop begin", "Harrowport.MainFrameHomeShown"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
    // The company bag holds the stored company once it is current.
    EXPECT_NE(log.find("InitGlobalCompanyInfo QYID:[" + qyid +
                       "] QYSBH:[91110108MA01TEST9X] QYMC:[O'Neil 商贸] XZQHDM:[1101]"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("[7001700"), std::string::npos) << log;
    // The real main window as the user sees it: its size, the standard
    // banner at the top (its grey main panel and its cream right panel), the
    // white home page and the status line at the bottom.
    QImage shot(QString::fromStdString(snapshot));
    ASSERT_FALSE(shot.isNull()) << snapshot;
    // The documentation's picture is refreshed from here on request.
    if (const char* keep = std::getenv("CORVANE_KEEP_SNAPSHOT"); keep && *keep)
        fs::copy_file(snapshot, keep, fs::copy_options::overwrite_existing);
    EXPECT_EQ(shot.size(), QSize(1010, 688));
    EXPECT_EQ(shot.pixelColor(100, 50), QColor(240, 240, 240));
    EXPECT_EQ(shot.pixelColor(720, 60), QColor(255, 251, 240));
    EXPECT_EQ(shot.pixelColor(1005, 676), QColor(0xE8, 0xEF, 0xF4));
    EXPECT_EQ(shot.pixelColor(600, 400), QColor(Qt::white));
}

TEST(ShellLoginTest, TheIgnoreLoginFlagOfTheFixedAccountStillNeedsTheRightPassword) {
    LoginInstall install;
    // A first run makes the account store.
    pid_t pid = install.Start({"FrameCode=A01"}, 0);
    EXPECT_TRUE(install.WaitForLog("Tfrm_Login.FormShow", 40000)) << install.Log();
    ::kill(pid, SIGKILL);
    ShellInstall::Wait(pid, 5000);
    install.SetAdminPassword(kRightPassword);

    // The micro portal's fixed account sends the ignore-login flag; with a
    // wrong password the flag alone lets nobody in and the form opens.
    for (const char* password : {"wrong-one", kRightPassword}) {
        fs::remove_all(install.Root() + "Log");
        fs::create_directories(install.Root() + "Log");
        install.SetIndividuation(std::string("checkServerTime=0\nLoginIgnore=1\nLoginUser=admin\nLoginPwd=") +
                                 password + "\n");
        const bool right = std::string(password) == kRightPassword;
        pid = install.Start({"FrameCode=A01"}, 0);
        EXPECT_TRUE(install.WaitForLog(right ? "16 LoadLoginForm consume：" : "Tfrm_Login.FormShow", 40000))
            << install.Log();
        ::kill(pid, SIGKILL);
        ShellInstall::Wait(pid, 5000);
        const std::string log = install.Log();
        EXPECT_NE(log.find("pamIgnorelogin refused"), std::string::npos) << log;
        EXPECT_EQ(log.find("16 LoadLoginForm consume：") != std::string::npos, right) << log;
        EXPECT_TRUE(install.FilesHolding(password).empty()) << password;
    }
}

}  // namespace
