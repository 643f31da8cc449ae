// Form shadow: template alphas, band rules, activation timer, hit-through.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "kit_test_util.h"
#include "portal/kit/display_compositing.h"
#include "portal/kit/shadow_frame.h"

using namespace kit;

namespace {
int A(const QImage& img, int x, int y) { return int(reinterpret_cast<const uint32_t*>(img.constScanLine(y))[x] >> 24); }
}

TEST(FormShadow, ProductTableMultipliesWithoutDivision) {
    EXPECT_EQ(ProductTable[255 * 256 + 255], 255);
    EXPECT_EQ(ProductTable[128 * 256 + 255], 128);
    EXPECT_EQ(ProductTable[100 * 256 + 3], 1);
}

TEST(FormShadow, DefaultTemplateBandsHaveTheKnownAlphas) {
    QWidget form;
    form.resize(200, 100);
    TFormShadow s;
    s.SetTargetForm(&form);
    s.BuildRectShadow(200, 100);
    const QImage& t = s.CornerTemplate();
    std::vector<int> top, left, bottom;
    for (int y = 0; y < 16; ++y) top.push_back(A(t, 65, y));
    for (int x = 0; x < 16; ++x) left.push_back(A(t, x, 65));
    for (int y = 119; y < 135; ++y) bottom.push_back(A(t, 65, y));
    EXPECT_EQ(top, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 63, 95, 143}));
    EXPECT_EQ(left, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 4, 7, 17, 28, 60, 77, 116}));
    EXPECT_EQ(bottom, (std::vector<int>{86, 58, 44, 29, 22, 14, 11, 7, 5, 3, 2, 1, 1, 0, 0, 0}));
    // The composed picture is 16 pixels larger on every side.
    EXPECT_EQ(s.ShadowBitmap().size(), QSize(232, 132));
    EXPECT_EQ(A(s.ShadowBitmap(), 100, 15), 143);
}

TEST(FormShadow, NoBlurLeavesTheBandsClear) {
    QWidget form;
    TFormShadow s;
    s.SetBlurPasses(0);
    s.SetTargetForm(&form);
    s.BuildRectShadow(100, 100);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(A(s.CornerTemplate(), 65, y), 0);
}

TEST(FormShadow, NarrowFormsGetCornersButNoBands) {
    QWidget form;
    TFormShadow s;
    s.SetTargetForm(&form);
    s.BuildRectShadow(20, 20);   // W' = 52 < 64, H' = 52 < 63
    EXPECT_EQ(s.ShadowBitmap().size(), QSize(52, 52));
    TFormShadow inside;
    QWidget parent;
    QWidget child(&parent);
    inside.SetTargetForm(&child);
    inside.BuildRectShadow(100, 100);
    EXPECT_TRUE(inside.ShadowBitmap().isNull());   // a form inside a parent gets no picture
}

TEST(FormShadow, ActivationStartsTheTimerOnceAndFollowsTheForm) {
    QWidget form;
    form.setGeometry(100, 100, 200, 120);
    TFormShadow s;
    s.SetTargetForm(&form);
    s.SetShadowActive(true);
    EXPECT_TRUE(s.TimerRunning());
    EXPECT_EQ(s.TimerInterval(), 20);
    s.SetShadowActive(true);
    EXPECT_EQ(s.TimerInterval(), 20);
    form.show();
    EXPECT_TRUE(kittest::PumpUntil([&] { return s.ShadowActive() && s.BuiltSize() == QSize(200, 120); }));
    EXPECT_EQ(s.BuiltSize(), QSize(200, 120));
    EXPECT_EQ(s.pos(), s.ShadowOrigin(form.x(), form.y()));
    form.move(150, 130);
    kittest::PumpUntil([&] { return s.pos() == QPoint(form.x() - 16, form.y() - 16); }, 200);
    EXPECT_EQ(s.pos(), QPoint(form.x() - 16, form.y() - 16));
    EXPECT_TRUE(s.testAttribute(Qt::WA_TransparentForMouseEvents) ||
                (s.windowFlags() & Qt::WindowTransparentForInput));
    form.hide();
    EXPECT_FALSE(s.isVisible());
    s.SetShadowActive(false);
    EXPECT_FALSE(s.TimerRunning());
}

