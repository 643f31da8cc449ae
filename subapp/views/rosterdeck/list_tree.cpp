// The company part's lists on the views' string tree.
#include "subapp/views/rosterdeck/list_tree.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace rosterdeck::parts {

namespace {
constexpr int kBarWidth = 17;
}

viewfw::TVSTStringTree* Tree(QWidget* parent, const char* name, std::initializer_list<TTreeColumn> columns,
                             int nodeHeight, int headerHeight) {
    auto* tree = new viewfw::TVSTStringTree(parent);
    tree->setObjectName(QString::fromLatin1(name));
    for (const auto& c : columns) {
        viewfw::TVSTHeaderColumn& col = tree->Model()->AddColumn();
        col.Text = c.caption;
        col.Width = c.width;
        col.Alignment = c.alignment;
    }
    tree->Model()->ColumnsChanged();
    tree->SetDefaultNodeHeight(nodeHeight);
    tree->SetHeaderHeight(headerHeight);
    tree->MultiSelect = false;
    tree->PaintOptions = viewfw::poHorzGridLines | viewfw::poVertGridLines;
    tree->Colors.GridLineColor = 0xE0E0E0;
    tree->Colors.BorderColor = 0xD0D0D0;
    return tree;
}

bool CellAt(viewfw::TVSTStringTree* tree, const QPoint& at, viewfw::TVSTNode*& node, int& column) {
    node = tree->NodeAt(at);
    column = node ? tree->ColumnAt(at.x()) : -1;
    return node && column >= 0;
}

TTreeScroll::TTreeScroll(viewfw::TVSTStringTree* tree)
    : QObject(tree), tree_(tree), bar_(new viewfw::TRangeBar(Qt::Vertical, tree)) {
    bar_->setObjectName(tree->objectName() + QStringLiteral("VBar"));
    bar_->hide();
    bar_->OnChange = [this](QObject*) {
        if (syncing_) return;
        syncing_ = true;
        tree_->SetOffsetY(-static_cast<int>(std::lround(bar_->Position())));
        syncing_ = false;
    };
    tree_->OnScroll = [this](viewfw::TVSTStringTree*, int, int) {
        if (syncing_) return;
        syncing_ = true;
        bar_->SetPosition(-tree_->OffsetY());
        syncing_ = false;
    };
    tree_->installEventFilter(this);
}

void TTreeScroll::Recalc() {
    int top = tree_->HeaderVisible() ? tree_->HeaderHeight() : 0;
    int rows = std::max(0, tree_->height() - top);
    bool needed = tree_->ContentHeight() > rows;
    bar_->setGeometry(tree_->width() - kBarWidth - 1, top, kBarWidth, rows);
    syncing_ = true;
    bar_->SetRange(tree_->ContentHeight());
    bar_->SetPosition(-tree_->OffsetY());
    syncing_ = false;
    bar_->setVisible(needed);
    bar_->raise();
}

bool TTreeScroll::eventFilter(QObject* o, QEvent* e) {
    if (o == tree_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) Recalc();
    return QObject::eventFilter(o, e);
}

}  // namespace rosterdeck::parts
