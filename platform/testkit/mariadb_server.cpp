// The private test server: programs found on the path (or Debian's
// /usr/sbin), children started with posix_spawn, readiness checked by
// connecting as the administrator over the socket.
#include "platform/testkit/mariadb_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <mysql.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace testkit {

namespace {

namespace fs = std::filesystem;

// The order of names is the order of preference: a name is looked for in every folder before the
// next name is tried, so mariadbd in /usr/sbin wins over mysqld in the first folder of PATH. Empty
// when no name is found.
std::string FindProgram(std::initializer_list<const char*> names) {
    std::vector<std::string> dirs;
    if (const char* path = std::getenv("PATH")) {
        std::stringstream ss(path);
        for (std::string d; std::getline(ss, d, ':');)
            if (!d.empty()) dirs.push_back(d);
    }
    dirs.push_back("/usr/sbin");
    dirs.push_back("/usr/bin");
    for (const char* name : names)
        for (const auto& d : dirs) {
            const fs::path p = fs::path(d) / name;
            if (access(p.c_str(), X_OK) == 0) return p.string();
        }
    return {};
}

// Starts the program with its arguments, output into the log file; the
// child ends with the test program even when that one crashes. The child's
// id, or -1 with the reason in error.
pid_t Spawn(const std::vector<std::string>& args, const std::string& log, std::string& error) {
    // The array is built before the fork, so the child need not allocate memory, which can
    // deadlock when another thread held the allocator's lock. The pointers lead into args, and
    // execv needs the closing null.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = "cannot start " + args[0] + ": " + std::strerror(errno);
        return -1;
    }
    if (pid == 0) {
        // The kernel sends this signal when the thread that forked ends, so a server lives no
        // longer than the thread that called Start. A parent that died before this call would
        // cause no signal; the comparison with the id taken before the fork catches that.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (in >= 0) dup2(in, 0);
        execv(argv[0], argv.data());
        // Reached when execv failed. _exit skips the exit handlers and destructors inherited from
        // the test program. Spawn has by then returned a valid id, so callers learn of the failure
        // from waitpid.
        _exit(127);
    }
    return pid;
}

// The last 1500 bytes, enough for a failure message: of a 4000-byte log, the text from byte 2500
// on. A file that cannot be read gives an empty text.
std::string Tail(const std::string& file) {
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.size() > 1500 ? all.substr(all.size() - 1500) : all;
}

// The letters hold no quote or backslash, so NewDatabase can put the result into SQL without
// escaping. The - 1 keeps the array's closing null out of the draw.
std::string RandomText(size_t n) {
    static const char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device rd;
    std::string s;
    for (size_t i = 0; i < n; ++i) s += letters[rd() % (sizeof letters - 1)];
    return s;
}

bool IsRoot() { return geteuid() == 0; }

// The caller owns the handle returned and closes it with mysql_close; nullptr comes with the
// reason in error.
MYSQL* AdminConnect(const std::string& socket, std::string& error) {
    static std::once_flag once;
    // The library's initialisation must not run in two threads at once, and mysql_init would
    // otherwise trigger it by itself.
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
    MYSQL* h = mysql_init(nullptr);
    unsigned timeout = 2;
    mysql_options(h, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // CLIENT_MULTI_STATEMENTS lets AdminRun send several statements as one text, which NewDatabase
    // relies on.
    if (!mysql_real_connect(h, "localhost", "root", "", nullptr, 0, socket.c_str(), CLIENT_MULTI_STATEMENTS)) {
        error = mysql_error(h);
        mysql_close(h);
        return nullptr;
    }
    return h;
}

// The data folder mariadb-install-db makes, kept once per user in the
// temporary folder and copied for each server: making it takes seconds,
// copying it a moment. Test programs that start at once take turns on a
// lock file; a template not of this user's own is not used.
bool InstalledTemplate(const std::string& install, std::string& templ, std::string& error) {
    const fs::path base = fs::temp_directory_path() / ("corvane-mdb-template-" + std::to_string(geteuid()));
    std::error_code ec;
    fs::create_directory(base, ec);
    struct stat st {};
    // The result of create_directory is not looked at, since the folder usually exists already;
    // this check decides. lstat judges the entry itself, so a link to a folder is refused as well.
    if (lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        error = "the folder " + base.string() + " is not this user's own";
        return false;
    }
    chmod(base.c_str(), 0700);
    const int lock = open((base / "lock").c_str(), O_RDWR | O_CREAT, 0600);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        if (lock >= 0) close(lock);
        error = "cannot lock " + base.string();
        return false;
    }
    templ = (base / "data").string();
    // The folder of the system tables marks a finished template. A program that waited on the lock
    // while another one installed finds it here and goes straight to copying.
    bool ok = fs::exists(base / "data" / "mysql");
    if (!ok) {
        fs::remove_all(base / "data", ec);
        // The "normal" method lets AdminConnect log in as root whichever system user runs the
        // tests. The small log file keeps each copy quick, and Start passes the same size.
        std::vector<std::string> args = {install, "--no-defaults", "--datadir=" + templ,
                                         "--auth-root-authentication-method=normal", "--skip-test-db",
                                         "--innodb-log-file-size=4M"};
        if (IsRoot()) args.push_back("--user=root");
        const std::string log = (base / "install.log").string();
        const pid_t p = Spawn(args, log, error);
        if (p >= 0) {
            int status = 0;
            waitpid(p, &status, 0);
            ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!ok) {
                error = "mariadb-install-db failed: " + Tail(log);
                // A half-made folder could pass the check for "mysql" above, so it goes before the
                // lock is released and the next caller installs afresh.
                fs::remove_all(base / "data", ec);
            }
        }
    }
    // Unlocking by name frees the lock even if a child process still holds an inherited copy of
    // the descriptor; closing alone would not.
    flock(lock, LOCK_UN);
    close(lock);
    return ok;
}

