// Scroll bar view and the extended panel that it scrolls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>

#include "kit_test_util.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/plova_panel_ex.h"
#include "portal/kit/plova_scl_bar.h"

using namespace kit;

namespace {
// Sends the event straight to the widget and returns once it is handled, so a test can check the
// result on its next line. The left button is the one that changed; held lists the buttons still
// down, which is why releases pass Qt::NoButton.
void ScrollMouse(QWidget* w, QEvent::Type t, QPoint p, Qt::MouseButtons held = Qt::LeftButton) {
    QMouseEvent e(t, p, w->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

TEST(ScrollBarView, LayoutOfButtonsAndThumb) {
    TPlovaScrollBarView b;   // vertical, 16 x 121, Max 100, PageSize 0
    b.Layout();
    // With 16-pixel buttons at both ends of 121 pixels, the thumb moves within y 16 to 104, which
    // is 89 pixels. A 16-pixel thumb leaves 73 pixels of travel.
    EXPECT_EQ(b.ThumbLength(), 16);
    EXPECT_EQ(b.FirstButtonRect(), QRect(0, 0, 16, 16));
    EXPECT_EQ(b.SecondButtonRect(), QRect(0, 105, 16, 16));
    EXPECT_EQ(b.ThumbRect().top(), 16);
    b.SetPosition(100);
    b.Layout();
    // At the maximum the thumb's last pixel touches the second button, which starts at 105.
    // QRect::bottom() is top + height - 1, here 88 + 16 - 1.
    EXPECT_EQ(b.ThumbRect().bottom(), 104);
    // A position past the maximum is clamped to it, not rejected.
    b.SetPosition(500);
    EXPECT_EQ(b.Position(), 100);
    // Shorter than two buttons: split in halves, no thumb.
    b.resize(16, 20);
    b.Layout();
    EXPECT_EQ(b.FirstButtonRect().height(), 10);
    // With 20 pixels split at 10, y 15 belongs to the second button.
    EXPECT_EQ(b.HitTest(QPoint(5, 15)), TPlovaScrollBarView::spSecondButton);
    EXPECT_LT(b.ThumbRect().top(), 0);
}

TEST(ScrollBarView, PageSizeBeyondTheRangeDisablesAndHides) {
    QWidget parent;
    // A child declared after its parent is destroyed first and detaches itself. In the opposite
    // order the parent would delete an object that lives on the stack.
    TPlovaScrollBarView b(&parent);
    b.SetAutoHide(true);
    parent.show();
    b.show();
    b.SetPageSize(200);
    EXPECT_FALSE(b.BarEnabled());
    // isHidden() reports the widget's own hidden state, whereas isVisible() would also depend on
    // its parents being shown.
    EXPECT_TRUE(b.isHidden());
}

TEST(ScrollBarView, HoldingAButtonStepsAtOnceThenRepeats) {
    TPlovaScrollBarView b;
    std::vector<int> deltas;
    b.OnScroll = [&](QObject*, bool, int d, bool, int) { deltas.push_back(d); };
    int last = 0;
    b.OnLastChange = [&](QObject*) { ++last; };
    // y 110 lies in the second button, which covers 105 to 120. The press itself makes the first
    // step, before the repeat has fired.
    ScrollMouse(&b, QEvent::MouseButtonPress, QPoint(5, 110));
    EXPECT_EQ(b.Position(), 1);
    EXPECT_TRUE(b.RepeatActive());
    EXPECT_EQ(b.RepeatInterval(), 500);
    // Calling the tick directly spares the test the 500 ms wait. The first tick also shortens the
    // interval to 50.
    b.RepeatTick();
    EXPECT_EQ(b.Position(), 2);
    EXPECT_EQ(b.RepeatInterval(), 50);
    ScrollMouse(&b, QEvent::MouseMove, QPoint(5, 60));   // off the button: the repeat pauses
    EXPECT_FALSE(b.RepeatActive());
    ScrollMouse(&b, QEvent::MouseMove, QPoint(5, 110));
    EXPECT_TRUE(b.RepeatActive());
    // Coming back onto the button resumes at the fast interval instead of starting over with 500.
    // The two recorded deltas below show that the return adds no step of its own.
    EXPECT_EQ(b.RepeatInterval(), 50);
    ScrollMouse(&b, QEvent::MouseButtonRelease, QPoint(5, 110), Qt::NoButton);
    EXPECT_FALSE(b.RepeatActive());
    // Two steps were made, but the whole press counts as one last change.
    EXPECT_EQ(last, 1);
    EXPECT_EQ(deltas, (std::vector<int>{1, 1}));
}

TEST(ScrollBarView, HoldingTheTrackPagesUntilTheThumbReachesTheCursor) {
    TPlovaScrollBarView b;   // vertical 16 x 121, Max 100, LargeChange 8
    b.Layout();
    ScrollMouse(&b, QEvent::MouseButtonPress, QPoint(5, 60));   // track after the thumb
    EXPECT_EQ(b.Position(), 8);
    // Forty pages of 8 would run far past 100, so only the stop at the cursor can keep the
    // position lower. The thumb's start is about 16 + position * 73 / 100, so at position 40 it
    // covers roughly 45 to 60 and reaches the cursor at y 60.
    for (int i = 0; i < 40; ++i) {
        b.RepeatTick();
        b.Layout();
    }
    // The thumb stopped under the cursor instead of running to the end.
    EXPECT_LT(b.Position(), 100);
    EXPECT_NE(b.HitTest(QPoint(5, 60)), TPlovaScrollBarView::spTrackAfter);
    EXPECT_GT(b.Position(), 8);
    int stopped = b.Position();
    b.RepeatTick();
    EXPECT_EQ(b.Position(), stopped);
    ScrollMouse(&b, QEvent::MouseButtonRelease, QPoint(5, 60), Qt::NoButton);
}

TEST(ScrollBarView, DraggingTheThumbMapsItsStartToThePosition) {
    TPlovaScrollBarView b;   // track 16..105, thumb 16 long, range 100
    std::vector<int> kinds;
    b.OnScroll = [&](QObject*, bool, int, bool, int kind) { kinds.push_back(kind); };
    // y 20 is inside the thumb, which covers 16 to 31 at position 0. The drag counts from this
    // point, so the thumb does not jump to the cursor.
    ScrollMouse(&b, QEvent::MouseButtonPress, QPoint(5, 20));
    ScrollMouse(&b, QEvent::MouseMove, QPoint(5, 20 + 36));   // half of the 73-pixel travel... nearly
    // 100 * 36 / 73 is 49.3, which rounds to 49.
    EXPECT_EQ(b.Position(), int(std::lround(100.0 * 36 / 73)));
    ScrollMouse(&b, QEvent::MouseMove, QPoint(5, 500));        // kept between the buttons
    EXPECT_EQ(b.Position(), 100);
    ScrollMouse(&b, QEvent::MouseButtonRelease, QPoint(5, 500), Qt::NoButton);
    // Stops the test here when nothing was reported, since kinds[0] on an empty vector is
    // undefined.
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds[0], 2);
}

TEST(ExtendedPanel, TranslucencyBlendsWithWhatLiesBehind) {
    TPlovaPanel back;
    back.resize(200, 100);
    back.SetColor(vcl::RGB(255, 0, 0));
    TPlovaPanelEx ex(&back);
    ex.setGeometry(10, 10, 80, 50);
    ex.SetColor(vcl::RGB(0, 0, 255));
    ex.SetCaption(QStringLiteral("半透明"));
    ex.SetTransparentEx(true);
    const QImage& clear = ex.ComposeFace();   // 255: exactly the background, no caption
    for (int y = 0; y < clear.height(); ++y)
        for (int x = 0; x < clear.width(); ++x) ASSERT_EQ(QColor(clear.pixel(x, y)), QColor(255, 0, 0)) << x << "," << y;
    // Below 255 the value weighs the panel's own colour: 128 of 255 gives blue 128 and leaves red
    // 127.
    ex.SetTransparentValue(128);
    QColor mixed(ex.ComposeFace().pixel(2, 2));
    EXPECT_EQ(mixed.red(), 127);
    EXPECT_EQ(mixed.blue(), 128);
    // 254 is almost pure panel colour, while 255 shows only the background. The scale is therefore
    // not continuous at its top end.
    ex.SetTransparentValue(254);
    EXPECT_EQ(QColor(ex.ComposeFace().pixel(2, 2)).blue(), 254);
    back.show();
    kit::SaveSnapshot(&back, kittest::SnapshotFolder(), "panel_ex");
    const QImage shot = back.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(200, 100));
    EXPECT_EQ(shot.pixelColor(150, 50), QColor(255, 0, 0));   // the parent beside the panel
    // The panel sits at (10, 10), so this is the same panel pixel (2, 2) that was checked on the
    // composed face.
    const QColor shown = shot.pixelColor(10 + 2, 10 + 2);      // the panel: blue blended over red
    EXPECT_EQ(shown.blue(), 254);
    EXPECT_EQ(shown.red(), 1);
}

TEST(ExtendedPanel, NestedTransparentPanelShowsItsParentsFace) {
    TPlovaPanel back;
    back.resize(200, 100);
    back.SetColor(vcl::RGB(255, 0, 0));
    TPlovaPanelEx outer(&back);
    outer.setGeometry(0, 0, 150, 80);
    outer.SetColor(vcl::RGB(0, 255, 0));
    TPlovaPanelEx inner(&outer);
    inner.setGeometry(10, 10, 50, 30);
    inner.SetTransparentEx(true);
    // Green comes from the direct parent; red would mean the outer panel had been skipped.
    EXPECT_EQ(QColor(inner.ComposeFace().pixel(5, 5)), QColor(0, 255, 0));
}

TEST(ExtendedPanel, ParentColourChangeAndSetTransparentShowTheNewBackground) {
    TPlovaPanel back;
    back.resize(200, 100);
    back.SetColor(vcl::RGB(255, 0, 0));
    TPlovaPanelEx clear(&back);
    clear.setGeometry(10, 10, 80, 50);
    clear.SetTransparentEx(true);
    TPlovaPanelEx opaque(&back);
    opaque.setGeometry(100, 10, 80, 50);
    opaque.SetColor(vcl::RGB(0, 0, 255));
    back.show();
    auto shown = [](QWidget& w) { return QColor(w.grab().toImage().pixel(40, 25)); };
    EXPECT_EQ(shown(clear), QColor(255, 0, 0));
    EXPECT_EQ(shown(opaque), QColor(0, 0, 255));
    // The see-through panel follows its parent's new colour.
    back.SetColor(vcl::RGB(0, 255, 0));
    EXPECT_EQ(shown(clear), QColor(0, 255, 0));
    // SetTransparent (not only SetTransparentEx) drops the background kept
    // from before the parent changed.
    back.SetColor(vcl::RGB(255, 255, 0));
    opaque.SetTransparent(true);
    // Red or green here would be a background kept from an earlier parent colour.
    EXPECT_EQ(shown(opaque), QColor(255, 255, 0));
}

TEST(ExtendedPanel, PictureRectKeepsRatioAndCentres) {
    QRect r = TPlovaCustomPanelEx::CalcPictureRect(QSize(400, 200), poxProportional | poxCenter, QSize(100, 100));
    // 400 x 200 shrinks by four to 100 x 50, and centring leaves (100 - 50) / 2 = 25 above it.
    EXPECT_EQ(r, QRect(0, 25, 100, 50));
    // A picture that already fits is not enlarged, and without poxCenter it stays at the top left.
    EXPECT_EQ(TPlovaCustomPanelEx::CalcPictureRect(QSize(40, 20), poxProportional, QSize(100, 100)), QRect(0, 0, 40, 20));
    EXPECT_EQ(TPlovaCustomPanelEx::CalcPictureRect(QSize(40, 20), poxStretch, QSize(100, 60)), QRect(0, 0, 100, 60));
    // With poAutoSize the panel takes the picture's size.
    TPlovaPanelEx ex;
    ex.resize(50, 50);
    ex.SetPictureOptions(poxAutoSize);
    QImage pic(120, 70, QImage::Format_RGB32);
    pic.fill(Qt::green);
    ex.SetPicture(pic);
    EXPECT_EQ(ex.size(), QSize(120, 70));
}

TEST(ExtendedPanel, WideChildrenShowTheBarAndScrollingMovesThem) {
    QWidget host;
    TPlovaPanelEx ex(&host);
    ex.setGeometry(0, 0, 200, 100);
    QWidget child(&ex);
    child.setGeometry(150, 10, 150, 20);   // extends to 300
    TPlovaScrollBarView hbar(&host);
    // Attaching the bar is enough to size and show it: the content reaches 300 in a panel 200
    // wide.
    ex.SetHScrollBar(&hbar);
    EXPECT_FALSE(hbar.isHidden());
    EXPECT_EQ(hbar.PageSize(), 200);
    hbar.SetPosition(50);
    // Scrolling moves the children, 150 - 50 = 100, and leaves the panel where it is.
    EXPECT_EQ(child.x(), 100);
    EXPECT_EQ(ex.pos(), QPoint(0, 0));
    // The wide child goes away while scrolled: the content is pulled back.
    child.setGeometry(child.x(), 10, 60, 20);
    ex.UpdateHorzBar();
    // Unscrolled, the child now spans 150 to 210, so 210 - 200 = 10 is the furthest position and
    // the child lands at 150 - 10.
    EXPECT_EQ(child.x(), 140);   // as far as the position allows
    EXPECT_EQ(hbar.Position(), 10);
    child.setGeometry(child.x(), 10, 30, 20);
    ex.UpdateHorzBar();
    EXPECT_TRUE(hbar.isHidden());
    // The content ends at 180 and fits, so the scroll offset is undone completely along with
    // hiding the bar.
    EXPECT_EQ(child.x(), 150);
}

TEST(ExtendedPanel, BarsFollowThePanelsVisibility) {
    QWidget host;
    TPlovaPanelEx ex(&host);
    ex.setGeometry(0, 0, 200, 100);
    QWidget child(&ex);
    child.setGeometry(150, 10, 150, 20);
    TPlovaScrollBarView hbar(&host);
    ex.SetHScrollBar(&hbar);
    ASSERT_FALSE(hbar.isHidden());
    ex.hide();
    EXPECT_TRUE(hbar.isHidden());
    ex.show();
    EXPECT_FALSE(hbar.isHidden());
}

// An aligned panel whose content grows taller than it gives the vertical bar
// (aligned beside it in the same parent) its room at once: the parent lays
// its children out again as the bar shows, and again as it goes.
TEST(ExtendedPanel, AnAlignedPanelMakesRoomForItsBarAtOnce) {
    TPlovaPanel host;
    host.SetBorderWidth(0);
    host.setGeometry(0, 0, 300, 200);
    TPlovaScrollBarView vbar(&host);
    vcl::SetAlign(&vbar, vcl::alRight);
    TPlovaPanelEx ex(&host);
    vcl::SetAlign(&ex, vcl::alClient);
    ex.SetVScrollBar(&vbar);
    host.Realign();
    // The width while the bar is hidden and takes no room; both later checks compare against it.
    const int full = ex.width();
    ASSERT_TRUE(vbar.isHidden());
    QWidget tall(&ex);
    tall.setGeometry(10, 0, 50, 400);
    ex.UpdateVertBar();
    ASSERT_FALSE(vbar.isHidden());
    // No Realign call comes between the update and this check, so the update itself must cause the
    // new layout.
    EXPECT_EQ(ex.width(), full - vbar.width());
    EXPECT_EQ(vbar.x(), ex.x() + ex.width());
    tall.setGeometry(10, 0, 50, 40);
    ex.UpdateVertBar();
    ASSERT_TRUE(vbar.isHidden());
    EXPECT_EQ(ex.width(), full);
}
