// Driving Qt's own file dialog as a clerk does: clicking a row of its list,
// double-clicking into a folder, typing into its name field and pressing
// its accept button. Header-only, for Qt test programs.
#pragma once
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/testkit/qt_modal.h"

namespace testkit {

// Makes the dialog the active window, as the clerk's click or its opening
// does, so that the focus moves as it does on a desktop.
inline void ActivateFileDialog(QFileDialog* d) {
    d->activateWindow();
    WaitFor([d] { return QApplication::activeWindow() == d; }, 2000);
}

// The list's row of name in the folder shown, once the dialog has read it
// (it reads folders on a thread of its own); invalid when it never shows.
inline QModelIndex FileDialogRow(QFileDialog* d, const QString& name, int ms = 10000) {
    auto* list = d->findChild<QListView*>(QStringLiteral("listView"));
    if (!list || !list->model()) return {};
    QModelIndex found;
    WaitFor(
        [&] {
            const QModelIndex root = list->rootIndex();
            for (int r = 0; r < list->model()->rowCount(root); ++r) {
                const QModelIndex i = list->model()->index(r, 0, root);
                if (i.data().toString() == name) found = i;
            }
            return found.isValid() && !list->visualRect(found).isEmpty();
        },
        ms);
    return found;
}

// Clicks (twice: a double click) the row of name in the list, as the mouse
// does: the list takes the focus.
inline bool ClickFileDialogRow(QFileDialog* d, const QString& name, bool twice = false) {
    const QModelIndex row = FileDialogRow(d, name);
    if (!row.isValid()) return false;
    ActivateFileDialog(d);
    auto* list = d->findChild<QListView*>(QStringLiteral("listView"));
    QWidget* port = list->viewport();
    const QPointF at = list->visualRect(row).center();
    const QPointF global = port->mapToGlobal(at);
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(port, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (twice) {
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    return true;
}

// Types text into the name field in place of what it holds.
inline void TypeFileDialogName(QFileDialog* d, const QString& text) {
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) return;
    ActivateFileDialog(d);
    edit->setFocus(Qt::MouseFocusReason);
    WaitFor([edit] { return edit->hasFocus(); }, 2000);
    edit->selectAll();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// Presses the dialog's accept button ("Open", "Save" or "Choose"); false
// when it is not there or not enabled.
inline bool PressFileDialogAccept(QFileDialog* d) {
    auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box) return false;
    QPushButton* b = box->button(d->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                           : QDialogButtonBox::Open);
    if (!b || !b->isEnabled()) return false;
    b->click();
    return true;
}

}  // namespace testkit