// A TCP port of 127.0.0.1 nobody listens on now; 0 when none is found.
unsigned FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel to pick a free port, which getsockname then reads back. It comes in
    // network byte order: the bytes 1F 90 are port 8080, but read directly on a little-endian
    // machine they would give 36895.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    unsigned port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// Both are guarded by the mutex in Shared. A reason left in g_sharedWhy records a failed start, so
// later calls return it at once instead of trying again.
std::unique_ptr<MariaDBServer> g_shared;
std::string g_sharedWhy;

}  // namespace

MariaDBServer::MariaDBServer() = default;

MariaDBServer::~MariaDBServer() {
    // Stop waits for the process to end, so the server no longer writes into the folder while it
    // is removed. The folder goes even when Start failed after making it.
    Stop();
    if (!folder_.empty()) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

MariaDBServer* MariaDBServer::Shared(std::string& why) {
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    if (!g_shared && g_sharedWhy.empty()) {
        auto s = std::make_unique<MariaDBServer>();
        if (s->Start(g_sharedWhy)) {
            g_shared = std::move(s);
            std::atexit([] { g_shared.reset(); });
        }
    }
    why = g_sharedWhy;
    // The pointer stays owned by g_shared; callers must not delete it.
    return g_shared.get();
}

bool MariaDBServer::Start(std::string& error) {
    if (Running()) return true;
    const std::string server = FindProgram({"mariadbd", "mysqld"});
    const std::string install = FindProgram({"mariadb-install-db", "mysql_install_db"});
    if (server.empty() || install.empty()) {
        error = "MariaDB server programs (mariadbd, mariadb-install-db) are not installed";
        return false;
    }
    // A Start after Stop skips this block and runs on the same data and socket path, so databases
    // made earlier are still there.
    if (folder_.empty()) {
        std::string pattern = (fs::temp_directory_path() / "corvane-mdb-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, hence the writable string. The names are
        // short because Linux limits a socket path to 108 bytes; under /tmp this one takes 30.
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder";
            return false;
        }
        folder_ = pattern;
        socket_ = folder_ + "/m.sock";
        // Its own folder for temporary tables: servers of test programs that
        // run at once otherwise share /tmp, and one's clean-up removed the
        // files of another's running query.
        fs::create_directory(folder_ + "/tmp");
        std::string templ;
        if (!InstalledTemplate(install, templ, error)) return false;
        std::error_code ec;
        fs::copy(templ, folder_ + "/data", fs::copy_options::recursive, ec);
        if (ec) {
            error = "cannot copy the installed data folder: " + ec.message();
            return false;
        }
    }
    // The server accepts --no-defaults only as its first option.
    std::vector<std::string> args = {server,
                                     "--no-defaults",
                                     "--datadir=" + folder_ + "/data",
                                     "--socket=" + socket_,
                                     "--skip-networking",
                                     "--innodb-log-file-size=4M",
                                     "--innodb-buffer-pool-size=32M",
                                     "--pid-file=" + folder_ + "/m.pid",
                                     "--tmpdir=" + folder_ + "/tmp",
                                     "--log-error=" + folder_ + "/error.log"};
    if (loopback_) {
        // A port once chosen is kept for later starts, so accounts handed out before a restart
        // still carry the right one.
        if (!port_) port_ = FreeLoopbackPort();
        if (!port_) {
            error = "no free TCP port on 127.0.0.1";
            return false;
        }
        // The text must stay the same as in the list above, since erase needs an element that find
        // has found.
        args.erase(std::find(args.begin(), args.end(), std::string("--skip-networking")));
        args.push_back(tlsCert_.empty() ? "--bind-address=127.0.0.1" : "--bind-address=127.0.0.2");
        if (!tlsCert_.empty()) {
            args.push_back("--ssl-cert=" + tlsCert_);
            args.push_back("--ssl-key=" + tlsKey_);
        }
        args.push_back("--port=" + std::to_string(port_));
        // TCP logins match the accounts' "127.0.0.1", never a looked-up name.
        args.push_back("--skip-name-resolve");
    }
    // The server refuses to run as root unless told to by this option.
    if (IsRoot()) args.push_back("--user=root");
    pid_ = Spawn(args, folder_ + "/server.log", error);
    if (pid_ < 0) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // Checked before each connection attempt, so a server that fails at once is reported
        // without waiting out the 60 s. waitpid has reaped the child here; pid_ is cleared because
        // the system may give that id to another process.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error = "mariadbd ended at start: " + Tail(folder_ + "/error.log");
            return false;
        }
        // Refused connections are normal while the server is still starting, so their reasons are
        // dropped.
        std::string ignored;
        if (MYSQL* h = AdminConnect(socket_, ignored)) {
            mysql_close(h);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Stopped before the log is read, so that the tail includes what the server wrote while
    // shutting down.
    Stop();
    error = "mariadbd did not answer within 60 s: " + Tail(folder_ + "/error.log");
    return false;
}

void MariaDBServer::Stop() {
    // Makes Stop harmless before a start and when repeated, as in the destructor after an explicit
    // Stop.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    // Zero means the child still runs. A frozen server does not act on SIGTERM until it is thawed,
    // so it takes the full 20 s here and then SIGKILL, which works on a stopped process too.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
}

bool MariaDBServer::Freeze(std::string& error) {
    if (pid_ <= 0) {
        error = "the server is not running";
        return false;
    }
    if (kill(pid_, SIGSTOP) != 0) {
        error = std::string("cannot stop the server: ") + std::strerror(errno);
        return false;
    }
    // The parent hears of the stop once the last of the server's threads
    // has stopped.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // WUNTRACED makes waitpid report a stopped child as well as an ended one. The kernel
        // reports each stop once, so call Thaw before freezing again.
        const pid_t r = waitpid(pid_, &status, WNOHANG | WUNTRACED);
        if (r == pid_ && WIFSTOPPED(status)) return true;
        // Either the child has ended and is reaped now, or there is no such child; in both cases
        // the id must not be signalled again.
        if (r == pid_ || r < 0) {
            pid_ = -1;
            error = "the server ended instead of stopping";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Takes the stop signal back, so a failed Freeze does not leave the server half stopped.
    kill(pid_, SIGCONT);
    error = "the server's threads did not stop within 20 s";
    return false;
}

// Sends the signal without waiting. pid_ is kept during a freeze, so Running stays true
// throughout.
void MariaDBServer::Thaw() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

bool MariaDBServer::AdminRun(const std::string& sql, std::string& error) {
    MYSQL* h = AdminConnect(socket_, error);
    if (!h) return false;
    bool ok = mysql_real_query(h, sql.data(), sql.size()) == 0;
    // Every result of a multi-statement text is read, so a later failure shows.
    while (ok) {
        if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
        // 0 means another result follows, -1 that there is none, and a positive value that the
        // next statement failed. Three statements that return no rows give 0, 0, -1 and end with
        // ok still true.
        const int more = mysql_next_result(h);
        if (more > 0) ok = false;
        if (more != 0) break;
    }
    // The message belongs to the handle, so it is copied before the handle is closed.
    if (!ok) error = mysql_error(h);
    mysql_close(h);
    return ok;
}

bool MariaDBServer::NewDatabase(Account& account, std::string& error) {
    // The process id and a counter keep names apart: the second call in process 4711 gives 4711_2.
    // The counter also moves on when the SQL fails, so a name is not tried twice.
    const std::string tag = std::to_string(getpid()) + "_" + std::to_string(++databases_);
    account.host = socket_;
    account.database = "corvane_t" + tag;
    account.user = "clerk" + tag;
    account.password = "Pw-" + RandomText(16);
    // The address must match the one Start binds to. The port is chosen in Start, so call this on
    // a started server. The account is filled in before the SQL runs and means nothing when false
    // is returned.
    account.tcpHost = !port_ ? "" : tlsCert_.empty() ? "127.0.0.1" : "127.0.0.2";
    account.port = port_;
    std::string sql = "CREATE DATABASE `" + account.database + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;";
    // The server treats the same user name from different hosts as separate accounts, so each host
    // needs its own CREATE USER and GRANT. With a port that makes 7 statements in all, without one
    // 3, for the socket alone.
    for (const char* from : {"localhost", "127.0.0.1", "127.0.0.2"}) {
        if (!port_ && std::string(from) != "localhost") continue;
        sql += "CREATE USER '" + account.user + "'@'" + from + "' IDENTIFIED BY '" + account.password + "';" +
               "GRANT ALL ON `" + account.database + "`.* TO '" + account.user + "'@'" + from + "';";
    }
    return AdminRun(sql, error);
}

}  // namespace testkit
