// Picture buttons: looks by mouse and enabled state, groups, slicing.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QApplication>

#include "kit_test_util.h"
#include "portal/kit/plova_image_button.h"

using namespace kit;
using lumaskin::TPNGObject;

namespace {
// The picture is ARGB32, so the alpha of c reaches the button as well. The tests use that for
// half-transparent faces and for a fully transparent one.
void Solid(TPNGObject& p, QColor c, int w = 20, int h = 20) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    p.AssignImage(img);
}
// Sends the event straight to w, so the widget need not be shown and its handlers have finished
// when the call returns. As Qt reports it, b is the button that changed, while the set of held
// buttons is already empty on a release.
void Press(QWidget* w, QEvent::Type t, Qt::MouseButton b = Qt::LeftButton) {
    QPointF pos(5, 5);
    QMouseEvent e(t, pos, w->mapToGlobal(pos), b, t == QEvent::MouseButtonRelease ? Qt::NoButton : b, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Enter(QWidget* w) {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &e);
}
}  // namespace

TEST(PngButton, NoPicturesShowsADashedRectangle) {
    TPNGImageButton b;
    QImage img = b.Render();
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 255);   // the dashed outline starts at the corner
    EXPECT_EQ(qAlpha(img.pixel(25, 25)), 0);
}

TEST(PngButton, DisabledWithoutPictureUsesAThirdOfTheAlpha) {
    TPNGImageButton b;
    TPNGObject n;
    // 240 divides by three without a remainder, so the expected 80 doesn't depend on rounding.
    Solid(n, QColor(255, 0, 0, 240));
    b.SetPngImg(&n);
    EXPECT_EQ(b.size(), QSize(20, 20));
    b.setEnabled(false);
    // No disabled picture was ever set: the button derives one from the normal picture. The
    // addresses are compared because PictureToDraw returns one of the button's own pictures.
    ASSERT_EQ(b.PictureToDraw(), &b.PngDisabled());
    EXPECT_EQ(b.PngDisabled().Alpha(3, 3), 80);
    b.setEnabled(true);
    EXPECT_EQ(b.PictureToDraw(), &b.PngImg());
}

TEST(PngButton, ReleaseShowsUpThenOver) {
    TPNGImageButton b;
    TPNGObject n, over, down, up;
    // Four different pictures, so that each state has its own. Current() is compared with the
    // button's own members, not with these locals.
    Solid(n, Qt::red);
    Solid(over, Qt::green);
    Solid(down, Qt::blue);
    Solid(up, Qt::yellow);
    b.SetPngImg(&n);
    b.SetPngOver(&over);
    b.SetPngDown(&down);
    b.SetPngUp(&up);
    int clicks = 0;
    b.OnClick = [&](QObject*) { ++clicks; };
    Press(&b, QEvent::MouseButtonPress);
    EXPECT_EQ(b.Current(), &b.PngDown());
    Press(&b, QEvent::MouseButtonRelease);
    // A release leads to the up picture, not straight back to over or normal, and it is the
    // release that counts the click.
    EXPECT_EQ(b.Current(), &b.PngUp());
    EXPECT_EQ(clicks, 1);
    Press(&b, QEvent::MouseButtonRelease);   // already PngUp: next is PngOver
    EXPECT_EQ(b.Current(), &b.PngOver());
}

TEST(PngButton, GroupReleasesTheOtherDownButton) {
    QWidget parent;
    TPNGImageButtonEx a(&parent), b(&parent), c(&parent);
    TPNGObject n, down;
    Solid(n, Qt::red);
    Solid(down, Qt::blue);
    // Same parent and same group index: that makes the three buttons exclude each other.
    for (auto* x : {&a, &b, &c}) {
        x->SetPngImg(&n);
        x->SetPngDown(&down);
        x->SetGroupIndex(1);
    }
    a.SetDown(true);
    // Pressing b has to do two things: set b down and release a, which then shows its normal
    // picture again.
    Press(&b, QEvent::MouseButtonPress);
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());
    EXPECT_EQ(a.Current(), &a.PngImg());
    // The handler is attached only now, so the press that first put b down cannot add to the
    // count.
    int ups = 0;
    b.OnMouseUp = [&](QObject*, Qt::MouseButton, int, int) { ++ups; };
    // A second press on the button that is already down doesn't let it up: a group keeps its
    // choice. The release that follows isn't reported through OnMouseUp either.
    Press(&b, QEvent::MouseButtonPress);
    EXPECT_TRUE(b.Down());
    Press(&b, QEvent::MouseButtonRelease);
    EXPECT_EQ(ups, 0);
}

TEST(PngButton, StretchKeepsFixedRows) {
    TPNGImageButton b;
    QImage img(20, 20, QImage::Format_ARGB32);
    // Three bands: rows 0 to 4 red, 5 to 14 green, 15 to 19 blue. Each checked row below lies next
    // to a border between bands, so a shift by one row fails.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) img.setPixel(x, y, y < 5 ? 0xFFFF0000 : y < 15 ? 0xFF00FF00 : 0xFF0000FF);
    TPNGObject p;
    p.AssignImage(img);
    b.SetPngImg(&p);
    // With automatic sizing the button takes the size of its picture, as the 20 x 20 check above
    // shows. It's turned off before the resize so that the button can be taller than the picture.
    b.SetAutoSize(false);
    b.resize(20, 60);
    b.SetStretch(true);
    b.SetFixedHeight(5);
    QImage r = b.Render();
    EXPECT_EQ(r.pixel(10, 4), 0xFFFF0000u);
    // The 5 top and 5 bottom rows keep their height and the 10 green rows between them fill the
    // remaining 50: green covers rows 5 to 54, blue 55 to 59.
    EXPECT_EQ(r.pixel(10, 5), 0xFF00FF00u);
    EXPECT_EQ(r.pixel(10, 54), 0xFF00FF00u);
    EXPECT_EQ(r.pixel(10, 55), 0xFF0000FFu);
    // 2 x FixedHeight is not less than the height: the picture stretches whole.
    b.SetFixedHeight(30);
    // 2 x 30 equals the height of 60, which already counts as too much. The factor is then 60 / 20
    // = 3 throughout: row 14 comes from source row 4, row 16 from source row 5.
    r = b.Render();
    EXPECT_EQ(r.pixel(10, 14), 0xFFFF0000u);   // the top 5 rows became 15
    EXPECT_EQ(r.pixel(10, 16), 0xFF00FF00u);
}

