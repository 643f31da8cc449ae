// Gradient kernels, colour arithmetic and border drawing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/vcl/qt_color.h"
#include "portal/kit/plova_common.h"
#include "portal/kit/plova_grafx.h"

using namespace kit;
using vcl::RGB;

namespace {
// Alpha plays no part: QColor built from a QRgb drops it, and FromQColor then gives a TColor that
// compares directly with RGB().
vcl::TColor At(const QImage& img, int x, int y) { return vcl::FromQColor(QColor(img.pixel(x, y))); }

// The image starts out magenta, a colour that no test here uses at either end of a gradient, so a
// pixel the fill misses cannot pass for the expected colour.
QImage Gradient(int w, int h, TGradientDirection d, vcl::TColor a, vcl::TColor b, uint8_t steps) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    DrawGradientFill(p, TRect{0, 0, w, h}, d, a, b, steps);
    return img;
}
}  // namespace

// The plain directions are checked for exact colours at an edge or the middle, the diagonals only
// for nearness to them in two opposite corners.
TEST(GradientFill, FirstBandOfEachPassHasItsFromColour) {
    QImage end = Gradient(20, 40, gdHorizontalEnd, RGB(255, 0, 0), RGB(0, 0, 255), 1);
    EXPECT_EQ(At(end, 5, 39), RGB(0, 0, 255));   // bottom row: stop colour
    EXPECT_EQ(At(end, 19, 39), RGB(0, 0, 255));   // spread across the width
    // The centre variant has its stop colour in the middle: with 40 rows that is row 40 / 2 = 20,
    // and the bottom row is back at the start colour.
    QImage centre = Gradient(20, 40, gdHorizontalCenter, RGB(255, 0, 0), RGB(0, 0, 255), 1);
    EXPECT_EQ(At(centre, 3, 20), RGB(0, 0, 255));  // row H div 2
    EXPECT_EQ(At(centre, 3, 39), RGB(255, 0, 0));  // bottom row: start colour
    QImage vert = Gradient(40, 10, gdVerticalEnd, RGB(0, 0, 0), RGB(255, 255, 255), 1);
    EXPECT_EQ(At(vert, 39, 9), RGB(255, 255, 255));
    // Diagonals: the start colour in one corner, the stop colour in the other.
    QImage up = Gradient(30, 20, gdDiagonalUp, RGB(0, 0, 0), RGB(255, 255, 255), 1);
    // Both end colours are grey, so the red channel alone tells how far a pixel is along the
    // gradient. The limits 30 and 225 let a corner pixel be a few bands away from pure black or
    // white.
    EXPECT_LT(vcl::GetRValue(At(up, 0, 19)), 30);
    EXPECT_GT(vcl::GetRValue(At(up, 29, 0)), 225);
    QImage down = Gradient(30, 20, gdDiagonalDown, RGB(0, 0, 0), RGB(255, 255, 255), 1);
    EXPECT_LT(vcl::GetRValue(At(down, 0, 0)), 30);
    EXPECT_GT(vcl::GetRValue(At(down, 29, 19)), 225);
}

// With both colours equal, every sampled pixel must have that colour, whatever the shape.
// Remaining magenta or a rounding error in the blend would fail at the first wrong sample.
TEST(GradientFill, EqualColoursGiveOneFlatFill) {
    for (auto d : {gdDiagonalUp, gdDiagonalDown, gdSquareBox, gdBigSquareBox, gdHorizontalBox}) {
        QImage img = Gradient(30, 20, d, RGB(10, 200, 30), RGB(10, 200, 30), 1);
        for (int y = 0; y < 20; y += 3)
            for (int x = 0; x < 30; x += 3) ASSERT_EQ(At(img, x, y), RGB(10, 200, 30)) << int(d) << " " << x << "," << y;
    }
}

