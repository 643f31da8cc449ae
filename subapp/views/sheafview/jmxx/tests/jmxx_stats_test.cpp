// The exports ShowJMXX and ShowCJRJMTJ of the built module as the container
// calls them, and the disabled persons' reduction statistics: its month
// checks, its query and order, and its footer.
#include <gtest/gtest.h>

#include <cstring>

#include "subapp/views/framework/tests/grid_fit_check.h"
#include "platform/winsys/module.h"
#include "subapp/views/sheafview/jmxx/cjrjmtj.h"
#include "subapp/views/sheafview/jmxx/tests/jmxx_view_fixture.h"

namespace {

using jmxxtest::JmxxViewTest;

// Each test starts from two persons, two declared months and four stored details, opens the
// statistics with Open and reads the grid back with Column. The form is held in stats, so one Open
// serves the whole test and TearDown disposes of it.
class JmxxStatsTest : public JmxxViewTest {
protected:
    void SetUp() override {
        JmxxViewTest::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so without this check the
        // inserts below would still run on a fixture that did not start.
        if (HasFatalFailure()) return;
        AddPerson("P1", "110101199001011237", "张三");
        AddPerson("P2", "110101199002021230", "李四");
        ReloadPersons();
        // AddPerson writes no GH, so it is set here. As text "10" sorts before "2", as a number
        // after it, so these two values show which way the query orders.
        Exec("UPDATE NSRJCXXZB SET GH='2' WHERE NSRID='P1'");
        Exec("UPDATE NSRJCXXZB SET GH='10' WHERE NSRID='P2'");
        // The manager read the persons before GH was set; this second reload makes it read them
        // again with their work numbers.
        ReloadPersons();
        // Declared months 2024-01 and 2024-02.
        for (const char* m : {"202401", "202402"})
            Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) VALUES(7, ?, 'SB0603', 0, 2)", {std::string(m)});
        globalvars::GetSBInfo()->RefreshDeclareInfos();
        // The three rows of SXA031900042 add up to 10.5 + 20 + 30 = 60.5, the footer's sum below.
        // Were the row of 99 let through, it would read 159.50.
        Detail("P1", "0101", "", "SXA031900042", "0005013604", "10.5", "202401");
        Detail("P1", "0101", "", "SXA031900042", "0005013604", "20", "202402");
        Detail("P2", "0101", "", "SXA031900042", "0005013604", "30", "202402");
        Detail("P2", "0101", "", "SXA031900001", "0001", "99", "202402");   // another matter
    }
    // The Show routine hands back no form, so it is fetched through CJRJMTJView and owned by stats
    // from then on. The result is null when no form was made, which the tests assert first.
    sheafview::Tfrm_CJRJMTJ* Open() {
        std::string params = "MainFrameHandle=0;funccode=106-05-00-00-00;";
        std::vector<char> buffer(sheafview::kShowParamsSize, 0);
        // The copy brings no closing zero; the zero-filled buffer supplies it.
        std::copy(params.begin(), params.end(), buffer.begin());
        char* p = buffer.data();
        sheafview::ShowCJRJMTJView(0, 0, &p);
        stats.reset(sheafview::CJRJMTJView());
        if (stats) {
            stats->resize(1100, 600);
            stats->show();
            QApplication::processEvents();
        }
        return stats.get();
    }
    std::vector<std::string> Column(int c) {
        std::vector<std::string> out;
        // Goes through GetCellText, so the tests compare what the user reads, such as "20.00" for
        // a stored 20, in the order of DataList.
        for (svc::IBusinessObject* row : stats->Grid()->DataList) out.push_back(stats->GetCellText(row, c));
        return out;
    }
    void TearDown() override {
        // The form goes before the base fixture's teardown, so it does not outlive what that takes
        // down.
        stats.reset();
        JmxxViewTest::TearDown();
    }
    std::unique_ptr<sheafview::Tfrm_CJRJMTJ> stats;
};

