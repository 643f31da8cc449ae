// The reminder subscription's query: the area code, the encoded query, the
// answer read, and a time-out of 0 that does not wait for ever; the
// subscription page's address and where it is shown.
#include <gtest/gtest.h>

#include <QLabel>
#include <string>
#include <vector>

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

// The page's values travel as Base64 of their UTF-8 text, URL-encoded, and
// fill the portal's template in the order given; the template's own text is
// never read as a format.
TEST(Reminder, PageValuesAreEncodedAndFillTheTemplateInOrder) {
    EXPECT_EQ(echodesk::SubscribePageValue("3200"), "MzIwMA%3D%3D");
    EXPECT_EQ(echodesk::SubscribePageValue("税"), "56iO");
    EXPECT_EQ(echodesk::SubscribePageValue(""), "");
    struct Case {
        const char* tpl;
        std::vector<std::string> values;
        const char* want;
    } cases[] = {
        {"h?a=%s&d=%s&m=%s&c=%s&t=%s", {"1", "2", "3", "4", "T"}, "h?a=1&d=2&m=3&c=4&t=T"},
        {"h?a=%s&p=100%%", {"1", "2"}, "h?a=1&p=100%"},
        {"h?a=%s&b=%s&c=%s", {"1"}, "h?a=1&b=&c="},
        {"h?x=%d&y=%n&z=%", {"1"}, "h?x=%d&y=%n&z=%"},
    };
    for (const auto& c : cases) EXPECT_EQ(echodesk::FillAddressTemplate(c.tpl, c.values), c.want) << c.tpl;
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

// The subscription page opens in the dialog's panel at the address the
// portal's template gives, with the login channel of the caller; without a
// template the panel says that there is no page.
TEST_F(ReminderService, TheSubscriptionPageOpensAtThePortalsAddressInThePanel) {
    // The address the dialog asked the portal to show, empty when none.
    auto shownAddress = [this] {
        for (const auto& call : (*platform)->Calls())
            if (call.rfind("ShowWebPage|", 0) == 0) return call.substr(12);
        return std::string();
    };
    (*platform)->SetAnswer("GetSubscribeParams", "https://p/s?a=%s&d=%s&m=%s&c=%s&t=%s|3200|AA-BB|913100,913200");
    (*platform)->ClearCalls();
    {
        echodesk::TfrmSBTXDY dlg;
        dlg.Params = "dlqd=ABC;";
        dlg.ShowSMSForm();
        const std::string want = "https://p/s?a=" + echodesk::SubscribePageValue("3200") +
                                 "&d=" + echodesk::SubscribePageValue("ABC") +
                                 "&m=" + echodesk::SubscribePageValue("AA-BB") +
                                 "&c=" + echodesk::SubscribePageValue("913100,913200") + "&t=申报提醒订阅";
        EXPECT_EQ(shownAddress(), want + "|Title=申报提醒订阅");
        EXPECT_EQ(dlg.windowTitle().toStdString(), "申报提醒订阅");
        EXPECT_EQ(dlg.pnlWEB->findChild<QLabel*>(QStringLiteral("lblNoPage")), nullptr);
    }
    {
        // No channel given: the client's own.
        (*platform)->ClearCalls();
        echodesk::TfrmSBTXDY dlg;
        dlg.ShowSMSForm();
        EXPECT_NE(shownAddress().find("&d=" + echodesk::SubscribePageValue("DKDJ2.1gjx") + "&"), std::string::npos);
    }
    (*platform)->SetAnswer("GetSubscribeParams", "");
    (*platform)->ClearCalls();
    echodesk::TfrmSBTXDY dlg;
    dlg.ShowSMSForm();
    EXPECT_EQ(shownAddress(), "");
    EXPECT_NE(dlg.pnlWEB->findChild<QLabel*>(QStringLiteral("lblNoPage")), nullptr);
}

}  // namespace
