// The message history window on the installation's message centre: its
// pages and page buttons, a search by any text (apostrophes kept, nothing
// refused), deleting, opening, its caption, the frame the form skin draws
// with its buttons, and the message box export. CORVANE_KEEP_PICTURES names
// a folder that keeps the framed window's picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/message_store.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/testkit/shown_text.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "portal/modules/msghistory/history_message_form.h"

namespace {

using keelhub::TfrmHistoryMessage;

// The tests drive the real form against a message store kept in a scratch folder, and read the
// results from its widgets. Feed writes messages to the store's feed file, Form builds a form with
// a fixed today and searches once, and the small helpers turn grid columns and page buttons into
// lists that are easy to compare. Message boxes don't appear: a presenter records their texts in
// boxes_ and replies with answer_. The store must be fed before the form searches, since the form
// reads it at that moment.
class HistoryMessageTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so each one gets its own folder, store and
    // list of boxes.
    void SetUp() override {
        store_ = std::make_shared<basalt::TMessageStore>(dir_.file("Data/MessageCenter.db"), dir_.file("feed.json"));
        // Without a presenter that answers at once, a box would wait for a click. It captures
        // this, so answer_ can be changed in the middle of a test and counts from the next box on.
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            boxes_.push_back(text);
            return answer_;
        });
    }
    // The presenter, the centre and the runner are set through free functions and would outlive
    // the fixture. The presenter holds a pointer to it, so it has to be removed here.
    void TearDown() override {
        basalt::SetTextMessagePresenter(nullptr);
        basalt::SetMessageCenter(nullptr);
        basalt::SetFunctionRunner({});
    }
    // count messages sent in November 2026, ids from 1 (the highest the
    // newest); titles from the list when given.
    void Feed(int count, const std::vector<std::string>& titles = {}, const std::string& bizCode = "") {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 1; i <= count; ++i) {
            char t[32];
            // The hour moves on with each message and the day after 24 of them: message 1 is sent
            // on 2026-11-01 at 00:01, message 25 on 2026-11-02 at 00:25. Later ids are therefore
            // later in time, up to 28 days of 24 messages.
            std::snprintf(t, sizeof t, "2026-11-%02d %02d:%02d:00", 1 + (i - 1) / 24 % 28, (i - 1) % 24, i % 60);
            // Titles are given out from id 1 up; ids past the end of the list get "消息" and their
            // number.
            const std::string title = i <= static_cast<int>(titles.size()) ? titles[static_cast<size_t>(i - 1)]
                                                                           : "消息" + std::to_string(i);
            list.push_back({{"id", i}, {"typeName", "通知"}, {"title", title}, {"content", "MDEwMTAtMDEtMDk="},
                            {"bizCode", bizCode}, {"processType", "10"}, {"sendTime", t}});
        }
        dir_.write("feed.json", nlohmann::json{{"messages", list}}.dump());
        // Comes after the feed file has been written, so that the store finds the new messages in
        // it.
        store_->SetUserData("taxpayerNo=A;");
    }
    std::unique_ptr<TfrmHistoryMessage> Form() {
        // A fixed today puts November 2026, the month of the fed messages, at the top of the month
        // list, whatever the real date is.
        auto f = std::make_unique<TfrmHistoryMessage>(store_, nullptr, QDate(2026, 11, 20));
        f->Search();
        return f;
    }
    // Leaves out blank cells. The grid keeps ten rows even on a short page, so the size of this
    // list is the number of messages shown.
    static std::vector<std::string> Column(TfrmHistoryMessage& f, int column) {
        std::vector<std::string> out;
        for (int r = 0; r < f.vstInfo->rowCount(); ++r) {
            const std::string t = f.vstInfo->item(r, column)->text().toStdString();
            if (!t.empty()) out.push_back(t);
        }
        return out;
    }
    // A disabled button gets a "-" behind its number, so "3-" means that page 3 doesn't exist.
    static std::vector<std::string> Buttons(TfrmHistoryMessage& f) {
        std::vector<std::string> out;
        for (QPushButton* b : f.btnPage) out.push_back(b->text().toStdString() + (b->isEnabled() ? "" : "-"));
        return out;
    }
    // Goes through the item as a real tick does, so itemChanged is sent and the form's own handler
    // runs.
    void Check(TfrmHistoryMessage& f, int row) { f.vstInfo->item(row, 0)->setCheckState(Qt::Checked); }

    testkit::ScratchDir dir_;
    std::shared_ptr<basalt::TMessageStore> store_;
    std::vector<std::string> boxes_;
    // 6 is Yes, the reply DeleteClick needs to go ahead; a test sets 7 for No.
    int answer_ = 6;
};

