// The date edit, its inner edit and the drop-down calendar.
#include "subapp/views/framework/date_edit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/control_msg_hint.h"

namespace viewfw {

// ---- text to date --------------------------------------------------------

QString NormaliseDateText(const QString& text, TCalendarMode level) {
    // Each run of non-digits between two digits becomes one '-', up to the number of separators
    // the level allows. At cmDays "2024年3月5日" gives "2024-3-5": the last sign only sets pending,
    // and no digit follows to use it. Leading non-digits are dropped because out is still empty.
    const int maxSeparators = level == cmDays ? 2 : level == cmMonths ? 1 : 0;
    QString out;
    int separators = 0;
    bool pending = false;
    for (QChar c : text) {
        if (c >= '0' && c <= '9') {
            if (pending && !out.isEmpty() && separators < maxSeparators) {
                out += '-';
                ++separators;
            }
            pending = false;
            out += c;
        } else {
            pending = true;
        }
    }
    // The coarser levels get their missing fields filled in, so StrToDate has three to read:
    // "2024.3" at cmMonths becomes "2024-3-01". Empty text becomes "-01" or "-01-01", which
    // StrToDate rejects for too few fields or an empty one.
    if (level == cmMonths) out += "-01";
    if (level == cmYears) out += "-01-01";
    return out;
}

// Reads year, month and day in that order, split by '-', and returns a null QDate for anything
// else. Callers test isValid() to tell unreadable text from a date.
QDate StrToDate(const QString& text) {
    const QStringList parts = text.split('-');
    if (parts.size() != 3) return {};
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const QString& s = parts[i];
        // At most four digits per field keeps toInt within range.
        if (s.isEmpty() || s.size() > 4) return {};
        for (QChar c : s)
            if (c < '0' || c > '9') return {};
        v[i] = s.toInt();
    }
    // The century depends on how many digits were typed, not on the value: "49" gives 2049 and
    // "50" gives 1950, while "0049" stays year 49.
    if (parts[0].size() <= 2) v[0] += v[0] < 50 ? 2000 : 1900;
    if (parts[1].size() > 2 || parts[2].size() > 2) return {};
    // QDate does the range check, so 2023-2-30 ends as a null date.
    const QDate d(v[0], v[1], v[2]);
    return d.isValid() ? d : QDate();
}

// ---- calendar form -------------------------------------------------------

TgsXPCalendarForm::TgsXPCalendarForm(TgsLumaskinDateEdit* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
    setObjectName("gsXPCalendarForm");
    setWindowTitle(QStringLiteral("日历窗口"));
    setMouseTracking(true);
    // The form has no week row above the month and year grids, so its height has to be worked out
    // again when the calendar reports a change of level.
    calendar_.OnCalendarModeChange = [this] { Relayout(); };
    Relayout();
}

void TgsXPCalendarForm::Relayout() {
    const int days = kHeader + kWeekRow + 6 * kDayCell + 5;
    resize(kWidth, calendar_.Level() == cmDays ? days : days - (kWeekRow + 5));
    update();
}

