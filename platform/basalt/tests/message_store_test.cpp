// The installation's message centre: messages taken from the service's list
// once, per company, paged newest first, found by any text (bound, taken
// literally), marked read, opened and deleted; and the "xtbg" messages that
// run a function only when the installation declares it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/message_store.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"

namespace {

using basalt::TMessageInfos;
using basalt::TMessageStore;

// Runs the message store against a JSON feed file in a scratch folder. A test writes the feed
// first and then calls SetUserData, which chooses the company and takes in the messages; queries,
// read marks and deletions work on what was stored. The last test needs no store and checks which
// message contents reach the function runner. Feed entries without a taxpayer number are meant for
// every company, and every entry built here asks for a reminder.
nlohmann::json Msg(int id, const std::string& title, const std::string& sendTime, const std::string& taxpayerNo = "",
                   const std::string& bizCode = "", const std::string& processType = "10") {
    return {{"id", id},         {"taxpayerNo", taxpayerNo}, {"typeName", "通知"}, {"title", title},
            {"content", "正文" + std::to_string(id)}, {"bizCode", bizCode}, {"processType", processType},
            {"sendTime", sendTime}, {"needRemind", 1}};
}

// Each test gets its own folder, database and feed, so message ids can repeat from test to test.
// The store is created before the feed file exists; nothing is fetched until a test asks for it.
class MessageStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store_ = std::make_unique<TMessageStore>(dir_.file("Data/MessageCenter.db"), Feed()); }
    std::string Feed() const { return dir_.file("feed.json"); }
    // Replaces the whole feed, so a later call has to list the old messages again if the service
    // is still to offer them.
    void WriteFeed(const nlohmann::json& messages) const {
        dir_.write("feed.json", nlohmann::json{{"messages", messages}}.dump());
    }
    std::vector<std::string> Titles(const std::string& query) {
        TMessageInfos page;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(store_->QueryMessages(query, page), 0) << store_->GetLastErrorMsg();
        std::vector<std::string> titles;
        for (const auto& m : page.items) titles.push_back(m.title);
        return titles;
    }

    // Declared before store_, so the store is destroyed first, while the folder holding its
    // database is still there.
    testkit::ScratchDir dir_;
    std::unique_ptr<TMessageStore> store_;
};

TEST_F(MessageStoreTest, PagesHoldTheNewestFirstAndTheTotalCountsEveryPage) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= 12; ++i) {
        char t[32];
        // Two-digit days keep the order of the texts the same as the order in time.
        std::snprintf(t, sizeof t, "2026-11-%02d 09:00:00", i);
        list.push_back(Msg(i, "消息" + std::to_string(i), t));
    }
    WriteFeed(list);
    store_->SetUserData("taxpayerNo=91110108MA01TEST9X;user=admin;");
    TMessageInfos page;
    // Pages count from 1: of 12 messages, page 1 holds 12 to 8, page 2 holds 7 to 3, and page 3
    // the last two.
    ASSERT_EQ(store_->QueryMessages("pageNo=3;pageSize=5;", page), 0);
    EXPECT_EQ(page.totalCount, 12);
    ASSERT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.items[0].title, "消息2");
    EXPECT_EQ(page.items[1].title, "消息1");
    EXPECT_EQ(page.items[1].sendTime, "2026-11-01 09:00:00");
    // The end date has no time of day, yet the message sent at 09:00 on the 12th is inside the
    // range.
    EXPECT_EQ(Titles("startDate=2026-11-11;endDate=2026-11-12;"), (std::vector<std::string>{"消息12", "消息11"}))
        << "both days of the range count";
    EXPECT_EQ(store_->CountMessages("readState=0;needRemind=1;"), 12);
}

TEST_F(MessageStoreTest, AnyTextIsFoundAsItIsWrittenAndNothingElse) {
    // The braces build a JSON array: the elements are objects, not name and value pairs.
    WriteFeed({Msg(1, "Monthly report due", "2026-11-01 09:00:00"), Msg(2, "O'Brien's note", "2026-11-02 09:00:00"),
               Msg(3, "100% done; or not", "2026-11-03 09:00:00"), Msg(4, "1000 done", "2026-11-04 09:00:00")});
    store_->SetUserData("taxpayerNo=A;");
    // Each key has a character that means something elsewhere. Taken as a wildcard, the percent
    // sign in "100%" would also find "1000 done"; the quotes in the last key would alter a query
    // pasted together as text, and here they simply match nothing.
    const struct {
        const char* key;
        std::vector<std::string> titles;
    } cases[] = {
        {"report", {"Monthly report due"}},
        {"O'Brien", {"O'Brien's note"}},
        {"100%", {"100% done; or not"}},
        {"; or", {"100% done; or not"}},
        {"' OR '1'='1", {}},
    };
    for (const auto& c : cases) {
        // The key is put in by the parameter function because "; or" contains the separator;
        // joined by hand, the value would end at its semicolon.
        const std::string query = portal::SetFuncParamsValue("pageNo=1;pageSize=10;", "searchKey", c.key);
        EXPECT_EQ(Titles(query), c.titles) << c.key;
    }
}

