// Tests of the list menu: layout, wrapping, scrolling and the slider,
// selection and its veto, disabled items and dividers, radio groups,
// hereditary pictures, natural size, what a painted menu shows, and pop-ups.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>

#include "platform/testkit/qt_modal.h"

#include "kit_test_util.h"
#include "portal/kit/listmenu_panel.h"
#include "portal/kit/popupmenu_panel.h"

namespace kit::listmenu {
namespace {

// A list menu of count items of the given size in a 160 x 200 items area.
std::unique_ptr<TCorvaneListMenu> MakeListMenu(int count, int size, bool slider, bool wrap = false) {
    auto menu = std::make_unique<TCorvaneListMenu>();
    menu->resize(160, 200);
    menu->MenuOptions().SetSize(size);
    menu->MenuOptions().SetWrapable(wrap);
    // Without this part the menu keeps the default bar settings. The tests that scroll with the
    // slider or the arrows rely on the type, the visibility and the arrow size set here.
    if (slider) {
        menu->ScrollBarOptions().SetScrollBarType(stSlider);
        menu->ScrollBarOptions().SetVisible(true);
        menu->ScrollBarOptions().SetArrowSize(16);
    }
    menu->Menus().BeginUpdate();
    // Captions count from 1 but Item() counts from 0, so Item(9) is the one captioned "Item 10".
    for (int i = 0; i < count; ++i) menu->Menus().Add()->SetCaption("Item " + std::to_string(i + 1));
    menu->Menus().EndUpdate();
    menu->Menus().SetShown(true);
    // The tests read bounds and offsets straight away without running the event loop, so the
    // layout is worked out here directly.
    menu->UpdateLayout();
    return menu;
}

// Ten items of 32 make 320 pixels in an area of 200. The offset is zero or negative, so it can run
// from 0 to 200 - 320 = -120.
TEST(ListMenuPanel, SliderScrollsToTheEndOfTheContent) {
    auto menu = MakeListMenu(10, 32, true);
    EXPECT_EQ(menu->ContentHeight(), 320);
    EXPECT_TRUE(menu->BarVisible());
    EXPECT_TRUE(menu->CanScrollForward());
    EXPECT_FALSE(menu->CanScrollBack());
    menu->ScrollBy(8);
    EXPECT_EQ(menu->ScrollOffset(), 0) << "a positive step at offset 0 does nothing";
    // Forty notches down are far more than the 120 pixels need, so the offset must stop at the
    // limit instead of running on.
    for (int i = 0; i < 40; ++i) menu->HandleWheel(true);
    EXPECT_EQ(menu->ScrollOffset(), -120);
    EXPECT_TRUE(menu->CanScrollBack());
    EXPECT_FALSE(menu->CanScrollForward()) << "only the first arrow is enabled at the end";
    // At the end the slider touches the last arrow and the last item ends exactly at the bottom of
    // the items area, so slider and content agree on where the end is.
    EXPECT_EQ(menu->SliderRect().Bottom, menu->LastArrowRect().Top);
    menu->HandleWheel(true);
    EXPECT_EQ(menu->ScrollOffset(), -120) << "a notch down at the end does nothing";
    EXPECT_EQ(menu->Menus().Item(9)->Bounds().Bottom, menu->ItemsRect().Bottom);
}

// A click in the track moves the slider by its own length towards the click. One click below and
// one above must therefore bring slider and offset back to where they began.
TEST(ListMenuPanel, TrackClicksMoveTheSliderByItsLength) {
    auto menu = MakeListMenu(20, 32, true);
    TRect slider = menu->SliderRect();
    int length = slider.Height();
    ASSERT_GT(length, 0);
    // Two pixels past the slider's end is still track. The twenty items make 640 pixels of content
    // for an area of 200, so the slider is short and has room to move a full length.
    int below = slider.Bottom + 2;
    menu->HandleClick(menu->TrackRect().Left + 2, below);
    EXPECT_EQ(menu->SliderRect().Top, slider.Top + length);
    EXPECT_LT(menu->ScrollOffset(), 0);
    // The slider has moved, so its rectangle is read again; the point just above it lies where the
    // slider was before.
    menu->HandleClick(menu->TrackRect().Left + 2, menu->SliderRect().Top - 2);
    EXPECT_EQ(menu->SliderRect().Top, slider.Top);
    EXPECT_EQ(menu->ScrollOffset(), 0);
}

// The slider narrower than its bar: a drag released beside it, in the
// track, leaves it where the drag put it (the release is no track click).
TEST(ListMenuPanel, ReleasingASliderDragBesideTheSliderDoesNotJumpIt) {
    auto menu = std::make_unique<TCorvaneListMenu>();
    menu->resize(160, 200);
    menu->MenuOptions().SetSize(32);
    menu->ScrollBarOptions().SetScrollBarType(stSlider);
    menu->ScrollBarOptions().SetVisible(true);
    menu->ScrollBarOptions().SetArrowSize(16);
    // Margins of 4 leave a strip of bare track on each side of the slider. The drag is released
    // there, so the pointer is in the track but level with the slider.
    menu->ScrollBarOptions().SliderMargins().SetLeft(4);
    menu->ScrollBarOptions().SliderMargins().SetRight(4);
    menu->Menus().BeginUpdate();
    // Eight items of 32 make 256 pixels, more than the 200 of the control, so there is something
    // to scroll.
    for (int i = 0; i < 8; ++i) menu->Menus().Add()->SetCaption("Item " + std::to_string(i + 1));
    menu->Menus().EndUpdate();
    menu->Menus().SetShown(true);
    menu->UpdateLayout();
    const TRect slider = menu->SliderRect();
    ASSERT_GT(slider.Height(), 0);
    ASSERT_GT(slider.Left, menu->TrackRect().Left);
    const QPoint grip((slider.Left + slider.Right) / 2, slider.Top + 2);
    menu->HandleMouseMove(grip.x(), grip.y());
    // Press and release go in as Qt events, which sendEvent delivers at once, so the control's own
    // event handling decides whether the release counts as a click.
    QMouseEvent press(QEvent::MouseButtonPress, grip, menu->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(menu.get(), &press);
    // Down by 10 pixels, then aside into the track's margin.
    const QPoint moved(grip.x(), grip.y() + 10), aside(menu->TrackRect().Left + 1, grip.y() + 10);
    menu->HandleMouseMove(moved.x(), moved.y());
    // This move changes only x. The slider follows y alone, so it must stay where the first move
    // put it.
    menu->HandleMouseMove(aside.x(), aside.y());
    const int top = menu->SliderRect().Top;
    const int offset = menu->ScrollOffset();
    // The slider follows the pointer pixel for pixel: 10 down for the pointer is 10 down for its
    // top edge.
    ASSERT_EQ(top, slider.Top + 10);
    // A release event names the left button as the one that changed, but the set of buttons still
    // held is already empty.
    QMouseEvent release(QEvent::MouseButtonRelease, aside, menu->mapToGlobal(aside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(menu.get(), &release);
    // If the release were also taken as a track click, the slider and the offset would jump away
    // from the dragged position.
    EXPECT_EQ(menu->SliderRect().Top, top);
    EXPECT_EQ(menu->ScrollOffset(), offset);
    // A click in the track afterwards is a track click again.
    menu->HandleMouseMove(aside.x(), aside.y());
    QMouseEvent press2(QEvent::MouseButtonPress, aside, menu->mapToGlobal(aside), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(menu.get(), &press2);
    // The press is level with the slider but the release is below it, and the slider must move
    // down. The check asks only for a larger Top, not for a full slider length.
    const QPoint below(menu->TrackRect().Left + 1, menu->SliderRect().Bottom + 2);
    QMouseEvent release2(QEvent::MouseButtonRelease, below, menu->mapToGlobal(below), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
    QApplication::sendEvent(menu.get(), &release2);
    EXPECT_GT(menu->SliderRect().Top, top);
}

TEST(ListMenuPanel, HeldArrowRepeatsAndTheReleaseClickAddsOneStep) {
    // Thirty items of 32 leave 960 - 200 = 760 pixels to scroll, so the eight steps down fit as
    // long as the increment is not above 95.
    auto menu = MakeListMenu(30, 32, true);
    int inc = menu->ScrollBarOptions().Increment();
    TRect last = menu->LastArrowRect();
    menu->HandleMouseMove(last.Left + 2, last.Top + 2);
    menu->HandleMouseDown(last.Left + 2, last.Top + 2);
    EXPECT_TRUE(menu->Pressing());
    // The steps are called by hand to make their number exact. The test never runs the event loop,
    // so no timer can add steps of its own.
    for (int i = 0; i < 7; ++i) menu->RepeatStep();  // the timer's steps while held
    // Seven steps give exactly seven increments: pressing the arrow does not scroll by itself.
    EXPECT_EQ(menu->ScrollOffset(), -7 * inc);
    menu->HandleMouseUp(true);
    EXPECT_FALSE(menu->Pressing());
    // A late repeat step must do nothing once the button is up, otherwise the menu would creep on
    // after the release.
    menu->RepeatStep();
    EXPECT_EQ(menu->ScrollOffset(), -7 * inc) << "no step after the release";
    // The click is a separate call here, and it adds its own step, from -7 to -8 increments.
    menu->HandleClick(last.Left + 2, last.Top + 2);
    EXPECT_EQ(menu->ScrollOffset(), -8 * inc) << "the click that follows the release";
    TRect first = menu->FirstArrowRect();
    menu->HandleMouseMove(first.Left + 2, first.Top + 2);
    menu->HandleMouseDown(first.Left + 2, first.Top + 2);
    // The first arrow scrolls the other way, so one step takes the offset from -8 back to -7
    // increments.
    menu->RepeatStep();
    EXPECT_EQ(menu->ScrollOffset(), -7 * inc);
    menu->HandleMouseUp(true);
}

TEST(ListMenuPanel, LeavingTheControlDropsTheBarsHoverLookAtOnce) {
    auto menu = MakeListMenu(20, 32, true);
    auto& bar = menu->ScrollBarOptions();
    bar.NormalStyle().SliderOptions().SetColor(vcl::TColor(0x0000FF));   // red
    bar.FocusedStyle().SliderOptions().SetColor(vcl::TColor(0x00FF00));  // green
    // The buffer is redrawn with the new colours before the normal look is sampled; otherwise the
    // reference pixel could still show the old ones.
    menu->Rebuild();
    TRect slider = menu->SliderRect();
    ASSERT_GT(slider.Height(), 4);
    const QPoint inside(slider.Left + slider.Width() / 2, slider.Top + slider.Height() / 2);
    // The reference is taken before the mouse moves, while the bar is still in its normal style.
    const QRgb normal = menu->Buffer().pixel(inside);
    menu->HandleMouseMove(inside.x(), inside.y());
    EXPECT_EQ(bar.State(), 1) << "the bar under the mouse is focused";
    EXPECT_NE(menu->Buffer().pixel(inside), normal) << "the hot slider is drawn in the focused style";
    // No event loop runs between the leave and the next checks. The buffer can only be right if
    // leaving redraws it directly.
    menu->DoMouseLeave();
    EXPECT_EQ(bar.State(), 0) << "the bar is back to its normal style";
    EXPECT_EQ(menu->Buffer().pixel(inside), normal) << "redrawn when the mouse left, not at the next paint";
}

TEST(ListMenuPanel, TheBarUnderTheMouseTakesTheFocus) {
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    // The menu is declared after the window, so it is destroyed first and takes itself off the
    // window's list of children. In the other order both the window and the unique_ptr would
    // delete it.
    auto menu = MakeListMenu(20, 32, true);
    // Qt hides a widget when its parent changes, so this comes before window.show(), which then
    // shows the menu along with the window.
    menu->setParent(&window);
    menu->move(0, 30);
    window.resize(200, 260);
    window.show();
    window.activateWindow();
    edit->setFocus();
    // Activation and focus arrive through events, so the test waits for them. The edit must really
    // have the focus first, or the menu's taking it would prove nothing.
    ASSERT_TRUE(testkit::WaitFor([&] { return edit->hasFocus(); }, 5000));
    TRect slider = menu->SliderRect();
    menu->HandleMouseMove(slider.Left + 1, slider.Top + 1);
    EXPECT_TRUE(testkit::WaitFor([&] { return menu->hasFocus(); }, 5000));
}

// Six items of 32 take 192 of the 200 pixels and a seventh would need 224. Items 0 to 5 therefore
// fill the first column, and item 6 starts the second at the top.
TEST(ListMenuPanel, WrapsIntoColumnsWithoutAScrollBar) {
    auto menu = MakeListMenu(10, 32, false, true);
    EXPECT_TRUE(menu->Wrapped());
    EXPECT_EQ(menu->ColumnCount(), 2);
    // The two columns share the width of the items area evenly, so the second begins at half of
    // it.
    int half = menu->ItemsRect().Width() / 2;
    for (int i = 0; i < 10; ++i) {
        TRect b = menu->Menus().Item(i)->Bounds();
        EXPECT_EQ(b.Height(), 32) << "items are as high as the options' Size";
        EXPECT_EQ(b.Left, i < 6 ? 0 : half) << "item " << i + 1;
    }
    EXPECT_EQ(menu->Menus().Item(6)->Bounds().Top, 0);
}

// With the middle one of three items hidden, the last moves up to 30 and the content shrinks to 2
// * 30 = 60. The point at y 45 now hits the last item.
TEST(ListMenuPanel, InvisibleItemsTakeNoSpaceAndAreNeverHit) {
    auto menu = MakeListMenu(3, 30, false);
    menu->Menus().Item(1)->SetVisible(false);
    menu->UpdateLayout();
    EXPECT_EQ(menu->Menus().Item(2)->Bounds().Top, 30);
    EXPECT_EQ(menu->Menus().ItemAtPos(5, 45), menu->Menus().Item(2));
    EXPECT_EQ(menu->ContentHeight(), 60);
}

TEST(ListMenuItems, VetoedSelectionStillClickedAndClearsTheOldOne) {
    auto menu = MakeListMenu(3, 30, false);
    TCorvaneMenuItem* first = menu->Menus().Item(0);
    TCorvaneMenuItem* second = menu->Menus().Item(1);
    first->SetSelected(true);
    ASSERT_TRUE(first->Selected());
    int clicks = 0;
    second->OnClick = [&](TCorvaneMenuItem*) { ++clicks; };
    // The handler gets the decision by reference, and setting it to false refuses the selection.
    // OnClick is raised all the same.
    second->OnSelected = [&](TCorvaneMenuItem*, bool& can) { can = false; };
    // With rows of 30, y 45 lies in the second item, which covers 30 to 60.
    menu->HandleClick(10, 45);
    EXPECT_EQ(clicks, 1);
    // The old selection is gone even though the new one was refused, so a veto can leave the menu
    // with nothing selected.
    EXPECT_FALSE(first->Selected());
    EXPECT_FALSE(second->Selected());
    // With the handler taken away the same click selects the item, which shows that only the veto
    // stopped it before.
    second->OnSelected = nullptr;
    menu->HandleClick(10, 45);
    EXPECT_TRUE(second->Selected());
    EXPECT_EQ(second->PaintState(), mpsSelected);
}

TEST(ListMenuItems, DisabledItemsAndDividersStayInert) {
    auto menu = MakeListMenu(3, 30, false);
    TCorvaneMenuItem* disabled = menu->Menus().Item(0);
    TCorvaneMenuItem* divider = menu->Menus().Item(1);
    disabled->SetEnabled(false);
    divider->SetMenuType(mtDivider);
    // A divider takes its thickness from its own options, so the layout is redone before the
    // bounds are read for the mouse positions.
    menu->UpdateLayout();
    int clicks = 0;
    for (TCorvaneMenuItem* item : {disabled, divider}) {
        item->OnClick = [&](TCorvaneMenuItem*) { ++clicks; };
        TRect b = item->Bounds();
        menu->HandleMouseMove(b.Left + 2, b.Top + 2);
        EXPECT_EQ(item->PaintState(), mpsNormal) << "never hot";
        menu->HandleClick(b.Left + 2, b.Top + 2);
        // Selecting from code is refused as quietly as a click: there is no exception, and the
        // item stays unselected.
        item->SetSelected(true);
        EXPECT_FALSE(item->Selected());
    }
    EXPECT_EQ(clicks, 0);
}

TEST(ListMenuItems, RadioGroupsAndGroupIndexOrder) {
    auto menu = MakeListMenu(2, 30, false);
    TCorvaneMenuItem* top1 = menu->Menus().Item(0);
    TCorvaneMenuItem* top2 = menu->Menus().Item(1);
    for (TCorvaneMenuItem* t : {top1, top2}) {
        t->SetRadioItem(true);
        t->SetGroupIndex(1);
        t->SetChecked(true);
    }
    // Both top-level items have radio set and share group 1, yet checking the second leaves the
    // first checked.
    EXPECT_TRUE(top1->Checked()) << "top-level items form no groups";

    TCorvaneMenus& sub = top1->SubMenus();
    TCorvaneMenuItem* a = sub.Add();
    TCorvaneMenuItem* b = sub.Add();
    TCorvaneMenuItem* c = sub.Add();
    for (TCorvaneMenuItem* it : {a, b, c}) {
        it->SetRadioItem(true);
        it->SetGroupIndex(1);
    }
    // In a submenu the same settings do form a group: checking b clears a.
    a->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());

    // Group numbers may not fall from one item to the next within a submenu; this sets them to 0,
    // 2, 2 for the checks below.
    a->SetGroupIndex(0);
    b->SetGroupIndex(2);
    c->SetGroupIndex(2);
    // Giving c the number 1 would put it below b's 2, so the setter throws and c keeps its old
    // value.
    EXPECT_THROW(c->SetGroupIndex(1), ECorvaneMenuError);
    EXPECT_EQ(c->GroupIndex(), 2);
    // Raising an earlier item pulls later ones up with it: with a at 3, b and c go from 2 to 3 and
    // the order still holds.
    a->SetGroupIndex(3);
    EXPECT_EQ(b->GroupIndex(), 3);
    EXPECT_EQ(c->GroupIndex(), 3);
}

// IconPicture returns a pointer, so it can tell no picture at all from an assigned but empty one.
// Giving an item an empty picture is thus a way to switch off the shared icon for that item alone.
TEST(ListMenuItems, IconPictureComesFromTheOptionsUntilItsOwnIsAssigned) {
    auto menu = MakeListMenu(1, 30, false);
    QImage shared(8, 8, QImage::Format_ARGB32);
    shared.fill(Qt::blue);
    menu->MenuOptions().Styles().NormalStyle().IconOptions().SetPicture(shared);
    TCorvaneMenuItem* item = menu->Menus().Item(0);
    ASSERT_NE(item->IconPicture(mpsNormal), nullptr);
    EXPECT_EQ(item->IconPicture(mpsNormal)->size(), QSize(8, 8));
    item->Styles().NormalStyle().IconOptions().SetPicture(QImage());
    ASSERT_NE(item->IconPicture(mpsNormal), nullptr);
    EXPECT_TRUE(item->IconPicture(mpsNormal)->isNull()) << "an assigned empty picture is the item's own";
}

TEST(ListMenuItems, NaturalSizeOfIconAndCaption) {
    auto menu = MakeListMenu(1, 30, false);
    TMenuOptions& o = menu->MenuOptions();
    o.Padding().SetAll(2);
    // All four styles get the same icon size and no border, so the measured size does not depend
    // on which state the item is in.
    for (int s = 0; s < 4; ++s) {
        o.Styles().Style(s).IconOptions().SetWidth(16);
        o.Styles().Style(s).IconOptions().SetHeight(16);
        o.Styles().Style(s).BorderOptions().SetWidth(0);
    }
    TCorvaneMenuItem* item = menu->Menus().Item(0);
    item->SetCaption("Caption");
    // The expected text width comes from the same font the item uses, so the test holds whatever
    // font the system supplies.
    QFontMetrics fm(o.Styles().NormalStyle().CaptionOptions().Font());
    int textWidth = fm.size(Qt::TextExpandTabs, "Caption").width();
    int w = 0, h = 0;
    item->Measure(w, h);
    // The 4 is the padding of 2 on the left and 2 on the right. The height is likewise the 16 of
    // the icon plus 4.
    EXPECT_EQ(w, 16 + textWidth + 4);
    EXPECT_EQ(h, 20) << "the caption's height does not add to a left-glyph item";
}

TEST(ListMenuPicture, PaintedMenuShowsSelectionDividerAndArrow) {
    auto menu = MakeListMenu(12, 30, true);
    TMenuOptions& o = menu->MenuOptions();
    o.ContainerOptions().SetColor(vcl::clWhite);
    o.DividerOptions().SetSize(4);
    o.DividerOptions().SetColor(vcl::RGB(0, 160, 0));
    o.DividerOptions().BorderOptions().SetWidth(0);
    // The colours go into each item's own styles, and the borders are set to 0 so that samples
    // close to an edge hit the fill.
    for (int i = 0; i < 12; ++i) {
        TStyles& st = menu->Menus().Item(i)->Styles();
        st.NormalStyle().SetColor(vcl::RGB(240, 240, 240));
        st.SelectedStyle().SetColor(vcl::RGB(200, 0, 0));
        for (int s = 0; s < 4; ++s) st.Style(s).BorderOptions().SetWidth(0);
    }
    menu->Menus().Item(1)->SetMenuType(mtDivider);
    // The first arrow gets a different colour for its normal and its disabled look, so one pixel
    // tells which style was drawn.
    menu->ScrollBarOptions().NormalStyle().FirstScrollButton().SetColor(vcl::RGB(0, 0, 200));
    menu->ScrollBarOptions().DisableStyle().FirstScrollButton().SetColor(vcl::RGB(90, 90, 90));
    menu->ScrollBarOptions().NormalStyle().LastScrollButton().SetColor(vcl::RGB(0, 0, 200));
    menu->Menus().Item(2)->SetSelected(true);
    menu->show();
    menu->Rebuild();
    kittest::Pump(20);
    QImage shot = menu->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(160, 200));
    TRect selected = menu->Menus().Item(2)->Bounds();
    EXPECT_EQ(selected.Height(), 30);
    // The sample lies close to the item's top-left corner, since it has to hit plain background
    // and not the caption.
    EXPECT_EQ(QColor(shot.pixel(selected.Left + 5, selected.Top + 3)), QColor(200, 0, 0)) << "selection colour";
    TRect normal = menu->Menus().Item(0)->Bounds();
    EXPECT_EQ(QColor(shot.pixel(normal.Left + 5, normal.Top + 3)), QColor(240, 240, 240));
    TRect divider = menu->Menus().Item(1)->Bounds();
    EXPECT_EQ(divider.Height(), 4) << "a divider is as thick as its options' Size";
    EXPECT_EQ(QColor(shot.pixel(divider.Left + 5, divider.Top + 1)), QColor(0, 160, 0)) << "separator line";
    TRect first = menu->FirstArrowRect(), last = menu->LastArrowRect();
    // The offset is still 0, so the menu cannot scroll back. The content is 11 * 30 + 4 = 334
    // pixels for a height of 200, so the last arrow has somewhere to go.
    EXPECT_EQ(QColor(shot.pixel(first.Left + 4, first.Top + 4)), QColor(90, 90, 90))
        << "the first arrow is drawn disabled at the top";
    EXPECT_EQ(QColor(shot.pixel(last.Left + 4, last.Top + 4)), QColor(0, 0, 200)) << "the last arrow is enabled";
    kittest::SnapshotFolder();
    // The picture is only saved for viewing; the checks above do not depend on it.
    shot.save(QString::fromStdString(kittest::SnapshotFolder() + "/listmenu.png"));
}

TEST(ListMenuPopup, SizesToItsItemsAndStaysInsideTheHost) {
    QWidget host;
    host.resize(400, 300);
    host.show();
    kittest::Pump(20);
    TCorvanePopupMenu popup(&host);
    popup.MenuOptions().SetSize(30);
    popup.MenuOptions().ContainerOptions().Padding().SetAll(3);
    popup.MenuOptions().ContainerOptions().BorderOptions().SetWidth(1);
    for (int i = 0; i < 4; ++i) popup.Menus().Add()->SetCaption("Entry");
    popup.SetWidth(150);
    QSize seen;
    QPoint seenPos;
    bool wasShown = false;
    // This is set up before the call to Popup, which returns only after the menu has been hidden.
    // Without a callback that hides it, the test would hang there.
    testkit::When(
        "the pop-up shown", [&] { return popup.Shown() && popup.Panel()->isVisible(); },
        [&] {
            // Size and position are noted while the panel is visible and before Hide, so the
            // checks after Popup see the values the user would have seen.
            wasShown = popup.Shown();
            seen = popup.Panel()->size();
            seenPos = popup.Panel()->pos();
            popup.Hide();
        },
        [&] { popup.Hide(); });
    QPoint global = host.mapToGlobal(QPoint(380, 250));
    popup.Popup(global.x(), global.y());
    EXPECT_TRUE(wasShown);
    EXPECT_FALSE(popup.Shown());
    // The border adds 1 and the padding 3 on each side, so the least width is 158. Longer captions
    // may make it wider, hence no exact check, while the height is exactly 120 + 8 = 128.
    EXPECT_GE(seen.width(), 150 + 2 + 6) << "minimum width plus border and padding";
    EXPECT_EQ(seen.height(), 4 * 30 + 2 + 6);
    // From y 250 the menu would reach 250 + 128 = 378, past the host's 300, so it moves up to 300
    // - 128 - 3 = 169.
    EXPECT_EQ(seenPos.y(), 300 - seen.height() - 3) << "moved up to end 3 pixels above the host's bottom";
    // The menu starts at 380 and is at least 158 wide, so it runs past the host's width of 400 and
    // still keeps its x.
    EXPECT_EQ(seenPos.x(), 380) << "no horizontal adjustment";
}

TEST(ListMenuPopup, ClickOutsideEndsThePopupAndScrollOptionsAreCopied) {
    QWidget host;
    host.resize(300, 300);
    host.show();
    kittest::Pump(20);
    TCorvanePopupMenu popup(&host);
    popup.Menus().Add()->SetCaption("Only");
    // The source is destroyed before the options are read back, so the pop-up must hold its own
    // copy and not a reference.
    auto source = std::make_unique<TScrollBarOptions>();
    source->SetIncrement(21);
    popup.SetScrollBarOptions(*source);
    source.reset();
    EXPECT_EQ(popup.ScrollBarOptions().Increment(), 21);
    testkit::When(
        "the pop-up shown", [&] { return popup.Shown() && popup.Panel()->isVisible(); },
        [&] {
            // The press goes to the host itself, near its bottom right corner and away from the
            // menu that opens at 10, 10. The press alone must close it; no release follows.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(290, 290), QPointF(290, 290), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&host, &press);
        },
        [&] { popup.Hide(); });
    popup.Popup(host.mapToGlobal(QPoint(10, 10)).x(), host.mapToGlobal(QPoint(10, 10)).y());
    // That Popup returned at all shows the menu was closed. The panel object still exists
    // afterwards and is only hidden.
    EXPECT_FALSE(popup.Shown());
    EXPECT_FALSE(popup.Panel()->isVisible());
}

}  // namespace
}  // namespace kit::listmenu
