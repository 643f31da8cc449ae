// The unread-message pop-up: its title and page buttons for the centre's
// count, paging, the rows it shows, where it opens, when it closes, and
// what a click on a message or on "查看历史 >" runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/testkit/shown_text.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/notice/message_popup.h"

namespace {

using harrowport::TfrmMessagePopup;

// A centre holding `total` unread messages; ids count from 1, the newest
// first.
class FakeCentre : public basalt::IMessageCenter {
public:
    int total = 0;
    bool failQueries = false;
    std::vector<std::string> queries, opened, states;
    std::vector<basalt::TMessageInfo> special;  // the first messages, before the numbered ones

    int CountMessages(const std::string&) override { return total; }
    void SetUserData(const std::string&) override {}
    void SetMainWndParams(const std::string&) override {}
    void SetStateText(const std::string&) override {}
    std::string GetLastErrorMsg() override { return "centre down"; }
    int QueryMessages(const std::string& query, basalt::TMessageInfos& page) override {
        queries.push_back(query);
        if (failQueries) return -1;
        const int no = std::stoi(portal::GetFuncParamsValue(query, "pageNo"));
        const int size = std::stoi(portal::GetFuncParamsValue(query, "pageSize"));
        page = {};
        page.totalCount = total;
        for (int i = (no - 1) * size; i < std::min(total, no * size); ++i) {
            if (i < static_cast<int>(special.size())) {
                page.items.push_back(special[static_cast<size_t>(i)]);
                continue;
            }
            basalt::TMessageInfo m;
            m.msgID = std::to_string(i + 1);
            m.title = "消息" + std::to_string(i + 1);
            m.typeName = "系统通知";
            m.sendTime = "2026-03-05 10:00:00";
            page.items.push_back(m);
        }
        return 0;
    }
    int UpdateMessageStates(const std::string& json) override {
        states.push_back(json);
        return 0;
    }
    int OpenMessage(const std::string& params) override {
        opened.push_back(params);
        return 0;
    }
};

class MessagePopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_.resize(1000, 700);
        main_.show();
        popup_ = new TfrmMessagePopup(&main_);
        popup_->Center = [this] { return centre_; };
    }
    void TearDown() override { basalt::SetFunctionRunner({}); }
    void Show(int total, QPoint anchor = {400, 60}) {
        centre_->total = total;
        popup_->ShowAt(&main_, anchor, QRect(anchor.x() - 20, anchor.y() - 30, 40, 30));
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (QLabel* b : popup_->btnPage)
            out.push_back(b->text().toStdString() + (TfrmMessagePopup::Greyed(b) ? "-" : ""));
        return out;
    }
    static void Click(QWidget* w) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    // Records every function the runner is asked to run, with its parameters.
    void RecordFunctions(std::function<bool(const std::string&)> configured = {}) {
        basalt::FunctionRunner runner;
        runner.executeEx = [this](const std::string&, const std::string& code, char* buffer, size_t) {
            ran_.push_back(code + "|" + buffer);
            return 0;
        };
        runner.isConfigured = std::move(configured);
        basalt::SetFunctionRunner(runner);
    }

    QWidget main_;
    TfrmMessagePopup* popup_;
    std::shared_ptr<FakeCentre> centre_ = std::make_shared<FakeCentre>();
    std::vector<std::string> ran_;
};

TEST_F(MessagePopupTest, ElevenUnreadMessagesGiveThreePagesAndTheArrowStopsAtTheLast) {
    Show(11);
    EXPECT_EQ(popup_->lblTitile->text().toStdString(), "您共有 11 条未查阅信息");
    EXPECT_EQ(popup_->PageCount(), 3);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1", "2", "3", "4-", "5-"}));
    EXPECT_EQ(centre_->queries.front(), "readState=0;pageNo=1;needRemind=1;pageSize=5");
    Click(popup_->btnPage[2]);
    EXPECT_EQ(popup_->CurrentPage(), 3);
    EXPECT_EQ(popup_->lblMessageContent[0]->text().toStdString(), "消息11");
    EXPECT_TRUE(popup_->lblMessageContent[1]->text().isEmpty());
    const size_t asked = centre_->queries.size();
    Click(popup_->btnPageNext);
    Click(popup_->btnPage[3]);
    EXPECT_EQ(popup_->CurrentPage(), 3);
    EXPECT_EQ(centre_->queries.size(), asked) << "neither the arrow nor a greyed button loads a page";
}

