// The function guide's overlay: placement of the highlight, arrow, message
// box and buttons, the text layout with its scroll buttons, drawing into one
// translucent picture over the target, and the mouse.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindowStateChangeEvent>
#include <QTransform>
#include <QWheelEvent>
#include <QWindow>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/display_compositing.h"
#include "portal/shell/guide/fun_navigation.h"

namespace harrowport::guide {

namespace {

// fromRgba keeps the alpha byte, which the plain QColor(QRgb) constructor would drop.
QColor Argb(uint32_t v) { return QColor::fromRgba(v); }

// Places a w x h element in a container by its alignment and offsets.
QRect PlaceIn(const QRect& c, const TParamsCfg& p, int w, int h, QRect old = {}) {
    // An alignment outside the listed values leaves that coordinate at old's, so an element
    // without an alignment stays where it is. Otherwise X and Y are added to the aligned place: in
    // a container with left 0 and width 400, a width of 100 with HAMid and X = 10 gives 200 - 50 +
    // 10 = 160.
    int left = old.left(), top = old.top();
    switch (p.VerAlign) {
        case VATop: top = c.top() + p.Y; break;
        case VAMid: top = c.top() + c.height() / 2 - h / 2 + p.Y; break;
        case VABottom: top = c.top() + c.height() - h + p.Y; break;
        default: break;
    }
    switch (p.HorAlign) {
        case HALeft: left = c.left() + p.X; break;
        case HAMid: left = c.left() + c.width() / 2 - w / 2 + p.X; break;
        case HARight: left = c.left() + c.width() - w + p.X; break;
        default: break;
    }
    return QRect(left, top, w, h);
}

// The edges are signed offsets added to the four coordinates, not insets. A positive Left moves
// the left side inwards, while a positive Right moves the right side outwards; growing a rectangle
// by 4 on both sides takes Left = -4 and Right = 4.
QRect AddEdges(const QRect& r, const TEdges& e) {
    return QRect(QPoint(r.left() + e.Left, r.top() + e.Top), QPoint(r.right() + e.Right, r.bottom() + e.Bottom));
}
// Exact inverse of AddEdges for the same edges; LayoutText uses it to get from the content
// rectangle back to the picture's text rectangle.
QRect SubEdges(const QRect& r, const TEdges& e) {
    return QRect(QPoint(r.left() - e.Left, r.top() - e.Top), QPoint(r.right() - e.Right, r.bottom() - e.Bottom));
}

void DrawLines(QPainter& p, const std::vector<std::string>& lines, size_t first, size_t count, const QRect& area,
               const QFont& font, const QColor& color, int lineHeight, uint8_t verAlign, uint8_t horAlign) {
    if (area.width() <= 0 || area.height() <= 0 || lines.empty()) return;
    p.setFont(font);
    p.setPen(color);
    const QFontMetrics fm(font);
    // The height comes from count, not from the lines left after first, so the block keeps its top
    // when the text is scrolled to its end.
    const int total = lineHeight * static_cast<int>(count);
    int y = area.top();
    if (verAlign == VAMid) y += (area.height() - total) / 2;
    else if (verAlign == VABottom) y += area.height() - total;
    for (size_t i = first; i < first + count && i < lines.size(); ++i) {
        const QString t = QString::fromStdString(lines[i]);
        int x = area.left();
        if (horAlign == HAMid) x += (area.width() - fm.horizontalAdvance(t)) / 2;
        else if (horAlign == HARight) x += area.width() - fm.horizontalAdvance(t);
        // drawText takes the baseline, so the ascent is added to the line's top.
        p.drawText(x, y + fm.ascent(), t);
        y += lineHeight;
    }
}

}  // namespace

// The text rectangle is the part that stretches and holds content; it comes from the image's own
// "TextRect" text entry. Right and bottom are exclusive there: "10,10,90,50" becomes the pixels
// 10..89 by 10..49. An entry that is absent, malformed, negative or reaches outside the image
// leaves the whole image as text rectangle, and so no borders.
bool TGuidePicture::Load(const std::string& file) {
    File = file;
    Image = QImage(QString::fromStdString(winsys::ToNativePath(file))).convertToFormat(QImage::Format_ARGB32);
    TextRect = Image.rect();
    const std::vector<std::string> parts = winsys::Split(Image.text(QStringLiteral("TextRect")).toStdString(), ',', true);
    if (parts.size() == 4) {
        int v[4];
        for (int i = 0; i < 4; ++i) v[i] = winsys::StrToIntDef(winsys::Trim(parts[i]), -1);
        const QRect r(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1));
        if (v[0] >= 0 && v[1] >= 0 && r.isValid() && Image.rect().contains(r)) TextRect = r;
    }
    return !Image.isNull();
}

