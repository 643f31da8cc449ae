// Layout, hit testing and painting of the menu-bar tree: stacking, dividers,
// expanded sub-menus, scroll positions, badges and the pixels of a
// highlighted item.
#include <gtest/gtest.h>

#include <QPainter>

#include "portal/shell/menus/menubar_control.h"

using namespace menubar;

namespace {
// A collection whose items are 30 high with no borders or margins.
TQoxMenuItem* LayoutAddPlain(TQoxMenus& m, const std::string& title = "x") {
    TQoxMenuItem* it = m.Add();
    it->SetTitle(title);
    for (int s = 0; s < 5; ++s) {
        it->Styles().ByState(s).SetSize(30);
        it->Styles().ByState(s).Border().SetWidth(0);
    }
    return it;
}
}  // namespace

TEST(MenuBarLayout, NoVisibleItemGivesAnEmptyContentRect) {
    TQoxMenus m(nullptr, nullptr, nullptr);
    LayoutAddPlain(m)->SetVisible(false);
    m.Layout(TRect{0, 0, 200, 100});
    EXPECT_EQ(m.ContentRect(), TRect{});
}

TEST(MenuBarLayout, AnEndDividerSitsBetweenItemsInsideTheFirstItemRect) {
    TQoxMenus m(nullptr, nullptr, nullptr);
    m.MenuContainer().Divider().SetSize(4);
    m.MenuContainer().Divider().Margins().SetAll(0, 0, 0, 0);
    TQoxMenuItem* a = LayoutAddPlain(m);
    TQoxMenuItem* b = LayoutAddPlain(m);
    a->SetShowDivider(true);
    m.Layout(TRect{0, 0, 200, 300});
    EXPECT_EQ(a->BodyRect(), (TRect{0, 0, 200, 30}));
    EXPECT_EQ(a->DividerRect(), (TRect{0, 30, 200, 34}));
    EXPECT_EQ(a->ItemRect(), (TRect{0, 0, 200, 34}));
    EXPECT_EQ(b->BodyRect().Top, 34);
}

TEST(MenuBarLayout, BottomStackingKeepsIndexOrderAndTouchesTheBottom) {
    TQoxMenus m(nullptr, nullptr, nullptr);
    m.MenuContainer().SetItemAlign(miaBottom);
    TQoxMenuItem* items[3] = {LayoutAddPlain(m), LayoutAddPlain(m), LayoutAddPlain(m)};
    m.Layout(TRect{0, 0, 100, 200});
    EXPECT_EQ(items[2]->BodyRect().Bottom, 200);
    EXPECT_EQ(items[0]->BodyRect().Top, 110);
    EXPECT_LT(items[0]->BodyRect().Top, items[1]->BodyRect().Top);
}

TEST(MenuBarLayout, HorizontalStackingPlacesItemsSideBySide) {
    TQoxMenus m(nullptr, nullptr, nullptr);
    m.MenuContainer().SetItemAlign(miaLeft);
    TQoxMenuItem* a = LayoutAddPlain(m);
    TQoxMenuItem* b = LayoutAddPlain(m);
    m.Layout(TRect{0, 0, 300, 40});
    EXPECT_EQ(a->BodyRect(), (TRect{0, 0, 30, 40}));
    EXPECT_EQ(b->BodyRect(), (TRect{30, 0, 60, 40}));
    EXPECT_EQ(m.ContentExtent(), 60);
}

TEST(MenuBarLayout, ExpandedSubMenusWithNothingVisibleFallBackToNormal) {
    TQoxMenus m(nullptr, nullptr, nullptr);
    TQoxMenuItem* owner = LayoutAddPlain(m);
    TQoxMenuItem* child = LayoutAddPlain(owner->SubMenus());
    owner->SetExpanded(true);
    ASSERT_EQ(owner->State(), misExpanded);
    child->SetVisible(false);
    m.Layout(TRect{0, 0, 200, 300});
    EXPECT_EQ(owner->State(), misNormal);
    EXPECT_EQ(owner->ItemRect(), (TRect{0, 0, 200, 30}));
}

