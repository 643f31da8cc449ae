// The banners' way of making their controls: a named child of a size with
// its alignment, and an in-house panel without bevels or borders in a
// colour, transparent or not.
#pragma once
#include <QWidget>

#include "platform/vcl/controls.h"
#include "portal/kit/plova_panel.h"

namespace harrowport {

template <class T>
T* BannerMake(QWidget* parent, const char* name, vcl::TAlign align, int w, int h) {
    auto* c = new T(parent);
    c->setObjectName(name);
    c->resize(w, h);
    vcl::SetAlign(c, align);
    return c;
}

inline kit::TPlovaPanel* BannerPanel(QWidget* parent, const char* name, vcl::TAlign align, int w, int h,
                                     bool transparent, vcl::TColor color) {
    auto* p = BannerMake<kit::TPlovaPanel>(parent, name, align, w, h);
    p->SetBevelWidth(0);
    p->SetBorderWidth(0);
    p->SetBorderOuter(kit::fsNone);
    p->SetBorderInner(kit::fsNone);
    p->SetColor(color);
    p->SetTransparent(transparent);
    return p;
}

}  // namespace harrowport
