// Binding of the agent library's exports with the buffers they agree on.
#include "portal/shell/agent/corvane_agent.h"

#include <cstring>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport::agent {

namespace pa = portal::agent;

namespace {

// The text in a zeroed buffer of the size; false when it does not fit.
bool Fill(std::vector<char>& buffer, size_t size, const std::string& text) {
    buffer.assign(size, '\0');
    if (text.size() >= size) return false;
    std::memcpy(buffer.data(), text.data(), text.size());
    return true;
}

}  // namespace

TCorvaneAgent::TCorvaneAgent(const std::string& programFolder)
    : path_(winsys::IncludeTrailingSlash(programFolder) + "CorvaneAgent/Pucklet.so") {
    if (!winsys::FileExists(path_)) LogDebugText("TCorvaneAgent.Create Err Can not Find Path: " + path_);
}

TCorvaneAgent::~TCorvaneAgent() {
    if (module_) winsys::FreeModule(module_);
}

bool TCorvaneAgent::LoadDLL() {
    if (module_) return true;
    std::string error;
    // Only the installation's own agent library is loaded.
    module_ = winsys::LoadModule(path_, &error);
    if (!module_) {
        LogDebugText("warning  TCorvaneAgent.LoadDLL Err handle: 0,LastErr:" + error);
        return false;
    }
    if (auto fn = Export<pa::SetHandleExFn>("SetApplicationHandleEx")) {
        std::vector<char> buffer;
        Fill(buffer, 500, "ImpMode=local");
        fn(nullptr, nullptr, buffer.data());
    }
    return true;
}

void TCorvaneAgent::StartAppMonitor(int a, int b) {
    if (auto fn = Export<pa::IntIntFn>("StartAppMonitor")) fn(a, b);
}
void TCorvaneAgent::StopAppMonitor() {
    if (auto fn = Export<pa::VoidFn>("StopAppMonitor")) fn();
}
void TCorvaneAgent::HideCorvaneAgent() {
    if (auto fn = Export<pa::VoidFn>("HideCorvaneAgent")) fn();
}

int TCorvaneAgent::ExecThrough(const char* name, int a, int b, const std::string& key, std::string& params) {
    auto fn = Export<pa::ExecFn>(name);
    if (!fn) {
        params = portal::SetFuncParamsValue(params, "ResultStrMsg", std::string("未找到导出方法 ") + name);
        return -1;
    }
    std::vector<char> id, buffer;
    if (!Fill(id, pa::kIdBytes, key) || !Fill(buffer, pa::kParamsBytes, params)) {
        params = portal::SetFuncParamsValue(params, "ResultStrMsg", std::string(name) + " 参数过长");
        return -1;
    }
    try {
        const int rc = fn(a, b, id.data(), buffer.data());
        params = buffer.data();
        return rc;
    } catch (const std::exception& e) {
        params = portal::SetFuncParamsValue(params, "ResultStrMsg", std::string(name) + " 执行异常 " + e.what());
        return -1;
    }
}

int TCorvaneAgent::ExecAppRegFunc(int a, int b, const std::string& id, std::string& params) {
    return ExecThrough("ExecAppRegFunc", a, b, id, params);
}

int TCorvaneAgent::ExecAppRegFuncByCode(int a, int b, const std::string& code, std::string& params) {
    return ExecThrough("ExecAppRegFuncByCode", a, b, code, params);
}

void TCorvaneAgent::InitMonitor(void* host, std::string& params, pa::ItemClickFn onClick, pa::AgentDataFn onData,
                                pa::ParamRequestFn onParams, void* context) {
    auto fn = Export<pa::InitMonitorFn>("InitMonitor");
    if (!fn) {
        params = portal::SetFuncParamsValue(params, "ResultStrMsg", "未找到导出方法 InitMonitor");
        return;
    }
    std::vector<char> buffer;
    if (!Fill(buffer, pa::kParamsBytes, params)) {
        params = portal::SetFuncParamsValue(params, "ResultStrMsg", "InitMonitor 参数过长");
        return;
    }
    fn(host, buffer.data(), onClick, onData, onParams, context);
    params = buffer.data();
}

void TCorvaneAgent::ClearFixedOptions(const std::string& groupId) {
    if (auto fn = Export<pa::TextFn>("ClearFixedOptions")) fn(groupId.substr(0, pa::kIdBytes - 1).c_str());
}

void TCorvaneAgent::AddFixedOptions(const std::string& groupId, const std::string& json) {
    auto fn = Export<pa::TextTextFn>("AddFixedOptions");
    if (!fn) return;
    if (json.size() >= pa::kLargeBytes) throw std::runtime_error("AddFixedOptions  执行异常 选项过长");
    fn(groupId.substr(0, pa::kIdBytes - 1).c_str(), json.c_str());
}

void TCorvaneAgent::ShowCorvaneAgent(int mode) {
    if (auto fn = Export<pa::ModeFn>("ShowCorvaneAgent")) fn(mode);
}
void TCorvaneAgent::RefreshCorvaneAgent() {
    if (auto fn = Export<pa::VoidFn>("RefreshCorvaneAgent")) fn();
}
void TCorvaneAgent::CloseCorvaneAgent() {
    if (auto fn = Export<pa::VoidFn>("CloseCorvaneAgent")) fn();
}
void TCorvaneAgent::ChangeCorvaneAgentStyle(const std::string& topic, const std::string& value) {
    auto fn = Export<pa::TextTextFn>("ChangeCorvaneAgentStyle");
    if (!fn) return;
    if (value.size() >= pa::kLargeBytes) throw std::runtime_error("ChangeCorvaneAgentStyle  执行异常 内容过长");
    fn(topic.substr(0, pa::kIdBytes - 1).c_str(), value.c_str());
}

}  // namespace harrowport::agent
