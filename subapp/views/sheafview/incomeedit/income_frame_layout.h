// Placing the captioned controls of the income edit frames: three columns
// of caption and control, rows of 30 pixels, section captions between.
#pragma once
#include <QLabel>
#include <QString>
#include <QWidget>

#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview {

class TIncomeFrameGrid {
public:
    explicit TIncomeFrameGrid(QWidget* owner, int top = 4) : owner_(owner), y_(top) {}

    // A section caption on a line of its own.
    QLabel* Section(const char* caption);
    // The caption (right-aligned) of the cell at column 0..2 of the current row.
    QLabel* Caption(int column, const char* caption);
    // A numeric edit with two decimals in the cell (read-only as told).
    viewfw::TITSEdit* Money(int column, const char* name, const char* caption, bool readOnly);
    viewfw::TITSEdit* Text(int column, const char* name, const char* caption, int maxLength);
    viewfw::TITSComboBox* Combo(int column, const char* name, const char* caption);
    // A label showing a value, with a fixed suffix label ("%").
    QLabel* ValueLabel(int column, const char* name, const char* caption, const char* suffix);
    // The small "请录入明细" button right of the cell's control.
    viewfw::TITSSpeedButton* DetailButton(int column, const char* name, const char* hint);
    void NextRow() { y_ += 30; }
    int Bottom() const { return y_ + 30; }
    // The caption label placed last for the given control.
    static QLabel* CaptionOf(QWidget* control);

    static constexpr int kColumnWidth = 250, kCaptionWidth = 132, kControlWidth = 108;

private:
    int X(int column) const { return 4 + column * kColumnWidth; }
    QWidget* owner_;
    int y_;
};

}  // namespace sheafview
