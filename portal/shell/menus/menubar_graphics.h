// Layer model of the menu bar's look: margins, padding, pen-style borders,
// coloured and picture layers and the container that combines both, with
// the rectangle and picture routines the menu bar lays itself out with.
#pragma once
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/graphics.h"

class QPainter;

namespace menubar {

using vcl::TColor;
using vcl::TRect;
using TUISize = int;

// System colours the menu bar's defaults name beyond the classic ones.
constexpr TColor clGradientActiveCaption = vcl::SystemColor(27);
constexpr TColor clGradientInactiveCaption = vcl::SystemColor(28);
constexpr TColor clMenuBar = vcl::SystemColor(30);

enum TSide : uint8_t { sdLeft = 1, sdTop = 2, sdRight = 4, sdBottom = 8 };
using TSides = uint8_t;
constexpr TSides kAllSides = sdLeft | sdTop | sdRight | sdBottom;

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TStretchEffect : uint8_t { seNone, seStretchX, seStretchY, seStretchAll, seStretchProportional };
enum TRepeatEffect : uint8_t { reNone, reRepeatX, reRepeatY, reRepeatAll };
enum THorzAlign : uint8_t { haLeft, haCenter, haRight };
enum TVertAlign : uint8_t { vaTop, vaCenter, vaBottom };

class TPersistentSet;
using TNotifyEvent = std::function<void(TPersistentSet* sender)>;

// Base of every option object: a change event that fires only outside an
// update bracket, passing the sender on unchanged.
class TPersistentSet {
public:
    TPersistentSet() = default;
    virtual ~TPersistentSet() = default;
    TPersistentSet(const TPersistentSet&) = delete;
    TPersistentSet& operator=(const TPersistentSet&) = delete;

    TNotifyEvent OnChange;
    virtual void Changed(TPersistentSet* sender);
    void Changed() { Changed(this); }
    void BeginUpdate() { ++updateCount_; }
    // Ends a bracket; the outermost end calls Changed with this as sender.
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Copies what the destination's class shares with this one; unrelated
    // classes copy nothing and raise nothing.
    void Assign(const TPersistentSet& source) { source.AssignTo(*this); }
    virtual void AssignTo(TPersistentSet& dest) const { (void)dest; }

protected:
    // Hooks a sub-object's change event to this object's Changed.
    void Own(TPersistentSet& child) {
        child.OnChange = [this](TPersistentSet* s) { Changed(s); };
    }

private:
    int updateCount_ = 0;
};

class TMargins : public TPersistentSet {
public:
    TUISize Left() const { return left_; }
    TUISize Top() const { return top_; }
    TUISize Right() const { return right_; }
    TUISize Bottom() const { return bottom_; }
    void SetLeft(TUISize v);
    void SetTop(TUISize v);
    void SetRight(TUISize v);
    void SetBottom(TUISize v);
    void SetAll(TUISize l, TUISize t, TUISize r, TUISize b);
    void AssignTo(TPersistentSet& dest) const override;

private:
    TUISize left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

class TPadding : public TMargins {};

class TBorder : public TPersistentSet {
public:
    TPenStyle Style() const { return style_; }
    TSides BorderSides() const { return sides_; }
    int Width() const { return width_; }
    TColor Color() const { return color_; }
    void SetStyle(TPenStyle v);
    void SetBorderSides(TSides v);
    void SetWidth(int v);
    void SetColor(TColor v);
    void AssignTo(TPersistentSet& dest) const override;

