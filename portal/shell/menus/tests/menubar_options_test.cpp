// The menu bar's option objects: borders and their drawing, change
// notification through owned parts, what Assign copies, scroll bar codes and
// picture tiling.
#include <gtest/gtest.h>

#include <QPainter>

#include "portal/shell/menus/menubar_options.h"

using namespace menubar;

namespace {
QImage OptionsCanvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    return img;
}
bool OptionsIsWhite(const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(255, 255, 255); }
}  // namespace

TEST(MenuBarBorder, DashedBorderOfWidthThreeDrawsThreeLinesASideAndLeavesTheInnerRect) {
    TBorder b;
    b.SetWidth(3);
    b.SetStyle(psDash);
    b.SetColor(vcl::clBlack);
    QImage img = OptionsCanvas(20, 10);
    TRect inner;
    {
        QPainter p(&img);
        b.Draw(&p, TRect{0, 0, 20, 10}, inner);
    }
    EXPECT_EQ(inner, (TRect{3, 3, 17, 7}));
    // Each of the three top rows carries dash pixels; the inside stays white.
    for (int row = 0; row < 3; ++row) {
        bool any = false;
        for (int x = 0; x < 20; ++x) any = any || !OptionsIsWhite(img, x, row);
        EXPECT_TRUE(any) << "row " << row;
    }
    for (int col : {0, 1, 2, 17, 18, 19}) {
        bool any = false;
        for (int y = 0; y < 10; ++y) any = any || !OptionsIsWhite(img, col, y);
        EXPECT_TRUE(any) << "column " << col;
    }
    for (int x = 3; x < 17; ++x)
        for (int y = 3; y < 7; ++y) EXPECT_TRUE(OptionsIsWhite(img, x, y));
}

TEST(MenuBarBorder, ClearPenDrawsNothingAndKeepsTheWholeRect) {
    TBorder b;
    b.SetWidth(3);
    b.SetStyle(psClear);
    QImage img = OptionsCanvas(20, 10);
    TRect inner;
    {
        QPainter p(&img);
        b.Draw(&p, TRect{0, 0, 20, 10}, inner);
    }
    EXPECT_EQ(inner, (TRect{0, 0, 20, 10}));
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 10; ++y) ASSERT_TRUE(OptionsIsWhite(img, x, y));
}

TEST(MenuBarBorder, DeflateNeverCrossesTheOppositeSide) {
    TBorder b;
    b.SetWidth(8);
    TRect inner;
    b.Deflate(TRect{0, 0, 10, 6}, inner);
    EXPECT_LE(inner.Left, inner.Right);
    EXPECT_LE(inner.Top, inner.Bottom);
    b.Deflate(TRect{5, 5, 5, 5}, inner);
    EXPECT_EQ(inner, (TRect{5, 5, 5, 5}));
}

TEST(MenuBarOptions, ChangeOfAnOwnedPartReachesTheStyle) {
    TMenuStyle style;
    std::vector<TPersistentSet*> senders;
    style.OnChange = [&](TPersistentSet* s) { senders.push_back(s); };
    style.SubMenuSign().SetSize(12);
    style.Title().SetWordWrap(true);
    style.Icon().Margins().SetLeft(4);
    ASSERT_EQ(senders.size(), 3u);
    EXPECT_EQ(senders[0], &style.SubMenuSign());
    // Nothing is raised for a value that does not change.
    style.SubMenuSign().SetSize(12);
    EXPECT_EQ(senders.size(), 3u);
}

TEST(MenuBarOptions, AssignCopiesWhatEachClassOwnsAndNoMore) {
    TSubMenuSign a, b;
    a.SetVisible(false);
    a.SetColor(vcl::clRed);
    b.Assign(a);
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(b.Color(), vcl::clRed);

    TMenuContainer c1, c2;
    c1.SetAutoWidth(false);
    c1.SetAutoHeight(true);
    c2.SetAutoHeight(false);
    c1.SetAutoHide(true);
    c2.Assign(c1);
    EXPECT_FALSE(c2.AutoWidth());
    EXPECT_TRUE(c2.AutoHeight());
    EXPECT_FALSE(c2.AutoHide());

    TMenuDivider d1, d2;
    d1.SetDividerPosion(dpBegin);
    d1.SetSize(3);
    d2.Assign(d1);
    EXPECT_EQ(d2.DividerPosion(), dpEnd);
    EXPECT_EQ(d2.Size(), 3);

    // Unrelated classes copy nothing and raise nothing.
    int changes = 0;
    TBorder border;
    border.OnChange = [&](TPersistentSet*) { ++changes; };
    border.Assign(a);
    EXPECT_EQ(changes, 0);
}

TEST(MenuBarOptions, AssignRaisesOneChange) {
    TMenuStyle from, to;
    from.SetSize(20);
    from.SetColor(vcl::clRed);
    from.Title().SetVisible(false);
    int changes = 0;
    to.OnChange = [&](TPersistentSet*) { ++changes; };
    to.Assign(from);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(to.Size(), 20);
    EXPECT_FALSE(to.Title().Visible());
}

TEST(MenuBarScrollBar, PlacementCodesAndTheStartingStyle) {
    THorzScrollBar h;
    EXPECT_EQ(h.PlacementCode(), 3);
    h.SetScrollBarPosition(hpTop);
    EXPECT_EQ(h.PlacementCode(), 2);
    TVertScrollBar v;
    EXPECT_EQ(v.PlacementCode(), 0);
    v.SetScrollBarPosition(vpLeft);
    EXPECT_EQ(v.PlacementCode(), 0);
    EXPECT_EQ(&v.CurrentStyle(), &v.DisableStyle());
    v.SetState(7);
    EXPECT_EQ(&v.CurrentStyle(), &v.NormalStyle());
}

TEST(MenuBarPicture, RepeatingThirtyPixelsOverAHundredDrawsFourTilesAndStopsAtTheEdge) {
    QImage tile(30, 10, QImage::Format_ARGB32);
    tile.fill(Qt::white);
    for (int y = 0; y < 10; ++y) tile.setPixel(0, y, qRgb(255, 0, 0));   // a red left edge per tile
    QImage canvas = OptionsCanvas(120, 10);
    {
        QPainter p(&canvas);
        DrawPicture(&p, tile, TRect{0, 0, 100, 10}, seNone, reRepeatX, haLeft, vaTop);
    }
    int edges = 0;
    for (int x = 0; x < 100; ++x)
        if (canvas.pixel(x, 5) == qRgb(255, 0, 0)) ++edges;
    EXPECT_EQ(edges, 4);
    for (int x = 100; x < 120; ++x) EXPECT_TRUE(OptionsIsWhite(canvas, x, 5));
}
