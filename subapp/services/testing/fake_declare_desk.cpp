// The fake declaration desk: 6012 submissions (YBFK "N") are kept by YBLSH,
// polls (YBFK "Y") answer for the kept ones and "7004" for any other, and
// 6032 sends a receipt package whose digest the test can check.
#include "subapp/services/testing/fake_declare_desk.h"

namespace taxfake {

FakeDeclareDesk::FakeDeclareDesk(FakeTaxServer& server) : server_(server) {
    server_.SetFormResponder("6012", [this](const Request& r) { return OnDeclare(r); });
    server_.SetFormResponder("6032", [this](const Request& r) { return OnReceipt(r); });
}

FakeDeclareDesk::~FakeDeclareDesk() {
    server_.SetFormResponder("6012", nullptr);
    server_.SetFormResponder("6032", nullptr);
}

void FakeDeclareDesk::SetDeclareAnswer(const std::string& code, const std::string& message) {
    std::lock_guard l(m_);
    declareCode_ = code;
    declareText_ = message;
}

void FakeDeclareDesk::SetFeedbackAnswer(const std::string& code, const std::string& message) {
    std::lock_guard l(m_);
    feedbackCode_ = code;
    feedbackText_ = message;
}

void FakeDeclareDesk::QueueDeclareFault(Fault fault, bool keep) {
    std::lock_guard l(m_);
    declareFaults_.emplace_back(fault, keep);
}

void FakeDeclareDesk::QueueFeedbackFault(Fault fault) {
    std::lock_guard l(m_);
    feedbackFaults_.push_back(fault);
}

std::vector<FakeDeclareDesk::Kept> FakeDeclareDesk::KeptDeclarations() const {
    std::lock_guard l(m_);
    return kept_;
}

int FakeDeclareDesk::DeclarationsReceived() const {
    std::lock_guard l(m_);
    return received_;
}

int FakeDeclareDesk::FeedbackPolls() const {
    std::lock_guard l(m_);
    return polls_;
}

std::string FakeDeclareDesk::LastReceiptPackage() const {
    std::lock_guard l(m_);
    return lastReceipt_;
}

FormAnswer FakeDeclareDesk::OnDeclare(const Request& r) {
    std::lock_guard l(m_);
    FormAnswer a;
    std::string yblsh = r.Field("YBLSH");
    a.head["YBLSH"] = yblsh;
    a.head["WYSBH"] = r.Field("WYSBH");
    if (r.Field("YBFK") == "Y") {
        ++polls_;
        if (!feedbackFaults_.empty()) {
            a.fault = feedbackFaults_.front();
            feedbackFaults_.pop_front();
            return a;
        }
        bool known = false;
        for (const auto& k : kept_) known = known || (k.yblsh == yblsh && !yblsh.empty());
        a.ggcwdm = known ? feedbackCode_ : kUnknownCode;
        a.ggcwxx = known ? feedbackText_ : kUnknownText;
        return a;
    }
    ++received_;
    Kept k{yblsh, r.Field("WYSBH"), r.Field("SENDER"), r.entries};
    if (!declareFaults_.empty()) {
        auto [fault, keep] = declareFaults_.front();
        declareFaults_.pop_front();
        if (keep) kept_.push_back(std::move(k));
        a.fault = fault;
        return a;
    }
    if (declareCode_ == "7001" || declareCode_ == "0") kept_.push_back(std::move(k));
    a.ggcwdm = declareCode_;
    a.ggcwxx = declareText_;
    return a;
}

FormAnswer FakeDeclareDesk::OnReceipt(const Request& r) {
    std::lock_guard l(m_);
    FormAnswer a;
    std::string wysbh = r.Field("WYSBH");
    bool known = false;
    for (const auto& k : kept_) known = known || (k.wysbh == wysbh && !wysbh.empty());
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SB_HEAD><GGCW><GGCWDM>" +
                       std::string(known ? "0" : kUnknownCode) + "</GGCWDM><GGCWXX>" +
                       std::string(known ? "成功" : kUnknownText) + "</GGCWXX></GGCW></SB_HEAD>";
    std::vector<ZipEntry> entries;
    if (known)
        entries.push_back({"SBHZ.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SBHZ><WYSBH>" + wysbh +
                                           "</WYSBH><SBZT>申报成功</SBZT></SBHZ>"});
    entries.push_back({"SB_HEAD.xml", head});
    a.rawPackage = MakeZip(entries);
    lastReceipt_ = a.rawPackage;
    return a;
}

}  // namespace taxfake
