// A password edit that takes no pasted text: typing only. Pasting by key,
// context menu, middle button or drop is refused inside the edit, and the
// user's clipboard is left alone.
#pragma once
// The edit header needs the bubble it holds a pointer to.
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_edit.h"

namespace rosterdeck {

// The view framework's in-house edit with a password character; Enter stays
// with the form (it confirms) instead of moving on.
class TPasswordEdit : public viewfw::TITSEdit {
    Q_OBJECT
public:
    explicit TPasswordEdit(QWidget* parent = nullptr, QChar passwordChar = QChar(0x25CF));
    // QChar() shows the text in the clear.
    void SetPasswordChar(QChar c);
    QChar PasswordChar() const { return passwordChar_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QChar passwordChar_;
};

}  // namespace rosterdeck
