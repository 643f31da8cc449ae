// The cascading list picker: levels, paths, clearing, re-expanding,
// scrolling.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/vert_list_control.h"
#include "vf_test_util.h"

using namespace viewfw;

namespace {
// Drives the cascading picker with synthetic clicks and wheel steps and checks the path, columns
// and scroll positions that result. A shared fixture puts one picker on a form; the tests give it
// handlers that supply the rows of each level, open it and click rows. Handlers have to be set
// before the picker opens, since they supply the rows and also decide when a path counts as
// complete. The expected pixel values rest on rows 25 high and columns 150 wide.
QString Rows(const QString& prefix, int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << prefix + QString::number(i);
    // Joined with CR and LF so that the picker has to strip the CR: a row kept as "r8\r" would not
    // match the stored text r8.
    return l.join("\r\n");
}
// The form owns both child widgets, so the raw pointers stay valid as long as it lives. It is
// declared first because the initialisers below use it.
struct PickerForm {
    std::unique_ptr<QWidget> form = vftest::ShownForm();
    TVertListControl* picker = new TVertListControl(form.get());
    QLineEdit* other = new QLineEdit(form.get());
    PickerForm() {
        picker->setGeometry(20, 20, 200, 32);
        other->setGeometry(20, 80, 100, 24);
        picker->DefaultText = QString::fromUtf8("－请选择－");
        vftest::Activate(form.get());
        // The focus starts on the line edit, so focusing the picker later is a real change and
        // runs its focusInEvent.
        vftest::Focus(other);
    }
    TFrmVertListControl* Drop() { return picker->DropDown(); }
    // The point lies outside the button, which covers x 178 to 189, so this click only opens or
    // closes the list.
    void Open() { picker->VertListClick(QPoint(10, 10)); }
    // The row must be loaded already. Its click replaces at most the column after it, so the row
    // outlives its own event.
    void ClickRow(int column, int row) { vftest::Click(Drop()->Panels(column)[size_t(row)], QPoint(5, 5)); }
    // Four levels: every row has children until the fourth.
    void FourLevels(std::vector<QString>* last = nullptr) {
        // A leads on to B and Y, while Z has no children and ends the choice in the first column.
        // The vector behind last is written only by a click in the fourth column and must still
        // exist then.
        picker->OnBlankClick = [](QObject*, QString& list) { list = "A\nZ"; };
        picker->OnListClick1 = [](QObject*, const QString& a, QString& list) { list = a == "A" ? "B\nY" : ""; };
        picker->OnListClick2 = [](QObject*, const QString&, const QString&, QString& list) { list = "C"; };
        picker->OnListClick3 = [](QObject*, const QString&, const QString&, const QString&, QString& list) { list = "D\nE"; };
        picker->OnListClick4 = [last](QObject*, const QString& a, const QString& b, const QString& c, const QString& d) {
            if (last) *last = {a, b, c, d};
        };
    }
};
}  // namespace

TEST(VertList, CompletenessByColumnsInUse) {
    using T = std::array<QString, 4>;
    // The second of two columns is empty, yet the path is complete, since a row without children
    // may end it early.
    EXPECT_TRUE(IsPathComplete(T{"a", "", "", ""}, 2));
    EXPECT_TRUE(IsPathComplete(T{"a", "b", "", ""}, 3));
    // An empty text followed by a filled one is a gap and makes the path incomplete; PathTextOf
    // merely skips it and gives a/c.
    EXPECT_FALSE(IsPathComplete(T{"a", "", "c", ""}, 3));
    EXPECT_FALSE(IsPathComplete(T{"", "b", "", ""}, 2));
    EXPECT_FALSE(IsPathComplete(T{"a", "", "", ""}, 0));
    EXPECT_EQ(PathTextOf(T{"a", "", "c", ""}), "a/c");
}

