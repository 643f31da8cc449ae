// Tfrm_AddWSB ("新增申报数据"): offered when the clerk switches to an income
// month without a withholding report: it asks whether to add the month and,
// with the tax bureau's declaration system, which declaration type, then
// adds the month with its declaration record.
#pragma once
#include <QLabel>
#include <string>

#include "subapp/views/framework/base_dialogs.h"
// The combo box's hint bubble must be complete where the box is used.
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/pierdeck/sb_list_provider.h"

namespace pierdeck {

class Tfrm_AddWSB : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    // month: "YYYYMM", the month to add.
    explicit Tfrm_AddWSB(const std::string& month, QWidget* owner = nullptr);
    ~Tfrm_AddWSB() override;

    QLabel* lblQuestion;
    kit::TPlovaPanel* pnlYearMonth;
    viewfw::TITSComboBox* cbbYear;
    viewfw::TITSComboBox* cbbMonth;
    kit::TPlovaPanel* pnlSBLX;
    QLabel* lblSBLX;
    viewfw::TITSRadioButton* rbZCSB;
    viewfw::TITSRadioButton* rbBLSB;
    kit::TPlovaPanel* pnlBBLB;
    viewfw::TITSComboBox* cbbBBLB;
    viewfw::TITSSpeedButton* BtnConfirm;
    viewfw::TITSSpeedButton* btnCancel;

    const std::string& Month() const { return month_; }
    // The code of the selected report kind ("SB0603" in practice).
    std::string ReportKind() const;
    // "确定": true when the month was added (the dialog then closes with OK).
    bool BtnConfirmClick();
    void cbbYearChange();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::string month_;
    TSBListProvider provider_;
};

// Shows the dialog modally for the month; true with the report kind's code
// when the month was added.
bool ShowAddReportMonth(const std::string& month, std::string& reportKind);

}  // namespace pierdeck