TEST_F(MessagePopupTest, PageButtonsFollowTheWindowOfFivePages) {
    Show(40);
    for (int i = 0; i < 5; ++i) Click(popup_->btnPageNext);
    EXPECT_EQ(popup_->CurrentPage(), 6);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"6", "7", "8", "9-", "10-"}));
    Click(popup_->btnPagePrev);
    EXPECT_EQ(popup_->CurrentPage(), 5);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(MessagePopupTest, ARowShowsTheTypeOnTwoLinesTheDateAndAWideTitleCutWithItsHint) {
    basalt::TMessageInfo wide;
    wide.msgID = "77";
    wide.title = std::string(60, 'W') + "结束";
    wide.typeName = "系统通知";
    wide.sendTime = "2026-03-05 10:00:00";
    centre_->special = {wide};
    Show(1);
    const QString shown = popup_->lblMessageContent[0]->text();
    EXPECT_TRUE(shown.endsWith("...")) << shown.toStdString();
    EXPECT_LE(QFontMetrics(popup_->lblMessageContent[0]->font()).horizontalAdvance(shown.chopped(3)),
              popup_->lblMessageContent[0]->width() - 30);
    QLabel* content = popup_->lblMessageContent[0];
    EXPECT_EQ(testkit::HintShown(content, content->rect().center()).toStdString(), wide.title);
    EXPECT_EQ(popup_->lblMessageType[0]->text().toStdString(), "系统\n通知");
    EXPECT_EQ(popup_->lblMessageDate[0]->text().toStdString(), "3.05");
    EXPECT_FALSE(popup_->pnlNoData->isVisible());
}

// Titles and types come from outside: markup in them is shown as written,
// in the row and in the hint over it.
TEST_F(MessagePopupTest, MarkupInAMessageShowsAsWrittenInTheRowAndItsHint) {
    basalt::TMessageInfo m;
    m.msgID = "78";
    m.title = "<b>bold</b> & <i>x</i>";
    m.typeName = "<u>通知</u>";
    m.sendTime = "2026-03-05 10:00:00";
    centre_->special = {m};
    Show(1);
    QLabel* content = popup_->lblMessageContent[0];
    EXPECT_EQ(testkit::ShownText(content).toStdString(), m.title);
    EXPECT_EQ(testkit::HintShown(content, content->rect().center()).toStdString(), m.title);
    EXPECT_EQ(testkit::ShownText(popup_->lblMessageType[0]).remove('\n').toStdString(), m.typeName);
}

TEST_F(MessagePopupTest, NearTheRightEdgeThePopupMovesLeftWhileTheArrowKeepsPointingAtTheButton) {
    Show(1, {400, 60});
    EXPECT_EQ(popup_->geometry().topLeft(), QPoint(400 - 10 - 10, 60));
    popup_->ClosePopup();
    Show(1, {900, 60});
    EXPECT_EQ(popup_->geometry().topLeft(), QPoint(1000 - 344 - 30, 60));
    EXPECT_EQ(popup_->Anchor(), QPoint(900, 60));
    const QImage picture = popup_->grab().toImage();
    const QPoint tip = popup_->mapFromParent(QPoint(900, 60));
    EXPECT_EQ(picture.pixelColor(tip.x(), 8).name(), vcl::ToQColor(0x5C63FF).name()) << "the arrow's base";
    EXPECT_EQ(picture.pixelColor(20, 20).name(), vcl::ToQColor(0x5C63FF).name()) << "the title strip";
    testkit::ScratchDir dir;
    kit::SaveSnapshot(popup_, dir.str(), "message_popup");
}