// Stretches in nine parts: the corners keep their size, the edges stretch one way and the middle
// both ways. A 100 pixel wide image with text columns 10..89 has borders of 10; at width 200 the
// middle gets 180 and the cuts fall at 0, 10, 190 and 200. textRect receives the middle in the new
// size, or an empty rectangle when there is nothing to draw.
QImage TGuidePicture::Stretched(const QSize& size, QRect* textRect) const {
    if (Image.isNull() || size.width() <= 0 || size.height() <= 0) {
        if (textRect) *textRect = QRect();
        return {};
    }
    const int l = TextRect.left(), t = TextRect.top();
    const int r = Image.width() - TextRect.right() - 1, b = Image.height() - TextRect.bottom() - 1;
    // A size smaller than the borders gives a middle of zero rather than a negative one; the parts
    // left without area are skipped in the loop.
    const int iw = std::max(0, size.width() - l - r), ih = std::max(0, size.height() - t - b);
    QImage out(size, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int xs[4] = {0, l, l + iw, size.width()};
    const int ys[4] = {0, t, t + ih, size.height()};
    const int sx[4] = {0, l, Image.width() - r, Image.width()};
    const int sy[4] = {0, t, Image.height() - b, Image.height()};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const QRect dst(QPoint(xs[i], ys[j]), QPoint(xs[i + 1] - 1, ys[j + 1] - 1));
            const QRect src(QPoint(sx[i], sy[j]), QPoint(sx[i + 1] - 1, sy[j + 1] - 1));
            // Empty parts occur normally, for instance the border parts of a picture whose text
            // rectangle is the whole image.
            if (dst.width() > 0 && dst.height() > 0 && src.width() > 0 && src.height() > 0) p.drawImage(dst, Image, src);
        }
    p.end();
    if (textRect) *textRect = QRect(l, t, iw, ih);
    return out;
}

QFont TFunNavigation::MakeFont(const TNavFont& f) const {
    QFont font(QString::fromStdString(f.Name));
    font.setPointSize(f.Size > 0 ? f.Size : 12);
    return font;
}

// Breaks text to a pixel width by adding characters until the line is too wide. It then cuts at
// the last space, which is dropped, or before the last character if there is none, as in Chinese
// text. If "ab c" fits and "ab cd" does not, the lines are "ab" and "cd". An empty paragraph gives
// an empty line, and a width of zero or less turns wrapping off.
std::vector<std::string> TFunNavigation::Wrap(const std::string& text, const QFont& font, int width) const {
    std::vector<std::string> out;
    const QFontMetrics fm(font);
    for (const QString& para : QString::fromStdString(text).split(QLatin1Char('\n'))) {
        QString line;
        int lastSpace = -1;
        for (const QChar c : para) {
            line += c;
            if (c == QLatin1Char(' ')) lastSpace = static_cast<int>(line.size()) - 1;
            // A line keeps at least one character, however narrow the width, so no empty lines
            // arise from the cutting.
            if (width > 0 && fm.horizontalAdvance(line) > width && line.size() > 1) {
                QString rest;
                if (lastSpace > 0) {
                    rest = line.mid(lastSpace + 1);
                    line = line.left(lastSpace);
                } else {
                    rest = line.right(1);
                    line.chop(1);
                }
                out.push_back(line.toStdString());
                line = rest;
                // The rest begins after the last space, so it holds none, and the old index would
                // not fit the new line.
                lastSpace = -1;
            }
        }
        out.push_back(line.toStdString());
    }
    return out;
}

