// The log viewer over a seeded portal log table: the operator filter with an
// apostrophe, the inclusive last day of a range, the text export's byte
// columns, the XML export read back, a failed deletion that keeps every
// chosen entry, the runtime's log lines landing in the table, and the
// grid filling the page.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "platform/basalt/log.h"
#include "platform/basalt/log_sink.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/kit/doohckey.h"
#include "portal/common/date_time.h"
#include "portal/modules/admin/log_form.h"
#include "portal/modules/admin/log_store.h"
#include "portal/modules/login/tests/login_test_env.h"

namespace {

using keelhub::TLogCondition;
using keelhub::TLoginfoList;

// The tests build on the counts of these seeded rows: 1 to 3 March holds three, the whole of March
// four and the table five.
class LogViewerTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        user_.setStringParameter("CZY_DM", "admin");
        // 28 February to 4 March 2026, and an entry of O'Brien's.
        Seed(portal::EncodeDateTime(2026, 2, 28, 23, 59, 59), "admin", "0", "3", "before the range");
        Seed(portal::EncodeDateTime(2026, 3, 1, 0, 0, 0), "admin", "1", "6", "first moment");
        Seed(portal::EncodeDateTime(2026, 3, 2, 12, 0, 0), "O'Brien", "1", "6", "新增O'Brien用户。");
        Seed(portal::EncodeDateTime(2026, 3, 3, 23, 59, 59), "admin", "0", "4", "last second <b> & more");
        Seed(portal::EncodeDateTime(2026, 3, 4, 0, 0, 0), "admin", "0", "7", "after the range");
    }
    void TearDown() override {
        // Some tests install a presenter that answers for the user; it must not stay for the next
        // one.
        basalt::SetTextMessagePresenter(nullptr);
        LoginEnv::TearDown();
    }
    void Seed(double time, const std::string& czy, const std::string& type, const std::string& level,
              const std::string& message) {
        // The sub-system is the same for all rows, so filtering by it finds either the whole range
        // or nothing.
        ASSERT_TRUE(keelhub::WriteLogRow(time, czy, type, level, "门户", message));
    }
    // The helper returns a value, so it cannot use ASSERT. After a failed query the test goes on
    // with whatever the list holds.
    TLoginfoList Load(TLogCondition c) {
        TLoginfoList list;
        std::string error;
        EXPECT_TRUE(keelhub::LoadLogs(c, list, error)) << error;
        return list;
    }
    static std::vector<std::string> Messages(const TLoginfoList& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(e.message);
        return out;
    }
};

TEST_F(LogViewerTest, CustomRangeOfFirstToThirdMarchIncludesItsLastSecond) {
    const TLoginfoList list = Load(keelhub::DayRange(2026, 3, 1, 2026, 3, 3));
    EXPECT_EQ(Messages(list),
              (std::vector<std::string>{"last second <b> & more", "新增O'Brien用户。", "first moment"}));
    // The list carries display texts in place of the stored codes: type 0 reads "系统日志" and level 4
    // reads "警告".
    EXPECT_EQ(list[0].time, "2026-03-03 23:59:59");
    EXPECT_EQ(list[0].type, "系统日志");
    EXPECT_EQ(list[0].level, "警告");
}

// The expected numbers count within the range's three rows. Operation entries are the first moment
// and O'Brien's, hence 2; the only system entry left is the warning in the last second, hence 1.
TEST_F(LogViewerTest, ConditionsFilterWithBoundValues) {
    struct Case {
        const char* what;
        std::string czy, type, level, subsystem;
        size_t rows;
    } cases[] = {
        {"operator with an apostrophe", "O'Brien", "", "", "", 1},
        {"operator that closes the quote", "x' OR '1'='1", "", "", "", 0},
        {"operation log", "", "1", "", "", 2},
        {"system log at level warning", "", "0", "4", "", 1},
        {"sub-system", "", "", "", "门户", 3},
        {"other sub-system", "", "", "", "扣缴", 0},
    };
    for (const auto& c : cases) {
        TLogCondition cond = keelhub::DayRange(2026, 3, 1, 2026, 3, 3);
        cond.operatorCode = c.czy;
        cond.logType = c.type;
        cond.level = c.level;
        cond.subsystem = c.subsystem;
        EXPECT_EQ(Load(cond).size(), c.rows) << c.what;
    }
    // A count of 1 does not tell which row was found; this shows that it is O'Brien's and that the
    // apostrophe comes back single.
    TLogCondition obrien = keelhub::DayRange(2026, 3, 1, 2026, 3, 3);
    obrien.operatorCode = "O'Brien";
    EXPECT_EQ(Load(obrien)[0].czy, "O'Brien");
}

