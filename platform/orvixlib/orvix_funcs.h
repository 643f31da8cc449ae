// OrvixLib's function configuration: one node per function code with its
// ENABLE flag, looked up by the normalised code. The shell loads the nodes
// from the sub-applications' function files; menus ask them for visibility.
#pragma once
#include <string>
#include <utility>

namespace orvix {

class TFuncNode {
public:
    TFuncNode(std::string code, bool enable) : code_(std::move(code)), enable_(enable) {}
    const std::string& GetCODE() const { return code_; }
    bool GetENABLE() const { return enable_; }
    void SetENABLE(bool enable) { enable_ = enable; }

private:
    std::string code_;
    bool enable_;
};

// The form function codes are compared in: trimmed, ASCII upper case.
std::string ConvertToFuncCode(const std::string& code);
// Adds or replaces the node of its (normalised) code.
void RegisterFuncNode(const std::string& code, bool enable);
void ClearFuncNodes();
// The node of a code (normalised here too); null when none. Nodes live until
// the process ends, so a reload cannot pull one from under a caller.
const TFuncNode* GetFuncConfigHash(const std::string& code);

}  // namespace orvix
