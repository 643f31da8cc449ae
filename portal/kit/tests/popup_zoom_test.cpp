// Popup control, move and resize component, list look decorator and the
// bordered image.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "kit_test_util.h"
#include "platform/testkit/qt_modal.h"
#include "platform/vcl/qt_color.h"
#include "platform/vcl/controls.h"
#include "portal/kit/doohckey.h"
#include "portal/kit/plova_image.h"
#include "portal/kit/popup_ctl.h"
#include "portal/kit/zoom_form.h"

using namespace kit;
using namespace vcl;

// The arguments are the anchor's rectangle, the popup's width and height, the alignment and the
// screen size. Below the anchor y is 100 + 20 = 120; x is the left edge 100 for alignment 0, the
// right-aligned 100 + 50 - 80 = 70 for 1, and the centred 100 + (50 - 80) / 2 = 85 for 2.
TEST(Popup, PositionOpensUpwardsAndAlignsRight) {
    QSize screen(1000, 800);
    EXPECT_EQ(PopupPosition(QRect(100, 100, 50, 20), 80, 60, 0, screen), QPoint(100, 120));
    EXPECT_EQ(PopupPosition(QRect(100, 100, 50, 20), 80, 60, 1, screen), QPoint(70, 120));
    EXPECT_EQ(PopupPosition(QRect(100, 100, 50, 20), 80, 60, 2, screen), QPoint(85, 120));
    // Below the anchor the popup would end at 760 + 20 + 60 = 840, past the screen's 800, so its
    // bottom goes to the anchor's top instead: 760 - 60 = 700.
    EXPECT_EQ(PopupPosition(QRect(100, 760, 50, 20), 80, 60, 0, screen), QPoint(100, 700));   // upwards
    // 950 + 80 = 1030 passes the screen's 1000, so the popup ends where the anchor ends: 950 + 50
    // - 80 = 920.
    EXPECT_EQ(PopupPosition(QRect(950, 100, 50, 20), 80, 60, 0, screen), QPoint(920, 120));   // right edges
}

// Popup returns after the drop-down has ended, true for ClosePopup and false for a dismissal, so
// whatever happens meanwhile has to be armed before the call. The three rounds share one control
// and one list, which also proves that a drop-down can be opened again after each kind of end.
TEST(Popup, ChoiceDismissalAndClicksOutside) {
    QWidget form;
    form.resize(400, 300);
    QLabel anchor(QStringLiteral("2024年01月"), &form);
    anchor.setGeometry(10, 10, 100, 20);
    QPushButton other(QStringLiteral("其他"), &form);
    other.setGeometry(300, 250, 80, 30);
    int otherClicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
    // The list's parent before the first drop-down, distinct from the form, so the test can tell
    // whether the list comes back to where it was taken from. It is declared before the list, so
    // the list is destroyed first and keeper does not try to delete a stack object.
    QWidget keeper(&form);
    QListWidget list(&keeper);
    list.resize(100, 120);
    list.addItems({QStringLiteral("一月"), QStringLiteral("二月")});
    form.show();
    std::shared_ptr<IPopupControl> pc;
    CreatePopupControl(&list, pc);
    int popups = 0, closeUps = 0;
    pc->SetOnPopup([&](QObject*) { ++popups; })->SetOnCloseUp([&](QObject*) { ++closeUps; });
    // A control without content refuses at once. Nothing is armed to end a drop-down here, so this
    // call must not open one.
    EXPECT_FALSE(NewPopupControl()->Popup(&anchor, 0));   // no content

    // Call this before the Popup it acts on. The condition asks for both signs, the control's
    // state and a visible list, so the action does not run half way through the opening.
    auto whenOpen = [&](std::function<void()> act) {
        testkit::When("the list dropped down", [&] { return pc->IsPoppedUp() && list.isVisible(); }, std::move(act),
                      [&] { pc->CancelPopup(); });
    };
    whenOpen([&] {
        // The refused second call must neither disturb the open drop-down nor raise OnPopup: the
        // ClosePopup below still makes the outer Popup return true, and the count at the end stays
        // at one per round.
        EXPECT_FALSE(pc->Popup(&anchor, 0));   // already open
        // While it is open the list sits in a parent placed at the anchor's lower left corner: x
        // 10, y 10 + 20 = 30.
        EXPECT_EQ(list.parentWidget()->pos(), QPoint(10, 30));
        pc->ClosePopup();
    });
    EXPECT_TRUE(pc->Popup(&anchor, 0));
    EXPECT_EQ(list.parentWidget(), &keeper);   // given back
    EXPECT_TRUE(list.isHidden());

    // Escape goes to the list itself, as it would when the user works in the drop-down, and counts
    // as a dismissal.
    whenOpen([&] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&list, &esc);
    });
    EXPECT_FALSE(pc->Popup(&anchor, 0));

    // A full click on a button outside the drop-down. Press and release are sent in one go, so the
    // release may come when the drop-down is already ending; neither of them may bring the button
    // to a click.
    whenOpen([&] {
        QPointF p(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, p, other.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&other, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, other.mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&other, &release);
    });
    EXPECT_FALSE(pc->Popup(&anchor, 0));
    EXPECT_EQ(otherClicks, 0);   // the click outside had no other effect
    // One per round. The call refused while the list was open adds nothing.
    EXPECT_EQ(popups, 3);
    // The test gives the list no name, so this one comes from the popup control, and it is still
    // there after the drop-down has ended.
    EXPECT_EQ(list.objectName(), QStringLiteral("PopupControl36E292A08DF04519B56B499F245039C5"));
    // OnCloseUp runs for each kind of end: accepted, Escape and the click outside.
    EXPECT_EQ(closeUps, 3);
}

