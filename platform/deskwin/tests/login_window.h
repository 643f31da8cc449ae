// The small login window of the tests (fixture/login_window.cpp) on a
// virtual display: started as a program of its own, its state file read and
// waited on. Header-only, for every test that types into it.
#pragma once
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "platform/testkit/scratch.h"
#include "platform/winsys/process.h"

namespace deskwintest {

using State = std::map<std::string, std::string>;

inline State ReadState(const std::string& file) {
    State state;
    std::istringstream lines(testkit::ScratchDir::read(file));
    for (std::string line; std::getline(lines, line);)
        if (const size_t eq = line.find('='); eq != std::string::npos) state[line.substr(0, eq)] = line.substr(eq + 1);
    return state;
}

// Polls until the check holds; false when the time runs out.
inline bool Await(const std::function<bool()>& check, int timeoutMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!check()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The login window program, ended with the object.
class LoginWindow {
public:
    LoginWindow(const std::string& program, const std::string& stateFile, const std::string& title,
                const std::string& className)
        : stateFile_(stateFile) {
        pid_ = winsys::StartProcess(program, {stateFile, title, className});
    }
    ~LoginWindow() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            winsys::WaitProcess(pid_, 5000);
        }
    }
    LoginWindow(const LoginWindow&) = delete;
    LoginWindow& operator=(const LoginWindow&) = delete;

    int Pid() const { return pid_; }
    State Read() const { return ReadState(stateFile_); }
    // Waits until the state shows the value under the key.
    bool AwaitValue(const std::string& key, const std::string& value, int timeoutMs = 20000) const {
        return Await([&] { return Read()[key] == value; }, timeoutMs);
    }

private:
    std::string stateFile_;
    int pid_ = -1;
};

}  // namespace deskwintest
