// The fake void desk: requests (YBFK "N") of an accepted declaration are
// kept by ZFPCH, polls (YBFK "Y") answer for the kept ones and "7004" for
// any other.
#include "subapp/services/testing/fake_void_desk.h"

namespace taxfake {

FakeVoidDesk::FakeVoidDesk(FakeTaxServer& server, const FakeDeclareDesk& declarations)
    : server_(server), declarations_(declarations) {
    server_.SetFormResponder(kAction, [this](const Request& r) { return OnVoid(r); });
}

FakeVoidDesk::~FakeVoidDesk() { server_.SetFormResponder(kAction, nullptr); }

void FakeVoidDesk::SetVoidAnswer(const std::string& code, const std::string& message) {
    std::lock_guard l(m_);
    voidCode_ = code;
    voidText_ = message;
}

void FakeVoidDesk::SetFeedbackAnswer(const std::string& code, const std::string& message) {
    std::lock_guard l(m_);
    feedbackCode_ = code;
    feedbackText_ = message;
}

void FakeVoidDesk::QueueVoidFault(Fault fault, bool keep) {
    std::lock_guard l(m_);
    faults_.emplace_back(fault, keep);
}

std::vector<FakeVoidDesk::Kept> FakeVoidDesk::KeptVoids() const {
    std::lock_guard l(m_);
    return kept_;
}

int FakeVoidDesk::VoidsReceived() const {
    std::lock_guard l(m_);
    return received_;
}

int FakeVoidDesk::FeedbackPolls() const {
    std::lock_guard l(m_);
    return polls_;
}

FormAnswer FakeVoidDesk::OnVoid(const Request& r) {
    const std::string yblsh = r.Field("YBLSH"), wysbh = r.Field("WYSBH"), zfpch = r.Field("ZFPCH");
    bool declared = false;
    for (const auto& d : declarations_.KeptDeclarations())
        declared = declared || (!yblsh.empty() && d.yblsh == yblsh && d.wysbh == wysbh);
    std::lock_guard l(m_);
    FormAnswer a;
    a.head["YBLSH"] = yblsh;
    a.head["WYSBH"] = wysbh;
    a.hasBody = true;
    if (r.Field("YBFK") == "Y") {
        ++polls_;
        bool known = false;
        for (const auto& k : kept_) known = known || (!zfpch.empty() && k.zfpch == zfpch);
        a.ggcwdm = known ? feedbackCode_ : kUnknownCode;
        a.ggcwxx = known ? feedbackText_ : kUnknownText;
        return a;
    }
    ++received_;
    Kept k{zfpch, yblsh, wysbh};
    if (!faults_.empty()) {
        auto [fault, keep] = faults_.front();
        faults_.pop_front();
        if (keep && declared) kept_.push_back(k);
        a.fault = fault;
        return a;
    }
    if (!declared) {
        a.ggcwdm = "9001";
        a.ggcwxx = kNotDeclaredText;
        return a;
    }
    if (voidCode_ == "7001") kept_.push_back(k);
    a.ggcwdm = voidCode_;
    a.ggcwxx = voidText_;
    return a;
}

}  // namespace taxfake
