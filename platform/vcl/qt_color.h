// Conversion of stored colour values to Qt at the painting edge.
#pragma once
#include <QColor>

#include "platform/vcl/graphics.h"

namespace vcl {

inline QColor ToQColor(TColor c) {
    TColor v = ColorToRGB(c);
    return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
}
inline TColor FromQColor(const QColor& q) { return RGB(q.red(), q.green(), q.blue()); }

}  // namespace vcl
