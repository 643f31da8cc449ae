// The in-house edit: numeric styles, key filter, frame and error bubble.
#include "subapp/views/framework/its_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <charconv>
#include <string>

#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/control_msg_hint.h"

namespace viewfw {

namespace {
const QString kYuan = QStringLiteral("￥");
}

QString FormatInputValue(double value, int decimals, TInputStyle style, bool decorated) {
    QString s = QString::asprintf("%.*f", decimals < 0 ? 0 : decimals, value);
    if (decorated) {
        if (style == ISPercent) s += '%';
        if (style == IsCurrency) s = kYuan + s;
    }
    return s;
}

bool ParseInputValue(const QString& text, TInputStyle style, double& value) {
    QString t = text.left(254);
    if (style == ISPercent && t.endsWith('%')) t.chop(1);
    if (style == IsCurrency && t.startsWith(kYuan)) t.remove(0, kYuan.size());
    t = t.trimmed();
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    std::string s = t.toStdString();
    if (s[0] == '+') s.erase(0, 1);
    if (s.empty()) return false;
    const char c = s[0] == '-' && s.size() > 1 ? s[1] : s[0];
    if (!((c >= '0' && c <= '9') || c == '.')) return false;   // no "inf" or "nan"
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    value = v;
    return true;
}

TITSEdit::TITSEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setTextMargins(2, 0, 2, 0);
    setFont(kit::MakeFont("微软雅黑", 10));
    resize(120, std::max(sizeHint().height(), 24));
    connect(this, &QLineEdit::textChanged, this, [this] { TextEdited(); });
    ApplyColors();
}

TITSEdit::~TITSEdit() { hint_.Release(); }

void TITSEdit::Repaint() {
    ++repaints_;
    ApplyColors();
    update();
}

void TITSEdit::ApplyColors() {
    // Below a window that carries a style sheet (the main window does) a
    // frameless edit is filled white whatever its palette says: a fill
    // other than white is told in a sheet of its own. The sheet goes first,
    // as dropping one puts back the palette it found.
    const QString sheet = color_ == vcl::clWindow
                              ? QString()
                              : QStringLiteral("QLineEdit { background-color: %1; }").arg(vcl::ToQColor(color_).name());
    if (styleSheet() != sheet) setStyleSheet(sheet);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, vcl::ToQColor(color_));
    pal.setColor(QPalette::Window, vcl::ToQColor(color_));
    if (isEnabled()) pal.setColor(QPalette::Text, vcl::ToQColor(fontColor_));
    pal.setColor(QPalette::PlaceholderText, vcl::ToQColor(kPromptText));
    setPalette(pal);
}

void TITSEdit::SetColor(vcl::TColor c) {
    ownColor_ = c;
    color_ = c;
    Repaint();
}

void TITSEdit::SetBorderColor(vcl::TColor c) {
    borderColor_ = c;
    Repaint();
}
void TITSEdit::SetDisableColor(vcl::TColor c) {
    disableColor_ = c;
    Repaint();
}
void TITSEdit::SetUnfocusedColor(vcl::TColor c) {
    unfocusedColor_ = c;
    Repaint();
}
void TITSEdit::SetFontColor(vcl::TColor c) {
    fontColor_ = c;
    Repaint();
}

void TITSEdit::SetInputStyle(TInputStyle s) {
    if (s == inputStyle_) return;
    inputStyle_ = s;
    setAcceptDrops(s == ISText);   // a dropped text would pass the key filter
    if (s == ISText)
        clear();
    else
        setText(FormatInputValue(value_, decimalLength_, s, true));
}

void TITSEdit::SetDecimalLength(int n) {
    if (n == decimalLength_) return;
    decimalLength_ = n;
    SetValue(value_);
}

void TITSEdit::SetValue(double v) {
    if (!IsNumeric()) return;
    value_ = v;
    setText(FormatInputValue(v, decimalLength_, inputStyle_, true));
}

void TITSEdit::SetSideLines(TSideLines s) {
    sideLines_ = s & kAllSideLines;
    Repaint();
}

void TITSEdit::SetCustomedHintType(THintType t) {
    if (hint_.SetType(t)) Repaint();
}

void TITSEdit::SetCustomedHintText(const QString& t) {
    if (hint_.SetText(t)) Repaint();
}

void TITSEdit::TextEdited() {
    if (!IsNumeric()) return;
    double v;
    // A text that holds no number leaves Value as it was.
    if (ParseInputValue(text(), inputStyle_, v)) value_ = v;
}