// Three widgets matter here: edit has the focus before, the anchor gets it while the list shows,
// and edit must have it again afterwards. With the anchor as the earlier owner the test could not
// tell a restored focus from one left alone.
TEST(Popup, FocusGoesBackToTheWindowThatHadIt) {
    QWidget form;
    form.resize(300, 200);
    QLineEdit edit(&form);
    edit.setGeometry(10, 100, 100, 20);
    QLineEdit anchor(&form);
    anchor.setGeometry(10, 10, 100, 20);
    QListWidget list(&form);
    list.resize(100, 60);
    // Hidden before the form is shown; a child not hidden explicitly would appear together with
    // the form.
    list.hide();
    form.show();
    QApplication::setActiveWindow(&form);
    edit.setFocus();
    // The focus may arrive with a later event, so the loop is pumped. The assertion stops the test
    // here because the later checks mean nothing unless edit really had the focus.
    ASSERT_TRUE(kittest::PumpUntil([&] { return QApplication::focusWidget() == &edit; }, 200));
    std::shared_ptr<IPopupControl> pc;
    CreatePopupControl(&list, pc);
    // Recorded inside the action and checked later, since the focus has moved on by the time Popup
    // returns.
    QWidget* focusWhileOpen = nullptr;
    testkit::When(
        "the list dropped down", [&] { return pc->IsPoppedUp() && list.isVisible(); },
        [&] {
            focusWhileOpen = QApplication::focusWidget();
            pc->CancelPopup();
        },
        [&] { pc->CancelPopup(); });
    EXPECT_FALSE(pc->Popup(&anchor, 0));
    EXPECT_EQ(focusWhileOpen, &anchor);   // the anchor keeps typing focus while the list shows
    // The result is not looked at on purpose of the next check, which compares the widgets again
    // and reports the one that has the focus.
    kittest::PumpUntil([&] { return QApplication::focusWidget() == &edit; }, 200);
    EXPECT_EQ(QApplication::focusWidget(), &edit);
}

