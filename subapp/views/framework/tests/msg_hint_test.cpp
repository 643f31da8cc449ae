// The error bubble: line breaking, size, placement, picture and following.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "subapp/views/framework/control_msg_hint.h"
#include "vf_test_util.h"

using namespace viewfw;

namespace {
// Checks the error bubble in three steps: how a text is broken into lines, how size and position
// follow from the control's rectangle, and how the shown window behaves. ShowHintAt takes a bare
// rectangle and needs no real control, while ShowHintFor takes the widget itself, which one test
// moves, disables and deletes. The bubble need not be visible straight after the call, so tests
// pump events until it is before they read its position or its shown image. Sizes, placement and
// picture are read without that wait.
double TenEach(const QString& s) {
    double w = 0;
    // A UTF-16 unit measures 10 and W 40. A low surrogate adds 0, so a surrogate pair counts 10 in
    // all, like an ordinary character.
    for (QChar c : s) w += c == 'W' ? 40 : c.isLowSurrogate() ? 0 : 10;
    return w;
}
int ScreenHeight() { return QGuiApplication::primaryScreen()->geometry().height(); }
}  // namespace

TEST(HintLines, BreakAnywhereByMeasuredWidth) {
    struct Case {
        const char* text;
        double area;
        std::vector<QString> lines;
    };
    // At 10 per character, area 30 takes three. In the 25 case two characters make 20 and a third
    // would make 30, so the space opens the second line. W measures 40, more than 30, so it and
    // the rest of the text are dropped.
    const Case cases[] = {
        {"abcdefg", 30, {"abc", "def", "g"}},
        {"abcdef", 30, {"abc", "def"}},        // a line that fills the area exactly ends there
        {"ab cd", 25, {"ab", " c", "d"}},      // no word wrapping
        {"abWcd", 30, {"ab"}},                 // a character wider than the area ends the layout
        {"", 30, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BreakHintLines(QString::fromUtf8(c.text), c.area, TenEach), c.lines);
    }
    // A character outside the basic plane stays whole.
    const QString wide = QString::fromUtf8("a\xF0\xA0\xAE\xB7" "b");
    // The first line takes a and both halves of the pair, 10 + 10 + 0 = 20, which leaves b for the
    // second.
    const auto lines = BreakHintLines(wide, 20, TenEach);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], QString::fromUtf8("a\xF0\xA0\xAE\xB7"));
}

TEST(MsgHint, WidthFollowsAWideControlOnly) {
    QWidget owner;
    TControlMsgHint a(&owner), b(&owner);
    // Both bubbles have the same text, so the difference comes from the control: a width of 400 is
    // taken over, while 100 leaves the bubble at 292.
    a.ShowHintAt(QRect(10, 10, 400, 24), "请输入正确的金额", 0, 0);
    b.ShowHintAt(QRect(10, 10, 100, 24), "请输入正确的金额", 0, 0);
    EXPECT_EQ(a.HintWidth(), 400);
    EXPECT_EQ(b.HintWidth(), 292);
    EXPECT_EQ(a.Picture().width(), 400);
}

