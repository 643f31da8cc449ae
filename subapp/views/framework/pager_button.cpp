// The pagers' arrow buttons (see pager_button.h).
#include "subapp/views/framework/pager_button.h"

#include <QImage>
#include <QPainter>

#include "portal/kit/plova_image_button.h"

namespace viewfw {

// Builds a button of fixed size under the given parent and paints its face in memory: a white
// rounded square with a thin grey outline on a transparent ground.
kit::TPNGImageButtonEx* PagerArrowButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new kit::TPNGImageButtonEx(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(QString::fromUtf8(caption));
    b->setFixedSize(24, 24);
    QImage face(24, 24, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xB4, 0xB4, 0xB4));
    p.setBrush(Qt::white);
    // The half-pixel inset centres the one-pixel outline on whole pixels, so the straight edges
    // stay sharp and inside the image.
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 3, 3);
    p.end();
    lumaskin::TPNGObject picture;
    picture.AssignImage(face);
    b->SetPngImg(&picture);
    return b;
}

}  // namespace viewfw
