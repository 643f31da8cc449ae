// TPNGObject on QImage.
#include "platform/lumaskin/png_object.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <map>
#include <mutex>

namespace lumaskin {

namespace {
// Guards the map below and is held for every use of it. It is not recursive, so nothing that might
// come back to the resource functions may run under it.
std::mutex g_resLock;
std::map<std::string, QImage>& Resources() {
    // Built on first use, so pictures can be registered from static initialisers elsewhere,
    // whatever their order.
    static std::map<std::string, QImage> r;
    return r;
}
}  // namespace

TPNGObject::TPNGObject(int colorType, int bitDepth, int width, int height) : colorType_(colorType) {
    // The pixels are held as ARGB32 whatever the colour type; colorType_ only records what the
    // picture counts as.
    image_ = QImage(width, height, QImage::Format_ARGB32);
    image_.fill(colorType == COLOR_RGBALPHA ? Qt::transparent : Qt::black);
}

void TPNGObject::Assign(const TPNGObject* source) {
    if (!source) {
        image_ = QImage();
        colorType_ = COLOR_RGBALPHA;
        return;
    }
    if (source == this) return;
    image_ = source->image_.copy();
    colorType_ = source->colorType_;
    Changed();
}

void TPNGObject::AssignImage(const QImage& image, int colorType) {
    image_ = image.convertToFormat(QImage::Format_ARGB32);
    colorType_ = colorType;
    Changed();
}

bool TPNGObject::LoadFromStream(const std::string& bytes) {
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()))) return false;
    // Read from the decoded image, since after the conversion below every picture looks like
    // ARGB32. The palette test comes first because a palette with transparent entries also reports
    // an alpha channel. A failed decode has returned by now with the old picture untouched.
    colorType_ = img.format() == QImage::Format_Indexed8 ? COLOR_PALETTE
                 : img.hasAlphaChannel()                 ? COLOR_RGBALPHA
                                                         : COLOR_RGB;
    image_ = img.convertToFormat(QImage::Format_ARGB32);
    Changed();
    return true;
}

bool TPNGObject::LoadFromFile(const std::string& fileName) {
    QFile f(QString::fromStdString(fileName));
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray data = f.readAll();
    return LoadFromStream(std::string(data.constData(), size_t(data.size())));
}

bool TPNGObject::LoadFromResourceName(const std::string& name) {
    QImage img;
    {
        std::lock_guard<std::mutex> g(g_resLock);
        auto it = Resources().find(name);
        if (it == Resources().end()) return false;
        // QImage shares its data, so this copy is cheap. Conversion and OnChange follow once the
        // lock is released, so a handler may register or load resources itself.
        img = it->second;
    }
    image_ = img.convertToFormat(QImage::Format_ARGB32);
    colorType_ = COLOR_RGBALPHA;
    Changed();
    return true;
}

bool TPNGObject::SaveToFile(const std::string& fileName) const {
    return image_.save(QString::fromStdString(fileName), "PNG");
}

// Changes the canvas, not the scale: the picture stays at the top left. Going from 4x4 to 6x6 adds
// two transparent columns and rows, and a smaller size cuts off the right and bottom.
void TPNGObject::Resize(int width, int height) {
    QImage n(width, height, QImage::Format_ARGB32);
    n.fill(Qt::transparent);
    QPainter p(&n);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = n;
}

void TPNGObject::CreateAlpha() {
    if (colorType_ == COLOR_RGBALPHA) return;
    if (colorType_ == COLOR_PALETTE) return;   // palette pictures keep their transparency table
    // Changing the type is enough, as the pixels already have an alpha byte.
    colorType_ = COLOR_RGBALPHA;
}

uint8_t TPNGObject::Alpha(int x, int y) const { return uint8_t(qAlpha(image_.pixel(x, y))); }

// The coordinates must lie inside the picture. ARGB32 is not premultiplied, so the colour survives
// even an alpha of 0 and returns when the alpha is raised again.
void TPNGObject::SetAlpha(int x, int y, uint8_t a) {
    QRgb v = image_.pixel(x, y);
    image_.setPixel(x, y, qRgba(qRed(v), qGreen(v), qBlue(v), a));
}

void TPNGObject::DrawToPng(TPNGObject& dest, const QRect& destRect, const QRect& srcRect) const {
    if (Empty() || dest.Empty()) return;
    QPainter p(&dest.image_);
    // Source mode overwrites the target's pixels, alpha included, where the default would blend
    // over them. With smoothing off, scaling takes existing pixels and mixes no new colours.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(destRect, image_, srcRect);
}

void TPNGObject::Draw(QPainter& p, const QRect& rect) const {
    if (Empty()) return;
    if (rect.size() == image_.size())
        p.drawImage(rect.topLeft(), image_);
    else
        p.drawImage(rect, image_);
}

// Called once image and colour type are both set, so a handler sees them in step.
void TPNGObject::Changed() {
    if (OnChange) OnChange(this);
}

void TPNGObject::RegisterResource(const std::string& name, const QImage& image) {
    std::lock_guard<std::mutex> g(g_resLock);
    // A name registered again replaces the earlier picture; objects already loaded from it keep
    // theirs.
    Resources()[name] = image;
}

bool TPNGObject::HasResource(const std::string& name) {
    std::lock_guard<std::mutex> g(g_resLock);
    return Resources().count(name) > 0;
}

}  // namespace lumaskin
