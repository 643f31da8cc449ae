// String tree on Qt: raises the hooked events from painting and input.
#include "platform/vcl/virtual_tree.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/vcl/qt_color.h"

namespace vcl {

namespace {
class TreeHeader : public QHeaderView {
public:
    TreeHeader(TVirtualStringTree* tree) : QHeaderView(Qt::Horizontal, tree), tree_(tree) { setSectionsClickable(true); }

protected:
    void paintSection(QPainter* p, const QRect& r, int logical) const override {
        unsigned elements = 0;
        if (tree_->HeaderOptions & hoOwnerDraw) {
            if (tree_->OnHeaderDrawQueryElements) tree_->OnHeaderDrawQueryElements(tree_, elements);
        }
        if ((elements & hpeBackground) && tree_->OnAdvancedHeaderDraw) {
            p->save();
            tree_->OnAdvancedHeaderDraw(tree_, *p, r, logical);
            p->restore();
            p->setFont(tree_->HeaderFont);
            p->setPen(Qt::black);
            QString text = model()->headerData(logical, Qt::Horizontal).toString();
            p->drawText(r.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
            return;
        }
        QHeaderView::paintSection(p, r, logical);
    }
    QSize sizeHint() const override {
        QSize s = QHeaderView::sizeHint();
        s.setHeight(tree_->HeaderHeight);
        return s;
    }

private:
    TVirtualStringTree* tree_;
};

class TreeDelegate : public QStyledItemDelegate {
public:
    explicit TreeDelegate(TVirtualStringTree* tree) : QStyledItemDelegate(tree), tree_(tree) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        QStyleOptionViewItem o(opt);
        QTreeWidgetItem* item = tree_->itemFromIndex(idx);
        int row = idx.parent().isValid() ? idx.row() : idx.row();
        QColor bg = tree_->RowColor(row);
        if (auto it = tree_->ColumnColors.find(idx.column()); it != tree_->ColumnColors.end() && !(opt.state & QStyle::State_Selected))
            bg = ToQColor(it->second);
        if (!(opt.state & QStyle::State_Selected)) p->fillRect(opt.rect, bg);
        o.palette.setColor(QPalette::Text, tree_->TextColor(item, idx.column()));
        o.palette.setColor(QPalette::HighlightedText, tree_->TextColor(item, idx.column()));
        QStyledItemDelegate::paint(p, o, idx);
    }
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        QSize s = QStyledItemDelegate::sizeHint(opt, idx);
        s.setHeight(tree_->DefaultNodeHeight);
        return s;
    }

private:
    TVirtualStringTree* tree_;
};
}  // namespace

TVirtualStringTree::TVirtualStringTree(QWidget* parent) : QTreeWidget(parent) {
    setHeader(new TreeHeader(this));
    setItemDelegate(new TreeDelegate(this));
    header()->viewport()->installEventFilter(this);
    connect(header(), &QHeaderView::sectionResized, this, [this] { sectionResized_ = true; });
    setRootIsDecorated(false);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0 && OnChecked) OnChecked(this, item);
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (OnChange) OnChange(this);
    });
}

void TVirtualStringTree::ApplyOptions() {
    setSelectionBehavior((SelectionOptions & toFullRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    header()->setFixedHeight(HeaderHeight);
    setSortingEnabled(false);
    setStyleSheet(QStringLiteral("QTreeWidget { border: 1px solid %1; }").arg(ToQColor(BorderColor).name()));
    header()->setFont(HeaderFont);
    viewport()->update();
}

QColor TVirtualStringTree::RowColor(int nodeIndex) {
    QColor c = ToQColor(TreeColor);
    if (OnBeforeItemErase) OnBeforeItemErase(this, nodeIndex, c);
    return c;
}

QColor TVirtualStringTree::TextColor(QTreeWidgetItem* item, int column) {
    QColor c = palette().color(QPalette::Text);
    if (OnPaintText) OnPaintText(this, item, column, c);
    return c;
}

void TVirtualStringTree::ClickHeader(int column, Qt::MouseButton button) {
    if (OnHeaderClick) OnHeaderClick(this, column, button);
    if (AutoSort && SortColumn >= 0) sortItems(SortColumn, SortDirection);
    header()->viewport()->update();
    viewport()->update();
}

bool TVirtualStringTree::eventFilter(QObject* o, QEvent* e) {
    if (o == header()->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            pressedSection_ = header()->logicalIndexAt(me->position().toPoint());
            pressedButton_ = me->button();
            sectionResized_ = false;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            const int column = header()->logicalIndexAt(me->position().toPoint());
            const bool click = me->button() == pressedButton_ && column == pressedSection_ && !sectionResized_;
            pressedSection_ = -1;
            pressedButton_ = Qt::NoButton;
            if (click) ClickHeader(column, me->button());
        }
        // The header goes on with the event: section edges resize.
    }
    return QTreeWidget::eventFilter(o, e);
}

}  // namespace vcl