TEST(PngPicture, AlphaRowsAreWritable) {
    TPNGObject p(lumaskin::COLOR_RGBALPHA, 8, 4, 2);
    auto row = p.GetAlphaScanline(1);
    ASSERT_TRUE(row);
    // The scan line points into the picture itself: a write shows up in Alpha at once, and only in
    // its own row. Row 0 still has the 0 a new picture starts with.
    row[2] = 77;
    EXPECT_EQ(p.Alpha(2, 1), 77);
    EXPECT_EQ(p.Alpha(2, 0), 0);
    TPNGObject rgb;
    QImage img(3, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    rgb.AssignImage(img, lumaskin::COLOR_RGB);
    EXPECT_FALSE(rgb.GetAlphaScanline(0));   // no alpha channel
}

TEST(PngState, StateIndexNeedsAPicture) {
    TPNGImageState s;
    TPNGObject one;
    Solid(one, Qt::red);
    // The picture has to be in place before its index is chosen, since an index without a picture
    // is refused.
    s.SetPngState(1, &one);
    s.SetStateIndex(1);
    s.SetStateIndex(2);   // empty PngState2: nothing changes
    EXPECT_EQ(s.StateIndex(), 1);
    EXPECT_EQ(s.Current(), &s.PngState1());
    // An index outside the states is ignored in the same way as an empty one: no error, and the
    // old state stays.
    s.SetStateIndex(7);
    EXPECT_EQ(s.StateIndex(), 1);
}

TEST(PngButton, SnapshotOfAGroup) {
    QWidget parent;
    parent.resize(260, 40);
    parent.setStyleSheet(QStringLiteral("background: #2b7fd0;"));
    const char* captions[] = {"首页", "申报", "查询"};
    // Buttons of 80 pixels every 85 start at x = 5, 90 and 175. That leaves gaps of 5 pixels; x =
    // 87 below is the middle of the first.
    for (int i = 0; i < 3; ++i) {
        auto* b = new TPNGImageButtonEx(&parent);
        // Both pictures are gone at the end of each pass, long before the buttons are drawn. The
        // test therefore relies on the buttons not needing them after the setters return.
        TPNGObject n, down;
        Solid(n, QColor(255, 255, 255, 40), 80, 30);
        Solid(down, QColor(255, 255, 255, 140), 80, 30);
        b->SetPngImg(&n);
        b->SetPngDown(&down);
        b->SetGroupIndex(1);
        b->SetCaption(QString::fromUtf8(captions[i]));
        b->move(5 + i * 85, 5);
    }
    parent.show();
    kit::SaveSnapshot(&parent, kittest::SnapshotFolder(), "png_buttons");
    const QImage shot = parent.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(260, 40));
    const QColor blue(0x2b, 0x7f, 0xd0);
    EXPECT_EQ(shot.pixelColor(87, 20), blue);   // between the first two buttons: the parent
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect button(5 + i * 85, 5, 80, 30);
        // The button's translucent white face lightens the blue behind it.
        QColor face = shot.pixelColor(button.left() + 2, button.top() + 2);
        // White at alpha 40 over the parent's red of 43 gives about 43 + 212 x 40 / 255 = 76:
        // lighter than the blue, but far from solid white.
        EXPECT_GT(face.red(), blue.red());
        EXPECT_LT(face.red(), 255);
        // Its caption is drawn, and only inside the button.
        QRect ink;
        // Collects the bounding box of all pixels that are neither face nor parent colour. The
        // scan covers the full height and two pixels beyond the button on either side, so a
        // caption that spills over makes the box too large and the contains check fails.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 5 + i * 85 - 2; x < 5 + i * 85 + 82; ++x)
                if (x >= 0 && shot.pixelColor(x, y) != face && shot.pixelColor(x, y) != blue) ink |= QRect(x, y, 1, 1);
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_TRUE(button.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
}

TEST(PngButton, DisabledCaptionIsGrey) {
    TPNGImageButtonEx b;
    TPNGObject n;
    // With alpha 0 the face adds nothing, so an opaque pixel in the result can only come from the
    // caption.
    Solid(n, QColor(255, 255, 255, 0), 80, 30);
    b.SetPngImg(&n);
    b.SetCaption(QStringLiteral("确定"));
    b.setEnabled(false);
    QImage r = b.Render();
    bool grey = false;
    // One exact match is enough, because smoothed edges of the characters mix the grey with
    // transparency. The alpha needs its own test: building a QColor from a pixel value drops it.
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (QColor(r.pixel(x, y)).rgb() == QColor(109, 109, 109).rgb() && qAlpha(r.pixel(x, y)) == 255) grey = true;
    EXPECT_TRUE(grey);
}
