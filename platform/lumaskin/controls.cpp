// Lumaskin controls.
#include "platform/lumaskin/controls.h"

#include <QPainter>

#include "platform/vcl/qt_color.h"

namespace lumaskin {

TModalSpeedButton::TModalSpeedButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TModalSpeedButton::SetColors(vcl::TColor color, vcl::TColor downColor, vcl::TColor hotColor,
                                  vcl::TColor fontColor) {
    color_ = color;
    down_ = downColor;
    hot_ = hotColor;
    font_ = fontColor;
    update();
}

void TModalSpeedButton::SetButtonKind(TModalButtonKind k) {
    if (kind_ == k) return;
    kind_ = k;
    update();
}

void TModalSpeedButton::enterEvent(QEnterEvent* e) {
    hot_state_ = true;
    update();
    QPushButton::enterEvent(e);
}

void TModalSpeedButton::leaveEvent(QEvent* e) {
    hot_state_ = false;
    update();
    QPushButton::leaveEvent(e);
}

void TModalSpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    vcl::TColor c = !isEnabled() ? vcl::RGB(200, 200, 200) : isDown() ? down_ : hot_state_ ? hot_ : color_;
    // The cancel kind is drawn as a plain light button.
    if (kind_ == mbkCancel && isEnabled()) c = vcl::RGB(245, 245, 245);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(vcl::ToQColor(c));
    p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 3, 3);
    p.setPen(kind_ == mbkCancel ? QColor(80, 80, 80) : vcl::ToQColor(font_));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

TLumaskinEdit::TLumaskinEdit(QWidget* parent) : QLineEdit(parent) {}

void TLumaskinEdit::SetPasswordChar(QChar c) {
    pwd_ = c;
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    if (!c.isNull()) setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(c.unicode()));
    else setStyleSheet(QString());
}

void TLumaskinEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (OnEnter) OnEnter(this);
}

TLumaskinMemo::TLumaskinMemo(QWidget* parent) : QPlainTextEdit(parent) {}

QString TLumaskinMemo::LinesText() const {
    QString t = toPlainText();
    if (t.isEmpty()) return t;
    QString out;
    for (const QString& line : t.split(QLatin1Char('\n'))) out += line + QStringLiteral("\r\n");
    return out;
}

void TLumaskinMemo::SetLinesText(const QString& t) {
    QString s = t;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (s.endsWith(QLatin1Char('\n'))) s.chop(1);
    setPlainText(s);
}

void TLumaskinMemo::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    if (OnEnter) OnEnter(this);
}

TLumaskinPageControlSP::TLumaskinPageControlSP(QWidget* parent) : QTabWidget(parent) {}

TLumaskinTabSheetSP* TLumaskinPageControlSP::AddPage(const QString& caption) {
    auto* sheet = new TLumaskinTabSheetSP(this);
    addTab(sheet, caption);
    return sheet;
}

}  // namespace lumaskin
