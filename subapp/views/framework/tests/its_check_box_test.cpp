// Check box and radio button: strip cells, drawn boxes, keys, transparency.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLineEdit>

#include "subapp/views/framework/its_check_box.h"
#include "vf_test_util.h"

using namespace viewfw;
using vftest::Px;

namespace {
// Sends the event straight to the widget with sendEvent, so the handler has run by the time this
// returns and the real cursor plays no part. The point (5, 5) must lie inside the widget.
void Mouse(QWidget* w, QEvent::Type t) {
    // Qt lists the buttons still down after the event, so a press carries the left button here and
    // a release carries none.
    const Qt::MouseButtons held = t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(t, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
// Stops at the first match. QRect's right() and bottom() are inclusive, hence the <= in both
// loops; an empty rectangle gives false.
bool AnyPixel(const QImage& img, const QRect& r, QRgb rgb) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Px(img, x, y) == rgb) return true;
    return false;
}
}  // namespace

// One box is taken through its states in a row, each step building on the one before: idle is cell
// 0, mouse over 2, pressed 3, disabled 4. The release also checks the box, which decides the strip
// compared at the end.
TEST(CheckBox, BuiltInStripCellsFollowMouseAndEnabledParents) {
    QWidget panel;
    TITSCheckBox box(&panel);
    box.setText("全选");
    box.resize(80, 20);
    // Five cells of 18 by 18 pixels side by side, which is why cell n starts at x = n * 18 further
    // down.
    EXPECT_EQ(BuiltInStrip("MulSelect1").size(), QSize(90, 18));
    EXPECT_EQ(CheckStripCell(box.Look()), 0);
    vftest::Enter(&box);
    EXPECT_EQ(CheckStripCell(box.Look()), 2);
    Mouse(&box, QEvent::MouseButtonPress);
    EXPECT_EQ(CheckStripCell(box.Look()), 3);
    Mouse(&box, QEvent::MouseButtonRelease);
    EXPECT_TRUE(box.Checked());
    vftest::Leave(&box);
    // Only the parent is disabled. Qt passes that state on to its children, so the box must show
    // it without being disabled itself.
    panel.setEnabled(false);
    EXPECT_EQ(CheckStripCell(box.Look()), 4);
    // The disabled cell is what shows in the box.
    const QImage strip = BuiltInStrip("MulSelect2");
    const QImage img = box.Render();
    // A 16 pixel mark centred in 20 pixels starts at row 2, and the strip cell is drawn one row
    // higher, at row 1.
    const int top = (20 - 16) / 2 - 1;
    // Cell 4 starts at x = 72, so column 9 of the cell is strip pixel (81, 3). It lands on (8, 4)
    // in the box, one column to the left. The mask drops the alpha byte, which Px does not report.
    EXPECT_EQ(Px(img, 8, top + 3), strip.pixel(4 * 18 + 9, 3) & 0xFFFFFF);
}

TEST(CheckBox, WithoutStripsDrawsANavyMarkOrSquare) {
    QWidget parent;
    TITSCheckBox box(&parent);
    box.resize(60, 20);
    // Null images take away both strips, the unchecked and the checked one, so the box has to draw
    // its own mark.
    box.SetGlyph(QImage());
    box.SetCheckedGlyph(QImage());
    box.SetChecked(true);
    // Gives x 2 to 13 and y 4 to 15. Without the two pixel margin the outline itself would satisfy
    // the search, even for an unchecked box.
    const QRect inside = QRect(0, 2, 16, 16).adjusted(2, 2, -2, -2);   // within the navy outline
    EXPECT_TRUE(AnyPixel(box.Render(), inside, 0x000080));
    EXPECT_NE(Px(box.Render(), 8, 10), 0x000080u);   // a hook, not a filled square
    box.SetHookStyle(HS_Rectangle);
    EXPECT_EQ(Px(box.Render(), 8, 10), 0x000080u);
    box.SetChecked(false);
    EXPECT_FALSE(AnyPixel(box.Render(), inside, 0x000080));
}

