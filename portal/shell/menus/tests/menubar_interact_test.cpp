// Behaviour of the menu-bar tree under input: selection rules, refusals,
// clicks on pop-up owners, scroll arrows, pop-up placement and the busy
// guard of the host control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include "platform/testkit/qt_modal.h"
#include "portal/shell/menus/menubar_control.h"

using namespace menubar;

namespace {
TQoxMenuItem* InteractAdd(TQoxMenus& m, const std::string& name) {
    TQoxMenuItem* it = m.Add();
    it->SetName(name);
    for (int s = 0; s < 5; ++s) it->Styles().ByState(s).SetSize(30);
    return it;
}
}  // namespace

TEST(MenuBarSelection, ClickingALeafClearsSelectionsAnywhereEvenWithMultiSelect) {
    TQoxMenus root(nullptr, nullptr, nullptr);
    root.MenuContainer().SetMultiSelect(true);
    TQoxMenuItem* a = InteractAdd(root, "a");
    TQoxMenuItem* b = InteractAdd(root, "b");
    TQoxMenuItem* deep = InteractAdd(b->SubMenus(), "deep");
    b->SubMenus().MenuContainer().SetMultiSelect(true);
    deep->SetSelected(true);
    a->Click();
    EXPECT_TRUE(a->Selected());
    EXPECT_FALSE(deep->Selected());
}

TEST(MenuBarSelection, DirectSelectionKeepsOthersWhenTheCollectionAllowsSeveral) {
    TQoxMenus root(nullptr, nullptr, nullptr);
    TQoxMenuItem* a = InteractAdd(root, "a");
    TQoxMenuItem* b = InteractAdd(root, "b");
    a->SetSelected(true);
    b->SetSelected(true);
    EXPECT_FALSE(a->Selected());   // single selection by default
    root.MenuContainer().SetMultiSelect(true);
    a->SetSelected(true);
    EXPECT_TRUE(a->Selected());
    EXPECT_TRUE(b->Selected());
}

TEST(MenuBarSelection, ARefusedSelectionLeavesNothingSelected) {
    TQoxMenus root(nullptr, nullptr, nullptr);
    TQoxMenuItem* a = InteractAdd(root, "a");
    TQoxMenuItem* b = InteractAdd(root, "b");
    a->SetSelected(true);
    b->OnSelected = [](TQoxMenuItem*, bool& allow) { allow = false; };
    b->Click();
    EXPECT_FALSE(a->Selected());
    EXPECT_FALSE(b->Selected());
    EXPECT_EQ(b->State(), misNormal);
}

TEST(MenuBarSelection, AnItemThatCannotBeSelectedIgnoresDeselection) {
    TQoxMenus root(nullptr, nullptr, nullptr);
    TQoxMenuItem* a = InteractAdd(root, "a");
    a->SetSelected(true);
    a->SetCanSelected(false);
    a->SetSelected(false);
    EXPECT_TRUE(a->Selected());
}

TEST(MenuBarSelection, SelectedWhileExpandedKeepsSelectedStateAndCollapsesQuietly) {
    TQoxMenus root(nullptr, nullptr, nullptr);
    TQoxMenuItem* a = InteractAdd(root, "a");
    InteractAdd(a->SubMenus(), "child");
    a->SetExpanded(true);
    a->SetSelected(true);
    EXPECT_EQ(a->State(), misSelected);
    int changes = 0;
    root.OnMenusChange = [&](TPersistentSet*, bool) { ++changes; };
    a->SetExpanded(false);
    EXPECT_FALSE(a->Expanded());
    EXPECT_EQ(a->State(), misSelected);
    EXPECT_EQ(changes, 0);
}

