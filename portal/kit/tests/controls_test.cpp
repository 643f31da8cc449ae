// Margins, padding, the alignment engine, deferred bounds and scroll bars.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <chrono>

#include "portal/kit/plova_controls.h"
#include "portal/kit/plova_frame_controller.h"
#include "portal/kit/plova_panel.h"

using namespace kit;
using namespace vcl;

TEST(Alignment, TopChildrenStackByTheirTopsAndBottomByTheirBottoms) {
    TPlovaCustomControl host;
    host.resize(200, 300);
    QWidget a(&host), b(&host), c(&host), d(&host);
    // a is created first but lies lower than b, so the expected order can only come from the
    // positions, not from the order of creation.
    a.setGeometry(0, 10, 50, 20);
    b.setGeometry(0, 5, 50, 30);
    c.setGeometry(0, 250, 50, 10);
    d.setGeometry(0, 200, 50, 15);
    SetAlign(&a, alTop);
    SetAlign(&b, alTop);
    SetAlign(&c, alBottom);
    SetAlign(&d, alBottom);
    host.Realign();
    EXPECT_EQ(b.geometry(), QRect(0, 0, 200, 30));   // top 5 goes first
    EXPECT_EQ(a.geometry(), QRect(0, 30, 200, 20));
    // The old bottoms are 250 + 10 = 260 for c and 200 + 15 = 215 for d. So c takes the edge at
    // 300 - 10 = 290 and d goes above it at 290 - 15 = 275. Heights are kept; the width becomes
    // the host's.
    EXPECT_EQ(c.geometry(), QRect(0, 290, 200, 10));  // lowest bottom is nearest the bottom
    EXPECT_EQ(d.geometry(), QRect(0, 275, 200, 15));
}

TEST(Alignment, MarginsAndPaddingShapeTheClientChild) {
    TPlovaCustomControl host;
    host.resize(200, 100);
    host.Padding().SetLeft(5);
    host.Padding().SetTop(6);
    TPlovaCustomControl child(&host);
    SetAlign(&child, alClient);
    child.Margins().SetLeft(3);
    child.Margins().SetBottom(4);
    // The switch belongs to the container, though the margins it turns on are those of the
    // children.
    host.SetAlignWithMargins(true);
    host.Realign();
    // Left padding and left margin add up to 8, which leaves a width of 192; 6 above and 4 below
    // leave a height of 90. The sides that weren't set count as 0.
    EXPECT_EQ(child.geometry(), QRect(5 + 3, 6, 200 - 5 - 3, 100 - 6 - 4));
    // Without AlignWithMargins the child's margins are not applied; padding still is.
    host.SetAlignWithMargins(false);
    host.Realign();
    EXPECT_EQ(child.geometry(), QRect(5, 6, 195, 94));
    // An equal value triggers nothing.
    int runs = host.AlignCount();
    host.Padding().SetLeft(5);
    EXPECT_EQ(host.AlignCount(), runs);
    host.Padding().SetLeft(7);
    EXPECT_GT(host.AlignCount(), runs);
}

TEST(Alignment, AnchorsKeepDistancesAndProportions) {
    TPlovaCustomControl host;
    host.resize(200, 100);
    host.show();
    host.Realign();
    QWidget right(&host), centre(&host);
    right.setGeometry(150, 10, 30, 10);
    // The right edge is at 180, so the distance to keep is 20. In a host 400 wide that gives x =
    // 400 - 20 - 30 = 350.
    SetAnchors(&right, akRight | akTop);
    centre.setGeometry(90, 10, 20, 10);
    // Anchored neither left nor right, the child has no horizontal distance to keep; its centre
    // keeps its share of the width instead, here 100 of 200.
    SetAnchors(&centre, akTop);
    // This pass runs while the host still has its old size, with the children and anchors in
    // place, so the resize that follows starts from these positions.
    host.Realign();
    host.resize(400, 100);
    EXPECT_EQ(right.x(), 350);                      // still 20 from the right edge
    EXPECT_EQ(centre.x() + centre.width() / 2, 200);  // centre stays proportional
}