// The focus leaving the drop-down for another control (Tab, a program's own
// setFocus) ends it as dismissed; the content taking the focus does not.
TEST(Popup, FocusLeavingForAnotherControlEndsTheDropDown) {
    QWidget form;
    form.resize(300, 200);
    QLineEdit edit(&form);
    edit.setGeometry(10, 100, 100, 20);
    QLineEdit anchor(&form);
    anchor.setGeometry(10, 10, 100, 20);
    QListWidget list(&form);
    list.resize(100, 60);
    list.hide();
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(kittest::PumpUntil([&] { return QApplication::activeWindow() == &form; }, 200));
    std::shared_ptr<IPopupControl> pc;
    CreatePopupControl(&list, pc);
    bool stillOpen = false;
    testkit::When(
        "the list dropped down", [&] { return pc->IsPoppedUp() && list.isVisible(); },
        [&] {
            // First half: the content takes the focus. Events are processed before the state is
            // read, so that an end triggered by a queued focus change would show up in stillOpen.
            list.setFocus();
            QCoreApplication::processEvents();
            stillOpen = pc->IsPoppedUp();
            pc->ClosePopup();
        },
        [&] { pc->CancelPopup(); });
    EXPECT_TRUE(pc->Popup(&anchor, 0));
    EXPECT_TRUE(stillOpen);   // the list itself may take the focus

    // Starts true and is cleared at the deadline below. The result of Popup is not enough, because
    // a focus change and the forced CancelPopup both make it return false.
    bool endedByFocus = true;
    testkit::When(
        "the list dropped down", [&] { return pc->IsPoppedUp() && list.isVisible(); },
        [&] {
            edit.setFocus();
            // The focus change ends the drop-down at once; should it not,
            // the test must not hang: past a deadline it fails and closes it.
            auto* guard = new QTimer(&form);
            // Shared because the action returns before the timer first fires. The timer's handler
            // holds its own copy of the pointer, while pc and endedByFocus are captured by
            // reference and outlive it in the test's frame.
            auto deadline = std::make_shared<QDeadlineTimer>(testkit::kModalDeadlineMs);
            QObject::connect(guard, &QTimer::timeout, &form, [&, guard, deadline] {
                if (!pc->IsPoppedUp()) {
                    // The timer removes itself with deleteLater, as it is still emitting the
                    // signal this handler runs in.
                    guard->deleteLater();
                } else if (deadline->hasExpired()) {
                    endedByFocus = false;
                    pc->CancelPopup();
                    guard->deleteLater();
                }
            });
            guard->start(20);
        },
        [&] { pc->CancelPopup(); });
    EXPECT_FALSE(pc->Popup(&anchor, 0));
    EXPECT_TRUE(endedByFocus);
    // An end caused by the focus gives the list back to its parent just as the other ends do.
    EXPECT_EQ(list.parentWidget(), &form);
}

// A program that is no longer active does not take the focus back when the
// drop-down ends: its window keeps the focus where it was when it was left.
TEST(Popup, AnInactiveProgramDoesNotTakeTheFocusBack) {
    QWidget form;
    form.resize(300, 200);
    QLineEdit edit(&form);
    edit.setGeometry(10, 100, 100, 20);
    QLineEdit anchor(&form);
    anchor.setGeometry(10, 10, 100, 20);
    QListWidget list(&form);
    list.resize(100, 60);
    list.hide();
    form.show();
    QApplication::setActiveWindow(&form);
    edit.setFocus();
    ASSERT_TRUE(kittest::PumpUntil([&] { return QApplication::focusWidget() == &edit; }, 200));
    std::shared_ptr<IPopupControl> pc;
    CreatePopupControl(&list, pc);
    // The action calls neither ClosePopup nor CancelPopup. It takes the active window away, and
    // the drop-down has to end from that.
    testkit::When(
        "the list dropped down", [&] { return pc->IsPoppedUp() && list.isVisible(); },
        [&] { QApplication::setActiveWindow(nullptr); }, [&] { pc->CancelPopup(); });
    EXPECT_FALSE(pc->Popup(&anchor, 0));
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    // A window remembers its focus widget even while it is inactive, so this can be read when
    // QApplication::focusWidget() has nothing to offer. It is the anchor, which had the focus
    // during the drop-down, and not edit.
    EXPECT_EQ(form.focusWidget(), &anchor);
    QApplication::setActiveWindow(&form);
    kittest::PumpUntil([&] { return QApplication::activeWindow() == &form; }, 200);
    // Activating the window again gives the focus to the widget the window remembered.
    EXPECT_EQ(QApplication::focusWidget(), &anchor);
}