TEST(GradientFill, BandWidthsFollowColorSteps) {
    // Column 0 of an 8-pixel strip; count runs of equal colour.
    for (int steps : {4, 64}) {
        QImage img(8, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        FillLinearGradient(img, 0, -1, 200, RGB(0, 0, 0), RGB(200, 100, 50), uint8_t(steps));
        std::vector<int> runs;
        int run = 1;
        // Each row is compared with the one above it: an equal colour lengthens the current run, a
        // different one stores the run and starts the next at 1.
        for (int y = 1; y < 200; ++y) {
            if (img.pixel(0, y) == img.pixel(0, y - 1)) ++run;
            else runs.push_back(run), run = 1;
        }
        runs.push_back(run);
        // The last run is left out, because the end of the strip may cut it short. The lower limit
        // of 4 rows is the same for both step values.
        for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_GE(runs[i], 4) << "steps " << steps << " band " << i;
    }
}

// The side of 41 is odd, so there is one middle pixel, 20, with 20 pixels on each side of it. Row
// 10 mirrors to 41 - 1 - 10 = 30.
TEST(GradientFill, BoxIsSymmetricWithStartAtEdgesAndStopInCentre) {
    QImage img = Gradient(41, 41, gdSquareBox, RGB(0, 0, 0), RGB(255, 255, 255), 1);
    EXPECT_EQ(At(img, 20, 20), RGB(255, 255, 255));
    EXPECT_LT(vcl::GetRValue(At(img, 1, 20)), 40);
    EXPECT_EQ(At(img, 5, 10), At(img, 5, 41 - 1 - 10));
}

TEST(ColourArithmetic, HslRoundTripAndEdgeCases) {
    uint8_t h, s, l;
    // A grey has no hue and no saturation, and both must come back as 0 rather than be left unset.
    RgbColorToHSL(RGB(128, 128, 128), h, s, l);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    RgbColorToHSL(RGB(255, 0, 0), h, s, l);
    // Pure red shows the scale: full saturation is 240 and the middle lightness is 120, not 255
    // and 128.
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 240);
    EXPECT_EQ(l, 120);
    EXPECT_EQ(HSLToRgbColor(239, 240, 120), HSLToRgbColor(0, 240, 120));   // hue 239 is red
    EXPECT_EQ(HSLToRgbColor(0, 240, 120), RGB(255, 0, 0));
    EXPECT_EQ(HSLToRgbColor(0, 0, 0), RGB(0, 0, 0));
    // Lightness shifts; 0 returns even a system colour untouched.
    EXPECT_EQ(ShiftColorLightness(vcl::clBtnShadow, 0), vcl::clBtnShadow);
    // A shift past the end of the range stops at white or black and does not wrap around.
    EXPECT_EQ(LightenColor(RGB(100, 100, 100), 255), RGB(255, 255, 255));
    EXPECT_EQ(DarkenColor(RGB(100, 100, 100), 255), RGB(0, 0, 0));
    // The sign picks the direction: a shift of -10 equals darkening by 10.
    EXPECT_EQ(ShiftColorLightness(RGB(100, 100, 100), -10), DarkenColor(RGB(100, 100, 100), 10));
}

TEST(Borders, SideLinesAndFrameStyles) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The rectangle that comes back is what the lines leave free, one pixel less on each side.
    // Right and Bottom are exclusive, so the far lines lie in column and row 19.
    TRect r = DrawSideLines(p, TRect{0, 0, 20, 20}, RGB(255, 0, 0), RGB(0, 0, 255), kAllSides);
    EXPECT_EQ(r, (TRect{1, 1, 19, 19}));
    p.end();
    EXPECT_EQ(At(img, 0, 5), RGB(255, 0, 0));
    EXPECT_EQ(At(img, 19, 5), RGB(0, 0, 255));
    EXPECT_EQ(At(img, 5, 19), RGB(0, 0, 255));

    QImage img2(20, 20, QImage::Format_RGB32);
    img2.fill(Qt::white);
    QPainter p2(&img2);
    // With an empty side set, each style in this enum range must return the rectangle unchanged
    // and paint nothing, which the white image confirms afterwards.
    for (int s = fsNone; s <= fsFlatBold; ++s) {
        TRect same = DrawFrameStyleSides(p2, TRect{2, 2, 18, 18}, TFrameStyle(s), 0);
        EXPECT_EQ(same, (TRect{2, 2, 18, 18})) << s;
    }
    p2.end();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(At(img2, x, y), RGB(255, 255, 255));

    // This image is never filled, as only the returned rectangles are checked from here on, not
    // its pixels.
    QImage img3(20, 20, QImage::Format_RGB32);
    QPainter p3(&img3);
    EXPECT_EQ(DrawFrameStyleSides(p3, TRect{0, 0, 20, 20}, fsGroove, kAllSides), (TRect{2, 2, 18, 18}));
    // A side is passed as the bit 1 << side. With only the left bit set, Left moves in by 2 and
    // the other three edges stay.
    EXPECT_EQ(DrawFrameStyleSides(p3, TRect{0, 0, 20, 20}, fsLowered, (1 << sdLeft)), (TRect{2, 0, 20, 20}));
    EXPECT_EQ(DrawPanelBorders(p3, TRect{0, 0, 20, 20}, fsNone, fsNone, 0, kAllSides, 1, 0, 0, 0, 0, 0, 0, 0,
                               false, false),
              (TRect{0, 0, 20, 20}));
    // The frames and widths together take 6 pixels from each side, so 20 - 2 * 6 = 8 remain, from
    // 6 to 14.
    EXPECT_EQ(DrawPanelBorders(p3, TRect{0, 0, 20, 20}, fsFlat, fsStatus, 2, kAllSides, 3, 0, 0, 0, 0, 0, 0, 0,
                               false, false),
              (TRect{6, 6, 14, 14}));
}
