// A cloud store that takes connections and never answers: the kernel
// completes them on a listening socket that nothing reads or replies on.
// Header-only, for the tests of what the program does while a store hangs.
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/winsys/ini_file.h"

namespace shelltest {

class StallingStore {
public:
    StallingStore() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), n), 0);
        EXPECT_EQ(::listen(fd_, 16), 0);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    ~StallingStore() { ::close(fd_); }
    StallingStore(const StallingStore&) = delete;
    StallingStore& operator=(const StallingStore&) = delete;

    // Points the cloud client library of folder at this store, its network
    // test giving up after seconds.
    void WriteClientSettings(const std::string& folder, int seconds) const {
        winsys::IniFile ini(folder + "/Skyrest.ini", winsys::IniEncoding::Utf8);
        ini.WriteString("Store", "Address", "http://127.0.0.1:" + std::to_string(port_));
        ini.WriteInteger("Store", "ConnectTimeout", seconds);
    }
    // The connections asked for since the last call.
    int Connections() {
        int count = 0;
        for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0; ++count) ::close(c);
        return count;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace shelltest