TEST(MenuBarLayout, ExpandedSubMenusGrowTheOwnerItem) {
    TQoxMenus m(nullptr, nullptr, nullptr);
    TQoxMenuItem* owner = LayoutAddPlain(m);
    LayoutAddPlain(owner->SubMenus());
    LayoutAddPlain(owner->SubMenus());
    TQoxMenuItem* next = LayoutAddPlain(m);
    owner->SetExpanded(true);
    m.Layout(TRect{0, 0, 200, 300});
    EXPECT_EQ(owner->ItemRect().Bottom, 90);
    EXPECT_EQ(next->BodyRect().Top, 90);
    EXPECT_EQ(m.ItemAtPos(5, 45), owner->SubMenus().Items(0));
}

TEST(MenuBarLayout, HitTestIncludesBodyEdgesButNotMargins) {
    TQoxMenus m(nullptr, nullptr, nullptr);
    TQoxMenuItem* it = LayoutAddPlain(m);
    for (int s = 0; s < 5; ++s) it->Styles().ByState(s).Margins().SetAll(5, 5, 5, 5);
    m.Layout(TRect{0, 0, 100, 100});
    ASSERT_EQ(it->BodyRect(), (TRect{5, 5, 95, 35}));
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{5, 5, true}, {95, 35, true}, {50, 20, true}, {4, 20, false}, {50, 37, false}, {96, 20, false}};
    for (const auto& c : cases) EXPECT_EQ(m.ItemAtPos(c.x, c.y) == it, c.hit) << c.x << "," << c.y;
}

TEST(MenuBarLayout, ScrollPositionIsClampedToItsRange) {
    TMenuBar bar;
    bar.resize(100, 150);
    auto& m = bar.Menus();
    m.MenuContainer().VertScrollBar().SetVisible(true);
    for (int i = 0; i < 6; ++i) LayoutAddPlain(m);   // 180 pixels of content
    bar.Render();   // layout and scroll-bar measuring
    ASSERT_TRUE(m.VBarShown());
    ASSERT_GT(m.MaxPosition(), 0);
    m.SetVerScrollPostion(-5);
    EXPECT_EQ(m.VerScrollPostion(), 0);
    m.SetVerScrollPostion(m.MaxPosition() + 50);
    EXPECT_EQ(m.VerScrollPostion(), m.MaxPosition());
}

TEST(MenuBarLayout, AShownScrollBarOverEmptyContentIsNeitherMeasuredNorPainted) {
    TMenuBar bar;
    bar.resize(100, 60);
    auto& m = bar.Menus();
    m.MenuContainer().VertScrollBar().SetVisible(true);
    m.MenuContainer().VertScrollBar().SetAutoShow(false);
    QImage img = bar.Render();   // would divide by the empty content height
    EXPECT_TRUE(m.VBarShown());
    EXPECT_EQ(m.SliderRect(), TRect{});
    EXPECT_EQ(m.MaxPosition(), 0);
}

TEST(MenuBarBadge, TextIsTheCountUpTo99) {
    struct Case {
        int n;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {99, "99"}, {100, "99+"}, {1234, "99+"}};
    for (const auto& c : cases) EXPECT_EQ(FlashNumText(c.n), c.text);
}

TEST(MenuBarPaint, ABadgeIsARedDiscAtTheTopRightOfTheItem) {
    TMenuBar bar;
    bar.resize(120, 40);
    TQoxMenuItem* it = LayoutAddPlain(bar.Menus(), "");
    for (int s = 0; s < 5; ++s) it->Styles().ByState(s).SetColor(vcl::clWhite);
    QImage before = bar.Render();
    it->SetFlashNum(5);
    QImage img = bar.Render();
    // The 23 x 15 disc ends at the body's right edge and starts at its top.
    QColor centre = img.pixelColor(100, 7);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 80);
    EXPECT_EQ(before.pixelColor(100, 7), QColor(Qt::white));
    // Far from the corner nothing changed.
    EXPECT_EQ(img.pixelColor(10, 20), QColor(Qt::white));
}

