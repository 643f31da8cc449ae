// The grid's default in-cell editor.
#include "subapp/views/framework/property_edit_link.h"

#include <QApplication>
#include <QKeyEvent>

#include "subapp/views/framework/its_edit.h"

namespace viewfw {

TPropertyEditLink::TPropertyEditLink(TDblClick onDblClick) : onDblClick_(std::move(onDblClick)) {}

TPropertyEditLink::~TPropertyEditLink() { FreeEditBox(); }

void TPropertyEditLink::FreeEditBox() {
    if (!edit_) return;
    edit_->removeEventFilter(this);
    edit_->hide();
    // The box may be inside one of its own handlers.
    edit_->deleteLater();
    edit_ = nullptr;
}

bool TPropertyEditLink::PrepareEdit(TVSTStringTree* tree, TVSTNode* node, int column) {
    FreeEditBox();
    tree_ = tree;
    node_ = node;
    column_ = column;
    edit_ = new TITSEdit(tree);
    edit_->setObjectName("PropertyEditBox");
    uint8_t a = column >= 0 && column < tree->Model()->ColumnCount() ? tree->Model()->Column(column).Alignment : 0;
    edit_->setAlignment((a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    edit_->SetSideLines(0);
    edit_->setReadOnly(true);
    edit_->hide();
    edit_->setText(tree->Model()->Text(node, column));
    edit_->installEventFilter(this);
    return true;
}

bool TPropertyEditLink::BeginEdit() {
    if (!edit_) return false;
    edit_->show();
    edit_->setFocus();
    return true;
}

bool TPropertyEditLink::CancelEdit() {
    if (edit_) edit_->hide();
    return true;
}

bool TPropertyEditLink::EndEdit() {
    if (edit_) edit_->hide();
    if (tree_) tree_->setFocus();
    return true;
}

QRect TPropertyEditLink::GetBounds() { return edit_ ? edit_->geometry() : QRect(); }

void TPropertyEditLink::ProcessMessage(uint32_t, winsys::WPARAM, winsys::LPARAM) {}

void TPropertyEditLink::SetBounds(QRect r) {
    if (!edit_ || !tree_) return;
    // The column's own edges, whatever the rectangle says.
    QRect column = tree_->HeaderColumnRect(column_);
    if (!column.isNull()) {
        r.setLeft(column.left());
        r.setRight(column.right());
    }
    edit_->setGeometry(r);
}

bool TPropertyEditLink::eventFilter(QObject* o, QEvent* e) {
    if (o != edit_) return QObject::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool shifted = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (tree_) tree_->EndEditNode();
                return true;
            case Qt::Key_Escape:
                if (tree_) tree_->CancelEditNode();
                return true;
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (shifted || !tree_) break;
                QApplication::postEvent(tree_, new QKeyEvent(QEvent::KeyPress, k->key(), Qt::NoModifier));
                return true;
            default:
                break;
        }
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        if (onDblClick_) onDblClick_(static_cast<svc::IBusinessObject*>(node_ ? node_->Data : nullptr), node_ ? node_->Level : 0);
        return true;
    }
    return QObject::eventFilter(o, e);
}

}  // namespace viewfw