TEST_F(JmxxStatsTest, BothExportsAnswerTheirViewUnderUiHandleWithThePrefixedCode) {
    winsys::ModuleHandle module = winsys::LoadModule(SHEAFVIEW_MODULE);
    ASSERT_NE(module, nullptr);
    struct Case {
        const char* exportName;
        const char* objectName;
    } cases[] = {{"ShowJMXX", "Frm_JMSXMain"}, {"ShowCJRJMTJ", "frm_CJRJMTJ"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exportName);
        auto show = winsys::GetExportAs<sheafview::TShowViewProc>(module, c.exportName);
        ASSERT_NE(show, nullptr);
        const std::string given = "MainFrameHandle=0;funccode=101-01-00-00-00;";
        // The buffer is 64 bytes longer than the agreed size and filled with '#', so a write past
        // that size shows up in the tail compared below.
        std::vector<char> bytes(sheafview::kShowParamsSize + 64, '#');
        std::memcpy(bytes.data(), given.c_str(), given.size() + 1);
        char* data = bytes.data();
        show(77, 0, &data);
        const std::string answer(bytes.data());
        ASSERT_EQ(answer.rfind(given + "UI_HANDLE=", 0), 0u) << answer;
        // "UI_HANDLE=" has 10 characters and the last character of the answer is dropped as well,
        // hence 11: from "UI_HANDLE=1234;" remains "1234".
        const std::string handle = answer.substr(given.size() + 10, answer.size() - given.size() - 11);
        // The cast gives null both for an unknown handle and for a widget of another type, and the
        // assertion stops on either.
        auto* form = dynamic_cast<viewfw::Tfrm_DKDJCustomForm*>(viewfw::FindWidgetOfHandle(std::stoull(handle)));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName().toStdString(), c.objectName);
        EXPECT_EQ(form->FuncCode, "57101-01-00-00-00");
        EXPECT_EQ(std::string(bytes.end() - 64, bytes.end()), std::string(64, '#'));
        delete form;
        // An answer that would not fit the agreed size is refused and the
        // buffer kept.
        const std::string big = "funccode=101-01-00-00-00;X=" + std::string(sheafview::kShowParamsSize - 40, 'x') + ";";
        // The text is the agreed size less 12 characters, so it fits with its closing zero.
        // "UI_HANDLE=", a handle of even one digit, a separator and the zero need 13, so the
        // answer cannot fit.
        std::vector<char> full(sheafview::kShowParamsSize, 0);
        std::memcpy(full.data(), big.c_str(), big.size() + 1);
        // The whole buffer is kept for comparison, not just its text, so a partly written answer
        // would be noticed too.
        const std::vector<char> before = full;
        char* p = full.data();
        show(77, 0, &p);
        EXPECT_EQ(full, before);
    }
}