TEST(MenuBarPaint, ABadgeOfZeroShowsOnlyWhenAlwaysDisplayed) {
    TMenuBar bar;
    bar.resize(120, 40);
    TQoxMenuItem* it = LayoutAddPlain(bar.Menus(), "");
    for (int s = 0; s < 5; ++s) it->Styles().ByState(s).SetColor(vcl::clWhite);
    EXPECT_EQ(bar.Render().pixelColor(100, 7), QColor(Qt::white));
    it->SetFlashNumAlwaysdisplay(true);
    EXPECT_GT(bar.Render().pixelColor(100, 7).red(), 200);
    EXPECT_LT(bar.Render().pixelColor(100, 7).green(), 80);
}

TEST(MenuBarPaint, TheSelectedItemIsPaintedInItsSelectedStyle) {
    TMenuBar bar;
    bar.resize(100, 90);
    bar.Menus().MenuContainer().SetTransparent(true);
    TQoxMenuItem* a = LayoutAddPlain(bar.Menus(), "");
    TQoxMenuItem* b = LayoutAddPlain(bar.Menus(), "");
    for (auto* it : {a, b}) {
        it->Styles().NormalStyle().SetColor(vcl::clWhite);
        it->Styles().SelectedStyle().SetColor(vcl::RGB(0, 0, 200));
    }
    b->SetSelected(true);
    QImage img = bar.Render();
    EXPECT_EQ(img.pixelColor(50, 15), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(50, 45), QColor(0, 0, 200));
    EXPECT_EQ(img.pixelColor(50, 75).alpha(), 0);   // below the items nothing is drawn
}

TEST(MenuBarPaint, TheTitleIsDrawnInsideItsRect) {
    TMenuBar bar;
    bar.resize(160, 40);
    TQoxMenuItem* it = LayoutAddPlain(bar.Menus(), "菜单项目");
    for (int s = 0; s < 5; ++s) {
        auto& st = it->Styles().ByState(s);
        st.SetColor(vcl::clWhite);
        st.Icon().SetVisible(false);
        TMenuFont f = st.Title().Font();
        f.Color = vcl::clBlack;
        f.Size = 12;
        st.Title().SetFont(f);
    }
    QImage img = bar.Render();
    const TRect& t = it->TitleRect();
    int dark = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) {
            bool isDark = img.pixelColor(x, y).lightness() < 128;
            bool inside = x >= t.Left && x < t.Right && y >= t.Top && y < t.Bottom;
            if (isDark && inside) ++dark;
            if (isDark && !inside) ++outside;
        }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(outside, 0);
}

// With ShowAccelChar on, "&&" draws one "&"; off, every "&" is drawn as
// written, so the same title leaves about twice the ink.
TEST(MenuBarPaint, AmpersandsAreAcceleratorMarksOnlyWhileShowAccelCharIsOn) {
    auto ink = [](bool showAccel) {
        TMenuBar bar;
        bar.resize(300, 40);
        TQoxMenuItem* it = LayoutAddPlain(bar.Menus(), "&&&&&&&&");
        for (int s = 0; s < 5; ++s) {
            auto& st = it->Styles().ByState(s);
            st.SetColor(vcl::clWhite);
            st.Icon().SetVisible(false);
            st.Title().SetShowAccelChar(showAccel);
            TMenuFont f = st.Title().Font();
            f.Color = vcl::clBlack;
            f.Size = 12;
            st.Title().SetFont(f);
        }
        QImage img = bar.Render();
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).lightness() < 128) ++dark;
        return dark;
    };
    const int marks = ink(true), plain = ink(false);
    ASSERT_GT(marks, 10);
    EXPECT_GT(plain, marks * 3 / 2) << "marks " << marks << ", plain " << plain;
}
