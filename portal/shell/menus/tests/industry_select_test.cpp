// The industry drop-down: its size for the list, the wheel that scrolls a
// long list, a pick handed to the banner, and the current industry moved
// without a pick.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include "portal/shell/menus/industry_select.h"

namespace {

// Line i and record i describe the same industry and must keep the same index. The codes H0, H1
// and so on let a test tell which record was picked without comparing names.
harrowport::TNavIndustryList Industries(int count, const std::string& prefix) {
    harrowport::TNavIndustryList list;
    for (int i = 0; i < count; ++i) {
        list.lines.push_back(prefix + std::to_string(i));
        auto record = std::make_unique<harrowport::THyInfo>();
        record->Code = "H" + std::to_string(i);
        record->Name = list.lines.back();
        list.objects.push_back(std::move(record));
    }
    return list;
}

TEST(IndustrySelectTest, TwentyIndustriesFillTheMaximumHeightAndTheWheelScrollsThem) {
    harrowport::TfrmSelectHY form(nullptr);
    const auto list = Industries(20, "信息传输、软件和信息技术服务业");
    form.Fill(list, "", 310, nullptr);
    // Twenty items of 32 pixels need 640, more than the maximum of 310, so the list is cut to 310
    // and the form adds its 14.
    EXPECT_EQ(form.height(), 310 + 14);
    EXPECT_GT(form.width(), 155);
    form.show();
    // The scroll range is read only after rendering.
    form.mbHySelect->Render();
    ASSERT_GT(form.mbHySelect->Menus().MaxPosition(), 0) << "the list is longer than the form";
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.mbHySelect, &down);
    // One wheel notch of 120 scrolls by 10.
    EXPECT_EQ(form.mbHySelect->Menus().VerScrollPostion(), 10);
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    // This event goes to the form, not to the list, and must scroll the list all the same.
    QApplication::sendEvent(&form, &up);
    EXPECT_EQ(form.mbHySelect->Menus().VerScrollPostion(), 0);
}

TEST(IndustrySelectTest, ShortNamesGiveTheNarrowestFormAndAFewItemsTheirOwnHeight) {
    harrowport::TfrmSelectHY form(nullptr);
    form.Fill(Industries(3, "农业"), "", 310, nullptr);
    EXPECT_EQ(form.width(), 155);
    // Three items need 3 * 32 + 1 = 97, below the maximum, so the form is 97 + 14 = 111 high.
    EXPECT_EQ(form.height(), 3 * 32 + 1 + 14);
}

TEST(IndustrySelectTest, APickReachesTheBannerButMovingTheCurrentIndustryDoesNot) {
    harrowport::TfrmSelectHY form(nullptr);
    const auto list = Industries(4, "行业");
    std::vector<std::string> picked;
    // The callback would record any selection, so it shows whether Fill's own preselection of the
    // second industry is kept silent.
    form.Fill(list, "行业1", 310, [&](const harrowport::THyInfo* r) { picked.push_back(r ? r->Code : "-"); });
    menubar::TQoxMenus& items = form.mbHySelect->Menus();
    EXPECT_TRUE(items.Items(1)->Selected());
    EXPECT_TRUE(picked.empty()) << "filling picks nothing";
    form.ShowAt(400, 300, "行业3");
    // The x passed to ShowAt is the form's middle, so half of the width is subtracted; y is its
    // top.
    EXPECT_EQ(form.pos(), QPoint(400 - form.width() / 2, 300));
    EXPECT_FALSE(items.Items(1)->Selected());
    EXPECT_TRUE(items.Items(3)->Selected());
    EXPECT_TRUE(picked.empty()) << "showing picks nothing";
    // Selecting the item directly stands in for a click: it calls back with that item's record and
    // closes the form.
    items.Items(2)->SetSelected(true);  // the user's choice
    EXPECT_EQ(picked, (std::vector<std::string>{"H2"}));
    EXPECT_FALSE(form.isVisible()) << "a pick closes the list";
}

}  // namespace