// The area is 200 x 100 with a border of 8. A point near two sides is a corner, so (3, 3) is the
// top left and (195, 95) the bottom right; near one side it is that side, and (100, 50) in the
// middle gives -1.
TEST(ZoomForm, EdgeHitTestsAndCursors) {
    struct Case {
        int x, y, code;
    } cases[] = {{0, 0, HTTOPLEFT},   {3, 3, HTTOPLEFT},       {195, 95, HTBOTTOMRIGHT}, {195, 2, HTTOPRIGHT},
                 {2, 95, HTBOTTOMLEFT}, {100, 2, HTTOP},      {2, 50, HTLEFT},          {195, 50, HTRIGHT},
                 {100, 95, HTBOTTOM}, {100, 50, -1}};
    for (const Case& c : cases) EXPECT_EQ(HitTestEdges(200, 100, 8, c.x, c.y), c.code) << c.x << "," << c.y;
    // The cursor follows the same borders: the left edge shows the horizontal arrows, the top edge
    // the vertical ones, and the middle the plain arrow.
    EXPECT_EQ(EdgeCursor(200, 100, 8, 2, 50), Qt::SizeHorCursor);
    EXPECT_EQ(EdgeCursor(200, 100, 8, 100, 2), Qt::SizeVerCursor);
    EXPECT_EQ(EdgeCursor(200, 100, 8, 100, 50), Qt::ArrowCursor);
}