// The check box ignores the width it is given. The radio button takes 20 as it is but raises 1 to
// its lower limit, kSysThumbWidth - 4.
TEST(CheckBox, ThumbWidthStaysSixteenButARadioKeepsItsOwn) {
    TITSCheckBox box;
    box.SetThumbWidth(20);
    EXPECT_EQ(box.ThumbWidth(), 16);
    TITSRadioButton radio;
    EXPECT_EQ(radio.ThumbWidth(), 16);
    radio.SetThumbWidth(20);
    EXPECT_EQ(radio.ThumbWidth(), 20);
    radio.SetThumbWidth(1);
    EXPECT_EQ(radio.ThumbWidth(), kSysThumbWidth - 4);
}

TEST(CheckBox, SpaceTogglesOnceAndEnterMovesOn) {
    auto form = vftest::ShownForm();
    auto* box = new TITSCheckBox(form.get());
    // Created after the box, so it follows it in Qt's tab order and is where Enter should lead.
    auto* next = new QLineEdit(form.get());
    next->move(0, 40);
    vftest::Activate(form.get());
    ASSERT_TRUE(vftest::Focus(box));
    int clicks = 0;
    box->OnClick = [&](QObject*) { ++clicks; };
    vftest::Key(box, Qt::Key_Space, " ");
    EXPECT_TRUE(box->Checked());
    vftest::Key(box, Qt::Key_Space, " ");
    EXPECT_FALSE(box->Checked());
    // One click for each press of the space bar, whether it checks or unchecks.
    EXPECT_EQ(clicks, 2);
    vftest::Key(box, Qt::Key_Return, "\r");
    EXPECT_TRUE(vftest::PumpUntil([&] { return QApplication::focusWidget() == next; }, 300));
}

TEST(RadioButton, SpaceChecksAndNeverUnchecks) {
    auto form = vftest::ShownForm();
    auto* a = new TITSRadioButton(form.get());
    auto* b = new TITSRadioButton(form.get());
    b->move(0, 30);
    vftest::Activate(form.get());
    ASSERT_TRUE(vftest::Focus(a));
    vftest::Key(a, Qt::Key_Space, " ");
    EXPECT_TRUE(a->Checked());
    vftest::Key(a, Qt::Key_Space, " ");
    EXPECT_TRUE(a->Checked());
    // Checking from code clears the sibling as well, not only checking by key. The two buttons
    // share nothing but their parent.
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());   // siblings exclude each other
}

TEST(CheckBox, TransparentShowsTheParentBehindTheCaption) {
    QWidget picture;
    picture.resize(120, 40);
    picture.setAutoFillBackground(true);
    QPalette pal = picture.palette();
    // Three different channel values, so a swap of red and blue would show in the comparison.
    pal.setColor(QPalette::Window, QColor(0x20, 0x90, 0x30));
    picture.setPalette(pal);
    TITSCheckBox box(&picture);
    box.setGeometry(5, 10, 100, 20);
    box.Color = 0xFFFFFF;
    QImage img = picture.grab().toImage();
    // The box covers x 5 to 104 and y 10 to 29 of the parent, so this point lies near its top
    // right corner, away from the mark.
    EXPECT_EQ(Px(img, 100, 12), 0xFFFFFFu);
    box.SetTransparent(true);
    img = picture.grab().toImage();
    EXPECT_EQ(Px(img, 100, 12), 0x209030u);
}

TEST(CheckBox, Snapshot) {
    auto form = vftest::ShownForm(360, 50);
    form->setStyleSheet("background: white");
    auto* layout = new QHBoxLayout(form.get());
    auto* plain = new TITSCheckBox(form.get());
    plain->setText("导出全部");
    auto* checked = new TITSCheckBox(form.get());
    checked->setText("已选");
    checked->SetChecked(true);
    auto* radio = new TITSRadioButton(form.get());
    radio->setText("扣缴所得税报告表");
    radio->SetChecked(true);
    auto* off = new TITSRadioButton(form.get());
    off->setText("停用");
    off->setEnabled(false);
    // The list type is spelled out because the pointers are of two classes, and a bare braced list
    // could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{plain, checked, radio, off}) layout->addWidget(w);
    vftest::Activate(form.get());
    const std::string path = kit::SaveSnapshot(form.get(), vftest::SnapshotFolder(), "vf_check_radio");
    // Checks only that the saved picture can be loaded again; how the controls look is left to the
    // eye.
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
}
