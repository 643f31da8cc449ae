// Form shadow: template, blur, composition and following the form.
#include "portal/kit/shadow_frame.h"

#include <QEvent>
#include <QPainter>
#include <QWindow>
#include <array>

#include "platform/vcl/qt_color.h"
#include "portal/kit/display_compositing.h"
#include "platform/winsys/log.h"

namespace kit {

namespace {
struct Products {
    std::array<uint8_t, 65536> t;
    Products() {
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) t[a * 256 + b] = uint8_t(a * b / 255);
    }
};
const Products g_products;

inline uint32_t* Row(QImage& img, int y) { return reinterpret_cast<uint32_t*>(img.scanLine(y)); }
inline uint32_t Pack(int a, int r, int g, int b) { return (uint32_t(a) << 24) | (r << 16) | (g << 8) | b; }
}  // namespace

const uint8_t* ProductTable = g_products.t.data();

void SetFormTransparentColor(QWidget* form, bool on, vcl::TColor value) {
    if (!form) return;
    form->setProperty("TransparentColor", on);
    form->setProperty("TransparentColorValue", uint(value));
}

bool FormTransparentColor(const QWidget* form) { return form && form->property("TransparentColor").toBool(); }

vcl::TColor FormTransparentColorValue(const QWidget* form) {
    return form ? vcl::TColor(form->property("TransparentColorValue").toUInt()) : 0;
}

TFormShadow::TFormShadow(QObject* owner)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    if (owner) connect(owner, &QObject::destroyed, this, [this] { delete this; });
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(-1000, 0, 1, 1);
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, [this] {
        switch (stage_) {
            case Stage::Activate: ActivateTimerTick(); break;
            case Stage::Copy: CopyTimerTick(); break;
            case Stage::Watchdog: WatchdogTick(); break;
        }
    });
}

TFormShadow::~TFormShadow() { SetTargetForm(nullptr); }

void TFormShadow::SetTargetForm(QWidget* form) {
    if (form == target_) return;
    if (target_) {
        target_->removeEventFilter(this);
        watching_ = false;
        timer_.stop();
    }
    target_ = form;
    if (form) {
        form->installEventFilter(this);
        savedTransparentColorValue_ = FormTransparentColorValue(form);
        watching_ = true;
        connect(form, &QObject::destroyed, this, [this] {
            ShowShadow(false);
            target_ = nullptr;
        });
    }
    needsRebuild_ = true;
    FormPosChanged();
}

void TFormShadow::SetShadowActive(bool value) {
    if (value == activeRequested_) return;
    if (!value) {
        activeRequested_ = false;
        shadowActive_ = false;
        timer_.stop();
        ShowShadow(false);
        return;
    }
    activeRequested_ = true;
    stage_ = Stage::Activate;
    timer_.start(20);
}

void TFormShadow::ActivateTimerTick() {
    timer_.stop();
    shadowActive_ = activeRequested_;
    if (target_ && target_->isVisible()) {
        FormPosChanged();
        ShowShadow(shadowActive_);
    }
    StartCopyTimer();
}

void TFormShadow::StartCopyTimer() {
    timer_.stop();
    stage_ = Stage::Copy;
    timer_.start(200);
}

void TFormShadow::CopyTimerTick() {
    timer_.stop();
    CopyFormPicture();
    stage_ = Stage::Watchdog;
    timer_.start(5000);
}

void TFormShadow::WatchdogTick() {
    if (!watching_) return;
    if (!target_ || !target_->isVisible()) {
        ShowShadow(false);
        watching_ = false;
    }
}

void TFormShadow::SetShadowOffset(int value) {
    if (value == offset_) return;
    offset_ = value;
    FormPosChanged();
}

void TFormShadow::SetShadowColor(vcl::TColor value) {
    if (value == color_) return;
    color_ = value;
    PresentShadow();
}

bool TFormShadow::event(QEvent* e) {
    // The shadow never keeps the activation: a window system that ignores
    // its no-focus hints (the offscreen one activates every window it shows)
    // would otherwise leave the form's fields unable to take the focus.
    if (e->type() == QEvent::WindowActivate && target_ && target_->isVisible() && !target_->isActiveWindow())
        target_->activateWindow();
    return QWidget::event(e);
}