TEST(MsgHint, PlacementAndPositionByScreenRoomAndOffsets) {
    QWidget owner;
    const int sh = ScreenHeight();
    struct Case {
        int top;
        uint8_t above;
        uint16_t offsets;
        int placement;
    };
    // Placement 1 is under the control, 2 above it. A control at screen height - 30 is 24 tall and
    // leaves 6 pixels below, so the bubble goes above. With above set to 2 it goes there even at
    // top 20.
    const Case cases[] = {{20, 0, 0, 1}, {sh - 30, 0, 0, 2}, {20, 2, 0, 2}, {20, 0, 0x0203, 1}, {200, 2, 0x0802, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " " << int(c.above) << " " << c.offsets);
        TControlMsgHint h(&owner);
        const QRect control(100, c.top, 120, 24);
        h.ShowHintAt(control, "不能为空", c.above, c.offsets);
        EXPECT_EQ(h.Placement(), c.placement);
        EXPECT_EQ(h.FollowControl(), c.above != 0);
        // The high byte is the gap to the control, the low byte the shift to the left. 0x0203
        // gives gap 2 and shift 3, so for the control at x 100, y 20 the bubble stands at x 97, y
        // 20 + 24 + 2 = 46.
        const int gap = c.offsets >> 8, shift = c.offsets & 0xFF;
        ASSERT_TRUE(vftest::PumpUntil([&] { return h.isVisible(); }, 300));
        const int y = c.placement == 1 ? control.y() + control.height() + gap : control.y() - h.HintHeight() - gap;
        EXPECT_EQ(h.pos(), QPoint(control.x() - shift, y));
    }
}

TEST(MsgHint, HeightCountsLinesMarginsAndGaps) {
    QWidget owner;
    TControlMsgHint one(&owner), many(&owner);
    one.ShowHintAt(QRect(0, 0, 100, 20), "短", 0, 0);
    many.ShowHintAt(QRect(0, 0, 100, 20), QString(60, QChar(0x957F)), 0, 0);   // 60 × 长
    ASSERT_EQ(one.LineCount(), 1);
    ASSERT_GE(many.LineCount(), 3);
    // A single line has no gap, so its text block less the two margins is one line's height. Three
    // lines would then need three heights and two gaps.
    const int lh = one.TextBlockHeight() - 2 * TControlMsgHint::MarginY;
    EXPECT_EQ(many.HintHeight(),
              TControlMsgHint::ArrowHeight + many.LineCount() * lh + 2 * TControlMsgHint::MarginY + (many.LineCount() - 1) * TControlMsgHint::LineGap);
}

TEST(MsgHint, PictureShowsTheBoxTheArrowAndTheText) {
    QWidget owner;
    TControlMsgHint h(&owner);
    h.ShowHintAt(QRect(30, 30, 150, 24), "身份证号码不正确", 0, 0);
    const QImage img = h.Picture();
    ASSERT_EQ(h.Placement(), 1);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);                           // above the box, beside the arrow
    EXPECT_EQ(img.pixel(21, 5) & 0xFFFFFF, vftest::Rgb(0xEFF0FE));   // inside the arrow
    EXPECT_EQ(img.pixel(h.HintWidth() - 4, h.HintHeight() - 4) & 0xFFFFFF, vftest::Rgb(0xEFF0FE));
    int textPixels = 0;
    // The box fill has green 0xF0, well above the 0xA0 limit, and so is not counted.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255 && qGreen(img.pixel(x, y)) < 0xA0) ++textPixels;   // text red, not the pale box
    EXPECT_GT(textPixels, 30);
    kit::SaveImageSnapshot(img, vftest::SnapshotFolder(), "vf_msg_hint");
}

// The bubble's window is opaque (a display without compositing would show
// a translucent window's clear pixels black): beside its arrow and at its
// rounded corners it shows the form under it, also once it followed the
// form.
TEST(MsgHint, TheWindowIsOpaqueAndBesideTheArrowShowsTheFormBehind) {
    auto form = vftest::ShownForm();
    QPalette green = form->palette();
    green.setColor(QPalette::Window, QColor(0x20, 0xA0, 0x40));
    form->setPalette(green);
    form->setAutoFillBackground(true);
    auto* edit = new QLineEdit(form.get());
    edit->setGeometry(20, 40, 150, 24);
    vftest::Activate(form.get());
    auto* h = new TControlMsgHint(edit);
    EXPECT_FALSE(h->testAttribute(Qt::WA_TranslucentBackground));
    h->ShowHintFor("请选择证件类型", edit, 0, 0);
    ASSERT_TRUE(vftest::PumpUntil([&] { return h->isVisible(); }, 300));
    ASSERT_EQ(h->Placement(), 1);
    ASSERT_EQ(h->Shown().size(), h->Picture().size());
    EXPECT_EQ(h->Shown().pixel(0, 0) & 0xFFFFFF, 0x20A040u) << "beside the arrow: the form";
    EXPECT_EQ(qAlpha(h->Shown().pixel(0, 0)), 255);
    EXPECT_EQ(h->Shown().pixel(21, 5) & 0xFFFFFF, vftest::Rgb(0xEFF0FE)) << "inside the arrow";
    delete h;
}