TEST_F(HistoryMessageTest, SixteenMessagesMakeTwoPagesAndTheSecondShowsSix) {
    Feed(16);
    auto f = Form();
    // The range is the whole month around the fixed today, not the days up to it.
    EXPECT_EQ(f->StartDate(), QDate(2026, 11, 1));
    EXPECT_EQ(f->EndDate(), QDate(2026, 11, 30));
    EXPECT_EQ(Buttons(*f), (std::vector<std::string>{"1", "2", "3-", "4-", "5-", "6-", "7-", "8-", "9-", "10-"}));
    f->btnPage[1]->click();
    EXPECT_EQ(f->CurPage(), 2);
    // Page 1 takes ten of the sixteen, which leaves six. They come newest first, so these are the
    // messages 6 to 1, and message 6 was sent on 1 November like the rest.
    EXPECT_EQ(Column(*f, 2).size(), 6u);
    EXPECT_EQ(f->lblPageInfo->text().toStdString(), "显示 11 - 16 条，共 16 条结果");
    EXPECT_EQ(f->vstInfo->item(0, 3)->text().toStdString(), "2026年11月01日");
    testkit::ScratchDir shots;
    kit::SaveSnapshot(f.get(), shots.str(), "history_message");
}

// The window has no button bar below its paging row: the client ends under
// the page buttons and the label, which show whole, and the window fits
// the smallest screen.
TEST_F(HistoryMessageTest, TheWindowHasNoButtonBarAndItsPagingRowShowsWhole) {
    Feed(16);
    auto f = Form();
    f->show();
    ASSERT_TRUE(f->isVisible());
    EXPECT_FALSE(f->findChild<QWidget*>("pnl_bottom"));
    // The last page button, the arrow and the label lie furthest right, so a paging row too wide
    // for the window would show here first.
    for (QWidget* w : std::initializer_list<QWidget*>{f->btnPrev, f->btnPage[9], f->btnNext, f->lblPageInfo}) {
        const QRect at(w->mapTo(f.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(f->rect().contains(at)) << w->objectName().toStdString();
        // The buttons end at 450 + 26 = 476 in a client area 500 high, so 24 pixels and the
        // frame's edge remain below them; the limit of 40 leaves no room for another bar.
        EXPECT_LT(f->height() - at.bottom(), 40) << w->objectName().toStdString() << ": an empty band below";
    }
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 768);
}

// The window is a plain one that the form skin frames: its border in the
// window's blue on every side, the caption in white in the drawn title bar,
// and minimise, maximise/restore and close drawn at the top right, each
// doing what it says when clicked; maximised, the list takes the room and
// the paging row keeps to the bottom.
TEST_F(HistoryMessageTest, TheSkinFramesTheWindowAndItsDrawnButtonsWork) {
    Feed(16);
    auto f = Form();
    kit::ICommonFormSkin* skin = f->Skin();
    ASSERT_TRUE(skin);
    kit::TCommonFormSkin* s = skin->GetSkinObject();
    ASSERT_TRUE(s->InEffect()) << "the window is skinned";
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint) << "the skin draws the only frame";
    EXPECT_EQ(skin->GetBorderColor(), 0x00B26704u);
    EXPECT_FALSE(skin->GetShowClientImage());
    EXPECT_FALSE(skin->GetAnimate());
    f->show();
    ASSERT_TRUE(testkit::WaitFor([&] { return f->isVisible() && f->windowOpacity() == 1.0 && f->isEnabled(); }))
        << "shown at once, without a fade";
    ASSERT_TRUE(s->Shadow());
    EXPECT_TRUE(s->Shadow()->ActiveRequested()) << "the shadow follows the window";
    // The offset is the skin's border and title bar; the size is the one the form asks for, so the
    // skin must not take its frame out of the client area.
    EXPECT_EQ(f->pnlClient->geometry(), QRect(1, 26, 760, 500));
    EXPECT_EQ(f->vstInfo->geometry(), QRect(15, 46, 730, 35 + 10 * 32 + 2)) << "the header and ten rows";

    const QImage shot = f->grab().toImage();
    // The picture is taken without scaling its coordinates, so the four points below are the
    // middles of the window's outermost pixel rows and columns.
    const int W = f->width(), H = f->height();
    const QColor blue = vcl::ToQColor(0x00B26704);
    for (QPoint edge : {QPoint(0, H / 2), QPoint(W - 1, H / 2), QPoint(W / 2, H - 1), QPoint(W / 2, 0)})
        EXPECT_EQ(shot.pixelColor(edge), blue) << edge.x() << "," << edge.y();
    // Grows to the bounding box of the white pixels left of the minimise button. An empty box
    // would mean that no caption was drawn, and its left edge shows where the caption starts.
    QRect ink;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < s->MinRect().left(); ++x)
            if (shot.pixelColor(x, y) == QColor(Qt::white)) ink |= QRect(x, y, 1, 1);
    EXPECT_FALSE(ink.isEmpty()) << "the caption is drawn in the title bar";
    EXPECT_GE(ink.left(), 26);
    for (const QRect& button : {s->MinRect(), s->MaxRect(), s->CloseRect()}) {
        EXPECT_EQ(button.top(), 0);
        EXPECT_LE(button.right(), W - 1);
    }
    EXPECT_EQ(s->CloseRect().right(), W - 1) << "close sits at the right end";
    EXPECT_EQ(s->MaxRect().right() + 1, s->CloseRect().left());
    EXPECT_EQ(s->MinRect().right() + 1, s->MaxRect().left());
    // Without the variable, or with an empty one, no picture is written outside the scratch
    // folder.
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep) {
        QDir().mkpath(QString::fromLocal8Bit(keep));
        shot.save(QString::fromLocal8Bit(keep) + "/history_message_skinned.png");
    }

    // Where a clerk clicks a drawn button: its middle, below the band the
    // top resize edge keeps.
    auto click = [&](const QRect& button) {
        QTest::mouseClick(f.get(), Qt::LeftButton, {}, QPoint(button.center().x(), 12));
    };
    const QSize normal = f->size();
    click(s->MaxRect());
    // Some platform plugins don't maximise windows. The test is skipped from here on in that case,
    // after the checks on the frame have already run.
    if (!testkit::WaitFor([&] { return f->isMaximized(); }, 2000)) GTEST_SKIP() << "the platform does not maximise";
    ASSERT_TRUE(testkit::WaitFor([&] { return f->width() > normal.width(); }));
    // These repeat LayoutClient's sums for the larger size: a margin of 15 on both sides, and a
    // delete button 70 wide starting 90 from the right, whose last pixel is therefore at width -
    // 21.
    EXPECT_EQ(f->vstInfo->width(), f->pnlClient->width() - 30) << "the list takes the room";
    EXPECT_EQ(f->btnPage[0]->y(), f->pnlClient->height() - 50) << "the paging row keeps to the bottom";
    EXPECT_EQ(f->btnDelete->geometry().right(), f->pnlClient->width() - 21);
    EXPECT_EQ(s->HitTest(QPoint(f->width() / 2, 2)), vcl::HTCAPTION) << "no resize edge on a maximised window";
    click(s->MaxRect());   // now the restore button
    ASSERT_TRUE(testkit::WaitFor([&] { return !f->isMaximized() && f->size() == normal; }));
    EXPECT_EQ(f->vstInfo->width(), 730);
    click(s->MinRect());
    EXPECT_TRUE(testkit::WaitFor([&] { return f->isMinimized(); }));
    // A minimised window can't be clicked, so it is brought back from code. That isn't a click on
    // a drawn button, and the command list at the end has no entry for it.
    f->showNormal();
    ASSERT_TRUE(testkit::WaitFor([&] { return !f->isMinimized() && f->isVisible(); }));
    click(s->CloseRect());
    EXPECT_TRUE(testkit::WaitFor([&] { return !f->isVisible(); }));
    // Closing counts as rejected, which ShowHistoryMessageText reports as -1.
    EXPECT_EQ(f->result(), QDialog::Rejected);
    // The list is compared in order, so a click added above needs its command added here at the
    // same place.
    EXPECT_EQ(s->SysCommands(),
              (std::vector<int>{kit::SC_MAXIMIZE, kit::SC_RESTORE, kit::SC_MINIMIZE, kit::SC_CLOSE}));
}