TEST(Alignment, AProportionalCentreIsRoundedNotCut) {
    // 200 -> 300 pixels: a centre at 25 goes to 37.5, which rounds to 38.
    TPlovaCustomControl host;
    host.resize(200, 100);
    host.show();
    host.Realign();
    QWidget centre(&host), middle(&host);
    centre.setGeometry(20, 10, 10, 10);
    SetAnchors(&centre, akTop);
    middle.setGeometry(10, 21, 10, 4);  // vertical centre 23: 23 x 150 / 100 = 34.5
    // Without akTop and akBottom the same rule applies vertically.
    SetAnchors(&middle, akLeft);
    host.Realign();
    host.resize(300, 150);
    // 38 less half the width of 10 is 33; a centre cut to 37 would give 32.
    EXPECT_EQ(centre.x(), 33);
    // 34.5 rounds to 35, less half the height of 4 is 33; cutting would give 32 here too.
    EXPECT_EQ(middle.y(), 33);
}

TEST(Alignment, ChildConstraintsLimitTheContainer) {
    TPlovaCustomControl host;
    host.resize(300, 200);
    host.Padding().SetLeft(10);
    QWidget top(&host), left(&host), client(&host);
    SetAlign(&top, alTop);
    top.setMinimumWidth(150);
    top.resize(300, 40);
    SetAlign(&left, alLeft);
    left.resize(30, 100);
    SetAlign(&client, alClient);
    client.setMaximumHeight(120);
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    host.CalcChildConstraints(minW, minH, maxW, maxH);
    EXPECT_EQ(minW, 150 + 30 + 10);   // widest spanning minimum plus side-by-side widths, plus padding
    // Only the top child's height of 40 counts. The 100 of the left child does not, as its height
    // is set by the alignment.
    EXPECT_EQ(minH, 40);
    // The client child's own maximum is passed on as it is, without the 40 of the top child.
    EXPECT_EQ(maxH, 120);
    // No child was given a maximum width, and 0 stands for no limit.
    EXPECT_EQ(maxW, 0);
}

TEST(Alignment, AutoSizeLeavesRoomForTheChildrensMarginsAndPadding) {
    QWidget top;
    auto* host = new TPlovaCustomControl(&top);
    host->setGeometry(0, 0, 300, 300);
    host->Padding().SetRight(4);
    host->Padding().SetBottom(2);
    host->SetAlignWithMargins(true);
    auto* child = new TPlovaCustomControl(host);
    child->setGeometry(10, 10, 50, 40);
    child->Margins().SetRight(5);
    child->Margins().SetBottom(6);
    top.show();
    host->SetAutoSize(true);
    int l, t, r, b;
    // The extents reach to the far edges of the children including their margins. The container's
    // padding is not part of them and is added only to the size, giving 69 x 58.
    host->GetControlExtents(l, t, r, b);
    EXPECT_EQ(r, 10 + 50 + 5);
    EXPECT_EQ(b, 10 + 40 + 6);
    EXPECT_EQ(host->size(), QSize(65 + 4, 56 + 2));
}

TEST(Alignment, AShownContainerSizedByItsParentRealignsItsOwnChildren) {
    QWidget top;
    auto* outer = new TPlovaCustomControl(&top);
    outer->setGeometry(0, 0, 300, 100);
    auto* inner = new TPlovaCustomControl(outer);
    SetAlign(inner, alClient);
    auto* left = new QWidget(inner);
    left->setGeometry(0, 0, 40, 10);
    SetAlign(left, alLeft);
    auto* client = new QWidget(inner);
    SetAlign(client, alClient);
    top.show();
    outer->Realign();
    // The left child keeps its width of 40 and takes the full height; the client child gets the
    // remaining 260. This confirms the starting layout before the outer container changes.
    ASSERT_EQ(client->geometry(), QRect(40, 0, 260, 100));
    // The parent's alignment sizes the inner container through SetBounds.
    outer->setGeometry(0, 0, 200, 80);
    // Nobody calls Realign after the outer resize, so the change has to pass through both levels
    // by itself: 200 for the inner container, then 200 - 40 = 160 for its client child.
    EXPECT_EQ(inner->geometry(), QRect(0, 0, 200, 80));
    EXPECT_EQ(client->geometry(), QRect(40, 0, 160, 80));
    EXPECT_EQ(left->geometry(), QRect(0, 0, 40, 80));
}

