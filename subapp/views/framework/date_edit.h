// The date fields of the forms: a rounded box with a calendar button, a grey
// placeholder, tolerant typing of dates and a drop-down calendar that picks
// a day, a month ("yyyy.m") or a year.
#pragma once
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/vcl/graphics.h"
#include "subapp/views/framework/calendar_info.h"
#include "subapp/views/framework/control_palette.h"

namespace viewfw {

class TgsLumaskinDateEdit;

// The calendar window: a header with the month and year labels and arrows,
// the week-day row at the days level, and the grid of cells.
class TgsXPCalendarForm : public QWidget {
    Q_OBJECT
public:
    explicit TgsXPCalendarForm(TgsLumaskinDateEdit* owner);
    TCalendarInfo& Calendar() { return calendar_; }
    vcl::TColor BorderColor = vcl::RGB(228, 229, 232);

    static constexpr int kWidth = 280, kHeader = 36, kWeekRow = 24, kDayCell = 30, kOtherCell = 42;
    // The cell rectangle of a grid position (form coordinates).
    QRect CellRect(int row, int col) const;
    QRect MonthLabelRect() const;
    QRect YearLabelRect() const;
    // Header arrows: previous and next month, previous and next year.
    QRect ArrowRect(int i) const;
    void ClickCell(int row, int col);
    void ClickMonthLabel();
    void ClickYearLabel();
    void Relayout();
    QImage Render();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void DrawCell(QPainter& p, int row, int col);
    TgsLumaskinDateEdit* owner_;
    TCalendarInfo calendar_;
    QPoint hoverPos_{-1, -1};
};

// The inner edit: it carries the error hint and shows the bubble above
// itself while it has the focus.
class TDateInnerEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDateInnerEdit(QWidget* parent);
    ~TDateInnerEdit() override;
    TCustomedHint& Hint() { return hint_; }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    TCustomedHint hint_;
};

class TgsLumaskinDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit TgsLumaskinDateEdit(QWidget* parent = nullptr);
    ~TgsLumaskinDateEdit() override;

    TCalendarInfo& Calendar() { return calendar_->Calendar(); }
    TgsXPCalendarForm* CalendarForm() const { return calendar_; }
    QDate Date();
    void SetDate(const QDate& d);
    QString DateFmt() const { return dateFmt_; }
    void SetDateFmt(const QString& f);
    TCalendarMode CalendarMode() const { return mode_; }
    void SetCalendarMode(TCalendarMode m);
    vcl::TColor FocusBorderColor = vcl::RGB(66, 133, 250);
    vcl::TColor UnFocusBorderColor = vcl::RGB(228, 229, 232);
    vcl::TColor DisableColor = vcl::RGB(109, 109, 109);
    QString DisplayText() const { return displayText_; }
    void SetDisplayText(const QString& t);
    const std::string& ExtraTag() const { return extraTag_; }
    void SetExtraTag(const std::string& t) { extraTag_ = t; }
    TDateInnerEdit* EditControl() const { return edit_; }
    bool ReadOnly() const { return edit_->isReadOnly(); }
    void SetReadOnly(bool v);
    QString Text() const { return edit_->text(); }
    void SetText(const QString& t) { edit_->setText(t); }
    QString HintText() const { return edit_->Hint().Text(); }
    void SetHintText(const QString& t);

    // Normalises typed text as leaving or Enter does: a date shows in
    // DateFmt, anything else empties the box.
    void Normalise();
    // The button: clears a focused box with text, else drops the calendar down.
    void ButtonClick();
    bool Hot() const { return hot_; }
    bool CalendarShown() const { return shown_; }
    QRect ButtonRect() const { return buttonRect_; }
    QImage Render();

    std::function<bool(QObject* sender, const QString& text, QDate& date)> OnStrToDate;
    std::function<void(QObject* sender, const QDate& date, bool& canSelect)> OnSelectDate;
    std::function<void(QObject* sender, QPainter& p, const QRect& cell, TCalendarData& data)> OnDrawDateCaption;
    std::function<void(QObject*)> OnEnter, OnExit;

    // Called by the calendar form.
    void CalendarHidden();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ShowDate(const QDate& d);
    void UpdateLook();

    TgsXPCalendarForm* calendar_;
    TDateInnerEdit* edit_;
    QString dateFmt_ = QStringLiteral("yyyy.m.d");
    QString displayText_ = QStringLiteral("请选择日期");
    TCalendarMode mode_ = cmDays;
    std::string extraTag_;
    bool hot_ = false, shown_ = false, entered_ = false;
    QRect buttonRect_;
};

// Typed text as a date string "y-m-d" for the level: the digits kept, each
// run of other characters one "-" (at most 2, 1 or 0 of them by level, none
// before the first digit), "-01" or "-01-01" appended for months and years.
QString NormaliseDateText(const QString& text, TCalendarMode level);
// The system's date conversion of "y-m-d" (year, month, day; two-digit
// years in 1950..2049); an invalid date when it is none.
QDate StrToDate(const QString& text);

}  // namespace viewfw
