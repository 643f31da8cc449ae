// The date edit and its calendar: tolerant typing, cells by level,
// picking, the clear button and the error look.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>

#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/date_edit.h"
#include "vf_test_util.h"

using namespace viewfw;

namespace {
// Tests the date edit from the inside out: the text rules alone, then TCalendarInfo without a
// window, then the whole control with its drop-down calendar. DateForm places a second edit beside
// the date edit, because leaving the box is one of the events that turn typed text into a date.
// Tests that depend on the current day swap the shared function TCalendarInfo::Today and put it
// back at the end.
struct DateForm {
    std::unique_ptr<QWidget> form = vftest::ShownForm();
    // The form owns both controls as their Qt parent, so they are plain pointers. It must stay
    // declared before them, since these initialisers already use it.
    TgsLumaskinDateEdit* date = new TgsLumaskinDateEdit(form.get());
    QLineEdit* next = new QLineEdit(form.get());
    DateForm() {
        date->setGeometry(20, 20, 150, 30);
        next->setGeometry(20, 80, 150, 26);
        vftest::Activate(form.get());
        // Focus starts outside the date edit, so that focusing its inner edit later is a real
        // change of focus.
        vftest::Focus(next);
    }
    void TypeAndEnter(const QString& text) {
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(vftest::Focus(date->EditControl()));
        date->EditControl()->setText(text);
        vftest::Key(date->EditControl(), Qt::Key_Return, "\r");
    }
};
}  // namespace

