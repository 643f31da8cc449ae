// The view framework's field hints in the real program on a virtual X
// display with a window manager, as a clerk meets them in the taxpayer
// view's edit form: the pointer resting on a field's caption opens the
// follow-help text in the hint box under it. Set CORVANE_KEEP_PICTURES to a
// folder to keep the pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kShortWait;
using shelltest::WidgetState;

using ViewKitOnDisplayTest = shelltest::WithholdingOnDisplay;

bool Black(const QColor& c) { return c.red() < 24 && c.green() < 24 && c.blue() < 24; }

// 添加 in the taxpayer view, then the pointer on the caption 姓名：: the hint
// box opens under the pointer with the dictionary's text for XM, drawn over
// what lies behind it (beside its pointer the form shows, never black), and
// goes when the pointer leaves.
TEST_F(ViewKitOnDisplayTest, RestingOnAFieldsCaptionOpensItsHintUnderThePointer) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    s = OpenTaxpayerView(s);
    s = ClickUntil(s.Widget("btnAdd", "frm_MainFrame"), "添加",
                   [](const WidgetState& st) { return st.Widget("edtEdtXM", "frmNsrEditView").has_value(); });
    auto caption = s.WidgetWithText("frmNsrEditView", "姓名：");
    ASSERT_TRUE(caption) << "no caption 姓名： in the edit form";
    const QPoint at = caption->rect.center();
    ASSERT_TRUE(display_.Move(at.x(), at.y()));
    s = Await("the field hint", [](const WidgetState& st) { return st.Window("CustomHint").has_value(); });
    const QRect box = s.Window("CustomHint")->rect;
    EXPECT_GT(box.top(), at.y()) << "the hint opens under the pointer";
    EXPECT_TRUE(box.left() < at.x() && at.x() < box.right()) << "centred on the pointer";
    // The box fits its one line: the text 填写与身份证件一致的姓名。 and its margins.
    EXPECT_GT(box.width(), 120);
    EXPECT_LT(box.height(), 80);
    QImage shot = Picture("view_kit_field_hint");
    // Beside the pointer at the top: what the form shows there; the body
    // holds dark letters.
    const std::vector<QRect> corners = {QRect(box.left(), box.top(), 6, 6), QRect(box.right() - 5, box.top(), 6, 6)};
    auto blackCorners = [&corners](const QImage& img) {
        int n = 0;
        for (const QRect& r : corners) n += shelltest::CountPixels(img, r, Black);
        return n;
    };
    // Its first paint may come a moment after it maps.
    for (int waited = 0; waited < kShortWait && blackCorners(shot) > 0; waited += 300) {
        ::usleep(300 * 1000);
        shot = Picture("view_kit_field_hint");
    }
    EXPECT_EQ(blackCorners(shot), 0) << "the corners beside the hint's pointer show black";
    EXPECT_GT(shelltest::CountPixels(shot, box.adjusted(10, 14, -10, -4), shelltest::IsDark), 30)
        << "the hint shows no text";
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        shot.copy(box.adjusted(-40, -40, 40, 40)).save(QString::fromUtf8(keep) + "/view_kit_field_hint_close.png", "PNG");

    // The pointer away from the caption: the hint goes.
    ASSERT_TRUE(display_.Move(1365, 767));
    Await("the hint gone", [](const WidgetState& st) { return !st.Window("CustomHint").has_value(); });
}

}  // namespace