TEST(FormShadow, ShapedFormsTakeTheShadowFromTheirMask) {
    // The shape is the form's mask as set (the offscreen platform cannot
    // show it); the shadow bitmap is what the code builds from it.
    QWidget form;
    form.resize(100, 80);
    form.setMask(QRegion(0, 0, 100, 80, QRegion::Ellipse));
    TFormShadow s;
    s.SetTargetForm(&form);
    s.BuildRegionShadow();
    ASSERT_TRUE(s.RegionShaped());
    EXPECT_EQ(s.ShadowBitmap().size(), QSize(132, 112));
    EXPECT_EQ(A(s.ShadowBitmap(), 66, 56), 0);        // inside the shape: clear
    EXPECT_GT(A(s.ShadowBitmap(), 66, 16 + 80), 0);   // just below it: shadow
    EXPECT_EQ(A(s.ShadowBitmap(), 0, 0), 0);          // far corner: nothing
}

namespace {
// A white 100 x 80 form whose right half is painted in the colour c.
struct HalfKeyedForm {
    QWidget form;
    QWidget right{&form};
    explicit HalfKeyedForm(QColor c) {
        form.resize(100, 80);
        QPalette pw;
        pw.setColor(QPalette::Window, Qt::white);
        form.setPalette(pw);
        form.setAutoFillBackground(true);
        right.setGeometry(50, 0, 50, 80);
        QPalette pr;
        pr.setColor(QPalette::Window, c);
        right.setPalette(pr);
        right.setAutoFillBackground(true);
    }
};
}  // namespace

TEST(FormShadow, TransparentColourPixelsCastNoShadowAndLetItThrough) {
    HalfKeyedForm f(QColor(255, 0, 255));
    SetFormTransparentColor(&f.form, true, 0x00FF00FF);
    TFormShadow s;
    s.SetTargetForm(&f.form);
    s.BuildRegionShadow();
    ASSERT_TRUE(s.RegionShaped());
    EXPECT_EQ(A(s.ShadowBitmap(), 16 + 20, 16 + 40), 0);   // the opaque half: the form covers it
    // Just inside the see-through half the opaque half's shadow shows.
    EXPECT_GT(A(s.ShadowBitmap(), 16 + 51, 16 + 40), 0);
    // Far inside it nothing casts a shadow.
    EXPECT_EQ(A(s.ShadowBitmap(), 16 + 95, 16 + 40), 0);
}

TEST(FormShadow, ChangedTransparentColourRebuildsOnEveryRequest) {
    HalfKeyedForm f(QColor(255, 0, 255));
    SetFormTransparentColor(&f.form, true, 0x00FF00FF);
    TFormShadow s;
    s.SetTargetForm(&f.form);
    s.BuildRectShadow(100, 80);
    ASSERT_FALSE(s.RegionShaped());
    s.BuildRegionShadow();   // same size, same colour: nothing to build
    EXPECT_FALSE(s.RegionShaped());
    SetFormTransparentColor(&f.form, true, 0x0000FF00);
    s.BuildRegionShadow();
    EXPECT_TRUE(s.RegionShaped());
    s.BuildRectShadow(100, 80);   // still not the colour it had when attached
    EXPECT_FALSE(s.RegionShaped());
}

TEST(FormShadow, OnlyATransparentColourFormLendsItsOpacity) {
    // The offscreen platform cannot show window opacity; the form keeps the
    // value set, and this checks the constant alpha the shadow decides on.
    HalfKeyedForm f(QColor(255, 0, 255));
    f.form.setWindowOpacity(0.5);
    const int alphaBlendValue = int(f.form.windowOpacity() * 255 + 0.5);
    TFormShadow plain;
    plain.SetTargetForm(&f.form);
    plain.BuildRectShadow(100, 80);
    plain.CopyFormPicture();
    EXPECT_EQ(plain.SourceConstantAlpha(), 255);
    SetFormTransparentColor(&f.form, true, 0x00FF00FF);
    TFormShadow keyed;
    keyed.SetTargetForm(&f.form);
    keyed.BuildRegionShadow();
    keyed.CopyFormPicture();
    EXPECT_EQ(keyed.SourceConstantAlpha(), alphaBlendValue);
}

