// Tests of the list-menu option objects: change notification through the
// tree, content copies and what they leave alone, rounding, borders and
// picture placement and tiling.
#include <gtest/gtest.h>

#include <QPainter>

#include "portal/kit/listmenu_options.h"

namespace kit::listmenu {
namespace {

// The expected counts rest on each new value differing from the option's default. If a default
// became, say, a top margin of 3, the first setter would raise nothing and the counts would be
// off.
TEST(ListMenuOptions, ChangesReachTheTopOnlyWhenAValueDiffers) {
    TMenuOptions options;
    std::vector<TOptions*> senders;
    options.OnChange = [&](TOptions* s) { senders.push_back(s); };
    options.DividerOptions().Margins().SetTop(3);
    // This must be an ASSERT, since the next line reads senders[0] and would run past an empty
    // vector.
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], &options.DividerOptions().Margins()) << "the first object that changed is the sender";
    options.DividerOptions().Margins().SetTop(3);
    EXPECT_EQ(senders.size(), 1u) << "setting the current value raises nothing";
    // Three changes from different depths of the tree arrive one by one at the same handler, so
    // the count goes from 1 to 4.
    options.ContainerOptions().Padding().SetLeft(2);
    options.Styles().SelectedStyle().CaptionOptions().SetWordWrap(true);
    options.Styles().NormalStyle().IconOptions().Margins().SetRight(1);
    EXPECT_EQ(senders.size(), 4u);
    options.SetPopupWay(pwFocus);
    options.SetHereditary(false);
    EXPECT_EQ(senders.size(), 4u) << "PopupWay and Hereditary are stored without a change";
    // Between BeginUpdate and EndUpdate the two setters are held back; EndUpdate then reports them
    // together, from 4 to 5.
    options.BeginUpdate();
    options.SetSize(40);
    options.SetAlign(miaLeft);
    EXPECT_EQ(senders.size(), 4u);
    options.EndUpdate();
    EXPECT_EQ(senders.size(), 5u) << "a batch raises one change";
}

// Each source gets values unlike the destination's defaults, so a value that was wrongly copied,
// or wrongly left out, shows in the copy.
TEST(ListMenuOptions, AssignCopiesContentAndLeavesTheExcludedValues) {
    TCaptionOptions caption, captionCopy;
    caption.SetAlignment(taCenter);
    caption.SetWordWrap(true);
    caption.SetShowAccelChar(false);
    captionCopy.Assign(caption);
    EXPECT_EQ(captionCopy.Alignment(), taCenter);
    EXPECT_FALSE(captionCopy.WordWrap());
    EXPECT_TRUE(captionCopy.ShowAccelChar());

    // Increment is copied, while AutoShow and HiddenOnLosefocus stay at the destination's false
    // although the source has true.
    TScrollBarOptions bar, barCopy;
    bar.SetAutoShow(true);
    bar.SetHiddenOnLosefocus(true);
    bar.SetIncrement(12);
    barCopy.Assign(bar);
    EXPECT_EQ(barCopy.Increment(), 12);
    EXPECT_FALSE(barCopy.AutoShow());
    EXPECT_FALSE(barCopy.HiddenOnLosefocus());

    TMenuContainerOptions container, containerCopy;
    container.SetAutoWidth(false);
    containerCopy.Assign(container);
    EXPECT_FALSE(containerCopy.AutoWidth());
    EXPECT_TRUE(containerCopy.AutoHeight());

    // The source has no picture of its own. A copy that included the picture would replace the 4 x
    // 4 one with an empty image.
    TIconOptions icon, iconCopy;
    QImage own(4, 4, QImage::Format_ARGB32);
    iconCopy.SetPicture(own);
    icon.SetStretchEffect(seStretchAll);
    iconCopy.Assign(icon);
    EXPECT_EQ(iconCopy.StretchEffect(), seStretchAll);
    EXPECT_EQ(iconCopy.Picture().size(), QSize(4, 4)) << "the destination keeps its picture";

    int changes = 0;
    // The source lives on the heap so that it can be destroyed before the copy is read. The nested
    // slider and button options must therefore be copied by value, not shared with the source.
    auto style = std::make_unique<TScrollBarStyle>();
    style->SliderOptions().SetColor(vcl::clRed);
    style->FirstScrollButton().BorderOptions().SetWidth(2);
    TScrollBarStyle styleCopy;
    styleCopy.OnChange = [&](TOptions*) { ++changes; };
    styleCopy.Assign(*style);
    EXPECT_EQ(changes, 1) << "one Assign, one change";
    style.reset();
    EXPECT_EQ(styleCopy.SliderOptions().Color(), vcl::clRed);
    EXPECT_EQ(styleCopy.FirstScrollButton().BorderOptions().Width(), 2);

    // Assign accepts any options object. Margins given to a scroll bar style have nothing in
    // common with it, so there must be neither a copy nor a change notice.
    TMargins margins;
    margins.SetLeft(5);
    changes = 0;
    styleCopy.Assign(margins);
    EXPECT_EQ(changes, 0) << "unrelated classes copy nothing";
}