TEST_F(MessageStoreTest, ACompanySeesItsOwnMessagesAndThoseForEveryCompany) {
    WriteFeed({Msg(1, "全体", "2026-11-01 09:00:00"), Msg(2, "甲公司", "2026-11-02 09:00:00", "A"),
               Msg(3, "乙公司", "2026-11-03 09:00:00", "B")});
    store_->SetUserData("taxpayerNo=A;");
    EXPECT_EQ(Titles(""), (std::vector<std::string>{"甲公司", "全体"}));
    // Changing the company changes what the same store shows: message 2 disappears, message 3
    // appears, and message 1 stays.
    store_->SetUserData("taxpayerNo=B;");
    EXPECT_EQ(Titles(""), (std::vector<std::string>{"乙公司", "全体"}));
}

TEST_F(MessageStoreTest, OnlyMessagesNewToTheStoreAreAnnouncedAndReadMarksSurviveTheNextFetch) {
    std::vector<std::vector<basalt::TMessageCenterItem>> announced;
    // Set before the first fetch, which already announces. Each call adds one batch, so the outer
    // size counts calls and the inner one messages.
    store_->SetNewMsgCallback([&](const std::vector<basalt::TMessageCenterItem>& items) {
        announced.push_back(items);
        return 0;
    });
    std::vector<int64_t> read;
    store_->SetMsgReadCallback([&](int64_t id) { read.push_back(id); });
    WriteFeed({Msg(1, "一", "2026-11-01 09:00:00"), Msg(2, "二", "2026-11-02 09:00:00")});
    store_->SetUserData("taxpayerNo=A;");
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].size(), 2u);
    ASSERT_EQ(store_->UpdateMessageStates(R"([{"ID":1,"BizCode":"tcfk","State":1,"StateType":0}])"), 0);
    EXPECT_EQ(read, (std::vector<int64_t>{1}));
    // Messages 1 and 2 come again with the same ids, so only 3 may be announced as new.
    WriteFeed({Msg(1, "一", "2026-11-01 09:00:00"), Msg(2, "二", "2026-11-02 09:00:00"),
               Msg(3, "三", "2026-11-03 09:00:00")});
    store_->SetUserData("taxpayerNo=A;");
    ASSERT_EQ(announced.size(), 2u);
    ASSERT_EQ(announced[1].size(), 1u);
    EXPECT_EQ(announced[1][0].id, "3");
    // Message 1 is absent: fetching it again did not turn it back to unread.
    EXPECT_EQ(Titles("readState=0;"), (std::vector<std::string>{"三", "二"}));
    EXPECT_EQ(store_->UpdateMessageStates("[{ID:-1}]"), -1) << "not JSON";
    EXPECT_FALSE(store_->GetLastErrorMsg().empty());
}

TEST_F(MessageStoreTest, OpeningShowsTheMessageAndMarksItReadAndDeletedMessagesAreGone) {
    WriteFeed({Msg(1, "开票提醒", "2026-11-01 09:00:00"), Msg(2, "申报提醒", "2026-11-02 09:00:00")});
    store_->SetUserData("taxpayerNo=A;");
    std::string shown;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        shown = text;
        return 1;
    });
    EXPECT_EQ(store_->OpenMessage("msgID=1;bizCode=;"), 0);
    // The presenter refers to the local text and the fixture does not reset it, so it is removed
    // as soon as the message has been shown.
    basalt::SetTextMessagePresenter(nullptr);
    EXPECT_EQ(shown, "开票提醒\n\n正文1");
    // One of the two is left unread, since opening message 1 marked it.
    EXPECT_EQ(store_->CountMessages("readState=0;"), 1);
    EXPECT_EQ(store_->OpenMessage("msgID=9;"), -1);
    EXPECT_EQ(store_->GetLastErrorMsg(), "消息[9]不存在");
    // Several ids go in one value, separated by commas; an entry that is not a number, as below,
    // makes the call fail.
    ASSERT_EQ(store_->DeleteMessages("msgID=1,2;needRemind=0;"), 0);
    EXPECT_TRUE(Titles("").empty());
    EXPECT_EQ(store_->DeleteMessages("msgID=1,x;"), -1);
}

TEST(XtbgMessageTest, OnlyAFunctionCodeTheInstallationDeclaresRuns) {
    std::vector<std::string> ran;
    basalt::FunctionRunner runner;
    // Records the code instead of running anything, so the test can tell whether a message got
    // this far.
    runner.executeEx = [&](const std::string&, const std::string& code, char*, size_t) {
        ran.push_back(code);
        return 0;
    };
    runner.isConfigured = [](const std::string& code) { return code == "01011-01-01"; };
    basalt::SetFunctionRunner(runner);
    const struct {
        const char* content;
        bool runs;
    } cases[] = {
        {"MDEwMTEtMDEtMDE=", true},            // "01011-01-01"
        {"MDEwMTAtMDEtMDk=", false},           // "01010-01-09": not declared here
        {"Y29ydmFuZTovL3g/eT0x", false},       // "corvane://x?y=1": no function code
        {"not base64!", false},
        {"", false},
    };
    for (const auto& c : cases) {
        basalt::TMessageInfo m;
        m.msgID = "7";
        m.content = c.content;
        ran.clear();
        EXPECT_EQ(basalt::RunXtbgMessage(m, 1024), c.runs) << c.content;
        // The return value alone is not enough: a refused message must not have reached the
        // runner, and an accepted one must have reached it exactly once.
        EXPECT_EQ(ran.size(), c.runs ? 1u : 0u) << c.content;
    }
    // No fixture cleans up here, and the runner refers to the local list, so it has to go before
    // the test ends.
    basalt::SetFunctionRunner({});
}

}  // namespace