TEST(MenuBarClick, AnAutoPopupOwnerOnlyFiresItsClick) {
    TQoxMenus root(nullptr, nullptr, nullptr);
    TQoxMenuItem* a = InteractAdd(root, "a");
    InteractAdd(a->SubMenus(), "child");
    a->SubMenus().MenuContainer().SetDisplayStyle(dsPopup);
    int clicks = 0;
    a->OnClick = [&](TQoxMenuItem*) { ++clicks; };
    a->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(a->Selected());
    EXPECT_FALSE(a->SubMenus().PopupShowing());
    EXPECT_EQ(a->SubMenus().PopupPanel(), nullptr);
}

TEST(MenuBarClick, AnExpandOwnerTogglesItsSubMenus) {
    TQoxMenus root(nullptr, nullptr, nullptr);
    TQoxMenuItem* a = InteractAdd(root, "a");
    InteractAdd(a->SubMenus(), "child");
    a->Click();
    EXPECT_TRUE(a->Expanded());
    a->Click();
    EXPECT_FALSE(a->Expanded());
}

TEST(MenuBarScroll, TheLastArrowStopsAtTheEnd) {
    TMenuBar bar;
    bar.resize(100, 90);
    auto& m = bar.Menus();
    m.MenuContainer().VertScrollBar().SetVisible(true);
    for (int i = 0; i < 10; ++i) InteractAdd(m, "i" + std::to_string(i));
    bar.Render();
    ASSERT_TRUE(m.VBarShown());
    int max = m.MaxPosition();
    ASSERT_GT(max, 3);
    m.SetVerScrollPostion(max - 3);
    bar.Render();
    const TRect& last = m.LastArrowRect();
    ASSERT_FALSE(RectEmpty(last));
    int x = (last.Left + last.Right) / 2, y = (last.Top + last.Bottom) / 2;
    m.MouseDown(x, y);
    m.MouseUp(x, y);
    EXPECT_EQ(m.VerScrollPostion(), max);
    m.MouseDown(x, y);
    m.MouseUp(x, y);
    EXPECT_EQ(m.VerScrollPostion(), max);
}

TEST(MenuBarPopup, ADownLeftPopupWiderThanTheRoomIsPushedToTheFormEdge) {
    QWidget form;
    form.resize(400, 300);
    TMenuBar bar(&form);
    bar.setGeometry(0, 0, 60, 40);
    bar.Menus().MenuContainer().SetItemAlign(miaLeft);
    TQoxMenuItem* owner = InteractAdd(bar.Menus(), "owner");
    auto& sub = owner->SubMenus();
    sub.MenuContainer().SetDisplayStyle(dsPopup);
    sub.MenuContainer().SetPopupPosion(ppDownLeft);
    sub.MenuContainer().SetItemAlign(miaTop);
    sub.MenuContainer().SetAutoWidth(false);
    sub.MenuContainer().SetWidth(200);
    InteractAdd(sub, "child");
    bar.Render();
    ASSERT_TRUE(owner->PopupSubMenus(true));   // kept open: no tracking loop
    TPopupPanel* panel = sub.PopupPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), &form);
    EXPECT_EQ(panel->x(), 0);
    EXPECT_EQ(panel->y(), owner->BodyRect().Bottom);
    EXPECT_EQ(panel->width(), 200);
    EXPECT_EQ(panel->height(), 30);   // one item, no container border
    owner->ClosePopup();
    EXPECT_FALSE(panel->isVisible());
}

TEST(MenuBarPopup, AModalPopupClosesWhenThePointerLeavesIt) {
    QWidget form;
    form.resize(400, 300);
    TMenuBar bar(&form);
    bar.setGeometry(0, 0, 100, 200);
    TQoxMenuItem* owner = InteractAdd(bar.Menus(), "owner");
    owner->SubMenus().MenuContainer().SetDisplayStyle(dsPopup);
    InteractAdd(owner->SubMenus(), "child");
    form.show();
    bar.Render();
    bool wasShown = false;
    // The mouse leaves once the sub-menu shows.
    auto moveAway = [&] {
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 250), form.mapToGlobal(QPointF(300, 250)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &move);
    };
    testkit::When(
        "the sub-menu shown",
        [&] { return owner->SubMenus().PopupPanel() && owner->SubMenus().PopupPanel()->isVisible(); },
        [&] {
            wasShown = true;
            moveAway();
        },
        moveAway);
    EXPECT_TRUE(owner->PopupSubMenus(false));   // returns once the loop ended
    EXPECT_TRUE(wasShown);
    EXPECT_FALSE(owner->SubMenus().PopupPanel()->isVisible());
    EXPECT_FALSE(owner->SubMenus().PopupShowing());
}

