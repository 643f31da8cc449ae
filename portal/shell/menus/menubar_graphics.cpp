// Layer model of the menu bar's look and the rectangle and picture routines
// (see menubar_graphics.h).
#include "portal/shell/menus/menubar_graphics.h"

#include <QPainter>
#include <cstdio>
#include <mutex>

#include "platform/vcl/qt_color.h"

namespace menubar {

namespace {
std::mutex g_menuDebugMutex;
TMenuDebugSink& MenuDebugSinkRef() {
    static TMenuDebugSink sink;
    return sink;
}

Qt::PenStyle MenuQtPen(TPenStyle s) {
    switch (s) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

template <class T, class V>
void MenuSetField(TPersistentSet* self, T& field, V value) {
    if (field == value) return;
    field = value;
    self->Changed();
}
}  // namespace

void MenuDebugOutput(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_menuDebugMutex);
    if (MenuDebugSinkRef()) MenuDebugSinkRef()(text);
    else std::fprintf(stderr, "%s\n", text.c_str());
}

void SetMenuDebugSink(TMenuDebugSink sink) {
    std::lock_guard<std::mutex> lock(g_menuDebugMutex);
    MenuDebugSinkRef() = std::move(sink);
}

void TPersistentSet::Changed(TPersistentSet* sender) {
    if (updateCount_ < 1 && OnChange) OnChange(sender);
}

void TPersistentSet::EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ == 0) Changed(this);
}

void TMargins::SetLeft(TUISize v) { MenuSetField(this, left_, v); }
void TMargins::SetTop(TUISize v) { MenuSetField(this, top_, v); }
void TMargins::SetRight(TUISize v) { MenuSetField(this, right_, v); }
void TMargins::SetBottom(TUISize v) { MenuSetField(this, bottom_, v); }
void TMargins::SetAll(TUISize l, TUISize t, TUISize r, TUISize b) {
    BeginUpdate();
    SetLeft(l);
    SetTop(t);
    SetRight(r);
    SetBottom(b);
    EndUpdate();
}
void TMargins::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TMargins*>(&dest);
    if (!d) return;
    d->SetAll(left_, top_, right_, bottom_);
}

void TBorder::SetStyle(TPenStyle v) { MenuSetField(this, style_, v); }
void TBorder::SetBorderSides(TSides v) { MenuSetField(this, sides_, v); }
void TBorder::SetWidth(int v) { MenuSetField(this, width_, v); }
void TBorder::SetColor(TColor v) { MenuSetField(this, color_, v); }
void TBorder::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TBorder*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    d->SetStyle(style_);
    d->SetBorderSides(sides_);
    d->SetWidth(width_);
    d->SetColor(color_);
    d->EndUpdate();
}

void TBorder::Deflate(const TRect& rect, TRect& inner) const {
    inner = rect;
    if (RectEmpty(rect)) return;
    if (sides_ & sdTop) inner.Top = MinOf(rect.Top + width_, rect.Bottom);
    if (sides_ & sdBottom) inner.Bottom = MaxOf(rect.Bottom - width_, inner.Top);
    if (sides_ & sdLeft) inner.Left = MinOf(rect.Left + width_, rect.Right);
    if (sides_ & sdRight) inner.Right = MaxOf(rect.Right - width_, inner.Left);
}

void TBorder::Draw(QPainter* canvas, const TRect& rect, TRect& inner) const {
    if (width_ != 0 && sides_ != 0 && !RectEmpty(rect)) {
        DrawBorderLines(canvas, rect, width_, inner, sides_, style_, color_);
    } else {
        inner = rect;
    }
}

TLayer::TLayer() {
    Own(margins_);
    Own(padding_);
}
void TLayer::SetWidth(TUISize v) { MenuSetField(this, width_, v); }
void TLayer::SetHeight(TUISize v) { MenuSetField(this, height_, v); }
void TLayer::SetSize(TUISize v) { MenuSetField(this, size_, v); }
void TLayer::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TLayer*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    d->SetWidth(width_);
    d->SetHeight(height_);
    d->SetSize(size_);
    d->margins_.Assign(margins_);
    d->padding_.Assign(padding_);
    d->EndUpdate();
}