// Maps a grid cell to pixels; drawing, hovering and clicking share it, so they agree on where a
// cell is. Each edge is computed from the whole grid size, so a cell ends where the next begins
// and the rounding is spread out: 200 pixels over 7 columns put edges at 0, 28, 57 and 85, without
// gaps.
QRect TgsXPCalendarForm::CellRect(int row, int col) const {
    const int top = kHeader + (calendar_.Level() == cmDays ? kWeekRow : 0);
    const int gridW = kWidth - 8, gridH = height() - top - 5;
    const int cols = calendar_.Cols(), rows = calendar_.Rows();
    const int x0 = 4 + gridW * col / cols, x1 = 4 + gridW * (col + 1) / cols;
    const int y0 = top + gridH * row / rows, y1 = top + gridH * (row + 1) / rows;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// Outside the day level this is a null rectangle, which contains no point, so the mouse code needs
// no level check of its own.
QRect TgsXPCalendarForm::MonthLabelRect() const { return calendar_.Level() == cmDays ? QRect(80, 6, 50, 24) : QRect(); }
QRect TgsXPCalendarForm::YearLabelRect() const {
    return calendar_.Level() == cmDays ? QRect(130, 6, 80, 24) : QRect(48, 6, kWidth - 96, 24);
}
// Arrows 0 and 1 step the month, 2 and 3 the year. The month arrows are null outside the day
// level; Render skips null ones and a click cannot hit them. The order must match the arrow signs
// in Render and the calls in mouseReleaseEvent.
QRect TgsXPCalendarForm::ArrowRect(int i) const {
    const bool days = calendar_.Level() == cmDays;
    switch (i) {
        case 0: return days ? QRect(30, 10, 16, 16) : QRect();   // previous month
        case 1: return days ? QRect(kWidth - 46, 10, 16, 16) : QRect();
        case 2: return QRect(8, 10, 16, 16);   // previous year
        default: return QRect(kWidth - 24, 10, 16, 16);
    }
}

void TgsXPCalendarForm::ClickMonthLabel() {
    if (calendar_.Level() == cmDays) calendar_.SetLevel(cmMonths);
}
// Goes straight to the years from either finer level; ClickCell then leads back down one level at
// a time.
void TgsXPCalendarForm::ClickYearLabel() {
    if (calendar_.Level() != cmYears) calendar_.SetLevel(cmYears);
}

// Either steps down a level or picks the final date. With mode cmDays and the years on show, a
// click on a year sets the date and shows the months, a click on a month shows the days, and only
// a click on a day selects and closes.
void TgsXPCalendarForm::ClickCell(int row, int col) {
    if (row < 0 || col < 0 || row >= calendar_.Rows() || col >= calendar_.Cols()) return;
    const TCalendarData cell = calendar_.Cell(row, col);
    // This comparison and the Level() - 1 below rely on the enum's values rising from days through
    // months to years.
    if (calendar_.CalendarMode() < calendar_.Level()) {
        if (!cell.CellDate.isValid()) return;   // an empty cell
        calendar_.SetDate(cell.CellDate);
        calendar_.SetLevel(TCalendarMode(calendar_.Level() - 1));
        return;
    }
    // A pick counts only at the level the edit works in, and only on a selectable cell.
    if (calendar_.Level() != calendar_.CalendarMode() || !cell.IsSelectable) return;
    // The handler may refuse the date by clearing canSelect; the form then stays open with its
    // date unchanged.
    bool canSelect = true;
    if (owner_ && owner_->OnSelectDate) owner_->OnSelectDate(owner_, cell.CellDate, canSelect);
    if (!canSelect) return;
    // The date must be set before hide(), because hiding runs hideEvent, and CalendarHidden then
    // writes the calendar's date into the edit.
    calendar_.SetDate(cell.CellDate);
    hide();
}

void TgsXPCalendarForm::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    for (int r = 0; r < calendar_.Rows(); ++r)
        for (int c = 0; c < calendar_.Cols(); ++c) {
            // The flag is kept in the calendar's own cell, where DrawCell reads it. Every cell is
            // rewritten on each move, which also clears the one the mouse has just left.
            TCalendarData& cell = calendar_.Cell(r, c);
            cell.IsHover = cell.IsSelectable && CellRect(r, c).contains(pos);
        }
    update();
}

// No move event comes once the mouse is outside, so the last hovered cell has to be cleared here.
void TgsXPCalendarForm::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    for (int r = 0; r < calendar_.Rows(); ++r)
        for (int c = 0; c < calendar_.Cols(); ++c) calendar_.Cell(r, c).IsHover = false;
    update();
}

void TgsXPCalendarForm::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (MonthLabelRect().contains(pos)) return ClickMonthLabel();
    if (YearLabelRect().contains(pos)) return ClickYearLabel();
    if (ArrowRect(0).contains(pos)) return calendar_.PrevMonth(), update();
    if (ArrowRect(1).contains(pos)) return calendar_.NextMonth(), update();
    if (ArrowRect(2).contains(pos)) return calendar_.PrevYear(), update();
    if (ArrowRect(3).contains(pos)) return calendar_.NextYear(), update();
    for (int r = 0; r < calendar_.Rows(); ++r)
        for (int c = 0; c < calendar_.Cols(); ++c)
            if (CellRect(r, c).contains(pos)) return ClickCell(r, c);
}

// A popup also closes on a click outside it, without passing through ClickCell. Telling the owner
// from here covers both ways of closing.
void TgsXPCalendarForm::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (owner_) owner_->CalendarHidden();
}

