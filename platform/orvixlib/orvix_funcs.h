// OrvixLib's function configuration: one node per function code with its
// ENABLE and VISIBLE flags, application and display name, looked up by the
// normalised code. The shell loads the nodes
// from the sub-applications' function files; menus ask them for visibility.
#pragma once
#include <string>
#include <utility>

namespace orvix {

class TFuncNode {
public:
    TFuncNode(std::string code, bool enable, bool visible = true, std::string appCode = "", std::string display = "")
        : code_(std::move(code)), enable_(enable), visible_(visible), appCode_(std::move(appCode)),
          display_(std::move(display)) {}
    const std::string& GetCODE() const { return code_; }
    bool GetENABLE() const { return enable_; }
    void SetENABLE(bool enable) { enable_ = enable; }
    // VISIBLE, APPCODE and DISPLAY of the function's entry: the menu trees
    // hide a function configured invisible, run it in its application and
    // name it by DISPLAY when the menu gives no name.
    bool GetVISIBLE() const { return visible_; }
    const std::string& GetAPPCODE() const { return appCode_; }
    const std::string& GetDISPLAY() const { return display_; }

private:
    std::string code_;
    bool enable_;
    bool visible_;
    std::string appCode_, display_;
};

// The form function codes are compared in: trimmed, ASCII upper case.
std::string ConvertToFuncCode(const std::string& code);
// Adds or replaces the node of its (normalised) code.
void RegisterFuncNode(const std::string& code, bool enable, bool visible = true, const std::string& appCode = "",
                      const std::string& display = "");
// Forgets every node. A seam for tests only: the program's nodes live until
// it ends.
void ClearFuncNodes();
// The node of a code (normalised here too); null when none. Nodes live until
// the process ends, so a reload cannot pull one from under a caller.
const TFuncNode* GetFuncConfigHash(const std::string& code);

}  // namespace orvix