TEST_F(MessagePopupTest, TheMouseOverNeitherThePopupNorItsButtonClosesIt) {
    Show(3);
    QPoint mouse = main_.mapToGlobal(QPoint(400, 50));  // on the button
    popup_->MousePos = [&] { return mouse; };
    EXPECT_FALSE(popup_->MouseLeft(QPoint(400, 50)));
    EXPECT_FALSE(popup_->MouseLeft(popup_->geometry().center()));
    EXPECT_TRUE(popup_->MouseLeft(QPoint(10, 600)));
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_TRUE(popup_->isVisible());
    mouse = main_.mapToGlobal(QPoint(10, 600));
    QElapsedTimer t;
    t.start();
    while (popup_->isVisible() && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(popup_->isVisible());
    EXPECT_EQ(popup_->CurrentPage(), -1) << "the next showing loads page 1 again";
}

TEST_F(MessagePopupTest, AClickOnAMessageRunsWhatItsBusinessCodeAsks) {
    RecordFunctions([](const std::string& code) { return code == "01011-01-01"; });
    auto message = [](const char* id, const char* biz, const char* content) {
        basalt::TMessageInfo m;
        m.msgID = id;
        m.title = std::string("标题") + id;
        m.bizCode = biz;
        m.content = content;
        return m;
    };
    centre_->special = {message("5", "tcfk", ""), message("6", "xtbg", "MDEwMTEtMDEtMDE="),
                        message("7", "xtbg", "MDEwMTAtMDEtMDk="), message("8", "jsxx", "")};
    Show(4);
    for (int row = 0; row < 4; ++row) Click(popup_->lblMessageContent[row]);
    EXPECT_EQ(ran_, (std::vector<std::string>{"01004-02-01|", "01011-01-01|"}))
        << "an xtbg message whose code the installation does not declare runs nothing";
    EXPECT_EQ(centre_->states, (std::vector<std::string>{R"([{"ID":5,"BizCode":"tcfk","State":1,"StateType":0}])"}));
    EXPECT_EQ(centre_->opened, (std::vector<std::string>{"msgID=8;bizCode=jsxx"}));
}

TEST_F(MessagePopupTest, HistoryRunsItsFunctionRefreshesTheCountAndCloses) {
    RecordFunctions();
    int refreshed = 0;
    popup_->RefreshUnreadCount = [&] { ++refreshed; };
    Show(2);
    Click(popup_->lblHistoryMessage);
    EXPECT_EQ(ran_, (std::vector<std::string>{"01011-01-01|bizCode=;searchKey=;needRemind=1;"}));
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(popup_->isVisible());
    EXPECT_EQ(popup_->CurrentPage(), -1);
}

TEST_F(MessagePopupTest, AHistoryFunctionThatFailsStillRefreshesTheCountAndCloses) {
    basalt::FunctionRunner runner;
    runner.executeEx = [](const std::string&, const std::string&, char*, size_t) -> int {
        throw std::runtime_error("history module missing");
    };
    basalt::SetFunctionRunner(runner);
    int refreshed = 0;
    popup_->RefreshUnreadCount = [&] { ++refreshed; };
    Show(2);
    EXPECT_ANY_THROW(popup_->HistoryClick());
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(popup_->isVisible());
    EXPECT_EQ(popup_->CurrentPage(), -1);
}

TEST_F(MessagePopupTest, APageTheCentreCannotGiveLeavesTheRowsAsTheyWere) {
    Show(8);
    centre_->failQueries = true;
    Click(popup_->btnPage[1]);
    EXPECT_EQ(popup_->CurrentPage(), 1);
    EXPECT_EQ(popup_->lblMessageContent[0]->text().toStdString(), "消息1");
    EXPECT_FALSE(popup_->pnlNoData->isVisible());
}

TEST_F(MessagePopupTest, NoUnreadMessageShowsTheEmptyPanel) {
    Show(0);
    EXPECT_TRUE(popup_->pnlNoData->isVisible());
    EXPECT_TRUE(popup_->imgNoData->isVisible());
    EXPECT_EQ(popup_->imgNoData->alignment(), Qt::AlignCenter);
    EXPECT_EQ(popup_->lblTitile->text().toStdString(), "您共有 0 条未查阅信息");
    testkit::ScratchDir dir;
    kit::SaveSnapshot(popup_, dir.str(), "message_popup_empty");
}

}  // namespace
