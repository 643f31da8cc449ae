// The acceptance server's void desk for the tests (action 6013): takes the
// void request of a declaration the declaration desk accepted (by its
// YBLSH), keeps it by its batch number ZFPCH and answers its feedback
// polls. Faults can be scripted per request, with or without keeping the
// void whose answer is lost.
#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "subapp/services/testing/fake_declare_desk.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace taxfake {

class FakeVoidDesk {
public:
    // Installs itself as the 6013 answerer; both desks must outlive the
    // server's use of it.
    FakeVoidDesk(FakeTaxServer& server, const FakeDeclareDesk& declarations);
    ~FakeVoidDesk();

    struct Kept {
        std::string zfpch, yblsh, wysbh;
    };

    // Result of the next void requests: "7001" takes them; any other code
    // refuses them (nothing is kept).
    void SetVoidAnswer(const std::string& code, const std::string& message);
    // Result of a feedback poll of a kept void.
    void SetFeedbackAnswer(const std::string& code, const std::string& message);
    void QueueVoidFault(Fault fault, bool keep);

    std::vector<Kept> KeptVoids() const;
    int VoidsReceived() const;   // void requests, faults included
    int FeedbackPolls() const;

    static constexpr const char* kAction = "6013";
    static constexpr const char* kUnknownCode = "7004";
    static constexpr const char* kUnknownText = "没有找到该作废请求。";
    static constexpr const char* kNotDeclaredText = "没有找到已受理的申报，不能作废。";

private:
    FormAnswer OnVoid(const Request& r);

    FakeTaxServer& server_;
    const FakeDeclareDesk& declarations_;
    mutable std::mutex m_;
    std::string voidCode_ = "7001", voidText_ = "作废请求已接收，请稍后获取反馈。";
    std::string feedbackCode_ = "0", feedbackText_ = "作废成功";
    std::deque<std::pair<Fault, bool>> faults_;
    std::vector<Kept> kept_;
    int received_ = 0, polls_ = 0;
};

}  // namespace taxfake
