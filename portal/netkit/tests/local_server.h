// A small HTTP server on 127.0.0.1 (ephemeral port) for the network tests,
// a listening socket that never answers, and a SOCKS 5 proxy that relays.
#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

class LocalServer {
public:
    LocalServer() { port_ = server_.bind_to_any_port("127.0.0.1"); }
    ~LocalServer() { Stop(); }
    // Handlers are added first, then Start.
    httplib::Server& server() { return server_; }
    void Start() {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is ignored until the server runs; wait for that (bounded).
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Accepts connections into its backlog and never reads or answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A SOCKS 5 proxy on 127.0.0.1 (RFC 1928, CONNECT to an IPv4 address or a
// host name, which must be "localhost" or an IPv4 text here), with the user
// and password method (RFC 1929) when a user is given: a client that does
// not offer it, or sends other credentials, is turned away. Each accepted
// connection is relayed to its target; targets and credentials are kept.
class Socks5Server {
public:
    explicit Socks5Server(std::string user = {}, std::string password = {})
        : user_(std::move(user)), password_(std::move(password)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 16);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        accept_ = std::thread([this] { AcceptLoop(); });
    }
    ~Socks5Server() {
        stop_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        if (accept_.joinable()) accept_.join();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : sessions_)
            if (t.joinable()) t.join();
        for (int fd : open_) ::close(fd);
        ::close(listen_);
    }
    int port() const { return port_; }
    // "host:port" of every CONNECT asked for, in order.
    std::vector<std::string> Targets() {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }
    // "user:password" of every authentication sent.
    std::vector<std::string> Credentials() {
        std::lock_guard<std::mutex> lock(mutex_);
        return credentials_;
    }

private:
    static bool ReadAll(int fd, unsigned char* p, size_t n) {
        while (n > 0) {
            ssize_t r = ::recv(fd, p, n, 0);
            if (r <= 0) return false;
            p += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }
    static bool WriteAll(int fd, const unsigned char* p, size_t n) {
        while (n > 0) {
            ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
            if (r <= 0) return false;
            p += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }
    void AcceptLoop() {
        while (!stop_) {
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) {
                if (stop_) return;
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            open_.push_back(fd);
            sessions_.emplace_back([this, fd] { Session(fd); });
        }
    }
    void Session(int client) {
        int target = -1;
        Serve(client, target);
        if (target >= 0) ::close(target);
        ::shutdown(client, SHUT_RDWR);
    }
    void Serve(int client, int& target) {
        unsigned char head[2];
        if (!ReadAll(client, head, 2) || head[0] != 5) return;
        std::vector<unsigned char> methods(head[1]);
        if (!ReadAll(client, methods.data(), methods.size())) return;
        const unsigned char wanted = user_.empty() ? 0x00 : 0x02;
        bool offered = false;
        for (unsigned char m : methods) offered = offered || m == wanted;
        const unsigned char choice[2] = {5, static_cast<unsigned char>(offered ? wanted : 0xFF)};
        if (!WriteAll(client, choice, 2) || !offered) return;
        if (wanted == 0x02) {
            unsigned char v[2];
            if (!ReadAll(client, v, 2)) return;
            std::string user(v[1], '\0');
            if (!ReadAll(client, reinterpret_cast<unsigned char*>(user.data()), user.size())) return;
            unsigned char plen = 0;
            if (!ReadAll(client, &plen, 1)) return;
            std::string password(plen, '\0');
            if (!ReadAll(client, reinterpret_cast<unsigned char*>(password.data()), password.size())) return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                credentials_.push_back(user + ":" + password);
            }
            const bool good = user == user_ && password == password_;
            const unsigned char status[2] = {1, static_cast<unsigned char>(good ? 0 : 1)};
            if (!WriteAll(client, status, 2) || !good) return;
        }
        unsigned char req[4];
        if (!ReadAll(client, req, 4) || req[1] != 1) return;
        std::string host;
        if (req[3] == 1) {
            unsigned char ip[4];
            if (!ReadAll(client, ip, 4)) return;
            char text[INET_ADDRSTRLEN];
            ::inet_ntop(AF_INET, ip, text, sizeof text);
            host = text;
        } else if (req[3] == 3) {
            unsigned char n = 0;
            if (!ReadAll(client, &n, 1)) return;
            host.assign(n, '\0');
            if (!ReadAll(client, reinterpret_cast<unsigned char*>(host.data()), n)) return;
        } else {
            return;
        }
        unsigned char p[2];
        if (!ReadAll(client, p, 2)) return;
        const int port = (p[0] << 8) | p[1];
        {
            std::lock_guard<std::mutex> lock(mutex_);
            targets_.push_back(host + ":" + std::to_string(port));
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        const bool known = host == "localhost" ? (to.sin_addr.s_addr = htonl(INADDR_LOOPBACK), true)
                                               : ::inet_pton(AF_INET, host.c_str(), &to.sin_addr) == 1;
        target = known ? ::socket(AF_INET, SOCK_STREAM, 0) : -1;
        const bool connected = target >= 0 && ::connect(target, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        const unsigned char reply[10] = {5, static_cast<unsigned char>(connected ? 0 : 5), 0, 1, 0, 0, 0, 0, 0, 0};
        if (!WriteAll(client, reply, sizeof reply) || !connected) return;
        pollfd fds[2] = {{client, POLLIN, 0}, {target, POLLIN, 0}};
        unsigned char buf[8192];
        while (!stop_) {
            if (::poll(fds, 2, 200) < 0) return;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
                if (n <= 0 || !WriteAll(fds[1 - i].fd, buf, static_cast<size_t>(n))) return;
            }
        }
    }

    std::string user_, password_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread accept_;
    std::mutex mutex_;
    std::vector<std::thread> sessions_;
    std::vector<int> open_;
    std::vector<std::string> targets_, credentials_;
};

}  // namespace nettest
