// Pictures of the administration pages as they are drawn: the operator page
// listing "O'Brien" with the role, and the log viewer filtered to O'Brien's
// entries. Each picture must show the rows' text in the grid, not an empty
// frame. CORVANE_KEEP_PICTURES names a folder that keeps them.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "portal/common/date_time.h"
#include "portal/modules/admin/log_form.h"
#include "portal/modules/admin/log_store.h"
#include "portal/modules/admin/operator_form.h"
#include "portal/modules/login/tests/login_test_env.h"

namespace {

// Dark pixels (text) inside the rectangle of the picture.
int DarkPixels(const QImage& image, const QRect& r) {
    // Both edges of the QRect are inclusive, hence <=. The picture's width and height cut the
    // rectangle off at the right and bottom only, so it must start inside the picture. qGray runs
    // from 0 (black) to 255 (white).
    int n = 0;
    for (int y = r.top(); y <= r.bottom() && y < image.height(); ++y)
        for (int x = r.left(); x <= r.right() && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 96) ++n;
    return n;
}

// An unset variable gives null and an empty one gives "", and neither keeps a picture. The named
// folder must exist, as saving does not create it.
void Keep(const QImage& image, const char* name) {
    const char* keep = std::getenv("CORVANE_KEEP_PICTURES");
    if (keep && *keep) image.save(QString::fromUtf8(keep) + "/" + name + ".png");
}

class AdminPicturesTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        user_.setStringParameter("CZY_DM", "admin");
        user_.setStringParameter("CZY_LB", "0");
    }
};

// Column 1 must show the name with its apostrophe intact, and column 2 the role's name where the
// operator record holds only the code GW00001.
TEST_F(AdminPicturesTest, OperatorPageShowsOBrienWithTheRole) {
    Exec("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES('GW00001', '出纳')");
    AddOperator("obrien", "Secret#2026", "GW00001", "O'Brien");
    keelhub::Tfrm_Operator page;
    page.CompleteConstruction();
    page.resize(820, 560);
    page.show();
    ASSERT_GE(page.RowCount(), 1);
    // The row is found by its login code, so its position and other operators in the list do not
    // matter.
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < page.vstOperator->topLevelItemCount(); ++i)
        if (page.vstOperator->topLevelItem(i)->text(0) == "obrien") row = page.vstOperator->topLevelItem(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1).toStdString(), "O'Brien");
    EXPECT_EQ(row->text(2).toStdString(), "出纳");
    const QImage picture = page.grab().toImage();
    // visualItemRect answers in the viewport's coordinates, but the picture shows the whole page.
    // Without the shift the pixels would be counted in the wrong place.
    const QRect cell = page.vstOperator->visualItemRect(row).translated(
        page.vstOperator->viewport()->mapTo(&page, QPoint(0, 0)));
    EXPECT_GT(DarkPixels(picture, cell), 30) << "the row's text is drawn";
    Keep(picture, "operator_page");
}

// Two of the three entries belong to O'Brien, and admin's drops out. The types and levels of the
// two differ, so a filter set on either by mistake would lose one.
TEST_F(AdminPicturesTest, LogViewerShowsTheFilteredEntries) {
    keelhub::WriteLogRow(portal::EncodeDateTime(2026, 3, 2, 9, 30, 0), "O'Brien", "1", "6", "门户", "新增张三用户。");
    keelhub::WriteLogRow(portal::EncodeDateTime(2026, 3, 3, 23, 59, 59), "O'Brien", "0", "4", "门户", "修改密码失败");
    keelhub::WriteLogRow(portal::EncodeDateTime(2026, 3, 2, 10, 0, 0), "admin", "1", "6", "门户", "其他操作员");
    keelhub::Tfrm_Log page(nullptr, QDate(2026, 3, 20));
    page.CompleteConstruction();
    page.resize(980, 600);
    page.show();
    page.tbtnFind->setChecked(true);
    // Index 5 is the custom range. Its first day already stands at 1 March for a page opened on 20
    // March, so only the end is set.
    page.cbxDate->setCurrentIndex(5);
    page.dpEnd->setDate(QDate(2026, 3, 3));
    page.cbxOperator->setText("O'Brien");
    page.sBtnFindClick();
    ASSERT_EQ(page.vstLog->topLevelItemCount(), 2);
    EXPECT_TRUE(page.pnlCondition->isVisible());
    EXPECT_EQ(page.lblOperator->text().toStdString(), "O'Brien");
    const QImage picture = page.grab().toImage();
    QTreeWidgetItem* first = page.vstLog->topLevelItem(0);
    const QRect cell = page.vstLog->visualItemRect(first).translated(
        page.vstLog->viewport()->mapTo(&page, QPoint(0, 0)));
    EXPECT_GT(DarkPixels(picture, cell), 30) << "the entry's text is drawn";
    Keep(picture, "log_viewer");
}

}  // namespace
