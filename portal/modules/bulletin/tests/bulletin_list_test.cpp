// The bulletin module's notices on the shell's notice form: the message
// centre's notices newest first (only the unread ones when asked), opened
// by a click, and a form without its page refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include "platform/basalt/message_store.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"
#include "platform/testkit/shown_text.h"
#include "portal/modules/bulletin/bulletin_list.h"

namespace {

class BulletinListTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_shared<basalt::TMessageStore>(dir_.file("Data/MessageCenter.db"), dir_.file("feed.json"));
        nlohmann::json list = nlohmann::json::array();
        list.push_back({{"id", 1}, {"title", "系统升级公告"}, {"processType", "10"}, {"sendTime", "2026-11-01 09:00:00"}});
        list.push_back({{"id", 2}, {"title", "申报期提醒"}, {"processType", "10"}, {"sendTime", "2026-11-05 09:00:00"}});
        list.push_back({{"id", 3}, {"title", "待办：确认人员"}, {"processType", "20"}, {"sendTime", "2026-11-06 09:00:00"}});
        dir_.write("feed.json", nlohmann::json{{"messages", list}}.dump());
        store->SetUserData("taxpayerNo=A;");
        basalt::SetMessageCenter(store);
        page_ = new QWidget(&form_);
        page_->setObjectName("LumaskinTabSheet1");
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        basalt::SetMessageCenter(nullptr);
        basalt::SetTextMessagePresenter(nullptr);
    }
    std::vector<std::string> Rows() {
        auto* list = page_->findChild<keelhub::TfrmBulletinList*>("frmBulletinList");
        std::vector<std::string> rows;
        if (!list) return rows;
        for (int i = 0; i < list->lstBulletin->count(); ++i) rows.push_back(list->lstBulletin->item(i)->text().toStdString());
        return rows;
    }
    testkit::ScratchDir dir_;
    QWidget form_;
    QWidget* page_;
    std::vector<std::string> shown_;
};

TEST_F(BulletinListTest, TheNoticesComeNewestFirstAndOnlyTheUnreadWhenAsked) {
    std::string error;
    ASSERT_TRUE(keelhub::PutBulletinsOnForm(&form_, false, error)) << error;
    EXPECT_EQ(Rows(), (std::vector<std::string>{"申报期提醒    2026-11-05", "系统升级公告    2026-11-01"}));
    auto* list = page_->findChild<keelhub::TfrmBulletinList*>("frmBulletinList");
    list->OpenRow(0);
    EXPECT_EQ(shown_.size(), 1u);
    ASSERT_TRUE(keelhub::PutBulletinsOnForm(&form_, true, error)) << error;
    EXPECT_EQ(Rows(), (std::vector<std::string>{"系统升级公告    2026-11-01"}));
    EXPECT_EQ(page_->findChildren<keelhub::TfrmBulletinList*>().size(), 1) << "made once, reloaded";
}

// A notice's title comes from outside: markup in it is shown as written,
// in the list and in the hint over it.
TEST_F(BulletinListTest, MarkupInATitleShowsAsWrittenInTheListAndItsHint) {
    const std::string title = "<b>bold</b> & <i>x</i>";
    nlohmann::json list = nlohmann::json::array();
    list.push_back({{"id", 1}, {"title", title}, {"processType", "10"}, {"sendTime", "2026-11-01 09:00:00"}});
    dir_.write("markup.json", nlohmann::json{{"messages", list}}.dump());
    auto store = std::make_shared<basalt::TMessageStore>(dir_.file("Data/Markup.db"), dir_.file("markup.json"));
    store->SetUserData("taxpayerNo=A;");
    basalt::SetMessageCenter(store);
    std::string error;
    ASSERT_TRUE(keelhub::PutBulletinsOnForm(&form_, false, error)) << error;
    auto* shown = page_->findChild<keelhub::TfrmBulletinList*>("frmBulletinList");
    ASSERT_TRUE(shown);
    form_.resize(600, 400);
    shown->resize(600, 400);
    form_.show();
    QApplication::processEvents();
    ASSERT_EQ(Rows(), std::vector<std::string>{title + "    2026-11-01"});
    QListWidgetItem* row = shown->lstBulletin->item(0);
    const QPoint at = shown->lstBulletin->visualItemRect(row).center();
    EXPECT_EQ(testkit::HintShown(shown->lstBulletin->viewport(), at).toStdString(), title);
}

TEST_F(BulletinListTest, AFormWithoutItsPageOrAMissingCentreIsTold) {
    QWidget bare;
    std::string error;
    EXPECT_FALSE(keelhub::PutBulletinsOnForm(&bare, false, error));
    EXPECT_EQ(error, "公告窗口不完整");
    basalt::SetMessageCenter(nullptr);
    EXPECT_FALSE(keelhub::PutBulletinsOnForm(&form_, false, error));
    EXPECT_EQ(error, "消息中心未提供");
}

}  // namespace
