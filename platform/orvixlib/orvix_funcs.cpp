// Function configuration of OrvixLib.
#include "platform/orvixlib/orvix_funcs.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/winsys/text.h"

namespace orvix {
namespace {
std::mutex g_funcNodesMutex;
// Nodes are never freed while the process runs (callers keep the pointer);
// a replaced node is kept among the retired ones.
std::map<std::string, std::shared_ptr<TFuncNode>> g_funcNodes;
std::vector<std::shared_ptr<TFuncNode>> g_retiredFuncNodes;
}  // namespace

std::string ConvertToFuncCode(const std::string& code) { return winsys::AsciiUpper(winsys::Trim(code)); }

void RegisterFuncNode(const std::string& code, bool enable, bool visible, const std::string& appCode,
                      const std::string& display) {
    std::string key = ConvertToFuncCode(code);
    std::lock_guard<std::mutex> lock(g_funcNodesMutex);
    auto& slot = g_funcNodes[key];
    if (slot) g_retiredFuncNodes.push_back(slot);
    slot = std::make_shared<TFuncNode>(key, enable, visible, appCode, display);
}

void ClearFuncNodes() {
    std::lock_guard<std::mutex> lock(g_funcNodesMutex);
    for (auto& [k, node] : g_funcNodes) g_retiredFuncNodes.push_back(node);
    g_funcNodes.clear();
}

const TFuncNode* GetFuncConfigHash(const std::string& code) {
    std::string key = ConvertToFuncCode(code);
    if (key.empty()) return nullptr;
    std::lock_guard<std::mutex> lock(g_funcNodesMutex);
    auto it = g_funcNodes.find(key);
    return it == g_funcNodes.end() ? nullptr : it->second.get();
}

}  // namespace orvix