    // Each bordered side moves in by Width, never past the opposite side;
    // an empty rectangle comes back unchanged.
    virtual void Deflate(const TRect& rect, TRect& inner) const;
    // Draws the border (DrawBorderLines) when it has a width and a side and
    // the rectangle is not empty; inner is what remains inside.
    virtual void Draw(QPainter* canvas, const TRect& rect, TRect& inner) const;

private:
    TPenStyle style_ = psSolid;
    TSides sides_ = kAllSides;
    int width_ = 0;
    TColor color_ = vcl::clInactiveBorder;
};

class TLayer : public TPersistentSet {
public:
    TLayer();
    TUISize Width() const { return width_; }
    TUISize Height() const { return height_; }
    TUISize Size() const { return size_; }
    void SetWidth(TUISize v);
    void SetHeight(TUISize v);
    void SetSize(TUISize v);
    TMargins& Margins() { return margins_; }
    const TMargins& Margins() const { return margins_; }
    TPadding& Padding() { return padding_; }
    const TPadding& Padding() const { return padding_; }
    void AssignTo(TPersistentSet& dest) const override;

private:
    TUISize width_ = 32, height_ = 32, size_ = 32;
    TMargins margins_;
    TPadding padding_;
};

class TGraphicLayer : public TLayer {
public:
    TGraphicLayer();
    TColor Color() const { return color_; }
    bool Transparent() const { return transparent_; }
    void SetColor(TColor v);
    void SetTransparent(bool v);
    TBorder& Border() { return border_; }
    const TBorder& Border() const { return border_; }
    void AssignTo(TPersistentSet& dest) const override;
    // Border, then (unless transparent) the colour inside it.
    virtual void Paint(QPainter* canvas, const TRect& rect);

private:
    TColor color_ = vcl::clWindow;
    bool transparent_ = false;
    TBorder border_;
};

// A picture as the option objects hold it.
class TMenuPicture {
public:
    bool Empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& Image() const { return image_; }
    // False (and the picture unchanged) when the file cannot be read.
    bool LoadFromFile(const std::string& file);
    void SetImage(const QImage& image);
    void Clear();
    std::function<void()> OnChange;

private:
    QImage image_;
};

class TPictureLayer : public TLayer {
public:
    TPictureLayer();
    TStretchEffect StretchEffect() const { return stretch_; }
    TRepeatEffect RepeatEffect() const { return repeat_; }
    THorzAlign HorzAlign() const { return halign_; }
    TVertAlign VertAlign() const { return valign_; }
    bool Transparent() const { return transparent_; }
    void SetStretchEffect(TStretchEffect v);
    void SetRepeatEffect(TRepeatEffect v);
    void SetHorzAlign(THorzAlign v);
    void SetVertAlign(TVertAlign v);
    void SetTransparent(bool v);
    TMenuPicture& Picture() { return picture_; }
    const TMenuPicture& Picture() const { return picture_; }
    // Copies the given picture; a failing copy keeps the old one and is
    // written to the debugger output.
    void SetPicture(const TMenuPicture& picture);
    void AssignTo(TPersistentSet& dest) const override;
    virtual void Paint(QPainter* canvas, const TRect& rect);

private:
    TStretchEffect stretch_ = seNone;
    TRepeatEffect repeat_ = reNone;
    THorzAlign halign_ = haLeft;
    TVertAlign valign_ = vaTop;
    bool transparent_ = true;
    TMenuPicture picture_;
};

class TBackgroundImage : public TPictureLayer {};

// A coloured layer with a border and a background picture inside it.
class TGraphicContainer : public TGraphicLayer {
public:
    TGraphicContainer();
    TBackgroundImage& BackgroundImage() { return background_; }
    const TBackgroundImage& BackgroundImage() const { return background_; }
    void AssignTo(TPersistentSet& dest) const override;
    void Paint(QPainter* canvas, const TRect& rect) override;

private:
    TBackgroundImage background_;
};

// Rectangle routines (right and bottom exclusive).
inline int MinOf(int a, int b) { return a < b ? a : b; }
inline int MaxOf(int a, int b) { return a > b ? a : b; }
// Edges included.
inline bool PointInRect(int x, int y, const TRect& r) {
    return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}
inline void SetRectCoords(TRect& r, int l, int t, int rr, int b) { r = TRect{l, t, rr, b}; }
inline TRect ZeroRect() { return TRect{}; }
inline int RectWidth(const TRect& r) { return r.Right - r.Left; }
inline int RectHeight(const TRect& r) { return r.Bottom - r.Top; }
inline bool RectEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
TRect DeflateRectByMargins(const TRect& r, const TMargins* m);
TRect InflateRectByMargins(const TRect& r, const TMargins* m);
TRect DeflateRectByBorder(const TRect& r, const TBorder* b);
TRect InflateRectByBorder(const TRect& r, const TBorder* b);
TRect AlignRectH(const TRect& bounds, const TRect& r, THorzAlign align);
TRect AlignRectV(const TRect& bounds, const TRect& r, TVertAlign align);
TRect OffsetRectX(const TRect& r, int dx);
TRect OffsetRectY(const TRect& r, int dy);
int GetMarginsWidth(const TMargins* m);
int GetMarginsHeight(const TMargins* m);
int GetBorderHorzWidth(const TBorder* b);
int GetBorderVertWidth(const TBorder* b);
void DrawPicture(QPainter* canvas, const QImage& graphic, const TRect& rect, TStretchEffect stretch,
                 TRepeatEffect repeat, THorzAlign halign, TVertAlign valign);
void DrawBorderLines(QPainter* canvas, const TRect& rect, int width, TRect& inner, TSides sides, TPenStyle style,
                     TColor color);

// Debugger output of the menu bar family; SetMenuDebugSink is a seam only
// tests need, to read it.
void MenuDebugOutput(const std::string& text);
using TMenuDebugSink = std::function<void(const std::string&)>;
void SetMenuDebugSink(TMenuDebugSink sink);

}  // namespace menubar
