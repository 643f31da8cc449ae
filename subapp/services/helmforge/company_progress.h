// The progress-view steps the company flows use, with the names the flows
// give them, and the do-nothing view taken when a caller passes none.
#pragma once
#include <random>
#include <string>

#include "contracts/services/ui_service.h"

namespace helmforge {

// The caller's view, or a new default one that shows nothing.
svc::Ref<svc::IProgressView> ProgressOrDefault(svc::IProgressView* view);

// random(n): 0 .. n-1 (0 when n <= 0).
int Random(int n);

inline void ShowProgress(svc::IProgressView* v, const std::string& text) { v->Show(text, 100, "进度"); }
inline void SetProgressText(svc::IProgressView* v, const std::string& text) { v->SetCaption(text); }
inline void SetProgressPosition(svc::IProgressView* v, int position) { v->SetPosition(position); }
inline void AdvanceProgress(svc::IProgressView* v, int n) { v->SetPosition(v->GetPosition() + Random(n)); }
// Adds random(max(100 - position, 0)).
inline void AdvanceRest(svc::IProgressView* v) {
    int rest = 100 - v->GetPosition();
    v->SetPosition(v->GetPosition() + Random(rest > 0 ? rest : 0));
}
inline void CloseProgress(svc::IProgressView* v) { v->Close(); }

// Closes a showing view for the time a dialog is up and shows it again.
class ProgressPause {
public:
    explicit ProgressPause(svc::IProgressView* v) : v_(v), closed_(v && v->IsShowing()) {
        if (closed_) v_->Close();
    }
    ~ProgressPause() {
        if (closed_) v_->Reshow();
    }

private:
    svc::IProgressView* v_;
    bool closed_;
};

}  // namespace helmforge