void TITSEdit::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    const bool isChar = !typed.isEmpty() && e->key() != Qt::Key_Delete && e->key() != Qt::Key_Escape;
    if (isChar && OnKeyPress) {
        QChar key = typed.at(0);
        OnKeyPress(this, key);
        if (key.isNull()) {
            e->accept();
            return;
        }
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && tabOnEnter_) {
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"));
        e->accept();
        return;
    }
    if (IsNumeric() && e->matches(QKeySequence::Paste)) {
        PasteNumber();
        e->accept();
        return;
    }
    // Only what would type a character is filtered: the edit keys (select
    // all, copy, cut, undo) arrive as control characters and pass.
    const bool printable =
        isChar && typed.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (IsNumeric() && printable) {
        const QChar c = typed.at(0);
        bool pass = (c >= '0' && c <= '9') || c == '.';
        if (c == '.' && text().contains('.')) pass = false;
        if (pass) pass = AdmitsNumber(TextAfterTyping(typed));
        if (!pass) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

QString TITSEdit::TextAfterTyping(const QString& piece) const {
    QString after = text();
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    after.replace(from, hasSelectedText() ? selectedText().size() : 0, piece);
    return after;
}

bool TITSEdit::AdmitsNumber(const QString& candidate) const {
    QString t = candidate;
    if (inputStyle_ == ISPercent && t.endsWith('%')) t.chop(1);
    if (inputStyle_ == IsCurrency && t.startsWith(kYuan)) t.remove(0, kYuan.size());
    if (t.startsWith('-')) t.remove(0, 1);   // an assigned negative value
    const int point = t.indexOf('.');
    for (int i = 0; i < t.size(); ++i)
        if (!((t[i] >= '0' && t[i] <= '9') || i == point)) return false;
    return point < 0 || t.size() - point - 1 <= std::max(decimalLength_, 0);
}

void TITSEdit::PasteNumber(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    // A figure copied from a sheet comes with blanks or a line end around
    // it; what is left must make a number the field can hold, or nothing
    // is pasted.
    const QString clip = QGuiApplication::clipboard()->text(mode).trimmed();
    if (clip.isEmpty() || clip.startsWith('-')) return;
    const QString after = TextAfterTyping(clip);
    if (!AdmitsNumber(after) || after.size() > maxLength()) return;
    insert(clip);
}

void TITSEdit::focusInEvent(QFocusEvent* e) {
    // A window that comes up with this field as its focus gives it the
    // focus by its activation: that is an entry too, unlike the clerk
    // coming back from another window.
    const bool entered = !IsWindowSwitch(e) || !away_;
    away_ = false;
    // Entering shows the bare number: only the decoration goes, the figure
    // stays as it stood.
    if (IsNumeric() && entered) {
        QString bare = text();
        if (inputStyle_ == ISPercent && bare.endsWith('%')) bare.chop(1);
        if (inputStyle_ == IsCurrency && bare.startsWith(kYuan)) bare.remove(0, kYuan.size());
        if (bare != text()) setText(bare);
    }
    hot_ = true;
    QLineEdit::focusInEvent(e);
    // The clerk who enters an amount types over it, however the field was
    // reached (Tab, a click, the dialog's first field).
    if (IsNumeric() && entered && !isReadOnly()) selectAll();
    Repaint();
    ShowErrorBubble();
    if (OnEnter && entered) OnEnter(this);
}

void TITSEdit::ShowErrorBubble() {
    if (!hint_.IsError()) return;
    TControlMsgHint* b = hint_.Prepare(this);
    b->ShowHintAt(ScreenRectOf(this), hint_.Text(), 0, 0);
}

void TITSEdit::focusOutEvent(QFocusEvent* e) {
    const bool left = !IsWindowSwitch(e);
    away_ = !left;
    // Leaving writes the number out with its decimals; a glance at another
    // window leaves the text as the clerk is typing it.
    if (IsNumeric() && left) {
        if (text().isEmpty()) setText("0");
        double v;
        if (ParseInputValue(text(), inputStyle_, v)) {
            if (inputStyle_ == ISPercent || inputStyle_ == IsCurrency) {
                setText(QString::number(v, 'g', 15));
                ParseInputValue(text(), inputStyle_, v);
            }
            setText(FormatInputValue(v, decimalLength_, inputStyle_, true));
        }
    }
    hot_ = false;
    const bool leftTheForm = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    if (leftTheForm) selectAllDone_ = false;
    QLineEdit::focusOutEvent(e);
    Repaint();
    hint_.Release();
    if (OnExit && left) OnExit(this);
}

void TITSEdit::mouseReleaseEvent(QMouseEvent* e) {
    // The middle button pastes the selection: by the same rule as Ctrl+V.
    if (IsNumeric() && e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        PasteNumber(QClipboard::Selection);
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
    if (!selectAllDone_) {
        selectAll();
        selectAllDone_ = true;
    }
}

void TITSEdit::enterEvent(QEnterEvent* e) {
    hot_ = true;
    QLineEdit::enterEvent(e);
    Repaint();
    if (OnMouseMoveIn) OnMouseMoveIn(this);
}

void TITSEdit::leaveEvent(QEvent* e) {
    if (!hasFocus()) hot_ = false;
    QLineEdit::leaveEvent(e);
    Repaint();
    if (OnMouseMoveOut) OnMouseMoveOut(this);
}

void TITSEdit::contextMenuEvent(QContextMenuEvent* e) {
    if (IsNumeric()) {
        e->accept();
        return;
    }
    QLineEdit::contextMenuEvent(e);
}

void TITSEdit::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::ReadOnlyChange) {
        // Closed either way, the field keeps the dull fill: a read-only
        // field whose panel is enabled again must not turn white.
        if (ownColor_) color_ = *ownColor_;
        else color_ = !isEnabled() || isReadOnly() ? kDisabledFill : vcl::clWindow;
        ApplyColors();
    }
    QLineEdit::changeEvent(e);
}