// Finds where the arrow touches the highlight (tip) and where the message box is to hang (end), in
// target coordinates. The arrow runs from the highlight towards the middle of the target, mirrored
// on each axis as needed. PlaceMessageBox reads the end and the mirror flags, so this has to run
// first.
void TFunNavigation::PlaceArrow(int tw, int th, int boxTextWidth) {
    QRect hl = highlight_;
    if (curStep_) {
        const TEdges& m = curStep_->Content.Pointer.Margins;
        // Unlike in AddEdges, Right and Bottom change the width and height here, so Left alone
        // shifts the rectangle without resizing it.
        hl = QRect(hl.left() + m.Left, hl.top() + m.Top, hl.width() + m.Right, hl.height() + m.Bottom);
    }
    const int W = targetRect_.width(), H = targetRect_.height();
    // The span a horizontally centred box text would take, used to judge whether the arrow reaches
    // it.
    const int boxL = W / 2 - boxTextWidth / 2 - 5;
    const int boxR = boxL + boxTextWidth + 5;
    arrowMirrorX_ = hl.left() + hl.width() / 2 + tw / 2 > W / 2;
    arrowMirrorY_ = hl.top() + hl.height() / 2 + th / 2 > H / 2;
    int tipX = hl.left() + hl.width() / 2;
    const int tipY = arrowMirrorY_ ? hl.top() : hl.top() + hl.height();
    int endX = arrowMirrorX_ ? tipX - tw : tipX + tw;
    // An arrow ending short of the box slides along the highlight, at most to its edge. With W =
    // 800 and a text width of 300, boxL is 245. A highlight at 20 with width 200 and an arrow 60
    // wide give tip 120 and end 180; 65 are missing and 100 are free, so the tip goes to 185 and
    // the end to 245.
    if (!arrowMirrorX_ && endX < boxL) {
        const int d = std::min(boxL - endX, hl.left() + hl.width() - tipX);
        tipX += std::max(0, d);
    } else if (arrowMirrorX_ && endX > boxR) {
        const int d = std::min(endX - boxR, tipX - hl.left());
        tipX -= std::max(0, d);
    }
    endX = arrowMirrorX_ ? tipX - tw : tipX + tw;
    const int endY = arrowMirrorY_ ? tipY - th : tipY + th;
    arrowTip_ = QPoint(tipX, tipY);
    arrowEnd_ = QPoint(endX, endY);
    arrowRect_ = QRect(QPoint(std::min(tipX, endX), std::min(tipY, endY)), QSize(tw, th));
}

// Hangs the box's content corner on the arrow's end, or centres it in the target without a
// highlight, then shifts it so that the frame stays inside the target. The content is the
// picture's text rectangle changed by the margins; bl, bt, br and bb are what surrounds it in the
// picture.
void TFunNavigation::PlaceMessageBox() {
    const TParamsCfg& mb = content_.MessageBox;
    QSize picSize = msgBoxPic_.Image.size();
    if (mb.Width > 0 && mb.Height > 0) picSize = QSize(mb.Width, mb.Height);
    QRect text;
    // Called only for the text rectangle at this size; Draw makes the picture itself later.
    msgBoxPic_.Stretched(picSize, &text);
    QRect content = AddEdges(text, mb.Margins);
    const int bl = content.left(), bt = content.top();
    const int br = picSize.width() - content.right() - 1, bb = picSize.height() - content.bottom() - 1;
    const int W = targetRect_.width(), H = targetRect_.height();
    content.moveTo(W / 2 - content.width() / 2, H / 2 - content.height() / 2);
    if (highlight_.width() > 0 && highlight_.height() > 0) {
        if (arrowMirrorY_) content.moveBottom(arrowEnd_.y());
        else content.moveTop(arrowEnd_.y());
        if (arrowMirrorX_) content.moveRight(arrowEnd_.x());
        else content.moveLeft(arrowEnd_.x());
        // The limits are checked on the whole picture but the content is moved, since the frame
        // follows from it below.
        QRect whole(content.left() - bl, content.top() - bt, content.width() + bl + br, content.height() + bt + bb);
        if (whole.top() < 0) content.translate(0, -whole.top());
        else if (whole.bottom() >= H) content.translate(0, H - 1 - whole.bottom());
        if (whole.left() < 0) content.translate(-whole.left(), 0);
        else if (whole.right() >= W) content.translate(W - 1 - whole.right(), 0);
    }
    contentRect_ = content;
    // LayoutText goes back to the first line, so it runs only when marked; a redraw for a hover or
    // a scroll step keeps the position reached.
    if (layoutDirty_) LayoutText(content);
    msgBoxRect_ = QRect(content.left() - bl, content.top() - bt, picSize.width(), picSize.height());
}

