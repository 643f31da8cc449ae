// The string tree's columns follow their text: a column narrower than its
// caption or a row's figure is widened (and the scroll bar reaches it), a
// column sized by hand keeps its width, a footer tree stays in line, and
// shared widths fill a wide tree but never cut a text in a narrow one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <memory>
#include <set>

#include "subapp/views/framework/tests/grid_fit_check.h"
#include "subapp/views/framework/vst_tree.h"

using viewfw::TVSTStringTree;

namespace {

const char* const kCaptions[] = {"申报种类", "收入总额", "应补（退）税额"};
const char* const kCells[][3] = {{"扣缴所得税报告表", "10000.00", "1520.00"},
                                 {"扣缴所得税报告表", "123456789.00", "-1234567.89"}};

// Three columns of 40 pixels, two rows, in a tree of the given width.
std::unique_ptr<TVSTStringTree> Tree(int width, bool bar) {
    auto tree = std::make_unique<TVSTStringTree>();
    for (const char* c : kCaptions) {
        auto& col = tree->Model()->AddColumn();
        col.Text = QString::fromUtf8(c);
        col.Width = 40;
    }
    tree->Model()->ColumnsChanged();
    tree->OnGetText = [](TVSTStringTree*, viewfw::TVSTNode* node, int column, QString& text) {
        text = QString::fromUtf8(kCells[node->Index][column]);
    };
    tree->resize(width, 200);
    tree->show();
    tree->SetHorzScrollBar(bar);
    tree->SetRootNodeCount(2);
    // The columns follow from the event loop, once the change is done.
    QApplication::processEvents();
    return tree;
}

}  // namespace

TEST(VSTTreeFit, ANarrowColumnWidensToItsCaptionAndFiguresAndTheBarReachesTheLast) {
    auto tree = Tree(200, true);
    EXPECT_EQ(gridfit::CutCells(tree.get(), tree->HorzScrollBarShown()), std::vector<std::string>{});
    for (int c = 0; c < 3; ++c) EXPECT_GT(tree->Model()->Column(c).Width, 40) << c;
    EXPECT_TRUE(tree->HorzScrollBarShown());
    EXPECT_TRUE(gridfit::LastColumnReached(tree.get()));
    // A longer figure later (a refreshed row) widens its column again.
    tree->OnGetText = [](TVSTStringTree*, viewfw::TVSTNode*, int column, QString& text) {
        text = column == 2 ? QStringLiteral("-123456789012.34") : QStringLiteral("1");
    };
    tree->ReinitNodes();
    QApplication::processEvents();
    EXPECT_EQ(gridfit::CutCells(tree.get(), tree->HorzScrollBarShown()), std::vector<std::string>{});
}