TEST_F(JmxxStatsTest, TheMonthChecksStopAQueryThatHasOnlyOneEndOrRunsBackwards) {
    ASSERT_TRUE(Open());
    // Both boxes start on the current month, newest months first.
    EXPECT_EQ(stats->cbbQSSBYF->currentText().toStdString(), "2024年02月");
    EXPECT_EQ(stats->cbbZZSBYF->currentText().toStdString(), "2024年02月");
    EXPECT_EQ(stats->cbbQSSBYF->itemText(0).toStdString(), "－请选择－");
    const int feb = stats->cbbQSSBYF->findText(QStringLiteral("2024年02月"));
    const int jan = stats->cbbQSSBYF->findText(QStringLiteral("2024年01月"));
    // Newer months stand higher in the box, so January has the larger index. The case from feb to
    // jan therefore runs backwards in time although its index grows.
    ASSERT_GT(jan, feb);
    ASSERT_GT(feb, 0);
    struct Case {
        int from, to;
        const char* message;
    } cases[] = {{0, feb, "请选择所得月份的起止时间！"},
                 {feb, jan, "终止所得月份不应小于开始所得月份！"},
                 {jan, feb, nullptr},
                 {0, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
        (*ui)->ClearShown();
        stats->cbbQSSBYF->setCurrentIndex(c.from);
        stats->cbbZZSBYF->setCurrentIndex(c.to);
        // The check must both return the verdict and tell the user: one message when it refuses,
        // silence when it passes. Both ends on the placeholder count as no month condition and
        // pass.
        EXPECT_EQ(stats->CheckMonths(), c.message == nullptr);
        if (c.message)
            EXPECT_EQ(Said(), (std::vector<std::string>{std::string("message|") + c.message}));
        else
            EXPECT_TRUE(Said().empty());
    }
}

TEST_F(JmxxStatsTest, AQueryListsTheDisabledPersonsDetailsByWorkNumberNameAndNewestMonthWithTheirFooter) {
    ASSERT_TRUE(Open());
    // With the placeholder in both boxes the query takes in all months.
    stats->cbbQSSBYF->setCurrentIndex(0);
    stats->cbbZZSBYF->setCurrentIndex(0);
    stats->btnSearchClick();
    // The person with work number 2 comes first with both rows, February before January, then the
    // one with 10.
    EXPECT_EQ(Column(2), (std::vector<std::string>{"张三", "张三", "李四"})) << "work number 2 before 10";
    EXPECT_EQ(Column(5), (std::vector<std::string>{"202402", "202401", "202402"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(7), (std::vector<std::string>{"20.00", "10.50", "30.00"}));
    ASSERT_EQ(stats->Grid()->SummaryValues.size(), 8u);
    EXPECT_EQ(stats->Grid()->SummaryValues[0], "记录数：3");
    EXPECT_EQ(stats->Grid()->SummaryValues[7], "60.50");
    // One month and a name.
    stats->cbbQSSBYF->setCurrentIndex(stats->cbbQSSBYF->findText(QStringLiteral("2024年02月")));
    // Both persons have a detail in 2024-02, so it is the name that narrows the result to one row.
    stats->cbbZZSBYF->setCurrentIndex(stats->cbbZZSBYF->findText(QStringLiteral("2024年02月")));
    stats->edtEdtXM->setText(QStringLiteral("李四"));
    stats->btnSearchClick();
    EXPECT_EQ(Column(2), (std::vector<std::string>{"李四"}));
    // Clearing resets the conditions without querying again, so the one row found before stays in
    // the grid.
    stats->btnClearClick();
    EXPECT_EQ(stats->cbbQSSBYF->currentIndex(), 0);
    EXPECT_TRUE(stats->edtEdtXM->text().isEmpty());
    EXPECT_EQ(stats->Grid()->DataList.size(), 1u) << "the grid keeps its rows";
}

// At the tab's width in the default window (about 810 pixels) every figure
// of the statistics reads whole, the footer's sum under its column, the
// columns share the width so that "减免税额" shows unscrolled, and the
// frame's bar, where one shows, scrolls as far as it.
TEST_F(JmxxStatsTest, AtTheDefaultTabWidthEveryFigureReadsWholeAndTheBarReachesTheLastColumn) {
    ASSERT_TRUE(Open());
    // Open made the form 1100 wide; the widths below are to be judged at the narrower tab size.
    stats->resize(810, 520);
    stats->cbbQSSBYF->setCurrentIndex(0);
    stats->cbbZZSBYF->setCurrentIndex(0);
    stats->btnSearchClick();
    gridfit::Settle();
    viewfw::TVSTFrame* frame = stats->Grid()->Frame();
    viewfw::TVSTStringTree* rows = frame->vstMain;
    viewfw::TVSTStringTree* footer = frame->vstFooter;
    ASSERT_EQ(rows->RootNodeCount(), 3u);
    const bool scrolls = frame->RangeBar2->isVisible();
    EXPECT_EQ(gridfit::CutCells(rows, scrolls), std::vector<std::string>{});
    EXPECT_EQ(gridfit::CutCells(footer, scrolls), std::vector<std::string>{});
    for (int c = 0; c < rows->Model()->ColumnCount(); ++c)
        EXPECT_EQ(rows->Model()->Column(c).Width, footer->Model()->Column(c).Width) << c;
    // Hidden columns are passed over. With no visible column last stays -1 and the assertion stops
    // before it is used as an index.
    int last = -1;
    for (int c = 0; c < rows->Model()->ColumnCount(); ++c)
        if (rows->Model()->Column(c).Visible) last = c;
    ASSERT_GE(last, 0);
    EXPECT_EQ(rows->Model()->Column(last).Text.toStdString(), "减免税额");
    // The columns share the width: at this width the figures fit unscrolled.
    EXPECT_LE(rows->ColumnLeft(last) + rows->Model()->Column(last).Width, rows->width())
        << "减免税额 needs the bar at the default width";
    // Once scrolled to its end, the bar must bring the right edge of the last column inside the
    // grid, and the footer must have moved along with the rows.
    if (scrolls) frame->RangeBar2->SetPosition(frame->RangeBar2->MaxPosition());
    gridfit::Settle();
    EXPECT_LE(rows->ColumnLeft(last) + rows->Model()->Column(last).Width, rows->width())
        << "减免税额 lies past the grid's right edge";
    EXPECT_LE(footer->ColumnLeft(last) + footer->Model()->Column(last).Width, footer->width());
}

}  // namespace