// Divides the box between title, message and scroll column, and wraps both texts. The first three
// entries of buttons_ must be the up button, the down button and the position handle, as they are
// placed here by index.
void TFunNavigation::LayoutText(const QRect& content) {
    layoutDirty_ = false;
    QRect area = SubEdges(content, content_.MessageBox.Margins);
    titleLines_.clear();
    titleArea_ = QRect();
    if (!title_.empty()) {
        QRect t = AddEdges(area, content_.Title.ExtendRect);
        const QFont tf = MakeFont(content_.Title.Font);
        titleLines_ = Wrap(title_, tf, t.width());
        // The sample has Latin and Chinese characters, so that a line is high enough for either.
        titleLineHeight_ = QFontMetrics(tf).boundingRect(QStringLiteral("ABCabc中文")).height();
        t.setHeight(titleLineHeight_ * static_cast<int>(titleLines_.size()));
        titleArea_ = t;
        // bottom() is the title's last pixel row, so + 2 leaves one free row before the message.
        area.setTop(t.bottom() + 2);
    }
    area = AddEdges(area, content_.MessageBox.ExtendRect);
    msgArea_ = area;
    const QFont mf = MakeFont(content_.MessageBox.Font);
    msgLines_ = Wrap(message_, mf, area.width());
    // At least 1, because the area's height is divided by it below.
    lineHeight_ = std::max(1, QFontMetrics(mf).boundingRect(QStringLiteral("ABCabc中文")).height());
    const int n = static_cast<int>(msgLines_.size());
    if (lineHeight_ * n <= area.height()) {
        visibleLines_ = n;
    } else {
        visibleLines_ = std::max(0, area.height() / lineHeight_);
        // One more line is shown if at most 6 pixels of it are cut off. With lines of 18, a height
        // of 103 holds 5 lines and a sixth lacks 108 - 103 = 5, so 6 are shown; a height of 100
        // lacks 8 and stays at 5. If this makes all the lines visible, the scroll buttons
        // disappear too.
        const int cut = (visibleLines_ + 1) * lineHeight_ - area.height();
        if (cut <= 6) ++visibleLines_;
    }
    firstLine_ = 0;
    const QRect col = AddEdges(area, content_.ScrollBar.ExtendRect);
    TButtonState& up = buttons_[0];
    TButtonState& down = buttons_[1];
    TButtonState& pos = buttons_[2];
    up.Left = col.right() - 1 - up.Width + 1;
    up.Top = col.top();
    down.Left = col.right() - 1 - down.Width + 1;
    down.Top = col.bottom() - 1 - down.Height + 1;
    pos.Left = up.Left + (up.Width - pos.Width) / 2;
    // trackTop_ and trackBottom_ are the limits for the handle's Top, not for its bottom edge; the
    // handle's height is already taken off the lower one.
    trackTop_ = up.Top + up.Height + 1;
    trackBottom_ = down.Top - pos.Height - 1;
    pos.Top = trackTop_;
}

// Needs msgBoxRect_ and msgArea_ of this pass, so it follows PlaceMessageBox. Built-in buttons are
// skipped because LayoutText has already placed them. A container other than the box or the
// message area means the whole target.
void TFunNavigation::PlaceButtons() {
    for (TButtonState& b : buttons_) {
        if (b.BuiltIn) continue;
        QRect c(0, 0, targetRect_.width(), targetRect_.height());
        if (b.Container == RCMsgBox) c = msgBoxRect_;
        else if (b.Container == RCMsgArea) c = msgArea_;
        const QRect r = PlaceIn(c, b.Layout, b.Layout.Width, b.Layout.Height, QRect(b.Left, b.Top, b.Width, b.Height));
        b.Left = r.left();
        b.Top = r.top();
        b.Width = r.width();
        b.Height = r.height();
    }
}

// Decides for both drawing and hit testing, so OnCheck and the filter run on every redraw and
// mouse move and must be quick. A button's own OnCheck takes the place of the common filter.
bool TFunNavigation::ButtonShown(const TButtonState& b) const {
    if (!b.Visible) return false;
    // The scroll buttons show only while the text has more lines than fit.
    if (b.BuiltIn && static_cast<int>(msgLines_.size()) <= visibleLines_) return false;
    // A local copy: whatever a check does to it, the stored caption is the one drawn.
    std::string caption = b.Caption;
    if (b.OnCheck) {
        if (!b.OnCheck(b.Action, caption)) return false;
    } else if (!b.BuiltIn && buttonFilter_) {
        if (!buttonFilter_(b.Action, caption)) return false;
    }
    // Without a natural size there is no band of the picture to draw.
    if (b.NaturalWidth <= 0 || b.NaturalHeight <= 0) return false;
    if (b.Action == "ACPreView" && stepIndex_ == 0) return false;
    return true;
}

void TFunNavigation::DrawButtons(QPainter& p) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const TButtonState& b = buttons_[i];
        if (!ButtonShown(b)) continue;
        const QImage& pic = buttonPics_[i];
        // The picture stacks the looks for state 0 (normal), 1 (hovered) and 2 (pressed) from top
        // to bottom, each NaturalHeight high. With a height of 20, state 1 takes the rows 20..39.
        const QRect band(0, b.NaturalHeight * std::min<int>(b.State, 2), b.NaturalWidth, b.NaturalHeight);
        const QRect dst = b.BuiltIn ? QRect(b.Left, b.Top, b.NaturalWidth, b.NaturalHeight)
                                    : QRect(b.Left, b.Top, b.Width, b.Height);
        if (b.Angle > 0) {
            p.save();
            // The origin moves to the button's centre first, so that the picture turns in place.
            // HitButton keeps testing the unturned rectangle.
            p.translate(dst.center());
            p.rotate(b.Angle);
            p.drawImage(QRect(-dst.width() / 2, -dst.height() / 2, dst.width(), dst.height()), pic, band);
            p.restore();
        } else {
            p.drawImage(dst, pic, band);
        }
        const std::string cap = winsys::Trim(b.Caption);
        if (!cap.empty()) {
            p.setFont(MakeFont(b.Layout.Font));
            p.setPen(Argb(b.Layout.Font.Color));
            // Centred in the button widened by 4 pixels to the left and 2 up.
            p.drawText(dst.adjusted(-4, -2, 0, 0), Qt::AlignCenter, QString::fromStdString(cap));
        }
    }
}

