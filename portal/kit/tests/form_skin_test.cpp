// Form skin: skinning only bordered forms, button layout, hit testing,
// presses and releases, pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QWindow>
#include <QTimer>
#include <algorithm>

#include "kit_test_util.h"
#include "platform/testkit/scratch.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/common_form_skin.h"

using namespace kit;
using namespace vcl;

TEST(FormSkin, BorderlessFormIsNotSkinned) {
    QWidget form(nullptr, Qt::Window | Qt::FramelessWindowHint);
    auto skin = NewCommonFormSkin(&form);
    skin->SetActive(true);
    EXPECT_TRUE(skin->GetActive());
    EXPECT_FALSE(skin->GetSkinObject()->InEffect());
}

namespace {
// A 400 x 300 form with all three buttons, skinned without fades.
struct SkinnedForm {
    QWidget form{nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint};
    std::shared_ptr<ICommonFormSkin> skin;
    SkinnedForm() {
        form.resize(400, 300);
        skin = NewCommonFormSkin(&form);
        skin->SetAnimate(false);
        skin->SetActive(true);
    }
};
}  // namespace

namespace {
// The skin's mask of a normal form: the whole form but its cut top-left
// corner (what the skin decides; the offscreen platform cannot show shapes).
void ExpectRoundedMask(const QWidget& form) {
    const QRegion m = form.mask();
    const int W = form.width(), H = form.height();
    EXPECT_FALSE(m.contains(QPoint(0, 0)));
    for (QPoint inside : {QPoint(W / 2, 0), QPoint(0, H / 2), QPoint(W / 2, H / 2), QPoint(W - 1, H / 2), QPoint(W / 2, H - 1)})
        EXPECT_TRUE(m.contains(inside)) << inside.x() << "," << inside.y();
    EXPECT_LE(m.boundingRect().right(), W);
    EXPECT_LE(m.boundingRect().bottom(), H);
}
}  // namespace

TEST(FormSkin, ShapeRoundsTheCornersOfANormalForm) {
    SkinnedForm f;
    f.form.show();
    kittest::Pump(5);
    ExpectRoundedMask(f.form);
}

