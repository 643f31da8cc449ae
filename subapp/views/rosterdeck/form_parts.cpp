// The company part's form pieces.
#include "subapp/views/rosterdeck/form_parts.h"

#include <QKeyEvent>

#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"

namespace rosterdeck::parts {

std::string Text(const QLineEdit* e) { return S(e->text()); }
std::string Trimmed(const QLineEdit* e) { return winsys::Trim(Text(e)); }

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& r, bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLabel* Note(QWidget* parent, const char* name, const QString& text, const QRect& r) {
    QLabel* l = Label(parent, name, text, r);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setStyleSheet(QStringLiteral("color: #888888;"));
    QFont f = l->font();
    f.setPixelSize(12);
    l->setFont(f);
    return l;
}

QLabel* HintPicture(QWidget* parent, const char* name, const QString& hint, const QPoint& at) {
    auto* l = new QLabel(QStringLiteral("?"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at.x(), at.y(), 18, 18);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: white; background: #5E97DC; border-radius: 9px; font-weight: bold;"));
    l->setToolTip(hint);
    return l;
}

QLabel* Star(QWidget* parent, const char* name, const QPoint& at) {
    auto* l = new QLabel(QStringLiteral("*"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at.x(), at.y(), 10, 18);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

viewfw::TITSEdit* Edit(QWidget* parent, const char* name, const QRect& r, int maxLength) {
    auto* e = new viewfw::TITSEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(r);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

TPasswordEdit* SecretEdit(QWidget* parent, const char* name, const QRect& r, int maxLength, bool masked) {
    auto* e = new TPasswordEdit(parent, masked ? QChar('*') : QChar());
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(r);
    if (maxLength > 0) e->setMaxLength(maxLength);
    // Enter moves on as in the other edits of a step.
    e->SetTabOnEnter(true);
    return e;
}

viewfw::TITSSpeedButton* Button(QWidget* parent, const char* name, const QString& caption, const QRect& r,
                                bool primary) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(caption);
    b->SetButtonKind(primary ? viewfw::mbkOK : viewfw::mbkCancel);
    b->setGeometry(r);
    return b;
}

QFrame* ModePanel(QWidget* parent, const char* name, const QRect& r) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(r);
    f->setAutoFillBackground(true);
    Highlight(f, false);
    return f;
}

void Highlight(QFrame* panel, bool chosen) {
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, vcl::ToQColor(chosen ? 0xE6F2FF : 0xF0F0F0));
    panel->setPalette(p);
}

QFrame* ModeRow(QWidget* parent, const char* panel, const char* radio, const QString& caption, const QString& note,
                int top, viewfw::TITSRadioButton*& button, int width) {
    QFrame* f = ModePanel(parent, panel, QRect(0, top, width, 46));
    button = new viewfw::TITSRadioButton(f);
    button->setObjectName(QString::fromLatin1(radio));
    button->setText(caption);
    button->setGeometry(10, 2, 300, 22);
    Note(f, (std::string(radio) + "Note").c_str(), note, QRect(30, 24, width - 40, 20));
    return f;
}

QWidget* Row(QWidget* parent, const char* name, const QString& caption, int top, bool required, int width) {
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    row->setGeometry(0, top, width, 30);
    if (required) Star(row, (std::string(name) + "Star").c_str(), QPoint(10, 6));
    Label(row, (std::string(name) + "Label").c_str(), caption, QRect(22, 4, 140, 22));
    return row;
}

QLabel* Picture(QWidget* parent, const char* name, const QRect& r, const QColor& color) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, color);
    l->setPalette(p);
    return l;
}

void WatchEditsForReturn(QWidget* root, QObject* filter) {
    for (QLineEdit* e : root->findChildren<QLineEdit*>()) {
        if (auto* its = qobject_cast<viewfw::TITSEdit*>(e)) its->SetTabOnEnter(false);
        e->installEventFilter(filter);
    }
}

bool IsReturnKey(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    int key = static_cast<QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QLabel* CloseControl(QWidget* parent, const char* name, int width) {
    QLabel* l = Label(parent, name, QStringLiteral("×"), QRect(width - 32, 6, 24, 24));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: #606060; font-size: 18px;"));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

void ShowMessage(const std::string& text) { globalvars::GetUIService()->ShowMessage(text); }

void ShowNetworkSettings() { ShowMessage("门户未提供网络设置。"); }

void ShowRefusal(const TInputError& e, const std::map<std::string, QWidget*>& fields) {
    if (e.Ok()) return;
    ShowMessage(e.message);
    auto it = fields.find(e.field);
    if (it != fields.end() && it->second) it->second->setFocus();
}

}  // namespace rosterdeck::parts