void TgsXPCalendarForm::DrawCell(QPainter& p, int row, int col) {
    TCalendarData& cell = calendar_.Cell(row, col);
    const QRect r = CellRect(row, col);
    // The owner's handler draws first. If it leaves OwnerDrawn set, the cell is finished;
    // otherwise the standard drawing goes on top of what it drew.
    if (owner_ && owner_->OnDrawDateCaption) {
        owner_->OnDrawDateCaption(owner_, p, r, cell);
        if (cell.OwnerDrawn) return;
    }
    if (cell.CellText.isEmpty()) return;
    QFont f = kit::MakeFont("微软雅黑", 12, true, cell.IsToday && calendar_.ShowTodayText);
    p.setFont(f);
    QColor text = vcl::ToQColor(cell.FontColor);
    const auto C = [this](TCalendarInfo::ColorIndex i) { return vcl::ToQColor(calendar_.Color(i)); };
    // One cell can be hovered, selected and today at once; the branches below let hover win, then
    // selection, then today.
    if (cell.IsHover || cell.IsSelected || cell.IsToday) {
        // The disc is sized from a sample text of the level, not from the cell's own text, so it
        // is equally large behind "1日" and "29日". In a cell of 60 by 36 with a sample 30 wide, the
        // width is cut from 58 to 42, and the side becomes 34, the smaller of 42 and 34.
        const char* sample = calendar_.Level() == cmDays ? "29日" : calendar_.Level() == cmMonths ? "12月" : "9999";
        QRect sq = r.adjusted(1, 1, -1, -1);
        const int maxW = QFontMetrics(f).horizontalAdvance(QString::fromUtf8(sample)) + 12;
        if (sq.width() > maxW) sq = QRect(sq.center().x() - maxW / 2, sq.y(), maxW, sq.height());
        const int side = std::min(sq.width(), sq.height());
        sq = QRect(sq.center().x() - side / 2, sq.center().y() - side / 2, side, side);
        p.setRenderHint(QPainter::Antialiasing);
        if (cell.IsHover) {
            p.setPen(Qt::NoPen);
            p.setBrush(C(TCalendarInfo::kHoverBack));
            text = C(TCalendarInfo::kHoverText);
        } else if (cell.IsSelected) {
            p.setPen(Qt::NoPen);
            p.setBrush(C(TCalendarInfo::kSelectBack));
            text = C(TCalendarInfo::kSelectText);
        } else {
            p.setPen(C(TCalendarInfo::kTodayText));
            p.setBrush(C(TCalendarInfo::kTodayBack));
            text = C(TCalendarInfo::kTodayText);
        }
        p.drawEllipse(sq);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    p.setPen(text);
    p.drawText(r, Qt::AlignCenter, cell.CellText);
}

// Draws the whole form into an image of its current size, which paintEvent copies to the screen.
// Later steps paint over earlier ones, so the background comes first and the cells last.
QImage TgsXPCalendarForm::Render() {
    QImage img(size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(vcl::ToQColor(calendar_.Color(TCalendarInfo::kBack)));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(vcl::ToQColor(BorderColor), 2));
    // The pen is 2 wide and centred on the path, so an inset of 1 keeps the whole stroke inside
    // the image.
    p.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 10, 10);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(vcl::ToQColor(BorderColor));
    p.drawLine(4, kHeader - 1, width() - 5, kHeader - 1);
    const QFont header = kit::MakeFont("微软雅黑", 14, true);
    p.setFont(header);
    p.setPen(vcl::ToQColor(calendar_.Color(TCalendarInfo::kMonthText)));
    if (calendar_.Level() == cmDays) p.drawText(MonthLabelRect(), Qt::AlignCenter, calendar_.MonthLabel());
    p.drawText(YearLabelRect(), Qt::AlignCenter, calendar_.YearLabel().trimmed());
    static const char* arrows[4] = {"‹", "›", "«", "»"};
    for (int i = 0; i < 4; ++i)
        if (!ArrowRect(i).isNull()) p.drawText(ArrowRect(i), Qt::AlignCenter, QString::fromUtf8(arrows[i]));
    if (calendar_.Level() == cmDays) {
        static const char* week[7] = {"日", "一", "二", "三", "四", "五", "六"};
        p.setFont(kit::MakeFont("微软雅黑", 12, true));
        p.setPen(vcl::ToQColor(calendar_.Color(TCalendarInfo::kWeekLabel)));
        for (int c = 0; c < 7; ++c) {
            // The weekday names take their horizontal position from the first row of cells, which
            // keeps them above their columns, and their vertical one from the strip that CellRect
            // leaves free at this level.
            const QRect cell = CellRect(0, c);
            p.drawText(QRect(cell.x(), kHeader, cell.width(), kWeekRow), Qt::AlignCenter, QString::fromUtf8(week[c]));
        }
    }
    for (int r = 0; r < calendar_.Rows(); ++r)
        for (int c = 0; c < calendar_.Cols(); ++c) DrawCell(p, r, c);
    return img;
}

void TgsXPCalendarForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

// ---- inner edit ----------------------------------------------------------

TDateInnerEdit::TDateInnerEdit(QWidget* parent) : QLineEdit(parent) {}

// An edit destroyed while it has the focus never reaches its own focusOutEvent, since the override
// is gone once the base destructor runs, so the hint is released here too.
TDateInnerEdit::~TDateInnerEdit() { hint_.Release(); }

void TDateInnerEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // A hint needs both a type and a text; TgsLumaskinDateEdit::Render uses the same test for the
    // error border.
    if (hint_.Type() != htNull && !hint_.Text().isEmpty()) {
        TControlMsgHint* b = hint_.Prepare(this);
        b->ShowHintAt(ScreenRectOf(this), hint_.Text(), 2, 0x0802);
    }
}

void TDateInnerEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    hint_.Release();
}

void TDateInnerEdit::inputMethodEvent(QInputMethodEvent* e) {
    QLineEdit::inputMethodEvent(e);
    TControlMsgHint* b = hint_.Bubble();
    if (b && b->isVisible() && isVisible()) {
        QPointer<TControlMsgHint> bubble(b);
        QPointer<TDateInnerEdit> self(this);
        // The call is queued so that the bubble moves after the current event has been dealt with.
        // Either widget may be deleted before then, hence the guarded pointers instead of plain
        // ones.
        QMetaObject::invokeMethod(
            b, [bubble, self] {
                if (bubble && self) bubble->Follow(self);
            },
            Qt::QueuedConnection);
    }
}

// ---- date edit -----------------------------------------------------------

namespace {
// The button strip: the clear half, then the calendar half, 16 by 16 each.
QImage ButtonStrip() {
    // Render copies one half by its x offset, 0 or 16, so each drawing has to stay within its own
    // 16 columns.
    QImage img(32, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0xC4, 0xCC));
    p.drawEllipse(QRectF(2, 2, 12, 12));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    const QColor blue(66, 133, 250);
    p.setPen(QPen(blue, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(18.5, 3.5, 11, 10));
    p.fillRect(QRectF(18.5, 3.5, 11, 3), blue);
    p.fillRect(QRectF(21, 8, 2, 2), blue);
    p.fillRect(QRectF(25, 8, 2, 2), blue);
    return img;
}
}  // namespace

TgsLumaskinDateEdit::TgsLumaskinDateEdit(QWidget* parent) : QWidget(parent) {
    calendar_ = new TgsXPCalendarForm(this);
    edit_ = new TDateInnerEdit(this);
    edit_->setObjectName("EditControl");
    edit_->setFrame(false);
    edit_->setFont(kit::MakeFont("Arial", 9));
    edit_->setPlaceholderText(displayText_);
    // The inner edit's key and focus events pass through eventFilter, where typed text is taken in
    // and OnEnter and OnExit are raised.
    edit_->installEventFilter(this);
    // Tab stops here, but a click on the button leaves the focus in the
    // inner edit, where the button reads it.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    resize(130, 30);
    UpdateLook();
    ShowDate(TCalendarInfo::Today());
}

// The calendar form and the inner edit are Qt children of this widget, so the QWidget destructor
// deletes them.
TgsLumaskinDateEdit::~TgsLumaskinDateEdit() = default;

// Writes the text only and leaves the calendar's date alone. MinDate() stands for "no date" and
// shows as an empty box, which lets the placeholder appear.
void TgsLumaskinDateEdit::ShowDate(const QDate& d) {
    edit_->setText(d == MinDate() || !d.isValid() ? QString() : FormatDateFmt(dateFmt_, d));
    // An unmodified edit means that the text holds nothing Date() still has to read.
    edit_->setModified(false);
    update();
}

// Typed text is read only when someone asks for the date. With "24.3.5" typed at cmDays, the
// calendar moves to 2024-3-5 and that is returned. Text that cannot be read leaves the calendar's
// earlier date in force and stays in the box.
QDate TgsLumaskinDateEdit::Date() {
    if (edit_->isModified()) {
        QDate d;
        bool ok;
        if (OnStrToDate) {
            ok = OnStrToDate(this, edit_->text(), d);
        } else {
            d = StrToDate(NormaliseDateText(edit_->text(), mode_));
            ok = d.isValid();
        }
        if (ok && d.isValid()) {
            // The user may have left the calendar at a coarser level while browsing, so it is
            // brought back to the edit's own level before it takes the date.
            if (Calendar().Level() != mode_) Calendar().SetLevel(mode_);
            Calendar().SetDate(d);
        }
        // Cleared after a failure as well, so the same unreadable text is not parsed again on the
        // next call.
        edit_->setModified(false);
    }
    return Calendar().Date();
}