QPoint TFormShadow::ShadowOrigin(int formX, int formY) const {
    return QPoint(formX - kSpread + offset_, formY - kSpread + offset_);
}

void TFormShadow::ShowShadow(bool visible) {
    // A display that cannot blend would paint the clear band black: no
    // shadow window there. Asked only when the window is about to appear.
    if (visible && target_ && !shadowBitmap_.isNull() && (isVisible() || DisplayCanComposite())) {
        show();
        // Directly below the form in the stacking order.
        if (windowHandle() && target_->windowHandle()) target_->raise();
    } else {
        hide();
    }
}

void TFormShadow::BlurBitmap(QImage& bmp, int passes) {
    const int w = bmp.width(), h = bmp.height();
    for (int r = 1; r <= passes; ++r) {
        for (int y = 0; y < h; ++y) {
            int yu = std::max(y - r, 0), yd = std::min(y + r, h - 1);
            for (int x = 0; x < w; ++x) {
                int xl = std::max(x - r, 0), xr = std::min(x + r, w - 1);
                uint32_t a = Row(bmp, yu)[xl], b = Row(bmp, yu)[xr], c = Row(bmp, yd)[xl], d = Row(bmp, yd)[xr];
                uint32_t out = Row(bmp, y)[x] & 0xFF000000u;
                for (int sh : {0, 8, 16}) {
                    uint32_t s = ((a >> sh) & 0xFF) + ((b >> sh) & 0xFF) + ((c >> sh) & 0xFF) + ((d >> sh) & 0xFF);
                    out |= (s >> 2) << sh;
                }
                Row(bmp, y)[x] = out;
            }
        }
    }
}

void TFormShadow::ColourBand(QImage& img, bool templateBand) {
    vcl::TColor c = vcl::ColorToRGB(color_);
    int R = vcl::GetRValue(c), G = vcl::GetGValue(c), B = vcl::GetBValue(c);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            bool band = templateBand ? (x < 16 || x >= 119 || y <= 16 || y >= 119)
                                     : !formRegion_.contains(QPoint(x, y));
            uint32_t& px = Row(img, y)[x];
            if (!band) {
                if (!templateBand) px &= 0x00FFFFFFu;   // alpha 0, colour kept
                continue;
            }
            int alpha = px & 0xFF;   // the blurred blue byte
            px = Pack(alpha, ProductTable[R * 256 + alpha], ProductTable[G * 256 + alpha], ProductTable[B * 256 + alpha]);
        }
}

void TFormShadow::BuildRectShadow(int W, int H) {
    if (cornerTemplate_.isNull()) {
        cornerTemplate_ = QImage(135, 135, QImage::Format_ARGB32);
        cornerTemplate_.fill(0);
        needsRebuild_ = true;
        for (int y = 16; y < 119; ++y)
            for (int x = 16; x < 119; ++x) Row(cornerTemplate_, y)[x] = 0x00FFFFFFu;
        BlurBitmap(cornerTemplate_, blurPasses_);
        ColourBand(cornerTemplate_, true);
    }
    if (!target_ || target_->parentWidget()) return;
    const int Wp = W + 2 * kSpread, Hp = H + 2 * kSpread;
    if (shadowBitmap_.width() != Wp || shadowBitmap_.height() != Hp) {
        needsRebuild_ = true;
        shadowBitmap_ = QImage(Wp, Hp, QImage::Format_ARGB32);
        shadowBitmap_.fill(0);
    } else if (TransparentColorChanged()) {
        needsRebuild_ = true;
    }
    if (!needsRebuild_) return;
    regionShaped_ = false;
    needsRebuild_ = false;
    builtW_ = W;
    builtH_ = H;
    auto blit = [&](int sx, int sy, int dx, int dy) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (dx + x >= 0 && dx + x < Wp && dy + y >= 0 && dy + y < Hp)
                    Row(shadowBitmap_, dy + y)[dx + x] = Row(cornerTemplate_, sy + y)[sx + x];
    };
    blit(0, 0, 0, 0);
    blit(103, 0, Wp - 32, 0);
    blit(0, 103, 0, Hp - 32);
    blit(103, 103, Wp - 32, Hp - 32);
    if (Wp >= 64) {
        for (int y = 0; y <= 16; ++y)
            for (int x = 31; x <= Wp - 33; ++x) Row(shadowBitmap_, y)[x] = Row(cornerTemplate_, y)[65];
        for (int y = Hp - 17; y <= Hp - 1; ++y)
            for (int x = 31; x <= Wp - 33; ++x) Row(shadowBitmap_, y)[x] = Row(cornerTemplate_, 135 + y - Hp)[65];
    }
    if (Hp >= 63)
        for (int y = 30; y <= Hp - 33; ++y)
            for (int x = 0; x <= 15; ++x) Row(shadowBitmap_, y)[x] = Row(cornerTemplate_, 65)[x];
    if (Hp >= 64)
        for (int y = 31; y <= Hp - 33; ++y)
            for (int x = Wp - 17; x <= Wp - 1; ++x) Row(shadowBitmap_, y)[x] = Row(cornerTemplate_, 65)[118 + x - (Wp - 17)];
    PresentShadow();
}