TEST(DeferredBounds, PendingValuesUntilTheOutermostEnd) {
    TPlovaCustomControl c;
    c.setGeometry(1, 2, 30, 40);
    // The calls nest: two begins need two ends before the bounds are applied.
    c.BeginBoundsUpdate();
    c.BeginBoundsUpdate();
    c.SetBounds(10, 20, 50, 60);
    EXPECT_EQ(c.geometry(), QRect(1, 2, 30, 40));
    // While an update is open the two views differ: geometry() still returns the old rectangle,
    // GetLeft and GetHeight the pending values. Code running in between has to pick the one it
    // means.
    EXPECT_EQ(c.GetLeft(), 10);
    EXPECT_EQ(c.GetHeight(), 60);
    c.EndBoundsUpdate();
    EXPECT_EQ(c.geometry(), QRect(1, 2, 30, 40));
    c.EndBoundsUpdate();
    EXPECT_EQ(c.geometry(), QRect(10, 20, 50, 60));
    c.EndBoundsUpdate();   // below 1: nothing
    EXPECT_EQ(c.BoundsUpdateCount(), 0);
}

TEST(ScrollBar, PositionClampsAndSmoothStepsSplitTheIncrement) {
    TPlovaScrollPanel panel;
    panel.resize(300, 200);
    QWidget child(&panel);
    // The right edge at 600 lies beyond the panel's width of 300, so there is something to scroll
    // sideways. Vertically the child ends at 30 and fits.
    child.setGeometry(500, 10, 100, 20);
    panel.RecalcRanges();
    auto& h = panel.HorzScrollBar();
    EXPECT_GE(h.Range(), 600);
    EXPECT_GT(h.CalcRange(), 0);
    h.SetPosition(100000);
    // Range is the extent of the content, CalcRange the largest position; a position beyond that
    // is cut down to it.
    EXPECT_EQ(h.Position(), h.CalcRange());
    h.SetPosition(0);
    // Scrolling moves the children, not the panel.
    h.SetPosition(50);
    EXPECT_EQ(child.x(), 450);
    EXPECT_EQ(panel.pos(), QPoint(0, 0));
    h.SetPosition(0);

    // The bar's own arrow arrives as a line step of Increment.
    auto* bar = panel.findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Increment hasn't been set yet, so this also pins its default of 8.
    EXPECT_EQ(h.Position(), 8);
    EXPECT_EQ(child.x(), 492);
    h.SetPosition(0);

    // Content that fits: every position becomes 0.
    auto& v = panel.VertScrollBar();
    v.SetPosition(30);
    EXPECT_EQ(v.Position(), 0);

    h.Smooth = true;
    h.Increment = 8;
    std::vector<int> seen;
    std::vector<std::chrono::steady_clock::time_point> at;
    h.OnStep = [&](int p) {
        seen.push_back(p);
        at.push_back(std::chrono::steady_clock::now());
    };
    h.HandleScrollMessage(SB_LINEDOWN, 0);
    // Every step is reported before HandleScrollMessage returns, so the list is complete here. An
    // increment of 8 is split into four steps of 2.
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 6, 8}));
    // Only a lower limit is checked, so a slow machine can't fail the test. duration_cast cuts to
    // whole milliseconds.
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(at[i] - at[i - 1]).count(), 9);
    seen.clear();
    h.Increment = 10;
    h.HandleScrollMessage(SB_LINEDOWN, 0);
    // The bar starts from 8, where the last scroll ended. Five steps of 2 instead of four show
    // that the step size stays and the number of steps grows.
    EXPECT_EQ(seen, (std::vector<int>{10, 12, 14, 16, 18}));
}

