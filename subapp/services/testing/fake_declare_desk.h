// The acceptance server's declaration desk for the tests: takes 6012
// declarations (answering "[7001]" and keeping each by its YBLSH), answers
// the feedback polls of the kept ones, and hands out declaration receipts
// (6032). Faults can be scripted per step, with or without keeping the
// declaration that the lost answer belonged to.
#pragma once
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "subapp/services/testing/fake_tax_server.h"

namespace taxfake {

class FakeDeclareDesk {
public:
    // Installs itself as the 6012 and 6032 answerer of the server; the desk
    // must outlive the server's use of it.
    explicit FakeDeclareDesk(FakeTaxServer& server);
    ~FakeDeclareDesk();

    // One declaration the desk took.
    struct Kept {
        std::string yblsh, wysbh, sender;
        std::vector<ZipEntry> entries;   // the DATA package's files
    };

    // Result of the next declarations: "7001" and "0" take them; any other
    // code refuses them (nothing is kept).
    void SetDeclareAnswer(const std::string& code, const std::string& message);
    // Result of a feedback poll of a kept declaration.
    void SetFeedbackAnswer(const std::string& code, const std::string& message);
    // The next declaration (or feedback poll) ends in this fault; keep: the
    // declaration is taken before the answer is lost.
    void QueueDeclareFault(Fault fault, bool keep);
    void QueueFeedbackFault(Fault fault);

    std::vector<Kept> KeptDeclarations() const;
    int DeclarationsReceived() const;   // 6012 submissions, faults included
    int FeedbackPolls() const;
    // The last receipt package handed out (its bytes as sent).
    std::string LastReceiptPackage() const;

    static constexpr const char* kUnknownCode = "7004";
    static constexpr const char* kUnknownText = "没有找到该申报请求，请重新申报。";

private:
    FormAnswer OnDeclare(const Request& r);
    FormAnswer OnReceipt(const Request& r);

    FakeTaxServer& server_;
    mutable std::mutex m_;
    std::string declareCode_ = "7001", declareText_ = "申报数据已接收，请稍后获取反馈。";
    std::string feedbackCode_ = "0", feedbackText_ = "申报成功";
    std::deque<std::pair<Fault, bool>> declareFaults_;
    std::deque<Fault> feedbackFaults_;
    std::vector<Kept> kept_;
    int received_ = 0, polls_ = 0;
    std::string lastReceipt_;
};

}  // namespace taxfake
