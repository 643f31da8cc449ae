// What tests of the grids check at a view's size: every cell's text shows
// whole in its column (font metrics), and a column that lies past the
// tree's right edge is reached by a scroll bar.
#pragma once
#include <QCoreApplication>
#include <QFontMetrics>
#include <string>
#include <vector>

#include "subapp/views/framework/vst_tree.h"

namespace gridfit {

// Lets the fits a tree queues run: each runs from the event loop and may
// queue the next (a scroll bar that came or went changes the width).
inline void Settle() {
    for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
}

// The cells (and captions) cut, as "caption: text"; scrolls tells whether a
// bar moves the tree sideways (its own, or its frame's).
inline std::vector<std::string> CutCells(viewfw::TVSTStringTree* tree, bool scrolls) {
    std::vector<std::string> cut;
    viewfw::TVSTItemModel* model = tree->Model();
    int right = 0;
    for (int c = 0; c < model->ColumnCount(); ++c) {
        const viewfw::TVSTHeaderColumn& col = model->Column(c);
        if (!col.Visible) continue;
        right += col.Width;
        const int room = col.Width - 2 * tree->TextMargin;
        auto check = [&](const QString& text, const QFont& font, int extra) {
            if (!text.isEmpty() && QFontMetrics(font).horizontalAdvance(text) + extra > room)
                cut.push_back(col.Text.toStdString() + ": " + text.toStdString());
        };
        if (tree->HeaderVisible()) check(col.Text, tree->HeaderFont, 0);
        for (int r = 0; r < tree->VisibleRowCount(); ++r) {
            viewfw::TVSTNode* node = tree->VisibleRow(r);
            const int box = c == tree->MainColumn && tree->CheckSupport && node->CheckBox ? 19 : 0;
            check(model->Text(node, c), tree->font(), box);
        }
    }
    if (right > tree->width() && !scrolls)
        cut.push_back("columns end at " + std::to_string(right) + " of " + std::to_string(tree->width()) +
                      " and nothing scrolls");
    return cut;
}

// Scrolled as far right as it goes, the last visible column ends inside.
inline bool LastColumnReached(viewfw::TVSTStringTree* tree) {
    tree->SetOffsetX(-(1 << 20));
    int last = -1;
    for (int c = 0; c < tree->Model()->ColumnCount(); ++c)
        if (tree->Model()->Column(c).Visible) last = c;
    const bool inside = last < 0 || tree->ColumnLeft(last) + tree->Model()->Column(last).Width <= tree->width();
    tree->SetOffsetX(0);
    return inside;
}

}  // namespace gridfit
