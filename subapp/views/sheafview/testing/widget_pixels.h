// What a widget paints, counted for tests: the dark points inside its border.
// Header-only.
#pragma once
#include <QImage>
#include <QWidget>

namespace sheaftest {

// Dark, opaque points of the widget as it paints, three pixels in from its
// edges (a sign or a caption, not the frame).
inline int DarkInside(QWidget* w) {
    const QImage img = w->grab().toImage();
    int dark = 0;
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = 3; x < img.width() - 3; ++x) {
            const QRgb c = img.pixel(x, y);
            dark += qAlpha(c) > 128 && qGray(c) < 160 ? 1 : 0;
        }
    return dark;
}

}  // namespace sheaftest
