// Base dialog and tool-page forms: title bar behaviour, help key, skin,
// tool page states and creation from a worker thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <atomic>
#include <thread>

#include "kit_test_util.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/skin.h"
#include "platform/lumaskin/controls.h"
#include "platform/testkit/scratch.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/window.h"
#include "portal/kit/custom_dlg_new.h"

using namespace kit;

namespace {
// Records the messages meant for the shell as pairs of number and text; the integer between them
// is dropped. The sink is shared by the program and the lambda holds this, so the destructor has
// to remove it before the object goes.
struct ShellSpy {
    std::vector<std::pair<int, std::string>> sent;
    ShellSpy() {
        SetShellMessageSink([this](int msg, int, const std::string& t) { sent.emplace_back(msg, t); });
    }
    ~ShellSpy() { SetShellMessageSink(nullptr); }
};
// Sends the double click alone, without the presses and releases of a real one, so a test doesn't
// start a drag by accident.
void DoubleClick(QWidget* w) {
    QPointF p(5, 5);
    QMouseEvent e(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

TEST(BaseDialog, TitleBarDoubleClickNeedsAMaximiseButton) {
    Tfrm_CustomDlgNew d;
    EXPECT_FALSE(d.MaxAllowed());
    DoubleClick(d.pnl_Titile);
    EXPECT_FALSE(d.IsMaximisedState());
    // Showing the button is what allows maximising; there is no separate switch. The title's label
    // has to react to a double click just as the panel does.
    d.sbtn_Max->show();
    DoubleClick(d.lblSysTitle);
    EXPECT_TRUE(d.IsMaximisedState());
    // isVisibleTo asks whether the button would show if the dialog did. Plain isVisible would be
    // false here, as the dialog is never shown.
    EXPECT_TRUE(d.sbtn_restore->isVisibleTo(&d));
    int drags = d.DragRequests();
    d.pnl_TitileMouseDown();   // refused while maximised
    EXPECT_EQ(d.DragRequests(), drags);
    // On a maximised dialog the same click handler restores it, after which dragging is accepted
    // again.
    d.sbtn_MaxClick();
    EXPECT_FALSE(d.IsMaximisedState());
    d.pnl_TitileMouseDown();
    EXPECT_EQ(d.DragRequests(), drags + 1);
}

// Where the window system does not move windows for the program (no window
// manager that offers it), the dialog follows the mouse from its title bar.
TEST(BaseDialog, DraggingTheTitleBarMovesTheDialogWithoutTheWindowSystemsHelp) {
    Tfrm_CustomDlgNew d;
    d.setGeometry(100, 80, 300, 200);
    d.show();
    QApplication::processEvents();
    const QPoint start = d.pos();
    QWidget* bar = d.pnl_Titile;
    const QPointF at(60, 10);
    // Taken once, at the press. The bar moves along with the dialog, so converting its local
    // position again later would give a different point on the screen.
    const QPoint global = bar->mapToGlobal(at.toPoint());
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &down);
    // The steps are distances from the press, not from the previous move. The dialog must end at
    // +30, +20; adding them up would give +40, +25.
    for (const QPoint step : {QPoint(10, 5), QPoint(30, 20)}) {
        // In a move event no button changes state, but the left one is still held, and the two
        // arguments say so separately.
        QMouseEvent move(QEvent::MouseMove, at + step, global + step, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    }
    QMouseEvent up(QEvent::MouseButtonRelease, at + QPoint(30, 20), global + QPoint(30, 20), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &up);
    EXPECT_EQ(d.pos(), start + QPoint(30, 20));
    // After the release the mouse moves nothing.
    QMouseEvent later(QEvent::MouseMove, at, global + QPoint(90, 90), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &later);
    EXPECT_EQ(d.pos(), start + QPoint(30, 20));
}

// A dialog made taller and wider than its screen, or placed beside it,
// shows inside the screen's free area with its bottom bar (its buttons).
TEST(BaseDialog, ADialogLargerThanItsScreenShowsInsideItWithItsBottomBar) {
    Tfrm_CustomDlgNew d;
    d.pnl_bottom->show();
    const QRect area = d.screen()->availableGeometry();
    // Too large in both directions, and moved off the corner below, so both the size and the
    // position have to be corrected.
    d.SetClientSize(area.width() + 200, area.height() + 150);
    d.move(area.left() + 40, area.top() + 30);
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(d.frameGeometry())) << d.x() << "," << d.y() << " " << d.width() << "x" << d.height();
    // Being inside with the outer frame isn't enough: a layout that pushes the bottom bar out of
    // the window would still hide its buttons. So the bar is checked in screen coordinates.
    const QRect bottom(d.pnl_bottom->mapToGlobal(QPoint(0, 0)), d.pnl_bottom->size());
    EXPECT_TRUE(area.contains(bottom)) << bottom.y() << " " << bottom.height();
    // Hidden first, so that the next show is a real one and the placement runs again.
    d.hide();
    // One that fits but stands partly outside is moved in, keeping its size.
    d.SetClientSize(300, 200);
    d.move(area.right() - 100, area.bottom() - 50);
    d.show();
    QApplication::processEvents();
    // The client height of 200 plus 35 for the title bar and 50 for the bottom bar gives 285. The
    // size must come out unchanged here; only the position may differ.
    EXPECT_EQ(d.size(), QSize(300, 200 + 35 + 50));
    EXPECT_TRUE(area.contains(d.frameGeometry())) << d.x() << "," << d.y();
}

TEST(BaseDialog, F1AsksTheShellForHelpOnce) {
    ShellSpy spy;
    Tfrm_CustomDlgNew d;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&d, &f1);
    // Stops the test on a wrong count, since the next line reads the first element.
    ASSERT_EQ(spy.sent.size(), 1u);
    EXPECT_EQ(spy.sent[0].first, 1296);
}

// A dialog opened while a function runs knows that function's code.
TEST(BaseDialog, TakesTheCurrentFunctionCodeWhenCreated) {
    basalt::SetCurFuncCode("F0101");
    Tfrm_CustomDlgNew d;
    // Cleared before the checks: the dialog must have taken the code while being built, not look
    // it up when asked. It also keeps the code from reaching the later dialog.
    basalt::SetCurFuncCode("");
    EXPECT_EQ(d.FuncCode, "F0101");
    EXPECT_EQ(d.Context().CurFuncCode, "F0101");
    Tfrm_CustomDlgNew later;
    EXPECT_EQ(later.FuncCode, "");
}

TEST(BaseDialog, ClientSizeAddsTheBarsAndSkinColoursApply) {
    basalt::SkinScheme s = basalt::CurrentSkin();
    basalt::SkinScheme changed = s;
    // The current skin is shared by the whole program. It is changed before the dialog is built
    // and put back further down from the copy in s.
    changed.gclFormBottomBarColor = 0x00102030;
    changed.giSysFontSize = 11;
    basalt::SetCurrentSkin(changed);
    Tfrm_CustomDlgNew d;
    EXPECT_EQ(d.font().pointSize(), 11);   // the skin's font size
    d.SetClientSize(300, 200);
    EXPECT_EQ(d.size(), QSize(300, 200 + 35 + 50));
    EXPECT_EQ(d.pnl_bottom->Color(), 0x00102030u);
    d.pnl_bottom->hide();
    d.SetClientSize(300, 200);
    // A hidden bottom bar adds nothing: 200 + 35.
    EXPECT_EQ(d.height(), 235);
    basalt::SetCurrentSkin(s);
    d.ApplySkin();
    // Shown again before SetClientSize, which counts the bar only when it's not hidden.
    d.pnl_bottom->show();
    d.SetSysTitle(QStringLiteral("企业信息"));
    d.SetClientSize(400, 220);
    d.show();
    kit::SaveSnapshot(&d, kittest::SnapshotFolder(), "base_dialog");
    const QImage shot = d.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(400, 220 + 35 + 50));
    // Row 150 lies between the title bar, which ends at 35, and the bottom bar, which starts at
    // 255, so column 0 there shows the body's own border.
    EXPECT_EQ(shot.pixelColor(0, 150), QColor(0xC8, 0xC8, 0xC8));   // the body's border
    EXPECT_EQ(shot.pixelColor(200, 3), vcl::ToQColor(s.gclTopBarColor));   // title bar
    EXPECT_EQ(shot.pixelColor(200, 305 - 3), vcl::ToQColor(s.gclFormBottomBarColor));   // bottom bar
    EXPECT_EQ(shot.pixelColor(200, 150), vcl::ToQColor(s.gclModuleBackColor));   // client
    // The title's text lies inside the title bar, left of the buttons.
    QRect ink;
    // Collects the bounding box of everything in the title bar that isn't its background. The scan
    // starts 4 pixels left of the allowed area and ends 2 pixels right of it, so a title that
    // leaves the area there is noticed.
    for (int y = 1; y < 35; ++y)
        for (int x = 34; x < 340; ++x)
            if (shot.pixelColor(x, y) != vcl::ToQColor(s.gclTopBarColor)) ink |= QRect(x, y, 1, 1);
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(38, 1, 300, 34).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
}