void TFunNavigation::ShowOverlay() {
    if (!target_) return;
    ReattachTarget();
    if (QWidget* w = target_->window(); w && w->windowHandle() && !windowHandle()) {
        // Creates the native window before the first show, since the transient parent can only be
        // set on an existing window handle.
        create();
    }
    if (windowHandle() && target_->window()->windowHandle())
        windowHandle()->setTransientParent(target_->window()->windowHandle());
    show();
    raise();
    // Busy marks activations caused by the guide itself; the event filter does not raise the
    // overlay while it is set.
    TriggerSwitch().Busy = true;
    target_->setFocus();
    TriggerSwitch().Busy = false;
}

void TFunNavigation::Refresh() {
    layoutDirty_ = true;
    Draw();
}

// Builds the whole overlay into frame_, which paintEvent only copies. The order matters: arrow,
// then box with its text layout, then buttons, as each is placed from the results of the one
// before. Nothing happens while the guide is not running or the target has no area.
void TFunNavigation::Draw() {
    if (!running_ || targetRect_.isEmpty()) return;
    const QSize size = targetRect_.size();
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // Without compositing the window's alpha is ignored and the see-through
    // mask would show black: the picture then carries what it covers.
    // The snapshot is taken again when the layout changes, not for a hover.
    opaqueBackdrop_ = !kit::DisplayCanComposite();
    if (opaqueBackdrop_) {
        if (layoutDirty_ || backdrop_.size() != size) backdrop_ = CoveredWindows();
        img = backdrop_;
    } else {
        backdrop_ = QImage();
        img.fill(Qt::transparent);
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The mask with the highlight's key-coloured pixels as its hole.
    QImage mask = maskPic_.IsNull() ? QImage(size, QImage::Format_ARGB32) : maskPic_.Image.scaled(size);
    if (maskPic_.IsNull()) mask.fill(QColor(0, 0, 0, 255));
    // The loop below writes QRgb values straight into the scan lines, which needs 32-bit pixels
    // with colour and alpha kept separate.
    mask = mask.convertToFormat(QImage::Format_ARGB32);
    const bool hasHl = highlight_.width() > 0 && highlight_.height() > 0;
    const TParamsCfg& hlp = content_.HighLight;
    QImage hlPic;
    QPoint hlPos;
    if (hasHl && !highlightPic_.IsNull()) {
        const TEdges& e = hlp.ExtendRect;
        const QRect& tr = highlightPic_.TextRect;
        const int bl = tr.left(), bt = tr.top();
        const int br = highlightPic_.Image.width() - tr.right() - 1, bb = highlightPic_.Image.height() - tr.bottom() - 1;
        // Negative Left and Top edges enlarge the inner area: a highlight 100 wide with Left = -4
        // and Right = 4 gives 108. The picture's borders come on top, and hlPos moves back by the
        // same amounts.
        const QSize inner(highlight_.width() - e.Left + e.Right, highlight_.height() - e.Top + e.Bottom);
        hlPic = highlightPic_.Stretched(QSize(inner.width() + bl + br, inner.height() + bt + bb));
        hlPos = QPoint(highlight_.left() - bl + e.Left, highlight_.top() - bt + e.Top);
        const uint32_t key = hlp.KeyColor;
        // The key has red in its lowest byte and blue in its third, so the bytes are taken apart
        // instead of using the value as a QRgb.
        const QRgb keyRgb = qRgb(key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF);
        for (int y = 0; y < hlPic.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(hlPic.scanLine(y));
            const int my = hlPos.y() + y;
            for (int x = 0; x < hlPic.width(); ++x) {
                // Only fully opaque pixels of exactly the key colour count; those blended with a
                // neighbour during stretching keep their look.
                if (qAlpha(line[x]) != 255 || (line[x] & 0xFFFFFF) != (keyRgb & 0xFFFFFF)) continue;
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), hlp.AlphaBlend);
                const int mx = hlPos.x() + x;
                // The highlight picture may reach past the target's edge, where the mask has no
                // pixels.
                if (mx >= 0 && my >= 0 && mx < mask.width() && my < mask.height()) {
                    QRgb& m = reinterpret_cast<QRgb*>(mask.scanLine(my))[mx];
                    m = qRgba(qRed(m), qGreen(m), qBlue(m), hlp.AlphaBlend);
                }
            }
        }
    }
    // The mask's opacity multiplies with each pixel's alpha, so a hole with alpha 0 stays clear at
    // any setting.
    p.setOpacity(content_.Mask.AlphaBlend / 255.0);
    p.drawImage(0, 0, mask);
    p.setOpacity(1.0);
    // Visible governs only the picture and its caption; the hole in the mask has been cut either
    // way.
    if (hasHl && hlp.Visible && !hlPic.isNull()) {
        p.drawImage(hlPos, hlPic);
        if (curStep_ && !curStep_->FunCaption.empty()) {
            // The caption's alignment and font come from the step, while the highlight picture
            // above uses the guide's current settings.
            const TParamsCfg& sh = curStep_->Content.HighLight;
            Qt::Alignment a = sh.HorAlign == HAMid ? Qt::AlignHCenter : sh.HorAlign == HARight ? Qt::AlignRight : Qt::AlignLeft;
            a |= sh.VerAlign == VAMid ? Qt::AlignVCenter : sh.VerAlign == VABottom ? Qt::AlignBottom : Qt::AlignTop;
            p.setFont(MakeFont(sh.Font));
            p.setPen(Argb(sh.Font.Color));
            p.drawText(highlight_, a, QString::fromStdString(curStep_->FunCaption));
        }
    }
    // The arrow keeps clear of the box at the size the box is drawn.
    QSize boxSize = msgBoxPic_.Image.size();
    if (content_.MessageBox.Width > 0 && content_.MessageBox.Height > 0)
        boxSize = QSize(content_.MessageBox.Width, content_.MessageBox.Height);
    // Only the part between the side borders stretches: a picture 300 wide with a text rectangle
    // of 260 has 40 of border, so a box 400 wide has 360 for the text.
    const int boxTextWidth =
        msgBoxPic_.IsNull() ? 0 : boxSize.width() - (msgBoxPic_.Image.width() - msgBoxPic_.TextRect.width());
    PlaceArrow(pointerPic_.TextRect.width(), pointerPic_.TextRect.height(), std::max(0, boxTextWidth));
    PlaceMessageBox();
    const QImage box = msgBoxPic_.Stretched(msgBoxRect_.size());
    if (!box.isNull()) p.drawImage(msgBoxRect_.topLeft(), box);
    if (hasHl && !pointerPic_.IsNull()) {
        const QImage arrow = pointerPic_.Image.mirrored(arrowMirrorX_, arrowMirrorY_);
        const QRect& tr = pointerPic_.TextRect;
        // arrowRect_ covers the pointer's text rectangle, so the picture is drawn further out by
        // its border. Mirroring swaps the borders: at width 50 with text columns 5..39, the left
        // border is 5, or 50 - 39 - 1 = 10 when mirrored.
        const int ox = arrowMirrorX_ ? arrow.width() - tr.right() - 1 : tr.left();
        const int oy = arrowMirrorY_ ? arrow.height() - tr.bottom() - 1 : tr.top();
        p.drawImage(arrowRect_.topLeft() - QPoint(ox, oy), arrow);
    }
    DrawLines(p, titleLines_, 0, titleLines_.size(), titleArea_, MakeFont(content_.Title.Font),
              Argb(content_.Title.Font.Color), titleLineHeight_, content_.Title.VerAlign, content_.Title.HorAlign);
    DrawLines(p, msgLines_, static_cast<size_t>(firstLine_), static_cast<size_t>(visibleLines_), msgArea_,
              MakeFont(content_.MessageBox.Font), Argb(content_.MessageBox.Font.Color), lineHeight_,
              content_.MessageBox.VerAlign, content_.MessageBox.HorAlign);
    PlaceButtons();
    DrawButtons(p);
    p.end();
    frame_ = img;
    // The see-through highlight lets the user click the control under it.
    QRegion region(rect());
    if (hasHl && hlp.AlphaBlend < 255) region -= QRegion(highlight_);
    setMask(region);
    update();
}

