// The string tree's own horizontal scroll bar: it shows while the columns
// are wider than the tree, moves the columns, and the rows end above it; a
// tree without it (the grid frame's) keeps its whole height for rows.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <memory>

#include "subapp/views/framework/vst_tree.h"

using viewfw::TVSTStringTree;

namespace {

// Five columns of 100 pixels and 20 rows of 20 in a tree of the given size.
std::unique_ptr<TVSTStringTree> Tree(int width, int height, bool bar) {
    auto tree = std::make_unique<TVSTStringTree>();
    tree->setObjectName("VSTTest");
    for (int c = 0; c < 5; ++c) {
        auto& col = tree->Model()->AddColumn();
        col.Text = QString::number(c);
        col.Width = 100;
    }
    tree->Model()->ColumnsChanged();
    tree->SetDefaultNodeHeight(20);
    tree->SetHeaderHeight(20);
    tree->OnGetText = [](TVSTStringTree*, viewfw::TVSTNode*, int column, QString& text) { text = QString::number(column); };
    tree->SetRootNodeCount(20);
    tree->resize(width, height);
    // Shown, as in a view: a hidden widget's resizes reach it only later.
    tree->show();
    tree->SetHorzScrollBar(bar);
    return tree;
}

}  // namespace

TEST(VSTTreeScroll, ColumnsWiderThanTheTreeGetABarThatBringsTheLastColumnIntoView) {
    auto tree = Tree(300, 200, true);
    ASSERT_TRUE(tree->HorzScrollBar());
    EXPECT_TRUE(tree->HorzScrollBarShown());
    QScrollBar* bar = tree->HorzScrollBar();
    EXPECT_EQ(bar->objectName(), "VSTTestHBar");
    EXPECT_EQ(bar->maximum(), 200);
    EXPECT_EQ(bar->geometry().bottom(), 199);
    EXPECT_EQ(bar->width(), 300);

    bar->setValue(bar->maximum());
    EXPECT_EQ(tree->OffsetX(), -200);
    EXPECT_EQ(tree->ColumnLeft(4) + 100, 300) << "the last column's right edge is the tree's";
    // Moving the offset from outside (shift and wheel, keys) moves the bar.
    tree->SetOffsetX(-50);
    EXPECT_EQ(bar->value(), 50);

    // The last row scrolled into view ends above the bar, and the bar's
    // place holds no row.
    auto* last = tree->VisibleRow(19);
    tree->ScrollIntoView(last);
    EXPECT_LE(tree->CellRect(last, 0).bottom(), bar->geometry().top() - 1);
    EXPECT_EQ(tree->NodeAt(QPoint(10, bar->geometry().center().y())), nullptr);
}

TEST(VSTTreeScroll, TheBarGoesWhenTheTreeIsWideEnoughAndComesBackWithAWiderColumn) {
    auto tree = Tree(300, 200, true);
    tree->HorzScrollBar()->setValue(120);
    tree->resize(600, 200);
    EXPECT_FALSE(tree->HorzScrollBarShown());
    EXPECT_EQ(tree->OffsetX(), 0) << "everything fits: no column left out of view";
    EXPECT_EQ(tree->NodeAt(QPoint(10, 195)), tree->VisibleRow(8)) << "the rows reach the bottom again";

    tree->Model()->Column(2).Width = 250;
    tree->Model()->ColumnsChanged();
    EXPECT_TRUE(tree->HorzScrollBarShown());
    EXPECT_EQ(tree->HorzScrollBar()->maximum(), 50);
}

TEST(VSTTreeScroll, ATreeWithoutItsBarKeepsItsWholeHeightForRows) {
    auto tree = Tree(300, 200, false);
    EXPECT_EQ(tree->HorzScrollBar(), nullptr);
    EXPECT_FALSE(tree->HorzScrollBarShown());
    EXPECT_EQ(tree->NodeAt(QPoint(10, 195)), tree->VisibleRow(8));
    tree->SetOffsetX(-200);
    EXPECT_EQ(tree->OffsetX(), -200) << "the owner still moves the offsets";

    // Switched on and off again, nothing of the bar stays.
    tree->SetHorzScrollBar(true);
    EXPECT_TRUE(tree->HorzScrollBarShown());
    EXPECT_EQ(tree->HorzScrollBar()->value(), 200);
    tree->SetHorzScrollBar(false);
    EXPECT_EQ(tree->HorzScrollBar(), nullptr);
    EXPECT_EQ(tree->NodeAt(QPoint(10, 195)), tree->VisibleRow(8));
}
