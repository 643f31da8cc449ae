// The search box: pinyin filtering, keys, choosing, placement, error look.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/intelligent_search.h"
#include "vf_test_util.h"

using namespace viewfw;

namespace {
// Exercises the search box and its pop-up list as a user would, with typed queries and keys. Each
// test starts from a shown form whose box offers these three names, opens the pop-up, changes its
// edit text and reads the rows left in the list. A choice travels back to the box as its text and
// to the owner as the data pointer stored with the item. Placement is checked apart from this, by
// calling the placing function with plain rectangles.
const char* kBanks[] = {"中国银行", "中国工商银行", "交通银行"};
// The form is declared first because the box is created on it. The box is a plain pointer: as a
// child widget it is deleted with the form.
struct SearchForm {
    std::unique_ptr<QWidget> form = vftest::ShownForm();
    TIntelligentSearch* box = new TIntelligentSearch(form.get());
    int data[3] = {0, 1, 2};
    SearchForm() {
        box->setGeometry(20, 20, 200, 25);
        // Each item carries the address of its own number, so a test can tell which item was
        // chosen by comparing addresses.
        for (int i = 0; i < 3; ++i) box->AddItem(QString::fromUtf8(kBanks[i]), &data[i]);
        box->SetDefaultText(QString::fromUtf8("－请选择－"));
        vftest::Activate(form.get());
    }
    Tfrm_IntelligentSearchPop* Pop() { return box->Popup(); }
    void Open() {
        box->Open();
        // The pop-up may appear a little after Open, hence the wait. A failed ASSERT leaves only
        // this helper, and the calling test runs on.
        ASSERT_TRUE(vftest::PumpUntil([&] { return Pop()->isVisible(); }, 300));
    }
};
QStringList Utf8List(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l) out << QString::fromUtf8(s);
    return out;
}
}  // namespace

TEST(IntelligentSearch, QueryZgyhFindsBankOfChina) {
    SearchForm f;
    f.Open();
    EXPECT_EQ(f.Pop()->Rows().size(), 3);   // no query: every row
    // The letters are the first letters of the syllables: zhong guo yin hang. The second bank
    // gives "zggsyh", which does not contain "zgyh", so one row is left.
    vftest::Type(f.Pop()->Edit, "zgyh");
    EXPECT_EQ(f.Pop()->Rows(), Utf8List({"中国银行"}));
    f.Pop()->Edit->setText("zggsyh");
    EXPECT_EQ(f.Pop()->Rows(), Utf8List({"中国工商银行"}));
    f.Pop()->Edit->setText(QString::fromUtf8("银行"));
    EXPECT_EQ(f.Pop()->Rows().size(), 3);
    // A query of blanks counts as no query.
    f.Pop()->Edit->setText("   ");
    EXPECT_EQ(f.Pop()->Rows().size(), 3);
}

TEST(IntelligentSearch, EnterChoosesTheRowAndTellsTheOwner) {
    SearchForm f;
    void* chosen = nullptr;
    f.box->OnCompleteSelect = [&](QObject* sender, void* data) {
        EXPECT_EQ(sender, f.box);
        chosen = data;
    };
    f.Open();
    EXPECT_EQ(ActiveSearch(), f.box);
    f.Pop()->Edit->setText("jtyh");
    // The filtered list has one row, at position 0, yet the owner must get data[2]. The pointer
    // belongs to the item and does not follow from the row number.
    f.Pop()->lstListView->setCurrentRow(0);
    vftest::Key(f.Pop()->Edit, Qt::Key_Return, "\r");
    EXPECT_EQ(f.box->Text(), QString::fromUtf8("交通银行"));
    EXPECT_EQ(chosen, &f.data[2]);
    EXPECT_FALSE(f.Pop()->isVisible());
    f.Open();
    EXPECT_EQ(f.Pop()->Edit->text(), QString::fromUtf8("交通银行"));   // the pop-up starts from the chosen text
    vftest::Key(f.Pop()->Edit, Qt::Key_Escape);
    EXPECT_FALSE(f.Pop()->isVisible());
}

