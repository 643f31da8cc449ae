// Calendar cells by level, the date rules and the date formats.
#include "subapp/views/framework/calendar_info.h"

namespace viewfw {

// Keeps a grid of cells in step with one date at one level: six weeks of days, the twelve months,
// or the ten years of a decade. A change of date, level or colour goes through Fill, which
// rebuilds the cells from the date, the level, the colours and Today. The labels are not stored
// but worked out on demand through FormatDateFmt. Today must hold a callable, since the
// constructor and Fill call it and an empty std::function throws.
std::function<QDate()> TCalendarInfo::Today = [] { return QDate::currentDate(); };

QDate MinDate() { return QDate(100, 1, 1); }

QString FormatDateFmt(const QString& fmt, const QDate& d) {
    QString out;
    for (int i = 0; i < fmt.size();) {
        // Counts how often the letter repeats from i on, ignoring case, so YYYY and yyyy read the
        // same.
        auto run = [&](QChar c) {
            int n = 0;
            while (i + n < fmt.size() && fmt.at(i + n).toLower() == c) ++n;
            return n;
        };
        const QChar c = fmt.at(i).toLower();
        if (c == 'y') {
            const int n = run('y');
            // One or two letters give two digits, three or more give four: for 2025, yy is 25 and
            // yyy is 2025.
            out += n <= 2 ? QString::asprintf("%02d", d.year() % 100) : QString::asprintf("%04d", d.year());
            i += n;
        } else if (c == 'm') {
            const int n = run('m');
            out += n >= 2 ? QString::asprintf("%02d", d.month()) : QString::number(d.month());
            i += n;
        } else if (c == 'd') {
            const int n = run('d');
            out += n >= 2 ? QString::asprintf("%02d", d.day()) : QString::number(d.day());
            i += n;
        } else {
            out += fmt.at(i++);
        }
    }
    return out;
}

TCalendarInfo::TCalendarInfo() {
    // Listed in ColorIndex order, and copied before SetLevel because Fill takes the text colours
    // from colors_.
    const vcl::TColor defaults[kColorCount] = {
        0xFFFFFF, 0xFFFFFF, vcl::RGB(245, 245, 245), vcl::RGB(66, 133, 250), vcl::RGB(180, 212, 250),
        vcl::RGB(53, 53, 53), vcl::RGB(66, 133, 250), 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
        vcl::RGB(114, 114, 114), vcl::RGB(114, 114, 114), vcl::RGB(204, 204, 204), vcl::RGB(55, 55, 55)};
    std::copy(defaults, defaults + kColorCount, colors_);
    date_ = Today();
    SetLevel(cmDays);
}

void TCalendarInfo::SetColor(ColorIndex i, vcl::TColor c) {
    if (colors_[i] == c) return;
    colors_[i] = c;
    // Cells carry their own copy of the font colour, so a new colour reaches them only through a
    // refill.
    Fill();
}

void TCalendarInfo::SetDate(const QDate& d) {
    if (!d.isValid()) return;
    bool changed = false;
    if (level_ == cmDays)
        changed = d != date_;
    else if (level_ == cmMonths)
        changed = d.year() != date_.year() || d.month() != date_.month();
    else
        changed = d.year() != date_.year();
    // At the months level, going from 3 May to 20 May of one year is no change: date_ stays on the
    // 3rd and OnChange is not called.
    if (!changed) return;
    date_ = d;
    Fill();
    if (OnChange) OnChange();
}

void TCalendarInfo::SetCalendarMode(TCalendarMode m) { mode_ = m; }

void TCalendarInfo::SetLevel(TCalendarMode level) {
    level_ = level;
    cols_ = level == cmDays ? 7 : 4;
    rows_ = level == cmDays ? 6 : 3;
    cells_.assign(size_t(rows_), std::vector<TCalendarData>(size_t(cols_)));
    if (OnCalendarModeChange) OnCalendarModeChange();
    Fill();
}

// Resets each cell first, including flags it does not set itself, such as IsHover and HasHoliday,
// so those must be set again after a refill.
void TCalendarInfo::Fill() {
    const QDate today = Today();
    for (auto& row : cells_)
        for (auto& c : row) c = TCalendarData{};
    if (level_ == cmDays) {
        // 1 May 2025 is a Thursday (4): three days back is Monday 28 April, one more is Sunday 27
        // April, the first cell. When the 1st is a Sunday, the whole first row belongs to the
        // month before; 7 + 31 days still fit the 42 cells.
        const QDate first(date_.year(), date_.month(), 1);
        // Weeks start on Monday; the first column is the Sunday before.
        QDate day = first.addDays(-(first.dayOfWeek() - 1)).addDays(-1);
        for (int r = 0; r < rows_; ++r)
            for (int col = 0; col < cols_; ++col, day = day.addDays(1)) {
                TCalendarData& c = cells_[size_t(r)][size_t(col)];
                const bool inMonth = day.month() == date_.month() && day.year() == date_.year();
                c.CellDate = day;
                c.IsSelected = day == date_;
                c.IsWeekend = day.dayOfWeek() >= 6;
                c.IsSelectable = inMonth;
                c.IsToday = inMonth && day == today;
                c.FontColor = inMonth ? colors_[kMonthDayText] : colors_[kOtherMonthText];
                c.CellText = c.IsToday && ShowTodayText ? TodayText : QString::number(day.day());
            }
        return;
    }
    if (level_ == cmMonths) {
        for (int m = 1; m <= 12; ++m) {
            TCalendarData& c = cells_[size_t((m - 1) / 4)][size_t((m - 1) % 4)];
            // Cut to the month's last day: from 31 January 2025 the February cell holds the 28th,
            // as day 31 would make an invalid date.
            const int day = std::min(date_.day(), QDate(date_.year(), m, 1).daysInMonth());
            c.CellDate = QDate(date_.year(), m, day);
            c.CellText = QString::number(m) + QStringLiteral("月");
            c.IsSelected = m == date_.month();
            c.IsToday = m == today.month() && date_.year() == today.year();
            c.IsSelectable = true;
            c.FontColor = colors_[kMonthDayText];
        }
        return;
    }
    const int decade = date_.year() - date_.year() % 10;
    // The grid has twelve cells, so the last two stay blank and not selectable.
    for (int i = 0; i < 10; ++i) {
        TCalendarData& c = cells_[size_t(i / 4)][size_t(i % 4)];
        const int y = decade + i;
        const int day = std::min(date_.day(), QDate(y, date_.month(), 1).daysInMonth());
        c.CellDate = QDate(y, date_.month(), day);
        c.CellText = QString::number(y);
        c.IsSelected = y == date_.year();
        c.IsToday = y == today.year();
        c.IsSelectable = true;
        c.FontColor = colors_[kMonthDayText];
    }
}

QString TCalendarInfo::YearLabel() const {
    if (level_ != cmYears) return FormatDateFmt(YearFmt, date_);
    // 2025 gives 2020, so the label runs from 2020 to 2029.
    const int decade = date_.year() - date_.year() % 10;
    return FormatDateFmt(YearFmt, QDate(decade, 1, 1)) + QStringLiteral("－") + FormatDateFmt(YearFmt, QDate(decade + 9, 1, 1));
}

QString TCalendarInfo::MonthLabel() const { return FormatDateFmt(MonthFmt, date_); }

void TCalendarInfo::Assign(const TCalendarInfo& src) {
    MonthFmt = src.MonthFmt;
    date_ = src.date_;
    // The grid keeps its own size: cells of another shape are made anew.
    if (src.rows_ == rows_ && src.cols_ == cols_)
        cells_ = src.cells_;
    else
        Fill();
    ShowTodayText = src.ShowTodayText;
    ShowLunarHoliday = src.ShowLunarHoliday;
    ShowHoliday = src.ShowHoliday;
    std::copy(src.colors_, src.colors_ + kColorCount, colors_);
    TodayText = src.TodayText;
}

}  // namespace viewfw