// The filter as the window builds it: "自定义" from 1 to 3 March and the
// operator "O'Brien".
TEST_F(LogViewerTest, WindowSearchesCustomRangeAndOperator) {
    keelhub::Tfrm_Log form(nullptr, QDate(2026, 3, 20));
    // Choosing the custom range opens the date boxes. The begin date is the first day of the month
    // passed in, 1 March for 20 March, so the test moves only the end.
    form.cbxDate->setCurrentIndex(5);
    EXPECT_TRUE(form.pnlDateCondition->isEnabled());
    EXPECT_EQ(form.dpBegin->date(), QDate(2026, 3, 1));
    form.dpEnd->setDate(QDate(2026, 3, 3));
    // The blanks must be trimmed before the search, as the stored operator has none; the label
    // then shows the trimmed name.
    form.cbxOperator->setText(" O'Brien ");
    form.sBtnFindClick();
    ASSERT_EQ(form.Entries().size(), 1u);
    EXPECT_EQ(form.vstLog->topLevelItemCount(), 1);
    EXPECT_EQ(form.vstLog->topLevelItem(0)->text(2).toStdString(), "O'Brien");
    EXPECT_EQ(form.lblOperator->text().toStdString(), "O'Brien");
    EXPECT_EQ(form.lblDtEnd->text().toStdString(), "2026-03-03");
}

TEST_F(LogViewerTest, TextExportPadsTheColumnsToTheirGbkBytes) {
    const TLoginfoList list = Load(keelhub::DayRange(2026, 3, 2, 2026, 3, 2));
    ASSERT_EQ(list.size(), 1u);
    const std::string text = keelhub::LogTextExport(list);
    // Two lines stand above the entries, so the first entry begins two bytes past the second line
    // break.
    const size_t first = text.find("\r\n"), second = text.find("\r\n", first + 2);
    ASSERT_NE(second, std::string::npos);
    const std::string line = text.substr(second + 2);
    // Builds the expected line with widths counted in GBK bytes. "操作日志" takes 8 bytes there, so
    // its column of 14 gets 6 blanks; by its 12 bytes in UTF-8 it would get only 2. No value may
    // be longer than its column, since the unsigned subtraction would wrap round.
    const std::string gbk = [](std::initializer_list<std::pair<std::string, size_t>> cols) {
        std::string s;
        for (const auto& [value, width] : cols) {
            std::string g = winsys::Utf8ToGbk(value);
            s += g + std::string(width - g.size(), ' ');
        }
        return s;
    }({{list[0].id, 12}, {"2026-03-02 12:00:00", 22}, {"O'Brien", 12}, {"操作日志", 14}, {"一般", 14}, {"门户", 14}});
    // The message is the last column and is followed by the line break without padding.
    EXPECT_EQ(line, gbk + winsys::Utf8ToGbk("新增O'Brien用户。") + "\r\n");
    EXPECT_EQ(text.substr(0, 4), "\xB1\xE0\xBA\xC5");  // "编号" in GBK
}

TEST_F(LogViewerTest, XmlExportReadsBackItsMarkupCharactersIntact) {
    const TLoginfoList list = Load(keelhub::DayRange(2026, 3, 1, 2026, 3, 3));
    const std::string xml = keelhub::LogXmlExport(list);
    EXPECT_NE(xml.find("encoding=\"GB2312\""), std::string::npos);
    EXPECT_NE(xml.find("<LOG>"), std::string::npos);
    // The message's own <b> must not reach the file as a tag, and its & must be escaped too, or a
    // reader would take them for markup.
    EXPECT_EQ(xml.find("<b>"), std::string::npos);
    EXPECT_NE(xml.find("&lt;b"), std::string::npos);
    EXPECT_NE(xml.find("&amp; more"), std::string::npos);
    TLoginfoList back;
    ASSERT_TRUE(keelhub::ReadLogXmlExport(xml, back));
    // The sizes must agree before the loop indexes both lists; comparing place by place then
    // covers the order as well.
    ASSERT_EQ(back.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(back[i].message, list[i].message);
        EXPECT_EQ(back[i].id, list[i].id);
        EXPECT_EQ(back[i].type, list[i].type);
        EXPECT_EQ(back[i].subsystem, list[i].subsystem);
    }
}

