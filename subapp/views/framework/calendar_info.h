// The state and colours of the drop-down calendar: the date, the level it
// shows (days, months or years) and the cells of that level.
#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "platform/vcl/graphics.h"

namespace viewfw {

enum TCalendarMode : uint8_t { cmDays, cmMonths, cmYears };

struct TCalendarData {
    QString CellText;   // at most 20 characters
    QDate CellDate;
    bool IsSelected = false;
    bool IsHover = false;
    bool IsSelectable = false;
    bool IsToday = false;
    bool IsWeekend = false;
    bool HasLunarHoliday = false;
    bool HasHoliday = false;
    bool OwnerDrawn = false;
    int FontSize = 9;
    vcl::TColor FontColor = 0x373737;
};

// A date in one of the platform's date formats: yyyy, yy, mm, m, dd, d;
// other characters are copied.
QString FormatDateFmt(const QString& fmt, const QDate& d);

// The date a cleared date edit holds (the platform's minimum date).
QDate MinDate();

class TCalendarInfo {
public:
    TCalendarInfo();

    QDate Date() const { return date_; }
    // Stores the date when it differs at the shown level (the day, the
    // month or the year), refills the cells and tells OnChange.
    void SetDate(const QDate& d);
    QString MonthFmt = QStringLiteral("m月");
    QString YearFmt = QStringLiteral("yyyy年  ");
    vcl::TColor BackColor() const { return colors_[0]; }
    // The fourteen colours, in the order of Assign.
    enum ColorIndex {
        kBack, kMonthBack, kWeekBack, kSelectBack, kHoverBack, kMonthText, kTodayText, kSelectText, kHoverText,
        kTodayBack, kWeekLabel, kWeekendLabel, kOtherMonthText, kMonthDayText, kColorCount
    };
    vcl::TColor Color(ColorIndex i) const { return colors_[i]; }
    void SetColor(ColorIndex i, vcl::TColor c);

    // The level a date is picked at.
    TCalendarMode CalendarMode() const { return mode_; }
    void SetCalendarMode(TCalendarMode m);
    // The level shown now.
    TCalendarMode Level() const { return level_; }
    void SetLevel(TCalendarMode level);
    int Cols() const { return cols_; }
    int Rows() const { return rows_; }
    TCalendarData& Cell(int row, int col) { return cells_[size_t(row)][size_t(col)]; }
    const TCalendarData& Cell(int row, int col) const { return cells_[size_t(row)][size_t(col)]; }

    void NextMonth() { SetDate(date_.addMonths(1)); }
    void PrevMonth() { SetDate(date_.addMonths(-1)); }
    // One year, ten at the years level.
    void NextYear() { SetDate(date_.addYears(level_ == cmYears ? 10 : 1)); }
    void PrevYear() { SetDate(date_.addYears(level_ == cmYears ? -10 : -1)); }

    bool ShowTodayText = false, ShowLunarHoliday = false, ShowHoliday = false;
    QString TodayText = QStringLiteral("今天");
    // The header texts: the year (the decade at the years level) and the month.
    QString YearLabel() const;
    QString MonthLabel() const;
    void Assign(const TCalendarInfo& src);

    // Today, replaceable by tests.
    static std::function<QDate()> Today;

    std::function<void()> OnChange, OnCalendarModeChange;

private:
    void Fill();
    QDate date_;
    TCalendarMode mode_ = cmDays, level_ = cmDays;
    int cols_ = 7, rows_ = 6;
    std::vector<std::vector<TCalendarData>> cells_;
    vcl::TColor colors_[kColorCount];
};

}  // namespace viewfw