// Rebuilds what lies under the overlay by having the widgets paint themselves, not by copying the
// screen, so the overlay cannot end up in its own backdrop. Areas no window covers stay black.
QImage TFunNavigation::CoveredWindows() const {
    QImage img(targetRect_.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    if (!target_) return img;
    QWidget* base = target_->window();
    // The target's window first, then our windows that stay over it (its
    // dialogs and tool windows); the overlay itself is left out.
    std::vector<QWidget*> windows{base};
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == base || w == this || !w->isVisible() || w->isMinimized()) continue;
        // targetRect_ is in screen coordinates, hence the mapping to global here and the
        // subtraction of its corner when drawing.
        if (!QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).intersects(targetRect_)) continue;
        const QWindow* h = w->windowHandle();
        bool over = w->parentWidget() && w->parentWidget()->window() == base;
        // Follows the chain of transient parents, so a dialog opened from another dialog of the
        // target's window is found too.
        for (const QWindow* t = h ? h->transientParent() : nullptr; t && !over; t = t->transientParent())
            over = t == base->windowHandle();
        if (over) windows.push_back(w);
    }
    QPainter p(&img);
    for (QWidget* w : windows) p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - targetRect_.topLeft(), w->grab());
    return img;
}

void TFunNavigation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode replaces the pixels with their alpha; blending would add the translucent frame
    // to what is already there.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, frame_);
}

