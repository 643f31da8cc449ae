// Panel family: borders in the frame, child insets, enabled states,
// growth of bottom-aligned panels, gradients and snapshots.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPainterPath>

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
    EXPECT_EQ(img.size(), QSize(240, 120));
    // A grid dot, away from the caption, inside the borders (client 6..233).
    const QRect inner = p.LastInnerRect();
    EXPECT_EQ(inner, QRect(6, 6, 228, 108));
    EXPECT_EQ(FromQColor(QColor(img.pixel(inner.left() + 8 - 1, inner.top() + 8 - 1))), ColorToRGB(clBtnShadow));
    // The caption's text is laid out inside the client area, centred.
    QImage bare = [&] {
        p.SetCaption(QString());
        return p.RenderPanel();
    }();
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != bare.pixel(x, y)) ink |= QRect(x, y, 1, 1);
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(inner.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_NEAR(ink.center().x(), inner.center().x(), 3);
    EXPECT_NEAR(ink.center().y(), inner.center().y(), 3);
}

TEST(Panel, AutoSizeTakesTheChildrensExtentsAndItsBorders) {
    QWidget top;
    auto* p = new TPlovaPanel(&top);
    p->setGeometry(10, 10, 300, 300);
    p->SetBorderOuter(fsFlat);   // one pixel of frame on each side
    QWidget a(p), b(p);
    a.setGeometry(1, 1, 50, 20);
    b.setGeometry(40, 60, 70, 30);   // right 110, bottom 90
    top.show();
    p->SetAutoSize(true);
    EXPECT_EQ(p->geometry(), QRect(10, 10, 111, 91));
    // A hidden child does not count; a top-aligned panel keeps its width.
    b.hide();
    p->Realign();
    EXPECT_EQ(p->size(), QSize(52, 22));
    SetAlign(p, alTop);
    b.show();
    p->Realign();
    EXPECT_EQ(p->height(), 91);
}

TEST(Panel, AutoSizeWithoutVisibleChildrenKeepsTheSize) {
    QWidget top;
    auto* p = new TPlovaPanel(&top);
    p->setGeometry(0, 0, 120, 40);
    top.show();
    p->SetAutoSize(true);
    EXPECT_EQ(p->size(), QSize(120, 40));
}

TEST(Panel, DockManagerExistsWhileTheSiteUsesOne) {
    TPlovaPanel p;
    EXPECT_EQ(p.DockManager(), nullptr);
    p.SetDockSite(true);
    ASSERT_NE(p.DockManager(), nullptr);
    EXPECT_EQ(p.DockManager()->CaptionFont().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(p.DockManager()->ButtonFont().family(), QStringLiteral("Marlett"));
    p.SetUseDockManager(false);
    EXPECT_EQ(p.DockManager(), nullptr);
    p.SetUseDockManager(true);
    p.SetDockSite(false);
    EXPECT_EQ(p.DockManager(), nullptr);
}

TEST(Panel, DockedClientSitsBelowOrBesideItsGrabber) {
    QWidget top;
    top.resize(400, 300);
    auto* site = new TPlovaPanel(&top);
    site->setGeometry(0, 0, 200, 150);
    site->SetDockSite(true);
    QWidget client;
    client.setWindowTitle(QStringLiteral("工具"));
    client.resize(80, 60);
    SetAlign(&client, alClient);
    site->DockClient(&client, QRect(0, 0, 80, 60));
    EXPECT_EQ(client.parentWidget(), site);
    EXPECT_EQ(GetAlign(&client), alNone);
    ASSERT_EQ(site->DockClients().size(), 1u);
    // Not aligned top or bottom: the grabber takes 14 pixels at the top.
    EXPECT_EQ(client.geometry(), QRect(0, 14, 200, 136));
    // Aligned top: the grabber goes to the left.
    SetAlign(site, alTop);
    site->Realign();
    EXPECT_EQ(client.geometry().left(), 14);
    EXPECT_EQ(client.geometry().top(), 0);
    // The grabber is painted in the caption colour of an inactive client.
    QImage img = site->RenderPanel();
    EXPECT_EQ(img.size(), QSize(200, 150));
    EXPECT_EQ(img.pixelColor(3, 30), ToQColor(clInactiveCaption));
    top.show();
    kit::SaveSnapshot(&top, kittest::SnapshotFolder(), "dock_panel");
    const QImage shot = top.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(400, 300));
    EXPECT_EQ(shot.pixelColor(3, 30), ToQColor(clInactiveCaption));     // the grabber on screen too
    EXPECT_NE(shot.pixelColor(20, 30), ToQColor(clInactiveCaption));    // the client beside it
    site->UndockClient(&client, &top);
    EXPECT_EQ(client.parentWidget(), &top);
    EXPECT_TRUE(site->DockClients().empty());
}

