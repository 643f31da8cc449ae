// Artwork of the kit, drawn in code.
#include "portal/kit/kit_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <mutex>

#include "platform/lumaskin/png_object.h"

namespace kit {

QImage DrawGlyph(Glyph g, GlyphState s, int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (s != GlyphState::Normal) {
        QColor bg = g == Glyph::Close ? QColor(232, 17, 35, s == GlyphState::Down ? 255 : 210)
                                      : QColor(255, 255, 255, s == GlyphState::Down ? 90 : 50);
        p.fillRect(img.rect(), bg);
    }
    QPen pen(Qt::white, 1.4);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.22;
    switch (g) {
        case Glyph::Close:
            p.drawLine(QPointF(cx - r, cy - r), QPointF(cx + r, cy + r));
            p.drawLine(QPointF(cx - r, cy + r), QPointF(cx + r, cy - r));
            break;
        case Glyph::Max: p.drawRect(QRectF(cx - r, cy - r, 2 * r, 2 * r)); break;
        case Glyph::Restore:
            p.drawRect(QRectF(cx - r, cy - r + 2, 2 * r - 2, 2 * r - 2));
            p.drawPolyline(QPolygonF() << QPointF(cx - r + 2, cy - r) << QPointF(cx + r, cy - r)
                                       << QPointF(cx + r, cy + r - 2));
            break;
        case Glyph::Min: p.drawLine(QPointF(cx - r, cy + 1), QPointF(cx + r, cy + 1)); break;
        case Glyph::TitleIcon:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 230));
            p.drawEllipse(QRectF(1, 1, w - 2, h - 2));
            p.setBrush(QColor(30, 138, 208));
            p.drawEllipse(QRectF(w * 0.3, h * 0.3, w * 0.4, h * 0.4));
            break;
    }
    return img;
}

void RegisterKitArt() {
    static std::once_flag once;
    std::call_once(once, [] {
        using lumaskin::TPNGObject;
        struct B {
            const char* name;
            Glyph g;
            int w, h;
        };
        const B buttons[] = {{"Min", Glyph::Min, 30, 19}, {"Max", Glyph::Max, 30, 22},
                             {"Restore", Glyph::Restore, 30, 19}, {"Close", Glyph::Close, 33, 19}};
        for (const B& b : buttons) {
            TPNGObject::RegisterResource(std::string(b.name) + "_Normal", DrawGlyph(b.g, GlyphState::Normal, b.w, b.h));
            TPNGObject::RegisterResource(std::string(b.name) + "_Hover", DrawGlyph(b.g, GlyphState::Hover, b.w, b.h));
            TPNGObject::RegisterResource(std::string(b.name) + "_Down", DrawGlyph(b.g, GlyphState::Down, b.w, b.h));
        }
        QImage back(9, 22, QImage::Format_ARGB32);
        back.fill(QColor(246, 248, 251));
        TPNGObject::RegisterResource("Client_Back", back);
        QImage title(12, 28, QImage::Format_ARGB32);
        QPainter p(&title);
        QLinearGradient lg(0, 0, 0, 28);
        lg.setColorAt(0, QColor(43, 150, 222));
        lg.setColorAt(1, QColor(30, 120, 196));
        p.fillRect(title.rect(), lg);
        p.end();
        TPNGObject::RegisterResource("Client_Title", title);
    });
}

}  // namespace kit
