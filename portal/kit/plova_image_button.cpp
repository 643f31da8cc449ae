// Picture buttons and the three-state picture.
#include "portal/kit/plova_image_button.h"

#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "platform/vcl/qt_color.h"
#include "platform/winsys/log.h"

namespace kit {

namespace {
void DashedRect(QPainter& p, const QRect& r) {
    QPen pen(Qt::black);
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Keeps fixed-size top/bottom rows and left/right columns, stretching the middle.
QImage ThreeSlice(const QImage& src, QSize target, int fixedH, int fixedW) {
    QImage P = src;
    if (fixedH > 0 && 2 * fixedH < target.height()) {
        QImage t(P.width(), target.height(), QImage::Format_ARGB32);
        t.fill(Qt::transparent);
        QPainter p(&t);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QRect(0, 0, P.width(), fixedH), P, QRect(0, 0, P.width(), fixedH));
        p.drawImage(QRect(0, t.height() - fixedH, P.width(), fixedH), P,
                    QRect(0, P.height() - fixedH, P.width(), fixedH));
        p.drawImage(QRect(0, fixedH, P.width(), t.height() - 2 * fixedH), P,
                    QRect(0, fixedH, P.width(), P.height() - 2 * fixedH));
        p.end();
        P = t;
    }
    if (fixedW > 0 && 2 * fixedW < target.width()) {
        QImage t(target.width(), P.height(), QImage::Format_ARGB32);
        t.fill(Qt::transparent);
        QPainter p(&t);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QRect(0, 0, fixedW, P.height()), P, QRect(0, 0, fixedW, P.height()));
        p.drawImage(QRect(t.width() - fixedW, 0, fixedW, P.height()), P,
                    QRect(P.width() - fixedW, 0, fixedW, P.height()));
        p.drawImage(QRect(fixedW, 0, t.width() - 2 * fixedW, P.height()), P,
                    QRect(fixedW, 0, P.width() - 2 * fixedW, P.height()));
        p.end();
        P = t;
    }
    return P;
}
}  // namespace

TPNGPictureControl::TPNGPictureControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(50, 50);
}

QImage TPNGPictureControl::Render() {
    QImage B(size(), QImage::Format_ARGB32_Premultiplied);
    B.fill(Qt::transparent);
    QPainter p(&B);
    const TPNGObject* P = PictureToDraw();
    if (!P || P->Empty()) {
        DashedRect(p, rect());
        return B;
    }
    QRect R = rect();
    if (!stretch_) {
        int l = std::max(R.width() + 1 - P->Width(), 0) / 2, t = std::max(R.height() + 1 - P->Height(), 0) / 2;
        R = QRect(QPoint(l, t), QPoint(std::min(l + P->Width(), width()) - 1, std::min(t + P->Height(), height()) - 1));
    }
    if (tile_) {
        p.fillRect(rect(), QBrush(QPixmap::fromImage(P->Image())));
    } else if (stretch_) {
        QImage sliced = ThreeSlice(P->Image(), R.size(), fixedH_, fixedW_);
        p.drawImage(R, sliced);
    } else {
        p.drawImage(R.topLeft(), P->Image(), QRect(0, 0, R.width(), R.height()));
    }
    PaintExtras(p, B);
    if (!icon_.isNull())
        p.drawImage(QPoint((B.width() - icon_.width()) / 2 + iconX_, (B.height() - icon_.height()) / 2 + iconY_), icon_);
    if (DesignMode) DashedRect(p, rect());
    return B;
}

void TPNGPictureControl::paintEvent(QPaintEvent*) {
    if (painting_) return;
    painting_ = true;
    QImage B = Render();
    QPainter p(this);
    if (StretchOntoClient()) p.drawImage(rect(), B);
    else p.drawImage(0, 0, B);
    painting_ = false;
}

// ---- button --------------------------------------------------------------

TPNGImageButton::TPNGImageButton(QWidget* parent)
    : TPNGPictureControl(parent),
      img_(std::make_unique<TPNGObject>()),
      over_(std::make_unique<TPNGObject>()),
      down_(std::make_unique<TPNGObject>()),
      up_(std::make_unique<TPNGObject>()),
      disabled_(std::make_unique<TPNGObject>()) {
    for (TPNGObject* p : {img_.get(), over_.get(), down_.get(), up_.get(), disabled_.get()})
        p->OnChange = [this](TPNGObject* pic) { PictureChanged(pic); };
}

TPNGImageButton::~TPNGImageButton() {
    current_ = nullptr;
    for (auto* p : {img_.get(), over_.get(), down_.get(), up_.get(), disabled_.get()}) p->OnChange = nullptr;
}

