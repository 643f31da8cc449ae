// IDebugger: the log sink of the service library. Debug lines are written
// only while debug output is on; log lines always.
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svc {

class IDebugger : public virtual IInterface {
public:
    static constexpr const char* kIID = "{2F6A9C71-4B0E-4D38-8E25-9A1C7B3E6D05}";
    virtual bool DebugOn() = 0;
    virtual void SetDebugOn(bool on) = 0;
    virtual void Separator() = 0;
    virtual void MethodBegin(const std::string& method, const std::string& detail) = 0;
    virtual void MethodEnd(const std::string& method, const std::string& detail) = 0;
    virtual void Debug(const std::string& message, const std::string& detail, int level) = 0;
    // An ordinary log line.
    virtual void Log(const std::string& message, const std::string& detail, int level) = 0;
    // An error line ("[Class.Method]message").
    virtual void LogError(const std::string& message, const std::string& detail, int level) = 0;
};

}  // namespace svc