TEST(VertList, TwoLevelsEndAtARowWithoutChildren) {
    PickerForm f;
    f.picker->OnBlankClick = [](QObject*, QString& list) { list = QString::fromUtf8("专业技术人员\n军人"); };
    f.picker->OnListClick1 = [](QObject*, const QString& a, QString& list) {
        list = a == QString::fromUtf8("军人") ? "" : QString::fromUtf8("工程师");
    };
    f.Open();
    ASSERT_TRUE(f.Drop()->isVisible());
    EXPECT_EQ(ActiveVertList(), f.picker);
    EXPECT_EQ(f.Drop()->VisibleColumns(), 1);
    f.ClickRow(0, 1);
    EXPECT_FALSE(f.Drop()->isVisible());
    EXPECT_EQ(f.picker->PathText(), QString::fromUtf8("军人"));
    // The free function is asked because the picker's own IsComplete also needs it to be active,
    // which it no longer is once the choice has ended.
    EXPECT_TRUE(IsPathComplete(f.Drop()->ChosenText, f.picker->ColumnsInUse()));
    EXPECT_FALSE(f.picker->Active());
}

TEST(VertList, FourLevelsGiveTheWholePathAndTellTheOwner) {
    PickerForm f;
    std::vector<QString> last;
    f.FourLevels(&last);
    f.Open();
    f.ClickRow(0, 0);
    EXPECT_EQ(f.Drop()->VisibleColumns(), 2);
    EXPECT_EQ(f.Drop()->Panels(0)[0]->TextColor, 0xBD9981u);
    f.ClickRow(1, 0);
    f.ClickRow(2, 0);
    EXPECT_EQ(f.Drop()->VisibleColumns(), 4);
    // Two pixels of frame on each side and four columns: 4 + 4 * 150 = 604.
    EXPECT_EQ(f.Drop()->width(), 154 + 3 * 150);
    f.ClickRow(3, 0);
    EXPECT_EQ(f.picker->PathText(), "A/B/C/D");
    EXPECT_EQ(last, (std::vector<QString>{"A", "B", "C", "D"}));
    EXPECT_FALSE(f.Drop()->isVisible());
}

TEST(VertList, ClearButtonOfACompletePickerEmptiesEveryText) {
    PickerForm f;
    f.FourLevels();
    for (int i = 0; i < 4; ++i) f.picker->SetBoxText(i, QString(QChar('A' + i)));
    f.Open();   // complete: the stored path is re-expanded
    ASSERT_TRUE(f.Drop()->isVisible());
    EXPECT_TRUE(f.picker->ClearMode());
    // The first click only opened the list. Clearing takes a click on the button while the list is
    // open and the path complete.
    f.picker->VertListClick(f.picker->ButtonRect().center());
    EXPECT_EQ(f.picker->PathText(), "");
    EXPECT_FALSE(f.Drop()->isVisible());
}

TEST(VertList, ReopeningShowsTheStoredRowsScrolledIntoView) {
    PickerForm f;
    f.picker->OnBlankClick = [](QObject*, QString& list) { list = Rows("r", 10); };
    f.picker->OnListClick1 = [](QObject*, const QString& a, QString& list) { list = a == "r8" ? Rows("s", 4) : ""; };
    f.picker->OnListClick2 = [](QObject*, const QString&, const QString&, QString& list) { list = ""; };
    // Three columns are in use, and r8, s2 and an empty third text make a complete path, so
    // opening re-expands it instead of showing the first column alone.
    f.picker->SetBox1Text("r8");
    f.picker->SetBox2Text("s2");
    f.Open();
    TFrmVertListControl* d = f.Drop();
    ASSERT_EQ(d->VisibleColumns(), 2);
    EXPECT_EQ(d->ChosenIndex[0], 8);
    EXPECT_EQ(d->ChosenIndex[1], 2);
    EXPECT_EQ(d->Panels(0)[8]->TextColor, 0xBD9981u);
    EXPECT_EQ(d->Panels(1)[2]->TextColor, 0xBD9981u);
    // Row 8 starts at 200, so a scroll of 75 puts it at 125, the sixth place in view.
    EXPECT_EQ(d->ScrollBar(0)->value(), (8 - 5) * 25);
    EXPECT_EQ(d->Panels(0)[8]->y(), 5 * 25);   // the last visible row
}

TEST(VertList, ScrollBarOnlyBeyondSixRows) {
    PickerForm f;
    int rows = 6;
    f.picker->OnBlankClick = [&](QObject*, QString& list) { list = Rows("x", rows); };
    f.Open();
    EXPECT_FALSE(f.Drop()->ScrollBar(0)->isVisibleTo(f.Drop()));
    // Opening toggles: without this hide the second Open would close the list instead of loading
    // seven rows.
    f.Drop()->hide();
    rows = 7;
    f.Open();
    EXPECT_TRUE(f.Drop()->ScrollBar(0)->isVisibleTo(f.Drop()));
}