TEST(BaseDialog, EditsGetTheImeHandler) {
    Tfrm_CustomDlgNew d;
    auto* edit = new lumaskin::TLumaskinEdit(d.pnl_client);
    int own = 0;
    auto* other = new lumaskin::TLumaskinEdit(d.pnl_client);
    // Set before the dialog shows. The dialog may only fill an empty OnEnter, so this handler must
    // still be the one that runs.
    other->OnEnter = [&](QWidget*) { ++own; };
    // The reader is static and serves every dialog; it's removed at the end so that later tests
    // don't get this name.
    Tfrm_CustomDlgNew::SetSysImeReader([] { return std::string("搜狗拼音输入法"); });
    d.show();
    // The edits were added after the constructor had finished, so the handler can only have been
    // attached later, by showing the dialog at the latest.
    ASSERT_TRUE(bool(edit->OnEnter));
    edit->OnEnter(edit);
    EXPECT_EQ(d.ImeName(), QStringLiteral("搜狗拼音输入法"));
    other->OnEnter(other);
    EXPECT_EQ(own, 1);
    Tfrm_CustomDlgNew::SetSysImeReader(nullptr);
}

TEST(BaseDialog, AnEditOpensWithTheInputMethodOfTheCommonUserSettings) {
    testkit::ScratchDir dir;
    // Settings are read and written below the install root; pointing it at a scratch folder gives
    // the test an empty set of its own.
    winsys::SetInstallRoot(dir.str());
    struct Case {
        const char* stored;   // nullptr: not set
        QString ime;
    } cases[] = {{nullptr, QString()}, {"-请选择-", QString()}, {"搜狗拼音输入法", QStringLiteral("搜狗拼音输入法")}};
    // The order matters: a stored value stays for the following cases, so the one without a value
    // has to come first. The second value is the "please choose" entry of a list and must count as
    // no choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored) ASSERT_TRUE(basalt::SetCommonUserConfigParam("RunParameter", "SysIME", c.stored));
        Tfrm_CustomDlgNew d;
        auto* edit = new lumaskin::TLumaskinEdit(d.pnl_client);
        d.show();
        ASSERT_TRUE(bool(edit->OnEnter));
        edit->OnEnter(edit);
        EXPECT_EQ(d.ImeName(), c.ime);
    }
    winsys::SetInstallRoot("");
}

