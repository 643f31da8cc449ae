// TFrmEditCol: the batch edit dialog of a grid. The user picks one numeric
// column, an operator (set, add, subtract, multiply, divide), a value and a
// scope (selected rows, current page, all rows); the dialog only collects
// and checks the choice, and the calling view applies it to its data.
#pragma once
#include <QLabel>
#include <QMenu>
#include <cstdint>
#include <string>
#include <vector>

#include "subapp/views/framework/base_dialogs.h"
// The edit header needs the bubble it holds a pointer to.
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace viewfw {

class TVSTGridViewer;
class TVSTColumns;

struct TEditColParam {
    std::string ColCaption;   // at most 50 bytes in GBK
    int ColIndex = 0;         // the first grid column of that trimmed caption, -1 when none
    std::string NewValue;     // at most 20 bytes in GBK
    uint8_t Operator = 0;     // 1 "＝ ", 2 "＋ ", 3 "－ ", 4 "× ", 5 "÷ "; 0 none
    uint8_t Scope = 0;        // 0 selected rows, 1 current page, 2 all rows
};

// A column the dialog offers: its trimmed caption and property name.
struct TEditColChoice {
    std::string caption, propName;
};
// The grid's columns that may be batch edited: shown ones (hidden ones too
// when offerHidden), with a caption, neither fixed nor read-only, numbers or
// amounts (or the text column "FYKCBZ"), never "YSBSE".
std::vector<TEditColChoice> EditableColumns(const TVSTColumns& columns, bool offerHidden);

// What a chosen column takes.
enum class TEditValueKind {
    Amount,      // a number with 2 decimals, any operator
    Whole,       // "份数", "天数", "月份": a whole number, operator "＝ " only
    Date,        // "日期": a date text, operator "＝ " only
    Deduction,   // "FYKCBZ", "YPJFYKCBZ": one of the deduction amounts
};
TEditValueKind EditValueKindOf(const std::string& caption, const std::string& propName);

// Whether a typed character goes into the value box: digits and "." unless
// the caret is past a "." that already has two characters behind it.
bool EditValueKeyAllowed(const QString& text, int caret, QChar key);

// The message that refuses the choice, empty when it is valid.
std::string CheckEditColChoice(const std::string& caption, const std::string& value, uint8_t op);

class TFrmEditCol : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TFrmEditCol(QWidget* owner = nullptr);

    // Published parts.
    QLabel* lblCol;
    TITSComboBox* CBoxCol;
    QLabel* lblValue;
    QWidget* pnlOperator;
    TITSSpeedButton* btnOperator;
    QMenu* pmOperator;
    TITSEdit* edtValue;
    TITSComboBox* cbxKCBZ;
    TITSRadioButton* rbSelected;
    TITSRadioButton* rbCurPage;
    TITSRadioButton* rbAll;
    TITSSpeedButton* btnOK;
    TITSSpeedButton* btnCancel;

    // Fills the column box from the grid, the deduction box from the
    // dictionary, and picks the focused column and the scope.
    void FillFrom(TVSTGridViewer& grid);
    void CBoxColChange();
    void cbxKCBZChange();
    void SetOperator(uint8_t op);
    uint8_t Operator() const { return operator_; }
    void btnOKClick();
    void btnCancelClick() { done(QDialog::Rejected); }
    // The record of an accepted choice.
    void FillParam(TEditColParam& param) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    TVSTGridViewer* grid_ = nullptr;
    uint8_t operator_ = 1;
};

// Opens the dialog over the grid; true after OK with a valid choice, the
// record filled; false after cancel.
bool ShowEditColDialog(TVSTGridViewer& grid, const std::string& title, TEditColParam& param);

}  // namespace viewfw
