// The pop-up base (see popup_base.h).
#include "portal/shell/notice/popup_base.h"

#include <QCursor>

#include "portal/kit/kit_skin.h"

namespace harrowport {

TfrmPopupBase::TfrmPopupBase(QWidget* parent, const QRect& triggerRect)
    : QWidget(parent), triggerRect_(triggerRect), closeTimer_(new QTimer(this)) {
    setObjectName("frmPopupBase");
    setWindowTitle(QString::fromUtf8("自定义弹出窗口"));
    setFont(kit::MakeFont("微软雅黑", 9));
    resize(343, 228);
    hide();
    MousePos = [] { return QCursor::pos(); };
    closeTimer_->setInterval(100);
    connect(closeTimer_, &QTimer::timeout, this, [this] { CloseTimerTick(); });
}

TfrmPopupBase::~TfrmPopupBase() { destroying_ = true; }

void TfrmPopupBase::ShowPopup() {
    show();
    raise();
    closeTimer_->start();
}

void TfrmPopupBase::ClosePopup() { hide(); }

bool TfrmPopupBase::MouseLeft(const QPoint& inParent) const {
    return !geometry().contains(inParent) && !triggerRect_.contains(inParent);
}

void TfrmPopupBase::CloseTimerTick() {
    if (destroying_ || !isVisible() || !parentWidget() || !MousePos) return;
    if (MouseLeft(parentWidget()->mapFromGlobal(MousePos()))) ClosePopup();
}

}  // namespace harrowport