TEST(FormSkin, HitTestingOfButtonsEdgesAndTitle) {
    SkinnedForm f;
    QWidget& form = f.form;
    TCommonFormSkin* s = f.skin->GetSkinObject();
    ASSERT_TRUE(s->InEffect());
    EXPECT_EQ(s->CloseRect(), QRect(367, 0, 33, 19));
    EXPECT_EQ(s->MaxRect(), QRect(337, 0, 30, 19));
    EXPECT_EQ(s->MinRect(), QRect(307, 0, 30, 19));
    EXPECT_EQ(s->HitTest(QPoint(380, 10)), HTCLOSE);
    EXPECT_EQ(s->HitTest(QPoint(397, 10)), HTRIGHT);      // the close hit area stops short of the edge
    EXPECT_EQ(s->HitTest(QPoint(398, 1)), HTTOPRIGHT);
    EXPECT_EQ(s->HitTest(QPoint(320, 2)), HTTOP);         // above the minimise button: resize
    EXPECT_EQ(s->HitTest(QPoint(320, 10)), HTMINBUTTON);
    EXPECT_EQ(s->HitTest(QPoint(100, 12)), HTCAPTION);
    EXPECT_EQ(s->HitTest(QPoint(100, 200)), HTCLIENT);
    // Press minimise, release over close: nothing but the looks.
    s->NcButtonDown(HTMINBUTTON);
    EXPECT_TRUE(s->MinDown);
    s->ButtonUp(QPoint(380, 10));
    EXPECT_FALSE(s->MinDown);
    EXPECT_TRUE(s->SysCommands().empty());
    s->NcButtonDown(HTCLOSE);
    form.setWindowTitle(QStringLiteral("消息历史"));
    form.show();
    kit::SaveSnapshot(&form, kittest::SnapshotFolder(), "form_skin");
    {
        const QImage shot = form.grab().toImage();
        ASSERT_EQ(shot.size(), QSize(400, 300));
        const QColor border = ToQColor(f.skin->GetBorderColor());
        EXPECT_EQ(shot.pixelColor(0, 150), border);     // left edge
        EXPECT_EQ(shot.pixelColor(399, 150), border);   // right edge
        EXPECT_EQ(shot.pixelColor(200, 299), border);   // bottom edge
        // The white title text sits in the title bar, left of the buttons.
        QRect ink;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x)
                if (shot.pixelColor(x, y) == QColor(Qt::white)) ink |= QRect(x, y, 1, 1);
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_TRUE(QRect(26, 6, 400 - 26 - 120, 25 - 6).contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
    s->ButtonUp(QPoint(380, 10));
    ASSERT_EQ(s->SysCommands().size(), 1u);
    EXPECT_EQ(s->SysCommands()[0], SC_CLOSE);
}

TEST(FormSkin, MaximisedFormsHaveNoResizeEdges) {
    SkinnedForm f;
    QWidget& form = f.form;
    TCommonFormSkin* s = f.skin->GetSkinObject();
    form.showMaximized();
    kittest::PumpUntil([&] { return form.isMaximized(); }, 200);
    if (!form.isMaximized()) GTEST_SKIP() << "the platform does not maximise";
    EXPECT_EQ(s->HitTest(QPoint(320, 2)), HTCAPTION);
    EXPECT_EQ(s->HitTest(QPoint(form.width() - 1, 1)), HTCAPTION);
    // Square corners, and the middle button shows the restore pictures.
    // (The mask is what the skin sets; the offscreen platform cannot show
    // window shapes.)
    kittest::Pump(5);
    EXPECT_TRUE(form.mask().isEmpty());
    QImage restore(30, 19, QImage::Format_ARGB32);
    restore.fill(QColor(255, 0, 255));
    s->RestoreNormalImg.AssignImage(restore);
    QImage frame = s->RenderFrame();
    EXPECT_EQ(QColor(frame.pixel(s->MaxRect().center().x(), 10)), QColor(255, 0, 255));
    form.showNormal();
    kittest::PumpUntil([&] { return !form.isMaximized(); }, 200);
    EXPECT_FALSE(form.mask().isEmpty());   // rounded again in the normal state
    ExpectRoundedMask(form);
}

TEST(FormSkin, MissingIconsTakeNoRoom) {
    QWidget noMax(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    noMax.resize(300, 200);
    auto a = NewCommonFormSkin(&noMax);
    a->SetActive(true);
    EXPECT_EQ(a->GetSkinObject()->MinRect(), QRect(300 - 33 - 30, 0, 30, 19));   // directly left of close
    QWidget noSys(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint);
    noSys.resize(300, 200);
    auto b = NewCommonFormSkin(&noSys);
    b->SetActive(true);
    EXPECT_EQ(b->GetSkinObject()->MaxRect(), QRect(270, 0, 30, 19));
    EXPECT_NE(b->GetSkinObject()->HitTest(QPoint(299, 10)), HTCLOSE);
}

TEST(FormSkin, PicturesAndEdgeFading) {
    QImage img(200, 150, QImage::Format_ARGB32);
    img.fill(QColor(10, 20, 30));
    lumaskin::TPNGObject pic;
    pic.AssignImage(img);
    EXPECT_EQ(FadePngEdges(pic), RGB(10, 20, 30));
    testkit::ScratchDir dir;
    std::string other = dir.write("skin.jpg.txt", "x");
    QWidget form(nullptr, Qt::Window);
    auto skin = NewCommonFormSkin(&form);
    TColor before = skin->GetClientColor();
    EXPECT_TRUE(skin->UpdateClientBmp(other, false));   // another extension: nothing changes
    EXPECT_EQ(skin->GetClientColor(), before);
    EXPECT_FALSE(skin->UpdateClientBmp(dir.file("missing.png"), false));
    std::string png = dir.file("back.png");
    img.save(QString::fromStdString(png));
    EXPECT_TRUE(skin->UpdateClientBmp(png, true));
    EXPECT_EQ(skin->GetClientColor(), RGB(10, 20, 30));
    EXPECT_EQ(skin->GetTitleColor(), RGB(10, 20, 30));
}

TEST(FormSkin, InvisibleFormStaysClearUntilItsFadeIn) {
    // The offscreen platform cannot show window opacity ("does not support
    // setting window opacity"): this checks the opacities the skin sets,
    // sampled while its fade lets events through.
    QWidget form(nullptr, Qt::Window | Qt::WindowCloseButtonHint);
    form.resize(300, 200);
    auto skin = NewCommonFormSkin(&form);
    skin->SetActive(true);
    EXPECT_EQ(form.windowOpacity(), 0.0);
    std::vector<double> seen;
    bool enabledMidway = false;
    auto sample = [&] {
        double o = form.windowOpacity();
        if (seen.empty() || seen.back() != o) seen.push_back(o);
        if (o > 0 && o < 1 && form.isEnabled()) enabledMidway = true;
    };
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, sample);
    sampler.start(0);
    form.show();
    // The 10-ms show timer, then eleven 1-ms steps.
    EXPECT_TRUE(kittest::PumpUntil([&] { return form.windowOpacity() == 1.0 && form.isEnabled(); }));
    sampler.stop();
    sample();
    EXPECT_TRUE(form.isEnabled());
    // It rises from clear to opaque through steps in between, never back,
    // and the form takes no input until it is opaque.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0.0);
    EXPECT_EQ(seen.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FALSE(enabledMidway);
    skin->SetAnimate(false);
    form.hide();
    EXPECT_TRUE(form.isEnabled());
    skin->SetActive(false);   // the event filter is given back
    form.show();
    EXPECT_FALSE(skin->GetActive());
}

TEST(FormSkin, WithoutAnimationTheShadowStillFollows) {
    // Opacity as the skin sets it: the offscreen platform cannot show it.
    SkinnedForm f;   // Animate off
    TFormShadow* shadow = f.skin->GetSkinObject()->Shadow();
    ASSERT_NE(shadow, nullptr);
    f.form.show();
    EXPECT_TRUE(kittest::PumpUntil([&] { return f.form.windowOpacity() == 1.0; }, 200));
    EXPECT_TRUE(shadow->ActiveRequested());
    f.form.hide();
    EXPECT_FALSE(shadow->ActiveRequested());
    EXPECT_TRUE(f.form.isEnabled());
}

TEST(FormSkin, CopiesAnotherSkinsLook) {
    QWidget a(nullptr, Qt::Window), b(nullptr, Qt::Window);
    auto sa = NewCommonFormSkin(&a);
    auto sb = NewCommonFormSkin(&b);
    sa->SetBorderColor(0x00B26704);
    sa->SetTitleHeight(30);
    sa->SetShowClientImage(false);
    sb->GetSkinObject()->CopyLookFrom(sa->GetSkinObject());
    EXPECT_EQ(sb->GetBorderColor(), 0x00B26704u);
    EXPECT_EQ(sb->GetTitleHeight(), 30);
    EXPECT_FALSE(sb->GetShowClientImage());
    EXPECT_FALSE(sb->GetActive());   // the switch itself is not copied
}

// A pointer that leaves the form straight from over a button (a quick move
// past the edge gives no move event outside the button) does not leave the
// button lit: the hover poll finds the pointer outside.
TEST(FormSkin, LeavingTheFormFromOverAButtonEndsItsHover) {
    SkinnedForm f;
    TCommonFormSkin* s = f.skin->GetSkinObject();
    f.form.move(100, 100);
    f.form.show();
    ASSERT_TRUE(kittest::PumpUntil([&] { return f.form.windowHandle() && f.form.windowHandle()->isExposed(); }));
    // The pointer over close, then at once far outside the form: the last
    // move the form saw was over the button.
    QCursor::setPos(f.form.mapToGlobal(QPoint(380, 10)));
    ASSERT_TRUE(kittest::PumpUntil([&] { return s->CloseHover; }));
    QCursor::setPos(f.form.mapToGlobal(QPoint(700, -80)));
    EXPECT_TRUE(kittest::PumpUntil([&] { return !s->CloseHover; }, 500));
    // Back over maximise, the poll keeps it lit while the pointer stays.
    QCursor::setPos(f.form.mapToGlobal(QPoint(350, 10)));
    ASSERT_TRUE(kittest::PumpUntil([&] { return s->MaxHover; }));
    kittest::Pump(80);
    EXPECT_TRUE(s->MaxHover);
}
