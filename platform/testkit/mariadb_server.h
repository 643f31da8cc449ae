// A private MariaDB server for tests: a data folder made by
// mariadb-install-db (once per user, then copied) in a temporary folder,
// mariadbd started as a child process on a local socket only (no network),
// stopped by its process id.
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
    // may use it alone; host is the socket path.
    struct Account {
        std::string host, database, user, password;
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
    pid_t pid_ = -1;
    int databases_ = 0;
};

}  // namespace testkit
