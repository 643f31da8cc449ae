// Test helpers for tests that need a second process: the test executable
// starts itself again with CORVANE_TEST_ROLE set, and the ChildRole test
// plays that role. Readiness is signalled through files in a scratch folder.
#pragma once
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/winsys/process.h"

namespace winsys_test {

// Starts this test executable in the given role; the role's argument and the
// runtime folder go through the environment.
inline winsys::ProcessId StartRole(const std::string& role, const std::string& arg) {
    ::setenv("CORVANE_TEST_ROLE", role.c_str(), 1);
    ::setenv("CORVANE_TEST_ROLE_ARG", arg.c_str(), 1);
    std::string err;
    auto pid = winsys::StartProcess("/proc/self/exe", {"--gtest_filter=ChildRole.Run"}, {}, &err);
    ::unsetenv("CORVANE_TEST_ROLE");
    ::unsetenv("CORVANE_TEST_ROLE_ARG");
    return pid;
}

// Waits (bounded) until a file exists.
inline bool WaitForFile(const std::string& path, int timeoutMs = 10000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Ends a child whatever state it is in and reaps it.
struct ChildGuard {
    winsys::ProcessId pid = -1;
    ~ChildGuard() {
        if (pid > 0) {
            winsys::KillProcess(pid);
            winsys::WaitProcess(pid, 5000);
        }
    }
};

}  // namespace winsys_test
