// Tfrm_wjgzxj: the edit frame of foreign individuals' wages and salaries
// (0102) outside the region with its own layout. Income and tax-free income
// come from their detail dialogs (wages by source and payer, the ten
// allowances), the other deductions from theirs; the applicable formula,
// the donation ratio and, where the installation shows it, the tax-burden
// mode with the employer's share or amount are chosen here.
#pragma once
#include <QLabel>

#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "contracts/services/tax_item_wage.h"
#include "subapp/views/sheafview/incomeedit/income_edit_frame.h"

namespace sheafview {

class Tfrm_wjgzxj : public TTaxEditFrame {
    Q_OBJECT
public:
    explicit Tfrm_wjgzxj(QWidget* owner);

    viewfw::TITSComboBox *cbbEdtSYGS, *cbbEdtFYKCBZ, *cbbEdtYXLZJZBL, *cbbEdtSKFDFS;
    viewfw::TITSEdit *edtEdtSRE, *edtSRZE, *edtEdtMSXMHJ, *edtEdtZYKCJZE, *edtEdtMSSD, *edtEdtYLBX, *edtEdtYLOBX,
        *edtEdtSYBX, *edtEdtZFGJJ, *edtEdtSQKCXMHJ, *edtEdtYNSSDE, *edtEdtSSKCS, *edtEdtYNSE, *edtEdtJMSE,
        *edtEdtSJYNSE, *edtEdtYXKCSF, *edtEdtQT, *edtEdtKCJJCXMHJ, *edtEdtBZ, *edtEdtSJJZE, *edtEdtGZFDBL,
        *edtEdtGZFDSE, *edtEdtYSBSE, *edtEdtYingKJSE, *edtEdtGJDQ;
    QLabel *lblEdtSL, *lblGZFDBL, *lblGZFDSE, *lblGJDQ;
    QWidget *pnlSKFDFS, *pnlMSSD, *pnlSRE, *pnlRest;
    viewfw::TITSSpeedButton *btnGZXJXX, *btnMSXMXX, *btnQT;

    void BindControls() override;
    void Init(int editMode, const std::string& itemCaption) override;
    void AfterShowData() override;
    bool ProcessDataOnChange() override;
    void ReadDataFromITSComboBox(QWidget* control) override;
    void WriteDataToITSComboBox(QWidget* control) override;
    void btnGZXJXXClick();
    void btnMSXMXXClick();
    void btnQTClick();
    bool ShowsBurdenMode() const { return showBurden_; }
    // As tall as the panels it shows.
    int GetFrameHeight() override;

private:
    void PlacePanels();
    bool showBurden_ = false;
};

}  // namespace sheafview
