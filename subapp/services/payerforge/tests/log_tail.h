// Test helper: what a test adds to the service library's monthly log
// (earlier runs stay in the file). Header-only.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "platform/winsys/log.h"

namespace payertest {

class LogTail {
public:
    LogTail() : start_(Read().size()) {}
    std::string Text() const {
        std::string all = Read();
        return all.size() > start_ ? all.substr(start_) : std::string();
    }

private:
    static std::string Read() {
        std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
        std::ostringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    size_t start_;
};

}  // namespace payertest