void TgsLumaskinDateEdit::SetDate(const QDate& d) {
    if (Calendar().Level() != mode_) Calendar().SetLevel(mode_);
    Calendar().SetDate(d);
    ShowDate(Date());
}

void TgsLumaskinDateEdit::SetDateFmt(const QString& f) {
    if (f == dateFmt_) return;
    dateFmt_ = f;
    // Date() takes in text that was typed but not yet read, before ShowDate overwrites it in the
    // new format.
    ShowDate(Date());
}

void TgsLumaskinDateEdit::SetCalendarMode(TCalendarMode m) {
    if (m == mode_) return;
    // mode_ has to change first: SetDateFmt, called last, may go through Date(), which reads the
    // text by mode_ and brings the calendar to that level.
    mode_ = m;
    Calendar().SetCalendarMode(m);
    Calendar().SetLevel(m);
    SetDateFmt(m == cmDays ? "yyyy.m.d" : m == cmMonths ? "yyyy.m" : "yyyy");
}

void TgsLumaskinDateEdit::SetDisplayText(const QString& t) {
    displayText_ = t;
    edit_->setPlaceholderText(t);
}

void TgsLumaskinDateEdit::SetReadOnly(bool v) {
    edit_->setReadOnly(v);
    update();
}

void TgsLumaskinDateEdit::SetHintText(const QString& t) {
    // Render takes the border colour from the hint, so a changed text needs a repaint.
    if (edit_->Hint().SetText(t)) update();
}

// Reads the text whether or not it was modified, and rewrites it in the edit's format. Unlike
// Date(), it does not keep the earlier date when the text is unreadable: "abc" has no digits, so
// the calendar goes to MinDate() and the box is emptied.
void TgsLumaskinDateEdit::Normalise() {
    const QDate d = StrToDate(NormaliseDateText(edit_->text(), mode_));
    if (Calendar().Level() != mode_) Calendar().SetLevel(mode_);
    // An empty box holds no date: the one the clear button leaves.
    Calendar().SetDate(d.isValid() ? d : MinDate());
    ShowDate(Calendar().Date());
}

void TgsLumaskinDateEdit::ButtonClick() {
    if (edit_->isReadOnly()) return;
    // The button clears while the edit has the focus and some text; otherwise it opens the
    // calendar. Render picks the button's picture by the same condition, so the two must change
    // together.
    if (edit_->hasFocus() && !edit_->text().isEmpty()) {
        edit_->clear();
        if (Calendar().Level() != mode_) Calendar().SetLevel(mode_);
        Calendar().SetDate(MinDate());
        update();
        return;
    }
    QDate d;
    bool ok;
    if (OnStrToDate) {
        ok = OnStrToDate(this, edit_->text(), d) && d.isValid();
    } else {
        d = StrToDate(NormaliseDateText(edit_->text(), mode_));
        ok = d.isValid();
    }
    if (!ok) {
        // With no readable date the calendar opens on today, which is also written into the box.
        // The calendar then holds today before any cell is picked, and CalendarHidden writes back
        // whatever date it holds.
        d = TCalendarInfo::Today();
        edit_->setText(FormatDateFmt(dateFmt_, d));
    }
    Calendar().SetCalendarMode(mode_);
    // The level is set before the form is placed, because the form's height, used below, depends
    // on it.
    if (Calendar().Level() != mode_) Calendar().SetLevel(mode_);
    Calendar().SetDate(d);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect scr = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QPoint below = mapToGlobal(QPoint(0, height()));
    // The right edge is applied first and the left edge last, so on a screen narrower than the
    // form its left side stays visible. On a screen 1920 wide, a form of 220 wanted at 1800 moves
    // to 1700.
    int x = std::min(below.x(), scr.x() + scr.width() - calendar_->width());
    x = std::max(x, scr.x());
    int y = below.y();
    // A form that would end below the screen opens upwards instead, its bottom at the top of the
    // edit.
    if (y + calendar_->height() > scr.y() + scr.height()) y = mapToGlobal(QPoint(0, 0)).y() - calendar_->height();
    calendar_->move(x, y);
    // Keeps the focus border while the calendar is open, even with the mouse elsewhere;
    // CalendarHidden resets it.
    shown_ = true;
    calendar_->show();
    update();
}

