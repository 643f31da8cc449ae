// The shared frame routines and the error-message holder.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "subapp/views/framework/control_palette.h"
#include "vf_test_util.h"

using namespace viewfw;
using vftest::Px;
using vftest::Rgb;

namespace {
// Checks the shared frame colours, the pixels laid down by the frame and chevron routines, and the
// holder of a control's error message. The frame is drawn on a grey image in two distinct colours,
// so each line can be told from the other, from the background and from the white corners. The
// constants are TColor values with red in the lowest byte, so they go through Rgb before being
// compared with pixels.
constexpr vcl::TColor kInner = 0x0000C0, kOuter = 0x00C000, kBack = 0x808080;
QImage Framed(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&img);
    DrawRoundFrame(p, vcl::Rect(0, 0, w, h), kInner, kOuter);
    return img;
}
}  // namespace

TEST(ControlPalette, HoldsTheFixedFrameColours) {
    const TControlPalette& p = ControlPalette();
    EXPECT_EQ(&p, &ControlPalette());
    EXPECT_EQ(p.NormalBorder, 0xE8E4E3u);
    EXPECT_EQ(p.NormalGlow, 0xF9F8F8u);
    EXPECT_EQ(p.ActiveBorder, 0xF48542u);
    EXPECT_EQ(p.ActiveGlow, 0xFBD3BBu);
    EXPECT_EQ(p.ErrorBorder, 0x4155FCu);
    EXPECT_EQ(p.ErrorGlow, 0x9CA6FEu);
}

TEST(DrawRoundFrame, DrawsTwoLinesAndRoundedCornersInEveryCorner) {
    const int w = 20, h = 12;
    const QImage img = Framed(w, h);
    struct Case {
        int dx, dy;
        uint32_t colour;
    };
    // dx and dy count inwards from a corner, and the loop mirrors them to all four. In the 20 by
    // 12 frame (2, 1) stands for (2, 1), (17, 1), (2, 10) and (17, 10). The white comes from the
    // routine, as the image was grey before.
    const Case corner[] = {{0, 0, 0xFFFFFF}, {1, 0, 0xFFFFFF}, {2, 0, 0xFFFFFF}, {0, 1, 0xFFFFFF},
                           {1, 1, 0xFFFFFF}, {0, 2, 0xFFFFFF}, {2, 1, kOuter},   {1, 2, kOuter},
                           {3, 2, kOuter},   {2, 3, kOuter},   {2, 2, kInner},   {3, 0, kOuter},
                           {0, 3, kOuter},   {3, 1, kInner},   {3, 3, kBack}};
    for (const Case& c : corner) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_EQ(Px(img, c.dx, c.dy), Rgb(c.colour));                  // top left
        EXPECT_EQ(Px(img, w - 1 - c.dx, c.dy), Rgb(c.colour));          // top right
        EXPECT_EQ(Px(img, c.dx, h - 1 - c.dy), Rgb(c.colour));          // bottom left
        EXPECT_EQ(Px(img, w - 1 - c.dx, h - 1 - c.dy), Rgb(c.colour));  // bottom right
    }
    EXPECT_EQ(Px(img, 10, 0), Rgb(kOuter));
    EXPECT_EQ(Px(img, 10, 1), Rgb(kInner));
    EXPECT_EQ(Px(img, 10, h - 2), Rgb(kInner));
    EXPECT_EQ(Px(img, 10, 5), Rgb(kBack));   // nothing inside
}

TEST(DrawChevron, PointsDownOrUpFromItsTip) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawChevron(p, 10, 12, true, 0x000000);
    DrawChevron(p, 10, 2, false, 0x0000FF);
    p.end();
    // The tip is at (10, 12) and each arm climbs 4 rows over 4 columns, to (6, 8) and (14, 8); the
    // space between them stays white.
    EXPECT_EQ(Px(img, 10, 12), 0u);
    EXPECT_EQ(Px(img, 6, 8), 0u);
    EXPECT_EQ(Px(img, 14, 8), 0u);
    EXPECT_EQ(Px(img, 10, 8), 0xFFFFFFu);
    EXPECT_EQ(Px(img, 10, 2), 0xFF0000u);
    EXPECT_EQ(Px(img, 6, 6), 0xFF0000u);
}

TEST(CustomedHint, RepaintsOnlyWhenTheMessageAppearsOrGoes) {
    TCustomedHint h;
    EXPECT_EQ(h.Type(), htErr);
    EXPECT_TRUE(h.SetText("a"));
    EXPECT_TRUE(h.IsError());
    EXPECT_FALSE(h.SetText("b"));
    EXPECT_EQ(h.Text(), "b");
    EXPECT_FALSE(h.SetText("B"));   // equal ignoring case: kept as it was
    EXPECT_EQ(h.Text(), "b");
    EXPECT_TRUE(h.SetText(""));
    EXPECT_FALSE(h.IsError());
    // SetType reports a change, so setting the same type twice gives true and then false.
    EXPECT_TRUE(h.SetType(htNull));
    EXPECT_FALSE(h.SetType(htNull));
    h.SetText("x");
    EXPECT_FALSE(h.IsError());   // only htErr makes it an error
}