TEST(ScrollBar, FlippingChildrenMirrorsThemAcrossTheContent) {
    TPlovaScrollPanel panel;
    panel.resize(300, 200);
    QWidget narrow(&panel);
    narrow.setGeometry(10, 10, 50, 20);
    panel.RecalcRanges();
    panel.DoFlipChildren();   // content fits: mirrored across the client width
    // The gap of 10 on the left becomes a gap of 10 on the right: x = 240.
    EXPECT_EQ(narrow.x(), 300 - 50 - 10);
    QWidget wide(&panel);
    wide.setGeometry(500, 40, 100, 20);   // content 600 wide
    panel.RecalcRanges();
    panel.RefreshScrollBars();
    ASSERT_TRUE(panel.HostBarShowing(sbHorizontal));
    const int range = panel.HorzScrollBar().Range();
    panel.DoFlipChildren();
    // The child's x is relative to the panel, so the bar's position is added to get its place in
    // the content. With a range of 600 that is 600 - 100 - 500 = 0.
    EXPECT_EQ(wide.x() + panel.HorzScrollBar().Position(), range - 100 - 500);
    // Left to right again: the bar goes back to 0.
    panel.setLayoutDirection(Qt::RightToLeft);
    panel.setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(panel.HorzScrollBar().Position(), 0);
}

namespace {
// Stands in for a control that publishes just two of the controller's settings. They are reached
// by name through Qt's property system, which is why the class needs Q_OBJECT and the moc include
// at the end of the file.
class ColorOnly : public QWidget {
    Q_OBJECT
    Q_PROPERTY(uint Color MEMBER color)
    Q_PROPERTY(bool ParentColor MEMBER parentColor)
public:
    uint color = 0;
    bool parentColor = true;
};
// Adds two more settings; Color and ParentColor are inherited, so the controller finds all four on
// it.
class FrameAware : public ColorOnly {
    Q_OBJECT
    Q_PROPERTY(uint FocusColor MEMBER focus)
    Q_PROPERTY(int FrameSides MEMBER sides)
public:
    uint focus = 0;
    int sides = 0;
};
}  // namespace

TEST(FrameController, PushesOnlyPublishedSettings) {
    TPlovaFrameController fc;
    fc.SetColor(0x123456);
    ColorOnly panel;
    fc.AttachControl(&panel);
    EXPECT_EQ(panel.color, 0x123456u);
    // Writing a colour also clears ParentColor.
    EXPECT_FALSE(panel.parentColor);
    // 0 serves as a marker: a second push would overwrite it.
    panel.color = 0;
    fc.AttachControl(&panel);   // twice: pushed once
    EXPECT_EQ(panel.color, 0u);
    EXPECT_EQ(fc.AttachedCount(), 1);

    fc.SetParentColor(true);
    ColorOnly other;
    fc.AttachControl(&other);
    EXPECT_TRUE(other.parentColor);
    EXPECT_EQ(other.color, 0u);   // ParentColor on: Color not written
}

TEST(FrameController, FocusFollowsColourAndHotTrackResetsSides) {
    TPlovaFrameController fc;
    EXPECT_EQ(fc.Color(), fc.FocusColor());
    // Setting the colour carries the focus colour along while the two are equal, and both reach a
    // control that publishes them.
    fc.SetColor(0x00AA00);
    EXPECT_EQ(fc.FocusColor(), 0x00AA00u);
    FrameAware c;
    fc.AttachControl(&c);
    EXPECT_EQ(c.focus, 0x00AA00u);
    EXPECT_EQ(c.color, 0x00AA00u);

    fc.SetFrameSides(1);
    // Turning on hot tracking has side effects: the frame becomes visible and the single side
    // chosen just before is replaced by all sides.
    fc.SetFrameHotTrack(true);
    EXPECT_TRUE(fc.FrameVisible());
    EXPECT_EQ(fc.FrameSides(), kAllSides);

    TPlovaFrameController loading;
    // While settings are being loaded the reset to all sides doesn't happen, so a stored choice of
    // sides survives the hot-track value that follows it.
    loading.SetLoading(true);
    loading.SetFrameSides(2);
    loading.SetFrameHotTrack(true);
    EXPECT_EQ(loading.FrameSides(), 2);

    TPlovaFrameController legacy;
    // One old value is translated into three present ones: hot tracking and the two frame styles.
    legacy.ReadLegacyValue("FrameFlat", "True");
    EXPECT_TRUE(legacy.FrameHotTrack());
    EXPECT_EQ(legacy.FrameStyle(), fsStatus);
    EXPECT_EQ(legacy.FrameHotStyle(), fsLowered);
}

#include "controls_test.moc"
