// The in-house combo box: Enter, list widths, tooltip text, frame, bubble.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QVBoxLayout>

#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_combo.h"
#include "vf_test_util.h"

using namespace viewfw;
using vftest::Px;
using vftest::Rgb;

namespace {
// The form is declared first because the other two members take it as their parent while being
// initialised. It owns them, so the raw pointers hold as long as the struct lives. The line edit
// is created after the box and so comes next in the tab order.
struct ComboForm {
    std::unique_ptr<QWidget> form = vftest::ShownForm();
    TITSComboBox* box = new TITSComboBox(form.get());
    QLineEdit* next = new QLineEdit(form.get());
    explicit ComboForm(TComboBoxStyle style = csDropDown) {
        box->SetStyle(style);
        box->setGeometry(20, 60, 150, 28);
        next->setGeometry(20, 120, 150, 26);
        box->addItems({"男", "女", "未说明性别"});
        vftest::Activate(form.get());
        // Starts with the focus outside the box, so that a test which focuses it causes a real
        // focus change.
        vftest::Focus(next);
    }
};
}  // namespace

TEST(ItsCombo, EnterMovesToTheNextControlInEveryStyle) {
    for (TComboBoxStyle s : {csDropDown, csDropDownList}) {
        SCOPED_TRACE(int(s));
        ComboForm f(s);
        ASSERT_TRUE(vftest::Focus(f.box));
        // An editable box has an inner line edit that receives the keys; the list style has none,
        // so there the key goes to the box itself.
        QWidget* target = s == csDropDown ? static_cast<QWidget*>(f.box->lineEdit()) : f.box;
        vftest::Key(target, Qt::Key_Return, "\r");
        EXPECT_TRUE(vftest::PumpUntil([&] { return QApplication::focusWidget() == f.next; }, 300));
        // By default an editable QComboBox inserts its text as a new item on Enter, which must not
        // happen here.
        EXPECT_EQ(f.box->count(), 3);   // nothing was added by the Enter
    }
}

TEST(ItsCombo, AutoWidthWidensTheListToTheLongestItem) {
    ComboForm f;
    f.box->clear();
    f.box->addItems({"A", "BBBB", "CC"});
    f.box->SetAutoCalDropArrayWidth(true);
    // The expected width is measured with the box's own font, so the test does not depend on which
    // font is installed: the text of the widest item, the arrow's width and 5 pixels.
    EXPECT_EQ(f.box->DroppedWidth(), f.box->fontMetrics().horizontalAdvance("BBBB") + kSysThumbWidth + 5);
    EXPECT_GE(f.box->view()->minimumWidth(), f.box->DroppedWidth());
}

// With both options on, the tooltip mode wins. The list width is 0 even before the focus arrives,
// but the auto width flag itself is only found cleared after it.
TEST(ItsCombo, TooltipModeClearsAutoWidthAtTheFirstFocus) {
    ComboForm f;
    f.box->SetActiveHintWhenHidden(true);
    f.box->SetAutoCalDropArrayWidth(true);
    EXPECT_EQ(f.box->DroppedWidth(), 0);
    ASSERT_TRUE(vftest::Focus(f.box));
    EXPECT_FALSE(f.box->AutoCalDropArrayWidth());
    EXPECT_EQ(f.box->DroppedWidth(), 0);
}

TEST(ItsCombo, TooltipTextWithRelatedItems) {
    TITSComboBox box;
    box.addItems({"X", "Y"});
    // Shorter than the item list on purpose: index 0 has a partner and index 1 has none, so the
    // second falls back to the plain item text.
    box.SetRelateItems({"1"});
    // Related items alone change nothing; they appear once ShowRelateItems is set.
    EXPECT_EQ(box.TooltipText(0), "X");
    box.ShowRelateItems = true;
    box.ItemsHeaderWord = "Name";
    box.RelateItemsHeaderWord = "Code";
    EXPECT_EQ(box.TooltipText(0), "Name[X]    Code[1]");
    EXPECT_EQ(box.TooltipText(1), "Y");   // no related text at that index
}

TEST(ItsCombo, CutItemShowsItsTooltipWhileDroppedDown) {
    ComboForm f(csDropDownList);
    f.box->SetActiveHintWhenHidden(true);
    // Goes in behind the three items of the form and so has index 3, far too long for a box 150
    // pixels wide.
    f.box->addItem(QString(30, QChar(0x957F)));
    f.box->showPopup();
    ASSERT_TRUE(f.box->DroppedDown());
    // Called directly in place of moving the mouse over the list. The popup must be open by then,
    // which the line above makes sure of.
    f.box->ItemHighlighted(0);
    EXPECT_FALSE(f.box->TooltipShowing());   // fits
    f.box->ItemHighlighted(3);
    EXPECT_TRUE(f.box->TooltipShowing());
    EXPECT_EQ(f.box->TooltipShown(), QString(30, QChar(0x957F)));
    f.box->hidePopup();
    // Closing the list has to take the tooltip down too, or it would stay on the screen without
    // its item.
    EXPECT_FALSE(f.box->TooltipShowing());
}

