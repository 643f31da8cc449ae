// Helpers of the withholding-system manager's files.
#include "subapp/services/helmforge/dkdj_util.h"

#include <charconv>
#include <stdexcept>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/default_progress_view.h"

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

Progress::Progress(svc::IProgressView* view) : view_(svcbase::ProgressOrDefault(view)) {}
Progress::~Progress() = default;
void Progress::Show(const std::string& text, int max, const std::string& caption) { view_->Show(text, max, caption); }
void Progress::SetPosition(int position) { view_->SetPosition(position); }
void Progress::SetText(const std::string& text) { view_->SetCaption(text); }
void Progress::BeginStage(int from, int to) { view_->SetProgressRange(from, to); }
void Progress::EndStage() { view_->EndProgressStage(); }
void Progress::Close() { view_->Close(); }
// Services run no message loop of their own: the host's progress view
// repaints when it is told something, so there is nothing to pump here.
void Progress::ProcessMessages() {}

}  // namespace helmforge