TEST(BaseDialog, CreatedFromAWorkerThreadOnTheGuiThread) {
    // Atomic: the main thread polls it while the worker sets it.
    std::atomic<Tfrm_CustomDlgNew*> made = nullptr;
    QThread* madeOn = nullptr;
    std::thread worker([&] {
        auto* d = Tfrm_CustomDlgNew::Create<Tfrm_CustomDlgNew>(nullptr);
        // Written before made is set and read only after the join, so this plain pointer needs no
        // protection of its own.
        madeOn = d->thread();
        made = d;
    });
    while (!made) QApplication::processEvents();
    // Joining comes after the loop, not instead of it: the dialog is built on the main thread,
    // which has to keep processing events until the worker has its result.
    worker.join();
    EXPECT_EQ(madeOn, QApplication::instance()->thread());
    Tfrm_CustomDlgNew::Destroy(made);
}

namespace {
// A dialog whose own skin paints its client area in the bottom bar's colour.
struct SkinnedDialog : Tfrm_CustomDlgNew {
    int applied = 0;
    void ApplySkin() override {
        // The base runs first because it colours the standard parts; the dialog's own colour comes
        // after it and would otherwise be overwritten.
        Tfrm_CustomDlgNew::ApplySkin();
        ++applied;
        pnl_client->SetColor(basalt::CurrentSkin().gclFormBottomBarColor);
    }
};
// Changes no colours; it only counts how often the override of a tool page is reached.
struct SkinnedPage : Tfrm_CustomEx {
    int applied = 0;
    void ApplySkin() override {
        Tfrm_CustomEx::ApplySkin();
        ++applied;
    }
};
// Draws the whole form into a picture and reads the pixel at the centre of part. mapTo turns that
// point into the form's coordinates, which match the picture's pixels at a device pixel ratio of
// 1.
QColor PixelAt(QWidget* form, QWidget* part) {
    return form->grab().toImage().pixelColor(part->mapTo(form, QPoint(part->width() / 2, part->height() / 2)));
}
}  // namespace