TGraphicLayer::TGraphicLayer() { Own(border_); }
void TGraphicLayer::SetColor(TColor v) { MenuSetField(this, color_, v); }
void TGraphicLayer::SetTransparent(bool v) { MenuSetField(this, transparent_, v); }
void TGraphicLayer::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TGraphicLayer*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    d->SetColor(color_);
    d->SetTransparent(transparent_);
    d->border_.Assign(border_);
    TLayer::AssignTo(dest);
    d->EndUpdate();
}

void TGraphicLayer::Paint(QPainter* canvas, const TRect& rect) {
    if (!canvas) return;
    TRect inner;
    border_.Draw(canvas, rect, inner);
    if (!transparent_ && !RectEmpty(inner)) {
        canvas->fillRect(QRect(inner.Left, inner.Top, RectWidth(inner), RectHeight(inner)), vcl::ToQColor(color_));
    }
}

bool TMenuPicture::LoadFromFile(const std::string& file) {
    if (file.empty()) return false;
    QImage img;
    if (!img.load(QString::fromStdString(file))) return false;
    image_ = img;
    if (OnChange) OnChange();
    return true;
}

void TMenuPicture::SetImage(const QImage& image) {
    image_ = image;
    if (OnChange) OnChange();
}

void TMenuPicture::Clear() {
    if (image_.isNull()) return;
    image_ = QImage();
    if (OnChange) OnChange();
}

TPictureLayer::TPictureLayer() {
    picture_.OnChange = [this] { Changed(); };
}
void TPictureLayer::SetStretchEffect(TStretchEffect v) { MenuSetField(this, stretch_, v); }
void TPictureLayer::SetRepeatEffect(TRepeatEffect v) { MenuSetField(this, repeat_, v); }
void TPictureLayer::SetHorzAlign(THorzAlign v) { MenuSetField(this, halign_, v); }
void TPictureLayer::SetVertAlign(TVertAlign v) { MenuSetField(this, valign_, v); }
void TPictureLayer::SetTransparent(bool v) { MenuSetField(this, transparent_, v); }

void TPictureLayer::SetPicture(const TMenuPicture& picture) {
    try {
        picture_.SetImage(picture.Image());
    } catch (const std::exception& e) {
        MenuDebugOutput(std::string("[TPictureLayer.SetPicture]") + e.what());
    }
}

void TPictureLayer::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TPictureLayer*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    d->SetStretchEffect(stretch_);
    d->SetRepeatEffect(repeat_);
    d->SetHorzAlign(halign_);
    d->SetVertAlign(valign_);
    d->SetTransparent(transparent_);
    d->SetPicture(picture_);
    TLayer::AssignTo(dest);
    d->EndUpdate();
}

void TPictureLayer::Paint(QPainter* canvas, const TRect& rect) {
    if (!canvas || picture_.Empty()) return;
    // Drawing must not report a change of the picture; the event is put
    // back whatever happens while drawing.
    picture_.OnChange = nullptr;
    struct Reattach {
        TPictureLayer* self;
        ~Reattach() { self->picture_.OnChange = [s = self] { s->Changed(); }; }
    } reattach{this};
    DrawPicture(canvas, picture_.Image(), rect, stretch_, repeat_, halign_, valign_);
}

TGraphicContainer::TGraphicContainer() { Own(background_); }
void TGraphicContainer::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TGraphicContainer*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    d->background_.Assign(background_);
    TGraphicLayer::AssignTo(dest);
    d->EndUpdate();
}

void TGraphicContainer::Paint(QPainter* canvas, const TRect& rect) {
    if (!canvas) return;
    TGraphicLayer::Paint(canvas, rect);
    TRect inner;
    Border().Deflate(rect, inner);
    background_.Paint(canvas, inner);
}

