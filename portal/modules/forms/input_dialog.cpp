// Input dialog and balloon hints.
#include "portal/modules/forms/input_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

#include "platform/basalt/skin.h"
#include "platform/vcl/graphics.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"

namespace keelhub {

Tfrm_Input::Tfrm_Input(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_Input"));
    resize(328, 235);
    RealignBody();
    lblmsg = new QLabel(pnl_client);
    lblmsg->setObjectName(QStringLiteral("lblmsg"));
    lblmsg->setGeometry(20, 14, 285, 33);
    lblmsg->setWordWrap(true);
    memoInput = new lumaskin::TLumaskinMemo(pnl_client);
    memoInput->setObjectName(QStringLiteral("memoInput"));
    memoInput->setGeometry(16, 53, 297, 89);
    editInput = new lumaskin::TLumaskinEdit(pnl_client);
    editInput->setObjectName(QStringLiteral("editInput"));
    editInput->setGeometry(16, 53, 297, 23);
    editInput->installEventFilter(this);
    sBtnConfirm = new lumaskin::TModalSpeedButton(pnl_bottom);
    sBtnConfirm->setObjectName(QStringLiteral("sBtnConfirm"));
    sBtnConfirm->setText(QStringLiteral("确定"));
    sBtnConfirm->setGeometry(231, 11, 70, 30);
    sBtnConfirm->SetColors(13273921, 11367993, 14785098, vcl::clWhite);
    connect(sBtnConfirm, &QPushButton::clicked, this, [this] { sBtnConfirmClick(); });
    connect(memoInput, &QPlainTextEdit::textChanged, this, [this] { memoInputChange(); });
    connect(editInput, &QLineEdit::textChanged, this, [this] { memoInputChange(); });
    setTabOrder(editInput, sBtnConfirm);
}

std::string Tfrm_Input::VisibleText() const {
    return MultiLine ? memoInput->LinesText().toStdString() : editInput->text().toStdString();
}

void Tfrm_Input::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    FormShow();
}

void Tfrm_Input::FormShow() {
    const QString t = QString::fromStdString(Text);
    memoInput->blockSignals(true);
    editInput->blockSignals(true);
    memoInput->SetLinesText(t);
    editInput->setText(t);
    memoInput->blockSignals(false);
    editInput->blockSignals(false);
    memoInput->setVisible(MultiLine);
    editInput->setVisible(!MultiLine);
    editInput->SetPasswordChar(Password ? QChar('*') : QChar());
    if (MultiLine) memoInput->setFocus();
    else editInput->setFocus();
    if (!MultiLine && !shortened_) {
        // Close up over the room the memo would take below the edit.
        shortened_ = true;
        int d = memoInput->height() - editInput->height();
        resize(width(), height() - d);
    }
    if (MinLength > 0) memoInputChange();
}

void Tfrm_Input::memoInputChange() {
    if (MinLength <= 0) return;
    Text = VisibleText();
    sBtnConfirm->setEnabled(int(winsys::GbkLength(Text)) >= MinLength);
}

void Tfrm_Input::sBtnConfirmClick() {
    Text = VisibleText();
    setResult(QDialog::Accepted);
    accept();
    hide();
}