void TFormShadow::BuildRegionShadow() {
    if (!target_ || target_->parentWidget()) return;
    const int Wp = target_->width() + 2 * kSpread, Hp = target_->height() + 2 * kSpread;
    if (shadowBitmap_.width() != Wp || shadowBitmap_.height() != Hp) {
        needsRebuild_ = true;
        shadowBitmap_ = QImage(Wp, Hp, QImage::Format_ARGB32);
    } else if (TransparentColorChanged()) {
        needsRebuild_ = true;
    }
    if (!needsRebuild_) return;
    regionShaped_ = true;
    builtW_ = target_->width();
    builtH_ = target_->height();
    needsRebuild_ = false;
    shadowBitmap_.fill(0);
    formRegion_ = FormShape().translated(kSpread, kSpread);
    for (const QRect& r : formRegion_)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (x >= 0 && y >= 0 && x < Wp && y < Hp) Row(shadowBitmap_, y)[x] = 0x00FFFFFFu;
    PaintFormSilhouette(shadowBitmap_);
    BlurBitmap(shadowBitmap_, blurPasses_);
    ColourBand(shadowBitmap_, false);
}

bool TFormShadow::TransparentColorChanged() const {
    return FormTransparentColor(target_) && FormTransparentColorValue(target_) != savedTransparentColorValue_;
}

QRegion TFormShadow::FormShape() const {
    // The window's shape; with a transparent colour, less the pixels of
    // that colour, which the window system shows through.
    QRegion shape = target_->mask();
    if (!FormTransparentColor(target_)) return shape;
    QImage pic = target_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const uint32_t key = vcl::ToQColor(FormTransparentColorValue(target_)).rgb() | 0xFF000000u;
    QRegion opaque;
    for (int y = 0; y < pic.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(pic.constScanLine(y));
        for (int x = 0; x < pic.width();) {
            if ((row[x] | 0xFF000000u) == key) {
                ++x;
                continue;
            }
            int x0 = x;
            while (x < pic.width() && (row[x] | 0xFF000000u) != key) ++x;
            opaque += QRect(x0, y, x - x0, 1);
        }
    }
    return shape.isEmpty() ? opaque : shape.intersected(opaque);
}

