// The small pieces the company part's forms are built of: captions, the
// in-house edits (plain, or refusing pasted text), hint pictures, picture
// buttons, mode panels, and how a form shows a refused input (message,
// then the focus on the field).
#pragma once
#include <QFrame>
#include <QLabel>
#include <QString>
#include <map>
#include <string>

// The edit header needs the bubble it holds a pointer to.
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/rosterdeck/password_edit.h"
#include "subapp/views/rosterdeck/registe_checks.h"

namespace rosterdeck::parts {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
std::string Text(const QLineEdit* e);
std::string Trimmed(const QLineEdit* e);

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& r, bool bold = false);
// A wrapped note in grey.
QLabel* Note(QWidget* parent, const char* name, const QString& text, const QRect& r);
// A small "?" picture whose tooltip is the hint text.
QLabel* HintPicture(QWidget* parent, const char* name, const QString& hint, const QPoint& at);
// The red star of a required row.
QLabel* Star(QWidget* parent, const char* name, const QPoint& at);
viewfw::TITSEdit* Edit(QWidget* parent, const char* name, const QRect& r, int maxLength = 0);
// An edit that takes typing only; masked shows "*".
TPasswordEdit* SecretEdit(QWidget* parent, const char* name, const QRect& r, int maxLength, bool masked);
viewfw::TITSSpeedButton* Button(QWidget* parent, const char* name, const QString& caption, const QRect& r,
                                bool primary = true);
// A mode panel: $E6F2FF when chosen, $F0F0F0 otherwise.
QFrame* ModePanel(QWidget* parent, const char* name, const QRect& r);
void Highlight(QFrame* panel, bool chosen);
// A mode panel holding its radio button and a note under it.
QFrame* ModeRow(QWidget* parent, const char* panel, const char* radio, const QString& caption, const QString& note,
                int top, viewfw::TITSRadioButton*& button, int width = 570);
// A row of a detail panel: the star of a required field and the caption;
// the caller places the edit from x 165.
QWidget* Row(QWidget* parent, const char* name, const QString& caption, int top, bool required = true,
             int width = 570);
// A picture standing in for a design picture: a filled box in the colour.
QLabel* Picture(QWidget* parent, const char* name, const QRect& r, const QColor& color);

// Watches every edit under root for Return (the filter then runs the form's
// default action); the edits stop moving on with Return themselves.
void WatchEditsForReturn(QWidget* root, QObject* filter);
bool IsReturnKey(QEvent* e);
// A visible close control at the top right of a form that hides its title
// bar.
QLabel* CloseControl(QWidget* parent, const char* name, int width);

// The two fields of the provincial online-tax account and of the
// declaration password, laid out from (left, top) with the edits at
// editLeft, and their checks (which show the refusal).
void BuildZjFields(QWidget* parent, int left, int top, int editLeft, int editWidth, viewfw::TITSEdit*& name,
                   TPasswordEdit*& password);
bool CheckZjFields(QLineEdit* name, QLineEdit* password);
void BuildSbmmFields(QWidget* parent, int left, int top, int editLeft, int editWidth, viewfw::TITSEdit*& number,
                     TPasswordEdit*& password);
bool CheckSbmmFields(QLineEdit* number, QLineEdit* password);

// The CA region's three mode panels and its detail rows (account with its
// note, number, confirmation, name, private key), as the wizard's step and
// the add-company dialog both show them; the form places them.
struct TShParts {
    QFrame* pnlNet;
    viewfw::TITSRadioButton* rbNet;
    QFrame* pnlSBMM;
    viewfw::TITSRadioButton* rbSBMM;
    QFrame* pnlMedia;
    viewfw::TITSRadioButton* rbMedia;
    QFrame* pnlDetail;
    QWidget* rowAccount;
    viewfw::TITSEdit* edtDZBSZHH;
    QWidget* rowNumber;
    viewfw::TITSEdit* edtKJYWRBM;
    QWidget* rowConfirm;
    TPasswordEdit* edtQRNSRSBH;
    QWidget* rowName;
    viewfw::TITSEdit* edtKJYWRMC;
    QWidget* rowPrivateKey;
    TPasswordEdit* edtPrivateKey;

    void BuildShParts(QWidget* parent, int width);
    // Highlights the mode's panel and shows the mode's rows.
    void ShowShMode(TShMode mode);
    TShInput ShInput(TShMode mode) const;
    std::map<std::string, QWidget*> ShFields() const;
};

// The CA region's taxpayer number edit: in CA mode the account's number,
// read-only in grey and enabled only with a number; in media mode read-only
// while an account gives the number.
void ShNumberLook(TShMode mode, QLineEdit* account, QLineEdit* number);
// The number follows a changed account (CA mode; media mode while an
// account is given).
void ShNumberFromAccount(TShMode mode, QLineEdit* account, QLineEdit* number);

// Shows the message through the user-interface service and focuses the
// field's widget, when the form names one for it.
void ShowRefusal(const TInputError& e, const std::map<std::string, QWidget*>& fields);
void ShowMessage(const std::string& text);
// The portal's network settings; this portal has none to open and says so.
void ShowNetworkSettings();

}  // namespace rosterdeck::parts
