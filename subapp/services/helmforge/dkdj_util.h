// Small helpers shared by the withholding-system manager's files: letter
// case, line lists, and the withholding agent named by a parameter text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/services/ui_service.h"

namespace helmforge {

// Type ID of the withholding agent's own information file among the tables.
inline constexpr const char* kKjywrFileType = "1000";

std::string UpperAscii(std::string s);
bool SameTextIgnoreCase(const std::string& a, const std::string& b);
// Lines separated by CR LF, LF or CR; empty lines are dropped.
std::vector<std::string> SplitLines(const std::string& text);
// The agent ID under "KJYWRID" in a "key=value;…" text, else the current
// withholding agent's; raises std::invalid_argument for a value that is
// no whole number.
int64_t AgentIdOfParams(const std::string& params);

// A version text without its leading marker: when it holds a "V" or "v"
// anywhere, its first character goes.
std::string StripVersionPrefix(const std::string& version);
// Versions compared part by part as numbers (missing parts count 0):
// negative, 0 or positive.
int CompareVersions(const std::string& a, const std::string& b);

// The progress view an operation reports through: the one it was given, or
// a default one that shows nothing.
class Progress {
public:
    explicit Progress(svc::IProgressView* view);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    svc::IProgressView* View() const { return view_.get(); }
    void Show(const std::string& text, int max, const std::string& caption);
    void SetPosition(int position);
    void SetText(const std::string& text);
    void BeginStage(int from, int to);
    void EndStage();
    void Close();
    // Lets waiting window messages run so that the display repaints.
    void ProcessMessages();

private:
    svc::Ref<svc::IProgressView> view_;
};

}  // namespace helmforge