TEST(VertList, ClickingTheChosenRowAgainDoesNotReloadTheNextColumn) {
    PickerForm f;
    f.FourLevels();
    f.Open();
    f.ClickRow(0, 0);
    const TMyPanel* first = f.Drop()->Panels(1)[0];
    f.ClickRow(0, 0);
    // A reload deletes the column's rows and builds new ones, so the same pointer stands for an
    // untouched column.
    EXPECT_EQ(f.Drop()->Panels(1)[0], first);
    f.ClickRow(0, 1);   // Z has no children: the choice ends at Z
    EXPECT_EQ(f.picker->Box1Text(), "Z");
}

TEST(VertList, WheelScrollsOnlyTheColumnUnderTheCursorAndStopsAtTheLastRow) {
    PickerForm f;
    f.picker->OnBlankClick = [](QObject*, QString& list) { list = Rows("a", 9); };
    f.picker->OnListClick1 = [](QObject*, const QString&, QString& list) { list = Rows("b", 9); };
    f.picker->OnListClick2 = [](QObject*, const QString&, const QString&, QString& list) { list = Rows("c", 10); };
    f.picker->OnListClick3 = [](QObject*, const QString&, const QString&, const QString&, QString& list) { list = ""; };
    f.Open();
    f.ClickRow(0, 0);
    f.ClickRow(1, 0);
    TFrmVertListControl* d = f.Drop();
    ASSERT_EQ(d->VisibleColumns(), 3);
    const QPoint third = d->Box(2)->geometry().center();
    // Forty notches ask for 4800 / 20 = 240 pixels and are held at (10 - 6) * 25 = 100. The single
    // notch back up then takes off 120 / 20 = 6.
    d->Wheel(third, -120 * 40);   // far down
    EXPECT_EQ(d->ScrollBar(2)->value(), (10 - 6) * 25);
    EXPECT_EQ(d->Panels(2)[9]->y(), 5 * 25);
    EXPECT_EQ(d->ScrollBar(0)->value(), 0);
    EXPECT_EQ(d->ScrollBar(1)->value(), 0);
    d->Wheel(third, 120);
    EXPECT_EQ(d->ScrollBar(2)->value(), (10 - 6) * 25 - 6);
}

TEST(VertList, ErrorMessageFramesThePickerAndShowsAFollowingBubbleAbove) {
    PickerForm f;
    f.picker->SetCustomedHintText(QString::fromUtf8("请选择职业"));
    // The error colour replaces the idle frame even without the focus; the bubble comes only with
    // the focus below.
    EXPECT_EQ(vftest::Px(f.picker->Render(), 60, 0), vftest::Rgb(ControlPalette().ErrorBorder));
    ASSERT_TRUE(vftest::Focus(f.picker));
    ASSERT_NE(f.picker->MsgHint(), nullptr);
    EXPECT_EQ(f.picker->MsgHint()->Placement(), 2);
    ASSERT_NE(f.picker->MsgHint()->PositionThread(), nullptr);
}

TEST(VertList, Snapshot) {
    PickerForm f;
    f.FourLevels();
    f.Open();
    f.ClickRow(0, 0);
    f.ClickRow(1, 0);
    vftest::Pump(20);
    const std::string drop = kit::SaveSnapshot(f.Drop(), vftest::SnapshotFolder(), "vf_vert_list_dropdown");
    // Closing the list before a choice ends stores no text, so the box is still empty and is
    // filled by hand for the second picture.
    f.Drop()->hide();
    f.picker->SetBox1Text(QString::fromUtf8("北京市"));
    f.picker->SetBox2Text(QString::fromUtf8("海淀区"));
    const std::string box = kit::SaveSnapshot(f.form.get(), vftest::SnapshotFolder(), "vf_vert_list");
    // Only checks that the saved files load as images; their look is not compared with anything.
    EXPECT_FALSE(QImage(QString::fromStdString(drop)).isNull());
    EXPECT_FALSE(QImage(QString::fromStdString(box)).isNull());
}