TEST(MsgHint, FollowsAMovedControlWithinAFewRoundsAndStopsWhenTheControlGoes) {
    auto form = vftest::ShownForm();
    auto* edit = new QLineEdit(form.get());
    edit->setGeometry(20, 40, 150, 24);
    vftest::Activate(form.get());
    vftest::Focus(edit);
    // The form, not the edit, owns the bubble, so it outlives the deleted edit and its thread can
    // still be asked below.
    auto* h = new TControlMsgHint(form.get());
    h->ShowHintFor("请选择证件类型", edit, 2, 2);
    ASSERT_NE(h->PositionThread(), nullptr);
    ASSERT_TRUE(vftest::PumpUntil([&] { return h->isVisible(); }, 300));
    EXPECT_TRUE(h->PositionThread()->Running());
    const QPoint before = h->pos();
    form->move(form->pos() + QPoint(40, 30));
    EXPECT_TRUE(vftest::PumpUntil([&] { return h->pos() == before + QPoint(40, 30); }, 400));
    EXPECT_EQ(QApplication::focusWidget(), edit);   // following never takes the focus
    // A disabled control keeps its bubble where it is and costs one look per round.
    edit->setEnabled(false);
    const int sends = h->PositionThread()->Sends();
    const QPoint parked = h->pos();
    form->move(form->pos() + QPoint(10, 0));
    // The wait spans several rounds, so a bubble that still followed would have moved by now.
    vftest::Pump(350);
    EXPECT_EQ(h->pos(), parked);
    EXPECT_EQ(h->PositionThread()->Sends(), sends);
    const int rounds = h->PositionThread()->Rounds();
    EXPECT_LE(rounds, 15);   // 100 ms rounds, not a busy loop
    // The control goes: the watch ends by itself.
    delete edit;
    EXPECT_TRUE(vftest::PumpUntil([&] { return !h->PositionThread()->Running(); }, 400));
    delete h;
}

TEST(MsgHint, ClickingTheBubbleLeavesTheFocusWhereItWas) {
    auto form = vftest::ShownForm();
    auto* edit = new QLineEdit(form.get());
    edit->setGeometry(20, 40, 150, 24);
    vftest::Activate(form.get());
    ASSERT_TRUE(vftest::Focus(edit));
    // Being declared after the form, the bubble is destroyed first. Otherwise the edit, its
    // parent, would delete an object on the stack.
    TControlMsgHint h(edit);
    h.ShowHintAt(ScreenRectOf(edit), "错误", 0, 0);
    ASSERT_TRUE(vftest::PumpUntil([&] { return h.isVisible(); }, 300));
    vftest::Click(&h, QPoint(30, 15));
    vftest::Pump(30);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_TRUE(h.isVisible());
}

TEST(MsgHint, ReleaseHidesAtOnceAndFreesLater) {
    QWidget owner;
    QPointer<TControlMsgHint> h = new TControlMsgHint(&owner);
    h->ShowHintAt(QRect(0, 0, 50, 20), "x", 0, 0);
    vftest::PumpUntil([&] { return h->isVisible(); }, 300);
    ReleaseMsgHint(h);
    EXPECT_FALSE(h->isVisible());
    // The bubble still exists here, only hidden. Handling its deferred delete event frees it, and
    // the QPointer then reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // what the event loop does next
    EXPECT_TRUE(h.isNull());
}