void TPNGImageButton::SetPngImg(const TPNGObject* p) {
    img_->Assign(p);
    if (autoSize_ && p && !p->Empty()) resize(p->Width(), p->Height());
    update();
}

void TPNGImageButton::SetPopupMenu(QMenu* m) {
    popup_ = m;
    if (m) update();
}

void TPNGImageButton::PictureChanged(TPNGObject* p) {
    if ((p->Empty() || p->Width() <= 0) && p == current_) {
        current_ = nullptr;
    } else if (autoSize_ && !p->Empty()) {
        int w = width(), h = height();
        if (p->Width() > w || p == img_.get()) w = p->Width();
        if (p->Height() > h || p == img_.get()) h = p->Height();
        resize(w, h);
    }
    update();
    if (OnPictureChange) OnPictureChange(this);
}

void TPNGImageButton::SetCurrent(const TPNGObject* p) {
    if (p == current_) return;
    current_ = p;
    update();
}

const TPNGObject* TPNGImageButton::PictureToDraw() const {
    const TPNGObject* cur = (!current_ || current_->Width() <= 0) ? img_.get() : current_;
    if (!isEnabled()) return disabled_->Width() != 0 ? disabled_.get() : cur;
    return cur;
}

void TPNGImageButton::PaintExtras(QPainter& p, QImage& b) {
    if (isEnabled() && popup_ && !arrow_.isNull())
        p.drawImage(QPoint(b.width() + arrowX_ - arrow_.width() - 5, (b.height() - arrow_.height()) / 2 + arrowY_), arrow_);
}

void TPNGImageButton::DoMouseEnter() {
    if (!over_->Empty() || (Usable(over_.get()) && current_ != over_.get())) SetCurrent(over_.get());
    if (OnMouseEnter) OnMouseEnter(this);
}

void TPNGImageButton::DoMouseLeave() {
    if (img_->Width() > 0 && current_ != img_.get()) SetCurrent(img_.get());
    if (OnMouseLeave) OnMouseLeave(this);
}

void TPNGImageButton::DoLeftDown(QMouseEvent* e) {
    if (!down_->Empty() && current_ != down_.get()) SetCurrent(down_.get());
    if (OnMouseDown) OnMouseDown(this, e->button(), int(e->position().x()), int(e->position().y()));
}

void TPNGImageButton::DoLeftUp(QMouseEvent* e) {
    for (const TPNGObject* p : {up_.get(), over_.get(), img_.get()})
        if (Usable(p) && p != current_) {
            SetCurrent(p);
            break;
        }
    if (OnMouseUp) OnMouseUp(this, e->button(), int(e->position().x()), int(e->position().y()));
}

void TPNGImageButton::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    if (isEnabled()) DoMouseEnter();
}

void TPNGImageButton::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (isEnabled()) DoMouseLeave();
}

void TPNGImageButton::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && isEnabled()) DoLeftDown(e);
}

void TPNGImageButton::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !isEnabled()) return;
    DoLeftUp(e);
    if (rect().contains(e->position().toPoint()) && OnClick) OnClick(this);
}

void TPNGImageButton::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget::mouseDoubleClickEvent(e);
    if (isEnabled() && OnDblClick) OnDblClick(this);
}

void TPNGImageButton::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::EnabledChange) return;
    if (isEnabled()) {
        if (Usable(img_.get())) current_ = img_.get();
    } else {
        if (!Usable(disabled_.get()) && !img_->Empty()) {
            // A third of the normal picture's opacity, unless it is palette-based.
            disabled_->Assign(img_.get());
            disabled_->CreateAlpha();
            if (img_->GetHeader().ColorType != lumaskin::COLOR_PALETTE)
                for (int y = 0; y < disabled_->Height(); ++y)
                    for (int x = 0; x < disabled_->Width(); ++x) disabled_->SetAlpha(x, y, disabled_->Alpha(x, y) / 3);
        }
        current_ = disabled_.get();
    }
    repaint();
}

// ---- captioned group button ---------------------------------------------

void TPNGImageButtonEx::SetDown(bool v) {
    if (v == down_state_) return;
    down_state_ = v;
    update();
    if (v && groupIndex_ != 0) ReleaseGroup();
}

void TPNGImageButtonEx::ReleaseGroup() {
    if (!parentWidget() || groupIndex_ == 0) return;
    for (auto* b : parentWidget()->findChildren<TPNGImageButtonEx*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (b == this || b->groupIndex_ != groupIndex_ || !down_state_) continue;
        b->down_state_ = false;
        if (b->img_->Width() > 0 && b->current_ != b->img_.get()) b->current_ = b->img_.get();
        b->update();
    }
}

