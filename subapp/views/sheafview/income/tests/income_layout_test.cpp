// The normal income window laid out as it shows in a tab: the totals line on
// top, the operation bar right below it across the window, its buttons side
// by side; the pager's arrows show as buttons, and its page-size 确定 stands
// beside the page-size edit inside the window.
#include <gtest/gtest.h>

#include <QImage>

#include "subapp/views/sheafview/income/tests/income_view_fixture.h"
#include "subapp/views/sheafview/testing/widget_pixels.h"

namespace {

using incometest::IncomeViewTest;

class IncomeLayoutTest : public IncomeViewTest {};

TEST_F(IncomeLayoutTest, TheTotalsAndTheOperationBarStandAcrossTheWindow) {
    AddPeopleWithWages(1);
    auto* w = Open("101-02-01-01-00");
    ASSERT_NE(w, nullptr) << answer;
    w->resize(900, 560);
    w->show();
    incometest::WaitFor([w] { return w->pnl_Operater->width() > 600; }, 3000);
    QApplication::processEvents();
    auto at = [w](QWidget* c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
    EXPECT_GT(w->PanelTop->width(), 800);
    EXPECT_GT(w->pnl_Operater->width(), 800);
    EXPECT_GE(at(w->pnl_Operater).top(), at(w->PanelTop).bottom()) << "the bar lies over the totals";
    EXPECT_LE(at(w->pnl_Operater).top(), at(w->PanelTop).bottom() + 4) << "an empty band between totals and bar";
    EXPECT_FALSE(w->pnlToolBar->isVisible()) << "the base's empty tool bar stands over the totals";
    EXPECT_TRUE(w->lblRS->isVisible());
    EXPECT_EQ(w->lblRS->text().toStdString(), "1");
    QWidget* buttons[] = {w->btn_SDXM, w->btn_Add, w->btn_Modify, w->btn_Del, w->btn_Import, w->btn_Print};
    for (size_t i = 1; i < std::size(buttons); ++i)
        EXPECT_GE(at(buttons[i]).left(), at(buttons[i - 1]).right())
            << buttons[i]->objectName().toStdString() << " overlaps " << buttons[i - 1]->objectName().toStdString();
}

TEST_F(IncomeLayoutTest, ThePagersArrowsShowTheirSignOnAButtonFaceEvenWhenThereIsNoOtherPage) {
    AddPeopleWithWages(1);
    auto* w = Open("101-02-01-01-00");
    ASSERT_NE(w, nullptr) << answer;
    w->resize(900, 560);
    w->show();
    QApplication::processEvents();
    for (kit::TPNGImageButtonEx* arrow : {w->imgPagePrev, w->imgPageNext}) {
        const std::string name = arrow->objectName().toStdString();
        EXPECT_TRUE(arrow->isVisible()) << name;
        EXPECT_GT(sheaftest::DarkInside(arrow), 4) << name << " shows no sign";
        const QImage face = arrow->grab().toImage();
        // Faded while there is no other page, but there.
        EXPECT_GT(qAlpha(face.pixel(12, 2)), 40) << name << " has no face";
    }
}

// 808 pixels: the width of a tab's page in the 1010-pixel main window.
TEST_F(IncomeLayoutTest, ThePageSizeButtonStandsBesideItsEditInsideTheWindow) {
    AddPeopleWithWages(1);
    auto* w = Open("101-02-01-01-00");
    ASSERT_NE(w, nullptr) << answer;
    w->resize(808, 560);
    w->show();
    incometest::WaitFor([w] { return w->Panel1->width() > 700; }, 3000);
    QApplication::processEvents();
    auto at = [w](QWidget* c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
    const QRect button = at(w->btnPageNum), edit = at(w->edtPageNum), row = at(w->Panel1);
    EXPECT_TRUE(w->btnPageNum->isVisible());
    EXPECT_GE(button.width(), 40) << "the button is squeezed to " << button.width() << " pixels";
    EXPECT_GT(button.height(), 20);
    EXPECT_GE(button.left(), edit.right()) << "the button lies over its edit";
    EXPECT_LE(button.right(), row.right()) << "the button lies past the list's right edge";
    EXPECT_LE(row.right(), w->width()) << "the pager row is wider than the window";
    EXPECT_GT(sheaftest::DarkInside(w->btnPageNum), 10) << "the button paints nothing";
}

}  // namespace