TEST_F(HistoryMessageTest, AnyTextIsSearchedAsTypedApostrophesIncluded) {
    Feed(4, {"Monthly report due", "O'Brien's note", "and/or select (union)", "其他"});
    auto f = Form();
    // The keys cover a plain word, an apostrophe, words and signs known from SQL, spaces around
    // the text, and the "=" and ";" that separate values in a parameter text. The last one matches
    // no title, so its list is empty.
    const struct {
        const char* key;
        std::vector<std::string> titles;
    } cases[] = {
        {"report", {"Monthly report due"}},
        {"O'Brien", {"O'Brien's note"}},
        {"select (union)", {"and/or select (union)"}},
        {"  其他 ", {"其他"}},
        {"x=1;y", {}},
    };
    for (const auto& c : cases) {
        f->edtSearch->setText(QString::fromUtf8(c.key));
        f->btnSearch->click();
        EXPECT_EQ(Column(*f, 2), c.titles) << c.key;
        EXPECT_TRUE(boxes_.empty()) << c.key << ": no keyword is refused";
    }
    // The key with the separators in it is stored whole, not cut at the "=" or the ";".
    EXPECT_EQ(f->SearchKey(), "x=1;y");
}

TEST_F(HistoryMessageTest, DeletingEveryMessageOfTheLastPageShowsThePageBefore) {
    // 24 messages make three pages, the last with four rows, so ticking rows 0 to 3 selects that
    // whole page.
    Feed(24);
    auto f = Form();
    f->btnPage[2]->click();
    ASSERT_EQ(f->CurPage(), 3);
    for (int r = 0; r < 4; ++r) Check(*f, r);
    f->btnDelete->click();
    EXPECT_EQ(boxes_, (std::vector<std::string>{"您确定要删除[4]条消息吗？"}));
    // After the deletion 20 messages fill exactly two pages. Page 3 is gone, so the form goes to
    // page 2 and button 3 is disabled.
    EXPECT_EQ(f->CurPage(), 2);
    EXPECT_EQ(f->TotalCount(), 20);
    EXPECT_EQ(Buttons(*f)[2], "3-");
    boxes_.clear();
    // The rows of the newly loaded page are unticked, so this click finds nothing to delete and
    // asks for a choice instead of a confirmation.
    f->btnDelete->click();
    EXPECT_EQ(boxes_, (std::vector<std::string>{"请选择您要删除的信息！"}));
    answer_ = 7;
    boxes_.clear();
    Check(*f, 0);
    f->btnDelete->click();
    EXPECT_EQ(f->TotalCount(), 20) << "No keeps the message";
}

