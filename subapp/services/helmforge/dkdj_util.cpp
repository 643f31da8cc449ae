// Helpers of the withholding-system manager's files.
#include "subapp/services/helmforge/dkdj_util.h"

#include <charconv>
#include <stdexcept>

#include "subapp/services/globevault/access/global_vars_access.h"

namespace helmforge {

std::string UpperAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

bool SameTextIgnoreCase(const std::string& a, const std::string& b) { return UpperAscii(a) == UpperAscii(b); }

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!cur.empty()) lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

int64_t AgentIdOfParams(const std::string& params) {
    std::string text = params.empty() ? std::string() : globalvars::GetBaseFuncs()->GetParamValue(params, "KJYWRID");
    if (text.empty()) {
        auto agent = globalvars::GetKjywrInfo();
        if (!agent) throw std::runtime_error("没有当前扣缴义务人。");
        return agent->GetKJYWRID();
    }
    int64_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("扣缴义务人ID[" + text + "]不是整数。");
    return id;
}

Progress::Progress(svc::IProgressView* view) : view_(view) {}
Progress::~Progress() = default;
void Progress::Show(const std::string&, int, const std::string&) {}
void Progress::SetPosition(int) {}
void Progress::SetText(const std::string&) {}
void Progress::BeginStage(int, int) {}
void Progress::EndStage() {}
void Progress::Close() {}
void Progress::ProcessMessages() {}

}  // namespace helmforge