bool Tfrm_Input::eventFilter(QObject* o, QEvent* e) {
    if (o == editInput && e->type() == QEvent::KeyPress && editInputKeyPress(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return kit::Tfrm_CustomDlgNew::eventFilter(o, e);
}

bool Tfrm_Input::editInputKeyPress(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    sBtnConfirm->setFocus(Qt::TabFocusReason);   // Enter moves on; it does not close
    return true;
}

bool ShowInputDlg(const std::string& title, const std::string& prompt, std::string& text, bool password,
                  bool multiLine, int minLength) {
    std::unique_ptr<Tfrm_Input> dlg(new Tfrm_Input());
    dlg->MultiLine = multiLine;
    dlg->Text = text;
    dlg->Password = password;
    dlg->SetSysTitle(QString::fromStdString(title));
    dlg->lblmsg->setText(QString::fromStdString(prompt));
    dlg->MinLength = minLength;
    bool ok = dlg->exec() == QDialog::Accepted;
    QApplication::processEvents();
    text = dlg->Text;
    return ok;
}

// ---- balloons ------------------------------------------------------------

void TBalloonPopup::CloseBalloon() { basalt::DoCloseBalloon(); }

void TBalloonPopup::PopupAt(const std::string& heading, const std::string& text, int x, int y) {
    // Basalt gets a 100-byte scratch block, released also when it fails.
    std::vector<uint8_t> scratch(100);
    void* scratchPtr = scratch.data();
    basalt::DoPopupBalloon(heading, text, x, y, block_.data(), pointer_, displayTime_, &scratchPtr, iconKind_,
                           optionFlag_);
}

QPoint TBalloonPopup::BelowPoint(const QRect& r, int alignment) const {
    int y = r.y() + r.height() + 1;   // bottom + 1
    int x;
    switch (alignment) {
        case 0: x = r.x(); break;
        case 1: x = r.x() - 15; break;
        case 2: x = r.x() - 35; break;
        case 3: x = r.x() + r.width() / 2; break;
        case 4: x = r.x() + r.width(); break;
        default: x = 0; break;
    }
    return QPoint(x + xOffset_, y + yOffset_);
}

void TBalloonPopup::PopupBelow(const std::string& heading, const std::string& text, int alignment, QWidget* window) {
    if (!window) return;
    QRect r(window->mapToGlobal(QPoint(0, 0)), window->size());
    QPoint p = BelowPoint(r, alignment);
    PopupAt(heading, text, p.x(), p.y());
}

void TBalloonPopup::PopupBalloon(const std::string& h, const std::string& t, int x, int y) {
    iconKind_ = 0;
    PopupAt(h, t, x, y);
}

void TBalloonPopup::PopupBalloonEx(const std::string& h, const std::string& t, int x, int y) {
    iconKind_ = 1;
    PopupAt(h, t, x, y);
}

void TBalloonPopup::PopupHint(const std::string& t, int x, int y) {
    iconKind_ = 2;
    PopupAt(t, "", x, y);
}

void TBalloonPopup::PopupBalloonBelow(const std::string& h, const std::string& t, QWidget* window, int alignment,
                                      int32_t displayTimeMs) {
    iconKind_ = 0;
    const int32_t kept = displayTime_;
    displayTime_ = displayTimeMs;
    PopupBelow(h, t, alignment, window);
    displayTime_ = kept;
}

void TBalloonPopup::PopupHintAt(const std::string& t, QWidget* window, int alignment) {
    iconKind_ = 2;
    PopupBelow(t, "", alignment, window);
}

namespace {
std::unique_ptr<TBalloonPopup>& BalloonSlot() {
    static std::unique_ptr<TBalloonPopup> p;
    return p;
}

// The balloon window: a heading in bold and a text, gone after the display time.
class BalloonWindow : public QLabel {
public:
    BalloonWindow() : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
        setStyleSheet(QStringLiteral("QLabel { background: #FFFFE1; border: 1px solid #767676; padding: 6px; color: black; }"));
        setFont(kit::SkinFont());
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { hide(); });
    }
    void Present(const basalt::BalloonRequest& r) {
        static const char* kIcons[] = {"ℹ", "⚠", ""};
        QString icon = QString::fromUtf8(r.iconKind >= 0 && r.iconKind <= 2 ? kIcons[r.iconKind] : "");
        QString html = QStringLiteral("<b>%1 %2</b>").arg(icon, QString::fromStdString(r.heading).toHtmlEscaped());
        if (!r.text.empty()) html += QStringLiteral("<br>") + QString::fromStdString(r.text).toHtmlEscaped();
        setText(html);
        adjustSize();
        move(r.x, r.y);
        show();
        timer_.start(std::max(r.displayTimeMs, 1));
    }

private:
    QTimer timer_;
};

QPointer<BalloonWindow>& BalloonWin() {
    static QPointer<BalloonWindow> w;
    return w;
}
}  // namespace

TBalloonPopup* BalloonPopupObj() {
    auto& p = BalloonSlot();
    if (!p) p = std::make_unique<TBalloonPopup>();
    return p.get();
}

void FreeBalloonPopupObj() { BalloonSlot().reset(); }

void InstallBalloonDrawing() {
    basalt::SetBalloonHooks(
        [](const basalt::BalloonRequest& r) {
            if (!qApp) return;
            auto& w = BalloonWin();
            if (!w) {
                w = new BalloonWindow();
                qAddPostRoutine([] { delete BalloonWin().data(); });
            }
            w->Present(r);
        },
        [] {
            if (BalloonWin()) BalloonWin()->hide();
        });
}

}  // namespace keelhub