TEST_F(HistoryMessageTest, PageButtonsMoveByTenAcrossTheTenthPage) {
    // 120 messages make twelve pages, two more than there are buttons.
    Feed(120);
    auto f = Form();
    f->btnPage[9]->click();
    ASSERT_EQ(f->CurPage(), 10);
    // Page 11 is above the highest number shown, so the row changes to 11 to 20, of which 13 to 20
    // are beyond the last page. Going back to page 10 falls below 11 and takes ten off each
    // number.
    f->btnNext->click();
    EXPECT_EQ(f->CurPage(), 11);
    EXPECT_EQ(Buttons(*f), (std::vector<std::string>{"11", "12", "13-", "14-", "15-", "16-", "17-", "18-", "19-", "20-"}));
    f->btnPrev->click();
    EXPECT_EQ(f->CurPage(), 10);
    EXPECT_EQ(Buttons(*f)[0], "1");
    EXPECT_EQ(Buttons(*f)[9], "10");
}

TEST_F(HistoryMessageTest, OpeningAMessageMarksItAndAnXtbgCodeOutsideTheConfigurationRunsNothing) {
    std::vector<std::string> ran;
    basalt::FunctionRunner runner;
    // Stands in for running a function: it notes the code and reports success, so an empty list at
    // the end proves that nothing was run.
    runner.executeEx = [&](const std::string&, const std::string& code, char*, size_t) {
        ran.push_back(code);
        return 0;
    };
    runner.isConfigured = [](const std::string&) { return false; };
    basalt::SetFunctionRunner(runner);
    Feed(2);
    auto f = Form();
    EXPECT_TRUE(f->vstInfo->item(0, 2)->data(Qt::UserRole).toBool()) << "unread: marked";
    // Row 0 is the newest message, number 2, which has no business code and so goes through the
    // centre's OpenMessage. The box shows its title, a blank line and its content.
    f->OpenRow(0);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"消息2\n\nMDEwMTAtMDEtMDk="}));
    EXPECT_FALSE(f->vstInfo->item(0, 2)->data(Qt::UserRole).toBool());
    // The store is asked as well as the grid: one of the two messages is still unread, so the
    // reading was recorded there too.
    EXPECT_EQ(store_->CountMessages("readState=0;"), 1);

    // The new feed gives the messages a business code, which sends OpenRow down its "xtbg" branch;
    // isConfigured answers false for whatever it is asked.
    Feed(3, {}, "xtbg");
    f->Search();
    f->OpenRow(0);
    EXPECT_TRUE(ran.empty()) << "01010-01-09 is not in this installation's configuration";
}