TEST(Panel, RotatedGrabberCaptionShowsWholeInsideTheGrabber) {
    // A top-aligned site: the grabber is the 14-pixel column on the left
    // with the caption running upwards from its bottom, under the close box
    // (its top 13 pixels).
    struct Case {
        QString caption;
        int height;
        bool whole;   // room for all of it
    };
    for (const Case& c : {Case{QStringLiteral("工具窗口"), 150, true}, Case{QStringLiteral("申报Typography"), 150, true},
                          Case{QStringLiteral("扣缴义务人信息窗口"), 150, true},
                          Case{QStringLiteral("扣缴义务人信息窗口"), 60, false}}) {
        SCOPED_TRACE(c.caption.toStdString() + " " + std::to_string(c.height));
        QWidget top;
        auto* site = new TPlovaPanel(&top);
        site->setGeometry(0, 0, 200, c.height);
        SetAlign(site, alTop);
        site->SetDockSite(true);
        QWidget client;
        client.setWindowTitle(c.caption);
        site->DockClient(&client, QRect(0, 0, 80, 60));
        site->Realign();
        const QImage img = site->RenderPanel().convertToFormat(QImage::Format_RGB32);
        const QColor bg = img.pixelColor(1, c.height - 1);   // bottom corner of the grabber: bare
        EXPECT_EQ(bg, ToQColor(clInactiveCaption));
        // Ink of the caption: what is neither the grabber's nor the site's
        // colour, anywhere beside and above the close box.
        const QColor face = ToQColor(site->Color());
        QRect ink;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < 40; ++x) {
                if (x < 13 && y < 13) continue;   // the close box
                if (img.pixelColor(x, y) != bg && img.pixelColor(x, y) != face) ink |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(ink.isEmpty());
        // All of it inside the grabber, below the close box, off its edges.
        EXPECT_TRUE(QRect(1, 13, TPlovaPanelDockManager::kGrabberSize - 2, c.height - 13).contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        // The run is exactly the laid-out caption: nothing of it is cut.
        const QRectF laid = site->DockManager()->VerticalCaption(&client).boundingRect();
        // (the ink covers the outline's pixels, partly covered ones included)
        EXPECT_TRUE(laid.toAlignedRect().contains(ink));
        EXPECT_GE(ink.height(), laid.height() - 1);
        EXPECT_GE(ink.width(), laid.width() - 1);
        if (c.whole) {   // not elided: as long as the whole text's outline
            QPainterPath whole;
            whole.addText(0, 0, site->DockManager()->CaptionFont(), c.caption);
            EXPECT_NEAR(laid.height(), whole.boundingRect().width(), 1.0);
        }
        kit::SaveImageSnapshot(img, kittest::SnapshotFolder(), "dock_grabber_caption_" + std::to_string(c.height));
    }
}

TEST(Panel, DockingIntoAnEmptyAutoSizedPanelTakesTheDockRect) {
    QWidget top;
    top.resize(400, 300);
    auto* host = new TPlovaPanel(&top);
    host->setGeometry(0, 0, 400, 300);
    auto* bottom = new TPlovaPanel(host);
    bottom->setGeometry(0, 300, 400, 0);
    SetAlign(bottom, alBottom);
    bottom->SetDockSite(true);
    auto* left = new TPlovaPanel(host);
    left->setGeometry(0, 0, 0, 300);
    SetAlign(left, alLeft);
    left->SetDockSite(true);
    top.show();
    host->Realign();
    bottom->SetAutoSize(true);
    left->SetAutoSize(true);
    QWidget c1, c2;
    bottom->DockClient(&c1, QRect(0, 0, 120, 70));
    EXPECT_EQ(bottom->height(), 70);
    EXPECT_EQ(bottom->y() + bottom->height(), 300);   // moved up by what it took
    left->DockClient(&c2, QRect(0, 0, 90, 40));
    EXPECT_EQ(left->width(), 90);
    EXPECT_FALSE(left->Docking());
}

TEST(Panel, ChangingAMarginMakesTheParentRealign) {
    TPlovaPanel host;
    host.resize(200, 100);
    host.SetAlignWithMargins(true);
    auto* child = new TPlovaPanel(&host);
    SetAlign(child, alTop);
    child->resize(200, 30);
    host.Realign();
    EXPECT_EQ(child->geometry(), QRect(0, 0, 200, 30));
    int runs = host.AlignCount();
    child->Margins().SetTop(0);   // equal: nothing
    EXPECT_EQ(host.AlignCount(), runs);
    child->Margins().SetTop(6);
    EXPECT_GT(host.AlignCount(), runs);
    EXPECT_EQ(child->geometry(), QRect(0, 6, 200, 30));
}

TEST(Panel, TransparentPanelLeavesItsFaceToTheParentAndPutsAPictureOverIt) {
    TPlovaPanel p;
    p.resize(40, 30);
    p.SetColor(RGB(255, 0, 0));
    p.SetTransparent(true);
    QImage face = p.RenderPanel();
    EXPECT_EQ(qAlpha(face.pixel(20, 15)), 0);   // no colour of its own
    QImage pic(10, 10, QImage::Format_ARGB32);
    pic.fill(QColor(0, 0, 255, 128));
    p.SetBackgroundPicture(pic);
    face = p.RenderPanel();
    EXPECT_EQ(qAlpha(face.pixel(20, 15)), 0);    // no white fill beside the picture
    EXPECT_GT(qAlpha(face.pixel(5, 5)), 0);      // the picture at the origin, its alpha kept
    EXPECT_LT(qAlpha(face.pixel(5, 5)), 255);
    p.SetBackgroundOptions(poStretch);
    face = p.RenderPanel();
    EXPECT_GT(qAlpha(face.pixel(35, 25)), 0);   // stretched over the panel
}

TEST(Panel, OpaquePanelShowsWhiteBesideASmallPicture) {
    TPlovaPanel p;
    p.resize(40, 30);
    p.SetColor(RGB(255, 0, 0));
    QImage pic(10, 10, QImage::Format_ARGB32);
    pic.fill(QColor(0, 0, 255));
    p.SetBackgroundPicture(pic);
    QImage face = p.RenderPanel();
    EXPECT_EQ(QColor(face.pixel(5, 5)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(face.pixel(30, 20)), QColor(Qt::white));   // neither the colour nor see-through
}

TEST(Panel, AControlWiderThanTheViewIsScrolledToItsLeftEdge) {
    TPlovaScrollPanel panel;
    panel.resize(300, 200);
    QWidget wide(&panel);
    wide.setGeometry(400, 10, 500, 20);
    panel.RecalcRanges();
    panel.BringControlIntoView(&wide);
    EXPECT_EQ(wide.x(), 0);
    QWidget left(&panel);
    left.setGeometry(-50, 40, 30, 20);   // scrolled out to the left
    panel.BringControlIntoView(&left);
    EXPECT_EQ(left.x(), 0);
}