// The window system delivers a pointer move to the form's window before the
// widget under the pointer; that first delivery closed the pop-up as soon as
// the pointer left the item for the panel, so its entries could not be
// reached. Moved into the panel the pop-up stays; moved away it closes.
TEST(MenuBarPopup, APointerMovedFromTheItemIntoItsPopupKeepsItOpen) {
    QWidget form;
    form.resize(400, 300);
    TMenuBar bar(&form);
    bar.setGeometry(0, 0, 100, 200);
    TQoxMenuItem* owner = InteractAdd(bar.Menus(), "owner");
    owner->SubMenus().MenuContainer().SetDisplayStyle(dsPopup);
    InteractAdd(owner->SubMenus(), "child");
    form.show();
    ASSERT_TRUE(form.windowHandle());
    bar.Render();
    auto moveTo = [&](QPoint p) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), form.mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(form.windowHandle(), &move);
    };
    auto panel = [&] { return owner->SubMenus().PopupPanel(); };
    bool checked = false, stayed = false;
    QElapsedTimer since;
    testkit::When(
        "the sub-menu shown", [&] { return panel() && panel()->isVisible(); },
        [&] {
            moveTo(panel()->geometry().center());
            since.start();
            testkit::When(
                "a while with the pointer over the sub-menu", [&] { return since.elapsed() >= 100; },
                [&] {
                    checked = true;
                    stayed = panel()->isVisible() && owner->SubMenus().PopupShowing();
                    moveTo(QPoint(390, 290));
                },
                [&] { moveTo(QPoint(390, 290)); });
        },
        [&] { moveTo(QPoint(390, 290)); });
    EXPECT_TRUE(owner->PopupSubMenus(false));   // returns once the loop ended
    testkit::WaitFor([&] { return checked; }, 2000);
    EXPECT_TRUE(stayed) << "the pointer over the sub-menu closed it";
    EXPECT_FALSE(panel()->isVisible());
}

TEST(MenuBarControl, InputWhileAHandlerRunsIsDroppedWithADebugLine) {
    TMenuBar bar;
    bar.resize(100, 100);
    TQoxMenuItem* a = InteractAdd(bar.Menus(), "a");
    std::vector<std::string> lines;
    SetMenuDebugSink([&](const std::string& t) { lines.push_back(t); });
    int clicks = 0;
    a->OnClick = [&](TQoxMenuItem*) {
        ++clicks;
        bar.HandleClick();   // a second click while the first is handled
    };
    bar.Render();
    bar.HandleMouseMove(10, 10);
    bar.HandleClick();
    SetMenuDebugSink(nullptr);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "TMenuControl.Can not response ... ");
}