namespace {
// held is the button state after the event: the left button for a press or a drag, none for a
// release. A move carries no button of its own, as Qt expects.
void Mouse(QWidget* w, QEvent::Type t, QPoint p, Qt::MouseButtons held) {
    QMouseEvent e(t, p, w->mapToGlobal(p), t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

namespace {
// Counts the presses that reach a control's own handling.
struct PressCounter : QObject {
    // Must be set before the filter is installed, as a press writes through it without a check.
    int* n = nullptr;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) ++*n;
        // Returning false passes the event on, so counting does not change what the body does with
        // it.
        return false;
    }
};

// A shown borderless 300 x 200 form at (100, 100) with a body filling it.
struct BorderlessForm {
    // form is declared before body, so body is destroyed first and leaves its parent; the other
    // way round form would try to delete a member.
    QWidget form{nullptr, Qt::Window | Qt::FramelessWindowHint};
    QWidget body{&form};
    int ownPresses = 0;
    PressCounter counter;
    BorderlessForm() {
        form.setGeometry(100, 100, 300, 200);
        body.setGeometry(0, 0, 300, 200);
        form.show();
        // The filter is not installed here. Each test does that itself, because its place before
        // or after Attach decides who sees a press first.
        counter.n = &ownPresses;
    }
};
}  // namespace

TEST(ZoomForm, LeftEdgeResizeStopsAtTheMinimumAndAppliesOnRelease) {
    BorderlessForm f;
    QWidget& form = f.form;
    QWidget& body = f.body;
    int& ownPresses = f.ownPresses;
    auto& counter = f.counter;
    TZoomForm zoom(&form);
    zoom.Attach(&body);
    // Qt runs the filter installed last first, so the counter sees a press ahead of any filter
    // that Attach put on the body.
    body.installEventFilter(&counter);   // stands for the control's own handler
    // The press lands on the left edge and the drag goes 248 pixels to the right. The width would
    // be 300 - 248 = 52, and the minimum of 100 holds it.
    Mouse(&body, QEvent::MouseButtonPress, QPoint(2, 100), Qt::LeftButton);
    Mouse(&body, QEvent::MouseMove, QPoint(250, 100), Qt::LeftButton);
    EXPECT_EQ(zoom.Outline()->width(), 100);   // not below the minimum
    EXPECT_EQ(form.width(), 300);             // the form waits for the release
    Mouse(&body, QEvent::MouseButtonRelease, QPoint(250, 100), Qt::NoButton);
    kittest::Pump(5);
    EXPECT_EQ(form.width(), 100);
    // The right edge stays at 100 + 300 = 400, so the left one stops at 400 - 100 = 300 and does
    // not follow the cursor to 350.
    EXPECT_EQ(form.x(), 300);
    // A press away from the border changes nothing.
    QRect before = form.geometry();
    Mouse(&body, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    Mouse(&body, QEvent::MouseMove, QPoint(60, 60), Qt::LeftButton);
    Mouse(&body, QEvent::MouseButtonRelease, QPoint(60, 60), Qt::NoButton);
    EXPECT_EQ(form.geometry(), before);
    // Both presses, the one on the edge and the one inside, must have reached the body's own
    // handling.
    EXPECT_GE(ownPresses, 2);
    zoom.Detach();
}

TEST(ZoomForm, PolledMoveFollowsTheCursorAndIgnoresEarlyRequests) {
    QWidget form(nullptr, Qt::Window | Qt::FramelessWindowHint);
    form.setGeometry(100, 100, 300, 200);
    form.show();
    TZoomForm zoom(&form);
    QWidget body(&form);
    zoom.Attach(&body);
    zoom.Mode = 1;
    QPoint cursor(500, 500);
    bool down = true;
    // Cursor and button are read through these two functions, so the test drives the move by
    // changing local variables and calling TimerTick itself, without a real mouse.
    zoom.CursorPos = [&] { return cursor; };
    zoom.LeftButtonDown = [&] { return down; };
    zoom.StartMove(nullptr, 500, 500);
    cursor = QPoint(520, 530);
    // With the button still down a tick moves the outline. The form follows at the tick that finds
    // the button up: 520 - 500 = 20 and 530 - 500 = 30 are added to (100, 100).
    zoom.TimerTick();
    EXPECT_TRUE(zoom.Outline()->isVisible());
    down = false;
    zoom.TimerTick();
    EXPECT_EQ(form.pos(), QPoint(120, 130));
    EXPECT_FALSE(zoom.Active());
    // Released where it was pressed: the form stays.
    zoom.StartMove(nullptr, 10, 10);
    cursor = QPoint(10, 10);
    zoom.TimerTick();
    EXPECT_EQ(form.pos(), QPoint(120, 130));
    // Within 600 ms after switching off, a move from a control is ignored.
    zoom.Mode = 0;
    // Switched on, off and on again at once, so the following request falls within the 600 ms. It
    // names a control, unlike the earlier calls that passed nullptr.
    zoom.SetActive(true);
    zoom.SetActive(false);
    zoom.SetActive(true);
    zoom.StartMove(&body, 5, 5);
    EXPECT_FALSE(zoom.Moving());
}

TEST(ZoomForm, AfterDestroyTheControlsOwnHandlersWorkAsBefore) {
    BorderlessForm f;
    QWidget& form = f.form;
    QWidget& body = f.body;
    int& ownPresses = f.ownPresses;
    auto& counter = f.counter;
    // Installed before Attach, the reverse of the resize test, so the component comes on top of a
    // handler that was there first.
    body.installEventFilter(&counter);
    auto* zoom = new TZoomForm(&form);
    zoom->Attach(&body);
    delete zoom;
    // Set to a known shape, so that an edge cursor left over from the moves along the border would
    // be noticed.
    body.setCursor(Qt::ArrowCursor);
    Mouse(&body, QEvent::MouseButtonPress, QPoint(2, 100), Qt::LeftButton);
    Mouse(&body, QEvent::MouseMove, QPoint(250, 100), Qt::LeftButton);
    Mouse(&body, QEvent::MouseButtonRelease, QPoint(250, 100), Qt::NoButton);
    kittest::Pump(5);
    // One press, counted once: it is neither swallowed nor delivered twice after the component is
    // gone. The same drag with the component attached would have resized the form.
    EXPECT_EQ(ownPresses, 1);
    EXPECT_EQ(body.cursor().shape(), Qt::ArrowCursor);   // no edge cursors any more
    EXPECT_EQ(form.geometry(), QRect(100, 100, 300, 200));
}

TEST(ListLook, SortingZebraAndHandlersGivenBack) {
    TVirtualStringTree tree;
    tree.setColumnCount(3);
    for (int i = 0; i < 4; ++i) tree.addTopLevelItem(new QTreeWidgetItem({QString::number(i), QStringLiteral("b"), QStringLiteral("c")}));
    int formClicks = 0, formChanges = 0;
    tree.OnHeaderClick = [&](TVirtualStringTree*, int, Qt::MouseButton) { ++formClicks; };
    tree.OnChange = [&](TVirtualStringTree*) { ++formChanges; };
    auto* mgr = GetDoohckeyMgr();
    mgr->AttachTree(&tree, false, true);
    // Attaching the same tree twice must leave one entry and one layer of handlers. The header
    // clicks counted below would double if the form's handler were wrapped twice.
    mgr->AttachTree(&tree, false, true);
    EXPECT_EQ(mgr->IndexOfTree(&tree), mgr->Count() - 1);
    // The manager is shared by the tests, so its count is compared with this value and not with a
    // fixed number.
    int count = mgr->Count();
    EXPECT_EQ(tree.DefaultNodeHeight, 30);
    EXPECT_EQ(tree.HeaderHeight, 30);
    tree.ClickHeader(0, Qt::LeftButton);   // column 0 never sorts
    EXPECT_EQ(tree.SortColumn, -1);
    tree.ClickHeader(1, Qt::LeftButton);
    EXPECT_EQ(tree.SortColumn, 1);
    EXPECT_EQ(tree.ColumnColors[1], clWhite);
    EXPECT_EQ(tree.SortDirection, Qt::AscendingOrder);
    tree.ClickHeader(1, Qt::LeftButton);
    EXPECT_EQ(tree.SortDirection, Qt::DescendingOrder);
    // The right button leaves the sorting alone, but the form's handler still hears of it.
    tree.ClickHeader(2, Qt::RightButton);
    EXPECT_EQ(tree.SortColumn, 1);
    // Four clicks, on column 0, twice on column 1 and the right one on column 2, each passed to
    // the form's own handler once.
    EXPECT_EQ(formClicks, 4);
    EXPECT_EQ(tree.RowColor(1), ToQColor(0x00F5F5F5));
    EXPECT_EQ(tree.RowColor(2), ToQColor(clWindow));
    tree.resize(300, 200);
    tree.show();
    kit::SaveSnapshot(&tree, kittest::SnapshotFolder(), "list_look");
    {
        const QImage shot = tree.grab().toImage();
        // The pixel positions below are worked out for this size, so another size stops the test.
        ASSERT_EQ(shot.size(), QSize(300, 200));
        QHeaderView* h = tree.header();
        EXPECT_EQ(h->height(), 30);
        // The header's own background and the separating line at a section's right.
        const int y = h->height() / 2, x1 = h->sectionViewportPosition(1);
        EXPECT_EQ(shot.pixelColor(h->mapTo(&tree, QPoint(x1 + 3, 3))), ToQColor(0x00F3F3F3));
        // The last pixel column of the section. VCL colours keep red in the lowest byte, so this
        // is red DA, green D9 and blue D9.
        EXPECT_EQ(shot.pixelColor(h->mapTo(&tree, QPoint(x1 + h->sectionSize(1) - 1, y))), ToQColor(0x00D9D9DA));
        // Rows 30 pixels high, the second one (odd) in the zebra colour.
        QRect second = tree.visualItemRect(tree.topLevelItem(1));
        EXPECT_EQ(second.height(), 30);
        // Item rectangles are in viewport coordinates and the picture covers the whole tree with
        // its header, hence the mapping. The point lies near the row's right end, away from the
        // text.
        const QPoint inRow = tree.viewport()->mapTo(&tree, QPoint(second.right() - 2, second.center().y()));
        EXPECT_EQ(shot.pixelColor(inRow), ToQColor(0x00F5F5F5));
    }
    mgr->DetachTree(&tree);
    EXPECT_EQ(mgr->Count(), count - 1);
    tree.ClickHeader(1, Qt::LeftButton);
    EXPECT_EQ(formClicks, 5);
    // An empty std::function throws when called, so the handler is checked before the next line
    // uses it.
    ASSERT_TRUE(bool(tree.OnChange));   // not used without CheckSync, still given back
    tree.OnChange(&tree);
    EXPECT_EQ(formChanges, 1);
    // The test set no handler here, so giving back means leaving it empty.
    EXPECT_FALSE(bool(tree.OnBeforeItemErase));
}

TEST(ListLook, HeaderPressSortsAndADragOnASectionEdgeResizes) {
    TVirtualStringTree tree;
    tree.setColumnCount(3);
    tree.setHeaderLabels({QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("备注")});
    for (const char* v : {"c", "a", "d", "b"})
        tree.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("0"), QString::fromLatin1(v), QString()}));
    GetDoohckeyMgr()->AttachTree(&tree, false, true);
    tree.resize(400, 200);
    tree.show();
    QHeaderView* h = tree.header();
    QWidget* vp = h->viewport();
    // Reads the second column from top to bottom as one word, so the row order can be compared at
    // a glance: "cadb" before sorting.
    auto column = [&] {
        QStringList out;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) out << tree.topLevelItem(i)->text(1);
        return out.join(QString());
    };
    // A click in the middle of the second section sorts by it.
    QPoint mid(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2);
    // The header receives its mouse events at its viewport, so they are sent there and not to the
    // header itself.
    Mouse(vp, QEvent::MouseButtonPress, mid, Qt::LeftButton);
    Mouse(vp, QEvent::MouseButtonRelease, mid, Qt::NoButton);
    EXPECT_EQ(tree.SortColumn, 1);
    EXPECT_EQ(column(), QStringLiteral("abcd"));
    // A drag on its right edge resizes it and neither sorts nor turns the order.
    const int before = h->sectionSize(1);
    // The last pixel that belongs to the section, where a press takes hold of the edge.
    QPoint edge(h->sectionViewportPosition(1) + before - 1, h->height() / 2);
    Mouse(vp, QEvent::MouseButtonPress, edge, Qt::LeftButton);
    Mouse(vp, QEvent::MouseMove, edge + QPoint(40, 0), Qt::LeftButton);
    Mouse(vp, QEvent::MouseButtonRelease, edge + QPoint(40, 0), Qt::NoButton);
    EXPECT_EQ(h->sectionSize(1), before + 40);
    EXPECT_EQ(tree.SortDirection, Qt::AscendingOrder);
    EXPECT_EQ(column(), QStringLiteral("abcd"));
    // A second click turns the order.
    mid = QPoint(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2);
    Mouse(vp, QEvent::MouseButtonPress, mid, Qt::LeftButton);
    Mouse(vp, QEvent::MouseButtonRelease, mid, Qt::NoButton);
    EXPECT_EQ(tree.SortDirection, Qt::DescendingOrder);
    EXPECT_EQ(column(), QStringLiteral("dcba"));
    // The manager is shared and outlives this tree, so the tree is taken off before it is
    // destroyed.
    GetDoohckeyMgr()->DetachTree(&tree);
}

