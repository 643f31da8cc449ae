// The desktop agent's operations (TAbstractCorvaneAgent) and their binding
// to the agent library's exports (TCorvaneAgent): each call goes through a
// buffer of the agreed size; a missing export does nothing, or says so under
// "ResultStrMsg" in the caller's parameters where the call has them.
#pragma once
#include <string>

#include "contracts/portal/corvane_agent.h"
#include "platform/winsys/module.h"

namespace harrowport::agent {

class TAbstractCorvaneAgent {
public:
    virtual ~TAbstractCorvaneAgent() = default;
    virtual void StartAppMonitor(int a, int b) = 0;
    virtual void StopAppMonitor() = 0;
    virtual void HideCorvaneAgent() = 0;
    virtual int ExecAppRegFunc(int a, int b, const std::string& id, std::string& params) = 0;
    virtual int ExecAppRegFuncByCode(int a, int b, const std::string& code, std::string& params) = 0;
    virtual void InitMonitor(void* host, std::string& params, portal::agent::ItemClickFn onClick,
                             portal::agent::AgentDataFn onData, portal::agent::ParamRequestFn onParams,
                             void* context) = 0;
    virtual void ClearFixedOptions(const std::string& groupId) = 0;
    virtual void AddFixedOptions(const std::string& groupId, const std::string& json) = 0;
    virtual void ShowCorvaneAgent(int mode) = 0;
    virtual void RefreshCorvaneAgent() = 0;
    virtual void CloseCorvaneAgent() = 0;
    virtual void ChangeCorvaneAgentStyle(const std::string& topic, const std::string& value) = 0;
};

class TCorvaneAgent : public TAbstractCorvaneAgent {
public:
    // The library "CorvaneAgent/Pucklet" under the program folder (logged
    // when missing); not loaded until LoadDLL.
    explicit TCorvaneAgent(const std::string& programFolder);
    ~TCorvaneAgent() override;
    const std::string& LibraryPath() const { return path_; }
    bool Loaded() const { return module_ != nullptr; }
    bool LoadDLL();

    void StartAppMonitor(int a, int b) override;
    void StopAppMonitor() override;
    void HideCorvaneAgent() override;
    int ExecAppRegFunc(int a, int b, const std::string& id, std::string& params) override;
    int ExecAppRegFuncByCode(int a, int b, const std::string& code, std::string& params) override;
    void InitMonitor(void* host, std::string& params, portal::agent::ItemClickFn onClick,
                     portal::agent::AgentDataFn onData, portal::agent::ParamRequestFn onParams,
                     void* context) override;
    void ClearFixedOptions(const std::string& groupId) override;
    void AddFixedOptions(const std::string& groupId, const std::string& json) override;
    void ShowCorvaneAgent(int mode) override;
    void RefreshCorvaneAgent() override;
    void CloseCorvaneAgent() override;
    void ChangeCorvaneAgentStyle(const std::string& topic, const std::string& value) override;

private:
    template <class Fn>
    Fn Export(const char* name) const {
        return module_ ? winsys::GetExportAs<Fn>(module_, name) : nullptr;
    }
    // A call with parameters whose export is missing or whose text does not
    // fit says so under "ResultStrMsg".
    int ExecThrough(const char* name, int a, int b, const std::string& key, std::string& params);

    std::string path_;
    winsys::ModuleHandle module_ = nullptr;
};

}  // namespace harrowport::agent
