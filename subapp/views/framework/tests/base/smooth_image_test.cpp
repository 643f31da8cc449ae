// The smooth image: the filters' shapes, a resample that keeps a plain
// colour and averages a fine pattern, and the picture redone only when the
// size, the source or the filter changed.
#include <gtest/gtest.h>

#include "subapp/views/framework/smooth_image.h"

using namespace viewfw;

// Tests the smoothing code at three levels: the filter functions alone, ResampleImage on images
// painted in memory, and TSmoothImage as a control. For the control, Resamplings() is the witness:
// Prepare() is called again after each change, and the count tells whether the picture was redone
// or kept.
TEST(SmoothImage, FiltersAreOneAtTheCentreAndNothingBeyondTheirSupport) {
    for (TDrawMethod m : {dmBox, dmTriangle, dmHermite, dmBell, dmBSpline, dmLanczos3, dmMitchell}) {
        SCOPED_TRACE(int(m));
        EXPECT_GT(FilterValue(m, 0), 0.5);
        // The value just past the support must be exactly zero, not merely small; for dmLanczos3,
        // whose support is 3.0, this asks at 3.01.
        EXPECT_EQ(FilterValue(m, FilterSupport(m) + 0.01), 0.0);
        EXPECT_DOUBLE_EQ(FilterValue(m, 0.3), FilterValue(m, -0.3)) << "symmetric";
    }
    EXPECT_DOUBLE_EQ(FilterSupport(dmLanczos3), 3.0);
    EXPECT_DOUBLE_EQ(FilterValue(dmTriangle, 0.25), 0.75);
}

TEST(SmoothImage, ResamplingKeepsAPlainColourAndAveragesAFinePattern) {
    QImage plain(40, 30, QImage::Format_ARGB32);
    plain.fill(qRgb(10, 120, 200));
    for (TDrawMethod m : {dmBox, dmTriangle, dmLanczos3, dmMitchell}) {
        const QImage up = ResampleImage(plain, QSize(97, 61), m);
        ASSERT_EQ(up.size(), QSize(97, 61));
        // The mask drops the alpha byte, and 0x0A78C8 is the fill colour 10, 120, 200 in hex.
        // Weights that did not add up to one would shift it.
        EXPECT_EQ(up.pixel(48, 30) & 0xFFFFFF, 0x0A78C8u) << int(m);
        const QImage down = ResampleImage(plain, QSize(7, 5), m);
        EXPECT_EQ(down.pixel(3, 2) & 0xFFFFFF, 0x0A78C8u) << int(m);
    }
    QImage checker(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage grey = ResampleImage(checker, QSize(8, 8), dmTriangle);
    const int g = qGray(grey.pixel(4, 4));
    // Black and white alternate, so the mean is 127.5. Each target pixel stands for 8 by 8 source
    // pixels; picking a single one would give 0 or 255.
    EXPECT_NEAR(g, 128, 10) << "a shrink sees every source pixel";
}

TEST(SmoothImage, PictureFollowsTheControlsSizeAndIsRedoneWhenTheFilterChanges) {
    kit::TPlovaImage source;
    QImage pic(20, 10, QImage::Format_ARGB32);
    pic.fill(Qt::red);
    source.SetPicture(pic, true);
    TSmoothImage image;
    image.resize(80, 40);
    image.Prepare();
    EXPECT_EQ(image.Resamplings(), 0) << "no source yet";
    image.SetSrcImage(&source);
    image.Prepare();
    EXPECT_EQ(image.Resamplings(), 1);
    EXPECT_EQ(image.Picture().size(), QSize(80, 40));
    image.Prepare();
    EXPECT_EQ(image.Resamplings(), 1) << "same size: kept";
    image.SetDrawMethod(dmLanczos3);
    image.Prepare();
    EXPECT_EQ(image.Resamplings(), 2);
    // The size did change here, yet the count stays at 2, because Prepare() does not resample for
    // a 4 by 4 control.
    image.resize(4, 4);
    image.Prepare();
    EXPECT_EQ(image.Resamplings(), 2) << "too small to resample";
}
