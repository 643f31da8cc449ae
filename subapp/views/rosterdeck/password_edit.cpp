// The password edit that refuses pasted text.
#include "subapp/views/rosterdeck/password_edit.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

namespace rosterdeck {

TPasswordEdit::TPasswordEdit(QWidget* parent, QChar passwordChar) : lumaskin::TLumaskinEdit(parent) {
    SetPasswordChar(passwordChar);
    setAcceptDrops(false);
}

void TPasswordEdit::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_Insert && (e->modifiers() & Qt::ShiftModifier))) {
        e->accept();
        return;
    }
    lumaskin::TLumaskinEdit::keyPressEvent(e);
}

// The middle button pastes the selection on X11.
void TPasswordEdit::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    lumaskin::TLumaskinEdit::mousePressEvent(e);
}

void TPasswordEdit::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    lumaskin::TLumaskinEdit::mouseReleaseEvent(e);
}

void TPasswordEdit::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void TPasswordEdit::dropEvent(QDropEvent* e) { e->ignore(); }

}  // namespace rosterdeck