// A click whose handler opens a message (the channel that finds no tax
// server set) drops the pointer's leave while the message is up; once it
// is gone the item loses its hover look when the pointer is elsewhere, and
// keeps it when the pointer is back over it.
TEST(MenuBarControl, AnItemLeftWhileItsClickWasHandledLosesItsHoverLookAfterwards) {
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "the pointer back over the item" : "the pointer elsewhere");
        TMenuBar bar;
        bar.resize(100, 100);
        bar.show();
        TQoxMenuItem* a = InteractAdd(bar.Menus(), "a");
        // The channel's view does not open: the item is not chosen.
        a->OnSelected = [](TQoxMenuItem*, bool& allow) { allow = false; };
        a->OnClick = [&](TQoxMenuItem*) {
            QCursor::setPos(bar.mapToGlobal(QPoint(300, 300)));
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&bar, &leave);
            if (back) QCursor::setPos(bar.mapToGlobal(QPoint(10, 10)));
        };
        bar.Render();
        QCursor::setPos(bar.mapToGlobal(QPoint(10, 10)));
        bar.HandleMouseMove(10, 10);
        ASSERT_EQ(a->State(), misFocused);
        bar.HandleClickAt(10, 10);
        EXPECT_EQ(a->State(), back ? misFocused : misNormal);
        EXPECT_EQ(bar.Menus().HotItem() == a, back);
    }
}