void TPNGImageButtonEx::PaintExtras(QPainter& p, QImage& b) {
    TPNGImageButton::PaintExtras(p, b);
    p.setFont(font());
    if (caption_.isEmpty()) return;
    QFontMetrics fm(font());
    int cx = fm.horizontalAdvance(caption_), cy = fm.height();
    int Y = (height() - cy) / 2;
    int X = alignment_ == taLeftJustify ? 2 : alignment_ == taRightJustify ? width() - cx - 2 : (width() - cx) / 2;
    p.setPen(isEnabled() ? palette().color(QPalette::WindowText) : vcl::ToQColor(vcl::clGrayText));
    p.setClipRect(rect());
    p.drawText(QRect(X + capX_, Y + capY_, cx + 1, cy), Qt::AlignLeft | Qt::AlignTop, caption_);
}

void TPNGImageButtonEx::DoMouseEnter() {
    if (!(down_state_ && groupIndex_ != 0)) {
        if (Usable(over_.get()) && current_ != over_.get()) SetCurrent(over_.get());
        else if (Usable(img_.get()) && current_ != img_.get()) SetCurrent(img_.get());
    }
    if (OnMouseEnter) OnMouseEnter(this);
}

void TPNGImageButtonEx::DoMouseLeave() {
    if (!(down_state_ && groupIndex_ != 0)) {
        if (Usable(img_.get()) && current_ != img_.get()) SetCurrent(img_.get());
    }
    if (OnMouseLeave) OnMouseLeave(this);
}

void TPNGImageButtonEx::DoLeftDown(QMouseEvent* e) {
    TPNGImageButton::DoLeftDown(e);
    if (Usable(down_.get()) && groupIndex_ != 0 && !down_state_) {
        down_state_ = true;
        update();
        ReleaseGroup();
    }
}

void TPNGImageButtonEx::DoLeftUp(QMouseEvent* e) {
    if (down_state_) return;   // a pressed group button ignores the release
    TPNGImageButton::DoLeftUp(e);
}

// ---- state picture -------------------------------------------------------

TPNGImageState::TPNGImageState(QWidget* parent)
    : TPNGPictureControl(parent),
      s1_(std::make_unique<TPNGObject>()),
      s2_(std::make_unique<TPNGObject>()),
      s3_(std::make_unique<TPNGObject>()),
      dis_(std::make_unique<TPNGObject>()) {
    for (TPNGObject* p : {s1_.get(), s2_.get(), s3_.get(), dis_.get()})
        p->OnChange = [this](TPNGObject* pic) { PictureChanged(pic); };
}

void TPNGImageState::SetPngState(int which, const TPNGObject* p) {
    TPNGObject* t = which == 1 ? s1_.get() : which == 2 ? s2_.get() : which == 3 ? s3_.get() : dis_.get();
    t->Assign(p);
    if (which >= 1 && which <= 3 && autoSize_ && p && !p->Empty()) resize(p->Width(), p->Height());
    update();
}

void TPNGImageState::PictureChanged(TPNGObject* p) {
    if (p->Empty() || p->Width() <= 0) current_ = nullptr;
    else if (autoSize_) resize(std::max(width(), p->Width()), std::max(height(), p->Height()));
    update();
    if (OnPictureChange) OnPictureChange(this);
}

void TPNGImageState::SetStateIndex(int v) {
    TPNGObject* pick = v == 2 ? s2_.get() : v == 3 ? s3_.get() : s1_.get();
    if (pick->Empty() || pick->Width() <= 0) return;
    stateIndex_ = (v == 2 || v == 3) ? v : 1;
    if (current_ != pick) {
        current_ = pick;
        update();
    }
}

const TPNGObject* TPNGImageState::PictureToDraw() const {
    const TPNGObject* cur = current_ ? current_ : (s1_->Width() > 0 ? s1_.get() : nullptr);
    if (!isEnabled()) return dis_->Width() != 0 ? dis_.get() : cur;
    return cur;
}

void TPNGImageState::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    if (OnMouseEnter) OnMouseEnter(this);
}

void TPNGImageState::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (OnMouseLeave) OnMouseLeave(this);
}

void TPNGImageState::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (isEnabled() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        OnClick(this);
}

void TPNGImageState::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget::mouseDoubleClickEvent(e);
    if (isEnabled() && OnDblClick) OnDblClick(this);
}

}  // namespace kit