// Uses the same rectangles as DrawButtons, and the two must stay alike. A disabled button is drawn
// but never hit; the result is an index into buttons_, or -1.
int TFunNavigation::HitButton(const QPoint& pos) const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const TButtonState& b = buttons_[i];
        if (!b.Enabled || !ButtonShown(b)) continue;
        const QRect r = b.BuiltIn ? QRect(b.Left, b.Top, b.NaturalWidth, b.NaturalHeight)
                                  : QRect(b.Left, b.Top, b.Width, b.Height);
        if (r.contains(pos)) return static_cast<int>(i);
    }
    return -1;
}

void TFunNavigation::ScrollLines(int n) {
    const int count = static_cast<int>(msgLines_.size());
    if (count <= visibleLines_) return;
    firstLine_ = std::clamp(firstLine_ + n, 0, count - 1);
    buttons_[2].Top = firstLine_ == count - 1
                          ? trackBottom_
                          : trackTop_ + static_cast<int>(static_cast<double>(firstLine_) / (count - 1) *
                                                         (trackBottom_ - trackTop_));
    Draw();
}

void TFunNavigation::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (dragging_) {
        const int count = static_cast<int>(msgLines_.size());
        // The max keeps the bounds in order when the track has no length, as std::clamp requires.
        const int top = std::clamp(pos.y(), trackTop_, std::max(trackTop_, trackBottom_));
        buttons_[2].Top = top;
        if (top <= trackTop_) firstLine_ = 0;
        else if (top >= trackBottom_) firstLine_ = count - 1;
        else firstLine_ = static_cast<int>(count * double(top - trackTop_) / (trackBottom_ - trackTop_));
        Draw();
        return;
    }
    const int hit = HitButton(pos);
    bool changed = false;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (static_cast<int>(i) == hit) {
            // Only state 0 becomes hovered; a button held down keeps its pressed look while the
            // mouse moves on it.
            if (buttons_[i].State == 0) {
                buttons_[i].State = 1;
                changed = true;
            }
        } else if (buttons_[i].State != 0) {
            buttons_[i].State = 0;
            changed = true;
        }
    }
    hovered_ = hit;
    if (changed) Draw();
}

void TFunNavigation::mousePressEvent(QMouseEvent* e) {
    const int hit = HitButton(e->position().toPoint());
    if (hit < 0) {
        // A click on the mask brings the target back to the user.
        if (!target_) {
            Stop();
            return;
        }
        target_->window()->activateWindow();
        raise();
        target_->setFocus();
        return;
    }
    hovered_ = hit;
    TButtonState& b = buttons_[hit];
    b.State = 2;
    if (b.Action == "PageDown" || b.Action == "PageUp") {
        ScrollLines(b.Action == "PageDown" ? 1 : -1);
        // The timer starts half a second after the press and is not restarted while it runs;
        // releasing the mouse stops it.
        if (!repeat_.isActive()) repeat_.start(500);
    } else if (b.Action == "PagePos") {
        dragging_ = true;
    }
    Draw();
}

void TFunNavigation::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
    repeat_.stop();
    // hovered_ follows the mouse while a button is held, so moving off the buttons before
    // releasing leaves -1 and runs nothing.
    if (hovered_ >= 0 && hovered_ < static_cast<int>(buttons_.size())) {
        TButtonState& b = buttons_[hovered_];
        b.State = 1;
        if (!b.BuiltIn) {
            // Copied because the action may change buttons_, after which b could no longer be
            // used.
            const std::string action = b.Action, caption = b.Caption;
            RunAction(action, caption);
            return;
        }
    }
    Draw();
}