void TFormShadow::PaintFormSilhouette(QImage& bitmap) {
    if (!target_) return;
    QImage snap = target_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (FormTransparentColor(target_)) {
        // Transparent-colour pixels arrive black, all others white.
        QImage mask = snap.createMaskFromColor(vcl::ToQColor(FormTransparentColorValue(target_)).rgb(),
                                               Qt::MaskInColor);
        snap = QImage(mask.size(), QImage::Format_RGB32);
        for (int y = 0; y < snap.height(); ++y)
            for (int x = 0; x < snap.width(); ++x) snap.setPixel(x, y, mask.pixelIndex(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
    }
    for (int y = 0; y < snap.height(); ++y)
        for (int x = 0; x < snap.width(); ++x) {
            const int bx = x + kSpread, by = y + kSpread;
            if (bx >= bitmap.width() || by >= bitmap.height() || !formRegion_.contains(QPoint(bx, by))) continue;
            Row(bitmap, by)[bx] = reinterpret_cast<const uint32_t*>(snap.constScanLine(y))[x] & 0x00FFFFFFu;
        }
}

void TFormShadow::CopyFormPicture() {
    if (!target_) return;
    if (formSnapshot_.size() == target_->size()) return;
    formSnapshot_ = target_->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int Wp = shadowBitmap_.width(), Hp = shadowBitmap_.height();
    if (Wp > formSnapshot_.width() + 17 && Hp > formSnapshot_.height() + 17) {
        for (int y = 0; y < formSnapshot_.height() && y + kSpread < Hp; ++y)
            for (int x = 0; x < formSnapshot_.width() && x + kSpread < Wp; ++x) {
                uint32_t& px = Row(shadowBitmap_, y + kSpread)[x + kSpread];
                if (regionShaped_ && formRegion_.contains(QPoint(x + kSpread, y + kSpread))) px &= 0x00FFFFFFu;
                else px = 0xFF000000u | (Row(formSnapshot_, y)[x] & 0x00FFFFFFu);
            }
    }
    PresentShadow();
}

void TFormShadow::PresentShadow() {
    // Only a form with a transparent colour lends the shadow its own
    // opacity (AlphaBlendValue); any other form's shadow is fully opaque.
    constantAlpha_ = FormTransparentColor(target_) ? target_->windowOpacity() : 1.0;
    if (shadowBitmap_.isNull()) return;
    resize(shadowBitmap_.size());
    update();
}

void TFormShadow::paintEvent(QPaintEvent*) {
    if (shadowBitmap_.isNull()) return;
    // Colours were premultiplied when built; pixels whose colour exceeds
    // their alpha (inside the form before the copy step) show nothing.
    QImage img(shadowBitmap_.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y) {
        const uint32_t* s = reinterpret_cast<const uint32_t*>(shadowBitmap_.constScanLine(y));
        uint32_t* d = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            uint32_t v = s[x], a = v >> 24;
            bool ok = ((v >> 16) & 0xFF) <= a && ((v >> 8) & 0xFF) <= a && (v & 0xFF) <= a;
            d[x] = ok ? v : 0;
        }
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setOpacity(constantAlpha_);
    p.drawImage(0, 0, img);
}

void TFormShadow::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    ShowShadow(true);
}

void TFormShadow::FormPosChanged() {
    if (!target_) return;
    if (!shadowActive_ || target_->parentWidget() || (target_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        if (!shadowActive_ || target_->windowState() != Qt::WindowNoState) ShowShadow(false);
        return;
    }
    bool sizeChanged = target_->width() != builtW_ || target_->height() != builtH_;
    if (sizeChanged) {
        if (!target_->mask().isEmpty() || FormTransparentColor(target_)) BuildRegionShadow();
        else BuildRectShadow(target_->width(), target_->height());
        formSnapshot_ = QImage();
        StartCopyTimer();
    }
    QPoint o = ShadowOrigin(target_->x(), target_->y());
    move(o);
    if (target_->isVisible()) ShowShadow(true);
}

bool TFormShadow::eventFilter(QObject* watched, QEvent* e) {
    if (watched != target_ || !shadowActive_) return false;
    FormWndProc(e);
    return false;
}

void TFormShadow::FormWndProc(QEvent* e) {
    // The form has already handled the event (its own procedure runs
    // first); the shadow follows what it did.
    try {
        switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize: FormPosChanged(); break;
            case QEvent::Show: FormPosChanged(); ShowShadow(true); break;
            case QEvent::Hide: ShowShadow(false); break;
            case QEvent::WindowStateChange: FormSized(); break;
            case QEvent::WindowActivate: ShowShadow(target_->isVisible()); break;
            default: break;
        }
    } catch (const std::exception& ex) {
        winsys::DebugOutput(ex.what());
    }
}

void TFormShadow::FormSized() {
    // Minimised or maximised: no shadow; restored: it comes back.
    if (target_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) ShowShadow(false);
    else FormPosChanged();
}

}  // namespace kit