// A width and height of 8 are not enough: with no corner selected rounding stays off, and a single
// corner turns it on.
TEST(ListMenuOptions, RoundingNeedsWidthHeightAndACorner) {
    TRoundOptions r;
    r.SetWidth(8);
    r.SetHeight(8);
    r.SetRounds(0);
    EXPECT_FALSE(r.RoundingOn());
    r.SetRounds(rdLeftTop);
    EXPECT_TRUE(r.RoundingOn());
}

TEST(ListMenuOptions, BorderDeflateNeverPassesTheOppositeSide) {
    // In the second case the bottom edge would go to 6 - 5 = 1, above the new top of 5, so it
    // stops at 5 and leaves an empty inner rectangle. Left and right stay, as their sides are not
    // in the set.
    struct Case {
        TRect rect;
        int width;
        TLmSides sides;
        TRect inner;
    } cases[] = {
        {{0, 0, 20, 10}, 3, kAllLmSides, {3, 3, 17, 7}},
        {{0, 0, 20, 6}, 5, lsTop | lsBottom, {0, 5, 20, 5}},
        {{0, 0, 20, 10}, 0, kAllLmSides, {0, 0, 20, 10}},
        {{5, 5, 5, 9}, 2, kAllLmSides, {5, 5, 5, 9}},  // empty rectangles come back as they were
    };
    for (const Case& c : cases) {
        TBorderOptions b;
        b.SetWidth(c.width);
        b.SetBorderSides(c.sides);
        EXPECT_EQ(b.Deflate(c.rect), c.inner) << c.width;
    }
}

TEST(ListMenuOptions, PicturePlacementAndTiling) {
    // Proportional stretching takes the smaller of the two scales. For 100 x 50 in 60 x 60 that is
    // 60 / 100, giving 60 x 30; in 60 x 20 it is 20 / 50, giving 40 x 20.
    EXPECT_EQ(PictureRect({0, 0, 60, 60}, 100, 50, seStretchProportional, haLeft, vaTop), (TRect{0, 0, 60, 30}));
    EXPECT_EQ(PictureRect({0, 0, 60, 20}, 100, 50, seStretchProportional, haLeft, vaTop), (TRect{0, 0, 40, 20}));
    // Centring rounds down: (11 - 4) / 2 gives 3.
    EXPECT_EQ(AlignRectH({0, 0, 11, 5}, {0, 0, 4, 5}, haCenter).Left, 3);

    QImage canvas(120, 10, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QImage tile(30, 10, QImage::Format_RGB32);
    tile.fill(Qt::white);
    for (int y = 0; y < 10; ++y) tile.setPixel(0, y, qRgb(255, 0, 0));  // a red first column marks each tile
    {
        // The painter has a block of its own, so painting on the canvas has ended before its
        // pixels are read.
        QPainter p(&canvas);
        DrawPicture(&p, tile, {0, 0, 100, 10}, seNone, reRepeatX, haLeft, vaTop);
    }
    // Tiles 30 pixels wide start at 0, 30, 60 and 90. The target ends at 100, so the fourth shows
    // only its first 10 columns, the red one among them.
    int tilesSeen = 0;
    for (int x = 0; x < 120; ++x)
        if (canvas.pixel(x, 5) == qRgb(255, 0, 0)) ++tilesSeen;
    EXPECT_EQ(tilesSeen, 4) << "three whole tiles and a clipped fourth";
    EXPECT_EQ(canvas.pixel(90, 5), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(100, 5), qRgb(255, 255, 255)) << "nothing beyond the target's edge";
}

}  // namespace
}  // namespace kit::listmenu
