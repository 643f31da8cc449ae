// The Unicode edit: wide text and selection on the native edit.
#include "subapp/views/framework/its_unicode_edit.h"

namespace viewfw {

// Maps a start-and-length selection onto the line edit: with nothing selected, the start is the
// cursor position and the length is 0.
TITSUnicodeEdit::TITSUnicodeEdit(QWidget* parent) : TITSEdit(parent) {}

void TITSUnicodeEdit::SetPasswordChar(QChar c) {
    passwordChar_ = c;
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

int TITSUnicodeEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TITSUnicodeEdit::SetSelStart(int start) {
    deselect();
    setCursorPosition(start);
}

int TITSUnicodeEdit::SelLength() const { return hasSelectedText() ? selectionLength() : 0; }

// Keeps the current start, so SetSelStart goes first: it drops the old selection and moves the
// cursor.
void TITSUnicodeEdit::SetSelLength(int length) { setSelection(SelStart(), length); }

}  // namespace viewfw