TEST(DateText, NormalisesByLevelAndConverts) {
    struct Case {
        const char* typed;
        TCalendarMode level;
        const char* normal;
        QDate date;
    };
    // Runs of separators become one dash and other characters are dropped. Once a level has its
    // dashes, later digits join the last part: at the days level "x2019..3..5..7" becomes
    // 2019-3-57, and at the months level "2019.3.5" becomes 2019-35 with -01 added, neither of
    // them a date. Digits without separators stay as typed, and the year 19 is read as 2019.
    const Case cases[] = {
        {"2019/3/5", cmDays, "2019-3-5", QDate(2019, 3, 5)},
        {"201935", cmDays, "201935", QDate()},
        {"2019年3月5日", cmDays, "2019-3-5", QDate(2019, 3, 5)},
        {"x2019..3..5..7", cmDays, "2019-3-57", QDate()},
        {"2019-03", cmMonths, "2019-03-01", QDate(2019, 3, 1)},
        {"2019.3.5", cmMonths, "2019-35-01", QDate()},
        {"abc2019", cmYears, "2019-01-01", QDate(2019, 1, 1)},
        {"", cmDays, "", QDate()},
        {"19-2-30", cmDays, "19-2-30", QDate()},
        {"19-2-28", cmDays, "19-2-28", QDate(2019, 2, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString n = NormaliseDateText(QString::fromUtf8(c.typed), c.level);
        EXPECT_EQ(n, QString::fromUtf8(c.normal));
        // The conversion takes the normalised text, not the typed one, so both steps are checked
        // as a pair.
        EXPECT_EQ(StrToDate(n), c.date);
    }
}

TEST(DateEdit, TypingAndEnterShowTheDateInTheLevelsFormat) {
    struct Case {
        TCalendarMode mode;
        const char* typed;
        const char* shown;
    };
    // The format drops the parts below the level, so a month shows as 2019.3 and a year as 2019.
    // Text that gives no date leaves the box empty.
    const Case cases[] = {{cmDays, "2019/3/5", "2019.3.5"}, {cmDays, "201935", ""},
                          {cmMonths, "2019-03", "2019.3"}, {cmYears, "abc2019", "2019"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DateForm f;
        f.date->SetCalendarMode(c.mode);
        f.TypeAndEnter(QString::fromUtf8(c.typed));
        EXPECT_EQ(f.date->Text(), QString::fromUtf8(c.shown));
        EXPECT_NE(QApplication::focusWidget(), f.date->EditControl());   // Enter leaves the inner edit
    }
}

TEST(DateEdit, LeavingNormalisesAndAnEmptyBoxHoldsNoDate) {
    DateForm f;
    f.date->SetDate(QDate(2020, 6, 1));
    ASSERT_TRUE(vftest::Focus(f.date->EditControl()));
    f.date->EditControl()->setText("2021-7-8");
    // Here no Enter is sent: moving the focus away is enough to convert the text and store the
    // date.
    ASSERT_TRUE(vftest::Focus(f.next));
    EXPECT_EQ(f.date->Text(), "2021.7.8");
    EXPECT_EQ(f.date->Date(), QDate(2021, 7, 8));
    ASSERT_TRUE(vftest::Focus(f.date->EditControl()));
    f.date->EditControl()->clear();
    ASSERT_TRUE(vftest::Focus(f.next));
    EXPECT_EQ(f.date->Text(), "");
    // An empty box is reported as MinDate(), not as an invalid QDate, so code that asks for "no
    // date" has to compare with that value.
    EXPECT_EQ(f.date->Date(), MinDate());
}

TEST(Calendar, DaysLevelStartsOnTheSundayBeforeTheMondayWeek) {
    // Today is static and shared by all tests in the program. The checks here are EXPECTs, which
    // go on after a failure and reach the line that restores it; an ASSERT would return before
    // that.
    const auto saved = TCalendarInfo::Today;
    TCalendarInfo::Today = [] { return QDate(2019, 9, 10); };
    TCalendarInfo cal;
    cal.SetDate(QDate(2019, 9, 15));   // September 2019 starts on a Sunday
    // The first row holds the Monday-based week of the 1st, but begins on the Sunday before its
    // Monday. Sunday 1 September belongs to the week of Monday 26 August, so the grid starts on
    // the 25th and its first row is all August. The 15th is 21 days later, at row 3, column 0.
    EXPECT_EQ(cal.Cell(0, 0).CellDate, QDate(2019, 8, 25));
    EXPECT_EQ(cal.Cell(0, 6).CellDate, QDate(2019, 8, 31));
    EXPECT_FALSE(cal.Cell(0, 6).IsSelectable);
    EXPECT_EQ(cal.Cell(0, 6).FontColor, vcl::RGB(204, 204, 204));
    EXPECT_EQ(cal.Cell(1, 0).CellDate, QDate(2019, 9, 1));
    EXPECT_TRUE(cal.Cell(1, 0).IsWeekend);
    EXPECT_TRUE(cal.Cell(3, 0).IsSelected);   // the 15th
    EXPECT_TRUE(cal.Cell(2, 2).IsToday);      // the 10th
    cal.SetDate(QDate(2019, 3, 5));           // a Friday start
    // 1 March 2019 is a Friday in the week of Monday 25 February, so the grid starts on the 24th
    // and the 1st falls in the first row.
    EXPECT_EQ(cal.Cell(0, 0).CellDate, QDate(2019, 2, 24));
    EXPECT_EQ(cal.Cell(0, 5).CellDate, QDate(2019, 3, 1));
    EXPECT_EQ(cal.MonthLabel(), QString::fromUtf8("3月"));
    TCalendarInfo::Today = saved;
}

TEST(Calendar, YearsLevelShowsTheDecadeAndTwoEmptyCells) {
    TCalendarInfo cal;
    cal.SetDate(QDate(2019, 5, 31));
    cal.SetLevel(cmYears);
    ASSERT_EQ(cal.Cols(), 4);
    ASSERT_EQ(cal.Rows(), 3);
    EXPECT_EQ(cal.Cell(0, 0).CellText, "2010");
    // Four columns by three rows give twelve cells for ten years. 2019 is the tenth, at row 2,
    // column 1, and the last two stay empty.
    EXPECT_EQ(cal.Cell(2, 1).CellText, "2019");
    EXPECT_TRUE(cal.Cell(2, 1).IsSelected);
    EXPECT_TRUE(cal.Cell(2, 2).CellText.isEmpty());
    EXPECT_FALSE(cal.Cell(2, 3).IsSelectable);
    EXPECT_EQ(cal.YearLabel(), QString::fromUtf8("2010年  －2019年  "));
    // At this level a step moves by a whole decade, from 2019 to 2029.
    cal.NextYear();
    EXPECT_EQ(cal.Date().year(), 2029);
    cal.SetLevel(cmMonths);
    EXPECT_EQ(cal.Cell(2, 3).CellText, QString::fromUtf8("12月"));
    // Month cells keep the day of the current date where the month has it. 2029 is no leap year,
    // so the 31st becomes 28 February.
    EXPECT_EQ(cal.Cell(0, 1).CellDate, QDate(2029, 2, 28));   // the 31st moved into February
}

TEST(DateEdit, PickingLevelDecidesWhetherAMonthClickClosesOrOpensItsDays) {
    for (TCalendarMode mode : {cmMonths, cmDays}) {
        SCOPED_TRACE(int(mode));
        DateForm f;
        f.date->SetCalendarMode(mode);
        f.date->SetDate(QDate(2019, 1, 15));
        f.date->ButtonClick();
        TgsXPCalendarForm* cal = f.date->CalendarForm();
        ASSERT_TRUE(cal->isVisible());
        // In days mode the calendar opens on the days, so the month label is clicked first to
        // bring both modes to the same level.
        if (mode == cmDays) cal->ClickMonthLabel();
        ASSERT_EQ(cal->Calendar().Level(), cmMonths);
        cal->ClickCell(1, 0);   // May
        if (mode == cmMonths) {
            EXPECT_FALSE(cal->isVisible());
            EXPECT_EQ(f.date->Text(), "2019.5");
        } else {
            EXPECT_TRUE(cal->isVisible());
            EXPECT_EQ(cal->Calendar().Level(), cmDays);
            EXPECT_EQ(cal->Calendar().Date().month(), 5);
            // The grid for May 2019 starts on Sunday 28 April, so this cell, 24 days on, is 22
            // May.
            cal->ClickCell(3, 3);   // a day of May
            EXPECT_FALSE(cal->isVisible());
            EXPECT_EQ(f.date->Date(), cal->Calendar().Cell(3, 3).CellDate);
        }
    }
}

TEST(DateEdit, RefusedSelectionKeepsTheCalendarOpenAndTheDate) {
    DateForm f;
    f.date->SetDate(QDate(2020, 2, 10));
    QDate offered;
    f.date->OnSelectDate = [&](QObject*, const QDate& d, bool& canSelect) {
        offered = d;
        canSelect = false;
    };
    f.date->ButtonClick();
    TgsXPCalendarForm* cal = f.date->CalendarForm();
    // This cell is 12 February 2020, not the current 10th, so the unchanged date below really
    // shows the refusal.
    cal->ClickCell(2, 3);
    EXPECT_TRUE(offered.isValid());
    EXPECT_TRUE(cal->isVisible());
    EXPECT_EQ(cal->Calendar().Date(), QDate(2020, 2, 10));
    // The refused pick left the calendar open, so the test closes it itself.
    cal->hide();
}

TEST(DateEdit, TextThatIsNoDateDropsDownOnToday) {
    const auto saved = TCalendarInfo::Today;
    TCalendarInfo::Today = [] { return QDate(2024, 3, 9); };
    DateForm f;
    // SetText leaves the text unconverted, so it is the drop-down that meets "abc". It falls back
    // on Today and writes that day into the box as well.
    f.date->SetText("abc");
    f.date->ButtonClick();
    EXPECT_EQ(f.date->Text(), "2024.3.9");
    EXPECT_EQ(f.date->CalendarForm()->Calendar().Date(), QDate(2024, 3, 9));
    f.date->CalendarForm()->hide();
    TCalendarInfo::Today = saved;
}

TEST(DateEdit, ClearButtonEmptiesTheBoxAndSetsTheMinimumDate) {
    DateForm f;
    f.date->SetDate(QDate(2021, 1, 2));
    ASSERT_TRUE(vftest::Focus(f.date->EditControl()));
    // A mouse click on the button of the focused, filled box clears it, whereas the tests that
    // call ButtonClick() with a date set get the calendar. Hence the check below that it stayed
    // closed.
    vftest::Click(f.date, f.date->ButtonRect().center());
    EXPECT_EQ(f.date->Text(), "");
    EXPECT_EQ(f.date->Date(), MinDate());
    EXPECT_FALSE(f.date->CalendarForm()->isVisible());
}

TEST(DateEdit, ErrorHintFramesTheBoxAndShowsTheBubbleAboveTheInnerEdit) {
    DateForm f;
    f.date->SetHintText(QString::fromUtf8("请选择出生日期"));
    const QImage img = f.date->Render();
    // Row 0 is the top edge of the box, so this pixel belongs to the frame.
    EXPECT_EQ(vftest::Px(img, 60, 0), vftest::Rgb(ControlPalette().ErrorBorder));
    ASSERT_TRUE(vftest::Focus(f.date->EditControl()));
    TControlMsgHint* b = f.date->EditControl()->Hint().Bubble();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Placement(), 2);
    // The bubble exists as soon as the inner edit has focus but may become visible later, so the
    // event loop has to run while the test waits.
    ASSERT_TRUE(vftest::PumpUntil([&] { return b->isVisible(); }, 300));
    const QRect r = ScreenRectOf(f.date->EditControl());
    EXPECT_EQ(b->pos(), QPoint(r.x() - 2, r.y() - b->HintHeight() - 8));
    ASSERT_TRUE(vftest::Focus(f.next));
    // Leaving the edit makes the hint give up its bubble; ask the hint again rather than use b
    // past this point.
    EXPECT_EQ(f.date->EditControl()->Hint().Bubble(), nullptr);
}

TEST(DateEdit, Snapshot) {
    DateForm f;
    f.date->SetDate(QDate(2024, 3, 9));
    f.date->ButtonClick();
    vftest::Pump(20);
    const std::string days = kit::SaveImageSnapshot(f.date->CalendarForm()->Render(), vftest::SnapshotFolder(), "vf_calendar_days");
    f.date->CalendarForm()->ClickMonthLabel();
    kit::SaveImageSnapshot(f.date->CalendarForm()->Render(), vftest::SnapshotFolder(), "vf_calendar_months");
    f.date->CalendarForm()->hide();
    const std::string box = kit::SaveSnapshot(f.form.get(), vftest::SnapshotFolder(), "vf_date_edit");
    // Loading the files again proves that readable images were written. The pictures are not
    // compared with a reference.
    EXPECT_FALSE(QImage(QString::fromStdString(days)).isNull());
    EXPECT_FALSE(QImage(QString::fromStdString(box)).isNull());
}
