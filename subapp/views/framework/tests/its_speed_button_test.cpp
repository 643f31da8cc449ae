// The speed button: looks by kind and state, groups, keys, glyph cells,
// colour styles and skins.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPainter>

#include "subapp/views/framework/control_palette.h"
#include "subapp/views/framework/its_speed_button.h"
#include "vf_test_util.h"

using namespace viewfw;
using vftest::Px;
using vftest::Rgb;

namespace {
// Checks a speed button by rendering it to an image and comparing single pixels, and by sending it
// events and reading its state back. The mouse and key helpers use sendEvent, which returns after
// the widget has handled the event, so a test can look at the button on the next line. Tests that
// need keyboard focus put the button in a shown form and activate that first. Expected colours
// passed through Rgb are TColor values with red in the lowest byte, while Px gives red in the
// highest.
void MouseDown(QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
// Qt reports the button state after the event, so a release carries NoButton where the press
// carries the left button.
void MouseUp(QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void SendKey(QWidget* w, QEvent::Type t, int key, bool repeat = false) {
    QKeyEvent e(t, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r", repeat);
    QApplication::sendEvent(w, &e);
}
}  // namespace

TEST(SpeedButton, LooksByKindAndState) {
    QWidget parent;
    parent.setStyleSheet("background: white");
    TITSSpeedButton normal(&parent), cancel(&parent), off(&parent);
    normal.SetCaption("确定");
    cancel.SetButtonKind(mbkCancel);
    cancel.SetCaption("取消");
    off.setEnabled(false);
    struct Case {
        TITSSpeedButton* b;
        uint32_t fill, border;
        int borderRow;   // the cancel kind's blue line lies inside a pale glow
    };
    for (const Case& c : {Case{&normal, 0xDB7435, 0xDB7435, 0}, Case{&cancel, 0xFFFFFF, 0xF48545, 1},
                          Case{&off, 0xF5F2F0, 0xE8E4E3, 0}}) {
        const QImage img = c.b->Render();
        EXPECT_EQ(Px(img, 5, 5), Rgb(c.fill));
        EXPECT_EQ(Px(img, 30, c.borderRow), Rgb(c.border));
        EXPECT_EQ(Px(img, 0, 0), 0xFFFFFFu);   // the rounded corner's outer pixel
    }
    // Filled corner blend and the caption's white text.
    const QImage img = normal.Render();
    EXPECT_EQ(Px(img, 0, 1), Rgb(0xFCF2EC));
    EXPECT_EQ(Px(img, 77, 23), 0xFFFFFFu);
    int white = 0;
    // The scan covers 38 by 16 = 608 pixels inside the blue fill. Only pure white counts, so
    // blended glyph edges add nothing and the threshold of 10 is a low one.
    for (int y = 4; y < 20; ++y)
        for (int x = 20; x < 58; ++x) white += Px(img, x, y) == 0xFFFFFF;
    EXPECT_GT(white, 10);
}

TEST(SpeedButton, CancelKindTurnsPaleBlueUnderTheMouseAndWhenFocused) {
    auto form = vftest::ShownForm();
    auto* b = new TITSSpeedButton(form.get());
    auto* other = new TITSSpeedButton(form.get());
    other->move(0, 40);
    b->SetButtonKind(mbkCancel);
    vftest::Activate(form.get());
    // Focus goes to the other button first, because a focused cancel button is pale blue as well
    // and would spoil the white check.
    vftest::Focus(other);
    EXPECT_EQ(Px(b->Render(), 5, 5), 0xFFFFFFu);
    vftest::Enter(b);
    EXPECT_EQ(Px(b->Render(), 5, 5), Rgb(0xFFF4EA));
    vftest::Leave(b);
    EXPECT_EQ(Px(b->Render(), 5, 5), 0xFFFFFFu);
    ASSERT_TRUE(vftest::Focus(b));
    EXPECT_EQ(Px(b->Render(), 5, 5), Rgb(0xFFF4EA));
}

TEST(SpeedButton, GroupedButtonsReleaseEachOther) {
    for (bool allowAllUp : {false, true}) {
        SCOPED_TRACE(allowAllUp);
        QWidget parent;
        TITSSpeedButton a(&parent), b(&parent), loner(&parent);
        for (auto* x : {&a, &b}) {
            x->SetGroupIndex(1);
            x->AllowAllUp = allowAllUp;
        }
        MouseDown(&a);
        MouseUp(&a);
        EXPECT_TRUE(a.Down());
        MouseDown(&b);
        MouseUp(&b);
        EXPECT_TRUE(b.Down());
        EXPECT_FALSE(a.Down());
        MouseDown(&b);   // clicking the pressed one
        MouseUp(&b);
        // With AllowAllUp false the second click leaves b down, so true is expected; with it true
        // the click releases b and the whole group is up.
        EXPECT_EQ(b.Down(), !allowAllUp);
        MouseDown(&loner);
        EXPECT_TRUE(loner.Down());
        MouseUp(&loner);
        EXPECT_FALSE(loner.Down());   // an ungrouped button springs back
    }
}

TEST(SpeedButton, SpaceClicksOnceAndShowsPressedUntilReleased) {
    auto form = vftest::ShownForm();
    auto* b = new TITSSpeedButton(form.get());
    vftest::Activate(form.get());
    ASSERT_TRUE(vftest::Focus(b));
    int clicks = 0;
    b->OnClick = [&](QObject*) { ++clicks; };
    SendKey(b, QEvent::KeyPress, Qt::Key_Space);
    SendKey(b, QEvent::KeyPress, Qt::Key_Space, true);   // held: the key repeats
    // The count is already 1 before any release is sent, so Space clicks on the press, and the
    // repeated press adds nothing.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->Down());
    SendKey(b, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(b->Down());
    SendKey(b, QEvent::KeyPress, Qt::Key_Return);
    SendKey(b, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
}

TEST(SpeedButton, GlyphStripCellsByState) {
    QWidget parent;
    TITSSpeedButton b(&parent);
    QImage strip(64, 16, QImage::Format_ARGB32);
    QPainter p(&strip);
    const QColor cells[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // Each cell gets its own colour: a strip 64 wide and 16 high holds 64 / 16 = 4 glyphs. In
    // order they stand for normal, disabled, pressed and hovered.
    for (int i = 0; i < 4; ++i) p.fillRect(i * 16, 0, 16, 16, cells[i]);
    p.end();
    b.SetGlyph(strip);
    EXPECT_EQ(b.NumGlyphs(), 4);
    EXPECT_EQ(b.GlyphCell(), 0);
    vftest::Enter(&b);
    EXPECT_EQ(b.GlyphCell(), 3);
    // The mouse is still over the button, so cell 2 here shows that pressed wins over hover, which
    // gave cell 3.
    b.SetDown(true);
    EXPECT_EQ(b.GlyphCell(), 2);
    b.SetDown(false);
    vftest::Leave(&b);
    b.setEnabled(false);
    EXPECT_EQ(b.GlyphCell(), 1);
    // The chosen cell is what shows.
    b.setEnabled(true);
    const QImage img = b.Render();
    bool red = false;
    // Red is cell 0, the normal state. The search runs along row 12 without fixing a column, so it
    // does not depend on where the glyph is placed horizontally.
    for (int x = 0; x < img.width() && !red; ++x) red = Px(img, x, 12) == 0xFF0000u;
    EXPECT_TRUE(red);
    b.SetGlyph(QImage());
    EXPECT_EQ(b.NumGlyphs(), 0);
}

TEST(SpeedButton, ColorStyleIsKeptAndChangesNoPixel) {
    QWidget parent;
    TITSSpeedButton b(&parent);
    b.SetCaption("查询");
    const QImage before = b.Render();
    b.SetColorStyle(lcsBlue);
    EXPECT_EQ(b.ColorStyle(), lcsBlue);
    EXPECT_EQ(b.Style(), bsModern);
    EXPECT_EQ(b.Color(), 0xFF8000u);
    EXPECT_EQ(b.Render(), before);
    b.SetColorStyle(lcsUltraFlat1);
    EXPECT_EQ(b.Style(), bsNormal);
    EXPECT_TRUE(b.Flat());
}

TEST(SpeedButton, DisablingASkinnedButtonSwitchesToTheGreySkinAndBack) {
    struct Case {
        int skin, disabledSkin;
    };
    for (const Case& c : {Case{12, 16}, Case{3, 6}}) {
        QWidget parent;
        TITSSpeedButton b(&parent);
        b.SetSkinIndex(c.skin);
        EXPECT_EQ(b.Color(), ButtonSkin(c.skin).Color);
        EXPECT_EQ(b.Style(), bsNormal);
        // Disabling moves the index from 12 to 16, or from 3 to 6, and takes the font colour of
        // that skin. The button has to remember the first index, because enabling must bring it
        // back.
        b.setEnabled(false);
        EXPECT_EQ(b.SkinIndex(), c.disabledSkin);
        EXPECT_EQ(b.FontColor(), ButtonSkin(c.disabledSkin).FontColor);
        b.setEnabled(true);
        EXPECT_EQ(b.SkinIndex(), c.skin);
        b.SetHotTrackColor(0x123456);   // a colour set by hand leaves the skin
        EXPECT_EQ(b.SkinIndex(), -1);
    }
}

TEST(SpeedButton, PalettedDisplayKeepsTheNormalStyle) {
    // DisplayDepth is a static hook shared by all buttons, so the old one is kept and put back
    // below. The check in between uses EXPECT, which goes on after a failure, so the restore is
    // still reached.
    const auto saved = TITSSpeedButton::DisplayDepth;
    TITSSpeedButton::DisplayDepth = [] { return 8; };
    TITSSpeedButton b;
    b.SetStyle(bsModern);
    EXPECT_EQ(b.Style(), bsNormal);
    TITSSpeedButton::DisplayDepth = saved;
    b.SetStyle(bsEncarta);
    EXPECT_EQ(b.Style(), bsEncarta);
}

TEST(SpeedButton, Snapshot) {
    auto form = vftest::ShownForm(360, 60);
    form->setStyleSheet("background: white");
    auto* layout = new QHBoxLayout(form.get());
    auto add = [&](const char* caption, TModalButtonKind kind, bool enabled) {
        auto* b = new TITSSpeedButton(form.get());
        b->SetCaption(QString::fromUtf8(caption));
        b->SetButtonKind(kind);
        b->setEnabled(enabled);
        b->setFixedSize(78, 24);
        layout->addWidget(b);
    };
    add("确定", mbkOK, true);
    add("取消", mbkCancel, true);
    add("导出", mbkExport, false);
    vftest::Activate(form.get());
    const std::string path = kit::SaveSnapshot(form.get(), vftest::SnapshotFolder(), "vf_speed_button");
    // Only proves that the saved file loads as an image; the looks themselves are not compared.
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
}
