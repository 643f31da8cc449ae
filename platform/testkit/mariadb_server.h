// A private MariaDB server for tests: a data folder made by
// mariadb-install-db (once per user, then copied) in a temporary folder,
// mariadbd started as a child process on a local socket only (no network,
// unless asked to listen on the loopback address too), stopped by its
// process id.
// Where the server programs are not installed, Start says so and the tests
// that need it skip with that message.
#pragma once
#include <sys/types.h>

#include <string>

namespace testkit {

class MariaDBServer {
public:
    MariaDBServer();
    ~MariaDBServer();  // stops the server and removes its folder
    MariaDBServer(const MariaDBServer&) = delete;
    MariaDBServer& operator=(const MariaDBServer&) = delete;

    // The one server of this test program, started on first use and stopped
    // when the program ends; nullptr with the reason in why when it cannot
    // run here.
    static MariaDBServer* Shared(std::string& why);

    // Before Start: the server listens on a free TCP port of 127.0.0.1 as
    // well (a server reached as host and port; no TLS, the address being
    // this computer's), and the accounts NewDatabase makes log in there.
    void ListenOnLoopback() { loopback_ = true; }
    // Before Start: the server listens on a free TCP port of 127.0.0.2 with
    // TLS (the certificate and key PEM files given), an address the clients
    // take for another computer's and so reach over TLS only; the accounts
    // NewDatabase makes log in there.
    void ListenWithTls(const std::string& certFile, const std::string& keyFile) {
        loopback_ = true;
        tlsCert_ = certFile;
        tlsKey_ = keyFile;
    }
    // The TCP port while listening on the loopback address, else 0.
    unsigned Port() const { return port_; }

    // Makes the data folder on the first start, then starts the server and
    // waits until it answers. False with the reason in error.
    bool Start(std::string& error);
    // Ends the server (SIGTERM, then SIGKILL after 20 s) and waits for it.
    void Stop();
    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    const std::string& Socket() const { return socket_; }
    const std::string& Folder() const { return folder_; }

    // An empty database of its own and a user with a random password that
    // may use it alone; host is the socket path. On a server listening on
    // the loopback address, tcpHost and port reach it over TCP.
    struct Account {
        std::string host, database, user, password;
        std::string tcpHost;
        unsigned port = 0;
    };
    bool NewDatabase(Account& account, std::string& error);

    // Stops the server's process, as a pulled cable leaves it (connections
    // stay open, nothing answers), and returns once every thread of it has
    // stopped: the signal alone returns earlier, and on a busy machine a
    // statement sent at once was still answered. False with the reason.
    bool Freeze(std::string& error);
    // Lets a frozen server go on; safe from any thread.
    void Thaw();

    // Runs statements as the server's administrator (root, local socket).
    bool AdminRun(const std::string& sql, std::string& error);

private:
    std::string folder_, socket_;
    std::string tlsCert_, tlsKey_;
    bool loopback_ = false;
    unsigned port_ = 0;
    pid_t pid_ = -1;
    int databases_ = 0;
};

}  // namespace testkit