TEST(BaseDialog, AnApplySkinOverrideRunsOnceTheFormIsBuilt) {
    // Built directly: by the next pass of the event loop.
    auto* later = new SkinnedDialog;
    // While a base constructor runs, a virtual call doesn't reach the derived class, so the
    // override can't have run yet and has to be called later.
    EXPECT_EQ(later->applied, 0);
    kittest::PumpUntil([&] { return later->applied > 0; }, 500);
    EXPECT_EQ(later->applied, 1);
    delete later;
    // Shown at once: before it shows.
    SkinnedDialog shown;
    shown.show();
    // No event loop has run between construction and this check: show itself has to make up for
    // the pending call, or the form would appear in the wrong colours.
    EXPECT_EQ(shown.applied, 1);
    // Built through Create: when Create returns.
    auto* made = Tfrm_CustomDlgNew::Create<SkinnedDialog>();
    EXPECT_EQ(made->applied, 1);
    // Gives a call still waiting in the event queue the chance to run; it must not apply the skin
    // a second time.
    kittest::Pump(10);
    EXPECT_EQ(made->applied, 1);   // once only
    delete made;
    // Tool pages likewise.
    SkinnedPage page;
    kittest::PumpUntil([&] { return page.applied > 0; }, 500);
    EXPECT_EQ(page.applied, 1);
}

TEST(BaseDialog, TheShellsSkinChangedMessageRepaintsOpenForms) {
    const basalt::SkinScheme old = basalt::CurrentSkin();
    Tfrm_CustomDlgNew plain;
    SkinnedDialog own;
    SkinnedPage page;
    for (QWidget* w : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&own), static_cast<QWidget*>(&page)}) w->show();
    // Lets the first application of the skin finish in all three forms, so that the counts of 2
    // below include exactly one run caused by the message.
    kittest::Pump(10);
    EXPECT_EQ(PixelAt(&plain, plain.pnl_bottom), vcl::ToQColor(old.gclFormBottomBarColor));
    EXPECT_EQ(PixelAt(&own, own.pnl_client), vcl::ToQColor(old.gclFormBottomBarColor));
    basalt::SkinScheme changed = old;
    changed.gclFormBottomBarColor = vcl::RGB(40, 120, 200);
    changed.gclTopBarColor = vcl::RGB(200, 40, 40);
    basalt::SetCurrentSkin(changed);
    // The shell finds the kit's listener and sends it 1303.
    const winsys::HWND listener = winsys::FindWindow("TKitSkinListener", "");
    ASSERT_NE(listener, 0u);
    // SendMessage returns after the message has been handled, so the pixels can be checked without
    // running the event loop. The 1 is the listener's answer that it took the message.
    EXPECT_EQ(winsys::SendMessage(listener, vcl::WM_PORTAL_SKINCHANGED, 0, 0), 1);
    EXPECT_EQ(PixelAt(&plain, plain.pnl_bottom), QColor(40, 120, 200));
    EXPECT_EQ(PixelAt(&plain, plain.pnl_Titile), QColor(200, 40, 40));
    EXPECT_EQ(PixelAt(&own, own.pnl_client), QColor(40, 120, 200));   // through the override
    EXPECT_EQ(own.applied, 2);
    EXPECT_EQ(PixelAt(&page, page.pnlToolBar), QColor(40, 120, 200));
    EXPECT_EQ(page.applied, 2);
    // A form's own handle answers the message too.
    basalt::SetCurrentSkin(old);
    // Goes to this one form only; the other two keep the changed colours until the listener gets
    // the message again at the end.
    EXPECT_EQ(winsys::SendMessage(own.Handle(), vcl::WM_PORTAL_SKINCHANGED, 0, 0), 1);
    EXPECT_EQ(PixelAt(&own, own.pnl_client), vcl::ToQColor(old.gclFormBottomBarColor));
    winsys::SendMessage(listener, vcl::WM_PORTAL_SKINCHANGED, 0, 0);
}

TEST(ToolPage, ClosingAMaximisedPageResetsFirst) {
    ShellSpy spy;
    Tfrm_CustomEx page;
    // 1 is the normal state, 2 the maximised one.
    EXPECT_EQ(page.PageState(), 1);
    page.spToolPageMaxClick();
    EXPECT_EQ(page.PageState(), 2);
    // isHidden reads the button's own flag and so works although the page is never shown. The two
    // buttons take turns: one maximises, the other goes back.
    EXPECT_TRUE(page.spToolPageMax->isHidden());
    EXPECT_FALSE(page.spToolPageForm->isHidden());
    page.spToolPageCloseClick();
    // Two messages in all: closing adds just the reset. Both carry the same number, and only the
    // text tells them apart.
    ASSERT_EQ(spy.sent.size(), 2u);
    EXPECT_EQ(spy.sent[0], std::make_pair(1329, std::string("max")));
    EXPECT_EQ(spy.sent[1], std::make_pair(1329, std::string("reset")));
    page.SetPageState(7);   // other values change no button
    EXPECT_FALSE(page.spToolPageForm->isHidden());
}