// Deleting two rows that are not neighbours: when the second cannot be
// deleted, both stay, in the table and in the window.
TEST_F(LogViewerTest, FailedDeletionKeepsEverySelectedRow) {
    basalt::SetTextMessagePresenter([](const std::string&, int) { return 6; });  // yes
    keelhub::Tfrm_Log form(nullptr, QDate(2026, 3, 20));
    form.cbxDate->setCurrentIndex(2);  // this month
    form.sBtnFindClick();
    ASSERT_EQ(form.Entries().size(), 4u);
    // Newest first, entry 2 is O'Brien's of 2 March. SQLite's ABORT undoes only the statement that
    // raised it, so a row deleted by an earlier statement comes back only if the whole deletion is
    // rolled back. The count of 5 below checks that.
    Exec("CREATE TRIGGER keep_one BEFORE DELETE ON Orvix_LOG WHEN OLD.ID = " + form.Entries()[2].id +
         " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    form.vstLog->topLevelItem(0)->setSelected(true);
    form.vstLog->topLevelItem(2)->setSelected(true);
    // Selecting a row also ticks it, and the failed deletion must leave both rows listed.
    EXPECT_EQ(form.vstLog->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_FALSE(form.tbtnDeleteClick());
    EXPECT_EQ(form.Entries().size(), 4u);
    EXPECT_EQ(form.vstLog->topLevelItemCount(), 4);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_LOG"), "5");

    Exec("DROP TRIGGER keep_one");
    // The ids are read first, because a successful deletion takes the entries out of the list. No
    // row is selected again, so this second attempt also shows that the choice outlived the
    // failure.
    const std::string second = form.Entries()[0].id, fourth = form.Entries()[2].id;
    ASSERT_TRUE(form.tbtnDeleteClick());
    EXPECT_EQ(form.Entries().size(), 2u);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_LOG WHERE ID IN (?, ?)",
                     {winsys::StrToInt64Def(second, 0), winsys::StrToInt64Def(fourth, 0)}),
              "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_LOG"), "3");
}

// The first argument of a log call becomes LOGTYPE, the call itself decides the level (6 for Info,
// 3 for Error), and the operator comes from the user data set just before.
TEST_F(LogViewerTest, RuntimeLogLinesLandInTheTable) {
    keelhub::InstallPortalLogTable();
    user_.setStringParameter("CZY_DM", "O'Brien");
    basalt::Info("1", "新增张三用户。");
    basalt::Error("0", "[70018503]修改密码失败");
    // The sink is taken off before the table is read, so that no later log line, here or in
    // another test, is written through it.
    basalt::SetLogSink(nullptr);
    EXPECT_EQ(Scalar("SELECT CZY || '|' || LOGTYPE || '|' || LOGLEVEL FROM Orvix_LOG WHERE MESSAGE=?",
                     {std::string("新增张三用户。")}),
              "O'Brien|1|6");
    // The leading % matches the message whether or not its bracketed number is stored with it.
    EXPECT_EQ(Scalar("SELECT LOGTYPE || '|' || LOGLEVEL FROM Orvix_LOG WHERE MESSAGE LIKE '%修改密码失败'"), "0|3");
}

// Whatever size the main window's tab gives the page, the grid fills what
// is left below the panels and the search buttons lie inside the page.
TEST_F(LogViewerTest, TheGridFillsThePageAndTheSearchButtonsStayInSight) {
    keelhub::Tfrm_Log form(nullptr, QDate(2026, 3, 20));
    form.show();
    // One form goes through both sizes, so the layout has to follow a resize and not only the
    // first showing.
    for (const QSize size : {QSize(806, 520), QSize(1400, 900)}) {
        form.resize(size);
        const QRect client = form.pnlClient->rect();
        EXPECT_EQ(form.vstLog->geometry().right(), client.right()) << size.width();
        EXPECT_EQ(form.vstLog->geometry().bottom(), client.bottom()) << size.width();
        EXPECT_GT(form.vstLog->height(), client.height() / 2) << size.width();
        // The clear button is found by its object name; a changed name fails the null check below,
        // not the build.
        for (QPushButton* b : {form.sBtnFind, form.findChild<QPushButton*>("sBtnClear")}) {
            ASSERT_NE(b, nullptr);
            EXPECT_LE(b->geometry().right(), client.right()) << b->objectName().toStdString() << size.width();
        }
    }
}