TEST(ListLook, CheckBoxesMirrorTheSelection) {
    TVirtualStringTree tree;
    // Several rows may be selected together, so checking the third does not take the selection off
    // the second.
    tree.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < 3; ++i) {
        auto* it = new QTreeWidgetItem({QString::number(i)});
        it->setCheckState(0, Qt::Unchecked);
        tree.addTopLevelItem(it);
    }
    GetDoohckeyMgr()->AttachTree(&tree, true, false);
    // Both directions are tried: selecting a row ticks its box and no other, and ticking a box
    // selects its row.
    tree.topLevelItem(1)->setSelected(true);
    EXPECT_EQ(tree.topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(tree.topLevelItem(0)->checkState(0), Qt::Unchecked);
    tree.topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(tree.topLevelItem(2)->isSelected());
    GetDoohckeyMgr()->DetachTree(&tree);
}

TEST(BorderedImage, AutoHeightFollowsThePictureOnce) {
    TPlovaImage img;
    img.resize(100, 80);
    QImage pic(200, 50, QImage::Format_RGB32);
    pic.fill(Qt::white);
    img.SetPicture(pic);
    img.SetAutoHighth(true);
    // The height becomes the picture's 50 and the width keeps the 100 of the control, although the
    // picture is 200 wide.
    EXPECT_EQ(img.size(), QSize(100, 50));
    img.SetHighth(70);   // no effect while AutoHighth is on
    EXPECT_EQ(img.height(), 50);
    // A picture 90 high leaves the height at 50: the height is taken when the option is switched
    // on, not with each new picture. The pixels are not filled because the size is what counts.
    img.SetPicture(QImage(300, 90, QImage::Format_RGB32));
    EXPECT_EQ(img.height(), 50);
    img.SetAutoHighth(false);
    img.SetHighth(70);
    EXPECT_EQ(img.height(), 70);
    // A border goes into a bitmap picture; another kind shows none and raises nothing.
    img.SetPicture(pic);
    img.SetBorderColor(0x00C9E9CD);
    img.show();
    img.SetHasBoder(true);
    // The border is drawn into the picture itself, so it is looked for in Picture() at the left
    // edge, x = 0, and not on the screen.
    EXPECT_EQ(QColor(img.Picture().pixel(0, 10)), ToQColor(0x00C9E9CD));
    // The second argument marks the picture as not being a bitmap. The white pixel afterwards also
    // shows that the earlier border was not drawn into pic, as pic is used again here.
    img.SetPicture(pic, false);
    img.SetHasBoder(true);
    EXPECT_EQ(QColor(img.Picture().pixel(0, 10)), QColor(Qt::white));
}
