// The in-house edit with a Unicode window: names and addresses with
// characters outside the GBK code page are typed, shown and read back whole.
// Everything of TITSEdit holds; this adds the wide text, hint, password
// character and selection in wide (UTF-16) characters.
#pragma once
#include "subapp/views/framework/its_edit.h"

namespace viewfw {

class TITSUnicodeEdit : public TITSEdit {
    Q_OBJECT
public:
    explicit TITSUnicodeEdit(QWidget* parent = nullptr);

    QString GetText() const { return text(); }
    void SetText(const QString& t) { setText(t); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& h) { setToolTip(h); }
    // A null character shows the text; any other hides it.
    QChar PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(QChar c);

    // The selection in characters. No form reads or sets it through these
    // today; kept with the control's properties, and a seam for tests.
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const { return selectedText(); }
    void SetSelText(const QString& t) { insert(t); }

private:
    QChar passwordChar_;
};

}  // namespace viewfw