TEST(FormShadow, MinimisedOrMaximisedFormsHideItAndRestoringShowsItAgain) {
    QWidget form;
    form.setGeometry(100, 100, 200, 120);
    TFormShadow s;
    s.SetTargetForm(&form);
    s.SetShadowActive(true);
    form.show();
    ASSERT_TRUE(kittest::PumpUntil([&] { return s.ShadowActive() && s.isVisible(); }));
    form.setWindowState(Qt::WindowMinimized);
    kittest::PumpUntil([&] { return !s.isVisible(); }, 200);
    EXPECT_FALSE(s.isVisible());
    form.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(kittest::PumpUntil([&] { return s.isVisible(); }, 300));
    form.setWindowState(Qt::WindowMaximized);
    kittest::PumpUntil([&] { return !s.isVisible(); }, 200);
    EXPECT_FALSE(s.isVisible());
}

TEST(FormShadow, ASecondFormTakesTheHookFromTheFirst) {
    QWidget a, b;
    a.setGeometry(100, 100, 200, 120);
    b.setGeometry(400, 100, 150, 90);
    TFormShadow s;
    s.SetTargetForm(&a);
    s.SetTargetForm(&a);   // already attached: nothing
    EXPECT_EQ(s.TargetForm(), &a);
    s.SetShadowActive(true);
    a.show();
    b.show();
    ASSERT_TRUE(kittest::PumpUntil([&] { return s.ShadowActive(); }));
    s.SetTargetForm(&b);
    EXPECT_EQ(s.TargetForm(), &b);
    QPoint before = s.pos();
    a.move(130, 130);   // the first form's moves no longer reach the shadow
    kittest::Pump(20);
    EXPECT_EQ(s.pos(), before);
    b.move(420, 120);
    EXPECT_TRUE(kittest::PumpUntil([&] { return s.pos() == QPoint(b.x() - 16, b.y() - 16); }, 300));
}

TEST(FormShadow, OffscreenDisplaysComposeAsBefore) {
    SetCompositingProbe({});
    EXPECT_TRUE(DisplayCanComposite());
}

TEST(FormShadow, TheShadowWindowShowsOnlyWhereTheDisplayCanCompositeIt) {
    // Without a compositor the clear band would be drawn black around the
    // form: the shadow keeps following the form but its window stays hidden.
    for (bool composites : {true, false}) {
        SCOPED_TRACE(composites);
        int asked = 0;
        SetCompositingProbe([&] { ++asked; return composites; });
        QWidget form;
        form.setGeometry(100, 100, 200, 120);
        TFormShadow s;
        s.SetTargetForm(&form);
        s.SetShadowActive(true);
        form.show();
        ASSERT_TRUE(kittest::PumpUntil([&] { return s.ShadowActive() && s.BuiltSize() == QSize(200, 120); }));
        kittest::PumpUntil([&] { return s.isVisible(); }, 100);
        EXPECT_EQ(s.isVisible(), composites);
        EXPECT_GT(asked, 0);
        const int askedBeforeMove = asked;
        form.move(150, 130);
        kittest::PumpUntil([&] { return s.pos() == QPoint(150 - 16, 130 - 16); }, 200);
        EXPECT_EQ(s.pos(), QPoint(150 - 16, 130 - 16));
        EXPECT_EQ(s.isVisible(), composites);
        // A shown shadow does not ask again on every move.
        if (composites) EXPECT_EQ(asked, askedBeforeMove);
        form.hide();
        EXPECT_FALSE(s.isVisible());
    }
    SetCompositingProbe({});
}

TEST(FormShadow, TheShadowNeverKeepsTheActivationFromItsForm) {
    // The offscreen display activates every window it shows, the shadow too:
    // the form's fields then never took the focus.
    QWidget form;
    form.setGeometry(100, 100, 200, 120);
    auto* edit = new QLineEdit(&form);
    TFormShadow s;
    s.SetTargetForm(&form);
    s.SetShadowActive(true);
    form.show();
    ASSERT_TRUE(kittest::PumpUntil([&] { return s.isVisible(); }));
    s.activateWindow();
    EXPECT_TRUE(kittest::PumpUntil([&] { return form.isActiveWindow(); }))
        << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    edit->setFocus();
    EXPECT_TRUE(kittest::PumpUntil([&] { return edit->hasFocus(); }));
    form.hide();
    s.SetShadowActive(false);
}