// Titles come from outside: markup in them is shown as written, in the
// list and in the hint over a title (a long one broken into lines of 28).
TEST_F(HistoryMessageTest, MarkupInATitleShowsAsWrittenInTheListAndItsHint) {
    const std::string shortTitle = "<b>bold</b> & <i>x</i>";
    const std::string longTitle = "<i>" + std::string(30, 'y') + "</i>";
    // The second title has the higher id and is newer, so the long title is in row 0 and the short
    // one in row 1.
    Feed(2, {shortTitle, longTitle});
    auto f = Form();
    f->show();
    QApplication::processEvents();
    const struct {
        int row;
        std::string shown, hint;
    } cases[] = {
        {0, longTitle.substr(0, 28) + "...", longTitle.substr(0, 28) + "\n" + longTitle.substr(28)},
        {1, shortTitle, shortTitle},
    };
    for (const auto& c : cases) {
        QTableWidgetItem* cell = f->vstInfo->item(c.row, 2);
        EXPECT_EQ(cell->text().toStdString(), c.shown);
        const QPoint at = f->vstInfo->visualItemRect(cell).center();
        EXPECT_EQ(testkit::HintShown(f->vstInfo->viewport(), at).toStdString(), c.hint) << c.row;
    }
}

TEST_F(HistoryMessageTest, TheCaptionFollowsTheProcessTypeAndAGivenNameWins) {
    // MakeHistoryMessageForm fetches the centre from the runtime instead of taking it as an
    // argument, so the store has to be registered there first.
    basalt::SetMessageCenter(store_);
    const struct {
        const char* params;
        const char* caption;
        bool deleteShown;
    } cases[] = {
        {"processType=20;needRemind=1;", "更多待办事项", true},
        {"[[bizCode:01,processType:10]]", "更多通知公告", false},
        {"processType=10;captionName=我的消息;", "我的消息", false},
        {"bizCode=;searchKey=;needRemind=1;", "历史消息提醒", true},
    };
    for (const auto& c : cases) {
        auto f = keelhub::MakeHistoryMessageForm(c.params);
        EXPECT_EQ(f->windowTitle().toStdString(), c.caption) << c.params;
        // The form is not shown here, and isVisible would be false for its children in each case.
        // isVisibleTo tells whether the button would appear along with the form.
        EXPECT_EQ(f->btnDelete->isVisibleTo(f.get()), c.deleteShown) << c.params;
        EXPECT_EQ(f->CurPage(), 1) << c.params;
    }
    EXPECT_EQ(keelhub::MakeHistoryMessageForm("[[bizCode:01,processType:10]]")->BizCode, "01");
}