TRect DeflateRectByMargins(const TRect& r, const TMargins* m) {
    if (!m) return r;
    return TRect{r.Left + m->Left(), r.Top + m->Top(), r.Right - m->Right(), r.Bottom - m->Bottom()};
}
TRect InflateRectByMargins(const TRect& r, const TMargins* m) {
    if (!m) return r;
    return TRect{r.Left - m->Left(), r.Top - m->Top(), r.Right + m->Right(), r.Bottom + m->Bottom()};
}
TRect DeflateRectByBorder(const TRect& r, const TBorder* b) {
    if (!b || b->Width() == 0) return r;
    TRect o = r;
    int w = b->Width();
    if (b->BorderSides() & sdLeft) o.Left += w;
    if (b->BorderSides() & sdTop) o.Top += w;
    if (b->BorderSides() & sdRight) o.Right -= w;
    if (b->BorderSides() & sdBottom) o.Bottom -= w;
    return o;
}
TRect InflateRectByBorder(const TRect& r, const TBorder* b) {
    if (!b || b->Width() == 0) return r;
    TRect o = r;
    int w = b->Width();
    if (b->BorderSides() & sdLeft) o.Left -= w;
    if (b->BorderSides() & sdTop) o.Top -= w;
    if (b->BorderSides() & sdRight) o.Right += w;
    if (b->BorderSides() & sdBottom) o.Bottom += w;
    return o;
}
TRect AlignRectH(const TRect& bounds, const TRect& r, THorzAlign align) {
    int w = RectWidth(r);
    int left = bounds.Left;
    if (align == haCenter) left = bounds.Left + (RectWidth(bounds) - w) / 2;
    else if (align == haRight) left = bounds.Right - w;
    return TRect{left, r.Top, left + w, r.Bottom};
}
TRect AlignRectV(const TRect& bounds, const TRect& r, TVertAlign align) {
    int h = RectHeight(r);
    int top = bounds.Top;
    if (align == vaCenter) top = bounds.Top + (RectHeight(bounds) - h) / 2;
    else if (align == vaBottom) top = bounds.Bottom - h;
    return TRect{r.Left, top, r.Right, top + h};
}
TRect OffsetRectX(const TRect& r, int dx) { return TRect{r.Left + dx, r.Top, r.Right + dx, r.Bottom}; }
TRect OffsetRectY(const TRect& r, int dy) { return TRect{r.Left, r.Top + dy, r.Right, r.Bottom + dy}; }
int GetMarginsWidth(const TMargins* m) { return m ? m->Left() + m->Right() : 0; }
int GetMarginsHeight(const TMargins* m) { return m ? m->Top() + m->Bottom() : 0; }
int GetBorderHorzWidth(const TBorder* b) {
    if (!b || b->Width() == 0) return 0;
    return ((b->BorderSides() & sdLeft) ? b->Width() : 0) + ((b->BorderSides() & sdRight) ? b->Width() : 0);
}
int GetBorderVertWidth(const TBorder* b) {
    if (!b || b->Width() == 0) return 0;
    return ((b->BorderSides() & sdTop) ? b->Width() : 0) + ((b->BorderSides() & sdBottom) ? b->Width() : 0);
}

void DrawBorderLines(QPainter* canvas, const TRect& rect, int width, TRect& inner, TSides sides, TPenStyle style,
                     TColor color) {
    inner = rect;
    if (!canvas || width == 0 || style == psClear || sides == 0 || RectEmpty(rect)) return;
    QColor c = vcl::ToQColor(color);
    bool solid = style == psSolid || style == psInsideFrame;
    canvas->save();
    QPen pen(c);
    pen.setStyle(MenuQtPen(style));
    pen.setWidth(1);
    canvas->setPen(pen);
    auto hline = [&](int y, int x0, int x1) { canvas->drawLine(x0, y, x1 - 1, y); };
    auto vline = [&](int x, int y0, int y1) { canvas->drawLine(x, y0, x, y1 - 1); };
    int vEnd = rect.Bottom;
    if (sides & sdTop) {
        inner.Top = MinOf(rect.Top + width, rect.Bottom);
        if (solid) canvas->fillRect(QRect(rect.Left, rect.Top, RectWidth(rect), inner.Top - rect.Top), c);
        else
            for (int i = 0; i < width && rect.Top + i < rect.Bottom; ++i) hline(rect.Top + i, rect.Left, rect.Right);
    }
    if (sides & sdBottom) {
        inner.Bottom = MaxOf(rect.Bottom - width, inner.Top);
        if (solid) {
            canvas->fillRect(QRect(rect.Left, inner.Bottom, RectWidth(rect), rect.Bottom - inner.Bottom), c);
        } else {
            for (int i = 0; i < width && rect.Bottom - 1 - i >= rect.Top; ++i)
                hline(rect.Bottom - 1 - i, rect.Left, rect.Right);
            vEnd = rect.Bottom - 1;
        }
    }
    if (sides & sdLeft) {
        inner.Left = MinOf(rect.Left + width, rect.Right);
        if (solid) canvas->fillRect(QRect(rect.Left, rect.Top, inner.Left - rect.Left, vEnd - rect.Top), c);
        else
            for (int i = 0; i < width && rect.Left + i < rect.Right; ++i) vline(rect.Left + i, rect.Top, vEnd);
    }
    if (sides & sdRight) {
        inner.Right = MaxOf(rect.Right - width, inner.Left);
        if (solid) canvas->fillRect(QRect(inner.Right, rect.Top, rect.Right - inner.Right, vEnd - rect.Top), c);
        else
            for (int i = 0; i < width && rect.Right - 1 - i >= rect.Left; ++i)
                vline(rect.Right - 1 - i, rect.Top, vEnd);
    }
    canvas->restore();
}