// The search panel is hidden when the page opens: the information line and
// the grid start at the page's top, with no empty band where the panel
// would lie; 查找... brings the panel above them without covering either.
TEST_F(LogViewerTest, TheHiddenSearchPanelLeavesNoEmptyBandAboveTheGrid) {
    keelhub::Tfrm_Log form(nullptr, QDate(2026, 3, 20));
    form.resize(980, 600);
    form.show();
    // Only a direct child is accepted, so the y() values checked below are measured from the top
    // of pnlClient.
    QWidget* info = form.pnlClient->findChild<QWidget*>("pnlInfo", Qt::FindDirectChildrenOnly);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(form.pnlCondition->isHidden());
    EXPECT_EQ(info->y(), 0);
    // QRect's bottom() is the last row inside, so a grid right below starts at bottom + 1; the 4
    // leaves room for three pixels of spacing.
    EXPECT_LE(form.vstLog->y(), info->geometry().bottom() + 4);
    form.tbtnFind->click();
    ASSERT_TRUE(form.pnlCondition->isVisible());
    // Opened, the three parts must lie strictly one below the other, while the grid gives up
    // height and still ends at the page's bottom.
    EXPECT_GT(info->y(), form.pnlCondition->geometry().bottom());
    EXPECT_GT(form.vstLog->y(), info->geometry().bottom());
    EXPECT_EQ(form.vstLog->geometry().bottom(), form.pnlClient->rect().bottom());
    // The second click must bring back the first layout, not just hide the panel and leave its
    // space empty.
    form.tbtnFind->click();
    EXPECT_EQ(info->y(), 0);
}

// The log grid has the module's common grid look: 30-pixel rows, a click on
// a column's header sorts by it (the tick column never sorts) and a second
// click reverses; a row's tick still follows its selection afterwards.
TEST_F(LogViewerTest, TheGridSortsByAClickedHeaderAndTicksFollowTheSelection) {
    keelhub::Tfrm_Log form(nullptr, QDate(2026, 3, 20));
    form.show();
    form.cbxDate->setCurrentIndex(5);
    form.dpEnd->setDate(QDate(2026, 3, 3));
    form.sBtnFindClick();
    vcl::TVirtualStringTree* grid = form.vstLog;
    ASSERT_EQ(grid->topLevelItemCount(), 3);
    EXPECT_GE(kit::GetDoohckeyMgr()->IndexOfTree(grid), 0);
    EXPECT_EQ(grid->DefaultNodeHeight, 30);
    // Reads the operator column from top to bottom, which makes each change of order visible. The
    // two admin rows look alike here, so their order among themselves is not tested.
    auto operators = [grid] {
        std::vector<std::string> out;
        for (int i = 0; i < grid->topLevelItemCount(); ++i) out.push_back(grid->topLevelItem(i)->text(2).toStdString());
        return out;
    };
    // Sends a real mouse click. The section's position is relative to the header's viewport, so
    // the click goes there, and the column's middle keeps clear of the edges where a drag resizes
    // columns.
    auto click = [grid](int column) {
        QHeaderView* header = grid->header();
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    };
    const auto asLoaded = operators();
    ASSERT_EQ(asLoaded, (std::vector<std::string>{"admin", "O'Brien", "admin"}));
    click(0);
    EXPECT_EQ(operators(), asLoaded) << "the tick column never sorts";
    // In plain character order a capital O (79) comes before a small a (97), so O'Brien leads
    // after the first click and is last after the second.
    click(2);
    EXPECT_EQ(operators(), (std::vector<std::string>{"O'Brien", "admin", "admin"}));
    click(2);
    EXPECT_EQ(operators(), (std::vector<std::string>{"admin", "admin", "O'Brien"}));
    // The item is fetched after sorting, since the clicks moved O'Brien from index 1 to 2. Row 0
    // must stay unticked, which shows that the tick goes with the item and not with an old
    // position.
    QTreeWidgetItem* obrien = grid->topLevelItem(2);
    obrien->setSelected(true);
    EXPECT_EQ(obrien->checkState(0), Qt::Checked);
    EXPECT_EQ(grid->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

}  // namespace