TEST(VSTTreeFit, AColumnSizedByHandKeepsItsWidth) {
    auto tree = Tree(600, false);
    const int wide = tree->Model()->Column(2).Width;
    ASSERT_GT(wide, 40);
    // Dragging the right edge of the last column's header to the left.
    const int edge = tree->ColumnLeft(2) + wide;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(edge, 5), tree->mapToGlobal(QPointF(edge, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.get(), &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(edge - 30, 5), tree->mapToGlobal(QPointF(edge - 30, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.get(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(edge - 30, 5), tree->mapToGlobal(QPointF(edge - 30, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree.get(), &release);
    EXPECT_EQ(tree->Model()->Column(2).Width, wide - 30);
    tree->ReinitNodes();
    QApplication::processEvents();
    EXPECT_EQ(tree->Model()->Column(2).Width, wide - 30);
}

TEST(VSTTreeFit, AFooterTreeAndItsRowsTreeShareTheWiderNeed) {
    auto rows = Tree(600, false);
    TVSTStringTree footer;
    for (int c = 0; c < 3; ++c) footer.Model()->AddColumn().Width = 40;
    footer.SetHeaderVisible(false);
    footer.OnGetText = [](TVSTStringTree*, viewfw::TVSTNode*, int column, QString& text) {
        text = column == 1 ? QStringLiteral("9999999999999.99") : QString();
    };
    rows->WidthPartner = &footer;
    footer.WidthPartner = rows.get();
    footer.SetRootNodeCount(1);
    QApplication::processEvents();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(footer.Model()->Column(c).Width, rows->Model()->Column(c).Width) << c;
    EXPECT_EQ(gridfit::CutCells(&footer, false), std::vector<std::string>{});
    EXPECT_EQ(gridfit::CutCells(rows.get(), false), std::vector<std::string>{});
}

// Shared widths: a room wider than the design stretches the columns to it; a
// narrower one takes from each column's room above its text, never below;
// hidden columns keep their width and take no room.
TEST(VSTTreeFit, SharedWidthsFillTheRoomAndNeverGoBelowTheText) {
    struct Case {
        const char* name;
        std::vector<int> designed, least;
        std::vector<bool> visible;
        int room;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"wider room stretches", {100, 100}, {50, 50}, {true, true}, 300, {150, 150}},
        {"narrower room takes the slack", {100, 200}, {50, 50}, {true, true}, 200, {75, 125}},
        {"too narrow stops at the text", {100, 100}, {80, 90}, {true, true}, 100, {80, 90}},
        {"text wider than designed", {40, 100}, {90, 20}, {true, true}, 150, {90, 60}},
        {"hidden keeps its width", {100, 77, 100}, {10, 10, 10}, {true, false, true}, 100, {50, 77, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = TVSTStringTree::SharedWidths(c.designed, c.least, c.visible, c.room);
        EXPECT_EQ(got, c.expected);
        int total = 0;
        for (size_t i = 0; i < got.size(); ++i)
            if (c.visible[i]) total += got[i];
        int least = 0;
        for (size_t i = 0; i < got.size(); ++i)
            if (c.visible[i]) least += c.least[i];
        EXPECT_EQ(total, std::max(c.room, least));
    }
}

TEST(VSTTreeFit, AGridSharingItsWidthKeepsEveryFigureWholeAsItNarrows) {
    auto tree = Tree(600, true);
    tree->ShareColumnWidths({130, 80, 100});
    QApplication::processEvents();
    for (int width : {600, 300, 120}) {
        SCOPED_TRACE(width);
        tree->resize(width, 200);
        QApplication::processEvents();
        EXPECT_EQ(gridfit::CutCells(tree.get(), tree->HorzScrollBarShown()), std::vector<std::string>{});
        EXPECT_TRUE(gridfit::LastColumnReached(tree.get()));
    }
    tree->resize(600, 200);
    QApplication::processEvents();
    int total = 0;
    for (int c = 0; c < 3; ++c) total += tree->Model()->Column(c).Width;
    EXPECT_EQ(total, 598) << "a wide tree is filled (inside its border)";
}

// The rows in view are told as they read (for assistive tools and the
// program's widget probe): a figure past the tree's edge only as far as it
// shows, and whole once the bar brought it into view.
TEST(VSTTreeFit, TheRowsAreDescribedAsTheyReadOnTheScreen) {
    auto tree = Tree(200, true);
    tree->Render();
    const QString before = tree->accessibleDescription();
    EXPECT_TRUE(before.startsWith(QStringLiteral("申报种类=扣缴所得税报告表|"))) << before.toStdString();
    EXPECT_FALSE(before.contains(QStringLiteral("应补（退）税额=1520.00"))) << before.toStdString();
    tree->HorzScrollBar()->setValue(tree->HorzScrollBar()->maximum());
    tree->Render();
    const QString after = tree->accessibleDescription();
    EXPECT_TRUE(after.contains(QStringLiteral("应补（退）税额=1520.00"))) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("; "))) << "one row only: " << after.toStdString();
}

// A page of a thousand rows: the fit after the change reads the rows in view
// and a screenful below them, not hundreds more (the persons' list after a
// save stood a third of a second for it); a wider figure far down widens its
// column when the clerk scrolls to it, and reads whole there.
TEST(VSTTreeFit, AFitReadsTheRowsInViewAndAFigureFurtherDownWidensItsColumnInView) {
    TVSTStringTree tree;
    auto& col = tree.Model()->AddColumn();
    col.Text = QStringLiteral("收入额");
    col.Width = 40;
    tree.Model()->ColumnsChanged();
    std::set<uint32_t> read;
    tree.OnGetText = [&read](TVSTStringTree*, viewfw::TVSTNode* node, int, QString& text) {
        read.insert(node->Index);
        text = node->Index == 700 ? QStringLiteral("-123456789012.34") : QStringLiteral("10000.00");
    };
    tree.resize(300, 200);
    tree.show();
    tree.SetRootNodeCount(1000);
    gridfit::Settle();
    EXPECT_LT(read.size(), 100u) << "rows read for the fit";
    const int room = tree.Model()->Column(0).Width - 2 * tree.TextMargin;
    EXPECT_LE(QFontMetrics(tree.font()).horizontalAdvance(QStringLiteral("10000.00")), room);

    tree.ScrollIntoView(tree.VisibleRow(700));
    tree.Render();
    gridfit::Settle();
    tree.Render();
    EXPECT_TRUE(tree.accessibleDescription().contains(QStringLiteral("收入额=-123456789012.34")))
        << tree.accessibleDescription().toStdString();
    EXPECT_LE(QFontMetrics(tree.font()).horizontalAdvance(QStringLiteral("-123456789012.34")),
              tree.Model()->Column(0).Width - 2 * tree.TextMargin);
}
