// The password edit that refuses pasted text.
#include "subapp/views/rosterdeck/password_edit.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

namespace rosterdeck {

TPasswordEdit::TPasswordEdit(QWidget* parent, QChar passwordChar) : viewfw::TITSEdit(parent) {
    SetTabOnEnter(false);
    SetPasswordChar(passwordChar);
    setAcceptDrops(false);
}

void TPasswordEdit::SetPasswordChar(QChar c) {
    passwordChar_ = c;
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    setStyleSheet(c.isNull() ? QString() : QStringLiteral("lineedit-password-character: %1;").arg(c.unicode()));
}

void TPasswordEdit::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_Insert && (e->modifiers() & Qt::ShiftModifier))) {
        e->accept();
        return;
    }
    viewfw::TITSEdit::keyPressEvent(e);
}

// The middle button pastes the selection on X11.
void TPasswordEdit::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    viewfw::TITSEdit::mousePressEvent(e);
}

void TPasswordEdit::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    viewfw::TITSEdit::mouseReleaseEvent(e);
}

void TPasswordEdit::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void TPasswordEdit::dropEvent(QDropEvent* e) { e->ignore(); }

}  // namespace rosterdeck