void TgsLumaskinDateEdit::CalendarHidden() {
    shown_ = false;
    ShowDate(Calendar().Date());
}

bool TgsLumaskinDateEdit::eventFilter(QObject* o, QEvent* e) {
    if (o == edit_) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !edit_->isReadOnly()) {
                // Moving the focus away sends the edit a FocusOut, which normalises once more from
                // the text just written. A date format therefore has to read back to the same
                // date, in the order year, month, day.
                Normalise();
                setFocus(Qt::OtherFocusReason);
                update();
                // The key stops here, so the line edit does not handle Enter itself.
                return true;
            }
        } else if (e->type() == QEvent::FocusIn) {
            entered_ = true;
            // A filter runs ahead of the edit's own handler, so OnEnter is called before
            // focusInEvent decides whether to show a hint.
            if (OnEnter) OnEnter(this);
            update();
        } else if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            // Losing the focus to a popup or to another window does not count as leaving the edit,
            // so half-typed text is kept. In the other cases the text is normalised before OnExit,
            // whose handler then finds the final date.
            if (entered_ && !edit_->isReadOnly() && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                Normalise();
            if (OnExit) OnExit(this);
            update();
        }
    }
    return QWidget::eventFilter(o, e);
}

void TgsLumaskinDateEdit::resizeEvent(QResizeEvent*) {
    // In a widget of 130 by 30 the button's corner is at 108, 7. Render sets the same rectangle
    // with the same formula; mouseReleaseEvent tests clicks against it.
    buttonRect_ = QRect(width() - 6 - 16, (height() - 16) / 2, 16, 16);
    const int h = std::max(edit_->sizeHint().height() - 4, 16);
    edit_->setGeometry(2, (height() - h) / 2 + 1, width() - 20 - 2, h);
}

void TgsLumaskinDateEdit::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    hot_ = true;
    UpdateLook();
}

void TgsLumaskinDateEdit::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    hot_ = false;
    UpdateLook();
}

void TgsLumaskinDateEdit::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && buttonRect_.contains(e->position().toPoint())) ButtonClick();
}

void TgsLumaskinDateEdit::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) UpdateLook();
}

void TgsLumaskinDateEdit::UpdateLook() {
    QPalette pal = edit_->palette();
    pal.setColor(QPalette::Text, vcl::ToQColor(kFilledText));
    pal.setColor(QPalette::PlaceholderText, vcl::ToQColor(kPromptText));
    pal.setColor(QPalette::Base, Qt::white);
    edit_->setPalette(pal);
    // While disabled the inner edit is hidden and Render draws its text in grey at the same place.
    edit_->setVisible(isEnabled());
    update();
}

QImage TgsLumaskinDateEdit::Render() {
    const int w = width(), h = height();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    // The later tests override the earlier ones: a hint with text gives the error border even when
    // the edit is disabled, and disabled wins over hovered or open.
    vcl::TColor border = hot_ || shown_ ? FocusBorderColor : UnFocusBorderColor;
    if (!enabled) border = DisableColor;
    if (edit_->Hint().Type() != htNull && !edit_->Hint().Text().isEmpty()) border = ControlPalette().ErrorBorder;
    p.setPen(vcl::ToQColor(border));
    p.setBrush(enabled ? QColor(Qt::white) : QColor(240, 242, 245));
    // The half-pixel inset puts the centre of the one-pixel pen on the middle of the outermost
    // pixels, so the border is neither cut off nor blurred along its straight sides.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5, 5);
    p.setRenderHint(QPainter::Antialiasing, false);
    static const QImage strip = ButtonStrip();
    const bool clearHalf = edit_->hasFocus() && !edit_->text().isEmpty();
    const QRect half(clearHalf ? 0 : 16, 0, 16, 16);
    buttonRect_ = QRect(w - 6 - 16, (h - 16) / 2, 16, 16);
    p.drawImage(buttonRect_.topLeft(), strip, half);
    if (!enabled) {
        p.setFont(edit_->font());
        p.setPen(QColor(153, 153, 153));
        p.drawText(edit_->geometry(), Qt::AlignLeft | Qt::AlignVCenter, edit_->text());
    }
    return img;
}

void TgsLumaskinDateEdit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

}  // namespace viewfw
