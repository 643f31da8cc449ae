// The company part's lists on the views' string tree: a tree with its
// header columns, row and header heights, and a vertical range bar beside
// its rows that shows when the rows do not fit (the tree shows no scroll
// bars of its own).
#pragma once
#include <QObject>
#include <QString>
#include <initializer_list>

#include "subapp/views/framework/range_bar.h"
#include "subapp/views/framework/vst_tree.h"

namespace rosterdeck::parts {

struct TTreeColumn {
    QString caption;
    int width;
    uint8_t alignment = 0;   // 0 left, 1 right, 2 centre
};

// One row reference per node, no tree lines, one row selected at a time
// unless the caller says otherwise.
viewfw::TVSTStringTree* Tree(QWidget* parent, const char* name, std::initializer_list<TTreeColumn> columns,
                             int nodeHeight, int headerHeight);

// The row under a point of the tree, and its column; false outside the rows.
bool CellAt(viewfw::TVSTStringTree* tree, const QPoint& at, viewfw::TVSTNode*& node, int& column);

// Keeps a vertical range bar at the right of the tree's rows in step with
// its offset. Recalc after the rows change; resizing is followed.
class TTreeScroll : public QObject {
    Q_OBJECT
public:
    explicit TTreeScroll(viewfw::TVSTStringTree* tree);
    viewfw::TRangeBar* Bar() const { return bar_; }
    void Recalc();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    viewfw::TVSTStringTree* tree_;
    viewfw::TRangeBar* bar_;
    bool syncing_ = false;
};

}  // namespace rosterdeck::parts
