// The reminder subscription's query: the area code, the encoded query, the
// answer read, and a time-out of 0 that does not wait for ever.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "subapp/views/echodesk/reminder.h"
#include "subapp/views/echodesk/tests/echodesk_fixture.h"

namespace {

TEST(Reminder, AreaCodesAndEncoding) {
    EXPECT_EQ(echodesk::ReminderAreaCode("3201"), "3200");
    EXPECT_EQ(echodesk::ReminderAreaCode("61"), "6100");
    EXPECT_EQ(echodesk::URLEncode("a B-9"), "a%20B%2D9");
    EXPECT_EQ(echodesk::URLEncode("税"), "%E7%A8%8E");
    // The registration number goes in encoded: it cannot add parameters.
    EXPECT_EQ(echodesk::ReminderQueryUrl("https://h/p", "3201", "1011&areaId=99"),
              "https://h/p?areaId=3200&djxh=1011%26areaId%3D99");
    EXPECT_EQ(echodesk::ReminderTimeoutMs(0), 2000);
    EXPECT_EQ(echodesk::ReminderTimeoutMs(-1), 2000);
    EXPECT_EQ(echodesk::ReminderTimeoutMs(400), 400);
}

class ReminderService : public echotest::EchodeskFixture {
protected:
    std::string Ini(const std::string& timeout) {
        return dir.write("ZZCPConfig.ini", "[sstx]\nHis_url=" + server_->BaseUrl() + "/parrot/subscribe/dsSubscribeHis\n"
                                               "His_timeout=" + timeout + "\n");
    }
};

TEST_F(ReminderService, TheAnswersBodyTellsWhetherTheCompanySubscribed) {
    (*platform)->SetAnswer("GetCurrentXZQHDM", "3201");
    struct Case {
        const char* body;
        int want;
    } cases[] = {{"{\"body\":true}", 0}, {"{\"body\":false}", 1}, {"", -1}, {"not json", -1}, {"{\"x\":1}", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        taxfake::JsonAnswer answer;
        answer.body = c.body;
        server_->SetJson("/parrot/subscribe/dsSubscribeHis", answer);
        server_->ClearRequests();
        std::string error;
        EXPECT_EQ(echodesk::GetSSTXExistDY("10113101000000000007", error, Ini("2000")), c.want);
        auto requests = server_->JsonRequests("/parrot/subscribe/dsSubscribeHis");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    }
    std::string error;
    server_->ClearRequests();
    EXPECT_EQ(echodesk::GetSSTXExistDY("", error, Ini("2000")), -1);
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(ReminderService, ATimeOutOfZeroWaitsTheDefaultNotForEver) {
    taxfake::JsonAnswer answer;
    answer.fault = taxfake::Fault::Timeout;
    answer.body = "{\"body\":true}";
    server_->SetJson("/parrot/subscribe/dsSubscribeHis", answer);
    server_->SetTimeoutDelayMs(6000);
    QElapsedTimer t;
    t.start();
    std::string error;
    EXPECT_EQ(echodesk::GetSSTXExistDY("10113101000000000007", error, Ini("0")), -1);
    EXPECT_LT(t.elapsed(), 5000);
}


// An answer longer than the installation's limit is no answer, as with every
// other reader of a server's answer.
TEST_F(ReminderService, AnAnswerBeyondTheLimitIsRefusedAsItArrives) {
    globalvars::GetSubAppInfo()->WriteSysConfigFile("NetWork", "MaxAnswerMB", "1");
    const std::string padded = "{\"body\":true,\"pad\":\"" + std::string(2 << 20, 'x') + "\"}";
    struct Case {
        std::string body;
        int want;
    } cases[] = {{padded, -1}, {"{\"body\":true,\"pad\":\"" + std::string(512 << 10, 'x') + "\"}", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.size());
        taxfake::JsonAnswer answer;
        answer.body = c.body;
        server_->SetJson("/parrot/subscribe/dsSubscribeHis", answer);
        std::string error;
        EXPECT_EQ(echodesk::GetSSTXExistDY("10113101000000000007", error, Ini("5000")), c.want);
    }
    // The request itself keeps to the limit it is given.
    taxfake::JsonAnswer small;
    small.body = std::string(1000, ' ') + "{\"body\":true}";
    server_->SetJson("/parrot/subscribe/dsSubscribeHis", small);
    const std::string url = server_->BaseUrl() + "/parrot/subscribe/dsSubscribeHis";
    EXPECT_EQ(echodesk::HttpRequest(url, "post", "", 5000, 100), "");
    EXPECT_EQ(echodesk::HttpRequest(url, "post", "", 5000, 2000), small.body);
}

}  // namespace