// One line per event, whatever the size of the wheel step; turning towards the user moves on in
// the text.
void TFunNavigation::wheelEvent(QWheelEvent* e) { ScrollLines(e->angleDelta().y() < 0 ? 1 : -1); }

void TFunNavigation::keyPressEvent(QKeyEvent* e) {
    // Alt+F4 does not close the overlay.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFunNavigation::closeEvent(QCloseEvent* e) {
    // Only the guide itself ends the overlay.
    e->ignore();
}

// Keeps the overlay in step with the target and its window. It only observes: the events go on to
// their receivers.
bool TFunNavigation::eventFilter(QObject* watched, QEvent* e) {
    const bool onTarget = watched == target_;
    if ((onTarget || (targetWindow_ && watched == targetWindow_)) && running_) {
        switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                ReattachTarget();
                Draw();
                break;
            case QEvent::Hide:
                if (onTarget) hide();
                break;
            case QEvent::Show:
                // Shown again, the overlay comes back through the watch.
                ReattachTarget();
                RequestCheck();
                break;
            case QEvent::WindowStateChange:
                if (target_->window()->isMinimized()) {
                    hide();
                } else {
                    // The application restored arms the switch, also where
                    // no main window is there to do it (a form of its own
                    // before the login).
                    if (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized)
                        TriggerSwitch().Arm(1);
                    RequestCheck();
                }
                break;
            case QEvent::WindowActivate:
                if (reShowPending_) {
                    // After the window's own activation handling (which
                    // must not arm the switch for this re-show).
                    QTimer::singleShot(0, this, [this] {
                        // Checked again because the half-second timer of ReShow may have finished
                        // the re-show in the meantime.
                        if (reShowPending_) FinishReShow();
                    });
                } else if (!TriggerSwitch().Busy) {
                    raise();
                }
                RequestCheck();
                break;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Gathers a burst of events into one check at the next tick. A running timer is left alone, as
// restarting it would keep pushing the check back.
void TFunNavigation::RequestCheck() {
    wantCheck_ = true;
    if (!watch_.isActive()) watch_.start();
}

bool TFunNavigation::TargetAreaInFront() const {
    // A point 2 pixels inside any corner shows one of the program's windows.
    const QRect r = targetRect_.adjusted(2, 2, -2, -2);
    // Takes screen coordinates. Any window of the program counts, not only the target's;
    // topLevelAt gives null where another program's window lies on top.
    for (const QPoint& p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        if (QApplication::topLevelAt(p)) return true;
    return false;
}

void TFunNavigation::WatchTick() {
    if (!wantCheck_) return;
    // Cleared before the work, so that a request raised by ReShow itself is kept for the next
    // tick.
    wantCheck_ = false;
    if (!running_ || !target_) return;
    QWidget* window = target_->window();
    QWidget* active = QApplication::activeWindow();
    // The overlay being active says nothing about the user returning to the program, so it does
    // not count.
    const bool ownFormActive = active && active != this && active->isVisible();
    if (ownFormActive && !TargetAreaInFront()) ReShow();
    else if (window->isMinimized()) hide();
    else if (!isVisible() && ownFormActive && target_->isVisible()) ReShow();
}

// Brings target and overlay to the front. True also when the guide is not running and there is
// nothing to do; false when the target is gone, minimized or not allowed forward now.
bool TFunNavigation::ReShow() {
    if (!target_) {
        Stop();
        return false;
    }
    if (!running_) return true;
    QWidget* window = target_->window();
    if (window->isMinimized()) return false;
    // After the first re-show made the target active, only what armed the
    // switch (the main window coming to the front, the application
    // restored) lets the guide take the target forward again.
    if (!showAllowed_ && !TriggerSwitch().Consume()) return false;
    TriggerSwitch().Busy = true;
    ReattachTarget();
    show();
    raise();
    target_->setFocus();
    // An already active window sends no activation event, so the re-show is finished at once.
    if (window->isActiveWindow()) {
        FinishReShow();
    } else {
        // The activation comes as an event of its own; the switch stays
        // busy until it came (or did not within half a second).
        reShowPending_ = true;
        window->activateWindow();
        QTimer::singleShot(500, this, [this] {
            if (reShowPending_) FinishReShow();
        });
    }
    Draw();
    return true;
}

// Ends a re-show, whether directly, on the activation event or by the timer. showAllowed_ is
// withdrawn only if the target is itself a window and active; for a target inside a window it
// stays.
void TFunNavigation::FinishReShow() {
    reShowPending_ = false;
    TriggerSwitch().Busy = false;
    if (target_ && target_->isWindow() && target_->isActiveWindow()) showAllowed_ = false;
}

}  // namespace harrowport::guide
