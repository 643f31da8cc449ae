// Popup control and its host panel with the modal loop.
#include "portal/kit/popup_ctl.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "platform/vcl/controls.h"

namespace kit {

namespace {
const QEvent::Type kCloseEvent = QEvent::Type(int(QEvent::User) + int(vcl::WM_POPUP_CLOSE));
}

QPoint PopupPosition(const QRect& R, int w, int h, int alignment, const QSize& screen) {
    int y = R.bottom() + 1;
    int x = alignment == 1 ? R.right() + 1 - w : alignment == 2 ? (R.left() + R.right() + 1 - w) / 2 : R.left();
    if (x + w > screen.width()) x = R.right() + 1 - w;
    if (y + h > screen.height()) y = R.top() - h;
    return QPoint(std::max(x, 0), std::max(y, 0));
}

TPopupPanel::TPopupPanel(QWidget* content) : QWidget(nullptr), content_(content) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    if (content) {
        resize(content->size());
        setToolTip(content->toolTip());
    }
}

TPopupPanel::~TPopupPanel() {
    qApp->removeEventFilter(this);
    if (hostedContent_) {
        hostedContent_->hide();
        hostedContent_->setParent(oldParent_);
        hostedContent_->setGeometry(oldBounds_);
    }
}

void TPopupPanel::PostClose() { QApplication::postEvent(this, new QEvent(kCloseEvent)); }

bool TPopupPanel::PopupAt(QWidget* anchor, int alignment) {
    QWidget* form = anchor->window();
    setParent(form);
    anchorControl_ = anchor;
    QRect R(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    // Host the content.
    oldBounds_ = content_->geometry();
    oldParent_ = content_->parentWidget();
    int w = oldBounds_.width(), h = oldBounds_.height();
    hostedContent_ = content_;
    content_->setParent(this);
    content_->move(0, 0);
    content_->show();
    anchor->setFocus();
    QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1920, 1080);
    QPoint at = form->mapFromGlobal(PopupPosition(R, w, h, alignment, screen));
    w = std::min(w, form->width() - 10);
    h = std::min(h, form->height() - 10);
    if (at.y() + h > form->height()) h = form->height() - at.y();
    content_->resize(w, h);
    if (at.x() + w > form->width()) at.setX(form->width() - w);
    setGeometry(at.x(), at.y(), w, h);
    show();
    raise();
    Cancelled = true;
    loopDone_ = false;
    qApp->installEventFilter(this);
    QEventLoop loop;
    while (!loopDone_ && !QCoreApplication::closingDown()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(this);
    hide();
    setParent(nullptr);
    return !Cancelled;
}

bool TPopupPanel::eventFilter(QObject* o, QEvent* e) {
    if (loopDone_) return false;
    switch (e->type()) {
        case QEvent::ApplicationDeactivate:
            loopDone_ = true;
            return false;
        case QEvent::WindowDeactivate:
            if (o == window()) loopDone_ = true;
            return false;
        case QEvent::FocusOut: {
            // The focus leaving for a control outside the drop-down (Tab, a
            // program's own setFocus) ends it; the anchor keeps the focus
            // while the list shows, and the list itself may take it.
            QWidget* to = QApplication::focusWidget();
            if (!to || (to != anchorControl_ && to != this && !isAncestorOf(to))) loopDone_ = true;
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress: {
            // A click from the window system reaches the window object
            // first, then the widget under the pointer: judged there.
            auto* w = qobject_cast<QWidget*>(o);
            if (!w) return false;
            if (w == this || isAncestorOf(w)) return false;
            loopDone_ = true;   // a click outside ends the drop-down and is swallowed
            return true;
        }
        case QEvent::KeyPress: {
            // Escape dismisses the drop-down and does nothing else: in a
            // dialog it would go on to close the dialog under the list.
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                PostClose();
                return true;
            }
            return false;
        }
        default:
            if (e->type() == kCloseEvent && o == this) {
                loopDone_ = true;
                return true;
            }
            return false;
    }
}

std::shared_ptr<IPopupControl> NewPopupControl() { return std::make_shared<TPopupControl>(); }

void CreatePopupControl(QWidget* content, std::shared_ptr<IPopupControl>& intf) {
    intf = NewPopupControl();
    intf->SetContent(content);
}

TPopupControl::~TPopupControl() {
    if (panel_) ClosePopup();
}

bool TPopupControl::Popup(QWidget* anchor, int alignment) {
    if (panel_ || !content_ || !anchor) return false;
    anchor_ = anchor;
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (onPopup_) onPopup_(content_);
    panel_ = new TPopupPanel(content_);
    content_->setObjectName(QStringLiteral("PopupControl36E292A08DF04519B56B499F245039C5"));
    bool result = false;
    try {
        result = panel_->PopupAt(anchor, alignment);
    } catch (...) {
        delete panel_;
        panel_ = nullptr;
        anchor_ = nullptr;
        throw;
    }
    if (onCloseUp_) onCloseUp_(content_);
    delete panel_;
    panel_ = nullptr;
    anchor_ = nullptr;
    // Only an active program takes the focus back: an inactive one would
    // otherwise move its window's focus behind the clerk's back.
    if (focus && QApplication::activeWindow()) focus->setFocus();
    return result;
}

void TPopupControl::ClosePopup() {
    if (!panel_) return;
    panel_->Cancelled = false;
    panel_->PostClose();
}

void TPopupControl::CancelPopup() {
    if (panel_) panel_->PostClose();
}

}  // namespace kit
