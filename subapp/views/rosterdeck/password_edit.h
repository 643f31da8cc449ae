// A password edit that takes no pasted text: typing only. Pasting by key,
// context menu, middle button or drop is refused inside the edit, and the
// user's clipboard is left alone.
#pragma once
#include "platform/lumaskin/controls.h"

namespace rosterdeck {

class TPasswordEdit : public lumaskin::TLumaskinEdit {
    Q_OBJECT
public:
    explicit TPasswordEdit(QWidget* parent = nullptr, QChar passwordChar = QChar(0x25CF));

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

}  // namespace rosterdeck