// A click whose pointer has not moved since the menus changed under it
// (rebuilt, or laid out with another item there) goes to the item under the
// button, not to the one the last move left hot, nor to none.
TEST(MenuBarControl, AClickWithoutAMoveSinceTheMenusChangedReachesTheItemUnderThePointer) {
    struct Case {
        const char* change;
        std::vector<std::string> after;  // the items from the top once changed
        std::string clicked;             // the item under the pointer then
    } cases[] = {
        {"rebuilt alike", {"a", "b"}, "a"},
        {"rebuilt in another order", {"b", "a"}, "b"},
        {"an item put in above", {"new", "a", "b"}, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TMenuBar bar;
        bar.resize(100, 100);
        InteractAdd(bar.Menus(), "a");
        InteractAdd(bar.Menus(), "b");
        bar.Render();
        const QPointF at(10, 10);
        QMouseEvent move(QEvent::MouseMove, at, bar.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        ASSERT_EQ(bar.Menus().HotItem()->Name(), "a");

        bar.Menus().ClearItems();
        std::string clicked;
        for (const auto& name : c.after)
            InteractAdd(bar.Menus(), name)->OnClick = [&clicked](TQoxMenuItem* it) { clicked = it->Name(); };
        bar.Render();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, bar.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        QApplication::sendEvent(&bar, &release);
        EXPECT_EQ(clicked, c.clicked);
    }
}

TEST(MenuBarItem, DestructionNotifiesRegisteredWindowsOnce) {
    std::vector<std::pair<uint32_t, winsys::LPARAM>> got;
    winsys::HWND wnd = winsys::CreateWindowHandle("MenusTestSink", "", [&](winsys::HWND, uint32_t msg,
                                                                             winsys::WPARAM, winsys::LPARAM l) {
        got.emplace_back(msg, l);
        return winsys::LRESULT(0);
    });
    {
        TQoxMenus root(nullptr, nullptr, nullptr);
        TQoxMenuItem* a = InteractAdd(root, "a");
        a->AddNotifyWindow(wnd);
        a->AddNotifyWindow(wnd);
    }
    winsys::DestroyWindowHandle(wnd);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, kMenuItemDestroyMsg);
    EXPECT_EQ(got[0].second, 1);
}

// A click whose handler rebuilds the menus ends the clicked item (the
// channels' menus are rebuilt when the clicked entry opens another view);
// the click then goes no further into the gone item (the sanitizer build
// reported a use after free here).
TEST(MenuBarControl, AClickWhoseHandlerRebuildsTheMenusEndsThere) {
    TMenuBar bar;
    bar.resize(100, 100);
    TQoxMenuItem* a = InteractAdd(bar.Menus(), "a");
    InteractAdd(a->SubMenus(), "under a");
    int clicks = 0;
    a->OnClick = [&](TQoxMenuItem*) {
        // The handler goes with the item: what it needs after that is local.
        TMenuBar& menuBar = bar;
        ++clicks;
        menuBar.Menus().ClearItems();
        InteractAdd(menuBar.Menus(), "b");
    };
    bar.Render();
    bar.HandleClickAt(10, 10);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(bar.Menus().Count(), 1);
    EXPECT_EQ(bar.Menus().Items(0)->Name(), "b");
}

// An auto-height bar sizes itself to its content; emptied, it collapses to
// the container's margins rather than keeping its last height.
TEST(MenuBarControl, AnAutoHeightBarWithNothingVisibleCollapsesToItsMargins) {
    TMenuBar bar;
    bar.SetAlign(alTop);
    auto& c = bar.Menus().MenuContainer();
    c.Margins().SetAll(0, 3, 0, 4);
    c.SetAutoHeight(true);
    TQoxMenuItem* it = bar.Menus().Add();
    for (int s = 0; s < 5; ++s) {
        it->Styles().ByState(s).SetSize(30);
        it->Styles().ByState(s).Margins().SetAll(0, 0, 0, 0);
    }
    int w = 200, h = 100;
    ASSERT_TRUE(bar.CanResize(w, h));
    EXPECT_EQ(h, 30 + 7 + GetMarginsHeight(&c.Padding()) + GetBorderVertWidth(&c.Border()));
    it->SetVisible(false);
    w = 200, h = 100;
    ASSERT_TRUE(bar.CanResize(w, h));
    EXPECT_EQ(h, 7);
    EXPECT_EQ(w, 200) << "only the stacking direction sizes itself";
}

// The container's size limits become the control's own limits.
TEST(MenuBarControl, TheContainerConstraintsBecomeTheControlLimits) {
    TMenuBar bar;
    EXPECT_EQ(bar.maximumWidth(), QWIDGETSIZE_MAX);
    bar.Menus().MenuContainer().SetConstraints(TSizeConstraints{150, 0, 40, 20});
    int w = 300, h = 10;
    bar.CanResize(w, h);
    EXPECT_EQ(w, 150);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(bar.maximumWidth(), 150);
    EXPECT_EQ(bar.maximumHeight(), QWIDGETSIZE_MAX) << "0 is no limit";
    EXPECT_EQ(bar.minimumWidth(), 40);
    EXPECT_EQ(bar.minimumHeight(), 20);
}

// The tracking loop of a modal pop-up lasts only while the panel shows: when
// its form is hidden under it, the loop ends and the pop-up closes.
TEST(MenuBarPopup, AModalPopupEndsItsLoopWhenItsFormIsHidden) {
    QWidget form;
    form.resize(400, 300);
    TMenuBar bar(&form);
    bar.setGeometry(0, 0, 100, 200);
    TQoxMenuItem* owner = InteractAdd(bar.Menus(), "owner");
    owner->SubMenus().MenuContainer().SetDisplayStyle(dsPopup);
    InteractAdd(owner->SubMenus(), "child");
    form.show();
    bar.Render();
    bool forced = false;
    QElapsedTimer since;
    QTimer guard;
    guard.setInterval(10);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (!owner->SubMenus().PopupShowing()) {
            guard.stop();
        } else if (since.elapsed() > testkit::kModalDeadlineMs) {
            guard.stop();
            forced = true;
            owner->ClosePopup();
        }
    });
    testkit::When(
        "the sub-menu shown",
        [&] { return owner->SubMenus().PopupPanel() && owner->SubMenus().PopupPanel()->isVisible(); },
        [&] {
            form.hide();
            // Should the loop outlive its panel, the deadline ends it by force.
            since.start();
            guard.start();
        },
        [&] { owner->ClosePopup(); });
    EXPECT_TRUE(owner->PopupSubMenus(false));   // returns once the loop ended
    EXPECT_FALSE(forced) << "the loop ran on after its panel was hidden";
    EXPECT_FALSE(owner->SubMenus().PopupShowing());
    EXPECT_EQ(owner->SubMenus().PopupPanel()->ShownMenus(), nullptr) << "the panel closed";
    EXPECT_EQ(owner->State(), misNormal);
}
