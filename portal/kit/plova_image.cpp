// Bordered image control.
#include "portal/kit/plova_image.h"

#include <QPainter>

#include "platform/vcl/qt_color.h"

namespace kit {

TPlovaImage::TPlovaImage(QWidget* parent) : QWidget(parent) { resize(105, 105); }

void TPlovaImage::SetPicture(const QImage& img, bool isBitmap) {
    picture_ = img;
    isBitmap_ = isBitmap;
    if (autoSize_ && !img.isNull()) resize(img.size());
    update();
}

void TPlovaImage::SetHasBoder(bool v) {
    hasBoder_ = v;
    BorderStep();
    update();
}

void TPlovaImage::SetAutoHighth(bool v) {
    if (v == autoHighth_) return;
    autoHighth_ = v;
    if (!v) {
        autoSize_ = false;
        return;
    }
    int w = width();
    // Auto size on and off again: the control takes the picture's size once.
    autoSize_ = true;
    if (!picture_.isNull()) resize(picture_.size());
    autoSize_ = false;
    resize(w, height());
}

void TPlovaImage::SetHighth(int v) {
    if (autoHighth_) return;
    highth_ = v;
    resize(width(), v);
}

void TPlovaImage::BorderStep() {
    if (isHidden() && !Loading) return;
    if (!isBitmap_ || picture_.isNull() || !hasBoder_) return;
    QImage tmp = picture_.copy(0, 0, width(), height());
    QPainter p(&tmp);
    p.setPen(vcl::ToQColor(borderColor_));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, tmp.width() - 1, tmp.height() - 1);
    p.end();
    QPainter back(&picture_);
    back.setCompositionMode(QPainter::CompositionMode_Source);
    back.drawImage(0, 0, tmp);
}

void TPlovaImage::paintEvent(QPaintEvent*) {
    if (!Loading) BorderStep();
    QPainter p(this);
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
}

}  // namespace kit