TEST_F(HistoryMessageTest, TheMessageBoxTakesTheValueOfItsOwnKeyOnly) {
    // The first key ends in the wanted one, so a plain text search for "msginfo=" would find it
    // there and show 1.
    EXPECT_EQ(keelhub::ShowMessageInfoText("xmsginfo=1;msginfo=2;"), 0);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"2"}));
}

}  // namespace

// The month label drops the month list down under it with the label's month
// chosen; a click on another month takes that month and searches it. Escape
// closes the list only, not the window.
TEST_F(HistoryMessageTest, TheMonthLabelDropsTheMonthListDownAndAClickedMonthIsTaken) {
    Feed(3);
    auto f = Form();
    f->show();
    ASSERT_TRUE(testkit::WaitFor([&] { return f->isVisible(); }, 2000));
    const QString october = f->MonthList->item(1)->text();
    // Both conditions are needed: the popup control must count the list as open, and the list must
    // be on the screen, before its position can be read or clicked.
    auto open = [&] { return f->MonthPopup()->IsPoppedUp() && f->MonthList->isVisible(); };
    QString chosenWhileOpen;
    QPoint listAt;
    // Registered before the press, because the press doesn't return until the list has closed:
    // lblCalendarClick acts on Popup's answer at once. The last function cancels the popup, so
    // that the press can return.
    testkit::When(
        "the month list dropped down", open,
        [&] {
            chosenWhileOpen = f->MonthList->currentItem() ? f->MonthList->currentItem()->text() : QString();
            listAt = f->MonthList->mapTo(f.get(), QPoint(0, 0));
            // Through the window, as the window system delivers a click.
            const QRect r = f->MonthList->visualItemRect(f->MonthList->item(1));
            const QPoint at = f->MonthList->viewport()->mapTo(f.get(), r.center());
            QTest::mouseClick(f->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        },
        [&] { f->MonthPopup()->CancelPopup(); });
    QTest::mousePress(f->lblCalendar, Qt::LeftButton);
    QTest::mouseRelease(f->lblCalendar, Qt::LeftButton);
    // November is the label's month and stands in row 0; the click then takes row 1, October.
    EXPECT_EQ(chosenWhileOpen, f->MonthList->item(0)->text());
    // The top left corner of the list must meet the bottom left corner of the label, both measured
    // in the window.
    EXPECT_EQ(listAt, f->lblCalendar->mapTo(f.get(), QPoint(0, f->lblCalendar->height())));
    EXPECT_FALSE(f->MonthPopup()->IsPoppedUp());
    EXPECT_TRUE(f->MonthList->isHidden());
    EXPECT_EQ(f->lblCalendar->text(), october);
    // The choice also ran the search, since Search is what sets the start date.
    EXPECT_EQ(f->StartDate(), QDate(2026, 10, 1));

    QString chosenAgain;
    testkit::When(
        "the month list dropped down again", open,
        [&] {
            chosenAgain = f->MonthList->currentItem()->text();
            QTest::keyClick(f->MonthList, Qt::Key_Escape);
        },
        [&] { f->MonthPopup()->CancelPopup(); });
    QTest::mousePress(f->lblCalendar, Qt::LeftButton);
    QTest::mouseRelease(f->lblCalendar, Qt::LeftButton);
    // The label has read October since the first choice, so the list must open on that entry and
    // not on the top one.
    EXPECT_EQ(chosenAgain, october);   // the label's month
    EXPECT_FALSE(f->MonthPopup()->IsPoppedUp());
    EXPECT_TRUE(f->isVisible()) << "Escape closed the window, not only the list";
    // Escape isn't a choice, so the label keeps its month.
    EXPECT_EQ(f->lblCalendar->text(), october);
}