namespace {
// Tiles pic from r onwards over target (the target's edge cuts the last).
void MenuTile(QPainter& p, const QImage& img, TRect r, const TRect& target, bool x, bool y) {
    int w = RectWidth(r), h = RectHeight(r);
    if (w <= 0 || h <= 0) return;
    for (int top = r.Top; top < target.Bottom; top += h) {
        for (int left = r.Left; left < target.Right; left += w) {
            p.drawImage(QRect(left, top, w, h), img);
            if (!x) break;
        }
        if (!y) break;
    }
}
}  // namespace

void DrawPicture(QPainter* canvas, const QImage& graphic, const TRect& rect, TStretchEffect stretch,
                 TRepeatEffect repeat, THorzAlign halign, TVertAlign valign) {
    if (!canvas || graphic.isNull() || RectEmpty(rect)) return;
    if (stretch == seStretchAll) {
        canvas->drawImage(QRect(rect.Left, rect.Top, RectWidth(rect), RectHeight(rect)), graphic);
        return;
    }
    // Off-screen: take the pixels under the target, draw, copy back.
    QImage bmp(RectWidth(rect), RectHeight(rect), QImage::Format_ARGB32_Premultiplied);
    bmp.fill(Qt::transparent);
    {
        QPainter bp(&bmp);
        QPaintDevice* dev = canvas->device();
        if (auto* src = dynamic_cast<QImage*>(dev)) {
            bp.drawImage(0, 0, *src, rect.Left, rect.Top, RectWidth(rect), RectHeight(rect));
        }
        TRect t{0, 0, RectWidth(rect), RectHeight(rect)};
        int gw = graphic.width(), gh = graphic.height();
        TRect pr{0, 0, gw, gh};
        switch (stretch) {
        case seStretchX:
            pr = TRect{0, 0, t.Right, gh};
            if (repeat == reRepeatY || repeat == reRepeatAll) MenuTile(bp, graphic, pr, t, false, true);
            else {
                pr = AlignRectV(t, pr, valign);
                bp.drawImage(QRect(pr.Left, pr.Top, RectWidth(pr), RectHeight(pr)), graphic);
            }
            break;
        case seStretchY:
            pr = TRect{0, 0, gw, t.Bottom};
            if (repeat == reRepeatX || repeat == reRepeatAll) MenuTile(bp, graphic, pr, t, true, false);
            else {
                pr = AlignRectH(t, pr, halign);
                bp.drawImage(QRect(pr.Left, pr.Top, RectWidth(pr), RectHeight(pr)), graphic);
            }
            break;
        default: {
            if (stretch == seStretchProportional && gh > 0) {
                double ratio = double(gw) / double(gh);
                int h = int(RectWidth(t) / ratio);
                pr = TRect{0, 0, RectWidth(t), h};
                if (h > RectHeight(t)) pr = TRect{0, 0, int(RectHeight(t) * ratio), RectHeight(t)};
            }
            if (repeat == reNone) {
                pr = AlignRectV(t, AlignRectH(t, pr, halign), valign);
                bp.drawImage(QRect(pr.Left, pr.Top, RectWidth(pr), RectHeight(pr)), graphic);
            } else if (repeat == reRepeatX) {
                MenuTile(bp, graphic, AlignRectV(t, pr, valign), t, true, false);
            } else if (repeat == reRepeatY) {
                MenuTile(bp, graphic, AlignRectH(t, pr, halign), t, false, true);
            } else {
                MenuTile(bp, graphic, pr, t, true, true);
            }
        }
        }
    }
    canvas->drawImage(rect.Left, rect.Top, bmp);
}

}  // namespace menubar
