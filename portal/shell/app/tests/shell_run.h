// A scratch copy of the installation folder with the recording module
// library in place of Keelhub (the real one kept beside it for the calls it
// forwards), and the program started from it as a child process with the
// offscreen platform and private drive, runtime and key-store folders.
#pragma once
#include <fcntl.h>
#include <openssl/evp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/shared_memory.h"
#include "platform/winsys/tests/env_guard.h"
#include "platform/ciphers/aes_string.h"
#include "portal/shell/instance/orvix_share_memory.h"
#include "portal/shell/instance/share_mem_stream.h"

namespace shelltest {

namespace fs = std::filesystem;

// The name of the fixture's company. Kept pictures show one as a clerk's own
// installation would; the other runs keep the quote in it, which every store
// and query on the way must carry through.
inline std::string FixtureCompanyName() {
    const char* keep = std::getenv("CORVANE_KEEP_PICTURES");
    return keep && *keep ? "北京华信商贸有限公司" : "O'Neil 商贸";
}

struct ChildResult {
    int exitCode = -1;  // -1 when it did not exit normally
    bool timedOut = false;
    double seconds = 0;
};

// The test process reads and cleans the shared block of an installation's
// programs: the block is kept per runtime folder, so the test names theirs
// while it opens it.
class ScopedRuntimeFolder {
public:
    explicit ScopedRuntimeFolder(const std::string& folder) { env_.Set("CORVANE_RUNTIME_DIR", folder); }

private:
    winsys_test::EnvGuard env_;
};

class ShellInstall {
public:
    // Folders of the build's installation that the shell does not start from.
    // realKeelhub: the build's module library stays in place of the recorder.
    explicit ShellInstall(bool realKeelhub = false) {
        const std::string dist = testkit::DistDir();
        root_ = dir_.str() + "/install/";
        fs::create_directories(root_);
        for (const auto& e : fs::directory_iterator(dist)) {
            const std::string name = e.path().filename().string();
            if (name == "DKDJ" || name == "AppModules" || name == "Log" || name == "Data") continue;
            fs::copy(e.path(), root_ + name, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
        // The start reads the communication and function files that the
        // withholding sub-application's record names, though not its modules.
        fs::create_directories(root_ + "DKDJ");
        for (const char* part : {"AppComs", "Funcs"})
            fs::copy(dist + "/DKDJ/" + part, root_ + "DKDJ/" + part, fs::copy_options::recursive);
        fs::create_directories(root_ + "Log");
        fs::create_directories(root_ + "Data");
        if (!realKeelhub) {
            fs::rename(root_ + "Modules/Keelhub.so", root_ + "Modules/KeelhubReal.so");
            fs::copy_file(KEELHUB_RECORDER, root_ + "Modules/Keelhub.so");
        }
        for (const char* d : {"drive_c", "drive_d", "home", "registry"}) fs::create_directories(dir_.str() + "/" + d);
        fs::create_directories(Runtime());
        fs::permissions(Runtime(), fs::perms::owner_all, fs::perm_options::replace);
        // No server on the internet is asked for the time, and the date check
        // is off unless a test turns it on.
        SetIni("AppComs/Main/OrvixCommon.ini", "[SysCofig]\nTimeSvcURL=http://127.0.0.1:9/\n");
        // The time service also asks a public server; no request of a test
        // leaves the machine: the portal's proxy is a port nobody serves.
        RoutePortalWebThrough(9);
        sysConfig_ = "[individuation]\ncheckServerTime=0\n";
        WriteSysConfig();
    }

    // The programs' shared block outlives them; it is this scratch
    // installation's own (one per runtime folder) and goes with it.
    ~ShellInstall() {
        ScopedRuntimeFolder scoped(Runtime());
        ::shm_unlink(winsys::SharedMemory::ObjectName(harrowport::ShareMemBlockName(harrowport::kOrvixShareMapName)).c_str());
    }

    const std::string& Root() const { return root_; }
    std::string Runtime() const { return dir_.str() + "/runtime"; }
    // The login record the running portal of that frame code publishes.
    std::string Record(const std::string& frameCode) const {
        ScopedRuntimeFolder scoped(Runtime());
        harrowport::TOrvixShareMemory shm(Root(), frameCode);
        return shm.GetCurMapRecord();
    }
    std::string DriveC() const { return dir_.str() + "/drive_c/"; }
    std::string Scratch() const { return dir_.str(); }
    std::string RecordFile() const { return dir_.str() + "/record.txt"; }
    // What the programs started from this copy wrote to standard error.
    std::string StderrFile() const { return dir_.str() + "/stderr.txt"; }
    std::string Stderr() const {
        std::error_code ec;
        return fs::exists(StderrFile(), ec) ? testkit::ScratchDir::read(StderrFile()) : std::string();
    }

    // The withholding sub-application as the installation ships it: its
    // folder with the entry and company modules, the service library and
    // service modules, and its database configuration.
    void AddSubApp() const {
        const std::string dist = testkit::DistDir();
        const auto opts = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(dist + "/DKDJ", root_ + "DKDJ", opts);
        fs::copy(dist + "/AppModules", root_ + "AppModules", opts);
    }

    // The system configuration the installation ships, with the date check
    // off (for tests that look at the program as it is installed).
    void KeepShippedSysConfig() {
        std::string shipped = testkit::ScratchDir::read(testkit::DistDir() + "/AppComs/Main/SysConfig.ini");
        const std::string section = "[individuation]\n";
        const size_t at = shipped.find(section);
        if (at == std::string::npos) shipped += "\n" + section + "checkServerTime=0\n";
        else shipped.insert(at + section.size(), "checkServerTime=0\n");
        SetIni("AppComs/Main/SysConfig.ini", shipped);
    }

    // The portal's proxy (the common proxy file on drive C) for its web
    // requests, the time queries among them: a local port.
    void RoutePortalWebThrough(int port) const {
        dir_.write("drive_c/Corvane/common/proxy.ini", "[PortalNetWork]\nProxyEnable=1\nProxyMode=0\n"
                                                       "ProxyServer=127.0.0.1\nProxyPort=" + std::to_string(port) + "\n");
    }

    // Replaces [individuation] of the portal's system configuration.
    void SetIndividuation(const std::string& lines) {
        sysConfig_ = "[individuation]\n" + lines;
        WriteSysConfig();
    }
    void SetIni(const std::string& rel, const std::string& text) const { dir_.write("install/" + rel, text); }

    // The program's environment; an extra "NAME=value" replaces the entry of
    // that name.
    std::vector<std::string> Env(int closeMs, const std::vector<std::string>& extra) const {
        std::vector<std::string> env = {
            "PATH=/usr/bin:/bin",
            "QT_QPA_PLATFORM=offscreen",
            "HOME=" + dir_.str() + "/home",
            "CORVANE_DRIVE_C=" + dir_.str() + "/drive_c",
            "CORVANE_DRIVE_D=" + dir_.str() + "/drive_d",
            "CORVANE_RUNTIME_DIR=" + Runtime(),
            "CORVANE_REGISTRY_DIR=" + dir_.str() + "/registry",
            "CORVANE_KEELHUB_RECORD=" + RecordFile(),
            "CORVANE_KEELHUB_FORWARD=" + root_ + "Modules/KeelhubReal.so",
        };
        if (closeMs > 0) env.push_back("CORVANE_TEST_CLOSE_MS=" + std::to_string(closeMs));
        // Under the sanitizer build the program runs with the options the
        // test run was given (scripts/sanitize.sh sets them).
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
        // An extra variable replaces one of the same name.
        for (const std::string& e : extra) {
            const std::string name = e.substr(0, e.find('=') + 1);
            auto same = std::find_if(env.begin(), env.end(), [&](const std::string& x) { return x.rfind(name, 0) == 0; });
            if (same != env.end()) *same = e;
            else env.push_back(e);
        }
        return env;
    }

    // Starts the program of the copy; -1 when it cannot be started. Its
    // standard error is added to StderrFile().
    pid_t Start(const std::vector<std::string>& args, int closeMs = 1500,
                const std::vector<std::string>& extraEnv = {}) const {
        std::vector<std::string> argv = {root_ + "Harrowport"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env = Env(closeMs, extraEnv);
        const std::string errFile = StderrFile();
        std::vector<char*> a, e;
        for (auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        for (auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        e.push_back(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::chdir(root_.c_str());
            int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, 1);
            int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (err >= 0) ::dup2(err, 2);
            ::execve(a[0], a.data(), e.data());
            ::_exit(127);
        }
        return pid;
    }

    static ChildResult Wait(pid_t pid, int timeoutMs) {
        ChildResult r;
        auto start = std::chrono::steady_clock::now();
        for (;;) {
            int status = 0;
            pid_t done = ::waitpid(pid, &status, WNOHANG);
            auto now = std::chrono::steady_clock::now();
            r.seconds = std::chrono::duration<double>(now - start).count();
            if (done == pid) {
                r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return r;
            }
            if (r.seconds * 1000 > timeoutMs) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                r.timedOut = true;
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    ChildResult Run(const std::vector<std::string>& args, int closeMs = 1500,
                    const std::vector<std::string>& extraEnv = {}, int timeoutMs = 60000) const {
        return Wait(Start(args, closeMs, extraEnv), timeoutMs);
    }

    // Every log file of the installation's Log folder of one stem, joined.
    std::string Log(const std::string& stem = "Debug") const {
        std::string all;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root_ + "Log", ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(stem + "_", 0) == 0) all += testkit::ScratchDir::read(e.path().string());
        }
        return all;
    }
    // A key the installation keeps for itself (AppComs/Main/Crypt.ini [Keys]).
    std::string KeptKey(const std::string& setting) const {
        return winsys::IniFile(root_ + "AppComs/Main/Crypt.ini").ReadString("Keys", setting, "");
    }
    std::vector<std::string> LogFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(root_ + "Log", ec))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        return names;
    }

    // The recorded calls: export name and parameter text, in call order.
    std::vector<std::pair<std::string, std::string>> Calls() const {
        std::vector<std::pair<std::string, std::string>> calls;
        std::ifstream in(RecordFile());
        std::string line;
        while (std::getline(in, line)) {
            size_t tab = line.find('\t');
            calls.push_back({line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)});
        }
        return calls;
    }

    // Waits until the log holds the text; false after the time-out.
    bool WaitForLog(const std::string& text, int timeoutMs, const std::string& stem = "Debug") const {
        for (int waited = 0; waited < timeoutMs; waited += 25) {
            if (Log(stem).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

private:
    void WriteSysConfig() { SetIni("AppComs/Main/SysConfig.ini", sysConfig_); }

    testkit::ScratchDir dir_;
    std::string root_;
    std::string sysConfig_;
};

// The password the login tests give admin.
inline constexpr char kRightPassword[] = "Right#4711";

inline std::string Md5Hex(const std::string& text) {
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

// A scratch installation with the real module library and its stores, as
// the login and company tests prepare them.
class LoginInstall : public ShellInstall {
public:
    LoginInstall() : ShellInstall(true) {}

    // The login skin offers remember and automatic login, and the user
    // configuration remembers admin with this password.
    void RememberAdmin(const std::string& password) {
        SetIni("AppComs/Main/AppComs/Skins/SysSkin.ini", "[loginview]\nShowRememberLogin=1\nShowAutoLogin=1\n");
        SetIni("AppComs/Main/UserConfig.ini",
               "[LoginInfo]\nRemember=1\nAutoLogin=1\nCode=admin\nPwd=" +
                   ciphers::EncryptString(password, "%^&7790QEKT", true, ciphers::kb128, ciphers::cmECB) + "\n");
    }
    // The keys the installation's first run made for its account store and portal database.
    std::string AccountDbKey() const { return KeptKey("AccountDBKey"); }
    std::string PortalDbKey() const { return KeptKey("MainAppDBKey"); }
    // Where the account store lies when the portal database is on a server:
    // the statement run there, answering the first value of its first row.
    using AccountServer = std::function<std::string(const std::string& sql, const std::vector<sqldb::Value>& values)>;
    void UseAccountServer(AccountServer server) { accountServer_ = std::move(server); }

    // The account store made by a first run, admin's password set.
    void SetAdminPassword(const std::string& password) {
        AccountRun("UPDATE UC_Account SET password=? WHERE account='admin'", {Md5Hex(password)});
    }
    // A company in the account store (of the agency when one is named), as
    // the add-company guide leaves it there; answers its QYID.
    std::string AddAccountCompany(const std::string& nsrsbh, const std::string& name, const std::string& region,
                                  const std::string& agencyId = {}) {
        return AccountRun("INSERT INTO UC_COMPANY(nsrsbh,qymc,qytype,ssdxzqhdm,agentid) VALUES(?,?,'10',?,?)",
                          {nsrsbh, name, region, agencyId}, true);
    }
    // The company in the account store and its row in the portal database
    // file; answers its QYID.
    std::string AddCompany(const std::string& nsrsbh, const std::string& name, const std::string& region,
                           const std::string& agencyId = {}) {
        const std::string qyid = AddAccountCompany(nsrsbh, name, region, agencyId);
        sqldb::Database portalDb(Root() + "Data/MainApp.db", PortalDbKey(), false);
        portalDb.Exec("INSERT INTO Orvix_QYKZXX(QYID,QYSBH,QYMC,XZQHDM) VALUES(?,?,?,?)",
                      {std::stoll(qyid), nsrsbh, name, region});
        return qyid;
    }
    // A first run makes the account store and the portal database; it is
    // ended at the login form. Then admin's password is set.
    bool MakeStores(const std::string& adminPassword) {
        pid_t pid = Start({"FrameCode=A01"}, 0);
        const bool formShown = WaitForLog("Tfrm_Login.FormShow", 40000);
        ::kill(pid, SIGKILL);
        Wait(pid, 5000);
        if (!formShown) return false;
        SetAdminPassword(adminPassword);
        ClearLog();
        return true;
    }
    void ClearLog() const {
        fs::remove_all(Root() + "Log");
        fs::create_directories(Root() + "Log");
    }
    // An agency in the account store (the main entity of the edition that
    // keeps clients' companies); answers its id.
    std::string AddAgency(const std::string& nsrsbh, const std::string& name) {
        return AccountRun("INSERT INTO UC_COMPANY(nsrsbh,qymc,qytype) VALUES(?,?,'20')", {nsrsbh, name}, true);
    }
    // The account's main entity, as the add-company guide of the agency
    // edition leaves it: the agency whose clients' companies admin keeps.
    void SetAdminMainID(const std::string& mainID) {
        AccountRun("UPDATE UC_Account SET G_ID=? WHERE account='admin'", {mainID});
    }
    // The id of the first agency of the account store; empty without one.
    std::string AgencyId() const {
        sqldb::Database db(Root() + "Data/OrvixAccount.db", AccountDbKey(), false);
        sqldb::Statement q(db, "SELECT CAST(g_id AS TEXT) FROM UC_COMPANY WHERE qytype='20' ORDER BY g_id");
        return q.Step() ? q.Text(0) : std::string();
    }
    // A statement on the account store; with newCompany the number of the
    // company it added.
    std::string AccountRun(const std::string& sql, const std::vector<sqldb::Value>& values, bool newCompany = false) {
        if (accountServer_) {
            accountServer_(sql, values);
            return newCompany ? accountServer_("SELECT CAST(MAX(g_id) AS CHAR) FROM UC_COMPANY", {}) : std::string();
        }
        sqldb::Database db(Root() + "Data/OrvixAccount.db", AccountDbKey(), false);
        db.Exec(sql, values);
        return newCompany ? std::to_string(db.LastInsertRowId()) : std::string();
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

private:
    AccountServer accountServer_;
};

// Whether the names occur in this order among the calls (others may lie between).
inline bool CallsInOrder(const std::vector<std::pair<std::string, std::string>>& calls,
                         const std::vector<std::string>& names, std::string* missing = nullptr) {
    size_t at = 0;
    for (const auto& name : names) {
        while (at < calls.size() && calls[at].first != name) ++at;
        if (at == calls.size()) {
            if (missing) *missing = name;
            return false;
        }
        ++at;
    }
    return true;
}

}  // namespace shelltest
