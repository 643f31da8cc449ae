// Panel family: borders in the frame, child insets, enabled states,
// growth of bottom-aligned panels, gradients and snapshots.
#include <gtest/gtest.h>

#include <QLabel>

#include "kit_test_util.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/plova_panel.h"

using namespace kit;
using namespace vcl;

TEST(Panel, FlatOuterBorderInsetsTheClientAndChildrenOneMore) {
    TPlovaPanel p;
    p.resize(100, 80);
    p.SetBorderOuter(fsFlat);
    EXPECT_EQ(p.ClientRectW(), QRect(1, 1, 98, 78));
    QWidget child(&p);
    SetAlign(&child, alClient);
    p.Realign();
    EXPECT_EQ(child.geometry(), QRect(2, 2, 96, 76));
}

TEST(Panel, StatusBorderUsesBevelWidthOnItsSidesOnly) {
    TPlovaPanel p;
    p.resize(100, 80);
    p.SetBorderOuter(fsStatus);
    p.SetBevelWidth(3);
    p.SetBorderSides((1 << sdLeft) | (1 << sdTop));
    QRect r(0, 0, 100, 80);
    p.AdjustBorderRect(r, false);
    EXPECT_EQ(r, QRect(3, 3, 97, 77));
}

TEST(Panel, ReenablingKeepsAPreviouslyDisabledChildDisabled) {
    TPlovaPanel p;
    QWidget a(&p), b(&p), c(&p);
    b.setEnabled(false);
    p.setEnabled(false);
    EXPECT_FALSE(a.isEnabled());
    p.setEnabled(true);
    EXPECT_TRUE(a.isEnabled());
    EXPECT_FALSE(b.isEnabled());
    EXPECT_TRUE(c.isEnabled());
}

TEST(Panel, BottomAlignedPanelGrowsUpwards) {
    TPlovaPanel host;
    host.resize(200, 200);
    auto* bottom = new TPlovaPanel(&host);
    bottom->setGeometry(0, 150, 200, 50);
    SetAlign(bottom, alBottom);
    host.Realign();
    bottom->SetBounds(bottom->x(), bottom->y(), 200, 80);
    EXPECT_EQ(bottom->geometry(), QRect(0, 120, 200, 80));
}

TEST(Panel, ThemedGradientIgnoresItsOwnColours) {
    TPlovaPanel p;
    p.resize(40, 40);
    p.SetUseGradients(true);
    p.SetGradientColorStart(RGB(255, 0, 0));
    p.SetGradientColorStop(RGB(255, 0, 0));
    QImage plain = p.RenderPanel();
    EXPECT_EQ(FromQColor(QColor(plain.pixel(20, 20))), RGB(255, 0, 0));
    SetThemesActive(true);
    QImage themed = p.RenderPanel();
    SetThemesActive(false);
    EXPECT_NE(FromQColor(QColor(themed.pixel(20, 20))), RGB(255, 0, 0));
}

TEST(Panel, SnapshotOfBordersGridAndCaption) {
    TPlovaPanel p;
    p.resize(240, 120);
    p.SetBorderOuter(fsRaised);
    p.SetBorderInner(fsLowered);
    p.SetBorderWidth(2);
    p.SetShowGrid(true);
    p.SetUseGradients(true);
    p.SetGradientDirection(gdVerticalCenter);
    p.SetGradientColorStop(RGB(200, 220, 255));
    p.SetCaption(QStringLiteral("面板标题 Panel"));
    QImage img = p.RenderPanel();
    // The outer raised bevel starts with cl3DLight at the top-left.
    EXPECT_EQ(FromQColor(QColor(img.pixel(0, 5))), ColorToRGB(cl3DLight));
    std::string path = SaveSnapshot(&p, kittest::SnapshotFolder(), "panel");
    EXPECT_FALSE(path.empty());
}