TEST(IntelligentSearch, ArrowsMoveThroughTheListWithoutNarrowingIt) {
    SearchForm f;
    f.Open();
    QListWidget* list = f.Pop()->lstListView;
    // Every bank name ends in these two syllables, so the filter keeps all three rows.
    f.Pop()->Edit->setText("yh");
    ASSERT_EQ(list->count(), 3);
    list->setCurrentRow(0);
    // Down in the edit box only switches to moving through the list. The current row is still 0,
    // and the next key, sent to the list, makes it 1.
    vftest::Key(f.Pop()->Edit, Qt::Key_Down);
    EXPECT_TRUE(f.Pop()->Navigating());
    vftest::Key(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    // The edit now holds a full name that matches one row. A filter run on this text would shrink
    // the list, so the count below must stay 3.
    EXPECT_EQ(f.Pop()->Edit->text(), QString::fromUtf8("中国工商银行"));
    EXPECT_EQ(list->count(), 3);   // not refiltered
    vftest::Key(list, Qt::Key_Down);
    vftest::Key(list, Qt::Key_Down);   // already the last row
    EXPECT_EQ(list->currentRow(), 2);
    vftest::Key(list, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 1);
    // The next typed character filters again.
    f.Pop()->Edit->clear();
    // The key goes to the list, yet it has to end up in the query and end the moving mode.
    vftest::Key(list, Qt::Key_J, "j");
    EXPECT_FALSE(f.Pop()->Navigating());
    EXPECT_EQ(f.Pop()->Rows(), Utf8List({"交通银行"}));
}

TEST(IntelligentSearch, DownInAnEmptyListOnlyMovesTheFocus) {
    SearchForm f;
    f.Open();
    // No name matches, so Down has no row text to copy and the query must stay as typed.
    f.Pop()->Edit->setText("qqqq");
    ASSERT_EQ(f.Pop()->lstListView->count(), 0);
    vftest::Key(f.Pop()->Edit, Qt::Key_Down);
    EXPECT_EQ(f.Pop()->Edit->text(), "qqqq");
    EXPECT_TRUE(f.Pop()->isVisible());
}

TEST(IntelligentSearch, ShowsAtMostShowMaxCountRowsAndSkipsBlankRows) {
    SearchForm f;
    f.box->ClearItems();
    f.box->AddItem("   ", nullptr);
    // With the blank item, 1501 are added and 1500 kept. The list shows at most 1000 rows, while
    // the matches still count all 1500.
    for (int i = 0; i < 1500; ++i) f.box->AddItem(QString("row %1").arg(i), nullptr);
    EXPECT_EQ(f.Pop()->SearchItems().Count(), 1500u);
    f.Open();
    EXPECT_EQ(f.Pop()->lstListView->count(), 1000);
    EXPECT_EQ(f.Pop()->SearchMatches().size(), 1500u);
}

TEST(IntelligentSearch, PopupPlacementInsideTheWorkArea) {
    const QRect work(0, 0, 800, 600);
    const QSize pop(177, 164);
    struct Case {
        QRect box;
        QRect placed;
    };
    // The placed width is the box's, but the pull to the left uses the pop-up's: 700 + 177 passes
    // 800, so x becomes 800 - 177 = 623. Downwards, 560 + 164 passes 600, so the pop-up's top
    // moves to 560 - 164 = 396. A box left of the work area is brought to x = 0.
    const Case cases[] = {
        {QRect(100, 100, 200, 25), QRect(100, 100, 200, 164)},   // over the box
        {QRect(700, 100, 150, 25), QRect(623, 100, 150, 164)},   // pulled left
        {QRect(100, 560, 200, 25), QRect(100, 396, 200, 164)},   // above: more room there
        {QRect(100, 500, 200, 25), QRect(100, 336, 200, 164)},
        {QRect(100, 480, 200, 80), QRect(100, 316, 200, 164)},
        {QRect(-30, 10, 120, 25), QRect(0, 10, 120, 164)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.x() << "," << c.box.y());
        EXPECT_EQ(PlaceSearchPopup(c.box, pop, work), c.placed);
    }
    // Little room anywhere: shortened to the work area.
    EXPECT_EQ(PlaceSearchPopup(QRect(10, 40, 100, 25), QSize(177, 164), QRect(0, 0, 800, 120)), QRect(10, 40, 100, 80));
}

TEST(IntelligentSearch, ErrorMessageFramesTheBoxAndShowsTheBubbleAboveThePopup) {
    SearchForm f;
    f.box->SetCustomedHintText(QString::fromUtf8("请选择开户银行"));
    EXPECT_EQ(f.box->CustomedHintText(), QString::fromUtf8("请选择开户银行"));
    const QImage img = f.box->Render();
    // A point on the top edge, away from the corners, where the frame is drawn.
    EXPECT_EQ(vftest::Px(img, 50, 0), vftest::Rgb(ControlPalette().ErrorBorder));
    f.Open();
    // The bubble can come later than the pop-up, so it gets its own wait. Closing the pop-up must
    // take it away again.
    ASSERT_TRUE(vftest::PumpUntil([&] { return f.Pop()->Hint().Bubble() != nullptr; }, 300));
    TControlMsgHint* b = f.Pop()->Hint().Bubble();
    EXPECT_EQ(b->Placement(), 2);
    f.Pop()->Close();
    EXPECT_EQ(f.Pop()->Hint().Bubble(), nullptr);
}

TEST(IntelligentSearch, Snapshot) {
    SearchForm f;
    f.box->SetText(QString::fromUtf8("中国银行"));
    f.Open();
    f.Pop()->Edit->setText("yh");
    vftest::Pump(30);
    const std::string box = kit::SaveSnapshot(f.form.get(), vftest::SnapshotFolder(), "vf_search_box");
    const std::string pop = kit::SaveSnapshot(f.Pop(), vftest::SnapshotFolder(), "vf_search_popup");
    // The pictures are not compared with stored ones; the test only checks that both files load as
    // images.
    EXPECT_FALSE(QImage(QString::fromStdString(pop)).isNull());
    EXPECT_FALSE(QImage(QString::fromStdString(box)).isNull());
}
