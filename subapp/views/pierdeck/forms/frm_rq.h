// TFrmRQ: the month picker the main view embeds in the drop-down panel under
// its month field: the year with previous and next buttons, twelve month
// labels and the current-month link. A pick is reported to the owner; a
// click outside the panel while it is open closes it.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "subapp/services/svcbase/date_time.h"

namespace pierdeck {

class TFrmRQ : public QWidget {
    Q_OBJECT
public:
    // Embeds the picker at (0, 0) of the panel; raises
    // std::invalid_argument("AParent can not nil!") without one.
    explicit TFrmRQ(QWidget* panel);
    ~TFrmRQ() override;

    QLabel* lblNF;
    QPushButton* btnPagePre;
    QPushButton* btnPageNext;
    QLabel* MonthLabels[12];   // lbl1YF .. lbl12YF, captions " 1 " .. " 12 "
    QLabel* lblDQSJ;

    // A pick: the year label and the month label (null for the current-month
    // link, which reports neither).
    std::function<void(QLabel* year, QLabel* month)> OnPick;
    std::function<void()> OnMouseLeave;
    // Today (tests give their own).
    std::function<svcbase::TDateTime()> Now = [] { return svcbase::Now(); };

    // Open: the panel shows and the picker watches the application's clicks;
    // close: the panel hides.
    void Open();
    void Close();
    bool IsOpen() const { return open_; }
    // What showing sets: the current-month link and today's year.
    void FormShow();
    int ShownYear() const;

    void btnPagePreClick();
    void btnPageNextClick();
    void lblDQSJClick();
    void MonthClick(int month);   // 1 .. 12

    // The month labels' colours (0xBBGGRR) under the mouse and otherwise.
    static constexpr uint32_t kHotColor = 26367;
    static constexpr uint32_t kColor = 14920589;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void SetYear(int year);
    int TodayYear() const;
    QWidget* panel_;
    bool open_ = false;
};

}  // namespace pierdeck