void TITSEdit::inputMethodEvent(QInputMethodEvent* e) {
    // What an input method commits is typed: the key filter's rule holds.
    if (IsNumeric() && !e->commitString().isEmpty()) {
        const QString piece = e->commitString();
        if (!AdmitsNumber(TextAfterTyping(piece)) || piece.contains('-')) e->setCommitString(QString());
    }
    QLineEdit::inputMethodEvent(e);
    // The composition window moved: the bubble follows the edit.
    TControlMsgHint* b = hint_.Bubble();
    if (b && b->isVisible() && isVisible()) {
        QPointer<TControlMsgHint> bubble(b);
        QPointer<TITSEdit> self(this);
        QMetaObject::invokeMethod(
            b, [bubble, self] {
                if (bubble && self) bubble->Follow(self);
            },
            Qt::QueuedConnection);
    }
}

void TITSEdit::paintEvent(QPaintEvent* e) {
    QLineEdit::paintEvent(e);
    QPainter p(this);
    PaintFrame(p);
}

void TITSEdit::PaintFrame(QPainter& p) {
    const TControlPalette& pal = ControlPalette();
    const vcl::TRect r = vcl::Rect(0, 0, width(), height());
    const bool dull = !isEnabled() || isReadOnly();
    if (sideLines_ == kAllSideLines) {
        vcl::TColor inner = pal.NormalBorder, outer = pal.NormalGlow;
        if (dull) {
        } else if (hint_.IsError()) {
            inner = pal.ErrorBorder;
            outer = pal.ErrorGlow;
        } else if (hot_) {
            inner = pal.ActiveBorder;
            outer = pal.ActiveGlow;
        }
        DrawRoundFrame(p, r, inner, outer);
        return;
    }
    const QColor white = vcl::ToQColor(vcl::clWhite);
    auto outline = [&p](const vcl::TRect& rr, const QColor& c) {
        p.fillRect(rr.Left, rr.Top, rr.Width(), 1, c);
        p.fillRect(rr.Left, rr.Bottom - 1, rr.Width(), 1, c);
        p.fillRect(rr.Left, rr.Top, 1, rr.Height(), c);
        p.fillRect(rr.Right - 1, rr.Top, 1, rr.Height(), c);
    };
    if (!isEnabled()) {
        outline(r, white);
        return;
    }
    vcl::TColor c = pal.NormalBorder;
    if (isReadOnly())
        c = pal.ReadOnlyBorder;
    else if (hint_.IsError())
        c = pal.ErrorBorder;
    else if (hot_)
        c = pal.ActiveBorder;
    outline(r, vcl::ToQColor(c));
    if (!(sideLines_ & SL_LEFT)) p.fillRect(r.Left, r.Top + 1, 1, r.Height() - 2, white);
    if (!(sideLines_ & SL_RIGHT)) p.fillRect(r.Right - 1, r.Top + 1, 1, r.Height() - 2, white);
    if (!(sideLines_ & SL_TOP)) p.fillRect(r.Left, r.Top, r.Width(), 1, white);
    if (!(sideLines_ & SL_BUTTOM)) p.fillRect(r.Left, r.Bottom - 1, r.Width(), 1, white);
}

QImage TITSEdit::Render() { return grab().toImage(); }

}  // namespace viewfw
