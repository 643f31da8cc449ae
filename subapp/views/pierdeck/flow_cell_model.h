// The data of the main view's flow-of-steps cells: a cell (IFlowCell) with
// its name (which picks its picture), title, elements, handlers and flags,
// the element list (ISubList) and one element (TSubElement: caption, count
// format, colour, style, size, visibility, hover and hot state, the bounds
// it was last drawn in). Plain C++; the painting and the mouse are the
// grid cells' (forms/flow_cells.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pierdeck {

// Colours as 0xRRGGBB.
inline constexpr uint32_t kElementDefaultColor = 0xC2C2C2;
inline constexpr uint32_t kDescriptionColor = 0x999999;
inline constexpr uint32_t kTitleColor = 0x333333;

struct TCellRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    // Whether the point lies inside the rectangle grown by grow pixels.
    bool Contains(int x, int y, int grow = 0) const {
        return !Empty() && x >= left - grow && x < right + grow && y >= top - grow && y < bottom + grow;
    }
};

class TSubElement;
using TElementClick = std::function<void(TSubElement& element)>;
// Called with the element's index and format text; answers the caption.
using TElementFormatter = std::function<std::string(int index, const std::string& format)>;

class TSubElement {
public:
    explicit TSubElement(std::string caption = {}) : caption_(std::move(caption)) {}

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v) { caption_ = std::move(v); }
    const std::string& FormatText() const { return format_; }
    void SetFormatText(std::string v) { format_ = std::move(v); }
    const TCellRect& Bounds() const { return bounds_; }
    void SetBounds(const TCellRect& r) { bounds_ = r; }
    uint32_t Color() const { return color_; }
    void SetColor(uint32_t v) { color_ = v; }
    int Style() const { return style_; }   // 1 underlined, 2 bold, else plain
    void SetStyle(int v) { style_ = v; }
    int FontSize() const { return fontSize_; }
    void SetFontSize(int v) { fontSize_ = v < 9 ? 9 : v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool Hover() const { return hover_; }
    void SetHover(bool v) { hover_ = v; }
    bool Hot() const { return hot_; }
    void SetHot(bool v) { hot_ = v; }
    bool PictureAfterText() const { return pictureAfter_; }
    void SetPictureAfterText(bool v) { pictureAfter_ = v; }

    TElementClick OnClick;
    TElementFormatter OnFormat;
    // The name of the picture drawn with the element (empty: none).
    std::string Picture;

private:
    std::string caption_, format_;
    TCellRect bounds_;
    uint32_t color_ = kElementDefaultColor;
    int style_ = 0, fontSize_ = 9;
    bool visible_ = true, hover_ = true, hot_ = false, pictureAfter_ = false;
};

class TSubList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Null for an index outside the list.
    TSubElement* Get(int index) const;
    TSubElement& Add(std::string caption);
    void Replace(int index, std::unique_ptr<TSubElement> element);
    bool RightAligned = false;
    bool Horizontal = false;

private:
    std::vector<std::unique_ptr<TSubElement>> items_;
};

class TFlowCell {
public:
    std::string Name;    // picks the picture
    std::string Title;
    TSubList& Elements() { return elements_; }
    const TSubList& Elements() const { return elements_; }
    std::function<void()> OnClick;    // set: a click anywhere goes here
    bool HasPicture = false;          // the cell's picture is drawn at its left
    bool Active = true;
    bool Clickable = true;
    bool Bordered = true;

    // The visible element whose stored bounds hold the point; null when none.
    TSubElement* ElementAt(int x, int y) const;
    // A click at the point: the cell's handler, else the element's. True
    // when a handler ran.
    bool Click(int x, int y);
    // Recomputes the captions of the elements with a formatter; true when
    // the first character of any caption changed.
    bool RefreshCaptions();

private:
    TSubList elements_;
};

}  // namespace pierdeck