TEST(ItsCombo, DroppingDownTurnsTheFrameActiveAndFlipsTheArrow) {
    ComboForm f(csDropDownList);
    // The box is 150 by 28, so mid is 14, and x is the column of the arrow's tip. Pointing down,
    // the tip is at row 16 and the left arm's end four columns to the left at row 12; pointing up,
    // the two rows change places.
    const int w = f.box->width(), mid = f.box->height() / 2, x = w - kSysThumbWidth / 2 - 4;
    QImage img = f.box->Render();
    EXPECT_EQ(Px(img, 20, 0), Rgb(ControlPalette().NormalGlow));
    EXPECT_EQ(Px(img, x, mid + 2), Rgb(ControlPalette().NormalBorder));   // V pointing down
    EXPECT_EQ(Px(img, x - 4, mid - 2), Rgb(ControlPalette().NormalBorder));
    f.box->showPopup();
    img = f.box->Render();
    EXPECT_EQ(Px(img, 20, 0), Rgb(ControlPalette().ActiveGlow));
    EXPECT_EQ(Px(img, x, mid - 2), Rgb(ControlPalette().ActiveBorder));   // pointing up
    EXPECT_EQ(Px(img, x - 4, mid + 2), Rgb(ControlPalette().ActiveBorder));
    f.box->hidePopup();
    img = f.box->Render();
    EXPECT_EQ(Px(img, 20, 0), Rgb(ControlPalette().NormalGlow));
}

TEST(ItsCombo, OnlyTheListStyleShowsTheBubbleAboveAndFollowing) {
    for (TComboBoxStyle s : {csDropDown, csDropDownList}) {
        SCOPED_TRACE(int(s));
        ComboForm f(s);
        f.box->SetCustomedHintText("请选择性别");
        const QImage img = f.box->Render();
        EXPECT_EQ(Px(img, 20, 0), Rgb(ControlPalette().ErrorGlow));   // the error frame in both styles
        ASSERT_TRUE(vftest::Focus(f.box));
        // Read again for each style, after the focus has arrived, since that is when the list
        // style creates its bubble.
        TControlMsgHint* b = f.box->MsgHint();
        if (s == csDropDown) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Placement(), 2);
        ASSERT_TRUE(vftest::PumpUntil([&] { return b->isVisible(); }, 300));
        // Taken before the form moves and kept, so the later position is worked out from the old
        // one.
        const QRect r = ScreenRectOf(f.box);
        // The bubble starts two pixels left of the box, and its lower edge meets the box's top
        // edge.
        EXPECT_EQ(b->pos(), QPoint(r.x() - 2, r.y() - b->HintHeight()));
        ASSERT_NE(b->PositionThread(), nullptr);
        EXPECT_TRUE(b->PositionThread()->Running());
        f.form->move(f.form->pos() + QPoint(25, 15));
        // The form moved by (25, 15), so x becomes r.x() - 2 + 25 = r.x() + 23 and y grows by 15.
        // The position is polled because the bubble follows on its own, some time after the move.
        EXPECT_TRUE(vftest::PumpUntil([&] { return b->pos() == QPoint(r.x() + 23, r.y() + 15 - b->HintHeight()); }, 400));
        // Neither showing nor moving the bubble may take the focus from the box, since losing it
        // releases the bubble.
        EXPECT_EQ(QApplication::focusWidget(), f.box);
        ASSERT_TRUE(vftest::Focus(f.next));
        EXPECT_EQ(f.box->MsgHint(), nullptr);
    }
}

// An enabled list box (the month boxes of the overview) looks like a field
// that takes a choice, white with dark text, not like a disabled one.
TEST(ItsCombo, AnEnabledListBoxDoesNotLookDisabled) {
    ComboForm f(csDropDownList);
    f.box->addItem(QStringLiteral("2026年11月"));
    // The fourth entry, behind the three the form adds.
    f.box->setCurrentIndex(3);
    const QImage on = f.box->Render();
    // Left of the text, inside the frame: the field's own white.
    EXPECT_EQ(on.pixelColor(3, on.height() / 2), QColor(Qt::white));
    // Counts dark pixels in the left half only, so that the arrow on the right cannot pass for
    // text; the margin of 4 keeps the frame out. Lightness runs from 0 to 255.
    int dark = 0;
    for (int x = 4; x < on.width() / 2; ++x)
        for (int y = 4; y < on.height() - 4; ++y)
            if (on.pixelColor(x, y).lightness() < 110) ++dark;
    EXPECT_GT(dark, 20) << "the choice is not drawn in a dark colour";
    f.box->setEnabled(false);
    const QImage off = f.box->Render();
    EXPECT_NE(off.pixelColor(3, off.height() / 2), QColor(Qt::white)) << "a disabled box keeps its grey";
}

// The colour follows the enabled state both ways, on a box that has no parent and is not shown.
TEST(ItsCombo, DisabledTakesTheGreyColour) {
    TITSComboBox box;
    box.setEnabled(false);
    EXPECT_EQ(box.Color(), 0xF5F2F0u);
    box.setEnabled(true);
    EXPECT_EQ(box.Color(), uint32_t(vcl::clWindow));
}

TEST(ItsCombo, Snapshot) {
    auto form = vftest::ShownForm(260, 180);
    form->setStyleSheet("background: white");
    auto* layout = new QVBoxLayout(form.get());
    auto* plain = new TITSComboBox(form.get());
    plain->addItems({"居民身份证", "护照"});
    auto* list = new TITSComboBox(form.get());
    list->SetStyle(csDropDownList);
    list->addItems({"是", "否"});
    auto* error = new TITSComboBox(form.get());
    error->SetStyle(csDropDownList);
    error->addItems({"请选择"});
    error->SetCustomedHintText("请选择学历");
    auto* off = new TITSComboBox(form.get());
    off->addItems({"停用"});
    off->setEnabled(false);
    for (auto* b : {plain, list, error, off}) layout->addWidget(b);
    vftest::Activate(form.get());
    const std::string path = kit::SaveSnapshot(form.get(), vftest::SnapshotFolder(), "vf_its_combo");
    // A picture for the eye; the test itself fails only if the file cannot be read back.
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
}
